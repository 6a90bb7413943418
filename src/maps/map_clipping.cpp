// Polygons given in degrees against the map window: the window test, the
// visibility test of azimuthal maps, the clipper at one line (polclp) and
// the cut of a polygon to the longitude and latitude window, whose cut edges
// are densified so that a fill follows the curved outline of the map.

#include <cmath>

#include "device/clipping.h"
#include "kavrix.h"
#include "maps/map_clipping.h"
#include "maps/projections.h"

namespace kavrix {

namespace {

// Side codes of polclp, in the order of its keyword list.
enum ClipSide { kTop = 1, kLeft = 2, kBottom = 3, kRight = 4 };

// Densified cut edges: an edge longer than kLongEdge degrees gets
// kStepsPerDegree points per degree of its length.
constexpr double kLongEdge = 2.0;
// Example: a cut edge of 3 degrees gives k = 15, that is 14 inserted points 0.2 degree apart.
constexpr double kStepsPerDegree = 5.0;

} // namespace

// The result is 0 when every point lies inside the window. It is 1 when, in x or in y, no point is
// inside and all outside points are on one side. Otherwise it is -1.
int qqchkmap(const double *x, const double *y, int n, double xa, double xe, double ya, double ye)
{
    bool left = false, right = false, insideX = false, below = false, above = false,
         insideY = false;
    for (int i = 0; i < n; ++i) {
        if (x[i] < xa) left = true;
        else if (x[i] > xe) right = true;
        else insideX = true;
        if (y[i] < ya) below = true;
        else if (y[i] > ye) above = true;
        else insideY = true;
    }
    if (!left && !right && !below && !above) return 0;
    // Points on both sides with none between still give -1, since the polygon may span the window.
    if (!insideX && (left != right)) return 1;
    if (!insideY && (below != above)) return 1;
    return -1;
}

int qqchkazi(const GlobalRecord *ctx, const double *x, const double *y, int n)
{
    int visible = 0, hidden = 0;
    for (int i = 0; i < n; ++i) {
        double alpha = x[i], c = y[i];
        // azipxy turns the longitude and latitude in place into an azimuth and a distance, which
        // is compared with the visible radius.
        azipxy(ctx, alpha, c);
        if (c <= ctx->maps.azimuthalRadius) ++visible;
        else ++hidden;
    }
    if (visible > 0 && hidden == 0) return 0;
    if (hidden > 0 && visible == 0) return 1;
    // The result is 2 for a mix of visible and hidden points, and also for n = 0.
    return 2;
}

int qqpolchk(double x, double y, double value, int side)
{
    switch (side) {
    case kTop: return y <= value ? 1 : 0;
    case kLeft: return x >= value ? 1 : 0;
    case kBottom: return y >= value ? 1 : 0;
    case kRight: return x <= value ? 1 : 0;
    default: return 1;
    }
}

int clip_at_line(GlobalRecord *ctx, const double *x, const double *y, int n, double *xout,
                 double *yout, int nmax, double value, int side)
{
    int count = 0;
    auto emit = [&](double px, double py) {
        if (count >= nmax) return false;
        xout[count] = px;
        yout[count] = py;
        ++count;
        return true;
    };
    const bool vertical = side == kLeft || side == kRight;
    for (int i = 0; i < n; ++i) {
        // Each edge runs from the previous point p to point i; for i = 0 that is the last point,
        // which closes the polygon.
        const int p = i == 0 ? n - 1 : i - 1;
        const bool in = qqpolchk(x[i], y[i], value, side) == 1;
        const bool prevIn = qqpolchk(x[p], y[p], value, side) == 1;
        bool ok = true;
        // When an edge crosses the line, the cut point is emitted before point i. LEFT and RIGH
        // cut at x = value, TOP and BOTT at y = value.
        if (in != prevIn) {
            ok = vertical ? emit(value, ycut(x[i], y[i], x[p], y[p], value))
                          : emit(xcut(x[i], y[i], x[p], y[p], value), value);
        }
        // Inside points follow their cut point, and outside points are dropped.
        if (ok && in) ok = emit(x[i], y[i]);
        if (!ok) {
            qqerror(ctx, 112, "Too many points");
            // On overflow the partial output is given up, and the count is 0.
            return 0;
        }
    }
    return count;
}

int qqclpmap(GlobalRecord *ctx, double *x, double *y, double *wx, double *wy, int &n, int nmax)
{
    const AxisFields &a = ctx->axes;
    const double xa = a.xScale[0], xe = a.xScale[1], ya = a.yScale[0], ye = a.yScale[1];
    // Four passes alternate between (x, y) and the work arrays and end in (x, y). Fewer than three
    // points leave no area.
    n = clip_at_line(ctx, x, y, n, wx, wy, nmax, xa, kLeft);
    if (n <= 2) return 1;
    n = clip_at_line(ctx, wx, wy, n, x, y, nmax, xe, kRight);
    if (n <= 2) return 1;
    n = clip_at_line(ctx, x, y, n, wx, wy, nmax, ya, kBottom);
    if (n <= 2) return 1;
    n = clip_at_line(ctx, wx, wy, n, x, y, nmax, ye, kTop);
    if (n <= 2) return 1;

    // Closed and densified into the work arrays, then back.
    int m = 0;
    bool overflow = false;
    auto put = [&](double px, double py) {
        if (m >= nmax) {
            overflow = true;
            return;
        }
        wx[m] = px;
        wy[m] = py;
        ++m;
    };
    // The last point is put first and again at the end, so a ring of n points grows to n + 2 plus
    // the inserted points.
    put(x[n - 1], y[n - 1]);
    for (int i = 0; i < n && !overflow; ++i) {
        const int p = i == 0 ? n - 1 : i - 1;
        const double dx = x[i] - x[p], dy = y[i] - y[p];
        const double length = std::sqrt(dx * dx + dy * dy);
        if (length > kLongEdge) {
            const int k = static_cast<int>(kStepsPerDegree * length);
            for (int j = 1; j < k && !overflow; ++j)
                put(x[p] + dx * j / k, y[p] + dy * j / k);
        }
        put(x[i], y[i]);
    }
    put(x[n - 1], y[n - 1]);
    // The points are copied back even after an overflow, so (x, y) then hold the first nmax
    // points.
    for (int i = 0; i < m; ++i) {
        x[i] = wx[i];
        y[i] = wy[i];
    }
    n = m;
    if (overflow) qqerror(ctx, 114, "Internal error: Overflow of map coordinates");
    return 0;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int polclp(const double *xray, const double *yray, int n, double *xout,
                      double *yout, int nmax, double value, const char *side)
{
    GlobalRecord *ctx = jqqlev(0, 3, "polclp");
    if (ctx == nullptr) return 0;
    // The codes 1 to 4, in keyword order, match ClipSide. 0 ends the call.
    const int code = jqqind(ctx, "TOP +LEFT+BOTT+RIGH", 4, side);
    if (code == 0) return 0;
    if (n <= 0 || nmax <= 0) {
        warnin(ctx, 2);
        return 0;
    }
    // Null arrays return 0 without a warning.
    if (xray == nullptr || yray == nullptr || xout == nullptr || yout == nullptr) return 0;
    return clip_at_line(ctx, xray, yray, n, xout, yout, nmax, value, code);
}

} // extern "C"
