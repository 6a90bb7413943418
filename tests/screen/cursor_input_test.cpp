// Cursor input on a scripted screen plot: the points and keys each routine
// returns for clicks, drags and keys, list capacities, rubber figures that
// leave the window's picture as it was, the SET and GET modes of csrpos,
// plot and pixel units, unattended plots, and the errors of the routines.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/windowing_fixture.h"
#include "screen/screen_driver.h"
#include "scripted_screen_plot.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

namespace ws = windowing;
namespace script = windowing::script;

// Every scripted action below goes to the plot window, found by its class with an empty title.
const ws::ScriptTarget kCursorWindow{kPlotWindowClass, ""};

// Joins the values with single spaces and no trailing space: {30, 40} gives "30 40", and no values
// give "".
std::string joined(const std::vector<int> &values)
{
    std::string out;
    for (const int v : values) out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

// csrpts, csrpol or csrmov with cap: "n full: x y, x y, ...".
using ListRoutine = void (*)(int *, int *, int, int *, int *);
// The arrays hold cap + 1 entries of -7, so the extra last slot shows any write past cap. n and
// full start at -1 so that an unset output shows. Only the first n points are printed, for example
// "3 1: 1 2 3 4 5 6".
std::string cursor_list(ListRoutine routine, int cap)
{
    std::vector<int> xs(static_cast<std::size_t>(cap) + 1, -7), ys(xs.size(), -7);
    int n = -1, full = -1;
    routine(xs.data(), ys.data(), cap, &n, &full);
    std::string out = std::to_string(n) + " " + std::to_string(full) + ":";
    for (int i = 0; i < n; ++i) out += " " + std::to_string(xs[i]) + " " + std::to_string(ys[i]);
    EXPECT_EQ(xs[static_cast<std::size_t>(cap)], -7) << "written past the capacity";
    return out;
}

std::string cursor_pair(void (*routine)(int *, int *))
{
    // The -7 sentinels stay when a routine returns without storing, as in "-7 -7".
    int x = -7, y = -7;
    routine(&x, &y);
    return joined({x, y});
}

std::string cursor_corners(void (*routine)(int *, int *, int *, int *))
{
    int v[4] = {-7, -7, -7, -7};
    routine(&v[0], &v[1], &v[2], &v[3]);
    return joined({v[0], v[1], v[2], v[3]});
}

// csrpos from (3, 4): "key: x y".
std::string cursor_position_and_key()
{
    // Keys leave x and y as given, so a key press comes back as "4: 3 4".
    int x = 3, y = 4;
    const int key = csrpos(&x, &y);
    return std::to_string(key) + ": " + joined({x, y});
}

ws::ScriptAction left_click(int x, int y)
{
    return script::click(kCursorWindow, {x, y});
}
ws::ScriptAction right_click(int x, int y)
{
    return script::click(kCursorWindow, {x, y}, ws::MouseButton::Right);
}

// One table entry: a trace name, the script to install, the call that reads input and turns it
// into a string, and the string it must give.
struct CursorCase {
    const char *name;
    std::vector<ws::ScriptAction> actions;
    std::function<std::string()> call;
    const char *expected;
};

class CursorInputTest : public test::ScriptedScreenPlotTest {
protected:
    void SetUp() override
    {
        ScriptedScreenPlotTest::SetUp();
        // Pixel units make returned points equal the scripted pixel positions.
        csruni("PIXE");
    }
    WindowTable &table() { return *window_table(ctx); }
    ws::WindowHandle window() { return table().currentWindowHandle; }
};

TEST_F(CursorInputTest, ScriptedInputGivesThePointsAndKeysOfEachRoutine)
{
    // In csrpts five left clicks fill three places, giving n 3 and full 1, and the right click
    // ends the input. The csrmov path from (0, 0) to (40, 80) shows up as five points, 10 and 20
    // apart.
    const std::vector<CursorCase> cases = {
        {"csrpt1: the press of a left click",
         {left_click(30, 40)},
         [] { return cursor_pair(csrpt1); },
         "30 40"},
        {"csrlin: press point, then release point",
         {script::drag(kCursorWindow, {10, 20}, {50, 60})},
         [] { return cursor_corners(csrlin); },
         "10 20 50 60"},
        {"csrrec dragged from bottom right to top left",
         {script::drag(kCursorWindow, {200, 150}, {20, 30})},
         [] { return cursor_corners(csrrec); },
         "200 150 20 30"},
        {"csrpts: five clicks into three places",
         {left_click(1, 2), left_click(3, 4), left_click(5, 6), left_click(7, 8), left_click(9, 10),
          right_click(11, 12)},
         [] { return cursor_list(csrpts, 3); },
         "3 1: 1 2 3 4 5 6"},
        {"csrpts: the right button alone gives no point",
         {right_click(11, 12)},
         [] { return cursor_list(csrpts, 3); },
         "0 0:"},
        {"csrpol: vertices until the right button",
         {left_click(10, 10), left_click(90, 10), left_click(50, 70), right_click(0, 0)},
         [] { return cursor_list(csrpol, 5); },
         "3 0: 10 10 90 10 50 70"},
        {"csrmov: the path from press to release",
         {script::drag(kCursorWindow, {0, 0}, {40, 80})},
         [] { return cursor_list(csrmov, 10); },
         "5 0: 0 0 10 20 20 40 30 60 40 80"},
        {"csrmov: moves before the press neither count nor fill the list",
         {script::move(kCursorWindow, {1, 1}), script::move(kCursorWindow, {2, 2}),
          script::move(kCursorWindow, {3, 3}), script::move(kCursorWindow, {4, 4}),
          script::move(kCursorWindow, {5, 5}), script::drag(kCursorWindow, {0, 0}, {40, 80})},
         [] { return cursor_list(csrmov, 5); },
         "5 0: 0 0 10 20 20 40 30 60 40 80"},
        {"csrmov: a path longer than the list",
         {script::drag(kCursorWindow, {0, 0}, {40, 80})},
         [] { return cursor_list(csrmov, 2); },
         "2 1: 0 0 10 20"},
        {"csrpos: a left click gives key 5 and its position",
         {left_click(30, 40)},
         cursor_position_and_key,
         "5: 30 40"},
        {"csrpos: a right click gives key 6",
         {right_click(31, 41)},
         cursor_position_and_key,
         "6: 31 41"},
        {"csrpos: arrow keys are 1 to 4",
         {script::key(ws::key::kDown, 0, kCursorWindow)},
         cursor_position_and_key,
         "4: 3 4"},
        {"csrpos: Escape is 27",
         {script::key(ws::key::kEscape, 0, kCursorWindow)},
         cursor_position_and_key,
         "27: 3 4"},
        {"csrpos: another key its character",
         {script::type("q", kCursorWindow)},
         cursor_position_and_key,
         "113: 3 4"},
    };
    // Each case installs its own script and then calls the routine. Afterwards the cursor input
    // mode must be back at 0 and every scripted action used, so no case leaves input behind for
    // the next.
    for (const CursorCase &c : cases) {
        SCOPED_TRACE(c.name);
        ws::install_script(c.actions);
        EXPECT_EQ(c.call(), c.expected);
        EXPECT_EQ(table().cursorInputMode, 0);
        EXPECT_EQ(ws::script_report().actionsTaken, static_cast<int>(c.actions.size()));
    }
    EXPECT_EQ(messages.take(), "");
}

TEST_F(CursorInputTest, PositionsInPlotUnitsAreConvertedBothWays)
{
    csruni("PLOT");
    // x comes back as 100 / s for pixel 100, so s is pixels per plot unit. With s = 0.5, pixel 100
    // is plot unit 200.
    const double s = ctx->device.deviceScale;
    ASSERT_GT(s, 0.0);
    ASSERT_LT(s, 1.0) << "the checks below need several plot units per pixel";
    ws::install_script({left_click(100, 50)});
    int x = 0, y = 0;
    csrpt1(&x, &y);
    EXPECT_EQ(x, static_cast<int>(100 / s + 0.5));
    EXPECT_EQ(y, static_cast<int>(50 / s + 0.5));

    // STAN puts the mouse on the given position and waits; a key leaves
    // it there, so the caller's exact values come back, not the rounded ones.
    x = 1001;
    y = 777;
    ws::install_script({script::key(ws::key::kLeft, 0, kCursorWindow)});
    EXPECT_EQ(csrpos(&x, &y), 1);
    EXPECT_EQ(x, 1001);
    EXPECT_EQ(y, 777);
    const ws::Point mouse = ws::screen_to_client(window(), ws::cursor_position());
    EXPECT_EQ(mouse.x, static_cast<int>(1001 * s + 0.5));
    EXPECT_EQ(mouse.y, static_cast<int>(777 * s + 0.5));

    // A click elsewhere returns the converted click.
    ws::install_script({left_click(20, 10)});
    // A left click returns key 5 and its pixel position turned back into plot units.
    EXPECT_EQ(csrpos(&x, &y), 5);
    EXPECT_EQ(x, static_cast<int>(20 / s + 0.5));
    EXPECT_EQ(y, static_cast<int>(10 / s + 0.5));
}

TEST_F(CursorInputTest, SetModeMovesTheMouseInsideTheClipAndReturnsAtOnce)
{
    // The lower-case "pos" is accepted, and SET sets cursorPosMode to 1.
    csrmod("SET", "pos");
    EXPECT_EQ(ctx->screen.cursorPosMode, 1);
    ws::install_script({}); // a wait would run the empty script out and fail
    const ScreenState *s = ctx->screen.screenState;
    const struct {
        int x, y, expectX, expectY;
    } moves[] = {{120, 80, 120, 80}, {5000, -20, s->pixelClip[2], s->pixelClip[1]}};
    for (const auto &m : moves) {
        int x = m.x, y = m.y;
        // SET returns key 0 at once and leaves x and y as given.
        EXPECT_EQ(csrpos(&x, &y), 0);
        const ws::Point mouse = ws::screen_to_client(window(), ws::cursor_position());
        EXPECT_EQ(mouse.x, m.expectX);
        EXPECT_EQ(mouse.y, m.expectY);
        EXPECT_EQ(x, m.x) << "SET returns no position";
    }
}

TEST_F(CursorInputTest, GetModeReadsTheMouseAndTheLastKeyWithoutWaiting)
{
    csrmod("GET", "POS");
    ws::install_script({});
    // Input that came before: sendbf inside csrpos runs it.
    ws::deliver_mouse(window(), ws::MessageKind::ButtonDown, {44, 55}, ws::MouseButton::Left, 0);
    // GET reports the earlier left press as key 5 at (44, 55). The second call finds the key
    // already taken and gives 0.
    int x = 0, y = 0;
    EXPECT_EQ(csrpos(&x, &y), 5);
    EXPECT_EQ(joined({x, y}), "44 55");
    EXPECT_EQ(csrpos(&x, &y), 0) << "the key is taken once";

    // csrkey gives mouse buttons as 0, keys as their codes.
    ws::deliver_mouse(window(), ws::MessageKind::ButtonUp, {44, 55}, ws::MouseButton::Right, 0);
    // A mouse-button event gives 0 and the Up arrow gives 2. Each key is read only once, so the
    // next call gives 0.
    EXPECT_EQ(csrkey(), 0);
    ws::deliver_key(window(), ws::MessageKind::KeyDown, ws::key::kUp, 0);
    EXPECT_EQ(csrkey(), 2);
    EXPECT_EQ(csrkey(), 0);
    EXPECT_EQ(messages.take(), "");
}

// A presenter that keeps the last picture each window was shown.
struct ShownPicture {
    // Written by keep_shown_picture each time a window is presented.
    ws::WindowHandle window = 0;
    std::vector<std::uint32_t> pixels;
};
ShownPicture last_shown;
int cursor_presents = 0;
// Records which window was shown and its pixels, and counts the presents.
void keep_shown_picture(ws::WindowHandle window, const ws::PresenterImage &image)
{
    last_shown.window = window;
    last_shown.pixels = ws::test::shown_pixels(image);
    ++cursor_presents;
}

class RubberFigureTest : public CursorInputTest {
protected:
    void SetUp() override
    {
        // Copies the headless presenter, keeping its other parts, and installs it before the base
        // SetUp, so the plot window's presents pass through keep_shown_picture.
        presenter_ = ws::headless_presenter;
        presenter_.name = "keeper";
        presenter_.present = keep_shown_picture;
        ws::set_presenter(&presenter_);
        CursorInputTest::SetUp();
        // Something to draw over: a filled box in the plot.
        recfll(300, 300, 900, 600, 50);
        // sendbf shows the filled box. before_ keeps that picture, and buffer_ a copy of the back
        // buffer's bits, for later comparison.
        sendbf();
        before_ = last_shown.pixels;
        buffer_ = window_table(ctx)->currentPixmap->bits;
    }
    void TearDown() override
    {
        // The plot is taken down first, and only then is the presenter removed.
        CursorInputTest::TearDown();
        ws::set_presenter(nullptr);
    }
    // A script step that checks a figure is on the window now.
    ws::ScriptAction expect_figure_shown()
    {
        // Runs as a script step, so it checks the window while the routine is still waiting for
        // input.
        return script::run([this] {
            EXPECT_NE(last_shown.pixels, before_) << "no rubber figure was shown";
            EXPECT_EQ(window_table(ctx)->currentPixmap->bits, buffer_)
                << "drawn into the back buffer";
        });
    }
    void expect_picture_unchanged()
    {
        // After the routine returns, the last present went to the plot window with the picture
        // from before the figure. The back buffer is unchanged too.
        EXPECT_EQ(last_shown.window, window());
        EXPECT_EQ(last_shown.pixels, before_);
        EXPECT_EQ(window_table(ctx)->currentPixmap->bits, buffer_);
    }
    std::vector<std::uint32_t> before_;
    std::vector<std::uint8_t> buffer_;

private:
    ws::Presenter presenter_{};
};

TEST_F(RubberFigureTest, DraggedLinesAndRectanglesLeaveThePictureUnchanged)
{
    // Each routine gets a press at (300, 200), two moves with a figure showing, and a release at
    // (40, 30). It returns press then release.
    for (auto routine : {csrlin, csrrec}) {
        ws::install_script({script::press(kCursorWindow, {300, 200}),
                            script::move(kCursorWindow, {250, 150}), expect_figure_shown(),
                            script::move(kCursorWindow, {40, 30}), expect_figure_shown(),
                            script::release(kCursorWindow, {40, 30})});
        EXPECT_EQ(cursor_corners(routine), "300 200 40 30");
        expect_picture_unchanged();
    }
}

TEST_F(RubberFigureTest, APolygonEndedWithTheRightButtonLeavesNoLines)
{
    // Five vertices into a list of three: the lines past the capacity go too.
    for (const int cap : {10, 3}) {
        SCOPED_TRACE(cap);
        std::vector<ws::ScriptAction> actions;
        const ws::Point vertices[] = {{50, 50}, {300, 60}, {280, 250}, {100, 300}, {60, 120}};
        for (const ws::Point v : vertices) actions.push_back(left_click(v.x, v.y));
        actions.push_back(script::move(kCursorWindow, {200, 200}));
        actions.push_back(expect_figure_shown());
        actions.push_back(right_click(200, 200));
        ws::install_script(actions);
        // With cap 10 all five vertices are kept and full is 0. With cap 3 only the first three
        // are kept and full is 1.
        const std::string expected =
            cap == 10 ? "5 0: 50 50 300 60 280 250 100 300 60 120" : "3 1: 50 50 300 60 280 250";
        EXPECT_EQ(cursor_list(csrpol, cap), expected);
        expect_picture_unchanged();
    }
}

TEST_F(RubberFigureTest, AFigureDrawnTwiceIsGone)
{
    WindowTable &t = table();
    // The rubber surface belongs to the cursor input window, so it is set for the drawing and
    // reset to 0 afterwards.
    t.cursorInputWindow = window();
    const struct {
        int x0, y0, x1, y1;
        bool line;
        int inverted;
    } figures[] = {
        {10, 20, 13, 22, false, 10}, // the outline of 4 x 3 pixels, corners once
        {13, 22, 10, 20, false, 10}, // corners in either order
        {5, 5, 9, 5, true, 4},       // a line without its end pixel
        {5, 5, 5, 5, true, 0},       // a line of no length draws nothing
    };
    // Compares one byte of each 4-byte pixel. A 4 x 3 outline inverts 4 + 4 + 1 + 1 = 10 pixels,
    // and the line from x 5 to 9 without its end inverts 4. Drawing the same figure again inverts
    // them back.
    for (const auto &f : figures) {
        qqDrawBox(t, f.x0, f.y0, f.x1, f.y1, f.line);
        const auto &shown = t.rubberSurface.bits;
        ASSERT_EQ(shown.size(), buffer_.size());
        int changed = 0;
        for (std::size_t i = 0; i < shown.size(); i += 4) changed += shown[i] != buffer_[i];
        EXPECT_EQ(changed, f.inverted);
        qqDrawBox(t, f.x0, f.y0, f.x1, f.y1, f.line);
        EXPECT_EQ(t.rubberSurface.bits, buffer_);
    }
    // With the figures cleared and the window reset, nothing of the rubber drawing reaches the
    // shown picture.
    clear_rubber_figures(t);
    t.cursorInputWindow = 0;
    expect_picture_unchanged();
}

TEST_F(CursorInputTest, UnattendedInputReturnsAtOnceWithNothing)
{
    // With no script the plot runs unattended: each routine returns at once, storing nothing in
    // the pair and corner outputs and 0 for n and full in the lists. csrpos returns -1.
    ws::remove_script();
    ASSERT_TRUE(ws::unattended());
    EXPECT_EQ(cursor_pair(csrpt1), "-7 -7");
    EXPECT_EQ(cursor_corners(csrlin), "-7 -7 -7 -7");
    EXPECT_EQ(cursor_corners(csrrec), "-7 -7 -7 -7");
    EXPECT_EQ(cursor_list(csrpts, 4), "0 0:");
    EXPECT_EQ(cursor_list(csrpol, 4), "0 0:");
    EXPECT_EQ(cursor_list(csrmov, 4), "0 0:");
    EXPECT_EQ(cursor_position_and_key(), "-1: 3 4");
    // READ mode behaves the same way: key -1, and the position stays (3, 4).
    csrmod("READ", "POS");
    EXPECT_EQ(cursor_position_and_key(), "-1: 3 4");
    EXPECT_EQ(csrkey(), 0);
    EXPECT_EQ(messages.take(), "");
}

// Nobody answers the wait: STAN and READ give where the mouse is at its
// end, which is where STAN or an earlier SET put it (inside the clip).
TEST_F(CursorInputTest, UnattendedPositionsAreWhereTheMouseWasPut)
{
    ws::remove_script();
    ASSERT_TRUE(ws::unattended());
    const ScreenState *s = ctx->screen.screenState;
    int x = 5000, y = -20;
    // STAN moves the mouse to (5000, -20), which is pulled into the clip. With no answer, that
    // clipped spot is returned.
    EXPECT_EQ(csrpos(&x, &y), -1);
    EXPECT_EQ(joined({x, y}), joined({s->pixelClip[2], s->pixelClip[1]}));
    // SET puts the mouse at (100, 50), which READ then gives back with key -1.
    csrmod("SET", "POS");
    x = 100, y = 50;
    EXPECT_EQ(csrpos(&x, &y), 0);
    csrmod("READ", "POS");
    EXPECT_EQ(cursor_position_and_key(), "-1: 100 50");
    // In plot units a position the mouse kept comes back exactly as given.
    csruni("PLOT");
    csrmod("STAN", "POS");
    x = 1001, y = 777;
    EXPECT_EQ(csrpos(&x, &y), -1);
    EXPECT_EQ(joined({x, y}), "1001 777");
    EXPECT_EQ(messages.take(), "");
}

TEST_F(CursorInputTest, ListsWithoutRoomOrArraysStoreNothing)
{
    int n = -7, full = -7, x = -7, y = -7;
    // n and full come back as 0 without waiting for input.
    ws::install_script({}); // no wait without arrays
    csrpts(nullptr, nullptr, 5, &n, &full);
    EXPECT_EQ(joined({n, full}), "0 0");
    csrpol(&x, &y, 1, nullptr, &full); // nowhere to say how many: no input at all
    // Caps 0, -1 and INT_MIN store no point, report the list full at once (n 0, full 1) and leave
    // the arrays at -7.
    for (const int cap : {0, -1, INT_MIN}) {
        SCOPED_TRACE(cap);
        ws::install_script({left_click(5, 6), right_click(5, 6)});
        csrpts(&x, &y, cap, &n, &full);
        EXPECT_EQ(joined({n, full, x, y}), "0 1 -7 -7");
    }
}

TEST_F(CursorInputTest, AFurtherWindowCannotBeClosedDuringInput)
{
    // opnwin(2) makes a further window current. The script step checks that it cannot be closed
    // while csrpt1 waits; once the routine returns it can be closed again.
    opnwin(2);
    const ws::WindowHandle further = window();
    ASSERT_NE(further, 0u);
    ws::install_script({script::run([further] { EXPECT_FALSE(ws::close_enabled(further)); }),
                        script::click(further, {7, 9})});
    EXPECT_EQ(cursor_pair(csrpt1), "7 9");
    EXPECT_TRUE(ws::close_enabled(further));
}

using CursorScrollTest = test::TempDirTest;

TEST_F(CursorScrollTest, PositionsInAScrolledPictureIncludeTheScrollOffset)
{
    // A script that runs out fails the test rather than waiting.
    ws::set_script_ran_out_handler(ws::test::fail_when_script_runs_out);
    const ws::WindowHandle widget =
        ws::test::open_recorder("scrolled", 0,
                                ws::kStyleOverlapped | ws::kStyleVisible |
                                    ws::kStyleHorizontalScroll | ws::kStyleVerticalScroll);
    ws::set_window_procedure(widget, KavProc); // as a draw widget hands on its mouse
    GlobalRecord *ctx = test::record();
    // The table is pointed at the external widget and marked scrollable, so the plot draws into a
    // picture larger than the widget's view.
    WindowTable &t = *qqInitGlobalVar(ctx, 2)->windowTable;
    t.externalWindowHandle = widget;
    t.screenExternalFlag = true;
    t.externalScrollable = true;
    metafl("XWIN");
    kavini();
    ctx->kernel.protocolMode = 0;
    csruni("PIXE");
    const WindowSlot *slot = current_window_slot(ctx);
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->scrollable);
    // The part of the picture out of view on each axis is its pixmap size minus its view size.
    const int hiddenX = slot->slotPixmapSize[0] - slot->slotViewSize[0];
    const int hiddenY = slot->slotPixmapSize[1] - slot->slotViewSize[1];
    ASSERT_GT(hiddenX, 0);
    ASSERT_GT(hiddenY, 0);
    // Half way across (range 0 to 100) and at the bottom.
    ws::set_scroll_position(widget, ws::ScrollBar::Horizontal, 50);
    ws::set_scroll_position(widget, ws::ScrollBar::Vertical, 100);

    ws::install_script({script::click(widget, {10, 20})});
    int x = 0, y = 0;
    csrpt1(&x, &y);
    EXPECT_EQ(x, 10 + hiddenX / 2);
    EXPECT_EQ(y, 20 + hiddenY);

    // SET takes a picture position and moves the mouse where it shows.
    csrmod("SET", "POS");
    // x and y still hold the picture position from the click, so SET moves the mouse back to (10,
    // 20) in the widget.
    csrpos(&x, &y);
    const ws::Point mouse = ws::screen_to_client(widget, ws::cursor_position());
    EXPECT_EQ(mouse.x, 10);
    EXPECT_EQ(mouse.y, 20);

    // An empty script stops the shutdown from waiting. Plot and window are finished before the
    // script, the widget and the ran-out handler are removed.
    ws::install_script({});
    kavfin();
    winfin();
    ws::remove_script();
    ws::destroy_window(widget);
    ws::set_script_ran_out_handler(nullptr);
}

