// Raster file output: the writing of the picture at the end of a raster
// plot (qqrfil) through the writer of its format, and the export of the
// current picture to a named file in any format or as a PNG file into a
// caller's buffer.

#include <algorithm>
#include <cstring>

#include "device/devices.h"
#include "kavrix.h"
#include "raster/raster_internal.h"
#include "raster/writers/raster_writer.h"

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

// The writer of each format type; VIRT writes nothing.
constexpr RasterWriter kWriters[] = {
    nullptr, qqptif, write_picture_file, nullptr, write_png_file, qqpppm, qqpbmp, qqpgif,
    qqpps,   qqppdf,
};

RasterWriter writer_of(int type)
{
    return type >= 1 && type <= kRasterPdf ? kWriters[type] : nullptr;
}

// The longest name of an exported file.
constexpr std::size_t kMaxExportName = 256;

// Where the picture of the plot lies: the memory raster of a raster device
// or the current window of a screen.
enum class PictureSource { None, Raster, Window };

PictureSource picture_source(GlobalRecord *ctx)
{
    const int device = ctx->device.deviceCode;
    if (device >= 601 && device <= 700 && memory_raster(ctx) != nullptr)
        return PictureSource::Raster;
    if (is_screen_device(device) && memory_raster(ctx) == nullptr &&
        ctx->screen.screenState != nullptr)
        return PictureSource::Window;
    return PictureSource::None;
}

// A screen window's picture held in image mode while it is read or loaded:
// started for the time of the call when it is not on already, so that the
// reads see the bitmap in memory and a load is shown when it ends.
class WindowImageMode {
public:
    explicit WindowImageMode(GlobalRecord *ctx) : ctx_(ctx), own_(ctx->raster.imageModeOn != 1)
    {
        if (own_) {
            started_ = qqwimg(ctx, 0) == 0;
            return;
        }
        // Already on: what the screen's polyline batch holds still goes in.
        qqFlushBuffer(ctx->screen.screenState, 1);
        started_ = true;
    }
    ~WindowImageMode()
    {
        if (own_ && started_) (void)qqwimg(ctx_, 1);
    }
    WindowImageMode(const WindowImageMode &) = delete;
    WindowImageMode &operator=(const WindowImageMode &) = delete;

    bool ok() const { return started_; }

private:
    GlobalRecord *ctx_;
    bool own_;
    bool started_ = false;
};

// Runs write once the picture is complete and readable: what the pen
// pipeline and the line queues hold is drawn first, so the output shows
// every drawing call made before, and a window is in image mode for the
// call. A window that cannot enter image mode gives kWriteNoMemory.
template <typename Write> long long on_ready_picture(GlobalRecord *ctx, Write write)
{
    qqstrk(ctx);
    if (picture_source(ctx) == PictureSource::Raster) {
        qqFlushBuffer(memory_raster(ctx), 0);
        return write();
    }
    WindowImageMode image_mode(ctx);
    if (!image_mode.ok()) return kWriteNoMemory;
    return write();
}

// The status of the window's picture file as the writers give it.
int window_picture_status(int status)
{
    if (status == 0) return kWriteOk;
    return status == 2 ? kWriteNoMemory : kWriteFileError;
}

// The picture as the writers see it: the whole raster or window, the
// record's colour table and format.
RasterPicture whole_picture(GlobalRecord *ctx)
{
    RasterPicture p{};
    p.deviceCode = ctx->device.deviceCode;
    if (const ScreenState *s = memory_raster(ctx)) {
        p.width = s->pictureWidth;
        p.height = s->pictureHeight;
    } else {
        p.width = ctx->device.windowWidth;
        p.height = ctx->device.windowHeight;
    }
    p.colourTable = ctx->raster.colourTable;
    p.rasterFormat = ctx->raster.rasterFormat;
    p.bitsPerPixel = ctx->device.bitsPerPixel;
    return p;
}

// The part of the picture that files receive: the export window of imgclp
// where it meets the raster, else the whole picture.
RasterPicture exported_picture(GlobalRecord *ctx)
{
    RasterPicture p = whole_picture(ctx);
    const RasterFields &r = ctx->raster;
    if (r.exportWindowSet != 1) return p;
    const long long x1 = std::max<long long>(r.exportWindow[0], 0);
    const long long y1 = std::max<long long>(r.exportWindow[1], 0);
    const long long x2 =
        std::min<long long>(static_cast<long long>(r.exportWindow[0]) + r.exportWindow[2], p.width);
    const long long y2 = std::min<long long>(
        static_cast<long long>(r.exportWindow[1]) + r.exportWindow[3], p.height);
    if (x1 >= x2 || y1 >= y2) return p;
    p.x = static_cast<int>(x1);
    p.y = static_cast<int>(y1);
    p.width = static_cast<int>(x2 - x1);
    p.height = static_cast<int>(y2 - y1);
    return p;
}

