// Plots on screen windows, played by scripts: the end wait of kavfin in each
// end mode with its key and title, unattended plots, the page wait, further
// windows with their errors, the window routine after a resize, callbacks
// forgotten by kavini, the copies of back buffers to the presenter and the
// buffers kept for draw widgets; and the geometry of plot windows.

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/windowing_fixture.h"
#include "screen/platform/window_system_internal.h"
#include "screen/screen_driver.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

namespace ws = windowing;
namespace script = windowing::script;

const ws::ScriptTarget kPlotWindow{kPlotWindowClass, ""};

ws::WindowHandle plot_window(const std::string &title = "") { return ws::find_window(kPlotWindowClass, title); }

std::string plot_title() { return ws::window_text(plot_window()); }

class ScreenWindowsTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ws::set_script_ran_out_handler(ws::test::fail_when_script_runs_out);
        ws::set_unattended(ws::UnattendedSetting::Automatic);
        ctx = test::record();
        messages.attach();
    }
    void TearDown() override
    {
        winfin();
        ws::remove_script();
        ws::set_clock(nullptr);
        ws::set_presenter(nullptr);
        ws::set_script_ran_out_handler(nullptr);
        TempDirTest::TearDown();
    }
    // Opens a plot on a screen device with its messages captured and no
    // protocol at the end.
    void open_plot(const char *device = "XWIN")
    {
        metafl(device);
        kavini();
        messages.attach();
        ctx->kernel.protocolMode = 0;
    }
    GlobalRecord *ctx = nullptr;
    test::MessageCapture messages;
};

TEST_F(ScreenWindowsTest, APlotOnXwinOpensItsWindowAtTheBottomRight)
{
    open_plot();
    ASSERT_EQ(ctx->kernel.level, 1);
    EXPECT_EQ(messages.take(), "");
    const ws::WindowHandle window = plot_window();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(ws::window_text(window), "KAVRIX 1 / Working");
    EXPECT_TRUE(ws::is_window_visible(window));
    EXPECT_FALSE(ws::close_enabled(window)) << "the main window cannot be closed while it is drawn";
    // A landscape page in two thirds of a 1920 x 1080 screen, framed by
    // 4-pixel borders and a 23-pixel caption.
    int x = 0, y = 0, w = 0, h = 0;
    getwin(&x, &y, &w, &h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({632, 144, 1280, 905}));
    EXPECT_EQ(ctx->device.bitsPerPixel, 24);
    getscr(&w, &h);
    EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({1920, 1080}));
    EXPECT_EQ(winid(), 1);
    const WindowSlot *slot = current_window_slot(ctx);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->slotBitmap.width, 1280);
    EXPECT_EQ(slot->slotBitmap.height, 905);
    EXPECT_EQ(window_table(ctx)->drawingDc, &slot->slotDc);
    EXPECT_EQ(ctx->screen.screenState->pixelClip[2], 1279);
}

// Without a display a plot takes the screen the headless presenter stands
// for: its depth, the colour handling that goes with it, and back buffers
// of 16 bits on a 16-bit screen. A display's screen that an earlier plot
// left goes with its presenter.
TEST_F(ScreenWindowsTest, APlotTakesTheDepthOfTheHeadlessScreen)
{
    const struct {
        int depth, bufferBits, paletteKind;
    } screens[] = {{4, 32, kPalette4Bit},
                   {8, 32, kPalette8Bit},
                   {16, 16, kTrueColour},
                   {24, 32, kTrueColour},
                   {32, 32, kTrueColour}};
    for (const auto &screen : screens) {
        SCOPED_TRACE(screen.depth);
        ws::test::ScopedHeadlessDepth depth(screen.depth);
        EXPECT_EQ(getbpp(), screen.depth);
        open_plot();
        EXPECT_EQ(getbpp(), screen.depth);
        const WindowSlot *slot = current_window_slot(ctx);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->slotBitmap.bitsPerPixel, screen.bufferBits);
        EXPECT_EQ(window_table(ctx)->paletteKind, screen.paletteKind);
        winmod("NONE");
        kavfin();
        winfin();
    }
    ws::set_screen_size(640, 480, 16); // as a display's presenter does
    ws::set_presenter(nullptr);
    int w = 0, h = 0;
    getscr(&w, &h);
    EXPECT_EQ(std::vector<int>({w, h, getbpp()}), std::vector<int>({1920, 1080, 24}));
    EXPECT_EQ(messages.take(), "");
}

