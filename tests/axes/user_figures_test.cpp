// Figures in user coordinates: sizes converted on linear and logarithmic
// axes and in polar systems, the logarithm and scaling checks of each
// routine, texts continued at 999, sectors on a page counted from the
// bottom, points outside the axis system, dots, and clipping to the axis
// system.

#include <cmath>
#include <string>
#include <vector>

#include "axes/axis_plot_fixture.h"
#include "support/svg_elements.h"

namespace kavrix {
namespace {

using test::Element;
using test::PenStep;

class UserFigureTest : public test::AxisPlotTest {
protected:
    static double x_extent(const std::vector<PenStep> &steps)
    {
        double lo = 1e9, hi = -1e9;
        for (const PenStep &s : steps) {
            lo = std::min(lo, s.x);
            hi = std::max(hi, s.x);
        }
        return hi - lo;
    }
};

TEST_F(UserFigureTest, CircleRadiusIsAPlotLengthAlongX)
{
    open_axes();
    rlcirc(5, 5, 2);
    const double r = px(7) - px(5);
    const std::vector<PenStep> steps = close_plot();
    EXPECT_NEAR(x_extent(steps), 2 * std::trunc(r + 0.5), 1.0);
    EXPECT_EQ(messages->take(), "");
}

// On a logarithmic X axis a circle at x = 10 with r = 90 gets the plot
// length between 10 and 100; at x = -1 warning 27 and nothing.
TEST_F(UserFigureTest, LogarithmicAxisLengthsAndRefusals)
{
    open_plot();
    nograf();
    scale("LOG", "X");
    graf(0, 3, 0, 1, 0, 10, 0, 2);
    double x10 = 0, x100 = 0, y = 0;
    qqpos2(ctx, 10, 5, x10, y);
    qqpos2(ctx, 100, 5, x100, y);
    rlcirc(10, 5, 90);
    rlcirc(-1, 5, 2);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 27: Non positive values for log scaling in rlcirc!\n");
    const std::vector<PenStep> steps = close_plot();
    EXPECT_NEAR(x_extent(steps), 2 * std::trunc(x100 - x10 + 0.5), 1.0);
}

// Only the first point of rlrec is checked against the scaling, both
// points of rlrnd; the report names the point.
TEST_F(UserFigureTest, ScalingChecksCoverTheTableCounts)
{
    open_axes();
    rlrec(2, 11, 3, 2);
    EXPECT_EQ(messages->take(),
              " <<<< (  2.0000e+00 /  1.1000e+01) out of axis scaling in rlrec!\n");
    rlrec(2, 9, 3, 20);
    EXPECT_EQ(messages->take(), "");
    rlrnd(2, 9, 3, 20, 2);
    EXPECT_EQ(messages->take(),
              " <<<< (  5.0000e+00 / -1.1000e+01) out of axis scaling in rlnd!\n");
    rline(1, 1, 12, 1);
    EXPECT_EQ(messages->take(),
              " <<<< (  1.2000e+01 /  1.0000e+00) out of axis scaling in rline!\n");
}

TEST_F(UserFigureTest, RectangleFromItsUpperLeftCorner)
{
    open_axes();
    rlrec(2, 8, 4, 2);
    const int x0 = std::trunc(px(2) + 0.5), y0 = std::trunc(py(8) + 0.5);
    const int w = std::trunc(px(6) - px(2) + 0.5), h = std::trunc(py(6) - py(8) + 0.5);
    const std::vector<PenStep> steps = close_plot();
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].x, x0);
    EXPECT_EQ(steps[0].y, y0);
    EXPECT_EQ(steps[2].x, x0 + w - 1);
    EXPECT_EQ(steps[2].y, y0 + h - 1);
}

TEST_F(UserFigureTest, TextContinuesOnlyAtNineNineNine)
{
    open_plot();
    nograf();
    graf(0, 2000, 0, 500, 0, 2000, 0, 500);
    rlmess("A", 200, 200);
    const double after = ctx->text.textPen[0];
    rlmess("B", 999, 999);
    EXPECT_GT(ctx->text.textPen[0], after);
    EXPECT_LT(ctx->text.textPen[0], after + 100);
    // Within 0.1 of 999 the text goes on; further off both values are converted.
    rlmess("C", 999, 998.95);
    EXPECT_LT(ctx->text.textPen[0], after + 200);
    rlmess("D", 999, 998.8);
    double x = 0, y = 0;
    qqpos2(ctx, 999, 998.8, x, y);
    EXPECT_GT(ctx->text.textPen[0], x + ctx->kernel.plotOffsetX);
    EXPECT_LT(ctx->text.textPen[0], x + ctx->kernel.plotOffsetX + 100);
    EXPECT_EQ(ctx->kernel.internalCoordinates, 0);
    EXPECT_EQ(messages->take(), "");
}

