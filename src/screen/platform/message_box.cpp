// Message boxes as modal windows of the layer, each with its own loop and
// kept to the work area (a text larger than it lets the box be scrolls),
// and the file chooser: the presenter's, else the file dialog the widgets
// offer (a script answers it, or plays that dialog).

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "screen/drawing/drawing_layer.h"
#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {
namespace {

constexpr const char *kBoxClass = "KavrixMessageBox";
constexpr const char *kBoxButtonClass = "KavrixBoxButton";

// Sizes of the box's layout, in pixels.
constexpr int kBoxCharWidth = 7; // when no font can be measured
constexpr int kBoxLineHeight = 16;
constexpr int kBoxButtonWidth = 80;
constexpr int kBoxButtonHeight = 24;
constexpr int kBoxMargin = 12;
// What a title bar holds beside the title: the window's icon and the
// minimise, maximise and close boxes, each about as wide as the caption is
// high.
constexpr int kTitleBarBoxes = 4;

struct BoxRun {
    const BoxRequest *request;
    BoxAnswer answer = BoxAnswer::None;
    // The button Return and Space press: the default one, until Tab moves on.
    int focused = 0;
    // The lines of text in view at once and the width they have: fewer and
    // narrower than the text's in a box the work area keeps smaller, whose
    // bars then scroll the text (by lines, and sideways by pixels).
    int shownLines = 1;
    int shownWidth = 0;
};

// The answer of Escape and the close box: Cancel, or OK for a box with
// nothing else; a Yes/No box can only be answered by its buttons.
BoxAnswer escape_answer(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::Ok:
        return BoxAnswer::Ok;
    case BoxButtons::OkCancel:
    case BoxButtons::YesNoCancel:
        return BoxAnswer::Cancel;
    case BoxButtons::YesNo:
        return BoxAnswer::None;
    }
    return BoxAnswer::None;
}

const char *answer_label(BoxAnswer answer)
{
    switch (answer) {
    case BoxAnswer::Ok:
        return "OK";
    case BoxAnswer::Cancel:
        return "Cancel";
    case BoxAnswer::Yes:
        return "Yes";
    case BoxAnswer::No:
        return "No";
    case BoxAnswer::None:
        break;
    }
    return "";
}

bool offers(BoxButtons buttons, BoxAnswer answer)
{
    for (int i = 0; i < box_button_count(buttons); ++i)
        if (box_button_answer(buttons, i) == answer) return true;
    return false;
}

// Where the box's bar is, 0 when the box has no such bar.
int box_scroll_position(WindowHandle box, ScrollBar bar)
{
    const std::uint32_t barStyle =
        bar == ScrollBar::Vertical ? kStyleVerticalScroll : kStyleHorizontalScroll;
    return (window_style(box) & barStyle) ? scroll_state(box, bar).position : 0;
}

// A scroll request on a bar of the box: a line or a page of text, or as far
// as the text goes; the text in view moves with it.
void scroll_box(WindowHandle box, const BoxRun &run, ScrollBar bar, ScrollRequest request,
                int thumb)
{
    const std::uint32_t barStyle =
        bar == ScrollBar::Vertical ? kStyleVerticalScroll : kStyleHorizontalScroll;
    if (!(window_style(box) & barStyle)) return;
    const ScrollState state = scroll_state(box, bar);
    const bool vertical = bar == ScrollBar::Vertical;
    const int line = vertical ? 1 : kBoxLineHeight;
    const int page = std::max(line, vertical ? run.shownLines - 1 : run.shownWidth - line);
    long long position = state.position;
    switch (request) {
    case ScrollRequest::LineBack:
        position -= line;
        break;
    case ScrollRequest::LineForward:
        position += line;
        break;
    case ScrollRequest::PageBack:
        position -= page;
        break;
    case ScrollRequest::PageForward:
        position += page;
        break;
    case ScrollRequest::ThumbPosition:
    case ScrollRequest::ThumbTrack:
        position = thumb;
        break;
    case ScrollRequest::ToStart:
        position = state.minimum;
        break;
    case ScrollRequest::ToEnd:
        position = state.maximum;
        break;
    case ScrollRequest::EndScroll:
        return;
    }
    const int wanted =
        static_cast<int>(std::clamp<long long>(position, state.minimum, state.maximum));
    if (wanted == state.position) return;
    set_scroll_position(box, bar, wanted);
    invalidate(box, nullptr);
}

