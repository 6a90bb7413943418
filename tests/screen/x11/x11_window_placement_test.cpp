// Where windows land on a 1920 x 1080 X display, with openbox managing a
// desktop with a task bar and a dock, and without a window manager: the X
// window of a plot window (CONS, XWND, XWIN, window's rectangle, a window
// the program moves after it showed) and of a main widget at its swgpos
// position lies exactly where the window layer put the client area; plot
// windows of every device, main widgets, message boxes, the stand-alone
// dialogs and the file dialog that the layer places lie with the window
// manager's decorations in the desktop's work area (CONS and XWND as tall
// as it), also where their contents would make them taller than the area,
// a box then with its button in reach; and a plot window the person drags
// by its title bar reports its new place back to the layer.

#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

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

// What a person sees of a window: its client area, the widths of the window
// manager's decorations around it (left, right, top, bottom; none without a
// window manager) and the desktop's work area (x, y, width, height; none
// when the window manager gives none).
struct Sight {
    ScreenArea client;
    std::vector<long> decorations;
    std::vector<long> workArea;
};

// How the person ends a window's wait, given where it shows: by its close
// box unless a case says otherwise.
using Ending = std::function<void(Display *, Window, const ScreenArea &)>;

// The person: finds the window, notes where it shows and ends it, which
// ends the program's wait; `ended` tells whether that did it, or whether
// the window stayed and had to be closed by its close box. A window that
// never comes is reported as not found, and every top-level window is
// closed so that the program ends.
void look_and_close(const std::string &display, const std::string &title, Sight &seen,
                    const Ending &ending = nullptr, bool *ended = nullptr)
{
    Display *peer = open_peer(display);
    if (!peer) return;
    if (const Window window = find_by_title(peer, title)) {
        seen.client = shown_area(peer, window);
        seen.decorations = long_property(peer, window, "_NET_FRAME_EXTENTS");
        seen.workArea = desktop_work_area(peer);
        if (ending) {
            ending(peer, window, seen.client);
            const bool gone = find_by_title(peer, title, true) == 0;
            if (ended) *ended = gone;
            if (!gone) send_close(peer, window);
        } else {
            send_close(peer, window);
        }
    } else {
        for (Window other : top_level_windows(peer)) send_close(peer, other);
    }
    close_peer(peer);
}

