// The public solid, symbol and arrow routines: faces reaching the page,
// the passes, what each call restores, refused arguments, hiding through
// the depth sort, and lit solids read back through ghostscript and poppler.

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "graf3d/solids/solids.h"
#include "graf3d/plot_3d_fixture.h"
#include "support/ghostscript.h"

namespace kavrix {
namespace {

class SolidsTest : public test::Plot3dTest {
protected:
    // The filled polygons an SVG plot of one call draws, with culling off.
    std::vector<test::Element> filled_by(const std::function<void()> &draw)
    {
        open_svg_3d();
        shdmod("OFF", "CULL");
        draw();
        std::vector<test::Element> out;
        for (const test::Element &e : close_svg())
            if (e.filled) out.push_back(e);
        return out;
    }
};

TEST_F(SolidsTest, EveryFaceReachesThePage)
{
    const std::vector<std::pair<const char *, std::function<void()>>> cases = {
        {"sphere, front pass", [] { sphe3d(5, 5, 5, 2, 8, 4); }},
        {"cone, both passes", [] { cone3d(5, 5, 2, 2, 4, 4, 8, 2); }},
        {"cylinder", [] { cyli3d(5, 5, 2, 2, 4, 8, 2); }},
        {"tube", [] { tube3d(2, 2, 2, 8, 8, 8, 1, 8, 2); }},
        {"pike", [] { pike3d(2, 2, 2, 8, 8, 8, 1, 8, 2); }},
        {"disk", [] { disk3d(5, 5, 5, 1, 3, 8, 2); }},
        {"torus", [] { torus3d(5, 5, 5, 1, 3, 2, 0, 360, 9, 5); }},
        {"half torus, both passes", [] { torus3d(5, 5, 5, 1, 3, 2, 0, 180, 9, 5); }},
        {"pyramid", [] { pyra3d(5, 5, 2, 3, 4, 4, 4); }},
        {"cuboid", [] { quad3d(5, 5, 5, 2, 2, 2); }},
        {"cube", [] { plat3d(5, 5, 5, 2, "CUBE"); }},
        {"icosahedron", [] { plat3d(5, 5, 5, 2, "ICOS"); }},
        {"dodecahedron", [] { plat3d(5, 5, 5, 2, "DODE"); }},
        {"triangle",
         [] {
             const double x[3] = {1, 9, 5}, y[3] = {1, 1, 9}, z[3] = {5, 5, 5};
             tria3d(x, y, z);
         }},
        {"sphere symbol", [] { symb3d(5, 5, 5, 5); }},
        {"tetrahedron symbol", [] { symb3d(1, 5, 5, 5); }},
    };
    // Triangles: a quadrangle fills as two, a pentagon as three.
    const std::vector<std::size_t> want = {64, 64, 64, 64, 64, 64, 64,  128,
                                           8,  12, 12, 20, 36, 1,  100, 4};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(filled_by(cases[i].second).size(), want[i]);
        EXPECT_EQ(messages->take(), "");
    }
}

TEST_F(SolidsTest, SidesChooseThePasses)
{
    struct Case {
        const char *sides;
        std::size_t sphere, cone;
    };
    for (const Case c : {Case{"TOP", 64, 32}, Case{"BOTT", 64, 32}, Case{"BOTH", 128, 64}}) {
        SCOPED_TRACE(c.sides);
        EXPECT_EQ(filled_by([&] {
                      survis(c.sides);
                      sphe3d(5, 5, 5, 2, 8, 4);
                  }).size(),
                  c.sphere);
        EXPECT_EQ(filled_by([&] {
                      survis(c.sides);
                      cone3d(5, 5, 2, 2, 4, 4, 8, 2);
                  }).size(),
                  c.cone);
    }
    // Culling on (the default) leaves out the faces turned away.
    open_svg_3d();
    sphe3d(5, 5, 5, 2, 16, 8);
    std::size_t drawn = 0;
    for (const test::Element &e : close_svg()) drawn += e.filled ? 1 : 0;
    EXPECT_GT(drawn, 2 * 40u);
    EXPECT_LT(drawn, 2 * 100u); // of 128 faces
}

TEST_F(SolidsTest, ACallLeavesTheSettingsAsItFoundThem)
{
    open_3d();
    setclr(50);
    shdpat(3);
    for (const std::function<void()> &draw : std::vector<std::function<void()>>{
             [] { sphe3d(5, 5, 5, 1, 8, 4); }, [] { cone3d(5, 5, 5, 1, 1, 1, 8, 2); },
             [] { symb3d(0, 5, 5, 5); }, [] { vectr3(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5, -2); }}) {
        draw();
        EXPECT_EQ(ctx->graf3d.clipMode3d, 0);
        EXPECT_EQ(ctx->device.shadingPattern, 3);
        EXPECT_EQ(ctx->graf3d.faceColor, -1);
        EXPECT_EQ(ctx->device.currentColour, 50);
        EXPECT_EQ(ctx->graf3d.userTransformOn, 0);
    }
    EXPECT_EQ(messages->take(), "");
    close_plot();
}

TEST_F(SolidsTest, BadArgumentsWarnAndDrawNothing)
{
    const double nan = std::nan("");
    const std::vector<std::pair<std::function<void()>, const char *>> cases = {
        {[] { sphe3d(5, 5, 5, 1, 0, 4); }, "Warning 2"},
        {[] { sphe3d(5, 5, 5, 1, 100000, 100000); }, "Warning 2"}, // billions of faces
        {[] { cone3d(5, 5, 5, 1, 1, 1, 5000, 5000); }, "Warning 2"},
        {[nan] { sphe3d(5, 5, nan, 1, 8, 4); }, "Warning 2"},
        {[] { cyli3d(5, 5, 5, INFINITY, 1, 8, 4); }, "Warning 2"},
        {[] { disk3d(5, 5, 5, 3, 1, 8, 2); }, "Warning 2"},
        {[] { torus3d(5, 5, 5, 3, 3, 1, 0, 360, 8, 8); }, "Warning 2"},
        {[] { torus3d(5, 5, 5, 1, 3, 1, 0, 360, 1, 8); }, "Warning 2"},
        {[] { torus3d(5, 5, 5, 1, 3, 1, 90, 90, 8, 8); }, "Warning 8"},
        {[] { pyra3d(5, 5, 5, 1, 1, 1, 5); }, "Warning 2"},
        {[] { plat3d(5, 5, 5, 1, "CUBUS"); }, "Warning 2"},
        {[] { symb3d(6, 5, 5, 5); }, "Warning 2"},
        {[] { vectr3(0, 0, 0, 1, 1, 1, -3); }, "Warning 2"},
        {[] { vectr3(0, 0, 0, 1, 1, 1, 10000); }, "Warning 2"},
        {[] {
             const double x[3] = {1, 2, 3};
             tria3d(x, nullptr, x);
         },
         "Warning 2"},
        // Zero lengths: nothing, and no warning.
        {[] { cyli3d(5, 5, 5, 0, 1, 8, 4); }, ""},
        {[] { sphe3d(5, 5, 5, 0, 8, 4); }, ""},
        {[] { tube3d(5, 5, 5, 5, 5, 5, 1, 8, 4); }, ""},
        {[] { cone3d(5, 5, 5, 1, 0, 1, 8, 4); }, ""},
        {[] { quad3d(5, 5, 5, 1, 0, 1); }, ""},
        {[] { plat3d(5, 5, 5, 0, "ICOS"); }, ""},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(filled_by(cases[i].first).empty());
        const std::string said = messages->take();
        if (*cases[i].second == 0)
            EXPECT_EQ(said, "");
        else
            EXPECT_NE(said.find(cases[i].second), std::string::npos) << said;
    }
    // Outside an axis system: the level check.
    open_plot();
    sphe3d(5, 5, 5, 1, 8, 4);
    EXPECT_NE(messages->take().find("Warning 3:"), std::string::npos);
    close_plot();
}

TEST_F(SolidsTest, Rot3dAndHsym3dKeepTheirSettings)
{
    open_3d();
    rot3d(0.0005, 0, 90);
    EXPECT_EQ(ctx->graf3d.solidRotationOn[0], 0);
    EXPECT_EQ(ctx->graf3d.solidRotationOn[2], 1);
    EXPECT_NEAR(ctx->graf3d.solidRotationSin[2], 1, 1e-12);
    hsym3d(0.1);
    hsym3d(-1);
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    EXPECT_DOUBLE_EQ(ctx->graf3d.symbol3dSize, 0.1);
    close_plot();
}

// Solids render through ghostscript and poppler with the near
// solid hiding the far one, whichever was drawn first.
TEST_F(SolidsTest, TheDepthSortHidesTheFarSolid)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    for (const char *format : {"PSCL", "PDF"}) {
        SCOPED_TRACE(format);
        const std::string file = std::string("solids.") + (format[1] == 'S' ? "ps" : "pdf");
        metafl(format);
        setfil(file.c_str());
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
        view3d(4, -5, 4, "ABS");
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        ASSERT_EQ(dbfini(), 0);
        setrgb(1, 0, 0);
        sphe3d(5, 5, 5, 0.8, 24, 12); // near the eye, drawn first
        setrgb(0, 0, 1);
        sphe3d(3, 7.5, 3, 2, 24, 12); // on the line of sight behind it, larger
        dbffin();
        kavfin();
        EXPECT_EQ(messages->take(), "");
        const test::PagePixels page = test::render_first_page(file, 72, 842, 595);
        ASSERT_EQ(page.error, "");
        // Drawn in the wrong order, the larger blue sphere would cover the red one.
        int red = 0, blue = 0;
        for (const int c : page.rgb) {
            const int r = c >> 16 & 0xff, g = c >> 8 & 0xff, b = c & 0xff;
            red += r > 100 && g < 60 && b < 60 ? 1 : 0;
            blue += b > 100 && g < 60 && r < 60 ? 1 : 0;
        }
        EXPECT_GT(red, 50);
        EXPECT_GT(blue, 2 * red);
    }
}

