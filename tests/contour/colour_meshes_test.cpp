// Colour surfaces in the colour axis system of graf3 as a reader sees them:
// a ramp of values 0..4 across X drawn by crvmat, crvqdr and crvtri, flat
// and smooth, renders through ghostscript and poppler in the colour the
// scale gives the value under each point. Then the cells and outlines of an
// SVG plot, the settings a call puts back, and refused calls.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "device/plot_fixture.h"
#include "contour/rendered_pages.h"

namespace kavrix {
namespace {

constexpr int kStrips = 16; // cells along X, 0.25 wide

// The ramp v = x over 0..4 by 0..2 as points of quadrilaterals, of
// triangles (two per quadrilateral) and as a matrix.
struct Ramp {
    std::vector<double> qx, qy, qz; // four corners per strip, in order round it
    std::vector<double> px, py, pz; // corners of the strips, bottom row then top row
    std::vector<int> i1, i2, i3;
    std::vector<double> matrix; // (kStrips + 1) by 3 nodes

    Ramp()
    {
        for (int k = 0; k < kStrips; ++k) {
            const double a = 4.0 * k / kStrips, b = 4.0 * (k + 1) / kStrips;
            for (auto [x, y] : {std::pair{a, 0.0}, {b, 0.0}, {b, 2.0}, {a, 2.0}}) {
                qx.push_back(x);
                qy.push_back(y);
                qz.push_back(x);
            }
        }
        for (double y : {0.0, 2.0})
            for (int k = 0; k <= kStrips; ++k) {
                px.push_back(4.0 * k / kStrips);
                py.push_back(y);
                pz.push_back(4.0 * k / kStrips);
            }
        for (int k = 0; k < kStrips; ++k) {
            const int b0 = k + 1, b1 = k + 2, t0 = kStrips + 2 + k, t1 = t0 + 1; // 1-based
            i1.insert(i1.end(), {b0, b0});
            i2.insert(i2.end(), {b1, t1});
            i3.insert(i3.end(), {t1, t0});
        }
        for (int i = 0; i <= kStrips; ++i)
            for (int j = 0; j < 3; ++j) matrix.push_back(4.0 * i / kStrips);
    }
    void quadrilaterals() const { crvqdr(qx.data(), qy.data(), qz.data(), static_cast<int>(qx.size())); }
    void triangles() const
    {
        crvtri(px.data(), py.data(), pz.data(), static_cast<int>(px.size()), i1.data(), i2.data(),
               i3.data(), static_cast<int>(i1.size()));
    }
    // Rectangles sized to fill the sub-cells.
    void cells() const
    {
        autres(kStrips + 1, 3);
        crvmat(matrix.data(), kStrips + 1, 3, 4, 4);
    }
};

const Ramp &value_ramp()
{
    static const Ramp r;
    return r;
}

class ColourMeshTest : public test::PlotTest {
protected:
    // The colour system 0..4 by 0..2 with the colour scale 0..4, without
    // its colour bar (and, bare, without axes).
    void open_colour_svg(bool bare = true)
    {
        open_svg();
        if (bare) nograf();
        nobar();
        graf3(0, 4, 0, 1, 0, 2, 0, 1, 0, 4, 0, 1);
        messages->take();
    }
    // The rgb (0xRRGGBB) of the colour the scale gives a value.
    static int scale_rgb(double v)
    {
        double r = 0, g = 0, b = 0;
        getind(nzposn(v), &r, &g, &b);
        const auto byte = [](double c) { return static_cast<int>(c * 255 + 0.5); };
        return byte(r) << 16 | byte(g) << 8 | byte(b);
    }
    static bool near_rgb(int a, int b)
    {
        for (int shift : {16, 8, 0})
            if (std::abs(((a >> shift) & 0xff) - ((b >> shift) & 0xff)) > 24) return false;
        return true;
    }
};

TEST_F(ColourMeshTest, RampsRenderInTheColoursOfTheirValues)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    const struct {
        const char *file;
        std::function<void()> draw;
        bool smooth;
    } routines[] = {
        {"crvmat", [] { value_ramp().cells(); }, false},
        {"crvqdr", [] { value_ramp().quadrilaterals(); }, false},
        {"crvqdr_smooth", [] { value_ramp().quadrilaterals(); }, true},
        {"crvtri", [] { value_ramp().triangles(); }, false},
        {"crvtri_smooth", [] { value_ramp().triangles(); }, true},
    };
    const double xs[] = {0.875, 2.125, 3.625}; // inside strips, away from their borders
    for (const char *format : {"POST", "PDF"}) {
        for (const auto &r : routines) {
            SCOPED_TRACE(std::string(format) + " " + r.file);
            const std::string file = open_page(format, r.file);
            test::draw_page_border();
            nobar();
            graf3(0, 4, 0, 1, 0, 2, 0, 1, 0, 4, 0, 1);
            if (r.smooth) shdmod("SMOOTH", "SURFACE");
            r.draw();
            EXPECT_EQ(ctx->graf3d.zBufferActive, 0);
            EXPECT_EQ(ctx->graf3d.zBufferDepthOn, 1);
            EXPECT_EQ(ctx->graf3d.noWhiteMask, 0);
            EXPECT_EQ(ctx->kernel.internalCoordinates, 0);
            // Each sample may take the colour of a value a little either
            // side: flat cells and the raster take neighbouring indices.
            std::vector<std::pair<double, double>> points;
            std::vector<std::vector<int>> allowed;
            for (double x : xs) {
                double xp = 0, yp = 0;
                qqrel2(ctx, x, 0.6, xp, yp);
                points.push_back({xp + ctx->kernel.plotOffsetX, yp + ctx->kernel.plotOffsetY});
                std::vector<int> rgb;
                for (double d = -0.1; d <= 0.1; d += 0.01) rgb.push_back(scale_rgb(x + d));
                allowed.push_back(rgb);
            }
            kavfin();
            EXPECT_EQ(messages->take(), "");
            const test::PageReading page = test::read_rendered_page(file);
            ASSERT_EQ(page.error, "");
            for (std::size_t k = 0; k < points.size(); ++k) {
                const int got = page.colour(points[k].first, points[k].second);
                EXPECT_TRUE(std::any_of(allowed[k].begin(), allowed[k].end(),
                                        [&](int want) { return near_rgb(got, want); }))
                    << "x = " << xs[k] << std::hex << ": got " << got << ", want about "
                    << allowed[k][10];
            }
            // Low and high values far apart on the scale look different.
            EXPECT_FALSE(near_rgb(allowed.front()[10], allowed.back()[10]));
        }
    }
}

// triflc on a page: the corner colours run across the triangle.
TEST_F(ColourMeshTest, CornerColoursRunAcrossTriangles)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    for (const char *format : {"POST", "PDF"}) {
        SCOPED_TRACE(format);
        // Undrawn pixels between the triangles take the paper's white,
        // though white is kept (POST's paper is white in every screen mode).
        const std::string file = open_page(format, "corners");
        test::draw_page_border();
        setind(20, 1, 0, 0);
        setind(21, 0, 0, 1);
        // From red at the first corner to blue at the others.
        const double x[4] = {200, 1400, 200, 0}, y[4] = {200, 200, 1000, 0};
        const int ic[4] = {20, 21, 21, 20};
        triflc(x, y, ic, 4); // the fourth point starts no triangle
        kavfin();
        EXPECT_EQ(messages->take(), "");
        const test::PageReading page = test::read_rendered_page(file);
        ASSERT_EQ(page.error, "");
        const auto at = [&](double u, double v) { return page.colour(u, v); };
        EXPECT_TRUE(near_rgb(at(215, 215), 0xff0000)) << std::hex << at(215, 215);
        EXPECT_TRUE(near_rgb(at(1250, 240), 0x0000ff)) << std::hex << at(1250, 240);
        EXPECT_TRUE(near_rgb(at(230, 950), 0x0000ff)) << std::hex << at(230, 950);
        std::set<int> shades;
        for (double u = 250; u < 1300; u += 50) shades.insert(at(u, 250));
        EXPECT_GT(shades.size(), 10u);
        EXPECT_TRUE(near_rgb(at(1000, 900), 0xffffff)) << "beyond the slanted edge";
    }
}

