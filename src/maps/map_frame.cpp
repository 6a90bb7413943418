// What frames a map: the rectangle of a rectangular map and the projected
// outline of an elliptical map or of an azimuthal hemisphere map.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "axes/axes.h"
#include "maps/map_system.h"
#include "maps/projections.h"

namespace kavrix {

namespace {

// The outline of an elliptical map: up its left meridian, down its right
// one, each in steps of a degree; |thickness| lines side by side.
void elliptical_outline(GlobalRecord *ctx, const MapScaling &s, int thickness)
{
    const int n = static_cast<int>(s.ye - s.ya + 1.5);
    std::vector<double> xs(2 * n), ys(2 * n);
    for (int i = 0; i < n; ++i) {
        qqpos2(ctx, s.xa, s.ya + i, xs[i], ys[i]);
        qqpos2(ctx, s.xe, s.ye - i, xs[n + i], ys[n + i]);
    }
    AxisFields &a = ctx->axes;
    const double unit = ctx->kernel.unitFactor;
    for (int k = 0; k < std::abs(thickness); ++k) {
        a.lineShift = (thickness > 0 ? k : -k) / unit;
        inityp(ctx);
        arealx(ctx, xs.data(), ys.data(), 2 * n);
    }
    a.lineShift = 0;
}

// The visible circle of a hemisphere map, grown outwards (or inwards for a
// negative thickness) by a unit per line.
void circular_outline(GlobalRecord *ctx, int thickness)
{
    const AxisFields &a = ctx->axes;
    const int r = std::min(a.axisLength[0], a.axisLength[1]) / 2;
    const int xm = static_cast<int>(std::lround(a.xPlotStart));
    const int ym = static_cast<int>(std::lround(a.yPlotStart));
    for (int k = 0; k < std::abs(thickness); ++k) {
        const int rk = r + (thickness > 0 ? k : -k);
        elpsln(ctx, xm, ym, rk, rk, 0.0, 360.0, 0.0, false, false);
    }
}

} // namespace

void frammp(GlobalRecord *ctx, const MapScaling &s)
{
    const int thickness = ctx->axes.frameThickness;
    if (thickness == 0) return;
    int &pattern = ctx->device.patternType;
    const int savedPattern = pattern;
    pattern = 0;
    if (is_elliptical(ctx->maps.projection)) elliptical_outline(ctx, s, thickness);
    else if (is_azimuthal(ctx->maps.projection)) circular_outline(ctx, thickness);
    pattern = savedPattern;
}

void draw_map_axes(GlobalRecord *ctx, const MapScaling &)
{
    const AxisFields &a = ctx->axes;
    if (a.axisBackground != -1) qqaxsbgd(ctx);
    const int px = a.axisPosition[0], py = a.axisPosition[1];
    const int nx = a.axisLength[0], ny = a.axisLength[1];
    if (a.frameThickness != 0) dframe(ctx, px, py - ny + 1, nx, ny, a.frameThickness, 0.0);
}

void draw_map_outline(GlobalRecord *ctx, const MapScaling &s)
{
    if (ctx->axes.axisBackground != -1) qqaxsbgd(ctx);
    frammp(ctx, s);
}

} // namespace kavrix