// The widths of a window layer's frame around the client area.
struct FrameWidths {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The window with its decorations as the person sees them: the window
// manager's, or without one the layer's, which the layer placed it by.
ScreenArea framed_area(const Sight &seen, const FrameWidths &own)
{
    FrameWidths d = own;
    if (seen.decorations.size() == 4)
        d = FrameWidths{
            static_cast<int>(seen.decorations[0]), static_cast<int>(seen.decorations[2]),
            static_cast<int>(seen.decorations[1]), static_cast<int>(seen.decorations[3])};
    const ScreenArea &c = seen.client;
    return ScreenArea{c.x - d.left, c.y - d.top, c.width + d.left + d.right,
                      c.height + d.top + d.bottom};
}

// A click on the one button of a message box, in the middle of its button
// row at the bottom of the box, left of its scroll bar if it has one.
Ending clicking_the_box_button(int scrollBarWidth)
{
    return [scrollBarWidth](Display *peer, Window, const ScreenArea &client) {
        click_at(peer, client.x + (client.width - scrollBarWidth) / 2,
                 client.y + client.height - 12 - 12);
    };
}

// A text of many lines, joined by the item separator of the widgets.
std::string many_lines(int count, const char *separator)
{
    std::string text = "Line 1";
    for (int i = 2; i <= count; ++i) text += separator + ("Line " + std::to_string(i));
    return text;
}

ScreenArea work_area_seen(const Sight &seen)
{
    if (seen.workArea.size() != 4) return ScreenArea{0, 0, kDesktopWidth, kDesktopHeight};
    return ScreenArea{static_cast<int>(seen.workArea[0]), static_cast<int>(seen.workArea[1]),
                      static_cast<int>(seen.workArea[2]), static_cast<int>(seen.workArea[3])};
}

// How a window placed by the layer lies in the work area.
enum class Fit {
    Given,   // where the program put it: not the layer's choice
    Inside,  // within the work area
    Filling, // as tall as the work area, at its right edge (a landscape page)
    Centred, // in the middle of the work area, to a pixel
};

void expect_fit(Fit fit, const ScreenArea &frame, const ScreenArea &area)
{
    if (fit == Fit::Given) return;
    const int left = frame.x - area.x, top = frame.y - area.y;
    const int right = area.x + area.width - (frame.x + frame.width);
    const int bottom = area.y + area.height - (frame.y + frame.height);
    EXPECT_TRUE(left >= 0 && top >= 0 && right >= 0 && bottom >= 0)
        << "the window with its frame, " << frame << ", is not inside the work area, " << area;
    if (fit == Fit::Filling) {
        EXPECT_EQ(std::vector<int>({top, right, bottom}), std::vector<int>({0, 0, 0}))
            << frame << " does not fill the height of " << area;
    }
    if (fit == Fit::Centred) {
        EXPECT_TRUE(std::abs(left - right) <= 1 && std::abs(top - bottom) <= 1)
            << frame << " is not centred in " << area;
    }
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
    // plot, or from the size the window showed at. A window the layer
    // places lies with its decorations in the desktop's work area.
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
        const auto where_placed = [&](const ScreenArea &) { return placed; };
        const auto where_shown = [](const ScreenArea &seen) { return seen; };
        const ScreenArea moved{300, 100, 0, 0};
        const int edge = ws::screen_metric(ws::Metric::SizingFrameWidth);
        const int caption = ws::screen_metric(ws::Metric::CaptionHeight);
        const int border = ws::screen_metric(ws::Metric::BorderWidth);
        const FrameWidths sizable{edge, edge + caption, edge, edge};
        const FrameWidths fixed{border, border + caption, border, border};
        const int scrollBar = ws::screen_metric(ws::Metric::VerticalScrollWidth);
        struct Case {
            std::string what;
            std::string title;
            std::function<void()> program;
            // The place of the client area, given the area it showed.
            std::function<ScreenArea(const ScreenArea &)> wanted;
            Fit fit;
            FrameWidths frame; // the layer's decorations of the window
            Ending ending = nullptr;
        };
        std::vector<Case> cases = {
            {"CONS", kWaitingTitle, plot("CONS", none), where_placed, Fit::Filling, sizable},
            {"XWND", kWaitingTitle, plot("XWND", none), where_placed, Fit::Filling, sizable},
            {"XWIN", kWaitingTitle, plot("XWIN", none), where_placed, Fit::Inside, sizable},
            {"window(100, 50, 800, 600)", kWaitingTitle,
             plot("XWIN", [] { window(100, 50, 800, 600); }),
             [&](const ScreenArea &) {
                 return ScreenArea{100 + edge, 50 + edge + caption, 800, 600};
             },
             Fit::Given, sizable},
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
             },
             Fit::Given, sizable},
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
             },
             Fit::Given, sizable},
            {"main widget at its own place", "Unplaced widget",
             [] {
                 swgtit("Unplaced widget");
                 swgopt("OK", "CLOSE");
                 const int main = wgini("VERT");
                 wglab(main, "At the top left of the desktop");
                 wgfin();
             },
             where_shown, Fit::Inside, sizable},
            {"centred main widget", "Centred widget",
             [] {
                 swgtit("Centred widget");
                 swgopt("OK", "CLOSE");
                 swgopt("CENT", "POSI");
                 const int main = wgini("VERT");
                 wglab(main, "In the middle of the desktop");
                 wgfin();
             },
             where_shown, Fit::Centred, sizable},
            {"message box", "Placed box",
             [] {
                 swgtit("Placed box");
                 msgbox("In the middle of the screen");
             },
             where_shown, Fit::Centred, fixed},
            // Its close box cancels the dialog.
            {"dwgtxt", "Placed dialog",
             [] {
                 swgtit("Placed dialog");
                 std::free(dwgtxt("Your name:", "Bob"));
             },
             where_shown, Fit::Centred, sizable},
            // Boxes and dialogs of more lines than the work area holds:
            // the box as tall as the area, its OK button in view.
            {"msgbox of 120 lines", "Tall box",
             [] {
                 swgtit("Tall box");
                 msgbox(many_lines(120, "|").c_str());
             },
             where_shown, Fit::Centred, fixed, clicking_the_box_button(scrollBar)},
            {"dwgmsg of 120 lines", "Tall message",
             [] {
                 swgtit("Tall message");
                 dwgmsg(many_lines(120, "|").c_str());
             },
             where_shown, Fit::Centred, fixed, clicking_the_box_button(scrollBar)},
            {"dwglis with a label of 120 lines", "Tall list",
             [] {
                 swgtit("Tall list");
                 dwglis(many_lines(120, "|").c_str(), "a|b|c", 1);
             },
             where_shown, Fit::Centred, sizable},
            {"dwgtxt with a label of 120 lines", "Tall question",
             [] {
                 swgtit("Tall question");
                 std::free(dwgtxt(many_lines(120, "|").c_str(), "Bob"));
             },
             where_shown, Fit::Centred, sizable},
            {"dwgfil", "Placed file dialog",
             [] { std::free(dwgfil("Placed file dialog", "a.txt", "*.txt")); }, where_shown,
             Fit::Centred, fixed},
            {"main widget of 60 labels", "Tall widget",
             [] {
                 swgtit("Tall widget");
                 swgopt("OK", "CLOSE");
                 const int main = wgini("VERT");
                 for (int i = 1; i <= 60; ++i) wglab(main, ("Label " + std::to_string(i)).c_str());
                 wgfin();
             },
             where_shown, Fit::Inside, sizable},
            {"centred main widget of 60 labels", "Tall centred widget",
             [] {
                 swgtit("Tall centred widget");
                 swgopt("OK", "CLOSE");
                 swgopt("CENT", "POSI");
                 const int main = wgini("VERT");
                 for (int i = 1; i <= 60; ++i) wglab(main, ("Label " + std::to_string(i)).c_str());
                 wgfin();
             },
             where_shown, Fit::Centred, sizable},
        };
        // Window 8 beside the plot's takes the cascade's last step too; the
        // person ends the plot's wait on its main window.
        cases.push_back(Case{"opnwin(8)", "KAVRIX 8",
                             [] {
                                 metafl("XWIN");
                                 kavini();
                                 opnwin(8);
                                 kavfin();
                             },
                             where_shown, Fit::Inside, sizable,
                             [](Display *peer, Window, const ScreenArea &) {
                                 send_close(peer, find_by_title(peer, kWaitingTitle));
                             }});
        // Every corner and step of the cascade.
        for (int k = 1; k <= 8; ++k) {
            const std::string device = "XWI" + std::to_string(k);
            const std::string title =
                "KAVRIX " + std::to_string(k) + " / Click MB2 to continue ...";
            cases.push_back(Case{device, title, plot(kDevices[k - 1], none), where_placed,
                                 Fit::Inside, sizable});
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            Sight seen;
            bool ended = false;
            std::thread person([&] { look_and_close(display, c.title, seen, c.ending, &ended); });
            c.program();
            person.join();
            ASSERT_GT(seen.client.width, 0) << "the window did not show";
            EXPECT_EQ(seen.client, c.wanted(seen.client));
            EXPECT_LE(seen.client.y + seen.client.height, kDesktopHeight);
            expect_fit(c.fit, framed_area(seen, c.frame), work_area_seen(seen));
            if (c.ending) {
                EXPECT_TRUE(ended) << "its button did not end it";
            }
            winfin();
            kavrix::test::reset_record();
        }
    }

    static constexpr const char *kDevices[] = {"XWI1", "XWI2", "XWI3", "XWI4",
                                               "XWI5", "XWI6", "XWI7", "XWI8"};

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

