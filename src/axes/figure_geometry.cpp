// Geometry for figures that draws nothing: the circle through three points
// (circ3p) and the points of a Bézier curve (bezier).

#include <cmath>

#include "axes/charts.h"
#include "kavrix.h"

namespace kavrix {

namespace {

constexpr int kMaxControlPoints = 21;
constexpr int kMaxCurvePoints = 32000;

// de Casteljau: repeated linear interpolation of the n control points.
void bezier_point(const double *x, const double *y, int n, double t, double &px, double &py)
{
    double wx[kMaxControlPoints], wy[kMaxControlPoints];
    for (int i = 0; i < n; ++i) {
        wx[i] = x[i];
        wy[i] = y[i];
    }
    for (int level = n - 1; level > 0; --level) {
        for (int i = 0; i < level; ++i) {
            wx[i] += t * (wx[i + 1] - wx[i]);
            wy[i] += t * (wy[i + 1] - wy[i]);
        }
    }
    px = wx[0];
    py = wy[0];
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void circ3p(double x1, double y1, double x2, double y2, double x3, double y3, double *xm,
                       double *ym, double *r)
{
    GlobalRecord *ctx = jqqlev(0, 3, "circ3p");
    if (ctx == nullptr) return;
    const double given[6] = {x1, y1, x2, y2, x3, y3};
    for (double v : given)
        if (check_finite(ctx, v) != 0) return;
    const double dx2 = x2 - x1, dy2 = y2 - y1, dx3 = x3 - x1, dy3 = y3 - y1;
    const double m = dx2 * dy3 - dy2 * dx3;
    if (std::fabs(m) < 1e-35) {
        qqerror(ctx, 102, "Points are collinear");
        return;
    }
    const double s2 = dx2 * dx2 + dy2 * dy2, s3 = dx3 * dx3 + dy3 * dy3;
    const double u = 0.5 / m * (dy3 * s2 - dy2 * s3);
    const double v = 0.5 / m * (dx2 * s3 - dx3 * s2);
    const double radius = std::sqrt(u * u + v * v);
    // Points so far apart that the products overflow have no result to give.
    if (!std::isfinite(radius) || !std::isfinite(x1 + u) || !std::isfinite(y1 + v)) {
        warnc1(ctx, 2, "Inf");
        return;
    }
    if (xm != nullptr) *xm = x1 + u;
    if (ym != nullptr) *ym = y1 + v;
    if (r != nullptr) *r = radius;
}

KAVRIX_API void bezier(const double *x, const double *y, int n, double *xp, double *yp, int np)
{
    GlobalRecord *ctx = jqqlev(0, 3, "bezier");
    if (ctx == nullptr) return;
    if (jqqval(ctx, n, 2, kMaxControlPoints) != 0 || jqqval(ctx, np, 2, kMaxCurvePoints) != 0)
        return;
    if (x == nullptr || y == nullptr || xp == nullptr || yp == nullptr) {
        warni1(ctx, 2, 0);
        return;
    }
    xp[0] = x[0];
    yp[0] = y[0];
    for (int i = 1; i < np - 1; ++i)
        bezier_point(x, y, n, static_cast<double>(i) / (np - 1), xp[i], yp[i]);
    xp[np - 1] = x[n - 1];
    yp[np - 1] = y[n - 1];
}

} // extern "C"
