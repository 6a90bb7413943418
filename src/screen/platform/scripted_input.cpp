// Scripted input: turns each action of a thread's script into the messages
// a person's action would give, when a loop of the thread would wait.

#include <atomic>
#include <cstdio>

#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {
namespace {

// A single handler shared by the whole process. While it is null, the message goes to stderr.
std::atomic<ScriptRanOutHandler> ran_out_handler{nullptr};

// The script belongs to the calling thread's queue. The result is null when that thread has none.
Script *thread_script()
{
    return this_queue().script.get();
}

// Without a script the error is dropped silently.
void note_error(const std::string &what)
{
    if (Script *s = thread_script()) s->report.errors.push_back(what);
}

// The window of a target; keys go to the focus window when none is named.
WindowHandle resolve(const ScriptTarget &target, bool forKeys)
{
    // An explicit handle wins. A named target is looked up and stays 0 if not found, with no
    // fallback. An unnamed one takes the focus window for keys, or else the front window. A
    // control id then narrows the result to a child. Any window of another thread resolves to 0.
    WindowHandle window = target.window;
    bool named = !target.className.empty() || !target.title.empty();
    if (!window && named) window = find_window(target.className, target.title);
    if (!window && !named) {
        if (forKeys) window = focus_window();
        if (!window) window = front_window();
    }
    if (window && target.controlId) window = child_with_id(window, target.controlId);
    return is_window_of_this_thread(window) ? window : 0;
}

void post_mouse(WindowHandle target, MessageKind kind, Point client, MouseButton button)
{
    deliver_mouse(target, kind, client, button, 0);
}

void post_key(WindowHandle target, int keyCode, int modifiers)
{
    // Each key gives a down and an up, as a person's keypress would.
    deliver_key(target, MessageKind::KeyDown, keyCode, modifiers);
    deliver_key(target, MessageKind::KeyUp, keyCode, modifiers);
}

// The next code point of UTF-8 text; a malformed byte stands for itself.
char32_t next_code_point(const std::string &text, std::size_t &at)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // The lead byte decides how many continuation bytes follow. A sequence that would run past the
    // end is read as a single byte. For example, C3 A9 gives extra = 1 and code = C3 & 0x1F =
    // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra && at + extra >= text.size()) extra = 0;
    char32_t code = extra ? (lead & (0x3F >> extra)) : lead;
    for (int i = 1; i <= extra; ++i) {
        // A byte that is not a continuation byte makes only the lead byte count, so the next call
        // resumes right after it.
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return lead;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += 1 + extra;
    return code;
}

void type_text(WindowHandle target, const std::string &text)
{
    // Letters become key codes, and shift is added only for capitals. The loop's translate_message
    // then turns 'A' without shift back into 'a'. Code points outside printable ASCII skip the key
    // pair and arrive directly as Character messages.
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = next_code_point(text, at);
        if (c >= 'a' && c <= 'z')
            post_key(target, static_cast<int>(c - 'a' + 'A'), 0);
        else if (c >= 'A' && c <= 'Z')
            post_key(target, static_cast<int>(c), kModifierShift);
        else if (c == '\n')
            post_key(target, key::kReturn, 0);
        else if (c == '\t')
            post_key(target, key::kTab, 0);
        else if (c >= 32 && c < 127)
            post_key(target, static_cast<int>(c), 0);
        else
            deliver_key(target, MessageKind::Character, static_cast<int>(c), 0);
    }
}

void drag(WindowHandle target, const ScriptAction &a)
{
    constexpr int kSteps = 4;
    post_mouse(target, MessageKind::MouseMove, a.point, a.button);
    post_mouse(target, MessageKind::ButtonDown, a.point, a.button);
    // The four steps split the path by integer division. From (0,0) to (10,6) the moves are (2,1),
    // (5,3), (7,4) and (10,6), so the last move lands on the release point.
    for (int i = 1; i <= kSteps; ++i) {
        Point p{a.point.x + (a.to.x - a.point.x) * i / kSteps,
                a.point.y + (a.to.y - a.point.y) * i / kSteps};
        post_mouse(target, MessageKind::MouseMove, p, a.button);
    }
    post_mouse(target, MessageKind::ButtonUp, a.to, a.button);
}

void resize(WindowHandle target, const ScriptAction &a)
{
    // The action's to field holds the wanted client size. The top-left corner stays put, and
    // SizeMoveEnd is posted after the move, as when a person finishes sizing.
    Rect frame = window_rect(target);
    Rect wanted = frame_for_client(window_style(target), window_menu(target) != 0, a.to.x, a.to.y);
    move_window(target, frame.left, frame.top, wanted.width(), wanted.height());
    post_message(Message{target, MessageKind::SizeMoveEnd});
}

