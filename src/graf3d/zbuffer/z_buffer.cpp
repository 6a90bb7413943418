// The z-buffer: starts and ends hidden-surface removal by depth per pixel,
// keeps the depth array beside the picture, resets it and erases the
// picture. Raster pages and screen windows (their bitmap, held in memory by
// image mode) are drawn on directly; OpenGL windows use their canvas's own
// depth test instead of the array; PostScript and PDF pages get a
// temporary raster of the page (image mode) that is embedded into the page
// when the z-buffer ends. zbfini, zbffin, zbfres, zbfers, zbfmod and
// zbfscl.

#include <algorithm>
#include <cstring>
#include <new>

#include "device/devices.h"
#include "kavrix.h"
#include "kernel/global_record.h"
#include "raster/image_mode.h"

namespace kavrix {

namespace {

// Depths are cleared to a value beyond the far plane (1), so that every
// drawn pixel is nearer than an untouched one.
constexpr float kClearDepth = 2.0f;

// PostScript plot units to raster pixels before the resolution factor.
constexpr double kPostScriptPixelFactor = 0.14173228346456693; // 72 / 508

std::size_t depth_array_limit = 0; // 0: no limit below the raster's own

// The record whose picture the z-buffer draws on: the memory raster's, or a
// screen window's while image mode holds its bitmap.
ScreenState *z_buffer_raster(GlobalRecord *ctx)
{
    SpanPixels to{};
    return z_buffer_pixels(ctx, to) ? ctx->screen.screenState : nullptr;
}

// The depths of the array as it was made (the current picture may be
// another window's since).
std::size_t depth_array_pixels(const ScreenState &s)
{
    return static_cast<std::size_t>(std::max(s.depthBufferSize[0], 0)) *
           static_cast<std::size_t>(std::max(s.depthBufferSize[1], 0));
}

void clear_z_buffer_depths(ScreenState &s)
{
    float *d = s.screenDepthBuffer.get();
    const std::size_t n = depth_array_pixels(s);
    for (std::size_t i = 0; i < n; ++i) d[i] = kClearDepth;
}

// A white-background RGBA raster is erased to white with clear alpha, any
// other raster to zero bytes (index 0, or black); a window bitmap to its
// background.
void erase_z_buffer_picture(GlobalRecord *ctx, ScreenState &s)
{
    if (is_screen_device(ctx->device.deviceCode)) {
        qqErasePixmap(&s);
        return;
    }
    const std::size_t bytes =
        static_cast<std::size_t>(s.rowBytes) * static_cast<std::size_t>(s.pictureHeight);
    if (s.whiteBackground != 1 || s.rgbaRaster != 1) {
        std::memset(s.pixelRows, 0, bytes);
        return;
    }
    std::memset(s.pixelRows, 255, bytes);
    for (std::size_t i = 3; i < bytes; i += 4) s.pixelRows[i] = 0;
}

// The page of a PostScript or PDF plot becomes a raster of the resolution
// zbfscl sets, in place of the window size while the z-buffer is open.
void size_page_raster(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    Graf3dFields &g = ctx->graf3d;
    g.savedWindowSize[0] = d.windowWidth;
    g.savedWindowSize[1] = d.windowHeight;
    const double c = d.deviceCode == kPdfDevice ? 1.0 : kPostScriptPixelFactor;
    const double f = d.deviceScale * g.zBufferScale * c;
    d.windowWidth = truncate_to_int(ctx->kernel.pageWidth * f + 0.5);
    d.windowHeight = truncate_to_int(ctx->kernel.pageHeight * f + 0.5);
    g.pixelScale = c * g.zBufferScale;
    if (d.deviceCode == kPdfDevice) qqpdf2(ctx, 1.0, 0.0, 15);
}

void restore_page_size(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    Graf3dFields &g = ctx->graf3d;
    d.windowWidth = g.savedWindowSize[0];
    d.windowHeight = g.savedWindowSize[1];
    g.pixelScale = 1.0;
    if (d.deviceCode == kPdfDevice) qqpdf2(ctx, 0.0, 0.0, 15);
}

// Undoes a start whose image mode could not be opened, so that the page
// keeps its size.
void abandon_start(GlobalRecord *ctx)
{
    if (is_page_image_device(ctx->device.deviceCode)) restore_page_size(ctx);
    ctx->graf3d.zBufferImageMode = 0;
}

int start_z_buffer(GlobalRecord *ctx)
{
    Graf3dFields &g = ctx->graf3d;
    if (g.zBufferActive == 1) {
        qqerror(ctx, 120, "z-buffer is already in use");
        return 1;
    }
    g.zBufferImageMode = 1;
    if (is_page_image_device(ctx->device.deviceCode)) size_page_raster(ctx);
    if (!open_image_mode(ctx)) {
        abandon_start(ctx);
        return 1;
    }
    // Without memory for the depths the z-buffer still opens and draws
    // every pixel in order, as after zbfmod("OFF"), so that nothing drawn
    // into it is lost; the status tells the caller.
    const bool depths_missing = g.zBufferDepthOn == 1 && qqzbuf(ctx, 0) != 0;
    if (depths_missing) warnin(ctx, 53);
    g.zBufferActive = 1;
    return depths_missing ? 1 : 0;
}

int end_z_buffer(GlobalRecord *ctx)
{
    Graf3dFields &g = ctx->graf3d;
    if (g.zBufferActive != 1) {
        no_z_buffer_error(ctx);
        return 1;
    }
    // A depth array is freed (a depth test switched off) whatever zbfmod says now.
    if (ScreenState *s = z_buffer_raster(ctx);
        z_buffer_on_gl_window(ctx) || (s != nullptr && s->screenDepthBuffer))
        (void)qqzbuf(ctx, 1);
    close_image_mode(ctx);
    if (is_page_image_device(ctx->device.deviceCode)) restore_page_size(ctx);
    g.zBufferImageMode = 0;
    g.zBufferActive = 0;
    return 0;
}

} // namespace

bool z_buffer_on_gl_window(GlobalRecord *ctx)
{
    return is_screen_device(ctx->device.deviceCode) && draws_through_gl(ctx->screen.screenState);
}

bool z_buffer_pixels(GlobalRecord *ctx, SpanPixels &out)
{
    ScreenState *s = ctx->screen.screenState;
    if (s == nullptr) return false;
    if (is_screen_device(ctx->device.deviceCode)) return screen_span_pixels(*s, out);
    if (s->pixelRows == nullptr) return false;
    out = raster_span_pixels(*s);
    return true;
}

void flush_z_buffer_picture(GlobalRecord *ctx)
{
    qqFlushBuffer(ctx->screen.screenState, is_screen_device(ctx->device.deviceCode) ? 1 : 0);
}

void set_depth_array_limit_for_testing(std::size_t pixels) { depth_array_limit = pixels; }

int qqzbuf(GlobalRecord *ctx, int mode)
{
    if (z_buffer_on_gl_window(ctx)) {
        switch_gl_depth_test(ctx->screen.screenState, mode);
        return 0;
    }
    ScreenState *s = z_buffer_raster(ctx);
    if (s == nullptr) return 2;
    const bool exists = static_cast<bool>(s->screenDepthBuffer);
    if (mode == 0) {
        if (exists) return 2;
        const int size[2] = {std::max(s->pictureWidth, 0), std::max(s->pictureHeight, 0)};
        const std::size_t n = static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]);
        if (depth_array_limit != 0 && n > depth_array_limit) return 1;
        s->screenDepthBuffer.reset(new (std::nothrow) float[n]);
        if (!s->screenDepthBuffer) return 1;
        s->depthBufferSize[0] = size[0];
        s->depthBufferSize[1] = size[1];
        clear_z_buffer_depths(*s);
        s->depthTestOn = 1;
        return 0;
    }
    if (!exists) return 2;
    flush_z_buffer_picture(ctx);
    if (mode == 1) {
        s->screenDepthBuffer.reset();
        s->depthTestOn = 0;
    } else if (mode == 2) {
        clear_z_buffer_depths(*s);
    } else if (mode == 3) {
        erase_z_buffer_picture(ctx, *s);
    }
    return 0;
}

