// The shaded polygon dispatcher and its companions: the triangle fan,
// clipping and dropping, outlines of single edges, edges and corner marks
// while the depth sort collects, the facing test, and the PostScript
// triangle records.

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "plot_3d_fixture.h"

namespace kavrix {
namespace {

// A polygon of box points in the dispatcher's work arrays.
struct BoxPolygon {
    // Tests the shaded polygon dispatcher qqds3d and the routines around it by driving each one on
    // a freshly opened plot and checking what comes out: SVG elements, pen steps, return codes or
    // PostScript text. BoxPolygon packs box points into the fixed work arrays that qqds3d takes,
    // with the colour arrays zeroed. The fixture helper plotted() projects expected box points
    // through at() into the same "F x,y ..." text that triangles() builds from drawn elements.
    // Both round to whole units, so expected and drawn strings can be compared directly.
    double x[8], y[8], z[8], r[8] = {}, g[8] = {}, b[8] = {};
    int n;
    // n comes from the initializer list size, and the loop fills only that many slots, so a
    // polygon holds at most eight corners.
    BoxPolygon(std::initializer_list<std::array<double, 3>> points) : n(static_cast<int>(points.size()))
    {
        int i = 0;
        for (const auto &p : points) {
            x[i] = p[0];
            y[i] = p[1];
            z[i] = p[2];
            ++i;
        }
    }
};

class DispatcherTest : public test::Plot3dTest {
protected:
    // Takes the polygon by value, so the dispatcher works on a copy and each test can reuse its
    // initializer.
    void dispatch(BoxPolygon p, int colour) { qqds3d(ctx, p.x, p.y, p.z, p.r, p.g, p.b, p.n, colour); }
    std::string plotted(std::initializer_list<std::array<double, 3>> points) const
    {
        // The leading "F" matches the marker triangles() writes for a filled element, so expected
        // text from this function lines up with drawn text.
        std::string text = "F";
        for (const auto &p : points) {
            const test::PenStep s = at(true, p[0], p[1], p[2]);
            text += " " + std::to_string(std::lround(s.x)) + "," + std::to_string(std::lround(s.y));
        }
        return text;
    }
    // The first three points of every filled element, as plotted() writes them.
    static std::string triangles(const std::vector<test::Element> &drawn)
    {
        std::string text;
        for (const test::Element &e : drawn) {
            if (!text.empty()) text += " | ";
            text += e.filled ? "F" : "L";
            // Only the first three points of each element are kept, because each fan triangle is
            // identified by its three corners.
            for (std::size_t i = 0; i < 3 && i < e.points.size(); ++i)
                text += " " + std::to_string(std::lround(e.points[i].first)) + "," +
                        std::to_string(std::lround(e.points[i].second));
        }
        return text;
    }
};

TEST_F(DispatcherTest, PolygonsAreFilledAsAnAlternatingFan)
{
    open_svg_3d();
    const std::array<double, 3> v[5] = {
        {-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.6, 0.4, 0}, {0, 0.8, 0}, {-0.6, 0.4, 0}};
    // For five corners the fan runs (0,1,2), (0,3,2), (0,3,4): every triangle keeps corner 0, and
    // the newly reached corner alternates between the second and third slot.
    const std::string want = plotted({v[0], v[1], v[2]}) + " | " + plotted({v[0], v[3], v[2]}) +
                             " | " + plotted({v[0], v[3], v[4]});
    dispatch({v[0], v[1], v[2], v[3], v[4]}, intrgb(1, 0, 0));
    EXPECT_EQ(triangles(close_svg()), want);
}

TEST_F(DispatcherTest, PolygonsLeavingTheBoxAreClippedOrDropped)
{
    open_svg_3d();
    dispatch({{0.5, 0, 0}, {1.5, 0, 0}, {0.5, 0.5, 0}}, 1); // clipped at x = 1
    dispatch({{1.2, 0, 0}, {1.5, 0, 0}, {1.2, 0.5, 0}}, 1); // wholly outside
    const std::vector<test::Element> drawn = close_svg();
    // The first polygon meets x = 1 where its edge from (1.5, 0) to (0.5, 0.5) is halfway along,
    // at y = 0.25. That leaves a quadrangle, which fills as two triangles, while the second
    // polygon adds nothing.
    EXPECT_EQ(drawn.size(), 2u);
    std::set<std::string> corners;
    for (const test::Element &e : drawn)
        for (std::size_t i = 0; i < 3 && i < e.points.size(); ++i)
            corners.insert(std::to_string(std::lround(e.points[i].first)) + "," +
                           std::to_string(std::lround(e.points[i].second)));
    std::set<std::string> want;
    for (const std::string &p : {plotted({{0.5, 0, 0}}), plotted({{1, 0, 0}}),
                                 plotted({{1, 0.25, 0}}), plotted({{0.5, 0.5, 0}})})
        want.insert(p.substr(2));
    EXPECT_EQ(corners, want);

    // The view volume drops a polygon with a corner behind the near plane;
    // without clipping such a polygon is dropped too, never mirrored.
    for (const char *mode : {"EYE", "NONE"}) {
        SCOPED_TRACE(mode);
        open_svg_3d(0.5, -3, 0.5);
        clip3d(mode);
        dispatch({{0, -4, 0}, {0.5, 0, 0}, {0, 0, 0.5}}, 1);
        EXPECT_TRUE(close_svg().empty());
    }
}

TEST_F(DispatcherTest, ContourPiecesOutlineOnlyTheirLevelEdge)
{
    // Kind 0 outlines the whole triangle, 3 the edge from vertex 2 back to 0,
    // 5 (no such edge) nothing.
    const struct {
        int kind;
        std::size_t lines, points;
    } cases[] = {{0, 1, 4}, {3, 1, 2}, {5, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        open_svg_3d();
        surmsh("ON");
        ctx->contour.contourPolygonKind = c.kind;
        ctx->graf3d.faceColor = intrgb(0, 0, 1);
        dispatch({{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}}, 1);
        // Resets the kind after the dispatch so that later drawing on the shared context outlines
        // whole triangles again.
        ctx->contour.contourPolygonKind = 0;
        std::vector<test::Element> lines;
        for (const test::Element &e : close_svg())
            if (!e.filled) lines.push_back(e);
        ASSERT_EQ(lines.size(), c.lines);
        for (const test::Element &e : lines) EXPECT_EQ(e.points.size(), c.points);
    }
}

TEST_F(DispatcherTest, EdgesAndMarksWaitForTheDepthSortOnlyWhenItFills)
{
    const double x[4] = {-0.5, 0.5, 0.5, -0.5}, y[4] = {0, 0, 0.5, 0.5}, z[4] = {};
    for (int mesh = 0; mesh <= 3; mesh += 3) {
        SCOPED_TRACE(mesh);
        open_3d();
        ctx->graf3d.meshMode = mesh;
        ASSERT_EQ(dbfini(), 0);
        qqdl3d(ctx, x, y, z, 4, 1);
        qqstrk(ctx);
        dbffin();
        // With meshMode 3 the quadrangle's four edges come out as four draws by the time dbffin
        // has run; with 0 none are drawn.
        EXPECT_EQ(draws(close_plot()), mesh == 3 ? 4 : 0);
    }
}

TEST_F(DispatcherTest, CornerMarksHaveAnOddHalfSize)
{
    for (const int size : {36, 40}) {
        SCOPED_TRACE(size);
        open_3d();
        ctx->axes.symbolSize = size;
        const double x[1] = {0}, y[1] = {0}, z[1] = {0};
        const int colours[1] = {1};
        qqdp3d(ctx, x, y, z, colours, 1);
        const test::PenStep c = at(false, 0, 0, 0);
        // The expected cross arm is 7 for size 36 and 9 for size 40; both are odd.
        const int v = size == 36 ? 7 : 9;
        expect_steps(close_plot(), {{false, c.x - v, c.y}, {true, c.x + v, c.y},
                                    {false, c.x, c.y - v}, {true, c.x, c.y + v}});
    }
}

TEST_F(DispatcherTest, FacingTestAndSphereTest)
{
    open_3d();
    // Seen from (4, -5, 4): the plane z = 0 shows its top; taken backwards, its bottom.
    const double x[3] = {0, 1, 0}, y[3] = {0, 0, 1}, z[3] = {0, 0, 0};
    // jqqbfc returns 2 for a facing polygon and 1 for one turned away. The last argument 1 takes
    // the corners in reverse order, which flips the result.
    EXPECT_EQ(jqqbfc(ctx, x, y, z, 0), 2);
    EXPECT_EQ(jqqbfc(ctx, x, y, z, 1), 1);
    const double line[3] = {0, 0, 0}; // degenerate: counts as facing
    EXPECT_EQ(jqqbfc(ctx, line, line, line, 0), 2);
    EXPECT_EQ(qqcsph3d(ctx, 0, 0, 0, 1), 1);
    EXPECT_EQ(qqcsph3d(ctx, 0.5, 0, 0, 0.6), 0);
    close_plot();
}

TEST_F(DispatcherTest, PostScriptFillsTrianglesWithItsOwnProcedure)
{
    metafl("PS");
    kavini();
    messages->attach();
    ctx = test::record();
    ctx->kernel.protocolMode = 0;
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    dispatch({{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}}, intrgb(1, 0, 0));
    kavfin();
    const std::string text = read_file("kavrix.ps");
    std::size_t count = 0;
    // Searching again from at + 1 counts each " tri " once. The square fans into two triangles, so
    // two records are expected.
    for (std::size_t at = text.find(" tri "); at != std::string::npos; at = text.find(" tri ", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
}

TEST_F(DispatcherTest, PreconditionsOfShadedOutput)
{
    open_3d();
    EXPECT_EQ(qqini3d(ctx, 0), 0);
    ctx->kernel.smoothShading = 1;
    // Turning smoothShading on makes qqini3d refuse with 1 on this plot and issue warning 40.
    EXPECT_EQ(qqini3d(ctx, 0), 1); // HPGL has no raster
    EXPECT_NE(messages->take().find("Warning 40: File format and output device are incompatible"),
              std::string::npos);
    ctx->axes.axisSystemType = 0; // a 2D system
    EXPECT_EQ(qqini3d(ctx, 0), 1);
    EXPECT_NE(messages->take().find("Warning 35"), std::string::npos);
    close_plot();

    nzposn(1.0); // level 0
    zscale(1, 1);
    EXPECT_EQ(ctx->graf3d.zScaleSet, 0);
    zscale(2, 1);
    EXPECT_EQ(ctx->graf3d.zScaleSet, 1);
}

} // namespace
} // namespace kavrix
