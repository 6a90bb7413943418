// The public 3D curve routines: lines with thick passes and symbols as the
// pen draws them, tubes and coloured symbols reaching the page, what each
// call restores, refused arguments, and a page of curves and tubes read back
// through ghostscript and poppler.

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "graf3d/plot_3d_fixture.h"
#include "support/ghostscript.h"

namespace kavrix {
namespace {

class Curves3dTest : public test::Plot3dTest {
protected:
    // The pen steps of one call in the 3D system of the fixture.
    std::vector<test::PenStep> steps_of(const std::function<void()> &draw)
    {
        open_3d();
        draw();
        return close_plot();
    }
    // The filled polygons an SVG plot of one call draws.
    std::vector<test::Element> filled_by(const std::function<void()> &draw)
    {
        open_svg_3d();
        draw();
        std::vector<test::Element> out;
        for (const test::Element &e : close_svg())
            if (e.filled) out.push_back(e);
        return out;
    }
};

const double kCurveX[5] = {1, 3, 5, 7, 9}, kCurveY[5] = {2, 6, 3, 8, 5},
             kCurveZ[5] = {5, 4, 6, 2, 7};

TEST_F(Curves3dTest, LinesFollowTheProjectedPoints)
{
    const std::vector<test::PenStep> baseline = steps_of([] {});
    const std::vector<test::PenStep> got = steps_of([] { curv3d(kCurveX, kCurveY, kCurveZ, 5); });
    open_3d();
    std::vector<test::PenStep> want(baseline);
    for (int i = 0; i < 5; ++i) want.push_back(user_at(i > 0, kCurveX[i], kCurveY[i], kCurveZ[i]));
    close_plot();
    expect_steps(got, want);
}

TEST_F(Curves3dTest, ThickCurvesDrawShiftedPasses)
{
    const std::size_t base = steps_of([] {}).size();
    const std::vector<test::PenStep> got = steps_of([] {
        thkcrv(3);
        curv3d(kCurveX, kCurveY, kCurveZ, 2);
    });
    // Three passes of a move and a draw; the first one unshifted, the
    // second one plot unit to one side, the third to the other.
    ASSERT_EQ(got.size(), base + 6);
    const test::PenStep *p = got.data() + base;
    open_3d();
    const test::PenStep a = user_at(false, kCurveX[0], kCurveY[0], kCurveZ[0]);
    close_plot();
    EXPECT_NEAR(p[0].x, a.x, 0.02);
    EXPECT_NEAR(p[0].y, a.y, 0.02);
    const double d1 = std::hypot(p[2].x - a.x, p[2].y - a.y);
    const double d2 = std::hypot(p[4].x - a.x, p[4].y - a.y);
    EXPECT_NEAR(d1, 1, 0.05);
    EXPECT_NEAR(d2, 1, 0.05);
    EXPECT_NEAR(std::hypot(p[2].x - p[4].x, p[2].y - p[4].y), 2, 0.05);
}

TEST_F(Curves3dTest, NegativeMarkerStepDrawsSymbolsOnly)
{
    const std::vector<test::PenStep> every_second = steps_of([] {
        incmrk(-2);
        curv3d(kCurveX, kCurveY, kCurveZ, 5);
    });
    const std::vector<test::PenStep> chosen = steps_of([] {
        const double x[3] = {kCurveX[0], kCurveX[2], kCurveX[4]}, y[3] = {kCurveY[0], kCurveY[2], kCurveY[4]},
                     z[3] = {kCurveZ[0], kCurveZ[2], kCurveZ[4]};
        incmrk(-1);
        curv3d(x, y, z, 3);
    });
    EXPECT_GT(every_second.size(), steps_of([] {}).size());
    expect_steps(every_second, chosen);
}

// A 3D curve's legend slot is its entry of the attribute cycle, which goes
// on across axis systems where the curve count starts again at 1.
TEST_F(Curves3dTest, LegendSlotIsTheAttributeIndex)
{
    open_svg_3d();
    chncrv("COLOR");
    char buffer[160] = "";
    legini(buffer, 4, 20);
    ctx->axes.attrIndex = 3;
    ctx->axes.curveCount = 1;
    ctx->axes.legendPending = 1;
    const int marked = -12345;
    ctx->axes.legendColour[0] = marked;
    curv3d(kCurveX, kCurveY, kCurveZ, 3);
    EXPECT_EQ(ctx->axes.legendColour[0], marked);
    EXPECT_EQ(ctx->axes.legendColour[2], ctx->raster.colourCycle[2]);
    close_svg();
    EXPECT_EQ(messages->take(), "");
}

// With the colour cycle, each curve takes the next colour and claims the
// next legend slot, as 2D curves do.
TEST_F(Curves3dTest, CurvesCycleTheirColoursAndFillLegendSlots)
{
    open_svg_3d();
    chncrv("COLOR");
    char buffer[160] = "";
    legini(buffer, 2, 20);
    curv3d(kCurveX, kCurveY, kCurveZ, 3);
    curv3d(kCurveY, kCurveZ, kCurveX, 3);
    // The first curve after legini claims slot 1, the second slot 2, each
    // with its own colour.
    EXPECT_EQ(ctx->axes.legendSlotCount, 2);
    EXPECT_NE(ctx->axes.legendColour[0], ctx->axes.legendColour[1]);
    std::set<std::string> colours;
    for (const test::Element &e : close_svg())
        if (!e.filled) colours.insert(e.colour);
    EXPECT_EQ(colours.size(), 2u);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(Curves3dTest, TubesAndSymbolsReachThePage)
{
    struct Case {
        const char *name;
        std::function<void()> draw;
        std::size_t triangles;
    };
    const double r[3] = {0.1, 0.2, 0.1};
    const int colours[3] = {-1, 30, 200};
    const std::vector<Case> cases = {
        // 200 x 0.04 gives 8 segments around, 40 at most.
        {"default tube", [] { shdmod("3D", "CURV"); curv3d(kCurveX, kCurveY, kCurveZ, 3); }, 2 * 8 * 2},
        {"thick tube", [] { shdmod("3D", "CURV"); thkc3d(0.5); curv3d(kCurveX + 1, kCurveY + 1, kCurveZ + 1, 2); },
         40 * 2},
        {"tapered tube", [&] { crvt3d(kCurveX, kCurveY, kCurveZ, r, colours, 3); }, 2 * 40 * 2},
        // No tube reaches a point that is not a number.
        {"tube broken at a NaN",
         [] {
             const double y[5] = {2, 6, std::nan(""), 8, 5};
             shdmod("3D", "CURV");
             curv3d(kCurveX, y, kCurveZ, 5);
         },
         2 * 8 * 2},
        {"3D symbols", [] { shdmod("3D", "SYMB"); incmrk(-1); marker(5); curv3d(kCurveX, kCurveY, kCurveZ, 2); },
         2 * 50 * 2},
        // Both passes: AUTO sides become BOTH for the call.
        {"coloured symbols", [] { marker(1); curv4d(kCurveX, kCurveY, kCurveZ, kCurveX, 4); }, 4 * 4 * 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filled_by([&] {
                      shdmod("OFF", "CULL");
                      c.draw();
                  }).size(),
                  c.triangles);
        EXPECT_EQ(messages->take(), "");
    }
}

TEST_F(Curves3dTest, TubeColoursFollowThePointsAndSymbolsTheScale)
{
    const double r[3] = {0.1, 0.1, 0.1};
    const int colours[3] = {intrgb(1, 0, 0), intrgb(0, 0, 1), -1};
    std::set<std::string> tube;
    for (const test::Element &e : filled_by([&] { crvt3d(kCurveX, kCurveY, kCurveZ, r, colours, 3); }))
        tube.insert(e.colour);
    EXPECT_EQ(tube, (std::set<std::string>{"#ff0000", "#0000ff"}));

    std::set<std::string> symbols;
    const double w[2] = {0, 1};
    for (const test::Element &e : filled_by([&] { curv4d(kCurveX, kCurveY, kCurveZ, w, 2); }))
        symbols.insert(e.colour);
    EXPECT_EQ(symbols.size(), 2u); // the lowest and the highest colour of the scale
}

// zscale gives the scale of curv4d whichever way it runs: a range from 1
// down to 0 swaps the colours of w = 0 and w = 1.
TEST_F(Curves3dTest, ZscaleRunningDownwardsTurnsTheSymbolColours)
{
    const double w[2] = {0, 1};
    const auto colours_in_order = [&](bool downwards) {
        std::vector<std::string> out;
        for (const test::Element &e : filled_by([&] {
                 if (downwards) zscale(1, 0);
                 curv4d(kCurveX, kCurveY, kCurveZ, w, 2);
             }))
            if (out.empty() || out.back() != e.colour) out.push_back(e.colour);
        return out;
    };
    const std::vector<std::string> upwards = colours_in_order(false);
    ASSERT_EQ(upwards.size(), 2u);
    EXPECT_EQ(colours_in_order(true), (std::vector<std::string>{upwards[1], upwards[0]}));
    EXPECT_EQ(messages->take(), "");
}

TEST_F(Curves3dTest, CallsRestoreWhatTheyChange)
{
    open_3d();
    setclr(50);
    shdpat(3);
    const double r[2] = {0.1, 0.1};
    const int colours[2] = {20, 30};
    for (const std::function<void()> &draw : std::vector<std::function<void()>>{
             [] { shdmod("3D", "CURV"); curv3d(kCurveX, kCurveY, kCurveZ, 3); shdmod("2D", "CURV"); },
             [&] { crvt3d(kCurveX, kCurveY, kCurveZ, r, colours, 2); },
             [] { curv4d(kCurveX, kCurveY, kCurveZ, kCurveZ, 5); }}) {
        draw();
        EXPECT_EQ(ctx->device.shadingPattern, 3);
        EXPECT_EQ(ctx->device.currentColour, 50);
        EXPECT_EQ(ctx->graf3d.visibleSides, 0);
        EXPECT_EQ(ctx->graf3d.depthSortActive, 0);
        EXPECT_EQ(ctx->kernel.internalCoordinates, 0);
    }
    EXPECT_EQ(messages->take(), "");
    close_plot();
}

TEST_F(Curves3dTest, BadArgumentsWarnAndDrawNothing)
{
    const std::size_t base = steps_of([] {}).size();
    const double r[1] = {0.1};
    const int c[1] = {1};
    const std::vector<std::pair<std::function<void()>, const char *>> cases = {
        {[] { curv3d(kCurveX, kCurveY, kCurveZ, 0); }, "Warning 2"},
        {[] { curv4d(kCurveX, kCurveY, kCurveZ, kCurveX, -1); }, "Warning 2"},
        {[&] { crvt3d(kCurveX, kCurveY, kCurveZ, r, c, 1); }, "Warning 2"},
        {[] { curv3d(kCurveX, nullptr, kCurveZ, 2); }, "Warning 2"},
        {[] { thkc3d(-1); }, "Warning 2"},
        {[] { shdmod("SMOOTH", "SURF"); shdmod("3D", "CURV"); curv3d(kCurveX, kCurveY, kCurveZ, 3); },
         "Warning 40"},
    };
    for (const auto &[draw, warning] : cases) {
        SCOPED_TRACE(warning);
        open_3d();
        draw();
        EXPECT_NE(messages->take().find(warning), std::string::npos);
        EXPECT_DOUBLE_EQ(ctx->graf3d.tubeRadius, 0.03999999910593033);
        EXPECT_EQ(close_plot().size(), base);
    }
}

// A page of a curve, a helix tube, coloured symbols and a tube coloured by
// its points renders through ghostscript and poppler with the lit shades.
TEST_F(Curves3dTest, PagesRenderThroughGhostscriptAndPoppler)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    std::vector<double> x, y, z, w;
    for (int i = 0; i < 80; ++i) {
        x.push_back(5 + 3 * std::cos(i * 0.2));
        y.push_back(5 + 3 * std::sin(i * 0.2));
        z.push_back(1 + 0.1 * i);
        w.push_back(i);
    }
    for (const char *format : {"PSCL", "PDF"}) {
        SCOPED_TRACE(format);
        const std::string file = open_page_3d(format, "curves_3d");
        light("ON");
        shdmod("3D", "CURV");
        thkc3d(0.1);
        curv3d(x.data(), y.data(), z.data(), 80);
        shdmod("2D", "CURV");
        curv3d(z.data(), x.data(), y.data(), 80);
        curv4d(y.data(), z.data(), x.data(), w.data(), 20);
        std::vector<double> r(80, 0.05);
        std::vector<int> colours(80, -1);
        for (int i = 0; i < 80; ++i) colours[i] = i < 40 ? intrgb(1, 0, 0) : intrgb(0, 0, 1);
        crvt3d(x.data(), z.data(), y.data(), r.data(), colours.data(), 80);
        kavfin();
        EXPECT_EQ(messages->take(), "");
        const test::PageInk ink = rendered_ink(file);
        EXPECT_GT(ink.pixels, 2000u);
        EXPECT_GT(ink.colours, 20u);
    }
}

} // namespace
} // namespace kavrix
