// How the parts of windows that the layers draw themselves look: the system
// colours, the standard font, 3D edges, focus rectangles, arrows and check
// marks, labels with mnemonics, scroll bars, menu bars and pop-up menus. The
// window layer paints window frames with them and the standard controls
// their faces. Geometry that input needs as well as painting (the parts of a
// scroll bar, the boxes of menu items) is computed here, once for both.
#pragma once
#ifndef KAVRIX_BUILDING
#error "standard_look.h is internal to the Kavrix library"
#endif

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screen/drawing/drawing_layer.h"

namespace kavrix::drawing {

enum class SystemColour {
    Face,       // dialogs, buttons, menus
    Light,      // the lit edge of raised parts
    Shadow,     // the shaded edge
    DarkShadow, // the outer shaded edge of raised parts
    Window,     // the inside of fields and lists
    WindowText, // their text
    GreyText,   // text of disabled parts
    Selection,  // selected items and text
    SelectionText,
    ScrollTrack, // the track of scroll bars
    ToolTip,     // tool tip background
    ToolTipText,
    Frame,   // one-pixel borders
    Caption, // captions the layer draws (children with a caption)
    CaptionText
};
Colour system_colour(SystemColour which);
// The same as 0xRRGGBB, as window classes and presenters take colours.
std::uint32_t system_colour_rgb(SystemColour which);

// The font controls and menus use until they are given another: a
// proportional sans-serif face, 12 pixels to the em. Null only when no font
// can be loaded at all.
const std::shared_ptr<const Font> &standard_font();

// Hands a 32-bit surface to the window layer as the client pixels of a
// window (present_window_surface); other depths are converted through
// colours.
void present_surface(WindowHandle window, const Surface &surface);

void fill_box(DeviceContext &dc, const Rect &box, Colour colour);
// A one-pixel outline along the inside of the box.
void frame_box(DeviceContext &dc, const Rect &box, Colour colour);

enum class Edge {
    Raised,  // buttons, thumbs: lit top and left, shaded bottom and right, two pixels
    Sunken,  // fields, lists, check boxes: the reverse
    Pressed, // a pushed button: a shadow line inside a dark one
    Etched   // a groove: group boxes and separators
};
void draw_edge(DeviceContext &dc, const Rect &box, Edge edge);
// A grooved line from a point, along x or down y.
void draw_etched_line(DeviceContext &dc, Point from, int length, bool vertical);
// A dotted outline that inverts the pixels under it: drawing it twice
// leaves the box as it was.
void draw_focus_rect(DeviceContext &dc, const Rect &box);

enum class Arrow { Left, Up, Right, Down };
// A filled triangle centred in the box.
void draw_arrow(DeviceContext &dc, const Rect &box, Arrow direction, Colour colour);
// The tick of a checked box or menu item, centred in the box.
void draw_check_mark(DeviceContext &dc, const Rect &box, Colour colour);

// A label's text: with mnemonics, '&' underlines the character after it and
// "&&" stands for an ampersand. Texts are UTF-8.
struct Label {
    std::u32string text;
    int mnemonic = -1; // the underlined character, -1 for none
};
Label parse_label(std::string_view utf8, bool mnemonics);
// Draws the label with its top left at (x, y) in the context's font and text
// colour over what is there, the mnemonic underlined.
void draw_label(DeviceContext &dc, int x, int y, const Label &label);

// ---- Scroll bars -------------------------------------------------------

struct ScrollBarParts {
    Rect back;           // the arrow towards the minimum
    Rect forward;        // the arrow towards the maximum
    Rect track;          // between the arrows
    Rect thumb;          // inside the track; empty when the bar is inactive or too short
    bool active = false; // the range has something to scroll
};
ScrollBarParts scroll_bar_parts(const Rect &area, bool vertical,
                                const windowing::ScrollState &state);
// The position a thumb whose leading edge lies at `thumbStart` (x or y)
// stands for, kept in the range.
int scroll_position_for_thumb(const ScrollBarParts &parts, bool vertical,
                              const windowing::ScrollState &state, int thumbStart);
// Greyed arrows and no thumb when the bar is inactive or not enabled. The
// track is filled with the brush (null: the ScrollTrack colour).
void paint_scroll_bar(DeviceContext &dc, const Rect &area, bool vertical,
                      const windowing::ScrollState &state, bool enabled,
                      const Brush *track = nullptr);

// ---- Menus -------------------------------------------------------------

// Bar items side by side from the left of the strip (separators take no room).
std::vector<Rect> menu_bar_item_boxes(const std::vector<windowing::MenuItem> &items,
                                      const Rect &strip);
// `pressed` is the item shown pressed while its menu is open, -1 for none.
void paint_menu_bar(DeviceContext &dc, const Rect &strip,
                    const std::vector<windowing::MenuItem> &items, int pressed);
// The size of a pop-up menu window and the boxes of its items inside it.
TextSize popup_menu_size(const std::vector<windowing::MenuItem> &items);
std::vector<Rect> popup_menu_item_boxes(const std::vector<windowing::MenuItem> &items);
// Checked items show a tick, items with a submenu an arrow, greyed items
// grey text, separators a groove; `highlighted` is the item under the
// pointer or the keyboard, -1 for none.
void paint_popup_menu(DeviceContext &dc, const std::vector<windowing::MenuItem> &items,
                      int highlighted);

} // namespace kavrix::drawing
