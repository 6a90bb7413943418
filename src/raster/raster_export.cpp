// Raster file output: the writing of the picture at the end of a raster
// plot (qqrfil), the export of the current picture to a named file or as a
// PNG file into a caller's buffer, and the level-0 settings of the raster
// formats (pixel format, resolutions, transparency) and of included TIFF
// pictures.

#include <cstring>
#include <memory>

#include "kavrix.h"
#include "raster/raster_internal.h"
#include "raster/raster_writer.h"

namespace kavrix {

namespace {

enum FormatType {
    kTiff = 1,
    kImag = 2,
    kVirt = 3,
    kPng = 4,
    kPpm = 5,
    kBmp = 6,
    kGif = 7,
    kRasterPs = 8,
    kRasterPdf = 9
};

// The devices whose picture can be written: raster devices with their
// memory raster. Screens join them with the screen driver.
bool has_picture(GlobalRecord *ctx)
{
    const int device = ctx->device.deviceCode;
    return device >= 601 && device <= 700 && memory_raster(ctx) != nullptr;
}

// The picture as the writers see it: the whole raster, the record's colour
// table and format. (The export window of image mode will choose a part of
// the raster.)
RasterPicture whole_picture(GlobalRecord *ctx)
{
    const ScreenState &s = *memory_raster(ctx);
    RasterPicture p{};
    p.deviceCode = ctx->device.deviceCode;
    p.width = s.pictureWidth;
    p.height = s.pictureHeight;
    p.colourTable = ctx->raster.colourTable;
    p.rasterFormat = ctx->raster.rasterFormat;
    p.bitsPerPixel = ctx->device.bitsPerPixel;
    return p;
}

// Writes the picture in the format of type; the status of the writer. What
// the pen pipeline and the raster's line queue still hold is drawn first,
// so the file shows every drawing call made before.
int write_picture(GlobalRecord *ctx, std::FILE *file, int type)
{
    qqstrk(ctx);
    qqFlushBuffer(memory_raster(ctx), 0);
    const RasterPicture picture = whole_picture(ctx);
    switch (type) {
    case kPng:
        return static_cast<int>(
            qqppng(ctx, file, nullptr, picture, ctx->raster.pngTransparency, 0, 0));
    default:
        return kWriteOk;
    }
}

bool has_writer(int type)
{
    return type == kPng || type == kVirt;
}

// The warning of a writer's status; a file error names the file when there
// is one.
void report_write_status(GlobalRecord *ctx, int status, const char *file_name)
{
    if (status == kWriteOk) return;
    if (status == kWriteFileError && file_name != nullptr)
        warnc1(ctx, 36, file_name);
    else if (status == kWriteFileError)
        warnin(ctx, 36);
    else if (status == kWriteNoMemory)
        warnin(ctx, 53);
    else
        qqerror(ctx, 126, "ZLIB error");
}

// expimg and the fixed-format exports: the file is made new under the
// file mode, written and closed; a failed close is a failed write.
void export_picture(GlobalRecord *ctx, const char *file_name, int type)
{
    if (!has_picture(ctx)) {
        warnin(ctx, 40);
        return;
    }
    if (!has_writer(type)) {
        warnin(ctx, 56);
        return;
    }
    if (file_name == nullptr) {
        warnc1(ctx, 2, "");
        return;
    }
    char name[257];
    copy_field(name, file_name);
    std::FILE *file = nullptr;
    const int naming = create_named_file(ctx, name, sizeof name, type != kRasterPs, &file);
    if (naming != 0) {
        warnin(ctx, naming);
        return;
    }
    const int status = write_picture(ctx, file, type);
    const bool closed = std::fclose(file) == 0;
    report_write_status(ctx, status == kWriteOk && !closed ? kWriteFileError : status, name);
}

} // namespace

bool raster_output_available(int deviceCode)
{
    return has_writer(deviceCode - 600);
}

bool qqrfil(GlobalRecord *ctx, std::FILE *file, const char *fileName, int type)
{
    if (type == kVirt || !has_picture(ctx)) return true;
    if (!has_writer(type)) {
        warnin(ctx, 56);
        return false;
    }
    const int status = write_picture(ctx, file, type);
    report_write_status(ctx, status, fileName);
    return status == kWriteOk;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void expimg(const char *file, const char *format)
{
    GlobalRecord *ctx = jqqlev(1, 3, "expimg");
    if (ctx == nullptr) return;
    static constexpr int kTypes[] = {1, 2, 9, 4, 5, 6, 7, 8};
    const int which = jqqind(ctx, "TIFF+IMAG+PDF +PNG +PPM +BMP +GIF +PS  ", 8, format);
    if (which == 0) return;
    export_picture(ctx, file, kTypes[which - 1]);
}

KAVRIX_API void rtiff(const char *file)
{
    if (GlobalRecord *ctx = jqqlev(1, 3, "rtiff")) export_picture(ctx, file, 1);
}

KAVRIX_API void rpng(const char *file)
{
    if (GlobalRecord *ctx = jqqlev(1, 3, "rpng")) export_picture(ctx, file, 4);
}

KAVRIX_API void rppm(const char *file)
{
    if (GlobalRecord *ctx = jqqlev(1, 3, "rppm")) export_picture(ctx, file, 5);
}

KAVRIX_API void rbmp(const char *file)
{
    if (GlobalRecord *ctx = jqqlev(1, 3, "rbmp")) export_picture(ctx, file, 6);
}

KAVRIX_API void rgif(const char *file)
{
    if (GlobalRecord *ctx = jqqlev(1, 3, "rgif")) export_picture(ctx, file, 7);
}

KAVRIX_API int rbfpng(char *buffer, int n)
{
    GlobalRecord *ctx = jqqlev(1, 3, "rbfpng");
    if (ctx == nullptr) return 0;
    if (!has_picture(ctx)) {
        warnin(ctx, 40);
        return 0;
    }
    if (n < 0 || (n > 0 && buffer == nullptr)) {
        warni1(ctx, 2, n);
        return 0;
    }
    qqstrk(ctx);
    qqFlushBuffer(memory_raster(ctx), 0);
    const long long result =
        qqppng(ctx, nullptr, reinterpret_cast<std::uint8_t *>(buffer), whole_picture(ctx),
               ctx->raster.pngTransparency, 1, static_cast<std::size_t>(n));
    if (result == 0) {
        qqerror(ctx, 125, "Buffer too small for PNG file");
        return 0;
    }
    if (result < 0) {
        report_write_status(ctx, static_cast<int>(result), nullptr);
        return 0;
    }
    return static_cast<int>(result);
}

KAVRIX_API void imgfmt(const char *format)
{
    GlobalRecord *ctx = jqqlev(0, 0, "imgfmt");
    if (ctx == nullptr) return;
    // The format is named by its first three characters ("RGBA" is RGB).
    char key[5] = {' ', ' ', ' ', ' ', '\0'};
    for (int i = 0; i < 3 && format != nullptr && format[i] != '\0'; ++i) key[i] = format[i];
    const int which = jqqind(ctx, "IND +RGB +BIL ", 3, key);
    if (which != 0) ctx->raster.rasterFormat = which - 1;
}

KAVRIX_API void bmpmod(int n, const char *unit, const char *key)
{
    GlobalRecord *ctx = jqqlev(0, 0, "bmpmod");
    if (ctx == nullptr || jqqind(ctx, "RESO", 1, key) == 0) return;
    const int which = jqqind(ctx, "METE+INCH", 2, unit);
    if (which == 1) ctx->raster.bmpResolution = n;
    // Pixels per inch to pixels per metre, rounded.
    else if (which == 2)
        ctx->raster.bmpResolution = trunc_to_int(n * 100.0 / 2.54);
}

KAVRIX_API void tifmod(int n, const char *unit, const char *key)
{
    GlobalRecord *ctx = jqqlev(0, 0, "tifmod");
    if (ctx == nullptr || jqqind(ctx, "RESO", 1, key) == 0) return;
    const int which = jqqind(ctx, "INCH+CM  ", 2, unit);
    if (which == 0) return;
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
    if (nx < 0 || ny < 0) {
        warni1(ctx, 2, std::min(nx, ny));
        return;
    }
    ctx->raster.tiffOrigin[0] = nx;
    ctx->raster.tiffOrigin[1] = ny;
}

KAVRIX_API void tifwin(int nx, int ny, int nw, int nh)
{
    GlobalRecord *ctx = chkini("tifwin");
    if (nx < 0 || ny < 0) {
        warni1(ctx, 2, std::min(nx, ny));
        return;
    }
    if (nw <= 0 || nh <= 0) {
        warni1(ctx, 2, std::min(nw, nh));
        return;
    }
    RasterFields &r = ctx->raster;
    r.tiffWindow[0] = nx;
    r.tiffWindow[1] = ny;
    r.tiffWindow[2] = nw;
    r.tiffWindow[3] = nh;
    r.tiffWindowSet = 1;
}

} // extern "C"
