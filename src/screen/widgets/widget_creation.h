// The steps every widget creator shares: the new entry under its parent,
// its place by the parent's layout, its control window with font, focus and
// the subclass that takes Return and Tab, and the pictures (icons, RGB
// images) and tool tips of icon and image widgets. Creators of every kind
// build on these; what a kind does differently stays in its own file.
#pragma once
#ifndef KAVRIX_BUILDING
#error "widget_creation.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "screen/drawing/drawing_layer.h"
#include "screen/platform/window_system.h"

namespace kavrix {

struct WidgetState;

// Fills the entry at widgetCount for a new widget of the type under the
// parent (a 0-based index): nesting level, coding, no callbacks, active, and
// the default colours of swgclr for its kind. The caller counts it.
void qqSetWidget(WidgetState *s, int parentIndex, int type);
// The keyboard focus to the newest widget when no widget has it yet.
void qqSetFocus(WidgetState *s);
// The user font of swgfnt to the newest widget while one is selected.
void qqSetFont(WidgetState *s);

// Where the newest widget (its entry counted) goes in its parent: x, y and
// width are set, height is the preferred height in and, inside a FORM
// parent, the height out. Advances the parent's next position and grows
// its area and the content of the main widget.
int qqGetWidgetFrame(WidgetState *s, int parentIndex, int &x, int &y, int &width, int &height);

// Steps 3 to 5 of every creator: an open main widget and a parent ID that
// names a main widget or container, room for `entries` entries, and the
// first of them filled and counted. Its index, or -1 after the box.
int add_widget_entry(WidgetState *s, int parentId, int type, int entries = 1);
// Gives back the newest entry (a creator that failed after add_widget_entry):
// widgetCount returns to index and what the entry owned is released.
void give_back_entry(WidgetState *s, int index);

// The frame of the newest entry at index: placed by its parent's layout
// with the preferred height (inside a FORM parent by the FORM settings).
windowing::Rect place_widget(WidgetState *s, int index, int preferredHeight);

// Creates the control of the entry at index: a visible child of
// mainClientWindow with the class, UTF-16 text, class style and frame, its
// control ID the index. Stores the window and its size; 0 on failure.
windowing::WindowHandle make_widget_control(WidgetState *s, int index, const char *className,
                                            std::u16string_view text, std::uint32_t style,
                                            const windowing::Rect &frame);
// Subclasses the window of the entry at index with MyEditProc (Return and
// Tab), keeping the previous procedure in widgetOldProcs.
void subclass_widget(WidgetState *s, int index);

// The icon of an icon label or icon push button: the file at nw x nh pixels
// (iconId -1), a system icon (iconId 32512 to 32518; nw and nh become 0).
// None after the box "Icon could not be loaded".
std::shared_ptr<drawing::Icon> load_widget_icon(WidgetState *s, std::u16string_view file, int &nw,
                                                int &nh);
// The RGB image bitmap: nw x nh pixels from byte triples red, green, blue,
// row by row from the top. None after the box "Cannot create bitmap".
std::shared_ptr<drawing::Surface> make_rgb_bitmap(WidgetState *s, const unsigned char *rgb, int nw,
                                                  int nh);
// The entry, picture and frame of a new icon or image widget (label or push
// button, by type); index -1 when a step failed: its box is shown and the
// entry given back. add_icon_widget places an icon of the file at its own
// height when nw and nh are 0, add_image_widget an RGB image nh high.
struct PictureWidget {
    int index = -1;
    std::shared_ptr<drawing::Icon> icon;
    std::shared_ptr<drawing::Surface> bitmap;
    windowing::Rect frame;
};
PictureWidget add_icon_widget(WidgetState *s, int parentId, int type, std::u16string_view file,
                              int nw, int nh);
PictureWidget add_image_widget(WidgetState *s, int parentId, int type, const unsigned char *rgb,
                               int nw, int nh);
// Gives the picture to the widget's control and keeps it in the entry.
void keep_widget_picture(WidgetState *s, PictureWidget &picture, windowing::WindowHandle control);
// Gives a control a tool tip with the text (nothing for an empty text).
void qqQuickInfo(windowing::WindowHandle control, std::u16string_view text);

// Adds an item to the menu bar of a main widget's top-level window `frame`
// (pull-down menus, bar commands, the "File" menu): before "&Help" while
// swgpop keeps "&Help" in the bars, else at the end. A window already shown
// widens when its bar has grown past its edge.
void add_bar_item(const WidgetState &s, windowing::WindowHandle frame,
                  const windowing::MenuItem &item);

// A widget text in the record's coding as UTF-16; none after the coding's box.
std::optional<std::u16string> widget_text(WidgetState *s, const char *text);

} // namespace kavrix
