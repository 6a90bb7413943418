// Opening and closing a plot: kavini raises the level, opens the selected
// device and fixes deviceScale (device units per plot unit) before the plot
// defaults are set; kavfin strokes what is left, writes the trailer, closes
// the file and prints the end-of-plot protocol.
//
// A device that cannot be opened leaves the level at 0 and no file behind:
// devices whose output this build does not have are refused before a file
// is made.

#include <algorithm>
#include <limits>
#include <string>

#include "device/devices.h"
#include "device/out_stream.h"
#include "graf3d/ply_output.h"
#include "graf3d/zbuffer/transparency.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

void kavi02(GlobalRecord *ctx);

namespace {

constexpr int kAutoScreenMode = 4;
constexpr int kScaleDown = 0;
constexpr double kLongSideDa4 = 2969.0; // plot units of the long side of a DA4 page
constexpr double kTwipsPerTenthMm = 5.6692914962768555;
constexpr double kPointsPerTenthMm = 72.0 / 254.0;

int auto_screen_mode(int code)
{
    switch (code) {
    case 511: case 503: case 504: case 801: case 802: case 231: return 2;
    default: return 0;
    }
}

// The page as the device sees it: width and height exchanged on a turned page.
void device_page(const GlobalRecord *ctx, double &pw, double &ph)
{
    const KernelFields &k = ctx->kernel;
    pw = std::max(k.pageWidth, 1);
    ph = std::max(k.pageHeight, 1);
    if (k.pageOrientation == 1) std::swap(pw, ph);
}

double scale_factor(const GlobalRecord *ctx)
{
    return ctx->kernel.scalingFactor * ctx->kernel.unitFactor;
}

// The page fills a W by H pixel picture; with DOWN it never grows beyond the
// scale at which the long side of a DA4 page fills it.
double window_rule(const GlobalRecord *ctx, int width, int height)
{
    double pw = 0, ph = 0;
    device_page(ctx, pw, ph);
    const double w = width - 1.0;
    const double h = height - 1.0;
    double s = std::min(w / pw, h / ph);
    if (ctx->kernel.pageScaleMode == kScaleDown) {
        const double f = scale_factor(ctx);
        s = std::min(s, (pw > ph ? w : h) * f / kLongSideDa4);
    }
    return s;
}

double hpgl_scale(const GlobalRecord *ctx, int code)
{
    const KernelFields &k = ctx->kernel;
    const double f = scale_factor(ctx);
    const double max_side = std::max(std::max(k.pageWidth, k.pageHeight), 1);
    const double min_side = std::max(std::min(k.pageWidth, k.pageHeight), 1);
    double s = 4.0 * f;
    switch (code) {
    case 402: s = std::min(10870.0 / max_side, 7600.0 / min_side); break;
    case 403: s = std::min(15970.0 / max_side, 10870.0 / min_side); break;
    case 404: s = std::min(21360.0 / max_side, 13440.0 / min_side); break;
    case 405: s = std::min(30280.0 / max_side, 21360.0 / min_side); break;
    default: break;
    }
    if (k.pageScaleMode == kScaleDown) s = std::min(s, 4.0 * f);
    return s;
}

// Paper of PostScript and PDF: A by B in half-units of 0.1 mm.
double paper_scale(const GlobalRecord *ctx, double unit)
{
    const KernelFields &k = ctx->kernel;
    double a = 3900.0, b = 5600.0;
    if (k.hwPageSet == 1) {
        a = 2.0 * k.hwPageWidth;
        b = 2.0 * k.hwPageHeight;
    }
    a *= unit;
    b *= unit;
    const double pw = std::max(k.pageWidth, 1);
    const double ph = std::max(k.pageHeight, 1);
    if (k.pageWidth > k.pageHeight && k.pageOrientation != 2) return std::min(b / pw, a / ph);
    return std::min(a / pw, b / ph);
}

double device_scale(const GlobalRecord *ctx, int code)
{
    const KernelFields &k = ctx->kernel;
    const DeviceFields &d = ctx->device;
    const double f = scale_factor(ctx);
    const bool down = k.pageScaleMode == kScaleDown;
    if (code == kGkslinDevice) return 1.0 / std::max(std::max(k.pageWidth, k.pageHeight), 1);
    if (code == 211) return 2.0 * f;
    if (code == 221) return kTwipsPerTenthMm * f;
    if (is_hpgl_device(code)) return hpgl_scale(ctx, code);
    if (code >= 501 && code <= 504) {
        const double s = paper_scale(ctx, 1.0);
        return down ? std::min(s, 2.0 * f) : s;
    }
    if (code == 511) {
        const double s = paper_scale(ctx, 0.5 * kPointsPerTenthMm);
        return down ? std::min(s, f * kPointsPerTenthMm) : s;
    }
    if (code == 802) return f * kPointsPerTenthMm;
    return window_rule(ctx, d.windowWidth, d.windowHeight);
}

void refuse_device(GlobalRecord *ctx)
{
    qqserr(ctx, "Output device is not available");
    warnc1(ctx, 161, ctx->device.formatName);
    set_plot_level(ctx, 0);
}

// Whether this build can write the selected file or raster device.
bool file_device_available(int code)
{
    if (is_raster_device(code)) return raster_output_available(code);
    return device_writer(code) != nullptr;
}

// The end code of a screen plot: end mode and key, or for DELA the delay.
int screen_end_code(const ScreenFields &s)
{
    constexpr int kEndDelay = 4;
    if (s.windowEndMode != kEndDelay) return s.windowEndMode + 10 * s.windowKey;
    // The delay rides in the code's upper digits; a longer one is cut.
    return kEndDelay + 10 * std::min(s.windowDelayMs, std::numeric_limits<int>::max() / 10 - 1);
}

void kavi01(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    d.currentWindowId = d.deviceCode >= 80 ? 1 : d.deviceCode - 71;
    const ScreenFields &s = ctx->screen;
    const int option = s.windowType * 100 + s.windowJustify * 10 + d.screenMode;
    int width = 0, height = 0;
    if (qqwini(ctx, option, width, height) != 0) {
        refuse_device(ctx);
        return;
    }
    d.deviceScale = window_rule(ctx, width, height);
    save_window_geometry(ctx, d.currentWindowId);
}

// The memory raster of the raster devices, sized like a window: PPM always
// holds RGB pixels, the others the format of imgfmt. A raster that cannot be
// held leaves no plot and no file.
void open_memory_raster(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    const KernelFields &k = ctx->kernel;
    const int rgb_mode = d.deviceCode == 605 ? 1 : ctx->raster.rasterFormat;
    if (qqvini(ctx, k.pageWidth, k.pageHeight, d.windowWidth, d.windowHeight,
               ctx->screen.windowPlacement, d.screenMode, rgb_mode) != 0) {
        warnin(ctx, 53);
        (void)finish_plot_file(ctx, false);
        set_plot_level(ctx, 0);
        return;
    }
    d.bitsPerPixel = rgb_mode == 1 ? 24 : 8;
    d.deviceScale = device_scale(ctx, d.deviceCode);
}

void kavi03(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    const int code = d.deviceCode;
    if (is_raster_device(code)) {
        open_memory_raster(ctx);
        return;
    }
    d.bitsPerPixel = (code == kGkslinDevice || is_hpgl_device(code)) ? 8 : 24;
    d.deviceScale = device_scale(ctx, code);
    const VectorWriter *writer = device_writer(code);
    if (writer == nullptr) return;
    if (writer->open(ctx)) {
        d.writerOpen = 1;
        return;
    }
    (void)finish_plot_file(ctx, false);
    d.lineBufferOn = 0;
    set_plot_level(ctx, 0);
}

void size_picture(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    const ScreenFields &s = ctx->screen;
    d.windowX = 0;
    d.windowY = 0;
    switch (s.windowPlacement) {
    case 1:
        d.windowX = s.windowUserX;
        d.windowY = s.windowUserY;
        d.windowWidth = s.windowUserWidth;
        d.windowHeight = s.windowUserHeight;
        break;
    case 2:
        d.windowWidth = s.windowUserWidth;
        d.windowHeight = s.windowUserHeight;
        break;
    default:
        const bool wide = ctx->kernel.pageWidth > ctx->kernel.pageHeight;
        d.windowWidth = wide ? 853 : 603;
        d.windowHeight = wide ? 603 : 853;
        break;
    }
}

// Writes the picture of a raster device into its plot file and closes it;
// false when no file was written (VIRT has none). A picture that could not
// be written whole is not left behind as a file: the raster writer has given
// its warning, a failed close gives warning 36.
bool write_raster_file(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    if (d.outputFile.file == nullptr) return false;
    if (!qqrfil(ctx, d.outputFile.file, d.outputFileName, d.deviceCode - 600)) {
        (void)finish_plot_file(ctx, false);
        return false;
    }
    if (finish_plot_file(ctx, true) == 0) return true;
    warnc1(ctx, 36, d.outputFileName);
    return false;
}

// Closes the plot file; a failed write or close gives warning 36, the file
// is removed and left out of the protocol.
bool close_plot_file(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    if (d.outputFile.file == nullptr) return true;
    if (d.deviceCode > 100 && d.deviceCode <= 600) flush_line_buffer(ctx);
    if (finish_plot_file(ctx, true) == 0) return true;
    warnc1(ctx, 36, d.outputFileName);
    return false;
}

void print_protocol(GlobalRecord *ctx, int mode)
{
    KernelFields &k = ctx->kernel;
    bool printed = false;
    if (ctx->screen.applicationType == 1 || k.errorDevice != 0) {
        if (k.errorFileOpen != 0) mode += 10;
        if (k.protocolMode == 2) {
            qqerrfil(ctx);
            platform::LockGuard guard;
            dprcol(ctx, mode);
            printed = true;
        }
        close_error_file(ctx);
    }
    if (printed) return;
    if (ctx->screen.applicationType == 1) {
        qqmprc(ctx, mode);
        return;
    }
    platform::LockGuard guard;
    dprcol(ctx, mode);
}

} // namespace

