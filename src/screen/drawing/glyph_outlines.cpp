// The outline of a font's glyph as closed polygons, for drawers that fill
// glyphs themselves (the OpenGL windows): the glyph the text routines load
// (hinted, with synthesised bold and slant), its conic and cubic arcs
// flattened into line segments.

#include <algorithm>
#include <cmath>

#include "screen/drawing/font_faces.h"

namespace kavrix::drawing {

namespace {

// An arc lies within this many pixels of its segments.
constexpr double kFlatness = 0.25;
// Caps the segments of one arc, however strongly it bends.
constexpr int kMostSegmentsPerArc = 64;

// Passed as the user data of FT_Outline_Decompose. The callbacks receive only end and control
// points, so the pen keeps the start point of each arc.
struct OutlinePen {
    GlyphOutline *out;
    double x = 0, y = 0; // the current point, pixels
};

double outline_pixels(FT_Pos v)
{
    // FreeType positions are 26.6 fixed point with 64 units to a pixel, so 160 becomes 2.5.
    return static_cast<double>(v) / 64.0;
}

void add_outline_point(OutlinePen &pen, double x, double y)
{
    // move_to opens every contour before any line or arc adds to it.
    std::vector<float> &contour = pen.out->contours.back();
    contour.push_back(static_cast<float>(x));
    contour.push_back(static_cast<float>(y));
    pen.x = x;
    pen.y = y;
}

// Segments enough for an arc whose control polygon bends by deviation.
int arc_segments(double deviation)
{
    // For example, a deviation of 4 gives sqrt(4 / 0.25) = 4 segments; a straight arc with
    // deviation 0 is clamped up to 1.
    const double n = std::ceil(std::sqrt(std::max(deviation, 0.0) / kFlatness));
    return static_cast<int>(std::clamp(n, 1.0, static_cast<double>(kMostSegmentsPerArc)));
}

int outline_move_to(const FT_Vector *to, void *user)
{
    auto &pen = *static_cast<OutlinePen *>(user);
    pen.out->contours.emplace_back();
    add_outline_point(pen, outline_pixels(to->x), outline_pixels(to->y));
    return 0;
}

int outline_line_to(const FT_Vector *to, void *user)
{
    auto &pen = *static_cast<OutlinePen *>(user);
    add_outline_point(pen, outline_pixels(to->x), outline_pixels(to->y));
    return 0;
}

int outline_conic_to(const FT_Vector *control, const FT_Vector *to, void *user)
{
    auto &pen = *static_cast<OutlinePen *>(user);
    const double x0 = pen.x, y0 = pen.y;
    const double cx = outline_pixels(control->x), cy = outline_pixels(control->y);
    const double x1 = outline_pixels(to->x), y1 = outline_pixels(to->y);
    // The curve's midpoint lies |p0 - 2c + p1| / 4 from the midpoint of its chord.
    const int n = arc_segments(std::hypot(x0 - 2 * cx + x1, y0 - 2 * cy + y1) / 4);
    // The loop starts at 1 because the start is already the pen's point. At t = 1 the point is
    // exactly `to`, and it becomes the new pen point.
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        add_outline_point(pen, u * u * x0 + 2 * u * t * cx + t * t * x1,
                          u * u * y0 + 2 * u * t * cy + t * t * y1);
    }
    return 0;
}

int outline_cubic_to(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user)
{
    auto &pen = *static_cast<OutlinePen *>(user);
    const double x0 = pen.x, y0 = pen.y;
    const double ax = outline_pixels(c1->x), ay = outline_pixels(c1->y), bx = outline_pixels(c2->x),
                 by = outline_pixels(c2->y);
    const double x1 = outline_pixels(to->x), y1 = outline_pixels(to->y);
    const double bend = std::max(std::hypot(x0 - 2 * ax + bx, y0 - 2 * ay + by),
                                 std::hypot(ax - 2 * bx + x1, ay - 2 * by + y1));
    // For a cubic, 3/4 of the larger second difference of the control points bounds its distance
    // from its segments.
    const int n = arc_segments(bend * 3 / 4);
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        add_outline_point(pen, a * x0 + b * ax + c * bx + d * x1,
                          a * y0 + b * ay + c * by + d * y1);
    }
    return 0;
}

// A contour ends where it began: the closing point is left out.
void drop_closing_points(GlyphOutline &out)
{
    // Coordinates come from the same conversion, so a contour closed back to its start matches
    // exactly. Contours of one point are left as they are.
    for (std::vector<float> &c : out.contours)
        if (c.size() >= 4 && c[0] == c[c.size() - 2] && c[1] == c[c.size() - 1])
            c.resize(c.size() - 2);
}

} // namespace

bool glyph_outline(const Font &font, char32_t code, GlyphOutline &out)
{
    // Resetting first makes every false return leave an empty outline.
    out = GlyphOutline{};
    if (!font.face || font.face->face == nullptr) return false;
    const FontFace &face = *font.face;
    std::lock_guard<std::mutex> hold(detail::freetype_lock());
    // Clears any transform the text routines left on the face, so the outline is in untransformed
    // pixels.
    font_library::routines().FT_Set_Transform(face.face, nullptr, nullptr);
    if (!detail::load_glyph(face, code, false)) return false;
    FT_GlyphSlot slot = face.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    const FT_Outline_Funcs funcs = {
        outline_move_to, outline_line_to, outline_conic_to, outline_cubic_to, 0, 0};
    OutlinePen pen{&out};
    if (font_library::routines().FT_Outline_Decompose(&slot->outline, &funcs, &pen) != 0) {
        // Contours decomposed before the failure are discarded.
        out = GlyphOutline{};
        return false;
    }
    // Outlines without the flag are filled by the nonzero winding rule.
    out.evenOdd = (slot->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
    drop_closing_points(out);
    return true;
}

} // namespace kavrix::drawing
