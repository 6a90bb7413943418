// The Delaunay triangulation of scattered points (triang). Points are
// inserted in order of increasing X into a triangulation that starts as one
// enclosing triangle: the triangles whose circumcircle holds the new point
// are removed, and the edges around the hole they leave are joined to the
// point. A triangle whose circle lies wholly left of the current point can
// never change again and leaves the working list, so each point is tested
// only against the triangles near the sweep line.

#include "contour/delaunay.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <utility>
#include <vector>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Tolerances in units of the points' extent (the work copy spans 1).
constexpr double kDuplicateDistance = 1e-10;
constexpr double kCircleTie = 1e-12; // a point this close to a circle is not inside
// sine of the smallest corner angle a triangle may have before it counts as flat
constexpr double kFlatTriangle = 1e-10;
// The enclosing triangle's size in extents: far enough that no triangle to
// one of its corners cuts off a point of the convex hull.
constexpr double kEnclosingSize = 3000;

struct DelaunayTriangle {
    int a, b, c;           // indices into the work copy
    double cx, cy, radius2; // circumcircle
};

struct DelaunayWork {
    std::vector<double> x, y; // n points scaled to their extent, then the 3 enclosing corners
    std::vector<int> order;   // point indices by increasing X
    std::vector<DelaunayTriangle> active, complete;
    std::vector<std::pair<int, int>> edges;
    std::size_t edgeLimit = 0;
};

// The circle through the triangle's corners; false when the triangle is flat.
bool set_circumcircle(const DelaunayWork &w, DelaunayTriangle &t)
{
    const double ax = w.x[t.a], ay = w.y[t.a];
    const double f = w.x[t.b] - ax, j = w.y[t.b] - ay;
    const double k = w.x[t.c] - ax, h = w.y[t.c] - ay;
    const double det = f * h - j * k;
    const double ab2 = f * f + j * j, ac2 = k * k + h * h;
    if (!(std::fabs(det) > kFlatTriangle * std::max(ab2, ac2))) return false;
    const double dx = 0.5 / det * (h * ab2 - j * ac2);
    const double dy = 0.5 / det * (f * ac2 - k * ab2);
    t.cx = ax + dx;
    t.cy = ay + dy;
    t.radius2 = dx * dx + dy * dy;
    return true;
}

// Copies the points scaled to an extent of 1 round their centre, adds the
// enclosing corners and sorts the point numbers by X (equal X: higher
// number first).
void prepare_points(const double *x, const double *y, int n, DelaunayWork &w)
{
    const auto [xlo, xhi] = std::minmax_element(x, x + n);
    const auto [ylo, yhi] = std::minmax_element(y, y + n);
    double extent = std::max(*xhi - *xlo, *yhi - *ylo);
    if (!(extent > 0)) extent = 1;
    const double cx = 0.5 * (*xlo + *xhi), cy = 0.5 * (*ylo + *yhi);
    for (int i = 0; i < n; ++i) {
        w.x[i] = (x[i] - cx) / extent;
        w.y[i] = (y[i] - cy) / extent;
    }
    const double m = kEnclosingSize, s = 0.8659999966621399;
    const double cornerX[3] = {-s * m, s * m, 0}, cornerY[3] = {-0.5 * m, -0.5 * m, m};
    for (int k = 0; k < 3; ++k) {
        w.x[n + k] = cornerX[k];
        w.y[n + k] = cornerY[k];
    }
    std::iota(w.order.begin(), w.order.end(), 0);
    std::sort(w.order.begin(), w.order.end(), [&](int a, int b) {
        return w.x[a] < w.x[b] || (w.x[a] == w.x[b] && a > b);
    });
}

// True when a point before position k in X order lies on the point there.
bool is_duplicate(const DelaunayWork &w, std::size_t k)
{
    const int p = w.order[k];
    for (std::size_t i = k; i-- > 0;) {
        const int q = w.order[i];
        if (!(w.x[p] - w.x[q] < kDuplicateDistance)) return false;
        if (std::fabs(w.y[p] - w.y[q]) < kDuplicateDistance) return true;
    }
    return false;
}

template <class T> void remove_at(std::vector<T> &v, std::size_t i)
{
    v[i] = v.back();
    v.pop_back();
}

