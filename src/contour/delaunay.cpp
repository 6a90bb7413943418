// The Delaunay triangulation of scattered points (triang). Points are
// inserted in order of increasing X: the triangles whose circumcircle holds
// the new point are removed, and the edges around the hole they leave are
// joined to the point. Each edge of the hull has a triangle outside it, to a
// vertex at infinity, whose "circle" is the half-plane beyond the edge; so
// the hull is always triangulated completely, with no far-away corners of
// an enclosing triangle to spoil the precision of the circles. A triangle
// whose circle lies wholly left of the current point can never change again
// and is no longer tested. The triangles still tested are kept by the
// horizontal bands of the page that their circles cover, so that a point is
// tested only against the circles of its own band (and the few too big for
// that, and those outside the hull).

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
// A circle covering more bands than this is kept in the list of big ones.
constexpr int kBigCircleBands = 16;

enum class TriangleState : unsigned char { Free, Open, Final };

struct DelaunayTriangle {
    int a, b, c;            // indices into the work copy
    double cx, cy, radius2; // circumcircle
    int generation = 0;     // counts the uses of the slot
    TriangleState state = TriangleState::Free;
};

// A triangle as a band lists it; stale once its slot is used again.
struct TriangleRef {
    int id, generation;
};

struct DelaunayWork {
    std::vector<double> x, y; // n points scaled to their extent
    std::vector<int> order;   // point indices by increasing X
    std::vector<DelaunayTriangle> triangles;
    std::vector<int> freeSlots;
    std::size_t kept = 0; // triangles open or final
    std::vector<std::vector<TriangleRef>> bands;
    std::vector<TriangleRef> big;
    double bandBottom = 0, bandHeight = 1;
    int outside = 0; // the vertex at infinity of the triangles outside the hull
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

// Copies the points scaled to an extent of 1 round their centre, divides
// their Y range into bands and sorts the point numbers by X (equal X:
// higher number first).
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
    // About one band per square root of the points: a band holds a few
    // circles of the sweep's front.
    w.bands.resize(static_cast<std::size_t>(std::max(1.0, std::sqrt(static_cast<double>(n)))));
    w.bandBottom = (*ylo - cy) / extent;
    w.bandHeight = std::max((*yhi - *ylo) / extent, 1e-300) / static_cast<double>(w.bands.size());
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

int band_of(const DelaunayWork &w, double y)
{
    const double b = std::floor((y - w.bandBottom) / w.bandHeight);
    const double last = static_cast<double>(w.bands.size() - 1);
    return static_cast<int>(std::clamp(b, 0.0, last));
}

// Stores a triangle (its circle already set) and lists it in the bands its
// circle covers.
void add_triangle(DelaunayWork &w, DelaunayTriangle t)
{
    int id = static_cast<int>(w.triangles.size());
    if (!w.freeSlots.empty()) {
        id = w.freeSlots.back();
        w.freeSlots.pop_back();
        t.generation = w.triangles[static_cast<std::size_t>(id)].generation + 1;
        w.triangles[static_cast<std::size_t>(id)] = t;
    } else {
        w.triangles.push_back(t);
    }
    ++w.kept;
    const TriangleRef ref{id, t.generation};
    if (t.c == w.outside) {
        w.big.push_back(ref);
        return;
    }
    const double r = std::sqrt(t.radius2);
    const int lo = band_of(w, t.cy - r), hi = band_of(w, t.cy + r);
    if (hi - lo > kBigCircleBands) {
        w.big.push_back(ref);
        return;
    }
    for (int b = lo; b <= hi; ++b) w.bands[static_cast<std::size_t>(b)].push_back(ref);
}

// The "circle" of a triangle outside the hull, over the hull edge a-b with
// the hull on its right: the open half-plane left of a-b, and the edge
// itself between its ends.
bool beyond_hull_edge(const DelaunayWork &w, int a, int b, int p)
{
    const double ex = w.x[b] - w.x[a], ey = w.y[b] - w.y[a];
    const double qx = w.x[p] - w.x[a], qy = w.y[p] - w.y[a];
    const double side = ex * qy - ey * qx;
    const double scale = std::max(ex * ex + ey * ey, qx * qx + qy * qy);
    if (side > kFlatTriangle * scale) return true;
    if (side < -kFlatTriangle * scale) return false;
    const double along = ex * qx + ey * qy;
    return along > 0 && along < ex * ex + ey * ey;
}

// Tests point p against the circles of one list, which drops the triangles
// it removes, the final ones and those no longer there.
DelaunayStatus test_circles(DelaunayWork &w, std::vector<TriangleRef> &list, int p)
{
    const double px = w.x[p], py = w.y[p];
    std::size_t keep = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TriangleRef ref = list[i];
        DelaunayTriangle &t = w.triangles[static_cast<std::size_t>(ref.id)];
        if (t.generation != ref.generation || t.state != TriangleState::Open) continue;
        bool inside = false;
        if (t.c == w.outside) {
            inside = beyond_hull_edge(w, t.a, t.b, p);
        } else {
            const double dx = px - t.cx, dy = py - t.cy;
            if (t.cx < px && dx * dx > t.radius2) {
                t.state = TriangleState::Final;
                continue;
            }
            inside = t.radius2 - (dx * dx + dy * dy) > kCircleTie;
        }
        if (inside) {
            if (w.edges.size() + 3 > w.edgeLimit) return DelaunayStatus::EdgesFull;
            w.edges.insert(w.edges.end(), {{t.a, t.b}, {t.b, t.c}, {t.c, t.a}});
            t.state = TriangleState::Free;
            w.freeSlots.push_back(ref.id);
            --w.kept;
            continue;
        }
        list[keep++] = ref;
    }
    list.resize(keep);
    return DelaunayStatus::Ok;
}

