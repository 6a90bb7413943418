// OpenGL windows as a program meets them: metafl("GL") where contexts can be
// made and error 181 where they cannot, the window that kavini opens with
// its title and cleared canvas, a view that cannot be made leaving an
// ordinary window, further windows with canvases of their own, the same
// plot giving the same pixels, and careless values doing no harm.

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "gl_window_fixture.h"
#include "screen/screen_driver.h"

namespace kavrix {
namespace {

using test::GlWindowTest;
using test::kGlHeight;
using test::kGlWidth;

constexpr int kWhite = 0xFFFFFF;

// A small plot: an axis system with a curve, a filled area, symbols and a
// line of text in a Windows font.
void draw_small_plot()
{
    std::vector<double> x(40), y(40);
    for (int i = 0; i < 40; ++i) {
        x[i] = i;
        y[i] = std::sin(i / 6.0);
    }
    graf(0.0, 40.0, 0.0, 10.0, -1.0, 1.0, -1.0, 0.5);
    color("RED");
    curve(x.data(), y.data(), 40);
    color("BLUE");
    const int ax[] = {1200, 1500, 1350}, ay[] = {800, 800, 1100};
    areaf(ax, ay, 3);
    color("FORE");
    endgrf();
    winfnt("Arial");
    messag("GL text", 300, 1900);
}

TEST_F(GlWindowTest, MetaflChoosesOpenGlWindowsWhereContextsCanBeMade)
{
    metafl("GL");
    EXPECT_EQ(ctx->device.deviceCode, 81);
    EXPECT_EQ(messages->take(), "");

    gl::set_canvas_failure_for_testing(true);
    metafl("GL");
    EXPECT_EQ(ctx->device.deviceCode, 80);
    EXPECT_NE(messages->take().find("181: OPENGL is not supported"), std::string::npos);
}

TEST_F(GlWindowTest, KaviniOpensACanvasClearedToTheBackground)
{
    for (bool white : {true, false}) {
        SCOPED_TRACE(white);
        open_plot("GL", kGlWidth, kGlHeight, white);
        ASSERT_NE(canvas(), nullptr);
        EXPECT_EQ(screen().openGlOutput, 1);
        EXPECT_EQ(gl::canvas_width(*canvas()), kGlWidth);
        EXPECT_EQ(gl::canvas_height(*canvas()), kGlHeight);
        const WindowTable &t = *screen().windowTable;
        EXPECT_EQ(windowing::window_text(t.currentWindowHandle), "KAVRIX GL 1 / Working");
        const test::GlPicture p = shown();
        const int background = white ? kWhite : 0;
        EXPECT_EQ(std::count(p.begin(), p.end(), background), kGlWidth * kGlHeight);
        winmod("NONE");
        kavfin();
        EXPECT_EQ(windowing::window_text(t.currentWindowHandle), "KAVRIX GL 1");
        winfin();
        EXPECT_EQ(screen().openGlOutput, 0);
    }
}

// Without back buffers (x11mod NOST) the canvas draws straight into the
// buffer the window shows.
TEST_F(GlWindowTest, WithoutBackBuffersTheCanvasDrawsIntoTheFront)
{
    x11mod("NOST");
    open_plot("GL");
    EXPECT_FALSE(screen().windowTable->backingStore);
    fill_screen_rect(screen(), 30, 40, 10, 10, 0x0100FF00);
    EXPECT_EQ(shown_at(35, 45), 0x00FF00);
    winmod("NONE");
    kavfin();
    x11mod("STOR");
}

// A view that cannot be made is told in a box captioned kavini; the window
// then is an ordinary one of the screen-size device, and draws.
TEST_F(GlWindowTest, AViewThatCannotBeMadeLeavesAnOrdinaryWindow)
{
    winsiz(kGlWidth, kGlHeight);
    scrmod("REVERS");
    metafl("GL");
    gl::set_canvas_failure_for_testing(true);
    windowing::install_script({windowing::script::answer_box(windowing::BoxAnswer::Ok)});
    kavini();
    messages->attach();
    ctx->kernel.protocolMode = 0;
    const windowing::ScriptReport report = windowing::script_report();
    ASSERT_EQ(report.boxes.size(), 1u);
    EXPECT_EQ(report.boxes[0].rfind("kavini: Can't create an OPENGL rendering context: ", 0), 0u)
        << report.boxes[0];
    EXPECT_EQ(ctx->device.deviceCode, 80);
    EXPECT_EQ(canvas(), nullptr);
    EXPECT_EQ(windowing::window_text(screen().windowTable->currentWindowHandle),
              "KAVRIX 1 / Working");
    recfll(100, 100, 400, 400, 1);
    sendbf();
    EXPECT_NE(shown_at(kGlWidth / 10, kGlHeight / 10), kWhite);
}

// Each window of a GL plot draws on its own canvas; switching windows
// brings the pen width along.
TEST_F(GlWindowTest, FurtherWindowsHaveCanvasesOfTheirOwn)
{
    open_plot("GL");
    gl::Canvas *first = canvas();
    fill_screen_rect(screen(), 10, 10, 20, 20, intrgb(1, 0, 0));
    opnwin(2);
    ASSERT_EQ(winid(), 2);
    gl::Canvas *second = canvas();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    fill_screen_rect(screen(), 10, 10, 20, 20, intrgb(0, 0, 1));
    EXPECT_EQ(shown_at(15, 15), 0x0000FF);
    selwin(1);
    EXPECT_EQ(canvas(), first);
    EXPECT_EQ(shown_at(15, 15), 0xFF0000);
    clswin(2);
    EXPECT_EQ(canvas(), first);
}

TEST_F(GlWindowTest, TheSamePlotGivesTheSamePixels)
{
    test::GlPicture pictures[2];
    for (test::GlPicture &p : pictures) {
        open_plot("GL");
        draw_small_plot();
        p = shown();
        winmod("NONE");
        kavfin();
        winfin();
    }
    ASSERT_EQ(pictures[0].size(), static_cast<std::size_t>(kGlWidth * kGlHeight));
    EXPECT_TRUE(pictures[0] == pictures[1]);
    EXPECT_GT(kGlWidth * kGlHeight - std::count(pictures[0].begin(), pictures[0].end(), kWhite),
              500);
}

// Values a careless caller gives reach the OpenGL paths without harm.
TEST_F(GlWindowTest, ExtremeValuesInAnOpenGlWindowDoNoHarm)
{
    open_plot("GL");
    ScreenState &s = screen();
    hsymbl(10000);
    for (int n : {0, 15, 17, 21, 23}) {
        symbol(n, 1000, 1000);
        symbol(n, 2000000000, -2000000000);
    }
    linwid(10000);
    line(-2000000000, 5, 2000000000, 5);
    linwid(1);
    const int big = 2000000000;
    const int ax[] = {-big, big, 0}, ay[] = {-big, -big, big};
    areaf(ax, ay, 3);
    const double nan = std::nan("");
    const double px[5] = {nan, 1e300, -1e300, 5, 7}, py[5] = {1, nan, 1e300, -1e300, 3};
    EXPECT_EQ(fill_screen_polygon(s, px, py, 5), 0);
    EXPECT_EQ(fill_screen_polygon(s, px, py, 4), 0);
    const int tx[3] = {INT_MIN, INT_MAX, 0}, ty[3] = {INT_MAX, INT_MIN, 0};
    fill_screen_triangle(s, tx, ty, 1);
    fill_screen_rect(s, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 2);
    qqgllin(ctx, nan, 1e300, -1e300, nan);
    draw_screen_pixel(s, INT_MIN, INT_MAX, 3);
    std::uint8_t row[3 * 8] = {};
    qqwrow(ctx, row, INT_MIN, INT_MAX, 8, 1);
    winfnt(std::string(5000, 'A').c_str());
    height(10000);
    angle(12345);
    messag("Far and large", 1000, 1000);
    angle(0);
    sendbf();
    EXPECT_EQ(ctx->kernel.level, 1);
}

} // namespace
} // namespace kavrix
