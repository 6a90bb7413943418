// Shaded surfaces of matrices: the painter's order in the SVG file checked
// against the depths the view matrix gives, the passes of both sides,
// colours by z and by w, mesh modes, NaN values, lit pages read by
// ghostscript and poppler, and txture.

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graf3d/plot_3d_fixture.h"
#include "support/ghostscript.h"

namespace kavrix {
namespace {

// Eight nodes an axis give 7 by 7 = 49 cells, the count behind the 2 × 49 triangles expected
// below.
constexpr int kSurfaceNodes = 8;

// x and y hold the node positions; z and w hold one value a node, at index i * kSurfaceNodes + j
// for the node x[i], y[j].
struct SurfaceGrid {
    std::vector<double> x, y, z, w;
};

// z = 5 + 4 sin(x / 2) cos(y / 3) over 0..10; w is the x index.
SurfaceGrid wavy_surface()
{
    SurfaceGrid s;
    // The nodes are spaced evenly over 0..10; with 8 nodes the step is 10 / 7, about 1.43.
    for (int i = 0; i < kSurfaceNodes; ++i) s.x.push_back(10.0 * i / (kSurfaceNodes - 1));
    s.y = s.x;
    for (int i = 0; i < kSurfaceNodes; ++i) {
        for (int j = 0; j < kSurfaceNodes; ++j) {
            s.z.push_back(5 + 4 * std::sin(s.x[i] / 2) * std::cos(s.y[j] / 3));
            // w is the x index, so a cell between x indices i and i + 1 has a mean w of i + 0.5,
            // the value the colour test looks up.
            s.w.push_back(i);
        }
    }
    return s;
}

class ShadedSurfaceTest : public test::Plot3dTest {
protected:
    void draw(const SurfaceGrid &s) { surshd(s.x.data(), kSurfaceNodes, s.y.data(), kSurfaceNodes, s.z.data()); }

