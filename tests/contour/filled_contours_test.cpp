// Filled contours: the band colour list of conclr, the bands and colours
// conshd, conshd2 and confll fill on an SVG page, cells far beyond the
// axes, pages read back by ghostscript and poppler, and trifll's triangle
// in plot coordinates.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "device/plot_fixture.h"
#include "support/ghostscript.h"

namespace kavrix {
namespace {

class FilledContourTest : public test::PlotTest {
protected:
    // An SVG page with an undrawn axis system 0..10 by 0..10.
    void open_axes()
    {
        open_svg();
        nograf();
        graf(0, 10, 0, 2, 0, 10, 0, 2);
        messages->take();
    }
    std::string rgb_of(int index) const
    {
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", ctx->raster.colourTable[index & 0xff]);
        return text;
    }
    // The filled area of each colour on the closed page, in square plot
    // units: its polygons and the boxes of cells inside one band.
    std::map<std::string, double> areas_by_colour()
    {
        kavfin();
        const std::string text = read_file("kavrix.svg");
        std::filesystem::remove("kavrix.svg");
        std::map<std::string, double> areas;
        for (const test::Element &e : test::svg_elements(text)) {
            if (!e.filled) continue;
            double twice = 0;
            const std::size_t n = e.points.size();
            for (std::size_t i = 0; i < n; ++i)
                twice += e.points[i].first * e.points[(i + 1) % n].second -
                         e.points[(i + 1) % n].first * e.points[i].second;
            areas[e.colour] += std::fabs(twice) / 2;
        }
        for (std::size_t at = text.find("<rect "); at != std::string::npos;
             at = text.find("<rect ", at + 1)) {
            const std::vector<double> w = test::attribute_numbers(text, at, "width");
            const std::vector<double> h = test::attribute_numbers(text, at, "height");
            if (w.empty() || h.empty()) continue;
            // The writer makes a box one unit wider and higher than its corners' difference.
            areas[text.substr(text.find("fill=\"", at) + 6, 7)] += (w[0] - 1) * (h[0] - 1);
        }
        return areas;
    }
};

// A 3 x 2 grid inside the axis system (pieces on the clipping border would
// be hatched on SVG): z rises with x from 0 to 3.
const double kGridX[3] = {1, 5, 9}, kGridY[2] = {1, 9};
const double kGridZ[6] = {0, 0, 1.5, 1.5, 3, 3};

TEST_F(FilledContourTest, CellsCoverTheAxisSystemBandByBand)
{
    open_axes();
    const double levels[2] = {2, 1}; // any order
    conshd(kGridX, 3, kGridY, 2, kGridZ, levels, 2);
    const std::string below = rgb_of(ctx->raster.colourUnderOver[0]);
    const std::string middle = rgb_of(jqqclr(ctx, 1)), top = rgb_of(jqqclr(ctx, 2));
    const std::map<std::string, double> areas = areas_by_colour();
    EXPECT_EQ(messages->take(), "");
    ASSERT_EQ(areas.size(), 3u);
    // z = 1 and z = 2 a third and two thirds across: a third of the grid each.
    const double third = (areas.at(below) + areas.at(middle) + areas.at(top)) / 3;
    EXPECT_NEAR(areas.at(below), third, 0.01 * third);
    EXPECT_NEAR(areas.at(middle), third, 0.01 * third);
    EXPECT_NEAR(areas.at(top), third, 0.01 * third);
}

TEST_F(FilledContourTest, OuterBandsFollowShdmod)
{
    struct Case {
        const char *mode;
        bool below, above;
    } cases[] = {{"BOTH", true, true}, {"UPPE", false, true}, {"LOWE", true, false}, {"NONE", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        open_axes();
        shdmod(c.mode, "CELL");
        const double levels[2] = {1, 2};
        conshd(kGridX, 3, kGridY, 2, kGridZ, levels, 2);
        const std::string below = rgb_of(ctx->raster.colourUnderOver[0]);
        const std::string above = rgb_of(jqqclr(ctx, 2));
        const std::map<std::string, double> areas = areas_by_colour();
        EXPECT_EQ(areas.count(below) == 1, c.below);
        EXPECT_EQ(areas.count(above) == 1, c.above);
        EXPECT_EQ(areas.size(), 1u + c.below + c.above);
    }
}

// conclr colours belong to the levels in the caller's numbering; a level
// numbered beyond the list takes the colour scale, never a stale entry.
TEST_F(FilledContourTest, ListedColoursFollowTheCallersLevelNumbers)
{
    const double z[4] = {0.5, 0.5, 0.5, 0.5}, x[2] = {1, 9}, y[2] = {1, 9};
    const double levels[3] = {2, 1, 0}; // band 1 lies between levels 3 and 2
    const int colours[3] = {10, 20, 30};
    struct Case {
        const char *what;
        int listed;
        const char *warning;
    } cases[] = {
        {"all listed", 3, ""},
        {"level 3 not listed", 2, " <<<< Warning 162: More contour levels as defined colours in conshd!\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open_axes();
        int stale[3] = {30, 30, 30};
        conclr(stale, 3); // entry 3 exists from before
        conclr(colours, c.listed);
        conshd(x, 2, y, 2, z, levels, 3);
        const std::string expected = rgb_of(c.listed == 3 ? 30 : jqqclr(ctx, 0));
        const std::map<std::string, double> areas = areas_by_colour();
        EXPECT_EQ(messages->take(), c.warning);
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_EQ(areas.begin()->first, expected);
    }
}

TEST_F(FilledContourTest, ColourModesChooseTheLevelOfABand)
{
    const double z[4] = {1.5, 1.5, 1.5, 1.5}, x[2] = {1, 9}, y[2] = {1, 9};
    const double levels[3] = {1, 2, 4};
    struct Case {
        const char *mode;
        double at;
    } cases[] = {{"LOWE", 1}, {"MIDD", 1.5}, {"UPPE", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        open_axes();
        shdmod(c.mode, "COLOR");
        conshd(x, 2, y, 2, z, levels, 3);
        const std::string expected = rgb_of(jqqclr(ctx, c.at));
        const std::map<std::string, double> areas = areas_by_colour();
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_EQ(areas.begin()->first, expected);
    }
}

// After zscale the colour scale spans its range, not the levels: data all
// 0.9 above the levels {0.2, 0.8} take the colour of 0.8 on a scale from 0
// to 100, near its bottom, in every filled-contour routine.
TEST_F(FilledContourTest, ZscaleSetsTheRangeOfTheBandColours)
{
    const double sides[2] = {1, 9}, z[4] = {0.9, 0.9, 0.9, 0.9};
    const double x[4] = {1, 1, 9, 9}, y[4] = {1, 9, 1, 9}; // the nodes, or the points
    const double levels[2] = {0.2, 0.8};
    const int i1[2] = {1, 2}, i2[2] = {3, 3}, i3[2] = {2, 4};
    const struct Case {
        const char *name;
        std::function<void()> fill;
    } cases[] = {
        {"conshd", [&] { conshd(sides, 2, sides, 2, z, levels, 2); }},
        {"conshd2", [&] { conshd2(x, y, z, 2, 2, levels, 2); }},
        {"confll", [&] { confll(x, y, z, 4, i1, i2, i3, 2, levels, 2); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open_axes();
        zscale(0, 100);
        c.fill();
        const RasterFields &r = ctx->raster;
        const int near_bottom =
            r.colourRangeStart +
            static_cast<int>(0.8 * (r.colourRangeEnd - r.colourRangeStart + 1) / 100);
        ASSERT_LT(near_bottom, r.colourRangeStart + 5);
        const std::string expected = rgb_of(near_bottom);
        const std::map<std::string, double> areas = areas_by_colour();
        EXPECT_EQ(messages->take(), "");
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_EQ(areas.begin()->first, expected);
    }
}

// A curvilinear grid, the cells of the rectangular one turned into
// quadrilaterals, and the same surface as triangles: the same bands.
TEST_F(FilledContourTest, CurvilinearGridsAndTrianglesFillTheSameBands)
{
    const double x[6] = {1, 1, 5, 5, 9, 9}, y[6] = {1, 9, 1, 9, 1, 9};
    const double levels[2] = {1, 2};
    std::map<std::string, double> grid, curved, triangles;
    open_axes();
    conshd(kGridX, 3, kGridY, 2, kGridZ, levels, 2);
    grid = areas_by_colour();
    open_axes();
    conshd2(x, y, kGridZ, 3, 2, levels, 2);
    curved = areas_by_colour();
    open_axes();
    const int i1[4] = {1, 2, 3, 4}, i2[4] = {3, 3, 5, 5}, i3[4] = {2, 4, 4, 6};
    confll(x, y, kGridZ, 6, i1, i2, i3, 4, levels, 2);
    triangles = areas_by_colour();
    EXPECT_EQ(messages->take(), "");
    ASSERT_EQ(curved.size(), grid.size());
    ASSERT_EQ(triangles.size(), grid.size());
    for (const auto &[colour, area] : grid) {
        EXPECT_NEAR(curved.at(colour), area, 0.02 * area);
        EXPECT_NEAR(triangles.at(colour), area, 0.02 * area);
    }
}

// "POLY" fills the closed contour lines only: a peak inside the grid gets
// its rings, a ridge that leaves the grid gets nothing.
TEST_F(FilledContourTest, PolygonModeFillsClosedLinesOnly)
{
    std::vector<double> x(21), y(21), peak(21 * 21), ridge(21 * 21);
    for (int i = 0; i < 21; ++i) x[i] = y[i] = i * 0.5;
    for (int i = 0; i < 21; ++i)
        for (int j = 0; j < 21; ++j) {
            const double dx = x[i] - 5, dy = y[j] - 5;
            peak[i * 21 + j] = 10 - (dx * dx + dy * dy);
            ridge[i * 21 + j] = 10 - dx * dx;
        }
    const double levels[2] = {1, 6};
    open_axes();
    shdmod("POLY", "CONTOUR");
    conshd(x.data(), 21, y.data(), 21, peak.data(), levels, 2);
    const std::map<std::string, double> rings = areas_by_colour();
    EXPECT_EQ(rings.size(), 2u);
    open_axes();
    shdmod("POLY", "CONTOUR");
    conshd(x.data(), 21, y.data(), 21, ridge.data(), levels, 2);
    EXPECT_TRUE(areas_by_colour().empty());
    EXPECT_EQ(messages->take(), "");
}

// A node without a finite value breaks the lines through the cells around
// it, so a closed line there is open like one that leaves the grid: "POLY"
// leaves its area unfilled, whatever the value, and fills the other rings.
TEST_F(FilledContourTest, PolygonModeLeavesLinesBrokenAtBadNodesUnfilled)
{
    std::vector<double> x(21), y(21), peak(21 * 21);
    for (int i = 0; i < 21; ++i) x[i] = y[i] = i * 0.5;
    for (int i = 0; i < 21; ++i)
        for (int j = 0; j < 21; ++j) {
            const double dx = x[i] - 5, dy = y[j] - 5;
            peak[i * 21 + j] = 10 - (dx * dx + dy * dy);
        }
    const double levels[2] = {1, 6};
    for (const double bad : {double(NAN), double(INFINITY), -double(INFINITY)}) {
        SCOPED_TRACE(bad);
        std::vector<double> z = peak;
        z[6 * 21 + 9] = bad; // (3, 4.5), next to the ring of level 6 and away from level 1's
        open_axes();
        shdmod("POLY", "CONTOUR");
        conshd(x.data(), 21, y.data(), 21, z.data(), levels, 2);
        const std::string outer = rgb_of(jqqclr(ctx, 1));
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        qqpos2(ctx, 0, 0, x0, y0);
        qqpos2(ctx, 1, 1, x1, y1);
        const double disc = 3.14159 * 9 * std::fabs((x1 - x0) * (y1 - y0)); // radius 3
        const std::map<std::string, double> rings = areas_by_colour();
        EXPECT_EQ(rings.size(), 1u);
        EXPECT_NEAR(rings.count(outer) != 0 ? rings.at(outer) : 0.0, disc, 0.02 * disc);
        EXPECT_EQ(messages->take(), "");
    }
}

// A cell reaching far beyond the axes is cut only where it can be seen: the
// call ends at once (the pieces cut by the clipping border are hatched on SVG).
TEST_F(FilledContourTest, CellsFarBeyondTheAxesDoNotHangThePlot)
{
    const double x[2] = {-1e12, 1e12}, y[2] = {-1e12, 1e12}, z[4] = {0, 1, 5, 2};
    const double levels[3] = {0.5, 1.5, 3};
    for (int curved = 0; curved < 2; ++curved) {
        SCOPED_TRACE(curved);
        open_axes();
        if (curved == 0) {
            conshd(x, 2, y, 2, z, levels, 3);
        } else {
            const double cx[4] = {-1e12, -1e12, 1e12, 1e12}, cy[4] = {-1e12, 1e12, -1e12, 1e12};
            conshd2(cx, cy, z, 2, 2, levels, 3);
        }
        if (curved == 0) {
            EXPECT_FALSE(areas_by_colour().empty()); // boxes of the sub-cells
        } else {
            const std::vector<test::Element> drawn = close_svg();
            EXPECT_GT(drawn.size(), 10u);
            EXPECT_LT(drawn.size(), 200000u);
        }
        EXPECT_EQ(messages->take(), "");
    }
}

TEST_F(FilledContourTest, RefusedCalls)
{
    open_axes();
    const double levels[1] = {1}, bad[1] = {NAN};
    conshd(kGridX, 3, kGridY, 2, kGridZ, nullptr, 1);
    conshd(kGridX, 3, kGridY, 2, kGridZ, levels, 0);
    conshd(kGridX, 3, kGridY, 2, kGridZ, bad, 1);
    const int i[1] = {7};
    confll(kGridX, kGridY, kGridZ, 3, i, i, i, 1, levels, 1);
    const std::string refused = " <<<< Warning 2: Incorrect parameter in ";
    EXPECT_EQ(messages->take(), refused + "conshd!\n" + refused + "conshd!\n" + refused +
                                    "conshd!   (NaN)\n" + refused + "confll!   ( 7)\n");
    EXPECT_TRUE(areas_by_colour().empty());
}

// The bands of a filled page as ghostscript and poppler render it.
class FilledContourPageTest : public test::PlotTest {};

TEST_F(FilledContourPageTest, ReadersSeeEveryBand)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    for (const char *format : {"PSCL", "PDF"}) {
        SCOPED_TRACE(format);
        const std::string file = std::string("filled.") + (format[1] == 'S' ? "ps" : "pdf");
        metafl(format);
        setfil(file.c_str());
        filmod("DELETE");
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
        nograf();
        graf(0, 10, 0, 2, 0, 10, 0, 2);
        const double levels[2] = {1, 2};
        conshd(kGridX, 3, kGridY, 2, kGridZ, levels, 2);
        int rgb[3] = {ctx->raster.colourTable[ctx->raster.colourUnderOver[0]],
                      ctx->raster.colourTable[jqqclr(ctx, 1)], ctx->raster.colourTable[jqqclr(ctx, 2)]};
        kavfin();
        EXPECT_EQ(messages->take(), "");
        // Pixels of each band's colour, within the rounding of the renderers.
        int found[3] = {};
        const auto count = [&](int c) {
            for (int k = 0; k < 3; ++k)
                found[k] += std::abs((c >> 16 & 0xff) - (rgb[k] >> 16 & 0xff)) < 6 &&
                            std::abs((c >> 8 & 0xff) - (rgb[k] >> 8 & 0xff)) < 6 &&
                            std::abs((c & 0xff) - (rgb[k] & 0xff)) < 6;
        };
        const test::PagePixels page = test::render_first_page(file, 36, 842, 595);
        ASSERT_EQ(page.error, "");
        for (const int c : page.rgb) count(c);
        for (int k = 0; k < 3; ++k) EXPECT_GT(found[k], 1000) << k;
    }
}

TEST_F(FilledContourTest, ConclrKeepsTheLowByteOfEachColourAndRefusesLongLists)
{
    open_plot();
    const int colours[3] = {272, 5, -1};
    conclr(colours, 3);
    const ContourFields &c = ctx->contour;
    EXPECT_EQ(c.contourColourCount, 3);
    EXPECT_EQ(c.contourColours[0], 16);
    EXPECT_EQ(c.contourColours[1], 5);
    EXPECT_EQ(c.contourColours[2], 255);

    std::vector<int> many(257, 9);
    conclr(many.data(), 257);
    conclr(colours, -1);
    conclr(nullptr, 2);
    const std::string refused = " <<<< Warning 2: Incorrect parameter in conclr!\n";
    EXPECT_EQ(messages->take(), refused + refused + refused);
    EXPECT_EQ(c.contourColourCount, 3);
    EXPECT_EQ(c.contourColours[0], 16);

    conclr(many.data(), 256);
    EXPECT_EQ(c.contourColourCount, 256);
    conclr(nullptr, 0); // back to the colour scale
    EXPECT_EQ(c.contourColourCount, 0);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(FilledContourTest, TrifllFillsSolidAndFlipsWithTheOriginAtTheBottom)
{
    for (int bottom = 0; bottom < 2; ++bottom) {
        SCOPED_TRACE(bottom);
        open_svg();
        if (bottom == 1) ctx->kernel.pageOriginBottom = 1;
        shdpat(3);
        const double x[3] = {100, 400, 100}, y[3] = {200, 200, 600};
        trifll(x, y);
        EXPECT_EQ(ctx->device.shadingPattern, 3);
        const int height = ctx->kernel.pageHeight;
        const std::vector<test::Element> drawn = close_svg();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_TRUE(drawn[0].filled);
        ASSERT_GE(drawn[0].points.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(drawn[0].points[i].first, x[i], 1);
            EXPECT_NEAR(drawn[0].points[i].second, bottom == 1 ? height - y[i] : y[i], 1);
        }
    }
    const double bad[3] = {0, NAN, 1};
    trifll(bad, bad); // outside a plot: warning 3
    open_plot();
    messages->take();
    trifll(bad, bad);
    trifll(nullptr, bad);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in trifll!   (NaN)\n"
                                " <<<< Warning 2: Incorrect parameter in trifll!\n");
}

} // namespace
} // namespace kavrix
