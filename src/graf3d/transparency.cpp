// Transparent drawing on RGBA rasters. Without a z-buffer a section draws
// into a separate RGBA layer of the picture's size; when the outermost
// section ends the layer is composed onto the picture, so overlapping parts
// of one transparent object do not darken each other. With a z-buffer the
// spans blend each pixel as they draw it. Sections nest: only the outermost
// begin and end do anything.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "device/devices.h"
#include "graf3d/transparency.h"
#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/screen.h"

namespace kavrix {

namespace {

constexpr int kRasterDevice = 601; // drawing through the memory-raster routines

std::uint8_t layer_background(const ScreenState &s)
{
    return s.whiteBackground == 1 && s.rgbaRaster == 1 ? 255 : 0;
}

std::size_t picture_bytes(const ScreenState &s)
{
    return static_cast<std::size_t>(s.rowBytes) * static_cast<std::size_t>(s.pictureHeight);
}

// Makes the layer the drawing target; 1 when memory is missing.
int open_layer(ScreenState &s)
{
    qqFlushBuffer(&s, 0);
    if (s.savedPicture == nullptr) {
        const std::size_t bytes = picture_bytes(s);
        std::unique_ptr<std::uint8_t[]> layer(new (std::nothrow) std::uint8_t[bytes]);
        if (layer == nullptr) return 1;
        const std::uint8_t bg = layer_background(s);
        std::memset(layer.get(), bg, bytes);
        if (bg != 0)
            for (std::size_t i = 3; i < bytes; i += 4) layer[i] = 0;
        s.savedPicture = std::move(layer);
    }
    s.pixelRows = s.savedPicture.get();
    s.savedBlendMode = s.blendMode;
    s.blendMode = 2;
    return 0;
}

int close_layer(ScreenState &s)
{
    qqFlushBuffer(&s, 0);
    int status = 0;
    if (s.blendMode == 2) status = qqBlendImage(&s);
    s.pixelRows = s.rasterBuffer.get();
    s.blendMode = s.savedBlendMode;
    return status;
}

// The component of a drawn pixel over what lay there, weighted by alpha.
std::uint8_t blend(std::uint8_t old, std::uint8_t drawn, int alpha)
{
    const int d = static_cast<int>(drawn) - static_cast<int>(old);
    // Floor division: a darker colour moves down by the full rounded step.
    const int step = d * (alpha + 1);
    const int q = step >= 0 ? step / 256 : -((-step + 255) / 256);
    return static_cast<std::uint8_t>(old + q);
}

// A section ends the way it began, whether or not a z-buffer was opened or
// closed inside it: a layer is composed (else it would stay the drawing
// target and its drawing would never be seen), direct blending is switched
// off.
int closing_operation(const GlobalRecord *ctx)
{
    const ScreenState *s = ctx->screen.screenState;
    return s != nullptr && s->blendMode == 2 ? 2 : 4;
}

} // namespace

int qqBlendImage(ScreenState *s)
{
    if (s == nullptr || s->savedPicture == nullptr || s->rasterBuffer == nullptr ||
        s->rgbaRaster != 1)
        return 0;
    std::uint8_t *layer = s->savedPicture.get();
    std::uint8_t *target = s->rasterBuffer.get();
    const std::uint8_t bg = layer_background(*s);
    for (int y = 0; y < s->pictureHeight; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(s->rowBytes);
        for (int x = 0; x < s->pictureWidth; ++x) {
            std::uint8_t *l = layer + row + 4 * static_cast<std::size_t>(x);
            const int a = l[3];
            if (a == 0) continue;
            std::uint8_t *t = target + row + 4 * static_cast<std::size_t>(x);
            const bool untouched = t[0] == bg && t[1] == bg && t[2] == bg;
            if (a == 255 || (s->blendWithBackground == 0 && untouched)) {
                std::memcpy(t, l, 3);
            } else {
                for (int k = 0; k < 3; ++k) t[k] = blend(t[k], l[k], a);
            }
            t[3] = static_cast<std::uint8_t>(a);
            l[3] = 0; // the layer is empty again for the next section
        }
    }
    return 0;
}

int qqwabl(GlobalRecord *ctx, int operation)
{
    ScreenState *s = ctx->screen.screenState;
    if (s == nullptr || s->rasterBuffer == nullptr) return 0;
    switch (operation) {
    case 1:
        return open_layer(*s);
    case 2:
        return close_layer(*s);
    case 3:
        s->alphaBlendOn = 1;
        return 0;
    case 4:
        s->alphaBlendOn = 0;
        return 0;
    default:
        return 0;
    }
}

void qqalpha(GlobalRecord *ctx, int mode)
{
    Graf3dFields &g = ctx->graf3d;
    if (mode == 1 && g.transparencyOn > 0) {
        ++g.transparencyOn;
        return;
    }
    if (mode == 2 && g.transparencyOn > 1) {
        --g.transparencyOn;
        return;
    }
    // Ending a section that was never begun would compose a layer that is not
    // the target and restore a drawing state that was never saved.
    if (mode == 2 && g.transparencyOn == 0) return;
    if (mode != 1 && mode != 2) return;
    qqstrk(ctx);
    // The opacity may have been set before the raster existed.
    qqwext(ctx, 19, g.transparencyAlpha);
    qqwext(ctx, 21, g.transparencyBack);
    const int operation = mode == 1 ? (g.zBufferActive != 0 ? 3 : 1) : closing_operation(ctx);
    if (qqwabl(ctx, operation) != 0) {
        warnin(ctx, 53);
        return;
    }
    DeviceFields &d = ctx->device;
    if (mode == 1) {
        g.transparencyOn = 1;
        g.transparencySavedDevice = d.deviceCode;
        // Only a layer that really became the target may take the screen's
        // drawing; without one the screen keeps drawing on its own.
        const ScreenState *s = ctx->screen.screenState;
        const bool layer = s != nullptr && s->blendMode == 2;
        if (is_screen_device(d.deviceCode) && operation == 1 && layer) d.deviceCode = kRasterDevice;
        return;
    }
    g.transparencyOn = 0;
    d.deviceCode = g.transparencySavedDevice;
}

void close_transparency(GlobalRecord *ctx)
{
    Graf3dFields &g = ctx->graf3d;
    if (g.transparencyOn == 0) return;
    g.transparencyOn = 1;
    qqalpha(ctx, 2);
}

TransparentSection::TransparentSection(GlobalRecord *ctx)
    : ctx_(ctx),
      open_(ctx->graf3d.transparencyAuto == 1 && ctx->graf3d.transparencyAlpha != 255)
{
    if (open_) qqalpha(ctx_, 1);
}

TransparentSection::~TransparentSection()
{
    if (open_) qqalpha(ctx_, 2);
}

} // namespace kavrix

