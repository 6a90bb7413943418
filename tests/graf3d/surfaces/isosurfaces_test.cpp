// Isosurfaces: the marching cubes table against the edges each configuration
// crosses, single cells, a sphere field that comes out closed and on the
// sphere, clipping to reversed and logarithmic axes, the depth-sorted SVG
// and pages rendered by ghostscript and poppler.

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graf3d/surfaces/isosurface.h"
#include "graf3d/plot_3d_fixture.h"
#include "support/ghostscript.h"

namespace kavrix {
namespace {

// The unit cell 0..1 with the given corner values.
IsoCell unit_iso_cell(const std::array<double, 8> &w)
{
    IsoCell c{};
    constexpr int dx[8] = {0, 1, 1, 0, 0, 1, 1, 0}, dy[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    for (int n = 0; n < 8; ++n) {
        c.x[n] = dx[n];
        c.y[n] = dy[n];
        c.z[n] = n / 4;
        c.w[n] = w[n];
    }
    return c;
}

// A sphere field (x - 5)^2 + (y - 5)^2 + (z - 5)^2 on 0..10 with `nodes` points an axis.
struct SphereField {
    std::vector<double> axis, w;
    int n;
    explicit SphereField(int nodes) : n(nodes)
    {
        for (int i = 0; i < n; ++i) axis.push_back(10.0 * i / (n - 1));
        for (double x : axis)
            for (double y : axis)
                for (double z : axis) w.push_back((x - 5) * (x - 5) + (y - 5) * (y - 5) + (z - 5) * (z - 5));
    }
    double step() const { return axis[1] - axis[0]; }
};

class IsosurfaceTest : public test::Plot3dTest {
protected:
    int count(const SphereField &s, double level)
    {
        int n = -1;
        isopts(s.axis.data(), s.n, s.axis.data(), s.n, s.axis.data(), s.n, s.w.data(), level,
               nullptr, nullptr, nullptr, 0, &n);
        return n;
    }
    std::vector<std::array<double, 3>> corners(const SphereField &s, double level, int nmax)
    {
        std::vector<double> x(nmax), y(nmax), z(nmax);
        int n = 0;
        isopts(s.axis.data(), s.n, s.axis.data(), s.n, s.axis.data(), s.n, s.w.data(), level,
               x.data(), y.data(), z.data(), nmax, &n);
        std::vector<std::array<double, 3>> out;
        for (int k = 0; k < n; ++k) out.push_back({x[k], y[k], z[k]});
        return out;
    }
};

// Every configuration's triangles lie on exactly the edges whose two corners
// fall on different sides of the level, and the counts match the base case.
TEST(IsosurfaceTable, TrianglesLieOnTheCrossedEdges)
{
    constexpr int from[12] = {0, 1, 2, 0, 4, 5, 6, 4, 0, 1, 2, 3};
    constexpr int to[12] = {1, 2, 3, 3, 5, 6, 7, 7, 4, 5, 6, 7};
    for (int index = 0; index < 128; ++index) {
        SCOPED_TRACE(index);
        std::set<int> crossed, used;
        for (int e = 0; e < 12; ++e)
            if (((index >> from[e]) & 1) != ((index >> to[e]) & 1)) crossed.insert(e + 1);
        const unsigned char *row = itrray[index];
        ASSERT_LT(row[0], 15);
        const int n = 3 * ntrray[row[0]];
        for (int v = 0; v < 12; ++v) {
            if (v < n) used.insert(row[1 + v]);
            else EXPECT_EQ(row[1 + v], 0);
        }
        EXPECT_EQ(used, crossed);
    }
}

TEST_F(IsosurfaceTest, SingleCellsFollowTheTable)
{
    open_3d();
    IsoTriangles t{};
    // Nothing crosses: all above, or all below (255 folded to 0).
    EXPECT_EQ(qqcub1(ctx, unit_iso_cell({1, 1, 1, 1, 1, 1, 1, 1}), 0.5, 2, &t), 0);
    EXPECT_EQ(qqcub1(ctx, unit_iso_cell({0, 0, 0, 0, 0, 0, 0, 0}), 0.5, 2, &t), 0);
    // Corner 0 below: one triangle on edges 1, 4, 9 at their midpoints.
    ASSERT_EQ(qqcub1(ctx, unit_iso_cell({0, 1, 1, 1, 1, 1, 1, 1}), 0.5, 2, &t), 1);
    const double want[3][3] = {{0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}};
    for (int v = 0; v < 3; ++v) {
        EXPECT_DOUBLE_EQ(t.x[v], want[v][0]);
        EXPECT_DOUBLE_EQ(t.y[v], want[v][1]);
        EXPECT_DOUBLE_EQ(t.z[v], want[v][2]);
    }
    // All corners but 7 below: the triangle on edges 7, 8, 12, near corner 7.
    ASSERT_EQ(qqcub1(ctx, unit_iso_cell({0, 0, 0, 0, 0, 0, 0, 1}), 0.5, 2, &t), 1);
    EXPECT_DOUBLE_EQ(t.x[0], 0.5); // edge 7 runs from corner 6 to 7
    EXPECT_DOUBLE_EQ(t.z[2], 0.5); // edge 12 from corner 3 to 7
    // A level on a corner value puts the edge point on that corner.
    ASSERT_EQ(qqcub1(ctx, unit_iso_cell({0, 0.5, 1, 1, 1, 1, 1, 1}), 0.5, 2, &t), 1);
    EXPECT_DOUBLE_EQ(t.x[0], 1.0); // edge 1 ends at corner 1
    EXPECT_DOUBLE_EQ(t.y[0], 0.0);
    // A value that is not a number leaves the cell out.
    EXPECT_EQ(qqcub1(ctx, unit_iso_cell({0, NAN, 1, 1, 1, 1, 1, 1}), 0.5, 1, nullptr), 0);
}

// The corners lie on the sphere within the grid step, the surface
// is closed (every edge shared by two triangles) and faces the viewer, and
// the count equals the triangles returned.
TEST_F(IsosurfaceTest, SphereFieldGivesAClosedSurfaceOnTheSphere)
{
    open_3d();
    const SphereField s(21);
    const double level = 9.3; // no grid value on it: no triangle shrinks to a point
    const int triangles = count(s, level);
    ASSERT_GT(triangles, 500);
    const auto p = corners(s, level, 3 * triangles + 30);
    ASSERT_EQ(p.size(), 3u * triangles);
    std::map<std::array<long long, 6>, int> edges;
    const auto key = [](const std::array<double, 3> &a) {
        return std::array<long long, 3>{std::llround(a[0] * 1e6), std::llround(a[1] * 1e6),
                                        std::llround(a[2] * 1e6)};
    };
    for (std::size_t v = 0; v < p.size(); v += 3) {
        for (int q = 0; q < 3; ++q) {
            const auto &c = p[v + q];
            const double r = std::sqrt((c[0] - 5) * (c[0] - 5) + (c[1] - 5) * (c[1] - 5) + (c[2] - 5) * (c[2] - 5));
            EXPECT_NEAR(r, std::sqrt(level), s.step());
            auto a = key(p[v + q]), b = key(p[v + (q + 1) % 3]);
            if (b < a) std::swap(a, b);
            ++edges[{a[0], a[1], a[2], b[0], b[1], b[2]}];
        }
    }
    for (const auto &e : edges) EXPECT_EQ(e.second, 2);
    // Corners stop at nmax, even inside a triangle.
    EXPECT_EQ(corners(s, 9.0, 7).size(), 7u);
}

// Clipping to the axis ranges keeps every corner inside them, also on a
// reversed and on a logarithmic axis; the count of nmax 0 ignores the ranges.
TEST_F(IsosurfaceTest, CellsAreClippedToReversedAndLogarithmicAxes)
{
    const SphereField s(21);
    open_plot();
    graf3d(7, 3, 7, -1, 0, 10, 0, 2, 0, 10, 0, 2); // X reversed, 3..7
    const int all = count(s, 9.0);
    auto p = corners(s, 9.0, 3 * all);
    ASSERT_FALSE(p.empty());
    EXPECT_LT(p.size(), 3u * all);
    bool on_limit = false;
    for (const auto &c : p) {
        EXPECT_GE(c[0], 3.0 - 1e-9);
        EXPECT_LE(c[0], 7.0 + 1e-9);
        on_limit = on_limit || std::fabs(c[0] - 3.0) < 1e-9;
    }
    EXPECT_TRUE(on_limit);
    close_plot();

    // A field of x only, on a logarithmic X axis from 10^0.5 to 10^1.
    std::vector<double> x = {1, 2, 4, 8, 16}, yz = {0, 5, 10}, w;
    for (double xv : x) for (int k = 0; k < 9; ++k) w.push_back(xv);
    open_plot();
    axsscl("LOG", "X");
    graf3d(0.5, 1, 0.5, 0.1, 0, 10, 0, 2, 0, 10, 0, 2);
    std::vector<double> xt(300), yt(300), zt(300);
    int n = 0;
    isopts(x.data(), 5, yz.data(), 3, yz.data(), 3, w.data(), 3.0, xt.data(), yt.data(), zt.data(), 300, &n);
    EXPECT_EQ(n, 0); // x = 3 lies below 10^0.5
    isopts(x.data(), 5, yz.data(), 3, yz.data(), 3, w.data(), 6.0, xt.data(), yt.data(), zt.data(), 300, &n);
    ASSERT_GT(n, 0);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(xt[k], 6.0, 1e-9);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(IsosurfaceTest, DepthSortDrawsBothSidesOrCullsTheBack)
{
    const SphereField s(11);
    open_3d();
    const int triangles = count(s, 9.0);
    close_plot();
    const struct {
        const char *sides, *cull;
        bool all;
    } cases[] = {{"BOTH", "OFF", true}, {"TOP", "OFF", true}, {"TOP", "ON", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.sides) + " " + c.cull);
        open_svg_3d();
        survis(c.sides);
        shdmod(c.cull, "CULL");
        suriso(s.axis.data(), s.n, s.axis.data(), s.n, s.axis.data(), s.n, s.w.data(), 9.0);
        EXPECT_EQ(ctx->graf3d.depthSortActive, 0);
        std::size_t filled = 0;
        for (const test::Element &e : close_svg()) filled += e.filled ? 1 : 0;
        const std::size_t passes = std::string(c.sides) == "BOTH" ? 2 : 1;
        if (c.all) {
            EXPECT_EQ(filled, passes * triangles);
        } else { // about the half that faces the viewer
            EXPECT_GT(filled, triangles / 3u);
            EXPECT_LT(filled, 2u * triangles / 3u);
        }
    }
}

TEST_F(IsosurfaceTest, RefusesDisorderedGridsAndOtherSystems)
{
    const SphereField s(5);
    std::vector<double> bad = s.axis;
    std::swap(bad[1], bad[2]);
    open_3d();
    suriso(bad.data(), 5, s.axis.data(), 5, s.axis.data(), 5, s.w.data(), 9.0);
    int n = -1;
    isopts(s.axis.data(), 5, bad.data(), 5, s.axis.data(), 5, s.w.data(), 9.0, nullptr, nullptr, nullptr, 0, &n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(messages->take(), " <<<< Warning 124: Arrays must be monoton in suriso!\n"
                                " <<<< Warning 124: Arrays must be monoton in isopts!\n");
    suriso(s.axis.data(), 1, s.axis.data(), 5, s.axis.data(), 5, s.w.data(), 9.0); // no cells
    EXPECT_EQ(messages->take(), "");
    EXPECT_TRUE(close_plot().empty());
    open_plot();
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    isopts(s.axis.data(), 5, s.axis.data(), 5, s.axis.data(), 5, s.w.data(), 9.0, nullptr, nullptr, nullptr, 0, &n);
    EXPECT_NE(messages->take().find("Warning 3:"), std::string::npos);
}

// A lit isosurface renders through ghostscript and poppler in many shades.
TEST_F(IsosurfaceTest, LitSphereRendersThroughGhostscriptAndPoppler)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    const SphereField s(15);
    for (const char *format : {"PSCL", "PDF"}) {
        SCOPED_TRACE(format);
        const std::string file = open_page_3d(format, "iso");
        light("ON");
        suriso(s.axis.data(), s.n, s.axis.data(), s.n, s.axis.data(), s.n, s.w.data(), 9.0);
        kavfin();
        EXPECT_EQ(messages->take(), "");
        const test::PageInk ink = rendered_ink(file);
        EXPECT_GT(ink.pixels, 1000u);
        EXPECT_GT(ink.colours, 20u);
    }
}

} // namespace
} // namespace kavrix
