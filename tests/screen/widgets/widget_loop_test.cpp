// The widget loop: what wgfin does with nobody to answer and with a person
// (through scripts), OK and sendok that take the values, nested dialogs
// opened from callbacks up to eight levels, doevnt, the resize callback of
// main widgets, and the release of the record (delglb, thrfin) that waits
// for a running dialog.

#include <sys/wait.h>
#include <unistd.h>

#include "widget_fixture.h"

#include "screen/controls/controls.h"
#include "screen/widgets/widget_procedures.h"

namespace kavrix::widget_test {
namespace {

// Notes of the callbacks, kept in a static vector that the plain callback functions and the tests
// share.
std::vector<std::string> &loop_calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Callback for pushes, recording the ID passed in.
void note_id(int id)
{
    loop_calls().push_back("id " + std::to_string(id));
}

// Resize callback for main widgets, recording the ID and the new width and height.
void note_size(int id, int width, int height)
{
    loop_calls().push_back("size " + std::to_string(id) + " " + std::to_string(width) + "x" +
                           std::to_string(height));
}

class WidgetLoopTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The vector outlives each test, so it is cleared before every test.
        loop_calls().clear();
    }

    // Posts the click of a widget to its main widget, as swgbut does for a
    // push button.
    static void post_click(int id)
    {
        // The command message goes to the main client window, carrying the widget's table index id
        // - 1, the clicked notification and the widget's window as sender.
        ws::post_message(ws::Message{widgets().mainClientWindow,
                                     ws::MessageKind::Command,
                                     id - 1,
                                     controls::notify::kClicked,
                                     {},
                                     window_of_widget(id)});
    }
};

TEST_F(WidgetLoopTest, NobodyToAnswerRunsWhatIsQueuedAndEndsAsOk)
{
    // With nobody to answer, wgfin runs what is queued and ends without waiting.
    ASSERT_TRUE(ws::unattended());
    const int main = wgini("VERT");
    const int push = wgpbut(main, "push");
    swgcbk(push, note_id);
    // The click is queued before wgfin, so the loop of wgfin dispatches it.
    post_click(push);
    // The window is saved here because wgfin destroys it.
    const ws::WindowHandle window = widgets().mainClientWindow;
    wgfin();
    // The callback ran once, with ID 2 of the push button, the second widget.
    EXPECT_EQ(loop_calls(), std::vector<std::string>{"id 2"});
    const WidgetState &s = widgets();
    EXPECT_EQ(s.widgetTable[static_cast<std::size_t>(push - 1)].value, 1);
    EXPECT_FALSE(ws::is_window(window));
    EXPECT_EQ(s.widgetLevel, 0);
    EXPECT_EQ(s.widgetsClosed, 1);
    EXPECT_EQ(s.exitOnDestroy, 1);
    EXPECT_EQ(ws::queue_status() & ws::kQueueQuit, 0) << "no quit is left for the next loop";
    // After wgfin the table is closed, so wglab gives -1 and a box.
    EXPECT_EQ(boxes_of([] { EXPECT_EQ(wglab(1, "late"), -1); }),
              std::vector<std::string>{error_box("wglab", "No call between wgini and wgfin")});
    EXPECT_EQ(wgini("VERT"), 1) << "a new dialog starts a fresh table";
    wgfin();
}

TEST_F(WidgetLoopTest, APersonChoosesOkAndTheProgramGoesOnWithTheValues)
{
    const int main = wgini("VERT");
    const int check = wgbut(main, "check", 0);
    const ws::WindowHandle box = window_of_widget(check);
    // The script clicks inside the check box and then chooses OK, two actions in all.
    const ws::ScriptReport report =
        run_dialog({ws::script::click(box, ws::Point{4, 6}), ws::script::menu(kMenuOkId)});
    EXPECT_EQ(report.actionsTaken, 2);
    // The click is taken as the check box's value when OK ends the dialog.
    EXPECT_EQ(widgets().widgetTable[static_cast<std::size_t>(check - 1)].value, 1);
    EXPECT_EQ(widgets().widgetsClosed, 1);
}

