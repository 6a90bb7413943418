// Arrows between page points and wind barbs as an SVG file lists them (in
// plot units): the feathers of each speed, the side and direction of the
// barbs, the calm symbol, the restored attributes, and the arrow settings.

#include <cmath>
#include <string>
#include <vector>

#include "device/plot_fixture.h"
#include "support/svg_elements.h"

namespace kavrix {
namespace {

class VectorTest : public test::PlotTest {
protected:
    std::string barb(double speed, int length, double direction)
    {
        open_svg();
        windbr(speed, 1000, 1000, length, direction);
        return test::describe(close_svg());
    }
};

// The staff runs from the station up the page, 200 long; with the symbol
// size S = 36 and T = S div 3 = 12 a pennant is 36 wide and 12 high, a full
// barb 36 long slanting 12 back, a half barb half of it; feathers start at
// the staff's outer end, a lone half barb 18 in from it.
TEST_F(VectorTest, FeathersCountFiftiesTensAndFives)
{
    struct Case {
        double speed;
        const char *picture;
    } cases[] = {
        {2, "L 1000,1000 1000,800"},
        {3, "L 1000,1000 1000,800 | L 1000,818 1018,800"},
        {8, "L 1000,1000 1000,800 | L 1000,800 1036,788"},
        {15, "L 1000,1000 1000,800 | L 1000,800 1036,788 | L 1000,812 1018,806"},
        {25, "L 1000,1000 1000,800 | L 1000,800 1036,788 | L 1000,812 1036,800 | "
             "L 1000,824 1018,818"},
        {65, "L 1000,1000 1000,800 | F 1000,800 1036,800 1000,812 | L 1000,824 1036,812 | "
             "L 1000,836 1018,830"},
        {100, "L 1000,1000 1000,800 | F 1000,800 1036,800 1000,812 | "
              "F 1000,818 1036,818 1000,830"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(barb(c.speed, 200, 0), c.picture);
    }
    EXPECT_EQ(messages->take(), "");
}

TEST_F(VectorTest, LengthSignChoosesTheSideAndDirectionTurnsTheStaff)
{
    EXPECT_EQ(barb(8, -200, 0), "L 1000,1000 1000,800 | L 1000,800 964,788");
    // Direction 90 points the staff to the right; the barbs then lie below it.
    EXPECT_EQ(barb(8, 200, 90), "L 1000,1000 1200,1000 | L 1200,1000 1212,1036");
}

TEST_F(VectorTest, CalmIsTwoCirclesWithoutAStaff)
{
    open_svg();
    windbr(0.4, 1000, 1000, 200, 0);
    const std::vector<test::Element> e = close_svg();
    ASSERT_GE(e.size(), 2u);
    double outer = 0, inner = 1e9;
    for (const test::Element &el : e) {
        EXPECT_FALSE(el.filled);
        double r = 0;
        for (const auto &[x, y] : el.points) r = std::max(r, std::hypot(x - 1000, y - 1000));
        outer = std::max(outer, r);
        inner = std::min(inner, r);
    }
    EXPECT_LT(outer, 30); // no staff
    EXPECT_LT(inner, outer);
}

TEST_F(VectorTest, BarbsRestoreAttributesAndRefuseBadSpeeds)
{
    open_svg();
    setclr(3);
    shdpat(5);
    for (double speed : {0.4, 65.0}) {
        windbr(speed, 1000, 1000, 200, 0);
        EXPECT_EQ(ctx->device.shadingPattern, 5);
        EXPECT_EQ(ctx->device.currentColour, 3);
    }
    windbr(std::nan(""), 1000, 1000, 200, 0);
    windbr(1e9, 1000, 1000, 200, 0);
    windbr(10, 1000, 1000, 200, std::numeric_limits<double>::infinity());
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in windbr!   (NaN)\n"
                                " <<<< Warning 2: Incorrect parameter in windbr!   (speed)\n"
                                " <<<< Warning 2: Incorrect parameter in windbr!   (Inf)\n");
}

TEST_F(VectorTest, VectorIsTheArrowRoutineBetweenPagePoints)
{
    open_svg();
    vector(1000, 1000, 1600, 1000, 2421);
    vector(1000, 1000, 1600, 1000, 10000);
    vector(1000, 1000, 1600, 1000, -2);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in vector!   ( 10000)\n"
                                " <<<< Warning 2: Incorrect parameter in vector!   ( -2)\n");
    EXPECT_EQ(test::describe(close_svg()),
              "L 1000,1000 1600,1000 | L 1550,972 1600,1000 1550,1028");

