// Registration of the program's own routines: a projection for user
// coordinates, a routine that adjusts every pie segment, and a routine told
// of window size changes. The screen record keeps them; every plot forgets
// them again.

#include "kavrix.h"
#include "kernel/global_record.h"

using namespace kavrix;

extern "C" {

KAVRIX_API void setcbk(void (*routine)(double *x, double *y), const char *opt)
{
    GlobalRecord *ctx = jqqlev(0, 3, "setcbk");
    if (ctx == nullptr) return;
    if (jqqind(ctx, "MYPR", 1, opt) == 0) return;
    if (routine == nullptr) {
        warni1(ctx, 2, 0);
        return;
    }
    if (!qqwsetcb(ctx, routine, 1)) warnin(ctx, 53);
}

KAVRIX_API void piecbk(void (*routine)(int iseg, double xdat, double xper, int *nrad, int *noff,
                                       double *angle, int *nxoff, int *nyoff, int *idrw,
                                       int *iann))
{
    GlobalRecord *ctx = jqqlev(1, 3, "piecbk");
    if (ctx == nullptr) return;
    if (routine == nullptr) {
        warni1(ctx, 2, 0);
        return;
    }
    if (!qqspiecb(ctx, routine)) {
        warnin(ctx, 53);
        return;
    }
    ctx->axes.pieCallbackOn = 1;
}

KAVRIX_API void wincbk(void (*routine)(int id, int nx, int ny, int nw, int nh), const char *opt)
{
    GlobalRecord *ctx = jqqlev(1, 3, "wincbk");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "SIZE+NOSI", 2, opt);
    if (k == 0) return;
    if (k == 1 && routine == nullptr) {
        warni1(ctx, 2, 0);
        return;
    }
    if (!qqswincb(ctx, routine, k)) warnin(ctx, 53);
}

} // extern "C"
