// Polar and Smith axis systems read back from HPGL pen steps: the circle
// and its centre, labels where the angle scale puts them (also turned and
// clockwise, and on further angle axes of other ranges), the polar grid,
// the Smith chart's axes and grid curves, the refusals and bounds, and the
// conversions of both systems there and back.

#include <cmath>
#include <string>
#include <vector>

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

using test::PenStep;

class RoundSystemTest : public test::PlotTest {
protected:
    // A polar system over the rectangle from (200, 1500), 1500 by 1000:
    // its circle has radius 500 about (950, 1000).
    void open_polar(bool drawn = true)
    {
        open_plot();
        axspos(200, 1500);
        axslen(1500, 1000);
        if (!drawn) nograf();
        grafp(10, 0, 2, 0, 30);
    }

    // Whether a drawn segment passes within r of (x, y).
    static bool ink_near(const std::vector<PenStep> &steps, double x, double y, double r)
    {
        for (std::size_t i = 1; i < steps.size(); ++i) {
            if (!steps[i].draw) continue;
            const double ax = steps[i - 1].x, ay = steps[i - 1].y;
            const double dx = steps[i].x - ax, dy = steps[i].y - ay;
            const double length = dx * dx + dy * dy;
            double t = length > 0 ? ((x - ax) * dx + (y - ay) * dy) / length : 0;
            t = std::max(0.0, std::min(1.0, t));
            if (std::hypot(ax + t * dx - x, ay + t * dy - y) <= r) return true;
        }
        return false;
    }

    // Pen steps drawn at distance r (within 1.5) of the centre.
    static int points_on_circle(const std::vector<PenStep> &steps, double cx, double cy, double r)
    {
        int n = 0;
        for (const PenStep &s : steps) n += std::fabs(std::hypot(s.x - cx, s.y - cy) - r) < 1.5;
        return n;
    }

    // Pen steps inside the box of a radial label of width w at the page
    // angle a (degrees) on a circle of radius r about (cx, cy): beyond the
    // default label distance and the major tick, along the ray.
    static int label_ink(const std::vector<PenStep> &steps, double a, double r, int w,
                         double cx = 950, double cy = 1000)
    {
        const double q = r + 24 + 24, c = std::cos(a * M_PI / 180), s = std::sin(a * M_PI / 180);
        int n = 0;
        for (const PenStep &p : steps) {
            const double along = (p.x - cx) * c - (p.y - cy) * s;
            const double across = (p.x - cx) * s + (p.y - cy) * c;
            n += along >= q - 1 && along <= q + w + 1 && std::fabs(across) <= 21;
        }
        return n;
    }
};

TEST_F(RoundSystemTest, PolarSystemIsACircleInTheMiddleOfTheRectangle)
{
    open_polar();
    EXPECT_EQ(ctx->kernel.level, 2);
    EXPECT_EQ(ctx->axes.axisSystemType, 1);
    EXPECT_EQ(ctx->axes.axisOrigin[0], 950);
    EXPECT_EQ(ctx->axes.axisOrigin[1], 1000);
    EXPECT_EQ(ctx->axes.axisLength[0], 1500); // the lengths as set come back
    EXPECT_DOUBLE_EQ(ctx->axes.xFactor, 999.0 / 20);
    // The radius axis runs along the horizontal diameter.
    double x = 0, y = 0;
    qqrel2(ctx, 10, 0, x, y);
    EXPECT_DOUBLE_EQ(x, 950 + 499.5);
    EXPECT_DOUBLE_EQ(y, 1000);
    const int w0 = nlmess("0.0"), w360 = nlmess("360.0"), w30 = nlmess("30.0");
    EXPECT_EQ(messages->take(), "");
    const std::vector<PenStep> steps = close_plot();
    EXPECT_GE(points_on_circle(steps, 950, 1000, 500), 60);
    // Labels every 30 degrees; 360 would cover the label 0 and is left out.
    for (int a = 0; a < 360; a += 30) {
        SCOPED_TRACE(a);
        EXPECT_GE(label_ink(steps, a, 500, a == 0 ? w0 : w30), 8);
    }
    EXPECT_EQ(label_ink(steps, 0, 500, w360) - label_ink(steps, 0, 500, w0), 0);
}