// The keys that move the text of a box that scrolls.
void scroll_box_by_key(WindowHandle box, const BoxRun &run, std::intptr_t keyCode)
{
    struct KeyScroll {
        int keyCode;
        ScrollBar bar;
        ScrollRequest request;
    };
    static constexpr KeyScroll keys[] = {
        {key::kUp, ScrollBar::Vertical, ScrollRequest::LineBack},
        {key::kDown, ScrollBar::Vertical, ScrollRequest::LineForward},
        {key::kPageUp, ScrollBar::Vertical, ScrollRequest::PageBack},
        {key::kPageDown, ScrollBar::Vertical, ScrollRequest::PageForward},
        {key::kHome, ScrollBar::Vertical, ScrollRequest::ToStart},
        {key::kEnd, ScrollBar::Vertical, ScrollRequest::ToEnd},
        {key::kLeft, ScrollBar::Horizontal, ScrollRequest::LineBack},
        {key::kRight, ScrollBar::Horizontal, ScrollRequest::LineForward},
    };
    for (const KeyScroll &k : keys)
        if (k.keyCode == keyCode) scroll_box(box, run, k.bar, k.request, 0);
}

// The part of the box above its buttons, where the text is.
int box_text_bottom(WindowHandle box)
{
    return client_rect(box).height() - 2 * kBoxMargin - kBoxButtonHeight;
}

// Tab and Shift+Tab move the focus round the buttons, which show it.
void move_box_focus(WindowHandle box, BoxRun &run, bool backwards)
{
    const int count = box_button_count(run.request->buttons);
    run.focused = (run.focused + (backwards ? count - 1 : 1)) % count;
    for (WindowHandle button = first_child(box); button; button = next_sibling(button))
        invalidate(button, nullptr);
}

std::intptr_t box_procedure(const Message &message)
{
    auto *run = reinterpret_cast<BoxRun *>(window_user_data(message.window));
    if (!run) return default_procedure(message);
    BoxButtons buttons = run->request->buttons;
    switch (message.kind) {
    case MessageKind::Command: {
        auto answer = static_cast<BoxAnswer>(message.first);
        if (offers(buttons, answer)) run->answer = answer;
        return 0;
    }
    case MessageKind::KeyDown:
        if (message.first == key::kReturn || message.first == key::kSpace)
            run->answer = box_button_answer(buttons, run->focused);
        if (message.first == key::kEscape) run->answer = escape_answer(buttons);
        if (message.first == key::kTab)
            move_box_focus(message.window, *run, (message.second & kModifierShift) != 0);
        scroll_box_by_key(message.window, *run, message.first);
        return 0;
    case MessageKind::VerticalScroll:
    case MessageKind::HorizontalScroll:
        scroll_box(message.window, *run,
                   message.kind == MessageKind::VerticalScroll ? ScrollBar::Vertical
                                                               : ScrollBar::Horizontal,
                   static_cast<ScrollRequest>(message.first), static_cast<int>(message.second));
        return 0;
    case MessageKind::MouseWheel:
        for (int step = 0; step < 3; ++step)
            scroll_box(message.window, *run, ScrollBar::Vertical,
                       message.first > 0 ? ScrollRequest::LineBack : ScrollRequest::LineForward, 0);
        return 0;
    case MessageKind::Close:
        run->answer = escape_answer(buttons);
        return 0;
    case MessageKind::Paint:
        drawing::paint_message_box(
            message.window, run->request->text,
            drawing::BoxTextView{kBoxMargin, kBoxLineHeight, box_text_bottom(message.window),
                                 box_scroll_position(message.window, ScrollBar::Vertical),
                                 box_scroll_position(message.window, ScrollBar::Horizontal)});
        return 0;
    default:
        return default_procedure(message);
    }
}

// A box button answers with its control ID; its keys go to the box.
std::intptr_t box_button_procedure(const Message &message)
{
    WindowHandle box = parent_window(message.window);
    if (message.kind == MessageKind::ButtonUp && message.first == 0) {
        send_message(Message{
            box, MessageKind::Command, control_id_of(message.window), 0, {}, message.window});
        return 0;
    }
    if (message.kind == MessageKind::KeyDown) {
        Message forwarded = message;
        forwarded.window = box;
        return send_message(forwarded);
    }
    if (message.kind == MessageKind::Paint) {
        auto *run = reinterpret_cast<BoxRun *>(window_user_data(box));
        const bool focused = run && box_button_answer(run->request->buttons, run->focused) ==
                                        static_cast<BoxAnswer>(control_id_of(message.window));
        drawing::paint_box_button(message.window, focused);
        return 0;
    }
    return default_procedure(message);
}

void register_box_classes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        register_window_class(WindowClass{kBoxClass, box_procedure});
        register_window_class(WindowClass{kBoxButtonClass, box_button_procedure});
    });
}