TEST_F(ScreenWindowsTest, WindowOptionsShapeTheNextScreenPlot)
{
    window(10, 20, 300, 200);
    winjus("CENT");
    EXPECT_EQ(ctx->screen.windowPlacement, 0) << "a corner sizes the window from the page again";
    winjus("DOWN");
    EXPECT_NE(messages.take().find("Warning 2:"), std::string::npos);
    EXPECT_EQ(ctx->screen.windowJustify, 5);
    winapp("WIND");
    EXPECT_EQ(ctx->screen.applicationType, 1);
    winapp("CONS");
    EXPECT_EQ(ctx->screen.applicationType, 0);
    wintyp("POPU");
    x11mod("NOST");
    open_plot();
    // A centred popup: no frame, no caption, no title.
    const ws::WindowHandle window = plot_window();
    const ws::Rect frame = ws::screen_rect(window);
    EXPECT_EQ(std::vector<int>({frame.left, frame.top, frame.width(), frame.height()}),
              std::vector<int>({320, 87, 1280, 905}));
    EXPECT_EQ(ws::window_text(window), " ");
    // Without back buffer the context draws on the window's own picture.
    EXPECT_EQ(current_window_slot(ctx)->slotDc.kind, drawing::ContextKind::Window);
    wintyp("STAN");
    EXPECT_NE(messages.take().find("Warning 3:"), std::string::npos) << "frames are chosen before the plot";
}

TEST_F(ScreenWindowsTest, HugeWindowRequestsGiveAWindowFittedToTheScreen)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    const int far = ws::kCoordinateLimit;
    struct Case {
        const char *what;
        std::function<void()> ask;
        std::vector<int> expected; // frame position and client size, as getwin gives them
    };
    const Case cases[] = {
        {"far position", [] { window(kMax, 500, 300, 300); }, {far, 500, 300, 300}},
        {"wide window", [] { window(500, 500, kMax, 300); }, {500, 500, 1912, 300}},
        {"wide size", [] { winsiz(kMax, 300); }, {0, 749, 1912, 300}},
        {"tall size", [] { winsiz(300, kMax); }, {1612, 0, 300, 1049}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.ask();
        open_plot();
        int x = 0, y = 0, w = 0, h = 0;
        getwin(&x, &y, &w, &h);
        EXPECT_EQ(std::vector<int>({x, y, w, h}), c.expected);
        kavfin();
    }
    // Asked during a plot, for the next window of it.
    open_plot();
    window(kMax, kMax, kMax, kMax);
    opnwin(2);
    int x = 0, y = 0, w = 0, h = 0;
    getwin(&x, &y, &w, &h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({far, far, 1912, 1049}));
    kavfin();
    EXPECT_EQ(messages.take(), "");
}

TEST_F(ScreenWindowsTest, OptionCodesReachTheCurrentWindow)
{
    open_plot();
    opnwin(2);
    const WindowSlot &slot = *current_window_slot(ctx);
    const int clip[4] = {10, 20, 300, 400};
    for (int i = 0; i < 4; ++i) qqwwid(ctx, kScreenClipXmin + i, clip[i], 1);
    EXPECT_EQ(std::vector<int>(slot.slotClip, slot.slotClip + 4), std::vector<int>(clip, clip + 4));
    qqwwid(ctx, kScreenClipMode, 0, 1);
    const drawing::DeviceContext &dc = *window_table(ctx)->drawingDc;
    ASSERT_TRUE(dc.state.clipped);
    EXPECT_EQ(std::vector<int>({dc.state.clip.left, dc.state.clip.top, dc.state.clip.right, dc.state.clip.bottom}),
              std::vector<int>({10, 20, 301, 401}));
    EXPECT_EQ(ctx->screen.screenState->clipActive, 1);

    qqwwid(ctx, kScreenPenWidth, 3, 1);
    qqwwid(ctx, kScreenPenCap, 1, 1);
    qqwwid(ctx, kScreenPenJoin, 0, 1);
    EXPECT_EQ(dc.state.pen.width, 3);
    EXPECT_TRUE(dc.state.pen.geometric);
    EXPECT_EQ(dc.state.pen.cap, drawing::LineCap::Round);
    EXPECT_EQ(dc.state.pen.join, drawing::LineJoin::Miter);

    qqwwid(ctx, 30, 1, 1);
    EXPECT_EQ(ws::cursor_shape(), ws::CursorShape::Cross);
    EXPECT_EQ(qqwwid(ctx, 2, 0, 0), 2) << "the back buffer of window 2";
    EXPECT_EQ(static_cast<ws::WindowHandle>(qqwwid(ctx, 0, 0, 0)), plot_window("KAVRIX 2 / Working") & 0x7FFFFFFF);
    EXPECT_EQ(qqwwid(ctx, 1, 0, 0), -1);
}

