// libFuzzer target of the formula language: every input is a string drawn
// and measured in formula mode. The first byte chooses the font, the code
// set, the text angle and some formula settings; the rest is the string.
// The plot stays open on the memory raster across inputs, as a program
// that draws many strings keeps it. A crash, a hang, a sanitizer report or a
// string that leaves the height or the colour changed is a finding.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_plot.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace {

constexpr std::size_t kLongestString = 600; // beyond the 256 codes a string may hold

kavrix::GlobalRecord *open_plot()
{
    kavrix::GlobalRecord *ctx = kavrix::fuzz::open_silent_plot();
    texmod("ON");
    return ctx;
}

void apply_settings(unsigned char choice)
{
    void (*const fonts[])() = {kavalf, simplx, complx, gothic, helve, serif, duplx, triplx};
    fonts[choice & 7]();
    chacod((choice & 8) != 0 ? "UTF8" : "STAN");
    angle((choice & 16) != 0 ? 30 : 0);
    texopt((choice & 32) != 0 ? "OFF" : "ON", "LIMI");
    texval((choice & 64) != 0 ? 0.7 : 1.0, "EXP");
    texval((choice & 128) != 0 ? 1.5 : 1.0, "VBRA");
    height(30 + (choice & 15));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static kavrix::GlobalRecord *ctx = open_plot();
    if (size < 1) return 0;
    apply_settings(data[0]);
    std::string text(reinterpret_cast<const char *>(data + 1), std::min(size - 1, kLongestString));
    text = text.substr(0, text.find('\0'));
    const int height = ctx->text.charHeight;
    const int colour = ctx->device.currentColour;
    (void)nlmess(text.c_str());
    messag(text.c_str(), 600, 900);
    if (ctx->text.charHeight != height || ctx->device.currentColour != colour) std::abort();
    return 0;
}
