// xjdraw: the one place where a pen move or draw in plot units becomes an
// operation of the selected device. The point is scaled by deviceScale and,
// on a turned page (pageOrientation 1), its axes are exchanged as each device
// needs; "rounded" below means trunc(v + 0.5). Every draw counts one vector,
// also on devices that ignore it.

#include <algorithm>

#include "device/devices.h"
#include "device/postscript/postscript.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

double rounded(double v) { return static_cast<double>(trunc_to_int(v)); }

struct DevicePoint {
    double x, y;
};

// SVG: Y down from the top, unrounded.
DevicePoint svg_point(const GlobalRecord *ctx, double x, double y, double s)
{
    if (ctx->kernel.pageOrientation == 1) return {y * s, (ctx->kernel.pageWidth - x) * s};
    return {x * s, y * s};
}

// Screens, raster devices, metafiles and Java: the same, rounded.
DevicePoint screen_point(const GlobalRecord *ctx, double x, double y, double s)
{
    const DevicePoint p = svg_point(ctx, x, y, s);
    return {rounded(p.x), rounded(p.y)};
}

// GKSLIN, CGM and IPE: Y up from the bottom.
DevicePoint metafile_point(const GlobalRecord *ctx, double x, double y, double s)
{
    if (ctx->kernel.pageOrientation == 1) return {y * s, x * s};
    return {x * s, (ctx->kernel.pageHeight - y) * s};
}

// The plotter page of HPA4 to HPA1 is always landscape: an upright page is
// turned whatever pageOrientation says.
DevicePoint plotter_point(const GlobalRecord *ctx, double x, double y, double s)
{
    const KernelFields &k = ctx->kernel;
    if (k.pageWidth > k.pageHeight) return {rounded(x * s), rounded((k.pageHeight - y) * s)};
    return {rounded((k.pageHeight - y) * s), rounded((k.pageWidth - x) * s)};
}

DevicePoint postscript_point(const GlobalRecord *ctx, double x, double y, double s)
{
    const KernelFields &k = ctx->kernel;
    if (k.pageWidth > k.pageHeight && k.pageOrientation != 2) return {y * s, x * s};
    return {x * s, (k.pageHeight - y) * s};
}

} // namespace

void y_down_point(const GlobalRecord *ctx, double x, double y, double &dx, double &dy)
{
    const DevicePoint p = svg_point(ctx, x, y, ctx->device.deviceScale);
    dx = p.x;
    dy = p.y;
}

// The device point of a plot point as xjdraw converts it for the device.
bool convert_to_device(const GlobalRecord *ctx, double x, double y, double &dx, double &dy)
{
    const int code = ctx->device.deviceCode;
    const double s = ctx->device.deviceScale;
    DevicePoint p;
    if (code == kOpenGlDevice) p = svg_point(ctx, x, y, s);
    else if (code <= 80 || is_raster_device(code) || code == 221 || code == 231 ||
             code == kJavaDevice)
        p = screen_point(ctx, x, y, s);
    else if (code == kGkslinDevice || code == 211 || code == 802) p = metafile_point(ctx, x, y, s);
    else if (code == 401) {
        p = metafile_point(ctx, x, y, s);
        p = {rounded(p.x), rounded(p.y)};
    } else if (is_hpgl_device(code)) p = plotter_point(ctx, x, y, s);
    else if ((code >= 501 && code <= 504) || code == 511) p = postscript_point(ctx, x, y, s);
    else if (code == 801) p = svg_point(ctx, x, y, s);
    else return false;
    dx = p.x;
    dy = p.y;
    return true;
}

bool send_pixel_clip(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int inset,
                     int mode)
{
    const int code = ctx->device.deviceCode;
    if (code > 100 && !is_raster_device(code)) return false;
    const double s = ctx->device.deviceScale;
    const DevicePoint a = screen_point(ctx, x1 - inset, y1 - inset, s);
    const DevicePoint b = screen_point(ctx, x2 + inset, y2 + inset, s);
    // A turned page runs one axis backwards: the rectangle is kept as its
    // smallest and largest pixels, so the inset always shrinks it.
    const int left = trunc_to_int(std::min(a.x, b.x)) + inset;
    const int top = trunc_to_int(std::min(a.y, b.y)) + inset;
    const int right = trunc_to_int(std::max(a.x, b.x)) - inset;
    const int bottom = trunc_to_int(std::max(a.y, b.y)) - inset;
    qqwext(ctx, kScreenClipXmin, left);
    qqwext(ctx, kScreenClipYmin, top);
    qqwext(ctx, kScreenClipXmax, right);
    qqwext(ctx, kScreenClipYmax, bottom);
    qqwext(ctx, kScreenClipMode, mode);
    return true;
}

void qqhwclp(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int mode)
{
    if (send_pixel_clip(ctx, x1, y1, x2, y2, 0, mode)) return;
    const int code = ctx->device.deviceCode;
    const bool postscript = is_postscript_device(code);
    if ((!postscript && code != kPdfDevice) || active_writer(ctx) == nullptr) return;
    qqstrk(ctx); // lines drawn so far keep the clip they were drawn in
    if (postscript) {
        clip_postscript(ctx, x1, y1, x2, y2, mode);
        return;
    }
    // PDF takes the corners as pen operations 16 and 17 and clips with 18:
    // a first coordinate of 0 sets the clip, 1 removes it.
    if (mode == 0) {
        xjdraw(ctx, x1, y1, 16);
        xjdraw(ctx, x2, y2, 17);
        xjdraw(ctx, 0, 0, 18);
        return;
    }
    const double one = 1.0 / ctx->device.deviceScale;
    xjdraw(ctx, one, one, 18);
}

void xjdraw(GlobalRecord *ctx, double x, double y, int mode)
{
    DeviceFields &d = ctx->device;
    if (mode == 2) ++d.vectorCount;
    const bool screen = is_screen_device(d.deviceCode);
    if (d.deviceCode == kOpenGlDevice) {
        // OpenGL windows take each drawn segment in unrounded pixels.
        double dx = 0, dy = 0;
        if ((mode != 2 && mode != 3) || !convert_to_device(ctx, x, y, dx, dy)) return;
        if (mode == 2) qqgllin(ctx, d.glLastX, d.glLastY, dx, dy);
        d.glLastX = dx;
        d.glLastY = dy;
        return;
    }
    if (screen || is_raster_device(d.deviceCode)) {
        // The raster and the screens queue whole pixels; they know only
        // moves and draws.
        double dx = 0, dy = 0;
        if ((mode == 2 || mode == 3) && convert_to_device(ctx, x, y, dx, dy))
            (screen ? qqwdrw : qqvdrw)(ctx, trunc_to_int(dx), trunc_to_int(dy), mode);
        return;
    }
    const VectorWriter *writer = active_writer(ctx);
    if (writer == nullptr) return;
    double dx = 0, dy = 0;
    if (convert_to_device(ctx, x, y, dx, dy)) writer->draw(ctx, dx, dy, mode);
}

void send_line_attribute(GlobalRecord *ctx, LineAttribute which, double value)
{
    const VectorWriter *writer = active_writer(ctx);
    if (writer == nullptr || writer->line_attribute == nullptr) return;
    writer->line_attribute(ctx, which, value);
}

} // namespace kavrix
