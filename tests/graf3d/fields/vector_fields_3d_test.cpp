// 3D vector fields: the automatic scale and the grid order of vecf3d and
// vecmat3d against the arrows field3d draws between explicit points,
// colours by length, solid arrows, and the refusals.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "graf3d/plot_3d_fixture.h"
#include "support/ghostscript.h"

namespace kavrix {
namespace {

// Fixture for comparing vecf3d and vecmat3d with field3d: each helper takes one flat list of x,y,z
// triples, so the same data can be drawn by both routines and their pen steps compared.
class VectorFields3dTest : public test::Plot3dTest {
protected:
    // close_plot returns every pen step of the plot, the axis system's included; comparing whole
    // lists works because both sides draw the same frame.
    std::vector<test::PenStep> steps_of(const std::function<void()> &draw)
    {
        open_3d();
        draw();
        return close_plot();
    }
    // The arrows of field3d from the points p along the vectors v times s.
    static void field_of(const std::vector<double> &p, const std::vector<double> &v, double s)
    {
        // p and v hold x,y,z triples, so n is the number of points; a trailing partial triple is
        // dropped by the integer division.
        const int n = static_cast<int>(p.size() / 3);
        // a gets the arrow starts per coordinate and b the ends at p + s*v; for example, point
        // (2,2,2) with vector (0,2,0) and s = 0.25 ends at (2,2.5,2).
        std::vector<double> a[3], b[3];
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k) {
                a[k].push_back(p[3 * i + k]);
                b[k].push_back(p[3 * i + k] + s * v[3 * i + k]);
            }
        // vecf_of passes the same 1201 as the last argument, so the two drawings differ only in
        // how the arrow ends are found.
        field3d(a[0].data(), a[1].data(), a[2].data(), b[0].data(), b[1].data(), b[2].data(), n,
                1201);
    }
    // vecf3d of the same points and vectors.
    static void vecf_of(const std::vector<double> &p, const std::vector<double> &v)
    {
        const int n = static_cast<int>(p.size() / 3);
        std::vector<double> q[3], w[3];
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k) {
                q[k].push_back(p[3 * i + k]);
                w[k].push_back(v[3 * i + k]);
            }
        // vecf3d takes the vector components first and the points after, the reverse of field3d's
        // start-then-end order.
        vecf3d(w[0].data(), w[1].data(), w[2].data(), q[0].data(), q[1].data(), q[2].data(), n,
               1201);
    }
};

