// incfil: a file placed into the page rectangle of filbox (else the whole
// page). GKSLIN and CGM metafiles are replayed as vectors; BMP, GIF, PNG
// and TIFF pictures are decoded and painted through image mode, cut to the
// filwin window and scaled as filopt's SCAL option says.


#include "device/device.h"
#include "kavrix.h"
#include "raster/readers/file_checker.h"
#include "raster/image_mode.h"
#include "raster/images/image_store.h"
#include "raster/images/metafile_replay.h"
#include "raster/raster_internal.h"

using namespace kavrix;

namespace {

enum IncludeScaling { kScaleOff = 0, kScalePage = 1, kScaleView = 2 };

int device_pixel(double v, double scale)
{
    return static_cast<int>(v * scale + 0.5);
}

struct DevicePoint {
    int x, y;
};

// A point of the page in device pixels: turned on a portrait page.
DevicePoint device_point(const GlobalRecord *ctx, double x, double y)
{
    const double s = ctx->device.deviceScale;
    if (ctx->kernel.pageOrientation == 1)
        return {device_pixel(y, s), device_pixel(ctx->kernel.pageWidth - x, s)};
    return {device_pixel(x, s), device_pixel(y, s)};
}

// The store path of raster devices and screens: the picture is decoded,
// cut to the window and plotted at its own size, over the view or over
// the rectangle.
int paint_stored_picture(GlobalRecord *ctx, const char *file, FileKind kind,
                         const ReplayBox &box, DevicePoint corner, bool &windowOutside)
{
    const DeviceFields &d = ctx->device;
    const RasterFields &r = ctx->raster;
    int status = read_picture_kind(ctx, file, kind, {0, d.windowWidth, d.windowHeight, 0, 0});
    if (status == kReadOk && r.includeWindowSet == 1) {
        status = qqpiwin(ctx, r.includeWindow[0], r.includeWindow[1], r.includeWindow[2],
                         r.includeWindow[3]);
        windowOutside = status == kReadBadFormat;
    }
    if (status != kReadOk || ctx->raster.imageStore == nullptr) {
        free_image_store(ctx);
        return status;
    }
    const ImageStore &store = *ctx->raster.imageStore;
    const double s = d.deviceScale;
    switch (d.includeScaling) {
    case kScaleView: return qqpiscl(ctx, d.deviceCode, d.windowWidth, d.windowHeight, 0, 0);
    case kScalePage:
        if (ctx->kernel.pageOrientation == 1)
            return qqpiscl(ctx, d.deviceCode, device_pixel(box.h, s), device_pixel(box.w, s),
                           corner.x, corner.y);
        return qqpiscl(ctx, d.deviceCode, device_pixel(box.w, s), device_pixel(box.h, s),
                       corner.x, corner.y);
    default: // at its own size, from the rectangle's corner as on the direct path
        return qqpiscl(ctx, d.deviceCode, store.pixelWidth, store.pixelHeight, corner.x,
                       corner.y);
    }
}

// The direct path: rows go straight to the page raster (or the temporary
// raster of a PostScript or PDF page, which is then cut to the window).
int paint_direct_picture(GlobalRecord *ctx, const char *file, FileKind kind, DevicePoint corner,
                         bool &windowOutside)
{
    DeviceFields &d = ctx->device;
    const RasterFields &r = ctx->raster;
    const int status = read_picture_kind(
        ctx, file, kind, {d.deviceCode, d.windowWidth, d.windowHeight, corner.x, corner.y});
    if (status != kReadOk || r.includeWindowSet != 1 || !is_page_image_device(d.deviceCode))
        return status;
    const int *win = r.includeWindow;
    if (qqvwin(ctx, win[0], win[1], win[2], win[3]) != 0) {
        windowOutside = true;
        return kReadBadFormat;
    }
    d.windowWidth = win[2];
    d.windowHeight = win[3];
    return kReadOk;
}

// Image mode sized and placed for the picture: on PostScript and PDF it
// makes a raster of the picture's size and embeds it into the rectangle.
struct SavedImageFields {
    int pixelFormat, imageBoxSet, imageBox[4], imageSizeSet, imageSize[2];
};

SavedImageFields save_image_fields(const RasterFields &r)
{
    return {r.pixelFormat,
            r.imageBoxSet,
            {r.imageBox[0], r.imageBox[1], r.imageBox[2], r.imageBox[3]},
            r.imageSizeSet,
            {r.imageSize[0], r.imageSize[1]}};
}

void restore_image_fields(RasterFields &r, const SavedImageFields &saved)
{
    r.pixelFormat = saved.pixelFormat;
    r.imageBoxSet = saved.imageBoxSet;
    for (int i = 0; i < 4; ++i) r.imageBox[i] = saved.imageBox[i];
    r.imageSizeSet = saved.imageSizeSet;
    r.imageSize[0] = saved.imageSize[0];
    r.imageSize[1] = saved.imageSize[1];
}

void report_include_status(GlobalRecord *ctx, int status, bool windowOutside)
{
    copy_field(ctx->kernel.routineName, "incfil");
    if (windowOutside)
        qqerror(ctx, 123, "clipping window is outside of image");
    else
        report_image_status(ctx, status);
}

// qqincfil: paints a picture file of a picture kind into the rectangle;
// the reader's status (reported here).
int include_picture(GlobalRecord *ctx, const char *file, FileKind kind, const ReplayBox &box,
             int pictureWidth, int pictureHeight)
{
    RasterFields &r = ctx->raster;
    const SavedImageFields saved = save_image_fields(r);
    r.pixelFormat = 1;
    store_rectangle(r.imageBox, r.imageBoxSet, static_cast<int>(box.x), static_cast<int>(box.y),
                    static_cast<int>(box.w), static_cast<int>(box.h));
    r.imageSize[0] = pictureWidth;
    r.imageSize[1] = pictureHeight;
    r.imageSizeSet = 1;
    const int code = ctx->device.deviceCode;
    const bool page_image = is_page_image_device(code);
    const DevicePoint corner = page_image ? DevicePoint{0, 0} : device_point(ctx, box.x, box.y);
    if (!open_image_mode(ctx)) {
        restore_image_fields(r, saved);
        return kReadNoMemory;
    }
    const bool stored = !page_image && (ctx->device.includeScaling != kScaleOff ||
                                        r.includeWindowSet == 1);
    bool window_outside = false;
    const int status = stored ? paint_stored_picture(ctx, file, kind, box, corner, window_outside)
                              : paint_direct_picture(ctx, file, kind, corner, window_outside);
    if (status != kReadOk) report_include_status(ctx, status, window_outside);
    close_image_mode(ctx);
    restore_image_fields(r, saved);
    return status;
}

} // namespace

