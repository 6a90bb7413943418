// The library's own file dialog, built from the standard controls: the
// folder shown, a list of its sub-folders and of the files the chosen
// filter lets through, a name field and a list of the filters, with Open
// (or Save) and Cancel. The window layer offers it as its file chooser
// where the presenter has none. It reads folders but never changes the
// process's current directory, and returns the name as the person typed
// or picked it, joined to the folder shown when it is not absolute; one
// longer than the widgets take is refused with a box, never cut. Names
// are the file system's bytes; one that is no UTF-8 shows U+FFFD where its
// bytes are no character, and comes back as its own bytes when picked.

#include <fnmatch.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <system_error>

#include "screen/controls/controls.h"
#include "screen/drawing/drawing_layer.h"
#include "screen/drawing/standard_look.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/text_fields.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;
namespace fs = std::filesystem;

constexpr const char *kFileDialogClass = "KavrixFileDialog";
// Control IDs of the dialog's children.
constexpr int kFolderShownId = 1;
constexpr int kFolderListId = 2;
constexpr int kNameFieldId = 3;
constexpr int kFilterListId = 4;
constexpr int kAcceptId = 5;
constexpr int kCancelId = 6;
// A folder of more entries shows its first ones: the list stays usable.
constexpr std::size_t kMostListedNames = 10000;
// Lines the folder list shows, fewer down to the least where the work area
// leaves no room for them.
constexpr int kFolderListLines = 12;
constexpr int kLeastFolderListLines = 3;

struct ListedName {
    std::string name;
    bool folder = false;
};

struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
};

// One running dialog; its window's user data points to it.
struct ChooserRun {
    const ws::FileRequest *request = nullptr;
    std::string folder; // absolute, without a trailing '/' (but "/")
    std::vector<FileFilter> filters;
    std::vector<std::string> typedPatterns; // a name with wildcards, until another filter
    std::string typedFilter;                // that name as typed
    int filterIndex = 0;
    std::vector<ListedName> listed;
    ws::WindowHandle window = 0;
    // The name the dialog put into the name field, and what the field
    // showed of it: while it shows that, it holds that name's bytes.
    std::string fieldName, fieldShows;
    std::string chosen;
    bool done = false;
    bool accepted = false;
};

// The controls the keyboard reaches, in the order of Tab.
constexpr int kFocusOrder[] = {kFolderListId, kNameFieldId, kFilterListId, kAcceptId, kCancelId};
// The class procedures of those controls under the dialog's keys, by control ID.
std::atomic<ws::WindowProcedure> controlProcedures[kCancelId + 1] = {};

ChooserRun *run_of(ws::WindowHandle window)
{
    return reinterpret_cast<ChooserRun *>(ws::window_user_data(window));
}

ws::WindowHandle child(const ChooserRun &run, int id)
{
    return ws::child_with_id(run.window, id);
}

std::vector<std::string> split_patterns(const std::string &text)
{
    std::vector<std::string> patterns;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        std::string pattern = text.substr(start, end - start);
        pattern.erase(0, pattern.find_first_not_of(' '));
        pattern.erase(pattern.find_last_not_of(' ') + 1);
        // "*.*" stands for every file, also those without a dot.
        if (pattern == "*.*") pattern = "*";
        if (!pattern.empty()) patterns.push_back(pattern);
        start = end + 1;
    }
    return patterns;
}

// The pairs of description and pattern of a request, each ended by NUL.
std::vector<FileFilter> filters_of(const std::string &filter)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < filter.size()) {
        const std::size_t end = std::min(filter.find('\0', start), filter.size());
        if (end == start) break;
        parts.push_back(filter.substr(start, end - start));
        start = end + 1;
    }
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back(FileFilter{parts[i], split_patterns(parts[i + 1])});
    if (filters.empty()) filters.push_back(FileFilter{"All Files", {"*"}});
    return filters;
}

bool matches(const ChooserRun &run, const std::string &name)
{
    const std::vector<std::string> &patterns =
        run.typedPatterns.empty() ? run.filters[static_cast<std::size_t>(run.filterIndex)].patterns
                                  : run.typedPatterns;
    for (const std::string &pattern : patterns)
        if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
    return false;
}

bool is_folder(const std::string &path)
{
    std::error_code error;
    return fs::is_directory(fs::path(path), error);
}