// With angle 0 at the top and clockwise angles, 0 is labelled at the top
// and 90 at the right; data angles follow the same directions.
TEST_F(RoundSystemTest, ZeroAtTheTopClockwise)
{
    open_plot();
    polmod("TOP", "CLOC");
    axspos(200, 1500);
    axslen(1500, 1000);
    grafp(10, 0, 2, 0, 90);
    double x = 0, y = 0;
    qqrel2(ctx, 10, 0, x, y);
    EXPECT_NEAR(x, 950, 1e-3);
    EXPECT_NEAR(y, 1000 - 499.5, 1e-3);
    qqrel2(ctx, 10, M_PI / 2, x, y);
    EXPECT_NEAR(x, 950 + 499.5, 1e-3);
    const int w = nlmess("270.0");
    const std::vector<PenStep> steps = close_plot();
    EXPECT_GE(label_ink(steps, 90, 500, w), 8);  // 0
    EXPECT_GE(label_ink(steps, 0, 500, w), 8);   // 90
    EXPECT_GE(label_ink(steps, 270, 500, w), 8); // 180
    EXPECT_GE(label_ink(steps, 180, 500, w), 8); // 270
    EXPECT_EQ(label_ink(steps, 45, 500, w), 0);
}

// A further angle axis outside the first: 0..360 by 45 gives eight labels;
// a range of 0..12 goes once around too, ticks and labels at the same
// angles (the tick of 3 at the top, a quarter of the way).
TEST_F(RoundSystemTest, FurtherAngleAxesGoOnceAround)
{
    open_polar(false);
    ypolar(0, 360, 0, 45, "Bearing", 100);
    const int w45 = nlmess("45.0");
    EXPECT_EQ(messages->take(), "");
    std::vector<PenStep> steps = close_plot();
    EXPECT_GE(points_on_circle(steps, 950, 1000, 600), 60);
    for (int a = 0; a < 360; a += 45) {
        SCOPED_TRACE(a);
        EXPECT_GE(label_ink(steps, a, 600, w45), 8);
    }

    open_polar(false);
    ticks(1, "Y");
    ypolar(0, 12, 0, 1, "", 100);
    const int w3 = nlmess("3.0");
    steps = close_plot();
    EXPECT_TRUE(ink_near(steps, 950, 1000 - 600 - 12, 2)); // the tick of 3
    EXPECT_GE(label_ink(steps, 90, 600, w3), 8);
    EXPECT_FALSE(ink_near(steps, 950 + 612 * std::cos(3 * M_PI / 180),
                          1000 - 612 * std::sin(3 * M_PI / 180), 2));
}

// grdpol(2, 8) with radius end 10 and step 2: a circle every unit (ten) and
// eight radial lines 45 degrees apart; the zero direction moves neither.
TEST_F(RoundSystemTest, PolarGridCirclesAndRadialLines)
{
    open_polar(false);
    grdpol(2, 8);
    const std::vector<PenStep> plain = close_plot();
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(points_on_circle(plain, 950, 1000, std::round(i * 49.95)), 10);
        EXPECT_EQ(points_on_circle(plain, 950, 1000, std::round((i - 0.5) * 49.95)), 0);
    }
    for (int i = 1; i <= 16; ++i) {
        const double a = i * 22.5 * M_PI / 180;
        EXPECT_EQ(ink_near(plain, 950 + 475 * std::cos(a), 1000 - 475 * std::sin(a), 1.5),
                  i % 2 == 0);
    }

    open_plot();
    polmod("TOP", "ANTI");
    axspos(200, 1500);
    axslen(1500, 1000);
    nograf();
    grafp(10, 0, 2, 0, 30);
    grdpol(2, 0);
    std::vector<PenStep> turned = close_plot();
    std::vector<PenStep> circles(plain.begin(), plain.begin() + (turned.size()));
    ASSERT_EQ(turned.size(), circles.size());
    for (std::size_t i = 0; i < turned.size(); ++i) {
        EXPECT_EQ(turned[i].x, circles[i].x);
        EXPECT_EQ(turned[i].y, circles[i].y);
    }

    // grid draws the polar grid: a circle per step, a line per angle label.
    open_polar(false);
    grid(1, 1);
    const std::vector<PenStep> grid_steps = close_plot();
    EXPECT_GE(points_on_circle(grid_steps, 950, 1000, 100), 10);
    EXPECT_EQ(points_on_circle(grid_steps, 950, 1000, 50), 0);
    for (int a = 0; a < 360; a += 30) {
        SCOPED_TRACE(a);
        const double t = a * M_PI / 180;
        EXPECT_TRUE(ink_near(grid_steps, 950 + 475 * std::cos(t), 1000 - 475 * std::sin(t), 1.5));
    }
}

// An origin before the begin by more than the scale's length leaves no tick
// index between the first and the last, however far it lies; the labels
// from the origin on are drawn as ever.
TEST_F(RoundSystemTest, OriginsFarBeforeTheBeginGiveNoTicks)
{
    for (double begin : {1e308, 1e300, 400.0}) {
        SCOPED_TRACE(begin);
        std::vector<PenStep> drawn[2];
        for (int t : {1, 0}) {
            open_polar(false);
            ticks(t, "Y");
            ypolar(begin, 10, 0, 2, "", 100);
            EXPECT_EQ(messages->take(), "");
            drawn[t] = close_plot();
        }
        EXPECT_FALSE(drawn[1].empty());
        EXPECT_EQ(drawn[1].size(), drawn[0].size());
    }
}

