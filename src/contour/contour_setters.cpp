// The setters of contour labels (conlab, congap, conmod) and of the gridding
// of scattered points (mdfmat). They work at every plot level and store
// their value after the warning chkini gives outside a plot.

#include "kavrix.h"
#include "kernel/global_record.h"

using namespace kavrix;

extern "C" {

KAVRIX_API void conlab(const char *text)
{
    GlobalRecord *ctx = chkini("conlab");
    if (text == nullptr) {
        warnin(ctx, 2);
        return;
    }
    copy_field(ctx->contour.contourLabelText, text);
}

KAVRIX_API void congap(double xfac)
{
    GlobalRecord *ctx = chkini("congap");
    if (check_finite(ctx, xfac) != 0) return;
    if (xfac < 0) {
        warnin(ctx, 2);
        return;
    }
    ctx->contour.contourLabelGap = xfac;
}

KAVRIX_API void conmod(double xfac, double yfac)
{
    GlobalRecord *ctx = chkini("conmod");
    if (check_finite(ctx, xfac) != 0 || check_finite(ctx, yfac) != 0) return;
    if (xfac < 0 || yfac <= 1) {
        warnin(ctx, 2);
        return;
    }
    ctx->contour.contourLabelFactors[0] = xfac;
    ctx->contour.contourLabelFactors[1] = yfac;
}

KAVRIX_API void mdfmat(int nx, int ny, double weight)
{
    GlobalRecord *ctx = chkini("mdfmat");
    if (check_finite(ctx, weight) != 0) return;
    if (nx < 1 || ny < 1 || weight <= 0) {
        warnin(ctx, 2);
        return;
    }
    ContourFields &c = ctx->contour;
    c.gridIterX = nx;
    c.gridIterY = ny;
    c.gridWeight = weight;
}

} // extern "C"
