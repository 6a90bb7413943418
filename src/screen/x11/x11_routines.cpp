// Loads libX11 when a thread first opens a display. Like the displays opened
// through it, the library stays loaded to the end of the process.

#include "screen/x11/x11_internal.h"

namespace kavrix::x11 {

namespace {

bool look_up_x11_routines(Routines &table)
{
    void *x11 = platform::open_system_library("libX11.so.6");
    bool found = true;
    KAVRIX_X11_ROUTINES(KAVRIX_LOOK_UP_ROUTINE)
    return found;
}

} // namespace

bool routines_loaded()
{
    return platform::loaded_routines<Routines, look_up_x11_routines>().complete;
}

const Routines &routines()
{
    return platform::loaded_routines<Routines, look_up_x11_routines>().table;
}

} // namespace kavrix::x11
