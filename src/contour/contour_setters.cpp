// The setters of contour labels (conlab, congap, conmod), of the band
// colours of filled contours (conclr) and of the gridding
// of scattered points (mdfmat). They work at every plot level and store
// their value after the warning chkini gives outside a plot.

#include <iterator>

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

KAVRIX_API void conclr(const int *colours, int n)
{
    GlobalRecord *ctx = chkini("conclr");
    ContourFields &c = ctx->contour;
    if (n < 0 || n > static_cast<int>(std::size(c.contourColours)) || (n > 0 && colours == nullptr)) {
        warnin(ctx, 2);
        return;
    }
    // Colour indices are kept to their low 8 bits.
    for (int i = 0; i < n; ++i) c.contourColours[i] = colours[i] & 0xff;
    c.contourColourCount = n;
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
