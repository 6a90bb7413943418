// The polar axis system (grafp, polar): a radius axis drawn along the
// horizontal and the vertical diameter, an angle axis in degrees around the
// circle, and the frame circles; ypolar adds angle axes with scales of their
// own. Data in it are radius and angle in radians (qqrel2). Also the
// placement that Smith charts share: the system is the square of the
// shorter axis length, centred in the axis rectangle.

#include <algorithm>
#include <cstdlib>

#include "axes/axis_options.h"
#include "axes/charts.h"
#include "axes/figures.h"
#include "axes/round_systems.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// Both radius axes of a polar system from -xe to xe, the angle axis and
// the frame, around the centre axisOrigin with radius side / 2.
void draw_polar_axes(GlobalRecord *ctx, double xe, double xor_, double xstep, double yor,
                     double ystep, int side)
{
    AxisFields &a = ctx->axes;
    if (a.axisBackground != -1) qqaxsbgd(ctx);
    const int cx = a.axisOrigin[0], cy = a.axisOrigin[1];
    sgrafp(ctx, 1, 0);
    daxis(ctx, -xe, xe, xor_, xstep, side, a.axisNames[0], 0, trunc_to_int(a.xPlotStart), cy,
          a.scalingType[0], 1);
    sgrafp(ctx, 1, 1);
    // The vertical diameter is drawn as a Y axis with the X settings, as
    // the upper X side allows them.
    sgrafp(ctx, 3, 0);
    swapxy(ctx, 1, 2);
    daxis(ctx, -xe, xe, xor_, xstep, side, a.axisNames[0], 1, cx, trunc_to_int(a.yPlotStart),
          a.scalingType[1], 2);
    swapxy(ctx, 1, 2);
    sgrafp(ctx, 3, 1);
    qqypax(ctx, 0, 360, yor, ystep, cx, cy, side / 2, a.axisNames[1]);
    qqypfrm(ctx, cx, cy, side / 2);
}

// The scaling values a polar system uses, automatic where setscl asks.
void settle_polar_scaling(GlobalRecord *ctx, double &xe, double &xor_, double &xstep, double &yor,
                          double &ystep)
{
    AxisFields &a = ctx->axes;
    if (a.autoScale[0] == 1) {
        // Radii start at the centre whatever the data's minimum.
        const double minimum = a.autoMin[0];
        a.autoMin[0] = 0;
        double begin = 0;
        gscale(ctx, begin, xe, xor_, xstep, 1);
        a.autoMin[0] = minimum;
    }
    if (a.autoScale[1] == 1) {
        yor = 0;
        ystep = 30;
        a.labelDigits[1] = -1;
    }
}

bool open_polar_system(GlobalRecord *ctx, double xe, double xor_, double xstep, double yor,
                       double ystep)
{
    for (double v : {xe, xor_, xstep, yor, ystep})
        if (check_finite(ctx, v) != 0) return false;
    AxisFields &a = ctx->axes;
    if (a.scalingType[0] == 1 || a.scalingType[1] == 1) {
        qqerror(ctx, 132, "Polar axis systems must have linear scaling");
        return false;
    }
    if (!axis_lengths_usable(ctx)) return false;
    set_plot_level(ctx, 2);
    a.axisSystemType = 1;
    settle_polar_scaling(ctx, xe, xor_, xstep, yor, ystep);
    const long long sx = 1LL - ctx->kernel.plotOffsetX, sy = 1LL - ctx->kernel.plotOffsetY;
    const int fx = erraxs(ctx, 0, xe, xor_, xstep, 2, sx, sy);
    const int fy = erraxs(ctx, 0, 360, yor, ystep, 2, sx, sy);
    if (fx != 0 || fy != 0) {
        set_plot_level(ctx, 1);
        return false;
    }
    EqualAxisLengths lengths(ctx);
    sxyscl(ctx, -xe, xe, xor_, xstep, 0, 360, yor, ystep);
    place_round_system(ctx, lengths.lx, lengths.ly, lengths.side);
    if (a.noAxisDrawing == 0) draw_polar_axes(ctx, xe, xor_, xstep, yor, ystep, lengths.side);
    return true;
}

int half(int n)
{
    return n / 2;
}

} // namespace

EqualAxisLengths::EqualAxisLengths(GlobalRecord *ctx)
    : lx(ctx->axes.axisLength[0]), ly(ctx->axes.axisLength[1]), side(std::min(lx, ly)), ctx_(ctx)
{
    ctx->axes.axisLength[0] = side;
    ctx->axes.axisLength[1] = side;
}

EqualAxisLengths::~EqualAxisLengths()
{
    ctx_->axes.axisLength[0] = lx;
    ctx_->axes.axisLength[1] = ly;
}

void place_round_system(GlobalRecord *ctx, int lx, int ly, int side)
{
    AxisFields &a = ctx->axes;
    if (a.originGiven == 1) {
        a.axisPosition[0] = truncate_to_int(static_cast<double>(a.axisOrigin[0]) - half(lx));
        a.axisPosition[1] = truncate_to_int(static_cast<double>(a.axisOrigin[1]) + half(ly));
    } else {
        a.axisOrigin[0] = truncate_to_int(static_cast<double>(a.axisPosition[0]) + half(lx));
        a.axisOrigin[1] = truncate_to_int(static_cast<double>(a.axisPosition[1]) - half(ly));
    }
    a.xPlotStart = static_cast<double>(a.axisPosition[0]) + half(lx - side);
    a.yPlotStart = static_cast<double>(a.axisPosition[1]) - half(ly - side);
    if (a.centreRequest == 1 && ctx->graf3d.planeProjection != 1) {
        newori(ctx);
        a.centreRequest = 2;
    }
    setclp(ctx, lx, ly);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void grafp(double xe, double xor_, double xstep, double yor, double ystep)
{
    GlobalRecord *ctx = jqqlev(1, 1, "grafp");
    if (ctx != nullptr) open_polar_system(ctx, xe, xor_, xstep, yor, ystep);
}

KAVRIX_API void polar(double xe, double xor_, double xstep, double yor, double ystep)
{
    GlobalRecord *ctx = jqqlev(1, 1, "polar");
    if (ctx != nullptr) open_polar_system(ctx, xe, xor_, xstep, yor, ystep);
}

KAVRIX_API void ypolar(double a, double e, double org, double step, const char *name, int ndist)
{
    GlobalRecord *ctx = jqqlev(2, 3, "ypolar");
    if (ctx == nullptr) return;
    for (double v : {a, e, org, step})
        if (check_finite(ctx, v) != 0) return;
    const AxisFields &f = ctx->axes;
    const int lx = f.axisLength[0], ly = f.axisLength[1];
    const long long r = static_cast<long long>(std::min(lx, ly) / 2) + ndist;
    if (r < 1 || r > kMaxPlotExtent) {
        warni1(ctx, 2, ndist);
        return;
    }
    // The centre as the polar system placed it; other systems keep their
    // corner and origin as they are.
    int cx = f.axisOrigin[0], cy = f.axisOrigin[1];
    if (f.originGiven != 1) {
        cx = truncate_to_int(static_cast<double>(f.axisPosition[0]) + lx / 2);
        cy = truncate_to_int(static_cast<double>(f.axisPosition[1]) - ly / 2);
    }
    qqypax(ctx, a, e, org, step, cx, cy, static_cast<int>(r), name != nullptr ? name : "");
}

} // extern "C"
