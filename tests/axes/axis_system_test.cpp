// The cartesian axis system: opening and closing, the checks of its
// scaling, crossed axes, the clipping window, and the conversions between
// user and plot coordinates with their inverses.

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

class AxisSystemTest : public test::PlotTest {
protected:
    void SetUp() override
    {
        PlotTest::SetUp();
        open_plot();
    }
    int warnings() const { return ctx->kernel.warningCount; }
};

TEST_F(AxisSystemTest, GrafStoresScalingAndLevel)
{
    axspos(300, 1800);
    axslen(1001, 501);
    graf(0, 10, 0, 2, 0, 5, 0, 1);
    EXPECT_EQ(ctx->kernel.level, 2);
    EXPECT_EQ(warnings(), 0) << messages->take();
    const AxisFields &a = ctx->axes;
    EXPECT_DOUBLE_EQ(a.xFactor, 100.0);
    EXPECT_DOUBLE_EQ(a.yFactor, 100.0);
    EXPECT_DOUBLE_EQ(a.xPlotStart, 300.0);
    EXPECT_DOUBLE_EQ(a.yPlotStart, 1800.0);
    EXPECT_EQ(a.axisEnd[0], 1300);
    EXPECT_EQ(a.axisEnd[1], 1300);
    // The default grace of -1 keeps drawing one unit inside the axis lines.
    const int window[4] = {301, 1301, 1299, 1799};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.axisClipWindow[i], window[i]) << i;

    EXPECT_DOUBLE_EQ(xposn(2.5), 550.0);
    EXPECT_DOUBLE_EQ(yposn(1.0), 1700.0);
    EXPECT_EQ(nxposn(2.504), 550);
    EXPECT_EQ(nyposn(4.0), 1400);
    double xp = 0, yp = 0, x = 0, y = 0;
    pos2pt(7.25, 3.5, &xp, &yp);
    EXPECT_DOUBLE_EQ(xp, 1025.0);
    EXPECT_DOUBLE_EQ(yp, 1450.0);
    pt2pos(xp, yp, &x, &y);
    EXPECT_NEAR(x, 7.25, 1e-12);
    EXPECT_NEAR(y, 3.5, 1e-12);
    EXPECT_DOUBLE_EQ(xinvrs(800), 5.0);
    EXPECT_DOUBLE_EQ(yinvrs(1600), 2.0);
    // The far ends of the int range are converted without overflow.
    EXPECT_DOUBLE_EQ(xinvrs(INT_MIN), (static_cast<double>(INT_MIN) - 300) / 100.0);

    endgrf();
    EXPECT_EQ(ctx->kernel.level, 1);
    EXPECT_EQ(ctx->axes.curveCount, 1);
    endgrf(); // accepted at level 1 as well
    EXPECT_EQ(warnings(), 0);
}

TEST_F(AxisSystemTest, LogarithmicConversionsAndClamp)
{
    axspos(300, 1800);
    axslen(1001, 1001);
    axsscl("LOG", "Y");
    graf(0, 10, 0, 2, -1, 3, -1, 1); // Y from 0.1 to 1000
    ASSERT_EQ(ctx->kernel.level, 2);
    EXPECT_DOUBLE_EQ(ctx->axes.xyLimits[2], 0.1);
    EXPECT_DOUBLE_EQ(ctx->axes.xyLimits[3], 1000.0);
    double xp = 0, yp = 0;
    qqrel2(ctx, 0.0, 10.0, xp, yp);
    EXPECT_DOUBLE_EQ(yp, 1300.0); // two decades of four up from the bottom
    qqrel2(ctx, 5e4, 1.0, xp, yp);
    EXPECT_DOUBLE_EQ(xp, 1000000.0); // far points are clamped
    qqrel2(ctx, 0.0, 0.0, xp, yp);
    EXPECT_DOUBLE_EQ(yp, 1000000.0); // log10(0) is minus infinity, clamped
    qqrel2(ctx, std::numeric_limits<double>::quiet_NaN(), 1.0, xp, yp);
    EXPECT_TRUE(std::isnan(xp));

    neglog(0.01);
    double y0 = 0, y1 = 0;
    qqrel2(ctx, 0.0, 0.0, xp, y0);
    qqrel2(ctx, 0.0, -3.0, xp, y1);
    EXPECT_DOUBLE_EQ(y0, 1800.0 + 250.0);
    EXPECT_DOUBLE_EQ(y1, y0);

    double x = 0, y = 0;
    pt2pos(400.0, 1550.0, &x, &y);
    EXPECT_NEAR(y, 1.0, 1e-12);
    EXPECT_NEAR(x, 1.0, 1e-12);
    EXPECT_NEAR(yinvrs(800), 1000.0, 1e-9);
}