TEST_F(ScreenWindowsTest, KavfinWaitsForTheRightButtonAndReturns)
{
    open_plot();
    std::string title;
    // A left click does not end the wait; the right button does.
    ws::install_script({script::run([&] { title = plot_title(); }),
                        script::click(kPlotWindow, {30, 40}, ws::MouseButton::Left),
                        script::click(kPlotWindow, {30, 40}, ws::MouseButton::Right)});
    kavfin();
    EXPECT_EQ(title, "KAVRIX 1 / Click MB2 to continue ...");
    EXPECT_EQ(ws::script_report().actionsTaken, 3);
    EXPECT_EQ(plot_window(), 0u) << "FULL closes the windows";
    EXPECT_EQ(ctx->kernel.level, 0);
}

TEST_F(ScreenWindowsTest, AWindowedProgramGetsTheProtocolInAMessageBox)
{
    winini();
    metafl("GKSL");
    setfil("plot.met");
    kavini();
    ws::install_script({script::answer_box(ws::BoxAnswer::Ok)});
    kavfin();
    const ws::ScriptReport report = ws::script_report();
    ASSERT_EQ(report.boxes.size(), 1u);
    EXPECT_EQ(report.boxes[0].rfind("kavfin:            END OF KAVRIX", 0), 0u) << report.boxes[0];
    EXPECT_NE(report.boxes[0].find("Metafile     : plot.met"), std::string::npos);
}

// One plot per end mode and key: the title during the wait, what ends it,
// and whether the window is left on the screen.
struct EndCase {
    const char *mode;
    const char *key;
    std::function<std::vector<ws::ScriptAction>()> actions; // null: no wait may run
    const char *title;
    bool windowStays;
};

TEST_F(ScreenWindowsTest, EndModesKeysAndTitles)
{
    const auto right = [] { return std::vector{script::click(kPlotWindow, {5, 5}, ws::MouseButton::Right)}; };
    const auto key = [](int code) { return [code] { return std::vector{script::key(code, 0, kPlotWindow)}; }; };
    const auto close = [] { return std::vector{script::close(kPlotWindow)}; };
    const EndCase cases[] = {
        {"FULL", "RETU", key(ws::key::kReturn), "KAVRIX 1 / Click MB2 or RETURN to continue ...", false},
        {"FULL", "ESCA", right, "KAVRIX 1 / Click MB2 or ESC to continue ...", false},
        {"NOER", "NONE", right, "KAVRIX 1 / Click MB2 to continue ...", true},
        {"NOER", "ESCA", key(ws::key::kEscape), "KAVRIX 1 / Click MB2 or ESC to continue ...", true},
        {"NOMB", "RETU", key(ws::key::kReturn), "KAVRIX 1 / Press RETURN to continue ...", false},
        {"NOMB", "ESCA", key(ws::key::kEscape), "KAVRIX 1 / Press ESC to continue ...", false},
        {"NOMB", "NONE", close, "KAVRIX 1", false},
        {"NONE", "RETU", nullptr, "KAVRIX 1", true},
        {"NOHO", "NONE", nullptr, nullptr, false},
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.key);
        open_plot();
        winmod(c.mode);
        winkey(c.key);
        std::string title;
        std::vector<ws::ScriptAction> actions;
        if (c.actions) {
            actions = c.actions();
            actions.insert(actions.begin(), script::run([&] { title = plot_title(); }));
        }
        // Without actions an empty script stands for a person who does
        // nothing: a wait would run out of it and fail the test.
        ws::install_script(actions);
        kavfin();
        ws::remove_script();
        if (!c.actions && c.title != nullptr) title = plot_title();
        if (c.title != nullptr) {
            EXPECT_EQ(title, c.title);
        }
        EXPECT_EQ(plot_window() != 0, c.windowStays);
        EXPECT_EQ(messages.take(), "");
        winfin();
    }
}

// A clock that moves on at once and notes the title shown while it waits.
struct TitleClock {
    std::int64_t now = 0;
    std::string titleWhileWaiting;
    ws::Clock clock{[](void *self) { return static_cast<TitleClock *>(self)->now; },
                    [](void *self, std::int64_t deadline) {
                        auto *c = static_cast<TitleClock *>(self);
                        c->titleWhileWaiting = plot_title();
                        c->now = deadline;
                    },
                    this};
};

