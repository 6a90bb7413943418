// The options of stream lines and of the line integral convolution: stmmod
// switches, stmopt counts and stmval fractions, and licmod. They work at every
// plot level and store their value after the warning chkini gives outside a
// plot; a value out of range leaves the option as it was.

#include "kavrix.h"
#include "kernel/global_record.h"

using namespace kavrix;

namespace {

// The index 0 or 1 of an "OFF"/"ON" value, or -1 after the look-up's warning.
int on_off(GlobalRecord *ctx, const char *cval)
{
    return jqqind(ctx, "OFF +ON  ", 2, cval) - 1;
}

} // namespace

extern "C" {

KAVRIX_API void stmmod(const char *cval, const char *ckey)
{
    GlobalRecord *ctx = chkini("stmmod");
    const int which = jqqind(ctx, "INTE+CLOS+ARRO", 3, ckey);
    if (which == 0) return;
    ContourFields &c = ctx->contour;
    if (which == 1) {
        const int k = jqqind(ctx, "EULE+RK2 +RK4 ", 3, cval);
        if (k != 0) c.streamIntegrator = k - 1;
        return;
    }
    const int v = on_off(ctx, cval);
    if (v < 0) return;
    (which == 2 ? c.streamCloseTest : c.streamArrows) = v;
}

KAVRIX_API void stmopt(int n, const char *ckey)
{
    GlobalRecord *ctx = chkini("stmopt");
    const int which = jqqind(ctx, "POIN+CLOS+ARRO+STRE+HITS+LICM+LICL", 7, ckey);
    if (which == 0) return;
    static constexpr int kLowest[] = {2, 2, -2, 4, 1, 1, 1};
    const bool valid = n >= kLowest[which - 1] && (which != 3 || n <= 9999);
    if (!valid) {
        warnin(ctx, 2);
        return;
    }
    ContourFields &c = ctx->contour;
    int *const fields[] = {
        &c.streamMaxPoints, &c.streamCloseMinPoints, &c.streamArrowCode, &c.streamTubeSegments,
        &c.licHits,         &c.licMaxReuse,          &c.licKernelLength};
    *fields[which - 1] = n;
}

KAVRIX_API void stmval(double x, const char *ckey)
{
    GlobalRecord *ctx = chkini("stmval");
    const int which = jqqind(ctx, "STEP+DIST+TEST+CLOS+ARRO+LICS", 6, ckey);
    if (which == 0 || check_finite(ctx, x) != 0) return;
    // TEST and CLOS are fractions 0..1; the others must be positive.
    const bool fraction = which == 3 || which == 4;
    const bool valid = fraction ? x >= 0 && x <= 1 : x > 0;
    if (!valid) {
        warnin(ctx, 2);
        return;
    }
    ContourFields &c = ctx->contour;
    double *const fields[] = {&c.streamStep,        &c.streamSeparation,   &c.streamTestFactor,
                              &c.streamCloseFactor, &c.streamArrowSpacing, &c.licStreamLength};
    *fields[which - 1] = x;
}

KAVRIX_API void licmod(const char *cval, const char *ckey)
{
    GlobalRecord *ctx = chkini("licmod");
    const int which = jqqind(ctx, "FAST+SCAL", 2, ckey);
    if (which == 0) return;
    const int v = on_off(ctx, cval);
    if (v < 0) return;
    (which == 1 ? ctx->contour.licFast : ctx->contour.licScale) = v;
}

} // extern "C"
