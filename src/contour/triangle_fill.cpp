// trifll: one triangle in plot coordinates, filled solid in the current
// colour with the pattern before it put back, through the device's own
// triangle fill where it has one.

#include "axes/figures.h"
#include "kavrix.h"
#include "kernel/global_record.h"

using namespace kavrix;

extern "C" {

KAVRIX_API void trifll(const double *x, const double *y)
{
    GlobalRecord *ctx = jqqlev(1, 3, "trifll");
    if (ctx == nullptr) return;
    if (x == nullptr || y == nullptr) {
        warnin(ctx, 2);
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (check_finite(ctx, x[i]) != 0 || check_finite(ctx, y[i]) != 0) return;
    const KernelFields &k = ctx->kernel;
    double xs[3], ys[3];
    for (int i = 0; i < 3; ++i) {
        xs[i] = x[i];
        ys[i] = k.pageOriginBottom == 1 ? k.pageHeight - y[i] : y[i];
    }
    const TemporaryPattern solid(ctx, 16);
    qqftri(ctx, xs, ys, ctx->device.currentColour);
}

} // extern "C"
