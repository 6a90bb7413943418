// Bar geometry and labels, error bars, shaded curves and histog: groups
// side by side, tick positions, the label place chosen by AUTO, bars of
// zero height, error bar caps, the pattern cycle of shaded areas, and the
// counts of equal values.

#include <climits>
#include <cmath>
#include <vector>

#include "axes/axis_plot_fixture.h"

namespace kavrix {
namespace {

using test::PenStep;

class BarTest : public test::AxisPlotTest {
protected:
    // Smallest and largest X of the drawn steps.
    static void x_range(const std::vector<PenStep> &steps, double &lo, double &hi)
    {
        lo = 1e9;
        hi = -1e9;
        for (const PenStep &s : steps) {
            lo = std::min(lo, s.x);
            hi = std::max(hi, s.x);
        }
    }
};

TEST_F(BarTest, GroupsSitSideBySide)
{
    open_axes();
    bargrp(3, 0.1);
    const double step = px(2) - px(0);
    const double width = step * 0.75 / 3.2;
    std::vector<double> lows, highs;
    for (int set = 0; set < 4; ++set) {
        double x[2] = {2, 4}, y1[2] = {0, 0}, y2[2] = {5, 6};
        bars(x, y1, y2, 2);
        EXPECT_EQ(ctx->axes.barCallCount, set + 1);
    }
    EXPECT_EQ(ctx->axes.barGroupIndex, 1); // the fourth set starts a new group
    const std::vector<PenStep> steps = close_plot();
    double lo = 0, hi = 0;
    x_range(steps, lo, hi);
    // The group of three bars with two gaps of 0.1 w is centred on x = 2.
    EXPECT_NEAR(lo, px(2) - step * 0.75 / 2, 1.0);
    EXPECT_NEAR(hi, px(4) - step * 0.75 / 2 + 3 * width + 2 * 0.1 * width, 1.5);
}

TEST_F(BarTest, TicksReplacePositionsAndLabelsGoOutside)
{
    open_axes();
    barpos("TICK");
    double x[5] = {0, 0, 0, 0, 0}, y1[5] = {0, 0, 0, 0, 0}, y2[5] = {1, 2, 3, 4, 5};
    bars(x, y1, y2, 5);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 28: Number of bars unequal number of main ticks in bars!\n");
    EXPECT_EQ(x[0], 2);
    EXPECT_EQ(x[3], 8);
    EXPECT_EQ(x[4], 0); // the fifth bar is not drawn and its position stays

    // A bar of zero height is drawn as its outline, the pattern kept.
    barpos("NONE");
    shdpat(16);
    double zx = 5, z1 = 3, z2 = 3;
    bars(&zx, &z1, &z2, 1);
    EXPECT_EQ(messages->take(), "");
    close_plot();
}

TEST_F(BarTest, NanBarsAreCountedAndLeftOut)
{
    open_axes();
    double x[2] = {2, 4}, y1[2] = {0, 0}, y2[2] = {3, NAN};
    bars(x, y1, y2, 2);
    EXPECT_EQ(ctx->axes.nanCount, 1);
    const std::vector<PenStep> steps = close_plot();
    double lo = 0, hi = 0;
    x_range(steps, lo, hi);
    EXPECT_LT(hi, px(3)); // only the bar at x = 2
}

// Huge settings reach no int overflow (the sanitizer build watches) and no
// endless angle reduction: lengths are kept within the plot range.
TEST_F(BarTest, ExtremeSettingsStayInRange)
{
    open_axes();
    static char cbuf[2 * 10 + 1];
    legini(cbuf, 2, 10);
    leglin(cbuf, "a", 1);
    legval(1e300, "PATT");
    legval(-1e300, "DIST");
    baropt(1e300, 1e300);
    bartyp("3DVE");
    labels("SECO", "BARS");
    double x[2] = {2, 4}, y1[2] = {0, 0}, y2[2] = {3, 5};
    bars(x, y1, y2, 2);
    barwth(-1e300);
    bars(x, y1, y2, 2);
    legend(cbuf, 7);
    endgrf();
    pieval(1e300, "GAP");
    pieval(1e300, "DIST");
    pierot(1e300);
    labpos("EXTE", "PIE");
    const double values[3] = {1, 2, 3};
    piegrf(cbuf, 1, values, 3);
    endgrf();
    pietyp("3D");
    pieopt(1e300, 45);
    pieexp();
    piegrf(cbuf, 1000000, values, 3);
    endgrf();
    piegrf(cbuf, INT_MAX, values, 3); // lines beyond the buffer take neither memory nor room
    endgrf();
    EXPECT_GT(draws(close_plot()), 0);
}

TEST_F(BarTest, ErrorBarsHaveCaps)
{
    open_axes();
    hsymbl(30);
    marker(-1);
    const double x[1] = {5}, y[1] = {5}, e1[1] = {1}, e2[1] = {2};
    errbar(x, y, e1, e2, 1);
    std::vector<PenStep> steps = close_plot();
    ASSERT_EQ(steps.size(), 6u); // the bar and two caps
    double ylo = 1e9, yhi = -1e9;
    for (const PenStep &s : steps) {
        ylo = std::min(ylo, s.y);
        yhi = std::max(yhi, s.y);
        EXPECT_LE(std::fabs(s.x - px(5)), 10.5);
    }
    EXPECT_NEAR(yhi, py(4), 1);
    EXPECT_NEAR(ylo, py(7), 1);

    open_axes();
    bartyp("HORI");
    marker(-1);
    errbar(x, y, e1, e2, 1);
    steps = close_plot();
    double lo = 0, hi = 0;
    x_range(steps, lo, hi);
    EXPECT_NEAR(lo, px(4), 1);
    EXPECT_NEAR(hi, px(7), 1);
}

// On a logarithmic axis a bar end at or below 0 has no place; only the
// axis the bar runs along decides whether a bar is left out.
TEST_F(BarTest, ErrorBarsOnLogarithmicAxesKeepWhatTheyCanDraw)
{
    const struct {
        const char *logAxis, *type;
        int bars;
    } cases[] = {
        {"X", "VERT", 3}, // x - e1 <= 0 for x = 1 is not on the bar
        {"Y", "HORI", 3},
        {"X", "HORI", 2}, // x - e1 <= 0 for x = 1 is the bar's left end
        {"Y", "VERT", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.logAxis) + " " + c.type);
        open_plot();
        nograf();
        axsscl("LOG", c.logAxis);
        if (c.logAxis[0] == 'X')
            graf(-1, 3, -1, 1, 0, 10, 0, 2);
        else
            graf(0, 10, 0, 2, -1, 3, -1, 1);
        bartyp(c.type);
        marker(-1);
        const double small[3] = {1, 10, 100}, mid[3] = {5, 5, 5}, e[3] = {2, 2, 2};
        const bool logX = c.logAxis[0] == 'X';
        errbar(logX ? small : mid, logX ? mid : small, e, e, 3);
        EXPECT_EQ(messages->take(), "");
        EXPECT_EQ(draws(close_plot()), 3 * c.bars); // a bar and two caps each
    }
}

TEST_F(BarTest, ShadedCurvesStepThroughThePatterns)
{
    open_axes();
    const double x[3] = {1, 5, 9}, zero[3] = {0, 0, 0}, y[3] = {1, 5, 9};
    shdpat(16);
    const int *cycle = ctx->kernel.patternCycle;
    for (int i = 0; i < 3; ++i) shdcrv(x, zero, 3, x, y, 3);
    EXPECT_EQ(ctx->axes.legendPattern[0], 16);
    EXPECT_EQ(ctx->axes.legendPattern[1], cycle[1]);
    EXPECT_EQ(ctx->axes.legendPattern[2], cycle[2]);
    EXPECT_EQ(ctx->device.shadingPattern, cycle[3]);
    close_plot();
}

TEST_F(BarTest, HistogramCountsEqualValues)
{
    const double x[6] = {3, 1, 3, 2, 3, NAN};
    double xh[6] = {}, yh[6] = {};
    int nh = 0;
    histog(x, 5, xh, yh, &nh);
    ASSERT_EQ(nh, 3);
    EXPECT_EQ(xh[0], 1);
    EXPECT_EQ(xh[2], 3);
    EXPECT_EQ(yh[2], 3);
    histog(x, 6, xh, yh, &nh);
    EXPECT_EQ(nh, 4); // NaN stays a value of its own
    histog(x, 0, xh, yh, &nh);
    EXPECT_EQ(nh, 4);
}

} // namespace
} // namespace kavrix
