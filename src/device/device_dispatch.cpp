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

namespace {

using PointConversion = DevicePoint (*)(const GlobalRecord *ctx, double x, double y, double s);

DevicePoint hpgl_point(const GlobalRecord *ctx, double x, double y, double s)
{
    const DevicePoint p = metafile_point(ctx, x, y, s);
    return {rounded(p.x), rounded(p.y)};
}

// The conversion of a device code's points; null for codes without one.
PointConversion device_conversion(int code)
{
    if (code == kOpenGlDevice) return svg_point;
    if (code <= 80 || is_raster_device(code) || code == 221 || code == 231 || code == kJavaDevice)
        return screen_point;
    if (code == kGkslinDevice || code == 211 || code == 802) return metafile_point;
    if (code == 401) return hpgl_point;
    if (is_hpgl_device(code)) return plotter_point;
    if ((code >= 501 && code <= 504) || code == 511) return postscript_point;
    if (code == 801) return svg_point;
    return nullptr;
}

// The pixel that xjdraw hands the memory raster for a device coordinate v:
// trunc_to_int of the rounded value, whose second rounding moves negative
// values up by one. Within +-2^30 this needs none of the clamps.
int raster_pixel(double v)
{
    constexpr double kPlainRange = 1073741824.0;
    const double shifted = v + 0.5;
    if (!(shifted > -kPlainRange && shifted < kPlainRange)) return trunc_to_int(rounded(v));
    const int whole = static_cast<int>(shifted);
    return whole < 0 ? whole + 1 : whole;
}

// The memory raster takes whole pixels, made as xjdraw makes them. n is at
// most kPolylineCapacity.
void send_raster_polyline(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    const double s = ctx->device.deviceScale;
    int px[kPolylineCapacity], py[kPolylineCapacity];
    for (int i = 0; i < n; ++i) {
        const DevicePoint p = svg_point(ctx, xs[i], ys[i], s);
        px[i] = raster_pixel(p.x);
        py[i] = raster_pixel(p.y);
    }
    qqvdrw_polyline(ctx, px, py, n);
}

template <class Convert>
void convert_points(const GlobalRecord *ctx, Convert convert, const double *xs, const double *ys,
                    int n, double *dx, double *dy)
{
    const double s = ctx->device.deviceScale;
    for (int i = 0; i < n; ++i) {
        const DevicePoint p = convert(ctx, xs[i], ys[i], s);
        dx[i] = p.x;
        dy[i] = p.y;
    }
}

// n is at most kPolylineCapacity. PostScript and PDF, the formats of dense
// plots, get their conversion inlined.
void send_writer_polyline(GlobalRecord *ctx, const VectorWriter &writer, PointConversion convert,
                          const double *xs, const double *ys, int n)
{
    double dx[kPolylineCapacity], dy[kPolylineCapacity];
    const auto postscript = [](const GlobalRecord *c, double x, double y, double s) {
        return postscript_point(c, x, y, s);
    };
    if (convert == postscript_point)
        convert_points(ctx, postscript, xs, ys, n, dx, dy);
    else
        convert_points(ctx, convert, xs, ys, n, dx, dy);
    writer.polyline(ctx, dx, dy, n);
}

} // namespace

// The device point of a plot point as xjdraw converts it for the device.
bool convert_to_device(const GlobalRecord *ctx, double x, double y, double &dx, double &dy)
{
    const PointConversion convert = device_conversion(ctx->device.deviceCode);
    if (convert == nullptr) return false;
    const DevicePoint p = convert(ctx, x, y, ctx->device.deviceScale);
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

void xjdraw_polyline(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    DeviceFields &d = ctx->device;
    if (n < 1) return;
    const int code = d.deviceCode;
    const PointConversion convert = device_conversion(code);
    const bool fast = d.fastPathsOff == 0 && convert != nullptr && n <= kPolylineCapacity;
    if (fast && is_raster_device(code)) {
        d.vectorCount += n - 1;
        send_raster_polyline(ctx, xs, ys, n);
        return;
    }
    const VectorWriter *writer = is_screen_device(code) ? nullptr : active_writer(ctx);
    if (fast && writer != nullptr && writer->polyline != nullptr) {
        d.vectorCount += n - 1;
        send_writer_polyline(ctx, *writer, convert, xs, ys, n);
        return;
    }
    xjdraw(ctx, xs[0], ys[0], 3);
    for (int i = 1; i < n; ++i) xjdraw(ctx, xs[i], ys[i], 2);
}

void send_line_attribute(GlobalRecord *ctx, LineAttribute which, double value)
{
    const VectorWriter *writer = active_writer(ctx);
    if (writer == nullptr || writer->line_attribute == nullptr) return;
    writer->line_attribute(ctx, which, value);
}

} // namespace kavrix
