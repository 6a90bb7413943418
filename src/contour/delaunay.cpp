// The Delaunay triangulation of scattered points (triang). Each point is
// inserted by Bowyer-Watson: the triangles whose circumcircle holds it
// strictly are removed, and the border of the hole they leave is joined to
// it. Triangles know their three neighbours, so the first triangle of the
// hole is found by walking from the triangle made last towards the point,
// and the rest by searching outwards from it. Each edge of the hull has a
// triangle outside it, to a vertex at infinity, whose "circle" is the open
// half-plane beyond the edge together with the open edge itself; so a
// point outside the hull is inserted like any other and the plane is
// always covered. The orientation and in-circle tests are exact, which is
// what keeps the hole of each point a star around it even where points lie
// on a lattice, a line or a circle. Points that lie on one another are
// sorted out before: of two, the one first in X order is kept. The tests
// see the points as given, scaled by one power of two (which changes no
// sign): the triangles are Delaunay in the caller's coordinates however
// unlike the extents of X and Y, and only the duplicate distance is taken
// per axis.

#include "contour/delaunay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory_resource>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "contour/exact_predicates.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Points closer than this part of the points' extent in X, and this part of
// their extent in Y, are one: each axis by its own extent, so that X and Y
// in units far apart (a frequency against a setting) keep their points.
constexpr double kDuplicateDistance = 1e-10;
constexpr int kNoTriangle = -1;

// Corners counter-clockwise; neighbour[i] lies across the edge opposite
// corner i, from corner i + 1 to corner i + 2. The hole search marks a
// triangle 2 * pass + 1 when its circle holds the point of that pass,
// 2 * pass when it has been tested and does not.
struct MeshTriangle {
    int corner[3];
    int neighbour[3];
    std::uint32_t mark;
};

// An edge of the hole's border, counter-clockwise round the hole, with the
// triangle outside it and that triangle's side facing the hole.
struct BorderEdge {
    int from, to;
    int outside, outsideSide;
};

struct DelaunayMesh {
    std::vector<double> x, y;  // points in insertion order, scaled by a power of two
    std::vector<int> label;    // the caller's number (0-based) of each point
    int infinity = 0;          // the vertex at infinity: the number of points
    std::size_t edgeLimit = 0; // most edges of one hole's border: max(n, 100)
    std::vector<MeshTriangle> triangles;
    std::uint32_t pass = 0; // counts the points inserted, for the marks
    std::vector<int> pending, hole;
    std::vector<BorderEdge> border;
    std::vector<int> fan; // per vertex: the new triangle whose border edge starts there
    int last = 0;         // the triangle made last, where the next walk starts
    std::uint32_t random = 2463534242u;
};

int next_corner(int i)
{
    return i == 2 ? 0 : i + 1;
}

int previous_corner(int i)
{
    return i == 0 ? 2 : i - 1;
}

// The corner of the vertex at infinity, or -1 for a triangle of the hull.
int infinite_corner(const DelaunayMesh &m, int t)
{
    const MeshTriangle &tri = m.triangles[static_cast<std::size_t>(t)];
    for (int i = 0; i < 3; ++i)
        if (tri.corner[i] == m.infinity) return i;
    return -1;
}

double orient(const DelaunayMesh &m, int a, int b, int p)
{
    const auto i = [](int v) { return static_cast<std::size_t>(v); };
    return orientation(m.x[i(a)], m.y[i(a)], m.x[i(b)], m.y[i(b)], m.x[i(p)], m.y[i(p)]);
}

// True when p lies strictly between a and b on their line.
bool between_on_line(const DelaunayMesh &m, int a, int b, int p)
{
    const auto i = [](int v) { return static_cast<std::size_t>(v); };
    const std::vector<double> &axis = m.x[i(a)] != m.x[i(b)] ? m.x : m.y;
    const double lo = std::min(axis[i(a)], axis[i(b)]), hi = std::max(axis[i(a)], axis[i(b)]);
    return lo < axis[i(p)] && axis[i(p)] < hi;
}