TEST_F(WidgetLoopTest, CloseBoxWithCloseModeOkTakesTheValues)
{
    // Close mode OK makes the close box take the values the way OK does.
    swgopt("OK", "CLOS");
    const int main = wgini("VERT");
    wgbut(main, "check", 1);
    run_dialog({ws::script::close()});
    EXPECT_EQ(widgets().widgetsClosed, 1);
    // The main widget's entry keeps the close mode 1 in its extra field.
    EXPECT_EQ(widgets().widgetTable[0].extra, 1) << "the main widget keeps its close mode";
}

TEST_F(WidgetLoopTest, ErrorsOfTheLoopRoutines)
{
    EXPECT_EQ(boxes_of([] { wgfin(); }),
              std::vector<std::string>{error_box("wgfin", "No call to wgini before")});
    EXPECT_EQ(boxes_of([] { reawgt(); }),
              std::vector<std::string>{error_box("reawgt", "No call between wgini and wgfin")});
    EXPECT_EQ(boxes_of([] { EXPECT_EQ(wgini("ROWS"), -1); }),
              std::vector<std::string>{error_box("wgini", "Not allowed parameter ROWS")});
    EXPECT_EQ(boxes_of([] { EXPECT_EQ(wgbas(1, "VERT"), -1); }),
              std::vector<std::string>{error_box("wgbas", "No call between wgini and wgfin")});
    // Opens as many nested dialogs as kWidgetLevels allows, and the level count then shows that
    // this is 8.
    for (int level = 1; level <= kWidgetLevels; ++level) EXPECT_GT(wgini("HORI"), 0);
    EXPECT_EQ(widgets().widgetLevel, 8);
    // A ninth wgini goes past the deepest level and is refused.
    EXPECT_EQ(boxes_of([] { EXPECT_EQ(wgini("VERT"), -1); }),
              std::vector<std::string>{error_box("wgini", "Too many nested widgets")});
    EXPECT_EQ(boxes_of([] { EXPECT_EQ(wgbas(3, "DIAG"), -1); }),
              std::vector<std::string>{error_box("wgbas", "Not allowed parameter DIAG")});
    // A label cannot be the parent of a base, which the next check shows.
    const int label = wglab(1, "label");
    EXPECT_EQ(boxes_of([=] { EXPECT_EQ(wgbas(label, "VERT"), -1); }),
              std::vector<std::string>{error_box("wgbas", "Not allowed parent ID")});
    // Each wgfin ends one level, the deepest first.
    for (int level = kWidgetLevels; level >= 1; --level) {
        EXPECT_EQ(widgets().widgetLevel, level);
        wgfin();
    }
    // Only the wgfin of the outermost level counts as closing the widgets.
    EXPECT_EQ(widgets().widgetsClosed, 1);
}

// A nested dialog from a push button's callback: placed by the outer one's
// size, run by its own loop, and the outer dialog goes on afterwards.
struct NestedDialog {
    static inline ws::Rect outerFrame{}, nestedFrame{};
    static inline int contentWidth = 0, contentHeight = 0, nestedId = 0, level = 0;

    // Reads the outer frame and content size before wgini, because after it mainClientWindow is
    // the nested window.
    static void open(int)
    {
        WidgetState &s = *test::record()->screen.widgetState;
        outerFrame = ws::window_rect(s.mainClientWindow);
        contentWidth = s.contentWidth;
        contentHeight = s.contentHeight;
        nestedId = wgini("VERT");
        level = s.widgetLevel;
        nestedFrame = ws::window_rect(s.mainClientWindow);
        swgcbk(wgpbut(nestedId, "inner"), note_id);
        // This wgfin runs the nested dialog's own loop until the nested OK arrives, then returns
        // to the outer loop.
        wgfin();
    }
};

