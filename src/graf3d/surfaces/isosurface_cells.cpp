// The cell work of marching cubes: corners and gradients of a cell, its
// clipping to the axis ranges and its triangles.

#include <algorithm>
#include <cmath>

#include "graf3d/surfaces/isosurface.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Grid offsets of corner c along x, y, z.
constexpr int kCornerX[8] = {0, 1, 1, 0, 0, 1, 1, 0};
constexpr int kCornerY[8] = {0, 0, 1, 1, 0, 0, 1, 1};
constexpr int kCornerZ[8] = {0, 0, 0, 0, 1, 1, 1, 1};
// The two corners of edge e + 1, lower-numbered first.
constexpr int kEdgeFrom[12] = {0, 1, 2, 0, 4, 5, 6, 4, 0, 1, 2, 3};
constexpr int kEdgeTo[12] = {1, 2, 3, 3, 5, 6, 7, 7, 4, 5, 6, 7};

constexpr double kTiny = 1e-35;

// The difference quotient of w along one axis at grid index m of count n;
// the point itself stands in for a missing neighbour.
double difference(const double *coord, int n, int m, double w_lo, double w_hi)
{
    const int lo = std::max(m - 1, 0), hi = std::min(m + 1, n - 1);
    const double d = coord[hi] - coord[lo];
    return d == 0.0 ? 0.0 : (w_hi - w_lo) / d;
}

void corner_gradient(const IsoGrid &g, int i, int j, int k, double &gx, double &gy, double &gz)
{
    const int il = std::max(i - 1, 0), ih = std::min(i + 1, g.nx - 1);
    const int jl = std::max(j - 1, 0), jh = std::min(j + 1, g.ny - 1);
    const int kl = std::max(k - 1, 0), kh = std::min(k + 1, g.nz - 1);
    gx = difference(g.x, g.nx, i, g.w[g.at(il, j, k)], g.w[g.at(ih, j, k)]);
    gy = difference(g.y, g.ny, j, g.w[g.at(i, jl, k)], g.w[g.at(i, jh, k)]);
    gz = difference(g.z, g.nz, k, g.w[g.at(i, j, kl)], g.w[g.at(i, j, kh)]);
}

// A coordinate as the axis counts it: log10 on a logarithmic axis.
double axis_value(const GlobalRecord *ctx, int axis, double u)
{
    return ctx->axes.scalingType[axis] == 1 ? std::log10(u) : u;
}

double user_value(const GlobalRecord *ctx, int axis, double a)
{
    return ctx->axes.scalingType[axis] == 1 ? std::pow(10.0, a) : a;
}

double *cell_axis(IsoCell &c, int axis)
{
    return axis == 0 ? c.x : (axis == 1 ? c.y : c.z);
}

// The corner across the cell from corner c along an axis.
int partner(int c, int axis)
{
    static constexpr int kFlip[3][8] = {{1, 0, 3, 2, 5, 4, 7, 6},
                                        {3, 2, 1, 0, 7, 6, 5, 4},
                                        {4, 5, 6, 7, 0, 1, 2, 3}};
    return kFlip[axis][c];
}

// Moves the corners beyond `limit` (below it for sign 1, above for -1) onto
// it, with w and the gradient interpolated along their edge of the axis.
void clip_corners(const GlobalRecord *ctx, IsoCell &c, int axis, double limit, int sign)
{
    double *u = cell_axis(c, axis);
    double a[8];
    for (int k = 0; k < 8; ++k) a[k] = axis_value(ctx, axis, u[k]);
    for (int k = 0; k < 8; ++k) {
        if (sign * (a[k] - limit) >= 0.0) continue;
        const int o = partner(k, axis);
        const double t = (limit - a[k]) / (a[o] - a[k]);
        c.w[k] += t * (c.w[o] - c.w[k]);
        c.gx[k] += t * (c.gx[o] - c.gx[k]);
        c.gy[k] += t * (c.gy[o] - c.gy[k]);
        c.gz[k] += t * (c.gz[o] - c.gz[k]);
        u[k] = user_value(ctx, axis, limit);
    }
}

// The edge point between corners p and q (qqcub2) as the fraction along p-q.
double edge_fraction(double w1, double w2, double wlev)
{
    if (std::fabs(wlev - w1) < kTiny || std::fabs(w2 - w1) < kTiny) return 0.0;
    if (std::fabs(wlev - w2) < kTiny) return 1.0;
    return (wlev - w1) / (w2 - w1);
}

} // namespace

void load_iso_cell(const IsoGrid &g, int i, int j, int k, bool gradients, IsoCell &c)
{
    for (int n = 0; n < 8; ++n) {
        const int ci = i + kCornerX[n], cj = j + kCornerY[n], ck = k + kCornerZ[n];
        c.x[n] = g.x[ci];
        c.y[n] = g.y[cj];
        c.z[n] = g.z[ck];
        c.w[n] = g.w[g.at(ci, cj, ck)];
        if (gradients) corner_gradient(g, ci, cj, ck, c.gx[n], c.gy[n], c.gz[n]);
    }
}

