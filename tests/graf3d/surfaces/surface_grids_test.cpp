// Surface grids: the order of their moves and draws, the walks chosen by the
// view point, the hidden-line sides, the refused arguments, and a grid as
// ghostscript and poppler render it.

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "device/pdf/pdf_fixture.h"
#include "graf3d/plot_3d_fixture.h"
#include "support/ghostscript.h"

namespace kavrix {
namespace {

class SurfaceGridTest : public test::Plot3dTest {};

const double kX[3] = {2, 5, 8}, kY[2] = {3, 7};
const double kZ[6] = {1, 2, 3, 4, 5, 6}; // z(i, j) at (i - 1) * 2 + (j - 1)

TEST_F(SurfaceGridTest, SurfceWalksFromTheViewersSide)
{
    struct {
        double eye_x;
        int order[11][3]; // draw, i, j
    } cases[] = {
        // From the front left: front row, front column, then the back edges of each cell.
        {-4,
         {{0, 1, 1}, {1, 2, 1}, {1, 3, 1}, {0, 1, 1}, {1, 1, 2}, {0, 2, 1}, {1, 2, 2}, {1, 1, 2},
          {0, 3, 1}, {1, 3, 2}, {1, 2, 2}}},
        // From the front right: x runs from the last column.
        {4,
         {{0, 3, 1}, {1, 2, 1}, {1, 1, 1}, {0, 3, 1}, {1, 3, 2}, {0, 2, 1}, {1, 2, 2}, {1, 3, 2},
          {0, 1, 1}, {1, 1, 2}, {1, 2, 2}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.eye_x);
        open_3d(c.eye_x, -5, 4);
        nohide();
        surfce(kX, 3, kY, 2, kZ);
        EXPECT_EQ(messages->take(), "");
        std::vector<test::PenStep> want;
        for (const auto &o : c.order)
            want.push_back(user_at(o[0] == 1, kX[o[1] - 1], kY[o[2] - 1], kZ[(o[1] - 1) * 2 + o[2] - 1]));
        expect_steps(close_plot(), want);
    }
}

TEST_F(SurfaceGridTest, SurfceIsoLines)
{
    open_3d(-4, -5, 4);
    nohide();
    suropt("YISO");
    surfce(kX, 3, kY, 2, kZ);
    std::vector<test::PenStep> want;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) want.push_back(user_at(j == 1, kX[i], kY[j], kZ[2 * i + j]));
    expect_steps(close_plot(), want);
}

TEST_F(SurfaceGridTest, SurmatVisitsEveryThirdColumn)
{
    for (double eye_x : {-4.0, 4.0}) {
        SCOPED_TRACE(eye_x);
        open_3d(eye_x, -5, 4);
        nohide();
        std::vector<double> z(11 * 3, 0.0);
        surmat(z.data(), 11, 3, -3, 0);
        std::vector<test::PenStep> want;
        int columns[4] = {1, 4, 7, 10};
        if (eye_x > 0) std::swap(columns[0], columns[3]), std::swap(columns[1], columns[2]);
        for (int i : columns)
            for (int j = 1; j <= 3; ++j) want.push_back(user_at(j > 1, i - 1, (j - 1) * 5.0, 0));
        expect_steps(close_plot(), want);
    }
}

TEST_F(SurfaceGridTest, SurmatOneSweepInterpolates)
{
    open_3d(-4, -5, 4);
    nohide();
    const double z[4] = {0, 2, 4, 6}; // z(1,1), z(1,2), z(2,1), z(2,2)
    surmat(z, 2, 2, 2, 1);            // two families drawn apart: no hidden lines
    // Lines of constant x at 0, 5 (halfway, interpolated) and 10, then of constant y.
    expect_steps(close_plot(),
                 {user_at(false, 0, 0, 0), user_at(true, 0, 10, 2), user_at(false, 5, 0, 2),
                  user_at(true, 5, 10, 4), user_at(false, 10, 0, 4), user_at(true, 10, 10, 6),
                  user_at(false, 0, 0, 0), user_at(true, 10, 0, 4), user_at(false, 0, 10, 2),
                  user_at(true, 10, 10, 6)});
}

double plane(double x, double y) { return 0.1 * x + 0.2 * y; }

TEST_F(SurfaceGridTest, SurfunFamiliesAndRefusals)
{
    open_3d(-4, -5, 4);
    nohide();
    surfun(plane, 0, 5, 1, 10); // lines of constant x at 0, 5, 10, sampled at y 0 and 10
    surfun(plane, 0, 5, 0, 10);
    surfun(plane, -1, 5, 1, 10);
    surfun(plane, 1, 1e-300, 1, 10);
    surfun(nullptr, 1, 5, 1, 10);
    surfun(plane, 1, 5, 1000000000, 10);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in surfun!\n"
                                " <<<< Warning 2: Incorrect parameter in surfun!\n"
                                " <<<< Warning 2: Incorrect parameter in surfun!\n"
                                " <<<< Warning 2: Incorrect parameter in surfun!\n");
    EXPECT_EQ(ctx->axes.xScale[0], 0.0);
    EXPECT_EQ(ctx->axes.xScale[1], 10.0);
    std::vector<test::PenStep> want;
    for (double x : {0.0, 5.0, 10.0}) {
        want.push_back(user_at(false, x, 0, plane(x, 0)));
        want.push_back(user_at(true, x, 10, plane(x, 10)));
    }
    expect_steps(close_plot(), want);
}

TEST_F(SurfaceGridTest, RefusedGrids)
{
    open_3d();
    const double z[4] = {1, 2, 3, 4};
    surmat(z, 1, 4, 1, 1);
    surmat(z, 2, 2, 0, 0); // nothing to draw, no warning
    polcrv("BARS");
    surfce(kX, 1, kY, 2, kZ);
    surfce(nullptr, 3, kY, 2, kZ);
    sursze(1, 1, 0, 2);
    survis("SIDE");
    surclr(-2, 0);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in surmat!\n"
                                " <<<< Warning 2: Incorrect parameter in surfce!\n"
                                " <<<< Warning 2: Incorrect parameter in surfce!\n"
                                " <<<< Warning 10: Begin and end of scaling are equal in sursze!\n"
                                " <<<< Warning 2: Incorrect parameter in survis!   (SIDE)\n"
                                " <<<< Warning 2: Incorrect parameter in surclr!   ( -2)\n");
    EXPECT_EQ(ctx->graf3d.surfaceColorsSet, 0);
    EXPECT_EQ(draws(close_plot()), 0);
}

