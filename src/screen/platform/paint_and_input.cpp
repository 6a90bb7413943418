// Invalid areas and paint, the keyboard focus and mouse capture of a thread,
// cursor shapes and position, the beep and the screen metrics.

#include <algorithm>

#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {
namespace {

// Finds the owner's queue while holding the table lock, but notifies it only after that lock is
// released, so the two locks are never held together here. A window that is gone, or whose queue
// no longer exists, wakes nobody.
void wake_owner(WindowHandle window)
{
    WindowTables &t = tables();
    std::shared_ptr<ThreadQueue> q;
    {
        std::lock_guard lock(t.lock);
        WindowRecord *w = find_window_locked(t, window);
        if (w) q = w->queue.lock();
    }
    if (!q) return;
    std::lock_guard lock(q->lock);
    q->wake.notify_all();
}

} // namespace

// A null area means the whole client area. Any area is first clipped to the client area and then
// united into the one invalid rectangle. The owner is woken so that a loop blocked in its wait
// sees that a paint is due.
bool invalidate(WindowHandle window, const Rect *area)
{
    {
        WindowTables &t = tables();
        std::lock_guard lock(t.lock);
        WindowRecord *w = find_window_locked(t, window);
        if (!w) return false;
        Rect client = client_area_locked(*w);
        w->invalid = united(w->invalid, clipped(area ? *area : client, client));
    }
    wake_owner(window);
    return true;
}

bool validate(WindowHandle window, const Rect *area)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    WindowRecord *w = find_window_locked(t, window);
    if (!w) return false;
    // The invalid area is one rectangle: validating a part that leaves a
    // ragged rest keeps the whole, so nothing is ever left unpainted.
    const Rect &r = w->invalid;
    // For example, with an invalid area of {0,0,50,50}, validating {0,0,50,20} leaves all of it
    // invalid, while validating {0,0,60,60} or passing null clears it.
    if (!area || (area->left <= r.left && area->top <= r.top && area->right >= r.right &&
                  area->bottom >= r.bottom))
        w->invalid = Rect{};
    return true;
}

Rect invalid_area(WindowHandle window)
{
    return read_window(window, Rect{}, [](WindowRecord &w) { return w.invalid; });
}

// Paints synchronously through send_message, bypassing the queue's usual order. It returns true
// for any window of this thread, even when nothing needed painting.
bool update_window(WindowHandle window)
{
    if (!is_window_of_this_thread(window)) return false;
    if (!invalid_area(window).empty() && is_window_visible(window))
        send_message(Message{window, MessageKind::Paint});
    return true;
}

// Clearing the invalid area here is what stops window_needing_paint from offering the window
// again, so the Paint handler must call this even when it ignores the area.
Rect begin_paint(WindowHandle window)
{
    Rect area;
    change_window(window, [&](WindowRecord &w) {
        area = w.invalid;
        w.invalid = Rect{};
    });
    return area;
}

// Nothing is left to do, because begin_paint already cleared the invalid area.
void end_paint(WindowHandle) {}

// The new focus is stored before any message is sent, so both handlers already see it. LostFocus
// carries the new window and GainedFocus the previous one. Passing 0 clears the focus. A window of
// another thread changes nothing and gives 0.
WindowHandle set_focus(WindowHandle window)
{
    if (window && !is_window_of_this_thread(window)) return 0;
    ThreadQueue &q = this_queue();
    WindowHandle previous = q.focus;
    if (previous == window) return previous;
    q.focus = window;
    if (is_window(previous))
        send_message(Message{previous, MessageKind::LostFocus, 0, 0, {}, window});
    if (window) send_message(Message{window, MessageKind::GainedFocus, 0, 0, {}, previous});
    return previous;
}

// A focus window that has since been destroyed is forgotten here and reported as 0.
WindowHandle focus_window()
{
    ThreadQueue &q = this_queue();
    if (!is_window(q.focus)) q.focus = 0;
    return q.focus;
}

