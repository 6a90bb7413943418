// The pixel routines of image mode: single pixels, rows and rectangles
// written into and read from the picture, (0, 0) at the top left. Pixel
// arrays hold one index byte or red, green and blue bytes per pixel
// (imgmod); no routine touches more of a caller's array than its counts say.

#include <algorithm>
#include <vector>

#include "kavrix.h"
#include "raster/image_mode.h"
#include "raster/raster_internal.h"
#include "screen/screen.h"

using namespace kavrix;

namespace {

// The picture the pixel routines address: the memory raster (raster
// devices and the temporary raster of PostScript and PDF pages) or, on a
// screen without one, the current window.
struct PixelTarget {
    GlobalRecord *ctx;
    bool raster;
    int width, height;
    int bytesPerPixel;

    bool contains(long long x, long long y) const
    {
        return x >= 0 && x < width && y >= 0 && y < height;
    }
};

// The record in image mode, or null after the warning.
GlobalRecord *image_mode_record(const char *name)
{
    GlobalRecord *ctx = jqqlev(1, 3, name);
    if (ctx == nullptr) return nullptr;
    if (ctx->raster.imageModeOn != 1) {
        warnin(ctx, 55);
        return nullptr;
    }
    return ctx;
}

PixelTarget pixel_target(GlobalRecord *ctx)
{
    const int g = ctx->raster.pixelFormat == 1 ? 3 : 1;
    if (const ScreenState *s = memory_raster(ctx))
        return {ctx, true, s->pictureWidth, s->pictureHeight, g};
    return {ctx, false, ctx->device.windowWidth, ctx->device.windowHeight, g};
}

// Writes n pixels of a row that lies inside the picture.
void write_row(const PixelTarget &t, const unsigned char *bytes, int x, int y, int n)
{
    const int rgb = t.bytesPerPixel == 3 ? 1 : 0;
    if (t.raster)
        qqvrow(t.ctx, bytes, x, y, n, rgb);
    else
        qqwrow(t.ctx, bytes, x, y, n, rgb);
}

// Reads |rows| rows of n pixels inside the picture (upwards for rows < 0).
void read_rows(const PixelTarget &t, unsigned char *bytes, int x, int y, int n, int rows)
{
    const int rgb = t.bytesPerPixel == 3 ? 1 : 0;
    if (t.raster)
        qqvrdr(t.ctx, bytes, x, y, n, rows, rgb);
    else
        qqwrdr(t.ctx, bytes, x, y, n, rows, rgb);
}

// The columns of a row of n pixels from x that lie inside the picture: the
// first array pixel used and the count; count 0 when none.
struct ColumnCut {
    long long skip, count;
};

ColumnCut cut_columns(const PixelTarget &t, long long x, long long n)
{
    const long long skip = std::max(0LL, -x);
    const long long count = std::min(n - skip, t.width - std::max(0LL, x));
    return {skip, std::max(0LL, count)};
}

} // namespace

namespace kavrix {

void write_pixel(GlobalRecord *ctx, int ix, int iy, int iclr)
{
    const PixelTarget t = pixel_target(ctx);
    if (t.raster) {
        qqvwpx(ctx, ix, iy, iclr); // ignores pixels outside the raster
        return;
    }
    if (!t.contains(ix, iy)) return;
    if (iclr < 0 || iclr > 255) {
        // Explicit and special colours reach the window as 0x01BBGGRR.
        double r, g, b;
        qqgrgb(ctx, iclr, &r, &g, &b);
        iclr = 0x01000000 | static_cast<int>(b * 255 + 0.5) << 16 |
               static_cast<int>(g * 255 + 0.5) << 8 | static_cast<int>(r * 255 + 0.5);
    }
    qqwwpx(ctx, ix, iy, iclr);
}

void write_pixel_row(GlobalRecord *ctx, const unsigned char *iray, int ix, int iy, int n)
{
    const PixelTarget t = pixel_target(ctx);
    if (iy < 0 || iy >= t.height || ix >= t.width) return;
    const ColumnCut cut = cut_columns(t, ix, n);
    if (cut.count == 0) return;
    write_row(t, iray + cut.skip * t.bytesPerPixel, std::max(ix, 0), iy,
              static_cast<int>(cut.count));
}

} // namespace kavrix

