// Automatic scaling: the table of data ranges with the begin, end, first
// label, step, decimals and calendar step each one must give, the
// replacement of non-positive logarithmic limits, and gaxpar.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

class AutoScalingTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ctx = test::record();
        test::start_plot(ctx, 201);
        capture = std::make_unique<test::MessageCapture>();
        // basdat fixes the base date that the Date cases count their day numbers from, so the day
        // numbers in the table's date comments depend on it.
        basdat(1, 1, 2000);
    }
    GlobalRecord *ctx = nullptr;
    std::unique_ptr<test::MessageCapture> capture;
};

TEST_F(AutoScalingTest, CaseTable)
{
    enum Kind { Linear, Log, Time, Date };
    const struct {
        Kind kind;
        double lo, hi;
        int length;
        double begin, end, first, step;
        int digits;    // labelDigits afterwards (ignored for times and dates: -9)
        int date_step; // dateStep afterwards (dates only)
    } cases[] = {
        {Linear, 0, 7.3, 1600, 0, 7.3, 0, 1, -1, 0},
        {Linear, 0, 7.3, 1000, 0, 7.3, 0, 2, -1, 0},
        {Linear, 0.05, 0.18, 1600, 0.05, 0.18, 0.06, 0.02, 2, 0},
        {Linear, 0.05, 0.18, 800, 0.05, 0.18, 0.05, 0.05, 2, 0},
        {Linear, -3.7, 12.1, 1600, -3.7, 12.1, -2, 2, -1, 0},
        {Linear, 1e12, 1e12 + 5, 1600, 1e12, 1e12 + 5, 1e12, 5, 3, 0},
        // Spans beyond 10^51 keep a leading "digit" too large for an int.
        {Linear, 0, 1e300, 1600, 0, 1e300, 0, 2e50, -1, 0},
        {Linear, -1e300, 1e300, 1600, -1e300, 1e300, -1e300, 2e300, 3, 0},
        {Log, 0.5, 2000, 1600, std::log10(0.5), std::log10(2000.0), 0, 1, -1, 0},
        {Time, 0, 90, 1600, 0, 90, 0, 20, -9, 0},
        {Time, 0, 5 * 3600, 1600, 0, 5 * 3600, 0, 3600, -9, 0},
        {Time, 0, 72 * 3600, 1600, 0, 72 * 3600, 0, 600 * 60 * 1.2000000476837158, -9, 0},
        {Time, -3500, -500, 1600, -3500, -500, -3000, 600, -9, 0},
        {Date, 100, 130, 1600, 100, 130, 100, 7, -9, 0},
        {Date, 100, 400, 1600, 100, 400, 182, 1, -9, 2}, // 10 April 2000 -> 1 July
        {Date, 3, 60, 1600, 3, 60, 31, 1, -9, 1},        // 4 January -> 1 February
        {Date, 0, 2000, 1600, 0, 2000, 0, 1, -9, 4},     // 1 January itself
    };
    // Each case restarts the plot before setting its fields, so labelDigits, dateStep and the
    // automatic limits left by one case cannot leak into the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + " .. " + std::to_string(c.hi) + " on " +
                     std::to_string(c.length));
        test::start_plot(ctx, 201);
        AxisFields &a = ctx->axes;
        a.axisLength[0] = c.length;
        a.autoScale[0] = 1;
        a.autoMin[0] = c.lo;
        a.autoMax[0] = c.hi;
        // Only scalingType 1 marks a logarithmic axis here, and labelClass selects time (1) or
        // date (3) labels, with 0 for plain numbers.
        a.scalingType[0] = c.kind == Log ? 1 : 0;
        a.labelClass[0] = c.kind == Time ? 1 : c.kind == Date ? 3 : 0;
        // Starting every output at 99, a value no case expects, makes a gscale that leaves an
        // output unwritten fail the checks below.
        double begin = 99, end = 99, first = 99, step = 99;
        // The last argument is the one-based axis number while the fields are zero-based: axis 1
        // reads and writes index 0, as axis 2 uses index 1 in the next test.
        gscale(ctx, begin, end, first, step, 1);
        EXPECT_DOUBLE_EQ(begin, c.begin);
        EXPECT_DOUBLE_EQ(end, c.end);
        // The scale max(1, |first|) turns the tolerance into an absolute 1e-12 for labels near
        // zero and a relative one for huge labels such as 1e300.
        EXPECT_NEAR(first, c.first, 1e-12 * std::max(1.0, std::fabs(c.first)));
        // Steps above five hours grow by the single-precision 1.2.
        EXPECT_NEAR(step, c.step, 1e-7 * std::fabs(c.step));
        if (c.digits != -9) {
            EXPECT_EQ(a.labelDigits[0], c.digits);
        }
        if (c.kind == Date) {
            EXPECT_EQ(a.dateStep[0], c.date_step);
        }
        if (c.kind == Log) {
            EXPECT_EQ(a.logLabelStyle[0], 1);
        }
    }
    // Warnings are counted over the whole table; on failure the captured text shows which message
    // came.
    EXPECT_EQ(ctx->kernel.warningCount, 0) << capture->take();
}

