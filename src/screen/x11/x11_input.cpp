// The input pump: X events of the calling thread's windows become the
// layer's input through its entry points for a person's input
// (deliver_mouse, deliver_key_to_focus, request_close), exposed windows get
// their pixels again, and a resize or move by the user becomes Size and Move
// messages followed, once the user has stopped for a moment, by SizeMoveEnd.

#include <poll.h>

#include <algorithm>

#include <X11/keysym.h>

#include "screen/x11/x11_internal.h"

namespace kavrix::x11 {

namespace {

using windowing::MessageKind;
using windowing::MouseButton;

// Window managers report a drag as a stream of configure events; the end of
// the resize or move is declared after this long without one.
constexpr std::int64_t kSizeMoveQuietMs = 250;

int modifiers_of(unsigned state)
{
    int modifiers = 0;
    if (state & ShiftMask) modifiers |= windowing::kModifierShift;
    if (state & ControlMask) modifiers |= windowing::kModifierControl;
    if (state & Mod1Mask) modifiers |= windowing::kModifierAlt;
    return modifiers;
}

struct KeyRow {
    KeySym sym;
    int code;
};

constexpr KeyRow kKeyRows[] = {
    {XK_BackSpace, windowing::key::kBackspace}, {XK_Tab, windowing::key::kTab},
    {XK_ISO_Left_Tab, windowing::key::kTab},    {XK_Return, windowing::key::kReturn},
    {XK_KP_Enter, windowing::key::kReturn},     {XK_Escape, windowing::key::kEscape},
    {XK_Left, windowing::key::kLeft},           {XK_Up, windowing::key::kUp},
    {XK_Right, windowing::key::kRight},         {XK_Down, windowing::key::kDown},
    {XK_Home, windowing::key::kHome},           {XK_End, windowing::key::kEnd},
    {XK_Prior, windowing::key::kPageUp},        {XK_Next, windowing::key::kPageDown},
    {XK_Insert, windowing::key::kInsert},       {XK_Delete, windowing::key::kDelete},
    {XK_Shift_L, windowing::key::kShift},       {XK_Shift_R, windowing::key::kShift},
    {XK_Control_L, windowing::key::kControl},   {XK_Control_R, windowing::key::kControl},
    {XK_Alt_L, windowing::key::kAlt},           {XK_Alt_R, windowing::key::kAlt},
};

// The layer's key code of a key symbol: letters by their capital, other
// printable ASCII by itself, named keys by the table; 0 for none.
int key_code_of(KeySym sym)
{
    if (sym >= XK_a && sym <= XK_z) return static_cast<int>(sym - XK_a + 'A');
    if (sym >= XK_space && sym <= XK_asciitilde) return static_cast<int>(sym);
    if (sym >= XK_F1 && sym <= XK_F12) return windowing::key::kF1 + static_cast<int>(sym - XK_F1);
    for (const KeyRow &row : kKeyRows)
        if (row.sym == sym) return row.code;
    return 0;
}

// The character of a key symbol that has no key code: Latin-1 symbols are
// their code points, Unicode symbols carry theirs; 0 for none.
int character_of(KeySym sym)
{
    if (sym >= 0xA0 && sym <= 0xFF) return static_cast<int>(sym);
    if ((sym & 0xFF000000) == 0x01000000) return static_cast<int>(sym & 0x00FFFFFF);
    return 0;
}

void take_key(XKeyEvent &event, WindowHandle top)
{
    KeySym sym = 0;
    char text[8];
    routines().XLookupString(&event, text, sizeof text, &sym, nullptr);
    const int modifiers = modifiers_of(event.state);
    const MessageKind kind = event.type == KeyPress ? MessageKind::KeyDown : MessageKind::KeyUp;
    if (int code = key_code_of(sym)) {
        windowing::deliver_key_to_focus(top, kind, code, modifiers);
        return;
    }
    int character = character_of(sym);
    if (character && kind == MessageKind::KeyDown)
        windowing::deliver_key_to_focus(top, MessageKind::Character, character, modifiers);
}

// The X window shows the layer's shown part of the window: a point in it in
// the window's client coordinates.
Point client_point(WindowHandle top, int x, int y)
{
    const windowing::Rect shown = windowing::frame_parts(top).shown;
    return Point{x + shown.left, y + shown.top};
}

void take_button(const XButtonEvent &event, WindowHandle top)
{
    const int modifiers = modifiers_of(event.state);
    if (event.button == Button4 || event.button == Button5) {
        if (event.type != ButtonPress) return;
        const Point screen{event.x_root, event.y_root};
        WindowHandle under = windowing::window_at(screen);
        if (!under || windowing::top_level_window(under) != top) under = top;
        windowing::post_message(windowing::Message{under, MessageKind::MouseWheel,
                                                   event.button == Button4 ? 1 : -1, modifiers,
                                                   screen});
        return;
    }
    MouseButton button = MouseButton::Left;
    if (event.button == Button2)
        button = MouseButton::Middle;
    else if (event.button == Button3)
        button = MouseButton::Right;
    else if (event.button != Button1)
        return;
    windowing::deliver_mouse(
        top, event.type == ButtonPress ? MessageKind::ButtonDown : MessageKind::ButtonUp,
        client_point(top, event.x, event.y), button, modifiers);
}

// Only the last of a run of pointer motions matters. The run ends at any
// other event: a motion after a release (the way to the next click) taken
// before it would move what the release ends (a dragged thumb) to the place
// of that click.
void take_motion(Connection &c, XMotionEvent event, WindowHandle top)
{
    XEvent later;
    while (routines().XPending(c.display) > 0) {
        routines().XPeekEvent(c.display, &later);
        if (later.type != MotionNotify || later.xmotion.window != event.window) break;
        routines().XNextEvent(c.display, &later);
        event = later.xmotion;
    }
    windowing::deliver_mouse(top, MessageKind::MouseMove, client_point(top, event.x, event.y),
                             MouseButton::Left, modifiers_of(event.state));
}

// A size or position the layer does not have yet came from the user (or the
// window manager): the layer's frame follows, keeping its decorations
// around the new client area.
void take_configure(Connection &c, const XConfigureEvent &event, WindowHandle top)
{
    ShownWindow &shown = c.windows[top];
    // Older than our last move or resize: the layer has moved on since.
    if (event.serial < shown.configureSerial) return;
    Point origin{event.x, event.y};
    if (!event.send_event) { // relative to a window manager's frame: ask for the screen position
        Window child = 0;
        routines().XTranslateCoordinates(c.display, shown.id, c.root, 0, 0, &origin.x, &origin.y,
                                         &child);
    }
    const Rect reported{origin.x, origin.y, origin.x + event.width, origin.y + event.height};
    // The X window is the shown part: the client area with the menu bar and
    // scroll bars around it, whose sizes do not change.
    const windowing::FrameParts parts = windowing::frame_parts(top);
    const Point layerOrigin =
        windowing::client_to_screen(top, Point{parts.shown.left, parts.shown.top});
    const bool sameSize =
        parts.shown.width() == event.width && parts.shown.height() == event.height;
    shown.known = reported;
    if (sameSize && layerOrigin.x == origin.x && layerOrigin.y == origin.y) return;
    const Rect frame = windowing::screen_rect(top);
    const Rect wanted =
        windowing::frame_for_client(windowing::window_style(top), windowing::window_menu(top) != 0,
                                    event.width - (parts.shown.width() - parts.client.width()),
                                    event.height - (parts.shown.height() - parts.client.height()));
    const int left = origin.x - (layerOrigin.x - frame.left);
    const int topEdge = origin.y - (layerOrigin.y - frame.top);
    shown.sizeMoveEndDue = steady_milliseconds() + kSizeMoveQuietMs;
    windowing::move_window(top, left, topEdge, wanted.width(), wanted.height());
}

bool take_event(Connection &c, XEvent &event)
{
    auto found = c.byId.find(event.xany.window);
    if (found == c.byId.end()) return false;
    const WindowHandle top = found->second;
    if (!windowing::is_window(top)) return false;
    switch (event.type) {
    case Expose:
        take_expose(c, c.windows[top], event.xexpose);
        return false;
    case ConfigureNotify:
        take_configure(c, event.xconfigure, top);
        return true;
    case ClientMessage:
        if (event.xclient.message_type != c.atoms.protocols ||
            static_cast<Atom>(event.xclient.data.l[0]) != c.atoms.deleteWindow)
            return false;
        return windowing::request_close(top);
    case ButtonPress:
    case ButtonRelease:
        take_button(event.xbutton, top);
        return true;
    case MotionNotify:
        take_motion(c, event.xmotion, top);
        return true;
    case KeyPress:
    case KeyRelease:
        take_key(event.xkey, top);
        return true;
    default:
        return false;
    }
}

bool drain_events(Connection &c)
{
    bool moved = false;
    while (!c.lost && routines().XPending(c.display) > 0) {
        XEvent event;
        routines().XNextEvent(c.display, &event);
        moved = take_event(c, event) || moved;
    }
    return moved;
}

bool end_quiet_resizes(Connection &c, std::int64_t now)
{
    bool posted = false;
    for (auto &[window, shown] : c.windows) {
        if (!shown.sizeMoveEndDue || shown.sizeMoveEndDue > now) continue;
        shown.sizeMoveEndDue = 0;
        posted = windowing::post_message(windowing::Message{window, MessageKind::SizeMoveEnd}) ||
                 posted;
    }
    return posted;
}

// How long the pump may sleep: the caller's limit, shortened by a pending
// end of a resize.
int sleep_limit(const Connection &c, int timeoutMs, std::int64_t now)
{
    std::int64_t limit = timeoutMs;
    for (const auto &entry : c.windows)
        if (entry.second.sizeMoveEndDue)
            limit = std::min(limit, std::max<std::int64_t>(0, entry.second.sizeMoveEndDue - now));
    return static_cast<int>(limit);
}

} // namespace

bool pump_input(int timeoutMs)
{
    Connection *c = thread_connection();
    if (!c) return false;
    bool moved = drain_events(*c);
    const int wait = moved ? 0 : sleep_limit(*c, timeoutMs, steady_milliseconds());
    if (wait > 0 && !c->lost) {
        pollfd fd{ConnectionNumber(c->display), POLLIN, 0};
        if (poll(&fd, 1, wait) > 0) moved = drain_events(*c) || moved;
    }
    if (!c->lost) moved = end_quiet_resizes(*c, steady_milliseconds()) || moved;
    return moved;
}

} // namespace kavrix::x11
