// A screen plot under a virtual X server: kavini's window is an X window with
// the plot's title, a second X connection reads the back buffer's pixels
// from it, moves the pointer and ends kavfin's wait with a right-button
// release; the screen's size and depth are the display's before any plot,
// and a window without back buffer shows what each routine draws as it
// returns. Without a display the same program returns at once.

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "screen/screen_driver.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"
#include "screen/x11/x11_presenter.h"
#include "support/kavrix_test.h"

// Xlib's macros (None, Bool) break the test framework's headers: the peer
// comes after them.
#include "screen/x11/x11_peer.h"
#include "screen/x11/xvfb_server.h"

namespace kavrix::x11::test {

namespace {

// The back buffer as 0xRRGGBB, as the window should show it.
std::vector<std::uint32_t> back_buffer_pixels(const drawing::Surface &buffer)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < buffer.height; ++y)
        for (int x = 0; x < buffer.width; ++x) {
            const drawing::Colour c = drawing::surface_pixel(buffer, x, y);
            pixels.push_back(static_cast<std::uint32_t>(
                drawing::red_of(c) << 16 | drawing::green_of(c) << 8 | drawing::blue_of(c)));
        }
    return pixels;
}

// The back buffer's 5-6-5 words, as a 16-bit window holds its pixels.
std::vector<std::uint32_t> back_buffer_words(const drawing::Surface &buffer)
{
    std::vector<std::uint32_t> words;
    for (int y = 0; y < buffer.height; ++y)
        for (int x = 0; x < buffer.width; ++x) {
            const std::uint8_t *p =
                buffer.bits.data() + static_cast<std::size_t>(y) * buffer.rowBytes + 2 * x;
            words.push_back(static_cast<std::uint32_t>(p[0] | p[1] << 8));
        }
    return words;
}

// Bars of colour in the back buffer, so that a shifted or mirrored copy shows.
void paint_bars(WindowSlot &slot)
{
    const drawing::Colour colours[] = {drawing::rgb(200, 30, 40), drawing::rgb(20, 180, 60),
                                       drawing::rgb(30, 60, 220), drawing::rgb(250, 250, 0)};
    const int w = slot.slotBitmap.width;
    for (int i = 0; i < 4; ++i)
        drawing::fill_rect(slot.slotDc,
                           windowing::Rect{i * w / 4, i * 10, (i + 1) * w / 4, 100 + i * 20},
                           drawing::Brush{drawing::BrushStyle::Solid, colours[i], nullptr});
}

// What the person at the second connection found during the wait.
struct PeerReport {
    bool found = false;
    std::vector<std::uint32_t> pixels;
};

// Looks for the waiting plot window, reads it and releases the right button
// over it; when the window is not found every top-level window gets the
// release, so that a failing test does not wait for ever.
void play_person(const std::string &display, int width, int height, PeerReport &report)
{
    Display *peer = open_peer(display);
    if (!peer) return;
    Window window = find_by_title(peer, "KAVRIX 1 / Click MB2 to continue ...");
    report.found = window != 0;
    if (window) {
        report.pixels = read_pixels(peer, window, width, height);
        send_button(peer, window, Button3, false, 10, 10);
    } else {
        for (Window other : top_level_windows(peer)) send_button(peer, other, Button3, false, 1, 1);
    }
    close_peer(peer);
}

// What the person dragging a rubber rectangle saw.
struct DragReport {
    bool figureSeen = false;
    bool restored = false;
};

// Set by a timer of the plotting thread once the cursor loop of csrrec
// runs: a press that comes before is not taken for the start of a drag. The
// cursor shape the loop showed by then is kept.
std::atomic<bool> cursorLoopRuns{false};
windowing::CursorShape shapeOfRunningLoop = windowing::CursorShape::Arrow;
constexpr int kCursorLoopTimer = 4243;

void note_running_cursor_loop(windowing::WindowHandle, int timerId)
{
    const ScreenState *s = kavrix::test::record()->screen.screenState;
    if (s == nullptr || s->windowTable == nullptr || s->windowTable->cursorInputMode == 0) return;
    shapeOfRunningLoop = windowing::cursor_shape();
    cursorLoopRuns = true;
    windowing::kill_timer(0, timerId);
}

