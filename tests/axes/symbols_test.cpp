// Symbols on the page and the curve setters: symbol numbers with and
// without a user symbol, the page check, the user symbol's storage, and the
// ranges and keywords of the setters.

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

using test::PenStep;

class SymbolTest : public test::PlotTest {};

TEST_F(SymbolTest, UserSymbolTakesItsNumber)
{
    open_plot();
    symbol(24, 500, 500);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in symbol!   ( 24)\n");
    // A triangle with one point slightly outside the symbol box: error 108,
    // and the symbol is defined all the same.
    const double xs[3] = {-1, 1.2, 0}, ys[3] = {-1, -1, 1};
    mysymb(xs, ys, 3, 24, 0);
    EXPECT_EQ(messages->take(), " <<<< Warning 108: values out of range in mysymb!\n");
    symbol(24, 500, 500);
    marker(24);
    EXPECT_EQ(ctx->axes.markerSymbol, 24);
    EXPECT_EQ(messages->take(), "");
    // A second definition replaces the first, with another point count.
    const double xq[5] = {-1, 1, 1, -1, -1}, yq[5] = {-1, -1, 1, 1, -1};
    mysymb(xq, yq, 5, 30, 1);
    EXPECT_EQ(ctx->axes.userSymbolPoints, 5);
    symbol(24, 500, 500);
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    const std::vector<PenStep> steps = close_plot();
    // The triangle lies around (500, 500) at the default size 36.
    ASSERT_GT(draws(steps), 0);
    for (const PenStep &s : steps) {
        EXPECT_LE(std::fabs(s.x - 500), 40);
        EXPECT_LE(std::fabs(s.y - 500), 40);
    }
}

TEST_F(SymbolTest, OutOfPageIsReportedAndDrawn)
{
    open_plot();
    symbol(3, -5, 300);
    EXPECT_EQ(messages->take(), " <<<< Warning 193: (-5/300) out of page in symbol!\n");
    EXPECT_GT(draws(close_plot()), 0);
}

TEST_F(SymbolTest, SettersKeepTheirRanges)
{
    open_plot();
    const struct {
        void (*call)(int);
        int bad, good;
        int AxisFields::*field;
    } cases[] = {
        {hsymbl, 0, 50, &AxisFields::symbolSize},    {inccrv, 32001, 2, &AxisFields::curvesPerAttr},
        {thkcrv, 0, 3, &AxisFields::curveThickness}, {marker, 24, 23, &AxisFields::markerSymbol},
        {marker, -2, -1, &AxisFields::markerSymbol},
    };
    for (const auto &c : cases) {
        c.call(c.good);
        c.call(c.bad);
        EXPECT_EQ(ctx->axes.*c.field, c.good);
        EXPECT_NE(messages->take().find("Warning 2: Incorrect parameter"), std::string::npos);
    }
    polcrv("fbar");
    chncrv("BOTH");
    EXPECT_EQ(ctx->axes.curveMode, 7);
    EXPECT_EQ(ctx->axes.attrChangeMode, 3);
    polcrv("CIRC");
    EXPECT_EQ(ctx->axes.curveMode, 7);
    gapcrv(1.5);
    EXPECT_EQ(ctx->axes.gapOn[0], 1);
    EXPECT_EQ(ctx->axes.gapSize[0], 1.5);
    barwth(NAN);
    symrot(INFINITY);
    EXPECT_EQ(ctx->axes.barWidth, 0.75);
    EXPECT_EQ(ctx->axes.symbolAngle, 0.0);
    close_plot();
}

} // namespace
} // namespace kavrix