TEST_F(AxisSystemTest, ScalingChecks)
{
    const struct {
        double v[8];
        int level;         // after graf
        const char *first; // text of the first warning
        int count;         // warnings in all
    } cases[] = {
        {{0, 10, 0, 2, 0, 5, 0, 1}, 2, nullptr, 0},
        {{0, 0, 0, 2, 0, 5, 0, 1}, 1, "Warning 10: Begin and end of scaling are equal in graf", 1},
        {{0, 0, 0, 2, 5, 5, 0, 1}, 1, "Warning 10:", 2},
        {{0, 10, 0, 0, 0, 5, 0, 1}, 1, "Warning 9: Step equal zero in graf", 1},
        {{0, 10, 11, 2, 0, 5, 0, 1}, 2, "Warning 12: Startlabel out of scaling in graf", 1},
        {{10, 0, 10, 2, 0, 5, 0, 1}, 2, "Warning 50: Incorrect sign for step in graf", 1},
        {{0, 10, std::nan(""), 2, 0, 5, 0, 1}, 1, "Warning 2:", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.v[1]);
        messages->take();
        ctx->kernel.warningCount = 0;
        graf(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.v[6], c.v[7]);
        EXPECT_EQ(ctx->kernel.level, c.level);
        EXPECT_EQ(warnings(), c.count);
        const std::string text = messages->take();
        if (c.first != nullptr) {
            EXPECT_NE(text.find(c.first), std::string::npos) << text;
        }
        endgrf();
    }
    // A falling axis runs from its begin on the left to its end on the right.
    graf(10, 0, 10, -2, 0, 5, 0, 1);
    EXPECT_LT(xposn(10), xposn(0));
    endgrf();
    // Warning 11 comes from the single axes, whose length is checked.
    messages->take();
    xaxis(0, 10, 0, 2, 1, "", 0, 300, 1800);
    EXPECT_NE(messages->take().find("Warning 11: Axis length < 2 in xaxis"), std::string::npos);
}