void choose_menu(WindowHandle target, int id)
{
    // Menu commands go to the top-level window. An item its menu does not offer is noted as an
    // error and never posted.
    WindowHandle top = top_level_window(target);
    if (!menu_offers(window_menu(top), id)) {
        note_error("menu item " + std::to_string(id) + " is not offered");
        return;
    }
    post_message(Message{top, MessageKind::Command, id, 0});
}

void answer_box(BoxAnswer answer)
{
    // Only the most recently opened box, the back of openBoxes, gets the answer.
    ThreadQueue &q = this_queue();
    if (q.openBoxes.empty()) {
        note_error("no message box to answer");
        return;
    }
    post_message(Message{q.openBoxes.back(), MessageKind::Command, static_cast<int>(answer)});
}

bool needs_window(ActionKind kind)
{
    // These four kinds act without a target window.
    return kind != ActionKind::AnswerBox && kind != ActionKind::AnswerFile &&
           kind != ActionKind::Wait && kind != ActionKind::Run;
}

void perform(const ScriptAction &a)
{
    bool forKeys = a.kind == ActionKind::Key || a.kind == ActionKind::Type;
    WindowHandle target = needs_window(a.kind) ? resolve(a.target, forKeys) : 0;
    // An action whose target cannot be found is skipped with an error, yet feed_script has already
    // counted it as taken.
    if (needs_window(a.kind) && !target) {
        note_error("action " + std::to_string(static_cast<int>(a.kind)) + " found no window");
        return;
    }
    switch (a.kind) {
    // A click is a move, a press and a release, all at the same client point.
    case ActionKind::Click:
        post_mouse(target, MessageKind::MouseMove, a.point, a.button);
        post_mouse(target, MessageKind::ButtonDown, a.point, a.button);
        post_mouse(target, MessageKind::ButtonUp, a.point, a.button);
        break;
    case ActionKind::Press:
        post_mouse(target, MessageKind::ButtonDown, a.point, a.button);
        break;
    case ActionKind::Release:
        post_mouse(target, MessageKind::ButtonUp, a.point, a.button);
        break;
    case ActionKind::Move:
        post_mouse(target, MessageKind::MouseMove, a.point, a.button);
        break;
    case ActionKind::Drag:
        drag(target, a);
        break;
    case ActionKind::Key:
        post_key(target, a.key, a.modifiers);
        break;
    case ActionKind::Type:
        type_text(target, a.text);
        break;
    case ActionKind::Menu:
        choose_menu(target, a.id);
        break;
    case ActionKind::Select:
        post_message(Message{target, MessageKind::SelectItem, a.id});
        break;
    case ActionKind::Scroll: {
        MessageKind kind = a.bar == ScrollBar::Horizontal ? MessageKind::HorizontalScroll
                                                          : MessageKind::VerticalScroll;
        post_message(Message{target, kind, static_cast<int>(a.request), a.position});
        break;
    }
    case ActionKind::Resize:
        resize(target, a);
        break;
    case ActionKind::Close:
        if (!request_close(target))
            note_error("close request ignored: the close command is greyed");
        break;
    case ActionKind::AnswerBox:
        answer_box(a.answer);
        break;
    case ActionKind::AnswerFile:
        note_error("no file chooser to answer");
        break;
    case ActionKind::Wait:
        pause_for(a.id);
        break;
    case ActionKind::Run:
        if (a.run) a.run();
        break;
    }
}

} // namespace

bool script_installed()
{
    return thread_script() != nullptr;
}

bool feed_script()
{
    Script *s = thread_script();
    // Returning false makes get_message end its loop as the script having run out.
    if (!s || s->next >= s->actions.size()) return false;
    // A copy: a Run step may install another script.
    ScriptAction action = s->actions[s->next++];
    ++s->report.actionsTaken;
    perform(action);
    return true;
}

void report_script_ran_out()
{
    // The report remembers that the script ran out, even when a handler is installed.
    if (Script *s = thread_script()) s->report.ranOut = true;
    const char *what = "the script of input ran out while a loop waits";
    if (ScriptRanOutHandler handler = ran_out_handler.load())
        handler(what);
    else
        std::fprintf(stderr, "kavrix: %s\n", what);
}

void log_script_box(const BoxRequest &request)
{
    if (Script *s = thread_script())
        s->report.boxes.push_back(request.caption + ": " + request.text);
}

bool script_answers_file()
{
    // Only looks at the next step and does not consume it.
    const Script *s = thread_script();
    return s != nullptr && s->next < s->actions.size() &&
           s->actions[s->next].kind == ActionKind::AnswerFile;
}