TEST_F(VectorFields3dTest, AutomaticScaleMakesTheLongestVectorTheClosestSpacing)
{
    struct Case {
        const char *name;
        std::vector<double> points, vectors;
        double scale;
    };
    // The other two cases expect scale 1: a lone point has no spacing, and the two points outside
    // the axes are 20 apart, which would otherwise give 20 over length 1.
    const std::vector<Case> cases = {
        // 1 apart in 3D, lengths 2 and 4: the longer arrow is 1 long.
        {"two points", {2, 2, 2, 2.6, 2.8, 2}, {0, 2, 0, 0, 0, 4}, 0.25},
        {"one point", {5, 5, 5}, {1, 2, 2}, 1.0},
        {"outside the axes", {-5, 5, 5, 15, 5, 5}, {1, 0, 0, 0, 1, 0}, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expect_steps(steps_of([&] { vecf_of(c.points, c.vectors); }),
                     steps_of([&] { field_of(c.points, c.vectors, c.scale); }));
        // Only warnings are checked, so other messages from the call do not fail the case.
        EXPECT_EQ(messages->take().find("Warning"), std::string::npos);
    }
}

TEST_F(VectorFields3dTest, GridVectorsRunWithZFastest)
{
    const double xp[2] = {2, 4}, yp[1] = {5}, zp[3] = {1, 2, 3};
    const double u[6] = {1, 0, 0, 0, 0, 1}, v[6] = {0, 1, 0, 0, 1, 0}, w[6] = {0, 0, 2, 1, 0, 0};
    std::vector<double> points, vectors;
    // With i over x outside and l over z inside, k = i*3 + l walks u, v and w in the order
    // vecmat3d must read them for the arrows to match.
    for (int i = 0; i < 2; ++i)
        for (int l = 0; l < 3; ++l) {
            points.insert(points.end(), {xp[i], yp[0], zp[l]});
            const int k = i * 3 + l;
            vectors.insert(vectors.end(), {u[k], v[k], w[k]});
        }
    // Closest spacing 1 over the longest vector 2.
    expect_steps(steps_of([&] { vecmat3d(u, v, w, 2, 1, 3, xp, yp, zp, 1201); }),
                 steps_of([&] { field_of(points, vectors, 0.5); }));
    // vecopt(3, "SCALE") replaces the automatic 0.5 with a fixed factor of 3, so the vectors are
    // drawn three times their length.
    expect_steps(steps_of([&] {
                     vecopt(3, "SCALE");
                     vecmat3d(u, v, w, 2, 1, 3, xp, yp, zp, 1201);
                 }),
                 steps_of([&] { field_of(points, vectors, 3); }));
}

TEST_F(VectorFields3dTest, ColoursByLengthSpanTheScale)
{
    open_svg_3d();
    // vecclr(-2) colours each arrow by its length instead of one colour.
    vecclr(-2);
    const double x1[3] = {1, 4, 7}, y1[3] = {5, 5, 5}, z1[3] = {5, 5, 5};
    const double x2[3] = {2, 6, 10}, y2[3] = {5, 5, 5}, z2[3] = {5, 5, 5};
    field3d(x1, y1, z1, x2, y2, z2, 3, 1201);
    // Lengths 1, 2 and 3: the scale runs from the shortest to the longest.
    std::vector<std::string> want;
    for (const double len : {1.0, 2.0, 3.0}) {
        double r = 0, g = 0, b = 0;
        // jqqclr gives the colour index a length has on the current scale, and qqgrgb its red,
        // green and blue in 0 to 1; rounding to the nearest of 255 steps gives the SVG text, so
        // 1.0 becomes ff.
        qqgrgb(ctx, jqqclr(ctx, len), &r, &g, &b);
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(r * 255 + 0.5),
                      static_cast<int>(g * 255 + 0.5), static_cast<int>(b * 255 + 0.5));
        want.push_back(text);
    }
    std::vector<std::string> colours;
    // The filled parts of one arrow share a colour, so runs are collapsed to leave one entry per
    // arrow.
    for (const test::Element &e : close_svg())
        if (e.filled && (colours.empty() || colours.back() != e.colour)) colours.push_back(e.colour);
    EXPECT_EQ(colours, want);
    EXPECT_NE(want.front(), want.back());

    // zscale from 3 down to 1: the same colours the other way round.
    open_svg_3d();
    vecclr(-2);
    // A downward scale from 3 to 1 gives length 1 the colour length 3 had before.
    zscale(3, 1);
    field3d(x1, y1, z1, x2, y2, z2, 3, 1201);
    colours.clear();
    for (const test::Element &e : close_svg())
        if (e.filled && (colours.empty() || colours.back() != e.colour))
            colours.push_back(e.colour);
    EXPECT_EQ(colours, (std::vector<std::string>{want.rbegin(), want.rend()}));
    EXPECT_EQ(messages->take(), "");
}

TEST_F(VectorFields3dTest, SolidArrowsGoThroughTheDepthSort)
{
    open_svg_3d();
    const double p[2] = {3, 6}, v[2] = {1, 1};
    // Passing v for all three components makes both vectors (1,1,1), at points (3,3,3) and
    // (6,6,6); -2 asks for solid arrows.
    vecf3d(v, v, v, p, p, p, 2, -2);
    EXPECT_EQ(ctx->graf3d.depthSortActive, 0);
    std::size_t filled = 0;
    for (const test::Element &e : close_svg()) filled += e.filled ? 1 : 0;
    EXPECT_GT(filled, 20u); // two lit cones of 10 x 5 faces
    EXPECT_EQ(messages->take(), "");
}

