// Delaunay triangulation: random sets of any scale give a triangulation of
// the convex hull (2n - 2 - h triangles, counter-clockwise, no point inside
// a circumcircle) without touching the caller's points; the small cases and
// every failure status with its message.

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

struct Triangulation {
    int count = 0;
    std::vector<int> i1, i2, i3;
};

Triangulation triangulate_points(const std::vector<double> &x, const std::vector<double> &y,
                                 int nmax = -1)
{
    const int n = static_cast<int>(x.size());
    if (nmax < 0) nmax = 2 * n + 1;
    Triangulation t;
    t.i1.assign(static_cast<std::size_t>(nmax) + 1, -7);
    t.i2 = t.i1;
    t.i3 = t.i1;
    t.count = triang(x.data(), y.data(), n, t.i1.data(), t.i2.data(), t.i3.data(), nmax);
    return t;
}

long double cross_of(const std::vector<double> &x, const std::vector<double> &y, int a, int b,
                     int c)
{
    return (static_cast<long double>(x[b]) - x[a]) * (static_cast<long double>(y[c]) - y[a]) -
           (static_cast<long double>(y[b]) - y[a]) * (static_cast<long double>(x[c]) - x[a]);
}

// The points of the convex hull (monotone chain, collinear points left out).
int hull_size(const std::vector<double> &x, const std::vector<double> &y)
{
    std::vector<int> p(x.size());
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<int>(i);
    std::sort(p.begin(), p.end(), [&](int a, int b) { return x[a] < x[b] || (x[a] == x[b] && y[a] < y[b]); });
    std::vector<int> h(2 * p.size());
    std::size_t k = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t start = k;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const int q = pass == 0 ? p[i] : p[p.size() - 1 - i];
            while (k >= start + 2 && cross_of(x, y, h[k - 2], h[k - 1], q) <= 0) --k;
            h[k++] = q;
        }
        --k;
    }
    return static_cast<int>(k);
}

// How far point p lies inside the circle of a, b, c (counter-clockwise),
// in units of the triangle's own size: the in-circle determinant scaled.
long double inside_circle(const std::vector<double> &x, const std::vector<double> &y, int a,
                          int b, int c, int p)
{
    const long double ax = x[a] - static_cast<long double>(x[p]), ay = y[a] - static_cast<long double>(y[p]);
    const long double bx = x[b] - static_cast<long double>(x[p]), by = y[b] - static_cast<long double>(y[p]);
    const long double cx = x[c] - static_cast<long double>(x[p]), cy = y[c] - static_cast<long double>(y[p]);
    const long double det = (ax * ax + ay * ay) * (bx * cy - by * cx) -
                            (bx * bx + by * by) * (ax * cy - ay * cx) +
                            (cx * cx + cy * cy) * (ax * by - ay * bx);
    const long double size = std::max({ax * ax + ay * ay, bx * bx + by * by, cx * cx + cy * cy});
    return det / (size * size);
}

void expect_delaunay(const std::vector<double> &x, const std::vector<double> &y,
                     const Triangulation &t)
{
    const int n = static_cast<int>(x.size());
    ASSERT_EQ(t.count, 2 * n - 2 - hull_size(x, y));
    int flat = 0, wrong = 0;
    for (int k = 0; k < t.count; ++k) {
        const int a = t.i1[k] - 1, b = t.i2[k] - 1, c = t.i3[k] - 1;
        ASSERT_TRUE(a >= 0 && a < n && b >= 0 && b < n && c >= 0 && c < n);
        if (!(cross_of(x, y, a, b, c) > 0)) ++flat;
        for (int p = 0; p < n; ++p)
            if (p != a && p != b && p != c && inside_circle(x, y, a, b, c, p) > 1e-9L) ++wrong;
    }
    EXPECT_EQ(flat, 0) << "triangles not counter-clockwise";
    EXPECT_EQ(wrong, 0) << "points inside a circumcircle";
    EXPECT_EQ(t.i1[static_cast<std::size_t>(t.count)], -7) << "written beyond the count";
}

class DelaunayTest : public test::PlotTest {};

