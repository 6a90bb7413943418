// The level-0 settings of the raster formats: the pixel format of the
// raster devices, the resolutions written into BMP and TIFF files, the
// transparency of PNG and GIF files, and the origin and window of included
// TIFF pictures.

#include <algorithm>
#include <climits>

#include "kavrix.h"
#include "raster/image_mode.h"
#include "raster/raster_internal.h"

using namespace kavrix;

OptionKey kavrix::first_three_letters(const char *option)
{
    OptionKey key{{' ', ' ', ' ', ' ', '\0'}};
    for (int i = 0; i < 3 && option != nullptr && option[i] != '\0'; ++i) key.text[i] = option[i];
    return key;
}

extern "C" {

KAVRIX_API void imgfmt(const char *format)
{
    GlobalRecord *ctx = jqqlev(0, 0, "imgfmt");
    if (ctx == nullptr) return;
    const int which = jqqind(ctx, "IND +RGB +BIL ", 3, first_three_letters(format).text);
    if (which != 0) ctx->raster.rasterFormat = which - 1;
}

KAVRIX_API void bmpmod(int n, const char *unit, const char *key)
{
    GlobalRecord *ctx = jqqlev(0, 0, "bmpmod");
    if (ctx == nullptr || jqqind(ctx, "RESO", 1, key) == 0) return;
    const int which = jqqind(ctx, "METE+INCH", 2, unit);
    if (which == 0) return;
    // Pixels per inch to pixels per metre, rounded; a resolution is positive
    // and fits the 32-bit field of the file.
    const double per_metre = which == 1 ? n : n * 100.0 / 2.54 + 0.5;
    if (n < 1 || per_metre > INT_MAX) {
        warni1(ctx, 2, n);
        return;
    }
    ctx->raster.bmpResolution = static_cast<int>(per_metre);
}

KAVRIX_API void tifmod(int n, const char *unit, const char *key)
{
    GlobalRecord *ctx = jqqlev(0, 0, "tifmod");
    if (ctx == nullptr || jqqind(ctx, "RESO", 1, key) == 0) return;
    const int which = jqqind(ctx, "INCH+CM  ", 2, unit);
    if (which == 0) return;
    if (n < 1) { // the file holds it as an unsigned rational
        warni1(ctx, 2, n);
        return;
    }
    ctx->raster.tiffResolution = n;
    ctx->raster.tiffResolutionUnit = which + 1;
}

KAVRIX_API void pngmod(const char *mode, const char *key)
{
    GlobalRecord *ctx = jqqlev(0, 0, "pngmod");
    if (ctx == nullptr || jqqind(ctx, "TRAN", 1, key) == 0) return;
    const int which = jqqind(ctx, "OFF +ON  ", 2, mode);
    if (which != 0) ctx->raster.pngTransparency = which - 1;
}

KAVRIX_API void gifmod(const char *mode, const char *key)
{
    GlobalRecord *ctx = jqqlev(0, 0, "gifmod");
    if (ctx == nullptr || jqqind(ctx, "TRAN", 1, key) == 0) return;
    const int which = jqqind(ctx, "OFF +ON  ", 2, mode);
    if (which != 0) ctx->raster.gifTransparency = which - 1;
}

KAVRIX_API void tiforg(int nx, int ny)
{
    GlobalRecord *ctx = chkini("tiforg");
    if (jqqval(ctx, std::min(nx, ny), 0, -1) != 0) return;
    ctx->raster.tiffOrigin[0] = nx;
    ctx->raster.tiffOrigin[1] = ny;
}

KAVRIX_API void tifwin(int nx, int ny, int nw, int nh)
{
    GlobalRecord *ctx = chkini("tifwin");
    if (check_window(ctx, nx, ny, nw, nh) != 0) return;
    RasterFields &r = ctx->raster;
    store_rectangle(r.tiffWindow, r.tiffWindowSet, nx, ny, nw, nh);
}

} // extern "C"
