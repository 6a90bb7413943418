// The Smith chart (grafr): the plane of reflection coefficients inside the
// unit circle, with the real axis along the horizontal diameter labelled at
// given resistances and the outer circle labelled at given reactances; and
// its grid curves of constant real (gridre) or imaginary part (gridim).
// Data in it are normalised impedances, or admittances after axstyp ADMI.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "axes/axis_internal.h"
#include "axes/charts.h"
#include "axes/figures.h"
#include "axes/round_systems.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// Points of one grid curve: far more than a page can resolve.
constexpr int kMaxGridCurvePoints = 100000;

// The tick length across the real axis above (up) and below (down) it.
void real_tick_extent(const AxisFields &a, int &up, int &down)
{
    const int length = std::abs(a.majorTickLength);
    up = down = 0;
    if (a.tickPosition[0] == 0)
        down = length;
    else if (a.tickPosition[0] == 1)
        up = length;
    else
        up = down = length / 2;
}

void real_axis_ticks(GlobalRecord *ctx, const double *zre, int n)
{
    const AxisFields &a = ctx->axes;
    if (a.ticksPerLabel[0] == 0) return;
    int up = 0, down = 0;
    real_tick_extent(a, up, down);
    PartColour colour(ctx, a.axisPartColours[0][1]);
    for (int i = 0; i < n; ++i) {
        double px = 0, py = 0;
        qqrel2(ctx, zre[i], 0, px, py);
        const int x = trunc_to_int(px);
        draw_tick_line(ctx, x, trunc_to_int(py - up), x, trunc_to_int(py + down));
    }
}

// The labels below the real axis; the extent they take below it.
int real_axis_labels(GlobalRecord *ctx, const double *zre, int n)
{
    const AxisFields &a = ctx->axes;
    const int h = ctx->text.charHeight;
    const bool vertical = a.labelOrientation[0] != 0;
    if (a.labelType[0] == 0) return 0;
    int up = 0, down = 0;
    real_tick_extent(a, up, down);
    const int d = bounded_distance(a.labelDistance[0]) + (a.ticksPerLabel[0] != 0 ? down : 0);
    LabelTextModes modes(ctx, 1, false);
    PartColour colour(ctx, a.axisPartColours[0][2]);
    int widest = 0;
    for (int i = 0; i < n; ++i) {
        double px = 0, py = 0;
        qqrel2(ctx, zre[i], 0, px, py);
        char text[kLabelLength];
        glabxy(ctx, zre[i], i, 0, 1, text, kLabelLength);
        const int w = measure_text(ctx, text);
        const double x = trunc_to_int(px), y = trunc_to_int(py);
        if (vertical)
            dtext(ctx, text, truncate_to_int(x - h / 2), truncate_to_int(y + d + w), 90, h);
        else
            dtext(ctx, text, truncate_to_int(x - w / 2), truncate_to_int(y + d), 0, h);
        widest = std::max(widest, w);
    }
    return vertical ? widest : h;
}

// The real axis from (x0, y0), side plot units long.
void qqxrax(GlobalRecord *ctx, const double *zre, int n, int x0, int y0, int side, const char *name)
{
    const AxisFields &a = ctx->axes;
    if (a.axisLineOn[0] != 0) {
        PartColour colour(ctx, a.axisPartColours[0][0]);
        lineqq(ctx, x0, y0, truncate_to_int(static_cast<double>(x0) + side - 1), y0);
    }
    real_axis_ticks(ctx, zre, n);
    const int extent = real_axis_labels(ctx, zre, n);
    PartColour colour(ctx, a.axisPartColours[0][3]);
    draw_axis_name(ctx, name, side, 0, x0, y0, extent, 1);
}

// The reactance circle: ticks and labels where the pure reactances zim lie
// on the outer circle (no turn by polmod).
void qqyrax(GlobalRecord *ctx, const double *zim, int n, int cx, int cy, int r, const char *name)
{
    AxisFields &a = ctx->axes;
    qqyplin(ctx, cx, cy, r);
    const auto angle_of = [ctx](double x) {
        double u = 0, v = 0;
        reflection_coefficient(ctx, 0, x, u, v);
        return std::atan2(v, u);
    };
    if (a.ticksPerLabel[1] != 0) {
        PartColour colour(ctx, a.axisPartColours[1][1]);
        for (int i = 0; i < n; ++i)
            qqyptic(ctx, cx, cy, r, std::abs(a.majorTickLength), angle_of(zim[i]));
    }
    int widest = 0;
    if (a.labelType[1] != 0) {
        LabelTextModes modes(ctx, 2, false);
        if (a.autoDigits[1] == 1) {
            int digits = -1;
            for (int i = 0; i < n; ++i) digits = std::max(digits, jqqdig(zim[i]));
            a.labelDigits[1] = digits;
        }
        PartColour colour(ctx, a.axisPartColours[1][2]);
        for (int i = 0; i < n; ++i)
            widest = std::max(widest, qqyplab(ctx, cx, cy, r, i, zim[i], angle_of(zim[i])));
    }
    qqypnam(ctx, cx, cy, r, widest, name);
}