// A step tiny against its range is no fault of the scaling: the system opens
// and works, and only ticks and labels that would really be drawn are left
// out with warning 155.
TEST_F(AxisSystemTest, WideScalingsOpenAndGuardOnlyWhatIsDrawn)
{
    const struct {
        const char *setup;
        double xe;
        int ticks;  // warnings 155 on too many ticks
        int labels; // and on too many labels
    } cases[] = {
        {"NOGRAF", 1e6, 0, 0},
        {"NONE, no ticks", 2e5, 0, 0},
        {"no ticks", 2e5, 0, 1},
        {"", 1e9, 2, 1}, // ticks on both X sides, labels below
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setup);
        const std::string setup = c.setup;
        if (setup == "NOGRAF") nograf();
        if (setup.find("NONE") != std::string::npos) labels("NONE", "X");
        if (setup.find("no ticks") != std::string::npos) ticks(0, "X");
        graf(0, c.xe, 0, 1, 0, 1, 0, 0.5);
        EXPECT_EQ(ctx->kernel.level, 2);
        const std::string text = messages->take();
        auto count = [&text](const std::string &what) {
            int n = 0;
            for (std::size_t at = text.find(what); at != std::string::npos;
                 at = text.find(what, at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(count("Warning 155: Too many ticks"), c.ticks) << text;
        EXPECT_EQ(count("Warning 155: Too many labels"), c.labels) << text;
        EXPECT_EQ(count("Warning"), c.ticks + c.labels) << text;
        EXPECT_NEAR(xposn(c.xe / 2),
                    ctx->axes.axisPosition[0] + (ctx->axes.axisLength[0] - 1) / 2.0, 1.0);
        const double x[2] = {0, c.xe}, y[2] = {0, 1};
        curve(x, y, 2);
        EXPECT_EQ(messages->take(), "");
        close_plot();
        open_plot();
    }
}

// Lengths, starts and distances at the ends of the int range are refused or
// bounded before any coordinate sum is made.
TEST_F(AxisSystemTest, ExtremeLengthsAndDistances)
{
    const int big = std::numeric_limits<int>::max();
    xaxis(0, 10, 0, 2, big, "", 0, 300, 1800);
    yaxis(0, 10, 0, 2, 500, "", 1, big, 1800);
    xaxlg(0, 3, 0, 1, 500, "", 0, 300, std::numeric_limits<int>::min());
    EXPECT_EQ(warnings(), 3);
    EXPECT_NE(messages->take().find("Warning 2: Incorrect parameter in xaxis!   ( 2147483647)"),
              std::string::npos);
    axslen(big, 500);
    graf(0, 10, 0, 2, 0, 5, 0, 1);
    EXPECT_EQ(ctx->kernel.level, 1);
    EXPECT_EQ(warnings(), 4);
    axslen(1000, 500);
    labdis(std::numeric_limits<int>::min(), "XY");
    namdis(big, "XY");
    name("X", "XY");
    graf(0, 10, 0, 2, 0, 5, 0, 1);
    addlab("extra", 5.0, 2, "XTOP");
    EXPECT_EQ(ctx->kernel.level, 2);
    EXPECT_EQ(ctx->axes.labelDistance[0], std::numeric_limits<int>::min());
}

TEST_F(AxisSystemTest, CrossedAxes)
{
    axstyp("CROS");
    graf(1, 10, 1, 1, -5, 5, -5, 1);
    EXPECT_EQ(ctx->kernel.level, 1);
    EXPECT_NE(messages->take().find("Warning 151: No origin found for crossed axis system"),
              std::string::npos);
    axsscl("LOG", "Y");
    graf(-5, 5, -5, 1, -1, 1, -1, 1);
    EXPECT_EQ(ctx->kernel.level, 1);
    EXPECT_NE(messages->take().find("Warning 150: Crossed axis systems must have linear scaling"),
              std::string::npos);
    axsscl("LIN", "Y");

    // The corner follows from an origin given with axsorg.
    axslen(1001, 1001);
    axsorg(1000, 1000);
    graf(-5, 5, -4, 2, -5, 5, -4, 2);
    ASSERT_EQ(ctx->kernel.level, 2);
    EXPECT_EQ(ctx->axes.axisPosition[0], 500);
    EXPECT_EQ(ctx->axes.axisPosition[1], 1500);
    EXPECT_DOUBLE_EQ(x2dpos(0, 0), 1000.0);
    EXPECT_DOUBLE_EQ(y2dpos(0, 0), 1000.0);
}

TEST_F(AxisSystemTest, NografOpensWithoutDrawing)
{
    nograf();
    graf(0, 10, 0, 2, 0, 5, 0, 1);
    EXPECT_EQ(ctx->kernel.level, 2);
    EXPECT_GT(xposn(10), xposn(0));
    endgrf();
    EXPECT_EQ(draws(close_plot()), 0);
}

TEST_F(AxisSystemTest, PixelsAndImpedances)
{
    EXPECT_EQ(nxpixl(100, 200), 0); // HPGL has no pixels
    EXPECT_NE(messages->take().find("Warning 161: Bad output device in nxpixl"), std::string::npos);

    const struct {
        double r, x, u, v;
    } cases[] = {{1, 0, 0, 0}, {-1, 0, -1, 0}, {0, 1, 0, 1}, {3, 0, 0.5, 0}};
    for (const auto &c : cases) {
        double u = 9, v = 9, r = 0, x = 0;
        getrco(c.r, c.x, &u, &v);
        EXPECT_NEAR(u, c.u, 1e-12) << c.r << " " << c.x;
        EXPECT_NEAR(v, c.v, 1e-12) << c.r << " " << c.x;
        if (c.r == -1) continue;
        getico(u, v, &r, &x);
        EXPECT_NEAR(r, c.r, 1e-12);
        EXPECT_NEAR(x, c.x, 1e-12);
    }
    double r = 0, x = 0;
    getico(1, 0, &r, &x);
    EXPECT_EQ(r, 1e35);
}

// Under bufmod ON, the default, endgrf ends the pending line: a line
// continued across it comes out as two; OFF leaves it one line.
TEST_F(AxisSystemTest, EndgrfEndsThePendingLineUnderBufferModeOn)
{
    const struct {
        const char *mode; // nullptr: the plot default
        std::size_t lines;
    } cases[] = {{nullptr, 2}, {"ON", 2}, {"OFF", 1}};
    close_plot();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode != nullptr ? c.mode : "default");
        open_svg();
        if (c.mode != nullptr) bufmod(c.mode, "SEND");
        nograf();
        graf(0, 10, 0, 2, 0, 10, 0, 2);
        strtpt(100, 100);
        connpt(500, 100);
        endgrf();
        connpt(500, 500);
        const std::vector<test::Element> lines = close_svg();
        EXPECT_EQ(messages->take(), "");
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.front().points.front(), std::make_pair(100.0, 100.0));
        EXPECT_EQ(lines.back().points.back(), std::make_pair(500.0, 500.0));
    }
    open_plot();
}

