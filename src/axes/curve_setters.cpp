// Setters of curves: interpolation mode, automatic attribute changes,
// markers, thickness, gaps and the bar width shared with the bar graphs.

#include "axes/charts.h"
#include "kavrix.h"

using namespace kavrix;

extern "C" {

KAVRIX_API void polcrv(const char *mode)
{
    GlobalRecord *ctx = chkini("polcrv");
    // A result of 0, no match, keeps the old mode. Otherwise the 1-based position becomes the
    // 0-based mode, so LINE gives 0 and CURV gives 8, the order of CurveMode in curves.cpp.
    const int k = jqqind(ctx, "LINE+STEP+BARS+SPLI+PSPL+STEM+STAI+FBAR+CURV", 9, mode);
    if (k != 0) ctx->axes.curveMode = k - 1;
}

KAVRIX_API void chncrv(const char *mode)
{
    GlobalRecord *ctx = chkini("chncrv");
    const int k = jqqind(ctx, "NONE+COLO+LINE+BOTH", 4, mode);
    if (k != 0) ctx->axes.attrChangeMode = k - 1;
}

KAVRIX_API void inccrv(int n)
{
    GlobalRecord *ctx = chkini("inccrv");
    if (jqqval(ctx, n, 1, 32000) == 0) ctx->axes.curvesPerAttr = n;
}

KAVRIX_API void incmrk(int n)
{
    GlobalRecord *ctx = chkini("incmrk");
    // Stored unchecked. In plot_curve a nonzero n draws symbols at every |n|-th point, and a
    // negative n leaves out the lines.
    ctx->axes.markerStep = n;
}

KAVRIX_API void marker(int n)
{
    GlobalRecord *ctx = chkini("marker");
    AxisFields &a = ctx->axes;
    // A user-defined symbol number passes without the range check.
    if (a.userSymbolPoints > 0 && n == a.userSymbolNumber) {
        a.markerSymbol = n;
        return;
    }
    if (jqqval(ctx, n, -1, a.symbolCount) == 0) a.markerSymbol = n;
}

KAVRIX_API void mrkclr(int colour)
{
    GlobalRecord *ctx = chkini("mrkclr");
    ctx->axes.markerColour = colour;
}

KAVRIX_API void thkcrv(int n)
{
    GlobalRecord *ctx = chkini("thkcrv");
    if (jqqval(ctx, n, 1, 10000) == 0) ctx->axes.curveThickness = n;
}

KAVRIX_API void gapcrv(double x)
{
    GlobalRecord *ctx = chkini("gapcrv");
    if (check_finite(ctx, x) != 0) return;
    ctx->axes.gapOn[0] = 1;
    ctx->axes.gapSize[0] = x;
}

KAVRIX_API void barwth(double x)
{
    GlobalRecord *ctx = chkini("barwth");
    if (check_finite(ctx, x) != 0) return;
    // A positive width is a fraction of the spacing of the first two points. Zero or less is an
    // absolute width in plot units.
    ctx->axes.barWidth = x;
}

} // extern "C"
