// Quick plots as a reader sees them: each plot is written as a PNG from a
// fresh record and as a PDF into a page the test opened with a title, then
// decoded (Pillow) or rendered (ghostscript); the data are looked for by
// pixels where the scaling of the plot puts them. Then the refused calls,
// the fixed scalings of qplscl, the curve sequence of qplcrv and the levels
// of qplcon.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "device/rendered_picture.h"
#include "graf3d/graf3d.h"
#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

using test::Image;
using test::PageFrame;
using test::Rgb;

// Matrices with Y running fastest: z(i, j) = i, rising along X.
std::vector<double> quick_ramp(int nx, int ny)
{
    std::vector<double> z(static_cast<std::size_t>(nx) * ny);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) z[static_cast<std::size_t>(i) * ny + j] = i;
    return z;
}

Image quick_png_image(const std::string &path)
{
    const test::DecodedImage decoded = test::decode_png(path);
    Image image;
    image.width = decoded.width;
    image.height = decoded.height;
    for (std::size_t i = 0; i + 3 < decoded.rgba.size(); i += 4)
        image.pixels.insert(image.pixels.end(), &decoded.rgba[i], &decoded.rgba[i] + 3);
    return image;
}

// The plot point of a user point of the 2D axis system the last plot drew.
void quick_plot_point(double x, double y, double &xp, double &yp)
{
    qqrel2(test::record(), x, y, xp, yp);
    xp += test::record()->kernel.plotOffsetX;
    yp += test::record()->kernel.plotOffsetY;
}

// A point to look at: user coordinates and a colour that must (or must not)
// be near it.
struct QuickProbe {
    double x, y;
    bool (*test)(Rgb);
    bool present;
    const char *what;
};

struct QuickCase {
    const char *name;
    std::function<void()> plot;
    std::vector<QuickProbe> probes;
};

const double kQuickX[5] = {1, 2, 3, 4, 5}, kQuickY[5] = {2, 8, 4, 10, 6};

bool quick_reddish(Rgb c)
{
    return c.r > 180 && c.b < 100;
}

bool quick_bluish(Rgb c)
{
    return c.b > 100 && c.r < 100 && c.g < 100;
}

std::vector<QuickCase> quick_cases()
{
    static const std::vector<double> ramp = quick_ramp(11, 5);
    return {
        {"qplot",
         [] { qplot(kQuickX, kQuickY, 5); },
         {{1.5, 5, test::is_dark, true, "curve between the first points"},
          {3.5, 7, test::is_dark, true, "curve between the third and fourth point"},
          {1.5, 9.5, test::is_dark, false, "nothing above the first segment"}}},
        {"qplsca",
         [] { qplsca(kQuickX, kQuickY, 5); },
         {{2, 8, test::is_dark, true, "symbol of the second point"},
          {4, 10, test::is_dark, true, "symbol of the fourth point"},
          {3.5, 7, test::is_dark, false, "no line between the points"}}},
        {"qplbar",
         [] { qplbar(kQuickY, 5); },
         {{2, 4, test::is_dark, true, "inside the second bar"},
          {4, 9, test::is_dark, true, "inside the fourth bar"},
          {1, 6, test::is_dark, false, "above the first bar"}}},
        {"qplcon",
         [] { qplcon(ramp.data(), 11, 5, 3); },
         {{6, 1.5, test::is_dark, true, "level 5 at node 6"},
          {6, 4.5, test::is_dark, true, "level 5 at node 6"},
          {4, 3, test::is_dark, false, "no level between the nodes"}}},
        {"qplclr",
         [] { qplclr(ramp.data(), 11, 5); },
         {{10.8, 3, quick_reddish, true, "high values red"},
          {2.5, 3, quick_bluish, true, "low values blue"}}},
    };
}

