// The screen's polyline buffer and its line drawing: pen points collect in
// batches of up to 100, each batch drawn by one polyline call that continues
// from the last point of the one before.
//
// A device context's polyline leaves its end pixel out, so the end pixel is
// set after it; in image mode segments are drawn pixel by pixel into the
// picture in memory, both ends included, one pixel wide.

#include <algorithm>
#include <cstdlib>

#include "screen/screen_drawing.h"

namespace kavrix {

namespace {

void draw_run(ScreenState &s, int x0, int y0, int x1, int y1)
{
    const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    for (int x = x0, y = y0;; x += x0 == x1 ? 0 : sx, y += y0 == y1 ? 0 : sy) {
        qqDrawPixelGDI(s, x, y);
        if (x == x1 && y == y1) break;
    }
}

// A segment of the picture in memory by the classic Bresenham rule.
void draw_direct_segment(ScreenState &s, drawing::Point a, drawing::Point b)
{
    if (a.x == b.x || a.y == b.y) {
        draw_run(s, a.x, a.y, b.x, b.y);
        return;
    }
    const long long dx = std::llabs(static_cast<long long>(b.x) - a.x);
    const long long dy = std::llabs(static_cast<long long>(b.y) - a.y);
    const int sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
    int x = a.x, y = a.y;
    qqDrawPixelGDI(s, x, y);
    if (dy < dx) {
        long long e = -dx / 2;
        for (long long i = 0; i < dx; ++i) {
            x += sx;
            e += dy;
            if (e > 0) {
                e -= dx;
                y += sy;
            }
            qqDrawPixelGDI(s, x, y);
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
        qqDrawPixelGDI(s, x, y);
    }
}

// A single point: a wide round pen draws a dot of its width, a wide square
// pen a filled square, anything else one pixel.
void draw_context_dot(const ScreenState &s, drawing::DeviceContext &dc, drawing::Colour colour,
                      drawing::Point p)
{
    const int w = s.penWidth;
    if (w != 1 && s.penCap == 1) {
        drawing::Brush none;
        none.style = drawing::BrushStyle::Null;
        const drawing::Brush kept = dc.state.brush;
        dc.state.brush = none;
        drawing::ellipse(dc, drawing::Rect{p.x, p.y, p.x + 1, p.y + 1});
        dc.state.brush = kept;
        return;
    }
    if (w != 1 && s.penCap != 0) {
        drawing::Brush brush;
        brush.colour = colour;
        const int x = p.x - w / 2, y = p.y - w / 2;
        drawing::fill_rect(dc, drawing::Rect{x, y, x + w, y + w}, brush);
        return;
    }
    drawing::set_pixel(dc, p.x, p.y, colour);
}

// The buffer's points as the context takes them.
int buffered_points(const WindowTable &t, drawing::Point *points)
{
    const int n = std::clamp(t.screenPolylineCount, 0, kScreenQueueLength);
    for (int i = 0; i < n; ++i) points[i] = drawing::Point{t.screenPolylineBuffer[i][0], t.screenPolylineBuffer[i][1]};
    return n;
}

void draw_buffer(ScreenState &s)
{
    drawing::Point points[kScreenQueueLength];
    qqDrawLineGDI(s, points, buffered_points(*s.windowTable, points));
}

void restart_buffer(WindowTable &t, int x, int y)
{
    t.screenPolylineBuffer[0][0] = x;
    t.screenPolylineBuffer[0][1] = y;
    t.screenPolylineFlushed = true;
    t.screenPolylineCount = 1;
}

} // namespace

bool draws_direct(const ScreenState &s)
{
    const WindowTable *t = s.windowTable;
    return s.directBitmap != 0 && t != nullptr && t->currentPixmap != nullptr &&
           !t->currentPixmap->bits.empty();
}

void store_direct_pixel(drawing::Surface &b, int x, int y, const std::uint8_t rgb[3], int entry)
{
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return;
    // The buffer's own depth decides the layout of its pixels.
    std::uint8_t *row = b.bits.data() + static_cast<std::ptrdiff_t>(y) * b.rowBytes;
    if (b.bitsPerPixel == 24 || b.bitsPerPixel == 32) {
        std::uint8_t *p = row + static_cast<std::ptrdiff_t>(x) * (b.bitsPerPixel / 8);
        p[0] = rgb[2];
        p[1] = rgb[1];
        p[2] = rgb[0];
        return;
    }
    row[x] = static_cast<std::uint8_t>(entry);
}

bool has_word_pixels(const ScreenState &s)
{
    const WindowTable *t = s.windowTable;
    return t != nullptr && t->currentPixmap != nullptr && t->currentPixmap->bitsPerPixel == 16;
}

void qqDrawPixelGDI(ScreenState &s, int x, int y)
{
    if (!draws_direct(s)) return;
    const WindowTable &t = *s.windowTable;
    if (has_word_pixels(s)) {
        if (t.drawingDc != nullptr) drawing::set_pixel(*t.drawingDc, x, y, t.currentColourRef);
        return;
    }
    store_direct_pixel(*t.currentPixmap, x, y, s.currentColourRgb, s.currentPixelIndex);
}

void qqDrawLineGDI(ScreenState &s, const drawing::Point *points, int count)
{
    const WindowTable &t = *s.windowTable;
    if (count <= 0 || (count == 1 && t.screenPolylineFlushed)) return;
    if (draws_direct(s)) {
        if (count == 1) qqDrawPixelGDI(s, points[0].x, points[0].y);
        for (int k = 0; k + 1 < count; ++k) draw_direct_segment(s, points[k], points[k + 1]);
        return;
    }
    if (t.drawingDc == nullptr) return;
    if (count == 1)
        draw_context_dot(s, *t.drawingDc, t.currentColourRef, points[0]);
    else {
        drawing::polyline(*t.drawingDc, points, count);
        drawing::set_pixel(*t.drawingDc, points[count - 1].x, points[count - 1].y,
                           t.currentColourRef);
    }
    show_drawn_points(s, points, count);
}

void flush_screen_polyline(ScreenState *s)
{
    if (s == nullptr || s->windowTable == nullptr || s->openGlOutput != 0) return;
    WindowTable &t = *s->windowTable;
    const int n = t.screenPolylineCount;
    if (n <= 0 || n > kScreenQueueLength || (n == 1 && t.screenPolylineFlushed)) return;
    draw_buffer(*s);
    restart_buffer(t, t.screenPolylineBuffer[n - 1][0], t.screenPolylineBuffer[n - 1][1]);
}

void queue_screen_point(ScreenState &s, int x, int y, int mode)
{
    if (s.openGlOutput != 0) return;
    WindowTable &t = *s.windowTable;
    int n = std::clamp(t.screenPolylineCount, 0, kScreenQueueLength);
    if (mode == 2) {
        // A draw without a point to start from draws nothing.
        if (n > 0 && n < kScreenQueueLength &&
            (t.screenPolylineBuffer[n - 1][0] != x || t.screenPolylineBuffer[n - 1][1] != y)) {
            t.screenPolylineBuffer[n][0] = x;
            t.screenPolylineBuffer[n][1] = y;
            ++n;
        }
        t.screenPolylineCount = n;
        t.screenPolylineFlushed = false;
        if (n < kScreenQueueLength) return;
    }
    t.screenPolylineCount = n;
    draw_buffer(s);
    // A polyline that ended goes on from its last point; a move from the new one.
    if (mode == 2 || (mode == 999 && n > 1)) restart_buffer(t, t.screenPolylineBuffer[n - 1][0], t.screenPolylineBuffer[n - 1][1]);
    else if (mode == 999) restart_buffer(t, t.screenPolylineBuffer[0][0], t.screenPolylineBuffer[0][1]);
    else restart_buffer(t, x, y);
}

} // namespace kavrix