TEST_F(ScreenWindowsTest, DelayModeShowsItsSecondsWaitsThemAndCloses)
{
    TitleClock clock;
    ws::set_clock(&clock.clock);
    open_plot();
    winmod("DELA");
    winopt(3, "DELA");
    EXPECT_EQ(ctx->screen.windowDelayMs, 3000);
    ws::install_script({});
    kavfin();
    EXPECT_EQ(clock.titleWhileWaiting, "KAVRIX 1 / Delay time 3 seconds");
    EXPECT_EQ(clock.now, 3000);
    EXPECT_EQ(plot_window(), 0u);

    winopt(3, "MDEL");
    EXPECT_EQ(ctx->screen.windowDelayMs, 3);
    // Seconds beyond an int of milliseconds are cut, not wrapped, and so is a
    // delay too long for the end code that carries it to kavfin.
    winopt(std::numeric_limits<int>::max(), "DELA");
    EXPECT_EQ(ctx->screen.windowDelayMs, std::numeric_limits<int>::max() / 1000 * 1000);
    open_plot();
    winmod("DELA");
    winopt(std::numeric_limits<int>::max(), "DELA");
    const std::int64_t before = clock.now;
    kavfin();
    EXPECT_EQ(clock.now - before, std::numeric_limits<int>::max() / 10 - 1);
}

TEST_F(ScreenWindowsTest, UnattendedPlotsReturnAtOnce)
{
    ASSERT_TRUE(ws::unattended());
    open_plot();
    kavfin();
    EXPECT_EQ(plot_window(), 0u) << "as if the user had clicked";
    open_plot();
    winmod("NOER");
    kavfin();
    EXPECT_NE(plot_window(), 0u) << "NOER keeps its window";
    winfin();
    EXPECT_EQ(plot_window(), 0u);

    // No window left to click in: no wait, where a loop would wait for ever.
    open_plot();
    winfin();
    kavfin();
    EXPECT_EQ(ctx->kernel.level, 0);

    // Windows that are not shown end the wait at once, also with a person,
    // and do not stay after NOER.
    open_plot();
    winmod("NOER");
    hidwin(1, "YES");
    ws::install_script({});
    kavfin();
    EXPECT_EQ(plot_window(), 0u);
    ws::remove_script();
    x11mod("PIXM");
    open_plot();
    EXPECT_FALSE(ws::is_window_visible(plot_window()));
    ws::install_script({});
    kavfin();
    EXPECT_EQ(plot_window(), 0u);
}

TEST_F(ScreenWindowsTest, PageWaitAsksForTheNextPage)
{
    open_plot();
    std::string title;
    ws::install_script({script::run([&] { title = plot_title(); }),
                        script::click(kPlotWindow, {1, 1}, ws::MouseButton::Right)});
    newpag();
    EXPECT_EQ(title, "KAVRIX 1 / Click MB2 for next page ...");
    EXPECT_EQ(plot_title(), "KAVRIX 1");
    EXPECT_NE(plot_window(), 0u) << "the page wait leaves the window open";

    // A page wait in a window the user closes ends with the window.
    opnwin(3);
    ws::install_script({script::close({kPlotWindowClass, "KAVRIX 3 / Click MB2 for next page ..."})});
    newpag();
    EXPECT_EQ(window_is_open(ctx, 3), 0);
    EXPECT_EQ(winid(), 1) << "drawing goes on in the main window";
    EXPECT_EQ(window_table(ctx)->currentSlot, 0);

    winmod("NONE");
    ws::install_script({});
    newpag(); // no wait
    hidwin(1, "YES");
    winmod("FULL");
    newpag(); // a hidden window does not wait and keeps the prompt
    EXPECT_EQ(plot_title(), "KAVRIX 1 / Click MB2 for next page ...");
    EXPECT_EQ(messages.take(), "");
}

