// Helpers of the window-system layer's tests: a fixture that leaves no
// window, script, clock or queued message behind, a clock that tests move
// by hand, and a procedure that records what it receives.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "screen/platform/scripted_input.h"
#include "screen/platform/window_system.h"

namespace kavrix::windowing::test {

// The pixels a presenter is shown, without the padding at the ends of rows.
inline std::vector<std::uint32_t> shown_pixels(const PresenterImage &image)
{
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t *row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.rowPixels;
        pixels.insert(pixels.end(), row, row + image.width);
    }
    return pixels;
}

// Time that stands still until a wait moves it on to the deadline.
class ManualClock {
public:
    ManualClock() : clock_{now_of, wait_of, this} {}
    const Clock *clock() const { return &clock_; }
    std::int64_t now = 1000;

private:
    static std::int64_t now_of(void *self) { return static_cast<ManualClock *>(self)->now; }
    static void wait_of(void *self, std::int64_t deadline)
    {
        auto *clock = static_cast<ManualClock *>(self);
        if (deadline > clock->now) clock->now = deadline;
    }
    Clock clock_;
};

// The headless presenter stands for a screen of another depth (4, 8 or 16
// bits) for the length of a test; plots opened meanwhile without a display
// take it.
class ScopedHeadlessDepth {
public:
    explicit ScopedHeadlessDepth(int depth)
    {
        set_headless_screen(kHeadlessScreenWidth, kHeadlessScreenHeight, depth);
    }
    ~ScopedHeadlessDepth()
    {
        set_headless_screen(kHeadlessScreenWidth, kHeadlessScreenHeight, kHeadlessScreenDepth);
    }
    ScopedHeadlessDepth(const ScopedHeadlessDepth &) = delete;
    ScopedHeadlessDepth &operator=(const ScopedHeadlessDepth &) = delete;
};

class WindowingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

namespace detail {

inline std::map<WindowHandle, std::string> &names()
{
    static std::map<WindowHandle, std::string> table;
    return table;
}

inline const char *kind_name(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Create:
        return "Create";
    case MessageKind::Destroy:
        return "Destroy";
    case MessageKind::Close:
        return "Close";
    case MessageKind::Size:
        return "Size";
    case MessageKind::Move:
        return "Move";
    case MessageKind::SizeMoveEnd:
        return "SizeMoveEnd";
    case MessageKind::Show:
        return "Show";
    case MessageKind::Enable:
        return "Enable";
    case MessageKind::Paint:
        return "Paint";
    case MessageKind::SetText:
        return "SetText";
    case MessageKind::GetText:
        return "GetText";
    case MessageKind::GainedFocus:
        return "GainedFocus";
    case MessageKind::LostFocus:
        return "LostFocus";
    case MessageKind::CaptureLost:
        return "CaptureLost";
    case MessageKind::KeyDown:
        return "KeyDown";
    case MessageKind::KeyUp:
        return "KeyUp";
    case MessageKind::Character:
        return "Character";
    case MessageKind::MouseMove:
        return "MouseMove";
    case MessageKind::ButtonDown:
        return "ButtonDown";
    case MessageKind::ButtonUp:
        return "ButtonUp";
    case MessageKind::MouseWheel:
        return "MouseWheel";
    case MessageKind::HorizontalScroll:
        return "HorizontalScroll";
    case MessageKind::VerticalScroll:
        return "VerticalScroll";
    case MessageKind::Command:
        return "Command";
    case MessageKind::Timer:
        return "Timer";
    case MessageKind::SelectItem:
        return "SelectItem";
    case MessageKind::Quit:
        return "Quit";
    case MessageKind::FrameMouse:
        return "FrameMouse";
    case MessageKind::ParentNotify:
        return "ParentNotify";
    case MessageKind::QueuedMouse:
        return "QueuedMouse";
    case MessageKind::QueuedKey:
        return "QueuedKey";
    case MessageKind::Control:
        return "Control";
    case MessageKind::User:
        return "User";
    }
    return "Other";
}

} // namespace detail

// What the recording procedure saw, as "kind:window-name:first" lines.
inline std::vector<std::string> &journal()
{
    static std::vector<std::string> lines;
    return lines;
}

inline void name_window(WindowHandle window, const std::string &name)
{
    detail::names()[window] = name;
}

inline std::string window_name(WindowHandle window)
{
    auto found = detail::names().find(window);
    return found == detail::names().end() ? "?" : found->second;
}

inline std::string describe(const Message &message)
{
    std::string kind = detail::kind_name(message.kind);
    if (message.kind > MessageKind::User)
        kind = "User+" +
               std::to_string(static_cast<int>(message.kind) - static_cast<int>(MessageKind::User));
    return kind + ":" + window_name(message.window) + ":" + std::to_string(message.first);
}

// Records every message, then does what the default procedure does.
inline std::intptr_t recording_procedure(const Message &message)
{
    journal().push_back(describe(message));
    return default_procedure(message);
}

inline void register_recorder_class()
{
    if (!window_class_exists("TestRecorder"))
        register_window_class(WindowClass{"TestRecorder", recording_procedure});
}

// Registers the class when needed and opens a visible top-level window of
// it, titled and named for the journal.
inline WindowHandle open_window_of(const std::string &className, WindowProcedure procedure,
                                   const std::string &name)
{
    if (!window_class_exists(className)) register_window_class(WindowClass{className, procedure});
    WindowParams params;
    params.className = className;
    params.title = name;
    params.style = kStyleOverlapped | kStyleVisible;
    WindowHandle window = create_window(params);
    name_window(window, name);
    return window;
}

// Opens a window of the recording class "TestRecorder", named for the journal.
inline WindowHandle open_recorder(const std::string &name, WindowHandle parent = 0,
                                  std::uint32_t style = kStyleOverlapped | kStyleVisible)
{
    register_recorder_class();
    WindowParams params;
    params.className = "TestRecorder";
    params.title = name;
    params.style = parent ? (style | kStyleChild) : style;
    params.parent = parent;
    params.x = 10;
    params.y = 20;
    params.width = 300;
    params.height = 200;
    WindowHandle window = create_window(params);
    name_window(window, name);
    return window;
}

// The journal lines of one kind of message ("Destroy", "Paint", ...).
inline std::vector<std::string> journal_of(const std::string &kind)
{
    std::vector<std::string> lines;
    for (const std::string &line : journal())
        if (line.rfind(kind + ":", 0) == 0) lines.push_back(line);
    return lines;
}

// A script that runs out while a loop waits fails the test.
inline void fail_when_script_runs_out(const char *what)
{
    ADD_FAILURE() << what;
}

inline void WindowingTest::SetUp()
{
    set_script_ran_out_handler(fail_when_script_runs_out);
    journal().clear();
    set_unattended(UnattendedSetting::Automatic);
}

inline void WindowingTest::TearDown()
{
    remove_script();
    while (WindowHandle window = find_window("", "")) destroy_window(top_level_window(window));
    Message message;
    while (peek_message(message, true)) {
    }
    set_capture(0);
    set_cursor_shape(CursorShape::Arrow);
    set_clock(nullptr);
    set_unattended(UnattendedSetting::Automatic);
    set_script_ran_out_handler(nullptr);
    detail::names().clear();
    journal().clear();
}

} // namespace kavrix::windowing::test