int qqzzbf(GlobalRecord *ctx, int mode)
{
    if (mode == 0) return start_z_buffer(ctx);
    if (mode == 1) return end_z_buffer(ctx);
    if (ctx->graf3d.zBufferDepthOn != 1) return 0;
    if (qqzbuf(ctx, mode) == 2) {
        no_z_buffer_error(ctx);
        return 1;
    }
    return 0;
}

void no_z_buffer_error(GlobalRecord *ctx)
{
    qqerror(ctx, 115, "No initialization of z-buffer");
}

bool z_buffer_drawing_usable(GlobalRecord *ctx)
{
    if (ctx->axes.axisSystemType != 3) {
        warnin(ctx, 35);
        return false;
    }
    if (ctx->graf3d.zBufferActive != 1) {
        no_z_buffer_error(ctx);
        return false;
    }
    return true;
}

void close_z_buffer(GlobalRecord *ctx)
{
    if (ctx->graf3d.zBufferActive == 1) (void)end_z_buffer(ctx);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int zbfini(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "zbfini");
    if (ctx == nullptr) return 1;
    if (!takes_images(ctx->device.deviceCode)) {
        warnin(ctx, 40);
        return 1;
    }
    return qqzzbf(ctx, 0);
}

KAVRIX_API void zbffin(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "zbffin");
    if (ctx != nullptr) (void)qqzzbf(ctx, 1);
}

KAVRIX_API void zbfres(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "zbfres");
    if (ctx != nullptr) (void)qqzzbf(ctx, 2);
}

KAVRIX_API void zbfers(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "zbfers");
    if (ctx != nullptr) (void)qqzzbf(ctx, 3);
}

KAVRIX_API void zbfmod(const char *copt)
{
    GlobalRecord *ctx = chkini("zbfmod");
    const int mode = choose_keyword(ctx, "OFF +ON  ", 2, copt);
    if (mode != 0) ctx->graf3d.zBufferDepthOn = mode - 1;
}

KAVRIX_API void zbfscl(double factor)
{
    GlobalRecord *ctx = chkini("zbfscl");
    if (!(factor >= 1.0 && factor <= 10.0)) {
        warnin(ctx, 2);
        return;
    }
    ctx->graf3d.zBufferScale = factor;
}

} // extern "C"
