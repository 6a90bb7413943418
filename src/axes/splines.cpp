// Interpolating splines of curves (modes SPLI and PSPL) and of the spline
// routine, the spline setter, and the Shell sort of one array.

#include <cmath>
#include <new>
#include <utility>

#include "axes/charts.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// The largest n (2k + 1) that spline accepts: its arrays were once one block
// of 1820 doubles, 1000 of them for the band matrix.
constexpr int kSplineBandLimit = 1000;

// Replacement of spline values at or below 0 on a logarithmic Y axis
// (1e-6 in single precision).
constexpr double kLogFloor = 9.999999974752427e-07;

void warn_spline_status(GlobalRecord *ctx, SplineStatus status)
{
    if (status == SplineStatus::NotIncreasing)
        warnin(ctx, 32);
    else if (status == SplineStatus::Singular)
        warnin(ctx, 38);
}

} // namespace

void bspllx(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    const AxisFields &a = ctx->axes;
    const int k = a.splineOrder + 1;
    if (n < k) {
        warni1(ctx, 31, n);
        return;
    }
    const bool parametric = a.curveMode == 4;
    const bool log_y = a.scalingType[1] == 1;
    const int m = a.splinePoints;
    SplineWork work;
    SplineStatus status = SplineStatus::Ok;
    try {
        status = interpolate_spline(x, y, n, k, m, parametric, a.scalingType[0] == 1, work,
                                    [ctx, parametric, log_y, m](int i, double xs, double ys) {
                                        if (!parametric && log_y && i > 0 && i < m && !(ys > 0))
                                            ys = kLogFloor;
                                        double xp = 0, yp = 0;
                                        qqrel2(ctx, xs, ys, xp, yp);
                                        if (i == 0)
                                            strtqq(ctx, xp, yp);
                                        else
                                            connqq(ctx, xp, yp);
                                    });
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    warn_spline_status(ctx, status);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void splmod(int k, int m)
{
    GlobalRecord *ctx = chkini("splmod");
    const int bad_order = jqqval(ctx, k, 2, 10);
    const int bad_points = jqqval(ctx, m, 5, 30000);
    if (bad_order != 0 || bad_points != 0) return;
    ctx->axes.splineOrder = k;
    ctx->axes.splinePoints = m;
}

KAVRIX_API void spline(const double *x, const double *y, int n, double *xs, double *ys, int *ns)
{
    GlobalRecord *ctx = jqqlev(1, 3, "spline");
    if (ctx == nullptr) return;
    const AxisFields &a = ctx->axes;
    const int k = a.splineOrder + 1;
    const long long band = static_cast<long long>(n) * (2LL * a.splineOrder + 1);
    if (n < k || band > kSplineBandLimit) {
        warni1(ctx, 31, n);
        return;
    }
    if (x == nullptr || y == nullptr || xs == nullptr || ys == nullptr || ns == nullptr) return;
    const int m = a.splinePoints;
    // The points are computed into work arrays first, so that a failure
    // leaves the caller's arrays as they were.
    SplineWork work;
    std::vector<double> px, py;
    SplineStatus status = SplineStatus::Ok;
    try {
        px.resize(static_cast<std::size_t>(m) + 1);
        py.resize(static_cast<std::size_t>(m) + 1);
        status = interpolate_spline(x, y, n, k, m, a.curveMode == 4, a.scalingType[0] == 1, work,
                                    [&px, &py](int i, double u, double v) {
                                        px[static_cast<std::size_t>(i)] = u;
                                        py[static_cast<std::size_t>(i)] = v;
                                    });
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    if (status != SplineStatus::Ok) {
        warn_spline_status(ctx, status);
        return;
    }
    std::copy(px.begin(), px.end(), xs);
    std::copy(py.begin(), py.end(), ys);
    *ns = m + 1;
}

KAVRIX_API void sortr1(double *x, int n, const char *order)
{
    GlobalRecord *ctx = jqqlev(0, 3, "sortr1");
    if (ctx == nullptr) return;
    bool ascending = true;
    if (!sort_order(ctx, order, ascending)) return;
    if (x == nullptr) return;
    shell_sort(x, nullptr, n, ascending);
}

} // extern "C"
