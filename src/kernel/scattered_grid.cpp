// getmat: grids scattered points (x, y, z) onto a regular nx by ny matrix
// over the current axis scaling, so that the matrix routines can draw them.
// Each point reaches the nodes in a window of gridIterX by gridIterY grid
// steps around it, weighted by the inverse distance raised to gridWeight
// (both set with mdfmat); nodes no point reaches get a fill value.
//
// Matrices hold node (i, j), i along X and j along Y (both from 1), at
// (i - 1) ny + (j - 1): Y runs fastest. The caller's work arrays keep the
// number of contributions and the sum of weights per node; a count of -1
// marks a node that a point hits exactly, whose value is that point's z.

#include <climits>
#include <cmath>
#include <cstddef>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kExactNode = -1;

struct GridRange {
    double xBegin, xEnd, yBegin, yEnd;
};

// The range the grid spans: sursze's, else the X and Y axes of the open 3D
// or 2D axis system. On a logarithmic axis the exponents become values.
GridRange grid_range(const GlobalRecord *ctx)
{
    const Graf3dFields &g = ctx->graf3d;
    const AxisFields &a = ctx->axes;
    GridRange r{a.xScale[0], a.xScale[1], a.yScale[0], a.yScale[1]};
    if (g.surfaceSizeSet == 1)
        r = {g.surfaceSize[0], g.surfaceSize[1], g.surfaceSize[2], g.surfaceSize[3]};
    else if (a.axisSystemType == 3)
        r = {g.xAxisScale[0], g.xAxisScale[1], g.yAxisScale[0], g.yAxisScale[1]};
    if (a.scalingType[0] == 1) {
        r.xBegin = std::pow(10.0, r.xBegin);
        r.xEnd = std::pow(10.0, r.xEnd);
    }
    if (a.scalingType[1] == 1) {
        r.yBegin = std::pow(10.0, r.yBegin);
        r.yEnd = std::pow(10.0, r.yEnd);
    }
    return r;
}

// Grid node positions of the range: begin + (i - 1) step.
struct Grid {
    double xBegin, yBegin, dx, dy;
    int nx, ny;
};

// The first and last node, 1-based, of a window of half-width reach around
// the grid position u, within 1..count; first > last when it is empty.
void node_window(double u, int reach, int count, int &first, int &last)
{
    const double lo = std::trunc(u - reach) + 1.0;
    const double hi = std::trunc(u + reach);
    first = lo < 1.0 ? 1 : (lo > count ? count + 1 : static_cast<int>(lo));
    last = hi > count ? count : (hi < 1.0 ? 0 : static_cast<int>(hi));
}

// Adds one point to the nodes of its window. The first point that hits a
// node exactly fixes it; later points leave a fixed node alone.
void add_point(const GlobalRecord *ctx, const Grid &g, double x, double y, double z, double *zmat,
               int *imat, double *wmat)
{
    const ContourFields &c = ctx->contour;
    int i1 = 0, i2 = 0, j1 = 0, j2 = 0;
    node_window((x - g.xBegin) / g.dx + 1.0, c.gridIterX, g.nx, i1, i2);
    node_window((y - g.yBegin) / g.dy + 1.0, c.gridIterY, g.ny, j1, j2);
    for (int i = i1; i <= i2; ++i) {
        const double ex = x - (g.xBegin + (i - 1) * g.dx);
        for (int j = j1; j <= j2; ++j) {
            const std::size_t k = static_cast<std::size_t>(i - 1) * g.ny + (j - 1);
            if (imat[k] == kExactNode) continue;
            const double ey = y - (g.yBegin + (j - 1) * g.dy);
            // A distance whose power vanishes in floating point counts as a hit.
            const double w = std::pow(std::sqrt(ex * ex + ey * ey), c.gridWeight);
            if (w == 0.0) {
                zmat[k] = z;
                imat[k] = kExactNode;
                continue;
            }
            imat[k] += 1;
            zmat[k] += z / w;
            wmat[k] += 1.0 / w;
        }
    }
}

bool arguments_usable(int n, int nx, int ny, const void *const (&arrays)[6])
{
    if (n < 1 || nx < 2 || ny < 2) return false;
    if (static_cast<long long>(nx) * ny > INT_MAX) return false;
    for (const void *p : arrays)
        if (p == nullptr) return false;
    return true;
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void getmat(const double *x, const double *y, const double *z, int n, double *zmat,
                       int nx, int ny, double zval, int *imat, double *wmat)
{
    GlobalRecord *ctx = jqqlev(2, 3, "getmat");
    if (ctx == nullptr) return;
    if (!arguments_usable(n, nx, ny, {x, y, z, zmat, imat, wmat})) {
        warnin(ctx, 2);
        return;
    }
    const GridRange r = grid_range(ctx);
    const Grid g{r.xBegin, r.yBegin, (r.xEnd - r.xBegin) / (nx - 1), (r.yEnd - r.yBegin) / (ny - 1),
                 nx,       ny};
    const bool usable = std::isfinite(g.xBegin) && std::isfinite(g.yBegin) && std::isfinite(g.dx) &&
                        std::isfinite(g.dy) && g.dx != 0.0 && g.dy != 0.0;
    if (!usable) {
        warnin(ctx, 10);
        return;
    }
    const std::size_t nodes = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    for (std::size_t k = 0; k < nodes; ++k) {
        zmat[k] = 0.0;
        imat[k] = 0;
        wmat[k] = 0.0;
    }
    for (int p = 0; p < n; ++p) {
        if (!std::isfinite(x[p]) || !std::isfinite(y[p]) || !std::isfinite(z[p])) continue;
        add_point(ctx, g, x[p], y[p], z[p], zmat, imat, wmat);
    }
    for (std::size_t k = 0; k < nodes; ++k) {
        if (imat[k] == kExactNode) continue;
        zmat[k] = imat[k] > 0 && wmat[k] > 0.0 ? zmat[k] / wmat[k] : zval;
    }
}

} // extern "C"
