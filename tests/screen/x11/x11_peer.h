// The test side of an X display: an environment variable set for one test,
// and a second X connection that finds the library's windows by their title,
// reads their pixels and sends them input as a person (or a window manager)
// would.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#undef CursorShape

#include "support/waiting.h"

namespace kavrix::x11::test {

using kavrix::test::wait_until;

// Sets an environment variable for the length of a test and puts the old
// value back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const char *value) : name_(name)
    {
        if (const char *old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const char *name_;
    std::optional<std::string> old_;
};

// The peer's connections. Their errors are answers, not reasons to end the
// test program as Xlib's default handler does: a window listed a moment ago
// may be gone when the peer asks for its title, and a window not mapped yet
// has no pixels to read. Errors of other connections go to the handler that
// was there before (the library's for its own).
struct PeerConnections {
    std::mutex lock;
    std::multiset<Display *> displays;
    XErrorHandler previous = nullptr;
};

inline PeerConnections &peer_connections()
{
    static PeerConnections peers;
    return peers;
}

inline int ignore_peer_error(Display *display, XErrorEvent *event)
{
    PeerConnections &peers = peer_connections();
    {
        std::lock_guard lock(peers.lock);
        if (peers.displays.count(display) != 0) return 0;
    }
    return peers.previous ? peers.previous(display, event) : 0;
}

inline Display *open_peer(const std::string &name)
{
    Display *peer = XOpenDisplay(name.c_str());
    if (!peer) return nullptr;
    PeerConnections &peers = peer_connections();
    static std::once_flag installed;
    std::call_once(installed, [&] { peers.previous = XSetErrorHandler(ignore_peer_error); });
    std::lock_guard lock(peers.lock);
    peers.displays.insert(peer);
    return peer;
}

inline void close_peer(Display *peer)
{
    if (!peer) return;
    XCloseDisplay(peer); // still a peer's: the errors of its last requests are ignored too
    PeerConnections &peers = peer_connections();
    std::lock_guard lock(peers.lock);
    peers.displays.erase(peers.displays.find(peer));
}

inline std::vector<unsigned char> property_bytes(Display *peer, Window window, const char *name,
                                          Atom &type, int &format)
{
    Atom property = XInternAtom(peer, name, False);
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<unsigned char> bytes;
    if (XGetWindowProperty(peer, window, property, 0, 65536, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success)
        return bytes;
    if (data) {
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format) / 8;
        bytes.assign(data, data + count * unit);
        XFree(data);
    }
    return bytes;
}

inline std::string text_property(Display *peer, Window window, const char *name)
{
    Atom type = 0;
    int format = 0;
    std::vector<unsigned char> bytes = property_bytes(peer, window, name, type, format);
    return std::string(bytes.begin(), bytes.end());
}

inline std::vector<long> long_property(Display *peer, Window window, const char *name)
{
    Atom type = 0;
    int format = 0;
    std::vector<unsigned char> bytes = property_bytes(peer, window, name, type, format);
    std::vector<long> values(bytes.size() / sizeof(long));
    if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(long));
    return values;
}

inline std::vector<Window> child_windows(Display *peer, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(peer, window, &root, &parent, &children, &count)) return {};
    std::vector<Window> windows(children, children + count);
    if (children) XFree(children);
    return windows;
}

// The window below `window` (itself included) that a window manager manages,
// the one with WM_STATE; 0 when there is none.
inline Window managed_client(Display *peer, Window window)
{
    Atom type = 0;
    int format = 0;
    property_bytes(peer, window, "WM_STATE", type, format);
    if (type != 0) return window;
    for (Window child : child_windows(peer, window))
        if (Window client = managed_client(peer, child)) return client;
    return 0;
}

// The top-level X windows of the display's clients, lowest first: the root
// window's children, or under a window manager the client window inside a
// frame in place of the frame.
inline std::vector<Window> top_level_windows(Display *peer)
{
    std::vector<Window> windows = child_windows(peer, DefaultRootWindow(peer));
    for (Window &window : windows)
        if (Window client = managed_client(peer, window)) window = client;
    return windows;
}

// Where the window's top left corner lies on the screen.
inline bool screen_position(Display *peer, Window window, int &x, int &y)
{
    Window child = 0;
    return XTranslateCoordinates(peer, window, DefaultRootWindow(peer), 0, 0, &x, &y, &child) !=
           0;
}

// The top-level X window whose _NET_WM_NAME is the title, 0 while there is
// none.
inline Window window_titled(Display *peer, const std::string &title)
{
    for (Window window : top_level_windows(peer))
        if (text_property(peer, window, "_NET_WM_NAME") == title) return window;
    return 0;
}

