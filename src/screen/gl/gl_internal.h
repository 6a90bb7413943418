// The records of the OpenGL canvases shared by the files of this folder:
// the process's EGL display and a canvas's context, framebuffer and glyph
// lists. Only this folder includes EGL and GL headers.
#pragma once
#ifndef KAVRIX_BUILDING
#error "gl_internal.h is internal to the Kavrix library"
#endif

// No X11 headers through EGL's platform header: the canvases need no
// display connection, and Xlib's macros would reach the other files of a
// unity batch.
#define EGL_NO_X11
#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <bitset>
#include <memory>

#include "screen/gl/gl_canvas.h"

namespace kavrix::gl {

// The framebuffer's colour attachments: the front buffer the window shows
// and the back buffer drawn into while the window has a back buffer.
inline constexpr GLenum kFrontBuffer = GL_COLOR_ATTACHMENT0;
inline constexpr GLenum kBackBuffer = GL_COLOR_ATTACHMENT1;

// The display every canvas of the process is made on, with the way its
// contexts are made current.
struct SharedDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr; // null: contexts without a configuration
    bool surfaceless = false;   // contexts are made current without a surface
};

// The display, initialised at the first call; null when there is none.
const SharedDisplay *shared_display();
// Whether tests asked every canvas to fail.
bool canvases_failing_for_testing();

struct Canvas {
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface =
        EGL_NO_SURFACE; // a small pbuffer where surfaceless contexts are not offered
    GLuint framebuffer = 0;
    GLuint colour[2] = {}; // front, back
    GLuint depth = 0;
    int width = 0, height = 0;
    bool doubleBuffered = true;

    // The display lists of one font's glyphs 0..255.
    std::shared_ptr<const void> glyphFont;
    GLuint glyphBase = 0;
    std::bitset<256> glyphMade;
};

// Makes the canvas's context current on this thread; false when it cannot.
bool use(Canvas &canvas);

} // namespace kavrix::gl