    // With the page origin at the bottom both points turn.
    open_svg();
    pagorg("BOTT");
    const int h = ctx->kernel.pageHeight;
    vector(1000, h - 1000, 1000, h - 400, 2421);
    EXPECT_EQ(test::describe(close_svg()), "L 1000,1000 1000,400 | L 972,450 1000,400 1028,450");
}

// vecclr takes any colour value for the heads, an index or an explicit
// colour; the shaft keeps the current colour, which is current again after.
TEST_F(VectorTest, ArrowHeadsTakeTheColourOfVecclr)
{
    open_svg();
    setclr(3);
    line(0, 0, 10, 10); // the colour of index 3 as the file writes it
    const int red = intrgb(1, 0, 0);
    for (const int head : {red, 3, 200}) {
        vecclr(head);
        vector(1000, 1000, 1600, 1000, 2401); // a filled triangle head
    }
    EXPECT_EQ(messages->take(), "");
    EXPECT_EQ(ctx->axes.arrowColour, 200);
    EXPECT_EQ(ctx->device.currentColour, 3);
    const std::vector<test::Element> e = close_svg();
    ASSERT_EQ(e.size(), 10u); // the line, then shaft, head outline and head fill thrice
    const std::string index3 = e[0].colour;
    std::vector<std::string> heads;
    for (std::size_t i = 1; i < e.size(); i += 3) {
        EXPECT_EQ(e[i].colour, index3); // the shaft
        EXPECT_EQ(e[i + 1].colour, e[i + 2].colour);
        heads.push_back(e[i + 2].colour);
    }
    EXPECT_EQ(heads[0], "#ff0000");
    EXPECT_EQ(heads[1], index3);
    EXPECT_NE(heads[2], index3);
}

TEST_F(VectorTest, ArrowSettingsKeepTheirRanges)
{
    open_plot();
    vecopt(95, "ANGL");
    vecopt(1.5, "LENG");
    vecopt(0, "SIZE");
    vecopt(-1, "SCAL");
    vecopt(1, "WIDE");
    vecclr(-3);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in vecopt!   (ANGL)\n"
                                " <<<< Warning 2: Incorrect parameter in vecopt!   (LENG)\n"
                                " <<<< Warning 2: Incorrect parameter in vecopt!   (SIZE)\n"
                                " <<<< Warning 2: Incorrect parameter in vecopt!   (SCAL)\n"
                                " <<<< Warning 2: Incorrect parameter in vecopt!   (WIDE)\n"
                                " <<<< Warning 2: Incorrect parameter in vecclr!   ( -3)\n");
    vecopt(30.4, "ANGL");
    vecopt(0.5, "LENG");
    vecopt(2, "SIZE");
    vecopt(3, "SCAL");
    vecclr(-2);
    const AxisFields &a = ctx->axes;
    EXPECT_EQ(a.arrowAngle, 30);
    EXPECT_EQ(a.arrowLength, 0.5);
    EXPECT_EQ(a.arrowSize, 2.0);
    EXPECT_EQ(a.arrowScale, 3.0);
    EXPECT_EQ(a.arrowColour, -2);
    EXPECT_EQ(messages->take(), "");
}

} // namespace
} // namespace kavrix
