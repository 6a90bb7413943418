// Stream lines of a 2D field given at the points of a triangulation: the
// field is interpolated linearly inside each triangle, lines end where they
// leave every triangle, and they are drawn and seeded as the grid stream
// lines are.

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "axes/figures.h"
#include "contour/seed_grid.h"
#include "contour/stream_paths.h"
#include "kavrix.h"

namespace kavrix {

namespace {

struct TriangleField {
    const double *u, *v, *x, *y;
    int n;
    const int *i1, *i2, *i3;
    int ntri;
};

// The weights of a point in the triangle P1 P2 P3: d = t e1 + s e2 with
// e1 = P2 - P1, e2 = P3 - P1; true when the point lies inside or on an edge
// (s weighs vertex 3, t vertex 2).
bool jqqbcc(double px, double py, const double *p1, const double *p2, const double *p3, double &s,
            double &t)
{
    const double e1x = p2[0] - p1[0], e1y = p2[1] - p1[1];
    const double e2x = p3[0] - p1[0], e2y = p3[1] - p1[1];
    const double dx = px - p1[0], dy = py - p1[1];
    const double a = e1x * e1x + e1y * e1y, b = e1x * e2x + e1y * e2y, c = e2x * e2x + e2y * e2y;
    const double det = a * c - b * b;
    if (!(std::fabs(det) >= 1e-35)) return false;
    const double r1 = dx * e1x + dy * e1y, r2 = dx * e2x + dy * e2y;
    t = (c * r1 - b * r2) / det;
    s = (a * r2 - b * r1) / det;
    return s >= 0 && t >= 0 && s + t <= 1;
}

// The triangles filed by the cells of a grid over their bounding box: each
// triangle in every cell its own box (a little widened against rounding)
// overlaps, in triangle order. The triangles holding a point are all in
// the point's cell, so the first of them there is the first in order.
class TriangleCells {
public:
    TriangleCells(const TriangleField &f, const double box[4]) : f_(f)
    {
        for (int a = 0; a < 2; ++a) {
            low_[a] = box[2 * a];
            const double extent = box[2 * a + 1] - box[2 * a];
            margin_[a] = extent * 1e-9;
            cells_[a] = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(f.ntri))), 1,
                                   1024);
            width_[a] = extent > 0 ? extent / cells_[a] : 1.0;
        }
        first_.assign(static_cast<std::size_t>(cells_[0]) * cells_[1] + 1, 0);
        // Counted first; slivers across many cells make the filing too
        // large, and the search runs over all triangles instead.
        long long total = 0;
        for (int k = 0; k < f.ntri; ++k) total += span(k, [](long long) {});
        if (total > 16LL * f.ntri + static_cast<long long>(first_.size()) || total > INT_MAX)
            return;
        for (int k = 0; k < f.ntri; ++k) span(k, [&](long long c) { ++first_[c + 1]; });
        for (std::size_t c = 1; c < first_.size(); ++c) first_[c] += first_[c - 1];
        items_.resize(static_cast<std::size_t>(total));
        std::vector<int> fill(first_.begin(), first_.end() - 1);
        for (int k = 0; k < f.ntri; ++k) span(k, [&](long long c) { items_[fill[c]++] = k; });
        filed_ = true;
    }

    // Calls look(k) for the triangles that may hold (px, py), in order,
    // until it returns true; the index of that triangle or -1.
    template <class Look> int search(double px, double py, Look look) const
    {
        if (!filed_) {
            for (int k = 0; k < f_.ntri; ++k)
                if (look(k)) return k;
            return -1;
        }
        const int i = cell(px, 0), j = cell(py, 1);
        if (i < 0 || j < 0) return -1;
        const long long c = static_cast<long long>(i) * cells_[1] + j;
        for (int q = first_[c]; q < first_[c + 1]; ++q)
            if (look(items_[q])) return items_[q];
        return -1;
    }