// The desktop has a task bar along the bottom and a dock on the left, which
// the window manager leaves out of the work area.
class X11ManagedPlacementTest : public WithManagedDesktop<X11PlacementTest> {
protected:
    static constexpr int kTaskBarHeight = 30;
    static constexpr int kDockWidth = 48;

    static void SetUpTestSuite()
    {
        WithManagedDesktop::SetUpTestSuite();
        if (!started_) return;
        docks_ = new DesktopDocks;
        const std::string display = server_->display();
        started_ = docks_->add(display, DesktopDocks::Edge::Bottom, kTaskBarHeight, kDesktopWidth,
                               kDesktopHeight) &&
                   docks_->add(display, DesktopDocks::Edge::Left, kDockWidth, kDesktopWidth,
                               kDesktopHeight) &&
                   docks_->leave_work_area(kDockWidth, 0, kDesktopWidth - kDockWidth,
                                           kDesktopHeight - kTaskBarHeight);
        if (!started_) problem_ = "the docks did not shrink the work area";
    }
    static void TearDownTestSuite()
    {
        delete docks_;
        docks_ = nullptr;
        WithManagedDesktop::TearDownTestSuite();
    }

    static inline DesktopDocks *docks_ = nullptr;
};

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

namespace {

// A window manager in name only: its check window and the root's
// properties say it runs, gives work areas per desktop and tells its
// decorations on request, but nobody answers a request. The properties go
// with it.
class SilentWindowManager {
public:
    SilentWindowManager(const std::string &display, const std::vector<long> &workAreas,
                        long currentDesktop)
        : peer_(open_peer(display))
    {
        if (!peer_) return;
        const Window root = DefaultRootWindow(peer_);
        const Window check = XCreateSimpleWindow(peer_, root, 0, 0, 1, 1, 0, 0, 0);
        set(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, {static_cast<long>(check)});
        set(check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, {static_cast<long>(check)});
        set(root, "_NET_SUPPORTED", XA_ATOM,
            {static_cast<long>(XInternAtom(peer_, "_NET_WORKAREA", False)),
             static_cast<long>(XInternAtom(peer_, "_NET_FRAME_EXTENTS", False)),
             static_cast<long>(XInternAtom(peer_, "_NET_REQUEST_FRAME_EXTENTS", False))});
        set(root, "_NET_WORKAREA", XA_CARDINAL, workAreas);
        set(root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, {currentDesktop});
        XSync(peer_, False);
    }
    ~SilentWindowManager()
    {
        if (!peer_) return;
        for (const char *name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_WORKAREA",
                                 "_NET_CURRENT_DESKTOP"})
            XDeleteProperty(peer_, DefaultRootWindow(peer_), XInternAtom(peer_, name, False));
        close_peer(peer_);
    }
    SilentWindowManager(const SilentWindowManager &) = delete;
    SilentWindowManager &operator=(const SilentWindowManager &) = delete;

