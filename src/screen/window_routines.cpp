// The window routines of a screen plot: further windows beside the main one
// (opnwin, selwin, clswin, hidwin), the current window's ID and title, the
// icon of plot windows, the page of windows opened later (pagwin), and
// winfin, which closes every window of the thread.

#include <algorithm>
#include <string>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/screen_driver.h"

using namespace kavrix;

namespace {

constexpr double kLongSideDa4 = 2969.0;

// The record when the plot is at levels 1 to 3 on a screen device; null
// after the warning otherwise.
GlobalRecord *screen_plot(const char *name)
{
    GlobalRecord *ctx = jqqlev(1, 3, name);
    if (ctx == nullptr) return nullptr;
    const int code = ctx->device.deviceCode;
    if (code < 72 || code > 100 || window_table(ctx) == nullptr) {
        warnin(ctx, 56);
        return nullptr;
    }
    return ctx;
}

// The record for a routine on window id; null after the warning.
GlobalRecord *screen_window(const char *name, int id)
{
    GlobalRecord *ctx = screen_plot(name);
    if (ctx == nullptr || jqqval(ctx, id, 1, kWindowSlots) != 0) return nullptr;
    return ctx;
}

// Error 135 when window id is not open.
bool refuse_closed_window(GlobalRecord *ctx, int id)
{
    if (window_is_open(ctx, id) == 1) return false;
    qqerror(ctx, 135, ("Window " + std::to_string(id) + " is not open").c_str());
    return true;
}

int main_window_id(const GlobalRecord *ctx)
{
    return slot_of_device(ctx->device.deviceCode) + 1;
}

// Device units per plot unit in a window of cw x ch pixels (the main
// window's rule without the unit factor).
double window_scale(const GlobalRecord *ctx, int cw, int ch, int pw, int ph)
{
    const KernelFields &k = ctx->kernel;
    double s = std::min((cw - 1.0) / std::max(pw, 1), (ch - 1.0) / std::max(ph, 1));
    if (k.pageScaleMode == 0)
        s = std::min(s, k.scalingFactor * ((pw > ph ? cw : ch) - 1.0) / kLongSideDa4);
    return s;
}

// Strokes what is pending in the current window and shows it before another
// window becomes current; returns the colour to set again afterwards.
int leave_current_window(GlobalRecord *ctx)
{
    const int colour = ctx->device.currentColour;
    qqstrk(ctx);
    qqwsbf(ctx);
    return colour;
}

} // namespace

namespace kavrix {

void save_window_geometry(GlobalRecord *ctx, int id)
{
    DeviceFields &d = ctx->device;
    const int w = id - 1;
    d.windowScale[w] = d.deviceScale;
    d.savedWindowX[w] = d.windowX;
    d.savedWindowY[w] = d.windowY;
    d.savedWindowWidth[w] = d.windowWidth;
    d.savedWindowHeight[w] = d.windowHeight;
    d.savedPageWidth[w] = ctx->kernel.pageWidth;
    d.savedPageHeight[w] = ctx->kernel.pageHeight;
}

// The window becomes current for drawing: its scale, geometry and page.
void restore_window_geometry(GlobalRecord *ctx, int id)
{
    DeviceFields &d = ctx->device;
    KernelFields &k = ctx->kernel;
    const int w = id - 1;
    d.currentWindowId = id;
    d.deviceScale = d.windowScale[w];
    d.windowX = d.savedWindowX[w];
    d.windowY = d.savedWindowY[w];
    d.windowWidth = d.savedWindowWidth[w];
    d.windowHeight = d.savedWindowHeight[w];
    k.pageWidth = d.savedPageWidth[w];
    k.pageHeight = d.savedPageHeight[w];
    k.clipXmax = k.pageWidth;
    k.clipYmax = k.pageHeight;
}

} // namespace kavrix

