// The Xlib routines of the X11 presenter, looked up in libX11 when a thread
// first opens a display: a program that never shows a window neither loads
// nor relocates libX11 and the libraries it needs at every start. Calls go
// through x11::routines(); Xlib's macros (DefaultScreen, XDestroyImage, ...)
// read the records Xlib hands out and need no look-up.
#pragma once
#ifndef KAVRIX_BUILDING
#error "x11_routines.h is internal to the Kavrix library"
#endif

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "kernel/platform.h"

// The routines; X(library, name).
#define KAVRIX_X11_ROUTINES(X)                                                                     \
    X(x11, XAllocSizeHints)                                                                        \
    X(x11, XBell)                                                                                  \
    X(x11, XCheckTypedWindowEvent)                                                                 \
    X(x11, XChangeProperty)                                                                        \
    X(x11, XCloseDisplay)                                                                          \
    X(x11, XCreateBitmapFromData)                                                                  \
    X(x11, XCreateFontCursor)                                                                      \
    X(x11, XCreateGC)                                                                              \
    X(x11, XCreateImage)                                                                           \
    X(x11, XCreatePixmapCursor)                                                                    \
    X(x11, XCreateWindow)                                                                          \
    X(x11, XDefineCursor)                                                                          \
    X(x11, XDeleteProperty)                                                                        \
    X(x11, XDestroyWindow)                                                                         \
    X(x11, XFlush)                                                                                 \
    X(x11, XFree)                                                                                  \
    X(x11, XFreeGC)                                                                                \
    X(x11, XFreePixmap)                                                                            \
    X(x11, XGetWindowProperty)                                                                     \
    X(x11, XIconifyWindow)                                                                         \
    X(x11, XInternAtom)                                                                            \
    X(x11, XLookupString)                                                                          \
    X(x11, XMapRaised)                                                                             \
    X(x11, XMoveResizeWindow)                                                                      \
    X(x11, XNextEvent)                                                                             \
    X(x11, XOpenDisplay)                                                                           \
    X(x11, XPeekEvent)                                                                             \
    X(x11, XPending)                                                                               \
    X(x11, XPutImage)                                                                              \
    X(x11, XQueryPointer)                                                                          \
    X(x11, XSendEvent)                                                                             \
    X(x11, XSetClassHint)                                                                          \
    X(x11, XSetErrorHandler)                                                                       \
    X(x11, XSetIOErrorExitHandler)                                                                 \
    X(x11, XSetIOErrorHandler)                                                                     \
    X(x11, XSetTransientForHint)                                                                   \
    X(x11, XSetWMHints)                                                                            \
    X(x11, XSetWMNormalHints)                                                                      \
    X(x11, XSetWMProtocols)                                                                        \
    X(x11, XSync)                                                                                  \
    X(x11, XTranslateCoordinates)                                                                  \
    X(x11, XWarpPointer)                                                                           \
    X(x11, XWithdrawWindow)

namespace kavrix::x11 {

// The table of Xlib entry points that look_up_x11_routines fills through
// platform::loaded_routines, once per process. routines() hands out the same table to every
// caller, and calls such as routines().XPutImage(...) go through its slots. Use the table only
// after routines_loaded() has returned true, because a missing library or routine leaves the load
// marked incomplete.
struct Routines {
    // Expands the KAVRIX_X11_ROUTINES list with one slot for each X(library, name) entry.
    // look_up_x11_routines expands the same list with KAVRIX_LOOK_UP_ROUTINE, so the table and its
    // look-up always stay in step. To use a new Xlib routine, add one line to the list and keep
    // the x11 library name. A name that libX11.so.6 lacks makes the whole load incomplete.
    KAVRIX_X11_ROUTINES(KAVRIX_ROUTINE_SLOT)
};

// Whether libX11 and every routine were found; loads them at the first call
// (once per process, any thread).
bool routines_loaded();
// The routines; only after routines_loaded() said true.
const Routines &routines();

} // namespace kavrix::x11
