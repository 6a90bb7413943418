// The screen's primitives in OpenGL windows: the current colour, filled
// rectangles and pixels, polygons (quads and triangles as they are, others
// by a scan fill cut to the pixel clip), the flat triangles of shaded
// output, the pen's segments, and the line width, smoothing and clip of
// the canvas.
//
// Filled rectangles cover their width x height pixels, as on every other
// screen: the rectangle's corners are taken as the outer pixels' edges, not
// their centres, which would leave the last column and row (and a box of
// one pixel altogether) unfilled.

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "kernel/global_record.h"
#include "screen/screen_gl.h"

namespace kavrix {

namespace {

// A row of the scan fill keeps this many crossings; more give status 1.
constexpr int kMostCrossings = 99;

// Pixel coordinates OpenGL takes exactly (single precision) and that lie
// far beyond any window: farther ones are held there.
constexpr long long kFarGlPixel = 1 << 24;

int held_pixel(long long v)
{
    return static_cast<int>(std::clamp(v, -kFarGlPixel, kFarGlPixel));
}

float gl_coordinate(double v)
{
    return static_cast<float>(
        std::isfinite(v) ? std::clamp(v, -1.0 * kFarGlPixel, 1.0 * kFarGlPixel) : 0.0);
}

// The crossings of polygon edges with row r (the rule of the scan fill:
// an edge counts when r lies in (y_i, y_next] or (y_next, y_i]); false when
// more than kMostCrossings were found (the first ones are kept).
bool row_crossings(const double *x, const double *y, int n, int r, std::vector<int> &out)
{
    out.clear();
    bool complete = true;
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        const double yi = y[i], yj = y[j];
        if (!((yi < r && r <= yj) || (yj < r && r <= yi))) continue;
        const double cx = std::fabs(yi - yj) < 0.01
                              ? x[i] + 0.5
                              : x[i] + (x[j] - x[i]) * (r - yi) / (yj - yi) + 0.5;
        if (static_cast<int>(out.size()) == kMostCrossings) {
            complete = false;
            continue;
        }
        out.push_back(truncate_to_int(cx));
    }
    std::sort(out.begin(), out.end());
    return complete;
}

// The spans between crossings 1 and 2, 3 and 4, ... of row r inside the clip.
void add_row_spans(const ScreenState &s, const std::vector<int> &crossings, int r,
                   std::vector<gl::PixelSpan> &spans)
{
    const int *clip = s.pixelClip;
    for (std::size_t p = 0; p + 1 < crossings.size(); p += 2) {
        int x0 = crossings[p], x1 = crossings[p + 1];
        if (x0 > clip[2]) break;
        if (x1 < clip[0]) continue;
        x0 = std::max(x0, clip[0]);
        x1 = std::min(x1, clip[2]);
        spans.push_back({x0, x1, gl_row(s, r)});
    }
}

} // namespace

void draw_gl_segment(const ScreenState &s, gl::Canvas &c, const gl::Vertex v[2])
{
    gl::draw_shape(c, gl::Shape::LineStrip, v, 2);
    if (s.penWidth <= 1 && s.antiAliasOn != 1) gl::draw_shape(c, gl::Shape::Points, v, 2);
}

void select_gl_colour(ScreenState &s, gl::Canvas &c, int colour)
{
    qqGetColor(&s, colour, s.currentColourRgb[0], s.currentColourRgb[1], s.currentColourRgb[2]);
    gl::set_colour(c, s.currentColourRgb[0] / 255.0f, s.currentColourRgb[1] / 255.0f,
                   s.currentColourRgb[2] / 255.0f);
}

void fill_gl_rect(ScreenState &s, gl::Canvas &c, int x, int y, int width, int height)
{
    const long long left = x, right = static_cast<long long>(x) + width - 1;
    const long long top = gl_row(s, y), bottom = static_cast<long long>(top) - height + 1;
    gl::fill_pixel_box(c, held_pixel(left), held_pixel(bottom), held_pixel(right), held_pixel(top));
}

void draw_gl_pixel(ScreenState &s, gl::Canvas &c, int x, int y)
{
    const gl::Vertex v{gl_coordinate(x), gl_coordinate(gl_row(s, y)), 0.0f};
    gl::draw_shape(c, gl::Shape::Points, &v, 1);
}

int fill_gl_polygon(ScreenState &s, gl::Canvas &c, const double *x, const double *y, int count)
{
    if (count != 3 && count != 4) return qqPolyFillGL(s, c, x, y, count);
    gl::Vertex v[4];
    for (int i = 0; i < count; ++i)
        v[i] = {gl_coordinate(truncate_to_int(x[i] + 0.5)),
                gl_coordinate(truncate_to_int(s.pictureHeight - 1 - y[i] + 0.5)), 0.0f};
    gl::draw_shape(c, count == 4 ? gl::Shape::Quads : gl::Shape::Triangles, v, count);
    return 0;
}

