// The screen's filled shapes and pixels: erase, filled rectangles, single
// pixels, even-odd polygons and the triangles of shaded 3D output. Fills use
// a solid brush of the current colour made for the call; outlines the pen.
//
// The primitives do not clip: their callers keep to the pixel clip, and the
// device context clips to its surface (the picture in memory is written
// only inside its size).

#include <algorithm>
#include <new>
#include <vector>

#include "kernel/global_record.h"
#include "screen/screen_drawing.h"

namespace kavrix {

namespace {

drawing::Brush current_brush(const ScreenDrawing &d)
{
    drawing::Brush brush;
    brush.colour = d.currentColourRef;
    return brush;
}

// Draws a polygon filled with the current colour and outlined with the pen,
// the context's own brush kept.
void fill_context_polygon(ScreenDrawing &d, const drawing::Point *points, int count)
{
    const drawing::Brush kept = d.dc->state.brush;
    d.dc->state.brush = current_brush(d);
    drawing::polygon(*d.dc, points, count);
    d.dc->state.brush = kept;
}

// A vertex rounded to the pixel: half up, then truncated toward zero, with
// NaN and far values held inside int.
int vertex_pixel(double v) { return truncate_to_int(v + 0.5); }

} // namespace

void fill_screen_rect(ScreenState &s, ScreenDrawing &d, int x, int y, int width, int height,
                      int colour)
{
    if (width <= 0 || height <= 0) return;
    select_screen_colour(s, d, colour);
    if (d.openGlWindow != 0) return;
    if (d.directBitmap != 0 && d.bitmapBits != nullptr) {
        // Only the part inside the picture is visited.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + width, d.bitmapWidth));
        const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + height, d.bitmapHeight));
        for (int row = y0; row < y1; ++row)
            for (int column = x0; column < x1; ++column) qqDrawPixelGDI(s, d, column, row);
        return;
    }
    if (d.dc == nullptr) return;
    if (width == 1 && height == 1) {
        drawing::set_pixel(*d.dc, x, y, d.currentColourRef);
        return;
    }
    const long long right = static_cast<long long>(x) + width, bottom = static_cast<long long>(y) + height;
    const drawing::Rect box{x, y, static_cast<int>(std::min<long long>(right, INT_MAX)),
                            static_cast<int>(std::min<long long>(bottom, INT_MAX))};
    drawing::fill_rect(*d.dc, box, current_brush(d));
}

void erase_screen(ScreenState &s, ScreenDrawing &d)
{
    flush_screen_polyline(s, d);
    fill_screen_rect(s, d, 0, 0, s.pictureWidth, s.pictureHeight, 0);
}

void draw_screen_pixel(ScreenState &s, ScreenDrawing &d, int x, int y, int colour)
{
    select_screen_colour(s, d, colour);
    if (d.openGlWindow != 0) return;
    if (d.directBitmap != 0 && d.bitmapBits != nullptr) {
        qqDrawPixelGDI(s, d, x, y);
        return;
    }
    if (d.dc != nullptr) drawing::set_pixel(*d.dc, x, y, d.currentColourRef);
}

int fill_screen_polygon(ScreenState &, ScreenDrawing &d, const double *x, const double *y,
                        int count)
{
    if (d.openGlWindow != 0 || d.dc == nullptr || x == nullptr || y == nullptr || count <= 0)
        return 0;
    std::vector<drawing::Point> points;
    try {
        points.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc &) {
        return 1;
    }
    for (int i = 0; i < count; ++i) points[i] = drawing::Point{vertex_pixel(x[i]), vertex_pixel(y[i])};
    fill_context_polygon(d, points.data(), count);
    return 0;
}

void fill_screen_triangle(ScreenState &s, ScreenDrawing &d, const int *x, const int *y, int colour)
{
    select_screen_colour(s, d, colour);
    if (d.openGlWindow != 0 || d.dc == nullptr) return;
    const auto [xmin, xmax] = std::minmax({x[0], x[1], x[2]});
    const auto [ymin, ymax] = std::minmax({y[0], y[1], y[2]});
    // A flat triangle is a line through its whole range, both ends included
    // (the context's line leaves its end out, hence the one pixel more).
    if (ymin == ymax) {
        drawing::move_to(*d.dc, xmin, ymin);
        drawing::line_to(*d.dc, xmax == INT_MAX ? xmax : xmax + 1, ymin);
        return;
    }
    if (xmin == xmax) {
        drawing::move_to(*d.dc, xmin, ymin);
        drawing::line_to(*d.dc, xmin, ymax == INT_MAX ? ymax : ymax + 1);
        return;
    }
    const drawing::Point points[3] = {{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}};
    fill_context_polygon(d, points, 3);
}

} // namespace kavrix