TEST_F(RoundSystemTest, GridsAndAxesRefuseWhatTheyCannotDraw)
{
    open_polar(false);
    grdpol(1000000, 0);
    grdpol(0, 2000000);
    ypolar(0, 360, 0, 1e-9, "", 100);
    ypolar(0, 0, 0, 1, "", 100);
    ypolar(0, 360, 0, 30, "", -1000);
    grdpol(-1, 0);
    EXPECT_EQ(
        messages->take(),
        " <<<< Warning 155: Too many grid lines: the step is too small for the scaling"
        " in grdpol!\n"
        " <<<< Warning 155: Too many grid lines: the step is too small for the scaling"
        " in grdpol!\n"
        " <<<< Warning 155: Too many ticks: the step is too small for the scaling in ypolar!\n"
        " <<<< Warning 10: Begin and end of scaling are equal in ypolar!\n"
        " <<<< Warning 2: Incorrect parameter in ypolar!   ( -1000)\n"
        " <<<< Warning 2: Incorrect parameter in grdpol!   ( -1)\n");
    EXPECT_TRUE(close_plot().empty());

    open_plot();
    nograf();
    scale("LOG", "X");
    grafp(1, 0, 1, 0, 30);
    graf(0, 2, 0, 1, 0, 10, 0, 2);
    grdpol(2, 4);
    endgrf();
    scale("LIN", "X");
    graf(1, 10, 1, 1, 0, 10, 0, 2);
    grdpol(2, 4);
    endgrf();
    grafp(std::nan(""), 0, 2, 0, 30);
    EXPECT_EQ(ctx->kernel.level, 1);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 132: Polar axis systems must have linear scaling in grafp!\n"
              " <<<< Warning 103: Non linear scaling in grdpol!\n"
              " <<<< Warning 104: No origin found in axis system scaling in grdpol!\n"
              " <<<< Warning 2: Incorrect parameter in grafp!   (NaN)\n");
}

// In a cartesian system the grid is centred on the user origin and clipped.
TEST_F(RoundSystemTest, PolarGridInACartesianSystem)
{
    open_plot();
    axspos(200, 1500);
    axslen(1001, 1001);
    nograf();
    graf(-10, 10, -10, 5, -10, 10, -10, 5);
    grdpol(1, 4);
    const std::vector<PenStep> steps = close_plot();
    // Circles of 5 and 10 user units (250 and 500 units) about (700, 1000).
    EXPECT_GE(points_on_circle(steps, 700, 1000, 250), 10);
    EXPECT_GE(points_on_circle(steps, 700, 1000, 500), 10);
    EXPECT_TRUE(ink_near(steps, 700, 700, 1));
}

TEST_F(RoundSystemTest, SmithChartAxesAndGridCurves)
{
    open_plot();
    axspos(200, 1500);
    axslen(1000, 1000);
    const double zre[4] = {0, 0.5, 1, 2}, zim[3] = {-1, 0, 1};
    grafr(zre, 4, zim, 3);
    EXPECT_EQ(ctx->axes.axisSystemType, 4);
    EXPECT_EQ(ctx->axes.axisOrigin[0], 700);
    EXPECT_EQ(ctx->axes.axisOrigin[1], 1000);
    // The resistance circle of r = 1 has its centre at u = 0.5 and radius
    // 0.5; every point of the grid curve lies on it.
    gridre(1, -5, 5, 40);
    gridim(1, 0, 10, 40);
    const int w = nlmess("-1.0");
    EXPECT_EQ(messages->take(), "");
    const double f = ctx->axes.xFactor, x0 = ctx->axes.xPlotStart, y0 = ctx->axes.yPlotStart;
    const std::vector<PenStep> steps = close_plot();
    EXPECT_GE(points_on_circle(steps, 700, 1000, 500), 60);
    int on_circle = 0;
    for (const PenStep &s : steps)
        on_circle += std::fabs(std::hypot(s.x - (x0 + 1.5 * f), s.y - (y0 - f)) - 0.5 * f) < 1.5;
    EXPECT_GE(on_circle, 40);
    // Reactance labels at the top (x = 1), the left (x = 0) and the bottom.
    EXPECT_GE(label_ink(steps, 90, 500, w, 700, 1000), 8);
    EXPECT_GE(label_ink(steps, 180, 500, w, 700, 1000), 8);
    EXPECT_GE(label_ink(steps, 270, 500, w, 700, 1000), 8);
    EXPECT_EQ(label_ink(steps, 45, 500, w, 700, 1000), 0);
}