private:
    int cell(double v, int a) const
    {
        // A point rounded just outside the box still finds its triangle.
        const double t = (v - low_[a]) / width_[a];
        if (!(t > -1 && t < cells_[a] + 1)) return -1;
        return static_cast<int>(std::clamp(t, 0.0, cells_[a] - 1.0));
    }
    int clamped_cell(double v, int a) const
    {
        const double t = (v - low_[a]) / width_[a];
        if (!(t > 0)) return 0;
        return static_cast<int>(std::min(t, cells_[a] - 1.0));
    }

    // Calls file(cell) for the cells triangle k's box overlaps; their number.
    template <class File> long long span(int k, File file) const
    {
        const int v[3] = {f_.i1[k] - 1, f_.i2[k] - 1, f_.i3[k] - 1};
        double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
        for (const int p : v) {
            const double c[2] = {f_.x[p], f_.y[p]};
            for (int a = 0; a < 2; ++a) lo[a] = std::min(lo[a], c[a]), hi[a] = std::max(hi[a], c[a]);
        }
        const int i0 = clamped_cell(lo[0] - margin_[0], 0), i1 = clamped_cell(hi[0] + margin_[0], 0);
        const int j0 = clamped_cell(lo[1] - margin_[1], 1), j1 = clamped_cell(hi[1] + margin_[1], 1);
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j) file(static_cast<long long>(i) * cells_[1] + j);
        return static_cast<long long>(i1 - i0 + 1) * (j1 - j0 + 1);
    }

    const TriangleField &f_;
    double low_[2] = {}, width_[2] = {}, margin_[2] = {};
    int cells_[2] = {1, 1};
    std::vector<int> first_, items_;
    bool filed_ = false;
};

// Finds the triangles of points, the remembered one first.
class TriangleLocator {
public:
    TriangleLocator(const TriangleField &f, const TriangleCells &cells) : f_(f), cells_(cells) {}

    // The triangle holding (px, py) with its weights, or -1.
    int find(double px, double py, double &s, double &t) const
    {
        if (last_ >= 0 && holds(last_, px, py, s, t)) return last_;
        last_ = cells_.search(px, py, [&](int k) { return holds(k, px, py, s, t); });
        return last_;
    }

private:
    bool holds(int k, double px, double py, double &s, double &t) const
    {
        const int a = f_.i1[k] - 1, b = f_.i2[k] - 1, c = f_.i3[k] - 1;
        const double p1[2] = {f_.x[a], f_.y[a]}, p2[2] = {f_.x[b], f_.y[b]},
                     p3[2] = {f_.x[c], f_.y[c]};
        return jqqbcc(px, py, p1, p2, p3, s, t);
    }

    const TriangleField &f_;
    const TriangleCells &cells_;
    mutable int last_ = -1;
};

// The normalised field at p; false outside every triangle, where it
// vanishes or has no number.
bool triangle_field_at(const TriangleField &f, const TriangleLocator &where, const double *p,
                       double *out)
{
    double s = 0, t = 0;
    const int k = where.find(p[0], p[1], s, t);
    if (k < 0) return false;
    const int a = f.i1[k] - 1, b = f.i2[k] - 1, c = f.i3[k] - 1;
    const double fx = f.u[a] + (f.u[c] - f.u[a]) * s + (f.u[b] - f.u[a]) * t;
    const double fy = f.v[a] + (f.v[c] - f.v[a]) * s + (f.v[b] - f.v[a]) * t;
    const double len = std::hypot(fx, fy);
    if (!(len >= 1e-35) || !std::isfinite(len)) return false;
    out[0] = fx / len;
    out[1] = fy / len;
    return true;
}

// Traces the line through (x0, y0) into a 2D stream line; a new point must
// lie in a triangle, and for seeded lines be accepted by the seed grid.
void trace_on_triangles(GlobalRecord *ctx, const TriangleField &f, const TriangleCells &cells,
                        const StreamPace &pace, double x0, double y0, int seeded,
                        StreamLine &line)
{
    const TriangleLocator where(f, cells);
    StreamPath<2> path;
    path.c[0].swap(line.x);
    path.c[1].swap(line.y);
    const double seed[2] = {x0, y0};
    trace_stream_path<2>(
        pace, [&](const double *p, double *out) { return triangle_field_at(f, where, p, out); },
        [&](const double *p) {
            double s, t;
            if (where.find(p[0], p[1], s, t) < 0) return false;
            if (seeded == 0) return true;
            int status;
            qqseed3(ctx, p[0], p[1], 0, ctx->contour.streamTestFactor, status);
            return status == 0;
        },
        seed, path);
    line.x.swap(path.c[0]);
    line.y.swap(path.c[1]);
    line.nf = path.nf;
    line.nb = path.nb;
}