// The top-level X window titled so; requests of the library's connection
// reach the server in their own time, so the search waits for the window
// to come (or, with `gone`, to go).
inline Window find_by_title(Display *peer, const std::string &title, bool gone = false)
{
    Window found = 0;
    wait_until([&] {
        found = window_titled(peer, title);
        return (found != 0) != gone;
    });
    return found;
}

// Asks for the window's map, unmap and configure events from now on; the
// round trip makes sure the server knows before the library next changes
// the window.
inline void watch_structure(Display *peer, Window window)
{
    XSelectInput(peer, window, StructureNotifyMask);
    XSync(peer, False);
}

// Waits for an event of the type on the window, which the peer watches,
// that `wanted` takes; the events before it are dropped.
template <class Wanted> bool receives_event(Display *peer, Window window, int type, Wanted &&wanted)
{
    return wait_until([&] {
        XEvent event;
        while (XCheckTypedWindowEvent(peer, window, type, &event))
            if (wanted(event)) return true;
        return false;
    });
}

inline void send_event(Display *peer, Window window, XEvent &event, long mask)
{
    XSendEvent(peer, window, False, mask, &event);
    XSync(peer, False);
}

inline void send_button(Display *peer, Window window, unsigned button, bool press, int x, int y)
{
    XEvent event{};
    event.xbutton.type = press ? ButtonPress : ButtonRelease;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(peer);
    event.xbutton.button = button;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.same_screen = True;
    send_event(peer, window, event, press ? ButtonPressMask : ButtonReleaseMask);
}

inline void send_motion(Display *peer, Window window, int x, int y, unsigned state)
{
    XEvent event{};
    event.xmotion.type = MotionNotify;
    event.xmotion.window = window;
    event.xmotion.root = DefaultRootWindow(peer);
    event.xmotion.x = x;
    event.xmotion.y = y;
    event.xmotion.state = state;
    event.xmotion.same_screen = True;
    send_event(peer, window, event, PointerMotionMask);
}

inline void send_key(Display *peer, Window window, KeySym sym, unsigned state)
{
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(peer);
    event.xkey.keycode = XKeysymToKeycode(peer, sym);
    event.xkey.state = state;
    event.xkey.same_screen = True;
    send_event(peer, window, event, KeyPressMask);
}

inline void send_close(Display *peer, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(peer, "WM_DELETE_WINDOW", False));
    send_event(peer, window, event, NoEventMask);
}

// The window's pixels as 0xRRGGBB, as any client of the server reads them.
inline std::vector<std::uint32_t> read_pixels(Display *peer, Window window, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    XImage *image = XGetImage(peer, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

// Waits for the window to show the picture: the library's requests that
// map the window and put its pixels may reach the server after the peer's.
inline bool shows_picture(Display *peer, Window window, const std::vector<std::uint32_t> &picture,
                          int width, int height)
{
    return wait_until([&] { return read_pixels(peer, window, width, height) == picture; });
}

// Fills a rectangle of the window with a colour (0xRRGGBB on the true-colour
// screens of the tests), as any client of the server may draw on it.
inline void fill_rectangle(Display *peer, Window window, int x, int y, int width, int height,
                           std::uint32_t colour)
{
    GC gc = XCreateGC(peer, window, 0, nullptr);
    XSetForeground(peer, gc, colour);
    XFillRectangle(peer, window, gc, x, y, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
    XFreeGC(peer, gc);
    XSync(peer, False);
}

// What the window shows beside a rectangle filled with fill_rectangle: how
// many pixels of the rectangle still have its colour, and how many outside
// it differ from the picture.
struct AroundRectangle {
    int kept = 0;
    int differing = 0;
};

inline AroundRectangle compare_around(Display *peer, Window window,
                                      const std::vector<std::uint32_t> &picture, int width,
                                      int height, int x0, int y0, int x1, int y1,
                                      std::uint32_t colour)
{
    AroundRectangle found;
    const std::vector<std::uint32_t> shown = read_pixels(peer, window, width, height);
    if (shown.size() != picture.size()) return AroundRectangle{0, width * height};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            if (x >= x0 && x < x1 && y >= y0 && y < y1)
                found.kept += shown[i] == colour;
            else
                found.differing += shown[i] != picture[i];
        }
    return found;
}

// A test picture whose every pixel differs from its neighbours.
inline std::vector<std::uint32_t> test_picture(int width, int height)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(static_cast<std::uint32_t>(((x * 3) & 255) << 16 | ((y * 5) & 255) << 8 |
                                                        ((x + y) & 255)));
    return pixels;
}

} // namespace kavrix::x11::test
