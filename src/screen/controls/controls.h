// The standard controls of the window layer: static texts, pictures and
// grooves, buttons, edit fields, list boxes, drop-down lists, scroll bars
// and tool tips, as window classes a program creates as child windows with
// a control ID. Each paints itself into its picture, takes a font, asks its
// parent for colours and reports what the person did with Command messages.
// design_notes.md in this folder lists what the widgets rely on.
#pragma once
#ifndef KAVRIX_BUILDING
#error "controls.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "screen/drawing/drawing_layer.h"
#include "screen/platform/window_system.h"

// How the controls talk: a control tells its parent what the person did
// with Command messages, first its control ID, second the notification code
// (notify::), source the control. Messages sent to a control (message::) ask
// it something or change it; the functions further down send them. Texts
// are UTF-8 everywhere (window texts, items, labels); positions inside a
// text and text limits count characters (Unicode code points).
namespace kavrix::controls {

using windowing::MessageKind;
using windowing::Rect;
using windowing::WindowHandle;

// A font of the drawing layer; null stands for the standard font.
using FontHandle = std::shared_ptr<const drawing::Font>;

// ---- Classes -------------------------------------------------------------

inline constexpr const char *kStaticClass = "static";   // text, icon, bitmap or groove
inline constexpr const char *kButtonClass = "button";   // push, check, radio, group, owner-drawn
inline constexpr const char *kEditClass = "edit";       // one or many lines of editable text
inline constexpr const char *kListBoxClass = "listbox"; // a list of items to select from
inline constexpr const char *kComboBoxClass =
    "combobox"; // a drop-down list: a box and a list below it
inline constexpr const char *kScrollBarClass =
    "scrollbar"; // a bar on the layer's scroll state (ScrollBar::Control)
inline constexpr const char *kToolTipClass = "tooltip"; // the floating window of a tool tip

// Registers the classes for the process; later calls do nothing.
void register_controls();

// Registers the classes when needed and creates a visible child control
// with its window text, its styles (a class's styles below, together with
// layer styles such as kStyleBorder, kStyleVerticalScroll, kStyleGroup,
// kStyleDisabled), its frame in the parent's client area and its ID; 0 when
// the parent is no window of this thread.
WindowHandle create_control(const char *className, const std::string &text, std::uint32_t style,
                            const Rect &frame, WindowHandle parent, int controlId);

// ---- Styles (the class bits of the window style) --------------------------

// Static: one kind, then flags.
// Text from the left, wrapped at blanks.
inline constexpr std::uint32_t kStaticLeft = 0;
// Each line centred.
inline constexpr std::uint32_t kStaticCenter = 1u << 16;
// Each line to the right.
inline constexpr std::uint32_t kStaticRight = 2u << 16;
// The icon of kSetImage, at the top left.
inline constexpr std::uint32_t kStaticIcon = 3u << 16;
// The bitmap of kSetImage, at the top left.
inline constexpr std::uint32_t kStaticBitmap = 4u << 16;
// A groove along the top edge.
inline constexpr std::uint32_t kStaticEtchedHorizontal = 5u << 16;
// A groove along the left edge.
inline constexpr std::uint32_t kStaticEtchedVertical = 6u << 16;
// A grooved frame round the control.
inline constexpr std::uint32_t kStaticEtchedFrame = 7u << 16;
inline constexpr std::uint32_t kStaticKindMask = 15u << 16;
// The icon or bitmap centred; text centred vertically.
inline constexpr std::uint32_t kStaticCenterImage = 1u << 20;
// A click sends notify::kClicked.
inline constexpr std::uint32_t kStaticNotify = 1u << 21;
// '&' shows as itself, no mnemonic.
inline constexpr std::uint32_t kStaticNoPrefix = 1u << 22;

// Button: one kind, an alignment, then flags. Labels take '&' mnemonics.
// A raised button that clicks.
inline constexpr std::uint32_t kButtonPush = 0;
// The same with a dark outer frame.
inline constexpr std::uint32_t kButtonDefaultPush = 1u << 16;
// A box the parent checks (kSetCheck).
inline constexpr std::uint32_t kButtonCheckBox = 2u << 16;
// A box that checks and clears itself when clicked.
inline constexpr std::uint32_t kButtonAutoCheckBox = 3u << 16;
// A round button the parent checks.
inline constexpr std::uint32_t kButtonRadio = 4u << 16;
// A round button that checks itself and clears the others of its group.
inline constexpr std::uint32_t kButtonAutoRadio = 5u << 16;
// A grooved frame titled by the text; it takes no input.
inline constexpr std::uint32_t kButtonGroupBox = 6u << 16;
// The parent draws it on message::kDrawItem.
inline constexpr std::uint32_t kButtonOwnerDraw = 7u << 16;
inline constexpr std::uint32_t kButtonKindMask = 15u << 16;
// Text or image to the left (the default of check boxes and radio buttons).
inline constexpr std::uint32_t kButtonLeft = 1u << 20;
// Centred (the default of push buttons).
inline constexpr std::uint32_t kButtonCenter = 2u << 20;
// To the right.
inline constexpr std::uint32_t kButtonRight = 3u << 20;
inline constexpr std::uint32_t kButtonAlignMask = 3u << 20;
// Shows the icon of kSetImage instead of the text.
inline constexpr std::uint32_t kButtonIcon = 1u << 22;
// Shows the bitmap of kSetImage instead of the text.
inline constexpr std::uint32_t kButtonBitmap = 1u << 23;

// Edit.
inline constexpr std::uint32_t kEditLeft = 0;
// A single line centred while it fits.
inline constexpr std::uint32_t kEditCenter = 1u << 16;
// A single line to the right while it fits.
inline constexpr std::uint32_t kEditRight = 2u << 16;
inline constexpr std::uint32_t kEditAlignMask = 3u << 16;
// Lines broken at '\n'; Return starts a line.
inline constexpr std::uint32_t kEditMultiLine = 1u << 18;
// The text scrolls sideways to the caret; without it one line takes what fits.
inline constexpr std::uint32_t kEditAutoHScroll = 1u << 19;
// Selectable, not changeable by a person; face background.
inline constexpr std::uint32_t kEditReadOnly = 1u << 20;
// A single line shown as '*'.
inline constexpr std::uint32_t kEditPassword = 1u << 21;

// List box. Its scroll bars are the layer's (kStyleVerticalScroll,
// kStyleHorizontalScroll): those asked for show while there is something to
// scroll (the window's style follows), or always with kListDisableNoScroll.
// Sends its notifications to the parent.
inline constexpr std::uint32_t kListNotify = 1u << 16;
// A click or Space toggles an item; any number may be selected.
inline constexpr std::uint32_t kListMultipleSelection = 1u << 17;
// The scroll bars asked for always show, greyed while there is nothing to scroll.
inline constexpr std::uint32_t kListDisableNoScroll = 1u << 18;

// Combo box: the class is a drop-down list and has no styles of its own.

// Scroll bar.
inline constexpr std::uint32_t kScrollBarHorizontal = 0;
inline constexpr std::uint32_t kScrollBarVertical = 1u << 16;

// ---- Messages to controls (and two to their parents) ----------------------

constexpr MessageKind control_message(int n)
{
    return static_cast<MessageKind>(static_cast<int>(MessageKind::Control) + n);
}

namespace message {
// Every control.
// first: const FontHandle * (null, or a null handle: the standard font); second: 1 paints again.
inline constexpr MessageKind kSetFont = control_message(0);
// first: FontHandle * to fill.
inline constexpr MessageKind kGetFont = control_message(1);
// first: drawing::TextSize * to fill with the size that shows the whole content.
inline constexpr MessageKind kGetIdealSize = control_message(2);

// To the parent.
// Before a control paints: first: ControlColours * the parent may change; source: the control.
inline constexpr MessageKind kControlColours = control_message(3);
// An owner-drawn button: first: its ID, second: DrawItem *; source: the button.
inline constexpr MessageKind kDrawItem = control_message(4);

// Static and button.
// first: ImageKind, second: const drawing::Icon * or const drawing::Surface * (copied; null
// clears).
inline constexpr MessageKind kSetImage = control_message(5);

// Button.
// result: 0 or 1.
inline constexpr MessageKind kGetCheck = control_message(6);
// first: 1 checks, 0 clears.
inline constexpr MessageKind kSetCheck = control_message(7);
// result: kState bits.
inline constexpr MessageKind kGetState = control_message(8);
// first: 1 shows it pushed, 0 released.
inline constexpr MessageKind kSetState = control_message(9);
// Clicks it as the mouse would.
inline constexpr MessageKind kClick = control_message(10);

// Edit.
// first, second: int * for the start and end of the selection (may be null); result: the start.
inline constexpr MessageKind kGetSelection = control_message(11);
// first: start (-1: no selection), second: end (-1: the end of the text); the caret goes to end.
inline constexpr MessageKind kSetSelection = control_message(12);
// first: const char * put in place of the selection as if typed (limit, notices).
inline constexpr MessageKind kReplaceSelection = control_message(13);
// first: the most characters a person may enter (0: the default, 30000).
inline constexpr MessageKind kLimitText = control_message(14);
// result: the number of lines of the text.
inline constexpr MessageKind kGetLineCount = control_message(15);
// first: 1 read-only, 0 editable.
inline constexpr MessageKind kSetReadOnly = control_message(16);

// List box, and with the same meaning combo box.
// first: const char *; result: its index, or -1.
inline constexpr MessageKind kAddString = control_message(17);
// first: index (-1: at the end), second: const char *; result: its index, or -1.
inline constexpr MessageKind kInsertString = control_message(18);
// first: index; result: the items left, or -1.
inline constexpr MessageKind kDeleteString = control_message(19);
// Removes every item.
inline constexpr MessageKind kResetContent = control_message(20);
// result: the number of items.
inline constexpr MessageKind kGetCount = control_message(21);
// first: index (-1: none), scrolled into sight; result: the index, or -1.
inline constexpr MessageKind kSetCurrentSelection = control_message(22);
// result: the selected index (with multiple selection the caret's), or -1.
inline constexpr MessageKind kGetCurrentSelection = control_message(23);
// first: index, second: std::string * to fill; result: its length, or -1.
inline constexpr MessageKind kGetItemText = control_message(24);

// List box.
// first: index; result: 1 selected, 0 not, -1 no such item.
inline constexpr MessageKind kGetSelected = control_message(25);
// Multiple selection: first: 1 selects, 0 clears; second: index, -1 for all.
inline constexpr MessageKind kSetSelected = control_message(26);
// first: the item to show at the top.
inline constexpr MessageKind kSetTopIndex = control_message(27);
// result: the item at the top.
inline constexpr MessageKind kGetTopIndex = control_message(28);
// first: the width in pixels the list scrolls sideways over.
inline constexpr MessageKind kSetHorizontalExtent = control_message(29);
// result: the height of an item in pixels.
inline constexpr MessageKind kGetItemHeight = control_message(30);

// Combo box.
// first: the width of the dropped list in pixels (0: the control's width).
inline constexpr MessageKind kSetDroppedWidth = control_message(31);
// first: 1 drops the list, 0 closes it.
inline constexpr MessageKind kShowDropDown = control_message(32);
// result: 1 while the list is down.
inline constexpr MessageKind kGetDroppedState = control_message(33);
} // namespace message

// ---- Notifications (second of the Command messages to the parent) --------

namespace notify {
// A button was clicked (the mouse, Space, Return on push buttons, kClick), or a static with
// kStaticNotify.
inline constexpr int kClicked = 0;
inline constexpr int kEditChange = 1;      // edit: the changed text is shown
inline constexpr int kEditUpdate = 2;      // edit: the text changed, before it is shown
inline constexpr int kSetFocus = 3;        // edit, list box, combo box took the keyboard focus
inline constexpr int kKillFocus = 4;       // they lost it
inline constexpr int kEditMaxText = 5;     // edit: typing met the text limit (or the width)
inline constexpr int kSelectionChange = 6; // list box, combo box: the person changed the selection
inline constexpr int kDoubleClick = 7;     // list box: an item was double-clicked
inline constexpr int kDropDown = 8;        // combo box: the list is about to drop
inline constexpr int kCloseUp = 9;         // combo box: the list has closed
} // namespace notify

// ---- Records of the messages -------------------------------------------

enum class ImageKind : int { Icon = 1, Bitmap = 2 };
enum class ControlKind : int { Static, Button, Edit, ListBox, ComboBox, ScrollBar };

// Filled with the control's own colours and handed to the parent, which may
// change any of them. Read-only and disabled edit fields ask as statics.
struct ControlColours {
    ControlKind kind = ControlKind::Static;
    bool enabled = true;
    drawing::Colour text = 0;           // the text
    drawing::Colour textBackground = 0; // behind the characters
    drawing::Brush background;          // fills the control's face or inside
};

// Button states (kGetState).
inline constexpr int kStateChecked = 1;
inline constexpr int kStatePushed = 4;
inline constexpr int kStateFocus = 8;

// Owner-drawn buttons: what to draw (action) and the state to draw.
// Everything; the face was filled with the colours' background first.
inline constexpr int kDrawEntire = 1;
// The pushed state changed.
inline constexpr int kDrawSelect = 2;
// The focus changed.
inline constexpr int kDrawFocus = 4;
inline constexpr int kItemSelected = 1; // pushed
inline constexpr int kItemFocus = 2;
inline constexpr int kItemDisabled = 4;

struct DrawItem {
    WindowHandle control = 0;
    int controlId = 0;
    int action = 0; // kDraw bits
    int state = 0;  // kItem bits
    // Draws on the button's picture, with its font and colours selected.
    drawing::DeviceContext *dc = nullptr;
    Rect item; // the whole button, in its client coordinates
};

// ---- Functions that send the messages ------------------------------------

void set_control_font(WindowHandle control, const FontHandle &font, bool redraw = true);
FontHandle control_font(WindowHandle control); // null for a bad handle
drawing::TextSize ideal_size(WindowHandle control);
bool set_control_icon(WindowHandle control, const drawing::Icon *icon);
bool set_control_bitmap(WindowHandle control, const drawing::Surface *bitmap);

int button_check(WindowHandle button);
void set_button_check(WindowHandle button, bool checked);
void set_button_pushed(WindowHandle button, bool pushed);
void click_button(WindowHandle button);

struct TextSelection {
    int start = 0;
    int end = 0;
};
TextSelection edit_selection(WindowHandle edit);
void set_edit_selection(WindowHandle edit, int start, int end);
void replace_edit_selection(WindowHandle edit, const std::string &text);
void limit_edit_text(WindowHandle edit, int characters);

// List boxes and combo boxes.
int add_item(WindowHandle list, const std::string &text);
int insert_item(WindowHandle list, int index, const std::string &text);
int delete_item(WindowHandle list, int index);
void clear_items(WindowHandle list);
int item_count(WindowHandle list);
int select_item(WindowHandle list, int index); // -1 clears
int selected_item(WindowHandle list);          // -1 for none
std::string item_text(WindowHandle list, int index);
// List boxes.
bool item_selected(WindowHandle list, int index);
void set_item_selected(WindowHandle list, int index, bool selected);
void set_top_item(WindowHandle list, int index);
int top_item(WindowHandle list);
void set_horizontal_extent(WindowHandle list, int pixels);
// Combo boxes.
void set_dropped_width(WindowHandle combo, int pixels);
void show_drop_down(WindowHandle combo, bool shown);
bool drop_down_shown(WindowHandle combo);
// The floating list window of a combo box while it is down, else 0.
WindowHandle dropped_list(WindowHandle combo);

// ---- Tool tips -----------------------------------------------------------

// Gives a control a tool tip: when the pointer rests on the control for half
// a second a floating window shows the text by the pointer, until the
// pointer leaves, a button or key is pressed or the control goes. A second
// call replaces the text; an empty text removes the tip.
bool add_tool_tip(WindowHandle control, const std::string &text);
void remove_tool_tip(WindowHandle control);
// The tip's window (shown or not), 0 when the control has none.
WindowHandle tool_tip_of(WindowHandle control);

// ---- Drawing on a window's picture --------------------------------------

// Draws on the picture of any window, inside its paint or outside it: starts
// from the client pixels it presented last (filled with its class background
// when it presented none or its size changed since) and presents the result
// when it goes out of scope. Usable only when ready() (a window with a
// client area).
//
// The pixels are drawn on where the window keeps them, so a canvas costs
// what is drawn on it, not the window's size. One given a part of the client
// area (the invalid area of a paint) draws only there, unless the window had
// no pixels of its size to start from: then the whole is painted.
class WindowCanvas {
public:
    explicit WindowCanvas(WindowHandle window);
    WindowCanvas(WindowHandle window, const Rect &part);
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas &) = delete;
    WindowCanvas &operator=(const WindowCanvas &) = delete;

    bool ready() const { return ready_; }
    drawing::DeviceContext &dc() { return dc_; }
    // Where the canvas draws, in client coordinates.
    Rect area() const { return area_; }
    // Narrows what is shown again to the part of the area the drawing
    // changed, for a painter that knows it drew less than the area.
    void changed_only(const Rect &part) { changed_ = part; }

private:
    Rect changed_area() const;

    WindowHandle window_;
    drawing::Surface surface_;
    drawing::DeviceContext dc_;
    Rect area_;
    std::optional<Rect> changed_; // all of the area when not given
    bool ready_ = false;
    bool lent_ = false;
};

} // namespace kavrix::controls