std::string joined(const std::string &folder, const std::string &name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string normal_folder(const std::string &path)
{
    std::string folder = fs::path(path).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.empty() ? "/" : folder;
}

std::string current_folder()
{
    std::error_code error;
    const fs::path here = fs::current_path(error);
    return error ? std::string("/") : normal_folder(here.string());
}

// The folder's sub-folders and the files of the filter, each group sorted,
// ".." first below the root; hidden names are left out.
std::vector<ListedName> list_folder(const ChooserRun &run)
{
    std::vector<ListedName> folders, files;
    std::error_code error;
    fs::directory_iterator it(fs::path(run.folder), fs::directory_options::skip_permission_denied,
                              error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        if (folders.size() + files.size() >= kMostListedNames) break;
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code kindError;
        if (it->is_directory(kindError))
            folders.push_back(ListedName{name, true});
        else if (matches(run, name))
            files.push_back(ListedName{name, false});
    }
    const auto by_name = [](const ListedName &a, const ListedName &b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), by_name);
    std::sort(files.begin(), files.end(), by_name);
    std::vector<ListedName> listed;
    if (run.folder != "/") listed.push_back(ListedName{"..", true});
    listed.insert(listed.end(), folders.begin(), folders.end());
    listed.insert(listed.end(), files.begin(), files.end());
    return listed;
}

// How the controls show a name: its characters, U+FFFD for each byte of it
// that is none.
std::string shown_name(const std::string &name)
{
    return utf8_of(file_name_units(name));
}

// A name (or pattern) the dialog puts into the name field.
void put_in_name_field(ChooserRun &run, const std::string &name)
{
    const ws::WindowHandle field = child(run, kNameFieldId);
    ws::set_window_text(field, shown_name(name));
    run.fieldName = name;
    run.fieldShows = ws::window_text(field);
}

// What the name field holds: the bytes of the name the dialog put there
// while the field shows it unchanged, else what the person typed.
std::string name_in_field(const ChooserRun &run)
{
    const std::string shown = ws::window_text(child(run, kNameFieldId));
    return shown == run.fieldShows ? run.fieldName : shown;
}

// The name field shows a text the dialog put there selected, so that what
// the person types next replaces it.
void show_in_name_field(ChooserRun &run, const std::string &text)
{
    put_in_name_field(run, text);
    controls::set_edit_selection(child(run, kNameFieldId), 0, -1);
}

void show_folder(ChooserRun &run)
{
    run.listed = list_folder(run);
    ws::set_window_text(child(run, kFolderShownId), shown_name(run.folder));
    const ws::WindowHandle list = child(run, kFolderListId);
    controls::clear_items(list);
    for (const ListedName &entry : run.listed)
        controls::add_item(list, shown_name(entry.folder ? entry.name + "/" : entry.name));
}

// The name field shows the filter typed there while it applies, so that
// what filters the folders entered is in view.
void go_to_folder(ChooserRun &run, const std::string &path)
{
    run.folder = normal_folder(path);
    show_folder(run);
    show_in_name_field(run, run.typedFilter);
}

void finish(ChooserRun &run, bool accepted, const std::string &chosen)
{
    run.accepted = accepted;
    run.chosen = chosen;
    run.done = true;
}

void tell(const ChooserRun &run, const char *text)
{
    // A double click in the list asks while its press holds the mouse: the
    // box takes the clicks that follow.
    if (ws::capture_window() != 0) ws::release_capture();
    ws::BoxRequest box;
    box.owner = run.window;
    box.text = text;
    box.caption = ws::window_text(run.window);
    ws::message_box(box);
}

// The answer, typed or picked: a name longer than the widgets take is
// refused with the box, and the dialog stays for another.
void confirm_name(ChooserRun &run, const std::string &path)
{
    if (path.size() > kFileNameBytes) {
        const std::string longer =
            "The file name is longer than " + std::to_string(kFileNameBytes) + " bytes.";
        tell(run, longer.c_str());
        return;
    }
    finish(run, true, path);
}

