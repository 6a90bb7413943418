// The X11 presenter under a virtual X server: windows of the layer become X
// windows that a second X connection finds by their UTF-8 title, reads back
// and sends input to; without a usable display the same program returns at
// once.

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "screen/platform/windowing_fixture.h"
#include "screen/x11/x11_presenter.h"
#include "screen/x11/x11_peer.h"
#include "screen/x11/xvfb_server.h"

namespace kavrix::x11::test {

namespace {

using namespace windowing;

// What the test procedure saw of the person's input.
std::vector<Message> &seen()
{
    static std::vector<Message> messages;
    return messages;
}

// Keeps input messages; a right-button release ends the loop (exit code 7),
// as it ends the wait of a plot; Close and SizeMoveEnd are kept and end the
// loop too, so the window stays for the checks.
std::intptr_t input_procedure(const Message &message)
{
    switch (message.kind) {
    case MessageKind::KeyDown:
    case MessageKind::KeyUp:
    case MessageKind::Character:
    case MessageKind::ButtonDown:
    case MessageKind::MouseWheel:
    case MessageKind::Size:
    case MessageKind::Move:
        seen().push_back(message);
        return 0;
    case MessageKind::ButtonUp:
        seen().push_back(message);
        if (message.first == static_cast<int>(MouseButton::Right)) post_quit_message(7);
        return 0;
    case MessageKind::Close:
    case MessageKind::SizeMoveEnd:
        seen().push_back(message);
        post_quit_message(8);
        return 0;
    default:
        return default_procedure(message);
    }
}

// A loop that nothing ends would hang the test: this timer ends it instead,
// once the input the test sent has had the time a loaded machine needs.
void end_stuck_loop(WindowHandle, int)
{
    post_quit_message(-2);
}

int run_loop_with_watchdog()
{
    const auto limit = std::chrono::milliseconds(kavrix::test::kWaitDeadline);
    set_timer(0, 4242, static_cast<int>(limit.count()), end_stuck_loop);
    const int code = run_message_loop();
    kill_timer(0, 4242);
    return code;
}

std::vector<Message> seen_of(MessageKind kind)
{
    std::vector<Message> found;
    for (const Message &message : seen())
        if (message.kind == kind) found.push_back(message);
    return found;
}

} // namespace

class X11PresenterTest : public WithXvfbServer<windowing::test::WindowingTest> {
protected:
    void SetUp() override
    {
        WindowingTest::SetUp();
        seen().clear();
        ASSERT_TRUE(started_) << server_->problem();
        display_.emplace("DISPLAY", server_->display().c_str());
        headless_.emplace(kHeadlessVariable, nullptr);
        ASSERT_TRUE(select_presenter(true));
        peer_ = open_peer(server_->display());
        ASSERT_NE(peer_, nullptr);
    }

    void TearDown() override
    {
        WindowingTest::TearDown();
        set_presenter(nullptr);
        close_peer(peer_);
        headless_.reset();
        display_.reset();
    }

    // A visible, sizable top-level window of the input procedure.
    WindowHandle open_window(const std::string &title, int x = 40, int y = 30, int width = 200,
                             int height = 150)
    {
        if (!window_class_exists("X11Input"))
            register_window_class(WindowClass{"X11Input", input_procedure});
        WindowParams params;
        params.className = "X11Input";
        params.title = title;
        params.style = kStyleOverlapped | kStyleVisible;
        params.x = x;
        params.y = y;
        Rect frame = frame_for_client(params.style, false, width, height);
        params.width = frame.width();
        params.height = frame.height();
        return create_window(params);
    }

