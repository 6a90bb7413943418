// The screen's polyline buffer and its line drawing: pen points collect in
// batches of up to 100, each batch drawn by one polyline call that continues
// from the last point of the one before.
//
// A device context's polyline leaves its end pixel out, so the end pixel is
// set after it; in image mode segments are drawn pixel by pixel into the
// picture in memory, both ends included, one pixel wide.

#include <cstdlib>

#include "screen/screen_drawing.h"

namespace kavrix {

namespace {

bool is_direct(const ScreenDrawing &d) { return d.directBitmap != 0 && d.bitmapBits != nullptr; }

void draw_run(ScreenState &s, ScreenDrawing &d, int x0, int y0, int x1, int y1)
{
    const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    for (int x = x0, y = y0;; x += x0 == x1 ? 0 : sx, y += y0 == y1 ? 0 : sy) {
        qqDrawPixelGDI(s, d, x, y);
        if (x == x1 && y == y1) break;
    }
}

// A segment of the picture in memory by the classic Bresenham rule.
void draw_direct_segment(ScreenState &s, ScreenDrawing &d, drawing::Point a, drawing::Point b)
{
    if (a.x == b.x || a.y == b.y) {
        draw_run(s, d, a.x, a.y, b.x, b.y);
        return;
    }
    const long long dx = std::llabs(static_cast<long long>(b.x) - a.x);
    const long long dy = std::llabs(static_cast<long long>(b.y) - a.y);
    const int sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
    int x = a.x, y = a.y;
    qqDrawPixelGDI(s, d, x, y);
    if (dy < dx) {
        long long e = -dx / 2;
        for (long long i = 0; i < dx; ++i) {
            x += sx;
            e += dy;
            if (e > 0) {
                e -= dx;
                y += sy;
            }
            qqDrawPixelGDI(s, d, x, y);
        }
        return;
    }
    long long e = -dy / 2;
    for (long long i = 0; i < dy; ++i) {
        e += dx;
        if (e > 0) {
            x += sx;
            e -= dy;
        }
        y += sy;
        qqDrawPixelGDI(s, d, x, y);
    }
}

// A single point: a wide round pen draws a dot of its width, a wide square
// pen a filled square, anything else one pixel.
void draw_context_dot(const ScreenState &s, ScreenDrawing &d, drawing::Point p)
{
    const int w = s.penWidth;
    if (w != 1 && s.penCap == 1) {
        drawing::Brush none;
        none.style = drawing::BrushStyle::Null;
        const drawing::Brush kept = d.dc->state.brush;
        d.dc->state.brush = none;
        drawing::ellipse(*d.dc, drawing::Rect{p.x, p.y, p.x + 1, p.y + 1});
        d.dc->state.brush = kept;
        return;
    }
    if (w != 1 && s.penCap != 0) {
        drawing::Brush brush;
        brush.colour = d.currentColourRef;
        const int x = p.x - w / 2, y = p.y - w / 2;
        drawing::fill_rect(*d.dc, drawing::Rect{x, y, x + w, y + w}, brush);
        return;
    }
    drawing::set_pixel(*d.dc, p.x, p.y, d.currentColourRef);
}

} // namespace

void qqDrawPixelGDI(ScreenState &s, ScreenDrawing &d, int x, int y)
{
    if (!is_direct(d)) return;
    if (x < 0 || y < 0 || x >= d.bitmapWidth || y >= d.bitmapHeight) return;
    if (d.displayDepth == 16) {
        if (d.dc != nullptr) drawing::set_pixel(*d.dc, x, y, d.currentColourRef);
        return;
    }
    std::uint8_t *row = d.bitmapBits + static_cast<std::ptrdiff_t>(y) * d.bitmapRowBytes;
    if (d.displayDepth == 24 || d.displayDepth == 32) {
        std::uint8_t *p = row + static_cast<std::ptrdiff_t>(x) * (d.displayDepth / 8);
        p[0] = s.currentColourRgb[2];
        p[1] = s.currentColourRgb[1];
        p[2] = s.currentColourRgb[0];
        return;
    }
    row[x] = static_cast<std::uint8_t>(d.currentPixelIndex);
}

void qqDrawLineGDI(ScreenState &s, ScreenDrawing &d, const drawing::Point *points, int count)
{
    if (count <= 0 || (count == 1 && d.polylineFlushed != 0)) return;
    if (is_direct(d)) {
        if (count == 1) qqDrawPixelGDI(s, d, points[0].x, points[0].y);
        for (int k = 0; k + 1 < count; ++k) draw_direct_segment(s, d, points[k], points[k + 1]);
        return;
    }
    if (d.dc == nullptr) return;
    if (count == 1) {
        draw_context_dot(s, d, points[0]);
        return;
    }
    drawing::polyline(*d.dc, points, count);
    drawing::set_pixel(*d.dc, points[count - 1].x, points[count - 1].y, d.currentColourRef);
}

void flush_screen_polyline(ScreenState &s, ScreenDrawing &d)
{
    const int n = d.polylineCount;
    if (d.openGlWindow != 0 || n == 0 || (n == 1 && d.polylineFlushed != 0)) return;
    qqDrawLineGDI(s, d, d.polyline, n);
    d.polyline[0] = d.polyline[n - 1];
    d.polylineFlushed = 1;
    d.polylineCount = 1;
}

void queue_screen_point(ScreenState &s, ScreenDrawing &d, int x, int y, int mode)
{
    if (d.openGlWindow != 0) return;
    int n = d.polylineCount;
    if (mode == 2) {
        // A draw without a point to start from draws nothing.
        if (n > 0 && (d.polyline[n - 1].x != x || d.polyline[n - 1].y != y))
            d.polyline[n++] = drawing::Point{x, y};
        d.polylineCount = n;
        d.polylineFlushed = 0;
        if (n < kScreenQueueLength) return;
    }
    qqDrawLineGDI(s, d, d.polyline, n);
    if (mode == 2 || (mode == 999 && n > 1)) d.polyline[0] = d.polyline[n - 1];
    else if (mode != 999) d.polyline[0] = drawing::Point{x, y};
    d.polylineFlushed = 1;
    d.polylineCount = 1;
}

} // namespace kavrix