// White triangles stay white over what was drawn before them, on PDF as on
// PostScript: the white of the raster is not see-through while it is kept.
TEST_F(ColourMeshTest, KeptWhiteCoversWhatLiesBelow)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    for (const char *format : {"POST", "PDF"}) {
        SCOPED_TRACE(format);
        const std::string file = open_page(format, "white");
        test::draw_page_border();
        setind(22, 1, 1, 1);
        setind(23, 0, 1, 0);
        recfll(100, 100, 1400, 1000, 23);
        const double x[3] = {200, 1400, 200}, y[3] = {200, 200, 1000};
        const int ic[3] = {22, 22, 22};
        triflc(x, y, ic, 3);
        kavfin();
        EXPECT_EQ(messages->take(), "");
        const test::PageReading page = test::read_rendered_page(file);
        ASSERT_EQ(page.error, "");
        EXPECT_TRUE(near_rgb(page.colour(400, 400), 0xffffff)) << std::hex << page.colour(400, 400);
        EXPECT_TRUE(near_rgb(page.colour(150, 150), 0x00ff00)) << std::hex << page.colour(150, 150);
    }
}

// Smooth cells reaching far beyond the page, or with values that are not
// numbers, are cut to the raster or left out.
TEST_F(ColourMeshTest, SmoothCellsFarOffThePage)
{
    open_page("PDF", "far");
    test::draw_page_border();
    nobar();
    graf3(0, 4, 0, 1, 0, 2, 0, 1, 0, 4, 0, 1);
    shdmod("SMOOTH", "SURFACE");
    const double x[8] = {-1e300, 1e300, 1e300, -1e300, 1, 2, 2, NAN};
    const double y[8] = {-1e300, -1e300, 1e300, 1e300, 0, 0, 1, 1};
    const double z[8] = {0, 4, 4, 0, 1, 2, 3, 4};
    crvqdr(x, y, z, 8);
    const int i1[2] = {1, 5}, i2[2] = {2, 6}, i3[2] = {3, 8};
    crvtri(x, y, z, 8, i1, i2, i3, 2);
    double xp = 0, yp = 0;
    qqrel2(ctx, 2, 1, xp, yp);
    xp += ctx->kernel.plotOffsetX;
    yp += ctx->kernel.plotOffsetY;
    kavfin();
    EXPECT_EQ(messages->take(), "");
    const test::PageReading page = test::read_rendered_page("far.pdf");
    ASSERT_EQ(page.error, "");
    EXPECT_FALSE(near_rgb(page.colour(xp, yp), 0xffffff)); // the huge cell is there
}