// True when triangle t's circle holds p strictly. Outside the hull the
// circle is the open half-plane beyond the hull edge and the open edge: a
// point on the edge lies strictly inside the circle of the triangle within.
bool in_conflict(const DelaunayMesh &m, int t, int p)
{
    const MeshTriangle &tri = m.triangles[static_cast<std::size_t>(t)];
    const int far = infinite_corner(m, t);
    if (far >= 0) {
        const int a = tri.corner[next_corner(far)], b = tri.corner[previous_corner(far)];
        const double side = orient(m, a, b, p);
        return side > 0 || (side == 0 && between_on_line(m, a, b, p));
    }
    const auto i = [](int v) { return static_cast<std::size_t>(v); };
    const int a = tri.corner[0], b = tri.corner[1], c = tri.corner[2];
    return in_circle(m.x[i(a)], m.y[i(a)], m.x[i(b)], m.y[i(b)], m.x[i(c)], m.y[i(c)], m.x[i(p)],
                     m.y[i(p)]) > 0;
}

std::uint32_t next_random(DelaunayMesh &m)
{
    m.random ^= m.random << 13;
    m.random ^= m.random >> 17;
    m.random ^= m.random << 5;
    return m.random;
}

// True when triangle t of the hull holds p in its closure.
bool holds_point(const DelaunayMesh &m, int t, int p)
{
    const MeshTriangle &tri = m.triangles[static_cast<std::size_t>(t)];
    for (int side = 0; side < 3; ++side)
        if (orient(m, tri.corner[next_corner(side)], tri.corner[previous_corner(side)], p) < 0)
            return false;
    return true;
}

// The triangle a walk should have found, by trying them all, or none.
int search_all_triangles(const DelaunayMesh &m, int p)
{
    for (std::size_t t = 0; t < m.triangles.size(); ++t) {
        const int id = static_cast<int>(t);
        if (infinite_corner(m, id) >= 0 ? in_conflict(m, id, p) : holds_point(m, id, p)) return id;
    }
    return kNoTriangle;
}

// A triangle whose circle holds p: the triangle of the hull whose closure
// holds it, or the outside triangle beyond the hull edge it lies past. The
// walk crosses an edge that has p strictly on its far side, tried from a
// random side first, which ends on every triangulation. Only coordinates
// so far apart in size that the tests' products underflow could make it
// go round in circles: after as many steps as there are triangles, every
// triangle is tried instead (none: kNoTriangle).
int locate(DelaunayMesh &m, int p)
{
    int t = m.last;
    const int far = infinite_corner(m, t);
    if (far >= 0) {
        if (in_conflict(m, t, p)) return t;
        t = m.triangles[static_cast<std::size_t>(t)].neighbour[far];
    }
    int from = kNoTriangle;
    for (std::size_t steps = 0; steps <= m.triangles.size(); ++steps) {
        const MeshTriangle &tri = m.triangles[static_cast<std::size_t>(t)];
        const int first = static_cast<int>(next_random(m) % 3);
        int to = kNoTriangle;
        for (int k = 0; k < 3 && to == kNoTriangle; ++k) {
            const int side = (first + k) % 3;
            if (tri.neighbour[side] == from) continue;
            if (orient(m, tri.corner[next_corner(side)], tri.corner[previous_corner(side)], p) < 0)
                to = tri.neighbour[side];
        }
        if (to == kNoTriangle) return t;
        if (infinite_corner(m, to) >= 0) return to;
        from = t;
        t = to;
    }
    return search_all_triangles(m, p);
}

// The side of triangle t that faces triangle u.
int side_facing(const DelaunayMesh &m, int t, int u)
{
    const MeshTriangle &tri = m.triangles[static_cast<std::size_t>(t)];
    return tri.neighbour[0] == u ? 0 : tri.neighbour[1] == u ? 1 : 2;
}

// Collects the triangles whose circle holds p, searching outwards from
// start (one of them), and the edges of their union's border.
void dig_hole(DelaunayMesh &m, int start, int p)
{
    const std::uint32_t inside = 2 * m.pass + 1, tested = 2 * m.pass;
    m.hole.clear();
    m.border.clear();
    m.triangles[static_cast<std::size_t>(start)].mark = inside;
    m.pending.assign(1, start);
    while (!m.pending.empty()) {
        const int t = m.pending.back();
        m.pending.pop_back();
        m.hole.push_back(t);
        for (int side = 0; side < 3; ++side) {
            const MeshTriangle &tri = m.triangles[static_cast<std::size_t>(t)];
            const int u = tri.neighbour[side];
            std::uint32_t &mark = m.triangles[static_cast<std::size_t>(u)].mark;
            if (mark != inside && mark != tested) {
                mark = in_conflict(m, u, p) ? inside : tested;
                if (mark == inside) m.pending.push_back(u);
            }
            if (mark == tested)
                m.border.push_back({tri.corner[next_corner(side)],
                                    tri.corner[previous_corner(side)], u, side_facing(m, u, t)});
        }
    }
}

