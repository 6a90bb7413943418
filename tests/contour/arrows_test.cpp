// Arrows: the shafts and heads of every arrow code as an SVG file lists
// them (strokes and filled polygons, in plot units), the bad digits, the
// arrow colour and the restored attributes, and the heads as Ghostscript
// renders them.

#include <cmath>
#include <string>
#include <vector>

#include "device/plot_fixture.h"
#include "device/rendered_picture.h"
#include "support/svg_elements.h"

namespace kavrix {
namespace {

class ArrowTest : public test::PlotTest {
protected:
    std::string draw(double x1, double y1, double x2, double y2, int code, int kind = 0,
                     int no_shaft = 0)
    {
        open_svg();
        qqvec(ctx, x1, y1, x2, y2, code, kind, no_shaft);
        return test::describe(close_svg());
    }
};

// Head length L = (10 x hundreds + 10) x size; half-width (thousands + 0.5) /
// 4.5 x L: code 24xx on an arrow of 600 along X gives L = 50, W = 27.8, and
// the notch lies 33.3 behind the tip.
TEST_F(ArrowTest, DigitCodesDrawTheirShaftsAndHeads)
{
    struct Case {
        const char *what;
        double x1, y1, x2, y2;
        int code, kind, no_shaft;
        const char *picture;
    } cases[] = {
        {"shaft only", 1000, 1000, 1600, 1000, 2400, 0, 0, "L 1000,1000 1600,1000"},
        {"filled triangle", 1000, 1000, 1600, 1000, 2401, 0, 0,
         "L 1000,1000 1600,1000 | L 1550,972 1600,1000 1550,1028 1550,972 | "
         "F 1550,972 1600,1000 1550,1028"},
        {"open triangle, shaft to its base", 1000, 1000, 1600, 1000, 2411, 0, 0,
         "L 1000,1000 1550,1000 | L 1550,972 1600,1000 1550,1028 1550,972"},
        {"two strokes", 1000, 1000, 1600, 1000, 2421, 0, 0,
         "L 1000,1000 1600,1000 | L 1550,972 1600,1000 1550,1028"},
        {"open triangle, shaft through it", 1000, 1000, 1600, 1000, 2431, 0, 0,
         "L 1000,1000 1600,1000 | L 1550,972 1600,1000 1550,1028 1550,972"},
        {"filled notch, shaft to the notch", 1000, 1000, 1600, 1000, 2441, 0, 0,
         "L 1000,1000 1567,1000 | L 1550,972 1600,1000 1550,1028 1567,1000 1550,972 | "
         "F 1550,972 1600,1000 1550,1028 1567,1000"},
        {"open notch", 1000, 1000, 1600, 1000, 2451, 0, 0,
         "L 1000,1000 1567,1000 | L 1550,972 1600,1000 1550,1028 1567,1000 1550,972"},
        {"heads at both ends, outwards", 1000, 1000, 1600, 1000, 2422, 0, 0,
         "L 1000,1000 1600,1000 | L 1550,972 1600,1000 1550,1028 | "
         "L 1050,972 1000,1000 1050,1028"},
        {"two heads forwards", 1000, 1000, 1600, 1000, 2423, 0, 0,
         "L 1000,1000 1600,1000 | L 1550,972 1600,1000 1550,1028 | "
         "L 1000,972 1050,1000 1000,1028"},
        {"outwards, shaft between the bases", 1000, 1000, 1600, 1000, 2412, 0, 0,
         "L 1050,1000 1550,1000 | L 1550,972 1600,1000 1550,1028 1550,972 | "
         "L 1050,972 1000,1000 1050,1028 1050,972"},
        {"forwards, shaft from the second tip", 1000, 1000, 1600, 1000, 2453, 0, 0,
         "L 1050,1000 1567,1000 | L 1550,972 1600,1000 1550,1028 1567,1000 1550,972 | "
         "L 1000,972 1050,1000 1000,1028 1017,1000 1000,972"},
        {"pointing up", 1000, 1000, 1000, 400, 2421, 0, 0,
         "L 1000,1000 1000,400 | L 972,450 1000,400 1028,450"},
        {"pointing left", 1600, 1000, 1000, 1000, 2421, 0, 0,
         "L 1600,1000 1000,1000 | L 1050,1028 1000,1000 1050,972"},
        {"diagonal", 1000, 1000, 1300, 600, 2421, 0, 0,
         "L 1000,1000 1300,600 | L 1248,623 1300,600 1292,657"},
        // Relative: L = 30 % of the length 600, W = L / 3.
        {"relative", 1000, 1000, 1600, 1000, 1221, 1, 0,
         "L 1000,1000 1600,1000 | L 1420,940 1600,1000 1420,1060"},
        {"stream-line mark: no full shaft", 1000, 1000, 1600, 1000, 2421, 2, 0,
         "L 1550,972 1600,1000 1550,1028"},
        {"stream-line mark keeps the short shaft", 1000, 1000, 1600, 1000, 2411, 2, 0,
         "L 1000,1000 1550,1000 | L 1550,972 1600,1000 1550,1028 1550,972"},
        {"shaft drawn by the caller", 1000, 1000, 1600, 1000, 2411, 0, 1,
         "L 1550,972 1600,1000 1550,1028 1550,972"},
        // The solid arrows of 3D lines (-2) have no head digit in 2D.
        {"solid code: the shaft alone", 1000, 1000, 1600, 1000, -2, 0, 0, "L 1000,1000 1600,1000"},
        {"solid code as a stream-line mark: nothing", 1000, 1000, 1600, 1000, -2, 2, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(draw(c.x1, c.y1, c.x2, c.y2, c.code, c.kind, c.no_shaft), c.picture);
        EXPECT_EQ(messages->take(), "");
    }
}

TEST_F(ArrowTest, AngleHeadsFollowArrowAngleLengthAndSymbolSize)
{
    // arrowAngle 45: strokes as wide as they are long; arrowLength 0.25 of 600.
    open_svg();
    ctx->axes.arrowAngle = 45;
    qqvec(ctx, 1000, 1000, 1600, 1000, -1, kAbsoluteArrow, 0);
    EXPECT_EQ(test::describe(close_svg()),
              "L 1000,1000 1600,1000 | L 1450,850 1600,1000 1450,1150");

    open_svg();
    ctx->axes.arrowAngle = 45;
    ctx->axes.symbolSize = 40;
    qqvec(ctx, 1000, 1000, 1600, 1000, -1, kStreamArrow, 0);
    EXPECT_EQ(test::describe(close_svg()), "L 1560,960 1600,1000 1560,1040");

    open_svg();
    ctx->axes.arrowAngle = 0;
    qqvec(ctx, 1000, 1000, 1600, 1000, -1, kAbsoluteArrow, 0);
    EXPECT_EQ(test::describe(close_svg()), "L 1000,1000 1600,1000");
    EXPECT_EQ(messages->take(), "");
}

TEST_F(ArrowTest, BadDigitsWarnWithTheDigit)
{
    struct Case {
        int code;
        const char *picture, *warning;
    } cases[] = {
        {61, "", "!   ( 6)"},                     // form 6: no shaft, no head
        {60, "L 1000,1000 1600,1000", ""},        // no heads: form not looked at
        {8, "L 1000,1000 1600,1000", "!   ( 8)"}, // the shaft comes first
        {-5, "L 1000,1000 1600,1000", ""},        // below -1: no head digit, no fault
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(draw(1000, 1000, 1600, 1000, c.code), c.picture);
        const std::string text = messages->take();
        if (*c.warning == '\0') {
            EXPECT_EQ(text, "");
        } else {
            EXPECT_NE(text.find(" <<<< Warning 2: "), std::string::npos) << text;
            EXPECT_NE(text.find(c.warning), std::string::npos) << text;
        }
    }
}

TEST_F(ArrowTest, TooShortOrNotANumberDrawsNothing)
{
    const double nan = std::nan("");
    struct Case {
        double x1, y1, x2, y2;
    } cases[] = {
        {1000, 1000, 1000.0009, 999.9991},
        {nan, 1000, 1600, 1000},
        {1000, 1000, 1600, INFINITY},
        {-1e308, 1000, 1e308, 1000}, // the difference overflows
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x2);
        for (int code : {-1, 2401, 2442}) EXPECT_EQ(draw(c.x1, c.y1, c.x2, c.y2, code), "");
        EXPECT_EQ(messages->take(), "");
    }
}

TEST_F(ArrowTest, HeadsTakeTheArrowColourAndTheOriginShift)
{
    open_svg();
    qqsclr(ctx, 0x01FF0000); // blue
    shdpat(5);
    ctx->axes.arrowColour = 0x010000FF; // red
    ctx->kernel.plotOffsetX = 100;
    ctx->kernel.plotOffsetY = -50;
    qqvec(ctx, 1000, 1000, 1600, 1000, 2441, kAbsoluteArrow, 0);
    EXPECT_EQ(ctx->device.currentColour, 0x01FF0000);
    EXPECT_EQ(ctx->device.shadingPattern, 5);
    ctx->kernel.plotOffsetX = ctx->kernel.plotOffsetY = 0;
    const std::vector<test::Element> e = close_svg();
    ASSERT_EQ(test::describe(e),
              "L 1100,950 1667,950 | L 1650,922 1700,950 1650,978 1667,950 1650,922 | "
              "F 1650,922 1700,950 1650,978 1667,950");
    EXPECT_EQ(e[0].colour, "#0000ff");
    EXPECT_EQ(e[1].colour, "#ff0000");
    EXPECT_EQ(e[2].colour, "#ff0000");

    // arrowColour -1: heads in the current colour.
    open_svg();
    qqsclr(ctx, 0x01FF0000);
    qqvec(ctx, 1000, 1000, 1600, 1000, 2401, kAbsoluteArrow, 0);
    for (const test::Element &x : close_svg()) EXPECT_EQ(x.colour, "#0000ff");
}

// What a reader sees inside a head: filled forms are solid, open ones show
// the paper, and a notched head leaves the corner behind its notch empty.
TEST_F(ArrowTest, GhostscriptSeesFilledOpenAndNotchedHeads)
{
    if (!test::have_programs("gs")) GTEST_SKIP() << "ghostscript is not installed";
    struct Case {
        int code;
        bool inside_red, behind_notch_red;
    } cases[] = {{2901, true, true}, {2911, false, false}, {2941, true, false}};
    metafl("PS");
    setfil("arrows.ps");
    scrmod("REVERS");
    kavini();
    errmod("PROT", "OFF");
    GlobalRecord *c = test::record();
    setrgb(0, 0, 0); // the colour the shafts keep
    pagera();
    c->axes.arrowColour = 0x010000FF; // red heads on black shafts
    // L = 100, W = 55.6; one arrow per case, 400 apart.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        qqvec(c, 500, 400 + 400.0 * i, 1500, 400 + 400.0 * i, cases[i].code, 0, 0);
    kavfin();
    test::Image image;
    ASSERT_TRUE(test::render_page("arrows.ps", 100, image));
    const test::PageFrame page = test::find_page(image, 2969, 2099, true);
    ASSERT_TRUE(page.found());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].code);
        const double y = 400 + 400.0 * i;
        const auto red = [&](double x, double dy) {
            return test::colour_near(image, page, x, y + dy, test::is_red, 1);
        };
        EXPECT_TRUE(red(1500 - 5, 0));                            // at the tip
        EXPECT_EQ(red(1500 - 60, 15), cases[i].inside_red);       // inside, near the axis
        EXPECT_EQ(red(1500 - 90, 17), cases[i].behind_notch_red); // behind the notch
        EXPECT_TRUE(test::colour_near(image, page, 1000, y, test::is_dark, 1)); // the shaft
    }
}

} // namespace
} // namespace kavrix