TEST_F(ScreenWindowsTest, FurtherWindowsOpenSwitchHideAndClose)
{
    open_plot();
    pagwin(0, 2000);
    EXPECT_NE(messages.take().find("Warning 2:"), std::string::npos);
    pagwin(1000, 2000);
    opnwin(3);
    EXPECT_EQ(winid(), 3);
    const ws::WindowHandle third = plot_window("KAVRIX 3 / Working");
    ASSERT_NE(third, 0u);
    // An upright page of 999 x 1999 units in two thirds of the screen's height.
    EXPECT_EQ(ws::client_rect(third).width(), 360);
    EXPECT_EQ(ws::client_rect(third).height(), 720);
    EXPECT_EQ(ws::screen_rect(third).left, 0) << "window 3 sits top left like XWI3";
    EXPECT_EQ(ws::screen_rect(third).top, 0);
    EXPECT_NE(plot_window("KAVRIX 1"), 0u) << "the main window is idle";
    const double thirdScale = ctx->device.deviceScale;

    wintit("Mine");
    selwin(1);
    EXPECT_EQ(winid(), 1);
    EXPECT_EQ(ws::window_text(third), "Mine");
    EXPECT_NE(plot_window("KAVRIX 1 / Working"), 0u);
    selwin(3);
    EXPECT_EQ(ctx->device.deviceScale, thirdScale);
    EXPECT_EQ(ws::window_text(third), "Mine");

    hidwin(3, "YES");
    EXPECT_FALSE(ws::is_window_visible(third));
    hidwin(3, "NO");
    EXPECT_TRUE(ws::is_window_visible(third));
    clswin(3);
    EXPECT_FALSE(ws::is_window(third));
    EXPECT_EQ(winid(), 1);
    EXPECT_EQ(current_window_slot(ctx), &window_table(ctx)->windowSlots[0]);
    EXPECT_EQ(messages.take(), "");
}

