// Controls on a virtual X server: a window with a menu bar, an edit field, a
// list and a button is answered as a person would, through X events sent by
// a second connection (clicks, typing, a menu chosen with the keys), and the
// X window shows the same picture the layer composes, menu bar included.

#include <algorithm>
#include <optional>

#include "screen/controls/controls_fixture.h"
#include "screen/x11/x11_peer.h"
#include "screen/x11/x11_presenter.h"
#include "screen/x11/xvfb_server.h"

namespace kavrix::x11::test {
using windowing::WindowHandle;

namespace {

namespace ws = windowing;
using controls::test::notices;

// Dispatches what arrives until the condition holds (or the deadline of a
// wait passes): each step of a person waits for the program to have taken
// the last one.
bool dispatch_until(const std::function<bool()> &done)
{
    return wait_until([&] {
        ws::Message message;
        while (ws::peek_message(message, true)) {
            ws::translate_message(message);
            ws::dispatch_message(message);
        }
        return done();
    });
}

bool noticed(const std::string &line)
{
    return std::find(notices().begin(), notices().end(), line) != notices().end();
}

} // namespace

class X11ControlsTest : public WithXvfbServer<controls::test::ControlsTest> {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        ASSERT_TRUE(started_) << server_->problem();
        display_.emplace("DISPLAY", server_->display().c_str());
        headless_.emplace(kHeadlessVariable, nullptr);
        ASSERT_TRUE(select_presenter(true));
        peer_ = open_peer(server_->display());
        ASSERT_NE(peer_, nullptr);
    }

    void TearDown() override
    {
        ControlsTest::TearDown();
        ws::set_presenter(nullptr);
        close_peer(peer_);
        headless_.reset();
        display_.reset();
    }

    // A point of a control in the X window, which starts with the menu bar.
    ws::Point x_point(WindowHandle control, ws::Point inControl) const
    {
        const ws::Point screen = ws::client_to_screen(control, inControl);
        const ws::Rect shown = ws::frame_parts(dialog_).shown;
        const ws::Point origin = ws::client_to_screen(dialog_, ws::Point{shown.left, shown.top});
        return ws::Point{screen.x - origin.x, screen.y - origin.y};
    }

    void click(Window window, ws::Point at)
    {
        send_button(peer_, window, Button1, true, at.x, at.y);
        send_button(peer_, window, Button1, false, at.x, at.y);
    }

    std::optional<ScopedVariable> display_;
    std::optional<ScopedVariable> headless_;
    Display *peer_ = nullptr;
    WindowHandle dialog_ = 0;
};

