// A widget dialog on a virtual X server: wgfin shows the main widget as an
// X window with the picture the window layer composes, and a person at a
// second X connection answers it with clicks: a check button, a push
// button whose callback runs, then OK, which ends wgfin with the values.

#include <atomic>
#include <optional>
#include <thread>

#include "support/kavrix_test.h"

#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/platform/window_system.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"
#include "screen/x11/x11_peer.h"
#include "screen/x11/x11_presenter.h"
#include "screen/x11/xvfb_server.h"

namespace kavrix::x11::test {

namespace {

namespace ws = windowing;

std::atomic<int> pushes{0};

void count_push(int)
{
    pushes.fetch_add(1);
}

// Where the person clicks: points in the X window of the dialog, which
// shows the client area below the menu bar.
struct DialogPlan {
    std::string title;
    std::vector<std::uint32_t> picture;
    int width = 0, height = 0;
    std::vector<ws::Point> clicks;
    ws::WindowHandle window = 0;
};

struct PersonReport {
    bool found = false;
    bool pictureShown = false;
};

// Finds the dialog, waits for it to show the planned picture and clicks
// the planned points one after the other; X events reach the dialog in the
// order they were sent. When the dialog is not shown, or has not ended
// once the clicks had their time, it is ended with OK through the window
// layer, so that a failing test does not wait for ever.
void answer_dialog(const std::string &display, const DialogPlan &plan,
                   const std::atomic<bool> &done, PersonReport &report)
{
    Display *peer = open_peer(display);
    const Window window = peer ? find_by_title(peer, plan.title) : 0;
    report.found = window != 0;
    if (window != 0)
        report.pictureShown = shows_picture(peer, window, plan.picture, plan.width, plan.height);
    if (report.pictureShown) {
        for (const ws::Point &p : plan.clicks) {
            send_button(peer, window, Button1, true, p.x, p.y);
            send_button(peer, window, Button1, false, p.x, p.y);
        }
        wait_until([&] { return done.load(); });
    }
    if (!done) ws::post_message(ws::Message{plan.window, ws::MessageKind::Command, kMenuOkId, 0});
    close_peer(peer);
}

} // namespace

class X11WidgetsTest : public WithXvfbServer<kavrix::test::TempDirTest> {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(started_) << server_->problem();
        display_.emplace("DISPLAY", server_->display().c_str());
        headless_.emplace(kHeadlessVariable, nullptr);
    }
    void TearDown() override
    {
        kavrix::test::reset_record();
        ws::set_presenter(nullptr);
        headless_.reset();
        display_.reset();
        TempDirTest::TearDown();
    }

    std::optional<ScopedVariable> display_;
    std::optional<ScopedVariable> headless_;
};

TEST_F(X11WidgetsTest, APersonAnswersADialogThroughXEvents)
{
    swgtit("Widget dialog");
    const int main = wgini("VERT");
    const int check = wgbut(main, "Check", 0);
    const int push = wgpbut(main, "Push");
    const int ok = wgok(main);
    swgcbk(push, count_push);
    pushes = 0;
    reawgt();
    const WidgetState &s = *kavrix::test::record()->screen.widgetState;
    const ws::WindowHandle top = s.mainClientWindow;
    ASSERT_FALSE(ws::unattended()) << "the dialog is on the display";
    // Paint what waits, so that the plan holds what the display shows.
    ws::Message message;
    while (ws::peek_message(message, true)) ws::dispatch_message(message);

    DialogPlan plan;
    plan.title = "Widget dialog";
    plan.window = top;
    const ws::WindowPicture picture = ws::window_picture(top);
    plan.picture = picture.pixels;
    plan.width = picture.width;
    plan.height = picture.height;
    const ws::Rect shown = ws::frame_parts(top).shown;
    const ws::Point origin = ws::client_to_screen(top, ws::Point{shown.left, shown.top});
    for (int id : {check, push, ok}) {
        const ws::Point at = ws::client_to_screen(s.widgetWindows[static_cast<std::size_t>(id - 1)],
                                                  ws::Point{6, 6});
        plan.clicks.push_back(ws::Point{at.x - origin.x, at.y - origin.y});
    }

    std::atomic<bool> done{false};
    PersonReport report;
    std::thread person(answer_dialog, server_->display(), std::cref(plan), std::cref(done),
                       std::ref(report));
    wgfin();
    done = true;
    person.join();
    EXPECT_TRUE(report.found) << "no X window with the dialog's title";
    EXPECT_TRUE(report.pictureShown) << "the X window does not show the composed picture";
    EXPECT_EQ(s.widgetTable[static_cast<std::size_t>(check - 1)].value, 1);
    EXPECT_EQ(pushes.load(), 1);
    EXPECT_EQ(s.dialogAccepted, 1) << "the OK button ended the dialog";
    EXPECT_FALSE(ws::is_window(top));
}

// swgval draws a progress bar and its label on the dialog's window: the
// server is sent the bar and the label, not the window, so a square another
// client drew in the window's corner stays, and the rest of the window shows
// the picture the layer composes, the new label included.
TEST_F(X11WidgetsTest, SwgvalSendsTheServerOnlyTheProgressBar)
{
    swgtit("Progress dialog");
    swgopt("LABE", "PBAR");
    const int main = wgini("VERT");
    const int bar = wgpbar(main, 0.0, 100.0, 10.0);
    wgok(main);
    reawgt();
    const WidgetState &s = *kavrix::test::record()->screen.widgetState;
    const ws::WindowHandle top = s.mainClientWindow;
    Display *peer = open_peer(server_->display());
    ASSERT_NE(peer, nullptr);
    const Window shown = find_by_title(peer, "Progress dialog");
    ASSERT_NE(shown, 0u);
    // The paints that wait, and the Expose events of the mapping, are taken.
    ws::WindowPicture before;
    EXPECT_TRUE(wait_until([&] {
        ws::Message message;
        while (ws::peek_message(message, true)) ws::dispatch_message(message);
        before = ws::window_picture(top);
        return read_pixels(peer, shown, before.width, before.height) == before.pixels;
    }));
    constexpr std::uint32_t kMark = 0x123456;
    const int x = before.width - 12, y = before.height - 12;
    fill_rectangle(peer, shown, x, y, 12, 12, kMark);

    swgval(bar, 90.0);

    const ws::WindowPicture after = ws::window_picture(top);
    EXPECT_NE(after.pixels, before.pixels) << "the bar moved";
    const AroundRectangle found = compare_around(peer, shown, after.pixels, after.width,
                                                 after.height, x, y, x + 12, y + 12, kMark);
    EXPECT_EQ(found.kept, 12 * 12) << "the square was drawn over";
    EXPECT_EQ(found.differing, 0);
    close_peer(peer);
    ws::post_message(ws::Message{top, ws::MessageKind::Command, kMenuOkId, 0});
    wgfin();
    EXPECT_FALSE(ws::is_window(top));
}

} // namespace kavrix::x11::test