    bool running() const { return peer_ != nullptr; }

private:
    void set(Window window, const char *name, Atom type, const std::vector<long> &values)
    {
        XChangeProperty(peer_, window, XInternAtom(peer_, name, False), type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(values.data()),
                        static_cast<int>(values.size()));
    }

    Display *peer_ = nullptr;
};

} // namespace

// The work area of the current desktop, the second, leaves a strip at the
// top and the bottom; the window manager never tells its decorations, so
// after a while the layer takes them for its own caption and edges. The
// last step of the cascade and a box of many lines keep to it as well.
TEST_F(X11UnmanagedPlacementTest, WindowsKeepToAWorkAreaWhoseManagerDoesNotTellItsDecorations)
{
    ASSERT_TRUE(started_) << server_->problem();
    const SilentWindowManager manager(
        server_->display(), {0, 0, kDesktopWidth, kDesktopHeight, 0, 40, kDesktopWidth, 1000}, 1);
    ASSERT_TRUE(manager.running());
    display_.emplace("DISPLAY", server_->display().c_str());
    const int edge = ws::screen_metric(ws::Metric::SizingFrameWidth);
    const int caption = ws::screen_metric(ws::Metric::CaptionHeight);
    const int border = ws::screen_metric(ws::Metric::BorderWidth);
    const FrameWidths own{edge, edge + caption, edge, edge};
    const auto plot = [](const char *device) {
        return [device] {
            metafl(device);
            kavini();
            kavfin();
        };
    };
    const struct {
        const char *what;
        std::string title;
        std::function<void()> program;
        Fit fit;
        FrameWidths frame;
        Ending ending;
    } cases[] = {
        {"CONS", kWaitingTitle, plot("CONS"), Fit::Filling, own, nullptr},
        {"XWIN", kWaitingTitle, plot("XWIN"), Fit::Inside, own, nullptr},
        {"XWI8", "KAVRIX 8 / Click MB2 to continue ...", plot("XWI8"), Fit::Inside, own, nullptr},
        {"msgbox of 120 lines", "Tall box",
         [] {
             swgtit("Tall box");
             msgbox(many_lines(120, "|").c_str());
         },
         Fit::Centred, FrameWidths{border, border + caption, border, border},
         clicking_the_box_button(ws::screen_metric(ws::Metric::VerticalScrollWidth))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Sight seen;
        bool ended = false;
        std::thread person(
            [&] { look_and_close(server_->display(), c.title, seen, c.ending, &ended); });
        c.program();
        person.join();
        ASSERT_GT(seen.client.width, 0) << "the window did not show";
        EXPECT_EQ(work_area_seen(seen), (ScreenArea{0, 40, kDesktopWidth, 1000}));
        expect_fit(c.fit, framed_area(seen, c.frame), work_area_seen(seen));
        if (c.ending) {
            EXPECT_TRUE(ended) << "its button did not end it";
        }
        winfin();
        kavrix::test::reset_record();
    }
}

} // namespace kavrix::x11::test