// A plane seen from above: each line further back lies higher on the page,
// so every line is seen from above and none from below but the first.
TEST_F(SurfaceGridTest, VisibleSides)
{
    int counted[3] = {};
    const char *sides[3] = {"TOP", "BOTT", "BOTH"};
    for (int k = 0; k < 3; ++k) {
        open_3d(-4, -5, 4);
        survis(sides[k]);
        std::vector<double> z(6 * 6, 5.0);
        surmat(z.data(), 6, 6, 1, 1);
        EXPECT_EQ(ctx->graf3d.hiddenLineOn, 0);
        EXPECT_EQ(ctx->graf3d.hiddenLinePass, 0);
        counted[k] = draws(close_plot());
    }
    EXPECT_GT(counted[0], 10);
    EXPECT_GT(counted[1], 0);
    EXPECT_LT(counted[1], counted[0] / 2);
    EXPECT_EQ(counted[2], counted[0]);
}

// The side colours of surclr. A flat cell seen from above shows its top
// colour on every edge, also on its first line, which lies outside both
// horizons. Seen from below, the first line takes the top colour too, and
// the bottom colour shows where later lines pass below the earlier ones.
TEST_F(SurfaceGridTest, SideColoursOfACellSeenFromAboveAndBelow)
{
    const double x[2] = {2, 8}, y[2] = {2, 8}, z[4] = {5, 5, 5, 5};
    struct Case {
        double eye_z;
        std::set<int> colours;
    } cases[] = {{4, {50}}, {-4, {50, 100}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.eye_z);
        open_svg_3d(4, -5, c.eye_z);
        surclr(50, 100);
        surfce(x, 2, y, 2, z);
        std::map<std::string, int> index_of;
        for (const int index : {50, 100}) {
            char text[8];
            std::snprintf(text, sizeof text, "#%06x", ctx->raster.colourTable[index]);
            index_of[text] = index;
        }
        std::vector<int> strokes;
        for (const test::Element &e : close_svg())
            if (!e.filled) strokes.push_back(index_of.count(e.colour) ? index_of[e.colour] : -1);
        ASSERT_FALSE(strokes.empty());
        EXPECT_EQ(strokes.front(), 50);
        EXPECT_EQ(std::set<int>(strokes.begin(), strokes.end()), c.colours);
        EXPECT_EQ(messages->take(), "");
    }
}

