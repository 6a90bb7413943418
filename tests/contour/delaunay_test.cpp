// Delaunay triangulation: random sets of any scale, lattices, circles and
// points a few units in the last place off a lattice give a triangulation
// of the convex hull (2n - 2 - h triangles, counter-clockwise, no point
// inside a circumcircle) without touching the caller's points; the spatial
// insertion order gives the triangles of the plain one; points that are
// one, per axis, with a point kept before them; grids whose axes are in
// units far apart; the small cases and every failure status with its
// message.

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "contour/delaunay.h"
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

// The points of the convex hull, counter-clockwise (monotone chain, points
// on its sides left out).
std::vector<int> convex_hull(const std::vector<double> &x, const std::vector<double> &y)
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
    h.resize(k);
    return h;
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

// The number of distinct points on the hull's boundary: its corners and
// the points on its sides, which are corners of the triangulation too.
int boundary_points(const std::vector<double> &x, const std::vector<double> &y,
                    const std::vector<int> &hull)
{
    std::vector<std::pair<double, double>> on;
    for (std::size_t p = 0; p < x.size(); ++p)
        for (std::size_t i = 0; i < hull.size(); ++i) {
            const int a = hull[i], b = hull[(i + 1) % hull.size()], q = static_cast<int>(p);
            if (cross_of(x, y, a, b, q) != 0 || x[p] < std::min(x[a], x[b]) ||
                x[p] > std::max(x[a], x[b]) || y[p] < std::min(y[a], y[b]) ||
                y[p] > std::max(y[a], y[b]))
                continue;
            on.emplace_back(x[p], y[p]);
            break;
        }
    std::sort(on.begin(), on.end());
    return static_cast<int>(std::unique(on.begin(), on.end()) - on.begin());
}

// Checks that t is a Delaunay triangulation of the distinct points among
// x, y: 2n - 2 - h triangles (h points on the hull's boundary), each
// counter-clockwise, no edge used twice in one direction, their areas
// adding up to the hull's, and across every edge between two triangles
// the far corner outside the other's circle (over a triangulation, that
// puts no point inside any circle).
void expect_delaunay(const std::vector<double> &x, const std::vector<double> &y,
                     const Triangulation &t, int distinct = -1)
{
    const int n = static_cast<int>(x.size());
    const std::vector<int> hull = convex_hull(x, y);
    ASSERT_EQ(t.count, 2 * (distinct < 0 ? n : distinct) - 2 - boundary_points(x, y, hull));
    struct Edge {
        int from, to, apex;
        bool operator<(const Edge &e) const
        {
            return from < e.from || (from == e.from && to < e.to);
        }
    };
    std::vector<Edge> edges;
    long double area = 0;
    int flat = 0;
    for (int k = 0; k < t.count; ++k) {
        const int a = t.i1[k] - 1, b = t.i2[k] - 1, c = t.i3[k] - 1;
        ASSERT_TRUE(a >= 0 && a < n && b >= 0 && b < n && c >= 0 && c < n);
        const long double cross = cross_of(x, y, a, b, c);
        if (!(cross > 0)) ++flat;
        area += cross;
        edges.insert(edges.end(), {{a, b, c}, {b, c, a}, {c, a, b}});
    }
    std::sort(edges.begin(), edges.end());
    int repeated = 0, wrong = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge &e = edges[i];
        if (i > 0 && !(edges[i - 1] < e)) ++repeated;
        const auto other = std::lower_bound(edges.begin(), edges.end(), Edge{e.to, e.from, 0});
        if (e.from > e.to || other == edges.end() || other->from != e.to || other->to != e.from)
            continue;
        if (inside_circle(x, y, e.from, e.to, e.apex, other->apex) > 1e-9L) ++wrong;
    }
    long double hullArea = 0;
    for (std::size_t i = 1; i + 1 < hull.size(); ++i)
        hullArea += cross_of(x, y, hull[0], hull[i], hull[i + 1]);
    EXPECT_EQ(flat, 0) << "triangles not counter-clockwise";
    EXPECT_EQ(repeated, 0) << "edges used twice in one direction";
    EXPECT_NEAR(static_cast<double>(area / hullArea), 1.0, 1e-9)
        << "triangles not covering the hull";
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

