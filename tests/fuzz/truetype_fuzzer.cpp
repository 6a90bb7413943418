// libFuzzer target of the TrueType reader: every input is a font file. A
// file the reader takes becomes the current TrueType font, and a string of
// the characters the fixtures hold (plain, curved, composite and missing
// ones) is drawn with it at two heights and angles on the memory raster;
// then the outlines of code points from the input's own bytes are read. A
// crash, a hang, a sanitizer report or an outline whose contour lengths do
// not add up to its points is a finding.

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string_view>

#include "fuzz_plot.h"
#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/device_fonts.h"
#include "text/truetype_font.h"

namespace {

kavrix::GlobalRecord *open_plot()
{
    kavrix::GlobalRecord *ctx = kavrix::fuzz::open_silent_plot();
    chacod("UTF8");
    return ctx;
}

void check_outline(const kavrix::TrueTypeFont &font, int codePoint, int height)
{
    kavrix::TrueTypeOutline outline;
    if (kavrix::truetype_outline(font, codePoint, height, outline) != kavrix::kTtOk) return;
    const long long points =
        std::accumulate(outline.contourLengths.begin(), outline.contourLengths.end(), 0LL);
    if (points != static_cast<long long>(outline.x.size()) || outline.x.size() != outline.y.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static kavrix::GlobalRecord *ctx = open_plot();
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    auto *font = new kavrix::TrueTypeFont();
    if (kavrix::parse_truetype(bytes, *font) != kavrix::kTtOk) {
        delete font;
        return 0;
    }
    kavrix::qqttf3(ctx);
    ctx->text.trueTypeFont = font;
    ctx->text.fontMode = kavrix::kTrueTypeOutput;
    for (const int h : {12, 200}) {
        height(h);
        angle(h == 12 ? 0 : 30);
        ctx->contour.shadeCharacters = h == 12 ? 0 : 1; // outlines, then filled
        messag("AOH LS\xC5\x81\xE2\x82\xAC", 300, 900);
    }
    for (std::size_t i = 0; i + 1 < size && i < 64; i += 2)
        check_outline(*font, data[i] << 8 | data[i + 1], 40);
    return 0;
}
