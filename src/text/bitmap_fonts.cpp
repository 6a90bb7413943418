// BDF bitmap fonts on raster output (bmpfnt): twelve fonts in three families,
// each file read at most once per screen record and kept in its cache, the
// width table of the font chosen for the pixel height, and characters drawn
// pixel by pixel, turned by the text angle.
//
// The files are "complx", "simplx" and "helve" plus the pixel height and
// ".bdf" in the folder "fonts" of the library directory.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/bdf_font.h"
#include "text/code_sets.h"
#include "text/device_fonts.h"
#include "text/fonts.h"

namespace kavrix {

const char *const kBdfFileNames[kBdfSlots] = {
    "complx10", "complx12", "complx14", "complx18", "simplx8", "simplx10",
    "simplx12", "simplx14", "helve10",  "helve12",  "helve14",  "helve18",
};

namespace {

constexpr int kLastWidthCode = 264;

bool takes_bitmap_fonts(int device) { return device <= 100 || (device >= 601 && device <= 700); }

BdfFontCache *font_cache(GlobalRecord *ctx)
{
    ScreenState *s = ctx->screen.screenState;
    if (s == nullptr) s = qqInitGlobalVar(ctx, 1);
    if (s == nullptr) return nullptr;
    if (s->bdfFonts == nullptr) s->bdfFonts = new (std::nothrow) BdfFontCache();
    return s->bdfFonts;
}

const BdfFont *current_font(const GlobalRecord *ctx)
{
    const ScreenState *s = ctx->screen.screenState;
    return s != nullptr && s->bdfFonts != nullptr ? s->bdfFonts->current : nullptr;
}

// One pixel of the current colour, inside the clip of the raster or screen.
void qqbdfpix(GlobalRecord *ctx, int x, int y)
{
    if (ctx->device.deviceCode > 100)
        qqvpix(ctx, x, y, ctx->device.currentColour);
    else
        draw_screen_text_pixel(ctx, x, y);
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An offset in pixels rounded to the nearest whole pixel, halves upwards
// also below zero: cutting v + 0.5 toward zero would put the first row left
// of a glyph turned by 90 degrees onto its base row. Sums of it stay doubles,
// so that no glyph offset can leave the int range unchecked.
double whole(double v) { return std::floor(v + 0.5); }

} // namespace

int qqbdf1(GlobalRecord *ctx, int family, int pixels, std::int16_t *widths)
{
    BdfFontCache *cache = font_cache(ctx);
    if (cache == nullptr) return kBdfNoMemory;
    const int slot = bdf_slot(family, pixels);
    if (cache->fonts[slot] == nullptr) {
        const std::filesystem::path path =
            library_subfolder(ctx, "fonts") / (std::string(kBdfFileNames[slot]) + ".bdf");
        const int status = read_bdf_file(path, cache->fonts[slot]);
        if (status != kBdfOk) return status;
    }
    const BdfFont &font = *cache->fonts[slot];
    cache->current = &font;
    for (int code = 32; code <= kLastWidthCode; ++code) {
        const BdfGlyph *g = font.find(font_code_point(code));
        const long long tenths = g != nullptr ? 10LL * g->dwidthX : 0;
        widths[code - 32] = static_cast<std::int16_t>(std::clamp<long long>(tenths, 0, 32767));
    }
    return kBdfOk;
}

void qqbdf2(GlobalRecord *ctx, int code, int px, int py, int angle)
{
    const BdfFont *font = current_font(ctx);
    if (font == nullptr) return;
    double sn = 0, cs = 1;
    if (angle == 90) {
        sn = 1;
        cs = 0;
    } else if (angle != 0) {
        sn = std::sin(angle * 3.1415927 / 180);
        cs = std::cos(angle * 3.1415927 / 180);
    }
    const BdfGlyph *g = font->find(font_code_point(code));
    if (g == nullptr) {
        if (font->glyphs.size() <= kBdfFallbackGlyph) return;
        g = &font->glyphs[kBdfFallbackGlyph];
    }
    // Column and row of the pixel above the base line, in doubles: the
    // offsets are the file's.
    double c = g->bbxXOffset;
    double r = static_cast<double>(g->bbxHeight) + g->bbxYOffset - 1;
    for (const char ch : g->bitmap) {
        if (ch == '\n') {
            c = g->bbxXOffset;
            r -= 1;
            continue;
        }
        const int nibble = hex_digit(ch);
        if (nibble < 0) continue;
        for (int bit = 3; bit >= 0; --bit, c += 1) {
            if ((nibble >> bit & 1) == 0) continue;
            const int x = truncate_to_int(px + whole(c * cs - r * sn));
            const int y = truncate_to_int(py - whole(c * sn + r * cs));
            qqbdfpix(ctx, x, y);
        }
    }
    // A screen window without back buffer shows the glyph as a whole.
    if (ctx->device.deviceCode <= 100) show_screen_text(ctx);
}

void select_bitmap_font(GlobalRecord *ctx, const char *keyword)
{
    TextFields &t = ctx->text;
    const double scale = ctx->device.deviceScale;
    if (!takes_bitmap_fonts(ctx->device.deviceCode)) {
        qqerror(ctx, 157, "Bitmat fonts can only be used for raster output");
        return;
    }
    const int pixels = truncate_to_int(scale < 0.3 ? scale * t.charHeight * 1.2 : t.charHeight * scale);
    const int family = jqqind(ctx, "COMP+SIMP+HELV", 3, keyword);
    if (family == 0) return;
    std::int16_t widths[256] = {};
    const int status = qqbdf1(ctx, family, pixels, widths);
    if (status != kBdfOk) {
        copy_field(ctx->kernel.routineName, "BMPFNT");
        if (status == kBdfNoMemory)
            qqerror(ctx, 158, "Not enough memory for bitmap font");
        else
            qqerror(ctx, 159, "Open error for bitmap font");
        return;
    }
    load_font(t, kFontComplex);
    std::copy(std::begin(widths), std::end(widths), t.charWidths);
    copy_field(t.fontName, keyword);
    t.fontMode = kBitmapOutput;
}

void release_bdf_fonts(ScreenState *s)
{
    if (s == nullptr) return;
    delete s->bdfFonts;
    s->bdfFonts = nullptr;
}

int bdf_slot(int family, int pixels)
{
    switch (family) {
    case 1: return pixels <= 10 ? 0 : pixels <= 12 ? 1 : pixels <= 16 ? 2 : 3;
    case 2: return pixels <= 8 ? 4 : pixels <= 10 ? 5 : pixels <= 12 ? 6 : 7;
    case 3: return pixels <= 10 ? 8 : pixels <= 12 ? 9 : pixels <= 16 ? 10 : 11;
    default: return 0;
    }
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void bmpfnt(const char *keyword)
{
    select_bitmap_font(chkini("BMPFNT"), keyword);
}

} // extern "C"
