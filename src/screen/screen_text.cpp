// Screen fonts: the font a name selects, the width table of the library's
// character codes, drawing and measuring one character, and the mapping of
// the library's own codes to Latin-1 (8-bit font calls) or Unicode.
//
// Characters are placed by the top left corner of their cell, moved back by
// the font's leading along the text's up direction, so that the cell's
// leading lies above the reference point.

#include <cmath>
#include <string_view>

#include "kernel/global_record.h"
#include "screen/screen_gl.h"
#include "text/text.h"

namespace kavrix {

namespace {

constexpr int kLongestFaceName = 31;
// The places of screenFontMetrics.
constexpr int kFontLeading = 0, kFontAngle = 1, kFontHeight = 2;

bool contains(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

// The text of one mapped code: a byte, or one 16-bit unit above 255.
std::u32string character_text(int mapped)
{
    const int unit = mapped > 255 ? (mapped & 0xFFFF) : (mapped & 0xFF);
    return std::u32string(1, static_cast<char32_t>(unit));
}

} // namespace

int qqGetCodingISO(int code, int codeSet, int mode)
{
    if (code <= 126 || codeSet != 0) return code;
    if (code <= 190) return static_cast<int>(library_code_point(code));
    if (mode == 1) return code == 264 ? 169 : ' ';
    const char32_t cp = library_code_point(code);
    return cp != 0 ? static_cast<int>(cp) : ' ';
}

drawing::FontRequest screen_font_request(const char *name, int height, int angle)
{
    const std::string_view n = name == nullptr ? std::string_view() : std::string_view(name);
    drawing::FontRequest request;
    if (contains(n, "Arial") && !contains(n, "Unicode")) request.face = "Arial";
    else if (contains(n, "Courier")) request.face = "Courier";
    else if (contains(n, "Times")) request.face = "Times";
    else request.face = std::string(n.substr(0, kLongestFaceName));
    request.height = height;
    // Tenths of a degree, within one turn.
    request.escapement = static_cast<int>(std::fmod(static_cast<double>(angle), 360.0) * 10);
    request.weight = contains(n, "Bold") ? 700 : 400;
    request.italic = contains(n, "Italic");
    return request;
}

int select_screen_font(ScreenState &s, const char *name, int height, int angle,
                       std::int16_t *widths, int codeSet)
{
    WindowTable &t = *s.windowTable;
    s.fontCodeSet = codeSet;
    t.screenFontMetrics[kFontAngle] = angle;
    t.screenFontMetrics[kFontHeight] = height;
    // OpenGL windows turn the glyphs themselves.
    const int turn = s.openGlOutput != 0 ? 0 : angle;
    std::shared_ptr<const drawing::Font> font = drawing::create_font(screen_font_request(name, height, turn));
    if (!font || t.drawingDc == nullptr) return 1;
    drawing::DeviceContext &dc = *t.drawingDc;
    // The context's first font comes back when the windows are released.
    if (!t.screenFontActive) t.priorFont = dc.state.font;
    t.screenFont = font;
    t.screenFontActive = true;
    drawing::select_font(dc, font);
    dc.state.transparentBackground = true;
    if (gl::Canvas *c = current_canvas(s)) select_gl_font(t, *c);
    const drawing::TextMetrics m = drawing::text_metrics(dc);
    t.screenFontMetrics[kFontLeading] = m.externalLeading + m.internalLeading;
    if (widths == nullptr) return 0;
    for (int c = 32; c <= 264; ++c) {
        const int byte = qqGetCodingISO(c, codeSet, 1) & 0xFF;
        const std::u32string text(1, static_cast<char32_t>(byte));
        widths[c - 32] = static_cast<std::int16_t>(drawing::text_extent(dc, text).width * 10);
    }
    return 0;
}

void draw_screen_character(ScreenState &s, int code, int x, int y, int codeSet)
{
    const WindowTable &t = *s.windowTable;
    if (gl::Canvas *c = current_canvas(s)) {
        draw_gl_character(s, *c, code, x, y, codeSet);
        return;
    }
    if (t.drawingDc == nullptr) return;
    const int m = qqGetCodingISO(code, codeSet, 1);
    // The single-precision pi of the stroked text's angles.
    const double a = t.screenFontMetrics[kFontAngle] * 3.1415927410125732 / 180.0;
    const int leading = t.screenFontMetrics[kFontLeading];
    const int dx = static_cast<int>(leading * std::sin(a));
    const int dy = static_cast<int>(leading * std::cos(a));
    drawing::DeviceContext &dc = *t.drawingDc;
    dc.state.textAlign = drawing::kAlignLeft | drawing::kAlignTop;
    dc.state.transparentBackground = true;
    const std::u32string text = character_text(m);
    drawing::text_out(dc, x - dx, y - dy, text);
    if (dc.kind != drawing::ContextKind::Window) return;
    // A turned glyph stays within its extent's reach of where it starts.
    const drawing::TextSize size = drawing::text_extent(dc, text);
    const long long reach = static_cast<long long>(size.width) + size.height + 2;
    const long long left = static_cast<long long>(x) - dx, top = static_cast<long long>(y) - dy;
    show_drawn_box(s, left - reach, top - reach, left + reach, top + reach);
}

int screen_character_width(ScreenState &s, int code, int codeSet)
{
    const WindowTable &t = *s.windowTable;
    if (t.drawingDc == nullptr) return 0;
    const int m = qqGetCodingISO(code, codeSet, 1);
    return drawing::text_extent(*t.drawingDc, character_text(m)).width * 10;
}

// ---- OpenGL windows: the glyphs of the screen font as display lists of
// the window's canvas, made when first drawn. The lists hold the outlines
// at the size the font was made for, so they are drawn unscaled; OpenGL
// turns them by the font's angle about their origin on the baseline, where
// the text routines place a character in these windows.

void select_gl_font(WindowTable &t, gl::Canvas &c)
{
    if (t.screenFont) (void)gl::use_glyph_font(c, t.screenFont);
}

void draw_gl_character(ScreenState &s, gl::Canvas &c, int code, int x, int y, int codeSet)
{
    const WindowTable &t = *s.windowTable;
    if (!t.screenFont || !gl::use_glyph_font(c, t.screenFont)) return;
    const int byte = qqGetCodingISO(code, codeSet, 1) & 0xFF;
    if (!gl::has_glyph(c, byte)) {
        drawing::GlyphOutline outline;
        // A glyph that cannot be loaded is kept as an empty list.
        (void)drawing::glyph_outline(*t.screenFont, static_cast<char32_t>(byte), outline);
        gl::make_glyph(c, byte, outline);
    }
    gl::draw_glyph(c, byte, static_cast<float>(x), static_cast<float>(gl_row(s, y)), 1.0f,
                   static_cast<float>(t.screenFontMetrics[kFontAngle]));
}

} // namespace kavrix
