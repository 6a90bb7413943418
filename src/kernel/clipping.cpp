// Clipping settings: the clipping rectangle of the pen pipeline (the page,
// a window of the caller, or the area of the axis system), the way axis
// clipping works (automatic, none, circle, rectangle), and the switch into
// and out of axis clipping that the drawing routines of axis systems use.

#include <algorithm>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "kernel/parameters.h"

namespace kavrix {

namespace {

constexpr int kClipNone = 1;
constexpr int kClipCircle = 2;
constexpr int kClipAuto = 0;

void set_page_rectangle(KernelFields &k)
{
    k.clipXmin = 0;
    k.clipYmin = 0;
    k.clipXmax = k.pageWidth;
    k.clipYmax = k.pageHeight;
}

} // namespace

void renew_axis_clipping(GlobalRecord *ctx)
{
    KernelFields &k = ctx->kernel;
    if (k.clipBorder != 2) return;
    k.clipBorder = 0;
    sclpax(ctx, 1);
    sclpax(ctx, 0);
    k.clipBorder = 2;
}

namespace {

// Sets or restores the rectangle; false where clipping is off (NONE).
bool switch_axis_clipping(GlobalRecord *ctx, int mode)
{
    KernelFields &k = ctx->kernel;
    const AxisFields &a = ctx->axes;
    if (mode == 0) {
        k.savedClipWindow[0] = k.clipXmin;
        k.savedClipWindow[1] = k.clipYmin;
        k.savedClipWindow[2] = k.clipXmax;
        k.savedClipWindow[3] = k.clipYmax;
        if (k.clipMode == kClipNone) return false;
        const int projection = ctx->maps.projection;
        const bool round_map = projection >= 30 && projection <= 39 &&
                               ctx->maps.mapCurvedOutline != 0 && k.clipMode == kClipAuto;
        if (k.clipMode == kClipCircle || a.axisSystemType == 1 || round_map) {
            k.circleClipOn = 1;
            return true;
        }
        k.circleClipOn = 0;
        k.clipXmin = std::max(k.clipXmin, a.axisClipWindow[0]);
        k.clipYmin = std::max(k.clipYmin, a.axisClipWindow[1]);
        k.clipXmax = std::min(k.clipXmax, a.axisClipWindow[2]);
        k.clipYmax = std::min(k.clipYmax, a.axisClipWindow[3]);
        return true;
    }
    if (k.clipMode == kClipNone) return false;
    k.circleClipOn = 0;
    k.clipXmin = k.savedClipWindow[0];
    k.clipYmin = k.savedClipWindow[1];
    k.clipXmax = k.savedClipWindow[2];
    k.clipYmax = k.savedClipWindow[3];
    return true;
}

// The rectangle in force, to the devices that clip by themselves as well.
void pass_clipping_to_device(GlobalRecord *ctx, int mode)
{
    const KernelFields &k = ctx->kernel;
    qqhwclp(ctx, k.clipXmin, k.clipYmin, k.clipXmax, k.clipYmax, mode);
}

// The axis system's rectangle, to the devices that clip by themselves. With
// the default grace of -1 the rectangle lies one unit inside the axis lines;
// screens and rasters take the pixels just inside the drawn axis lines.
void pass_axis_clipping_to_device(GlobalRecord *ctx, int mode)
{
    const KernelFields &k = ctx->kernel;
    const int inset = mode == 0 && ctx->axes.graceInUse == -1 ? 1 : 0;
    if (!send_pixel_clip(ctx, k.clipXmin, k.clipYmin, k.clipXmax, k.clipYmax, inset, mode))
        pass_clipping_to_device(ctx, mode);
}

} // namespace

void restore_page_clipping(GlobalRecord *ctx)
{
    KernelFields &k = ctx->kernel;
    // Before a plot there is neither a pen buffer nor a device to tell.
    if (k.level != 0) qqstrk(ctx);
    set_page_rectangle(k);
    k.circleClipOn = 0;
    k.clipBorder = 0;
    if (k.level != 0) pass_clipping_to_device(ctx, 1);
}

void sclpax(GlobalRecord *ctx, int mode)
{
    KernelFields &k = ctx->kernel;
    // Lines drawn so far keep the clipping they were drawn with.
    qqstrk(ctx);
    // A window the user clips to the axis system stays as it is.
    if (k.clipBorder == 2 || ctx->graf3d.planeProjection != 0) return;
    if (switch_axis_clipping(ctx, mode)) pass_axis_clipping_to_device(ctx, mode);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void clpbor(const char *name)
{
    GlobalRecord *ctx = jqqlev(2, 3, "clpbor");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "PAGE+AXIS", 2, name);
    if (k == 1) {
        restore_page_clipping(ctx);
    } else if (k == 2) {
        sclpax(ctx, 0);
        ctx->kernel.clipBorder = 2;
    }
}

KAVRIX_API void clpwin(int nx, int ny, int nw, int nh)
{
    GlobalRecord *ctx = jqqlev(1, 3, "clpwin");
    if (ctx == nullptr) return;
    if (check_window(ctx, nx, ny, nw, nh) != 0) return;
    KernelFields &k = ctx->kernel;
    const long long y0 = jqqyvl(ctx, ny);
    const long long x1 = static_cast<long long>(nx) + nw - 1;
    const long long y1 = y0 + nh - 1;
    if (x1 > k.pageWidth || y1 > k.pageHeight) {
        warnin(ctx, 2);
        return;
    }
    qqstrk(ctx);
    k.clipBorder = 1;
    k.clipXmin = nx;
    k.clipYmin = static_cast<int>(y0);
    k.clipXmax = static_cast<int>(x1);
    k.clipYmax = static_cast<int>(y1);
    pass_clipping_to_device(ctx, 0);
}

KAVRIX_API void clpmod(const char *name)
{
    GlobalRecord *ctx = chkini("clpmod");
    const int k = jqqind(ctx, "AUTO+NONE+CIRC+RECT", 4, name);
    if (k != 0) ctx->kernel.clipMode = k - 1;
}

KAVRIX_API void noclip(void)
{
    GlobalRecord *ctx = chkini("noclip");
    ctx->kernel.clipMode = kClipNone;
    renew_axis_clipping(ctx);
}

} // extern "C"
