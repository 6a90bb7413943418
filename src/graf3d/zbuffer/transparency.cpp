// Transparent drawing on RGBA rasters and true-colour screen windows.
// Without a z-buffer a section draws into a separate RGBA layer of the
// picture's size; when the outermost section ends the layer is composed
// onto the picture, so overlapping parts of one transparent object do not
// darken each other. With a z-buffer the spans blend each pixel as they
// draw it. On a screen the layer is drawn
// by the memory-raster routines (the device code reads 601 meanwhile) and
// composed onto the window bitmap, or onto an OpenGL window's canvas a row
// at a time; inside a z-buffer an OpenGL window blends by itself. Sections
// nest: only the outermost begin and end do anything.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "device/devices.h"
#include "graf3d/zbuffer/transparency.h"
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
    return static_cast<std::size_t>(std::max(s.rowBytes, 0)) *
           static_cast<std::size_t>(std::max(s.pictureHeight, 0));
}

// Whether the layer serves a screen window rather than the memory raster
// (a screen plot has no raster of its own).
bool layer_on_screen(const ScreenState &s)
{
    return s.rasterBuffer == nullptr && s.windowTable != nullptr;
}

// A layer kept from an earlier section serves only a picture of its size
// (another window may be current now).
void make_layer(ScreenState &s)
{
    const std::size_t bytes = picture_bytes(s);
    if (s.savedPicture != nullptr && s.savedPictureBytes == bytes) return;
    s.savedPicture.reset();
    s.savedPictureBytes = 0;
    std::unique_ptr<std::uint8_t[]> layer(new (std::nothrow) std::uint8_t[bytes]);
    if (layer == nullptr) return;
    const std::uint8_t bg = layer_background(s);
    std::memset(layer.get(), bg, bytes);
    if (bg != 0)
        for (std::size_t i = 3; i < bytes; i += 4) layer[i] = 0;
    s.savedPicture = std::move(layer);
    s.savedPictureBytes = bytes;
}

// Makes the layer the drawing target; 1 when memory is missing. On a screen
// the window picture goes into memory (image mode) and the layer takes a
// copy of it, so that reads inside the section see the window.
int open_layer(GlobalRecord *ctx, ScreenState &s)
{
    const bool screen = layer_on_screen(s);
    qqFlushBuffer(&s, screen ? 1 : 0);
    if (screen) {
        s.rowBytes = 4 * std::max(s.pictureWidth, 0);
        s.rgbaRaster = 1;
    }
    make_layer(s);
    if (s.savedPicture == nullptr) return 1;
    s.pixelRows = s.savedPicture.get();
    s.savedBlendMode = s.blendMode;
    s.blendMode = 2;
    if (screen) {
        // Image mode of the caller's own stays as it is.
        if (ctx->raster.imageModeOn == 1)
            qqCopyImage(&s);
        else
            (void)qqwimg(ctx, 0);
        qqvclr(ctx, s.rasterColour);
    }
    return 0;
}

