// Vector fields: the exact closest pair (2D and 3D) behind the automatic scale, the
// arrows of field, vecfld and vecmat as a plotter draws them, colours by
// length, and the refusals.

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "axes/axis_plot_fixture.h"
#include "contour/vector_scale.h"

namespace kavrix {
namespace {

double brute_closest(const std::vector<FieldPoint> &p, double ignore2)
{
    double best = -1;
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = i + 1; j < p.size(); ++j) {
            const double d2 = (p[i].x - p[j].x) * (p[i].x - p[j].x) +
                              (p[i].y - p[j].y) * (p[i].y - p[j].y) +
                              (p[i].z - p[j].z) * (p[i].z - p[j].z);
            if (d2 > ignore2 && (best < 0 || d2 < best)) best = d2;
        }
    return best;
}

TEST(VectorScaleTest, ClosestPairMatchesEveryPairComparison)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coord(-50, 50);
    for (int round = 0; round < 40; ++round) {
        std::vector<FieldPoint> p;
        const int n = 2 + round * 5;
        for (int k = 0; k < n; ++k) p.push_back({coord(random), coord(random)});
        if (round % 3 == 0) p.push_back(p[0]); // a repeated point is ignored
        if (round % 4 == 0)                    // points on one vertical line
            for (int k = 0; k < 20; ++k) p.push_back({3.0, k * 0.75});
        if (round % 2 == 1) { // in 3D, with a column of points apart only in z
            for (FieldPoint &q : p) q.z = coord(random);
            for (int k = 0; k < 20; ++k) p.push_back({-2.0, 1.0, k * 0.6});
        }
        EXPECT_EQ(closest_pair_squared(p, 1e-35), brute_closest(p, 1e-35)) << round;
    }
    // Points along a line in z and in a plane (swept along their widest
    // coordinates), and a lattice, whose closest pair is also its smallest
    // step along one axis unless steps too small to count could add up.
    std::vector<FieldPoint> lattice, line, plane;
    const std::vector<double> axes[3] = {{0, 0.5, 1.5, 1.0}, {2, 2.7}, {0.3, 0, 0.9, 0.6}};
    for (const double x : axes[0])
        for (const double y : axes[1])
            for (const double z : axes[2]) lattice.push_back({x, y, z});
    for (int k = 0; k < 300; ++k) {
        line.push_back({2, 2, 0.1 * k});
        plane.push_back({1, 0.3 * (k % 17), 0.2 * k});
    }
    for (const auto &p : {lattice, line, plane})
        EXPECT_EQ(closest_pair_squared(p, 1e-35), brute_closest(p, 1e-35));
    EXPECT_EQ(lattice_closest_squared(axes, 3, 1e-35), brute_closest(lattice, 1e-35));
    const std::vector<double> tiny[2] = {{0, 1e-20}, {5, 5 + 1e-20}};
    EXPECT_EQ(lattice_closest_squared(tiny, 2, 1e-35), kLatticeUndecided);
    const std::vector<double> single[3] = {{1}, {2, 2}, {3}};
    EXPECT_LT(lattice_closest_squared(single, 3, 1e-35), 0);
    EXPECT_LT(closest_pair_squared({{1, 1}}, 1e-35), 0);
    EXPECT_LT(closest_pair_squared({{1, 1}, {1, 1}}, 1e-35), 0);
    EXPECT_EQ(vector_scale({{0, 0}, {3, 4}}, 4.0, 1e-35), 2.5);
    EXPECT_EQ(vector_scale({{0, 0}}, 4.0, 1e-35), 1.0);
    EXPECT_EQ(vector_scale({{0, 0}, {3, 4}}, 0.0, 1e-35), 1.0);
}

class VectorFieldTest : public test::AxisPlotTest {
protected:
    // The drawn shafts (code 0: a move and a draw each) in user units.
    struct Shaft {
        double x1, y1, x2, y2;
    };
    std::vector<Shaft> shafts()
    {
        const std::vector<test::PenStep> steps = close_plot();
        std::vector<Shaft> out;
        for (std::size_t k = 0; k + 1 < steps.size(); ++k)
            if (!steps[k].draw && steps[k + 1].draw)
                out.push_back(
                    {ux(steps[k].x), uy(steps[k].y), ux(steps[k + 1].x), uy(steps[k + 1].y)});
        return out;
    }
    double ux(double xp) const { return (xp - x0_) / (x1_ - x0_); }
    double uy(double yp) const { return (yp - y0_) / (y1_ - y0_); }
    void open()
    {
        open_axes();
        x0_ = px(0), x1_ = px(1), y0_ = py(0), y1_ = py(1);
    }

private:
    double x0_ = 0, x1_ = 1, y0_ = 0, y1_ = 1;
};