    static std::vector<test::Element> filled(const std::vector<test::Element> &drawn)
    {
        std::vector<test::Element> out;
        for (const test::Element &e : drawn)
            if (e.filled) out.push_back(e);
        return out;
    }
    // Unpacks the table entry as red in bits 16..23, green in 8..15 and blue in 0..7, giving the
    // text SVG colours are compared with: 0xff8000 becomes "#ff8000".
    std::string table_colour(int index) const
    {
        const int c = ctx->raster.colourTable[index];
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", c >> 16 & 0xff, c >> 8 & 0xff, c & 0xff);
        return text;
    }
};

// The polygons of the SVG file come in non-increasing depth, the
// depth of each found from its corners through the view matrix.
TEST_F(ShadedSurfaceTest, SvgPolygonsComeFarthestFirst)
{
    open_svg_3d(-6, -8, 7);
    const SurfaceGrid s = wavy_surface();
    // Each cell's triangles begin at its corner 0 and have its corner 2 third.
    std::map<std::pair<long, long>, double> depth_of_corners;
    // Rounding to whole units lets a projected corner match the SVG coordinates despite small
    // differences in the last digits.
    const auto key = [](double x, double y) { return std::pair<long, long>{std::lround(x), std::lround(y)}; };
    for (int i = 0; i + 1 < kSurfaceNodes; ++i) {
        for (int j = 0; j + 1 < kSurfaceNodes; ++j) {
            double depth = 0, corner[4][2];
            const int di[4] = {0, 1, 1, 0}, dj[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k) {
                const int a = i + di[k], b = j + dj[k];
                double xb = 0, yb = 0, zb = 0;
                // Each corner goes to box coordinates, then through the view matrix; dividing z by
                // w gives its depth, and the four depths are averaged.
                qqpos3(ctx, s.x[a], s.y[b], s.z[a * kSurfaceNodes + b], xb, yb, zb);
                const ClipPoint c = qqgsc3(ctx, xb, yb, zb);
                depth += c.z / c.w / 4;
                ASSERT_TRUE(project_clip_point(ctx, c, corner[k][0], corner[k][1]));
            }
            // Corners 0 and 2 are diagonal, so together they name one cell, and both of its
            // triangles find the same entry.
            depth_of_corners[{key(corner[0][0], corner[0][1]).first * 100000 +
                                  key(corner[0][0], corner[0][1]).second,
                              key(corner[2][0], corner[2][1]).first * 100000 +
                                  key(corner[2][0], corner[2][1]).second}] = depth;
        }
    }
    draw(s);
    EXPECT_EQ(ctx->graf3d.depthSortActive, 0);
    const std::vector<test::Element> polygons = filled(close_svg());
    ASSERT_EQ(polygons.size(), 2u * 49u); // every cell once, as two triangles
    // The first polygon is checked against 2.0; each later one must be no deeper than the one
    // before, with 1e-12 allowed for rounding.
    double previous = 2.0;
    for (const test::Element &e : polygons) {
        ASSERT_GE(e.points.size(), 3u);
        const auto p0 = key(e.points[0].first, e.points[0].second);
        const auto p2 = key(e.points[2].first, e.points[2].second);
        const auto found = depth_of_corners.find({p0.first * 100000 + p0.second, p2.first * 100000 + p2.second});
        ASSERT_NE(found, depth_of_corners.end()) << p0.first << "," << p0.second;
        EXPECT_LE(found->second, previous + 1e-12);
        previous = found->second;
    }
}

TEST_F(ShadedSurfaceTest, SidesAndCullingChooseThePasses)
{
    // Three nodes an axis give 4 cells and 8 triangles; a second pass for the other side doubles
    // that to 16 when culling is off.
    const std::vector<double> x = {0, 5, 10}, z(9, 5.0); // a flat surface seen from above
    const struct {
        const char *sides, *cull;
        std::size_t triangles;
    } cases[] = {{"TOP", "ON", 8}, {"BOTT", "ON", 0}, {"BOTH", "ON", 8},
                 {"TOP", "OFF", 8}, {"BOTT", "OFF", 8}, {"BOTH", "OFF", 16}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.sides) + " " + c.cull);
        open_svg_3d();
        survis(c.sides);
        shdmod(c.cull, "CULL");
        surshd(x.data(), 3, x.data(), 3, z.data());
        EXPECT_EQ(filled(close_svg()).size(), c.triangles);
    }
}

TEST_F(ShadedSurfaceTest, CellsTakeTheColourOfTheirMeanValue)
{
    const SurfaceGrid s = wavy_surface();
    open_svg_3d();
    surshc(s.x.data(), kSurfaceNodes, s.y.data(), kSurfaceNodes, s.z.data(), s.w.data());
    std::set<std::string> want, got;
    // Cell i has mean w i + 0.5 for i from 0 to 6, so the set holds the colours of the seven
    // columns.
    for (int i = 0; i + 1 < kSurfaceNodes; ++i) want.insert(table_colour(jqqclr(ctx, i + 0.5)));
    for (const test::Element &e : filled(close_svg())) got.insert(e.colour);
    EXPECT_EQ(got, want);

    open_svg_3d();
    // z spans roughly 1..9, all below 50, so every cell must take the colour of the value 5.
    zscale(50, 100); // everything below the scale
    draw(s);
    const std::string low = table_colour(jqqclr(ctx, 5));
    for (const test::Element &e : filled(close_svg())) EXPECT_EQ(e.colour, low);
}