// Impedances whose squares overflow lie at the chart's right end, the limit
// of the reflection coefficient: their ticks and labels stand there, and
// nothing reaches the page's corner.
TEST_F(RoundSystemTest, HugeImpedancesLieAtTheRightEnd)
{
    open_plot();
    const double huge[][2] = {{0, 1e200}, {0, -1e308}, {1e300, 5}, {1e308, 1e308}};
    for (const auto &z : huge) {
        double u = 0, v = 0;
        getrco(z[0], z[1], &u, &v);
        EXPECT_EQ(u, 1.0) << z[0] << " + i " << z[1];
        EXPECT_EQ(v, 0.0) << z[0] << " + i " << z[1];
    }
    axspos(200, 1500);
    axslen(1000, 1000);
    labels("EXP", "Y"); // short labels: 1.0*10^200
    const double zre[1] = {1}, zim[2] = {1e200, -1e308};
    grafr(zre, 1, zim, 2);
    EXPECT_EQ(ctx->kernel.level, 2);
    EXPECT_EQ(messages->take(), "");
    const std::vector<PenStep> steps = close_plot();
    // The ticks at (1200, 1000), pointing outwards.
    EXPECT_TRUE(ink_near(steps, 1210, 1000, 5));
    for (const PenStep &s : steps) EXPECT_GT(std::hypot(s.x, s.y), 100) << s.x << ", " << s.y;
}

TEST_F(RoundSystemTest, SmithChartRefusals)
{
    open_plot();
    const double bad[2] = {1, -1}, zim[1] = {0};
    grafr(bad, 2, zim, 1);
    EXPECT_EQ(ctx->kernel.level, 1);
    nograf();
    graf(0, 1, 0, 1, 0, 1, 0, 1);
    gridim(1, 0, 1, 10);
    endgrf();
    scale("LOG", "X");
    grafr(zim, 1, zim, 1);
    scale("LIN", "X");
    grafr(zim, 1, zim, 1);
    gridre(-1, 0, 1, 10);
    gridre(1, 0, 1, 1);
    grdpol(1, 1);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 2: Incorrect parameter in grafr!   (negative real part)\n"
              " <<<< Warning 35: No call to GRAFR before in gridim!\n"
              " <<<< Warning 132: Axis systems must have linear scaling in grafr!\n"
              " <<<< Warning 2: Incorrect parameter in gridre!   (negative real part)\n"
              " <<<< Warning 2: Incorrect parameter in gridre!   ( 1)\n"
              " <<<< Warning 35: Routine does not work for GRAFR in grdpol!\n");
}

// Plot points go back to user coordinates: radius and angle in polar
// systems, the reflection coefficient in Smith charts (an impedance again
// through getico), in both chart forms.
TEST_F(RoundSystemTest, ConversionsRoundTrip)
{
    open_polar(false);
    const double polar_points[][2] = {{3, 0.5}, {7.5, 2.5}, {1, -1}, {10, 3}};
    for (const auto &p : polar_points) {
        double xp = 0, yp = 0, r = 0, a = 0;
        pos2pt(p[0], p[1], &xp, &yp);
        pt2pos(xp, yp, &r, &a);
        EXPECT_NEAR(r, p[0], 1e-9);
        EXPECT_NEAR(std::remainder(a - p[1], 2 * M_PI), 0, 1e-9);
    }
    endgrf();
    for (const char *form : {"IMPE", "ADMI"}) {
        SCOPED_TRACE(form);
        axstyp(form);
        const double z[1] = {1};
        grafr(z, 1, z, 1);
        const double smith_points[][2] = {{0.5, 0.2}, {2, -1}, {1, 0}, {0.1, 3}};
        for (const auto &p : smith_points) {
            double xp = 0, yp = 0, u = 0, v = 0, r = 0, x = 0;
            pos2pt(p[0], p[1], &xp, &yp);
            pt2pos(xp, yp, &u, &v);
            double eu = 0, ev = 0;
            getrco(p[0], p[1], &eu, &ev);
            EXPECT_NEAR(u, eu, 1e-9);
            EXPECT_NEAR(v, ev, 1e-9);
            getico(u, v, &r, &x);
            EXPECT_NEAR(r, p[0], 1e-6);
            EXPECT_NEAR(x, p[1], 1e-6);
        }
        endgrf();
    }
    EXPECT_EQ(messages->take(), "");
}

TEST_F(RoundSystemTest, BackgroundOfARoundSystemIsAFilledCircle)
{
    open_svg();
    axspos(200, 1500);
    axslen(1500, 1000);
    axsbgd(intrgb(0, 0, 1));
    grafp(10, 0, 2, 0, 30);
    bool found = false;
    for (const test::Element &e : close_svg()) {
        if (!e.filled || e.colour != "#0000ff") continue;
        found = true;
        for (const auto &[x, y] : e.points) EXPECT_NEAR(std::hypot(x - 950, y - 1000), 500, 1.5);
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace kavrix