// CaptureLost goes to the previous holder only when the capture really changes hands. Setting the
// same window again sends nothing.
WindowHandle set_capture(WindowHandle window)
{
    if (window && !is_window_of_this_thread(window)) return 0;
    ThreadQueue &q = this_queue();
    WindowHandle previous = q.capture;
    q.capture = window;
    if (previous != window && is_window(previous))
        send_message(Message{previous, MessageKind::CaptureLost, 0, 0, {}, window});
    return previous;
}

// Always reports success. Any still-existing previous holder is told that it lost the capture.
bool release_capture()
{
    ThreadQueue &q = this_queue();
    WindowHandle previous = q.capture;
    q.capture = 0;
    if (is_window(previous)) send_message(Message{previous, MessageKind::CaptureLost});
    return true;
}

WindowHandle capture_window()
{
    ThreadQueue &q = this_queue();
    if (!is_window(q.capture)) q.capture = 0;
    return q.capture;
}

// The shape is kept per thread. The presenter hears only of real changes.
CursorShape set_cursor_shape(CursorShape shape)
{
    ThreadQueue &q = this_queue();
    CursorShape previous = q.cursor;
    q.cursor = shape;
    if (previous != shape && current_presenter().cursorChanged)
        current_presenter().cursorChanged(shape);
    return previous;
}

CursorShape cursor_shape()
{
    return this_queue().cursor;
}

// A presenter that can report the pointer is trusted first, and its answer is recorded through
// report_pointer. Otherwise the position last stored in the tables is returned.
Point cursor_position()
{
    const Presenter &presenter = current_presenter();
    Point asked;
    if (presenter.pointerPosition && presenter.pointerPosition(asked)) {
        report_pointer(asked);
        return asked;
    }
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    return t.cursor;
}

bool set_cursor_position(Point screenPoint)
{
    {
        WindowTables &t = tables();
        std::lock_guard lock(t.lock);
        // For example, with a 640-pixel-wide screen, x = 700 becomes 639 and x = -5 becomes 0. The
        // max keeps the range valid even on a zero-sized screen.
        t.cursor.x = std::clamp(screenPoint.x, 0, std::max(0, t.screenWidth - 1));
        t.cursor.y = std::clamp(screenPoint.y, 0, std::max(0, t.screenHeight - 1));
        screenPoint = t.cursor;
    }
    // The presenter gets the clamped point, after the table lock is released.
    if (current_presenter().pointerMoved) current_presenter().pointerMoved(screenPoint);
    return true;
}

void beep()
{
    // Beeps are counted even without a presenter beep, so beep_count can check them headlessly.
    ++this_queue().beeps;
    if (current_presenter().beep) current_presenter().beep();
}

int beep_count()
{
    return this_queue().beeps;
}

// Screen size and depth can change at run time and are read under the lock. The frame measures are
// constants.
int screen_metric(Metric metric)
{
    switch (metric) {
    case Metric::ScreenWidth: {
        WindowTables &t = tables();
        std::lock_guard lock(t.lock);
        return t.screenWidth;
    }
    case Metric::ScreenHeight: {
        WindowTables &t = tables();
        std::lock_guard lock(t.lock);
        return t.screenHeight;
    }
    case Metric::CaptionHeight:
        return kCaptionHeight;
    case Metric::SizingFrameWidth:
    case Metric::SizingFrameHeight:
        return kSizingFrame;
    case Metric::BorderWidth:
        return kBorderWidth;
    case Metric::MenuHeight:
        return kMenuHeight;
    case Metric::VerticalScrollWidth:
    case Metric::HorizontalScrollHeight:
        return kScrollBarWidth;
    case Metric::ColourDepth: {
        WindowTables &t = tables();
        std::lock_guard lock(t.lock);
        return t.screenDepth;
    }
    }
    // A metric not handled above gives 0.
    return 0;
}

// A value below 1 rejects the whole call, so the three values always change together.
void set_screen_size(int width, int height, int depth)
{
    if (width < 1 || height < 1 || depth < 1) return;
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    t.screenWidth = width;
    t.screenHeight = height;
    t.screenDepth = depth;
}

} // namespace kavrix::windowing