// A typed name with wildcards after its last '/' is a filter, in the folder
// before that '/' (the folder shown when there is none): the folder is
// entered and its listing filtered.
void take_typed_filter(ChooserRun &run, const std::string &typed)
{
    const std::size_t slash = typed.rfind('/');
    const std::string pattern = slash == std::string::npos ? typed : typed.substr(slash + 1);
    std::string folder = run.folder;
    if (slash != std::string::npos) {
        const std::string part = typed.substr(0, slash);
        folder = typed[0] == '/' ? (part.empty() ? "/" : part) : joined(run.folder, part);
        if (!is_folder(folder)) {
            tell(run, "The folder does not exist.");
            return;
        }
    }
    run.typedPatterns = split_patterns(pattern);
    run.typedFilter = pattern;
    if (slash == std::string::npos) {
        show_folder(run);
        controls::set_edit_selection(child(run, kNameFieldId), 0, -1);
    } else {
        go_to_folder(run, folder);
    }
}

// Open or Save (also Return in the name field): a folder is opened, a name
// with wildcards becomes the filter, any other name is the answer.
void accept_typed_name(ChooserRun &run)
{
    const std::string typed = name_in_field(run);
    if (typed.empty()) {
        ws::beep();
        return;
    }
    if (typed.find_first_of("*?", typed.rfind('/') + 1) != std::string::npos) {
        take_typed_filter(run, typed);
        return;
    }
    const std::string path = typed[0] == '/' ? typed : joined(run.folder, typed);
    if (is_folder(path)) {
        go_to_folder(run, path);
        return;
    }
    if (!is_folder(fs::path(path).parent_path().string())) {
        tell(run, "The folder of the file does not exist.");
        return;
    }
    confirm_name(run, path);
}

void on_folder_list(ChooserRun &run, int notice)
{
    const int item = controls::selected_item(child(run, kFolderListId));
    if (item < 0 || static_cast<std::size_t>(item) >= run.listed.size()) return;
    const ListedName &entry = run.listed[static_cast<std::size_t>(item)];
    if (notice == controls::notify::kSelectionChange) {
        put_in_name_field(run, entry.folder ? entry.name + "/" : entry.name);
        return;
    }
    if (notice != controls::notify::kDoubleClick) return;
    if (entry.folder) {
        go_to_folder(run, joined(run.folder, entry.name));
        return;
    }
    confirm_name(run, joined(run.folder, entry.name));
}

std::intptr_t on_chooser_command(ChooserRun &run, const ws::Message &m)
{
    const int notice = static_cast<int>(m.second);
    switch (static_cast<int>(m.first)) {
    case kFolderListId:
        on_folder_list(run, notice);
        break;
    case kFilterListId:
        if (notice == controls::notify::kSelectionChange) {
            run.filterIndex = std::max(controls::selected_item(child(run, kFilterListId)), 0) %
                              static_cast<int>(run.filters.size());
            run.typedPatterns.clear();
            // The pattern no longer filters, so the field stops showing it.
            if (!run.typedFilter.empty() &&
                ws::window_text(child(run, kNameFieldId)) == run.typedFilter)
                put_in_name_field(run, "");
            run.typedFilter.clear();
            show_folder(run);
        }
        break;
    case kAcceptId:
        if (notice == controls::notify::kClicked) accept_typed_name(run);
        break;
    case kCancelId:
        if (notice == controls::notify::kClicked) finish(run, false, std::string());
        break;
    default:
        break;
    }
    return 0;
}

std::intptr_t chooser_procedure(const ws::Message &m)
{
    ChooserRun *run = run_of(m.window);
    if (run == nullptr) return ws::default_procedure(m);
    if (m.kind == ws::MessageKind::Command) return on_chooser_command(*run, m);
    if (m.kind == ws::MessageKind::Close) {
        finish(*run, false, std::string());
        return 0;
    }
    return ws::default_procedure(m);
}

// Tab and Shift+Tab: the focus goes to the next (previous) control of the
// order that is enabled.
void move_chooser_focus(ws::WindowHandle from, bool backwards)
{
    const ws::WindowHandle dialog = ws::parent_window(from);
    constexpr int count = static_cast<int>(std::size(kFocusOrder));
    int at = 0;
    while (at < count && kFocusOrder[at] != ws::control_id_of(from)) ++at;
    for (int step = 1; step < count; ++step) {
        const int next = ((backwards ? at - step : at + step) % count + count) % count;
        const ws::WindowHandle control = ws::child_with_id(dialog, kFocusOrder[next]);
        if (ws::is_window_enabled(control)) {
            ws::set_focus(control);
            return;
        }
    }
}

void press_chooser_button(ws::WindowHandle from, int buttonId)
{
    ws::send_message(ws::Message{ws::parent_window(from),
                                 ws::MessageKind::Command,
                                 buttonId,
                                 controls::notify::kClicked,
                                 {},
                                 from});
}

