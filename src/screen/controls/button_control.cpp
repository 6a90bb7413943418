// The button control: push and default push buttons, check boxes and radio
// buttons (checked by the parent or by themselves, radio buttons within
// their group), group boxes and owner-drawn buttons. A press of the left
// button inside and its release inside clicks it, as do Space and, on push
// buttons, Return; a click sends kClicked to the parent.

#include <algorithm>

#include "screen/controls/controls_internal.h"

namespace kavrix::controls::detail {
namespace {

namespace ws = windowing;

// Keeps one ButtonRecord per button window in a thread-local table, adding it on Create and
// removing it on Destroy, and routes every message through button_procedure: font messages first,
// then the class's own messages, then window messages. Mouse and key input change the pushed and
// check state through set_pushed, set_check and click. click is where auto check boxes toggle,
// auto radio buttons clear the rest of their group and the parent gets kClicked. Painting goes
// through paint_control and picks a group box, a box beside text or a push face by the kind bits
// of the class style, while owner-drawn buttons hand all drawing to the parent through kDrawItem.
// Where the record is still needed after a call that can reach the parent's code, it is looked up
// again.
struct ButtonRecord {
    // Set through take_font_message in button_procedure, and read by every measurement and every
    // piece of drawing.
    FontHandle font;
    // 0 or 1 on every shown path: kSetCheck turns any non-zero value into 1, and auto check boxes
    // toggle between 0 and 1. It is drawn only by box kinds.
    int check = 0;
    bool pushed = false;   // shown pushed
    // Cleared on release and on CaptureLost. While it is set, mouse moves make pushed follow
    // whether the pointer is inside.
    bool tracking = false; // the left button went down on it and is still down
    // Space went down on the button and has not come up. This keeps auto-repeated key downs from
    // pressing again, and it is cleared if the focus leaves before the release.
    bool spaceDown = false;
    // Follows GainedFocus and LostFocus, and drives the focus rectangle and the kItemFocus and
    // kStateFocus bits.
    bool focused = false;
    // hasIcon and hasBitmap say whether icon and bitmap hold an image. Each is used only when the
    // class style also carries kButtonIcon or kButtonBitmap.
    bool hasIcon = false;
    drawing::Icon icon;
    bool hasBitmap = false;
    drawing::Surface bitmap;
};

// One table per thread, so a button's record is found only on the thread that handled its Create.
thread_local RecordTable<ButtonRecord> button_records;

// The box or circle is a kBoxSide square at the left edge, centred vertically.
constexpr int kBoxSide = 13; // check boxes and radio buttons
constexpr int kBoxGap = 4;   // between the box and its text
// The ideal push size adds this on each side horizontally and once vertically: text 50 wide and 16
// high gives 66 by 24.
constexpr int kPushPadding = 8;

std::uint32_t button_kind(WindowHandle window)
{
    // The kind bits of the class style; every paint and input decision branches on them.
    return class_style(window) & kButtonKindMask;
}

bool is_push_kind(std::uint32_t kind)
{
    // The kinds that Return clicks.
    return kind == kButtonPush || kind == kButtonDefaultPush || kind == kButtonOwnerDraw;
}

bool is_radio_kind(std::uint32_t kind)
{
    return kind == kButtonRadio || kind == kButtonAutoRadio;
}

bool is_box_kind(std::uint32_t kind)
{
    // The kinds drawn as a box or circle with text beside it.
    return kind == kButtonCheckBox || kind == kButtonAutoCheckBox || is_radio_kind(kind);
}

int item_state(WindowHandle window, const ButtonRecord &record)
{
    // The owner-draw state flags, combined from pushed, focused and enabled.
    return (record.pushed ? kItemSelected : 0) | (record.focused ? kItemFocus : 0) |
           (ws::is_window_enabled(window) ? 0 : kItemDisabled);
}

ControlColours button_colours(WindowHandle window)
{
    // WindowText and Face are passed as the defaults from which the text and background colours
    // are chosen.
    return ask_colours(window, ControlKind::Button,
                       drawing::system_colour(drawing::SystemColour::WindowText),
                       drawing::system_colour(drawing::SystemColour::Face));
}

// Lets the parent draw an owner-drawn button on its picture.
void draw_owner_item(WindowHandle window, ButtonRecord &record, drawing::DeviceContext &dc,
                     const Rect &area, int action)
{
    const ControlColours colours = button_colours(window);
    // Only a full redraw clears the area; a select or focus change draws over what is already
    // there.
    if (action & kDrawEntire) drawing::fill_rect(dc, area, colours.background);
    drawing::select_font(dc, font_or_standard(record.font));
    dc.state.textColour = colours.text;
    dc.state.backgroundColour = colours.textBackground;
    // item lives in this stack frame, so the pointer sent to the parent is valid only until
    // draw_owner_item returns.
    DrawItem item{window, ws::control_id_of(window), action, item_state(window, record), &dc, area};
    // With no parent, nothing is drawn beyond the fill.
    if (WindowHandle parent = ws::parent_window(window))
        ws::send_message(ws::Message{parent,
                                     message::kDrawItem,
                                     item.controlId,
                                     reinterpret_cast<std::intptr_t>(&item),
                                     {},
                                     window});
}

// What changed in an owner-drawn button is drawn at once, over what it
// showed; other buttons paint again.
void show_change(WindowHandle window, ButtonRecord &record, int action)
{
    // Non-owner-drawn buttons are only invalidated and repaint fully later; owner-drawn ones are
    // drawn at once with just the changed action.
    if (button_kind(window) != kButtonOwnerDraw) {
        ws::invalidate(window, nullptr);
        return;
    }
    WindowCanvas canvas(window);
    // If the canvas is not ready, nothing is drawn.
    if (canvas.ready()) draw_owner_item(window, record, canvas.dc(), canvas.area(), action);
}

// The x of content `width` wide in a box by the alignment; centred when
// none is given and `centred`.
int aligned_x(WindowHandle window, const Rect &box, int width, bool centred)
{
    // Example: a box from 10 to 110 and content 40 wide gives 70 for right, 40 for centred and 10
    // for left. Push faces and images pass centred, box kinds do not.
    const std::uint32_t align = class_style(window) & kButtonAlignMask;
    if (align == kButtonRight) return box.right - width;
    if (align == kButtonCenter || (align == 0 && centred))
        return box.left + (box.width() - width) / 2;
    return box.left;
}

bool draw_image(drawing::DeviceContext &dc, WindowHandle window, const ButtonRecord &record,
                const Rect &box)
{
    const std::uint32_t style = class_style(window);
    const bool icon = (style & kButtonIcon) && record.hasIcon;
    const bool bitmap = (style & kButtonBitmap) && record.hasBitmap;
    // false makes paint_push draw the text instead.
    if (!icon && !bitmap) return false;
    // When both an icon and a bitmap apply, the icon is drawn.
    const int width = icon ? record.icon.image.width : record.bitmap.width;
    const int height = icon ? record.icon.image.height : record.bitmap.height;
    const int x = aligned_x(window, box, width, true), y = box.top + (box.height() - height) / 2;
    if (icon)
        drawing::draw_icon(dc, x, y, record.icon);
    else
        drawing::bit_blt(dc, x, y, width, height, &record.bitmap, 0, 0,
                         drawing::BlitOp::SourceCopy);
    return true;
}

// The label in the box by the alignment; returns the box it covers.
Rect draw_text(drawing::DeviceContext &dc, WindowHandle window, const ButtonRecord &record,
               const Rect &box, bool centred)
{
    const drawing::Label label = drawing::parse_label(ws::window_text(window), true);
    // Measured on the parsed label text, the same text draw_label draws.
    const int width = text_width(record.font, label.text);
    const int height = metrics_of(record.font).height;
    const int x = aligned_x(window, box, width, centred), y = box.top + (box.height() - height) / 2;
    drawing::draw_label(dc, x, y, label);
    // The text's own box, which paint_check_or_radio frames as the focus rectangle.
    return Rect{x, y, x + width, y + height};
}

void paint_push(drawing::DeviceContext &dc, WindowHandle window, const ButtonRecord &record,
                const Rect &area)
{
    Rect face = area;
    // A default push button gets a one-pixel WindowText frame, and the face shrinks by one pixel
    // inside it.
    if (button_kind(window) == kButtonDefaultPush) {
        drawing::frame_box(dc, face, drawing::system_colour(drawing::SystemColour::WindowText));
        face = Rect{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    }
    drawing::draw_edge(dc, face, record.pushed ? drawing::Edge::Pressed : drawing::Edge::Raised);
    // A pushed face moves its contents one pixel right and down, so they look pressed in.
    const int shift = record.pushed ? 1 : 0;
    const Rect inside{face.left + 2 + shift, face.top + 2 + shift, face.right - 2 + shift,
                      face.bottom - 2 + shift};
    if (!draw_image(dc, window, record, inside)) draw_text(dc, window, record, inside, true);
    // The focus rectangle stays 3 pixels inside the face, whatever the shift.
    if (record.focused)
        drawing::draw_focus_rect(
            dc, Rect{face.left + 3, face.top + 3, face.right - 3, face.bottom - 3});
}

void draw_box(drawing::DeviceContext &dc, WindowHandle window, const ButtonRecord &record,
              const Rect &box)
{
    const bool enabled = ws::is_window_enabled(window);
    // The inside of the box turns Face while pressed or disabled; the mark turns grey when
    // disabled.
    const drawing::Colour inside = drawing::system_colour(
        record.pushed || !enabled ? drawing::SystemColour::Face : drawing::SystemColour::Window);
    const drawing::Colour mark = drawing::system_colour(enabled ? drawing::SystemColour::WindowText
                                                                : drawing::SystemColour::GreyText);
    // A check box is a filled, sunken square, with a check mark when check is non-zero.
    if (!is_radio_kind(button_kind(window))) {
        drawing::fill_box(dc, box, inside);
        drawing::draw_edge(dc, box, drawing::Edge::Sunken);
        if (record.check) drawing::draw_check_mark(dc, box, mark);
        return;
    }
    // A radio button is a circle outlined in Shadow. When checked it gets a solid dot inset by 4,
    // which is 5 by 5 for a 13-pixel box.
    dc.state.pen = drawing::Pen{drawing::PenStyle::Solid, 1,
                                drawing::system_colour(drawing::SystemColour::Shadow)};
    dc.state.brush = drawing::Brush{drawing::BrushStyle::Solid, inside, nullptr};
    drawing::ellipse(dc, box);
    if (!record.check) return;
    dc.state.pen = drawing::Pen{drawing::PenStyle::Solid, 1, mark};
    dc.state.brush = drawing::Brush{drawing::BrushStyle::Solid, mark, nullptr};
    drawing::ellipse(dc, Rect{box.left + 4, box.top + 4, box.right - 4, box.bottom - 4});
}

// The box at the left, the text beside it aligned in the rest.
void paint_check_or_radio(drawing::DeviceContext &dc, WindowHandle window,
                          const ButtonRecord &record, const Rect &area)
{
    // Example: an area 20 high gives top 3 and a box from 0,3 to 13,16; the text box starts at 17
    // (13 + 4).
    const int top = (area.height() - kBoxSide) / 2;
    draw_box(dc, window, record, Rect{0, top, kBoxSide, top + kBoxSide});
    const Rect drawn =
        draw_text(dc, window, record, Rect{kBoxSide + kBoxGap, 0, area.right, area.bottom}, false);
    // The focus rectangle frames the drawn text, one pixel wider on each side, and not the box.
    if (record.focused)
        drawing::draw_focus_rect(dc,
                                 Rect{drawn.left - 1, drawn.top, drawn.right + 1, drawn.bottom});
}

void paint_group_box(drawing::DeviceContext &dc, WindowHandle window, const ButtonRecord &record,
                     const ControlColours &colours, const Rect &area)
{
    const int height = metrics_of(record.font).height;
    // The etched frame starts half a text height down, so its top line runs through the middle of
    // the caption.
    drawing::draw_edge(dc, Rect{0, height / 2, area.right, area.bottom}, drawing::Edge::Etched);
    const drawing::Label label = drawing::parse_label(ws::window_text(window), true);
    if (label.text.empty()) return;
    const int width = text_width(record.font, label.text);
    // The fill from 6 to 10 + width covers the frame's line behind the caption; the caption drawn
    // at 8 leaves two pixels on each side.
    drawing::fill_box(dc, Rect{6, 0, 10 + width, height}, colours.textBackground);
    drawing::draw_label(dc, 8, 0, label);
}

void paint_button(WindowHandle window, ButtonRecord &record)
{
    paint_control(window, record.font, [&](drawing::DeviceContext &dc, const Rect &area) {
        const std::uint32_t kind = button_kind(window);
        // Owner-drawn buttons get no fill and no colours here; the parent draws everything with
        // kDrawEntire.
        if (kind == kButtonOwnerDraw) {
            draw_owner_item(window, record, dc, area, kDrawEntire);
            return;
        }
        const ControlColours colours = button_colours(window);
        drawing::fill_rect(dc, area, colours.background);
        // When the colours report the button as disabled, the text is grey for every kind.
        dc.state.textColour = colours.enabled
                                  ? colours.text
                                  : drawing::system_colour(drawing::SystemColour::GreyText);
        if (kind == kButtonGroupBox)
            paint_group_box(dc, window, record, colours, area);
        else if (is_box_kind(kind))
            paint_check_or_radio(dc, window, record, area);
        else
            paint_push(dc, window, record, area);
    });
}

void set_pushed(WindowHandle window, ButtonRecord &record, bool pushed)
{
    // An unchanged value returns early, so repeated mouse moves do not redraw.
    if (record.pushed == pushed) return;
    record.pushed = pushed;
    // kDrawSelect lets an owner-drawn button redraw only its pressed look.
    show_change(window, record, kDrawSelect);
}

void set_check(WindowHandle window, ButtonRecord &record, int check)
{
    if (record.check == check) return;
    record.check = check;
    // Unlike set_pushed, a check change always invalidates the whole window, owner-drawn or not.
    ws::invalidate(window, nullptr);
}

// The auto radio buttons of the button's group: its siblings from the
// nearest one at or before it that starts a group, up to the next start.
void clear_group_others(WindowHandle window)
{
    // Example: siblings A(group) B C D(group) E, with C the window. The first loop stops at C with
    // start A, and the second visits A and B and stops at D. If the window itself has the group
    // style, it starts the group; if no sibling has it, the scan starts at the first child and
    // runs to the end.
    WindowHandle parent = ws::parent_window(window);
    WindowHandle start = ws::first_child(parent);
    for (WindowHandle w = start; w && w != window; w = ws::next_sibling(w))
        if (ws::window_style(w) & ws::kStyleGroup) start = w;
    if (ws::window_style(window) & ws::kStyleGroup) start = window;
    for (WindowHandle w = start; w; w = ws::next_sibling(w)) {
        // The start is not taken as the end, even though it has the group style.
        if (w != start && (ws::window_style(w) & ws::kStyleGroup)) break;
        if (w == window || ws::class_name_of(w) != kButtonClass ||
            button_kind(w) != kButtonAutoRadio)
            continue;
        // Only siblings with a record on this thread are cleared. set_check is called directly, so
        // they send no kClicked.
        if (ButtonRecord *other = button_records.find(w)) set_check(w, *other, 0);
    }
}

void click(WindowHandle window, ButtonRecord &record)
{
    const std::uint32_t kind = button_kind(window);
    // Group boxes never click and never notify.
    if (kind == kButtonGroupBox) return;
    // Plain check boxes and radio buttons are left as they are here; their check changes only
    // through kSetCheck.
    if (kind == kButtonAutoCheckBox) set_check(window, record, record.check ? 0 : 1);
    if (kind == kButtonAutoRadio) {
        set_check(window, record, 1);
        clear_group_others(window);
    }
    // Sent after the check state is updated, so the parent reads the new value.
    notify_parent(window, notify::kClicked);
}

void take_left_button(WindowHandle window, ButtonRecord &record, const Message &message)
{
    // Tested on every message, in client coordinates.
    const bool inside = ws::client_rect(window).contains(message.point);
    if (message.kind == MessageKind::ButtonDown) {
        if (button_kind(window) == kButtonGroupBox) return;
        // The window that loses the focus may tell its parent, whose code may
        // do anything: the record is looked up again.
        if (ws::focus_window() != window) ws::set_focus(window);
        // If the focus change destroyed the button, nothing more is done.
        ButtonRecord *again = button_records.find(window);
        if (!again) return;
        // With the capture, the release comes here even with the pointer outside, so a press ends
        // with a release or with CaptureLost.
        ws::set_capture(window);
        again->tracking = true;
        set_pushed(window, *again, true);
        return;
    }
    // Moves and releases with no press started here are ignored.
    if (!record.tracking) return;
    if (message.kind == MessageKind::MouseMove) {
        // Sliding out shows the button raised and sliding back in shows it pushed; nothing is
        // clicked yet.
        set_pushed(window, record, inside);
        return;
    }
    // Tracking and capture end before click, so the state is settled when the parent gets
    // kClicked.
    record.tracking = false;
    ws::release_capture();
    set_pushed(window, record, false);
    // A release outside the client area cancels without a click.
    if (inside) click(window, record);
}

void take_key(WindowHandle window, ButtonRecord &record, const Message &message)
{
    const bool down = message.kind == MessageKind::KeyDown;
    if (message.first == windowing::key::kSpace) {
        // Auto-repeated key downs find spaceDown set and change nothing.
        if (down && !record.spaceDown) {
            record.spaceDown = true;
            set_pushed(window, record, true);
        } else if (!down && record.spaceDown) {
            record.spaceDown = false;
            set_pushed(window, record, false);
            click(window, record);
        }
    } else if (down && message.first == windowing::key::kReturn &&
               is_push_kind(button_kind(window))) {
        click(window, record);
    }
}

void set_focused(WindowHandle window, ButtonRecord &record, bool focused)
{
    record.focused = focused;
    // Losing the focus while Space is held drops the press, so its later release does nothing.
    // pushed is cleared directly and show_change below redraws.
    if (!focused && record.spaceDown) {
        record.spaceDown = false;
        record.pushed = false;
    }
    show_change(window, record, kDrawFocus);
}

drawing::TextSize ideal_button_size(WindowHandle window, const ButtonRecord &record)
{
    const std::uint32_t style = class_style(window);
    const int height = metrics_of(record.font).height;
    // Starts with the text size, which the icon replaces and then the bitmap replaces, so the
    // bitmap sets the size when both apply.
    drawing::TextSize content{
        text_width(record.font, drawing::parse_label(ws::window_text(window), true).text), height};
    if ((style & kButtonIcon) && record.hasIcon)
        content = {record.icon.image.width, record.icon.image.height};
    if ((style & kButtonBitmap) && record.hasBitmap)
        content = {record.bitmap.width, record.bitmap.height};
    const std::uint32_t kind = style & kButtonKindMask;
    if (is_box_kind(kind))
        return {kBoxSide + kBoxGap + content.width + 2, std::max(kBoxSide, height) + 2};
    // A group box gives 70 by 26 for the same text.
    if (kind == kButtonGroupBox) return {content.width + 20, height + 10};
    return {content.width + 2 * kPushPadding, content.height + kPushPadding};
}

// The messages of the class; false when the message is none of them.
bool take_button_message(WindowHandle window, ButtonRecord &record, const Message &message,
                         std::intptr_t &result)
{
    // 0 is the result of messages that return nothing.
    result = 0;
    if (message.kind == message::kGetCheck) {
        result = record.check;
    } else if (message.kind == message::kSetCheck) {
        // Any non-zero value checks. No kClicked is sent.
        set_check(window, record, message.first != 0 ? 1 : 0);
    } else if (message.kind == message::kGetState) {
        result = (record.check ? kStateChecked : 0) | (record.pushed ? kStatePushed : 0) |
                 (record.focused ? kStateFocus : 0);
    } else if (message.kind == message::kSetState) {
        // kSetState changes only the pushed look and never clicks.
        set_pushed(window, record, message.first != 0);
    } else if (message.kind == message::kClick) {
        // kClick takes the same path as a mouse or key click.
        click(window, record);
    } else if (message.kind == message::kSetImage) {
        result = take_control_image(window, record, message);
    } else if (message.kind == message::kGetIdealSize) {
        // The size is written through a pointer in first; a null pointer writes nothing and result
        // stays 0.
        if (auto *out = reinterpret_cast<drawing::TextSize *>(message.first))
            *out = ideal_button_size(window, record);
    } else {
        return false;
    }
    return true;
}

std::intptr_t button_procedure(const Message &message)
{
    const WindowHandle window = message.window;
    // Create makes the record. Messages for a window without one go to the default procedure.
    if (message.kind == MessageKind::Create) {
        button_records.add(window);
        return 0;
    }
    ButtonRecord *record = button_records.find(window);
    if (!record) return ws::default_procedure(message);
    std::intptr_t result = 0;
    if (take_font_message(message, record->font, result)) return result;
    if (take_button_message(window, *record, message, result)) return result;
    switch (message.kind) {
    case MessageKind::Destroy:
        button_records.remove(window);
        return 0;
    case MessageKind::Paint:
        paint_button(window, *record);
        return 0;
    // Invalidates and leaves the text itself to the default procedure.
    case MessageKind::SetText:
        ws::invalidate(window, nullptr);
        return ws::default_procedure(message);
    case MessageKind::Enable:
        ws::invalidate(window, nullptr);
        return 0;
    case MessageKind::ButtonDown:
    case MessageKind::ButtonUp:
        // Only the left button presses or releases.
        if (message.first == static_cast<int>(ws::MouseButton::Left))
            take_left_button(window, *record, message);
        return 0;
    case MessageKind::MouseMove:
        // Moves always go to take_left_button, which ignores them unless a press is being tracked.
        take_left_button(window, *record, message);
        return 0;
    case MessageKind::CaptureLost:
        // A lost capture ends the press without a click.
        record->tracking = false;
        set_pushed(window, *record, false);
        return 0;
    case MessageKind::KeyDown:
    case MessageKind::KeyUp:
        take_key(window, *record, message);
        // Keys also go on to the default procedure after they are handled.
        return ws::default_procedure(message);
    case MessageKind::GainedFocus:
    case MessageKind::LostFocus:
        set_focused(window, *record, message.kind == MessageKind::GainedFocus);
        return 0;
    default:
        return ws::default_procedure(message);
    }
}

} // namespace

void register_button_class()
{
    ws::WindowClass windowClass{kButtonClass, button_procedure};
    // The class background is Face, the colour the faces are filled with.
    windowClass.background = drawing::system_colour_rgb(drawing::SystemColour::Face);
    ws::register_window_class(windowClass);
}

} // namespace kavrix::controls::detail