// Drags with the left button from (200, 150) to (100, 80) once the plot's
// cursor loop runs and the window shows its picture, and looks for the
// figure in between. When the window is not found the drag goes to the
// first top-level window, and when no figure showed the drag is made once
// more, so that a failing test ends instead of waiting for ever.
void drag_rectangle(const std::string &display, const std::string &title,
                    const std::vector<std::uint32_t> &picture, int width, int height,
                    const std::atomic<bool> &done, DragReport &report)
{
    Display *peer = open_peer(display);
    if (!peer) return;
    Window window = find_by_title(peer, title);
    if (window == 0) {
        const std::vector<Window> windows = top_level_windows(peer);
        window = windows.empty() ? 0 : windows.front();
    }
    wait_until([&] { return cursorLoopRuns.load() || done.load(); });
    if (window != 0 && cursorLoopRuns && shows_picture(peer, window, picture, width, height)) {
        send_button(peer, window, Button1, true, 200, 150);
        send_motion(peer, window, 100, 80, Button1Mask);
        report.figureSeen = wait_until([&] {
            const std::vector<std::uint32_t> shown = read_pixels(peer, window, width, height);
            return !shown.empty() && shown != picture;
        });
        send_button(peer, window, Button1, false, 100, 80);
        report.restored = shows_picture(peer, window, picture, width, height);
    }
    if (window != 0 && !report.figureSeen && !done) {
        send_button(peer, window, Button1, true, 200, 150);
        send_button(peer, window, Button1, false, 100, 80);
    }
    close_peer(peer);
}

// Runs csrrec on the plot while a person drags a rubber rectangle on the
// display; corners receives what csrrec gives.
DragReport drag_during_csrrec(const std::string &display, const std::string &title,
                              const std::vector<std::uint32_t> &picture, int width, int height,
                              int corners[4])
{
    cursorLoopRuns = false;
    windowing::set_timer(0, kCursorLoopTimer, 1, note_running_cursor_loop);
    std::atomic<bool> done{false};
    DragReport report;
    std::thread person(drag_rectangle, display, title, std::cref(picture), width, height,
                       std::cref(done), std::ref(report));
    csrrec(&corners[0], &corners[1], &corners[2], &corners[3]);
    windowing::kill_timer(0, kCursorLoopTimer);
    done = true;
    person.join();
    return report;
}

} // namespace

class X11PlotWindowTest : public WithXvfbServer<kavrix::test::TempDirTest> {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(started_) << server_->problem();
        headless_.emplace(kHeadlessVariable, nullptr);
    }
    void TearDown() override
    {
        display_.reset();
        winfin();
        windowing::set_presenter(nullptr);
        headless_.reset();
        TempDirTest::TearDown();
    }
    void open_plot()
    {
        metafl("XWIN");
        kavini();
        kavrix::test::record()->kernel.protocolMode = 0;
    }
    // The plot on the server's display with bars in its window's back
    // buffer; null when it opened no window.
    WindowSlot *open_painted_plot()
    {
        display_.emplace("DISPLAY", server_->display().c_str());
        open_plot();
        WindowSlot *slot = current_window_slot(kavrix::test::record());
        if (slot) paint_bars(*slot);
        return slot;
    }

    std::optional<ScopedVariable> display_;
    std::optional<ScopedVariable> headless_;
};

TEST_F(X11PlotWindowTest, PersonAtTheDisplaySeesTheBackBufferAndEndsTheWait)
{
    WindowSlot *slot = open_painted_plot();
    ASSERT_NE(slot, nullptr);
    GlobalRecord *ctx = kavrix::test::record();
    const std::vector<std::uint32_t> expected = back_buffer_pixels(slot->slotBitmap);
    const int width = slot->slotBitmap.width;
    const int height = slot->slotBitmap.height;

    PeerReport report;
    std::thread person(play_person, server_->display(), width, height, std::ref(report));
    kavfin();
    person.join();
    EXPECT_EQ(ctx->kernel.level, 0);
    EXPECT_TRUE(report.found) << "no X window with the waiting plot's title";
    EXPECT_TRUE(report.pixels == expected) << "the window does not show the back buffer";
}

