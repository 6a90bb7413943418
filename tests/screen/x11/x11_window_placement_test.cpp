// Where windows land on a 1920 x 1080 X display, with openbox managing it
// and without a window manager: the X window of a plot window (CONS, XWIN,
// window's rectangle, a window the program moves after it showed), a main
// widget at its swgpos position and a centred message box lies exactly
// where the window layer put the client area, and a plot window the person
// drags by its title bar reports its new place back to the layer.

#include <functional>
#include <optional>
#include <thread>

#include "support/kavrix_test.h"

#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/platform/window_system.h"
#include "screen/screen_driver.h"
#include "screen/x11/x11_presenter.h"

// Xlib's macros (None, Bool) break the test framework's headers: the peer
// comes after them.
#include "screen/x11/fake_input.h"
#include "screen/x11/window_manager.h"
#include "screen/x11/x11_peer.h"
#include "screen/x11/xvfb_server.h"

namespace kavrix::x11::test {

namespace {

namespace ws = windowing;

// The screen of both servers, a desktop's.
constexpr int kDesktopWidth = 1920;
constexpr int kDesktopHeight = 1080;

// A rectangle on the screen: where a window's client area is or should be.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenArea &o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

std::ostream &operator<<(std::ostream &out, const ScreenArea &a)
{
    return out << a.width << " x " << a.height << " at (" << a.x << ", " << a.y << ")";
}

// The X window's area on the screen once it shows, and 0 area when it does
// not show; under a window manager it shows once framed and placed.
ScreenArea shown_area(Display *peer, Window window)
{
    ScreenArea area;
    XWindowAttributes attributes{};
    if (!wait_until([&] {
            return XGetWindowAttributes(peer, window, &attributes) &&
                   attributes.map_state == IsViewable;
        }))
        return area;
    screen_position(peer, window, area.x, area.y);
    area.width = attributes.width;
    area.height = attributes.height;
    return area;
}

// The client area of the plot's window as the window geometry placed it:
// the rectangle of the window's frame inside its edges and below its caption.
ScreenArea plot_client_area()
{
    const DeviceFields &d = kavrix::test::record()->device;
    const WindowFrame f = plot_window_frame(false);
    return ScreenArea{d.windowX + f.x, d.windowY + f.y + f.caption, d.windowWidth, d.windowHeight};
}

constexpr char kWaitingTitle[] = "KAVRIX 1 / Click MB2 to continue ...";

// The person: finds the window, notes where it shows and closes it, which
// ends the program's wait. A window that never comes is reported as not
// found, and every top-level window is closed so that the program ends.
void look_and_close(const std::string &display, const std::string &title, ScreenArea &seen)
{
    Display *peer = open_peer(display);
    if (!peer) return;
    if (const Window window = find_by_title(peer, title)) {
        seen = shown_area(peer, window);
        send_close(peer, window);
    } else {
        for (Window other : top_level_windows(peer)) send_close(peer, other);
    }
    close_peer(peer);
}

} // namespace

class X11PlacementTest : public kavrix::test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        headless_.emplace(kHeadlessVariable, nullptr);
    }
    void TearDown() override
    {
        winfin();
        kavrix::test::reset_record();
        windowing::set_presenter(nullptr);
        headless_.reset();
        display_.reset();
        TempDirTest::TearDown();
    }

    // Runs each case's program on this thread while a person looks at its
    // window, and compares where the window showed with where the program
    // put it. The program gives the place itself: from the record of the
    // plot, or from the size the window showed at.
    void expect_windows_where_placed(const std::string &display)
    {
        display_.emplace("DISPLAY", display.c_str());
        ScreenArea placed;
        const auto plot = [&](const char *device, const std::function<void()> &options) {
            return [&placed, device, options] {
                metafl(device);
                options();
                kavini();
                placed = plot_client_area();
                kavfin();
            };
        };
        const auto none = [] {};
        const ScreenArea moved{300, 100, 0, 0};
        const int edge = ws::screen_metric(ws::Metric::SizingFrameWidth);
        const int caption = ws::screen_metric(ws::Metric::CaptionHeight);
        const int border = ws::screen_metric(ws::Metric::BorderWidth);
        struct Case {
            const char *what;
            std::string title;
            std::function<void()> program;
            // The place of the client area, given the area it showed.
            std::function<ScreenArea(const ScreenArea &)> wanted;
        } const cases[] = {
            {"CONS", kWaitingTitle, plot("CONS", none), [&](const ScreenArea &) { return placed; }},
            {"XWIN", kWaitingTitle, plot("XWIN", none), [&](const ScreenArea &) { return placed; }},
            {"window(100, 50, 800, 600)", kWaitingTitle,
             plot("XWIN", [] { window(100, 50, 800, 600); }),
             [&](const ScreenArea &) {
                 return ScreenArea{100 + edge, 50 + edge + caption, 800, 600};
             }},
            {"XWIN moved by the program after it showed", kWaitingTitle,
             [&] {
                 metafl("XWIN");
                 kavini();
                 placed = plot_client_area();
                 move_shown_plot_window(display, moved.x, moved.y);
                 kavfin();
             },
             [&](const ScreenArea &) {
                 return ScreenArea{moved.x + edge, moved.y + edge + caption, placed.width,
                                   placed.height};
             }},
            // The X window of a main widget starts with its menu bar.
            {"main widget at swgpos(300, 200)", "Placed widget",
             [] {
                 swgtit("Placed widget");
                 swgopt("OK", "CLOSE"); // closing it ends wgfin, not the program
                 swgpos(300, 200);
                 const int main = wgini("VERT");
                 wglab(main, "Where does this go?");
                 wgfin();
             },
             [&](const ScreenArea &seen) {
                 return ScreenArea{300 + edge, 200 + edge + caption, seen.width, seen.height};
             }},
            // A message box is centred with its frame of a border and a caption.
            {"message box", "Placed box",
             [] {
                 swgtit("Placed box");
                 msgbox("In the middle of the screen");
             },
             [&](const ScreenArea &seen) {
                 const int frameWidth = seen.width + 2 * border;
                 const int frameHeight = seen.height + 2 * border + caption;
                 return ScreenArea{(kDesktopWidth - frameWidth) / 2 + border,
                                   (kDesktopHeight - frameHeight) / 2 + border + caption,
                                   seen.width, seen.height};
             }},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            ScreenArea seen;
            std::thread person(look_and_close, display, c.title, std::ref(seen));
            c.program();
            person.join();
            ASSERT_GT(seen.width, 0) << "the window did not show";
            EXPECT_EQ(seen, c.wanted(seen));
            EXPECT_LE(seen.y + seen.height, kDesktopHeight);
            winfin();
            kavrix::test::reset_record();
        }
    }

    // Moves the plot's window on the window layer once the display shows it,
    // and waits until the display has it somewhere else.
    static void move_shown_plot_window(const std::string &display, int x, int y)
    {
        const WindowSlot *slot = current_window_slot(kavrix::test::record());
        if (!slot) return;
        Display *peer = open_peer(display);
        if (!peer) return;
        const Window window = find_by_title(peer, ws::window_text(slot->slotWindow));
        const ScreenArea before = shown_area(peer, window);
        const ws::Rect frame = ws::window_rect(slot->slotWindow);
        ws::move_window(slot->slotWindow, x, y, frame.width(), frame.height());
        wait_until([&] {
            ScreenArea now;
            screen_position(peer, window, now.x, now.y);
            return now.x != before.x || now.y != before.y;
        });
        close_peer(peer);
    }

    std::optional<ScopedVariable> display_;
    std::optional<ScopedVariable> headless_;
};

