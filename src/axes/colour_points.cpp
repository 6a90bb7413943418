// Points coloured by a third value in a colour axis system: rectangles,
// single pixels or symbols in the colour the colour scale gives each Z
// value (curve3, curvx3, curvy3), and the rectangle routines that contours
// and shaded surfaces share (rpoint, rpoint2). Positions are plot units
// without the origin shift; the device primitives add it.

#include <algorithm>
#include <cmath>

#include "axes/charts.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// Plot coordinates of a user value in the open cartesian system; logarithmic
// axes take exponents. Y grows downwards from the lower edge.
double plot_x(const AxisFields &a, double x)
{
    if (a.scalingType[0] == 1) x = std::log10(x);
    return (x - a.xScale[0]) * a.xFactor + a.xPlotStart;
}

double plot_y(const AxisFields &a, double y)
{
    if (a.scalingType[1] == 1) y = std::log10(y);
    return a.yPlotStart - (y - a.yScale[0]) * a.yFactor;
}

// The colour of z, or -1 when the point is not drawn: its colour is the
// underflow colour and nobgd leaves such points out.
int point_colour(const GlobalRecord *ctx, double z)
{
    const int colour = jqqclr(ctx, z);
    if (ctx->axes.skipUnderflow == 1 && colour == ctx->raster.colourUnderOver[0]) return -1;
    return colour;
}

// Screens (up to 200) and the raster formats (601..700) can set single pixels.
bool sets_single_pixels(const GlobalRecord *ctx)
{
    const int device = ctx->device.deviceCode;
    return device < 201 || (device >= 601 && device <= 700);
}

// The points of curve3, curvx3 and curvy3: a stride of 0 repeats the one
// fixed value of curvx3 and curvy3.
void plot_colour_points(GlobalRecord *ctx, const double *x, int x_stride, const double *y,
                        int y_stride, const double *z, int n)
{
    AxisFields &a = ctx->axes;
    if (a.axisSystemType == 3) {
        warnin(ctx, 35);
        return;
    }
    if (n < 1) {
        warni1(ctx, 2, n);
        return;
    }
    if (x == nullptr || y == nullptr || z == nullptr) return;
    const int colour = ctx->device.currentColour;
    const bool symbols = ctx->kernel.colourPointMode == 1;
    sclpax(ctx, 0);
    for (int i = 0; i < n; ++i) {
        const double u = x[static_cast<long>(i) * x_stride];
        const double v = y[static_cast<long>(i) * y_stride];
        if (!symbols) {
            rpoint(ctx, u, v, z[i], a.rectSize[0], a.rectSize[1]);
            continue;
        }
        if (std::isnan(u) || std::isnan(v) || std::isnan(z[i])) {
            ++a.nanCount;
            continue;
        }
        set_colour_if_changed(ctx, jqqclr(ctx, z[i]));
        double xp = 0, yp = 0;
        qqrel2(ctx, u, v, xp, yp);
        draw_symbol_at(ctx, a.markerSymbol, xp, yp);
    }
    sclpax(ctx, 1);
    set_colour_if_changed(ctx, colour);
}

} // namespace

int ckpkt2(GlobalRecord *ctx, double x, double y)
{
    const double *lim = ctx->axes.xyLimits;
    const int result = x < lim[0] || x > lim[1] ? 1 : (y < lim[2] || y > lim[3] ? 2 : 0);
    const KernelFields &k = ctx->kernel;
    if (result != 0 && k.checkPoints == 1 && k.messageUnit != 0) report_out_of_scaling(ctx, x, y);
    return result;
}

void rpoint(GlobalRecord *ctx, double x, double y, double z, int w, int h)
{
    // A point without a number has no place and no colour: counted, not drawn
    // (ckpkt2 would let a NaN position through, the scale would colour a NaN
    // value as an underflow).
    if (std::isnan(x) || std::isnan(y) || std::isnan(z)) {
        ++ctx->axes.nanCount;
        return;
    }
    if (ckpkt2(ctx, x, y) != 0) return;
    const int colour = point_colour(ctx, z);
    if (colour < 0) return;
    const AxisFields &a = ctx->axes;
    const double xp = plot_x(a, x), yp = plot_y(a, y);
    if (ctx->kernel.colourPointMode == 2 && sets_single_pixels(ctx)) {
        dpixel(ctx, trunc_to_int(xp), trunc_to_int(yp), colour);
        return;
    }
    dbox(ctx, xp - w / 2.0, yp - h / 2.0, xp + w / 2.0, yp + h / 2.0, colour);
}

void rpoint2(GlobalRecord *ctx, double x1, double y1, double x2, double y2, double z)
{
    if (std::isnan(z)) {
        ++ctx->axes.nanCount;
        return;
    }
    const int colour = point_colour(ctx, z);
    if (colour < 0) return;
    const AxisFields &a = ctx->axes;
    const double xa = plot_x(a, x1), xb = plot_x(a, x2);
    const double ya = plot_y(a, y1), yb = plot_y(a, y2);
    // NaN corners, and non-positive values on a logarithmic axis, give no box.
    if (!std::isfinite(xa) || !std::isfinite(xb) || !std::isfinite(ya) || !std::isfinite(yb))
        return;
    dbox(ctx, std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb), colour);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void curve3(const double *x, const double *y, const double *z, int n)
{
    GlobalRecord *ctx = jqqlev(3, 3, "curve3");
    if (ctx == nullptr) return;
    plot_colour_points(ctx, x, 1, y, 1, z, n);
}

KAVRIX_API void curvx3(const double *x, double y, const double *z, int n)
{
    GlobalRecord *ctx = jqqlev(3, 3, "curvx3");
    if (ctx == nullptr) return;
    plot_colour_points(ctx, x, 1, &y, 0, z, n);
}

KAVRIX_API void curvy3(double x, const double *y, const double *z, int n)
{
    GlobalRecord *ctx = jqqlev(3, 3, "curvy3");
    if (ctx == nullptr) return;
    plot_colour_points(ctx, &x, 0, y, 1, z, n);
}

} // extern "C"