// Sets where floating-point tests contradict each other: ties of the circle
// test on every cell of a lattice, points off a lattice by a few units in
// the last place, cocircular points, a hull of collinear points, many
// points of a 64-bit generator, and a dense cluster inside a wide frame
// (on the last two, tests with tolerances once ended in "Too many
// triangles").
TEST_F(DelaunayTest, LatticesCirclesAndNearlyDegenerateSetsAreDelaunay)
{
    open_plot();
    struct Set {
        std::string what;
        std::vector<double> x, y;
        int distinct = -1;
        void add(double u, double v)
        {
            x.push_back(u);
            y.push_back(v);
        }
    };
    std::vector<Set> sets(8);
    std::mt19937 random(121);
    sets[0].what = "a lattice";
    sets[1].what = "the lattice with every point twice, the copies in reverse";
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 30; ++j) sets[0].add(i, j);
    sets[1] = sets[0];
    sets[1].x.insert(sets[1].x.end(), sets[0].x.rbegin(), sets[0].x.rend());
    sets[1].y.insert(sets[1].y.end(), sets[0].y.rbegin(), sets[0].y.rend());
    sets[1].distinct = 40 * 30;
    sets[2].what = "a lattice off by up to 3 units in the last place inside";
    std::uniform_int_distribution<int> units(-3, 3);
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) {
            const bool inside = i > 0 && i < 63 && j > 0 && j < 63;
            sets[2].add(0.5 + i / 128.0 + (inside ? units(random) * 0x1p-53 : 0),
                        0.5 + j / 128.0 + (inside ? units(random) * 0x1p-53 : 0));
        }
    sets[3].what = "a lattice turned by atan(3/4)";
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 30; ++j) sets[3].add(4 * i - 3 * j, 3 * i + 4 * j);
    sets[4].what = "lattice points on circles of radius 5 and sqrt 65 and their centre";
    for (int i = -8; i <= 8; ++i)
        for (int j = -8; j <= 8; ++j)
            if (i * i + j * j == 25 || i * i + j * j == 65 || i * i + j * j == 0) sets[4].add(i, j);
    sets[5].what = "a parabola";
    for (int i = 0; i < 300; ++i) sets[5].add(i, i * i);
    sets[6].what = "100000 points of a 64-bit generator";
    unsigned long long state = 25;
    for (int i = 0; i < 100000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double u = static_cast<double>(state >> 11) * 0x1p-53;
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        sets[6].add(u, static_cast<double>(state >> 11) * 0x1p-53);
    }
    sets[7].what = "2000 points in a square of side 1e-4 inside the corners of a unit square";
    sets[7].x = {0, 1, 0, 1};
    sets[7].y = {0, 0, 1, 1};
    std::uniform_real_distribution<double> cluster(0.5, 0.5001);
    for (int i = 0; i < 2000; ++i) sets[7].add(cluster(random), cluster(random));
    for (const Set &set : sets) {
        SCOPED_TRACE(set.what);
        expect_delaunay(set.x, set.y, triangulate_points(set.x, set.y), set.distinct);
        EXPECT_EQ(messages->take(), "");
    }
}

// Random draws from a small lattice, with repeats: every start on a line,
// hull sides growing by collinear points, ties and equal points in any
// order. Draws that all lie on one line give error 102 and no triangles.
TEST_F(DelaunayTest, DrawsFromASmallLatticeAreDelaunay)
{
    open_plot();
    messages->take();
    std::mt19937 random(102);
    std::uniform_int_distribution<int> cell(0, 5), count(3, 60);
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::vector<double> x, y;
        std::vector<std::pair<double, double>> distinct;
        const int n = count(random);
        // Every third draw keeps to one row and column near it, so that
        // many start on a line.
        const bool narrow = trial % 3 == 0;
        for (int i = 0; i < n; ++i) {
            x.push_back(cell(random));
            y.push_back(narrow ? cell(random) / 5 : cell(random));
            distinct.emplace_back(x.back(), y.back());
        }
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        const Triangulation t = triangulate_points(x, y);
        if (convex_hull(x, y).size() < 3) {
            EXPECT_EQ(t.count, 0);
            EXPECT_EQ(messages->take(), " <<<< Warning 102: Points are collinear in triang!\n");
            continue;
        }
        expect_delaunay(x, y, t, static_cast<int>(distinct.size()));
        EXPECT_EQ(messages->take(), "");
    }
}