// Replaces the hole's triangles by a fan of triangles from p to its border
// edges. The border has two edges more than the hole has triangles.
void fill_hole(DelaunayMesh &m, int p)
{
    for (std::size_t e = 0; e < m.border.size(); ++e) {
        int slot = static_cast<int>(m.triangles.size());
        if (e < m.hole.size()) {
            slot = m.hole[e];
        } else {
            m.triangles.emplace_back();
        }
        const BorderEdge &b = m.border[e];
        m.triangles[static_cast<std::size_t>(slot)] = {
            {b.from, b.to, p}, {kNoTriangle, kNoTriangle, b.outside}, 0};
        m.triangles[static_cast<std::size_t>(b.outside)].neighbour[b.outsideSide] = slot;
        m.fan[static_cast<std::size_t>(b.from)] = slot;
    }
    // Triangle (from, to, p) meets the new triangle starting at "to" across
    // its edge from "to" to p.
    for (const BorderEdge &b : m.border) {
        const int t = m.fan[static_cast<std::size_t>(b.from)];
        const int u = m.fan[static_cast<std::size_t>(b.to)];
        m.triangles[static_cast<std::size_t>(t)].neighbour[0] = u;
        m.triangles[static_cast<std::size_t>(u)].neighbour[1] = t;
    }
    m.last = m.fan[static_cast<std::size_t>(m.border.back().from)];
}

DelaunayStatus insert_point(DelaunayMesh &m, int p)
{
    ++m.pass;
    const int start = locate(m, p);
    if (start == kNoTriangle) return DelaunayStatus::Ok; // a point no test can place is left out
    dig_hole(m, start, p);
    if (m.border.size() > m.edgeLimit) return DelaunayStatus::EdgesFull;
    fill_hole(m, p);
    return DelaunayStatus::Ok;
}

void swap_points(DelaunayMesh &m, int a, int b)
{
    const std::size_t ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
    std::swap(m.x[ia], m.x[ib]);
    std::swap(m.y[ia], m.y[ib]);
    std::swap(m.label[ia], m.label[ib]);
}

// Sets the neighbours of the first four triangles from their shared edges.
void link_first_triangles(DelaunayMesh &m)
{
    for (MeshTriangle &t : m.triangles)
        for (int i = 0; i < 3; ++i) {
            const int a = t.corner[next_corner(i)], b = t.corner[previous_corner(i)];
            for (std::size_t u = 0; u < m.triangles.size(); ++u)
                for (int j = 0; j < 3; ++j) {
                    const MeshTriangle &s = m.triangles[u];
                    if (s.corner[next_corner(j)] == b && s.corner[previous_corner(j)] == a)
                        t.neighbour[i] = static_cast<int>(u);
                }
        }
}

// The first triangle, from the first two points and the next one off their
// line, moved to position 2, with a triangle outside each of its edges.
// False when the points span no triangle.
bool start_mesh(DelaunayMesh &m)
{
    const int n = m.infinity;
    if (n < 3) return false;
    int third = 2;
    while (third < n && orient(m, 0, 1, third) == 0) ++third;
    if (third >= n) return false;
    swap_points(m, 2, third);
    const int a = 0, b = orient(m, 0, 1, 2) > 0 ? 1 : 2, c = 3 - b, far = m.infinity;
    m.triangles = {
        {{a, b, c}, {}, 0}, {{c, b, far}, {}, 0}, {{a, c, far}, {}, 0}, {{b, a, far}, {}, 0}};
    link_first_triangles(m);
    m.last = 0;
    return true;
}

// The duplicate distances of the two axes.
struct DuplicateDistance {
    double x, y;
};

// True when coordinates d apart (d >= 0) are close: equal, or closer than
// the axis's duplicate distance (0 when all points share that coordinate).
bool close_on_axis(double d, double duplicate)
{
    return d == 0 || d < duplicate;
}

// True when two points dx and dy apart are one: close in X and in Y.
bool are_one(double dx, double dy, const DuplicateDistance &duplicate)
{
    return close_on_axis(std::fabs(dx), duplicate.x) && close_on_axis(std::fabs(dy), duplicate.y);
}

