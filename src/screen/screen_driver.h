// The routines of the screen driver that its own files share: window
// geometry, opening, switching and closing slots, titles, the plot window
// procedure, the back-buffer copies and the drawing entries it calls.
#pragma once
#ifndef KAVRIX_BUILDING
#error "screen_driver.h is internal to the Kavrix library"
#endif

#include <string>
#include <vector>

#include "screen/screen_windows.h"

namespace kavrix {

inline constexpr const char *kPlotWindowClass = "kavmain";

// End modes of winmod; kNoEndWait while no end wait runs.
inline constexpr int kEndFull = 0;
inline constexpr int kEndNoErase = 1;
inline constexpr int kEndNone = 2;
inline constexpr int kEndNoHold = 3;
inline constexpr int kEndDelay = 4;
inline constexpr int kEndNoMouseButton = 5;
inline constexpr int kNoEndWait = 10;

// ---- Geometry (window_geometry.cpp). Sizes are client sizes in pixels.

// Frame widths and caption height of a plot window: 0 for popups.
struct WindowFrame {
    int x = 0, y = 0, caption = 0;
};
WindowFrame plot_window_frame(bool popup);
// Shrinks a requested size until the framed window fits the screen.
void fit_window_to_screen(const WindowFrame &f, int screenW, int screenH, int &width, int &height);
// The size a window of the device gets from the page's proportions.
void window_size_from_page(const WindowFrame &f, int screenW, int screenH, int deviceCode,
                           int pageW, int pageH, int &width, int &height);
// Where the window of the device goes by the justification code (0 the
// device's own corner).
void window_position(const WindowFrame &f, int screenW, int screenH, int deviceCode, int justify,
                     int width, int height, int &x, int &y);

// ---- Slots (window_slots.cpp)

// The slot a screen device opens: 72..79 their own, 80 and 81 the first.
inline int slot_of_device(int deviceCode) { return deviceCode >= 80 ? 0 : deviceCode - 72; }

// The default title of window ID slot + 1, with " / Working" unless idle.
std::string default_window_title(const ScreenState *s, int slot, bool idle);
// Makes the back buffer and drawing context of the current slot for the
// window; false (after telling the user) when the buffer cannot be made.
bool qqCreatePixmap(GlobalRecord *ctx, windowing::WindowHandle window);
// Opens the slot of the device (qqwini, opnwin): geometry in and out of the
// device fields, the drawable size returned. False when no window opened.
bool qqwopn(GlobalRecord *ctx, int deviceCode, int pageW, int pageH, int placement, int &x,
            int &y, int &width, int &height);
// Makes the current slot's window, buffer, context, sizes and clip the
// current ones of the table and the record.
void load_current_slot(WindowTable &t, ScreenState *s);
void qqwsel(GlobalRecord *ctx, int id);
void qqwcls(GlobalRecord *ctx, int id);
// Makes window id current for drawing: its scale, geometry and page
// (window_routines.cpp).
void restore_window_geometry(GlobalRecord *ctx, int id);
void qqwhid(GlobalRecord *ctx, int id, int hide);
// 1 when window id is open and not kept from an earlier plot.
int window_is_open(GlobalRecord *ctx, int id);
void qqwtit(GlobalRecord *ctx, const char *text);
// Loads the icon of every plot window from a file; false when it cannot.
bool qqwico(GlobalRecord *ctx, const char *file);
// Closes every plot window of the record (draw widgets stay) and forgets
// the class, the pen and the palette.
void qqCloseWindows(ScreenState *s);

// ---- The plot window procedure (plot_window_procedure.cpp)

std::intptr_t KavProc(const windowing::Message &message);
// Enables or greys the close command of the current window.
void qqSetCloseButton(WindowTable &t, bool on);
// Where a slot's copy starts in its buffer: the scroll offset of a scrolled
// draw widget, else (0, 0).
windowing::Point slot_scroll_offset(const WindowTable &t, const WindowSlot &slot);
// The offset of a buffer of pixmap size shown in copy size by the window's
// scroll bars.
windowing::Point scroll_offset(windowing::WindowHandle window, const int pixmapSize[2],
                               const int copySize[2]);
// Runs the thread's messages until the quit message or until nobody is
// there to give input; true when the quit message ended it.
bool run_wait_loop();

// ---- Back buffers (back_buffer_copy.cpp)

// Runs what waits in the thread's queue without waiting; returns the plot
// windows painted meanwhile (they showed their buffers). A quit message met here is put back for the loop it
// belongs to.
std::vector<windowing::WindowHandle> drain_messages();

// Shows width x height pixels of a buffer from (sx, sy) in the window.
void present_buffer(windowing::WindowHandle window, const drawing::Surface &buffer, int sx, int sy,
                    int width, int height);
// Copies every open slot of the window (all windows for 0) to its window.
void copy_slots_to_windows(WindowTable &t, windowing::WindowHandle window);
// Copies every kept widget buffer of the window (all windows for 0).
void copy_widget_pixmaps(WindowTable &t, windowing::WindowHandle window);
void qqAddWidgetPixmap(WindowTable &t, int slot);
void qqDeleteWidgetPixmap(WindowTable &t, windowing::WindowHandle window);
// Sends the release of the right button to the current window (sendmb).
void qqwmb2(GlobalRecord *ctx);

} // namespace kavrix
