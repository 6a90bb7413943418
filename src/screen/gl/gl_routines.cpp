// Loads libEGL, libOpenGL and libGLU (the vendor-neutral libraries) at the
// first use of an OpenGL canvas and looks up the routines of the canvases.
// The libraries stay loaded to the end of the process: contexts and the
// display made through them live as long.

#include "screen/gl/gl_internal.h"

namespace kavrix::gl {

namespace {

bool look_up_gl_routines(Routines &table)
{
    void *egl = platform::open_system_library("libEGL.so.1");
    void *opengl = platform::open_system_library("libOpenGL.so.0");
    void *glu = platform::open_system_library("libGLU.so.1");
    bool found = true;
    KAVRIX_GL_ROUTINES(KAVRIX_LOOK_UP_ROUTINE)
    return found;
}

} // namespace

bool routines_loaded()
{
    return platform::loaded_routines<Routines, look_up_gl_routines>().complete;
}

const Routines &routines()
{
    return platform::loaded_routines<Routines, look_up_gl_routines>().table;
}

} // namespace kavrix::gl
