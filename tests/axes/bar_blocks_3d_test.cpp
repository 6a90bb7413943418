// 3D bar blocks (bars3d): the faces each block turns towards the viewer,
// hidden by the depth sort as ghostscript and poppler render the page, the
// legend slot of each colour, blocks off the axis limits and blocks of
// values that are not numbers, the caller's depth sort, and the settings
// put back.

#include <cmath>
#include <string>
#include <vector>

#include "graf3d/plot_3d_fixture.h"
#include "support/ghostscript.h"

namespace kavrix {
namespace {

constexpr int kBlockSide = 2;

class BarBlocksTest : public test::Plot3dTest {
protected:
    // Filled triangles and outline strokes of an SVG page (a block face is
    // two triangles).
    struct Drawn {
        std::vector<test::Element> fills, strokes;
    };
    Drawn drawn_svg()
    {
        Drawn d;
        for (const test::Element &e : close_svg()) (e.filled ? d.fills : d.strokes).push_back(e);
        return d;
    }
    // One block of side 2 on (x, y), z from 0 to top.
    static void one_block(double x, double y, double top, int colour)
    {
        const double xs[1] = {x}, ys[1] = {y}, z1[1] = {0}, z2[1] = {top};
        const double w[1] = {kBlockSide};
        const int c[1] = {colour};
        bars3d(xs, ys, z1, z2, w, w, c, 1);
    }
};

// A block shows the faces on the viewer's side of it, each in the block's
// colour and outlined in the border colour: three for an eye off every
// side, only the top for an eye straight above the block.
TEST_F(BarBlocksTest, EachBlockShowsTheFacesTurnedTowardsTheViewer)
{
    struct Case {
        double eye[3];
        std::size_t faces;
    } cases[] = {
        {{4, -5, 4}, 3},      // in front, right, above
        {{-4, 5, 4}, 3},      // behind, left, above
        {{4, 5, -4}, 3},      // below: the bottom instead of the top
        {{0.02, 0.01, 6}, 1}, // straight above the block's middle
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.eye[0]);
        open_svg_3d(c.eye[0], c.eye[1], c.eye[2]);
        barbor(intrgb(0, 1, 0));
        one_block(5, 5, 6, intrgb(1, 0, 0));
        EXPECT_EQ(messages->take(), "");
        const Drawn d = drawn_svg();
        EXPECT_EQ(d.fills.size(), 2 * c.faces);
        for (const test::Element &e : d.fills) EXPECT_EQ(e.colour, "#ff0000");
        ASSERT_FALSE(d.strokes.empty());
        for (const test::Element &e : d.strokes) EXPECT_EQ(e.colour, "#00ff00");
    }
}

// A near red block hides the far blue one whichever comes first in the
// arrays: on the rendered page the red block keeps every pixel it has when
// drawn alone, and covers part of the blue one.
TEST_F(BarBlocksTest, NearBlocksHideFarOnesOnTheRenderedPage)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    struct Ink {
        int red = 0, blue = 0;
    };
    // The page of blocks `first` .. `last` of the near red block and the far
    // blue one (wider and taller, behind it on the line of sight), listed
    // in that order.
    const auto page_of = [&](const char *format, int first, int last) {
        const std::string file = open_page(format, "bar_blocks");
        nograf();
        view3d(4, -5, 4, "ABS");
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        const double x[2] = {7, 3}, y[2] = {3, 7}, z1[2] = {0, 0}, z2[2] = {4, 10};
        const double w[2] = {2, 5};
        const int colours[2] = {intrgb(1, 0, 0), intrgb(0, 0, 1)};
        bars3d(&x[first], &y[first], &z1[first], &z2[first], &w[first], &w[first], &colours[first],
               last - first + 1);
        kavfin();
        EXPECT_EQ(messages->take(), "");
        const test::PagePixels page = test::render_first_page(file, 72, 842, 595);
        EXPECT_EQ(page.error, "");
        Ink ink;
        for (const int c : page.rgb) {
            const int r = c >> 16 & 0xff, g = c >> 8 & 0xff, b = c & 0xff;
            ink.red += r > 200 && g < 60 && b < 60 ? 1 : 0;
            ink.blue += b > 200 && g < 60 && r < 60 ? 1 : 0;
        }
        return ink;
    };
    for (const char *format : {"PSCL", "PDF"}) {
        SCOPED_TRACE(format);
        const Ink red = page_of(format, 0, 0), blue = page_of(format, 1, 1);
        const Ink both = page_of(format, 0, 1);
        ASSERT_GT(red.red, 1000);
        ASSERT_GT(blue.blue, 1000);
        EXPECT_NEAR(both.red, red.red, red.red / 100);
        EXPECT_LT(both.blue, blue.blue - red.red / 4);
    }
}

// One legend slot per colour in the order of first use, -1 standing for
// the current colour, each with the solid pattern of the faces.
TEST_F(BarBlocksTest, EachColourTakesOneLegendSlot)
{
    open_svg_3d();
    setclr(5);
    const double x[4] = {2, 4, 6, 8}, y[4] = {5, 5, 5, 5}, z1[4] = {}, z2[4] = {3, 4, 5, 6};
    const double w[4] = {1, 1, 1, 1};
    const int red = intrgb(1, 0, 0), blue = intrgb(0, 0, 1);
    const int colours[4] = {red, red, -1, blue};
    bars3d(x, y, z1, z2, w, w, colours, 4);
    const AxisFields &a = ctx->axes;
    EXPECT_EQ(a.legendSlotCount, 3);
    EXPECT_EQ(std::vector<int>(a.legendColour, a.legendColour + 3),
              std::vector<int>({red, 5, blue}));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a.legendPattern[k], 16);
    close_svg();
}

