// The cursor-input loops of the csr routines and the mouse messages of the
// plot window procedure that serve them. A loop is a message loop on the
// current plot window; the procedure stores points as the user clicks,
// drags and moves, and posts the quit message that ends the loop. Positions
// are client pixels; the loops add the scroll offset of a scrolled picture.

#include <algorithm>

#include "kernel/global_record.h"
#include "screen/screen_driver.h"

namespace kavrix {

namespace ws = windowing;

namespace {

constexpr int kPointList = 1;
constexpr int kMousePath = 2;
constexpr int kOnePoint = 3;
constexpr int kPositionOrKey = 4;
constexpr int kRubberRectangle = 5;
constexpr int kRubberLine = 6;
constexpr int kPolygon = 7;

// The position of a mouse message: its two 16-bit words taken as unsigned,
// so that a captured mouse left of or above the window gives large values,
// which the rubber figures do not take.
ws::Point message_position(const ws::Message &m)
{
    return ws::Point{m.point.x & 0xFFFF, m.point.y & 0xFFFF};
}

ws::Point mouse_in_client(ws::WindowHandle window)
{
    return ws::screen_to_client(window, ws::cursor_position());
}

// Appends a point while the capacity allows; beyond it the point is dropped
// and the overflow noted.
void store_point(WindowTable &t, ws::Point p)
{
    if (t.cursorPointCount >= t.cursorPointCapacity || t.cursorPointsX == nullptr) {
        t.cursorOverflow = true;
        return;
    }
    t.cursorPointsX[t.cursorPointCount] = p.x;
    t.cursorPointsY[t.cursorPointCount] = p.y;
    ++t.cursorPointCount;
}

bool is_rubber_mode(int mode)
{
    return mode == kRubberRectangle || mode == kRubberLine || mode == kPolygon;
}

void draw_rubber_figure(WindowTable &t)
{
    const int *b = t.rubberBox;
    qqDrawBox(t, b[0], b[1], b[2], b[3], t.cursorInputMode != kRubberRectangle);
}

// The moving corner follows the mouse inside the picture only.
void take_moving_corner(WindowTable &t, const ScreenState *s, ws::Point p)
{
    if (p.x < s->pictureWidth) t.rubberBox[2] = p.x;
    if (p.y < s->pictureHeight) t.rubberBox[3] = p.y;
}

// Erases the rubber figure and draws it again to the corner at p.
void move_rubber_figure(WindowTable &t, const ScreenState *s, ws::Point p)
{
    draw_rubber_figure(t);
    take_moving_corner(t, s, p);
    draw_rubber_figure(t);
}

// True when the current slot has a window shown on the screen that can take
// input; loops without one would wait for ever.
bool window_takes_input(const WindowTable &t)
{
    const WindowSlot &slot = t.windowSlots[t.currentSlot];
    return t.cursorInputMode == 0 && slot.open && !slot.hidden && t.windowShown &&
           ws::is_window(t.currentWindowHandle);
}

// The frame of every loop: the close item of a further window is greyed
// while it runs, since closing it would leave the loop without its window.
void run_cursor_loop(WindowTable &t, int mode)
{
    t.cursorInputMode = mode;
    t.cursorInputWindow = t.currentWindowHandle;
    t.cursorInputAnswered = false;
    const bool further = t.currentSlot != t.mainSlot;
    if (further) qqSetCloseButton(t, false);
    run_wait_loop();
    if (further) qqSetCloseButton(t, true);
    if (ws::capture_window() == t.cursorInputWindow && t.cursorInputWindow != 0)
        ws::release_capture();
    if (is_rubber_mode(mode)) clear_rubber_figures(t);
    t.cursorInputMode = 0;
    t.cursorInputWindow = 0;
}

void show_input_cursor_inside_picture(const WindowTable &t, const ScreenState *s)
{
    const ws::Point p = mouse_in_client(t.currentWindowHandle);
    if (p.x >= 0 && p.x < s->pictureWidth && p.y >= 0 && p.y < s->pictureHeight)
        qqSetCursor(t.inputCursorShape);
}

void point_list_loop(ScreenState *s, int mode, int *xs, int *ys, int capacity, int &n,
                     int &overflow)
{
    n = 0;
    overflow = 0;
    WindowTable &t = *s->windowTable;
    if (!window_takes_input(t) || xs == nullptr || ys == nullptr) return;
    t.cursorPointsX = xs;
    t.cursorPointsY = ys;
    t.cursorPointCount = 0;
    t.cursorPointCapacity = std::max(capacity, 0);
    t.cursorOverflow = false;
    if (mode == kPolygon) t.rubberState = 0;
    run_cursor_loop(t, mode);
    n = t.cursorPointCount;
    overflow = t.cursorOverflow ? 1 : 0;
    qqGetScrollPosition(t, xs, ys, n, 0);
    t.cursorPointsX = t.cursorPointsY = nullptr;
    t.cursorPointCapacity = 0;
}

bool rubber_loop(ScreenState *s, int mode, int &x0, int &y0, int &x1, int &y1)
{
    WindowTable &t = *s->windowTable;
    if (!window_takes_input(t)) return false;
    t.rubberState = 0;
    t.cursorPointCount = 0;
    ws::bring_to_front(t.currentWindowHandle);
    show_input_cursor_inside_picture(t, s);
    run_cursor_loop(t, mode);
    if (!t.cursorInputAnswered) return false;
    int xs[2] = {t.rubberBox[0], t.rubberBox[2]};
    int ys[2] = {t.rubberBox[1], t.rubberBox[3]};
    qqGetScrollPosition(t, xs, ys, 2, 0);
    x0 = xs[0];
    y0 = ys[0];
    x1 = xs[1];
    y1 = ys[1];
    return true;
}

void move_mouse_to(const WindowTable &t, const ScreenState *s, int x, int y)
{
    int xs[1] = {x}, ys[1] = {y};
    qqGetScrollPosition(t, xs, ys, 1, 1);
    const ws::Point p{
        std::clamp(xs[0], s->pixelClip[0], std::max(s->pixelClip[0], s->pixelClip[2])),
        std::clamp(ys[0], s->pixelClip[1], std::max(s->pixelClip[1], s->pixelClip[3]))};
    ws::set_cursor_position(ws::client_to_screen(t.currentWindowHandle, p));
}

void read_mouse(const WindowTable &t, int &x, int &y)
{
    const ws::Point p = mouse_in_client(t.currentWindowHandle);
    int xs[1] = {p.x}, ys[1] = {p.y};
    qqGetScrollPosition(t, xs, ys, 1, 0);
    x = xs[0];
    y = ys[0];
}

} // namespace

void qqwcu1(ScreenState *s, int *xs, int *ys, int capacity, int &n, int &overflow)
{
    point_list_loop(s, kPointList, xs, ys, capacity, n, overflow);
}

void qqwcu2(ScreenState *s, int *xs, int *ys, int capacity, int &n, int &overflow)
{
    point_list_loop(s, kMousePath, xs, ys, capacity, n, overflow);
}

void qqwcu7(ScreenState *s, int *xs, int *ys, int capacity, int &n, int &overflow)
{
    point_list_loop(s, kPolygon, xs, ys, capacity, n, overflow);
}

bool qqwcu3(ScreenState *s, int &x, int &y)
{
    WindowTable &t = *s->windowTable;
    if (!window_takes_input(t)) return false;
    // The press writes here through the list pointers, without a capacity.
    int px = x, py = y;
    t.cursorPointsX = &px;
    t.cursorPointsY = &py;
    run_cursor_loop(t, kOnePoint);
    t.cursorPointsX = t.cursorPointsY = nullptr;
    if (!t.cursorInputAnswered) return false;
    qqGetScrollPosition(t, &px, &py, 1, 0);
    x = px;
    y = py;
    return true;
}

bool qqwcu4(ScreenState *s, int &x, int &y, int &key, int mode)
{
    key = 0;
    WindowTable &t = *s->windowTable;
    if (!window_takes_input(t)) return false;
    if (mode == 0 || mode == 1) move_mouse_to(t, s, x, y);
    if (mode == 1) return false;
    ws::bring_to_front(t.currentWindowHandle);
    if (mode == 3 || mode == 4) {
        // Keys typed since input was last taken count: the presenter hands
        // over what waits, and the window procedure takes it.
        ws::Message waiting;
        ws::peek_message(waiting, false);
        drain_messages();
        if (!window_takes_input(t)) return false;
        if (mode == 3) read_mouse(t, x, y);
        key = t.lastKeyCode;
        if (mode == 4 && (key == 5 || key == 6)) key = 0;
        t.lastKeyCode = 0;
        return mode == 3;
    }
    t.lastKeyCode = -1;
    run_cursor_loop(t, kPositionOrKey);
    key = t.lastKeyCode;
    // No key came: csrkey then answers 0, not the -1 of its own errors.
    if (key == -1) t.lastKeyCode = 0;
    // The position is where the mouse is when the wait ends, also when
    // nobody answered it: where STAN or an earlier SET put it.
    if (ws::is_window(t.currentWindowHandle)) read_mouse(t, x, y);
    return t.cursorInputAnswered;
}

bool qqwcu5(ScreenState *s, int &x0, int &y0, int &x1, int &y1)
{
    return rubber_loop(s, kRubberRectangle, x0, y0, x1, y1);
}

bool qqwcu6(ScreenState *s, int &x0, int &y0, int &x1, int &y1)
{
    return rubber_loop(s, kRubberLine, x0, y0, x1, y1);
}

void end_cursor_input(WindowTable &t)
{
    t.cursorInputAnswered = true;
    ws::post_quit_message(0);
    restore_cursor(t);
}

void cursor_mouse_moved(WindowTable &t, const ScreenState *s, const ws::Message &m)
{
    if (t.cursorInputMode == 0 || m.window != t.currentWindowHandle) return;
    qqSetCursor(t.inputCursorShape);
    const ws::Point p = message_position(m);
    if (t.cursorInputMode == kMousePath) {
        store_point(t, p);
        return;
    }
    if (!is_rubber_mode(t.cursorInputMode) || t.rubberState == 0) return;
    if (t.cursorInputMode == kPolygon && t.cursorPointCount == 0)
        store_point(t, ws::Point{t.rubberBox[0], t.rubberBox[1]});
    move_rubber_figure(t, s, p);
    t.rubberState = 2;
    show_rubber_figures(t);
}

bool cursor_left_pressed(WindowTable &t, const ws::Message &m)
{
    if (m.window != t.currentWindowHandle) return false;
    t.lastKeyCode = 5;
    const ws::Point p = message_position(m);
    switch (t.cursorInputMode) {
    case kPointList:
        store_point(t, p);
        return true;
    case kMousePath:
        // The path starts at the press: moves before it do not fill the list.
        t.cursorPointCount = 0;
        t.cursorOverflow = false;
        store_point(t, p);
        return true;
    case kOnePoint:
        *t.cursorPointsX = p.x;
        *t.cursorPointsY = p.y;
        end_cursor_input(t);
        return true;
    case kPositionOrKey:
        end_cursor_input(t);
        return true;
    case kRubberRectangle:
    case kRubberLine:
    case kPolygon:
        t.rubberBox[0] = t.rubberBox[2] = p.x;
        t.rubberBox[1] = t.rubberBox[3] = p.y;
        qqSetCursor(t.inputCursorShape);
        t.rubberState = 1;
        draw_rubber_figure(t);
        show_rubber_figures(t);
        ws::set_capture(m.window);
        return true;
    default:
        return false;
    }
}

void cursor_left_released(WindowTable &t, const ScreenState *s, const ws::Message &m)
{
    if (m.window != t.currentWindowHandle) return;
    const ws::Point p = message_position(m);
    const int mode = t.cursorInputMode;
    if (mode == kMousePath) {
        end_cursor_input(t);
        return;
    }
    if ((mode == kRubberRectangle || mode == kRubberLine) && t.rubberState != 0) {
        draw_rubber_figure(t);
        take_moving_corner(t, s, p);
        show_rubber_figures(t);
        ws::release_capture();
        end_cursor_input(t);
        return;
    }
    if (mode != kPolygon || t.rubberState == 0) return;
    // The segment drawn so far ends at the new vertex, so the lines on the
    // window are those between the stored points.
    move_rubber_figure(t, s, p);
    show_rubber_figures(t);
    t.rubberBox[0] = p.x;
    t.rubberBox[1] = p.y;
    t.rubberState = 3;
    store_point(t, p);
    ws::release_capture();
}

void erase_polygon_figure(WindowTable &t)
{
    if (t.rubberSurface.bits.empty()) return;
    for (int i = 1; i < t.cursorPointCount; ++i)
        qqDrawBox(t, t.cursorPointsX[i - 1], t.cursorPointsY[i - 1], t.cursorPointsX[i],
                  t.cursorPointsY[i], true);
    if (t.rubberState == 2) draw_rubber_figure(t);
    show_rubber_figures(t);
}

} // namespace kavrix