// Resistances and reactances a chart can be labelled with: finite values,
// resistances not negative; warning 2 otherwise.
bool smith_values_valid(GlobalRecord *ctx, const double *zre, int nre, const double *zim, int nim)
{
    for (int n : {nre, nim}) {
        if (n < 0 || n > kMaxAxisLabels) {
            warni1(ctx, 2, n);
            return false;
        }
    }
    if ((nre > 0 && zre == nullptr) || (nim > 0 && zim == nullptr)) {
        warni1(ctx, 2, 0);
        return false;
    }
    for (int i = 0; i < nre; ++i) {
        if (check_finite(ctx, zre[i]) != 0) return false;
        if (zre[i] < 0) {
            warnc1(ctx, 2, "negative real part");
            return false;
        }
    }
    for (int i = 0; i < nim; ++i)
        if (check_finite(ctx, zim[i]) != 0) return false;
    return true;
}

void open_smith_chart(GlobalRecord *ctx, const double *zre, int nre, const double *zim, int nim)
{
    AxisFields &a = ctx->axes;
    if (a.scalingType[0] == 1 || a.scalingType[1] == 1) {
        qqerror(ctx, 132, "Axis systems must have linear scaling");
        return;
    }
    if (!smith_values_valid(ctx, zre, nre, zim, nim)) return;
    if (!axis_lengths_usable(ctx)) return;
    set_plot_level(ctx, 2);
    a.axisSystemType = 4;
    EqualAxisLengths lengths(ctx);
    sxyscl(ctx, -1, 1, -1, 0.5, -1, 1, -1, 0.5);
    place_round_system(ctx, lengths.lx, lengths.ly, lengths.side);
    if (a.noAxisDrawing != 0) return;
    if (a.axisBackground != -1) qqaxsbgd(ctx);
    const int cx = a.axisOrigin[0], cy = a.axisOrigin[1], r = lengths.side / 2;
    sgrafp(ctx, 1, 0);
    qqxrax(ctx, zre, nre, trunc_to_int(a.xPlotStart), cy, lengths.side, a.axisNames[0]);
    sgrafp(ctx, 1, 1);
    qqyrax(ctx, zim, nim, cx, cy, r, a.axisNames[1]);
    qqypfrm(ctx, cx, cy, r);
}

// A grid curve of n points from (x1, y1) to (x2, y2) in impedances.
void smith_curve(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int n)
{
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        double px = 0, py = 0;
        qqrel2(ctx, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, px, py);
        if (i == 0)
            strtqq(ctx, px, py);
        else
            connqq(ctx, px, py);
    }
}

// The checks of gridre and gridim; true when the curve may be drawn.
bool grid_curve_valid(GlobalRecord *ctx, double a, double b, double c, int n, bool real_ok)
{
    if (ctx->axes.axisSystemType != 4) {
        qqerror(ctx, 35, "No call to GRAFR before");
        return false;
    }
    for (double v : {a, b, c})
        if (check_finite(ctx, v) != 0) return false;
    if (n < 2 || n > kMaxGridCurvePoints) {
        warni1(ctx, 2, n);
        return false;
    }
    if (!real_ok) {
        warnc1(ctx, 2, "negative real part");
        return false;
    }
    return true;
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void grafr(const double *zre, int nre, const double *zim, int nim)
{
    GlobalRecord *ctx = jqqlev(1, 1, "grafr");
    if (ctx != nullptr) open_smith_chart(ctx, zre, nre, zim, nim);
}

KAVRIX_API void gridre(double zre, double zim1, double zim2, int n)
{
    GlobalRecord *ctx = jqqlev(2, 3, "gridre");
    if (ctx == nullptr || !grid_curve_valid(ctx, zre, zim1, zim2, n, !(zre < 0))) return;
    smith_curve(ctx, zre, zim1, zre, zim2, n);
}

KAVRIX_API void gridim(double zim, double zre1, double zre2, int n)
{
    GlobalRecord *ctx = jqqlev(2, 3, "gridim");
    if (ctx == nullptr || !grid_curve_valid(ctx, zim, zre1, zre2, n, !(zre1 < 0 || zre2 < 0)))
        return;
    smith_curve(ctx, zre1, zim, zre2, zim, n);
}

} // extern "C"
