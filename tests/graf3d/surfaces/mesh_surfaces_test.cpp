// Parametric and triangulated shaded surfaces: the parameter walk in both
// directions, the steps refused, callback values that are not numbers,
// triangles from the Delaunay triangulation, indices out of range, and a lit
// parametric surface rendered by ghostscript and poppler.

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graf3d/plot_3d_fixture.h"
#include "support/ghostscript.h"

namespace kavrix {
namespace {

std::vector<std::pair<double, double>> g_parameter_calls;

// The plane x = 10 a, y = 10 b, z = 5, with the parameters of every corner recorded.
double recorded_plane(double a, double b, int k)
{
    if (k == 1) g_parameter_calls.emplace_back(a, b);
    return k == 1 ? 10 * a : (k == 2 ? 10 * b : 5.0);
}

// The same plane with no value for a < 0.5.
double half_plane(double a, double b, int k)
{
    if (a < 0.5 - 1e-9) return NAN;
    return recorded_plane(a, b, k);
}

// A sphere of radius 4 about (5, 5, 5): a the longitude, b the latitude.
double sphere_surface(double a, double b, int k)
{
    if (k == 1) return 5 + 4 * std::cos(a) * std::cos(b);
    if (k == 2) return 5 + 4 * std::sin(a) * std::cos(b);
    return 5 + 4 * std::sin(b);
}

class MeshSurfaceTest : public test::Plot3dTest {
protected:
    // Filled triangles of the SVG page (a cell gives two).
    std::size_t filled_triangles()
    {
        std::size_t n = 0;
        for (const test::Element &e : close_svg()) n += e.filled ? 1 : 0;
        return n;
    }
    std::set<double> first_corner_a() const
    {
        std::set<double> a;
        for (const auto &c : g_parameter_calls) a.insert(std::round(c.first * 1e9) / 1e9);
        return a;
    }
};

TEST_F(MeshSurfaceTest, ParameterWalkRunsUpwardsInEitherDirection)
{
    const struct {
        double a1, a2, astp;
        std::size_t cells; // along a; b always 0..1 in steps of 0.25
    } cases[] = {{0, 1, 0.1, 10}, {1, 0, -0.1, 10}, {0, 0.1, 0.1, 1}, {0, 0.04, 0.1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.a2);
        open_svg_3d();
        survis("TOP");
        g_parameter_calls.clear();
        surfcp(recorded_plane, c.a1, c.a2, c.astp, 0, 1, 0.25);
        EXPECT_EQ(messages->take(), "");
        EXPECT_EQ(filled_triangles(), 2 * 4 * c.cells);
        if (c.cells == 10) {
            const std::set<double> a = first_corner_a();
            EXPECT_DOUBLE_EQ(*a.begin(), 0.0);
            EXPECT_NEAR(*a.rbegin(), 1.0, 1e-9); // the far corners of the last cells
        }
    }
}

// Steps that never reach the end are refused with warning 2 instead of
// walking for ever; a callback without a value leaves its cells out.
TEST_F(MeshSurfaceTest, WrongStepsAreRefusedAndMissingValuesLeftOut)
{
    open_svg_3d();
    surfcp(recorded_plane, 0, 1, 0, 0, 1, 0.25);
    surfcp(recorded_plane, 0, 1, -0.1, 0, 1, 0.25);
    surfcp(recorded_plane, 0, 1, 0.1, 1, 0, 0.25);
    surfcp(recorded_plane, 0, 1, NAN, 0, 1, 0.25);
    surfcp(recorded_plane, 0, 1, 1e-12, 0, 1, 1e-12);
    surfcp(nullptr, 0, 1, 0.1, 0, 1, 0.25);
    std::string warnings;
    for (int k = 0; k < 6; ++k) warnings += " <<<< Warning 2: Incorrect parameter in surfcp!\n";
    EXPECT_EQ(messages->take(), warnings);
    EXPECT_EQ(filled_triangles(), 0u);

    open_svg_3d();
    survis("TOP");
    surfcp(half_plane, 0, 1, 0.1, 0, 1, 0.25);
    EXPECT_EQ(filled_triangles(), 2u * 4 * 5);
}

TEST_F(MeshSurfaceTest, TrianglesOfTheTriangulationAreDrawnAndCheckedFirst)
{
    std::vector<double> x, y, z;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            x.push_back(1 + 2.5 * i + 0.1 * j);
            y.push_back(1 + 2.5 * j);
            z.push_back(2 + 0.5 * i + 0.3 * j);
        }
    std::vector<int> i1(40), i2(40), i3(40);
    const int ntri = triang(x.data(), y.data(), 16, i1.data(), i2.data(), i3.data(), 40);
    ASSERT_GE(ntri, 18);
    open_svg_3d();
    survis("BOTH");
    shdmod("OFF", "CULL");
    surtri(x.data(), y.data(), z.data(), 16, i1.data(), i2.data(), i3.data(), ntri);
    EXPECT_EQ(filled_triangles(), 2u * ntri);

    open_svg_3d();
    surtri(x.data(), y.data(), z.data(), 16, i1.data(), i2.data(), i3.data(), 0);
    EXPECT_EQ(messages->take(), "");
    i2[5] = 17;
    surtri(x.data(), y.data(), z.data(), 16, i1.data(), i2.data(), i3.data(), ntri);
    i2[5] = 0;
    surtri(x.data(), y.data(), z.data(), 16, i1.data(), i2.data(), i3.data(), ntri);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in surtri!\n"
                                " <<<< Warning 2: Incorrect parameter in surtri!\n");
    EXPECT_EQ(filled_triangles(), 0u);
}

TEST_F(MeshSurfaceTest, LitSphereRendersThroughGhostscriptAndPoppler)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    for (const char *format : {"PSCL", "PDF"}) {
        SCOPED_TRACE(format);
        const std::string file = open_page_3d(format, "param");
        light("ON");
        surfcp(sphere_surface, 0, 6.2832, 0.2, -1.5708, 1.5708, 0.2);
        kavfin();
        EXPECT_EQ(messages->take(), "");
        const test::PageInk ink = rendered_ink(file);
        EXPECT_GT(ink.pixels, 1000u);
        EXPECT_GT(ink.colours, 20u);
    }
}

} // namespace
} // namespace kavrix
