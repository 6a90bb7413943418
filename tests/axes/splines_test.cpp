// Splines: reproduction of polynomials by the not-a-knot interpolant of
// every order, the sampling of the interpolated points, the refusals that
// leave the caller's arrays alone, and the Shell sort.

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "axes/charts.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;

class SplineTest : public test::StartedPlotTest {};

// A polynomial of degree k is its own spline of degree k: the interpolant
// must give it back between the data sites, for even and odd orders.
TEST_F(SplineTest, ReproducesPolynomialsOfItsDegree)
{
    for (int degree = 2; degree <= 7; ++degree) {
        SCOPED_TRACE(degree);
        auto f = [degree](double x) { return std::pow(x - 1.3, degree) - 2 * x + 0.5; };
        std::vector<double> x, y;
        for (int i = 0; i < degree + 4; ++i) {
            x.push_back(i * 0.7 + (i % 2) * 0.1); // uneven spacing
            y.push_back(f(x.back()));
        }
        splmod(degree, 50);
        std::vector<double> xs(51, -1), ys(51, -1);
        int ns = 0;
        spline(x.data(), y.data(), static_cast<int>(x.size()), xs.data(), ys.data(), &ns);
        ASSERT_EQ(ns, 51);
        EXPECT_EQ(xs[0], x.front());
        EXPECT_EQ(xs[50], x.back());
        for (int j = 0; j <= 50; ++j) {
            EXPECT_NEAR(xs[j], x.front() + j * (x.back() - x.front()) / 50, 1e-12);
            EXPECT_NEAR(ys[j], f(xs[j]), 1e-7 * (1 + std::fabs(f(xs[j])))) << j;
        }
    }
}

TEST_F(SplineTest, CubicThroughFourPointsAndDefaults)
{
    const double x[4] = {0, 1, 2.5, 3}, y[4] = {1, -2, 4, 0};
    std::vector<double> xs(201), ys(201);
    int ns = 0;
    spline(x, y, 4, xs.data(), ys.data(), &ns);
    ASSERT_EQ(ns, 201);
    // With four points the not-a-knot cubic is the interpolating cubic: its
    // value at each data site (found by the Lagrange form) is the data.
    auto lagrange = [&](double t) {
        double s = 0;
        for (int i = 0; i < 4; ++i) {
            double l = 1;
            for (int j = 0; j < 4; ++j)
                if (j != i) l *= (t - x[j]) / (x[i] - x[j]);
            s += y[i] * l;
        }
        return s;
    };
    for (int j = 0; j <= 200; ++j) EXPECT_NEAR(ys[j], lagrange(xs[j]), 1e-9) << j;
}

TEST_F(SplineTest, ParametricFollowsTheChordLength)
{
    polcrv("PSPL");
    splmod(3, 10);
    // A circle sampled at 13 points: the parametric spline stays on it.
    std::vector<double> x, y;
    for (int i = 0; i <= 12; ++i) {
        x.push_back(std::cos(i * kSinglePi / 6));
        y.push_back(std::sin(i * kSinglePi / 6));
    }
    std::vector<double> xs(11), ys(11);
    int ns = 0;
    spline(x.data(), y.data(), 13, xs.data(), ys.data(), &ns);
    ASSERT_EQ(ns, 11);
    for (int j = 0; j <= 10; ++j) EXPECT_NEAR(std::hypot(xs[j], ys[j]), 1.0, 2e-3) << j;

    // Equal X values are fine for the parametric spline, refused for SPLI.
    const double xd[4] = {0, 1, 1, 2}, yd[4] = {0, 1, 2, 3};
    spline(xd, yd, 4, xs.data(), ys.data(), &ns);
    EXPECT_EQ(ns, 11);
    EXPECT_EQ(xs[10], 2.0);
}