TEST_F(ShadedSurfaceTest, MeshModesDrawOutlinesEdgesAndPoints)
{
    const std::vector<double> x = {0, 5, 10}, z(9, 5.0);
    const struct {
        const char *mode;
        std::size_t fills, strokes;
    } cases[] = {{"OFF", 8, 0}, {"ON", 8, 4}, {"ONLY", 8, 4}, {"LINE", 0, 1}, {"POIN", 0, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        open_svg_3d();
        // Setting pattern 3 first lets the test check that each mesh mode leaves it unchanged.
        shdpat(3);
        surmsh(c.mode);
        surshd(x.data(), 3, x.data(), 3, z.data());
        EXPECT_EQ(ctx->graf3d.depthSortActive, 0);
        EXPECT_EQ(ctx->device.shadingPattern, 3);
        std::size_t fills = 0, strokes = 0;
        std::set<std::string> fill_colours;
        for (const test::Element &e : close_svg()) {
            (e.filled ? fills : strokes) += 1;
            if (e.filled) fill_colours.insert(e.colour);
        }
        EXPECT_EQ(fills, c.fills);
        // Strokes are only bounded below, since a mode may draw its outlines or points as more
        // than one element.
        EXPECT_GE(strokes, c.strokes);
        if (std::string(c.mode) == "ONLY") {
            EXPECT_EQ(fill_colours.size(), 1u); // all in the background colour
        }
    }
    surmsh("GRID");
    EXPECT_NE(messages->take().find("Warning 2: Incorrect parameter in surmsh"), std::string::npos);
}

TEST_F(ShadedSurfaceTest, NotANumberLeavesItsCellsOutAndIsCounted)
{
    SurfaceGrid s = wavy_surface();
    // Node (3, 3) is an inner node shared by four cells, so 49 − 4 = 45 cells remain, 90
    // triangles.
    s.z[3 * kSurfaceNodes + 3] = NAN;
    open_svg_3d();
    draw(s);
    EXPECT_EQ(ctx->axes.nanCount, 1);
    EXPECT_EQ(filled(close_svg()).size(), 2u * (49u - 4u));
}

TEST_F(ShadedSurfaceTest, RefusesBadGridsAndOtherSystems)
{
    const std::vector<double> x = {0, 5, 10}, z(9, 5.0);
    open_3d();
    // A grid of one node has no cells, and the next calls pass a null x and a null w; each gives
    // its own warning and nothing reaches the page.
    surshd(x.data(), 1, x.data(), 3, z.data());
    surshd(nullptr, 3, x.data(), 3, z.data());
    surshc(x.data(), 3, x.data(), 3, z.data(), nullptr);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in surshd!\n"
                                " <<<< Warning 2: Incorrect parameter in surshd!\n"
                                " <<<< Warning 2: Incorrect parameter in surshc!\n");
    EXPECT_TRUE(close_plot().empty());
}

// A lit surface renders through ghostscript and poppler, its
// cells in many shades.
TEST_F(ShadedSurfaceTest, LitSurfacesRenderThroughGhostscriptAndPoppler)
{
    // The rendering check needs ghostscript, so the test is skipped without it.
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    const SurfaceGrid s = wavy_surface();
    for (const char *format : {"PSCL", "PDF"}) {
        SCOPED_TRACE(format);
        const std::string file = open_page_3d(format, "lit");
        light("ON");
        draw(s);
        kavfin();
        EXPECT_EQ(messages->take(), "");
        const test::PageInk ink = rendered_ink(file);
        // The lit surface must cover more than 2000 pixels in more than 20 colours, showing the
        // shading varies between cells.
        EXPECT_GT(ink.pixels, 2000u);
        EXPECT_GT(ink.colours, 20u);
    }
}

TEST_F(ShadedSurfaceTest, TxtureGivesTheSameNoiseEveryTime)
{
    int values[10] = {};
    txture(values, 1, 10);
    // The fixed numbers check that the noise does not change between calls or runs.
    EXPECT_EQ(std::vector<int>(values, values + 10),
              (std::vector<int>{0, 34, 193, 117, 136, 56, 12, 173, 173, 238}));
    int again[10] = {};
    // A 10 by 1 call gives the same ten values as 1 by 10.
    txture(again, 10, 1);
    EXPECT_EQ(std::vector<int>(again, again + 10), std::vector<int>(values, values + 10));
    int untouched[1] = {-5};
    // A zero dimension writes nothing, so the −5 stays.
    txture(untouched, 0, 1);
    EXPECT_EQ(untouched[0], -5);
}

} // namespace
} // namespace kavrix
