// Opening screen output at kavini: the thread's window class and display
// values, the colours and pen of the screen, and the opening of a slot's
// window with its geometry and, in a GL plot, its OpenGL view (also for
// opnwin).

#include <algorithm>

#include "kernel/global_record.h"
#include "screen/screen_driver.h"
#include "screen/screen_gl.h"
#include "screen/x11/x11_presenter.h"

namespace kavrix {

namespace ws = windowing;

namespace {

// The device GL, and the screen-size window it falls back to.
constexpr int kOpenGlDevice = 81;
constexpr int kScreenSizeDevice = 80;

// Backing-store modes of x11mod: STOR, NOST, AUTO, PIXM.
constexpr int kNoBackingStore = 1;
constexpr int kPixmapsOnly = 3;

std::uint32_t plot_window_style(bool popup)
{
    return popup ? ws::kStylePopup : ws::kStyleOverlapped;
}

// Registers the class of plot windows for the process; false when it
// exists already (another thread's).
bool register_plot_class(const ScreenState *s)
{
    ws::WindowClass windowClass;
    windowClass.name = kPlotWindowClass;
    windowClass.procedure = KavProc;
    windowClass.classStyle = ws::kClassRedrawOnResize;
    windowClass.background = s->whiteBackground == 1 ? 0xFFFFFF : 0x000000;
    windowClass.cursor = ws::CursorShape::Arrow;
    return ws::register_window_class(windowClass);
}

void qqInitScreenVar(ScreenState *s)
{
    WindowTable &t = *s->windowTable;
    // The screen of this plot: a plot of hidden windows (x11mod "PIXM") has
    // the window layer's own, the next one may be on the display again.
    const int depth = s->displayDepth;
    s->displayWidth = ws::screen_metric(ws::Metric::ScreenWidth);
    s->displayHeight = ws::screen_metric(ws::Metric::ScreenHeight);
    s->displayDepth = ws::screen_metric(ws::Metric::ColourDepth);
    if (t.paletteCreated && depth != s->displayDepth) t.paletteCreated = false;
    if (t.classRegistered) return;
    // Another thread may hold the class already; windows are made all the same.
    t.classRegistered = register_plot_class(s);
}

// The palette of 4- and 8-bit screens and the white pen, once per opening
// of the screen.
void make_screen_colours(ScreenState *s)
{
    WindowTable &t = *s->windowTable;
    t.paletteKind = 0;
    if (s->displayDepth == 4) {
        t.paletteEntryCount = 16;
        t.paletteKind = 2;
    } else if (s->displayDepth == 8) {
        t.paletteEntryCount = 129;
        t.paletteKind = 1;
    } else if (s->displayDepth > 8) {
        t.paletteEntryCount = 256;
        t.paletteKind = 3;
    }
    if (t.paletteKind == 1 || t.paletteKind == 2) {
        auto palette = std::make_shared<drawing::LogicalPalette>();
        palette->entries.assign(static_cast<std::size_t>(t.paletteEntryCount), drawing::rgb(0, 0, 0));
        t.systemPalette = std::move(palette);
        std::fill_n(t.colourRefs, t.paletteEntryCount, drawing::rgb(0, 0, 0));
    }
    t.screenPen = drawing::Pen{};
    t.screenPen.colour = drawing::rgb(255, 255, 255);
}

// Creates the window of the current slot; its Create message makes the back
// buffer. False when the window cannot be made.
bool qqCreateWindow(GlobalRecord *ctx, int slot, int x, int y, int width, int height)
{
    ScreenState *s = ctx->screen.screenState;
    WindowTable &t = *s->windowTable;
    const WindowFrame f = plot_window_frame(t.popupWindow);
    ws::WindowParams params;
    params.className = kPlotWindowClass;
    params.title = t.popupWindow ? " " : default_window_title(s, slot, false);
    params.style = plot_window_style(t.popupWindow);
    params.x = x;
    params.y = y;
    params.width = width + 2 * f.x;
    params.height = height + f.caption + 2 * f.y;
    params.userData = reinterpret_cast<std::intptr_t>(ctx);
    t.currentWindowHandle = ws::create_window(params);
    // The thread that registered the class takes it away when its last
    // window closes; then this thread registers it anew.
    for (int attempt = 0; attempt < 3 && t.currentWindowHandle == 0; ++attempt) {
        if (ws::window_class_exists(kPlotWindowClass)) break;
        if (register_plot_class(s)) t.classRegistered = true;
        t.currentWindowHandle = ws::create_window(params);
    }
    if (t.currentWindowHandle == 0) {
        ws::message_box(ws::BoxRequest{0, "Window cannot be created", "kavini"});
        return false;
    }
    if (t.windowShown) {
        ws::show_window(t.currentWindowHandle, ws::ShowCommand::Show);
        ws::bring_to_front(t.currentWindowHandle);
    }
    return true;
}

// The window of a caller (setxid): it must be a live window of this thread.
bool open_external_window(GlobalRecord *ctx, WindowSlot &slot)
{
    WindowTable &t = *ctx->screen.screenState->windowTable;
    if (!ws::is_window_of_this_thread(t.externalWindowHandle)) return false;
    t.currentWindowHandle = t.externalWindowHandle;
    slot.insideWidget = true;
    return true;
}

// The screen of the geometry is the room the desktop leaves to the window
// (the whole screen without a window manager): sizes are fitted to it and
// positions counted from its corner, so that the window and the window
// manager's frame lie in the work area. A position the program gave stays.
void place_window(GlobalRecord *ctx, int deviceCode, int pageW, int pageH, int placement, int &x,
                  int &y, int &width, int &height)
{
    const ScreenState *s = ctx->screen.screenState;
    const WindowTable &t = *s->windowTable;
    const WindowFrame f = plot_window_frame(t.popupWindow);
    const ws::Rect area = ws::placement_area(plot_window_style(t.popupWindow));
    const int screenW = area.width(), screenH = area.height();
    if (placement != 0) fit_window_to_screen(f, screenW, screenH, width, height);
    else window_size_from_page(f, screenW, screenH, deviceCode, pageW, pageH, width, height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (placement == 1) return;
    window_position(f, screenW, screenH, deviceCode, t.windowJustifyCode, width, height, x, y);
    x += area.left;
    y += area.top;
}

// A slot that could not be opened: the window made for it goes again (a
// caller's window stays) and the window that was current stays current.
void abandon_opening(ScreenState *s, WindowSlot &slot, int wasCurrent, ws::WindowHandle made)
{
    WindowTable &t = *s->windowTable;
    slot.open = false;
    slot.insideWidget = false;
    slot.slotGlContext.reset();
    slot.slotDc = drawing::DeviceContext{};
    slot.slotBitmap = drawing::Surface{};
    slot.slotWindow = 0;
    if (made != 0) ws::destroy_window(made);
    t.currentSlot = wasCurrent;
    load_current_slot(t, s);
}

} // namespace

bool qqwopn(GlobalRecord *ctx, int deviceCode, int pageW, int pageH, int placement, int &x, int &y,
            int &width, int &height)
{
    ScreenState *s = ctx->screen.screenState;
    WindowTable &t = *s->windowTable;
    if (!t.screenExternalFlag || t.externalScrollable)
        place_window(ctx, deviceCode, pageW, pageH, placement, x, y, width, height);
    const int index = slot_of_device(deviceCode);
    const int wasCurrent = t.currentSlot;
    t.currentSlot = index;
    WindowSlot &slot = t.windowSlots[index];
    // A window kept from the last plot, or left open by NOER, is replaced.
    if (slot.open && slot.slotWindow != 0) release_slot(slot);
    slot.open = true;
    slot.kept = false;
    slot.scrollable = t.externalScrollable;
    slot.hidden = false;
    slot.insideWidget = false;
    slot.unshownArea = ws::Rect{};
    slot.slotTitle.reset();
    if (t.previousSlot != -1 && t.previousSlot != index) {
        const WindowSlot &before = t.windowSlots[t.previousSlot];
        if (before.open && !before.slotTitle && !t.screenExternalFlag)
            ws::set_window_text(before.slotWindow, default_window_title(s, t.previousSlot, true));
    }
    t.previousSlot = index;
    t.windowOpening = true;
    bool opened = false;
    ws::WindowHandle made = 0;
    if (t.screenExternalFlag) {
        opened = open_external_window(ctx, slot);
    } else if (qqCreateWindow(ctx, index, x, y, width, height)) {
        made = t.currentWindowHandle;
        opened = !slot.slotBitmap.bits.empty();
    }
    if (!opened) {
        abandon_opening(s, slot, wasCurrent, made);
        return false;
    }
    slot.slotWindow = t.currentWindowHandle;
    if (!t.screenExternalFlag || !t.externalScrollable) {
        const ws::Rect client = ws::client_rect(t.currentWindowHandle);
        width = std::max(client.width(), 1);
        height = std::max(client.height(), 1);
    }
    s->pictureWidth = slot.slotPictureSize[0] = slot.slotClientSize[0] = width;
    s->pictureHeight = slot.slotPictureSize[1] = slot.slotClientSize[1] = height;
    // A window whose view cannot be made draws as an ordinary one.
    s->openGlOutput = 0;
    if (t.openGlWindows) (void)qqCreateViewGL(*s, width, height);
    if (t.screenExternalFlag) {
        qqDeleteWidgetPixmap(t, t.currentWindowHandle);
        if (!qqCreatePixmap(ctx, t.currentWindowHandle)) {
            abandon_opening(s, slot, wasCurrent, 0);
            return false;
        }
    }
    if (index == t.mainSlot) qqSetCloseButton(t, false);
    const int clip[4] = {0, 0, width - 1, height - 1};
    std::copy_n(clip, 4, s->pixelClip);
    std::copy_n(clip, 4, slot.slotClip);
    sync_canvas_state(*s);
    return true;
}

int qqwini(GlobalRecord *ctx, int option, int &width, int &height)
{
    ScreenState *s = qqInitGlobalVar(ctx, 2);
    if (s == nullptr) return 1;
    DeviceFields &d = ctx->device;
    WindowTable &t = *s->windowTable;
    s->screenOutputActive = 1;
    t.windowShown = true;
    const int store = ctx->screen.backingStoreMode;
    t.backingStore = store != kNoBackingStore;
    if (store == kPixmapsOnly) t.windowShown = false;
    // Real windows when a display can be used, else headless and unattended.
    x11::select_presenter(t.windowShown);
    s->whiteBackground = option % 10 == 2 ? 1 : 0;
    t.windowJustifyCode = option / 10 % 10;
    t.popupWindow = option / 100 % 10 == 1;
    qqInitScreenVar(s);
    t.screenColourMode = ctx->raster.colourMode;
    t.mainSlot = slot_of_device(d.deviceCode);
    t.openGlWindows = d.deviceCode == kOpenGlDevice;
    s->openGlOutput = 0; // until a window's view is made
    if (!t.paletteCreated) make_screen_colours(s);
    if (t.paletteKind == 3) t.colourRefs[0] = s->whiteBackground == 1 ? drawing::rgb(255, 255, 255) : 0;
    d.bitsPerPixel = s->displayDepth;
    const KernelFields &k = ctx->kernel;
    const bool upright = k.pageOrientation == 1;
    const int pageW = upright ? k.pageHeight : k.pageWidth;
    const int pageH = upright ? k.pageWidth : k.pageHeight;
    width = d.windowWidth;
    height = d.windowHeight;
    if (!qqwopn(ctx, d.deviceCode, pageW, pageH, ctx->screen.windowPlacement, d.windowX, d.windowY,
                width, height))
        return 1;
    // Without its view the main window of a GL plot is an ordinary screen
    // window, and the plot goes on as on one.
    if (t.openGlWindows && s->openGlOutput == 0) {
        t.openGlWindows = false;
        d.deviceCode = kScreenSizeDevice;
        if (!t.popupWindow)
            ws::set_window_text(t.currentWindowHandle,
                                default_window_title(s, t.currentSlot, false));
    }
    d.windowWidth = width;
    d.windowHeight = height;
    t.paletteCreated = true;
    return 0;
}

} // namespace kavrix
