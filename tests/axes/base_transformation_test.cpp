// The base transformation as the pen applies it (compositions of rotation,
// scaling and shift, reset), the pen in plot coordinates (xmove, xdraw and
// its full buffer), and the transformation utilities: angle, 2D and 3D
// coordinate conversions with their round trips, matrix resampling and the
// date of a day number.

#include <cmath>
#include <string>
#include <vector>

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

using test::PenStep;

class TransformationTest : public test::PlotTest {
protected:
    // The page point (x, y) after the base transformation in force.
    void mapped(double x, double y, double &tx, double &ty)
    {
        tx = x;
        ty = y;
        btrf01(ctx, tx, ty);
    }
};

TEST_F(TransformationTest, CompositionsApplyTheLastOperationLast)
{
    open_plot();
    double x = 0, y = 0;
    // A quarter turn about (100, 100) takes (200, 100) to (100, 0), up to
    // the rounding of the turn's degree factor.
    trfrot(90, 100, 100);
    mapped(200, 100, x, y);
    EXPECT_NEAR(x, 100, 1e-3);
    EXPECT_NEAR(y, 0, 1e-3);

    struct Case {
        const char *what;
        void (*build)();
        double x, y;
    } cases[] = {
        {"scale, then shift", [] { trfscl(2, 2), trfshf(10, 0); }, 12, 2},
        {"shift, then scale", [] { trfshf(10, 0), trfscl(2, 2); }, 22, 2},
        {"turn, then shift", [] { trfrot(90, 0, 0), trfshf(5, 0); }, 6, -1},
        {"reset starts again from the identity", [] { trfshf(50, 50), trfres(), trfshf(1, 2); }, 2,
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        trfres();
        c.build();
        EXPECT_EQ(ctx->axes.baseTransformOn, 1);
        mapped(1, 1, x, y);
        EXPECT_NEAR(x, c.x, 1e-3);
        EXPECT_NEAR(y, c.y, 1e-3);
    }
    trfres();
    EXPECT_EQ(ctx->axes.baseTransformOn, 0);
    trfrot(std::nan(""), 0, 0);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in trfrot!   (NaN)\n");
    EXPECT_EQ(ctx->axes.baseTransformOn, 0);
}

// The rotation centre is a page point: with the page origin at the bottom
// its Y is turned, and the origin shift is added.
TEST_F(TransformationTest, RotationCentreFollowsThePageOriginAndTheShift)
{
    open_plot();
    pagorg("BOTT");
    origin(10, 0);
    trfrot(180, 100, ctx->kernel.pageHeight - 100);
    double x = 0, y = 0;
    mapped(110, 100, x, y);
    EXPECT_NEAR(x, 110, 1e-3);
    EXPECT_NEAR(y, 100, 1e-3);
    mapped(120, 100, x, y);
    EXPECT_NEAR(x, 100, 1e-3);
    EXPECT_NEAR(y, 100, 1e-3);
}

TEST_F(TransformationTest, EveryLineIsDrawnTransformed)
{
    open_plot();
    trfscl(2, 1);
    trfshf(100, 50);
    line(100, 100, 200, 100);
    trfres();
    line(100, 300, 200, 300);
    const std::vector<PenStep> steps = close_plot();
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].x, 300);
    EXPECT_EQ(steps[0].y, 150);
    EXPECT_EQ(steps[1].x, 500);
    EXPECT_EQ(steps[1].y, 150);
    EXPECT_EQ(steps[2].x, 100);
    EXPECT_EQ(steps[3].y, 300);
}

// xmove and xdraw bypass the origin shift; 99 draws after a move fill the
// buffer of 100, which is stroked, and the next draw continues the line.
TEST_F(TransformationTest, PlotPenFillsItsBufferAndContinues)
{
    open_plot();
    origin(500, 500);
    xmove(10, 10);
    for (int i = 1; i <= 99; ++i) xdraw(10 + i, 10);
    EXPECT_EQ(ctx->device.polylineCount, 1);
    EXPECT_EQ(ctx->device.polylineX[0], 109);
    xdraw(110, 10);
    xdraw(110, 10); // repeated points stay
    EXPECT_EQ(ctx->device.polylineCount, 3);
    xdraw(std::nan(""), 10);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in xdraw!   (NaN)\n");
    const std::vector<PenStep> steps = close_plot();
    ASSERT_FALSE(steps.empty());
    EXPECT_FALSE(steps[0].draw);
    EXPECT_EQ(steps[0].x, 10);
    EXPECT_EQ(steps.back().x, 110);
    for (const PenStep &s : steps) EXPECT_EQ(s.y, 10);
}

TEST_F(TransformationTest, UserArraysBecomePlotCoordinates)
{
    open_plot();
    nograf();
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    double x[2] = {0, 10}, y[2] = {0, 5};
    double ex = 0, ey = 0;
    qqpos2(ctx, 10, 5, ex, ey);
    trfrel(x, y, 2);
    EXPECT_EQ(x[0], ctx->axes.xPlotStart);
    EXPECT_EQ(y[0], ctx->axes.yPlotStart);
    EXPECT_EQ(x[1], ex);
    EXPECT_EQ(y[1], ey);
    trfrel(x, y, 0);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in trfrel!   ( 0)\n");
}