// The centre goes through the user conversion, which knows nothing of the
// page origin: a bottom origin draws the sector at the same place.
TEST_F(UserFigureTest, SectorIgnoresTheBottomPageOrigin)
{
    std::string pictures[2];
    for (int bottom = 0; bottom < 2; ++bottom) {
        open_svg();
        if (bottom == 1) pagorg("BOTT");
        nograf();
        graf(0, 10, 0, 2, 0, 10, 0, 2);
        rlsec(5, 5, 1, 2, 0, 90, intrgb(1, 0, 0));
        pictures[bottom] = test::describe(close_svg());
    }
    EXPECT_FALSE(pictures[0].empty());
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(UserFigureTest, PointsOutsideTheAxisSystemAreNotDrawn)
{
    open_svg();
    nograf();
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    rlpoin(11, 5, 10, 10, 2);
    EXPECT_EQ(messages->take(),
              " <<<< (  1.1000e+01 /  5.0000e+00) out of axis scaling in rlpoin!\n");
    rlpoin(5, 5, 10, 10, 2);
    kavfin();
    const std::string svg = read_file("kavrix.svg");
    std::size_t count = 0;
    for (std::size_t at = svg.find("<rect"); at != std::string::npos;
         at = svg.find("<rect", at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
}

TEST_F(UserFigureTest, AreaOfEqualPointsIsADot)
{
    open_axes();
    const double x[3] = {3, 3, 3}, y[3] = {4, 4, 4};
    rlarea(x, y, 3);
    const double nan[2] = {1, std::nan("")};
    rlarea(x, nan, 2);
    rlarea(nullptr, y, 3);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in rlarea!   (NaN)\n"
                                " <<<< Warning 2: Incorrect parameter in rlarea!   ( 3)\n");
    const std::vector<PenStep> steps = close_plot();
    ASSERT_EQ(draws(steps), 1);
    EXPECT_NEAR(steps[0].x, px(3), 0.5);
    EXPECT_NEAR(steps[0].y, py(4), 0.5);
}

// Figures are clipped to the axis system; lines started with rlstrt and
// rlconn are not.
TEST_F(UserFigureTest, FiguresAreClippedToTheAxisSystem)
{
    open_axes();
    rlcirc(10, 5, 3);
    rlstrt(10, 5);
    rlconn(12, 5);
    const double right = px(10);
    const std::vector<PenStep> steps = close_plot();
    double furthest_circle = 0, furthest_line = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const bool line = std::fabs(steps[i].y - py(5)) < 0.01 && steps[i].x > right + 1;
        if (line)
            furthest_line = std::max(furthest_line, steps[i].x);
        else
            furthest_circle = std::max(furthest_circle, steps[i].x);
    }
    EXPECT_LE(furthest_circle, right);
    EXPECT_NEAR(furthest_line, px(12), 0.5);
}

// In a polar system sizes are radius lengths: a circle of radius 2 at the
// centre is as wide as four radius units.
TEST_F(UserFigureTest, PolarSizesAreRadiusLengths)
{
    open_plot();
    axspos(200, 1500);
    axslen(1001, 1001);
    nograf();
    grafp(10, 0, 2, 0, 30);
    rlcirc(0, 0, 2);
    const double r = 2 * ctx->axes.xFactor;
    const std::vector<PenStep> steps = close_plot();
    EXPECT_NEAR(x_extent(steps), 2 * std::round(r), 1.0);
}

TEST_F(UserFigureTest, NotANumberIsRefused)
{
    open_axes();
    const double nan = std::nan("");
    rlcirc(nan, 1, 1);
    rlvec(1, 1, 2, 2, 10000);
    rlwind(5, 1, std::numeric_limits<double>::infinity(), 50, 0);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in rlcirc!   (NaN)\n"
                                " <<<< Warning 2: Incorrect parameter in rlvec!   ( 10000)\n"
                                " <<<< Warning 2: Incorrect parameter in rlwind!   (Inf)\n");
    EXPECT_TRUE(close_plot().empty());
}

} // namespace
} // namespace kavrix
