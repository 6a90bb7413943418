// The desktop around the windows as a window manager of the Extended Window
// Manager Hints describes it on the root window: the work area its task bars
// and docks leave to windows (_NET_WORKAREA of _NET_CURRENT_DESKTOP), and the
// decorations it puts around a kind of window (_NET_FRAME_EXTENTS: left,
// right, top, bottom), asked of it with _NET_REQUEST_FRAME_EXTENTS for a
// window that is never mapped. A manager counts while its check window
// names itself; without one, or one that does not answer, the presenter
// tells neither and the layer keeps to the screen and its own frames.

#include <poll.h>

#include <algorithm>
#include <cstring>

#include <X11/Xatom.h>

#include "screen/x11/x11_internal.h"

namespace kavrix::x11 {

namespace {

// How long a manager that offers to tell its decorations is given to answer;
// one that lets the time pass is not asked again on the connection.
constexpr int kFrameExtentsWaitMs = 2000;
// Decorations wider than this are no answer to believe.
constexpr long kWidestDecoration = 1024;
// The desktops whose work areas are read, at most.
constexpr long kMostDesktops = 1024;

// The values of a property of 32-bit items of the type (Xlib hands them out
// as longs), at most `most`; none when the window has no such property.
std::vector<long> property_values(Connection &c, Window window, Atom property, Atom type, long most)
{
    std::vector<long> values;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (routines().XGetWindowProperty(c.display, window, property, 0, most, False, type,
                                      &actualType, &format, &count, &after, &data) != Success)
        return values;
    if (data && actualType == type && format == 32) {
        values.resize(count);
        std::memcpy(values.data(), data, count * sizeof(long));
    }
    if (data) routines().XFree(data);
    return values;
}

// The check window of the window manager that runs: the root names it and
// it names itself (a manager that has ended may leave the root's name
// behind); 0 for none.
Window window_manager(Connection &c)
{
    const std::vector<long> named =
        property_values(c, c.root, c.atoms.netSupportingWmCheck, XA_WINDOW, 1);
    if (named.size() != 1 || named[0] == 0) return 0;
    const auto check = static_cast<Window>(named[0]);
    const std::vector<long> itself =
        property_values(c, check, c.atoms.netSupportingWmCheck, XA_WINDOW, 1);
    return itself.size() == 1 && static_cast<Window>(itself[0]) == check ? check : 0;
}

bool manager_supports(Connection &c, Atom feature)
{
    const std::vector<long> atoms = property_values(c, c.root, c.atoms.netSupported, XA_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), static_cast<long>(feature)) != atoms.end();
}

// Waits until the property of the window gets a value, or the time is up.
// Only the window's property events are taken from the queue; the input of
// the thread's windows stays for the pump.
bool property_arrives(Connection &c, Window window, Atom property, int waitMs)
{
    const std::int64_t deadline = steady_milliseconds() + waitMs;
    routines().XFlush(c.display);
    for (;;) {
        XEvent event;
        while (!c.lost &&
               routines().XCheckTypedWindowEvent(c.display, window, PropertyNotify, &event))
            if (event.xproperty.atom == property && event.xproperty.state == PropertyNewValue)
                return true;
        const std::int64_t left = deadline - steady_milliseconds();
        if (c.lost || left <= 0) return false;
        pollfd fd{ConnectionNumber(c.display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
}

// Asks the manager for its decorations around a window of the style with a
// window that is set up like ours and never mapped.
bool ask_frame_extents(Connection &c, std::uint32_t style, Rect &widths)
{
    const Rect shown{0, 0, 100, 100};
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window probe = routines().XCreateWindow(
        c.display, c.root, shown.left, shown.top, static_cast<unsigned>(shown.width()),
        static_cast<unsigned>(shown.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWEventMask, &attributes);
    if (!probe) return false;
    set_frame_hints(c, probe, style, shown);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = c.atoms.netRequestFrameExtents;
    request.xclient.format = 32;
    routines().XSendEvent(c.display, c.root, False,
                          SubstructureRedirectMask | SubstructureNotifyMask, &request);
    std::vector<long> values;
    if (property_arrives(c, probe, c.atoms.netFrameExtents, kFrameExtentsWaitMs))
        values = property_values(c, probe, c.atoms.netFrameExtents, XA_CARDINAL, 4);
    if (!c.lost) {
        routines().XDestroyWindow(c.display, probe);
        routines().XFlush(c.display);
    }
    if (values.size() != 4 || std::any_of(values.begin(), values.end(),
                                          [](long v) { return v < 0 || v > kWidestDecoration; }))
        return false;
    widths = Rect{static_cast<int>(values[0]), static_cast<int>(values[2]),
                  static_cast<int>(values[1]), static_cast<int>(values[3])};
    return true;
}

} // namespace

bool desktop_work_area(Rect &area)
{
    Connection *c = thread_connection();
    if (!c || c->lost || !window_manager(*c)) return false;
    const std::vector<long> areas =
        property_values(*c, c->root, c->atoms.netWorkArea, XA_CARDINAL, 4 * kMostDesktops);
    if (areas.size() < 4) return false;
    const std::vector<long> current =
        property_values(*c, c->root, c->atoms.netCurrentDesktop, XA_CARDINAL, 1);
    long desktop = current.size() == 1 ? current[0] : 0;
    if (desktop < 0 || 4 * static_cast<unsigned long>(desktop) + 4 > areas.size()) desktop = 0;
    const long *a = &areas[static_cast<std::size_t>(4 * desktop)];
    const long screenWidth = DisplayWidth(c->display, c->screen);
    const long screenHeight = DisplayHeight(c->display, c->screen);
    if (a[0] < 0 || a[1] < 0 || a[0] >= screenWidth || a[1] >= screenHeight || a[2] <= 0 ||
        a[3] <= 0)
        return false;
    area = Rect{static_cast<int>(a[0]), static_cast<int>(a[1]),
                static_cast<int>(std::min(a[0] + a[2], screenWidth)),
                static_cast<int>(std::min(a[1] + a[3], screenHeight))};
    return true;
}

bool manager_frame_extents(std::uint32_t style, Rect &widths)
{
    if (style & windowing::kStyleFloating) { // passes the manager by
        widths = Rect{};
        return true;
    }
    Connection *c = thread_connection();
    if (!c || c->lost) return false;
    const Window manager = window_manager(*c);
    if (!manager) return false;
    ManagerFrames &frames = c->frames;
    if (frames.manager != manager) {
        frames = ManagerFrames{};
        frames.manager = manager;
    }
    const int kind =
        (framed_by_manager(style) ? 0 : 2) + ((style & windowing::kStyleSizingBorder) ? 0 : 1);
    if (!frames.known[kind]) {
        if (frames.silent || !manager_supports(*c, c->atoms.netRequestFrameExtents)) return false;
        frames.silent = !ask_frame_extents(*c, style, frames.widths[kind]);
        if (frames.silent) return false;
        frames.known[kind] = true;
    }
    widths = frames.widths[kind];
    return true;
}

} // namespace kavrix::x11
