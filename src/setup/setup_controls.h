// The controls of the setup windows, as child windows of the window-system
// layer: labels, a one-line edit field, push buttons and a scroll bar that
// shows progress. A setup window paints itself and all its controls into one
// picture with the drawing layer (paint_setup_window), and that picture is
// what the presenter shows.
#pragma once
#ifndef KAVRIX_BUILDING
#error "setup_controls.h is internal to the Kavrix setup program"
#endif

#include <cstdint>
#include <string>

#include "screen/platform/window_system.h"

namespace kavrix::setup {

using windowing::Rect;
using windowing::WindowHandle;

inline constexpr const char *kLabelClass = "instlabel";
inline constexpr const char *kEditClass = "instedit";
inline constexpr const char *kButtonClass = "instbutton";
inline constexpr const char *kBarClass = "instbar";

// A label's style: its text centred in its box instead of starting at the left.
inline constexpr int kLabelCentred = 1;
// Typing stops at this many bytes: the longest directory the setup takes.
inline constexpr std::size_t kEditLimit = 131;

// Layout units in pixels: the setup font's average character width and its
// line height; 8 and 16 when no font can be loaded.
struct LayoutUnits {
    int charWidth = 8;
    int lineHeight = 16;
};
LayoutUnits setup_layout_units();

// Registers a window class once per process.
void ensure_window_class(const char *name, windowing::WindowProcedure procedure);
// A top-level window of the class with the setup's title, of the given outer
// size, centred on the screen and not yet shown; userData is its window data.
WindowHandle open_setup_window(const char *className, int width, int height,
                               std::intptr_t userData);
// A visible control of the window; style is a label's style.
WindowHandle add_control(WindowHandle parent, const char *className, int controlId,
                         const std::string &text, Rect box, int style = 0);
// Shows the window with the keyboard focus and paints it.
void show_setup_window(WindowHandle window);

// The Paint of a setup window: its background and every control, presented
// as one picture.
void paint_setup_window(WindowHandle window);
// Paints the window and its controls at once (no message loop runs while
// files are copied).
void repaint_setup_window(WindowHandle window);

} // namespace kavrix::setup
