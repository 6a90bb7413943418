// The polar grid (grdpol): circles at fractions of the radius label step and
// radial lines at equal angles, around the centre of a polar system or the
// origin of a cartesian one. The counts are bounded like the ticks of
// cartesian axes: a step too small for the scaling gives a warning instead
// of millions of circles.

#include <cmath>

#include "axes/axis_internal.h"
#include "axes/charts.h"
#include "axes/figures.h"
#include "axes/round_systems.h"
#include "kavrix.h"

namespace kavrix {

namespace {

struct GridCentre {
    int x, y;
};

// Plot distance from the centre of the user point (x, 0). In a polar system
// it is the radius's plot length, whatever direction angle 0 has, so that a
// turned zero direction gives the same circles.
double distance_to(GlobalRecord *ctx, GridCentre c, double x)
{
    if (ctx->axes.axisSystemType == 1) return std::fabs(x * ctx->axes.xFactor);
    double px = 0, py = 0;
    qqrel2(ctx, x, 0, px, py);
    return std::hypot(px - c.x, py - c.y);
}

// Number of circles of the grid; -1 after warning 155 when there would be
// more than an axis may have labels.
long long circle_count(GlobalRecord *ctx, int ncircles)
{
    if (ncircles <= 0) return 0;
    const double *s = ctx->axes.xScale;
    const double count = std::trunc(s[1] / (s[3] / ncircles) + kCountTolerance);
    if (!(count <= kMaxAxisLabels)) {
        qqerror(ctx, 155, "Too many grid lines: the step is too small for the scaling");
        return -1;
    }
    return count > 0 ? static_cast<long long>(count) : 0;
}

bool origin_in_scaling(const GlobalRecord *ctx)
{
    const double *l = ctx->axes.xyLimits;
    const double eps = ctx->kernel.epsilon;
    return l[0] - eps <= 0.0 && l[1] + eps >= 0.0 && l[2] - eps <= 0.0 && l[3] + eps >= 0.0;
}

void draw_grid(GlobalRecord *ctx, GridCentre c, long long circles, int ncircles, int nsectors)
{
    const double step = ctx->axes.xScale[3] / ncircles;
    for (long long i = 1; i <= circles; ++i) {
        const int radius = nintqq(distance_to(ctx, c, i * step));
        if (radius != 0) elpsln(ctx, c.x, c.y, radius, radius, 0, 360, 0, true, false);
    }
    if (nsectors <= 0) return;
    const double length = distance_to(ctx, c, ctx->axes.xScale[1]);
    const double deg = ctx->kernel.degToRad;
    for (int i = 1; i <= nsectors; ++i) {
        const double angle = i * (360.0 / nsectors) * deg;
        lineqq(ctx, c.x, c.y, truncate_to_int(c.x + length * std::cos(angle)),
               truncate_to_int(c.y - length * std::sin(angle)));
    }
}

} // namespace

void draw_polar_grid(GlobalRecord *ctx, int ncircles, int nsectors)
{
    if (ncircles < 0) warni1(ctx, 2, ncircles);
    if (nsectors < 0) warni1(ctx, 2, nsectors);
    const AxisFields &a = ctx->axes;
    if (a.scalingType[0] == 1 || a.scalingType[1] == 1) {
        qqerror(ctx, 103, "Non linear scaling");
        return;
    }
    // A Smith chart has grid curves of its own (gridre, gridim).
    if (a.axisSystemType == 4) {
        qqerror(ctx, 35, "Routine does not work for GRAFR");
        return;
    }
    const bool polar = a.axisSystemType == 1;
    if (!polar && !origin_in_scaling(ctx)) {
        qqerror(ctx, 104, "No origin found in axis system scaling");
        return;
    }
    const long long circles = circle_count(ctx, ncircles);
    if (circles < 0) return;
    if (nsectors > kMaxAxisTicks) {
        qqerror(ctx, 155, "Too many grid lines: the step is too small for the scaling");
        return;
    }
    TemporaryPattern pattern(ctx, 0);
    if (polar) {
        draw_grid(ctx, {a.axisOrigin[0], a.axisOrigin[1]}, circles, ncircles, nsectors);
        return;
    }
    double px = 0, py = 0;
    qqrel2(ctx, 0, 0, px, py);
    AxisClipping clip(ctx);
    draw_grid(ctx, {trunc_to_int(px), trunc_to_int(py)}, circles, ncircles, nsectors);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void grdpol(int ncircles, int nsectors)
{
    GlobalRecord *ctx = jqqlev(2, 3, "grdpol");
    if (ctx != nullptr) draw_polar_grid(ctx, ncircles, nsectors);
}

} // extern "C"
