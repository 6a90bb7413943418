// Helpers shared by the files of the drawing layer: writing one pixel under
// the context's clip and raster operation, spans, and coverage sets, which
// gather the pixels of one outline so that each is written once (an
// exclusive-or outline drawn twice must restore every pixel).
#pragma once
#ifndef KAVRIX_BUILDING
#error "drawing_internal.h is internal to the Kavrix library"
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "screen/drawing/drawing_layer.h"

namespace kavrix::drawing::detail {

// Writes (x, y) in the colour under the raster operation when it lies in
// the drawable box.
void put_pixel(DeviceContext &dc, const Rect &box, int x, int y, Colour colour, RasterOp op);
// Writes the raw colour with no raster operation (fills, text, blits).
void store_pixel(Surface &surface, int x, int y, Colour colour);
// The same for pixels x0 .. x1 - 1 of row y, all on the surface.
void store_run(Surface &surface, int y, int x0, int x1, Colour colour);
// Pixels x0 .. x1 - 1 of row y, clipped to the box, in the brush (pattern
// brushes tiled from the origin) under the raster operation.
void fill_span(DeviceContext &dc, const Rect &box, int y, int x0, int x1, const Brush &brush, RasterOp op);

// The pixels of an outline, each kept once.
struct Coverage {
    std::vector<std::uint64_t> keys;
    void add(int x, int y)
    {
        keys.push_back((static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32) |
                       static_cast<std::uint32_t>(x));
    }
};
// Writes a coverage set in the pen colour under the context's raster operation.
void paint_coverage(DeviceContext &dc, Coverage &coverage, Colour colour);

// Even-odd fill of rings of vertices in corner space (pixel (x, y) covers
// x .. x + 1): a pixel is inside when its centre is.
struct Ring {
    std::vector<double> x;
    std::vector<double> y;
};
void fill_rings(DeviceContext &dc, const std::vector<Ring> &rings, const Brush &brush);

// Calls span(y, x0, x1) for the pixels x0 .. x1 - 1 of each row of the box
// whose centres lie inside the rings by the even-odd rule.
template <typename Span>
void scan_rings(const std::vector<Ring> &rings, const Rect &box, Span span)
{
    double minY = 1e300, maxY = -1e300;
    for (const Ring &r : rings)
        for (double y : r.y) {
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    if (!(minY <= maxY)) return;
    const int y0 = static_cast<int>(std::max<double>(box.top, std::floor(minY)));
    const int y1 = static_cast<int>(std::min<double>(box.bottom, std::ceil(maxY)));
    std::vector<double> xs;
    for (int y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        xs.clear();
        for (const Ring &r : rings) {
            const std::size_t n = r.x.size();
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t j = (i + 1) % n;
                const double ya = r.y[i], yb = r.y[j];
                if ((ya <= yc && yc < yb) || (yb <= yc && yc < ya))
                    xs.push_back(r.x[i] + (yc - ya) * (r.x[j] - r.x[i]) / (yb - ya));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const double a = std::max<double>(std::ceil(xs[k] - 0.5), box.left);
            const double b = std::min<double>(std::ceil(xs[k + 1] - 0.5), box.right);
            if (a < b) span(y, static_cast<int>(a), static_cast<int>(b));
        }
    }
}

// The pixels a pen puts along a path of pixel centres, end pixels included,
// near the box; closed paths join their ends.
void stroke_path(const Pen &pen, const std::vector<Point> &path, bool closed, Coverage &coverage,
                 const Rect &box);
// Draws a path with the context's pen; a cosmetic open path leaves its last
// pixel out.
void draw_outline(DeviceContext &dc, const std::vector<Point> &path, bool closed);
// The pen's width in pixels as it draws: 1 for cosmetic pens.
int drawn_width(const Pen &pen);

bool is_recording(const DeviceContext &dc);
void record(DeviceContext &dc, RecordedCall call);
inline RecordedCall recorded(RecordedOp op)
{
    RecordedCall call;
    call.op = op;
    return call;
}

}  // namespace kavrix::drawing::detail
