// The X11 presenter record and its choice: real windows when the calling
// thread can open the display, the headless presenter otherwise. The pointer
// (moved, and asked where it is), the bell and the display's screen asked
// before any window is shown are here too; windows, pixels, input and the
// desktop around the windows have files of their own.

#include <cstdlib>
#include <cstring>

#include "screen/x11/x11_presenter.h"
#include "screen/x11/x11_internal.h"

namespace kavrix::x11 {

namespace {

void warp_pointer(Point screenPoint)
{
    Connection *c = thread_connection();
    if (!c) return;
    routines().XWarpPointer(c->display, 0, c->root, 0, 0, 0, 0, screenPoint.x, screenPoint.y);
    routines().XFlush(c->display);
}

// The pointer on the screen of the thread's display, in root coordinates,
// which are the layer's screen coordinates. False when the pointer is on
// another screen or the display cannot be asked.
bool query_pointer(Point &screenPoint)
{
    Connection *c = thread_connection();
    if (!c || c->lost) return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (!routines().XQueryPointer(c->display, c->root, &root, &child, &rootX, &rootY, &windowX,
                                  &windowY, &buttons))
        return false;
    screenPoint = Point{rootX, rootY};
    return true;
}

void bell()
{
    Connection *c = thread_connection();
    if (!c) return;
    routines().XBell(c->display, 0);
    routines().XFlush(c->display);
}

// No chooser of the presenter's own: the layer offers the widgets' file dialog.
const windowing::Presenter x11_presenter{.name = "x11",
                                         .hasUser = true,
                                         .windowChanged = window_changed,
                                         .windowDestroyed = window_destroyed,
                                         .present = present,
                                         .presentPart = present_part,
                                         .cursorChanged = cursor_changed,
                                         .pointerMoved = warp_pointer,
                                         .pumpInput = pump_input,
                                         .chooseFile = nullptr,
                                         .beep = bell,
                                         .pointerPosition = query_pointer,
                                         .workArea = desktop_work_area,
                                         .frameExtents = manager_frame_extents};

} // namespace

bool headless_forced()
{
    const char *value = std::getenv(kHeadlessVariable);
    return value && *value && std::strcmp(value, "0") != 0;
}

bool display_screen(int &width, int &height, int &depth)
{
    const windowing::Presenter &installed = windowing::current_presenter();
    if (&installed != &windowing::headless_presenter && &installed != &x11_presenter) return false;
    if (headless_forced()) return false;
    Connection *c = fresh_connection();
    if (!c || c->lost) return false;
    width = DisplayWidth(c->display, c->screen);
    height = DisplayHeight(c->display, c->screen);
    depth = c->depth;
    return true;
}

bool select_presenter(bool showWindows)
{
    // A presenter the program (or a test) installed itself stays.
    const windowing::Presenter &installed = windowing::current_presenter();
    if (&installed != &windowing::headless_presenter && &installed != &x11_presenter)
        return installed.hasUser;
    if (!showWindows || headless_forced()) {
        windowing::set_presenter(nullptr);
        return false;
    }
    Connection *c = fresh_connection();
    if (!c) {
        windowing::set_presenter(nullptr);
        return false;
    }
    windowing::set_screen_size(DisplayWidth(c->display, c->screen),
                               DisplayHeight(c->display, c->screen), c->depth);
    windowing::set_presenter(&x11_presenter);
    return true;
}

} // namespace kavrix::x11
