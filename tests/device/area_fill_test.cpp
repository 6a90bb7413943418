// Filled areas: when the device fills natively, the angles of plain and
// cross hatching, the line styles of dotted patterns, and areaf's dot and
// bad input.

#include <cmath>
#include <map>
#include <set>

#include "device/postscript/postscript_fixture.h"
#include "plot_fixture.h"

namespace kavrix {
namespace {

class AreaFillTest : public test::PlotTest {
protected:
    // Directions (degrees, 0..179, counter-clockwise on the page) of the
    // drawn pieces of a hatched square, with the number of pieces.
    std::map<int, int> hatch_directions(int angle, int cross)
    {
        open_plot();
        qqmypat(ctx, angle, 1, 5, cross);
        double x[] = {500, 1500, 1500, 500}, y[] = {500, 500, 1500, 1500};
        dareaf(ctx, x, y, 4);
        const auto steps = close_plot();
        std::map<int, int> directions;
        for (std::size_t i = 1; i < steps.size(); ++i) {
            if (!steps[i].draw) continue;
            const double a = std::atan2(-(steps[i].y - steps[i - 1].y), steps[i].x - steps[i - 1].x);
            int degrees = static_cast<int>(std::lround(a * 180 / M_PI));
            degrees = ((degrees % 180) + 180) % 180;
            ++directions[degrees];
        }
        return directions;
    }
};

TEST_F(AreaFillTest, CrossHatchingAddsThePerpendicularLines)
{
    struct Case {
        int angle, cross;
        std::set<int> directions;
    } cases[] = {
        {45, 0, {45}},      {45, 1, {45, 135}}, {135, 1, {135, 45}},
        {30, 1, {30, 120}}, {0, 1, {0, 90}},
        {90, 1, {90, 0}}, // the mirror of 90 degrees would repeat its lines
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        std::set<int> found;
        for (const auto &[direction, count] : hatch_directions(c.angle, c.cross))
            if (count > 5) found.insert(direction);
        EXPECT_EQ(found, c.directions);
    }
}

// A solid area narrower than the hatch distance is its outline alone: the
// outline covers it, and thousands of thin cells cost no hatch line each.
TEST_F(AreaFillTest, SolidAreasNarrowerThanTheLineDistanceAreTheirOutline)
{
    struct Case {
        double width;
        std::size_t most_draws;
    };
    for (const Case c : {Case{0.5, 4}, Case{100, 1000}}) {
        SCOPED_TRACE(c.width);
        open_plot();
        qqshdpat(ctx, kSolidShadingPattern);
        double x[] = {500, 500 + c.width, 500 + c.width, 500}, y[] = {500, 500, 1500, 1500};
        dareaf(ctx, x, y, 4);
        const auto steps = close_plot();
        std::size_t draws = 0;
        for (const test::PenStep &s : steps) draws += s.draw ? 1 : 0;
        EXPECT_EQ(draws <= c.most_draws, c.width < 1) << draws; // 1000 units high: hatched
        EXPECT_GE(draws, 4u);
    }
}

TEST_F(AreaFillTest, DottedPatternsUseTheirLineStyleAndRestoreTheCurrentOne)
{
    open_plot();
    dash();
    const int pattern_before = ctx->device.linePattern[0];
    qqmypat(ctx, 0, 5, 5, 0); // type 5: long dotted lines
    double x[] = {100, 1100, 1100, 100}, y[] = {100, 100, 300, 300};
    dareaf(ctx, x, y, 4);
    EXPECT_EQ(ctx->device.lineStyle, 2);
    EXPECT_EQ(ctx->device.linePattern[0], pattern_before);
    const auto steps = close_plot();
    int dots = 0;
    for (std::size_t i = 1; i < steps.size(); ++i)
        if (steps[i].draw && std::fabs(steps[i].x - steps[i - 1].x) <= 1.01) ++dots;
    EXPECT_GT(dots, 100);
    EXPECT_EQ(dots, draws(steps));
}

TEST_F(AreaFillTest, AreafOfOnePointIsADotAndBadCountsWarn)
{
    open_plot();
    const int x[] = {400, 400, 400}, y[] = {300, 300, 300};
    areaf(x, y, 3);
    areaf(x, y, 0);
    EXPECT_NE(messages->take().find("Warning 2:"), std::string::npos);
    areaf(nullptr, y, 3);
    EXPECT_NE(messages->take().find("Warning 2:"), std::string::npos);
    const auto steps = close_plot();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(draws(steps), 1);
    EXPECT_EQ(steps[1].x, 400);
    EXPECT_EQ(steps[1].y, 300);
}

class NativeFillTest : public test::PostScriptTest {};

TEST_F(NativeFillTest, PostScriptFillsTheSolidPatternWhenNothingStandsInTheWay)
{
    struct Case {
        const char *name;
        void (*setup)(GlobalRecord *ctx);
        bool native;
    } cases[] = {
        {"solid", [](GlobalRecord *) {}, true},
        {"hatched", [](GlobalRecord *) { shdpat(5); }, false},
        {"hwmode SHAD OFF", [](GlobalRecord *) { hwmode("OFF", "SHAD"); }, false},
        {"shielded region", [](GlobalRecord *) { shlcir(2500, 1500, 50); }, false},
        {"base transformation",
         [](GlobalRecord *c) {
             c->axes.baseTransformOn = 1;
             const double identity[6] = {1, 0, 0, 0, 1, 0};
             std::copy(identity, identity + 6, c->axes.baseTransform);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open_plot("POST");
        shdpat(16);
        c.setup(ctx);
        written();
        const int x[] = {100, 500, 500, 100}, y[] = {100, 100, 400, 400};
        areaf(x, y, 4);
        const std::string text = written();
        EXPECT_EQ(text.find("eofill") != std::string::npos, c.native);
        EXPECT_EQ(count(text, " u ") > 10, !c.native); // hatch lines
        ctx->axes.baseTransformOn = 0;
        kavfin();
    }
}

TEST_F(NativeFillTest, AFilledSymbolIsItsOutlineFilledEvenOdd)
{
    open_plot("POST");
    written();
    dsymbl(ctx, 16, 1000, 1000);
    std::string text = written();
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    const std::size_t fill = text.find(" eofill");
    ASSERT_NE(fill, std::string::npos);
    // "x y u x y d ... p" then the same five points "u d d d d", closed by a "d".
    const std::string outline = text.substr(0, text.find(" p "));
    const std::string filled = text.substr(text.find(" p ") + 3, fill - text.find(" p ") - 3);
    EXPECT_EQ(filled.substr(0, outline.size()), outline);
    kavfin();
}

} // namespace
} // namespace kavrix