TEST_F(X11PlotWindowTest, ARubberRectangleShowsOnTheDisplayAndLeavesThePicture)
{
    WindowSlot *slot = open_painted_plot();
    ASSERT_NE(slot, nullptr);
    sendbf();
    const std::vector<std::uint32_t> picture = back_buffer_pixels(slot->slotBitmap);
    const std::string title = windowing::window_text(slot->slotWindow);

    csruni("PIXE");
    int corners[4] = {};
    const DragReport report =
        drag_during_csrrec(server_->display(), title, picture, slot->slotBitmap.width,
                           slot->slotBitmap.height, corners);
    EXPECT_EQ(std::vector<int>(corners, corners + 4), (std::vector<int>{200, 150, 100, 80}));
    EXPECT_TRUE(report.figureSeen) << "no rubber rectangle on the display during the drag";
    EXPECT_TRUE(report.restored) << "the window does not show its picture after the drag";
    EXPECT_TRUE(back_buffer_pixels(slot->slotBitmap) == picture);
    winmod("NONE");
    kavfin();
}

// A person who holds the pointer grabbed and moves it into a plot window: the
// server tells the library nothing of the move (the grab takes its events),
// so only asking the server tells where the pointer is.
class GrabbedPointer {
public:
    GrabbedPointer(const std::string &display, const std::string &title,
                   const std::vector<std::uint32_t> &picture, int width, int height)
        : peer_(open_peer(display))
    {
        if (!peer_) return;
        window_ = find_by_title(peer_, title);
        if (window_ == 0 || !shows_picture(peer_, window_, picture, width, height)) return;
        grabbed_ = XGrabPointer(peer_, DefaultRootWindow(peer_), False, PointerMotionMask,
                                GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime) == GrabSuccess;
    }
    ~GrabbedPointer()
    {
        if (grabbed_) XUngrabPointer(peer_, CurrentTime);
        close_peer(peer_);
    }
    GrabbedPointer(const GrabbedPointer &) = delete;
    GrabbedPointer &operator=(const GrabbedPointer &) = delete;

    bool ready() const { return grabbed_; }
    // Moves the pointer to (x, y) of the window; the server has done so on return.
    void move_to(int x, int y)
    {
        XWarpPointer(peer_, 0, window_, 0, 0, 0, 0, x, y);
        XSync(peer_, False);
    }

private:
    Display *peer_ = nullptr;
    Window window_ = 0;
    bool grabbed_ = false;
};

// csrpos in GET mode returns at once where the person put the pointer, as
// the server knows it, however little input the library took meanwhile, and
// the key typed last.
TEST_F(X11PlotWindowTest, CsrposInGetModeReturnsWhereThePointerIs)
{
    WindowSlot *slot = open_painted_plot();
    ASSERT_NE(slot, nullptr);
    sendbf();
    // The window layer last knew the pointer elsewhere.
    windowing::report_pointer(windowing::Point{0, 0});
    GrabbedPointer person(server_->display(), windowing::window_text(slot->slotWindow),
                          back_buffer_pixels(slot->slotBitmap), slot->slotBitmap.width,
                          slot->slotBitmap.height);
    ASSERT_TRUE(person.ready());
    csruni("PIXE");
    csrmod("GET", "POS");
    for (const windowing::Point p : {windowing::Point{200, 200}, windowing::Point{50, 50}}) {
        person.move_to(p.x, p.y);
        int x = -1, y = -1;
        EXPECT_EQ(csrpos(&x, &y), 0) << "no key came";
        EXPECT_EQ(x, p.x);
        EXPECT_EQ(y, p.y);
    }
    // A key typed meanwhile is the last key, once: the next call has none.
    Display *keys = open_peer(server_->display());
    ASSERT_NE(keys, nullptr);
    send_key(keys, find_by_title(keys, windowing::window_text(slot->slotWindow)), XK_a, 0);
    close_peer(keys);
    int x = -1, y = -1;
    EXPECT_TRUE(wait_until([&] { return csrpos(&x, &y) == 'a'; }));
    EXPECT_EQ(csrpos(&x, &y), 0);
    winmod("NONE");
    kavfin();
}