int close_layer(GlobalRecord *ctx, ScreenState &s)
{
    qqFlushBuffer(&s, 0);
    const bool screen = layer_on_screen(s);
    int status = 0;
    // On a screen the end of image mode composes the layer onto the window,
    // unless the caller's image mode goes on.
    if (s.blendMode == 2)
        status = screen && ctx->raster.imageModeOn != 1 ? qqwimg(ctx, 1) : qqBlendImage(&s);
    s.pixelRows = s.rasterBuffer.get();
    s.blendMode = s.savedBlendMode;
    if (screen) qqwclr(ctx, s.rasterColour);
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

// The picture the layer is composed onto: the memory raster's own rows
// (which take the layer's alpha), or the window bitmap held in memory.
bool blend_target(ScreenState &s, SpanPixels &to)
{
    if (s.rasterBuffer != nullptr) {
        to = raster_span_pixels(s);
        to.rows = s.rasterBuffer.get(); // pixelRows is the layer until the section ends
        return true;
    }
    return screen_span_pixels(s, to) && to.bytesPerPixel != 1;
}

// Composes one layer pixel with alpha a over the target pixel t.
void blend_pixel(const ScreenState &s, const SpanPixels &to, const std::uint8_t *l, std::uint8_t *t,
                 int a, std::uint8_t bg)
{
    std::uint8_t old[3];
    load_span_colour(to, t, old);
    const bool untouched = old[0] == bg && old[1] == bg && old[2] == bg;
    std::uint8_t out[3] = {l[0], l[1], l[2]};
    if (a != 255 && (s.blendWithBackground != 0 || !untouched))
        for (int k = 0; k < 3; ++k) out[k] = blend(old[k], l[k], a);
    store_span_colour(to, t, out, static_cast<std::uint8_t>(a));
}

// Composes the layer onto an OpenGL window: each row of the drawn
// rectangle is read from the canvas, blended, and drawn back opaque.
int blend_onto_gl_window(ScreenState &s, int xmin, int ymin, int xmax, int ymax)
{
    const std::size_t n = static_cast<std::size_t>(xmax - xmin + 1);
    std::unique_ptr<std::uint8_t[]> row(new (std::nothrow) std::uint8_t[4 * n]);
    if (row == nullptr) return 1;
    SpanPixels to{};
    to.bytesPerPixel = 4;
    const std::uint8_t bg = layer_background(s);
    for (int y = ymin; y <= ymax; ++y) {
        std::uint8_t *layer_row = s.savedPicture.get() + static_cast<std::size_t>(y) * s.rowBytes;
        if (!read_gl_window_row(&s, xmin, y, static_cast<int>(n), row.get())) return 0;
        for (std::size_t i = 0; i < n; ++i) {
            std::uint8_t *l = layer_row + 4 * (xmin + i);
            if (l[3] != 0) blend_pixel(s, to, l, row.get() + 4 * i, l[3], bg);
            l[3] = 0;
            row[4 * i + 3] = 255;
        }
        (void)write_gl_window_row(&s, xmin, y, static_cast<int>(n), row.get());
    }
    return 0;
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

void qqGetCroppedRect(const ScreenState *s, int &xmin, int &ymin, int &xmax, int &ymax)
{
    xmin = s->pictureWidth, ymin = s->pictureHeight, xmax = -1, ymax = -1;
    const std::uint8_t *layer = s->savedPicture.get();
    if (layer == nullptr || s->savedPictureBytes < picture_bytes(*s) ||
        s->rowBytes < 4 * s->pictureWidth)
        return;
    for (int y = 0; y < s->pictureHeight; ++y) {
        const std::uint8_t *row = layer + static_cast<std::size_t>(y) * s->rowBytes;
        int first = -1, last = -1;
        for (int x = 0; x < s->pictureWidth; ++x) {
            if (row[4 * static_cast<std::size_t>(x) + 3] == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        if (ymin > y) ymin = y;
        ymax = y;
        xmin = std::min(xmin, first);
        xmax = std::max(xmax, last);
    }
}

int qqBlendImage(ScreenState *s)
{
    if (s == nullptr || s->savedPicture == nullptr || s->rgbaRaster != 1) return 0;
    if (s->rasterBuffer == nullptr && is_gl_window(s)) {
        int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        qqGetCroppedRect(s, xmin, ymin, xmax, ymax);
        if (xmin > xmax || ymin > ymax) return 0;
        return blend_onto_gl_window(*s, xmin, ymin, xmax, ymax);
    }
    SpanPixels to{};
    if (!blend_target(*s, to)) return 0;
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    qqGetCroppedRect(s, xmin, ymin, xmax, ymax);
    xmax = std::min(xmax, to.width - 1);
    ymax = std::min(ymax, to.height - 1);
    if (xmin > xmax || ymin > ymax) return 0;
    const std::uint8_t bg = layer_background(*s);
    for (int y = ymin; y <= ymax; ++y) {
        std::uint8_t *layer_row = s->savedPicture.get() + static_cast<std::size_t>(y) * s->rowBytes;
        std::uint8_t *target_row = to.rows + static_cast<std::size_t>(y) * to.rowBytes;
        for (int x = xmin; x <= xmax; ++x) {
            std::uint8_t *l = layer_row + 4 * static_cast<std::size_t>(x);
            if (l[3] == 0) continue;
            blend_pixel(*s, to, l, target_row + static_cast<std::size_t>(x) * to.bytesPerPixel,
                        l[3], bg);
            l[3] = 0; // the layer is empty again for the next section
        }
    }
    return 0;
}

int qqwabl(GlobalRecord *ctx, int operation)
{
    ScreenState *s = ctx->screen.screenState;
    if (s == nullptr || (s->rasterBuffer == nullptr && s->windowTable == nullptr)) return 0;
    switch (operation) {
    case 1:
        return open_layer(ctx, *s);
    case 2:
        return close_layer(ctx, *s);
    case 3:
        s->alphaBlendOn = 1;
        set_gl_blending(s, true);
        return 0;
    case 4:
        s->alphaBlendOn = 0;
        set_gl_blending(s, false);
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