extern "C" {

KAVRIX_API void opnwin(int id)
{
    GlobalRecord *ctx = screen_window("opnwin", id);
    if (ctx == nullptr) return;
    if (window_is_open(ctx, id) == 1) {
        qqerror(ctx, 133, ("Window " + std::to_string(id) + " is already open").c_str());
        return;
    }
    KernelFields &k = ctx->kernel;
    DeviceFields &d = ctx->device;
    const ScreenFields &sf = ctx->screen;
    if (sf.pagwinSet == 1) {
        k.pageWidth = sf.pagwinWidth;
        k.pageHeight = sf.pagwinHeight;
    }
    const bool upright = k.pageOrientation == 1;
    const int pw = upright ? k.pageHeight : k.pageWidth;
    const int ph = upright ? k.pageWidth : k.pageHeight;
    const int colour = leave_current_window(ctx);
    if (sf.windowPlacement == 1) {
        d.windowX = sf.windowUserX;
        d.windowY = sf.windowUserY;
    }
    if (sf.windowPlacement != 0) {
        d.windowWidth = sf.windowUserWidth;
        d.windowHeight = sf.windowUserHeight;
    }
    int width = d.windowWidth, height = d.windowHeight;
    // Window k is placed like the device XWIk.
    const bool opened = qqwopn(ctx, id + 71, k.pageWidth, k.pageHeight, sf.windowPlacement,
                               d.windowX, d.windowY, width, height);
    qqsclr(ctx, colour);
    if (!opened) return;
    d.windowWidth = width;
    d.windowHeight = height;
    d.deviceScale = window_scale(ctx, width, height, pw, ph);
    d.currentWindowId = id;
    save_window_geometry(ctx, id);
    k.clipXmax = k.pageWidth;
    k.clipYmax = k.pageHeight;
}

KAVRIX_API void selwin(int id)
{
    GlobalRecord *ctx = screen_window("selwin", id);
    if (ctx == nullptr || refuse_closed_window(ctx, id)) return;
    const int colour = leave_current_window(ctx);
    qqwsel(ctx, id);
    qqsclr(ctx, colour);
    restore_window_geometry(ctx, id);
}

KAVRIX_API void clswin(int id)
{
    GlobalRecord *ctx = screen_window("clswin", id);
    if (ctx == nullptr) return;
    const int main = main_window_id(ctx);
    if (id == main) {
        qqerror(ctx, 134, ("The Main Window " + std::to_string(id) + " cannot be closed").c_str());
        return;
    }
    if (refuse_closed_window(ctx, id)) return;
    const int colour = leave_current_window(ctx);
    qqwcls(ctx, id);
    qqsclr(ctx, colour);
    restore_window_geometry(ctx, main);
}

KAVRIX_API void hidwin(int id, const char *option)
{
    GlobalRecord *ctx = screen_window("hidwin", id);
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "NO  +YES ", 2, option);
    if (k == 0 || refuse_closed_window(ctx, id)) return;
    qqwhid(ctx, id, k - 1);
}

KAVRIX_API int winid(void)
{
    GlobalRecord *ctx = screen_plot("winid");
    return ctx == nullptr ? 0 : ctx->device.currentWindowId;
}

KAVRIX_API void wintit(const char *text)
{
    GlobalRecord *ctx = screen_plot("wintit");
    if (ctx == nullptr || text == nullptr || current_window_slot(ctx) == nullptr) return;
    qqwtit(ctx, text);
}

KAVRIX_API void winico(const char *file)
{
    GlobalRecord *ctx = screen_plot("winico");
    if (ctx == nullptr || current_window_slot(ctx) == nullptr) return;
    if (file == nullptr || !qqwico(ctx, file)) qqerror(ctx, 56, "Icon file could not be loaded");
}

KAVRIX_API void pagwin(int nw, int nh)
{
    GlobalRecord *ctx = chkini("pagwin");
    if (nw < 1 || nh < 1) {
        warnin(ctx, 2);
        return;
    }
    ScreenFields &s = ctx->screen;
    s.pagwinWidth = nw - 1;
    s.pagwinHeight = nh - 1;
    s.pagwinSet = 1;
}

KAVRIX_API void winfin(void)
{
    GlobalRecord *ctx = qqgglb();
    WindowTable *t = window_table(ctx);
    if (t == nullptr) return;
    t->waitingAtEnd = false;
    qqCloseWindows(ctx->screen.screenState);
}

} // extern "C"
