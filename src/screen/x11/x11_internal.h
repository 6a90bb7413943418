// Records shared by the files of the X11 presenter: the X connection of the
// calling thread, the X window that stands for each top-level window of the
// layer, and the slots the presenter record points to. Each plotting thread
// has its own connection, so none of this is shared between threads and no
// lock is needed.
#pragma once
#ifndef KAVRIX_BUILDING
#error "x11_internal.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The layer's headers come first: Xlib defines macros (None, Status, Bool)
// that would otherwise rewrite their names.
#include "screen/drawing/drawing_layer.h"
#include "screen/platform/window_system.h"

#include "screen/x11/x11_routines.h"
// X.h's name for a class of XQueryBestSize, which we never use, would
// rewrite the layer's cursor shapes.
#undef CursorShape

namespace kavrix::x11 {

using windowing::CursorShape;
using windowing::FileRequest;
using windowing::Point;
using windowing::PresenterImage;
using windowing::Rect;
using windowing::WindowHandle;

struct Atoms {
    Atom protocols;
    Atom deleteWindow;
    Atom utf8String;
    Atom netName;
    Atom netIconName;
    Atom netIcon;
    Atom netState;
    Atom netStateAbove;
    Atom motifHints;
    Atom netSupported;
    Atom netSupportingWmCheck;
    Atom netCurrentDesktop;
    Atom netWorkArea;
    Atom netFrameExtents;
    Atom netRequestFrameExtents;
};

// What the X server knows of one top-level window of the layer. The X window
// is the client area; the window manager adds its own frame around it.
struct ShownWindow {
    Window id = 0;
    Rect known;                // shown area on the screen as last requested or reported
    bool described = false;    // title, topmost state and icon were set once
    bool mapped = false;
    bool topmost = false;
    std::string title;
    std::intptr_t icon = 0;    // the class icon shown
    std::vector<std::uint32_t> pixels; // the last presented client pixels, for Expose
    int width = 0;
    int height = 0;
    Rect exposed;                    // what the Expose events of a series asked for so far
    std::int64_t sizeMoveEndDue = 0; // steady milliseconds; 0 when no resize is under way
    unsigned long configureSerial = 0; // the request of our last move or resize
};

// What the window manager said of its decorations around the kinds of
// top-level windows (framed or not, sizable or not), asked once per manager
// and connection: left, top, right and bottom widths.
struct ManagerFrames {
    Window manager = 0;  // the check window of the manager that told
    bool silent = false; // it did not answer in time, and is not asked again
    bool known[4]{};
    Rect widths[4];
};

struct Connection {
    Display *display = nullptr;
    bool lost = false; // the server went away; the display only awaits closing
    int screen = 0;
    Window root = 0;
    Visual *visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    Atoms atoms{};
    Cursor cursors[5]{}; // by CursorShape; 0 until first used
    std::map<WindowHandle, ShownWindow> windows;
    std::map<Window, WindowHandle> byId;
    ManagerFrames frames;
};

// The calling thread's connection, opened on first use; null when the display
// cannot be opened (or was lost, or the thread is ending).
Connection *thread_connection();
// The thread's connection for a new plot: a connection whose server has gone,
// or one without windows to another display than DISPLAY names now, is
// replaced, and an earlier failure to open is tried again.
Connection *fresh_connection();
// Milliseconds of the steady clock, for the debounced end of a resize.
std::int64_t steady_milliseconds();

// x11_windows.cpp: brings the X window of a top-level window in line with the
// layer (creating it when needed); null when it cannot exist.
ShownWindow *sync_window(Connection &c, WindowHandle window);
void forget_window(Connection &c, WindowHandle window);
// Whether the window manager frames a top-level window of the style (popups
// without a caption ask it for no frame), and the hints that tell it so and
// keep the client area at `shown`, its place on the screen.
bool framed_by_manager(std::uint32_t style);
void set_frame_hints(Connection &c, Window id, std::uint32_t style, const Rect &shown);
// x11_pixels.cpp: draws the stored pixels of a window inside `area`, its
// coordinates.
void draw_stored_pixels(Connection &c, const ShownWindow &shown, const Rect &area);
// Takes an Expose event: the stored pixels are drawn where the series of
// events asked for, once its last has come.
void take_expose(Connection &c, ShownWindow &shown, const XExposeEvent &event);
// The pixel value of a 0xRRGGBB colour in the screen's visual.
unsigned long visual_pixel(const Connection &c, std::uint32_t rgb);
Cursor cursor_for(Connection &c, CursorShape shape);

// The presenter's slots.
void window_changed(WindowHandle window);
void window_destroyed(WindowHandle window);
void present(WindowHandle window, const PresenterImage &image);
bool present_part(WindowHandle window, int width, int height, Point at, const PresenterImage &part);
void cursor_changed(CursorShape shape);
void pointer_moved(Point screenPoint);
bool pump_input(int timeoutMs);
void ring_bell();
// x11_desktop.cpp
bool desktop_work_area(Rect &area);
bool manager_frame_extents(std::uint32_t style, Rect &widths);

} // namespace kavrix::x11
