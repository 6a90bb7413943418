// Data curves in the 3D axis system: curv3d draws a curve with the
// attributes of the 2D curves (cycles, symbols, thick lines, legend slot) as
// projected lines or as a tube, crvt3d a tube with a radius and a colour per
// point, curv4d a 3D symbol per point coloured by a fourth value.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "axes/charts.h"
#include "graf3d/data_3d.h"
#include "graf3d/fields/tube_curves.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

bool finite_point(const double *x, const double *y, const double *z, int i)
{
    return std::isfinite(x[i]) && std::isfinite(y[i]) && std::isfinite(z[i]);
}

// The box point of user point i when it is shown: inside the box, or box
// clipping off.
bool shown_point(const GlobalRecord *ctx, const double *x, const double *y, const double *z, int i)
{
    if (!finite_point(x, y, z, i)) return false;
    double xb = 0, yb = 0, zb = 0;
    qqbas3(ctx, x[i], y[i], z[i], xb, yb, zb);
    return ctx->graf3d.clipMode3d == 2 || chkvl3(ctx, xb, yb, zb, nullptr) == 0;
}

// The symbols of curv3d at every |markerStep|-th point: 3D symbols in 3D
// symbol mode or where faces are depth tested, else projected plot symbols.
void draw_markers_3d(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n)
{
    const AxisFields &a = ctx->axes;
    const int colour = ctx->device.currentColour;
    set_line_style(ctx, 0);
    if (a.markerColour != -1) qqsclr(ctx, a.markerColour);
    const bool solid = ctx->kernel.symbol3dMode == 1 || depth_tested(ctx);
    const long long step = std::llabs(static_cast<long long>(a.markerStep));
    for (long long i = 0; i < n; i += step) {
        if (!shown_point(ctx, x, y, z, static_cast<int>(i))) continue;
        double xb = 0, yb = 0, zb = 0;
        if (solid) {
            qqpos3(ctx, x[i], y[i], z[i], xb, yb, zb);
            qqsym3d(ctx, a.markerSymbol, xb, yb, zb);
            continue;
        }
        qqbas3(ctx, x[i], y[i], z[i], xb, yb, zb);
        double xp = 0, yp = 0;
        if (project_clip_point(ctx, qqgsc3(ctx, xb, yb, zb), xp, yp))
            draw_symbol_at(ctx, a.markerSymbol, xp, yp); // rounds half up
    }
    if (a.markerColour != -1) qqsclr(ctx, colour);
}

// The curve's line style after its symbols: the saved style and pattern,
// or the cycle entry when the attribute change cycles the styles.
void restore_line_style(GlobalRecord *ctx, const SavedCurveAttributes &saved)
{
    if (saved.lineStyles) {
        const int style = ctx->kernel.lineCycle[std::clamp(ctx->axes.attrIndex, 1, 30) - 1];
        if (style >= 0 && style <= 7) set_line_style(ctx, style);
        return;
    }
    if (saved.patternCount < 1 || saved.patternCount > 10) return;
    ctx->device.lineStyle = saved.style;
    set_dash_pattern(ctx, saved.pattern, saved.patternCount);
}

// polyl3 over each run of points that have numbers.
void polyline_runs(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n)
{
    int first = 0;
    for (int i = 0; i <= n; ++i) {
        if (i < n && finite_point(x, y, z, i)) continue;
        if (i > first) polyl3(ctx, x + first, y + first, z + first, i - first);
        first = i + 1;
    }
}

// The lines of curv3d: one polyline per parallel line of a thick curve.
void draw_lines_3d(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n)
{
    AxisFields &a = ctx->axes;
    const double unit = ctx->kernel.unitFactor;
    const int passes = std::max(1, trunc_to_int(a.curveThickness * unit));
    for (int i = 1; i <= passes; ++i) {
        a.lineShift = (i % 2 == 0 ? i / 2 : -((i - 1) / 2)) / unit;
        inityp(ctx);
        polyline_runs(ctx, x, y, z, n);
    }
    a.lineShift = 0;
}

// The passes of a closed solid for a tube through the points.
void draw_tube(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n,
               const double *r, int nr, const int *colours, int ni)
{
    run_solid_passes(ctx, SolidSides::Closed, nullptr, 0, [&](int back) {
        qqcurv3d(ctx, x, y, z, n, r, nr, colours, ni, back);
    });
}

// The colour and pattern of the call, put back at its end.
class KeptColourAndPattern {
public:
    explicit KeptColourAndPattern(GlobalRecord *ctx)
        : ctx_(ctx), colour_(ctx->device.currentColour), pattern_(ctx->device.shadingPattern)
    {
    }
    ~KeptColourAndPattern()
    {
        set_colour_if_changed(ctx_, colour_);
        if (ctx_->device.shadingPattern != pattern_) qqshdpat(ctx_, pattern_);
    }
    KeptColourAndPattern(const KeptColourAndPattern &) = delete;
    KeptColourAndPattern &operator=(const KeptColourAndPattern &) = delete;

private:
    GlobalRecord *ctx_;
    int colour_, pattern_;
};

