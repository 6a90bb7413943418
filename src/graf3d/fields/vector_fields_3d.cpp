// 3D vector fields: field3d between given start and end points, vecf3d from
// vectors at scattered points and vecmat3d from vectors on a grid, the last
// two with the automatic length scale. Each arrow is a 3D arrow of the
// arrow code; with arrow colour -2 it takes the colour of its length.

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <optional>
#include <vector>

#include "contour/vector_scale.h"
#include "graf3d/data_3d.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// The checks the three routines open with; false after the warning.
bool field_3d_usable(GlobalRecord *ctx, int ivec, std::initializer_list<int> counts,
                     std::initializer_list<const void *> arrays)
{
    if (ivec < -2 || ivec > 9999) {
        warnin(ctx, 2);
        return false;
    }
    return data_3d_usable(ctx, counts, 1, arrays);
}

// An arrow of the field: user start point and vector end, and the length
// that colours it.
struct FieldArrow {
    double x1, y1, z1, x2, y2, z2, length;
};

// The drawing of one call: the hidden surfaces of solid arrows, the colour
// scale of colouring by length, and the colour of entry restored.
class FieldDrawing3d {
public:
    FieldDrawing3d(GlobalRecord *ctx, int ivec) : ctx_(ctx), ivec_(ivec), colour_(ctx->device.currentColour)
    {
        if (ivec == -2) hidden_.emplace(ctx);
    }
    ~FieldDrawing3d()
    {
        hidden_.reset();
        if (ctx_->device.currentColour != colour_) qqsclr(ctx_, colour_);
    }
    FieldDrawing3d(const FieldDrawing3d &) = delete;
    FieldDrawing3d &operator=(const FieldDrawing3d &) = delete;

    bool failed() const { return hidden_ && hidden_->failed(); }

    // The colour scale over the lengths lo..hi, or the zscale range.
    void scale_colours(double lo, double hi)
    {
        if (ctx_->axes.arrowColour != -2) return;
        const Graf3dFields &g = ctx_->graf3d;
        // A zscale range may run downwards; without it, a field without a
        // finite length leaves the scale as it was.
        if (g.zScaleSet == 1)
            setzpa(ctx_, g.zScaleRange[0], g.zScaleRange[1]);
        else if (lo <= hi)
            setzpa(ctx_, lo, hi);
    }

    void arrow(const FieldArrow &a)
    {
        for (const double v : {a.x1, a.y1, a.z1, a.x2, a.y2, a.z2})
            if (!std::isfinite(v)) return;
        double b1[3], b2[3];
        qqpos3(ctx_, a.x1, a.y1, a.z1, b1[0], b1[1], b1[2]);
        qqpos3(ctx_, a.x2, a.y2, a.z2, b2[0], b2[1], b2[2]);
        if (ctx_->axes.arrowColour == -2) qqsclr(ctx_, jqqclr(ctx_, a.length));
        qqvec3(ctx_, b1[0], b1[1], b1[2], b2[0], b2[1], b2[2], ivec_, kRelativeArrow);
    }

private:
    GlobalRecord *ctx_;
    int ivec_, colour_;
    std::optional<AutoHiddenSurfaces> hidden_;
};

bool inside_range_3d(const GlobalRecord *ctx, const FieldPoint &p)
{
    const double *r = ctx->graf3d.userRange3d;
    return p.x >= r[0] && p.x <= r[1] && p.y >= r[2] && p.y <= r[3] && p.z >= r[4] && p.z <= r[5];
}

double length3(double u, double v, double w) { return std::sqrt(u * u + v * v + w * w); }

// The smallest and largest length of n vectors, skipping those without one.
void length_range(const double *u, const double *v, const double *w, long long n, double &lo,
                  double &hi)
{
    lo = HUGE_VAL, hi = -HUGE_VAL;
    for (long long k = 0; k < n; ++k) {
        const double len = length3(u[k], v[k], w[k]);
        if (!std::isfinite(len)) continue;
        lo = std::min(lo, len);
        hi = std::max(hi, len);
    }
}

// Draws the vectors of vecf3d and vecmat3d at point(k), k = 0..n-1, scaled
// by s.
template <class Point>
void draw_vectors(GlobalRecord *ctx, const double *u, const double *v, const double *w,
                  long long n, int ivec, double s, Point point)
{
    FieldDrawing3d drawing(ctx, ivec);
    if (drawing.failed()) return;
    double lo, hi;
    length_range(u, v, w, n, lo, hi);
    drawing.scale_colours(lo, hi);
    for (long long k = 0; k < n; ++k) {
        const FieldPoint p = point(k);
        drawing.arrow({p.x, p.y, p.z, p.x + s * u[k], p.y + s * v[k], p.z + s * w[k],
                       length3(u[k], v[k], w[k])});
    }
}