// The dialog's keys on its controls: Tab moves the focus along them, Return
// is Open (on the buttons, the button's own), Escape is Cancel; a dropped
// list of filters takes its keys itself. The name field selects its text
// when it takes the focus.
std::intptr_t chooser_control_keys(const ws::Message &m)
{
    const int id = ws::control_id_of(m.window);
    const ws::WindowProcedure previous =
        id >= 0 && id <= kCancelId ? controlProcedures[id].load() : nullptr;
    const auto pass = [&] {
        return previous != nullptr ? ws::call_procedure(previous, m) : ws::default_procedure(m);
    };
    if (m.kind == ws::MessageKind::GainedFocus && id == kNameFieldId) {
        const std::intptr_t result = pass();
        controls::set_edit_selection(m.window, 0, -1);
        return result;
    }
    if (m.kind != ws::MessageKind::KeyDown) return pass();
    const bool dropped = id == kFilterListId && controls::drop_down_shown(m.window);
    const bool button = id == kAcceptId || id == kCancelId;
    switch (m.first) {
    case ws::key::kTab:
        if (dropped) controls::show_drop_down(m.window, false);
        move_chooser_focus(m.window, (m.second & ws::kModifierShift) != 0);
        return 0;
    case ws::key::kReturn:
        if (dropped || button) return pass();
        press_chooser_button(m.window, kAcceptId);
        return 0;
    case ws::key::kEscape:
        if (dropped) return pass();
        press_chooser_button(m.window, kCancelId);
        return 0;
    default:
        return pass();
    }
}

// Where the dialog starts: the folder a name ending in '/' names, else the
// folder part of the name (the rest goes into the name field), else the
// current directory; relative folders are read from the current directory.
void choose_start(ChooserRun &run, std::string &name)
{
    const std::string &initial = run.request->initialName;
    const std::size_t slash = initial.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : initial.substr(0, slash + 1);
    name = slash == std::string::npos ? initial : initial.substr(slash + 1);
    if (!folder.empty() && folder[0] != '/') folder = joined(current_folder(), folder);
    run.folder = !folder.empty() && is_folder(folder) ? normal_folder(folder) : current_folder();
}

struct ChooserLayout {
    int charWidth = 0, lineHeight = 0;
};

ChooserLayout chooser_units()
{
    drawing::DeviceContext dc = drawing::memory_context(nullptr);
    drawing::select_font(dc, drawing::standard_font());
    const drawing::TextMetrics metrics = drawing::text_metrics(dc);
    return ChooserLayout{std::max(metrics.averageCharWidth, 1),
                         std::max(metrics.height + metrics.externalLeading, 1)};
}

ws::WindowHandle add_child(ws::WindowHandle dialog, const char *className, const std::string &text,
                           std::uint32_t style, int id, int x, int y, int w, int h)
{
    return controls::create_control(className, text, style, ws::Rect{x, y, x + w, y + h}, dialog,
                                    id);
}

