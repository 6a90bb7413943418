// The EGL, OpenGL and GLU routines of the canvases, looked up in the
// system's libraries when a canvas is first asked for: a program that never
// opens an OpenGL window neither loads nor relocates them (a dozen
// milliseconds at every start). Calls go through gl::routines().
#pragma once
#ifndef KAVRIX_BUILDING
#error "gl_routines.h is internal to the Kavrix library"
#endif

#include <GL/glu.h>

#include "kernel/platform.h"

// The routines by library; X(library, name).
#define KAVRIX_GL_ROUTINES(X)                                                                      \
    X(egl, eglBindAPI)                                                                             \
    X(egl, eglChooseConfig)                                                                        \
    X(egl, eglCreateContext)                                                                       \
    X(egl, eglCreatePbufferSurface)                                                                \
    X(egl, eglDestroyContext)                                                                      \
    X(egl, eglDestroySurface)                                                                      \
    X(egl, eglGetCurrentContext)                                                                   \
    X(egl, eglGetDisplay)                                                                          \
    X(egl, eglGetError)                                                                            \
    X(egl, eglGetPlatformDisplay)                                                                  \
    X(egl, eglGetProcAddress)                                                                      \
    X(egl, eglInitialize)                                                                          \
    X(egl, eglMakeCurrent)                                                                         \
    X(egl, eglQueryString)                                                                         \
    X(egl, eglTerminate)                                                                           \
    X(opengl, glBegin)                                                                             \
    X(opengl, glBindFramebuffer)                                                                   \
    X(opengl, glBindRenderbuffer)                                                                  \
    X(opengl, glBlendFunc)                                                                         \
    X(opengl, glBlitFramebuffer)                                                                   \
    X(opengl, glCallList)                                                                          \
    X(opengl, glCheckFramebufferStatus)                                                            \
    X(opengl, glClear)                                                                             \
    X(opengl, glClearColor)                                                                        \
    X(opengl, glClearDepth)                                                                        \
    X(opengl, glColor4f)                                                                           \
    X(opengl, glDeleteFramebuffers)                                                                \
    X(opengl, glDeleteLists)                                                                       \
    X(opengl, glDeleteRenderbuffers)                                                               \
    X(opengl, glDepthFunc)                                                                         \
    X(opengl, glDisable)                                                                           \
    X(opengl, glDrawBuffer)                                                                        \
    X(opengl, glDrawPixels)                                                                        \
    X(opengl, glEnable)                                                                            \
    X(opengl, glEnd)                                                                               \
    X(opengl, glEndList)                                                                           \
    X(opengl, glFramebufferRenderbuffer)                                                           \
    X(opengl, glGenFramebuffers)                                                                   \
    X(opengl, glGenLists)                                                                          \
    X(opengl, glGenRenderbuffers)                                                                  \
    X(opengl, glGetError)                                                                          \
    X(opengl, glGetIntegerv)                                                                       \
    X(opengl, glLineWidth)                                                                         \
    X(opengl, glLoadIdentity)                                                                      \
    X(opengl, glMatrixMode)                                                                        \
    X(opengl, glNewList)                                                                           \
    X(opengl, glOrtho)                                                                             \
    X(opengl, glPixelStorei)                                                                       \
    X(opengl, glPopAttrib)                                                                         \
    X(opengl, glPopMatrix)                                                                         \
    X(opengl, glPushAttrib)                                                                        \
    X(opengl, glPushMatrix)                                                                        \
    X(opengl, glReadBuffer)                                                                        \
    X(opengl, glReadPixels)                                                                        \
    X(opengl, glRenderbufferStorage)                                                               \
    X(opengl, glRotatef)                                                                           \
    X(opengl, glScalef)                                                                            \
    X(opengl, glScissor)                                                                           \
    X(opengl, glTranslatef)                                                                        \
    X(opengl, glVertex2f)                                                                          \
    X(opengl, glVertex3dv)                                                                         \
    X(opengl, glVertex3f)                                                                          \
    X(opengl, glViewport)                                                                          \
    X(opengl, glWindowPos2i)                                                                       \
    X(glu, gluDeleteTess)                                                                          \
    X(glu, gluNewTess)                                                                             \
    X(glu, gluTessBeginContour)                                                                    \
    X(glu, gluTessBeginPolygon)                                                                    \
    X(glu, gluTessCallback)                                                                        \
    X(glu, gluTessEndContour)                                                                      \
    X(glu, gluTessEndPolygon)                                                                      \
    X(glu, gluTessNormal)                                                                          \
    X(glu, gluTessProperty)                                                                        \
    X(glu, gluTessVertex)

namespace kavrix::gl {

// Each X(library, name) entry of KAVRIX_GL_ROUTINES gives one member here and, through the same
// list expanded with KAVRIX_LOOK_UP_ROUTINE in look_up_gl_routines, one lookup, so adding or
// removing a routine in the list changes both together. The library argument names one of the
// handles egl, opengl or glu opened there from libEGL.so.1, libOpenGL.so.0 and libGLU.so.1, so a
// new entry must use one of those three. The process has a single table: platform::loaded_routines
// fills it once, and routines() hands out a const reference to it.
struct Routines {
    // Members follow the order of the list, which is grouped by library and sorted by name within
    // each group.
    KAVRIX_GL_ROUTINES(KAVRIX_ROUTINE_SLOT)
};

// Whether the libraries and every routine were found; loads them at the
// first call (once per process, any thread).
bool routines_loaded();
// The routines; only after routines_loaded() said true.
const Routines &routines();

} // namespace kavrix::gl