// The client width at which a title bar shows the whole caption. The window
// manager draws it (the layer only for floating windows) in a title font
// that is not ours to know; those are mostly bold and often wider than the
// layer's caption font, so the caption is measured in the bold form of the
// box's font and given a quarter more. Never wider than the screen.
int title_bar_width(const std::string &caption)
{
    if (caption.empty()) return 0;
    int measured = drawing::message_box_caption_width(caption);
    if (measured <= 0)
        measured = static_cast<int>(drawing::utf8_text(caption).size()) * kBoxCharWidth;
    const long long width = measured * 5LL / 4 + kTitleBarBoxes * kCaptionHeight + 2 * kBoxMargin;
    return static_cast<int>(std::min<long long>(width, screen_metric(Metric::ScreenWidth)));
}

WindowHandle open_box_window(const BoxRequest &request, BoxRun &run)
{
    int lines = 1, longest = 0, length = 0;
    for (char c : request.text) {
        if (c == '\n') {
            ++lines;
            length = 0;
        } else {
            longest = std::max(longest, ++length);
        }
    }
    int count = box_button_count(request.buttons);
    // The text is drawn in a proportional font: its measured width sizes the
    // box; a character count serves only when no font can be loaded.
    const int measured = drawing::message_box_text_width(request.text);
    const int textWidth = measured > 0 ? measured : longest * kBoxCharWidth;
    const int buttonRow = kBoxButtonHeight + 3 * kBoxMargin;
    int width =
        std::max(std::max(textWidth, count * (kBoxButtonWidth + kBoxMargin)) + 2 * kBoxMargin,
                 title_bar_width(request.caption));
    int height = lines * kBoxLineHeight + buttonRow;
    std::uint32_t style = kStyleCaption | kStyleSystemMenu | kStyleBorder | kStyleVisible |
                          (request.topmost ? kStyleTopmost : 0);
    // The box keeps to the work area: where its text would make it taller
    // or wider, the box is as large as the area lets and its text scrolls
    // above the buttons, which stay in view. A bar takes room from the other
    // side, so the second look may need the other bar too.
    const Rect area = placement_area(style);
    Rect bare;
    for (int look = 0; look < 2; ++look) {
        bare = frame_for_client(style, false, 0, 0);
        if (height > area.height() - bare.height()) style |= kStyleVerticalScroll;
        if (textWidth + 2 * kBoxMargin > area.width() - bare.width())
            style |= kStyleHorizontalScroll;
    }
    bare = frame_for_client(style, false, 0, 0);
    width = std::max(std::min(width, area.width() - bare.width()), 1);
    height = std::max(std::min(height, area.height() - bare.height()), buttonRow + kBoxLineHeight);
    run.shownLines = std::max((height - buttonRow) / kBoxLineHeight, 1);
    run.shownWidth = std::max(width - 2 * kBoxMargin, 1);
    const Rect frame = frame_for_client(style, false, width, height);
    WindowParams params;
    params.className = kBoxClass;
    params.title = request.caption;
    params.style = style;
    const Rect placed = centred_frame(style, frame.width(), frame.height());
    params.x = placed.left;
    params.y = placed.top;
    params.width = placed.width();
    params.height = placed.height();
    params.owner = request.owner;
    params.userData = reinterpret_cast<std::intptr_t>(&run);
    WindowHandle box = create_window(params);
    if (!box) return 0;
    if (style & kStyleVerticalScroll)
        set_scroll_range(box, ScrollBar::Vertical, 0, std::max(lines - run.shownLines, 0));
    if (style & kStyleHorizontalScroll)
        set_scroll_range(box, ScrollBar::Horizontal, 0, std::max(textWidth - run.shownWidth, 0));
    int x = (width - count * (kBoxButtonWidth + kBoxMargin) + kBoxMargin) / 2;
    for (int i = 0; i < count; ++i) {
        BoxAnswer answer = box_button_answer(request.buttons, i);
        WindowParams button;
        button.className = kBoxButtonClass;
        button.title = answer_label(answer);
        button.style = kStyleChild | kStyleVisible;
        button.parent = box;
        button.controlId = static_cast<int>(answer);
        button.x = x + i * (kBoxButtonWidth + kBoxMargin);
        button.y = height - kBoxMargin - kBoxButtonHeight;
        button.width = kBoxButtonWidth;
        button.height = kBoxButtonHeight;
        create_window(button);
    }
    return box;
}