// The spatial insertion order and the plain one (by X) give the same
// triangles where the triangulation is unique, as it is for random points.
TEST_F(DelaunayTest, SpatialOrderGivesTheTrianglesOfThePlainOrder)
{
    std::mt19937 random(6120);
    std::uniform_real_distribution<double> unit(-1, 1);
    const int n = 3000, nmax = 2 * n + 1;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = unit(random);
        y[static_cast<std::size_t>(i)] = unit(random);
    }
    std::vector<std::array<int, 3>> found[2];
    for (const InsertionOrder order : {InsertionOrder::Spatial, InsertionOrder::ByX}) {
        std::vector<int> i1(nmax), i2(nmax), i3(nmax);
        int ntri = 0;
        ASSERT_EQ(qqdlau(x.data(), y.data(), n, i1.data(), i2.data(), i3.data(), nmax, ntri, order),
                  DelaunayStatus::Ok);
        std::vector<std::array<int, 3>> &triangles = found[order == InsertionOrder::ByX];
        for (int k = 0; k < ntri; ++k) {
            // Each triangle from its lowest corner on, keeping its turn.
            std::array<int, 3> t{i1[k], i2[k], i3[k]};
            std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
            triangles.push_back(t);
        }
        std::sort(triangles.begin(), triangles.end());
    }
    EXPECT_EQ(found[0].size(), static_cast<std::size_t>(2 * n - 2 - convex_hull(x, y).size()));
    EXPECT_TRUE(found[0] == found[1]);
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
    // Of equal points, the triangles use the highest number, whichever
    // comes first.
    struct Equal {
        std::vector<double> x, y;
        int used, unused;
    } equal[] = {{{0, 1, 0, 1}, {0, 0, 1, 0}, 4, 2}, {{1, 0, 1, 0}, {0, 1, 0, 0}, 3, 1}};
    for (const Equal &e : equal) {
        t = triangulate_points(e.x, e.y);
        ASSERT_EQ(t.count, 1);
        const int corners[] = {t.i1[0], t.i2[0], t.i3[0]};
        EXPECT_NE(std::find(corners, corners + 3, e.used), corners + 3);
        EXPECT_EQ(std::find(corners, corners + 3, e.unused), corners + 3);
    }
    EXPECT_EQ(messages->take(), "");
}

// Each triangle from its lowest corner on, keeping its turn, in order.
std::vector<std::array<int, 3>> sorted_triangles(const Triangulation &t,
                                                 const std::vector<int> &number)
{
    std::vector<std::array<int, 3>> triangles;
    for (int k = 0; k < t.count; ++k) {
        std::array<int, 3> c{number[t.i1[k] - 1], number[t.i2[k] - 1], number[t.i3[k] - 1]};
        std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
        triangles.push_back(c);
    }
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

// Of two points closer than a 1e-10 part of the extent, the one later in X
// order is left out, whatever order the points are inserted in: a copy
// moved to a smaller X replaces its point, one moved to a larger X is left
// out, and one at the same X replaces it by its higher number. The
// triangles are those of the points kept, under the caller's numbers.
TEST_F(DelaunayTest, OfTwoPointsThatAreOneTheLaterInXOrderIsLeftOut)
{
    open_plot();
    std::mt19937 random(4101);
    std::uniform_real_distribution<double> unit(0, 1);
    const int n = 400;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = unit(random);
        y[static_cast<std::size_t>(i)] = unit(random);
    }
    const struct Copy {
        double dx, dy;
        bool replaces;
    } copies[] = {{-3e-11, 2e-11, true}, {3e-11, -2e-11, false}, {0, 4e-11, true}};
    std::vector<int> used, unused; // 0-based numbers
    for (int k = 0; k < 60; ++k) {
        const Copy &c = copies[k % 3];
        const std::size_t point = static_cast<std::size_t>(5 * k);
        x.push_back(x[point] + c.dx);
        y.push_back(y[point] + c.dy);
        const int copy = static_cast<int>(x.size()) - 1, original = static_cast<int>(point);
        used.push_back(c.replaces ? copy : original);
        unused.push_back(c.replaces ? original : copy);
    }
    const Triangulation t = triangulate_points(x, y);
    EXPECT_EQ(messages->take(), "");
    std::vector<bool> corner(x.size());
    for (const std::vector<int> *list : {&t.i1, &t.i2, &t.i3})
        for (int k = 0; k < t.count; ++k) corner[static_cast<std::size_t>((*list)[k] - 1)] = true;
    for (std::size_t k = 0; k < used.size(); ++k) {
        SCOPED_TRACE("pair " + std::to_string(k));
        EXPECT_TRUE(corner[static_cast<std::size_t>(used[k])]);
        EXPECT_FALSE(corner[static_cast<std::size_t>(unused[k])]);
    }

    std::vector<int> kept;
    for (int i = 0; i < static_cast<int>(x.size()); ++i)
        if (std::find(unused.begin(), unused.end(), i) == unused.end()) kept.push_back(i);
    std::vector<double> kx, ky;
    for (const int i : kept) {
        kx.push_back(x[static_cast<std::size_t>(i)]);
        ky.push_back(y[static_cast<std::size_t>(i)]);
    }
    std::vector<int> same(x.size());
    for (std::size_t i = 0; i < same.size(); ++i) same[i] = static_cast<int>(i);
    EXPECT_TRUE(sorted_triangles(t, same) == sorted_triangles(triangulate_points(kx, ky), kept));
}