extern "C" {

KAVRIX_API void wpixel(int ix, int iy, int iclr)
{
    GlobalRecord *ctx = image_mode_record("wpixel");
    if (ctx != nullptr) write_pixel(ctx, ix, iy, iclr);
}

KAVRIX_API void wpxrow(const unsigned char *iray, int ix, int iy, int n)
{
    GlobalRecord *ctx = image_mode_record("wpxrow");
    if (ctx != nullptr && iray != nullptr) write_pixel_row(ctx, iray, ix, iy, n);
}

KAVRIX_API void wpixls(const unsigned char *iray, int ix, int iy, int nw, int nh)
{
    GlobalRecord *ctx = image_mode_record("wpixls");
    if (ctx == nullptr || iray == nullptr || nw <= 0 || nh <= 0) return;
    const PixelTarget t = pixel_target(ctx);
    // Array row k goes to row iy + k (TOP) or iy - k (BOT).
    const long long step = ctx->raster.pixelRowOrder == 1 ? -1 : 1;
    const long long top = step < 0 ? static_cast<long long>(iy) - nh + 1 : iy;
    const long long bottom = top + nh - 1;
    if (ix >= t.width || top >= t.height || static_cast<long long>(ix) + nw <= 0 || bottom < 0)
        return;
    const ColumnCut cut = cut_columns(t, ix, nw);
    if (cut.count == 0) return;
    for (long long k = 0; k < nh; ++k) {
        const long long row = iy + step * k;
        if (row < 0 || row >= t.height) continue;
        const unsigned char *bytes = iray + (cut.skip + k * nw) * t.bytesPerPixel;
        write_row(t, bytes, std::max(ix, 0), static_cast<int>(row), static_cast<int>(cut.count));
    }
}

KAVRIX_API void rpixel(int ix, int iy, int *iclr)
{
    GlobalRecord *ctx = image_mode_record("rpixel");
    if (ctx == nullptr || iclr == nullptr) return;
    const PixelTarget t = pixel_target(ctx);
    if (!t.contains(ix, iy)) {
        warnin(ctx, 58);
        return;
    }
    const int rgb = t.bytesPerPixel == 3 ? 1 : 0;
    *iclr = t.raster ? qqvrpx(ctx, ix, iy, rgb) : qqwrpx(ctx, ix, iy, rgb);
}

KAVRIX_API void rpxrow(unsigned char *iray, int ix, int iy, int n)
{
    GlobalRecord *ctx = image_mode_record("rpxrow");
    if (ctx == nullptr) return;
    const PixelTarget t = pixel_target(ctx);
    if (ix < 0 || static_cast<long long>(ix) + n - 1 >= t.width || !t.contains(0, iy)) {
        warnin(ctx, 58);
        return;
    }
    if (n <= 0 || iray == nullptr) return;
    read_rows(t, iray, ix, iy, n, 1);
}

KAVRIX_API void rpixls(unsigned char *iray, int ix, int iy, int nw, int nh)
{
    GlobalRecord *ctx = image_mode_record("rpixls");
    if (ctx == nullptr) return;
    const PixelTarget t = pixel_target(ctx);
    const bool upwards = ctx->raster.pixelRowOrder == 1;
    const long long top = upwards ? static_cast<long long>(iy) - nh + 1 : iy;
    const long long bottom = top + nh - 1;
    if (!t.contains(ix, top) || !t.contains(static_cast<long long>(ix) + nw - 1, bottom)) {
        warnin(ctx, 58);
        return;
    }
    if (nw <= 0 || nh <= 0 || iray == nullptr) return;
    read_rows(t, iray, ix, iy, nw, upwards ? -nh : nh);
}

} // extern "C"
