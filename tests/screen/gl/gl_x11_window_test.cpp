// A GL plot under a virtual X server: the OpenGL window is shown as an X
// window with the GL title, and a second X connection reads from it the
// pixels the canvas drew, then ends kavfin's wait with the right button.

#include <optional>
#include <thread>

#include "screen/screen_drawing.h"
#include "screen/x11/x11_presenter.h"
#include "support/kavrix_test.h"
// Xlib's macros (None, Bool) come last, after GoogleTest's names.
#include "screen/x11/x11_peer.h"
#include "screen/x11/xvfb_server.h"

namespace kavrix::x11::test {

namespace {

struct GlPeerReport {
    bool found = false;
    std::vector<std::uint32_t> pixels;
};

void look_at_gl_window(const std::string &display, int width, int height, GlPeerReport &report)
{
    Display *peer = open_peer(display);
    if (!peer) return;
    const Window window = find_by_title(peer, "KAVRIX GL 1 / Click MB2 to continue ...");
    report.found = window != 0;
    if (window) {
        report.pixels = read_pixels(peer, window, width, height);
        send_button(peer, window, Button3, false, 10, 10);
    } else {
        // A failing test ends instead of waiting for ever.
        for (Window other : top_level_windows(peer)) send_button(peer, other, Button3, false, 1, 1);
    }
    close_peer(peer);
}

} // namespace

class GlX11WindowTest : public WithXvfbServer<kavrix::test::TempDirTest> {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(started_) << server_->problem();
        headless_.emplace(kHeadlessVariable, nullptr);
        display_.emplace("DISPLAY", server_->display().c_str());
    }
    void TearDown() override
    {
        display_.reset();
        winfin();
        windowing::set_presenter(nullptr);
        headless_.reset();
        TempDirTest::TearDown();
    }

    std::optional<ScopedVariable> display_;
    std::optional<ScopedVariable> headless_;
};

TEST_F(GlX11WindowTest, TheDisplayShowsWhatTheCanvasDrew)
{
    constexpr int width = 200, height = 150;
    winsiz(width, height);
    metafl("GL");
    kavini();
    GlobalRecord *ctx = kavrix::test::record();
    ctx->kernel.protocolMode = 0;
    ScreenState &s = *ctx->screen.screenState;
    ASSERT_EQ(s.openGlOutput, 1);
    fill_screen_rect(s, 20, 30, 50, 40, 0x010000FF);
    fill_screen_rect(s, 100, 80, 60, 50, 0x01FF8000);

    GlPeerReport report;
    std::thread person(look_at_gl_window, server_->display(), width, height, std::ref(report));
    kavfin();
    person.join();
    EXPECT_EQ(ctx->kernel.level, 0);
    ASSERT_TRUE(report.found) << "no X window with the waiting GL plot's title";
    ASSERT_EQ(report.pixels.size(), static_cast<std::size_t>(width * height));
    const auto at = [&](int x, int y) {
        return report.pixels[static_cast<std::size_t>(y) * width + x];
    };
    EXPECT_EQ(at(40, 50), 0xFF0000u);
    EXPECT_EQ(at(130, 100), 0x0080FFu);
    EXPECT_EQ(at(5, 5), 0u);
    EXPECT_EQ(at(19, 50), 0u);
}

} // namespace kavrix::x11::test
