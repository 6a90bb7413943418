// The depth sort: painting order (farthest first, equal depths in storage
// order), outlines by colour or by edge number, growth, dbfmod OFF, and the
// refusals of dbfini and dbffin.

#include <string>
#include <vector>

#include "plot_3d_fixture.h"

namespace kavrix {
namespace {

class DepthSortTest : public test::Plot3dTest {
protected:
    // Stores a triangle whose first vertex is (x, 100) at the given depth.
    void keep(double x, double depth, int colour, DepthSortOutline outline = {-1, false})
    {
        const double xs[3] = {x, x + 50, x}, ys[3] = {100, 100, 150};
        if (outline.word == -1) outline.word = colour;
        ASSERT_TRUE(qqsput(ctx, xs, ys, 3, depth, colour, outline));
    }
    static std::string fills(const std::vector<test::Element> &drawn)
    {
        std::string text;
        for (const test::Element &e : drawn)
            if (e.filled) text += e.colour + " ";
        return text;
    }
};

TEST_F(DepthSortTest, PaintsTheFarthestFirstAndEqualDepthsInStorageOrder)
{
    open_svg_3d();
    ASSERT_EQ(dbfini(), 0);
    keep(0, 0.2, intrgb(1, 0, 0));
    keep(100, 0.8, intrgb(0, 1, 0));
    keep(200, 0.5, intrgb(0, 0, 1));
    keep(300, 0.5, intrgb(1, 1, 0));
    dbffin();
    EXPECT_EQ(ctx->graf3d.depthSortActive, 0);
    EXPECT_EQ(fills(close_svg()), "#00ff00 #0000ff #ffff00 #ff0000 ");
}

// The cells of a shaded surface inside dbfini ... dbffin are filled solid,
// though the surface put the caller's pattern back before they are painted.
TEST_F(DepthSortTest, PaintsSolidWhateverPatternIsCurrent)
{
    open_svg_3d();
    const double x[2] = {0, 10}, z[4] = {5, 5, 5, 5};
    shdpat(3);
    ASSERT_EQ(dbfini(), 0);
    surshd(x, 2, x, 2, z);
    EXPECT_EQ(ctx->device.shadingPattern, 3);
    dbffin();
    EXPECT_EQ(ctx->device.shadingPattern, 3);
    const std::vector<test::Element> drawn = close_svg();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(drawn[0].filled && drawn[1].filled);
}

TEST_F(DepthSortTest, QuickSortOrdersEqualKeysByDescendingIndex)
{
    const double keys[4] = {2, 1, 2, 1};
    int index[4] = {0, 1, 2, 3};
    qquick(keys, index, 4);
    EXPECT_EQ(std::vector<int>(index, index + 4), (std::vector<int>{3, 1, 2, 0}));
}

// The outline word keeps its meaning: a polygon stored as a filled contour
// piece outlines its edge even when the contour mode is over at painting
// time, and a colour is never taken for an edge number.
TEST_F(DepthSortTest, OutlineWordsKeepWhetherTheyAreColoursOrEdges)
{
    open_svg_3d();
    surmsh("ON");
    ctx->graf3d.faceColor = intrgb(0, 0, 1);
    ASSERT_EQ(dbfini(), 0);
    keep(0, 0.5, intrgb(1, 0, 0), {2, true});
    keep(200, 0.4, intrgb(0, 1, 0), {intrgb(1, 0, 1), false});
    keep(400, 0.3, intrgb(0, 1, 0), {3, false}); // colour 3 of the table, not edge 3
    dbffin();
    const std::vector<test::Element> drawn = close_svg();
    std::vector<test::Element> lines;
    for (const test::Element &e : drawn)
        if (!e.filled) lines.push_back(e);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(test::describe({lines[0]}), "L 50,100 0,150"); // edge 2 only
    EXPECT_EQ(lines[0].colour, "#0000ff");
    EXPECT_EQ(lines[1].colour, "#ff00ff");
    EXPECT_EQ(lines[1].points.size(), 4u); // the closed outline
    EXPECT_EQ(lines[2].points.size(), 4u);
}

TEST_F(DepthSortTest, GrowsPastItsFirstStepWithoutLosingPolygons)
{
    open_svg_3d();
    ASSERT_EQ(dbfini(), 0);
    for (int i = 0; i < 10001; ++i) keep(i % 500, 1.0 - i * 1e-5, intrgb(0, 0, i % 2));
    dbffin();
    std::size_t filled = 0;
    for (const test::Element &e : close_svg()) filled += e.filled ? 1 : 0;
    EXPECT_EQ(filled, 10001u);
}

TEST_F(DepthSortTest, OffDrawsAtOnceAndLineModesPaintNothing)
{
    open_svg_3d();
    dbfmod("OFF");
    ASSERT_EQ(dbfini(), 0);
    double x[8] = {-0.5, 0.5, 0.5}, y[8] = {0, 0, 0.5}, z[8] = {0, 0, 0};
    double r[8] = {}, g[8] = {}, b[8] = {};
    qqds3d(ctx, x, y, z, r, g, b, 3, intrgb(1, 0, 0));
    EXPECT_FALSE(qqsput(ctx, x, y, 3, 0.5, 1, {1, false}));
    dbffin();
    EXPECT_EQ(fills(close_svg()), "#ff0000 ");

    open_svg_3d();
    surmsh("LINE");
    ASSERT_EQ(dbfini(), 0);
    keep(0, 0.5, intrgb(1, 0, 0));
    dbffin();
    EXPECT_TRUE(close_svg().empty());
}

TEST_F(DepthSortTest, RefusesASecondStartAndAnEndWithoutStart)
{
    open_svg_3d();
    dbffin();
    EXPECT_EQ(messages->take(), " <<<< Warning 115: No initialization of depth buffer in dbffin!\n");
    ASSERT_EQ(dbfini(), 0);
    EXPECT_EQ(dbfini(), 1);
    EXPECT_EQ(messages->take(), " <<<< Warning 120: Depth buffer is already in use in dbfini!\n");
    keep(0, 0.5, intrgb(1, 0, 0));
    EXPECT_EQ(fills(close_svg()), "#ff0000 "); // kavfin paints what is kept
    EXPECT_EQ(dbfini(), 1);                   // no plot: warning 3
}

} // namespace
} // namespace kavrix