// Renders the case as PNG from level 0 and as PDF into a page of our own with
// a title; checks the probes in both and the title in the PDF.
class QuickPictureTest : public test::TempDirTest {
protected:
    static void check_probes(const Image &image, const QuickCase &c)
    {
        const PageFrame page = test::find_page(image, 2969, 2099);
        ASSERT_TRUE(page.found()) << "no page border";
        for (const QuickProbe &p : c.probes) {
            SCOPED_TRACE(p.what);
            double xp = 0, yp = 0;
            quick_plot_point(p.x, p.y, xp, yp);
            // Symbols are hollow: look as far as half a symbol.
            EXPECT_EQ(test::colour_near(image, page, xp, yp, p.test, 6), p.present);
        }
    }
    static void expect_title(const Image &image)
    {
        // The title is centred above the axis system.
        const PageFrame page = test::find_page(image, 2969, 2099);
        const AxisFields &a = test::record()->axes;
        const double xc = a.axisPosition[0] + a.axisLength[0] / 2.0;
        const double top = a.axisPosition[1] - a.axisLength[1];
        int dark = 0;
        for (double y = top - 300; y < top - 20; y += 5)
            for (double x = xc - 200; x < xc + 200; x += 5)
                dark += test::colour_near(image, page, x, y, test::is_dark, 0) ? 1 : 0;
        EXPECT_GT(dark, 20) << "no title above the axis system";
    }
};

TEST_F(QuickPictureTest, EveryQuickPlotShowsItsDataInPngAndPdf)
{
    for (const QuickCase &c : quick_cases()) {
        SCOPED_TRACE(c.name);
        metafl("PNG");
        scrmod("REVERS");
        c.plot();
        ASSERT_EQ(getlev(), 0);
        ASSERT_TRUE(exists("kavrix.png"));
        check_probes(quick_png_image("kavrix.png"), c);
        std::filesystem::remove("kavrix.png");

        metafl("PDF");
        kavini();
        errmod("PROT", "OFF");
        titlin("Quick", 2);
        c.plot();
        ASSERT_EQ(getlev(), 0);
        Image image;
        ASSERT_TRUE(test::render_page("kavrix.pdf", 100, image)) << read_file("reader.log");
        check_probes(image, c);
        expect_title(image);
        std::filesystem::remove("kavrix.pdf");
    }
    scrmod("AUTO");
}

TEST_F(QuickPictureTest, PieSegmentsFollowTheValues)
{
    for (const char *device : {"PNG", "PDF"}) {
        SCOPED_TRACE(device);
        metafl(device);
        scrmod("REVERS");
        const double values[3] = {2, 2, 3}; // foreground, red and green in the cycle
        qplpie(values, 3);
        Image image;
        if (std::string(device) == "PNG")
            image = quick_png_image("kavrix.png");
        else
            ASSERT_TRUE(test::render_page("kavrix.pdf", 100, image));
        long red = 0, green = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                red += test::is_red(image.at(x, y)) ? 1 : 0;
                green += test::is_green(image.at(x, y)) ? 1 : 0;
            }
        ASSERT_GT(red, 500);
        EXPECT_NEAR(double(green) / red, 1.5, 0.1);
    }
    scrmod("AUTO");
}

TEST_F(QuickPictureTest, SurfaceLiesWhereTheViewPutsItsNodes)
{
    std::vector<double> z = quick_ramp(6, 6);
    for (double &v : z) v = 10 - v; // falling towards the back right: every node visible
    metafl("PNG");
    scrmod("REVERS");
    qplsur(z.data(), 6, 6);
    const Image image = quick_png_image("kavrix.png");
    const PageFrame page = test::find_page(image, 2969, 2099);
    ASSERT_TRUE(page.found());
    const GlobalRecord *ctx = test::record();
    for (const auto &node : {std::pair{1, 1}, std::pair{6, 1}, std::pair{1, 6}, std::pair{3, 4}}) {
        SCOPED_TRACE(node.first * 10 + node.second);
        const double value = z[static_cast<std::size_t>(node.first - 1) * 6 + node.second - 1];
        double xb = 0, yb = 0, zb = 0, xp = 0, yp = 0;
        qqpos3(ctx, node.first, node.second, value, xb, yb, zb);
        ASSERT_TRUE(project_clip_point(ctx, qqgsc3(ctx, xb, yb, zb), xp, yp));
        EXPECT_TRUE(test::colour_near(image, page, xp + ctx->kernel.plotOffsetX,
                                      yp + ctx->kernel.plotOffsetY, test::is_dark));
    }
    scrmod("AUTO");
}

class QuickPlotTest : public test::MessageCaptureTest {
protected:
    // A plot of our own on the GKSLIN device, messages captured.
    void open_own_plot()
    {
        metafl("GKSL");
        kavini();
        errmod("PROT", "OFF");
        messages->attach();
    }
    static double record_scale(int i) { return test::record()->axes.xScale[i]; }
};

