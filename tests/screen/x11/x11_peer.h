// The test side of an X display: an environment variable set for one test,
// and a second X connection that finds the library's windows by their title,
// reads their pixels and sends them input as a person (or a window manager)
// would.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#undef CursorShape

namespace kavrix::x11::test {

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

// The top-level X windows of the display, lowest first.
inline std::vector<Window> top_level_windows(Display *peer)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(peer, DefaultRootWindow(peer), &root, &parent, &children, &count);
    std::vector<Window> windows(children, children + count);
    if (children) XFree(children);
    return windows;
}

// The top-level X window whose _NET_WM_NAME is the title; requests of the
// library's connection may reach the server a moment after it returned, so
// the search waits a little for the window to come (or, with `gone`, to go).
inline Window find_by_title(Display *peer, const std::string &title, bool gone = false)
{
    Window found = 0;
    for (int attempt = 0; attempt < 200; ++attempt) {
        found = 0;
        for (Window window : top_level_windows(peer))
            if (text_property(peer, window, "_NET_WM_NAME") == title) {
                found = window;
                break;
            }
        if ((found != 0) != gone) return found;
        usleep(10000);
    }
    return found;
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
