// Loads libEGL, libOpenGL and libGLU (the vendor-neutral libraries) at the
// first use of an OpenGL canvas and looks up the routines of the canvases.
// The libraries stay loaded to the end of the process: contexts and the
// display made through them live as long.

#include <dlfcn.h>

#include "screen/gl/gl_internal.h"

namespace kavrix::gl {

namespace {

struct LoadedRoutines {
    bool complete = false;
    Routines table;
};

// The library, loaded on its own (its names stay out of the global scope);
// null when it is not installed.
void *open_gl_library(const char *soname)
{
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

template <class Routine> bool look_up(void *library, const char *name, Routine &slot)
{
    if (library == nullptr) return false;
    slot = reinterpret_cast<Routine>(dlsym(library, name));
    return slot != nullptr;
}

LoadedRoutines load_routines()
{
    LoadedRoutines loaded;
    void *egl = open_gl_library("libEGL.so.1");
    void *opengl = open_gl_library("libOpenGL.so.0");
    void *glu = open_gl_library("libGLU.so.1");
    bool found = true;
#define KAVRIX_GL_LOOK_UP(library, name)                                                           \
    found = look_up(library, #name, loaded.table.name) && found;
    KAVRIX_GL_ROUTINES(KAVRIX_GL_LOOK_UP)
#undef KAVRIX_GL_LOOK_UP
    loaded.complete = found;
    return loaded;
}

const LoadedRoutines &loaded_routines()
{
    static const LoadedRoutines loaded = load_routines();
    return loaded;
}

} // namespace

bool routines_loaded()
{
    return loaded_routines().complete;
}

const Routines &routines()
{
    return loaded_routines().table;
}

} // namespace kavrix::gl