TEST_F(DelaunayTest, RandomSetsOfAnyScaleAreDelaunayTriangulationsOfTheirHull)
{
    open_plot();
    struct Case {
        int n;
        double offset, scale;
    } cases[] = {
        {3, 0, 1},         {10, 0, 1},       {200, 0, 1},    {1500, 0, 1},
        {400, 5e3, 1e-6}, // tiny steps far from the origin
        {400, 0, 1e-12},  {400, -3e14, 1e12},
    };
    std::mt19937 random(25);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " points, scale " + std::to_string(c.scale));
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<double> x(static_cast<std::size_t>(c.n)), y(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = c.offset + c.scale * unit(random);
            y[i] = c.offset + c.scale * unit(random);
        }
        // The caller's arrays, with room for three more points, stay as they are.
        std::vector<double> xr = x, yr = y;
        xr.insert(xr.end(), {-1, -2, -3});
        yr.insert(yr.end(), {-4, -5, -6});
        const std::vector<double> xs = xr, ys = yr;
        Triangulation t;
        const int n = c.n, nmax = 2 * n + 1;
        t.i1.assign(static_cast<std::size_t>(nmax) + 1, -7);
        t.i2 = t.i1;
        t.i3 = t.i1;
        t.count = triang(xr.data(), yr.data(), n, t.i1.data(), t.i2.data(), t.i3.data(), nmax);
        EXPECT_EQ(xr, xs);
        EXPECT_EQ(yr, ys);
        expect_delaunay(x, y, t);
        EXPECT_EQ(messages->take(), "");
    }
}

TEST_F(DelaunayTest, SmallSetsTiesAndDuplicates)
{
    open_plot();
    // Three points: one counter-clockwise triangle, whatever their order.
    Triangulation t = triangulate_points({0, 0, 4}, {0, 3, 0});
    ASSERT_EQ(t.count, 1);
    EXPECT_GT(cross_of({0, 0, 4}, {0, 3, 0}, t.i1[0] - 1, t.i2[0] - 1, t.i3[0] - 1), 0);

    // A square: its fourth corner lies on the circle of the other three.
    const std::vector<double> sx{0, 1, 1, 0}, sy{0, 0, 1, 1};
    t = triangulate_points(sx, sy);
    EXPECT_EQ(t.count, 2);
    expect_delaunay(sx, sy, t);

    // A regular grid: every cell is a tie, and points on the hull's sides
    // are corners of it.
    std::vector<double> gx, gy;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 5; ++j) {
            gx.push_back(i);
            gy.push_back(j);
        }
    t = triangulate_points(gx, gy);
    EXPECT_EQ(t.count, 2 * 6 * 4);

    // A point repeated (or closer than a 1e-10 part of the extent) is left out.
    t = triangulate_points({0, 1, 0, 1e-12, 0.4, 1}, {0, 0, 1, 1e-12, 0.3, 0});
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(DelaunayTest, FailuresGiveTheirMessagesAndNoTriangles)
{
    open_plot();
    messages->take();
    const std::vector<double> x{0, 1, 0.2, 0.7}, y{0, 0, 1, 0.5};
    struct Case {
        const char *what;
        std::vector<double> x, y;
        int nmax;
        const char *message;
    } cases[] = {
        {"a table below 2n + 1", x, y, 8, " <<<< Warning 2: Incorrect parameter in triang!\n"},
        {"points on one line", {0, 1, 2, 3}, {1, 2, 3, 4}, 9,
         " <<<< Warning 102: Points are collinear in triang!\n"},
        {"one point repeated", {2, 2, 2}, {5, 5, 5}, 7,
         " <<<< Warning 102: Points are collinear in triang!\n"},
        {"a point without a value", {0, 1, NAN}, {0, 0, 1}, 7,
         " <<<< Warning 2: Incorrect parameter in triang!   (NaN)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Triangulation t = triangulate_points(c.x, c.y, c.nmax);
        EXPECT_EQ(t.count, 0);
        EXPECT_EQ(messages->take(), c.message);
    }
    int i[9] = {};
    EXPECT_EQ(triang(nullptr, x.data(), 4, i, i, i, 9), 0);
    EXPECT_EQ(triang(x.data(), y.data(), 0, i, i, i, 9), 0);
    const std::string refused = " <<<< Warning 2: Incorrect parameter in triang!\n";
    EXPECT_EQ(messages->take(), refused + refused);
}

} // namespace
} // namespace kavrix
