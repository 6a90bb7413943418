// Image mode: imgini and imgfin frame direct pixel access to the picture of
// the plot. Raster devices use their page raster; PostScript and PDF pages
// get a temporary RGB raster that imgfin embeds into the page; screens write
// through the screen layer. Also the settings of image mode.

#include <algorithm>
#include <utility>

#include "device/device.h"
#include "device/devices.h"
#include "device/postscript/postscript.h"
#include "kavrix.h"
#include "raster/image_mode.h"
#include "raster/raster_internal.h"
#include "screen/screen.h"

using namespace kavrix;

namespace kavrix {

namespace {

// The temporary raster of a PostScript or PDF page takes the place of the
// window size while image mode is open; imgsiz chooses its size, except
// for the z-buffer, which sizes its raster itself.
void exchange_window_and_image_size(GlobalRecord *ctx)
{
    std::swap(ctx->device.windowWidth, ctx->raster.imageSize[0]);
    std::swap(ctx->device.windowHeight, ctx->raster.imageSize[1]);
    ctx->raster.imageSizeSwapped = 1 - ctx->raster.imageSizeSwapped;
}

// The z-buffer's raster of a PostScript or PDF page starts white (alpha 0)
// unless white is kept on black paper: on white paper its undrawn pixels are
// then the paper's colour, and where white is masked they are see-through.
// Kept white on black paper starts black, the paper's own colour.
int page_raster_screen_mode(const GlobalRecord *ctx)
{
    const DeviceFields &d = ctx->device;
    if (ctx->graf3d.zBufferImageMode != 1) return d.screenMode;
    const bool white_paper =
        d.deviceCode == kPostScriptDevice || d.screenMode == kReverseScreenMode;
    return white_paper || ctx->graf3d.noWhiteMask != 1 ? kReverseScreenMode : d.screenMode;
}

bool open_page_image_raster(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    if (ctx->raster.imageSizeSet == 1 && ctx->graf3d.zBufferImageMode == 0)
        exchange_window_and_image_size(ctx);
    const int size_given = d.windowWidth > 0 && d.windowHeight > 0 ? 1 : 0;
    if (qqvini(ctx, ctx->kernel.pageWidth, ctx->kernel.pageHeight, d.windowWidth, d.windowHeight,
               size_given, page_raster_screen_mode(ctx), 1) != 0) {
        if (ctx->raster.imageSizeSwapped == 1) exchange_window_and_image_size(ctx);
        return false;
    }
    qqvvlt(ctx, ctx->raster.colourTableKind, ctx->raster.colourTable);
    return true;
}

void close_page_image_raster(GlobalRecord *ctx)
{
    if (const ScreenState *s = memory_raster(ctx))
        embed_page_image(ctx, s->pictureWidth, s->pictureHeight);
    qqvfin(ctx);
    if (ctx->raster.imageSizeSwapped == 1) exchange_window_and_image_size(ctx);
}

void finish_image_mode(GlobalRecord *ctx)
{
    qqstrk(ctx);
    const int code = ctx->device.deviceCode;
    if (is_page_image_device(code)) close_page_image_raster(ctx);
    if (is_screen_device(code) && memory_raster(ctx) == nullptr) (void)qqwimg(ctx, 1);
    ctx->raster.imageModeOn = 0;
}

} // namespace

void close_image_mode(GlobalRecord *ctx)
{
    if (ctx->raster.imageModeOn == 1) finish_image_mode(ctx);
}

bool open_image_mode(GlobalRecord *ctx)
{
    const int code = ctx->device.deviceCode;
    if (ctx->raster.imageModeOn == 1) {
        warnin(ctx, 54);
        return false;
    }
    if (!takes_images(code)) {
        warnin(ctx, 40);
        return false;
    }
    qqstrk(ctx);
    if (is_page_image_device(code) && !open_page_image_raster(ctx)) {
        warnin(ctx, 53);
        return false;
    }
    if (is_screen_device(code) && memory_raster(ctx) == nullptr && qqwimg(ctx, 0) != 0) {
        warnin(ctx, 53);
        return false;
    }
    ctx->raster.imageModeOn = 1;
    return true;
}

} // namespace kavrix

extern "C" {

KAVRIX_API void imgini(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "imgini");
    if (ctx != nullptr) (void)open_image_mode(ctx);
}

KAVRIX_API void imgfin(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "imgfin");
    if (ctx == nullptr) return;
    if (ctx->raster.imageModeOn != 1) {
        warnin(ctx, 55);
        return;
    }
    finish_image_mode(ctx);
}

KAVRIX_API void imgmod(const char *option)
{
    GlobalRecord *ctx = chkini("imgmod");
    const int which = jqqind(ctx, "IND +RGB +TOP +BOT ", 4, first_three_letters(option).text);
    if (which == 1 || which == 2) ctx->raster.pixelFormat = which - 1;
    if (which == 3 || which == 4) ctx->raster.pixelRowOrder = which - 3;
}

KAVRIX_API void imgbox(int nx, int ny, int nw, int nh)
{
    GlobalRecord *ctx = chkini("imgbox");
    if (check_window(ctx, nx, ny, nw, nh) != 0) return;
    RasterFields &r = ctx->raster;
    store_rectangle(r.imageBox, r.imageBoxSet, nx, jqqyvl(ctx, ny), nw, nh);
}

KAVRIX_API void imgsiz(int nw, int nh)
{
    GlobalRecord *ctx = chkini("imgsiz");
    if (jqqval(ctx, std::min(nw, nh), 1, -1) != 0) return;
    // While the temporary raster has the size, the field holds the window
    // size that imgfin restores; the new size waits for the next imgini.
    if (ctx->raster.imageSizeSwapped == 1) {
        ctx->device.windowWidth = nw;
        ctx->device.windowHeight = nh;
        ctx->raster.imageSizeSet = 1;
        return;
    }
    ctx->raster.imageSize[0] = nw;
    ctx->raster.imageSize[1] = nh;
    ctx->raster.imageSizeSet = 1;
}

KAVRIX_API void imgclp(int nx, int ny, int nw, int nh)
{
    GlobalRecord *ctx = chkini("imgclp");
    if (check_window(ctx, nx, ny, nw, nh) != 0) return;
    const DeviceFields &d = ctx->device;
    if (static_cast<long long>(nx) + nw > d.windowWidth ||
        static_cast<long long>(ny) + nh > d.windowHeight) {
        warnin(ctx, 2);
        return;
    }
    RasterFields &r = ctx->raster;
    store_rectangle(r.exportWindow, r.exportWindowSet, nx, ny, nw, nh);
}

KAVRIX_API void imgtpr(int colour)
{
    GlobalRecord *ctx = chkini("imgtpr");
    ctx->raster.transparentColour = colour;
    qqwext(ctx, 32, colour);
}

} // extern "C"