// Removes the working triangles whose circle holds point p, keeping the
// edges of each; retires those whose circle lies left of p.
DelaunayStatus open_cavity(DelaunayWork &w, int p)
{
    const double px = w.x[p], py = w.y[p];
    w.edges.clear();
    for (std::size_t i = 0; i < w.active.size();) {
        const DelaunayTriangle &t = w.active[i];
        const double dx = px - t.cx, dy = py - t.cy;
        if (t.cx < px && dx * dx > t.radius2) {
            w.complete.push_back(t);
            remove_at(w.active, i);
            continue;
        }
        if (t.radius2 - (dx * dx + dy * dy) > kCircleTie) {
            if (w.edges.size() + 3 > w.edgeLimit) return DelaunayStatus::EdgesFull;
            w.edges.insert(w.edges.end(), {{t.a, t.b}, {t.b, t.c}, {t.c, t.a}});
            remove_at(w.active, i);
            continue;
        }
        ++i;
    }
    return DelaunayStatus::Ok;
}

// Joins the edges of the cavity's border to p; an edge two removed
// triangles shared lies inside the cavity and goes.
DelaunayStatus close_cavity(DelaunayWork &w, int p, int nmax)
{
    std::vector<std::pair<int, int>> &e = w.edges;
    for (std::size_t i = 0; i < e.size(); ++i) {
        for (std::size_t j = i + 1; j < e.size(); ++j) {
            if (e[j].first != e[i].second || e[j].second != e[i].first) continue;
            e[j] = {-1, -1};
            e[i] = {-1, -1};
            break;
        }
    }
    for (const auto &[a, b] : e) {
        if (a < 0) continue;
        if (w.active.size() + w.complete.size() >= static_cast<std::size_t>(nmax))
            return DelaunayStatus::TrianglesFull;
        DelaunayTriangle t{a, b, p, 0, 0, 0};
        if (!set_circumcircle(w, t)) return DelaunayStatus::Collinear;
        w.active.push_back(t);
    }
    return DelaunayStatus::Ok;
}

DelaunayStatus triangulate(DelaunayWork &w, int n, int nmax)
{
    DelaunayTriangle first{n, n + 1, n + 2, 0, 0, 0};
    set_circumcircle(w, first);
    w.active.push_back(first);
    for (std::size_t k = 0; k < w.order.size(); ++k) {
        if (is_duplicate(w, k)) continue;
        const int p = w.order[k];
        DelaunayStatus status = open_cavity(w, p);
        if (status == DelaunayStatus::Ok) status = close_cavity(w, p, nmax);
        if (status != DelaunayStatus::Ok) return status;
    }
    return DelaunayStatus::Ok;
}

// The triangles without an enclosing corner, as 1-based point numbers.
int deliver(const DelaunayWork &w, int n, int *i1, int *i2, int *i3)
{
    int count = 0;
    for (const std::vector<DelaunayTriangle> *list : {&w.complete, &w.active}) {
        for (const DelaunayTriangle &t : *list) {
            if (t.a >= n || t.b >= n || t.c >= n) continue;
            i1[count] = t.a + 1;
            i2[count] = t.b + 1;
            i3[count] = t.c + 1;
            ++count;
        }
    }
    return count;
}

} // namespace

DelaunayStatus qqdlau(const double *x, const double *y, int n, int *i1, int *i2, int *i3,
                      int nmax, int &ntri)
{
    ntri = 0;
    if (nmax < 2LL * n + 1) return DelaunayStatus::TableTooSmall;
    DelaunayWork w;
    try {
        w.x.resize(static_cast<std::size_t>(n) + 3);
        w.y.resize(static_cast<std::size_t>(n) + 3);
        w.order.resize(static_cast<std::size_t>(n));
        w.edgeLimit = static_cast<std::size_t>(std::max(n, 100));
        w.edges.reserve(w.edgeLimit);
        prepare_points(x, y, n, w);
        const DelaunayStatus status = triangulate(w, n, nmax);
        if (status != DelaunayStatus::Ok) return status;
    } catch (const std::bad_alloc &) {
        return DelaunayStatus::NoMemory;
    }
    ntri = deliver(w, n, i1, i2, i3);
    // Points that span no triangle (all on one line, or fewer than three
    // apart) are reported, not passed off as an empty triangulation.
    return ntri == 0 ? DelaunayStatus::Collinear : DelaunayStatus::Ok;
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
