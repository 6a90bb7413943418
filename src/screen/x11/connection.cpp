// The X connection of each plotting thread: opened on the thread's first use,
// closed when the thread ends, and dropped (with the headless presenter put
// in place) when the server goes away. Xlib's default handlers end the
// process on a protocol error or a lost connection; ours keep it running.

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "screen/x11/x11_internal.h"

namespace kavrix::x11 {

namespace {

// The displays of all threads, so that the process-wide error handlers can
// tell ours from those of the program around the library. Guarded by
// display_lock.
std::mutex display_lock;
std::set<Display *> our_displays;
XErrorHandler previous_error_handler = nullptr;
XIOErrorHandler previous_io_handler = nullptr;

thread_local Connection *thread_own = nullptr;
thread_local bool open_failed = false;
thread_local bool thread_ending = false;

bool is_ours(Display *display)
{
    std::lock_guard lock(display_lock);
    return our_displays.count(display) != 0;
}

// A window destroyed by someone else or a property the server refuses is no
// reason to stop: the error is dropped.
int ignore_protocol_error(Display *display, XErrorEvent *event)
{
    if (!is_ours(display) && previous_error_handler) return previous_error_handler(display, event);
    return 0;
}

int note_lost_connection(Display *display)
{
    if (!is_ours(display) && previous_io_handler) return previous_io_handler(display);
    return 0;
}

// Called instead of exit() when our connection is lost. Nobody can click any
// more, so the headless presenter takes over and waiting loops end.
void drop_lost_connection(Display *, void *)
{
    windowing::set_presenter(nullptr);
    if (thread_own) thread_own->lost = true;
}

void install_error_handlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        previous_error_handler = routines().XSetErrorHandler(ignore_protocol_error);
        previous_io_handler = routines().XSetIOErrorHandler(note_lost_connection);
    });
}

Atoms intern_atoms(Display *display)
{
    Atoms a{};
    a.protocols = routines().XInternAtom(display, "WM_PROTOCOLS", False);
    a.deleteWindow = routines().XInternAtom(display, "WM_DELETE_WINDOW", False);
    a.utf8String = routines().XInternAtom(display, "UTF8_STRING", False);
    a.netName = routines().XInternAtom(display, "_NET_WM_NAME", False);
    a.netIconName = routines().XInternAtom(display, "_NET_WM_ICON_NAME", False);
    a.netIcon = routines().XInternAtom(display, "_NET_WM_ICON", False);
    a.netState = routines().XInternAtom(display, "_NET_WM_STATE", False);
    a.netStateAbove = routines().XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    a.motifHints = routines().XInternAtom(display, "_MOTIF_WM_HINTS", False);
    a.netSupported = routines().XInternAtom(display, "_NET_SUPPORTED", False);
    a.netSupportingWmCheck = routines().XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    a.netCurrentDesktop = routines().XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    a.netWorkArea = routines().XInternAtom(display, "_NET_WORKAREA", False);
    a.netFrameExtents = routines().XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    a.netRequestFrameExtents = routines().XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    return a;
}

// Null, as for a display that cannot be opened, when libX11 is missing.
Connection *open_connection()
{
    if (!routines_loaded()) return nullptr;
    install_error_handlers();
    Display *display = routines().XOpenDisplay(nullptr);
    if (!display) return nullptr;
    {
        std::lock_guard lock(display_lock);
        our_displays.insert(display);
    }
    routines().XSetIOErrorExitHandler(display, drop_lost_connection, nullptr);
    auto *c = new Connection;
    c->display = display;
    c->screen = DefaultScreen(display);
    c->root = RootWindow(display, c->screen);
    c->visual = DefaultVisual(display, c->screen);
    c->depth = DefaultDepth(display, c->screen);
    c->gc = routines().XCreateGC(display, c->root, 0, nullptr);
    c->atoms = intern_atoms(display);
    return c;
}

void close_connection()
{
    Connection *c = thread_own;
    thread_own = nullptr;
    if (!c) return;
    // Closing the display destroys its windows and cursors with it; on a lost
    // display these calls only free the memory.
    routines().XFreeGC(c->display, c->gc);
    routines().XCloseDisplay(c->display);
    {
        std::lock_guard lock(display_lock);
        our_displays.erase(c->display);
    }
    delete c;
}

// Closes the thread's connection when the thread ends; the layer may still
// call the presenter afterwards, which then finds no connection.
struct ConnectionCloser {
    ~ConnectionCloser()
    {
        close_connection();
        thread_ending = true;
    }
};
thread_local ConnectionCloser closer;

} // namespace

Connection *thread_connection()
{
    if (thread_ending) return nullptr;
    if (thread_own && thread_own->lost) {
        close_connection();
        open_failed = true;
    }
    if (thread_own || open_failed) return thread_own;
    (void)&closer; // constructs the closer of this thread
    thread_own = open_connection();
    open_failed = !thread_own;
    return thread_own;
}

Connection *fresh_connection()
{
    if (thread_ending) return nullptr;
    Connection *c = thread_own;
    if (c && !c->lost) routines().XSync(c->display, False); // a lost server shows here
    const char *wanted = std::getenv("DISPLAY");
    const bool elsewhere = c && !c->lost && c->windows.empty() &&
                           (!wanted || std::strcmp(wanted, DisplayString(c->display)) != 0);
    if (c && (c->lost || elsewhere)) close_connection();
    open_failed = false;
    return thread_connection();
}

std::int64_t steady_milliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace kavrix::x11