// After a modal window of the layer (a box, a file chooser) has gone, the
// window that had the keyboard focus before it has it again, so that the
// person types on where they were: a control of a main widget whose routine
// asked, with or without an owner. When that window has gone, or lies in
// another top-level window than the owner, the owner has it.
void give_focus_back(WindowHandle before, WindowHandle owner)
{
    if (is_window(before) && (!owner || top_level_window(before) == top_level_window(owner))) {
        if (focus_window() != before) bring_to_front(before);
        return;
    }
    if (owner && is_window(owner)) bring_to_front(owner);
}

// Runs the box's own loop until it has an answer. A quit message ends the
// box with its default answer and is posted again for the enclosing loop.
BoxAnswer run_box(WindowHandle box, BoxRun &run, BoxAnswer fallback)
{
    Message message;
    while (run.answer == BoxAnswer::None && is_window(box)) {
        if (!get_message(message)) {
            pass_quit_on(message);
            return fallback;
        }
        translate_message(message);
        dispatch_message(message);
    }
    return run.answer == BoxAnswer::None ? fallback : run.answer;
}

} // namespace

int box_button_count(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::Ok:
        return 1;
    case BoxButtons::OkCancel:
    case BoxButtons::YesNo:
        return 2;
    case BoxButtons::YesNoCancel:
        return 3;
    }
    return 1;
}

BoxAnswer box_button_answer(BoxButtons buttons, int index)
{
    static constexpr BoxAnswer ok[] = {BoxAnswer::Ok};
    static constexpr BoxAnswer okCancel[] = {BoxAnswer::Ok, BoxAnswer::Cancel};
    static constexpr BoxAnswer yesNo[] = {BoxAnswer::Yes, BoxAnswer::No};
    static constexpr BoxAnswer yesNoCancel[] = {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Cancel};
    if (index < 0 || index >= box_button_count(buttons)) index = 0;
    switch (buttons) {
    case BoxButtons::Ok:
        return ok[index];
    case BoxButtons::OkCancel:
        return okCancel[index];
    case BoxButtons::YesNo:
        return yesNo[index];
    case BoxButtons::YesNoCancel:
        return yesNoCancel[index];
    }
    return BoxAnswer::Ok;
}

BoxAnswer box_default_answer(const BoxRequest &request)
{
    return box_button_answer(request.buttons, request.defaultButton);
}

std::string message_box_text(WindowHandle box)
{
    if (class_name_of(box) != kBoxClass) return std::string();
    auto *run = reinterpret_cast<const BoxRun *>(window_user_data(box));
    return run ? run->request->text : std::string();
}

BoxAnswer message_box(const BoxRequest &request)
{
    BoxAnswer fallback = box_default_answer(request);
    log_script_box(request);
    if (unattended()) {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return fallback;
    }
    register_box_classes();
    BoxRun run{&request};
    const int count = box_button_count(request.buttons);
    run.focused =
        request.defaultButton >= 0 && request.defaultButton < count ? request.defaultButton : 0;
    WindowHandle box = open_box_window(request, run);
    if (!box) return fallback;
    WindowHandle owner = request.owner;
    const WindowHandle focusBefore = focus_window();
    bool ownerWasEnabled = owner && is_window_enabled(owner);
    if (ownerWasEnabled) enable_window(owner, false);
    ThreadQueue &q = this_queue();
    q.openBoxes.push_back(box);
    bring_to_front(box);
    BoxAnswer answer = run_box(box, run, fallback);
    std::erase(q.openBoxes, box);
    if (ownerWasEnabled) enable_window(owner, true);
    destroy_window(box);
    give_focus_back(focusBefore, owner);
    return answer;
}

namespace {
// The process's file dialog, set by the widgets when they ask for a file;
// read by any thread.
std::atomic<FileDialogRoutine> fileDialog{nullptr};
} // namespace

void set_file_dialog(FileDialogRoutine routine)
{
    fileDialog.store(routine);
}

namespace {

bool ask_for_file(const FileRequest &request, std::string &chosen)
{
    const FileDialogRoutine dialog = fileDialog.load();
    if (script_installed() && dialog != nullptr && !script_answers_file())
        return dialog(request, chosen);
    if (script_installed()) {
        bool picked = false;
        std::string name;
        if (!take_script_file_answer(picked, name) || !picked) return false;
        chosen = name;
        return true;
    }
    if (unattended()) return false;
    const Presenter &presenter = current_presenter();
    if (presenter.chooseFile) return presenter.chooseFile(request, chosen);
    return dialog != nullptr && dialog(request, chosen);
}

} // namespace

bool choose_file(const FileRequest &request, std::string &chosen)
{
    const WindowHandle focusBefore = focus_window();
    const bool picked = ask_for_file(request, chosen);
    give_focus_back(focusBefore, request.owner);
    return picked;
}

} // namespace kavrix::windowing
