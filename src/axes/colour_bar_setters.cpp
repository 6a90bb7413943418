// Setters of the colour axis system: the colour range of the colour scale,
// the place, size and frame of the colour bar, and the widening of its
// logarithmic scale to whole decades.

#include "kavrix.h"
#include "kernel/global_record.h"

using namespace kavrix;

extern "C" {

KAVRIX_API void colran(int n1, int n2)
{
    GlobalRecord *ctx = chkini("colran");
    // Both or neither: half a range would pair with the other end of the old one.
    const int bad = jqqval(ctx, n1, 0, 255) + jqqval(ctx, n2, 0, 255);
    if (bad != 0) return;
    ctx->raster.colourRangeStart = n1;
    ctx->raster.colourRangeEnd = n2;
}

KAVRIX_API void posbar(const char *option)
{
    GlobalRecord *ctx = chkini("posbar");
    const int k = jqqind(ctx, "FIXE+LEFT+RIGH+BOTT+TOP ", 5, option);
    if (k != 0) ctx->axes.colourBarPosition = k - 1;
}

KAVRIX_API void jusbar(const char *option)
{
    GlobalRecord *ctx = chkini("jusbar");
    const int k = jqqind(ctx, "STAR+CENT+END ", 3, option);
    if (k != 0) ctx->axes.colourBarJustify = k - 1;
}

KAVRIX_API void widbar(int n)
{
    GlobalRecord *ctx = chkini("widbar");
    if (jqqval(ctx, n, 0, 10000) == 0) ctx->axes.colourBarWidth = n;
}

KAVRIX_API void spcbar(int n)
{
    chkini("spcbar")->axes.colourBarSpace = n;
}

KAVRIX_API void vkxbar(int n)
{
    chkini("vkxbar")->axes.colourBarShiftX = n;
}

KAVRIX_API void vkybar(int n)
{
    chkini("vkybar")->axes.colourBarShiftY = n;
}

KAVRIX_API void frmbar(int n)
{
    chkini("frmbar")->axes.colourBarFrame = n;
}

KAVRIX_API void nobar(void)
{
    chkini("nobar")->axes.colourBarOn = 0;
}

KAVRIX_API void expzlb(const char *option)
{
    GlobalRecord *ctx = chkini("expzlb");
    const int k = jqqind(ctx, "NONE+FIRS+BOTH", 3, option);
    if (k != 0) ctx->axes.zLabelExpand = k - 1;
}

} // extern "C"
