// Filled shapes of the memory raster other than polygons: axis-parallel
// rectangles, discs, circle outlines and single-colour triangles.
//
// Rounding to pixels adds 0.5 and truncates. Every loop runs over the rows
// (and the runs over the columns) that meet the clip rectangle only, so a
// shape far larger than the raster costs no more than one that covers it.

#include <cmath>

#include "raster/raster_internal.h"

namespace kavrix {

namespace {

// One disc row: columns round(xc - d) to round(xc + d).
template <class Pen>
void disc_row(const Pen &pen, const PixelRect &clip, long long xc, long long row, double d)
{
    const long long a = trunc_to_int(static_cast<double>(xc) - d);
    const long long b = trunc_to_int(static_cast<double>(xc) + d);
    clipped_run(pen, clip, a, b, row);
}

// The half width of disc row i (0 at the top, r at the centre row).
double disc_half_width(long long r, long long i)
{
    // sqrt(2 r i - i^2), formed in doubles: the product overflows 64 bits for
    // radii near the int limit.
    const double di = static_cast<double>(i);
    return i == 0 ? 0.0 : std::sqrt(di * (2.0 * static_cast<double>(r) - di));
}

// Pixels of the outline step at (xc + dx, yc + dy) and its w - 1 neighbours
// along the given axis (offsets +1, -1, +2, ...), each inside the clip.
template <class Pen>
void outline_point(const Pen &pen, const PixelRect &clip, long long px, long long py, int w,
                   bool vertical)
{
    const long long before = (w - 1) / 2, after = w / 2;
    if (vertical)
        clipped_column(pen, clip, px, py - before, py + after);
    else
        clipped_run(pen, clip, px - before, px + after, py);
}

} // namespace

void qqvfll(GlobalRecord *ctx, int x1, int y1, int x2, int y2, int colour)
{
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr) return;
    qqFlushBuffer(s, 0);
    if (x2 < x1 || y2 < y1) return;
    const PixelRect r = active_clip_rect(*s);
    const int top = std::max(y1, r.ymin), bottom = std::min(y2, r.ymax);
    const int left = std::max(x1, r.xmin), right = std::min(x2, r.xmax);
    if (top > bottom || left > right) return;
    with_pen(*s, paint_of_colour(*s, colour), [&](const auto &pen) {
        for (int row = top; row <= bottom; ++row) pen.run(left, right, row);
    });
}

void qqvcircf(ScreenState *s, int xc, int yc, int r, int half)
{
    if (s == nullptr || s->pixelRows == nullptr || r < 0) return;
    const PixelRect clip = clip_rect(*s);
    if (clip.empty()) return;
    const long long lr = r, top = static_cast<long long>(yc) - lr,
                    bottom = static_cast<long long>(yc) + lr;
    with_pen(*s, current_paint(*s), [&](const auto &pen) {
        // Upper rows top + i, then (unless half) the mirrored rows bottom - i,
        // for the i that put them inside the clip.
        const long long upper_first = std::max(0LL, clip.ymin - top);
        const long long upper_last = std::min(lr, clip.ymax - top);
        for (long long i = upper_first; i <= upper_last; ++i)
            disc_row(pen, clip, xc, top + i, disc_half_width(lr, i));
        if (half == 1) return;
        const long long lower_first = std::max(0LL, bottom - clip.ymax);
        const long long lower_last = std::min(lr, bottom - clip.ymin);
        for (long long i = lower_first; i <= lower_last; ++i)
            disc_row(pen, clip, xc, bottom - i, disc_half_width(lr, i));
    });
}

void qqvcirc(ScreenState *s, int xc, int yc, int r, int half)
{
    if (s == nullptr || s->pixelRows == nullptr || r < 0) return;
    const PixelRect clip = clip_rect(*s);
    if (clip.empty()) return;
    const int w = pen_width(*s);
    const long long cx = xc, cy = yc;
    with_pen(*s, current_paint(*s), [&](const auto &pen) {
        // Midpoint method over one octant; each step sets its symmetric points.
        long long x = 0, y = r, e = 1 - static_cast<long long>(r);
        for (;;) {
            outline_point(pen, clip, cx + x, cy - y, w, true);
            outline_point(pen, clip, cx - x, cy - y, w, true);
            outline_point(pen, clip, cx + y, cy - x, w, false);
            outline_point(pen, clip, cx - y, cy - x, w, false);
            if (half != 1) {
                outline_point(pen, clip, cx + x, cy + y, w, true);
                outline_point(pen, clip, cx - x, cy + y, w, true);
                outline_point(pen, clip, cx + y, cy + x, w, false);
                outline_point(pen, clip, cx - y, cy + x, w, false);
            }
            if (x >= y) break;
            if (e >= 0) {
                e += 2 * x + 5 - 2 * y;
                --y;
            } else {
                e += 2 * x + 3;
            }
            ++x;
        }
    });
}

void qqvftr(GlobalRecord *ctx, const int *x, const int *y, int colour, const PixelCircle *within)
{
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr || x == nullptr || y == nullptr) return;
    qqvclr(ctx, colour);
    const PixelRect clip = clip_rect(*s);
    if (clip.empty()) return;
    // Vertices ordered by y: top (0), middle (1), bottom (2).
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int a, int b) { return y[a] < y[b]; });
    const double x0 = x[order[0]], x1 = x[order[1]], x2 = x[order[2]];
    const long long y0 = y[order[0]], y1 = y[order[1]], y2 = y[order[2]];

    with_pen(*s, current_paint(*s), [&](const auto &pen) {
        auto span = [&](long long row, double a, double b) {
            long long p = trunc_to_int(a), q = trunc_to_int(b);
            if (p > q) std::swap(p, q);
            long long first = 0, last = 0;
            if (within != nullptr) {
                if (!circle_row(*within, row, first, last)) return;
                p = std::max(p, first);
                q = std::min(q, last);
            }
            if (p <= q) clipped_run(pen, clip, p, q, row);
        };
        if (y0 == y2) {
            span(y0, std::min({x0, x1, x2}), std::max({x0, x1, x2}));
            return;
        }
        const double long_slope = (x2 - x0) / static_cast<double>(y2 - y0);
        auto long_edge = [&](long long row) {
            return x0 + long_slope * static_cast<double>(row - y0);
        };
        auto rows = [&](long long from, long long to, double start_x, long long start_row,
                        double slope) {
            const long long first = std::max<long long>(from, clip.ymin);
            const long long last = std::min<long long>(to, clip.ymax);
            for (long long row = first; row <= last; ++row)
                span(row, long_edge(row), start_x + slope * static_cast<double>(row - start_row));
        };
        if (y0 < y1) {
            rows(y0, y1, x0, y0, (x1 - x0) / static_cast<double>(y1 - y0));
            if (y1 != y2) rows(y1 + 1, y2, x1, y1, (x2 - x1) / static_cast<double>(y2 - y1));
        } else {
            rows(y1, y2, x1, y1, (x2 - x1) / static_cast<double>(y2 - y1));
        }
    });
}

} // namespace kavrix