    std::optional<ScopedVariable> display_;
    std::optional<ScopedVariable> headless_;
    Display *peer_ = nullptr;
};


TEST_F(X11PresenterTest, WindowShowsItsUtf8TitleGeometryAndPresentedPixels)
{
    const std::string title = "KAVRIX 1 \xC3\x9C\xC3\xA4 \xE2\x80\x93 plot";
    WindowHandle window = open_window(title);
    ASSERT_NE(window, 0u);
    const Rect client = client_rect(window);
    const std::vector<std::uint32_t> picture = test_picture(client.width(), client.height());
    present_window(window, PresenterImage{picture.data(), client.width(), client.height(),
                                          client.width()});

    Window shown = find_by_title(peer_, title);
    ASSERT_NE(shown, 0u) << "no X window titled " << title;
    EXPECT_EQ(text_property(peer_, shown, "WM_NAME"), title);
    XWindowAttributes attributes{};
    XGetWindowAttributes(peer_, shown, &attributes);
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(attributes.width, client.width());
    EXPECT_EQ(attributes.height, client.height());
    const Point origin = client_to_screen(window, Point{0, 0});
    EXPECT_EQ(attributes.x, origin.x);
    EXPECT_EQ(attributes.y, origin.y);
    EXPECT_EQ(read_pixels(peer_, shown, client.width(), client.height()), picture);

    // Hidden and shown again, the window is exposed and gets its pixels back
    // once the server has mapped it again.
    watch_structure(peer_, shown);
    show_window(window, ShowCommand::Hide);
    show_window(window, ShowCommand::Show);
    ASSERT_TRUE(receives_event(peer_, shown, MapNotify, [](const XEvent &) { return true; }));
    EXPECT_TRUE(wait_until([&] {
        Message message;
        peek_message(message, false); // pumps the Expose events
        return read_pixels(peer_, shown, client.width(), client.height()) == picture;
    })) << "the exposed window does not show its pixels again";

    // A new title reaches the server.
    set_window_text(window, "KAVRIX 2");
    EXPECT_EQ(find_by_title(peer_, "KAVRIX 2"), shown);
}

// X carries positions in 16 signed bits and sizes in 16 unsigned bits: a
// window beyond gets the nearest geometry the server can give, not the low
// bits of its own (which would put it on the other side of the screen).
TEST_F(X11PresenterTest, AWindowBeyondTheRangeOfXGetsTheNearestGeometry)
{
    ASSERT_NE(open_window("far away", 40000, 30, 70000, 150), 0u);
    Window shown = find_by_title(peer_, "far away");
    ASSERT_NE(shown, 0u);
    XWindowAttributes attributes{};
    XGetWindowAttributes(peer_, shown, &attributes);
    EXPECT_EQ(std::vector<int>({attributes.x, attributes.width, attributes.height}),
              std::vector<int>({32767, 65535, 150}));
}

TEST_F(X11PresenterTest, RightButtonReleaseFromAnotherConnectionEndsTheWait)
{
    WindowHandle window = open_window("wait for the right button");
    Window shown = find_by_title(peer_, "wait for the right button");
    ASSERT_NE(shown, 0u);
    send_button(peer_, shown, Button3, false, 12, 34);
    EXPECT_EQ(run_loop_with_watchdog(), 7);
    std::vector<Message> ups = seen_of(MessageKind::ButtonUp);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].window, window);
    EXPECT_EQ(ups[0].point.x, 12);
    EXPECT_EQ(ups[0].point.y, 34);
}

TEST_F(X11PresenterTest, KeysButtonsAndTheWheelBecomeTheLayersInput)
{
    WindowHandle window = open_window("input");
    Window shown = find_by_title(peer_, "input");
    ASSERT_NE(shown, 0u);
    send_key(peer_, shown, XK_a, ShiftMask);
    send_key(peer_, shown, XK_Left, ControlMask);
    send_button(peer_, shown, Button1, true, 5, 6);
    send_button(peer_, shown, Button4, true, 5, 6);
    send_button(peer_, shown, Button3, false, 5, 6);
    EXPECT_EQ(run_loop_with_watchdog(), 7);

    std::vector<Message> keys = seen_of(MessageKind::KeyDown);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].first, 'A');
    EXPECT_EQ(keys[0].second, kModifierShift);
    EXPECT_EQ(keys[1].first, key::kLeft);
    EXPECT_EQ(keys[1].second, kModifierControl);
    std::vector<Message> characters = seen_of(MessageKind::Character);
    ASSERT_EQ(characters.size(), 1u); // from the translated letter, none for the arrow
    EXPECT_EQ(characters[0].first, 'A');
    std::vector<Message> downs = seen_of(MessageKind::ButtonDown);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].first, static_cast<int>(MouseButton::Left));
    EXPECT_EQ(downs[0].point.x, 5);
    std::vector<Message> wheel = seen_of(MessageKind::MouseWheel);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(wheel[0].first, 1);
    EXPECT_EQ(wheel[0].window, window);
}

TEST_F(X11PresenterTest, CloseBoxIsACloseRequestUnlessGreyed)
{
    WindowHandle window = open_window("close box");
    Window shown = find_by_title(peer_, "close box");
    ASSERT_NE(shown, 0u);

    set_close_enabled(window, false);
    send_close(peer_, shown);
    send_button(peer_, shown, Button3, false, 1, 1);
    EXPECT_EQ(run_loop_with_watchdog(), 7);
    EXPECT_TRUE(seen_of(MessageKind::Close).empty());

    set_close_enabled(window, true);
    send_close(peer_, shown);
    EXPECT_EQ(run_loop_with_watchdog(), 8);
    EXPECT_EQ(seen_of(MessageKind::Close).size(), 1u);
}