void draw_curve_3d(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n)
{
    AxisFields &a = ctx->axes;
    KernelFields &k = ctx->kernel;
    const int check = k.checkPoints;
    const SavedCurveAttributes saved = apply_curve_attributes(ctx, LegendSlotBy::AttributeIndex);
    chksc3(ctx, x, y, z, n);
    k.checkPoints = 0;
    if (a.markerStep != 0) {
        draw_markers_3d(ctx, x, y, z, n);
        // The curve's own style again: the saved one, or its cycle entry.
        restore_line_style(ctx, saved);
    }
    if (a.markerStep >= 0) {
        if (a.curveMode != 0) warnin(ctx, 14);
        const double r = ctx->graf3d.tubeRadius;
        if (k.curveTubeMode == 1)
            draw_tube(ctx, x, y, z, n, &r, 1, nullptr, 0);
        else
            draw_lines_3d(ctx, x, y, z, n);
    }
    restore_curve_attributes(ctx, saved);
    k.checkPoints = check;
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void thkc3d(double x)
{
    GlobalRecord *ctx = chkini("thkc3d");
    if (check_finite(ctx, x) != 0) return;
    if (x <= 0) {
        warnin(ctx, 2);
        return;
    }
    ctx->graf3d.tubeRadius = x;
}

KAVRIX_API void curv3d(const double *x, const double *y, const double *z, int n)
{
    GlobalRecord *ctx = jqqlev(3, 3, "curv3d");
    if (ctx == nullptr) return;
    ctx->axes.areaCurve = 0;
    if (!data_3d_usable(ctx, {n}, 1, {x, y, z}) || jqqlg3(ctx, x, y, z, n) != 0) return;
    KeptColourAndPattern kept(ctx);
    std::optional<AutoHiddenSurfaces> hidden;
    if (ctx->kernel.symbol3dMode == 1 || ctx->kernel.curveTubeMode == 1) {
        hidden.emplace(ctx);
        if (hidden->failed()) return;
    }
    ctx->kernel.internalCoordinates = 1;
    draw_curve_3d(ctx, x, y, z, n);
    ctx->kernel.internalCoordinates = 0;
}

KAVRIX_API void crvt3d(const double *x, const double *y, const double *z, const double *r,
                       const int *ic, int n)
{
    GlobalRecord *ctx = jqqlev(3, 3, "crvt3d");
    if (ctx == nullptr || !data_3d_usable(ctx, {n}, 2, {x, y, z, r, ic}) ||
        jqqlg3(ctx, x, y, z, n) != 0)
        return;
    KeptColourAndPattern kept(ctx);
    AutoHiddenSurfaces hidden(ctx);
    if (hidden.failed()) return;
    draw_tube(ctx, x, y, z, n, r, n, ic, n);
}

KAVRIX_API void curv4d(const double *x, const double *y, const double *z, const double *w, int n)
{
    GlobalRecord *ctx = jqqlev(3, 3, "curv4d");
    if (ctx == nullptr) return;
    ctx->axes.areaCurve = 0;
    if (!data_3d_usable(ctx, {n}, 1, {x, y, z, w}) || jqqlg3(ctx, x, y, z, n) != 0) return;
    Graf3dFields &g = ctx->graf3d;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(w[i])) continue;
        lo = std::min(lo, w[i]);
        hi = std::max(hi, w[i]);
    }
    // A zscale range may run downwards; without it, no finite w leaves the
    // scale as it was.
    if (g.zScaleSet == 1)
        setzpa(ctx, g.zScaleRange[0], g.zScaleRange[1]);
    else if (lo <= hi)
        setzpa(ctx, lo, hi);

    KeptColourAndPattern kept(ctx);
    const int sides = g.visibleSides;
    double diffuse[6];
    std::copy(g.materialDiffuse, g.materialDiffuse + 6, diffuse);
    if (sides == 0) g.visibleSides = 3;
    {
        AutoHiddenSurfaces hidden(ctx);
        if (!hidden.failed()) {
            ctx->kernel.internalCoordinates = 1;
            chksc3(ctx, x, y, z, n);
            for (int i = 0; i < n; ++i) {
                if (!std::isfinite(w[i]) || !shown_point(ctx, x, y, z, i)) continue;
                const int colour = jqqclr(ctx, w[i]);
                if (g.lightingOn == 1) {
                    double *m = g.materialDiffuse;
                    qqgrgb(ctx, colour, &m[0], &m[1], &m[2]);
                    std::copy(m, m + 3, m + 3);
                }
                qqsclr(ctx, colour);
                double xb = 0, yb = 0, zb = 0;
                qqpos3(ctx, x[i], y[i], z[i], xb, yb, zb);
                qqsym3d(ctx, ctx->axes.markerSymbol, xb, yb, zb);
            }
            ctx->kernel.internalCoordinates = 0;
        }
    }
    g.visibleSides = sides;
    std::copy(diffuse, diffuse + 6, g.materialDiffuse);
}

} // extern "C"