TEST_F(TransformationTest, CoordinateConversions)
{
    open_plot();
    double a[2] = {180, -90};
    trfco1(a, 2, "DEGR", "RADI");
    EXPECT_NEAR(a[0], M_PI, 1e-6);
    trfco1(a, 2, "RADI", "DEGR");
    EXPECT_NEAR(a[0], 180, 1e-12);
    EXPECT_NEAR(a[1], -90, 1e-12);

    double x[3] = {0, 0, 3}, y[3] = {-2, 0, 4};
    trfco2(x, y, 3, "RECT", "POLA");
    // The library's degree factor is not exact: up to rounding.
    EXPECT_NEAR(x[0], -90, 1e-6);
    EXPECT_NEAR(y[0], 2, 1e-12);
    EXPECT_EQ(x[1], 0);
    EXPECT_EQ(y[1], 0);
    trfco2(x, y, 3, "POLA", "RECT");
    EXPECT_NEAR(x[0], 0, 1e-9);
    EXPECT_NEAR(y[0], -2, 1e-9);
    EXPECT_NEAR(x[2], 3, 1e-9);
    EXPECT_NEAR(y[2], 4, 1e-9);

    double p[1] = {-1}, q[1] = {1}, r[1] = {0};
    trfco3(p, q, r, 1, "RECT", "SPHE");
    EXPECT_NEAR(p[0], 135, 1e-6);
    EXPECT_NEAR(q[0], 0, 1e-9);
    EXPECT_NEAR(r[0], std::sqrt(2.0), 1e-12);
    double lon[1] = {30}, lat[1] = {90}, rad[1] = {5};
    trfco3(lon, lat, rad, 1, "SPHE", "CYLI");
    EXPECT_NEAR(lat[0], 0, 1e-6);
    EXPECT_NEAR(rad[0], 5, 1e-9);
    EXPECT_EQ(messages->take(), "");

    trfco1(a, 2, "DEGR", "DEGR");
    trfco2(x, y, 3, "RECT", "POLE");
    trfco3(p, q, r, 1, "SPHE", "SPHE");
    EXPECT_EQ(messages->take(), " <<<< Warning 110: No conversion necessary in trfco1!\n"
                                " <<<< Warning 2: Incorrect parameter in trfco2!   (POLE)\n"
                                " <<<< Warning 110: No conversion necessary in trfco3!\n");
}

// Every pair of 3D forms converts there and back; points on the polar axis
// keep their latitude of +-90 degrees (and the origin gets 0).
TEST_F(TransformationTest, ThreeDimensionalFormsRoundTrip)
{
    open_plot();
    const char *forms[3] = {"RECT", "SPHE", "CYLI"};
    const double points[][3] = {{1, 2, 3}, {-4, 0.5, -2}, {0, 0, 5}, {0, 0, -5}, {0, 0, 0}};
    for (int f = 0; f < 3; ++f) {
        for (int g = 0; g < 3; ++g) {
            if (f == g) continue;
            for (const auto &pt : points) {
                SCOPED_TRACE(std::string(forms[f]) + " to " + forms[g]);
                // Start from the rectangular point in form f.
                double x[1] = {pt[0]}, y[1] = {pt[1]}, z[1] = {pt[2]};
                if (f != 0) trfco3(x, y, z, 1, "RECT", forms[f]);
                trfco3(x, y, z, 1, forms[f], forms[g]);
                if (g != 0) trfco3(x, y, z, 1, forms[g], "RECT");
                EXPECT_NEAR(x[0], pt[0], 1e-9);
                EXPECT_NEAR(y[0], pt[1], 1e-9);
                EXPECT_NEAR(z[0], pt[2], 1e-9);
            }
        }
    }
    double x[1] = {0}, y[1] = {0}, z[1] = {5};
    trfco3(x, y, z, 1, "RECT", "SPHE");
    EXPECT_NEAR(y[0], 90, 1e-6);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(TransformationTest, MatrixResamplingIsBilinear)
{
    open_plot();
    const double z[4] = {1, 2, 3, 8};
    double z2[9] = {};
    trfmat(z, 2, 2, z2, 3, 3);
    EXPECT_DOUBLE_EQ(z2[4], (1 + 2 + 3 + 8) / 4.0);
    EXPECT_DOUBLE_EQ(z2[0], 1);
    EXPECT_DOUBLE_EQ(z2[2], 2);
    EXPECT_DOUBLE_EQ(z2[6], 3);
    EXPECT_DOUBLE_EQ(z2[8], 8);
    EXPECT_DOUBLE_EQ(z2[1], 1.5);
    // A 3 x 2 matrix into 2 x 2 keeps its corners.
    const double w[6] = {1, 2, 3, 4, 5, 6};
    double w2[4] = {};
    trfmat(w, 3, 2, w2, 2, 2);
    EXPECT_DOUBLE_EQ(w2[0], 1);
    EXPECT_DOUBLE_EQ(w2[3], 6);
    EXPECT_EQ(messages->take(), "");
    trfmat(z, 1, 2, z2, 3, 3);
    trfmat(z, 2, 2, z2, 3, 1);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in trfmat!   ( 1)\n"
                                " <<<< Warning 2: Incorrect parameter in trfmat!   ( 1)\n");
}

TEST_F(TransformationTest, DateOfADayNumber)
{
    open_plot();
    int d = -1, m = -1, y = -1;
    trfdat(366, &d, &m, &y);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 111: No base date is defined with basdat in trfdat!\n");
    EXPECT_EQ(d, -1);
    basdat(1, 1, 2000);
    const struct {
        int n, day, month, year;
    } cases[] = {{0, 1, 1, 2000}, {366, 1, 1, 2001}, {-1, 31, 12, 1999}, {59, 29, 2, 2000}};
    for (const auto &c : cases) {
        trfdat(c.n, &d, &m, &y);
        EXPECT_EQ(d, c.day);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(y, c.year);
    }
    trfdat(INT32_MIN, &d, &m, &y);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 2: Incorrect parameter in trfdat!   ( -2147483648)\n");
}

} // namespace
} // namespace kavrix