using CursorInputErrorsTest = test::MessageCaptureTest;

TEST_F(CursorInputErrorsTest, ARoutineOffTheScreenGivesError161)
{
    // PDF output is no screen. Each cursor routine warns 161 and stores nothing, and csrpos and
    // csrkey return -1.
    metafl("PDF");
    kavini();
    test::MessageCapture &capture = *messages;
    capture.attach();
    int x = -7, y = -7, n = -7, full = -7;
    csrpt1(&x, &y);
    EXPECT_NE(capture.take().find("Warning 161: Bad output device in csrpt1"), std::string::npos);
    csrpts(&x, &y, 1, &n, &full);
    EXPECT_NE(capture.take().find("Warning 161: Bad output device in csrpts"), std::string::npos);
    EXPECT_EQ(csrpos(&x, &y), -1);
    EXPECT_EQ(csrkey(), -1);
    // csrpos and csrkey ran before this take, and the csrpos warning must be among what was
    // captured.
    EXPECT_NE(capture.take().find("Warning 161: Bad output device in csrpos"), std::string::npos);
    EXPECT_EQ(joined({x, y, n, full}), "-7 -7 -7 -7");
    setcsr("CROS"); // not a screen: nothing
    // The unknown option "XYZ" brings a warning starting "Warning 2", and the position mode stays
    // 0.
    csrmod("GET", "XYZ");
    EXPECT_NE(capture.take().find("Warning 2"), std::string::npos);
    EXPECT_EQ(test::record()->screen.cursorPosMode, 0);
    kavfin();
}

} // namespace
} // namespace kavrix