// A flat quadrilateral is one colour on the page, its diagonal included,
// however the reader smooths the edges of its two triangles.
TEST_F(ColourMeshTest, FlatQuadrilateralsShowNoSeam)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    for (const char *format : {"POST", "PDF"}) {
        SCOPED_TRACE(format);
        const std::string file = open_page(format, "seam");
        test::draw_page_border();
        nobar();
        graf3(0, 4, 0, 1, 0, 2, 0, 1, 0, 4, 0, 1);
        const double x[4] = {1, 3, 3, 1}, y[4] = {0.5, 0.5, 1.5, 1.5}, z[4] = {2, 2, 2, 2};
        crvqdr(x, y, z, 4);
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        qqrel2(ctx, 1.1, 0.6, x0, y0);
        qqrel2(ctx, 2.9, 1.4, x1, y1);
        const double ox = ctx->kernel.plotOffsetX, oy = ctx->kernel.plotOffsetY;
        const int want = scale_rgb(2);
        kavfin();
        EXPECT_EQ(messages->take(), "");
        const test::PageReading page = test::read_rendered_page(file);
        ASSERT_EQ(page.error, "");
        int off = 0, worst = want;
        for (double u = x0; u <= x1; u += 2)
            for (double v = std::min(y0, y1); v <= std::max(y0, y1); v += 2) {
                const int got = page.colour(u + ox, v + oy);
                if (near_rgb(got, want)) continue;
                ++off;
                worst = got;
            }
        EXPECT_EQ(off, 0) << std::hex << "e.g. " << worst << " in a cell of " << want;
    }
}