// A chain of points, each one with the point before it in X order but the
// last not with the first: a point is compared with the points kept before
// it only, so the last, 1.2e-10 from the first, is a corner and only the
// middle one is left out.
TEST_F(DelaunayTest, APointLeftOutLeavesOutNoOther)
{
    open_plot();
    std::vector<double> x{0, 1, 0, 1, 0.5}, y{0, 0, 1, 1, 0.4};
    for (const double dx : {6e-11, 12e-11}) {
        x.push_back(0.5 + dx);
        y.push_back(0.4);
    }
    const Triangulation t = triangulate_points(x, y);
    EXPECT_EQ(messages->take(), "");
    std::vector<bool> corner(x.size());
    for (const std::vector<int> *list : {&t.i1, &t.i2, &t.i3})
        for (int k = 0; k < t.count; ++k) corner[static_cast<std::size_t>((*list)[k] - 1)] = true;
    EXPECT_TRUE(corner[4]);
    EXPECT_FALSE(corner[5]);
    EXPECT_TRUE(corner[6]);
    EXPECT_EQ(t.count, 6);
}

// Grids of measured data whose X and Y are in units far apart: each axis
// has its own duplicate distance, so every node is kept (a copy moved by
// half of it on both axes is left out) and the triangles halve the cells,
// Delaunay in the grid's own steps as in the coordinates given.
TEST_F(DelaunayTest, GridsOfUnlikeAxesKeepEveryPoint)
{
    open_plot();
    struct Grid {
        const char *what;
        int nx, ny;
        double (*x)(int), (*y)(int);
    } const grids[] = {
        {"10 frequencies by 21 settings", 10, 21, [](int i) { return 1e9 + 1e8 * i; },
         [](int j) { return 0.05 * j; }},
        {"21 settings by 10 frequencies", 21, 10, [](int i) { return 0.05 * i; },
         [](int j) { return 1e9 + 1e8 * j; }},
        {"settings closer near 0", 10, 21, [](int i) { return 1e7 * i; },
         [](int j) { return 0.001 * j * j; }},
        {"extents 1e18 apart", 8, 6, [](int i) { return 1e12 * i; },
         [](int j) { return 1e-5 + 1e-6 * j; }},
    };
    for (const Grid &g : grids) {
        SCOPED_TRACE(g.what);
        std::vector<double> x, y, steps_x, steps_y;
        for (int i = 0; i < g.nx; ++i)
            for (int j = 0; j < g.ny; ++j) {
                x.push_back(g.x(i));
                y.push_back(g.y(j));
                steps_x.push_back(i);
                steps_y.push_back(j);
            }
        const std::size_t copied = static_cast<std::size_t>(g.ny + 1);
        x.push_back(x[copied] + 0.5e-10 * (g.x(g.nx - 1) - g.x(0)));
        y.push_back(y[copied] + 0.5e-10 * (g.y(g.ny - 1) - g.y(0)));
        steps_x.push_back(steps_x[copied]);
        steps_y.push_back(steps_y[copied]);
        const Triangulation t = triangulate_points(x, y);
        EXPECT_EQ(messages->take(), "");
        EXPECT_EQ(t.count, 2 * (g.nx - 1) * (g.ny - 1));
        expect_delaunay(steps_x, steps_y, t, g.nx * g.ny);
        std::vector<bool> corner(x.size());
        for (const std::vector<int> *list : {&t.i1, &t.i2, &t.i3})
            for (int k = 0; k < t.count; ++k)
                corner[static_cast<std::size_t>((*list)[k] - 1)] = true;
        EXPECT_EQ(std::count(corner.begin(), corner.end(), true), g.nx * g.ny);
        EXPECT_FALSE(corner.back());
    }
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
