// Clipping of single segments against the clipping rectangle or circle.
//
// The rectangle test allows 0.001 plot units of tolerance, so that a point
// moved onto an edge counts as inside. A segment is cut at most four times;
// the loop is bounded anyway, and a cut that is not finite drops the segment.

#include <cmath>

#include "device/clipping.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr double kTolerance = 0.0010000000474974513;
// Two uses: the halving in clip_to_circle stops once a midpoint lies this close to the circle, and
// a segment with both ends outside is dropped when its summed x and y extent is below this.
constexpr double kCircleTolerance = 0.10000000149011612;
// Bounds the passes of clip_to_rectangle. Each pass that does not return moves one end onto an
// edge line. A segment that is not yet inside after the last pass is dropped without drawing.
constexpr int kMaxCuts = 8;
constexpr int kMaxHalvings = 20;

// Gives 1 below lo, 3 above hi and 2 otherwise. Both tests are strict, so a value that lies
// exactly at lo - kTolerance still counts as 2. For example, with lo 0 and v -0.0005, v is not
// below -0.001, so the result is 2.
int region(double v, double lo, double hi)
{
    if (v < lo - kTolerance) return 1;
    if (v > hi + kTolerance) return 3;
    return 2;
}

// Projection codes 20..29 only add one rejection in clip_to_rectangle.
bool conical_projection(const GlobalRecord *ctx)
{
    return ctx->maps.projection >= 20 && ctx->maps.projection <= 29;
}

bool azimuthal_projection(const GlobalRecord *ctx)
{
    return ctx->maps.projection >= 30 && ctx->maps.projection <= 39;
}

void clip_to_rectangle(GlobalRecord *ctx, double x1, double y1, double x2, double y2)
{
    const KernelFields &k = ctx->kernel;
    const double xmin = k.clipXmin, ymin = k.clipYmin, xmax = k.clipXmax, ymax = k.clipYmax;
    bool start_moved = false;
    // The bound is inclusive, so there are kMaxCuts + 1 passes.
    for (int cut = 0; cut <= kMaxCuts; ++cut) {
        int cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
        const int out1 = chkval(x1, y1, cx1, cy1, xmin, ymin, xmax, ymax);
        const int out2 = chkval(x2, y2, cx2, cy2, xmin, ymin, xmax, ymax);
        if (out1 == 0 && out2 == 0) {
            // Flag 1 makes qqLineDraw move to the cut start before drawing; otherwise the line
            // continues from the pen.
            qqLineDraw(ctx, x1, y1, x2, y2, start_moved ? 1 : 0);
            return;
        }
        // Both ends lie beyond the same edge, so nothing of the segment can be inside.
        if ((cx1 == cx2 && cx1 != 2) || (cy1 == cy2 && cy1 != 2)) return;
        // Under these projections, a segment with both ends outside in x is dropped even when the
        // ends lie on opposite sides.
        if (conical_projection(ctx) && cx1 != 2 && cx2 != 2) return;

        // The start is cut while it is outside; the end is cut only once the start is inside.
        const bool first = out1 != 0;
        if (first) start_moved = true;
        const int cx = first ? cx1 : cx2;
        const int cy = first ? cy1 : cy2;
        double x, y;
        // The x edges are tried before the y edges, so a corner point is cut at xmin or xmax first
        // and a later pass handles y. For example, with a rectangle 0..10, the segment
        // (-5,5)-(5,5) gets its start moved to (0,5), and the next pass draws it with flag 1.
        if (cx == 1) x = xmin, y = ycut(x1, y1, x2, y2, xmin);
        else if (cx == 3) x = xmax, y = ycut(x1, y1, x2, y2, xmax);
        else if (cy == 1) x = xcut(x1, y1, x2, y2, ymin), y = ymin;
        else x = xcut(x1, y1, x2, y2, ymax), y = ymax;
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        if (first) x1 = x, y1 = y;
        else x2 = x, y2 = y;
    }
}

void clip_to_circle(GlobalRecord *ctx, double x1, double y1, double x2, double y2)
{
    const double *circle = ctx->axes.clipCircle;
    const double cx = circle[0], cy = circle[1], r = circle[2];
    const double d1 = std::hypot(x1 - cx, y1 - cy);
    const double d2 = std::hypot(x2 - cx, y2 - cy);
    if (r >= d1 && r >= d2) {
        qqLineDraw(ctx, x1, y1, x2, y2, 0);
        return;
    }
    if (r < d1 && r < d2) {
        // With a curved map outline and no scan fill active, a segment whose ends are both outside
        // is dropped without testing whether it crosses the circle.
        if (azimuthal_projection(ctx) && ctx->maps.mapCurvedOutline == 1 &&
            ctx->device.scanFillActive == 0)
            return;
        if (std::fabs(x1 - x2) + std::fabs(y1 - y2) < kCircleTolerance) return;
        double xs[2], ys[2];
        // Passing a = b = r and centre-relative points makes the ellipse the clipping circle
        // centred at the origin.
        if (cutcrc(r, r, x1 - cx, y1 - cy, x2 - cx, y2 - cy, xs, ys) < 2) return;
        // The crossings of the infinite line must lie within the segment's bounding box; otherwise
        // they are not on the segment. Here top and bottom are only the smaller and larger y.
        const double left = std::fmin(x1, x2), right = std::fmax(x1, x2);
        const double top = std::fmin(y1, y2), bottom = std::fmax(y1, y2);
        for (int i = 0; i < 2; ++i) {
            xs[i] += cx;
            ys[i] += cy;
            if (xs[i] < left || xs[i] > right || ys[i] < top || ys[i] > bottom) return;
        }
        qqLineDraw(ctx, xs[0], ys[0], xs[1], ys[1], 1);
        return;
    }
    // One end inside: halve towards the circle.
    const bool first_outside = r < d1;
    double in_x = first_outside ? x2 : x1, in_y = first_outside ? y2 : y1;
    double out_x = first_outside ? x1 : x2, out_y = first_outside ? y1 : y2;
    // Bisection keeps in_x, in_y inside the circle and out_x, out_y outside it. For example, with
    // centre (0,0), r 10, inside end (0,0) and outside end (20,0), the first midpoint (10,0) meets
    // the tolerance, so the drawn part ends there.
    double mx = out_x, my = out_y;
    for (int i = 0; i < kMaxHalvings; ++i) {
        mx = 0.5 * (in_x + out_x);
        my = 0.5 * (in_y + out_y);
        const double d = std::hypot(mx - cx, my - cy);
        if (std::fabs(d - r) < kCircleTolerance) break;
        if (d <= r) in_x = mx, in_y = my;
        else out_x = mx, out_y = my;
    }
    if (first_outside) qqLineDraw(ctx, mx, my, x2, y2, 1);
    else qqLineDraw(ctx, x1, y1, mx, my, 0);
}

} // namespace