void qqmprc(GlobalRecord *ctx, int mode)
{
    const KernelFields &k = ctx->kernel;
    const DeviceFields &d = ctx->device;
    if (k.messageUnit == 0 || k.protocolMode == 0) return;
    const int patch = getplv();
    std::string text = "           END OF KAVRIX / VERSION ";
    if (patch == 0) text += "   ";
    else text += format_fixed(getver(), 1) + "." + format_int(patch) + (patch < 100 ? " " : "");
    text += "\n\n Date          : " + dddate();
    text += "\n Time          : " + ddtime();
    text += "\n Pageformat: " + std::string(k.pageFormatName);
    text += "\n Vectors      : " + format_int(d.vectorCount);
    if (ctx->axes.nanCount != 0) text += "\n NaN          : " + format_int(ctx->axes.nanCount);
    text += "\n Warnings  : " + format_int(k.warningCount);
    text += "\n Fileformat  : " + std::string(d.formatName);
    if (mode == 1 || mode == 11) text += "\n Metafile     : " + std::string(d.outputFileName);
    if (mode > 9) text += "\n Error file    : " + std::string(k.errorFileName);
    qqwmsg(ctx, text.c_str(), "kavfin");
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void kavini(void)
{
    GlobalRecord *ctx = jqqlev(0, 0, "kavini");
    if (ctx == nullptr) return;
    DeviceFields &d = ctx->device;
    set_plot_level(ctx, 1);
    clear_warning_count(ctx);
    reset_axes_plot_counters(ctx);
    d.vectorCount = 0;
    d.kavfinCalled = 0;
    d.polylineCount = 0;
    d.writerOpen = 0;
    d.screenMode = ctx->kernel.screenModeKeyword;
    if (d.screenMode == kAutoScreenMode) d.screenMode = auto_screen_mode(d.deviceCode);
    if (d.deviceCode == 0) {
        d.deviceCode = kGkslinDevice;
        copy_field(d.formatName, "GKSL");
    }
    d.littleEndianHost = 1;
    d.windowSystem = 1;
    defvar(ctx);
    size_picture(ctx);
    d.bitsPerPixel = 8;

    if (is_screen_device(d.deviceCode)) {
        kavi01(ctx);
    } else if (!file_device_available(d.deviceCode)) {
        refuse_device(ctx);
    } else {
        kavi02(ctx);
        if (ctx->kernel.level == 1) kavi03(ctx);
    }
    if (ctx->kernel.level == 0) return;

    // With messages on the console, an error file opened before this plot
    // (by messages under an earlier errdev) is given up, so that resall makes
    // standard output the message file. It is closed rather than dropped: no
    // later kavfin would close it, and a later errdev("FILE") opens a new one.
    if (ctx->screen.applicationType != 1 && ctx->kernel.errorDevice == 0) close_error_file(ctx);
    resall(ctx);
    if (d.previousScreenMode == -1) d.previousScreenMode = d.screenMode;
    if (d.bitsPerPixel > 8 && d.deviceCode <= 200 && d.externalWindowMode == 0 &&
        d.screenMode != d.previousScreenMode)
        erase();
    qqwwid(ctx, kScreenCallbacksByValue, 1, 1);
}

KAVRIX_API void kavfin(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "kavfin");
    if (ctx == nullptr) return;
    DeviceFields &d = ctx->device;
    qqstrk(ctx);
    // Polygons still kept by the depth sort are painted before the page ends.
    if (ctx->graf3d.depthSortActive == 1) (void)qqzdbf(ctx, 1, 0);
    close_z_buffer(ctx);
    close_image_mode(ctx);
    // A screen's open section draws as the memory raster until it ends; the
    // device is known only after that.
    close_transparency(ctx);
    const int code = d.deviceCode;
    // A collection plyfin did not write is dropped with the plot.
    release_ply_store(ctx);
    ctx->graf3d.plyEnabled = 0;
    int mode = 1;
    if (is_screen_device(code)) {
        mode = 0;
        qqwfin(ctx, screen_end_code(ctx->screen));
    } else if (is_raster_device(code)) {
        if (!write_raster_file(ctx)) mode = 0;
        qqvfin(ctx);
    } else if (const VectorWriter *writer = active_writer(ctx)) {
        writer->close(ctx);
    }
    d.writerOpen = 0;
    // A PDF kept in memory has no plot file to name.
    if (code == kPdfDevice && (ctx->kernel.pdfMode / 2) % 2 == 1) mode = 0;
    if (!close_plot_file(ctx)) mode = 0;
    d.lineBufferOn = 0;
    d.lineBufferPos = 0;
    dhline(ctx, 0, 0, 999);
    qqttf3(ctx); // the TrueType font serves one plot

    set_plot_level(ctx, 0);
    d.kavfinCalled = 1;
    print_protocol(ctx, mode);
    if (is_screen_device(code)) qqwwincb(ctx);
}

} // extern "C"