// Fields of projected and of lit solid arrows render through ghostscript
// (PostScript) and poppler (PDF).
TEST_F(VectorFields3dTest, PagesRenderThroughGhostscriptAndPoppler)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    const double axis[4] = {1, 4, 6, 9};
    double u[64], v[64], w[64];
    for (int k = 0; k < 64; ++k) {
        // The 64 vectors form a 4 x 4 x 4 grid with z fastest: u follows the y index, v the x
        // index with a minus sign, giving a rotation about x = y = 5 that rises with w = 1.
        u[k] = axis[k / 4 % 4] - 5;
        v[k] = 5 - axis[k / 16];
        w[k] = 1;
    }
    for (const char *format : {"PSCL", "PDF"}) {
        SCOPED_TRACE(format);
        const std::string file = open_page_3d(format, "fields_3d");
        light("ON");
        vecclr(-2);
        vecmat3d(u, v, w, 4, 4, 4, axis, axis, axis, -2);
        vecclr(-1);
        vecf3d(u, v, w, axis, axis, axis, 4, 1201);
        field3d(axis, axis, axis, axis + 1, axis + 1, axis, 3, 1201);
        // kavfin ends the page, so the file is complete before it is rendered.
        kavfin();
        EXPECT_EQ(messages->take(), "");
        const test::PageInk ink = rendered_ink(file);
        EXPECT_GT(ink.pixels, 1000u);
        EXPECT_GT(ink.colours, 20u);
    }
}

// Smooth solid arrows on a PostScript page go through a z-buffer opened for
// the call; ghostscript sees the lit cones.
TEST_F(VectorFields3dTest, SmoothSolidArrowsRenderThroughAZBuffer)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    const std::string file = open_page_3d("PSCL", "smooth_arrows");
    shdmod("SMOOTH", "SURFACE");
    light("ON");
    const double p[3] = {2, 5, 8}, v[3] = {2, 2, 2};
    vecf3d(v, v, v, p, p, p, 3, -2);
    // The z-buffer opened for the smooth arrows is closed again when vecf3d returns.
    EXPECT_EQ(ctx->graf3d.zBufferActive, 0);
    kavfin();
    EXPECT_EQ(messages->take(), "");
    EXPECT_GT(rendered_ink(file).pixels, 100u);
}

TEST_F(VectorFields3dTest, BadArgumentsWarnAndDrawNothing)
{
    const std::size_t base = steps_of([] {}).size();
    const double a[6] = {1, 2, 3, 4, 5, 6};
    // The refused cases are an out-of-range last argument, a zero count, a zero grid size, a
    // missing coordinate array, a grid too large to handle, and solid arrows under smooth shading.
    const std::vector<std::pair<std::function<void()>, const char *>> cases = {
        {[&] { field3d(a, a, a, a, a, a, 2, 10000); }, "Warning 2"},
        {[&] { vecf3d(a, a, a, a, a, a, 2, -3); }, "Warning 2"},
        {[&] { vecf3d(a, a, a, a, a, a, 0, 1201); }, "Warning 2"},
        {[&] { vecmat3d(a, a, a, 2, 0, 3, a, a, a, 1201); }, "Warning 2"},
        {[&] { vecmat3d(a, a, a, 2, 1, 1, a, nullptr, a, 1201); }, "Warning 2"},
        {[&] { vecmat3d(a, a, a, 100000, 100000, 100000, a, a, a, 1201); }, "Warning 2"},
        {[&] { shdmod("SMOOTH", "SURF"); vecf3d(a, a, a, a, a, a, 2, -2); }, "Warning 40"},
    };
    for (const auto &[draw, warning] : cases) {
        SCOPED_TRACE(warning);
        open_3d();
        draw();
        EXPECT_NE(messages->take().find(warning), std::string::npos);
        // Nothing beyond the baseline frame may reach the plot after a refusal.
        EXPECT_EQ(close_plot().size(), base);
    }
}

} // namespace
} // namespace kavrix
