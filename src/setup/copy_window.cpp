// Copying the manifest's files and links into the installation, with the copy
// window of standard controls: "From:" and "To:" fields with the file at
// hand, a scroll bar from 0 to 100 as the progress bar and the percentage
// below it. The percentage shown with a file already counts that file, before
// its copy begins. No messages are served while files are copied: the window
// is painted after each change, and input waits for the loop that closes it.

#include <numeric>

#include "screen/controls/controls.h"
#include "setup/setup.h"

namespace kavrix::setup {

namespace ws = windowing;

namespace {

constexpr const char *kCopyClass = "instcopy";
constexpr int kCopyWidth = 480;
constexpr int kCopyHeight = 260;

struct CopyWindow {
    WindowHandle window = 0;
    WindowHandle from = 0;
    WindowHandle to = 0;
    WindowHandle bar = 0;
    WindowHandle percent = 0;
};

std::intptr_t copy_window_procedure(const ws::Message &message)
{
    if (message.kind == ws::MessageKind::Destroy) {
        ws::post_quit_message(0);
        return 0;
    }
    return ws::default_procedure(message);
}

CopyWindow open_copy_window()
{
    ensure_window_class(kCopyClass, copy_window_procedure);
    CopyWindow copy;
    copy.window = open_setup_window(kCopyClass, kCopyWidth, kCopyHeight, 0);
    if (!copy.window) return copy;
    const LayoutUnits u = setup_layout_units();
    const int cw = u.charWidth;
    const int lh = u.lineHeight;
    const int fullWidth = ws::client_rect(copy.window).width();
    const int w = fullWidth - 13 * cw;
    const int h = 3 * lh / 2;
    auto row = [&](int x, int line, int width) {
        return ws::Rect{x, line * lh, x + width, line * lh + h};
    };
    auto add = [&](const char *className, const char *text, std::uint32_t style,
                   const ws::Rect &box, int controlId) {
        return controls::create_control(className, text, style, box, copy.window, controlId);
    };
    const std::uint32_t fieldStyle = ws::kStyleBorder | controls::kEditAutoHScroll;
    add(controls::kStaticClass, "Copy", controls::kStaticLeft, row(2 * cw, 1, fullWidth - 4 * cw),
        1);
    add(controls::kStaticClass, "From:", controls::kStaticLeft, row(2 * cw, 3, w), 2);
    copy.from = add(controls::kEditClass, "", fieldStyle, row(10 * cw, 3, w), 3);
    add(controls::kStaticClass, "To:", controls::kStaticLeft, row(2 * cw, 5, w), 4);
    copy.to = add(controls::kEditClass, "", fieldStyle, row(10 * cw, 5, w), 5);
    copy.bar = add(controls::kScrollBarClass, "", controls::kScrollBarHorizontal,
                   ws::Rect{10 * cw, 8 * lh, 10 * cw + w, 8 * lh + lh * 3 / 2}, 6);
    ws::set_scroll_range(copy.bar, ws::ScrollBar::Control, 0, 100);
    ws::set_scroll_position(copy.bar, ws::ScrollBar::Control, 0);
    copy.percent =
        add(controls::kStaticClass, "0", controls::kStaticCenter, row(10 * cw, 10, w), 7);
    // The error boxes of failed files serve messages; the close box must not
    // take the window away in the middle of the copy.
    ws::set_close_enabled(copy.window, false);
    show_setup_window(copy.window);
    return copy;
}

void show_copy_progress(const CopyWindow &copy, int percent, const std::string &from,
                        const std::string &to)
{
    if (!copy.window) return;
    ws::set_scroll_position(copy.bar, ws::ScrollBar::Control, percent);
    ws::set_window_text(copy.percent, std::to_string(percent));
    ws::set_window_text(copy.from, from);
    ws::set_window_text(copy.to, to);
    update_setup_window(copy.window);
}

void close_copy_window(const CopyWindow &copy)
{
    if (!copy.window) return;
    ws::set_close_enabled(copy.window, true);
    ws::send_message(ws::Message{copy.window, ws::MessageKind::Close});
    ws::run_message_loop();
}

bool is_copied(const ManifestEntry &entry)
{
    return entry.kind != EntryKind::Template;
}

} // namespace

int progress_percent(const std::vector<std::uint64_t> &weights, std::size_t index)
{
    if (index + 1 >= weights.size()) return 100;
    const std::uint64_t total = std::accumulate(weights.begin(), weights.end(), std::uint64_t{0});
    // Without weights the files count alike.
    if (total == 0) return static_cast<int>((index + 1) * 100 / weights.size());
    const std::uint64_t cumulative =
        std::accumulate(weights.begin(), weights.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                        std::uint64_t{0});
    const double share = 100.0 / static_cast<double>(total) * static_cast<double>(cumulative);
    return share >= 100.0 ? 100 : static_cast<int>(share);
}

void copy_manifest_files(const std::vector<ManifestEntry> &entries,
                         const std::filesystem::path &sourceDir, const std::string &installDir,
                         bool showWindow, SetupTally &tally)
{
    std::vector<const ManifestEntry *> copies;
    std::vector<std::uint64_t> weights;
    for (const ManifestEntry &entry : entries) {
        if (!is_copied(entry)) continue;
        copies.push_back(&entry);
        weights.push_back(entry.weight);
    }
    const CopyWindow copy = showWindow ? open_copy_window() : CopyWindow{};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const ManifestEntry &entry = *copies[i];
        const std::filesystem::path target = std::filesystem::path(installDir) / entry.target;
        const bool isLink = entry.kind == EntryKind::Link;
        const std::filesystem::path source =
            isLink ? std::filesystem::path(entry.source) : sourceDir / entry.source;
        show_copy_progress(copy, progress_percent(weights, i), source.string(), target.string());
        const bool copied =
            isLink ? make_link(entry.source, target) : copy_one_file(source, target);
        ++(copied ? tally.installed : tally.failed);
        if (!copied) tally.failedTargets.insert(entry.target);
    }
    close_copy_window(copy);
}

} // namespace kavrix::setup