TEST_F(X11PresenterTest, ResizeAndMoveByTheUserGiveSizeAndMoveMessagesAndOneSizeMoveEnd)
{
    WindowHandle window = open_window("resize");
    Window shown = find_by_title(peer_, "resize");
    ASSERT_NE(shown, 0u);
    const Rect frameBefore = window_rect(window);
    const Point originBefore = client_to_screen(window, Point{0, 0});
    seen().clear(); // the Size and Move of the window's creation
    XResizeWindow(peer_, shown, 260, 180);
    XSync(peer_, False);
    XMoveResizeWindow(peer_, shown, 60, 70, 320, 240);
    XSync(peer_, False);
    EXPECT_EQ(run_loop_with_watchdog(), 8); // ended by SizeMoveEnd

    EXPECT_EQ(client_rect(window).width(), 320);
    EXPECT_EQ(client_rect(window).height(), 240);
    const Point origin = client_to_screen(window, Point{0, 0});
    EXPECT_EQ(origin.x, 60);
    EXPECT_EQ(origin.y, 70);
    // The layer's frame keeps its decorations around the moved client area.
    const Rect frameAfter = window_rect(window);
    EXPECT_EQ(frameAfter.left - frameBefore.left, 60 - originBefore.x);
    EXPECT_EQ(frameAfter.top - frameBefore.top, 70 - originBefore.y);
    std::vector<Message> sizes = seen_of(MessageKind::Size);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].point.x, 260);
    EXPECT_EQ(sizes[1].point.x, 320);
    EXPECT_EQ(sizes[1].point.y, 240);
    EXPECT_FALSE(seen_of(MessageKind::Move).empty());
    EXPECT_EQ(seen_of(MessageKind::SizeMoveEnd).size(), 1u);
}

// The server reports our own moves back a moment later; by then the layer
// may have moved the window again, and the old report must not move it back
// as if the user had.
TEST_F(X11PresenterTest, OwnMovesAreNotMistakenForTheUsers)
{
    WindowHandle window = open_window("moved twice");
    const Window shown = find_by_title(peer_, "moved twice");
    ASSERT_NE(shown, 0u);
    watch_structure(peer_, shown);
    seen().clear();
    move_window(window, 50, 60, 300, 200);
    move_window(window, 70, 80, 340, 220);
    const Rect wanted = window_rect(window);
    // The server's reports of both moves reach the library's connection as
    // the second reaches the peer. From then on the loop takes them, and
    // runs for twice the quiet time of a resize after its first look, so
    // that a report taken for the user's would show as a Size or a
    // SizeMoveEnd however slowly the machine goes.
    const Point origin = client_to_screen(window, Point{0, 0});
    const Rect client = client_rect(window);
    ASSERT_TRUE(receives_event(peer_, shown, ConfigureNotify, [&](const XEvent &event) {
        const XConfigureEvent &c = event.xconfigure;
        return c.x == origin.x && c.y == origin.y && c.width == client.width() &&
               c.height == client.height();
    })) << "the server never reported the second move";
    wait_until(
        [] {
            Message message;
            while (peek_message(message, true)) dispatch_message(message);
            return false;
        },
        std::chrono::milliseconds(500));
    const Rect now = window_rect(window);
    EXPECT_EQ(now.left, wanted.left);
    EXPECT_EQ(now.top, wanted.top);
    EXPECT_EQ(now.width(), wanted.width());
    EXPECT_EQ(now.height(), wanted.height());
    EXPECT_EQ(seen_of(MessageKind::Size).size(), 2u) << "only the layer's own two";
    EXPECT_TRUE(seen_of(MessageKind::SizeMoveEnd).empty());
}

