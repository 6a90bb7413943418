// Raster lines: the polyline queue that collects the device layer's pen
// points, and the rasterisation of a polyline with the pen: dots, thin
// Bresenham segments, clipped segments of width 2 and 3, horizontal and
// vertical runs, and anti-aliased segments on RGBA rasters (Wu's method).
// Lines wider than 3 pixels are filled as polygons (raster_thick_lines.cpp).
//
// Every walk visits the pixels of one stepping rule (below). The fast paths
// start a walk where the segment enters the clip rectangle, with the error
// term computed in closed form, and draw segments lying wholly inside the
// raster without per-pixel tests; the plain paths walk every pixel from the
// segment's start and test each one. Both give the same pixels.

#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "raster/raster_internal.h"

namespace kavrix {

namespace {

// Offset of the i-th extra pixel or run across a wide line: +1, -1, +2, -2, ...
constexpr int across_offset(int i)
{
    return (i % 2 == 1) ? (i + 1) / 2 : -(i / 2);
}

// The stepping rule: with da, db the absolute differences along the major
// and the minor axis (x is major when dy < dx), the walk sets da + 1 pixels,
// the error starting at -(da div 2); after each pixel the error grows by db
// and, when it becomes positive, the minor coordinate steps and the error
// drops by da. After k pixels the minor coordinate has stepped
// m(k) = (k db + da - 1 - da div 2) div da times; the products fit in 64
// unsigned bits for any two int points.
//
// Visits, in walking order from (x1, y1), the pixels whose major coordinate
// lies in the window's major range (kJump) or all of them (plain). With
// kJump the walk also stops once the minor coordinate has left the window's
// minor range widened by slack in the walking direction.
template <bool kJump, class Visit>
void walk_segment(long long x1, long long y1, long long x2, long long y2, const PixelRect &window,
                  int slack, Visit &&visit)
{
    const unsigned long long adx = static_cast<unsigned long long>(std::llabs(x2 - x1));
    const unsigned long long ady = static_cast<unsigned long long>(std::llabs(y2 - y1));
    const bool x_major = ady < adx;
    const long long a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
    const long long a2 = x_major ? x2 : y2, b2 = x_major ? y2 : x2;
    const unsigned long long da = x_major ? adx : ady, db = x_major ? ady : adx;
    const long long sa = a2 >= a1 ? 1 : -1, sb = b2 >= b1 ? 1 : -1;
    const long long alo = x_major ? window.xmin : window.ymin,
                    ahi = x_major ? window.xmax : window.ymax;
    const long long blo = (x_major ? window.ymin : window.xmin) - slack;
    const long long bhi = (x_major ? window.ymax : window.xmax) + slack;

    unsigned long long k0 = 0, k1 = da;
    if (kJump) {
        const long long amin = std::min(a1, a2), amax = std::max(a1, a2);
        if (amax < alo || amin > ahi || window.empty()) return;
        if (sa > 0) {
            if (a1 < alo) k0 = static_cast<unsigned long long>(alo - a1);
            if (a2 > ahi) k1 = static_cast<unsigned long long>(ahi - a1);
        } else {
            if (a1 > ahi) k0 = static_cast<unsigned long long>(a1 - ahi);
            if (a2 < alo) k1 = static_cast<unsigned long long>(a1 - alo);
        }
    }
    if (da == 0) {
        visit(x1, y1);
        return;
    }
    const unsigned long long bias = da - 1 - da / 2;
    const unsigned long long start = k0 * db + bias;
    long long a = a1 + sa * static_cast<long long>(k0);
    long long b = b1 + sb * static_cast<long long>(start / da);
    long long error = static_cast<long long>(start % da) - static_cast<long long>(da - 1);
    const long long ldb = static_cast<long long>(db), lda = static_cast<long long>(da);
    for (unsigned long long k = k0; k <= k1; ++k) {
        if (kJump && (sb > 0 ? b > bhi : b < blo)) break;
        if (x_major)
            visit(a, b);
        else
            visit(b, a);
        error += ldb;
        if (error > 0) {
            b += sb;
            error -= lda;
        }
        a += sa;
    }
}

// The same walk for a segment inside the raster, without any test.
template <class Pen> void step_unchecked(const Pen &pen, int x1, int y1, int x2, int y2)
{
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    int x = x1, y = y1;
    if (dy < dx) {
        int error = -(dx / 2);
        for (int i = 0; i <= dx; ++i, x += sx) {
            pen.set(x, y);
            error += dy;
            if (error > 0) {
                y += sy;
                error -= dx;
            }
        }
    } else {
        int error = -(dy / 2);
        for (int i = 0; i <= dy; ++i, y += sy) {
            pen.set(x, y);
            error += dx;
            if (error > 0) {
                x += sx;
                error -= dy;
            }
        }
    }
}

// A horizontal (kVertical: vertical) run from a1 to a2 along row (column) c
// with w - 1 further runs at offsets +1, -1, +2, ... across it. With
// clipActive a run whose row (column) is outside the clip draws nothing and
// its ends are cut to the clip; the further runs are drawn only inside the
// clip. Nothing leaves the raster.
template <bool kVertical, class Pen>
void draw_straight_run(const Pen &pen, const ScreenState &s, long long a1, long long a2,
                       long long c, int w)
{
    if (a1 > a2) std::swap(a1, a2);
    const PixelRect raster = raster_rect(s), clip = clip_rect(s);
    const long long across_min = kVertical ? clip.xmin : clip.ymin;
    const long long across_max = kVertical ? clip.xmax : clip.ymax;
    if (s.clipActive == 1) {
        if (c < across_min || c > across_max) return;
        a1 = std::max<long long>(a1, kVertical ? clip.ymin : clip.xmin);
        a2 = std::min<long long>(a2, kVertical ? clip.ymax : clip.xmax);
    }
    const auto run = [&](long long at) {
        if constexpr (kVertical)
            clipped_column(pen, raster, at, a1, a2);
        else
            clipped_run(pen, raster, a1, a2, at);
    };
    run(c);
    for (int i = 1; i < w; ++i) {
        const long long across = c + across_offset(i);
        if (across >= across_min && across <= across_max) run(across);
    }
}

// Draws a horizontal or vertical segment as runs of width w; false for any
// other segment.
template <class Pen>
bool draw_straight_segment(const Pen &pen, const ScreenState &s, int x1, int y1, int x2, int y2,
                           int w)
{
    if (y1 == y2)
        draw_straight_run<false>(pen, s, x1, x2, y1, w);
    else if (x1 == x2)
        draw_straight_run<true>(pen, s, y1, y2, x1, w);
    else
        return false;
    return true;
}

// A thin segment from its first point to its second; the device layer has
// clipped it to the page, and what still leaves the raster is not drawn.
template <bool kFast, class Pen>
void draw_thin_segment(const Pen &pen, const ScreenState &s, int x1, int y1, int x2, int y2)
{
    const PixelRect raster = raster_rect(s);
    if (kFast && raster.contains(x1, y1) && raster.contains(x2, y2)) {
        step_unchecked(pen, x1, y1, x2, y2);
        return;
    }
    walk_segment<kFast>(x1, y1, x2, y2, raster, 0, [&](long long x, long long y) {
        if (x >= raster.xmin && x <= raster.xmax && y >= raster.ymin && y <= raster.ymax)
            pen.set(static_cast<int>(x), static_cast<int>(y));
    });
}

// A clipped segment of width 1 to 3, walked from the end with the smaller
// major coordinate. Each pixel gets w - 1 extra pixels across the walk. An
// index raster draws a group only when its centre is inside the clip; an
// RGBA raster draws whatever part of the group is inside.
template <bool kFast, bool kRgba, class Pen>
void draw_clipped_segment(const Pen &pen, const ScreenState &s, int x1, int y1, int x2, int y2,
                          int w)
{
    const PixelRect clip = clip_rect(s);
    const bool x_major =
        std::llabs(static_cast<long long>(y2) - y1) < std::llabs(static_cast<long long>(x2) - x1);
    if (x_major ? x2 < x1 : y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    walk_segment<kFast>(x1, y1, x2, y2, clip, w > 1 ? 1 : 0, [&](long long x, long long y) {
        const bool centre_inside =
            x >= clip.xmin && x <= clip.xmax && y >= clip.ymin && y <= clip.ymax;
        if (x_major ? (x < clip.xmin || x > clip.xmax) : (y < clip.ymin || y > clip.ymax)) return;
        if (!kRgba && !centre_inside) return;
        if (centre_inside) pen.set(static_cast<int>(x), static_cast<int>(y));
        for (int i = 1; i < w; ++i) {
            const long long ex = x_major ? x : x + across_offset(i);
            const long long ey = x_major ? y + across_offset(i) : y;
            if (ex >= clip.xmin && ex <= clip.xmax && ey >= clip.ymin && ey <= clip.ymax)
                pen.set(static_cast<int>(ex), static_cast<int>(ey));
        }
    });
}

// Mixes the pen colour into one pixel with weight t: each of red, green,
// blue becomes old + t (new - old), rounded; alpha becomes the pen's.
void blend_pixel(const RgbaPen &pen, const PixelRect &clip, long long x, long long y, double t)
{
    if (x < clip.xmin || x > clip.xmax || y < clip.ymin || y > clip.ymax) return;
    std::uint8_t *p =
        pen.rows + static_cast<std::size_t>(y) * pen.rowBytes + 4 * static_cast<std::size_t>(x);
    std::uint8_t colour[4];
    std::memcpy(colour, &pen.word, 4);
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<std::uint8_t>(p[c] + t * (colour[c] - p[c]) + 0.5);
    p[3] = colour[3];
}

// An anti-aliased segment (RGBA, width 1) that is not a run. Exact
// diagonals are drawn solid; other segments set their ends and blend two
// pixels across each column (row) strictly between them, weighted by the
// distance of the exact line. The pixel pair straddles the exact position: i = floor(y).
template <bool kFast>
void draw_smooth_segment(const RgbaPen &pen, const ScreenState &s, int x1, int y1, int x2, int y2)
{
    const PixelRect clip = clip_rect(s);
    const long long dx = static_cast<long long>(x2) - x1, dy = static_cast<long long>(y2) - y1;
    if (std::llabs(dx) == std::llabs(dy)) {
        if (x2 < x1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const long long step = y2 > y1 ? 1 : -1;
        long long first = 0, last = x2 - static_cast<long long>(x1);
        if (kFast) {
            first = std::max<long long>(0, clip.xmin - static_cast<long long>(x1));
            last = std::min<long long>(last, clip.xmax - static_cast<long long>(x1));
        }
        for (long long i = first; i <= last; ++i) {
            const long long x = x1 + i, y = y1 + step * i;
            if (x >= clip.xmin && x <= clip.xmax && y >= clip.ymin && y <= clip.ymax)
                pen.set(static_cast<int>(x), static_cast<int>(y));
        }
        return;
    }
    if (clip.contains(x1, y1)) pen.set(x1, y1);
    if (clip.contains(x2, y2)) pen.set(x2, y2);
    const bool x_major = std::llabs(dx) > std::llabs(dy);
    // Walk from the left (upper) end over the columns (rows) between the ends.
    long long a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1, a2 = x_major ? x2 : y2,
              b2 = x_major ? y2 : x2;
    if (a2 < a1) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const double slope = static_cast<double>(b2 - b1) / static_cast<double>(a2 - a1);
    long long first = a1 + 1, last = a2 - 1;
    if (kFast) {
        first = std::max<long long>(first, x_major ? clip.xmin : clip.ymin);
        last = std::min<long long>(last, x_major ? clip.xmax : clip.ymax);
    }
    for (long long a = first; a <= last; ++a) {
        const double exact = static_cast<double>(b1) + static_cast<double>(a - a1) * slope;
        const double whole = std::floor(exact);
        const double f = exact - whole;
        const auto i = static_cast<long long>(whole);
        if (x_major) {
            blend_pixel(pen, clip, a, i + 1, f);
            blend_pixel(pen, clip, a, i, 1.0 - f);
        } else {
            blend_pixel(pen, clip, i + 1, a, f);
            blend_pixel(pen, clip, i, a, 1.0 - f);
        }
    }
}

// A single point: one pixel for width 1 or flat caps, a square of side w
// for square caps, a disc of radius w div 2 for round caps.
template <class Pen> void draw_dot(const Pen &pen, ScreenState &s, int x, int y, int w)
{
    const PixelRect clip = clip_rect(s);
    if (w == 1 || s.penCap == 0) {
        if (clip.contains(x, y)) pen.set(x, y);
        return;
    }
    if (s.penCap == 1) {
        qqvcircf(&s, x, y, w / 2, 0);
        return;
    }
    const long long left = static_cast<long long>(x) - w / 2,
                    top = static_cast<long long>(y) - w / 2;
    const long long y_end = std::min<long long>(top + w - 1, clip.ymax);
    for (long long row = std::max<long long>(top, clip.ymin); row <= y_end; ++row)
        clipped_run(pen, clip, left, left + w - 1, row);
}

template <bool kFast> void draw_polyline(ScreenState &s, const int *x, const int *y, int n)
{
    if (s.pixelRows == nullptr || x == nullptr || y == nullptr || n < 1) return;
    const int w = pen_width(s);
    if (w > 3 && n > 1) {
        draw_thick_polyline(s, x, y, n, !kFast);
        return;
    }
    with_pen(s, current_paint(s), [&](const auto &pen) {
        constexpr bool rgba = std::is_same_v<std::decay_t<decltype(pen)>, RgbaPen>;
        if (n == 1) {
            draw_dot(pen, s, x[0], y[0], w);
            return;
        }
        for (int i = 1; i < n; ++i) {
            if (draw_straight_segment(pen, s, x[i - 1], y[i - 1], x[i], y[i], w)) continue;
            if constexpr (rgba) {
                if (s.antiAliasOn == 1 && w == 1) {
                    draw_smooth_segment<kFast>(pen, s, x[i - 1], y[i - 1], x[i], y[i]);
                    continue;
                }
            }
            if (s.clipActive == 1 || w > 1)
                draw_clipped_segment<kFast, rgba>(pen, s, x[i - 1], y[i - 1], x[i], y[i], w);
            else
                draw_thin_segment<kFast>(pen, s, x[i - 1], y[i - 1], x[i], y[i]);
        }
    });
}

} // namespace

void qqvdraw(ScreenState *s, const int *x, const int *y, int n)
{
    if (s != nullptr) draw_polyline<true>(*s, x, y, n);
}

void qqvdraw_reference(ScreenState *s, const int *x, const int *y, int n)
{
    if (s != nullptr) draw_polyline<false>(*s, x, y, n);
}

void draw_horizontal_line(ScreenState &s, int x1, int y, int x2)
{
    if (s.pixelRows == nullptr) return;
    with_pen(s, current_paint(s),
             [&](const auto &pen) { draw_straight_run<false>(pen, s, x1, x2, y, pen_width(s)); });
}

namespace {

void queue_draw(ScreenState &s, int x, int y)
{
    int &n = s.rasterLineCount;
    // A point equal to the last one adds nothing, but marks the single
    // queued point as drawn to: it becomes a dot when nothing follows.
    if (n > 0 && (x != s.rasterLineX[n - 1] || y != s.rasterLineY[n - 1])) {
        s.rasterLineX[n] = x;
        s.rasterLineY[n] = y;
        ++n;
    }
    s.queueDotDrawn = 0;
    if (n == kRasterQueueLength) qqFlushBuffer(&s, 0);
}

void queue_move(ScreenState &s, int x, int y)
{
    qqFlushBuffer(&s, 0);
    s.rasterLineX[0] = x;
    s.rasterLineY[0] = y;
    s.rasterLineCount = 1;
    s.queueDotDrawn = 1;
}

} // namespace

void qqvdrw(GlobalRecord *ctx, int x, int y, int mode)
{
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr) return;
    if (mode == 2)
        queue_draw(*s, x, y);
    else
        queue_move(*s, x, y);
}

void qqvdrw_polyline(GlobalRecord *ctx, const int *x, const int *y, int n)
{
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr || n < 1) return;
    queue_move(*s, x[0], y[0]);
    if (n == 1) return;
    // queue_draw for each further point, with the end of the queue kept
    // here: a draw to the last pixel is left out, a full queue is drawn and
    // keeps its last pixel, and the dot mark is cleared unless the last
    // draw filled the queue.
    int count = 1, last_x = x[0], last_y = y[0];
    bool flushed_last = false;
    for (int i = 1; i < n; ++i) {
        flushed_last = false;
        if (x[i] == last_x && y[i] == last_y) continue;
        last_x = x[i];
        last_y = y[i];
        s->rasterLineX[count] = last_x;
        s->rasterLineY[count] = last_y;
        if (++count < kRasterQueueLength) continue;
        s->rasterLineCount = count;
        s->queueDotDrawn = 0;
        qqFlushBuffer(s, 0);
        count = s->rasterLineCount;
        flushed_last = true;
    }
    s->rasterLineCount = count;
    s->queueDotDrawn = flushed_last ? 1 : 0;
}

} // namespace kavrix