// The window with its controls, centred in the work area above its owner.
ws::WindowHandle open_chooser(ChooserRun &run, const std::string &name)
{
    const ChooserLayout u = chooser_units();
    const int m = u.charWidth, w = 60 * u.charWidth, field = u.lineHeight * 3 / 2;
    const int labelWidth = 14 * u.charWidth;
    const std::uint32_t style = ws::kStyleCaption | ws::kStyleSystemMenu;
    const int listTop = m + u.lineHeight + m / 2;
    const int besideList = listTop + m + field + m / 2 + field + m + field + m;
    const int room = ws::placement_area(style).height() -
                     ws::frame_for_client(style, false, 0, 0).height() - besideList;
    const int listLines = std::clamp(room / u.lineHeight, kLeastFolderListLines, kFolderListLines);
    const int nameTop = listTop + listLines * u.lineHeight + m;
    const int filterTop = nameTop + field + m / 2;
    const int buttonTop = filterTop + field + m;
    const ws::Rect frame = ws::frame_for_client(style, false, w + 2 * m, buttonTop + field + m);
    ws::WindowParams params;
    params.className = kFileDialogClass;
    params.title = !run.request->title.empty() ? run.request->title
                   : run.request->save         ? "Save As"
                                               : "Open";
    params.style = style;
    params.owner = run.request->owner;
    const ws::Rect placed = ws::centred_frame(style, frame.width(), frame.height());
    params.x = placed.left;
    params.y = placed.top;
    params.width = placed.width();
    params.height = placed.height();
    const ws::WindowHandle dialog = ws::create_window(params);
    if (dialog == 0) return 0;
    run.window = dialog;
    ws::set_window_user_data(dialog, reinterpret_cast<std::intptr_t>(&run));
    using namespace controls;
    add_child(dialog, kStaticClass, "Look in:", kStaticLeft, 0, m, m, labelWidth, u.lineHeight);
    add_child(dialog, kStaticClass, "", kStaticLeft | kStaticNoPrefix, kFolderShownId,
              m + labelWidth, m, w - labelWidth, u.lineHeight);
    add_child(dialog, kListBoxClass, "", ws::kStyleBorder | ws::kStyleVerticalScroll | kListNotify,
              kFolderListId, m, listTop, w, listLines * u.lineHeight);
    add_child(dialog, kStaticClass, "File name:", kStaticLeft, 0, m, nameTop, labelWidth, field);
    const ws::WindowHandle nameField =
        add_child(dialog, kEditClass, shown_name(name), ws::kStyleBorder | kEditAutoHScroll,
                  kNameFieldId, m + labelWidth, nameTop, w - labelWidth, field);
    limit_edit_text(nameField, static_cast<int>(kFieldTextUnits));
    run.fieldName = name;
    run.fieldShows = ws::window_text(nameField);
    add_child(dialog, kStaticClass, "Files of type:", kStaticLeft, 0, m, filterTop, labelWidth,
              field);
    const ws::WindowHandle types = add_child(
        dialog, kComboBoxClass, "", ws::kStyleBorder, kFilterListId, m + labelWidth, filterTop,
        w - labelWidth, static_cast<int>(run.filters.size() + 3) * u.lineHeight);
    for (const FileFilter &filter : run.filters) add_item(types, filter.description);
    select_item(types, 0);
    const int buttonWidth = 10 * u.charWidth;
    add_child(dialog, kButtonClass, run.request->save ? "&Save" : "&Open", kButtonDefaultPush,
              kAcceptId, m + w - 2 * buttonWidth - m, buttonTop, buttonWidth, field);
    add_child(dialog, kButtonClass, "Cancel", kButtonPush, kCancelId, m + w - buttonWidth,
              buttonTop, buttonWidth, field);
    for (const int id : kFocusOrder)
        controlProcedures[id].store(
            ws::set_window_procedure(ws::child_with_id(dialog, id), chooser_control_keys));
    show_folder(run);
    ws::set_focus(nameField);
    return dialog;
}

// Runs the dialog's messages until it is answered; a quit message ends it
// as Cancel and is posted again for the loop below.
void run_chooser(ChooserRun &run)
{
    ws::Message message;
    while (!run.done && ws::is_window(run.window)) {
        if (!ws::get_message(message)) {
            ws::pass_quit_on(message);
            return;
        }
        ws::translate_message(message);
        ws::dispatch_message(message);
    }
}

} // namespace

bool run_file_chooser(const ws::FileRequest &request, std::string &chosen)
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        ws::WindowClass windowClass;
        windowClass.name = kFileDialogClass;
        windowClass.procedure = chooser_procedure;
        windowClass.background = drawing::system_colour_rgb(drawing::SystemColour::Face);
        ws::register_window_class(windowClass);
    });
    ChooserRun run;
    run.request = &request;
    run.filters = filters_of(request.filter);
    std::string name;
    choose_start(run, name);
    const ws::WindowHandle owner = request.owner;
    const bool ownerEnabled = owner != 0 && ws::is_window_enabled(owner);
    if (open_chooser(run, name) == 0) return false;
    if (ownerEnabled) ws::enable_window(owner, false);
    ws::show_window(run.window, ws::ShowCommand::Show);
    if (request.topmost) ws::set_topmost(run.window, true);
    ws::bring_to_front(run.window);
    ws::set_focus(child(run, kNameFieldId));
    run_chooser(run);
    ws::set_window_user_data(run.window, 0);
    ws::destroy_window(run.window);
    // The layer gives the focus back to the window that had it.
    if (ownerEnabled && ws::is_window(owner)) ws::enable_window(owner, true);
    if (!run.accepted) return false;
    chosen = run.chosen;
    return true;
}

} // namespace kavrix
