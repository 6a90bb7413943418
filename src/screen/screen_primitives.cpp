// The screen's filled shapes and pixels: erase, filled rectangles, single
// pixels, even-odd polygons and the triangles of shaded 3D output. Fills use
// a solid brush of the current colour made for the call; outlines the pen.
//
// The primitives do not clip: their callers keep to the pixel clip, and the
// device context clips to its surface (the back buffer's rows in image mode
// are written only inside its size).

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "kernel/global_record.h"
#include "screen/screen_gl.h"

namespace kavrix {

namespace {

drawing::Brush current_brush(const WindowTable &t)
{
    drawing::Brush brush;
    brush.colour = t.currentColourRef;
    return brush;
}

// A polygon filled with the current colour and outlined with the pen, the
// context's own brush kept.
void fill_context_polygon(WindowTable &t, const drawing::Point *points, int count)
{
    drawing::DeviceContext &dc = *t.drawingDc;
    const drawing::Brush kept = dc.state.brush;
    dc.state.brush = current_brush(t);
    drawing::polygon(dc, points, count);
    dc.state.brush = kept;
}

// A vertex rounded to the pixel: half up, then truncated toward zero, with
// NaN and far values held inside int.
int vertex_pixel(double v) { return truncate_to_int(v + 0.5); }

int clamped_end(int start, int length)
{
    return static_cast<int>(std::min<long long>(static_cast<long long>(start) + length, INT_MAX));
}

// A triangle in the current colour: outlined by the pen like a polygon,
// or a line when it is flat.
void draw_triangle(WindowTable &t, const int *x, const int *y)
{
    const auto [xmin, xmax] = std::minmax({x[0], x[1], x[2]});
    const auto [ymin, ymax] = std::minmax({y[0], y[1], y[2]});
    // A flat triangle is a line over its whole range, both ends included
    // (the context's line leaves its end out, hence the one pixel more).
    drawing::DeviceContext &dc = *t.drawingDc;
    if (ymin == ymax) {
        drawing::move_to(dc, xmin, ymin);
        drawing::line_to(dc, xmax == INT_MAX ? xmax : xmax + 1, ymin);
        return;
    }
    if (xmin == xmax) {
        drawing::move_to(dc, xmin, ymin);
        drawing::line_to(dc, xmin, ymax == INT_MAX ? ymax : ymax + 1);
        return;
    }
    const drawing::Point points[3] = {{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}};
    fill_context_polygon(t, points, 3);
}

} // namespace

void fill_screen_rect(ScreenState &s, int x, int y, int width, int height, int colour)
{
    if (width <= 0 || height <= 0) return;
    select_screen_colour(s, colour);
    WindowTable &t = *s.windowTable;
    if (gl::Canvas *c = current_canvas(s)) {
        fill_gl_rect(s, *c, x, y, width, height);
        return;
    }
    if (draws_direct(s)) {
        // Only the part inside the buffer is visited.
        const drawing::Surface &b = *t.currentPixmap;
        const int x1 = std::min(clamped_end(x, width), b.width);
        const int y1 = std::min(clamped_end(y, height), b.height);
        for (int row = std::max(y, 0); row < y1; ++row)
            for (int column = std::max(x, 0); column < x1; ++column) qqDrawPixelGDI(s, column, row);
        return;
    }
    if (t.drawingDc == nullptr) return;
    if (width == 1 && height == 1) {
        drawing::set_pixel(*t.drawingDc, x, y, t.currentColourRef);
    } else {
        const drawing::Rect box{x, y, clamped_end(x, width), clamped_end(y, height)};
        drawing::fill_rect(*t.drawingDc, box, current_brush(t));
    }
    show_drawn_box(s, x, y, static_cast<long long>(x) + width, static_cast<long long>(y) + height);
}

void erase_screen(ScreenState &s)
{
    flush_screen_polyline(&s);
    if (gl::Canvas *c = current_canvas(s)) {
        gl::clear_colour_buffer(*c);
        return;
    }
    fill_screen_rect(s, 0, 0, s.pictureWidth, s.pictureHeight, 0);
}

void draw_current_pixel(ScreenState &s, int x, int y)
{
    if (gl::Canvas *c = current_canvas(s)) {
        draw_gl_pixel(s, *c, x, y);
        return;
    }
    if (draws_direct(s)) {
        qqDrawPixelGDI(s, x, y);
        return;
    }
    const WindowTable &t = *s.windowTable;
    if (t.drawingDc == nullptr) return;
    drawing::set_pixel(*t.drawingDc, x, y, t.currentColourRef);
    // Text draws its glyphs pixel by pixel: they are shown a glyph at a time.
    note_drawn_box(s, x, y, static_cast<long long>(x) + 1, static_cast<long long>(y) + 1);
}

void draw_screen_pixel(ScreenState &s, int x, int y, int colour)
{
    select_screen_colour(s, colour);
    draw_current_pixel(s, x, y);
    show_drawn_part(s);
}

int fill_screen_polygon(ScreenState &s, const double *x, const double *y, int count)
{
    WindowTable &t = *s.windowTable;
    if (x == nullptr || y == nullptr || count <= 0) return 0;
    if (gl::Canvas *c = current_canvas(s)) return fill_gl_polygon(s, *c, x, y, count);
    if (t.drawingDc == nullptr) return 0;
    std::vector<drawing::Point> points;
    try {
        points.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc &) {
        return 1;
    }
    for (int i = 0; i < count; ++i) points[i] = drawing::Point{vertex_pixel(x[i]), vertex_pixel(y[i])};
    fill_context_polygon(t, points.data(), count);
    show_drawn_points(s, points.data(), count);
    return 0;
}

void fill_screen_triangle(ScreenState &s, const int *x, const int *y, int colour,
                          const PixelCircle *within)
{
    select_screen_colour(s, colour);
    WindowTable &t = *s.windowTable;
    if (gl::Canvas *c = current_canvas(s)) {
        fill_gl_triangle(s, *c, x, y, within);
        return;
    }
    if (t.drawingDc == nullptr) return;
    const drawing::Point corners[3] = {{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}};
    if (within == nullptr) {
        draw_triangle(t, x, y);
        show_drawn_points(s, corners, 3);
        return;
    }
    drawing::DeviceContext &dc = *t.drawingDc;
    const drawing::Rect box = drawing::drawable_box(dc);
    const auto [ymin, ymax] = std::minmax({y[0], y[1], y[2]});
    for (int row = std::max(ymin, box.top); row <= std::min(ymax, box.bottom - 1); ++row) {
        long long first = 0, last = 0;
        if (!circle_row(*within, row, first, last)) continue;
        const int left = static_cast<int>(std::max<long long>(first, box.left));
        const int right = static_cast<int>(std::min<long long>(last + 1, box.right));
        if (left >= right) continue;
        const int level = drawing::save_context(dc);
        drawing::intersect_clip(dc, drawing::Rect{left, row, right, row + 1});
        draw_triangle(t, x, y);
        drawing::restore_context(dc, level);
    }
    show_drawn_points(s, corners, 3);
}

} // namespace kavrix
