// Scripted input for tests: a per-thread list of user actions (clicks, keys,
// typing, menu choices, list selections, scroll requests, resizes, close
// requests) and responders (message boxes, file choosers). A loop takes the
// next action only when it would otherwise wait, so a script runs in the
// order a person would act. A loop that waits after the script has run out
// ends at once and the script reports it, instead of hanging the test.
#pragma once
#ifndef KAVRIX_BUILDING
#error "scripted_input.h is internal to the Kavrix library"
#endif

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "screen/platform/window_system.h"

namespace kavrix::windowing {

// The window an action goes to: a handle, or the thread's window of a class
// and title (either may be empty), or the front window of the thread (the
// focus window for keys); then, with controlId, its child of that ID.
struct ScriptTarget {
    ScriptTarget() = default;
    ScriptTarget(WindowHandle window_, int controlId_ = 0) : window(window_), controlId(controlId_)
    {
    }
    ScriptTarget(std::string className_, std::string title_, int controlId_ = 0)
        : className(std::move(className_)), title(std::move(title_)), controlId(controlId_)
    {
    }

    WindowHandle window = 0;
    std::string className;
    std::string title;
    int controlId = 0;
};

enum class ActionKind : int {
    Click, // press and release of `button` at `point` (client coordinates)
    Press,
    Release,
    Move,
    Drag,       // press at `point`, moves, release at `to`
    Key,        // key down and up of `key` with `modifiers`
    Type,       // the keys of `text`
    Menu,       // choose the menu item `id` of the target's menu bar
    Select,     // select item `id` (0-based) of a list control
    Scroll,     // `request` with `position` on `bar` (Horizontal or Vertical)
    Resize,     // the client area becomes `to` (x width, y height)
    Close,      // the close box
    AnswerBox,  // press `answer` in the innermost message box
    AnswerFile, // the next file chooser returns `text`, or is cancelled
    Wait,       // let `id` milliseconds pass on the clock
    Run         // call `run` (a test's own step)
};

struct ScriptAction {
    ActionKind kind = ActionKind::Click;
    ScriptTarget target;
    MouseButton button = MouseButton::Left;
    Point point;
    Point to;
    int key = 0;
    int modifiers = 0;
    int id = 0;
    std::string text;
    ScrollBar bar = ScrollBar::Vertical;
    ScrollRequest request = ScrollRequest::LineForward;
    int position = 0;
    BoxAnswer answer = BoxAnswer::Ok;
    bool cancel = false;
    std::function<void()> run;
};

// What a script saw, for the test to check.
struct ScriptReport {
    bool ranOut = false;             // a loop waited after the last action
    std::vector<std::string> errors; // actions that found no target
    std::vector<std::string> boxes;  // "caption: text" of every message box shown
    int actionsTaken = 0;
};

struct Script {
    std::vector<ScriptAction> actions;
    std::size_t next = 0;
    ScriptReport report;
};

// Installs a script on the calling thread (replacing any), or removes it.
void install_script(std::vector<ScriptAction> actions);
void remove_script();
// The report of the thread's script (empty without one).
ScriptReport script_report();

// Called when a loop waits after the script has run out; the default writes
// a line on standard error. Tests make it fail the test.
using ScriptRanOutHandler = void (*)(const char *what);
void set_script_ran_out_handler(ScriptRanOutHandler handler);

namespace script {
ScriptAction click(ScriptTarget target, Point point, MouseButton button = MouseButton::Left);
ScriptAction press(ScriptTarget target, Point point, MouseButton button = MouseButton::Left);
ScriptAction release(ScriptTarget target, Point point, MouseButton button = MouseButton::Left);
ScriptAction move(ScriptTarget target, Point point);
ScriptAction drag(ScriptTarget target, Point from, Point to);
ScriptAction key(int keyCode, int modifiers = 0, ScriptTarget target = {});
ScriptAction type(std::string text, ScriptTarget target = {});
ScriptAction menu(int itemId, ScriptTarget target = {});
ScriptAction select(ScriptTarget target, int item);
ScriptAction scroll(ScriptTarget target, ScrollBar bar, ScrollRequest request, int position = 0);
ScriptAction resize(ScriptTarget target, int clientWidth, int clientHeight);
ScriptAction close(ScriptTarget target = {});
ScriptAction answer_box(BoxAnswer answer);
ScriptAction answer_file(std::string name);
ScriptAction cancel_file();
ScriptAction wait(int milliseconds);
ScriptAction run(std::function<void()> step);
} // namespace script

} // namespace kavrix::windowing