// Without any script it returns false without noting an error. When the next step is not a file
// answer, the error is noted and nothing is consumed.
bool take_script_file_answer(bool &chosen, std::string &name)
{
    Script *s = thread_script();
    if (!s) return false;
    if (s->next >= s->actions.size() || s->actions[s->next].kind != ActionKind::AnswerFile) {
        note_error("a file chooser opened without an answer in the script");
        return false;
    }
    const ScriptAction &a = s->actions[s->next++];
    ++s->report.actionsTaken;
    // A cancelled answer leaves name empty, since cancel_file sets no text.
    chosen = !a.cancel;
    name = a.text;
    return true;
}

void install_script(std::vector<ScriptAction> actions)
{
    // Replaces any previous script together with its report.
    auto s = std::make_unique<Script>();
    s->actions = std::move(actions);
    this_queue().script = std::move(s);
}

void remove_script()
{
    this_queue().script.reset();
}

ScriptReport script_report()
{
    Script *s = thread_script();
    // Returns a copy of the report, or an empty report when the thread has no script.
    return s ? s->report : ScriptReport{};
}

void set_script_ran_out_handler(ScriptRanOutHandler handler)
{
    ran_out_handler.store(handler);
}

namespace script {

namespace {
ScriptAction action(ActionKind kind, ScriptTarget target = {})
{
    ScriptAction a;
    a.kind = kind;
    a.target = std::move(target);
    return a;
}

ScriptAction mouse(ActionKind kind, ScriptTarget target, Point point, MouseButton button)
{
    ScriptAction a = action(kind, std::move(target));
    a.point = point;
    a.button = button;
    return a;
}
} // namespace

ScriptAction click(ScriptTarget target, Point point, MouseButton button)
{
    return mouse(ActionKind::Click, std::move(target), point, button);
}

ScriptAction press(ScriptTarget target, Point point, MouseButton button)
{
    return mouse(ActionKind::Press, std::move(target), point, button);
}

ScriptAction release(ScriptTarget target, Point point, MouseButton button)
{
    return mouse(ActionKind::Release, std::move(target), point, button);
}

ScriptAction move(ScriptTarget target, Point point)
{
    // A move always records the left button.
    return mouse(ActionKind::Move, std::move(target), point, MouseButton::Left);
}

ScriptAction drag(ScriptTarget target, Point from, Point to)
{
    ScriptAction a = mouse(ActionKind::Drag, std::move(target), from, MouseButton::Left);
    a.to = to;
    return a;
}

ScriptAction key(int keyCode, int modifiers, ScriptTarget target)
{
    ScriptAction a = action(ActionKind::Key, std::move(target));
    a.key = keyCode;
    a.modifiers = modifiers;
    return a;
}

ScriptAction type(std::string text, ScriptTarget target)
{
    ScriptAction a = action(ActionKind::Type, std::move(target));
    a.text = std::move(text);
    return a;
}

ScriptAction menu(int itemId, ScriptTarget target)
{
    ScriptAction a = action(ActionKind::Menu, std::move(target));
    a.id = itemId;
    return a;
}

ScriptAction select(ScriptTarget target, int item)
{
    ScriptAction a = action(ActionKind::Select, std::move(target));
    a.id = item;
    return a;
}

ScriptAction scroll(ScriptTarget target, ScrollBar bar, ScrollRequest request, int position)
{
    ScriptAction a = action(ActionKind::Scroll, std::move(target));
    a.bar = bar;
    a.request = request;
    a.position = position;
    return a;
}

ScriptAction resize(ScriptTarget target, int clientWidth, int clientHeight)
{
    ScriptAction a = action(ActionKind::Resize, std::move(target));
    // The client size is stored in to, the field resize reads back.
    a.to = Point{clientWidth, clientHeight};
    return a;
}

ScriptAction close(ScriptTarget target)
{
    return action(ActionKind::Close, std::move(target));
}

ScriptAction answer_box(BoxAnswer answer)
{
    ScriptAction a = action(ActionKind::AnswerBox);
    a.answer = answer;
    return a;
}

ScriptAction answer_file(std::string name)
{
    ScriptAction a = action(ActionKind::AnswerFile);
    a.text = std::move(name);
    return a;
}

ScriptAction cancel_file()
{
    ScriptAction a = action(ActionKind::AnswerFile);
    a.cancel = true;
    return a;
}

ScriptAction wait(int milliseconds)
{
    ScriptAction a = action(ActionKind::Wait);
    // The milliseconds are stored in id, which perform hands to pause_for.
    a.id = milliseconds;
    return a;
}

ScriptAction run(std::function<void()> step)
{
    ScriptAction a = action(ActionKind::Run);
    a.run = std::move(step);
    return a;
}

} // namespace script
} // namespace kavrix::windowing