TEST_F(QuickPlotTest, DataThatCannotBeScaledAreRefusedBeforeAnythingOpens)
{
    const double nan = std::nan(""), x[3] = {1, 2, 3}, bad[3] = {1, nan, 3};
    const double inf[4] = {1, 2, INFINITY, 4};
    const struct {
        const char *what;
        std::function<void()> call;
        const char *warning;
    } cases[] = {
        {"no points", [&] { qplot(x, x, 0); }, "Warning 2: "},
        {"NaN in Y", [&] { qplot(x, bad, 3); }, "(NaN)"},
        {"NaN in X of a scatter plot", [&] { qplsca(bad, x, 3); }, "(NaN)"},
        {"infinite bar", [&] { qplbar(inf, 4); }, "(Inf)"},
        {"NaN segment", [&] { qplpie(bad, 3); }, "(NaN)"},
        {"one column", [&] { qplcon(x, 1, 3, 4); }, "Warning 2: "},
        {"infinite colour value", [&] { qplclr(inf, 2, 2); }, "(Inf)"},
        {"NaN surface value", [&] { qplsur(inf, 2, 2); }, "(Inf)"},
        {"no number in a contour matrix",
         [&] {
             const double all_nan[4] = {nan, nan, nan, nan};
             qplcon(all_nan, 2, 2, 3);
         },
         "(NaN)"},
    };
    metafl("GKSL");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        EXPECT_NE(messages->take().find(c.warning), std::string::npos);
        EXPECT_EQ(getlev(), 0);
        EXPECT_FALSE(exists("kavrix.met"));
    }
}

// Values from -1e308 to 1e308 scale to a span beyond the doubles: the axis
// system refuses it with its warning, and the plot still ends.
TEST_F(QuickPlotTest, DataSpanningMoreThanADoubleAreRefusedByTheAxisSystem)
{
    const double x[4] = {1, 2, 3, 4}, wide[4] = {-1e308, 1e308, 0, 5};
    const std::function<void()> calls[] = {
        [&] { qplclr(wide, 2, 2); },
        [&] { qplsur(wide, 2, 2); },
        [&] { qplot(x, wide, 4); },
        [&] { qplsca(wide, x, 4); },
    };
    for (const auto &call : calls) {
        open_own_plot();
        call();
        const std::string text = messages->take();
        EXPECT_NE(text.find("Warning 155: Too many ticks"), std::string::npos) << text;
        EXPECT_EQ(getlev(), 0);
    }
}

TEST_F(QuickPlotTest, AnOpenAxisSystemIsLeftIntact)
{
    open_own_plot();
    graf(0, 4, 0, 1, 0, 8, 0, 2);
    const double scale[4] = {record_scale(0), record_scale(1), record_scale(2), record_scale(3)};
    const std::function<void()> calls[] = {
        [] { qplot(kQuickX, kQuickY, 5); }, [] { qplsca(kQuickX, kQuickY, 5); },
        [] { qplbar(kQuickY, 5); },         [] { qplpie(kQuickY, 5); },
        [] { qplcon(kQuickY, 2, 2, 3); },   [] { qplclr(kQuickY, 2, 2); },
        [] { qplsur(kQuickY, 2, 2); },      [] { qplcrv(kQuickX, kQuickY, 5, "FIRS"); },
    };
    for (const auto &call : calls) {
        call();
        EXPECT_NE(messages->take().find("Warning 3: Incorrect level"), std::string::npos);
        EXPECT_EQ(getlev(), 2);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(record_scale(i), scale[i]);
    }
    endgrf();
    kavfin();
}

TEST_F(QuickPlotTest, AQuickPlotFillsTheCallersPageAndEndsIt)
{
    open_own_plot();
    qplot(kQuickX, kQuickY, 5);
    EXPECT_EQ(getlev(), 0);
    const std::string met = read_file("kavrix.met");
    EXPECT_FALSE(met.empty());
    EXPECT_FALSE(exists("kavrix_1.met")); // no second plot was opened
}

TEST_F(QuickPlotTest, WithoutADeviceTheScreenIsAsked)
{
    qplot(kQuickX, kQuickY, 5);
    EXPECT_EQ(test::record()->device.deviceCode, 80);
    EXPECT_EQ(getlev(), 0);
    EXPECT_FALSE(exists("kavrix.met"));
}

