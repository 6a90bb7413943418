// The settings of the inclusion of picture and metafiles: the page
// rectangle that receives a file (filbox), the part of a picture that is
// used (filwin) and whether metafiles keep their colours (filclr).

#include <algorithm>

#include "kavrix.h"
#include "raster/image_mode.h"
#include "raster/raster_internal.h"

using namespace kavrix;

namespace {

// The checks that filbox and filwin share: y receives the top of the
// rectangle (jqqyvl); false after warning 1 for a negative corner or
// warning 2 for a size below 1.
bool check_include_rectangle(GlobalRecord *ctx, int nx, int ny, int nw, int nh, int &y)
{
    y = jqqyvl(ctx, ny);
    if (nx < 0 || y < 0) {
        warni1(ctx, 1, std::min(nx, y));
        return false;
    }
    return check_window(ctx, nx, y, nw, nh) == 0;
}

} // namespace

namespace kavrix {

bool set_include_box(GlobalRecord *ctx, int nx, int ny, int nw, int nh)
{
    int y = 0;
    if (!check_include_rectangle(ctx, nx, ny, nw, nh, y)) return false;
    const KernelFields &k = ctx->kernel;
    if (static_cast<long long>(nx) + nw - 1 > k.pageWidth ||
        static_cast<long long>(y) + nh - 1 > k.pageHeight) {
        warnin(ctx, 2);
        return false;
    }
    RasterFields &r = ctx->raster;
    store_rectangle(r.includeBox, r.includeBoxSet, nx, y, nw, nh);
    return true;
}

} // namespace kavrix

extern "C" {

KAVRIX_API void filbox(int nx, int ny, int nw, int nh)
{
    (void)set_include_box(chkini("filbox"), nx, ny, nw, nh);
}

KAVRIX_API void filwin(int nx, int ny, int nw, int nh)
{
    GlobalRecord *ctx = chkini("filwin");
    int y = 0;
    if (!check_include_rectangle(ctx, nx, ny, nw, nh, y)) return;
    RasterFields &r = ctx->raster;
    store_rectangle(r.includeWindow, r.includeWindowSet, nx, y, nw, nh);
}

KAVRIX_API void filclr(const char *option)
{
    GlobalRecord *ctx = chkini("filclr");
    const int which = jqqind(ctx, "ALL +NONE", 2, option);
    if (which != 0) ctx->raster.includeColours = which - 1;
}

} // extern "C"