// A block whose position lies off the axis limits is left out and the
// blocks after it are drawn; values that are not numbers are counted;
// heights beyond the Z limits are cut there.
TEST_F(BarBlocksTest, BlocksOffTheLimitsAndWithoutNumbersAreLeftOut)
{
    open_svg_3d();
    const double x[4] = {2, 50, 5, 8}, y[4] = {2, 5, 5, NAN}, z1[4] = {-5, 0, 0, 0};
    const double z2[4] = {3, 4, 20, 6}, w[4] = {1, 1, 1, 1};
    const int colours[4] = {-1, -1, -1, -1};
    bars3d(x, y, z1, z2, w, w, colours, 4);
    EXPECT_EQ(ctx->axes.nanCount, 1);
    // The third block's top is cut at z = 10, the first block's foot at z = 0.
    const test::PenStep top = user_at(true, 5.5, 4.5, 10), foot = user_at(true, 2.5, 1.5, 0);
    const Drawn d = drawn_svg();
    EXPECT_EQ(d.fills.size(), 12u); // the first and the third block
    const auto has_corner = [&](const test::PenStep &p) {
        for (const test::Element &e : d.fills)
            for (const auto &[px, py] : e.points)
                if (std::hypot(px - p.x, py - p.y) < 1.0) return true;
        return false;
    };
    EXPECT_TRUE(has_corner(top));
    EXPECT_TRUE(has_corner(foot));
}

// Blocks drawn inside the caller's depth sort join it: nothing the caller
// collected is lost, and the sort stays open until dbffin.
TEST_F(BarBlocksTest, TheCallersDepthSortCollectsTheBlocks)
{
    const auto triangles = [&](bool with_blocks) {
        open_svg_3d();
        EXPECT_EQ(dbfini(), 0);
        sphe3d(5, 5, 5, 2, 8, 4);
        if (with_blocks) one_block(2, 2, 3, -1);
        EXPECT_EQ(ctx->graf3d.depthSortActive, 1);
        dbffin();
        return drawn_svg().fills.size();
    };
    const std::size_t sphere = triangles(false);
    ASSERT_GT(sphere, 0u);
    EXPECT_EQ(triangles(true), sphere + 6);
}

// Extreme values are cut at the axis limits, also on logarithmic axes,
// where a value that is not positive gives warning 27 and nothing.
TEST_F(BarBlocksTest, ExtremeValuesStayInsideTheBox)
{
    const double big = 1e308, tiny = 1e-300;
    struct Values {
        double x[3], y[3], z1[3], z2[3], w[3];
    };
    const Values linear{{5, 5, 0}, {5, 0, 10}, {-big, 0, 1}, {big, 5, 1}, {big, 1, big}};
    const Values logarithmic{{1, 1, 0.1}, {1, 0.1, 10}, {tiny, 0.5, 1}, {big, 5, 1}, {big, 1, 300}};
    const int colours[3] = {-1, -1, -1};
    for (const bool log : {false, true}) {
        SCOPED_TRACE(log);
        const Values &v = log ? logarithmic : linear;
        open_svg();
        nograf();
        view3d(4, -5, 4, "ABS");
        if (log) {
            axsscl("LOG", "XYZ");
            graf3d(-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1);
        } else {
            graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        }
        shdpat(16);
        bars3d(v.x, v.y, v.z1, v.z2, v.w, v.w, colours, 3);
        messages->take(); // the reports of values outside the scaling
        if (log) {
            const double zero[1] = {0}, one[1] = {1};
            bars3d(one, one, zero, one, one, one, colours, 1);
            EXPECT_EQ(messages->take(),
                      " <<<< Warning 27: Non positive values for log scaling in bars3d!\n");
        }
        // The box of the system, projected, holds every corner drawn.
        double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
        for (int k = 0; k < 8; ++k) {
            const test::PenStep p = at(true, k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
            lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
            lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
        }
        const Drawn d = drawn_svg();
        // Three faces of the first two blocks, the top of the flat third
        // (the box clipping may cut faces lying in its walls into more
        // triangles, or leave one out).
        EXPECT_GE(d.fills.size(), 10u);
        for (const test::Element &e : d.fills)
            for (const auto &[px, py] : e.points) {
                EXPECT_GE(px, lo[0] - 1);
                EXPECT_LE(px, hi[0] + 1);
                EXPECT_GE(py, lo[1] - 1);
                EXPECT_LE(py, hi[1] + 1);
            }
    }
}

TEST_F(BarBlocksTest, SettingsComeBackAndBadArgumentsAreRefused)
{
    open_svg_3d();
    setclr(7);
    shdpat(3);
    surmsh("OFF");
    mshclr(4);
    const int mesh = ctx->graf3d.meshMode, face = ctx->graf3d.faceColor;
    one_block(5, 5, 5, intrgb(1, 0, 0));
    EXPECT_EQ(ctx->device.currentColour, 7);
    EXPECT_EQ(ctx->device.shadingPattern, 3);
    EXPECT_EQ(ctx->graf3d.meshMode, mesh);
    EXPECT_EQ(ctx->graf3d.faceColor, face);
    EXPECT_EQ(ctx->graf3d.depthSortActive, 0);
    const double v[1] = {5};
    const int c[1] = {-1};
    bars3d(v, v, v, v, v, nullptr, c, 1);
    bars3d(v, v, v, v, v, v, c, 0);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in bars3d!\n"
                                " <<<< Warning 2: Incorrect parameter in bars3d!   ( 0)\n");
    close_svg();
}

} // namespace
} // namespace kavrix