TEST_F(QuickPlotTest, BarChartsTakeAHundredValues)
{
    std::vector<double> y(150);
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = 1.0 + static_cast<double>(i % 7);
    metafl("GKSL");
    qplbar(y.data(), 150);
    EXPECT_NE(messages->take().find("Warning 112: Too many points in qplbar!"), std::string::npos);
    const AxisFields &a = test::record()->axes;
    EXPECT_DOUBLE_EQ(a.xScale[0], 0.5);
    EXPECT_DOUBLE_EQ(a.xScale[1], 100.5);
    EXPECT_DOUBLE_EQ(a.yScale[1], 1.5 * 7);

    // A fixed scaling needs no data to scale, but bars still need some.
    qplscl(0, 10, 0, 2, "Y");
    messages->attach();
    qplbar(y.data(), 0);
    EXPECT_NE(messages->take().find("Warning 2: Incorrect parameter in qplbar!"),
              std::string::npos);
    EXPECT_EQ(getlev(), 0);
    qplscl(0, 0, 0, 0, "RESET");
}

TEST_F(QuickPlotTest, FixedScalingsHoldUntilReleased)
{
    metafl("GKSL");
    qplscl(0, 10, 0, 2, "XY");
    const AxisFields &a = test::record()->axes;
    EXPECT_EQ(a.quickScaleOn[0], 1);
    EXPECT_EQ(a.quickScaleOn[1], 1);
    EXPECT_EQ(a.quickScaleOn[2], 0);
    // setscl data of the caller's own plot do not override the fixed values.
    open_own_plot();
    const double wide[2] = {-50, 50};
    setscl(wide, 2, "XY");
    qplot(kQuickX, kQuickY, 5);
    EXPECT_DOUBLE_EQ(a.xScale[0], 0);
    EXPECT_DOUBLE_EQ(a.xScale[1], 10);
    EXPECT_DOUBLE_EQ(a.yScale[1], 10);

    // The scalings survive the next plot; XRES releases X only.
    qplscl(0, 0, 0, 0, "xreset");
    EXPECT_EQ(a.quickScaleOn[0], 0);
    EXPECT_EQ(a.quickScaleOn[1], 1);
    qplot(kQuickX, kQuickY, 5);
    EXPECT_DOUBLE_EQ(a.xScale[0], 1);
    EXPECT_DOUBLE_EQ(a.xScale[1], 5);
    EXPECT_DOUBLE_EQ(a.yScale[1], 10);

    messages->attach();
    qplscl(std::nan(""), 1, 0, 1, "Z");
    EXPECT_NE(messages->take().find("(NaN)"), std::string::npos);
    EXPECT_EQ(a.quickScaleOn[2], 0);
    qplscl(0, 0, 0, 0, "RESET");
    EXPECT_EQ(a.quickScaleOn[1], 0);
}

TEST_F(QuickPlotTest, CurvesAreAddedUntilTheLast)
{
    metafl("GKSL");
    qplcrv(kQuickX, kQuickY, 5, "NEXT");
    EXPECT_NE(messages->take().find("Warning 3: Incorrect level in qplcrv!"), std::string::npos);
    EXPECT_FALSE(exists("kavrix.met"));

    qplcrv(kQuickX, kQuickY, 5, "FIRS");
    EXPECT_EQ(getlev(), 2);
    qplcrv(kQuickX, kQuickX, 5, "NEXT");
    EXPECT_EQ(getlev(), 2);
    messages->attach();
    qplcrv(kQuickX, kQuickX, 5, "SIDE");
    EXPECT_NE(messages->take().find("Warning 2: "), std::string::npos);
    EXPECT_EQ(getlev(), 2);
    qplcrv(kQuickY, kQuickX, 5, "LAST");
    EXPECT_EQ(getlev(), 0);
    EXPECT_TRUE(exists("kavrix.met"));
}

TEST_F(QuickPlotTest, ContourLevelsSpanTheValues)
{
    const std::vector<double> z = quick_ramp(5, 3); // 0 .. 4
    const struct {
        int nlev;
        int drawn; // levels with lines: every level between 0 and 4 crosses the grid
        const char *warning;
    } cases[] = {{1, 1, nullptr}, {5, 5, nullptr}, {0, 8, "Warning 113: Bad number of levels"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nlev);
        metafl("GKSL");
        messages->attach();
        qplcon(z.data(), 5, 3, c.nlev);
        const std::string text = messages->take();
        if (c.warning != nullptr) {
            EXPECT_NE(text.find(c.warning), std::string::npos) << text;
        }
        EXPECT_EQ(test::record()->contour.contourCallCount, c.drawn);
        std::filesystem::remove("kavrix.met");
    }
}

} // namespace
} // namespace kavrix
