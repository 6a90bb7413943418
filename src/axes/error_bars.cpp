// Data points with error bars, the shaded area between two curves, and the
// count of equal values (histog).

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "axes/charts.h"
#include "kavrix.h"

using namespace kavrix;

extern "C" {

KAVRIX_API void errbar(const double *x, const double *y, const double *e1, const double *e2, int n)
{
    GlobalRecord *ctx = jqqlev(2, 3, "errbar");
    if (ctx == nullptr) return;
    if (jqqval(ctx, n, 1, -1) != 0) return;
    if (x == nullptr || y == nullptr || e1 == nullptr || e2 == nullptr) return;
    if (jqqlog(ctx, x, y, n) != 0) return;
    chkscl(ctx, x, y, n);
    const AxisFields &a = ctx->axes;
    sclpax(ctx, 0);
    // Caps reach a third of the symbol size to each side, truncated: size 30 gives 10, a cap 20
    // units wide.
    const int cap = a.symbolSize / 3;
    for (int i = 0; i < n; ++i) {
        if (std::isnan(x[i]) || std::isnan(y[i])) {
            // NaN points are counted and get neither symbol nor bar.
            ++ctx->axes.nanCount;
            continue;
        }
        double xp = 0, yp = 0;
        qqrel2(ctx, x[i], y[i], xp, yp);
        const int ix = trunc_to_int(xp), iy = trunc_to_int(yp);
        // The colour is saved per point, so the bar lines are drawn in it after the symbol.
        const int colour = ctx->device.currentColour;
        if (a.markerColour != -1) qqsclr(ctx, a.markerColour);
        draw_symbol_at(ctx, a.markerSymbol, xp, yp);
        if (a.markerColour != -1) qqsclr(ctx, colour);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // e1 is subtracted from both coordinates and e2 added to both. Only the pair along the bar
        // is used: y for barType 0, x otherwise.
        qqrel2(ctx, x[i] - e1[i], y[i] - e1[i], x1, y1);
        qqrel2(ctx, x[i] + e2[i], y[i] + e2[i], x2, y2);
        // A bar whose end has no place on the axis (a NaN error, or an end at
        // or below 0 on a logarithmic axis) is left out. Only the coordinates
        // along the bar count: a vertical bar on a logarithmic X axis stays
        // when x - e1 is not positive.
        if (a.barType == 0) {
            if (!std::isfinite(y1) || !std::isfinite(y2)) continue;
            const int b1 = trunc_to_int(y1), b2 = trunc_to_int(y2);
            // A vertical bar plus a horizontal cap at each end, in whole plot units.
            lineqq(ctx, ix, b1, ix, b2);
            lineqq(ctx, ix - cap, b1, ix + cap, b1);
            lineqq(ctx, ix - cap, b2, ix + cap, b2);
        } else {
            if (!std::isfinite(x1) || !std::isfinite(x2)) continue;
            const int b1 = trunc_to_int(x1), b2 = trunc_to_int(x2);
            lineqq(ctx, b1, iy, b2, iy);
            lineqq(ctx, b1, iy - cap, b1, iy + cap);
            lineqq(ctx, b2, iy - cap, b2, iy + cap);
        }
    }
    sclpax(ctx, 1);
}

KAVRIX_API void shdcrv(const double *x1, const double *y1, int n1, const double *x2,
                       const double *y2, int n2)
{
    GlobalRecord *ctx = jqqlev(2, 3, "shdcrv");
    if (ctx == nullptr) return;
    AxisFields &a = ctx->axes;
    ++a.shadedCurveCount;
    a.areaCurve = 1;
    // Both counts must be non-negative, with at least one point in all; the sum in long long
    // cannot overflow. The shaded count has already advanced even when the call is rejected.
    if (n1 < 0 || n2 < 0 || static_cast<long long>(n1) + n2 < 1) {
        warni1(ctx, 2, n1 < 0 ? n1 : n2);
        return;
    }
    if ((n1 > 0 && (x1 == nullptr || y1 == nullptr)) ||
        (n2 > 0 && (x2 == nullptr || y2 == nullptr)))
        return;
    if (jqqlog(ctx, x1, y1, n1) != 0 || jqqlog(ctx, x2, y2, n2) != 0) return;
    std::vector<double> ux, uy, px, py;
    try {
        // Space for both curves is taken before any drawing, so a lack of memory leaves nothing
        // half drawn.
        const std::size_t n = static_cast<std::size_t>(n1) + static_cast<std::size_t>(n2);
        ux.reserve(n);
        uy.reserve(n);
        px.resize(n);
        py.resize(n);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    slegnd(ctx, a.shadedCurveCount);
    for (int i = 0; i < n1; ++i) {
        ux.push_back(x1[i]);
        uy.push_back(y1[i]);
    }
    // The second curve is appended backwards, so the outline runs out along the first and back
    // along the second: n1 = 3 and n2 = 2 give a0 a1 a2 b1 b0.
    for (int i = n2 - 1; i >= 0; --i) {
        ux.push_back(x2[i]);
        uy.push_back(y2[i]);
    }
    const int n = static_cast<int>(ux.size());
    chkscl(ctx, ux.data(), uy.data(), n);
    // qqpos2 converts each point to plot positions for the area routines.
    for (int i = 0; i < n; ++i) qqpos2(ctx, ux[i], uy[i], px[std::size_t(i)], py[std::size_t(i)]);
    sclpax(ctx, 0);
    // Outline and fill are independent; each is done only when its flag is set.
    if (ctx->kernel.areaOutline == 1) arealx(ctx, px.data(), py.data(), n);
    if (ctx->device.patternType != 0) dareaf(ctx, px.data(), py.data(), n);
    sclpax(ctx, 1);
    // Sets the pattern for the next shaded area from the pattern cycle.
    qqshdpat(ctx, cycle_entry(ctx->kernel.patternCycle, a.shadedCurveCount + 1));
}

KAVRIX_API void histog(const double *x, int n, double *xh, double *yh, int *nh)
{
    GlobalRecord *ctx = jqqlev(0, 3, "histog");
    if (ctx == nullptr) return;
    if (n < 1) {
        // At level 0, the message unit is set to 6 before the warning.
        if (ctx->kernel.level == 0) ctx->kernel.messageUnit = 6;
        warni1(ctx, 2, n);
        return;
    }
    if (x == nullptr || xh == nullptr || yh == nullptr || nh == nullptr) return;
    // xh must hold all n values, since the whole input is copied in and sorted there.
    std::copy(x, x + n, xh);
    shell_sort(xh, nullptr, n, true);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        // After sorting, equal values are neighbours, so each is compared only with the last kept
        // value: 2, 2, 2 give xh = {2}, yh = {3} and nh = 1.
        if (count > 0 && xh[i] == xh[count - 1]) {
            yh[count - 1] += 1;
            continue;
        }
        xh[count] = xh[i];
        yh[count] = 1;
        ++count;
    }
    *nh = count;
}

} // extern "C"
