// rlnumb: a number at user coordinates of the axis system draws what number
// draws at the converted plot point, also with the page origin at the
// bottom, continues after (999, 999), and refuses positions without a plot
// point.

#include <cmath>
#include <limits>

#include "axes/axes.h"
#include "text_plot.h"

namespace kavrix {
namespace {

class UserNumber : public test::TextPlot {
protected:
    void open_axes(int bottom = 1800)
    {
        axspos(300, bottom);
        axslen(1001, 501);
        graf(0, 10, 0, 2, 0, 5, 0, 1);
        messages->take();
    }
};

TEST_F(UserNumber, DrawsAtTheConvertedPoint)
{
    simplx();
    height(40);
    txtjus("CENT");
    // Half units round up: (2.505, 1.005) lies at (550.5, 1699.5).
    open_axes();
    rlnumb(12.5, 1, 2.505, 1.005);
    const auto by_user = close_plot();
    open_plot();
    simplx();
    height(40);
    txtjus("CENT");
    number(12.5, 1, 551, 1700);
    const auto by_plot = close_plot();
    // The number is the last thing drawn after the axes.
    ASSERT_FALSE(by_plot.empty());
    ASSERT_GT(by_user.size(), by_plot.size());
    const std::size_t axes = by_user.size() - by_plot.size();
    for (std::size_t i = 0; i < by_plot.size(); ++i) {
        EXPECT_EQ(by_user[axes + i].draw, by_plot[i].draw);
        EXPECT_EQ(by_user[axes + i].x, by_plot[i].x);
        EXPECT_EQ(by_user[axes + i].y, by_plot[i].y);
    }
}

TEST_F(UserNumber, PageOriginContinuationAndBadPositions)
{
    pagorg("BOTT");
    open_axes(800); // 800 from the bottom of the page
    // The converted point is a plot point already: no second Y flip.
    double px = 0, py = 0;
    qqpos2(ctx, 5, 4, px, py);
    rlnumb(7, -1, 5, 4);
    EXPECT_EQ(ctx->text.stringStart[0], trunc_to_int(px));
    EXPECT_EQ(ctx->text.stringStart[1], trunc_to_int(py) + ctx->text.charHeight - 1);
    const double end = ctx->text.textPen[0];
    rlnumb(8, -1, 999.05, 998.95);
    EXPECT_GT(ctx->text.textPen[0], end); // went on after the 7
    EXPECT_EQ(messages->take(), "");

    const double pen[2] = {ctx->text.textPen[0], ctx->text.textPen[1]};
    rlnumb(1, 0, std::nan(""), 2);
    rlnumb(1, 0, 2, std::numeric_limits<double>::infinity());
    rlnumb(1, 101, 2, 2);
    const std::string warnings = messages->take();
    EXPECT_NE(warnings.find("Warning 2"), std::string::npos);
    EXPECT_EQ(ctx->text.textPen[0], pen[0]);
    EXPECT_EQ(ctx->text.textPen[1], pen[1]);

    endgrf();
    rlnumb(1, 0, 2, 2); // needs an axis system
    EXPECT_NE(messages->take().find("Warning 3"), std::string::npos);
}

} // namespace
} // namespace kavrix