using namespace kavrix;

namespace {

// The device and colour-depth checks tprini and tprval share; false after
// the error.
bool transparency_usable(GlobalRecord *ctx)
{
    const DeviceFields &d = ctx->device;
    if (!is_screen_device(d.deviceCode) && !is_raster_device(d.deviceCode)) {
        qqerror(ctx, 169, "Output format must be a raster format");
        return false;
    }
    if (d.bitsPerPixel < 24) {
        qqerror(ctx, 170, "Output format must be in RGB mode");
        return false;
    }
    return true;
}

// Error 172: a section cannot begin or end inside image mode, unless the
// z-buffer opened it.
bool outside_image_mode(GlobalRecord *ctx)
{
    if (ctx->raster.imageModeOn == 1 && ctx->graf3d.zBufferActive == 0) {
        qqerror(ctx, 172, "Routine cannot be used between IMGINI and IMGFIN");
        return false;
    }
    return true;
}

} // namespace

extern "C" {

KAVRIX_API void tprini(void)
{
    GlobalRecord *ctx = chkini("tprini");
    if (!transparency_usable(ctx)) return;
    if (ctx->graf3d.transparencyOn == 1) {
        qqerror(ctx, 171, "Transparency is already in use");
        return;
    }
    if (!outside_image_mode(ctx)) return;
    qqalpha(ctx, 1);
}

KAVRIX_API void tprfin(void)
{
    GlobalRecord *ctx = chkini("tprfin");
    if (ctx->graf3d.transparencyOn == 0) {
        qqerror(ctx, 174, "Transparency is not in use");
        return;
    }
    if (!outside_image_mode(ctx)) return;
    qqalpha(ctx, 2);
}

KAVRIX_API void tprval(double x)
{
    GlobalRecord *ctx = chkini("tprval");
    if (!transparency_usable(ctx)) return;
    const double d = std::trunc(x * 255 + 0.5);
    if (!(d >= 0 && d <= 255)) {
        warnin(ctx, 2);
        return;
    }
    ctx->graf3d.transparencyAlpha = static_cast<int>(d);
    qqwext(ctx, 19, ctx->graf3d.transparencyAlpha);
}

KAVRIX_API void tprmod(const char *value, const char *key)
{
    GlobalRecord *ctx = chkini("tprmod");
    if (value == nullptr || key == nullptr) {
        warnin(ctx, 2);
        return;
    }
    const int k = jqqind(ctx, "FIGU+BACK", 2, key);
    if (k == 1) {
        const int v = jqqind(ctx, "NOAU+AUTO", 2, value);
        if (v != 0) ctx->graf3d.transparencyAuto = v - 1;
    } else if (k == 2) {
        const int v = jqqind(ctx, "OPAQ+NOOP", 2, value);
        if (v == 0) return;
        ctx->graf3d.transparencyBack = v - 1;
        qqwext(ctx, 21, ctx->graf3d.transparencyBack);
    }
}

} // extern "C"