TEST_F(SurfaceGridTest, BarsHideEachOther)
{
    open_3d();
    polcrv("BARS");
    const double x[3] = {2, 5, 8}, y[3] = {2, 5, 8};
    const double z[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    surfce(x, 3, y, 3, z);
    EXPECT_EQ(messages->take(), "");
    const int hidden = draws(close_plot());
    open_3d();
    nohide();
    polcrv("BARS");
    surfce(x, 3, y, 3, z);
    const int all = draws(close_plot());
    EXPECT_GT(hidden, 0);
    EXPECT_LT(hidden, all);
}

// A grid of sin(x) cos(y) on PostScript and PDF pages: poppler sees it
// inside the 2D axis rectangle, ghostscript sees the same drawing.
class SurfacePagesTest : public test::PdfTest {
protected:
    static void draw_grid()
    {
        axspos(500, 1800);
        axslen(1800, 1500);
        graf3d(0, 6, 0, 1, 0, 6, 0, 1, -1, 1, -1, 0.5);
        std::vector<double> z(25 * 25);
        for (int i = 0; i < 25; ++i)
            for (int j = 0; j < 25; ++j) z[i * 25 + j] = std::sin(i * 0.25) * std::cos(j * 0.25);
        surmat(z.data(), 25, 25, 1, 1);
        box3d();
    }
    // Ink (dark pixels) of a page rendered at 72 dpi: count and bounding box.
    struct Ink {
        int count = 0, x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    };
    template <typename Pixel> static Ink ink_of(int w, int h, Pixel dark)
    {
        Ink ink;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!dark(x, y)) continue;
                ++ink.count;
                ink.x1 = std::min(ink.x1, x), ink.y1 = std::min(ink.y1, y);
                ink.x2 = std::max(ink.x2, x), ink.y2 = std::max(ink.y2, y);
            }
        return ink;
    }
};

TEST_F(SurfacePagesTest, GhostscriptAndPopplerSeeTheSameGrid)
{
    if (!have_tools() || !test::ghostscript_available()) GTEST_SKIP() << "readers missing";
    open("grid.pdf");
    draw_grid();
    kavfin();
    setfil("grid.ps");
    metafl("PS");
    kavini();
    test::record()->kernel.protocolMode = 0;
    draw_grid();
    kavfin();
    EXPECT_EQ(qpdf_problems("grid.pdf"), "");
    const test::Picture pdf = render("grid.pdf");
    ASSERT_GT(pdf.width, 0);
    const Ink a = ink_of(pdf.width, pdf.height, [&](int x, int y) { return pdf.pixel(x, y) < 0x808080; });
    const test::Rendering ps = test::render_with_ghostscript("grid.ps", 72, 595, 842);
    ASSERT_EQ(ps.status, 0) << ps.errors;
    ASSERT_EQ(ps.pages.size(), 1u);
    const test::RenderedPage &page = ps.pages[0];
    const Ink b = ink_of(page.width, page.height, [&](int x, int y) {
        const test::Rgb c = page.at(x, y);
        return c.r + c.g + c.b < 3 * 128;
    });
    // The box corners lie within the 2D axis rectangle: 500..2300 by 300..1800
    // plot units, 0.1 mm each (72 / 254 pixels).
    const double f = 72.0 / 254;
    EXPECT_GT(a.count, 2000);
    EXPECT_GE(a.x1, 500 * f - 2);
    EXPECT_LE(a.x2, 2300 * f + 2);
    EXPECT_GE(a.y1, 300 * f - 2);
    EXPECT_LE(a.y2, 1800 * f + 2);
    // The PostScript page is portrait with the plot turned: the same
    // drawing with width and height exchanged.
    EXPECT_NEAR(b.x2 - b.x1, a.y2 - a.y1, 2);
    EXPECT_NEAR(b.y2 - b.y1, a.x2 - a.x1, 2);
    EXPECT_NEAR(b.count, a.count, a.count / 5);
}

} // namespace
} // namespace kavrix
