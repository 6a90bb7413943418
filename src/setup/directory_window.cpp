// The installation-directory window: a label, an edit field preset with the
// default directory, OK and Cancel. Return while the window has the keyboard
// focus takes the field's text, as OK does; a directory that fails the checks
// is named in a box and the window stays for another try. Cancel and the
// close box both end the setup without installing.

#include "setup/setup.h"
#include "setup/setup_controls.h"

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

struct DirectoryRun {
    std::string chosen;
    bool taken = false;
};

void take_directory(WindowHandle window, DirectoryRun &run)
{
    const std::string dir =
        normalised_directory(ws::window_text(ws::child_with_id(window, kDirectoryEditId)));
    const std::string problem = install_directory_problem(dir);
    if (!problem.empty()) {
        show_message(problem, kSetupTitle, window);
        return;
    }
    run.chosen = dir;
    run.taken = true;
    ws::send_message(ws::Message{window, ws::MessageKind::Close});
}

std::intptr_t directory_window_procedure(const ws::Message &message)
{
    auto *run = reinterpret_cast<DirectoryRun *>(ws::window_user_data(message.window));
    switch (message.kind) {
    case ws::MessageKind::Paint:
        paint_setup_window(message.window);
        return 0;
    case ws::MessageKind::Destroy:
        if (run) ws::post_quit_message(0);
        return 0;
    case ws::MessageKind::KeyDown:
        if (message.first != ws::key::kReturn || !run) break;
        take_directory(message.window, *run);
        return 0;
    case ws::MessageKind::Command:
        if (run && message.first == kDirectoryOkId) take_directory(message.window, *run);
        if (message.first == kDirectoryCancelId)
            ws::send_message(ws::Message{message.window, ws::MessageKind::Close});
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
    add_control(window, kLabelClass, kDirectoryLabelId,
                "Installation Directory:", Rect{3 * cw, 2 * lh, w - 3 * cw, 2 * lh + fieldHeight});
    add_control(window, kEditClass, kDirectoryEditId, preset,
                Rect{3 * cw, 4 * lh, w - 3 * cw, 4 * lh + fieldHeight});
    add_control(window, kButtonClass, kDirectoryOkId, "OK",
                Rect{6 * cw, 7 * lh, 18 * cw, 7 * lh + buttonHeight});
    add_control(window, kButtonClass, kDirectoryCancelId, "Cancel",
                Rect{w - 18 * cw, 7 * lh, w - 6 * cw, 7 * lh + buttonHeight});
}

} // namespace

std::optional<std::string> ask_install_dir(const std::string &preset)
{
    ensure_window_class(kDirectoryClass, directory_window_procedure);
    DirectoryRun run;
    const WindowHandle window = open_setup_window(
        kDirectoryClass, kDirectoryWidth, kDirectoryHeight, reinterpret_cast<std::intptr_t>(&run));
    if (!window) return std::nullopt;
    add_directory_controls(window, preset);
    show_setup_window(window);
    ws::run_message_loop();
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
