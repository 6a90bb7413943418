// Figures in plot coordinates: the polygon points of circles and arcs, pie
// slices against arcs, plain and rounded rectangles, ring sectors on
// PostScript and elsewhere, filled boxes, and the geometry routines circ3p
// and bezier with their refusals.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "device/plot_fixture.h"
#include "support/svg_elements.h"

namespace kavrix {
namespace {

using test::Element;

class FigureTest : public test::PlotTest {
protected:
    // The elements of an SVG plot after draw has run on it.
    template <class Draw> std::vector<Element> drawn(Draw draw)
    {
        open_svg();
        draw();
        return close_svg();
    }

    static double angle_of(std::pair<double, double> p, double xm, double ym)
    {
        double a = std::atan2(ym - p.second, p.first - xm) * 180 / M_PI;
        return a < 0 ? a + 360 : a;
    }
};

// circle: n = int(100 x 2 pi / 10) = 62 steps give 63 points and the end
// point at 360 degrees: 64 in all, the last one repeating the start.
TEST_F(FigureTest, CircleHasOnePointPerSpacingAndClosesOnItsStart)
{
    const auto e = drawn([] { circle(1000, 800, 100); });
    ASSERT_EQ(e.size(), 1u);
    ASSERT_EQ(e[0].points.size(), 64u);
    EXPECT_EQ(e[0].points.front(), std::make_pair(1100.0, 800.0));
    EXPECT_EQ(e[0].points.back(), e[0].points.front());
    for (const auto &[x, y] : e[0].points) EXPECT_NEAR(std::hypot(x - 1000, y - 800), 100, 1.0);

    // A coarser spacing gives fewer points; at least five steps always.
    const auto coarse = drawn([] {
        circsp(40);
        circle(1000, 800, 100);
    });
    ASSERT_EQ(coarse.size(), 1u);
    EXPECT_EQ(coarse[0].points.size(), 17u);
    const auto tiny = drawn([] { circle(1000, 800, 3); });
    ASSERT_EQ(tiny.size(), 1u);
    EXPECT_EQ(tiny[0].points.size(), 7u);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(FigureTest, ArcFromThreeHundredToSixtyRunsThroughZero)
{
    const auto e = drawn([] { arcell(1000, 800, 200, 100, 300, 60, 0); });
    ASSERT_EQ(e.size(), 1u);
    const auto &p = e[0].points;
    EXPECT_NEAR(angle_of(p.front(), 1000, 800), 300, 0.5);
    EXPECT_NEAR(angle_of(p.back(), 1000, 800), 60, 0.5);
    // The arc passes angle 0 at the end of the long radius.
    bool through_zero = false;
    for (const auto &[x, y] : p)
        through_zero = through_zero || (x > 1195 && std::fabs(y - 800) < 10);
    EXPECT_TRUE(through_zero);
}

// With area outlines on and no pattern, a pie slice is closed to its centre
// and an arc is not; a turned arc starts turned.
TEST_F(FigureTest, PieClosesToTheCentreAndArcDoesNot)
{
    const auto slice = drawn([] { pie(1000, 800, 100, 0, 90); });
    ASSERT_EQ(slice.size(), 1u);
    const auto &s = slice[0].points;
    EXPECT_EQ(s[s.size() - 2], std::make_pair(1000.0, 800.0));
    EXPECT_EQ(s.back(), s.front());

    const auto arc = drawn([] { arcell(1000, 800, 100, 100, 0, 90, 30); });
    ASSERT_EQ(arc.size(), 1u);
    EXPECT_NEAR(angle_of(arc[0].points.front(), 1000, 800), 30, 0.5);
    EXPECT_NEAR(angle_of(arc[0].points.back(), 1000, 800), 120, 0.5);
    for (const auto &[x, y] : arc[0].points) EXPECT_NEAR(std::hypot(x - 1000, y - 800), 100, 1);
}

// Angles far beyond one turn are reduced at once, not turn by turn.
TEST_F(FigureTest, HugeAnglesAreReducedWithoutLooping)
{
    const auto e = drawn([] {
        arcell(1000, 800, 100, 100, 1e300, -1e300, 0);
        pie(1000, 800, 100, 4e18, 4e18 + 90);
    });
    EXPECT_FALSE(e.empty());
    for (const Element &el : e) EXPECT_LE(el.points.size(), 1004u);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(FigureTest, TooSmallArcDrawsNothingAndKeepsTheLineStyle)
{
    open_svg();
    dash();
    const int pattern = ctx->device.linePatternCount;
    arcell(1000, 800, 2, 2, 0, 1, 0);
    EXPECT_EQ(ctx->device.linePatternCount, pattern);
    EXPECT_TRUE(close_svg().empty());
    EXPECT_EQ(messages->take(), "");
}

TEST_F(FigureTest, RectanglesPlainAndRounded)
{
    const auto plain = drawn([] { rectan(100, 200, 100, 50); });
    EXPECT_EQ(test::describe(plain), "L 100,200 199,200 199,249 100,249 100,200");
    // Rounding 0 is the plain rectangle.
    EXPECT_EQ(test::describe(drawn([] { rndrec(100, 200, 100, 50, 0); })), test::describe(plain));

    // Rounding 9: corner radius 25; the corners' arcs lie on their circles.
    // The default spacing gives only three points per corner: a rectangle.
    EXPECT_EQ(test::describe(drawn([] { rndrec(100, 200, 100, 50, 9); })), test::describe(plain));
    const auto round = drawn([] {
        circsp(2);
        rndrec(100, 200, 100, 50, 9);
    });
    ASSERT_EQ(round.size(), 1u);
    const auto &p = round[0].points;
    EXPECT_EQ(p.front(), std::make_pair(100.0, 225.0));
    EXPECT_EQ(p.back(), p.front());
    for (const auto &[x, y] : p) {
        const double cx = x < 150 ? 125 : 174, cy = y < 225 ? 225 : 224;
        if ((x < 125 || x > 174) && (y < 225 || y > 224)) {
            EXPECT_NEAR(std::hypot(x - cx, y - cy), 25, 1.0);
        }
    }
    EXPECT_EQ(messages->take(), "");

    open_svg();
    rectan(100, 200, 0, 50);
    rndrec(100, 200, 100, 50, 10);
    rndrec(100, 200, 32001, 50, 1);
    EXPECT_TRUE(close_svg().empty());
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in rectan!   ( 0)\n"
                                " <<<< Warning 2: Incorrect parameter in rndrec!   ( 10)\n"
                                " <<<< Warning 2: Incorrect parameter in rndrec!   ( 32001)\n");
}

TEST_F(FigureTest, RectangleCornersFollowABottomPageOrigin)
{
    open_svg();
    pagorg("BOTT");
    rectan(100, 200, 100, 50);
    const int h = ctx->kernel.pageHeight;
    const std::string expected = "L 100," + std::to_string(h - 200) + " 199," +
                                 std::to_string(h - 200) + " 199," + std::to_string(h - 249) +
                                 " 100," + std::to_string(h - 249) + " 100," +
                                 std::to_string(h - 200);
    EXPECT_EQ(test::describe(close_svg()), expected);
}

// Ring sectors: a filled polygon of one-degree steps in the colour, the
// centre alone for r1 0; the refusals in their order.
TEST_F(FigureTest, SectorIsARingOfOneDegreeSteps)
{
    const auto ring = drawn([] { sector(1000, 800, 50, 100, 0, 90, intrgb(1, 0, 0)); });
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_TRUE(ring[0].filled);
    EXPECT_EQ(ring[0].colour, "#ff0000");
    // 91 steps and the end on each arc: 184 points.
    EXPECT_EQ(ring[0].points.size(), 184u);
    EXPECT_EQ(ring[0].points.front(), std::make_pair(1100.0, 800.0));
    EXPECT_EQ(ring[0].points.back(), std::make_pair(1050.0, 800.0));

    const auto slice = drawn([] { sector(1000, 800, 0, 100, 0, 90, 2); });
    ASSERT_EQ(slice.size(), 1u);
    EXPECT_EQ(slice[0].points.back(), std::make_pair(1000.0, 800.0));

    // An angle range no step can walk ends at the polygon's limit of 800.
    const auto huge = drawn([] { sector(1000, 800, 0, 100, 1e300, 1e301, 2); });
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_LE(huge[0].points.size(), 800u);
    EXPECT_EQ(messages->take(), "");

    open_svg();
    sector(1000, 800, -1, 0, 0, 90, 2);
    sector(1000, 800, 10, 100, 90, 90, 2);
    sector(1000, 800, 200, 100, 0, 90, 2);
    sector(1000, 800, 10, 100, 0, std::nan(""), 2);
    EXPECT_TRUE(close_svg().empty());
    EXPECT_EQ(messages->take(),
              " <<<< Warning 51: Non positive parameter in sector!   ( 0)\n"
              " <<<< Warning 1: Negative parameter in sector!   ( -1)\n"
              " <<<< Warning 8: Start angle greater/equal end angle in sector!\n"
              " <<<< Warning 7: First radius greater than second radius in sector!\n"
              " <<<< Warning 2: Incorrect parameter in sector!   (NaN)\n");
}

TEST_F(FigureTest, SectorOnPostScriptIsOneSecRecord)
{
    metafl("POST");
    setfil("sector.ps");
    kavini();
    messages->attach();
    ctx = test::record();
    ctx->kernel.protocolMode = 0;
    setrgb(0, 0, 1);
    sector(1000, 800, 50, 100, 10, 100.5, intrgb(1, 0, 0));
    const double s = ctx->device.deviceScale;
    kavfin();
    // The records as one line: the writer wraps them at 80 columns, after
    // the blank that ends every token.
    const auto records = [](std::string text) {
        std::erase(text, '\n');
        return text;
    };
    std::string text = records(read_file("sector.ps"));
    // A landscape page lies turned: plot y first, the angles a quarter on.
    const std::string record_text =
        std::to_string(std::lround(800 * s)) + " " + std::to_string(std::lround(1000 * s)) + " " +
        std::to_string(std::lround(50 * s)) + " " + std::to_string(std::lround(100 * s)) +
        " 100.00 190.50 255 0 0 sec";
    EXPECT_NE(text.find(record_text), std::string::npos) << record_text;
    EXPECT_EQ(text.find(" eofill"), std::string::npos);

    // Under the base transformation the record could not follow the pen:
    // the sector is a polygon that the pen moves like every other point,
    // filled with lines as every transformed area is.
    metafl("POST");
    setfil("turned.ps");
    kavini();
    trfshf(100, 0);
    sector(1000, 800, 50, 100, 10, 100.5, intrgb(1, 0, 0));
    kavfin();
    text = records(read_file("turned.ps"));
    EXPECT_EQ(text.find(" sec "), std::string::npos);
    EXPECT_GT(std::count(text.begin(), text.end(), 'd'), 100);
}

TEST_F(FigureTest, FilledBoxesRestoreTheColour)
{
    open_svg();
    setclr(3);
    recfll(100, 200, 50, 20, 2);
    point(400, 300, 20, 10, 4);
    EXPECT_EQ(ctx->device.currentColour, 3);
    kavfin();
    const std::string svg = read_file("kavrix.svg");
    EXPECT_NE(svg.find("<rect x=\"100.00\" y=\"200.00\" width=\"50.00\" height=\"20.00\""),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<rect x=\"390.00\" y=\"295.00\" width=\"21.00\" height=\"11.00\""),
              std::string::npos)
        << svg;
}

TEST_F(FigureTest, CircleThroughThreePoints)
{
    open_plot();
    double xm = 0, ym = 0, r = 0;
    circ3p(0, 0, 4, 0, 0, 4, &xm, &ym, &r);
    EXPECT_DOUBLE_EQ(xm, 2);
    EXPECT_DOUBLE_EQ(ym, 2);
    EXPECT_DOUBLE_EQ(r, std::sqrt(8.0));
    EXPECT_EQ(messages->take(), "");

    xm = ym = r = -1;
    circ3p(0, 0, 1, 1, 2, 2, &xm, &ym, &r);
    circ3p(0, 0, 1, 1, std::nan(""), 2, &xm, &ym, &r);
    circ3p(0, 0, 1e300, 0, 0, 1e300, &xm, &ym, &r);
    EXPECT_EQ(xm, -1);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(messages->take(), " <<<< Warning 102: Points are collinear in circ3p!\n"
                                " <<<< Warning 2: Incorrect parameter in circ3p!   (NaN)\n"
                                " <<<< Warning 2: Incorrect parameter in circ3p!   (Inf)\n");
}

TEST_F(FigureTest, BezierPointsByRepeatedInterpolation)
{
    open_plot();
    const double x2[2] = {0, 10}, y2[2] = {5, 25};
    double xp[6], yp[6];
    bezier(x2, y2, 2, xp, yp, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(xp[i], 2.0 * i);
        EXPECT_DOUBLE_EQ(yp[i], 5 + 4.0 * i);
    }
    // A quadratic curve: its middle point is a quarter of the way to the
    // middle control point from the mean of the ends.
    const double x3[3] = {0, 10, 20}, y3[3] = {0, 20, 0};
    double xq[3], yq[3];
    bezier(x3, y3, 3, xq, yq, 3);
    EXPECT_DOUBLE_EQ(xq[1], 10);
    EXPECT_DOUBLE_EQ(yq[1], 10);
    EXPECT_EQ(messages->take(), "");

    bezier(x3, y3, 22, xq, yq, 3);
    bezier(x3, y3, 3, xq, yq, 1);
    bezier(nullptr, y3, 3, xq, yq, 3);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in bezier!   ( 22)\n"
                                " <<<< Warning 2: Incorrect parameter in bezier!   ( 1)\n"
                                " <<<< Warning 2: Incorrect parameter in bezier!   ( 0)\n");
}

TEST_F(FigureTest, SpacingAndFrameSetters)
{
    open_plot();
    circsp(0);
    circsp(10001);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in circsp!   ( 0)\n"
                                " <<<< Warning 2: Incorrect parameter in circsp!   ( 10001)\n");
    circsp(25);
    frmess(-3);
    EXPECT_EQ(ctx->axes.circleSpacing, 25.0);
    EXPECT_EQ(ctx->axes.textFrame, -3);
    reset("FRME");
    EXPECT_EQ(ctx->axes.textFrame, 0);
}

} // namespace
} // namespace kavrix