// The automatic scale of vecmat3d: the grid values inside the axis ranges
// form a smaller grid, whose closest pair is its smallest step along one
// axis. Negative after warning 53.
double grid_scale_3d(GlobalRecord *ctx, const double *u, const double *v, const double *w,
                     const int *counts, const double *const *values)
{
    const double eps = ctx->kernel.epsilon;
    if (ctx->axes.arrowScale > eps) return ctx->axes.arrowScale;
    const double *range = ctx->graf3d.userRange3d;
    try {
        std::vector<double> inside[3];
        std::vector<char> kept[3];
        for (int a = 0; a < 3; ++a)
            for (int i = 0; i < counts[a]; ++i) {
                const double t = values[a][i];
                kept[a].push_back(t >= range[2 * a] && t <= range[2 * a + 1] ? 1 : 0);
                if (kept[a].back() != 0) inside[a].push_back(t);
            }
        const long long ny = counts[1], nz = counts[2], n = counts[0] * ny * nz;
        double max_len2 = 0;
        for (long long k = 0; k < n; ++k) {
            if (kept[0][k / (ny * nz)] == 0 || kept[1][k / nz % ny] == 0 || kept[2][k % nz] == 0)
                continue;
            max_len2 = std::max(max_len2, u[k] * u[k] + v[k] * v[k] + w[k] * w[k]);
        }
        double d2 = lattice_closest_squared(inside, 3, eps);
        if (d2 == kLatticeUndecided) {
            std::vector<FieldPoint> points;
            for (const double x : inside[0])
                for (const double y : inside[1])
                    for (const double z : inside[2]) points.push_back({x, y, z});
            d2 = closest_pair_squared(std::move(points), eps);
        }
        return scale_for_spacing(d2, max_len2, eps);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return -1;
    }
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void field3d(const double *x1, const double *y1, const double *z1, const double *x2,
                        const double *y2, const double *z2, int n, int ivec)
{
    GlobalRecord *ctx = jqqlev(3, 3, "field3d");
    if (ctx == nullptr || !field_3d_usable(ctx, ivec, {n}, {x1, y1, z1, x2, y2, z2})) return;
    FieldDrawing3d drawing(ctx, ivec);
    if (drawing.failed()) return;
    auto length_of = [&](int i) { return length3(x2[i] - x1[i], y2[i] - y1[i], z2[i] - z1[i]); };
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int i = 0; i < n; ++i) {
        const double len = length_of(i);
        if (!std::isfinite(len)) continue;
        lo = std::min(lo, len);
        hi = std::max(hi, len);
    }
    drawing.scale_colours(lo, hi);
    for (int i = 0; i < n; ++i) {
        const double xs[2] = {x1[i], x2[i]}, ys[2] = {y1[i], y2[i]}, zs[2] = {z1[i], z2[i]};
        if (jqqlg3(ctx, xs, ys, zs, 2) != 0) continue;
        chksc3(ctx, xs, ys, zs, 2);
        drawing.arrow({x1[i], y1[i], z1[i], x2[i], y2[i], z2[i], length_of(i)});
    }
}

KAVRIX_API void vecf3d(const double *xv, const double *yv, const double *zv, const double *xp,
                       const double *yp, const double *zp, int n, int ivec)
{
    GlobalRecord *ctx = jqqlev(3, 3, "vecf3d");
    if (ctx == nullptr || !field_3d_usable(ctx, ivec, {n}, {xv, yv, zv, xp, yp, zp}) ||
        jqqlg3(ctx, xp, yp, zp, n) != 0)
        return;
    chksc3(ctx, xp, yp, zp, n);
    auto point = [&](long long k) { return FieldPoint{xp[k], yp[k], zp[k]}; };
    const double s = field_scale(
        ctx, n, point, [&](const FieldPoint &p) { return inside_range_3d(ctx, p); },
        [&](long long k) { return xv[k] * xv[k] + yv[k] * yv[k] + zv[k] * zv[k]; });
    if (s >= 0) draw_vectors(ctx, xv, yv, zv, n, ivec, s, point);
}

KAVRIX_API void vecmat3d(const double *xv, const double *yv, const double *zv, int nx, int ny,
                         int nz, const double *xp, const double *yp, const double *zp, int ivec)
{
    GlobalRecord *ctx = jqqlev(3, 3, "vecmat3d");
    if (ctx == nullptr || !field_3d_usable(ctx, ivec, {nx, ny, nz}, {xv, yv, zv, xp, yp, zp}))
        return;
    const long long n = static_cast<long long>(nx) * ny * nz;
    if (n > INT_MAX) {
        warnin(ctx, 2);
        return;
    }
    if (jqqlgx(ctx, xp, nx, 1) != 0 || jqqlgx(ctx, yp, ny, 2) != 0 || jqqlgx(ctx, zp, nz, 3) != 0)
        return;
    const int counts[3] = {nx, ny, nz};
    const double *values[3] = {xp, yp, zp};
    const double s = grid_scale_3d(ctx, xv, yv, zv, counts, values);
    if (s < 0) return;
    const long long plane = static_cast<long long>(ny) * nz;
    draw_vectors(ctx, xv, yv, zv, n, ivec, s, [&](long long k) {
        return FieldPoint{xp[k / plane], yp[k / nz % ny], zp[k % nz]};
    });
}

} // extern "C"