TEST_F(WidgetLoopTest, CallbacksOpenNestedDialogsThatReuseTheirLevelsEntries)
{
    const int main = wgini("VERT");
    const int open = wgpbut(main, "open");
    swgcbk(open, NestedDialog::open);
    const ws::WindowHandle button = window_of_widget(open);
    const ws::WindowHandle outer = widgets().mainClientWindow;
    // Posted while the nested dialog is current, so mainClientWindow is the nested window and OK
    // ends only that dialog.
    const auto nested_ok = ws::script::run([] {
        // The nested dialog's own menu takes OK.
        ws::post_message(
            ws::Message{widgets().mainClientWindow, ws::MessageKind::Command, kMenuOkId, 0});
    });
    // Opens and closes a nested dialog twice, then sends OK to the outer window explicitly.
    run_dialog({ws::script::click(button, ws::Point{5, 5}), nested_ok,
                ws::script::click(button, ws::Point{5, 5}), nested_ok,
                ws::script::menu(kMenuOkId, outer)});
    EXPECT_EQ(NestedDialog::level, 2);
    // The outer dialog holds IDs 1 and 2, so each nested wgini starts again at 3.
    EXPECT_EQ(NestedDialog::nestedId, 3) << "the second nested dialog reuses the first's entries";
    // The nested window is offset by three quarters of the content width and two thirds of its
    // height; a content width of 400 moves it 300 to the right.
    EXPECT_EQ(NestedDialog::nestedFrame.left,
              NestedDialog::outerFrame.left + 3 * NestedDialog::contentWidth / 4);
    EXPECT_EQ(NestedDialog::nestedFrame.top,
              NestedDialog::outerFrame.top + 2 * NestedDialog::contentHeight / 3);
    // Four entries: the outer main widget and button, then the nested main widget and its inner
    // button.
    EXPECT_EQ(widgets().widgetCount, 4);
    EXPECT_EQ(widgets().widgetsClosed, 1);
    EXPECT_FALSE(ws::is_window(outer));
}

void ok_from_callback(int)
{
    // sendok ends the running loop from inside a callback, taking the values as OK would.
    sendok();
}

TEST_F(WidgetLoopTest, SendokFromACallbackTakesTheValuesAndEndsTheLoop)
{
    const int main = wgini("VERT");
    const int done = wgpbut(main, "done");
    swgcbk(done, ok_from_callback);
    // The script needs no OK step, because the callback's sendok ends the dialog.
    run_dialog({ws::script::click(window_of_widget(done), ws::Point{5, 5})});
    EXPECT_EQ(widgets().widgetsClosed, 1);
    EXPECT_EQ(widgets().exitOnDestroy, 1);
}

TEST_F(WidgetLoopTest, DoevntDispatchesWhatWaitsAndLeavesTheQuitToTheLoop)
{
    doevnt(); // nothing open: returns at once
    const int main = wgini("VERT");
    const int push = wgpbut(main, "push");
    swgcbk(push, note_id);
    post_click(push);
    // The quit is queued behind the click: doevnt dispatches the click but leaves the quit in the
    // queue.
    ws::post_quit_message(0);
    doevnt();
    EXPECT_EQ(loop_calls(), std::vector<std::string>{"id 2"});
    EXPECT_NE(ws::queue_status() & ws::kQueueQuit, 0);
    ws::Message quit;
    // Empties the queue, the quit included, so the following wgfin is not ended by it.
    while (ws::peek_message(quit, true)) {
    }
    wgfin();
}

TEST_F(WidgetLoopTest, MainWidgetsReportMaximisingAtOnceAndADragAtItsEnd)
{
    const int main = wgini("VERT");
    wglab(main, "label");
    // Sets the resize callback of the main widget; reawgt then shows the window before the script
    // starts.
    swgcb2(main, note_size);
    reawgt();
    const ws::WindowHandle window = widgets().mainClientWindow;
    run_dialog({ws::script::resize(window, 300, 200),
                ws::script::run([window] { ws::show_window(window, ws::ShowCommand::Maximise); }),
                ws::script::run([] { loop_calls().push_back("maximised"); }),
                ws::script::menu(kMenuOkId, window)});
    // Three notes: the size at the end of the drag, the size at maximising, and the step marker
    // after them.
    ASSERT_EQ(loop_calls().size(), 3u);
    EXPECT_EQ(loop_calls()[0], "size 1 300x200");
    // The maximised size depends on the screen, so only the main widget's ID is checked.
    EXPECT_EQ(loop_calls()[1].rfind("size 1 ", 0), 0u);
    EXPECT_EQ(loop_calls()[2], "maximised") << "maximising called back before the next step";
}