int chkval(double x, double y, int &cx, int &cy, double xmin, double ymin, double xmax,
           double ymax)
{
    cx = region(x, xmin, xmax);
    cy = region(y, ymin, ymax);
    // The result is the count of axes outside: 0, 1 or 2.
    return (cx != 2 ? 1 : 0) + (cy != 2 ? 1 : 0);
}

double xcut(double x1, double y1, double x2, double y2, double y)
{
    // A horizontal line has no single crossing, so x1 is returned instead of dividing by a
    // near-zero value.
    if (std::fabs(y1 - y2) < 1e-35) return x1;
    return x1 + (x2 - x1) * (y - y1) / (y2 - y1);
}

double ycut(double x1, double y1, double x2, double y2, double x)
{
    if (std::fabs(x2 - x1) < 1e-35) return y1;
    return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

int cutcrc(double a, double b, double x1, double y1, double x2, double y2, double *xs, double *ys)
{
    const double a2 = a * a, b2 = b * b;
    // Ends closer than 0.1 in x are treated as a vertical line at x1. For example, with a = b = 10
    // and x1 = 6, t is 64 and the crossings are at y ±8.
    if (std::fabs(x1 - x2) < 0.1) {
        const double t = b2 * (1.0 - x1 * x1 / a2);
        if (t < 0) return 0;
        const double root = std::sqrt(t);
        xs[0] = xs[1] = x1;
        ys[0] = root;
        ys[1] = -root;
        return t == 0 ? 1 : 2;
    }
    // Putting y = m x + c into the ellipse gives (b² + a²m²)x² + 2a²mc x + a²(c² - b²) = 0.
    // Dividing by the leading term gives x = -p ± sqrt(p² - q).
    const double m = (y2 - y1) / (x2 - x1);
    const double c = y1 - m * x1;
    const double denominator = b2 + a2 * m * m;
    const double p = a2 * m * c / denominator;
    const double q = a2 * (c * c - b2) / denominator;
    const double discriminant = p * p - q;
    if (discriminant < 0) return 0;
    const double root = std::sqrt(discriminant);
    xs[0] = -p + root;
    xs[1] = -p - root;
    ys[0] = m * xs[0] + c;
    ys[1] = m * xs[1] + c;
    return discriminant == 0 ? 1 : 2;
}

int jqqclp(GlobalRecord *ctx, double x, double y)
{
    const KernelFields &k = ctx->kernel;
    if (k.circleClipOn == 1) {
        const double *circle = ctx->axes.clipCircle;
        // A point counts as outside only strictly beyond the radius; no tolerance is added.
        return std::hypot(x - circle[0], y - circle[1]) > circle[2] ? 1 : 0;
    }
    int cx = 0, cy = 0;
    return chkval(x, y, cx, cy, k.clipXmin, k.clipYmin, k.clipXmax, k.clipYmax) != 0 ? 1 : 0;
}

bool polyline_inside_clip(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    const KernelFields &k = ctx->kernel;
    if (k.circleClipOn == 1) {
        for (int i = 0; i < n; ++i)
            if (jqqclp(ctx, xs[i], ys[i]) != 0) return false;
        return true;
    }
    // region's bounds, formed once: inside is neither before nor beyond.
    const double x_low = k.clipXmin - kTolerance, x_high = k.clipXmax + kTolerance;
    const double y_low = k.clipYmin - kTolerance, y_high = k.clipYmax + kTolerance;
    for (int i = 0; i < n; ++i)
        if (xs[i] < x_low || xs[i] > x_high || ys[i] < y_low || ys[i] > y_high) return false;
    return true;
}

void clip2d(GlobalRecord *ctx, double x1, double y1, double x2, double y2)
{
    if (ctx->kernel.circleClipOn == 1) clip_to_circle(ctx, x1, y1, x2, y2);
    else clip_to_rectangle(ctx, x1, y1, x2, y2);
}

void qqLineDraw(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int flag)
{
    if (flag == -1) return;
    // Flag 1 first moves to the start through the shielding pen. With hidden lines on, both points
    // go through the horizon instead, as a move and then a draw.
    if (flag == 1) qqbldr(ctx, x1, y1, 3);
    if (ctx->graf3d.hiddenLineOn == 1) {
        dhline(ctx, x1, y1, 3);
        dhline(ctx, x2, y2, 2);
        return;
    }
    qqbldr(ctx, x2, y2, 2);
}

} // namespace kavrix
