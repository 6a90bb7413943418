// Line attributes: width, cap, join and miter limit of lines, screen line
// smoothing, device against emulated wide lines, and the line style and
// colour cycles of curves.
//
// A negative lineWidth -n records that the device draws the width n itself,
// so the pen pipeline strokes single lines. Widths in device units are
// truncated toward zero; where 0.5 is added first they are rounded.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "kernel/parameters.h"

namespace kavrix {

namespace {

enum class DeviceGroup { Screen, Raster, PostScript, Pdf, Wmf, Emf, Svg, Ipe, Other };

DeviceGroup device_group(int device)
{
    if (device <= 100) return DeviceGroup::Screen;
    if (device >= 601 && device <= 700) return DeviceGroup::Raster;
    if (device == 511) return DeviceGroup::Pdf;
    if (device >= 501 && device <= 600) return DeviceGroup::PostScript;
    if (device == 221) return DeviceGroup::Wmf;
    if (device == 231) return DeviceGroup::Emf;
    if (device == 801) return DeviceGroup::Svg;
    if (device == 802) return DeviceGroup::Ipe;
    return DeviceGroup::Other;
}


// The width of IPE strokes for one plot unit: 0.25 mm.
double ipe_unit_width(const GlobalRecord *ctx)
{
    return 2.5 * ctx->device.deviceScale / ctx->kernel.unitFactor;
}

// The record side of a real width x, with nominal the stored width (n for
// linwid, the rounded x for penwid) and real true for penwid.
void apply_line_width(GlobalRecord *ctx, double x, int nominal, bool real)
{
    KernelFields &k = ctx->kernel;
    const DeviceFields &d = ctx->device;
    const double ds = d.deviceScale;
    const bool device_widths = k.hwLineMode == 1;
    qqstrk(ctx); // lines drawn so far keep their width
    k.lineWidth = nominal;
    switch (device_group(d.deviceCode)) {
    case DeviceGroup::Screen:
    case DeviceGroup::Raster: {
        // The screen driver's pen is whole pixels wide.
        int pixels = 1;
        if (device_widths && d.windowSystem != 0) {
            pixels = truncate_to_int(x * ds + 0.5);
            if (pixels < 1) pixels = 1;
            k.lineWidth = -nominal;
        }
        qqwext(ctx, kScreenPenWidth, pixels);
        break;
    }
    case DeviceGroup::PostScript:
    case DeviceGroup::Pdf: {
        // Units of 0.05 mm on paper: a line of n plot units is 2n wide, never
        // thinner than 0.25 mm; emulated wide lines are stroked that thin.
        double w = 5.0;
        if (device_widths) {
            if (!real) w = std::fmax(2.0 * nominal, 5.0);
            else w = x < 0.99 ? 5.0 * x : std::fmax(2.0 * x, 5.0);
            k.lineWidth = -nominal;
        }
        send_line_attribute(ctx, LineAttribute::Width, w * k.scalingFactor);
        if (k.lineJoin == 0) send_line_attribute(ctx, LineAttribute::MiterLimit, k.miterLimit);
        break;
    }
    case DeviceGroup::Svg:
        // Stroke widths are pixels: the width in plot units is scaled like
        // every coordinate, and never falls below the one-pixel hairline.
        k.vectorStrokeWidth = device_widths ? std::fmax(1.0, x * ds) : 1.0;
        if (device_widths) k.lineWidth = -nominal;
        qqsvg2(ctx, k.vectorStrokeWidth, k.vectorStrokeWidth, 6);
        break;
    case DeviceGroup::Wmf:
        if (real) {
            if (x < 0.99 && device_widths) k.deviceLineWidth = truncate_to_int(2.5 * x * ds);
            else if (!device_widths || x < 3) k.deviceLineWidth = truncate_to_int(2.5 * ds);
            else k.deviceLineWidth = truncate_to_int(x * ds);
        } else {
            k.deviceLineWidth = (nominal > 2 && device_widths) ? truncate_to_int(nominal * ds)
                                                               : truncate_to_int(2.5 * ds);
        }
        if (device_widths) k.lineWidth = -nominal;
        qqsclr(ctx, d.currentColour); // a new pen of the new width
        break;
    case DeviceGroup::Emf:
        if (!device_widths || d.windowSystem == 0) {
            k.deviceLineWidth = 1;
        } else {
            k.deviceLineWidth = real ? trunc_to_int(nominal * ds) : truncate_to_int(nominal * ds);
            if (k.deviceLineWidth < 1) k.deviceLineWidth = 1;
            k.lineWidth = -nominal;
        }
        // The pen is made anew also for width 1, so that an emulated wide
        // line is not outlined with the wide pen of before.
        qqsclr(ctx, d.currentColour);
        break;
    case DeviceGroup::Ipe: {
        qqipe2(ctx, 0, 0, 9); // the pending path keeps the width it was drawn with
        const double unit = ipe_unit_width(ctx);
        if (real && std::fabs(x - 1) < 0.001) {
            k.vectorStrokeWidth = unit;
            k.lineWidth = 1;
            break;
        }
        if (!device_widths || (!real && nominal == 1)) k.vectorStrokeWidth = unit;
        else if (real && x < 0.99) k.vectorStrokeWidth = unit * x;
        else k.vectorStrokeWidth = std::fmax(unit, x * ds);
        k.lineWidth = -nominal;
        break;
    }
    case DeviceGroup::Other: break;
    }
}

// Screens, rasters and Windows metafiles make a new pen for a new cap or join.
bool has_native_pen(const GlobalRecord *ctx)
{
    const DeviceGroup g = device_group(ctx->device.deviceCode);
    return g == DeviceGroup::Screen || g == DeviceGroup::Raster || g == DeviceGroup::Wmf ||
           g == DeviceGroup::Emf;
}

// After a change of mode, cap or join the device's pen is made again: the
// screen driver (which also draws the memory raster) takes the cap and the
// join as its options 27 and 28, and a width drawn by the device is set
// again.
void renew_device_line_width(GlobalRecord *ctx)
{
    const KernelFields &k = ctx->kernel;
    if (has_native_pen(ctx) && ctx->device.windowSystem != 0) {
        qqwext(ctx, kScreenPenCap, k.lineCap);
        qqwext(ctx, kScreenPenJoin, k.lineJoin);
    }
    if (k.lineWidth < 0) set_line_width(ctx, -k.lineWidth);
}

// The cap or join of the record goes to the device: a new pen where it has
// one, operators where its writer takes line attributes (PostScript, PDF). A
// miter join also gets the miter limit again.
void send_cap_or_join(GlobalRecord *ctx, LineAttribute which)
{
    const KernelFields &k = ctx->kernel;
    if (has_native_pen(ctx)) renew_device_line_width(ctx);
    send_line_attribute(ctx, which, which == LineAttribute::Cap ? k.lineCap : k.lineJoin);
    if (which == LineAttribute::Join && k.lineJoin == 0)
        send_line_attribute(ctx, LineAttribute::MiterLimit, k.miterLimit);
}

} // namespace

void set_line_width(GlobalRecord *ctx, int n) { apply_line_width(ctx, n, n, false); }

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void linwid(int n)
{
    GlobalRecord *ctx = jqqlev(1, 3, "linwid");
    if (ctx == nullptr) return;
    if (n < 1 || n > 32000) {
        warnin(ctx, 2);
        return;
    }
    set_line_width(ctx, n);
}

KAVRIX_API void penwid(double x)
{
    GlobalRecord *ctx = jqqlev(1, 3, "penwid");
    if (ctx == nullptr || check_finite(ctx, x) != 0) return;
    if (!(x > 0 && x <= 32000)) {
        warnin(ctx, 2);
        return;
    }
    const int rounded = nintqq(x);
    apply_line_width(ctx, x, rounded < 1 ? 1 : rounded, true);
}

KAVRIX_API void lncap(const char *name)
{
    GlobalRecord *ctx = jqqlev(1, 3, "lncap");
    if (ctx == nullptr) return;
    qqstrk(ctx);
    const int k = jqqind(ctx, "CUT +ROUN+LONG", 3, name);
    if (k != 0) ctx->kernel.lineCap = k - 1;
    send_cap_or_join(ctx, LineAttribute::Cap);
}

KAVRIX_API void lnjoin(const char *name)
{
    GlobalRecord *ctx = jqqlev(1, 3, "lnjoin");
    if (ctx == nullptr) return;
    qqstrk(ctx);
    const int k = jqqind(ctx, "SHAR+ROUN+TRUN", 3, name);
    if (k != 0) ctx->kernel.lineJoin = k - 1;
    send_cap_or_join(ctx, LineAttribute::Join);
}

KAVRIX_API void lnmlt(double x)
{
    GlobalRecord *ctx = jqqlev(1, 3, "lnmlt");
    if (ctx == nullptr || check_finite(ctx, x) != 0) return;
    if (x < 1.0) {
        warnin(ctx, 2);
        return;
    }
    qqstrk(ctx);
    // The limit is a ratio of lengths: PostScript and PDF take it as it is.
    send_line_attribute(ctx, LineAttribute::MiterLimit, x);
    ctx->kernel.miterLimit = x;
}

KAVRIX_API void linmod(const char *mode, const char *item)
{
    GlobalRecord *ctx = jqqlev(1, 3, "linmod");
    if (ctx == nullptr) return;
    if (jqqind(ctx, "SMOO", 1, item) == 0) return;
    const int on = jqqind(ctx, "OFF +ON  ", 2, mode);
    if (on != 0) qqwext(ctx, kScreenLineSmoothing, on);
}

KAVRIX_API void hwmode(const char *mode, const char *item)
{
    GlobalRecord *ctx = chkini("hwmode");
    const int k = jqqind(ctx, "LINE+SHAD", 2, item);
    if (k == 0) return;
    const int on = jqqind(ctx, "OFF +ON  ", 2, mode);
    if (on == 0) return;
    if (k == 1) {
        ctx->kernel.hwLineMode = on - 1;
        renew_device_line_width(ctx);
    } else {
        ctx->kernel.hwShadeMode = on - 1;
    }
}

KAVRIX_API void lincyc(int index, int style)
{
    GlobalRecord *ctx = chkini("lincyc");
    if (jqqval(ctx, index, 1, 30) != 0 || jqqval(ctx, style, 0, 7) != 0) return;
    ctx->kernel.lineCycle[index - 1] = style;
}

KAVRIX_API void linclr(const int *colours, int n)
{
    GlobalRecord *ctx = chkini("linclr");
    if (jqqval(ctx, n, 0, 10) != 0) return;
    if (n > 0 && colours == nullptr) {
        warnin(ctx, 2);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (colours[i] < 0) {
            warni1(ctx, 2, colours[i]);
            return;
        }
    }
    for (int i = 0; i < n; ++i) ctx->kernel.lineColours[i] = colours[i];
    ctx->kernel.lineColourCount = n;
}

} // extern "C"
