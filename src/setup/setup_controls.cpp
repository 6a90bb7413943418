// The controls of the setup windows and their input: labels show text, the
// edit field takes typing (characters, Backspace, Delete, the arrows, Home
// and End; a click puts the caret at the end), push buttons send Command to
// their window when released over themselves, and the bar only shows its
// position. Controls paint nothing of their own: a Paint of one asks its
// window to paint everything (setup_painting.cpp).

#include <algorithm>

#include "setup/setup_controls.h"

namespace kavrix::setup {

namespace ws = windowing;

namespace {

// Ask the window to repaint everything that a control shows.
void invalidate_owner_window(WindowHandle control)
{
    // Controls draw nothing themselves, so a change in one is shown by marking its top-level
    // window for repainting; that window's Paint draws every control into one picture.
    ws::invalidate(ws::top_level_window(control), nullptr);
}

std::intptr_t paint_through_window(const ws::Message &message)
{
    // The control's own pending paint is marked done first, so its Paint does not keep arriving;
    // the window repaint that follows draws it instead.
    ws::validate(message.window, nullptr);
    invalidate_owner_window(message.window);
    return 0;
}

// ---- The edit field: its text is the window text, its caret (a byte
// offset that always lies on a character's start) the window data.

std::size_t caret_of(WindowHandle edit)
{
    // The stored caret can exceed the text when the text changes without a caret update, so the
    // key and character handlers clamp it to the text size before use.
    return static_cast<std::size_t>(ws::window_user_data(edit));
}

void set_caret(WindowHandle edit, std::size_t caret)
{
    ws::set_window_user_data(edit, static_cast<std::intptr_t>(caret));
    // The caret is part of the window's picture, so each move repaints.
    invalidate_owner_window(edit);
}

bool is_continuation_byte(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; for example 0xA9 & 0xC0 gives 0x80, while a
    // lead byte 0xC3 gives 0xC0.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t previous_character_start(const std::string &text, std::size_t at)
{
    if (at == 0) return 0;
    // Step back one byte, then over any continuation bytes. For "é" (C3 A9) with the caret at 2, 1
    // is skipped and 0 is returned.
    --at;
    while (at > 0 && is_continuation_byte(text[at])) --at;
    return at;
}

std::size_t next_character_start(const std::string &text, std::size_t at)
{
    // At or past the end, the result is the end, so Delete there erases nothing.
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && is_continuation_byte(text[at])) ++at;
    return at;
}

// Encodes one code point as UTF-8. For U+00E9 this gives 0xC0|(0xE9>>6) = 0xC3 and
// 0x80|(0xE9&0x3F) = 0xA9. edit_character filters out surrogates and values above 0x10FFFF before
// calling it.
std::string utf8_of(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

void replace_edit_text(WindowHandle edit, const std::string &text, std::size_t caret)
{
    // The text is set before the caret, so the repaint that set_caret triggers shows the new text.
    ws::set_window_text(edit, text);
    set_caret(edit, caret);
}

void edit_key(WindowHandle edit, int key)
{
    std::string text = ws::window_text(edit);
    const std::size_t caret = std::min(caret_of(edit), text.size());
    switch (key) {
    case ws::key::kLeft:
        set_caret(edit, previous_character_start(text, caret));
        return;
    case ws::key::kRight:
        set_caret(edit, next_character_start(text, caret));
        return;
    case ws::key::kHome:
        set_caret(edit, 0);
        return;
    case ws::key::kEnd:
        set_caret(edit, text.size());
        return;
    case ws::key::kBackspace: {
        // With the caret at 0, start is 0 and zero bytes are erased, leaving the text as it was.
        const std::size_t start = previous_character_start(text, caret);
        text.erase(start, caret - start);
        replace_edit_text(edit, text, start);
        return;
    }
    case ws::key::kDelete:
        text.erase(caret, next_character_start(text, caret) - caret);
        replace_edit_text(edit, text, caret);
        return;
    default:
        return;
    }
}

void edit_character(WindowHandle edit, char32_t c)
{
    // Control characters, DEL, surrogate halves and values beyond Unicode are dropped, so the
    // field holds only printable, well-formed UTF-8.
    if (c < 32 || c == 127 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
    std::string text = ws::window_text(edit);
    const std::string bytes = utf8_of(c);
    // The limit counts bytes after encoding. With 130 bytes typed, a one-byte character still
    // fits, but the two-byte "é" would make 132 and only beeps.
    if (text.size() + bytes.size() > kEditLimit) {
        ws::beep();
        return;
    }
    const std::size_t caret = std::min(caret_of(edit), text.size());
    text.insert(caret, bytes);
    replace_edit_text(edit, text, caret + bytes.size());
}

std::intptr_t edit_procedure(const ws::Message &message)
{
    switch (message.kind) {
    case ws::MessageKind::ButtonDown:
        // Taking the focus here routes later KeyDown and Character messages to this field.
        ws::set_focus(message.window);
        set_caret(message.window, ws::window_text(message.window).size());
        return 0;
    case ws::MessageKind::GainedFocus:
    case ws::MessageKind::LostFocus:
        // The window repaints so its picture follows the focus change.
        invalidate_owner_window(message.window);
        return 0;
    case ws::MessageKind::KeyDown:
        edit_key(message.window, static_cast<int>(message.first));
        return 0;
    case ws::MessageKind::Character:
        edit_character(message.window, static_cast<char32_t>(message.first));
        return 0;
    case ws::MessageKind::Paint:
        return paint_through_window(message);
    default:
        return ws::default_procedure(message);
    }
}

// ---- Push buttons: the window data is 1 while the button is held down.

void set_pressed(WindowHandle button, bool pressed)
{
    ws::set_window_user_data(button, pressed ? 1 : 0);
    invalidate_owner_window(button);
}

bool is_inside_client(WindowHandle window, ws::Point point)
{
    const Rect client = ws::client_rect(window);
    // The right and bottom edges count as outside.
    return point.x >= client.left && point.x < client.right && point.y >= client.top &&
           point.y < client.bottom;
}

std::intptr_t button_procedure(const ws::Message &message)
{
    // Only the left button presses a button; down and up messages from other buttons are ignored.
    const bool leftButton = message.first == static_cast<int>(ws::MouseButton::Left);
    switch (message.kind) {
    case ws::MessageKind::ButtonDown:
        if (!leftButton) return 0;
        ws::set_focus(message.window);
        // Capture makes the ButtonUp arrive here even when the mouse is released elsewhere; the
        // check below then decides whether that counts as a click.
        ws::set_capture(message.window);
        set_pressed(message.window, true);
        return 0;
    case ws::MessageKind::ButtonUp: {
        if (!leftButton) return 0;
        // A release without a preceding press here, or after capture was lost, sends no Command.
        const bool wasPressed = ws::window_user_data(message.window) != 0;
        set_pressed(message.window, false);
        ws::release_capture();
        // The Command carries the button's control ID and its handle, so the window can tell which
        // button was clicked.
        if (wasPressed && is_inside_client(message.window, message.point))
            ws::send_message(ws::Message{ws::parent_window(message.window),
                                         ws::MessageKind::Command,
                                         ws::control_id_of(message.window),
                                         0,
                                         {},
                                         message.window});
        return 0;
    }
    case ws::MessageKind::CaptureLost:
        // Clearing the pressed state keeps a later release from counting as a click.
        set_pressed(message.window, false);
        return 0;
    case ws::MessageKind::KeyDown: {
        // Keys are the window's: Return takes the directory there.
        ws::Message forwarded = message;
        // The message is re-addressed to the button's parent window.
        forwarded.window = ws::parent_window(message.window);
        return ws::send_message(forwarded);
    }
    case ws::MessageKind::Paint:
        return paint_through_window(message);
    default:
        return ws::default_procedure(message);
    }
}

// Labels and the bar only show what they hold.
std::intptr_t passive_control_procedure(const ws::Message &message)
{
    if (message.kind == ws::MessageKind::Paint) return paint_through_window(message);
    return ws::default_procedure(message);
}

void register_control_classes()
{
    // Each call is guarded by ensure_window_class, so open_setup_window may run this for every
    // window it opens.
    ensure_window_class(kLabelClass, passive_control_procedure);
    ensure_window_class(kEditClass, edit_procedure);
    ensure_window_class(kButtonClass, button_procedure);
    ensure_window_class(kBarClass, passive_control_procedure);
}

} // namespace

void ensure_window_class(const char *name, ws::WindowProcedure procedure)
{
    // The existence check is what keeps a class from being registered twice.
    if (!ws::window_class_exists(name)) ws::register_window_class(ws::WindowClass{name, procedure});
}

WindowHandle open_setup_window(const char *className, int width, int height, std::intptr_t userData)
{
    register_control_classes();
    ws::WindowParams params;
    params.className = className;
    params.title = "KAVRIX Setup";
    params.style = ws::kStyleOverlapped;
    params.width = width;
    params.height = height;
    // Centred on the screen; a window wider or taller than the screen gets a negative origin.
    params.x = (ws::screen_metric(ws::Metric::ScreenWidth) - width) / 2;
    params.y = (ws::screen_metric(ws::Metric::ScreenHeight) - height) / 2;
    params.userData = userData;
    return ws::create_window(params);
}

WindowHandle add_control(WindowHandle parent, const char *className, int controlId,
                         const std::string &text, Rect box, int style)
{
    ws::WindowParams params;
    params.className = className;
    params.title = text;
    params.style = ws::kStyleChild | ws::kStyleVisible;
    params.parent = parent;
    params.controlId = controlId;
    params.x = box.left;
    params.y = box.top;
    params.width = box.width();
    params.height = box.height();
    // For the edit field, the window data is its caret, which starts after the preset text. For
    // other classes it holds the style; a button's data is its pressed flag, which starts at 0
    // when style is left at its default.
    params.userData =
        className == std::string(kEditClass) ? static_cast<std::intptr_t>(text.size()) : style;
    return ws::create_window(params);
}

void show_setup_window(WindowHandle window)
{
    // The window is shown, raised and painted at once, without waiting for a message loop.
    ws::show_window(window, ws::ShowCommand::Show);
    ws::bring_to_front(window);
    ws::update_window(window);
}

void repaint_setup_window(WindowHandle window)
{
    // The whole window is marked and then painted immediately; this is needed while files are
    // copied, since no message loop runs then.
    ws::invalidate(window, nullptr);
    ws::update_window(window);
}

} // namespace kavrix::setup