// A rubber rectangle's loop shows the input cursor from its start when the
// pointer is inside the picture, before the pointer moves.
TEST_F(X11PlotWindowTest, TheInputCursorShowsAtOnceWhenThePointerIsInsideThePicture)
{
    WindowSlot *slot = open_painted_plot();
    ASSERT_NE(slot, nullptr);
    sendbf();
    const std::vector<std::uint32_t> picture = back_buffer_pixels(slot->slotBitmap);
    const std::string title = windowing::window_text(slot->slotWindow);
    windowing::report_pointer(windowing::Point{0, 0});
    {
        GrabbedPointer person(server_->display(), title, picture, slot->slotBitmap.width,
                              slot->slotBitmap.height);
        ASSERT_TRUE(person.ready());
        person.move_to(120, 90);
        windowing::set_cursor_shape(windowing::CursorShape::Arrow);
        csrtyp("CROS");
        csruni("PIXE");
        shapeOfRunningLoop = windowing::CursorShape::Arrow;
        int corners[4] = {};
        drag_during_csrrec(server_->display(), title, picture, slot->slotBitmap.width,
                           slot->slotBitmap.height, corners);
    }
    EXPECT_EQ(shapeOfRunningLoop, windowing::CursorShape::Cross);
    winmod("NONE");
    kavfin();
}