TEST_F(X11ControlsTest, APersonAnswersAWindowOfControlsThroughXEvents)
{
    const ws::MenuHandle bar = ws::create_menu_bar();
    const ws::MenuHandle exit = ws::create_popup_menu();
    ws::append_menu_item(exit, ws::MenuItem{901, "&OK"});
    ws::append_menu_item(exit, ws::MenuItem{900, "&Quit"});
    ws::append_menu_item(bar, ws::MenuItem{0, "&Exit", ws::kMenuPopup, exit});
    dialog_ = open_dialog(300, 200, bar);
    using controls::create_control;
    const WindowHandle edit =
        create_control(controls::kEditClass, "", controls::kEditAutoHScroll | ws::kStyleBorder,
                       ws::Rect{10, 10, 200, 34}, dialog_, 1);
    const WindowHandle list =
        create_control(controls::kListBoxClass, "", controls::kListNotify | ws::kStyleBorder,
                       ws::Rect{10, 50, 200, 120}, dialog_, 2);
    for (const char *item : {"first", "second", "third"}) controls::add_item(list, item);
    const WindowHandle button =
        create_control(controls::kButtonClass, "&Done", controls::kButtonDefaultPush,
                       ws::Rect{10, 140, 90, 164}, dialog_, 3);

    const Window shown = find_by_title(peer_, "dialog");
    ASSERT_NE(shown, 0u);
    XWindowAttributes attributes{};
    XGetWindowAttributes(peer_, shown, &attributes);
    const ws::FrameParts parts = ws::frame_parts(dialog_);
    EXPECT_EQ(attributes.height, parts.client.height() + parts.menuBar.height())
        << "the menu bar is shown too";

    click(shown, x_point(edit, ws::Point{5, 10}));
    ASSERT_TRUE(dispatch_until([&] { return ws::focus_window() == edit; }));
    send_key(peer_, shown, XK_h, 0);
    send_key(peer_, shown, XK_I, ShiftMask);
    ASSERT_TRUE(dispatch_until([&] { return ws::window_text(edit) == "hI"; }));
    const int itemHeight = controls::test::standard_line_height();
    click(shown, x_point(list, ws::Point{20, itemHeight + itemHeight / 2}));
    ASSERT_TRUE(dispatch_until([&] { return controls::selected_item(list) == 1; }));
    // The menu: a press on its title in the bar, then the keys.
    const ws::Rect exitItem = ws::menu_bar_item_rect(dialog_, 0);
    click(shown, ws::Point{exitItem.left + 5, 5});
    send_key(peer_, shown, XK_Down, 0);
    send_key(peer_, shown, XK_Return, 0);
    ASSERT_TRUE(dispatch_until([] { return noticed("menu:901"); }));
    click(shown, x_point(button, ws::Point{20, 12}));
    ASSERT_TRUE(dispatch_until([] { return noticed("3:clicked"); }));

    EXPECT_EQ(ws::window_text(edit), "hI");
    EXPECT_EQ(controls::item_text(list, controls::selected_item(list)), "second");
    EXPECT_TRUE(noticed("2:selchange"));
    EXPECT_EQ(ws::find_window(ws::kMenuWindowClass, ""), 0u) << "the menu has closed";
    // What the X server shows is the picture the layer composed.
    dispatch_until([] { return ws::queue_status() == 0; });
    const ws::WindowPicture picture = ws::window_picture(dialog_);
    // Repaints reach the server as they end, which shows them in its own time.
    EXPECT_TRUE(wait_until([&] {
        return read_pixels(peer_, shown, picture.width, picture.height) == picture.pixels;
    }));
    EXPECT_GT(controls::test::ink(picture, ws::Rect{0, 0, 40, parts.menuBar.height()}), 10)
        << "the bar's title";
}

// A control's repaint sends the server its own rectangle, not the whole
// window: a square another client drew elsewhere in the window stays, and
// the rest of the window shows the picture the layer composes.
TEST_F(X11ControlsTest, AControlsRepaintSendsTheServerOnlyItsRectangle)
{
    dialog_ = open_dialog(300, 200);
    const WindowHandle button =
        controls::create_control(controls::kButtonClass, "&Done", controls::kButtonDefaultPush,
                                 ws::Rect{10, 140, 90, 164}, dialog_, 3);
    const Window shown = find_by_title(peer_, "dialog");
    ASSERT_NE(shown, 0u);
    dispatch_until([] { return ws::queue_status() == 0; });
    const ws::WindowPicture before = ws::window_picture(dialog_);
    ASSERT_TRUE(dispatch_until(
        [&] { return read_pixels(peer_, shown, before.width, before.height) == before.pixels; }));
    constexpr std::uint32_t kMark = 0x123456;
    fill_rectangle(peer_, shown, 200, 20, 30, 30, kMark);

    ws::invalidate(button, nullptr);
    ws::update_window(button);

    const ws::WindowPicture after = ws::window_picture(dialog_);
    AroundRectangle found;
    wait_until([&] {
        found = compare_around(peer_, shown, after.pixels, after.width, after.height, 200, 20, 230,
                               50, kMark);
        return found.kept == 30 * 30 && found.differing == 0;
    });
    EXPECT_EQ(found.kept, 30 * 30) << "the square was drawn over";
    EXPECT_EQ(found.differing, 0);
}

} // namespace kavrix::x11::test