// Writes the picture in the format of type; the status of the writer. A
// window's own picture format is written by the screen driver, of the
// whole window.
int write_picture(GlobalRecord *ctx, std::FILE *file, int type)
{
    const bool window_file = type == kImag && picture_source(ctx) == PictureSource::Window;
    return static_cast<int>(on_ready_picture(ctx, [&]() -> long long {
        if (window_file) {
            int status = 0;
            qqwfil(ctx, file, nullptr, 0, status);
            return window_picture_status(status);
        }
        return write_picture_to_file(ctx, file, writer_of(type), exported_picture(ctx),
                                     raster_settings(ctx));
    }));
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
    else if (status == kWriteTooLarge)
        qqerror(ctx, 156, "Picture too large for the file format");
    else
        qqerror(ctx, 126, "ZLIB error");
}

// expimg and the fixed-format exports: the file is made new under the file
// mode, written and closed; a failed close is a failed write, and a file
// that does not hold the whole picture is removed.
void export_picture(GlobalRecord *ctx, const char *file_name, int type)
{
    if (picture_source(ctx) == PictureSource::None) {
        warnin(ctx, 40);
        return;
    }
    if (file_name == nullptr) {
        warnc1(ctx, 2, "");
        return;
    }
    if (std::strlen(file_name) > kMaxExportName) {
        warnc1(ctx, 37, file_name);
        return;
    }
    char name[kMaxExportName + 1];
    copy_field(name, file_name);
    NewFile file;
    const int naming = create_named_file(ctx, name, sizeof name, type != kRasterPs, file);
    if (naming != 0) {
        if (naming == 36 || naming == 37)
            warnc1(ctx, naming, name);
        else
            warnin(ctx, naming);
        return;
    }
    int status = write_picture(ctx, file.file, type);
    const bool placed = finish_new_file(name, file, status == kWriteOk) == 0;
    if (status == kWriteOk && !placed) status = kWriteFileError;
    report_write_status(ctx, status, name);
}

} // namespace

bool raster_output_available(int deviceCode)
{
    return deviceCode >= 601 && deviceCode <= 607;
}

bool qqrfil(GlobalRecord *ctx, std::FILE *file, const char *fileName, int type)
{
    if (type == kVirt || picture_source(ctx) == PictureSource::None) return true;
    if (writer_of(type) == nullptr) {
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

// The library's own picture file of the whole picture (with imgclp, of its
// export window).
KAVRIX_API void rimage(const char *file)
{
    if (GlobalRecord *ctx = jqqlev(1, 3, "rimage")) export_picture(ctx, file, kImag);
}

// Loads a picture file into the raster from its top left corner.
KAVRIX_API void wimage(const char *file)
{
    GlobalRecord *ctx = jqqlev(1, 3, "wimage");
    if (ctx == nullptr) return;
    const PictureSource source = picture_source(ctx);
    if (source == PictureSource::None) {
        warnin(ctx, 40);
        return;
    }
    if (file == nullptr) {
        warnc1(ctx, 2, "");
        return;
    }
    qqstrk(ctx);
    int status = 0;
    if (source == PictureSource::Raster) {
        qqvfil(ctx, nullptr, file, 1, status);
        static const int kWarnings[] = {0, 36, 53, 56, 40};
        if (status > 0 && status <= 4) warnin(ctx, kWarnings[status]);
        return;
    }
    {
        WindowImageMode image_mode(ctx);
        if (!image_mode.ok()) {
            warnin(ctx, 51);
            return;
        }
        qqwfil(ctx, nullptr, file, 1, status);
    }
    static const int kWindowWarnings[] = {0, 36, 51, 56, 40};
    if (status > 0 && status <= 4) warnin(ctx, kWindowWarnings[status]);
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
    if (picture_source(ctx) == PictureSource::None) {
        warnin(ctx, 40);
        return 0;
    }
    if (n < 0 || (n > 0 && buffer == nullptr)) {
        warni1(ctx, 2, n);
        return 0;
    }
    // The whole picture: the export window is for files only.
    const long long result = on_ready_picture(ctx, [&] {
        return qqppng(ctx, nullptr, reinterpret_cast<std::uint8_t *>(buffer), whole_picture(ctx),
                      ctx->raster.pngTransparency, 1, static_cast<std::size_t>(n));
    });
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

} // extern "C"