class X11ManagedPlacementTest : public WithManagedDesktop<X11PlacementTest> {};

TEST_F(X11ManagedPlacementTest, ClientAreasLandWhereTheLayerPutsThem)
{
    ASSERT_TRUE(started_) << problem_;
    expect_windows_where_placed(server_->display());
}

// The person drags the plot window by openbox's title bar: the window
// manager moves the frame, and the layer learns where the client area is
// now, as the window callback and the next placement need it.
TEST_F(X11ManagedPlacementTest, AWindowDraggedByItsTitleBarReportsItsNewPlace)
{
    ASSERT_TRUE(started_) << problem_;
    display_.emplace("DISPLAY", server_->display().c_str());
    metafl("XWI3");
    kavini();
    const WindowSlot *slot = current_window_slot(kavrix::test::record());
    ASSERT_NE(slot, nullptr);
    Display *peer = open_peer(server_->display());
    ASSERT_NE(peer, nullptr);
    const Window window = find_by_title(peer, ws::window_text(slot->slotWindow));
    ASSERT_NE(window, 0u);
    const ScreenArea before = shown_area(peer, window);
    ASSERT_GT(before.width, 0);

    // Press in the title bar just above the client area and drag. openbox
    // takes a motion past its threshold for the start of a move and moves
    // the window with the motions after it: the pointer goes back and forth
    // by a pixel until the window follows, then to the end, where it is let
    // go.
    const int fromX = before.x + 200, fromY = before.y - 8;
    const int screen = DefaultScreen(peer);
    XTestFakeMotionEvent(peer, screen, fromX, fromY, CurrentTime);
    XTestFakeButtonEvent(peer, 1, True, CurrentTime);
    ScreenArea after;
    int wobble = 0;
    const bool following = wait_until([&] {
        XTestFakeMotionEvent(peer, screen, fromX + 30 + (++wobble & 1), fromY + 20, CurrentTime);
        XSync(peer, False);
        screen_position(peer, window, after.x, after.y);
        return after.x != before.x || after.y != before.y;
    });
    const bool atTheEnd =
        following && wait_until([&] {
            XTestFakeMotionEvent(peer, screen, fromX + 300, fromY + 200, CurrentTime);
            XSync(peer, False);
            screen_position(peer, window, after.x, after.y);
            return after.x == before.x + 300 && after.y == before.y + 200;
        });
    XTestFakeButtonEvent(peer, 1, False, CurrentTime);
    XSync(peer, False);
    ASSERT_TRUE(atTheEnd) << "openbox did not move the window; it is at (" << after.x << ", "
                          << after.y << ")";

    const ws::Rect shown = ws::frame_parts(slot->slotWindow).shown;
    ws::Point origin;
    const bool agree = wait_until([&] {
        ws::Message message;
        while (ws::peek_message(message, true)) ws::dispatch_message(message);
        origin = ws::client_to_screen(slot->slotWindow, ws::Point{shown.left, shown.top});
        screen_position(peer, window, after.x, after.y);
        return origin.x == after.x && origin.y == after.y;
    });
    EXPECT_TRUE(agree) << "the layer has the client area at (" << origin.x << ", " << origin.y
                       << "), the display at (" << after.x << ", " << after.y << ")";
    close_peer(peer);
    winmod("NONE");
    kavfin();
}

class X11UnmanagedPlacementTest : public X11PlacementTest {
protected:
    static void SetUpTestSuite()
    {
        server_ = new XvfbServer;
        started_ = server_->start(24, kDesktopWidth, kDesktopHeight);
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }

    static inline XvfbServer *server_ = nullptr;
    static inline bool started_ = false;
};

TEST_F(X11UnmanagedPlacementTest, ClientAreasLandWhereTheLayerPutsThem)
{
    ASSERT_TRUE(started_) << server_->problem();
    expect_windows_where_placed(server_->display());
}

} // namespace kavrix::x11::test
