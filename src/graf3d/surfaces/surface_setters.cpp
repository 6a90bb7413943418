// Setters of the surface grids: side colours, grid lines of surfce, the
// range of surmat and surfun, the visible sides, and grids without hidden
// lines.

#include "kavrix.h"
#include "kernel/global_record.h"

using namespace kavrix;

extern "C" {

KAVRIX_API void surclr(int ictop, int icbot)
{
    GlobalRecord *ctx = chkini("surclr");
    if (jqqval(ctx, ictop, -1, -2) != 0 || jqqval(ctx, icbot, -1, -2) != 0) return;
    Graf3dFields &g = ctx->graf3d;
    g.surfaceSideColors[0] = ictop;
    g.surfaceSideColors[1] = icbot;
    g.surfaceColorsSet = 1;
}

KAVRIX_API void suropt(const char *copt)
{
    GlobalRecord *ctx = chkini("suropt");
    const int mode = choose_keyword(ctx, "BOTH+XISO+YISO", 3, copt);
    if (mode != 0) ctx->graf3d.isoLineMode = mode - 1;
}

KAVRIX_API void sursze(double xa, double xe, double ya, double ye)
{
    GlobalRecord *ctx = chkini("sursze");
    const double r[4] = {xa, xe, ya, ye};
    for (double v : r)
        if (check_finite(ctx, v) != 0) return;
    if (xa == xe || ya == ye) {
        warnin(ctx, 10);
        return;
    }
    Graf3dFields &g = ctx->graf3d;
    for (int k = 0; k < 4; ++k) g.surfaceSize[k] = r[k];
    g.surfaceSizeSet = 1;
}

KAVRIX_API void survis(const char *copt)
{
    GlobalRecord *ctx = chkini("survis");
    const int mode = choose_keyword(ctx, "AUTO+TOP +BOTT+BOTH", 4, copt);
    if (mode != 0) ctx->graf3d.visibleSides = mode - 1;
}

KAVRIX_API void nohide(void)
{
    GlobalRecord *ctx = chkini("nohide");
    ctx->graf3d.noHide = 1;
}

} // extern "C"