TEST_F(ScreenWindowsTest, WindowErrorsAndWarnings)
{
    open_plot();
    struct Case {
        std::function<void()> call;
        const char *message;
    };
    const Case cases[] = {
        {[] { opnwin(1); }, "Warning 133: Window 1 is already open in opnwin!"},
        {[] { clswin(1); }, "Warning 134: The Main Window 1 cannot be closed in clswin!"},
        {[] { selwin(4); }, "Warning 135: Window 4 is not open in selwin!"},
        {[] { clswin(4); }, "Warning 135: Window 4 is not open in clswin!"},
        {[] { hidwin(4, "YES"); }, "Warning 135: Window 4 is not open in hidwin!"},
        {[] { hidwin(1, "MAYBE"); }, "Warning 2:"},
        {[] { opnwin(9); }, "Warning 2:"},
        {[] { winico("missing.ico"); }, "Warning 56: Icon file could not be loaded in winico!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        c.call();
        EXPECT_NE(messages.take().find(c.message), std::string::npos);
    }
    EXPECT_EQ(winid(), 1);
    kavfin();

    // Window routines need a screen plot.
    metafl("GKSL");
    setfil("plot.met");
    kavini();
    messages.attach();
    ctx->kernel.protocolMode = 0;
    opnwin(2);
    EXPECT_NE(messages.take().find("Warning 56:"), std::string::npos);
    EXPECT_EQ(plot_window(), 0u);
    kavfin();
}

TEST_F(ScreenWindowsTest, ACallersWindowThatIsNoWindowOfThisThreadIsRefused)
{
    open_plot();
    winmod("NOER");
    kavfin();
    const ws::WindowHandle kept = plot_window();
    ASSERT_NE(kept, 0u);
    setxid(12345, "WIND");
    metafl("XWI2");
    kavini();
    EXPECT_EQ(ctx->kernel.level, 0);
    EXPECT_NE(messages.take().find("Warning 161:"), std::string::npos);
    EXPECT_TRUE(ws::is_window(kept)) << "the window of the last plot is left alone";
    EXPECT_EQ(window_table(ctx)->currentWindowHandle, kept);
    setxid(0, "NONE");
}

struct WindowCall {
    int id, x, y, width, height, calls;
};
WindowCall window_routine_call;
void note_window_call(int id, int x, int y, int width, int height)
{
    window_routine_call = {id, x, y, width, height, window_routine_call.calls + 1};
}

TEST_F(ScreenWindowsTest, AResizeDuringTheEndWaitEndsItAndCallsTheWindowRoutine)
{
    window_routine_call = {};
    open_plot();
    wincbk(note_window_call, "SIZE");
    const ws::Rect frame = ws::screen_rect(plot_window());
    ws::install_script({script::resize(kPlotWindow, 400, 300)});
    kavfin();
    EXPECT_EQ(plot_window(), 0u) << "the resize ended the FULL wait";
    EXPECT_EQ(window_routine_call.calls, 1);
    EXPECT_EQ(window_routine_call.id, 1);
    EXPECT_EQ(window_routine_call.width, 400);
    EXPECT_EQ(window_routine_call.height, 300);
    EXPECT_EQ(window_routine_call.x, frame.left + 4);
    EXPECT_EQ(window_routine_call.y, frame.top + 23 + 4 - 1);

    // NOSI removes the routine: a resize is then only a resize.
    window_routine_call = {};
    open_plot();
    winmod("NOER");
    wincbk(note_window_call, "SIZE");
    wincbk(note_window_call, "NOSI");
    ws::install_script({script::resize(kPlotWindow, 400, 300),
                        script::click(kPlotWindow, {1, 1}, ws::MouseButton::Right)});
    kavfin();
    EXPECT_EQ(window_routine_call.calls, 0);
}

void ignore_point(double *, double *) {}
void ignore_segment(int, double, double, int *, int *, double *, int *, int *, int *, int *) {}

TEST_F(ScreenWindowsTest, KaviniForgetsTheCallbacksAndReplacesAKeptWindow)
{
    open_plot();
    setcbk(ignore_point, "MYPR");
    piecbk(ignore_segment);
    wincbk(note_window_call, "SIZE");
    winmod("NONE");
    const ScreenState *s = ctx->screen.screenState;
    ASSERT_NE(s->windowCallback, nullptr);
    kavfin();
    const ws::WindowHandle kept = plot_window();
    ASSERT_NE(kept, 0u);
    EXPECT_TRUE(window_table(ctx)->windowSlots[0].kept);

    open_plot();
    EXPECT_EQ(s->projectionCallback, nullptr);
    EXPECT_EQ(s->pieCallback, nullptr);
    EXPECT_EQ(s->windowCallback, nullptr);
    EXPECT_EQ(s->callbacksByAddress, 0);
    EXPECT_FALSE(ws::is_window(kept)) << "the kept window made way for the new plot's";
    EXPECT_NE(plot_window(), 0u);
}

// A presenter that keeps what it was shown.
struct Shown {
    ws::WindowHandle window;
    int width, height;
    std::vector<std::uint32_t> pixels;
};
std::vector<Shown> presented_images;
void note_present(ws::WindowHandle window, const ws::PresenterImage &image)
{
    presented_images.push_back(
        Shown{window, image.width, image.height, ws::test::shown_pixels(image)});
}
ws::Presenter recording_presenter()
{
    ws::Presenter p = ws::headless_presenter;
    p.name = "recording";
    p.present = note_present;
    return p;
}

TEST_F(ScreenWindowsTest, SendbfShowsTheBackBufferOnce)
{
    const ws::Presenter presenter = recording_presenter();
    ws::set_presenter(&presenter);
    open_plot();
    WindowSlot *slot = current_window_slot(ctx);
    ASSERT_NE(slot, nullptr);
    drawing::set_pixel(slot->slotDc, 5, 7, drawing::rgb(255, 0, 0));
    presented_images.clear();
    sendbf();
    ASSERT_EQ(presented_images.size(), 1u);
    EXPECT_EQ(presented_images[0].window, plot_window());
    EXPECT_EQ(presented_images[0].width, 1280);
    EXPECT_EQ(presented_images[0].height, 905);
    EXPECT_EQ(presented_images[0].pixels[7 * 1280 + 5], 0xFF0000u);
    EXPECT_EQ(presented_images[0].pixels[0], 0u);

    // A waiting paint shows the buffer itself; sendbf adds no second copy,
    // but still shows the buffers of the windows that were not painted.
    const ws::WindowHandle main = plot_window();
    ws::invalidate(main, nullptr);
    presented_images.clear();
    winupd();
    EXPECT_EQ(presented_images.size(), 1u);
    opnwin(3);
    sendbf();
    ws::invalidate(main, nullptr);
    presented_images.clear();
    winupd();
    ASSERT_EQ(presented_images.size(), 2u);
    EXPECT_NE(presented_images[0].window, presented_images[1].window);

    // A quit message met while the queue is run belongs to a loop further
    // out: it stays.
    ws::post_quit_message(7);
    sendbf();
    EXPECT_EQ(ws::run_message_loop(), 7);

    ws::install_script({});
    winmod("NONE");
    kavfin();
    winfin();
    presented_images.clear();
    sendbf(); // no window and no widget buffer: nothing to show
    EXPECT_TRUE(presented_images.empty());
}

// Under bufmod ON, the plot default, the end of an axis system shows the
// picture with its pending line; OFF leaves the showing to sendbf.
TEST_F(ScreenWindowsTest, EndgrfShowsThePictureUnderBufferModeOn)
{
    const ws::Presenter presenter = recording_presenter();
    ws::set_presenter(&presenter);
    for (const char *mode : {"ON", "OFF"}) {
        SCOPED_TRACE(mode);
        const bool on = std::string(mode) == "ON";
        open_plot();
        bufmod(mode, "SEND");
        nograf();
        graf(0, 10, 0, 2, 0, 10, 0, 2);
        const double x[2] = {0, 10}, y[2] = {5, 5};
        curve(x, y, 2);
        presented_images.clear();
        endgrf();
        ASSERT_EQ(presented_images.size(), on ? 1u : 0u);
        if (on) {
            const std::vector<std::uint32_t> &pixels = presented_images[0].pixels;
            const auto lit =
                std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; });
            EXPECT_GT(lit, 500) << "the line across the axis system is shown";
        }
        EXPECT_EQ(messages.take(), "");
        ws::install_script({});
        winmod("NONE");
        kavfin();
    }
    winfin(); // while the presenter lives
}