// Leaves out the points of a run of the X order (keys of X and negated
// position) that are one with a point of the run kept before them; a point
// left out leaves out no other, so that no chain of close points takes
// with it points that lie apart from every point kept. A point is compared
// with the kept points whose X is close to its own, found by Y: those lie
// apart in Y, so few of them are near.
void leave_out_points_of_run(const std::vector<double> &x, const std::vector<double> &y,
                             const std::pair<double, int> *run, std::size_t count,
                             const DuplicateDistance &duplicate, std::vector<char> &keep)
{
    const auto i = [](int v) { return static_cast<std::size_t>(v); };
    // The points looked at in Y: wider than the distance, for rounding.
    const double reach = 2 * duplicate.y;
    std::vector<int> kept; // in X order
    std::pmr::unsynchronized_pool_resource nodes;
    std::pmr::set<std::pair<double, int>> nearInX(&nodes); // kept points by Y
    std::size_t oldest = 0;                                // the first kept point still in nearInX
    for (std::size_t k = 0; k < count; ++k) {
        const int p = -run[k].second;
        for (; oldest < kept.size(); ++oldest) {
            const int q = kept[oldest];
            if (close_on_axis(x[i(p)] - x[i(q)], duplicate.x)) break;
            nearInX.erase({y[i(q)], q});
        }
        bool one = false;
        for (auto it = nearInX.lower_bound({y[i(p)] - reach, std::numeric_limits<int>::min()});
             !one && it != nearInX.end() && it->first <= y[i(p)] + reach; ++it)
            one = are_one(x[i(p)] - x[i(it->second)], y[i(p)] - it->first, duplicate);
        if (one) {
            keep[i(p)] = 0;
            continue;
        }
        kept.push_back(p);
        nearInX.insert({y[i(p)], p});
    }
}

// The positions, in increasing order, of the points that are not one with
// a point kept before them in X order (increasing X, equal X by decreasing
// position), so that of two points that are one, the later in X order is
// left out. Only points of one run of the X order, where each X is close to
// the one before, can be one; most runs of scattered points are one point.
std::vector<int> points_apart(const std::vector<double> &x, const std::vector<double> &y,
                              const DuplicateDistance &duplicate)
{
    const std::vector<std::pair<double, int>> keys =
        x_order_keys(x.data(), static_cast<int>(x.size()));
    std::vector<char> keep(x.size(), 1);
    for (std::size_t start = 0, end = 0; start < keys.size(); start = end) {
        end = start + 1;
        while (end < keys.size() &&
               close_on_axis(keys[end].first - keys[end - 1].first, duplicate.x))
            ++end;
        if (end - start > 1)
            leave_out_points_of_run(x, y, &keys[start], end - start, duplicate, keep);
    }
    std::vector<int> kept;
    kept.reserve(x.size());
    for (std::size_t i = 0; i < keep.size(); ++i)
        if (keep[i] != 0) kept.push_back(static_cast<int>(i));
    return kept;
}

// The work copy: the points apart from one another in insertion order,
// scaled by a power of two (exactly) so that the largest coordinate lies
// between 1/2 and 1.
void prepare_points(const double *x, const double *y, int n, InsertionOrder order, DelaunayMesh &m)
{
    double largest = 0;
    for (int i = 0; i < n; ++i) largest = std::max({largest, std::fabs(x[i]), std::fabs(y[i])});
    const int exponent = largest > 0 ? std::ilogb(largest) + 1 : 0;
    // A product with a power of two is exact where ldexp is; only the
    // power of a tiny largest coordinate is beyond a double.
    const double scale = std::ldexp(1.0, -exponent);
    const bool multiply = std::isfinite(scale);
    std::vector<double> sx(x, x + n), sy(y, y + n);
    for (std::size_t i = 0; i < sx.size(); ++i) {
        sx[i] = multiply ? sx[i] * scale : std::ldexp(sx[i], -exponent);
        sy[i] = multiply ? sy[i] * scale : std::ldexp(sy[i], -exponent);
    }
    const auto [xlo, xhi] = std::minmax_element(sx.begin(), sx.end());
    const auto [ylo, yhi] = std::minmax_element(sy.begin(), sy.end());
    const DuplicateDistance duplicate{kDuplicateDistance * (*xhi - *xlo),
                                      kDuplicateDistance * (*yhi - *ylo)};
    const std::vector<int> kept = points_apart(sx, sy, duplicate);
    // Kept positions increase, so the kept points move down in place.
    for (std::size_t k = 0; k < kept.size(); ++k) {
        sx[k] = sx[static_cast<std::size_t>(kept[k])];
        sy[k] = sy[static_cast<std::size_t>(kept[k])];
    }
    const int count = static_cast<int>(kept.size());
    const std::vector<int> inserted = order == InsertionOrder::Spatial
                                          ? spatial_insertion_order(sx.data(), sy.data(), count)
                                          : x_insertion_order(sx.data(), count);
    m.x.reserve(kept.size());
    m.y.reserve(kept.size());
    m.label.reserve(kept.size());
    for (const int from : inserted) {
        const std::size_t f = static_cast<std::size_t>(from);
        m.label.push_back(kept[f]);
        m.x.push_back(sx[f]);
        m.y.push_back(sy[f]);
    }
    m.infinity = count;
    m.edgeLimit = static_cast<std::size_t>(std::max(n, 100));
    m.fan.resize(kept.size() + 1);
    m.triangles.reserve(2 * kept.size() + 2);
}

