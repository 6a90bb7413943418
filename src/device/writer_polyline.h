// The polyline buffer that SVG, IPE and CGM keep of their own, with the pen
// modes all three share: 3 writes the pending polyline and starts a new one
// at the point, 2 appends (a full buffer is written and continued from its
// last point), 9 writes the pending polyline and keeps its last point as the
// pen position for the next one.
#pragma once
#ifndef KAVRIX_BUILDING
#error "writer_polyline.h is internal to the Kavrix library"
#endif

#include "device/device.h"
#include "kernel/global_record.h"

namespace kavrix {

inline constexpr int kPenMove = 3;
inline constexpr int kPenDraw = 2;
inline constexpr int kPenFlush = 9;
inline constexpr int kPenWidth = 6;
inline constexpr int kPenEnd = 999;

// Whether every point of a polygon (plot units with the origin shift),
// rounded to plot units, lies in the clipping rectangle: SVG, IPE and the
// Windows metafiles do not clip, so they fill only such polygons
// themselves; the others are hatched through the pen, which clips.
inline bool polygon_within_clip(const GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    const KernelFields &k = ctx->kernel;
    for (int i = 0; i < n; ++i) {
        const int x = trunc_to_int(xs[i]), y = trunc_to_int(ys[i]);
        if (x < k.clipXmin || x > k.clipXmax || y < k.clipYmin || y > k.clipYmax) return false;
    }
    return true;
}

inline void reset_writer_polyline(WriterPolyline &p)
{
    p.count = 0;
    p.moveX = 0;
    p.moveY = 0;
}

// Applies mode 3, 2 or 9 to the buffer; write(const WriterPolyline &) emits
// the pending points (it may be handed an empty or one-point buffer). Any
// other mode does nothing.
template <class Write>
void step_writer_polyline(WriterPolyline &p, double x, double y, int mode, Write &&write)
{
    switch (mode) {
    case kPenMove:
        write(p);
        p.x[0] = x;
        p.y[0] = y;
        p.count = 1;
        break;
    case kPenDraw:
        if (p.count <= 0) {
            p.x[0] = p.moveX;
            p.y[0] = p.moveY;
            p.count = 1;
        }
        p.x[p.count] = x;
        p.y[p.count] = y;
        if (++p.count == kPolylineCapacity) {
            write(p);
            p.x[0] = x;
            p.y[0] = y;
            p.count = 1;
        }
        break;
    case kPenFlush:
        write(p);
        if (p.count > 0) {
            p.moveX = p.x[p.count - 1];
            p.moveY = p.y[p.count - 1];
        }
        p.count = 0;
        break;
    default:
        break;
    }
}

} // namespace kavrix
