// The pen: polyline buffer pieces, dash patterns carried from line to line,
// line styles in other units, colour lists, transformations, and bad input.

#include <limits>

#include "plot_fixture.h"

namespace kavrix {
namespace {

using test::PenStep;

class PenPipelineTest : public test::PlotTest {};

std::string describe(const std::vector<PenStep> &steps)
{
    std::string text;
    for (const PenStep &s : steps) {
        char item[64];
        std::snprintf(item, sizeof item, "%c%g,%g ", s.draw ? 'D' : 'U', s.x, s.y);
        text += item;
    }
    return text;
}

TEST_F(PenPipelineTest, FullBufferIsStrokedAndContinuesFromItsLastPoint)
{
    open_plot();
    strtqq(ctx, 100, 100);
    for (int i = 1; i < 250; ++i) connqq(ctx, 100 + i, 100 + (i % 2));
    const auto steps = close_plot();
    std::vector<std::size_t> moves;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (!steps[i].draw) moves.push_back(i);
    // Pieces of 100, 100 and 52 points: 99, 99 and 51 draws, each piece
    // starting at the last point of the one before.
    ASSERT_EQ(moves, (std::vector<std::size_t>{0, 100, 200}));
    EXPECT_EQ(draws(steps), 249);
    EXPECT_DOUBLE_EQ(steps[100].x, steps[99].x);
    EXPECT_DOUBLE_EQ(steps[200].x, steps[199].x);
}

TEST_F(PenPipelineTest, DashPatternContinuesIntoTheNextLine)
{
    open_plot();
    const int pattern[] = {10, 10};
    myline(pattern, 2);
    strtqq(ctx, 100, 100);
    connqq(ctx, 125, 100);
    strtqq(ctx, 100, 200);
    connqq(ctx, 130, 200);
    EXPECT_EQ(describe(close_plot()),
              "U100,100 D110,100 U120,100 D125,100 U100,200 D105,200 U115,200 D125,200 "
              "U130,200 ");
}

TEST_F(PenPipelineTest, LineStylesAndPatternChecks)
{
    open_plot();
    ctx->kernel.unitFactor = 2.5399999618530273; // inches: 1/100 inch per plot unit
    dot();
    EXPECT_EQ(ctx->device.linePatternCount, 2);
    EXPECT_EQ(ctx->device.linePattern[0], 1);
    EXPECT_EQ(ctx->device.linePattern[1], 4);

    messages->take();
    const int bad[] = {5, 0, 5};
    myline(bad, 3);
    EXPECT_NE(messages->take().find("Warning 2: Incorrect parameter in myline!   ( 0)"),
              std::string::npos);
    EXPECT_EQ(ctx->device.linePatternCount, 2);
    lintyp(8);
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    EXPECT_EQ(ctx->device.lineStyle, 1);
    close_plot();
}

TEST_F(PenPipelineTest, LineRestoresTheColourBeforeAColourList)
{
    open_plot();
    dash();
    ctx->kernel.lineColours[0] = 3;
    ctx->kernel.lineColours[1] = 4;
    ctx->kernel.lineColourCount = 2;
    qqsclr(ctx, 7);
    line(100, 100, 200, 100);
    EXPECT_EQ(ctx->device.currentColour, 7);
    kavfin();
    const std::string text = read_file("kavrix.hpg");
    EXPECT_LT(text.find("SP3;"), text.find("SP4;"));
    EXPECT_EQ(text.rfind("SP7;"), text.rfind("SP")) << text;
}

TEST_F(PenPipelineTest, BaseTransformationMovesEveryPoint)
{
    open_plot();
    ctx->axes.baseTransformOn = 1;
    const double shift[6] = {1, 0, 10, 0, 1, 20};
    std::copy(shift, shift + 6, ctx->axes.baseTransform);
    strtqq(ctx, 100, 100);
    connqq(ctx, 200, 100);
    EXPECT_EQ(describe(close_plot()), "U110,120 D210,120 ");
}

TEST_F(PenPipelineTest, NonFiniteAndHugePointsAreSkippedOrBounded)
{
    open_plot();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    strtqq(ctx, nan, 100);
    connqq(ctx, 200, 200); // the line starts here
    connqq(ctx, inf, 300); // skipped
    connqq(ctx, 300, 200);
    const int pattern[] = {1, 1};
    myline(pattern, 2);
    // Dashing must not walk the whole huge segment: only its visible part
    // gets dashes.
    strtqq(ctx, 100, 500);
    connqq(ctx, 1e300, 500);
    connqq(ctx, -1e300, 500);
    const auto steps = close_plot();
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(describe({steps[0], steps[1]}), "U200,200 D300,200 ");
    for (const PenStep &s : steps) {
        EXPECT_GE(s.x, 0);
        EXPECT_LE(s.x, ctx->kernel.pageWidth);
    }
    // The dashes along the visible part of the page are all there.
    EXPECT_GT(draws(steps), 2 * (ctx->kernel.pageWidth - 100) / 2 - 10);
    EXPECT_LT(draws(steps), 2 * ctx->kernel.pageWidth);
}

} // namespace
} // namespace kavrix