// Points 2 apart (and one outside the axis range, 0.5 from another, which
// is ignored); the longest vector inside, (0, 4), becomes 2 long.
TEST_F(VectorFieldTest, AutomaticScaleMakesTheLongestVectorTheClosestSpacing)
{
    open();
    const double x[] = {2, 4, 2, 11.5}, y[] = {2, 2, 4, 4};
    const double u[] = {1, 0, 0, 50}, v[] = {0, 4, -2, 0};
    vecfld(u, v, x, y, 4, 0);
    const std::vector<Shaft> s = shafts();
    ASSERT_EQ(s.size(), 3u); // the arrow outside the axis range is clipped away
    EXPECT_NEAR(s[0].x2, 2.5, 1e-3);
    EXPECT_NEAR(s[1].y2, 4.0, 1e-3);
    EXPECT_NEAR(s[2].y2, 3.0, 1e-3);
}

TEST_F(VectorFieldTest, GridVectorsUseTheScaleOptionWhenSet)
{
    open();
    vecopt(0.5, "SCAL");
    const double x[] = {2, 6}, y[] = {3, 5, 7};
    std::vector<double> u(6, 2.0), v(6, 0.0);
    v[5] = 4; // the vector at (6, 7)
    vecmat(u.data(), v.data(), 2, 3, x, y, 0);
    const std::vector<Shaft> s = shafts();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_NEAR(s[1].x1, 2, 1e-3);
    EXPECT_NEAR(s[1].y1, 5, 1e-3);
    EXPECT_NEAR(s[1].x2, 3, 1e-3);
    EXPECT_NEAR(s[5].x2, 7, 1e-3);
    EXPECT_NEAR(s[5].y2, 9, 1e-3);
}

TEST_F(VectorFieldTest, FieldDrawsGivenArrowsAndColoursThemByLength)
{
    open_svg();
    nograf();
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    messages->take();
    vecclr(-2);
    const double x1[] = {1, 1, 1}, y1[] = {1, 3, 5}, x2[] = {2, 4, 9}, y2[] = {1, 3, 5};
    field(x1, y1, x2, y2, 3, 0);
    const std::vector<test::Element> e = close_svg();
    std::vector<std::string> colours;
    for (const test::Element &x : e)
        if (!x.filled && x.points.size() == 2 && x.points[0].second == x.points[1].second)
            colours.push_back(x.colour);
    ASSERT_GE(colours.size(), 3u);
    const std::size_t n = colours.size();
    EXPECT_NE(colours[n - 3], colours[n - 2]);
    EXPECT_NE(colours[n - 2], colours[n - 1]);
}

TEST_F(VectorFieldTest, BadCallsWarnAndDrawNothing)
{
    open();
    const double a[] = {1, 2}, b[] = {3, 4};
    struct Case {
        const char *what;
        void (*call)(const double *, const double *);
        const char *warning;
    } cases[] = {
        {"field n 0", [](const double *p, const double *q) { field(p, q, p, q, 0, 1); }, "2"},
        {"field code", [](const double *p, const double *q) { field(p, q, q, p, 2, 10000); }, "2"},
        {"vecfld n", [](const double *p, const double *q) { vecfld(p, q, p, q, -3, 1); }, "-3"},
        {"vecfld code", [](const double *p, const double *q) { vecfld(p, q, p, q, 2, -2); }, "2"},
        {"vecmat ny", [](const double *p, const double *q) { vecmat(p, q, 2, 0, p, q, 1); }, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.call(a, b);
        const std::string text = messages->take();
        EXPECT_NE(text.find("Warning"), std::string::npos) << text;
        EXPECT_NE(text.find(c.warning), std::string::npos) << text;
    }
    EXPECT_TRUE(shafts().empty());
}

} // namespace
} // namespace kavrix