TEST_F(AutoScalingTest, NonPositiveLogarithmicLimits)
{
    AxisFields &a = ctx->axes;
    a.autoScale[1] = 1;
    a.autoMin[1] = 0;
    a.autoMax[1] = -5;
    a.scalingType[1] = 1;
    double begin = 0, end = 0, first = 0, step = 0;
    // Minimum 0 becomes 0.1 as a single-precision value and maximum -5 becomes 1.0, so begin =
    // log10(0.1) = -1 and end = log10(1) = 0 in log units.
    gscale(ctx, begin, end, first, step, 2);
    const std::string text = capture->take();
    EXPECT_NE(text.find("Warning 23: Non positive minimum for log scaling (set to 0.1)"),
              std::string::npos);
    EXPECT_NE(text.find("Warning 24: Non positive maximum for log scaling (set to 1.0)"),
              std::string::npos);
    EXPECT_EQ(begin, -1.0);
    EXPECT_EQ(end, 0.0);
    EXPECT_EQ(a.autoMin[1], 0.10000000149011612);
    EXPECT_EQ(a.autoMax[1], 1.0);

    // graf takes the automatic values in place of its own.
    setscl(nullptr, 0, "RESET");
    const double data[3] = {0.5, 3.0, 2000.0};
    // With automatic scaling on Y over 0.5 .. 2000, graf's own Y arguments 7, 8, 7, 1 are ignored,
    // and the kept limits are the data minimum and maximum, not decade-rounded values.
    setscl(data, 3, "Y");
    axsscl("LOG", "Y");
    nograf();
    graf(0, 10, 0, 2, 7, 8, 7, 1);
    // Level 2 confirms graf finished and the axis system is open.
    EXPECT_EQ(ctx->kernel.level, 2);
    EXPECT_DOUBLE_EQ(a.yScale[0], std::log10(0.5));
    EXPECT_DOUBLE_EQ(a.xyLimits[2], 0.5);
    EXPECT_DOUBLE_EQ(a.xyLimits[3], 2000.0);
}

TEST_F(AutoScalingTest, Gaxpar)
{
    const struct {
        double v1, v2;
        const char *option;
        double a, e, first, step;
        int ndig;
    } cases[] = {
        {0, 7.3, "NOEX", 0, 7.3, 0, 1, -1},
        {0.3, 7.3, "EXTE", 0, 8, 0, 1, -1},
        {7.3, 0.3, "EXTE", 8, 0, 8, -1, -1}, // falling: the largest label first
        {2, 2, "NOEX", 1, 3, 1, 0.5, 1},     // equal limits widened by warning 25
    };
    // gaxpar spaces its labels against the length of the axis it is asked about, so X is given a
    // length before any case runs.
    ctx->axes.axisLength[0] = 1600;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.v1) + " " + c.option);
        double a = 0, e = 0, first = 0, step = 0;
        int ndig = 0;
        gaxpar(c.v1, c.v2, c.option, "X", &a, &e, &first, &step, &ndig);
        EXPECT_DOUBLE_EQ(a, c.a);
        EXPECT_DOUBLE_EQ(e, c.e);
        EXPECT_NEAR(first, c.first, 1e-12);
        EXPECT_NEAR(step, c.step, 1e-12);
        EXPECT_EQ(ndig, c.ndig);
    }
    // Only the equal-limits case {2, 2} is expected to raise warning 25.
    EXPECT_NE(capture->take().find("Warning 25:"), std::string::npos);
    EXPECT_EQ(ctx->axes.autoScale[0], 0); // the axis settings are given back
    double a = 5;
    int ndig = 0;
    // One variable receives all four outputs, so any write by gaxpar for the unknown axis name "Q"
    // would change the 5 checked next.
    gaxpar(0, 1, "NOEX", "Q", &a, &a, &a, &a, &ndig);
    EXPECT_EQ(a, 5.0);
    EXPECT_NE(capture->take().find("Warning 2:"), std::string::npos);
}

} // namespace
} // namespace kavrix
