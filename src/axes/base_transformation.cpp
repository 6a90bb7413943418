// The base transformation: an affine map of the page (x' = a x + b y + c,
// y' = d x + e y + f in plot units) that the pen applies to every point
// after the origin shift and the 3D plane projection. trfrot, trfscl and
// trfshf build it step by step, each applied after those before; trfres
// switches it off. Also the pen in plot coordinates without the origin
// shift (xmove, xdraw) and trfrel, which converts user points in place.

#include <cmath>

#include "axes/charts.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// trfrot turns by this factor, not the record's degree factor.
constexpr double kRotationDegree = 0.0174533;

bool finite_point(GlobalRecord *ctx, double x, double y)
{
    return check_finite(ctx, x) == 0 && check_finite(ctx, y) == 0;
}

} // namespace

void btrini(GlobalRecord *ctx)
{
    AxisFields &a = ctx->axes;
    if (a.baseTransformOn != 0) return;
    const double identity[6] = {1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 6; ++i) a.baseTransform[i] = identity[i];
    a.baseTransformOn = 1;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void trfrot(double angle, int nx, int ny)
{
    GlobalRecord *ctx = chkini("trfrot");
    if (check_finite(ctx, angle) != 0) return;
    btrini(ctx);
    const KernelFields &k = ctx->kernel;
    const double px = static_cast<double>(nx) + k.plotOffsetX;
    const double py = flip_page_y(ctx, ny) + k.plotOffsetY;
    const double t = angle * kRotationDegree, c = std::cos(t), s = std::sin(t);
    double *m = ctx->axes.baseTransform;
    // About p: shift p to the origin, turn (anticlockwise on the page, whose
    // Y points down), shift back.
    m[2] -= px;
    m[5] -= py;
    for (int j = 0; j < 3; ++j) {
        const double top = m[j], bottom = m[3 + j];
        m[j] = c * top + s * bottom;
        m[3 + j] = c * bottom - s * top;
    }
    m[2] += px;
    m[5] += py;
}

KAVRIX_API void trfscl(double xs, double ys)
{
    GlobalRecord *ctx = chkini("trfscl");
    if (!finite_point(ctx, xs, ys)) return;
    btrini(ctx);
    double *m = ctx->axes.baseTransform;
    for (int j = 0; j < 3; ++j) {
        m[j] *= xs;
        m[3 + j] *= ys;
    }
}

KAVRIX_API void trfshf(int nx, int ny)
{
    GlobalRecord *ctx = chkini("trfshf");
    btrini(ctx);
    ctx->axes.baseTransform[2] += nx;
    ctx->axes.baseTransform[5] += ny;
}

KAVRIX_API void trfres(void)
{
    GlobalRecord *ctx = chkini("trfres");
    ctx->axes.baseTransformOn = 0;
}

KAVRIX_API void xmove(double x, double y)
{
    GlobalRecord *ctx = jqqlev(1, 3, "xmove");
    if (ctx == nullptr || !finite_point(ctx, x, y)) return;
    qqmove(ctx, x, flip_page_y(ctx, y));
}

KAVRIX_API void xdraw(double x, double y)
{
    GlobalRecord *ctx = jqqlev(1, 3, "xdraw");
    if (ctx == nullptr || !finite_point(ctx, x, y)) return;
    append_to_polyline(ctx, x, flip_page_y(ctx, y));
}

KAVRIX_API void trfrel(double *x, double *y, int n)
{
    GlobalRecord *ctx = jqqlev(2, 3, "trfrel");
    if (ctx == nullptr) return;
    if (x == nullptr || y == nullptr || n < 1) {
        warni1(ctx, 2, n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        double xp = 0, yp = 0;
        exact_plot_position(ctx, x[i], y[i], xp, yp);
        x[i] = xp;
        y[i] = flip_page_y(ctx, yp);
    }
}

} // extern "C"
