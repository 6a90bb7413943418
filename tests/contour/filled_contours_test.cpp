// Filled contours: the band colour list of conclr, and trifll's triangle in
// plot coordinates.

#include <string>
#include <vector>

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

class FilledContourTest : public test::PlotTest {};

TEST_F(FilledContourTest, ConclrKeepsTheLowByteOfEachColourAndRefusesLongLists)
{
    open_plot();
    const int colours[3] = {272, 5, -1};
    conclr(colours, 3);
    const ContourFields &c = ctx->contour;
    EXPECT_EQ(c.contourColourCount, 3);
    EXPECT_EQ(c.contourColours[0], 16);
    EXPECT_EQ(c.contourColours[1], 5);
    EXPECT_EQ(c.contourColours[2], 255);

    std::vector<int> many(257, 9);
    conclr(many.data(), 257);
    conclr(colours, -1);
    conclr(nullptr, 2);
    const std::string refused = " <<<< Warning 2: Incorrect parameter in conclr!\n";
    EXPECT_EQ(messages->take(), refused + refused + refused);
    EXPECT_EQ(c.contourColourCount, 3);
    EXPECT_EQ(c.contourColours[0], 16);

    conclr(many.data(), 256);
    EXPECT_EQ(c.contourColourCount, 256);
    conclr(nullptr, 0); // back to the colour scale
    EXPECT_EQ(c.contourColourCount, 0);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(FilledContourTest, TrifllFillsSolidAndFlipsWithTheOriginAtTheBottom)
{
    for (int bottom = 0; bottom < 2; ++bottom) {
        SCOPED_TRACE(bottom);
        open_svg();
        if (bottom == 1) ctx->kernel.pageOriginBottom = 1;
        shdpat(3);
        const double x[3] = {100, 400, 100}, y[3] = {200, 200, 600};
        trifll(x, y);
        EXPECT_EQ(ctx->device.shadingPattern, 3);
        const int height = ctx->kernel.pageHeight;
        const std::vector<test::Element> drawn = close_svg();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_TRUE(drawn[0].filled);
        ASSERT_GE(drawn[0].points.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(drawn[0].points[i].first, x[i], 1);
            EXPECT_NEAR(drawn[0].points[i].second, bottom == 1 ? height - y[i] : y[i], 1);
        }
    }
    const double bad[3] = {0, NAN, 1};
    trifll(bad, bad); // outside a plot: warning 3
    open_plot();
    messages->take();
    trifll(bad, bad);
    trifll(nullptr, bad);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in trifll!   (NaN)\n"
                                " <<<< Warning 2: Incorrect parameter in trifll!\n");
}

} // namespace
} // namespace kavrix