// Lit solids render through ghostscript and poppler in many
// shades, each face flat in the mean of its corners' lit colours.
TEST_F(SolidsTest, LitSolidsRenderInManyShades)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    for (const char *format : {"PSCL", "PDF"}) {
        SCOPED_TRACE(format);
        const std::string file = open_page_3d(format, "lit_solids");
        light("ON");
        ASSERT_EQ(dbfini(), 0);
        sphe3d(3, 3, 5, 2.5, 32, 16);
        torus3d(7, 7, 5, 1, 3, 2, 0, 360, 24, 12);
        plat3d(7, 3, 3, 2.5, "ICOS");
        dbffin();
        kavfin();
        EXPECT_EQ(messages->take(), "");
        const test::PagePixels page = test::render_first_page(file, 36, 842, 595);
        ASSERT_EQ(page.error, "");
        std::set<int> shades;
        for (const int c : page.rgb) shades.insert(c);
        EXPECT_GT(shades.size(), 40u);
    }
}

// Each face of a lit sphere reaches the file in the mean of the lighting
// formula at its corners, with the radial normals, within one level.
TEST_F(SolidsTest, LitSphereFacesFollowTheLightingFormula)
{
    open_svg_3d();
    light("ON");
    sphe3d(5, 5, 5, 3, 16, 8);
    // The faces as the sphere makes them, with the expected colours.
    struct Expected {
        double x, y;
        int rgb[3];
    };
    std::vector<Expected> faces;
    double cx, cy, cz;
    qqpos3(ctx, 5, 5, 5, cx, cy, cz);
    const double r = 0.6; // 3 units of a 10-unit axis on a box of 2
    sphere_faces(solid_placement(ctx, cx, cy, cz, false), r, 16, 8, [&](SolidFace &f) {
        Expected e{};
        double sum[3] = {0, 0, 0};
        for (int k = 0; k < f.n; ++k) {
            double c[3];
            qqglit(ctx, f.x[k], f.y[k], f.z[k], (f.x[k] - cx) / r, (f.y[k] - cy) / r,
                   (f.z[k] - cz) / r, c[0], c[1], c[2]);
            for (int q = 0; q < 3; ++q) sum[q] += c[q] / f.n;
        }
        for (int q = 0; q < 3; ++q) e.rgb[q] = static_cast<int>(std::lround(sum[q] * 255));
        const test::PenStep p = at(true, f.x[0], f.y[0], f.z[0]);
        e.x = p.x, e.y = p.y;
        faces.push_back(e);
    });
    int matched = 0;
    for (const test::Element &e : close_svg()) {
        if (!e.filled) continue;
        for (const Expected &f : faces) {
            if (std::fabs(e.points[0].first - f.x) > 0.02 ||
                std::fabs(e.points[0].second - f.y) > 0.02)
                continue;
            const int got = std::stoi(e.colour.substr(1), nullptr, 16);
            EXPECT_NEAR(got >> 16 & 0xff, f.rgb[0], 1);
            EXPECT_NEAR(got >> 8 & 0xff, f.rgb[1], 1);
            EXPECT_NEAR(got & 0xff, f.rgb[2], 1);
            ++matched;
            break;
        }
    }
    EXPECT_GT(matched, 40);
}

} // namespace
} // namespace kavrix
