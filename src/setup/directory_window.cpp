// The installation-directory window: a label, an edit field preset with the
// default directory, OK and Cancel, all standard controls. The field has the
// keyboard focus from the start and again after each box, so that a person
// types at once. Return in the field (or the window) takes its text, as OK
// does, and makes the installation's folders; a directory that fails the
// checks, or whose folders cannot be made or written into, is named in a box
// and the window stays for another try. Escape, Cancel and the close box
// all end the setup without installing. There is no tab navigation between
// the controls. Typing stops at kDirectoryFieldBytes, with a beep for each
// character refused.

#include <algorithm>

#include "screen/controls/controls.h"
#include "screen/drawing/drawing_layer.h"
#include "setup/setup.h"

namespace kavrix::setup {

namespace ws = windowing;

namespace {

constexpr const char *kDirectoryClass = "instdir";
constexpr int kDirectoryWidth = 320;
constexpr int kDirectoryHeight = 200;
constexpr int kDirectoryLabelId = 1;
constexpr int kDirectoryEditId = 2;
constexpr int kDirectoryOkId = 3;
constexpr int kDirectoryCancelId = 4;
// The most bytes a person may type into the field: the longest directory the
// setup takes.
constexpr std::size_t kDirectoryFieldBytes = 131;

struct DirectoryRun {
    const std::vector<ManifestEntry> *entries = nullptr; // whose folders a directory needs
    std::string chosen;
    bool taken = false;
    std::string fieldText; // the field's text as last let through
};

// A directory is taken once its folders are there: one that cannot be made
// or written into (an ordinary user's Return on the preset, a missing
// parent) is named in a box as the refused ones are, and the person types
// another.
void take_directory(WindowHandle window, DirectoryRun &run)
{
    const WindowHandle field = ws::child_with_id(window, kDirectoryEditId);
    const std::string dir = normalised_directory(ws::window_text(field));
    const std::string problem = install_directory_problem(dir);
    bool usable = problem.empty();
    if (!usable)
        show_message(problem, kSetupTitle, window);
    else
        usable = create_install_dirs(dir, *run.entries, window);
    if (!usable) {
        // The box gives the focus back to where it was, the OK button when
        // that was clicked; the person corrects the text next.
        ws::set_focus(field);
        return;
    }
    run.chosen = dir;
    run.taken = true;
    ws::send_message(ws::Message{window, ws::MessageKind::Close});
}

int character_count(const std::string &utf8)
{
    return static_cast<int>(drawing::utf8_text(utf8).size());
}

// The field's limit counts characters, which stops plain ASCII at the byte
// limit; a change that takes longer characters past it is put back here,
// before it shows, with the caret where it was.
void keep_field_in_bytes(WindowHandle field, DirectoryRun &run)
{
    const std::string text = ws::window_text(field);
    if (text.size() <= kDirectoryFieldBytes || text.size() <= run.fieldText.size()) {
        run.fieldText = text;
        return;
    }
    ws::beep();
    const int added = character_count(text) - character_count(run.fieldText);
    const int caret = std::max(0, controls::edit_selection(field).end - added);
    ws::set_window_text(field, run.fieldText);
    controls::set_edit_selection(field, caret, caret);
}

void take_command(WindowHandle window, DirectoryRun &run, const ws::Message &message)
{
    switch (message.first) {
    case kDirectoryOkId:
        take_directory(window, run);
        return;
    case kDirectoryCancelId:
        ws::send_message(ws::Message{window, ws::MessageKind::Close});
        return;
    case kDirectoryEditId:
        if (message.second == controls::notify::kEditUpdate)
            keep_field_in_bytes(message.source, run);
        else if (message.second == controls::notify::kEditMaxText)
            ws::beep();
        return;
    default:
        return;
    }
}

std::intptr_t directory_window_procedure(const ws::Message &message)
{
    auto *run = reinterpret_cast<DirectoryRun *>(ws::window_user_data(message.window));
    switch (message.kind) {
    case ws::MessageKind::Destroy:
        if (run) ws::post_quit_message(0);
        return 0;
    case ws::MessageKind::Command:
        if (run) take_command(message.window, *run, message);
        return 0;
    default:
        break;
    }
    return ws::default_procedure(message);
}

// The controls' places in layout units: cw character widths and lh line
// heights from the client area's top left, w the client width.
void add_directory_controls(WindowHandle window, const std::string &preset)
{
    const LayoutUnits u = setup_layout_units();
    const int cw = u.charWidth;
    const int lh = u.lineHeight;
    const int w = ws::client_rect(window).width();
    const int fieldHeight = 3 * lh / 2;
    const int buttonHeight = 7 * lh / 4;
    controls::create_control(
        controls::kStaticClass, "Installation Directory:", controls::kStaticLeft,
        ws::Rect{3 * cw, 2 * lh, w - 3 * cw, 2 * lh + fieldHeight}, window, kDirectoryLabelId);
    const WindowHandle field = controls::create_control(
        controls::kEditClass, preset, ws::kStyleBorder | controls::kEditAutoHScroll,
        ws::Rect{3 * cw, 4 * lh, w - 3 * cw, 4 * lh + fieldHeight}, window, kDirectoryEditId);
    controls::limit_edit_text(field, static_cast<int>(kDirectoryFieldBytes));
    controls::create_control(controls::kButtonClass, "OK", controls::kButtonPush,
                             ws::Rect{6 * cw, 7 * lh, 18 * cw, 7 * lh + buttonHeight}, window,
                             kDirectoryOkId);
    controls::create_control(controls::kButtonClass, "Cancel", controls::kButtonPush,
                             ws::Rect{w - 18 * cw, 7 * lh, w - 6 * cw, 7 * lh + buttonHeight},
                             window, kDirectoryCancelId);
}

// The window's own keys, taken before they reach the control that has the
// focus, as a dialog takes them: Return in the field or the window is OK
// (a button keeps its own Return), Escape anywhere in it is Cancel. True
// when the key was taken.
bool take_window_key(WindowHandle window, DirectoryRun &run, const ws::Message &message)
{
    if (message.kind != ws::MessageKind::KeyDown || !ws::is_window(window)) return false;
    const WindowHandle field = ws::child_with_id(window, kDirectoryEditId);
    if (message.first == ws::key::kReturn &&
        (message.window == field || message.window == window)) {
        take_directory(window, run);
        return true;
    }
    if (message.first == ws::key::kEscape &&
        (message.window == window || ws::parent_window(message.window) == window)) {
        ws::send_message(ws::Message{window, ws::MessageKind::Close});
        return true;
    }
    return false;
}

void run_directory_window(WindowHandle window, DirectoryRun &run)
{
    ws::Message message;
    while (ws::get_message(message)) {
        if (take_window_key(window, run, message)) continue;
        ws::translate_message(message);
        ws::dispatch_message(message);
    }
}

} // namespace

std::optional<std::string> ask_install_dir(const std::string &preset,
                                           const std::vector<ManifestEntry> &entries)
{
    ensure_window_class(kDirectoryClass, directory_window_procedure);
    DirectoryRun run;
    run.entries = &entries;
    run.fieldText = preset;
    const WindowHandle window = open_setup_window(
        kDirectoryClass, kDirectoryWidth, kDirectoryHeight, reinterpret_cast<std::intptr_t>(&run));
    if (!window) return std::nullopt;
    add_directory_controls(window, preset);
    show_setup_window(window);
    const WindowHandle field = ws::child_with_id(window, kDirectoryEditId);
    ws::set_focus(field);
    const int end = character_count(preset);
    controls::set_edit_selection(field, end, end);
    run_directory_window(window, run);
    // A loop that ended with the window still open (nobody there to answer)
    // took no directory; the window goes without posting another quit.
    if (ws::is_window(window)) {
        ws::set_window_user_data(window, 0);
        ws::destroy_window(window);
    }
    if (!run.taken) return std::nullopt;
    return run.chosen;
}

} // namespace kavrix::setup
