// The layout of main widgets: the first-use set-up of the widget window
// classes and of the record's metrics and spacings, the width rule of
// widget width settings, and the sizing and showing of the current main
// widget before its loop.
#pragma once
#ifndef KAVRIX_BUILDING
#error "widget_layout.h is internal to the Kavrix library"
#endif

#include "screen/platform/window_system.h"

namespace kavrix {

struct WidgetFrame;
struct WidgetState;

// Window classes of the widgets.
inline constexpr const char *kMainWidgetClass = "MainWidget";
inline constexpr const char *kDrawWidgetClass = "DrawWidget";
inline constexpr const char *kTableWidgetClass = "TableWidget";

// Registers the widget window classes (once per process) and sets up what
// the record measures once: the screen metrics, the empty title, the font
// metrics, the default main size and the spacings in pixels. Called by
// wgini and the dialogs before they make windows.
void qqInitApp(WidgetState *s);

// W(n): a width setting in pixels: n characters above 0, -n percent of the
// screen width below 0, truncated toward zero.
int width_of_setting(const WidgetState &s, long long n);

// The spacings of swgspc in pixels by the current metrics.
void set_spacing_pixels(WidgetState &s);

// Sizes the current main widget to its contents (unless its size was
// given), at least as wide as its menu bar, and shows it, once, with the
// text of the field that has the focus selected; reawgt and wgfin before
// its loop.
void size_and_show_main(WidgetState *s, bool flushDrawWidgets);

// The frame width at which the top-level window shows every item of its
// menu bar in one line (the bar does not wrap); 0 without a bar.
int menu_bar_window_width(windowing::WindowHandle window);
// Widens a top-level window that is narrower than that, about its centre
// when it is centred, so that no menu lies beyond its edge.
void keep_menu_bar_in_view(windowing::WindowHandle window, bool centred);

// The entry before `from` (down to 1) that the layout placed in the same
// parent (menus and file buttons take no room), or -1.
int previous_sibling(const WidgetState &s, int parentIndex, int from);
// The frame of a main widget or container at index; null for other kinds.
const WidgetFrame *area_of(const WidgetState &s, int index);

// The next child of frame f, whose previous child is the container at
// `sibling`, would take `box`. When that meets anything placed inside the
// container, however deep, f's next place moves past all of it (below it
// in a column, beside it in a row), followed by `gaps` spacings.
void move_past_container(const WidgetState &s, WidgetFrame &f, int sibling, bool column,
                         const windowing::Rect &box, int gaps);

// Layout sums are kept within this many pixels either way, so that huge
// settings (widths, margins, spacings) cannot overflow.
inline constexpr long long kLayoutLimit = 1LL << 28;
int layout_pixels(long long value);

} // namespace kavrix
