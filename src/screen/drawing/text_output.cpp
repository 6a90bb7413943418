// Text: metrics, extents and drawing with FreeType glyphs.
//
// Advances are whole pixels (hinted), as an 8-bit text call measures them.
// Rotated text turns the glyphs and the baseline together about the
// reference point; glyph coverage is blended into the surface in the text
// colour (on 8-bit surfaces a pixel is set where coverage passes half).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "screen/drawing/drawing_internal.h"
#include "screen/drawing/font_faces.h"

namespace kavrix::drawing {

namespace {

int pixels_up(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

struct Layout {
    int width = 0;
    int ascent = 0;
    int descent = 0;
};

// The whole-pixel advance of character i: the given one, else the font's
// own (0 for a character the face lacks). The caller holds the FreeType lock.
int advance_of(const FontFace &face, std::u32string_view text, std::size_t i, const std::vector<int> &given)
{
    if (i < given.size()) return std::clamp(given[i], -kMaxSurfaceSide, kMaxSurfaceSide);
    font_library::routines().FT_Set_Transform(face.face, nullptr, nullptr);
    if (!detail::load_glyph(face, text[i], false)) return 0;
    return static_cast<int>((face.face->glyph->advance.x + 32) >> 6);
}

// Sums whole-pixel advances; the caller holds the FreeType lock.
int advance_width(const FontFace &face, std::u32string_view text, const std::vector<int> &given = {})
{
    long long width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += advance_of(face, text, i, given);
        if (std::llabs(width) > kMaxSurfaceSide * 64LL) break;
    }
    return static_cast<int>(width);
}

Layout layout_of(const FontFace &face, std::u32string_view text, const std::vector<int> &given = {})
{
    const FT_Size_Metrics &m = face.face->size->metrics;
    return Layout{advance_width(face, text, given), pixels_up(m.ascender), pixels_up(-m.descender)};
}

// The baseline origin's offset from the reference point in unrotated text
// space (x along the baseline, y down), by the alignment.
void aligned_origin(int align, const Layout &l, double &u, double &v)
{
    u = (align & kAlignRight) != 0 ? -l.width : (align & kAlignCenter) != 0 ? -l.width / 2.0 : 0.0;
    v = (align & kAlignBottom) != 0 ? -l.descent : (align & kAlignBaseline) != 0 ? 0.0 : l.ascent;
}

void blend(Surface &s, int x, int y, Colour colour, int alpha)
{
    if (s.bitsPerPixel == 8) {
        if (alpha >= 128) detail::store_pixel(s, x, y, colour);
        return;
    }
    const Colour under = surface_pixel(s, x, y);
    auto mix = [alpha](int top, int bottom) { return (top * alpha + bottom * (255 - alpha) + 127) / 255; };
    detail::store_pixel(s, x, y,
                        rgb(mix(red_of(colour), red_of(under)), mix(green_of(colour), green_of(under)),
                            mix(blue_of(colour), blue_of(under))));
}

void widen(Rect &r, int x, int y)
{
    if (r.empty()) {
        r = Rect{x, y, x + 1, y + 1};
        return;
    }
    r.left = std::min(r.left, x);
    r.top = std::min(r.top, y);
    r.right = std::max(r.right, x + 1);
    r.bottom = std::max(r.bottom, y + 1);
}

// Fills the text's cell, turned with the baseline, in the background colour.
void fill_cell(DeviceContext &dc, double ox, double oy, double c, double s, const Layout &l)
{
    const double us[4] = {0, double(l.width), double(l.width), 0};
    const double vs[4] = {-double(l.ascent), -double(l.ascent), double(l.descent), double(l.descent)};
    detail::Ring ring;
    for (int i = 0; i < 4; ++i) {
        ring.x.push_back(ox + us[i] * c + vs[i] * s);
        ring.y.push_back(oy - us[i] * s + vs[i] * c);
    }
    Brush brush;
    brush.colour = dc.state.backgroundColour;
    const Rect box = drawable_box(dc);
    detail::scan_rings({ring}, box,
                       [&](int y, int x0, int x1) { detail::fill_span(dc, box, y, x0, x1, brush, RasterOp::CopyPen); });
}

// Blends one rendered glyph whose origin is at (ox, oy).
void blit_glyph(DeviceContext &dc, const Rect &box, FT_GlyphSlot slot, int ox, int oy, Colour colour, Rect &ink)
{
    const FT_Bitmap &b = slot->bitmap;
    for (unsigned row = 0; row < b.rows; ++row) {
        const int y = oy - slot->bitmap_top + static_cast<int>(row);
        if (y < box.top || y >= box.bottom) continue;
        const unsigned char *line = b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch;
        for (unsigned col = 0; col < b.width; ++col) {
            const int x = ox + slot->bitmap_left + static_cast<int>(col);
            if (x < box.left || x >= box.right || line[col] == 0) continue;
            blend(*dc.surface, x, y, colour, line[col]);
            widen(ink, x, y);
        }
    }
}

}  // namespace

std::u32string latin1_text(std::string_view bytes)
{
    std::u32string out;
    out.reserve(bytes.size());
    for (char ch : bytes) out.push_back(static_cast<unsigned char>(ch));
    return out;
}

TextMetrics text_metrics(const DeviceContext &dc)
{
    const auto font = detail::font_of(dc);
    if (!font) return TextMetrics{};
    const FontFace &face = *font->face;
    std::lock_guard<std::mutex> hold(detail::freetype_lock());
    const FT_Size_Metrics &m = face.face->size->metrics;
    TextMetrics t;
    t.ascent = pixels_up(m.ascender);
    t.descent = pixels_up(-m.descender);
    t.height = t.ascent + t.descent;
    t.internalLeading = std::max(0, t.height - face.emPixels);
    t.externalLeading = std::max(0, static_cast<int>((m.height + 32) >> 6) - t.height);
    t.maxCharWidth = pixels_up(m.max_advance);
    t.averageCharWidth = advance_width(face, U"x");
    return t;
}

TextSize text_extent(const DeviceContext &dc, std::u32string_view text)
{
    const auto font = detail::font_of(dc);
    if (!font) return TextSize{};
    std::lock_guard<std::mutex> hold(detail::freetype_lock());
    const Layout l = layout_of(*font->face, text);
    return TextSize{l.width, l.ascent + l.descent};
}

Rect text_out(DeviceContext &dc, int x, int y, std::u32string_view text)
{
    return text_out(dc, x, y, text, {});
}

Rect text_out(DeviceContext &dc, int x, int y, std::u32string_view text, const std::vector<int> &advances)
{
    if (detail::is_recording(dc)) {
        RecordedCall call = detail::recorded(RecordedOp::Text);
        call.points = {Point{x, y}};
        call.text = std::u32string(text);
        call.advances = advances;
        detail::record(dc, std::move(call));
        return Rect{};
    }
    const auto font = detail::font_of(dc);
    if (dc.surface == nullptr || !font || text.empty()) return Rect{};
    if (std::abs(x) > 4 * kMaxSurfaceSide || std::abs(y) > 4 * kMaxSurfaceSide) return Rect{};
    const FontFace &face = *font->face;
    const double angle = font->request.escapement / 10.0 * std::numbers::pi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    std::lock_guard<std::mutex> hold(detail::freetype_lock());
    const Layout l = layout_of(face, text, advances);
    double u = 0, v = 0;
    aligned_origin(dc.state.textAlign, l, u, v);
    // Text space (u along the baseline, v down) turned onto the screen.
    const double ox = x + u * c + v * s, oy = y - u * s + v * c;
    if (!dc.state.transparentBackground) fill_cell(dc, ox, oy, c, s, l);
    const int originX = static_cast<int>(std::lround(ox)), originY = static_cast<int>(std::lround(oy));
    FT_Matrix turn{static_cast<FT_Fixed>(std::lround(c * 65536)), static_cast<FT_Fixed>(std::lround(-s * 65536)),
                   static_cast<FT_Fixed>(std::lround(s * 65536)), static_cast<FT_Fixed>(std::lround(c * 65536))};
    FT_Vector pen{0, 0};  // 26.6, y up
    const Rect box = drawable_box(dc);
    const Colour colour = resolve_colour(dc, dc.state.textColour);
    Rect ink{};
    for (std::size_t i = 0; i < text.size(); ++i) {
        font_library::routines().FT_Set_Transform(face.face, &turn, &pen);
        if (detail::load_glyph(face, text[i], true))
            blit_glyph(dc, box, face.face->glyph, originX, originY, colour, ink);
        // The unrotated whole-pixel advance, turned along the baseline.
        const double advance = static_cast<double>(advance_of(face, text, i, advances)) * 64;
        pen.x += static_cast<FT_Pos>(std::lround(advance * c));
        pen.y += static_cast<FT_Pos>(std::lround(advance * s));
    }
    font_library::routines().FT_Set_Transform(face.face, nullptr, nullptr);
    return ink;
}

}  // namespace kavrix::drawing