namespace kavrix {

void include_file(GlobalRecord *ctx, const char *cfil, int frameThickness)
{
    int pw = 0, ph = 0;
    const FileKind kind = qqchkfil(ctx, cfil, pw, ph);
    if (kind == FileKind::CannotOpen) {
        warnc1(ctx, 36, cfil != nullptr ? cfil : "");
        return;
    }
    const bool picture = is_picture_kind(kind);
    if (!picture && kind != FileKind::Gkslin && kind != FileKind::Cgm) {
        warnin(ctx, 56);
        return;
    }
    const DeviceFields &d = ctx->device;
    if (picture && !takes_images(d.deviceCode)) {
        warnin(ctx, 40);
        return;
    }
    const RasterFields &r = ctx->raster;
    const KernelFields &k = ctx->kernel;
    const ReplayBox box = r.includeBoxSet == 1
                              ? ReplayBox{double(r.includeBox[0]), double(r.includeBox[1]),
                                          double(r.includeBox[2]), double(r.includeBox[3])}
                              : ReplayBox{0, 0, k.pageWidth + 1.0, k.pageHeight + 1.0};
    if (kind == FileKind::Gkslin || kind == FileKind::Cgm) {
        const int status =
            kind == FileKind::Gkslin ? qqincgks(ctx, cfil, box) : qqinccgm(ctx, cfil, box);
        if (status == kReplayCannotOpen) {
            warnc1(ctx, 36, cfil);
            return;
        }
        if (status == kReplayIncomplete) {
            qqerror(ctx, kind == FileKind::Gkslin ? 122 : 194,
                    kind == FileKind::Gkslin ? "The GKSLIN file is not complete!"
                                             : "Unexpected end of CGM file");
            return;
        }
    } else {
        (void)include_picture(ctx, cfil, kind, box, pw, ph);
    }
    // VIEW scaling covers the whole picture of raster devices and screens:
    // a frame around the rectangle would stand in it.
    if (frameThickness == 0) return;
    if (picture && d.includeScaling == kScaleView && !is_page_image_device(d.deviceCode)) return;
    dframe(ctx, static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.w),
           static_cast<int>(box.h), frameThickness, 0.0);
}

} // namespace kavrix

extern "C" {

KAVRIX_API void incfil(const char *cfil)
{
    GlobalRecord *ctx = jqqlev(1, 3, "incfil");
    if (ctx == nullptr) return;
    include_file(ctx, cfil, ctx->axes.frameThickness);
}

} // extern "C"
