// The page border (pagera) runs along the page's edges whatever origin the
// plot set, and sendbf strokes the lines still waiting in the pen buffer,
// keeping the end of the last one to go on from.

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

class PageBorderTest : public test::PlotTest {};

TEST_F(PageBorderTest, TheBorderFollowsThePageEdgesWithoutTheOriginShift)
{
    open_plot();
    origin(300, 200); // shifts what is drawn in plot coordinates, not the border
    pagera();
    const double w = ctx->kernel.pageWidth, h = ctx->kernel.pageHeight;
    const std::vector<test::PenStep> steps = close_plot();
    const std::vector<test::PenStep> want = {
        {false, 0, 0}, {true, 0, h}, {true, w, h}, {true, w, 0}, {true, 0, 0}};
    ASSERT_EQ(steps.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].draw, want[i].draw);
        EXPECT_NEAR(steps[i].x, want[i].x, 0.02);
        EXPECT_NEAR(steps[i].y, want[i].y, 0.02);
    }
}

TEST_F(PageBorderTest, SendbfStrokesThePendingLineAndKeepsItsEnd)
{
    sendbf(); // before a plot: nothing to do and nothing to say
    EXPECT_EQ(messages->take(), "");
    open_plot();
    strtpt(100, 100);
    connpt(900, 100);
    EXPECT_GT(ctx->device.polylineCount, 1);
    sendbf();
    EXPECT_EQ(ctx->device.polylineCount, 1) << "only the end stays, to go on from";
    // A line continued after sendbf loses no segment.
    connpt(900, 500);
    EXPECT_EQ(messages->take(), "");
    const std::vector<test::PenStep> steps = close_plot();
    ASSERT_EQ(draws(steps), 2);
    const test::PenStep &from = steps[steps.size() - 2], &to = steps.back();
    EXPECT_NEAR(from.x, 900, 0.02);
    EXPECT_NEAR(from.y, 100, 0.02);
    EXPECT_TRUE(to.draw);
    EXPECT_NEAR(to.x, 900, 0.02);
    EXPECT_NEAR(to.y, 500, 0.02);

    pagera(); // at level 0
    EXPECT_NE(messages->take().find("Warning 3: Incorrect level in pagera!"), std::string::npos);
}

} // namespace
} // namespace kavrix
