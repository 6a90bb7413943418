// libFuzzer target of the BDF reader: every input is the text of a BDF file.
// A file the reader takes becomes the current bitmap font of the screen
// record, and characters it holds, lacks or has out of order are drawn
// pixel by pixel at three angles on the memory raster. A crash, a hang, a
// sanitizer report or a glyph count beyond the reader's limit is a finding.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_plot.h"
#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/screen.h"
#include "text/bdf_font.h"
#include "text/device_fonts.h"

namespace {

kavrix::BdfFontCache *open_plot(kavrix::GlobalRecord *&ctx)
{
    ctx = kavrix::fuzz::open_silent_plot();
    kavrix::ScreenState *s = kavrix::qqInitGlobalVar(ctx, 1);
    if (s == nullptr) std::abort();
    if (s->bdfFonts == nullptr) s->bdfFonts = new kavrix::BdfFontCache();
    return s->bdfFonts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static kavrix::GlobalRecord *ctx = nullptr;
    static kavrix::BdfFontCache *cache = open_plot(ctx);
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    kavrix::BdfFont font;
    if (kavrix::parse_bdf(text, font) != kavrix::kBdfOk) return 0;
    if (font.glyphs.size() > static_cast<std::size_t>(kavrix::kBdfMaxGlyphs)) std::abort();
    cache->current = &font;
    for (const int angle : {0, 90, 30})
        for (const int code : {65, 103, 32, 0, 200, 255, 264}) // A, g, blank, and codes a font may lack
            kavrix::qqbdf2(ctx, code, 400, 400, angle);
    cache->current = nullptr;
    return 0;
}