// Before any screen plot getscr and getbpp give the screen of the display a
// plot would open on (the server's 640 x 480 at 24 bits), and a main widget
// made to cover the screen covers that one; with headless output forced the
// window layer's screen stands in.
TEST_F(X11PlotWindowTest, TheScreenIsTheDisplaysBeforeTheFirstPlot)
{
    display_.emplace("DISPLAY", server_->display().c_str());
    int width = 0, height = 0;
    {
        ScopedVariable headless(kHeadlessVariable, "1");
        getscr(&width, &height);
        EXPECT_EQ(width, windowing::kHeadlessScreenWidth);
        EXPECT_EQ(height, windowing::kHeadlessScreenHeight);
    }
    getscr(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(getbpp(), 24);

    swgopt("FULL", "MAIN");
    ASSERT_GT(wgini("VERT"), 0);
    const WidgetState &s = *kavrix::test::record()->screen.widgetState;
    const windowing::Rect frame = windowing::screen_rect(s.mainClientWindow);
    EXPECT_EQ(frame.width(), 640);
    EXPECT_EQ(frame.height(), 480);
    windowing::post_message(
        windowing::Message{s.mainClientWindow, windowing::MessageKind::Command, kMenuOkId, 0});
    wgfin();

    // A plot of hidden windows is on the window layer's screen; before and
    // after it, and in the next plot on the display, the display answers.
    x11mod("PIXM");
    open_plot();
    getscr(&width, &height);
    EXPECT_EQ(width, windowing::kHeadlessScreenWidth);
    winmod("NONE");
    kavfin();
    getscr(&width, &height);
    EXPECT_EQ(std::vector<int>({width, height}), std::vector<int>({640, 480}));
    x11mod("STOR");
    open_plot();
    getscr(&width, &height);
    EXPECT_EQ(std::vector<int>({width, height}), std::vector<int>({640, 480}));
    winmod("NONE");
    kavfin();
}

// Without back buffer (x11mod NOST) what a routine draws is on the display
// when the routine returns: a line, a filled rectangle and text in a bitmap
// font each show at once, sent as the part they drew (a square another client
// drew in a corner of the window stays), and pixels written in image mode
// show when imgfin ends it.
TEST_F(X11PlotWindowTest, WithoutABackBufferWhatARoutineDrawsShowsWhenItReturns)
{
    display_.emplace("DISPLAY", server_->display().c_str());
    x11mod("NOST");
    open_plot();
    const WindowSlot *slot = current_window_slot(kavrix::test::record());
    ASSERT_NE(slot, nullptr);
    sendbf();
    const drawing::Surface &buffer = slot->slotBitmap;
    const int w = buffer.width, h = buffer.height;
    Display *peer = open_peer(server_->display());
    ASSERT_NE(peer, nullptr);
    const Window shown = find_by_title(peer, windowing::window_text(slot->slotWindow));
    ASSERT_NE(shown, 0u);
    ASSERT_TRUE(shows_picture(peer, shown, back_buffer_pixels(buffer), w, h));
    constexpr std::uint32_t kMark = 0x123456;
    fill_rectangle(peer, shown, w - 12, h - 12, 12, 12, kMark);

    struct Step {
        const char *what;
        std::function<void()> draw;
    } const steps[] = {
        {"a line",
         [] {
             color("RED");
             line(100, 100, 1500, 900);
         }},
        {"a filled rectangle", [] { recfll(300, 1200, 400, 300, 50); }},
        {"text in a bitmap font",
         [] {
             bmpfnt("SIMPLEX");
             messag("Kavrix", 200, 400);
         }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        const std::vector<std::uint32_t> before = back_buffer_pixels(buffer);
        step.draw();
        const std::vector<std::uint32_t> drawn = back_buffer_pixels(buffer);
        EXPECT_NE(drawn, before) << "nothing was drawn";
        EXPECT_TRUE(wait_until([&] {
            const AroundRectangle found =
                compare_around(peer, shown, drawn, w, h, w - 12, h - 12, w, h, kMark);
            return found.kept == 12 * 12 && found.differing == 0;
        })) << "the display does not show what was drawn, or more than its part";
    }

    imgini();
    for (int x = 20; x < 60; ++x) wpixel(x, 250, 0x01FF8000);
    imgfin();
    EXPECT_TRUE(shows_picture(peer, shown, back_buffer_pixels(buffer), w, h));
    close_peer(peer);
    winmod("NONE");
    kavfin();
}

// The same plot on a display of 16 bits per pixel.
class X11SixteenBitPlotWindowTest : public X11PlotWindowTest {
protected:
    static void SetUpTestSuite() { start_server(16); }
};

// The screen record takes the display's depth, the back buffer holds 16-bit
// words, and the window on the display holds exactly those words: the bars,
// and ramps of every step of red, green and blue written in image mode.
TEST_F(X11SixteenBitPlotWindowTest, TheWindowShowsTheWordsOfTheBackBuffer)
{
    // The display's depth is known before the plot, too.
    display_.emplace("DISPLAY", server_->display().c_str());
    EXPECT_EQ(getbpp(), 16);
    WindowSlot *slot = open_painted_plot();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(getbpp(), 16);
    ASSERT_EQ(slot->slotBitmap.bitsPerPixel, 16);
    std::vector<std::uint8_t> ramp(3 * 256);
    imgini();
    imgmod("RGB");
    for (int channel = 0; channel < 3; ++channel) {
        std::fill(ramp.begin(), ramp.end(), std::uint8_t{0});
        for (int i = 0; i < 256; ++i) ramp[3 * i + channel] = static_cast<std::uint8_t>(i);
        wpxrow(ramp.data(), 10, 200 + channel, 256);
    }
    imgfin();
    const std::vector<std::uint32_t> expected = back_buffer_words(slot->slotBitmap);

    PeerReport report;
    std::thread person(play_person, server_->display(), slot->slotBitmap.width,
                       slot->slotBitmap.height, std::ref(report));
    kavfin();
    person.join();
    EXPECT_TRUE(report.found) << "no X window with the waiting plot's title";
    EXPECT_TRUE(report.pixels == expected) << "the window does not hold the back buffer's words";
}

// No display, a batch job's setting or pixmaps-only output: nothing is shown
// and the same plot returns at once, although a server would be there.
TEST_F(X11PlotWindowTest, WithoutADisplayTheSamePlotReturnsAtOnce)
{
    struct Case {
        const char *what;
        bool display;
        const char *headless;
        const char *store;
    };
    const Case cases[] = {
        {"no DISPLAY", false, nullptr, "STOR"},
        {"headless forced", true, "1", "STOR"},
        {"pixmaps only", true, nullptr, "PIXM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScopedVariable display("DISPLAY", c.display ? server_->display().c_str() : nullptr);
        ScopedVariable headless(kHeadlessVariable, c.headless);
        x11mod(c.store);
        open_plot();
        EXPECT_STREQ(windowing::current_presenter().name, "headless");
        kavfin();
        EXPECT_EQ(kavrix::test::record()->kernel.level, 0);
        x11mod("STOR");
    }
}

} // namespace kavrix::x11::test