// Removes the triangles whose circle holds point p, keeping their edges.
DelaunayStatus open_cavity(DelaunayWork &w, int p)
{
    w.edges.clear();
    const DelaunayStatus status =
        test_circles(w, w.bands[static_cast<std::size_t>(band_of(w, w.y[p]))], p);
    return status != DelaunayStatus::Ok ? status : test_circles(w, w.big, p);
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
        if (w.kept >= static_cast<std::size_t>(nmax)) return DelaunayStatus::TrianglesFull;
        DelaunayTriangle t{a, b, p, 0, 0, 0, 0, TriangleState::Open};
        if (a == w.outside) {
            t = {b, p, a, 0, 0, 0, 0, TriangleState::Open};
        } else if (b == w.outside) {
            t = {p, a, b, 0, 0, 0, 0, TriangleState::Open};
        } else if (!set_circumcircle(w, t)) {
            return DelaunayStatus::Collinear;
        }
        add_triangle(w, t);
    }
    return DelaunayStatus::Ok;
}

// The first triangles: the points up to the first that does not lie on the
// line of those before it, as a fan from that point, with a triangle
// outside each edge of their hull. Returns the position in X order to go on
// from, or 0 when all points lie on one line.
std::size_t start_triangulation(DelaunayWork &w)
{
    std::vector<int> line;
    std::size_t k = 0;
    for (; k < w.order.size(); ++k) {
        if (is_duplicate(w, k)) continue;
        const int p = w.order[k];
        if (line.size() >= 2) {
            const int a = line[0], b = line[1];
            const double ex = w.x[b] - w.x[a], ey = w.y[b] - w.y[a];
            const double qx = w.x[p] - w.x[a], qy = w.y[p] - w.y[a];
            const double scale = std::max(ex * ex + ey * ey, qx * qx + qy * qy);
            if (std::fabs(ex * qy - ey * qx) > kFlatTriangle * scale) break;
        }
        line.push_back(p);
    }
    if (k == w.order.size()) return 0;
    const int q = w.order[k];
    std::sort(line.begin(), line.end(), [&](int a, int b) {
        return w.x[a] < w.x[b] || (w.x[a] == w.x[b] && w.y[a] < w.y[b]);
    });
    const int a = line[0], b = line[1];
    const bool left = (w.x[b] - w.x[a]) * (w.y[q] - w.y[a]) - (w.y[b] - w.y[a]) * (w.x[q] - w.x[a]) > 0;
    if (!left) std::reverse(line.begin(), line.end());
    // The hull runs along the line, then to q and back: counter-clockwise.
    const int out = w.outside;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        DelaunayTriangle t{line[i], line[i + 1], q, 0, 0, 0, 0, TriangleState::Open};
        set_circumcircle(w, t);
        add_triangle(w, t);
        add_triangle(w, {line[i + 1], line[i], out, 0, 0, 0, 0, TriangleState::Open});
    }
    add_triangle(w, {q, line.back(), out, 0, 0, 0, 0, TriangleState::Open});
    add_triangle(w, {line.front(), q, out, 0, 0, 0, 0, TriangleState::Open});
    return k + 1;
}

DelaunayStatus triangulate(DelaunayWork &w, int n, int nmax)
{
    w.outside = n;
    const std::size_t start = start_triangulation(w);
    if (start == 0) return DelaunayStatus::Collinear;
    for (std::size_t k = start; k < w.order.size(); ++k) {
        if (is_duplicate(w, k)) continue;
        const int p = w.order[k];
        DelaunayStatus status = open_cavity(w, p);
        if (status == DelaunayStatus::Ok) status = close_cavity(w, p, nmax);
        if (status != DelaunayStatus::Ok) return status;
    }
    return DelaunayStatus::Ok;
}

// The triangles inside the hull, as 1-based point numbers.
int deliver(const DelaunayWork &w, int n, int *i1, int *i2, int *i3)
{
    int count = 0;
    for (const DelaunayTriangle &t : w.triangles) {
        if (t.state == TriangleState::Free || t.a >= n || t.b >= n || t.c >= n) continue;
        i1[count] = t.a + 1;
        i2[count] = t.b + 1;
        i3[count] = t.c + 1;
        ++count;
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
        w.x.resize(static_cast<std::size_t>(n));
        w.y.resize(static_cast<std::size_t>(n));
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
