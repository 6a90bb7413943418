// Curves read back from an HPGL file: the geometry of the modes, gaps, NaN
// points, thick curves, symbols only, splines, the attribute cycle and the
// legend slots, the refusals, and the linear fit.

#include <climits>
#include <cmath>
#include <vector>

#include "axes/axis_plot_fixture.h"

namespace kavrix {
namespace {

using test::PenStep;

class CurveTest : public test::AxisPlotTest {
protected:
    static int moves(const std::vector<PenStep> &steps)
    {
        return static_cast<int>(steps.size()) - draws(steps);
    }
};

TEST_F(CurveTest, LineBreaksAtGapsAndNanPoints)
{
    open_axes();
    const double x[5] = {0, 1, 3, 4, NAN}, y[5] = {1, 2, 3, 4, 5};
    gapcrv(1.5);
    curve(x, y, 5);
    EXPECT_EQ(ctx->axes.nanCount, 1);
    const double xn[4] = {0, 1, NAN, 4}, yn[4] = {1, 2, 3, 4};
    ctx->axes.gapOn[0] = 0;
    curve(xn, yn, 4);
    EXPECT_EQ(ctx->axes.nanCount, 2);
    const std::vector<PenStep> steps = close_plot();
    // Two pieces of the first curve, two of the second: the NaN point breaks
    // the line instead of being bridged.
    ASSERT_EQ(moves(steps), 4);
    EXPECT_EQ(draws(steps), 3);
    EXPECT_NEAR(steps[2].x, px(3), 0.1);
    EXPECT_NEAR(steps.back().x, px(4), 0.1);
    EXPECT_FALSE(steps.back().draw);
}

TEST_F(CurveTest, StepsAreCentredOnThePoints)
{
    open_axes();
    polcrv("STEP");
    const double x[3] = {2, 4, 6}, y[3] = {1, 2, 3};
    curve(x, y, 3);
    const std::vector<PenStep> steps = close_plot();
    ASSERT_FALSE(steps.empty());
    EXPECT_NEAR(steps.front().x, px(1), 0.1);
    EXPECT_NEAR(steps.front().y, py(1), 0.1);
    EXPECT_NEAR(steps.back().x, px(7), 0.1);
    EXPECT_NEAR(steps.back().y, py(3), 0.1);
}

TEST_F(CurveTest, ThickCurvesAndSplines)
{
    open_axes();
    thkcrv(3);
    const double x[2] = {1, 9}, y[2] = {5, 5};
    curve(x, y, 2);
    std::vector<PenStep> steps = close_plot();
    ASSERT_EQ(moves(steps), 3);
    // Parallel lines shifted by 0, +1 and -1 plot units.
    std::vector<double> ys;
    for (const PenStep &s : steps)
        if (!s.draw) ys.push_back(s.y);
    std::sort(ys.begin(), ys.end());
    EXPECT_NEAR(ys[1] - ys[0], 1, 0.05);
    EXPECT_NEAR(ys[2] - ys[1], 1, 0.05);

    open_axes();
    polcrv("SPLI");
    const double sx[4] = {1, 3, 6, 9}, sy[4] = {2, 8, 1, 5};
    curve(sx, sy, 4);
    steps = close_plot();
    // 201 points (the plotter file drops repeated device points and starts
    // each full pen buffer with a move).
    EXPECT_GT(draws(steps), 150);
    EXPECT_NEAR(steps.front().x, px(1), 0.1);
    EXPECT_NEAR(steps.back().x, px(9), 0.1);
    EXPECT_NEAR(steps.back().y, py(5), 0.1);
}

TEST_F(CurveTest, AttributeCycleAndLegendSlots)
{
    open_axes();
    chncrv("COLO");
    inccrv(2);
    marker(4);
    incmrk(1);
    const double x[2] = {1, 2}, y[2] = {1, 2};
    for (int i = 0; i < 4; ++i) curve(x, y, 2);
    const int *cycle = ctx->raster.colourCycle;
    EXPECT_EQ(ctx->axes.legendSlotCount, 2);
    EXPECT_EQ(ctx->axes.legendColour[0], cycle[0]);
    EXPECT_EQ(ctx->axes.legendColour[1], cycle[1]);
    EXPECT_EQ(ctx->axes.legendSymbol[0], 4);
    EXPECT_EQ(ctx->axes.legendSymbol[1], 5);
    EXPECT_EQ(ctx->axes.legendPattern[0], -1);
    EXPECT_EQ(ctx->axes.attrIndex, 3);
    // Two calls of chnatt without a curve between change the attributes once.
    curve(x, y, 2);
    chnatt();
    chnatt();
    EXPECT_EQ(ctx->axes.attrIndex, 4);
    close_plot();
}

TEST_F(CurveTest, RefusalsAndReports)
{
    open_axes();
    const double x[3] = {1, 2, 20}, y[3] = {1, 2, 3}, yl[3] = {1, -2, 3};
    curve(x, y, 1);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in curve!   ( 1)\n");
    incmrk(-1);
    curve(x, y, 1);
    EXPECT_EQ(messages->take(), "");
    incmrk(0);
    curve(x, y, 3);
    EXPECT_EQ(messages->take(),
              " <<<< (  2.0000e+01 /  3.0000e+00) out of axis scaling in curve!\n");
    EXPECT_EQ(ctx->axes.outOfScalingCount, 1);
    // A long curve is checked a block at a time: every point outside is
    // reported, in order, either side of a block's edge.
    std::vector<double> lx(10000, 5.0), ly(10000, 5.0);
    for (const int i : {0, 4095, 4096, 9999}) lx[i] = 11 + i;
    ly[4096] = NAN;
    curve(lx.data(), ly.data(), 10000);
    EXPECT_EQ(messages->take(),
              " <<<< (  1.1000e+01 /  5.0000e+00) out of axis scaling in curve!\n"
              " <<<< (  4.1060e+03 /  5.0000e+00) out of axis scaling in curve!\n"
              " <<<< (  4.1070e+03 /         nan) out of axis scaling in curve!\n"
              " <<<< (  1.0010e+04 /  5.0000e+00) out of axis scaling in curve!\n");
    EXPECT_EQ(ctx->axes.outOfScalingCount, 5);
    // The NaN count of a plot holds at its largest value.
    ctx->axes.nanCount = INT_MAX - 1;
    const double x2[3] = {NAN, 1, NAN}, y2[3] = {1, 2, NAN};
    curve(x2, y2, 3);
    EXPECT_EQ(ctx->axes.nanCount, INT_MAX);
    ctx->axes.scalingType[1] = 1;
    curve(x, yl, 3);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 27: Non positive values for log scaling in curve!\n");
    ctx->axes.scalingType[1] = 0;
    ctx->axes.axisSystemType = 1;
    polcrv("STEP");
    curve(x, y, 3);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 160: Bad interpolation method for polar scaling in curve!\n");
    ctx->axes.axisSystemType = 0;
    close_plot();
}

TEST_F(CurveTest, LinearFit)
{
    open_axes();
    const double x[3] = {0, 1, 2}, y[3] = {1, 3, 5};
    double a = 0, b = 0, r = 0;
    linfit(x, y, 3, &a, &b, &r, "NONE");
    EXPECT_DOUBLE_EQ(a, 2);
    EXPECT_DOUBLE_EQ(b, 1);
    EXPECT_DOUBLE_EQ(r, 1);
    linfit(x, y, 3, &a, &b, &r, "ALL");
    EXPECT_EQ(ctx->axes.markerStep, 0);
    EXPECT_EQ(ctx->axes.legendSlotCount, 2); // the points and the line
    linfit(x, y, 1, &a, &b, &r, "LINE");
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    // Plotting needs the axis system; the fit alone does not.
    endgrf();
    linfit(x, y, 3, &a, &b, &r, "LINE");
    EXPECT_EQ(messages->take(), " <<<< Warning 3: Incorrect level in linfit!   ( 1)\n");
    a = 0;
    linfit(x, y, 3, &a, &b, &r, "NONE");
    EXPECT_DOUBLE_EQ(a, 2);
    EXPECT_GT(draws(close_plot()), 1);
}

} // namespace
} // namespace kavrix