// Without back buffer each drawing routine shows what it drew as it ends; a
// routine that draws many parts (filled contours cell by cell) shows them
// all at once, not one by one.
TEST_F(ScreenWindowsTest, WithoutABackBufferARoutineShowsItsManyPartsOnce)
{
    const ws::Presenter presenter = recording_presenter();
    ws::set_presenter(&presenter);
    x11mod("NOST");
    open_plot();
    nograf();
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    presented_images.clear();
    line(100, 100, 600, 100);
    line(100, 200, 600, 200);
    EXPECT_EQ(presented_images.size(), 2u) << "one line each";
    constexpr int n = 40;
    std::vector<double> x(n), z(n * n);
    for (int i = 0; i < n; ++i) x[i] = i * 10.0 / (n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) z[i * n + j] = x[i] + x[j];
    const double levels[] = {2, 4, 6, 8, 10, 12, 14, 16, 18};
    presented_images.clear();
    conshd(x.data(), n, x.data(), n, z.data(), levels, 9);
    ASSERT_EQ(presented_images.size(), 1u) << "the cells together";
    const std::vector<std::uint32_t> &pixels = presented_images[0].pixels;
    const std::set<std::uint32_t> colours(pixels.begin(), pixels.end());
    EXPECT_GE(colours.size(), 9u) << "the bands are shown";
    EXPECT_EQ(messages.take(), "");
    ws::install_script({});
    winmod("NONE");
    kavfin();
    winfin(); // while the presenter lives
}

TEST_F(ScreenWindowsTest, APlotInACallersWindowLeavesItsBufferToThatWindow)
{
    const ws::Presenter presenter = recording_presenter();
    ws::set_presenter(&presenter);
    const ws::WindowHandle widget = ws::test::open_recorder("widget");
    WindowTable &t = *qqInitGlobalVar(ctx, 2)->windowTable;
    t.externalWindowHandle = widget;
    t.screenExternalFlag = true;
    open_plot();
    ASSERT_EQ(ctx->kernel.level, 1);
    EXPECT_EQ(plot_window(), 0u) << "no window of our own";
    const WindowSlot *slot = current_window_slot(ctx);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->insideWidget);
    EXPECT_EQ(slot->slotBitmap.width, ws::client_rect(widget).width());
    drawing::set_pixel(current_window_slot(ctx)->slotDc, 1, 1, drawing::rgb(0, 0, 255));
    ws::install_script({});
    kavfin(); // no wait in a caller's window
    EXPECT_TRUE(ws::is_window(widget));
    ASSERT_EQ(t.widgetPixmaps.size(), 1u);
    EXPECT_EQ(t.widgetPixmaps[0]->window, widget);
    EXPECT_EQ(window_is_open(ctx, 1), 0);

    presented_images.clear();
    sendbf();
    ASSERT_EQ(presented_images.size(), 1u);
    EXPECT_EQ(presented_images[0].window, widget);
    EXPECT_EQ(presented_images[0].pixels[presented_images[0].width + 1], 0x0000FFu);

    // The next plot in the widget replaces the kept buffer.
    open_plot();
    kavfin();
    ASSERT_EQ(t.widgetPixmaps.size(), 1u);
    EXPECT_NE(t.widgetPixmaps[0], nullptr);
    ws::destroy_window(widget);
}

