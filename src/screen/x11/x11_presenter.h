// The presenter for X11 displays: chooses between real windows and the
// headless presenter for the screen driver and the widgets.
#pragma once
#ifndef KAVRIX_BUILDING
#error "x11_presenter.h is internal to the Kavrix library"
#endif

namespace kavrix::x11 {

// The environment variable that, set to anything but "" or "0", keeps the
// library off the display (batch jobs on a machine that has one).
inline constexpr const char *kHeadlessVariable = "KAVRIX_HEADLESS";

// Installs the X11 presenter when windows are to be shown, the environment
// does not force headless output and the calling thread can open the display
// of DISPLAY; otherwise installs the headless presenter, which makes loops
// unattended. True when windows will reach a display. Each call decides
// again, so a program may change DISPLAY or the variable between plots. A
// presenter of another kind installed with set_presenter is left in place.
bool select_presenter(bool showWindows);

// The size and depth of the screen that windows would be shown on now (the
// display select_presenter would choose), asked of it without installing
// anything; false when they would reach no display or a presenter of
// another kind is installed.
bool display_screen(int &width, int &height, int &depth);

// True when the environment forces headless output.
bool headless_forced();

} // namespace kavrix::x11
