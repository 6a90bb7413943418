// The X11 presenter record and its choice: real windows when the calling
// thread can open the display, the headless presenter otherwise. The pointer
// warp and the bell are here too; windows, pixels and input have files of
// their own.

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
                                         .beep = bell};

} // namespace

bool headless_forced()
{
    const char *value = std::getenv(kHeadlessVariable);
    return value && *value && std::strcmp(value, "0") != 0;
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