TEST_F(WidgetLoopTest, SendmbEndsThePlotWindowsWaitAsARightClick)
{
    metafl("XWIN");
    kavini();
    test::record()->kernel.protocolMode = 0;
    // The script's only action calls sendmb, which has to end the wait of kavfin for a right
    // click.
    ws::install_script({ws::script::run([] { sendmb(); })});
    kavfin();
    const ws::ScriptReport report = ws::script_report();
    ws::remove_script();
    EXPECT_FALSE(report.ranOut) << "the wait ended without a person";
    EXPECT_EQ(report.actionsTaken, 1);
    EXPECT_EQ(test::record()->kernel.level, 0);
    // Called again once the plot window is gone, where it does nothing.
    sendmb(); // no plot window: nothing happens
}

void run_again(int)
{
    // This wgfin runs inside the running dialog's callback and returns without a loop of its own.
    wgfin();
    loop_calls().push_back("returned");
}

TEST_F(WidgetLoopTest, WgfinFromACallbackOfTheRunningDialogLeavesItsLoopAlone)
{
    const int main = wgini("VERT");
    const int push = wgpbut(main, "again");
    swgcbk(push, run_again);
    run_dialog(
        {ws::script::click(window_of_widget(push), ws::Point{5, 5}), ws::script::menu(kMenuOkId)});
    // The note shows the callback went on after wgfin and the dialog ended by its OK.
    EXPECT_EQ(loop_calls(), std::vector<std::string>{"returned"});
    EXPECT_EQ(widgets().widgetLevel, 0);
    EXPECT_EQ(widgets().widgetsClosed, 1);
}

void release_record(int)
{
    // delglb is refused during the dialog, so the record is still there when the note is taken.
    delglb();
    loop_calls().push_back(test::record()->screen.widgetState != nullptr ? "kept" : "released");
}

TEST_F(WidgetLoopTest, DelglbFromACallbackLeavesTheRunningDialogItsRecord)
{
    const int main = wgini("VERT");
    const int push = wgpbut(main, "release");
    swgcbk(push, release_record);
    testing::internal::CaptureStdout();
    run_dialog(
        {ws::script::click(window_of_widget(push), ws::Point{5, 5}), ws::script::menu(kMenuOkId)});
    // The refusal is printed to standard output, not shown as a box.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              ">>>> delglb is not allowed while a widget dialog runs!\n");
    EXPECT_EQ(loop_calls(), std::vector<std::string>{"kept"});
    EXPECT_EQ(widgets().widgetsClosed, 1);
    // An open main widget without a loop goes with the record, its window too.
    const int again = wgini("VERT");
    wglab(again, "label");
    const ws::WindowHandle window = widgets().mainClientWindow;
    delglb();
    EXPECT_EQ(test::record()->screen.widgetState, nullptr);
    EXPECT_FALSE(ws::is_window(window));
    // Releasing the record this way leaves no quit message in the queue.
    EXPECT_EQ(ws::queue_status() & ws::kQueueQuit, 0);
}

// thrfin in a child process: thread mode is the process's.
void end_threads(int)
{
    thrfin();
    loop_calls().push_back(qqgglb() != nullptr ? "kept" : "released");
}

TEST_F(WidgetLoopTest, ThrfinFromACallbackIsRefusedWhileTheDialogRuns)
{
    // Resets the record before the fork, so the child starts from a fresh one.
    test::reset_record();
    // Flushes buffered output so the child does not print it a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Thread mode is set only in the child, so the parent's process stays as it was.
        thrini(2);
        const int main = wgini("VERT");
        const int push = wgpbut(main, "threads");
        swgcbk(push, end_threads);
        ws::install_script({ws::script::click(window_of_widget(push), ws::Point{5, 5}),
                            ws::script::menu(kMenuOkId)});
        wgfin();
        // The note "kept" shows that thrfin inside the callback left the record in place.
        const bool kept = loop_calls() == std::vector<std::string>{"kept"};
        // Outside the dialog, thrfin is allowed and is expected to release the record.
        thrfin();
        std::fflush(nullptr);
        // _exit leaves the child without running the copied test framework's exit handlers, and
        // the status carries the result: 0 only if both checks held.
        _exit(kept && qqgglb() == nullptr ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The parent passes only if the child exited normally with status 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

} // namespace
} // namespace kavrix::widget_test