// The triangles inside the hull, as 1-based point numbers.
DelaunayStatus deliver(const DelaunayMesh &m, int *i1, int *i2, int *i3, int nmax, int &ntri)
{
    int count = 0;
    for (const MeshTriangle &t : m.triangles) {
        if (t.corner[0] == m.infinity || t.corner[1] == m.infinity || t.corner[2] == m.infinity)
            continue;
        if (count == nmax) return DelaunayStatus::TrianglesFull;
        i1[count] = m.label[static_cast<std::size_t>(t.corner[0])] + 1;
        i2[count] = m.label[static_cast<std::size_t>(t.corner[1])] + 1;
        i3[count] = m.label[static_cast<std::size_t>(t.corner[2])] + 1;
        ++count;
    }
    ntri = count;
    return DelaunayStatus::Ok;
}

DelaunayStatus triangulate(const double *x, const double *y, int n, InsertionOrder order,
                           DelaunayMesh &m)
{
    prepare_points(x, y, n, order, m);
    // Points that span no triangle (all on one line, or fewer than three
    // apart) are reported, not passed off as an empty triangulation.
    if (!start_mesh(m)) return DelaunayStatus::Collinear;
    for (int p = 3; p < m.infinity; ++p) {
        const DelaunayStatus status = insert_point(m, p);
        if (status != DelaunayStatus::Ok) return status;
    }
    return DelaunayStatus::Ok;
}

} // namespace

DelaunayStatus qqdlau(const double *x, const double *y, int n, int *i1, int *i2, int *i3, int nmax,
                      int &ntri, InsertionOrder order)
{
    ntri = 0;
    if (n < 1 || nmax < 2LL * n + 1) return DelaunayStatus::TableTooSmall;
    try {
        DelaunayMesh m;
        const DelaunayStatus status = triangulate(x, y, n, order, m);
        if (status != DelaunayStatus::Ok) return status;
        return deliver(m, i1, i2, i3, nmax, ntri);
    } catch (const std::bad_alloc &) {
        return DelaunayStatus::NoMemory;
    }
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int triang(const double *x, const double *y, int n, int *i1, int *i2, int *i3, int nmax)
{
    GlobalRecord *ctx = jqqlev(0, 3, "triang");
    if (ctx == nullptr) return 0;
    if (x == nullptr || y == nullptr || i1 == nullptr || i2 == nullptr || i3 == nullptr || n < 1) {
        warnin(ctx, 2);
        return 0;
    }
    for (int i = 0; i < n; ++i)
        if (check_finite(ctx, x[i]) != 0 || check_finite(ctx, y[i]) != 0) return 0;
    int ntri = 0;
    switch (qqdlau(x, y, n, i1, i2, i3, nmax, ntri)) {
    case DelaunayStatus::Ok: break;
    case DelaunayStatus::TableTooSmall: warnin(ctx, 2); break;
    case DelaunayStatus::NoMemory: warnin(ctx, 53); break;
    case DelaunayStatus::EdgesFull: qqerror(ctx, 121, "Overflow - Too many edges"); break;
    case DelaunayStatus::Collinear: qqerror(ctx, 102, "Points are collinear"); break;
    case DelaunayStatus::TrianglesFull: qqerror(ctx, 121, "Overflow - Too many triangles"); break;
    }
    return ntri;
}

} // extern "C"
