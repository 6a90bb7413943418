// Scripted input and the unattended mode: a program's loop ended by a
// scripted click, and the same program without a display returning at once;
// a script that runs out; drags with capture, typing, menus, lists, scroll
// requests, resizes and close requests.

#include <atomic>

#include "windowing_fixture.h"

namespace kavrix::windowing {
namespace {

using test::journal;
using test::journal_of;
using test::open_recorder;

class ScriptedInputTest : public test::WindowingTest {};

// A small program: a window procedure that ends the loop when the left
// button is released over its window, two windows and the loop.
std::vector<Point> released_at;
// Ends the loop on a release of button 0: the point is kept, quit 0 is posted, and 0 is returned
// without the default procedure.
std::intptr_t program_procedure(const Message &message)
{
    if (message.kind == MessageKind::ButtonUp && message.first == 0) {
        released_at.push_back(message.point);
        post_quit_message(0);
        return 0;
    }
    return default_procedure(message);
}

int run_program()
{
    test::open_window_of("TestProgram", program_procedure, "first");
    test::open_window_of("TestProgram", program_procedure, "second");
    return run_message_loop();
}

TEST_F(ScriptedInputTest, AScriptedClickEndsTheLoopAndWithoutADisplayItReturnsAtOnce)
{
    released_at.clear();
    // Clicks at client point (40, 30) of the window of class TestProgram named "first".
    install_script({script::click({"TestProgram", "first"}, {40, 30})});
    EXPECT_EQ(run_program(), 0);
    ASSERT_EQ(released_at.size(), 1u);
    EXPECT_EQ(released_at[0].x, 40);
    EXPECT_EQ(released_at[0].y, 30);
    EXPECT_FALSE(script_report().ranOut);
    remove_script();
    while (WindowHandle window = find_window("", "")) destroy_window(window);

    ASSERT_TRUE(unattended()) << "headless and no script";
    // With no display and no script the loop returns -1 at once, and no release is recorded.
    EXPECT_EQ(run_program(), -1) << "the loop ends at once instead of waiting for a person";
    EXPECT_EQ(released_at.size(), 1u);
}

std::atomic<int> ran_out_calls{0};
void count_ran_out(const char *)
{
    ++ran_out_calls;
}

TEST_F(ScriptedInputTest, AScriptThatRunsOutEndsTheWaitingLoopAndSaysSo)
{
    open_recorder("main");
    // Called once when the script has no actions left while the loop waits.
    set_script_ran_out_handler(count_ran_out);
    ran_out_calls = 0;
    install_script({script::key('X')});
    EXPECT_FALSE(unattended()) << "a script stands for the person";
    // After its one key the script is empty, so the waiting loop ends with -1 rather than
    // blocking.
    EXPECT_EQ(run_message_loop(), -1);
    EXPECT_TRUE(script_report().ranOut);
    EXPECT_EQ(ran_out_calls, 1);
    // The KeyDown carries the key code of 'X', 88, in first.
    EXPECT_EQ(journal_of("KeyDown"), (std::vector<std::string>{"KeyDown:main:88"}));
}

// Takes the capture on a press, records every mouse position and ends the
// loop on the release.
std::vector<Point> dragged;
std::intptr_t dragging_procedure(const Message &message)
{
    switch (message.kind) {
    case MessageKind::ButtonDown:
        set_capture(message.window);
        dragged.push_back(message.point);
        return 0;
    case MessageKind::MouseMove:
        // Moves count only while this window holds the capture.
        if (capture_window() == message.window) dragged.push_back(message.point);
        return 0;
    case MessageKind::ButtonUp:
        dragged.push_back(message.point);
        release_capture();
        post_quit_message(0);
        return 0;
    default:
        return default_procedure(message);
    }
}

TEST_F(ScriptedInputTest, ADragFollowsTheCaptureBeyondTheWindow)
{
    WindowHandle window = test::open_window_of("TestDragging", dragging_procedure, "dragged");
    move_window(window, 0, 0, 200, 200);
    // A window beside it, under the end of the drag.
    open_recorder("beside");
    move_window(find_window("TestRecorder", ""), 300, 0, 200, 200);
    dragged.clear();
    // Drags from (10, 20) in the window's client area to (410, 60), past its 200-wide client into
    // the window beside it; the checks expect six points, the third at x 210.
    install_script({script::drag({window}, {10, 20}, {410, 60})});
    EXPECT_EQ(run_message_loop(), 0);
    ASSERT_EQ(dragged.size(), 6u);
    EXPECT_EQ(dragged.front().x, 10);
    EXPECT_EQ(dragged[2].x, 210);
    EXPECT_EQ(dragged.back().x, 410);
    EXPECT_EQ(dragged.back().y, 60);
    // The release lands over the window beside, yet the capture sends it to the dragged window.
    EXPECT_TRUE(journal_of("ButtonUp").empty()) << "the window beside got nothing";
    Point screen = client_to_screen(window, Point{410, 60});
    EXPECT_EQ(cursor_position().x, screen.x);
}

TEST_F(ScriptedInputTest, ActionsBecomeTheMessagesOfTheirWindows)
{
    MenuHandle bar = create_menu_bar();
    append_menu_item(bar, MenuItem{901, "&OK"});
    // Item 900 is disabled, so script::menu(900) only adds an error to the report.
    append_menu_item(bar, MenuItem{900, "&Quit", kMenuDisabled});
    WindowHandle main = open_recorder("main");
    set_window_menu(main, bar);
    WindowParams params;
    params.className = "TestRecorder";
    params.style = kStyleChild | kStyleVisible;
    params.parent = main;
    params.controlId = 12;
    // The select action's target {0, 12} reaches this child, the one with control id 12, as the
    // SelectItem check expects.
    test::name_window(create_window(params), "list");
    set_focus(main);
    journal().clear();
    install_script({
        script::type("aB1\n\xC3\xA9"),
        script::menu(901),
        script::menu(900),
        script::select({0, 12}, 2),
        script::scroll({main}, ScrollBar::Horizontal, ScrollRequest::PageForward),
        script::resize({main}, 200, 100),
        script::run([] { post_quit_message(0); }),
    });
    Message message;
    std::vector<std::intptr_t> characters;
    while (get_message(message)) {
        translate_message(message);
        if (message.kind == MessageKind::Character) characters.push_back(message.first);
        dispatch_message(message);
    }
    // "\n" is typed as 13, and the two-byte UTF-8 sequence gives the single character 0xE9.
    EXPECT_EQ(characters, (std::vector<std::intptr_t>{'a', 'B', '1', 13, 0xE9}));
    EXPECT_EQ(journal_of("Command"), (std::vector<std::string>{"Command:main:901"}));
    EXPECT_EQ(script_report().errors, (std::vector<std::string>{"menu item 900 is not offered"}));
    EXPECT_EQ(journal_of("SelectItem"), (std::vector<std::string>{"SelectItem:list:2"}));
    EXPECT_EQ(journal_of("HorizontalScroll"),
              (std::vector<std::string>{"HorizontalScroll:main:3"}));
    EXPECT_EQ(client_rect(main).width(), 200);
    EXPECT_EQ(client_rect(main).height(), 100);
    // One resize action yields exactly one SizeMoveEnd.
    EXPECT_EQ(journal_of("SizeMoveEnd").size(), 1u);
}

TEST_F(ScriptedInputTest, CloseRequestsAreIgnoredWhileTheCloseCommandIsGreyed)
{
    WindowHandle main = open_recorder("main");
    set_close_enabled(main, false);
    // The first close comes while closing is disabled; it is ignored and counted as the one error.
    // The second closes the window.
    install_script({script::close(), script::run([&] { set_close_enabled(main, true); }),
                    script::close(), script::run([] { post_quit_message(0); })});
    EXPECT_EQ(run_message_loop(), 0);
    EXPECT_FALSE(is_window(main)) << "the second request closed it";
    EXPECT_EQ(journal_of("Close").size(), 1u);
    EXPECT_EQ(script_report().errors.size(), 1u);
}

TEST_F(ScriptedInputTest, InputForDisabledWindowsIsLostAndMissingTargetsAreReported)
{
    WindowHandle main = open_recorder("main");
    validate(main, nullptr);
    enable_window(main, false);
    journal().clear();
    // The click and the key go to a disabled window and are dropped without an error. The click on
    // a class with no window is the one reported error.
    install_script({script::click({main}, {5, 5}), script::key('Q', 0, {main}),
                    script::click({"NoSuchClass", ""}, {1, 1}),
                    script::run([] { post_quit_message(0); })});
    EXPECT_EQ(run_message_loop(), 0);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(script_report().errors.size(), 1u);
}

} // namespace
} // namespace kavrix::windowing