TEST_F(SplineTest, RefusalsLeaveTheOutputAlone)
{
    MessageCapture out;
    std::vector<double> xs(201, 7.0), ys(201, 7.0);
    int ns = -5;
    const double x3[3] = {0, 1, 2};
    spline(x3, x3, 3, xs.data(), ys.data(), &ns);
    EXPECT_EQ(out.take(), " <<<< Warning 31: Incorrect number of points for spline interpolation"
                          " in spline!   ( 3)\n");
    const double xd[4] = {0, 1, 1, 2};
    spline(xd, xd, 4, xs.data(), ys.data(), &ns);
    EXPECT_EQ(
        out.take(),
        " <<<< Warning 32: No increasing x coordinates for spline interpolation in spline!\n");
    const double xn[4] = {0, 1, NAN, 2};
    spline(xn, xn, 4, xs.data(), ys.data(), &ns);
    EXPECT_NE(out.take().find("Warning 32"), std::string::npos);
    EXPECT_EQ(ns, -5);
    for (double v : xs) ASSERT_EQ(v, 7.0);

    // n (2k + 1) <= 1000: 142 cubic points pass, 143 do not.
    std::vector<double> x(143), y(143);
    for (int i = 0; i < 143; ++i) x[i] = i, y[i] = std::sin(i);
    spline(x.data(), y.data(), 142, xs.data(), ys.data(), &ns);
    EXPECT_EQ(ns, 201);
    spline(x.data(), y.data(), 143, xs.data(), ys.data(), &ns);
    EXPECT_EQ(out.take(), " <<<< Warning 31: Incorrect number of points for spline interpolation"
                          " in spline!   ( 143)\n");
}

TEST_F(SplineTest, SetterNeedsBothValues)
{
    MessageCapture out;
    splmod(2, 10);
    EXPECT_EQ(ctx->axes.splineOrder, 2);
    EXPECT_EQ(ctx->axes.splinePoints, 10);
    splmod(11, 100);
    splmod(4, 4);
    EXPECT_EQ(ctx->axes.splineOrder, 2);
    EXPECT_EQ(ctx->axes.splinePoints, 10);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in splmod!   ( 11)\n"
                          " <<<< Warning 2: Incorrect parameter in splmod!   ( 4)\n");
}

TEST_F(SplineTest, KnotsAndIntervals)
{
    // Quadratic (K = 3, odd): interior knots at midpoints of the sites.
    const double tau[5] = {0, 1, 2, 4, 8};
    double t[8];
    spnak(tau, 5, 3, t);
    const double expected[8] = {0,
                                0,
                                0,
                                1.5,
                                3,
                                8 + 1.0000000116860974e-07,
                                8 + 1.0000000116860974e-07,
                                8 + 1.0000000116860974e-07};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(t[i], expected[i]) << i;

    const double xt[6] = {0, 1, 2, 3, 4, 5};
    const struct {
        double x;
        int flag, left;
    } cases[] = {{-1, -1, 1}, {0, 0, 1}, {2.5, 0, 3}, {4.99, 0, 5}, {5, 1, 6}, {NAN, -1, 1}};
    for (int hint : {1, 3, 5, 40, -7}) {
        for (const auto &c : cases) {
            int left = 0, ilo = hint;
            EXPECT_EQ(interv(xt, 6, c.x, left, ilo), c.flag) << c.x;
            EXPECT_EQ(left, c.left) << c.x << " hint " << hint;
        }
    }
}

TEST_F(SplineTest, ShellSortBothWaysAndOnAwkwardData)
{
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> value(-100, 100);
    std::vector<double> v(1001);
    for (double &d : v) d = value(rng);
    std::vector<double> up = v;
    sortr1(up.data(), 1001, "Ascending");
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    sortr1(up.data(), 1001, "d");
    EXPECT_TRUE(std::is_sorted(up.rbegin(), up.rend()));

    MessageCapture out;
    std::vector<double> kept = up;
    sortr1(up.data(), 1001, "X");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in sortr1!   (X)\n");
    EXPECT_EQ(up, kept);

    // Constant data and NaN values finish at once, though equal values and
    // NaN are exchanged: walking them down one by one would take n^2 / 2
    // steps here, hours instead of a fraction of a second.
    std::vector<double> flat(2000000, 3.0);
    flat[5] = NAN;
    sortr1(flat.data(), static_cast<int>(flat.size()), "A");
    EXPECT_EQ(std::count_if(flat.begin(), flat.end(), [](double d) { return std::isnan(d); }), 1);
    EXPECT_EQ(std::count(flat.begin(), flat.end(), 3.0), 1999999);
}

} // namespace
} // namespace kavrix