// The background of a map follows its outline: an elliptical map is filled
// within the ellipse of its boundary meridians, a hemisphere map within its
// circle, and every other map within the axis rectangle. (A fill cut by the
// circle of a hemisphere map reaches SVG as outline and scan lines.)
TEST_F(AxisSystemTest, MapBackgroundsFollowTheOutlineOfTheMap)
{
    enum Outline { kEllipse, kCircle, kBox };
    const struct {
        const char *projection;
        double xa, xe, ya, ye;
        Outline outline;
    } cases[] = {
        {"AITO", -180, 180, -90, 90, kEllipse}, {"HAMM", -180, 180, -90, 90, kEllipse},
        {"ORTH", -180, 180, -90, 90, kCircle},  {"ORTH", -40, 40, 0, 80, kBox},
        {"CONF", -30, 30, 20, 70, kBox},        {"MERC", -180, 180, -80, 80, kBox},
    };
    close_plot();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.projection << " " << c.ya << ".." << c.ye);
        open_svg();
        axspos(400, 1800);
        axslen(2000, 1000);
        axsbgd(intrgb(0, 0, 1));
        projct(c.projection);
        grafmp(c.xa, c.xe, c.xa, 30, c.ya, c.ye, c.ya, 10);
        ASSERT_EQ(ctx->kernel.level, 2);
        const double xm = ctx->axes.xPlotStart, ym = ctx->axes.yPlotStart;
        endgrf();
        kavfin();
        const std::string svg = read_file("kavrix.svg");
        std::filesystem::remove("kavrix.svg");
        std::vector<std::pair<double, double>> points;
        for (const test::Element &e : test::svg_elements(svg))
            if (e.colour == "#0000ff")
                points.insert(points.end(), e.points.begin(), e.points.end());
        // Boxes come as rectangles.
        for (std::size_t at = svg.find("<rect"); at != std::string::npos;
             at = svg.find("<rect", at + 1)) {
            static const std::string blue = "fill=\"#0000ff\"";
            if (svg.compare(svg.find("fill=", at), blue.size(), blue) != 0) continue;
            const auto value = [&](const char *name) {
                return test::attribute_numbers(svg, at, name).at(0);
            };
            const double x = value("x"), y = value("y"), w = value("width"), h = value("height");
            points.insert(points.end(), {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
        }
        EXPECT_EQ(messages->take(), "");
        ASSERT_FALSE(points.empty());
        // How far each point lies out towards the outline (1 on it), and
        // how far the fill reaches from the centre in X and Y.
        double reach = 0, rx = 0, ry = 0;
        for (const auto &[x, y] : points) {
            double r = 0;
            if (c.outline == kBox)
                r = std::max(std::fabs(x - 1399.5) / 999.5, std::fabs(y - 1300.5) / 499.5);
            else if (c.outline == kCircle)
                r = std::hypot(x - std::round(xm), y - std::round(ym)) / 500;
            else
                r = std::hypot((x - xm) / 1000, (y - ym) / 500);
            EXPECT_LE(r, 1.004) << x << "," << y;
            reach = std::max(reach, r);
            rx = std::max(rx, std::fabs(x - xm));
            ry = std::max(ry, std::fabs(y - ym));
        }
        EXPECT_GT(reach, 0.996);
        EXPECT_NEAR(rx, c.outline == kCircle ? 500 : 1000, 2);
        EXPECT_NEAR(ry, 500, 2);
    }
    open_plot();
}

TEST_F(AxisSystemTest, ConversionsRefuseOutsideAxisSystems)
{
    double x = 5, y = 5;
    pt2pos(10, 10, &x, &y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(xposn(1), 0.0);
    EXPECT_EQ(nyposn(1), 0);
    EXPECT_EQ(warnings(), 3);
}

} // namespace
} // namespace kavrix