TEST_F(ColourMeshTest, FlatCellsAndMeshOutlines)
{
    const Ramp &r = value_ramp();
    // Two squares inside the clipping window, where the SVG writer fills
    // polygons itself (a fill crossing the window is hatched).
    const double x[8] = {1, 2, 2, 1, 2, 3, 3, 2}, y[8] = {0.5, 0.5, 1.5, 1.5, 0.5, 0.5, 1.5, 1.5};
    const double z[8] = {1, 2, 2, 1, 2, 3, 3, 2};
    // Seven points make one quadrilateral, filled as two triangles.
    open_colour_svg();
    crvqdr(x, y, z, 7);
    std::vector<test::Element> all = close_svg();
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto &e) { return e.filled; }), 2);

    // Mesh ONLY: the outline of every triangle in the face colour, no fills.
    open_colour_svg();
    surmsh("ONLY");
    setind(20, 1, 0, 0);
    mshclr(20);
    r.triangles();
    all = close_svg();
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto &e) { return e.filled; }), 0);
    std::size_t corners = 0;
    for (const test::Element &e : all) {
        EXPECT_EQ(e.colour, "#ff0000");
        corners += e.points.size();
    }
    EXPECT_GE(corners, 3u * r.i1.size());

    // Mesh ON: both, the cells first.
    open_colour_svg();
    surmsh("ON");
    crvqdr(x, y, z, 8);
    all = close_svg();
    ASSERT_FALSE(all.empty());
    EXPECT_TRUE(all.front().filled);
    EXPECT_FALSE(all.back().filled);
}

// Bad arguments warn; too few points for a cell and no triangles are no
// fault and draw nothing, silently (message nullptr).
TEST_F(ColourMeshTest, RefusedAndEmptyCalls)
{
    const Ramp &r = value_ramp();
    const int n = static_cast<int>(r.px.size());
    const int beyond[1] = {n + 1};
    const struct {
        const char *name;
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {"three points", [&] { crvqdr(r.qx.data(), r.qy.data(), r.qz.data(), 3); }, nullptr},
        {"no values", [&] { crvqdr(r.qx.data(), r.qy.data(), nullptr, 8); }, "Warning 2: "},
        {"no triangles",
         [&] {
             crvtri(r.px.data(), r.py.data(), r.pz.data(), n, r.i1.data(), r.i2.data(), r.i3.data(),
                    0);
         },
         nullptr},
        {"point beyond n",
         [&] {
             crvtri(r.px.data(), r.py.data(), r.pz.data(), n, beyond, r.i2.data(), r.i3.data(), 1);
         },
         "Warning 2: "},
        {"triflc on SVG",
         [&] {
             const double x[3] = {0, 100, 0}, y[3] = {0, 0, 100};
             const int ic[3] = {1, 2, 3};
             triflc(x, y, ic, 3);
         },
         "Warning 40: "},
        {"smooth on SVG",
         [&] {
             shdmod("SMOOTH", "SURFACE");
             r.triangles();
         },
         "Warning 40: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open_colour_svg();
        c.call();
        if (c.message == nullptr)
            EXPECT_EQ(messages->take(), "");
        else
            EXPECT_NE(messages->take().find(c.message), std::string::npos);
        const std::vector<test::Element> all = close_svg();
        EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const auto &e) { return e.filled; }));
    }
    open_svg();
    graf(0, 4, 0, 1, 0, 2, 0, 1);
    r.quadrilaterals();
    EXPECT_NE(messages->take().find("Warning 3: "), std::string::npos);
    endgrf();
    graf3d(0, 4, 0, 1, 0, 2, 0, 1, 0, 4, 0, 1);
    r.quadrilaterals();
    r.triangles();
    EXPECT_EQ(messages->take(), " <<<< Warning 35: Confusion of graf3d and graf3 in crvqdr!\n"
                                " <<<< Warning 35: Confusion of graf3d and graf3 in crvtri!\n");
    close_svg();
}

} // namespace
} // namespace kavrix