TEST_F(X11PresenterTest, PopupsOwnersTopmostIconAndPointerReachTheServer)
{
    WindowHandle owner = open_window("owner");
    WindowParams params;
    params.className = "X11Input";
    params.title = "popup";
    params.style = kStylePopup | kStyleTopmost | kStyleVisible | kStyleBorder;
    params.owner = owner;
    params.x = 100;
    params.y = 100;
    params.width = 80;
    params.height = 40;
    ASSERT_NE(create_window(params), 0u);

    Window ownerShown = find_by_title(peer_, "owner");
    ASSERT_NE(ownerShown, 0u);
    Window popup = find_by_title(peer_, "popup");
    ASSERT_NE(popup, 0u);
    Window transientFor = 0;
    XGetTransientForHint(peer_, popup, &transientFor);
    EXPECT_EQ(transientFor, ownerShown);
    std::vector<long> state = long_property(peer_, popup, "_NET_WM_STATE");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(static_cast<Atom>(state[0]), XInternAtom(peer_, "_NET_WM_STATE_ABOVE", False));
    std::vector<long> hints = long_property(peer_, popup, "_MOTIF_WM_HINTS");
    ASSERT_EQ(hints.size(), 5u);
    EXPECT_EQ(hints[2], 0) << "a popup without caption asks for no decorations";
    EXPECT_TRUE(long_property(peer_, ownerShown, "_MOTIF_WM_HINTS").empty());

    std::vector<long> icon = long_property(peer_, ownerShown, "_NET_WM_ICON");
    ASSERT_GE(icon.size(), 2u);
    EXPECT_EQ(icon.size(), 2u + static_cast<std::size_t>(icon[0] * icon[1]));

    set_cursor_position(Point{123, 45});
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    wait_until([&] {
        XQueryPointer(peer_, DefaultRootWindow(peer_), &root, &child, &rootX, &rootY, &x, &y,
                      &mask);
        return rootX == 123;
    });
    EXPECT_EQ(rootX, 123);
    EXPECT_EQ(rootY, 45);
}

// Each plotting thread has its own connection: a window of a second thread
// gets its input in that thread's loop while the first thread has windows
// of its own.
TEST_F(X11PresenterTest, AWindowOfAnotherThreadIsServedByThatThread)
{
    open_window("first thread");
    int code = 0;
    std::thread plotter([&] {
        WindowHandle window = open_window("second thread", 300, 200);
        code = window ? run_loop_with_watchdog() : -3;
    });
    Window shown = find_by_title(peer_, "second thread");
    EXPECT_NE(shown, 0u);
    if (shown) send_button(peer_, shown, Button3, false, 3, 4);
    plotter.join();
    EXPECT_EQ(code, 7);
    EXPECT_NE(find_by_title(peer_, "first thread"), 0u);
    EXPECT_EQ(find_by_title(peer_, "second thread", true), 0u) << "closed with its thread";
}

// Xlib ends the process when the server goes away, unless told otherwise:
// here the program lives on, the headless presenter takes over and the
// waiting loop ends as it does without a display.
TEST_F(X11PresenterTest, ALostServerEndsTheWaitInsteadOfTheProgram)
{
    XvfbServer doomed;
    ASSERT_TRUE(doomed.start()) << doomed.problem();
    ScopedVariable display("DISPLAY", doomed.display().c_str());
    int code = 0;
    bool selected = false;
    bool shown = false;
    std::thread plotter([&] {
        selected = select_presenter(true);
        open_window("doomed");
        Display *peer = open_peer(doomed.display());
        shown = peer && find_by_title(peer, "doomed") != 0;
        close_peer(peer);
        doomed.stop();
        code = run_message_loop(); // no watchdog: its timer would keep the loop waiting
    });
    plotter.join();
    EXPECT_TRUE(selected);
    EXPECT_TRUE(shown);
    EXPECT_EQ(code, -1);
    EXPECT_STREQ(current_presenter().name, "headless");
}

// Without a display the headless presenter is chosen, loops are unattended
// and the same program returns at once; a plotting thread of its own opens
// (or fails to open) its own connection.
TEST_F(X11PresenterTest, WithoutAUsableDisplayTheProgramReturnsAtOnce)
{
    struct Case {
        const char *what;
        const char *display; // null: unset
        const char *headless;
    };
    const std::string server = server_->display();
    const Case cases[] = {
        {"no DISPLAY", nullptr, nullptr},
        {"a display nobody serves", ":4094", nullptr},
        {"headless forced by the environment", server.c_str(), "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScopedVariable display("DISPLAY", c.display);
        ScopedVariable headless(kHeadlessVariable, c.headless);
        bool selected = true;
        int code = 0;
        bool isUnattended = false;
        std::thread plotter([&] {
            selected = select_presenter(true);
            isUnattended = unattended();
            open_window("headless");
            code = run_message_loop();
        });
        plotter.join();
        EXPECT_FALSE(selected);
        EXPECT_TRUE(isUnattended);
        EXPECT_EQ(code, -1);
        EXPECT_STREQ(current_presenter().name, "headless");
    }
    // Windows that are not to be shown keep the program headless too.
    EXPECT_FALSE(select_presenter(false));
    EXPECT_TRUE(unattended());
}

} // namespace kavrix::x11::test
