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
// The size a window of the device gets from the page's proportions, never
// larger than the screen.
void window_size_from_page(const WindowFrame &f, int screenW, int screenH, int deviceCode,
                           int pageW, int pageH, int &width, int &height);
// Where the window of the device goes by the justification code (0 the
// device's own corner), its frame on the screen wherever its size lets.
void window_position(const WindowFrame &f, int screenW, int screenH, int deviceCode, int justify,
                     int width, int height, int &x, int &y);

// ---- Slots (window_slots.cpp)

// The slot a screen device opens: 72..79 their own, 80 and 81 the first.
inline int slot_of_device(int deviceCode) { return deviceCode >= 80 ? 0 : deviceCode - 72; }

// The default title of window ID slot + 1 ("KAVRIX GL" in a GL plot), with
// " / Working" unless idle.
std::string default_window_title(const ScreenState *s, int slot, bool idle);
// The title windows get when the current window changes, and during page
// waits: "KAVRIX" and the ID, never with " GL".
std::string switched_window_title(int slot, bool idle);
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
// Frees the slot's buffer and context and destroys its window unless a
// draw widget owns it. The window's procedure may run meanwhile.
void release_slot(WindowSlot &slot);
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
// The open slot of a window, -1 when none holds it.
int slot_of_window(const WindowTable &t, windowing::WindowHandle window);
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

// Shows the standard cross (1), arrow (2) or up-arrow (3) cursor; other
// values change nothing.
void qqSetCursor(int shape);
// Shows currentCursorShape again after cursor input that showed its own.
void restore_cursor(const WindowTable &t);
// Adds (sign 0) or subtracts (sign 1) the current window's scroll offset to
// the first n points.
void qqGetScrollPosition(const WindowTable &t, int *xs, int *ys, int n, int sign);

// ---- Cursor input (cursor_input.cpp, cursor_figures.cpp)

// The loops of the csr routines on the current window, in window pixels of
// the picture. Each returns at once when there is no window to give input
// in or nobody to give it, with nothing stored.
// Point lists: left presses until the right button (1), the mouse path of
// one drag (2), polygon vertices with rubber segments (7). n points are
// stored (at most capacity); overflow is 1 when more were given.
void qqwcu1(ScreenState *s, int *xs, int *ys, int capacity, int &n, int &overflow);
void qqwcu2(ScreenState *s, int *xs, int *ys, int capacity, int &n, int &overflow);
void qqwcu7(ScreenState *s, int *xs, int *ys, int capacity, int &n, int &overflow);
// One left-button press; false when none came (x, y unchanged).
bool qqwcu3(ScreenState *s, int &x, int &y);
// Position and key by mode: 0 STAN, 1 SET, 2 READ, 3 GET, 4 the last key
// (csrkey). STAN and READ give the mouse position at the end of the wait,
// also when nobody answered it; false then, and for SET and csrkey (x, y
// as given), and without a window that takes input.
bool qqwcu4(ScreenState *s, int &x, int &y, int &key, int mode);
// A rubber rectangle (5) or line (6) dragged with the left button: the
// press point, then the release point. False when no drag came.
bool qqwcu5(ScreenState *s, int &x0, int &y0, int &x1, int &y1);
bool qqwcu6(ScreenState *s, int &x0, int &y0, int &x1, int &y1);

// The plot window procedure's part: mouse messages of the current window
// while a loop runs. The press answers false when the procedure should do
// its default processing.
void cursor_mouse_moved(WindowTable &t, const ScreenState *s, const windowing::Message &m);
bool cursor_left_pressed(WindowTable &t, const windowing::Message &m);
void cursor_left_released(WindowTable &t, const ScreenState *s, const windowing::Message &m);
// Ends the running loop with the user's answer: quit posted, cursor restored.
void end_cursor_input(WindowTable &t);
// The right button ends polygon input: the segments and the rubber line go.
void erase_polygon_figure(WindowTable &t);

// Inverts a rubber line (line true) or rectangle outline from (x0, y0) to
// (x1, y1) on what the cursor window shows, never in its back buffer:
// drawing the same figure twice removes it. show_rubber_figures hands the
// result to the window.
void qqDrawBox(WindowTable &t, int x0, int y0, int x1, int y1, bool line);
void show_rubber_figures(WindowTable &t);
// Shows the back buffer again and forgets the figures (end of a loop).
void clear_rubber_figures(WindowTable &t);
// Paint of a window showing rubber figures: true when it showed them.
bool paint_rubber_figures(WindowTable &t, windowing::WindowHandle window);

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