int qqPolyFillGL(ScreenState &s, gl::Canvas &c, const double *x, const double *y, int count)
{
    if (count < 1) return 0;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return 0;
    const auto [low, high] = std::minmax_element(y, y + count);
    // Rows beyond the clip or the picture have nothing to fill.
    const int first = std::max({truncate_to_int(*low + 0.5), s.pixelClip[1], 0});
    const int last = std::min({truncate_to_int(*high + 0.5), s.pixelClip[3], s.pictureHeight - 1});
    std::vector<gl::PixelSpan> spans;
    std::vector<int> crossings;
    int status = 0;
    try {
        crossings.reserve(kMostCrossings);
        for (int r = first; r <= last; ++r) {
            if (!row_crossings(x, y, count, r, crossings)) status = 1;
            add_row_spans(s, crossings, r, spans);
        }
    } catch (const std::bad_alloc &) {
        return 1;
    }
    // The spans take the current colour whatever OpenGL's colour is now.
    gl::set_colour(c, s.currentColourRgb[0] / 255.0f, s.currentColourRgb[1] / 255.0f,
                   s.currentColourRgb[2] / 255.0f);
    gl::fill_pixel_spans(c, spans.data(), spans.size());
    return status;
}

void fill_gl_triangle(ScreenState &s, gl::Canvas &c, const int *x, const int *y,
                      const PixelCircle *within)
{
    gl::Vertex v[3];
    for (int i = 0; i < 3; ++i) v[i] = {gl_coordinate(x[i]), gl_coordinate(gl_row(s, y[i])), 0.0f};
    if (within == nullptr) {
        gl::draw_shape(c, gl::Shape::Triangles, v, 3);
        return;
    }
    // Inside a circle (polar axes) the triangle is drawn row by row, each
    // row's scissor being its chord cut to the pixel clip.
    long long clipLeft = 0, clipRight = s.pictureWidth - 1;
    long long clipTop = 0, clipBottom = s.pictureHeight - 1;
    if (s.clipActive == 1) {
        clipLeft = std::max<long long>(clipLeft, s.pixelClip[0]);
        clipTop = std::max<long long>(clipTop, s.pixelClip[1]);
        clipRight = std::min<long long>(clipRight, s.pixelClip[2]);
        clipBottom = std::min<long long>(clipBottom, s.pixelClip[3]);
    }
    const auto [ymin, ymax] = std::minmax({y[0], y[1], y[2]});
    for (long long row = std::max<long long>(ymin, clipTop); row <= std::min<long long>(ymax, clipBottom);
         ++row) {
        long long first = 0, last = 0;
        if (!circle_row(*within, row, first, last)) continue;
        first = std::max(first, clipLeft);
        last = std::min(last, clipRight);
        if (first > last) continue;
        gl::set_scissor(c, held_pixel(first), held_pixel(s.pictureHeight - 1 - row),
                        held_pixel(last - first + 1), 1);
        gl::draw_shape(c, gl::Shape::Triangles, v, 3);
    }
    apply_gl_clip(s, c);
}

void apply_gl_line_width(const ScreenState &s, gl::Canvas &c)
{
    gl::set_line_width(c, static_cast<float>(s.penWidth));
}

void apply_gl_smoothing(const ScreenState &s, gl::Canvas &c)
{
    gl::set_line_smoothing(c, s.antiAliasOn == 1);
}

void apply_gl_clip(const ScreenState &s, gl::Canvas &c)
{
    if (s.clipActive != 1) {
        gl::set_scissor(c, 0, 0, gl::canvas_width(c), gl::canvas_height(c));
        return;
    }
    const int *clip = s.pixelClip;
    const long long width = static_cast<long long>(clip[2]) - clip[0] + 1;
    const long long height = static_cast<long long>(clip[3]) - clip[1] + 1;
    const long long bottom = static_cast<long long>(s.pictureHeight) - clip[3] - 1;
    gl::set_scissor(c, held_pixel(clip[0]), held_pixel(bottom), held_pixel(std::max(width, 0LL)),
                    held_pixel(std::max(height, 0LL)));
}

// The pen's segment of an OpenGL window; a window whose canvas could not be
// made draws it as any screen draws the pen's points.
void qqgllin(GlobalRecord *ctx, double x1, double y1, double x2, double y2)
{
    ScreenState *s = ctx->screen.screenState;
    if (s == nullptr || s->windowTable == nullptr) return;
    gl::Canvas *c = current_canvas(*s);
    if (c == nullptr) {
        queue_screen_point(*s, truncate_to_int(x1 + 0.5), truncate_to_int(y1 + 0.5), 3);
        queue_screen_point(*s, truncate_to_int(x2 + 0.5), truncate_to_int(y2 + 0.5), 2);
        return;
    }
    gl::Vertex v[2] = {{gl_coordinate(x1), gl_coordinate(s->pictureHeight - 1 - y1), 0.0f},
                       {gl_coordinate(x2), gl_coordinate(s->pictureHeight - 1 - y2), 0.0f}};
    if (std::fabs(x1 - x2) < 0.5 && std::fabs(y1 - y2) < 0.5) {
        gl::draw_shape(*c, gl::Shape::Points, v, 1);
        return;
    }
    draw_gl_segment(*s, *c, v);
}

} // namespace kavrix
