// connqq_made: connqq_run for points made on the way, for callers that
// convert a long run of points (a curve's) and hand each to the pen as it
// is made, with no array between.
#pragma once
#ifndef KAVRIX_BUILDING
#error "pen_runs.h is internal to the Kavrix library"
#endif

#include <cmath>

#include "kernel/global_record.h"

namespace kavrix {

// Draws from the pen through the n points that point(i, x, y) makes (plot
// units without the origin shift), as n calls of connqq do.
template <class MakePoint> void connqq_made(GlobalRecord *ctx, int n, MakePoint point)
{
    if (n <= 0) return;
    double x = 0, y = 0;
    if (!pen_run_only_buffers(ctx)) {
        for (int i = 0; i < n; ++i) {
            point(i, x, y);
            connqq(ctx, x, y);
        }
        return;
    }
    // What connqq and its buffering do for such a line, without deciding it
    // again per point: the buffer is filled in place and stroked when full.
    DeviceFields &d = ctx->device;
    const double offset_x = ctx->kernel.plotOffsetX, offset_y = ctx->kernel.plotOffsetY;
    int count = d.polylineCount;
    double pen_x = d.penX, pen_y = d.penY;
    for (int i = 0; i < n; ++i) {
        point(i, x, y);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        pen_x = limit_coordinate(x + offset_x);
        pen_y = limit_coordinate(y + offset_y);
        d.polylineX[count] = pen_x;
        d.polylineY[count] = pen_y;
        d.polylineCarried = 0;
        if (++count < kPolylineCapacity) continue;
        d.polylineCount = count;
        qqstrk(ctx);
        d.polylineX[0] = pen_x;
        d.polylineY[0] = pen_y;
        count = 1;
    }
    d.polylineCount = count;
    d.penX = pen_x;
    d.penY = pen_y;
}

} // namespace kavrix