bool triangles_usable(GlobalRecord *ctx, const TriangleField &f)
{
    if (f.n < 4) {
        warni1(ctx, 2, f.n);
        return false;
    }
    if (f.ntri < 2 || f.ntri > INT_MAX / 3) {
        warni1(ctx, 2, f.ntri);
        return false;
    }
    if (f.u == nullptr || f.v == nullptr || f.x == nullptr || f.y == nullptr || f.i1 == nullptr ||
        f.i2 == nullptr || f.i3 == nullptr) {
        warnin(ctx, 2);
        return false;
    }
    // Vertex numbers name points 1..n: anything else would read outside them.
    for (int k = 0; k < f.ntri; ++k) {
        for (const int i : {f.i1[k], f.i2[k], f.i3[k]}) {
            if (i < 1 || i > f.n) {
                warni1(ctx, 2, i);
                return false;
            }
        }
    }
    // Only the triangles' vertices are read: a point no triangle uses may be
    // anything.
    for (int k = 0; k < f.ntri; ++k) {
        for (const int i : {f.i1[k], f.i2[k], f.i3[k]}) {
            if (!std::isfinite(f.x[i - 1]) || !std::isfinite(f.y[i - 1])) {
                warnin(ctx, 2);
                return false;
            }
        }
    }
    return true;
}

// The bounding box (x min, x max, y min, y max) of the triangles' vertices:
// the domain of the field, which sets the step, the seed grid and the
// spacing of the lines whatever other points the arrays hold.
void triangle_bounding_box(const TriangleField &f, double box[4])
{
    box[0] = box[2] = HUGE_VAL;
    box[1] = box[3] = -HUGE_VAL;
    for (int k = 0; k < f.ntri; ++k) {
        for (const int i : {f.i1[k], f.i2[k], f.i3[k]}) {
            box[0] = std::min(box[0], f.x[i - 1]);
            box[1] = std::max(box[1], f.x[i - 1]);
            box[2] = std::min(box[2], f.y[i - 1]);
            box[3] = std::max(box[3], f.y[i - 1]);
        }
    }
}

void draw_triangle_streams(GlobalRecord *ctx, const TriangleField &f, const double *xp,
                           const double *yp, int nseed)
{
    double box[4];
    triangle_bounding_box(f, box);
    const ContourFields &c = ctx->contour;
    const StreamPace pace =
        stream_pace(ctx, (box[1] - box[0]) * c.streamStep, (box[1] - box[0]) * c.streamCloseFactor);
    const TriangleCells cells(f, box);
    auto trace = [&](double x0, double y0, int seeded, StreamLine &line) {
        trace_on_triangles(ctx, f, cells, pace, x0, y0, seeded, line);
    };
    AxisClipping clipping(ctx);
    if (nseed == 0) {
        seed_lines_2d(ctx, box, (box[1] - box[0]) * c.streamSeparation,
                      [&](StreamLine &line) {
                          for (int k = 0; k < f.ntri; ++k) {
                              const int a = f.i1[k] - 1;
                              trace(f.x[a], f.y[a], 0, line);
                              if (line.nf > 2 || line.nb > 2) return true;
                          }
                          return false;
                      },
                      trace);
        return;
    }
    const TriangleLocator where(f, cells);
    StreamLine line;
    for (int k = 0; k < nseed; ++k) {
        double s, t;
        if (where.find(xp[k], yp[k], s, t) < 0) {
            qqerror(ctx, 180, "Starting point is outside");
            continue;
        }
        trace(xp[k], yp[k], 0, line);
        qqstm2(ctx, line);
    }
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void stmtri(const double *u, const double *v, const double *x, const double *y, int n,
                       const int *i1, const int *i2, const int *i3, int ntri, const double *xp,
                       const double *yp, int nseed)
{
    GlobalRecord *ctx = jqqlev(2, 3, "stmtri");
    if (ctx == nullptr) return;
    const TriangleField f{u, v, x, y, n, i1, i2, i3, ntri};
    if (!triangles_usable(ctx, f)) return;
    if (nseed < 0 || (nseed > 0 && (xp == nullptr || yp == nullptr))) {
        warnin(ctx, 2);
        return;
    }
    try {
        draw_triangle_streams(ctx, f, xp, yp, nseed);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
    }
}

} // extern "C"
