// A screen plot under a virtual X server: kavini's window is an X window with
// the plot's title, a second X connection reads the back buffer's pixels
// from it and ends kavfin's wait with a right-button release; without a
// display the same program returns at once.

#include <algorithm>
#include <atomic>
#include <thread>

#include "screen/screen_driver.h"
#include "screen/x11/x11_presenter.h"
#include "support/kavrix_test.h"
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
            pixels.push_back(static_cast<std::uint32_t>(drawing::red_of(c) << 16 |
                                                        drawing::green_of(c) << 8 |
                                                        drawing::blue_of(c)));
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
        drawing::fill_rect(slot.slotDc, windowing::Rect{i * w / 4, i * 10, (i + 1) * w / 4, 100 + i * 20},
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
// runs: a press that comes before is not taken for the start of a drag.
std::atomic<bool> cursorLoopRuns{false};
constexpr int kCursorLoopTimer = 4243;

void note_running_cursor_loop(windowing::WindowHandle, int timerId)
{
    const ScreenState *s = kavrix::test::record()->screen.screenState;
    if (s == nullptr || s->windowTable == nullptr || s->windowTable->cursorInputMode == 0) return;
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
    cursorLoopRuns = false;
    windowing::set_timer(0, kCursorLoopTimer, 1, note_running_cursor_loop);
    std::atomic<bool> done{false};
    DragReport report;
    std::thread person(drag_rectangle, server_->display(), title, std::cref(picture),
                       slot->slotBitmap.width, slot->slotBitmap.height, std::cref(done),
                       std::ref(report));
    int corners[4] = {};
    csrrec(&corners[0], &corners[1], &corners[2], &corners[3]);
    windowing::kill_timer(0, kCursorLoopTimer);
    done = true;
    person.join();
    EXPECT_EQ(std::vector<int>(corners, corners + 4), (std::vector<int>{200, 150, 100, 80}));
    EXPECT_TRUE(report.figureSeen) << "no rubber rectangle on the display during the drag";
    EXPECT_TRUE(report.restored) << "the window does not show its picture after the drag";
    EXPECT_TRUE(back_buffer_pixels(slot->slotBitmap) == picture);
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
