// The X windows that stand for the layer's top-level windows: created on the
// first change the layer reports, then kept in line with the layer's title,
// class icon, geometry, visibility and topmost state. The X window is what
// the layer shows of the window (client area, menu bar, scroll bars); the
// caption and edges are the window manager's, and floating popups have none.

#include <algorithm>

#include <X11/Xatom.h>

#include "screen/x11/x11_internal.h"

namespace kavrix::x11 {

namespace {

constexpr long kWindowEvents = ExposureMask | StructureNotifyMask | ButtonPressMask |
                               ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                               KeyReleaseMask;
constexpr int kIconSize = 32;
// Window managers show icons of a few dozen pixels; a larger icon file would
// only make a property of many megabytes, so it is not shown.
constexpr int kLargestIcon = 512;

bool same_rect(const Rect &a, const Rect &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The X protocol carries window positions in 16 signed bits and sizes in
// 16 unsigned bits; a value beyond would arrive cut to its low bits.
constexpr int kSmallestXPosition = -32768;
constexpr int kLargestXPosition = 32767;
constexpr int kLargestXSize = 65535;

// What the layer shows of the window (its client area with the menu bar
// and scroll bars) on the screen, as near as an X window can have it; X
// windows cannot be empty.
Rect shown_on_screen(WindowHandle window)
{
    const windowing::FrameParts parts = windowing::frame_parts(window);
    const Point origin =
        windowing::client_to_screen(window, Point{parts.shown.left, parts.shown.top});
    const int x = std::clamp(origin.x, kSmallestXPosition, kLargestXPosition);
    const int y = std::clamp(origin.y, kSmallestXPosition, kLargestXPosition);
    return Rect{x, y, x + std::clamp(parts.shown.width(), 1, kLargestXSize),
                y + std::clamp(parts.shown.height(), 1, kLargestXSize)};
}

void set_text_property(Connection &c, Window id, Atom property, const std::string &text)
{
    bool ascii = std::all_of(text.begin(), text.end(),
                             [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    routines().XChangeProperty(
        c.display, id, property, ascii ? XA_STRING : c.atoms.utf8String, 8, PropModeReplace,
        reinterpret_cast<const unsigned char *>(text.data()), static_cast<int>(text.size()));
}

void show_title(Connection &c, ShownWindow &shown, const std::string &title)
{
    if (shown.described && shown.title == title) return;
    shown.title = title;
    const auto *bytes = reinterpret_cast<const unsigned char *>(title.data());
    const int size = static_cast<int>(title.size());
    routines().XChangeProperty(c.display, shown.id, c.atoms.netName, c.atoms.utf8String, 8,
                               PropModeReplace, bytes, size);
    routines().XChangeProperty(c.display, shown.id, c.atoms.netIconName, c.atoms.utf8String, 8,
                               PropModeReplace, bytes, size);
    set_text_property(c, shown.id, XA_WM_NAME, title);
    set_text_property(c, shown.id, XA_WM_ICON_NAME, title);
}

// The class icon: 0 the application icon, a system icon identifier, or an
// icon of the drawing layer (a pointer to drawing::Icon).
bool icon_image(std::intptr_t icon, drawing::Icon &out, const drawing::Icon *&use)
{
    use = &out;
    if (icon == 0) return drawing::system_icon(drawing::kFirstSystemIcon, kIconSize, out);
    if (icon >= drawing::kFirstSystemIcon && icon <= drawing::kLastSystemIcon)
        return drawing::system_icon(static_cast<int>(icon), kIconSize, out);
    use = reinterpret_cast<const drawing::Icon *>(icon);
    return true;
}

// _NET_WM_ICON: width, height, then ARGB pixels, each in a long (format 32).
void show_icon(Connection &c, ShownWindow &shown, std::intptr_t icon)
{
    if (shown.described && shown.icon == icon) return;
    shown.icon = icon;
    drawing::Icon made;
    const drawing::Icon *use = nullptr;
    if (!icon_image(icon, made, use) || !use) return;
    const drawing::Surface &s = use->image;
    if (s.bitsPerPixel != 32 || s.width <= 0 || s.height <= 0 || s.width > kLargestIcon ||
        s.height > kLargestIcon ||
        s.bits.size() < static_cast<std::size_t>(s.rowBytes) * s.height)
        return;
    std::vector<unsigned long> data{static_cast<unsigned long>(s.width),
                                    static_cast<unsigned long>(s.height)};
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const std::uint8_t *p = &s.bits[static_cast<std::size_t>(y) * s.rowBytes + x * 4];
            data.push_back(static_cast<unsigned long>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0]);
        }
    routines().XChangeProperty(
        c.display, shown.id, c.atoms.netIcon, XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char *>(data.data()), static_cast<int>(data.size()));
}

// Before the window is mapped the state is a property the window manager
// reads; afterwards it is a request to the window manager.
void show_topmost(Connection &c, ShownWindow &shown, bool topmost)
{
    if (shown.described && shown.topmost == topmost) return;
    shown.topmost = topmost;
    if (!shown.mapped) {
        if (topmost)
            routines().XChangeProperty(
                c.display, shown.id, c.atoms.netState, XA_ATOM, 32, PropModeReplace,
                reinterpret_cast<const unsigned char *>(&c.atoms.netStateAbove), 1);
        else
            routines().XDeleteProperty(c.display, shown.id, c.atoms.netState);
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = shown.id;
    event.xclient.message_type = c.atoms.netState;
    event.xclient.format = 32;
    event.xclient.data.l[0] = topmost ? 1 : 0; // add or remove
    event.xclient.data.l[1] = static_cast<long>(c.atoms.netStateAbove);
    event.xclient.data.l[3] = 1; // from an application
    routines().XSendEvent(c.display, c.root, False,
                          SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// The layer places the client area itself, its own caption and edges
// allowed for, so the position we give is the client's: with the default
// NorthWest gravity a window manager would put its frame's corner there and
// the client area lower by its title bar, the bottom of a screen-sized
// window off the screen. Static gravity keeps the client in place and the
// frame around it, at mapping and at every later move of ours. A window
// without a sizing border keeps its size under the window manager.
void set_size_hints(Connection &c, Window id, std::uint32_t style, const Rect &r)
{
    XSizeHints *hints = routines().XAllocSizeHints();
    if (!hints) return;
    hints->flags = USPosition | USSize | PWinGravity;
    hints->x = r.left;
    hints->y = r.top;
    hints->width = r.width();
    hints->height = r.height();
    hints->win_gravity = StaticGravity;
    if (!(style & windowing::kStyleSizingBorder)) {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = r.width();
        hints->min_height = hints->max_height = r.height();
    }
    routines().XSetWMNormalHints(c.display, id, hints);
    routines().XFree(hints);
}

bool asks_for_no_frame(std::uint32_t style)
{
    return (style & windowing::kStylePopup) && !(style & windowing::kStyleCaption);
}

// Popups without a caption have no frame: the window manager is asked for
// no decorations through the hints most of them read.
void set_undecorated(Connection &c, Window id)
{
    const long hints[5] = {2 /* decorations given */, 0, 0 /* none */, 0, 0};
    routines().XChangeProperty(c.display, id, c.atoms.motifHints, c.atoms.motifHints, 32,
                               PropModeReplace, reinterpret_cast<const unsigned char *>(hints), 5);
}

void set_class_hint(Connection &c, Window id, const std::string &className)
{
    std::string name = "kavrix";
    std::string klass = className.empty() ? "Kavrix" : className;
    XClassHint hint{name.data(), klass.data()};
    routines().XSetClassHint(c.display, id, &hint);
}

ShownWindow *create_shown(Connection &c, WindowHandle window)
{
    const Rect r = shown_on_screen(window);
    const std::uint32_t style = windowing::window_style(window);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = visual_pixel(c, windowing::window_background(window));
    attributes.event_mask = kWindowEvents;
    attributes.bit_gravity = NorthWestGravity; // keeps the pixels in place while resizing
    attributes.cursor = cursor_for(c, windowing::cursor_shape());
    // Menus, dropped lists and tool tips go by the window manager: no frame,
    // no focus of their own.
    attributes.override_redirect = (style & windowing::kStyleFloating) ? True : False;
    Window id = routines().XCreateWindow(
        c.display, c.root, r.left, r.top, static_cast<unsigned>(r.width()),
        static_cast<unsigned>(r.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixel | CWEventMask | CWBitGravity | CWCursor | CWOverrideRedirect, &attributes);
    if (!id) return nullptr;
    routines().XSetWMProtocols(c.display, id, &c.atoms.deleteWindow, 1);
    XWMHints wmHints{};
    wmHints.flags = InputHint | StateHint;
    wmHints.input = True; // the window manager gives it the keyboard
    wmHints.initial_state = NormalState;
    routines().XSetWMHints(c.display, id, &wmHints);
    set_class_hint(c, id, windowing::class_name_of(window));
    set_frame_hints(c, id, style, r);
    auto owner = c.windows.find(windowing::owner_window(window));
    if (owner != c.windows.end()) routines().XSetTransientForHint(c.display, id, owner->second.id);
    ShownWindow &shown = c.windows[window];
    shown.id = id;
    shown.known = r;
    c.byId[id] = window;
    return &shown;
}

void show_geometry(Connection &c, ShownWindow &shown, WindowHandle window)
{
    const Rect r = shown_on_screen(window);
    if (same_rect(r, shown.known)) return;
    shown.known = r;
    set_size_hints(c, shown.id, windowing::window_style(window), r);
    shown.configureSerial = NextRequest(c.display);
    routines().XMoveResizeWindow(c.display, shown.id, r.left, r.top,
                                 static_cast<unsigned>(r.width()),
                                 static_cast<unsigned>(r.height()));
}

void show_visibility(Connection &c, ShownWindow &shown, WindowHandle window)
{
    const bool visible = windowing::is_window_visible(window);
    if (visible && windowing::is_minimised(window)) {
        if (shown.mapped) routines().XIconifyWindow(c.display, shown.id, c.screen);
        return;
    }
    if (visible == shown.mapped) return;
    shown.mapped = visible;
    if (visible)
        routines().XMapRaised(c.display, shown.id);
    else
        routines().XWithdrawWindow(c.display, shown.id, c.screen);
}

} // namespace

// Floating windows pass the window manager by (override-redirect).
bool framed_by_manager(std::uint32_t style)
{
    return !(style & windowing::kStyleFloating) && !asks_for_no_frame(style);
}

void set_frame_hints(Connection &c, Window id, std::uint32_t style, const Rect &shown)
{
    set_size_hints(c, id, style, shown);
    if (asks_for_no_frame(style)) set_undecorated(c, id);
}

ShownWindow *sync_window(Connection &c, WindowHandle window)
{
    if (!windowing::is_window(window) || windowing::top_level_window(window) != window)
        return nullptr;
    auto found = c.windows.find(window);
    ShownWindow *shown = found != c.windows.end() ? &found->second : create_shown(c, window);
    if (!shown) return nullptr;
    show_title(c, *shown, windowing::window_text(window));
    show_topmost(c, *shown, (windowing::window_style(window) & windowing::kStyleTopmost) != 0);
    show_icon(c, *shown, windowing::window_icon(window));
    shown->described = true;
    show_geometry(c, *shown, window);
    show_visibility(c, *shown, window);
    routines().XFlush(c.display);
    return shown;
}

void forget_window(Connection &c, WindowHandle window)
{
    auto found = c.windows.find(window);
    if (found == c.windows.end()) return;
    c.byId.erase(found->second.id);
    routines().XDestroyWindow(c.display, found->second.id);
    c.windows.erase(found);
    routines().XFlush(c.display);
}

void window_changed(WindowHandle window)
{
    if (!windowing::is_window_of_this_thread(window)) return;
    if (Connection *c = thread_connection()) sync_window(*c, window);
}

void window_destroyed(WindowHandle window)
{
    if (Connection *c = thread_connection()) forget_window(*c, window);
}

} // namespace kavrix::x11
