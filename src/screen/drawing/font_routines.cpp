// Loads libfreetype and libfontconfig when the first font is made. They stay
// loaded to the end of the process, as the faces and the configuration made
// through them may.

#include "screen/drawing/font_faces.h"

namespace kavrix::drawing::font_library {

namespace {

bool look_up_font_routines(Routines &table)
{
    void *freetype = platform::open_system_library("libfreetype.so.6");
    void *fontconfig = platform::open_system_library("libfontconfig.so.1");
    bool found = true;
    KAVRIX_FONT_ROUTINES(KAVRIX_LOOK_UP_ROUTINE)
    return found;
}

} // namespace

bool routines_loaded()
{
    return platform::loaded_routines<Routines, look_up_font_routines>().complete;
}

const Routines &routines()
{
    return platform::loaded_routines<Routines, look_up_font_routines>().table;
}

} // namespace kavrix::drawing::font_library