int grid_cell_index(const IsoGrid &g, int i, int j, int k, double wlev)
{
    // Corners 0..7 as steps in the value array.
    const std::size_t sk = 1, sj = static_cast<std::size_t>(g.nz), si = sj * static_cast<std::size_t>(g.ny);
    const std::size_t step[8] = {0, si, si + sj, sj, sk, si + sk, si + sj + sk, sj + sk};
    const double *w = g.w + g.at(i, j, k);
    int index = 0;
    for (int n = 0; n < 8; ++n) {
        const double v = w[step[n]];
        if (std::isnan(v)) return -1;
        if (wlev > v) index |= 1 << n;
    }
    return index >= 128 ? 255 - index : index;
}

int iso_cell_index(const IsoCell &c, double wlev)
{
    int index = 0;
    for (int n = 0; n < 8; ++n) {
        if (std::isnan(c.w[n])) return -1;
        if (wlev > c.w[n]) index |= 1 << n;
    }
    return index >= 128 ? 255 - index : index;
}

IsoAxisState iso_axis_state(const GlobalRecord *ctx, int axis, double u0, double u1)
{
    const Graf3dFields &f = ctx->graf3d;
    const double *scale = axis == 0 ? f.xAxisScale : (axis == 1 ? f.yAxisScale : f.zAxisScale);
    // A reversed axis keeps its limits in drawing order; the range is the same.
    const double lo = std::min(scale[0], scale[1]), hi = std::max(scale[0], scale[1]);
    const double a0 = axis_value(ctx, axis, u0), a1 = axis_value(ctx, axis, u1);
    const double amin = std::min(a0, a1), amax = std::max(a0, a1);
    if (!(amax >= lo && amin <= hi)) return IsoAxisState::outside; // also NaN
    if (amin < lo || amax > hi) return IsoAxisState::crossing;
    return IsoAxisState::inside;
}

int qqcub0(const GlobalRecord *ctx, IsoCell &c)
{
    const Graf3dFields &f = ctx->graf3d;
    const double *scales[3] = {f.xAxisScale, f.yAxisScale, f.zAxisScale};
    for (int axis = 0; axis < 3; ++axis) {
        const double *u = cell_axis(c, axis);
        const IsoAxisState state = iso_axis_state(ctx, axis, u[0], u[partner(0, axis)]);
        if (state == IsoAxisState::outside) return 1;
        if (state == IsoAxisState::inside) continue;
        const double lo = std::min(scales[axis][0], scales[axis][1]);
        const double hi = std::max(scales[axis][0], scales[axis][1]);
        const double a0 = axis_value(ctx, axis, u[0]);
        const double a1 = axis_value(ctx, axis, u[partner(0, axis)]);
        if (std::min(a0, a1) < lo) clip_corners(ctx, c, axis, lo, 1);
        if (std::max(a0, a1) > hi) clip_corners(ctx, c, axis, hi, -1);
    }
    return 0;
}

int qqcub1(const GlobalRecord *ctx, const IsoCell &c, double wlev, int mode, IsoTriangles *t)
{
    const int index = iso_cell_index(c, wlev);
    if (index <= 0) return 0;
    const unsigned char *row = itrray[index];
    const int count = ntrray[row[0]];
    if (mode == 1 || t == nullptr) return count;

    // Each edge point once, however many triangles share it.
    double ex[12], ey[12], ez[12], gx[12], gy[12], gz[12];
    bool done[12] = {};
    for (int v = 0; v < 3 * count; ++v) {
        const int e = row[1 + v] - 1;
        if (!done[e]) {
            const int p = kEdgeFrom[e], q = kEdgeTo[e];
            const double s = edge_fraction(c.w[p], c.w[q], wlev);
            ex[e] = c.x[p] + s * (c.x[q] - c.x[p]);
            ey[e] = c.y[p] + s * (c.y[q] - c.y[p]);
            ez[e] = c.z[p] + s * (c.z[q] - c.z[p]);
            if (mode != 2) {
                gx[e] = c.gx[p] + s * (c.gx[q] - c.gx[p]);
                gy[e] = c.gy[p] + s * (c.gy[q] - c.gy[p]);
                gz[e] = c.gz[p] + s * (c.gz[q] - c.gz[p]);
            }
            done[e] = true;
        }
        if (mode == 2) {
            t->x[v] = ex[e];
            t->y[v] = ey[e];
            t->z[v] = ez[e];
            continue;
        }
        qqbas3(ctx, ex[e], ey[e], ez[e], t->x[v], t->y[v], t->z[v]);
        qqnorm3(ctx, gx[e], gy[e], gz[e], t->nx[v], t->ny[v], t->nz[v]);
    }
    return count;
}

} // namespace kavrix