TEST_F(ScreenWindowsTest, DrawWidgetBuffersReuseFreedPlacesAndFollowTheScrollBars)
{
    auto table = std::make_unique<WindowTable>();
    const ws::WindowHandle widget = ws::test::open_recorder(
        "widget", 0, ws::kStyleOverlapped | ws::kStyleVisible | ws::kStyleHorizontalScroll);
    const ws::WindowHandle others[2] = {ws::test::open_recorder("b"), ws::test::open_recorder("c")};
    const ws::WindowHandle windows[3] = {widget, others[0], others[1]};
    for (int i = 0; i < 3; ++i) {
        WindowSlot &slot = table->windowSlots[i];
        slot.slotWindow = windows[i];
        ASSERT_TRUE(drawing::make_surface(slot.slotBitmap, 400, 50, 32));
        slot.slotViewSize[0] = 200;
        slot.slotViewSize[1] = 50;
        slot.slotPixmapSize[0] = 400;
        slot.slotPixmapSize[1] = 50;
        slot.scrollable = true;
    }
    qqAddWidgetPixmap(*table, 0);
    qqAddWidgetPixmap(*table, 1);
    qqDeleteWidgetPixmap(*table, widget);
    qqAddWidgetPixmap(*table, 2);
    ASSERT_EQ(table->widgetPixmaps.size(), 2u);
    EXPECT_EQ(table->widgetPixmaps[0]->window, others[1]) << "the freed place is taken again";
    EXPECT_EQ(table->widgetPixmaps[1]->window, others[0]);

    // Half way along a 0..100 bar shows the middle of a buffer twice as wide.
    ws::set_scroll_range(widget, ws::ScrollBar::Horizontal, 0, 100);
    ws::set_scroll_position(widget, ws::ScrollBar::Horizontal, 50);
    const int pixmap[2] = {400, 50}, copy[2] = {200, 50};
    EXPECT_EQ(scroll_offset(widget, pixmap, copy).x, 100);
    EXPECT_EQ(scroll_offset(widget, pixmap, copy).y, 0) << "an empty range scrolls nothing";
    ws::destroy_window(widget);
    for (ws::WindowHandle w : others) ws::destroy_window(w);
}

// Geometry on a 1920 x 1080 screen with 4-pixel frames and a 23-pixel
// caption, a window of 1280 x 905.
TEST(PlotWindowGeometryTest, SizesAndCornersOfTheScreenDevices)
{
    const WindowFrame f{4, 4, 23};
    int w = 0, h = 0;
    // Sizes from the page: two thirds of the screen, or all of it for
    // device 80, but never beyond the screen's other edge, whose framed
    // size the window then fills with the page's proportions.
    struct SizeCase {
        const char *name;
        int screenW, screenH, code, pageW, pageH, width, height;
    } const sizes[] = {
        {"landscape", 1920, 1080, 72, 2969, 2099, 1280, 905},
        {"portrait", 1920, 1080, 72, 2099, 2969, 509, 720},
        {"portrait, screen size", 1920, 1080, 80, 2099, 2969, 742, 1049},
        {"landscape, screen size: as tall as the screen", 1920, 1080, 80, 2969, 2099, 1484, 1049},
        {"a nearly square landscape page", 1920, 1080, 72, 2000, 1900, 1104, 1049},
        {"landscape on a portrait screen", 1080, 1920, 80, 2969, 2099, 1072, 758},
        {"portrait on a portrait screen: as wide as the screen", 1080, 1920, 80, 2099, 2969, 1072,
         1516},
    };
    for (const SizeCase &c : sizes) {
        SCOPED_TRACE(c.name);
        window_size_from_page(f, c.screenW, c.screenH, c.code, c.pageW, c.pageH, w, h);
        EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({c.width, c.height}));
    }
    w = 1915;
    h = 1060;
    fit_window_to_screen(f, 1920, 1080, w, h);
    EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({1912, 1049}));
    w = h = std::numeric_limits<int>::max();
    fit_window_to_screen(f, 1920, 1080, w, h);
    EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({1912, 1049}));

    // The cascade's second and third steps (XWI7, XWI8) would take the frame
    // below the screen: the window goes up to its bottom edge instead.
    struct Case {
        int code, justify, x, y;
    };
    const Case cases[] = {
        {72, 0, 632, 144}, {80, 0, 632, 144}, {73, 0, 632, 0},  {74, 0, 0, 0},
        {75, 0, 0, 144},   {76, 0, 316, 72},  {77, 0, 124, 93}, {78, 0, 244, 144},
        {79, 0, 364, 144}, {74, 5, 316, 72},  {75, 2, 632, 0},  {77, 3, 0, 0},
        {72, 4, 0, 144},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.justify);
        int x = -1, y = -1;
        window_position(f, 1920, 1080, c.code, c.justify, 1280, 905, x, y);
        EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({c.x, c.y}));
    }
    int x = -1, y = -1;
    window_position(f, 1920, 1080, 72, 0, 2000, 1200, x, y);
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({0, 0})) << "never off the left or top";
    window_position(WindowFrame{}, 1920, 1080, 72, 0, 1280, 905, x, y);
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({640, 175})) << "a popup has no frame";
    window_position(f, 1920, 1080, 79, 0, 509, 720, x, y);
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({364, 228})) << "a smaller one cascades";
}

} // namespace
} // namespace kavrix
