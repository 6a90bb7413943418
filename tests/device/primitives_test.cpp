// Boxes, frames and symbols: the box of each kind of device, frames inside
// and outside, symbol numbers, rotation and the area a symbol shields.

#include <cmath>

#include "device/postscript/postscript_fixture.h"
#include "plot_fixture.h"

namespace kavrix {
namespace {

class PrimitivesTest : public test::PlotTest {};

TEST_F(PrimitivesTest, BoxesWithoutFillAreHatchedDownToTheLowerEdge)
{
    open_plot();
    dbox(ctx, 100, 200, 300, 210, 3);
    EXPECT_EQ(ctx->device.currentColour, 3);
    const auto steps = close_plot();
    std::vector<double> rows;
    for (const test::PenStep &s : steps) {
        if (!s.draw) continue;
        rows.push_back(s.y);
        EXPECT_EQ(s.x, 300);
    }
    // Lines 0.14 mm apart from the top edge and one exactly on the lower edge.
    ASSERT_EQ(rows.size(), 9u);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) EXPECT_NEAR(rows[i], 200 + 1.4 * i, 0.02);
    EXPECT_EQ(rows.back(), 210);
}

// A box narrower than the line distance costs two lines however tall it is,
// so that grids of many thin cells stay cheap on devices that hatch.
TEST_F(PrimitivesTest, ThinBoxesAreTheirTwoVerticalEdges)
{
    open_plot();
    dbox(ctx, 100, 200, 100.5, 1200, 3);
    const auto steps = close_plot();
    std::vector<test::PenStep> draws_only;
    for (const test::PenStep &s : steps)
        if (s.draw) draws_only.push_back(s);
    ASSERT_EQ(draws_only.size(), 2u);
    EXPECT_EQ(draws_only[0].x, 100);
    EXPECT_EQ(draws_only[0].y, 1200);
    EXPECT_EQ(draws_only[1].x, 100.5);
    EXPECT_EQ(draws_only[1].y, 200);
}

TEST_F(PrimitivesTest, FramesLieOutsideForPositiveThicknessInsideForNegative)
{
    for (int thickness : {3, -3}) {
        SCOPED_TRACE(thickness);
        open_plot();
        dframe(ctx, 100, 100, 50, 40, thickness, 0.0);
        const auto steps = close_plot();
        ASSERT_EQ(steps.size(), 15u); // three closed outlines
        for (int i = 0; i < 3; ++i) {
            const double o = thickness > 0 ? i : -i;
            EXPECT_EQ(steps[5 * i].x, 100 - o);
            EXPECT_EQ(steps[5 * i].y, 100 - o);
            EXPECT_EQ(steps[5 * i + 2].x, 149 + o);
            EXPECT_EQ(steps[5 * i + 2].y, 139 + o);
        }
    }
    // Turned by 90 degrees counter-clockwise about its corner.
    open_plot();
    dframe(ctx, 500, 500, 50, 40, 1, 90.0);
    const auto turned = close_plot();
    ASSERT_EQ(turned.size(), 5u);
    EXPECT_NEAR(turned[1].x, 500, 1e-3);
    EXPECT_NEAR(turned[1].y, 451, 1e-3);
}

TEST_F(PrimitivesTest, SymbolNumbersOutsideTheTableDrawNothing)
{
    open_plot();
    dsymbl(ctx, -1, 500, 500);
    EXPECT_EQ(messages->take(), "");
    for (int n : {24, -2, 1000000}) {
        dsymbl(ctx, n, 500, 500);
        EXPECT_NE(messages->take().find("Warning 2:"), std::string::npos) << n;
    }
    EXPECT_TRUE(close_plot().empty());
}

TEST_F(PrimitivesTest, SymbolsTurnCounterClockwiseBeyondAThousandthOfADegree)
{
    struct Case {
        double angle;
        double apex_x, apex_y; // where the apex of the upward triangle lands
    } cases[] = {{0.0, 500, 450}, {0.0005, 500, 450}, {90.0, 450, 500}, {-90.0, 550, 500}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        open_plot();
        ctx->axes.symbolSize = 100;
        ctx->axes.symbolAngle = c.angle;
        dsymbl(ctx, 2, 500, 500);
        const auto steps = close_plot();
        ASSERT_EQ(steps.size(), 4u);
        EXPECT_NEAR(steps[0].x, c.apex_x, 0.02);
        EXPECT_NEAR(steps[0].y, c.apex_y, 0.02);
    }
}

TEST_F(PrimitivesTest, AutomaticShieldingAddsTheSymbolsSquare)
{
    open_plot();
    ctx->axes.symbolSize = 50;
    shield("SYMB", "ON");
    dsymbl(ctx, 3, 500, 400);
    ASSERT_EQ(shlind(), 1);
    const int *w = ctx->device.shieldTable;
    EXPECT_EQ(w[0], 120); // rectangle of source 2, visible
    EXPECT_EQ(w[2], 470);
    EXPECT_EQ(w[3], 370);
    EXPECT_EQ(w[4], 529);
    EXPECT_EQ(w[5], 429);
    // The symbol itself is drawn; a later line through it is cut.
    line(400, 400, 600, 400);
    const auto steps = close_plot();
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(draws(steps), 2 + 2);
}

class BoxFormatsTest : public test::PostScriptTest {};

TEST_F(BoxFormatsTest, PostScriptBoxesAreRectanglesInTheirColourFlatOnesWidened)
{
    open_plot("POST");
    written();
    const int colour = ctx->device.currentColour;
    dbox(ctx, 100, 200, 300, 400, intrgb(1.0, 0.5, 0.0));
    dbox(ctx, 100, 200, 100, 400, intrgb(0.0, 0.0, 1.0));
    dbox(ctx, -500, -500, 100, 100, 7); // cut to the page
    std::string text = written();
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    // Landscape: device x from plot y, device y from plot x, 1.858 units each;
    // the flat box is 4 units high. Index 7 of the reversed grey table.
    int r = 0, g = 0, b = 0;
    colour_components(ctx, 7, r, g, b);
    EXPECT_EQ(text, "372 186 743 557 255 128 0 e 372 184 743 188 0 0 255 e 0 0 186 186 " +
                        std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) +
                        " e ");
    EXPECT_EQ(ctx->device.currentColour, colour);
    kavfin();
}

TEST_F(BoxFormatsTest, JavaBoxesAreFillRectsInTheBoxColour)
{
    open_plot("JAVA", "Box.java");
    dbox(ctx, 100, 200, 300, 250, intrgb(0.0, 1.0, 0.0));
    EXPECT_EQ(ctx->device.currentColour, intrgb(0.0, 1.0, 0.0));
    const std::string text = close_plot();
    const double s = test::record()->device.deviceScale;
    const int x = static_cast<int>(100 * s + 0.5), y = static_cast<int>(200 * s + 0.5);
    const int w = static_cast<int>(300 * s + 0.5) - x + 1, h = static_cast<int>(250 * s + 0.5) - y + 1;
    EXPECT_NE(text.find("  g.setColor (new Color (0,255,0));\n  g.fillRect (" + std::to_string(x) +
                        "," + std::to_string(y) + "," + std::to_string(w) + "," +
                        std::to_string(h) + ");\n"),
              std::string::npos);
}

} // namespace
} // namespace kavrix
