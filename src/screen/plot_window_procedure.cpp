// The procedure of plot windows (class "kavmain"): back buffers made on
// creation and shown on paint, size changes kept for the window routine,
// the user's close requests, the right button and keys that end the waits,
// scrolled pictures of draw widgets, and the mouse messages of cursor input
// (cursor_input.cpp).

#include <algorithm>

#include "kernel/global_record.h"
#include "screen/screen_driver.h"

namespace kavrix {

namespace ws = windowing;

// Searches the open slots in index order and returns the first whose window is the handle, or -1
// when none is; callers pass i + 1 on as the window's number.
int slot_of_window(const WindowTable &t, ws::WindowHandle window)
{
    for (int i = 0; i < kWindowSlots; ++i)
        if (t.windowSlots[i].open && t.windowSlots[i].slotWindow == window) return i;
    return -1;
}

namespace {

// A new client size is kept for the window routine, which kavfin calls; a
// resize during the end wait ends the wait when the user lets go.
void size_changed(ScreenState *s, const ws::Message &m)
{
    WindowTable &t = *s->windowTable;
    // A Size message of the Minimised type is ignored, so the slot keeps the client size it had
    // before the window was minimised.
    if (m.first == static_cast<std::intptr_t>(ws::SizeType::Minimised)) return;
    const int i = slot_of_window(t, m.window);
    if (i < 0) return;
    WindowSlot &slot = t.windowSlots[i];
    // An unchanged size returns here, so repeated Size messages neither move the stored position
    // nor queue another callback.
    if (slot.slotClientSize[0] == m.point.x && slot.slotClientSize[1] == m.point.y) return;
    slot.slotClientSize[0] = m.point.x;
    slot.slotClientSize[1] = m.point.y;
    // The new size is stored even without a window routine; the screen position and the pending
    // callback are set only when there is one.
    if (s->windowCallback == nullptr) return;
    const ws::Rect frame = ws::screen_rect(m.window);
    // The client's top-left is worked out from the frame: with a frame at (100, 50), a sizing
    // frame of 4 and a caption of 23, this gives (104, 50 + 23 + 4 - 1 = 76).
    slot.slotScreenPosition[0] = frame.left + ws::screen_metric(ws::Metric::SizingFrameWidth);
    slot.slotScreenPosition[1] = frame.top + ws::screen_metric(ws::Metric::CaptionHeight) +
                                 ws::screen_metric(ws::Metric::SizingFrameHeight) - 1;
    // The slot index plus one is stored, so 0 stays free to mean that no callback is pending.
    s->pendingWindowCallback = i + 1;
    // Makes the next SizeMoveEnd send a right-button release, which ends the wait once the user
    // lets go of the frame.
    if (t.waitingAtEnd) t.sizeMovePending = true;
}

void paint_plot_window(WindowTable &t, ws::WindowHandle window)
{
    // Rubber-band figures, when they are painted, take the place of the copied back buffers;
    // widget pixmaps are copied over in both cases, all between begin_paint and end_paint.
    ws::begin_paint(window);
    if (!paint_rubber_figures(t, window)) copy_slots_to_windows(t, window);
    copy_widget_pixmaps(t, window);
    ws::end_paint(window);
}

// The user closes a window: the main window ends the plot's windows, another
// plot window closes alone.
void close_requested(GlobalRecord *ctx, ws::WindowHandle window)
{
    ScreenState *s = ctx->screen.screenState;
    WindowTable &t = *s->windowTable;
    const int i = slot_of_window(t, window);
    if (i < 0) return;
    if (i == t.mainSlot) {
        qqCloseWindows(s);
        return;
    }
    // qqwcls is given the one-based window number of the slot.
    qqwcls(ctx, i + 1);
    // A plot drawing into that window goes on in the main window, as after clswin.
    if (ctx->kernel.level >= 1 && ctx->device.currentWindowId == i + 1)
        restore_window_geometry(ctx, t.mainSlot + 1);
}

void right_button_released(GlobalRecord *ctx, ws::WindowHandle window)
{
    ScreenState *s = ctx->screen.screenState;
    WindowTable &t = *s->windowTable;
    // Only the current window's right button counts; lastKeyCode is set to 6 before the mode
    // checks, so it is recorded even when no wait ends.
    if (window != t.currentWindowHandle) return;
    t.lastKeyCode = 6;
    if (t.cursorInputMode == 7) erase_polygon_figure(t);
    // Modes 7, 1 and 4 end on the right button, and mode 7 first erases its polygon figure; any
    // other nonzero mode ignores the button.
    if (t.cursorInputMode == 7 || t.cursorInputMode == 1 || t.cursorInputMode == 4) {
        end_cursor_input(t);
        return;
    }
    if (t.cursorInputMode != 0) return;
    // The checks run in order: a page wait posts quit, then screenExternalFlag stops everything,
    // then kEndFull closes the windows, and kEndNoErase posts quit only while waitingAtEnd is set.
    if (t.waitingForPage) {
        ws::post_quit_message(0);
        return;
    }
    if (t.screenExternalFlag) return;
    if (t.waitEndMode == kEndFull) qqCloseWindows(s); // the destruction ends the wait
    else if (t.waitEndMode == kEndNoErase && t.waitingAtEnd) ws::post_quit_message(0);
}

// Left, up, right and down map to 1 to 4, and Escape maps to 27; 0 stands for any other key.
int arrow_code(int key)
{
    switch (key) {
    case ws::key::kLeft: return 1;
    case ws::key::kUp: return 2;
    case ws::key::kRight: return 3;
    case ws::key::kDown: return 4;
    case ws::key::kEscape: return 27;
    default: return 0;
    }
}

std::intptr_t key_pressed(GlobalRecord *ctx, const ws::Message &m)
{
    ScreenState *s = ctx->screen.screenState;
    WindowTable &t = *s->windowTable;
    const int key = static_cast<int>(m.first);
    // An arrow or Escape records its code, and in mode 4 it also ends cursor input and goes no
    // further.
    if (const int code = arrow_code(key); code != 0) {
        t.lastKeyCode = code;
        if (t.cursorInputMode == 4) {
            end_cursor_input(t);
            return 0;
        }
    }
    // waitKey 1 selects Return and waitKey 2 selects Escape; any other key, or any key during
    // cursor input, goes to the default procedure.
    const bool waitKey = (t.waitKey == 1 && key == ws::key::kReturn) ||
                         (t.waitKey == 2 && key == ws::key::kEscape);
    if (!waitKey || t.cursorInputMode != 0) return ws::default_procedure(m);
    // The title of a NOMB wait asks for this key alone: it ends the wait
    // as closing the windows would.
    if (t.waitingAtEnd && t.waitEndMode == kEndNoMouseButton && !t.screenExternalFlag) {
        qqCloseWindows(s);
        return 0;
    }
    // The wait key otherwise acts as a right-button release, with the same checks: with Escape in
    // the current window, 27 is recorded first and then overwritten by 6.
    right_button_released(ctx, m.window);
    return 0;
}

std::intptr_t character_typed(WindowTable &t, const ws::Message &m)
{
    // Characters typed into other windows are left to the default procedure; the current window's
    // character code is recorded, and only mode 4 ends on it.
    if (m.window != t.currentWindowHandle) return ws::default_procedure(m);
    t.lastKeyCode = static_cast<int>(m.first);
    if (t.cursorInputMode != 4) return ws::default_procedure(m);
    end_cursor_input(t);
    return 0;
}

void scrolled(GlobalRecord *ctx, const ws::Message &m)
{
    const ws::ScrollBar bar = m.kind == ws::MessageKind::HorizontalScroll ? ws::ScrollBar::Horizontal
                                                                          : ws::ScrollBar::Vertical;
    // Lines move the position by 1 and pages by 10, the thumb sets it from m.second, and the ends
    // set it to 0 or the maximum; other requests change nothing.
    const ws::ScrollState state = ws::scroll_state(m.window, bar);
    int p = state.position;
    switch (static_cast<ws::ScrollRequest>(m.first)) {
    case ws::ScrollRequest::LineBack: p -= 1; break;
    case ws::ScrollRequest::LineForward: p += 1; break;
    case ws::ScrollRequest::PageBack: p -= 10; break;
    case ws::ScrollRequest::PageForward: p += 10; break;
    case ws::ScrollRequest::ThumbPosition:
    case ws::ScrollRequest::ThumbTrack: p = static_cast<int>(m.second); break;
    case ws::ScrollRequest::ToStart: p = 0; break;
    case ws::ScrollRequest::ToEnd: p = state.maximum; break;
    default: return;
    }
    // The range's minimum is not used here: a position of 5 after PageBack gives -5 and is clamped
    // to 0, and max(maximum, 0) keeps the range valid when the maximum is negative.
    p = std::clamp(p, 0, std::max(state.maximum, 0));
    ws::set_scroll_position(m.window, bar, p);
    qqwsbf(ctx);
}

} // namespace

void qqSetCloseButton(WindowTable &t, bool on) { ws::set_close_enabled(t.currentWindowHandle, on); }

void qqSetCursor(int shape)
{
    // Only shapes 1 to 3 are passed on, converted directly to CursorShape; other values are
    // ignored.
    if (shape >= 1 && shape <= 3) ws::set_cursor_shape(static_cast<ws::CursorShape>(shape));
}

void restore_cursor(const WindowTable &t)
{
    // The current shape is put back only when an input cursor shape was set.
    if (t.inputCursorShape != 0) qqSetCursor(t.currentCursorShape);
}

void qqGetScrollPosition(const WindowTable &t, int *xs, int *ys, int n, int sign)
{
    // Adds the offset when sign is 0 and subtracts it otherwise, in place on the first n points;
    // the offset is zero unless the view is external and the slot is scrollable.
    const ws::Point o = slot_scroll_offset(t, t.windowSlots[t.currentSlot]);
    const int dx = sign == 0 ? o.x : -o.x, dy = sign == 0 ? o.y : -o.y;
    for (int i = 0; i < n; ++i) {
        xs[i] += dx;
        ys[i] += dy;
    }
}

ws::Point scroll_offset(ws::WindowHandle window, const int pixmapSize[2], const int copySize[2])
{
    const ws::ScrollBar bars[2] = {ws::ScrollBar::Horizontal, ws::ScrollBar::Vertical};
    int offset[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const ws::ScrollState s = ws::scroll_state(window, bars[i]);
        if (s.maximum == s.minimum) continue;
        // The thumb's share of the range times the pixels the view cannot show: with a range of 0
        // to 100, a position of 25 and a pixmap of 1000 over a copy of 600, this gives 25 * 400 /
        // 100 = 100. An empty range is skipped to avoid dividing by zero, and a negative result
        // becomes 0.
        const long long o = static_cast<long long>(s.position - s.minimum) *
                            (pixmapSize[i] - copySize[i]) / (s.maximum - s.minimum);
        offset[i] = o < 0 ? 0 : static_cast<int>(o);
    }
    return ws::Point{offset[0], offset[1]};
}

ws::Point slot_scroll_offset(const WindowTable &t, const WindowSlot &slot)
{
    if (!t.screenExternalFlag || !slot.scrollable) return ws::Point{};
    return scroll_offset(slot.slotWindow, slot.slotPixmapSize, slot.slotViewSize);
}

// Only -1 from the loop counts as failure.
bool run_wait_loop() { return ws::run_message_loop() != -1; }

std::intptr_t KavProc(const ws::Message &m)
{
    GlobalRecord *ctx = qqgglb();
    // Without a global record or a screen state, every message gets default handling.
    if (ctx == nullptr) return ws::default_procedure(m);
    ScreenState *s = qqInitGlobalVar(ctx, 2);
    if (s == nullptr) return ws::default_procedure(m);
    WindowTable &t = *s->windowTable;
    switch (m.kind) {
    case ws::MessageKind::Create:
        // A back buffer is made only while a window is being opened and the view is not external.
        if (!t.screenExternalFlag && t.windowOpening) qqCreatePixmap(ctx, m.window);
        return 0;
    case ws::MessageKind::Destroy:
        // A page wait whose window goes away ends as well, instead of
        // waiting for a click that cannot come.
        if (m.window == t.currentWindowHandle && (t.waitingAtEnd || t.waitingForPage))
            ws::post_quit_message(0);
        // Cursor input in a window the user closed ends without an answer.
        else if (t.cursorInputMode != 0 && m.window == t.cursorInputWindow)
            ws::post_quit_message(0);
        return 0;
    case ws::MessageKind::Size:
        size_changed(s, m);
        return 0;
    case ws::MessageKind::SizeMoveEnd:
        // Only a size or move made during the end wait turns into a right-button release, sent
        // synchronously to the same window and so handled by right_button_released.
        if (!t.sizeMovePending) return ws::default_procedure(m);
        t.sizeMovePending = false;
        ws::send_message(ws::Message{m.window, ws::MessageKind::ButtonUp,
                                     static_cast<std::intptr_t>(ws::MouseButton::Right)});
        return 0;
    case ws::MessageKind::Paint:
        paint_plot_window(t, m.window);
        return 0;
    case ws::MessageKind::Close:
        close_requested(ctx, m.window);
        return 0;
    case ws::MessageKind::KeyDown:
        return key_pressed(ctx, m);
    case ws::MessageKind::MouseMove:
        // Cursor input sees each move, and default handling still runs afterwards.
        cursor_mouse_moved(t, s, m);
        return ws::default_procedure(m);
    case ws::MessageKind::ButtonDown:
        // A left press is consumed only when cursor input takes it.
        if (m.first != static_cast<std::intptr_t>(ws::MouseButton::Left) || !cursor_left_pressed(t, m))
            return ws::default_procedure(m);
        return 0;
    case ws::MessageKind::ButtonUp:
        // Left releases are always consumed; buttons other than right and left go to the default
        // procedure.
        if (m.first == static_cast<std::intptr_t>(ws::MouseButton::Left)) {
            cursor_left_released(t, s, m);
            return 0;
        }
        if (m.first != static_cast<std::intptr_t>(ws::MouseButton::Right))
            return ws::default_procedure(m);
        right_button_released(ctx, m.window);
        return 0;
    case ws::MessageKind::Character:
        return character_typed(t, m);
    case ws::MessageKind::HorizontalScroll:
    case ws::MessageKind::VerticalScroll:
        scrolled(ctx, m);
        return 0;
    default:
        return ws::default_procedure(m);
    }
}

} // namespace kavrix
