// Map lines and polygons with points far off the page, cut to the square of
// the plot limit in double precision (Liang-Barsky for the pieces of lines,
// Sutherland-Hodgman for polygons).

#include "maps/far_points.h"

#include <cmath>
#include <limits>

#include "axes/axes.h"

namespace kavrix {

namespace {

constexpr double kFarPointLimit = kMaxPlotExtent;

bool within_plot_limit(double x, double y)
{
    return std::fabs(x) <= kFarPointLimit && std::fabs(y) <= kFarPointLimit;
}

// Narrows the parameter range [t0, t1] of a segment to where p * t <= q.
bool narrow_segment_range(double p, double q, double &t0, double &t1)
{
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
        if (t > t1) return false;
        if (t > t0) t0 = t;
    } else {
        if (t < t0) return false;
        if (t < t1) t1 = t;
    }
    return true;
}

// One side of the square for the polygon cut: the coordinate it limits
// (0 x, 1 y) and where it lies (sign * limit).
struct LimitSide {
    int axis;
    double sign;
    bool inside(double x, double y) const { return sign * (axis == 0 ? x : y) <= kFarPointLimit; }
};

void cut_polygon_at(const LimitSide &side, std::vector<double> &x, std::vector<double> &y)
{
    std::vector<double> ox, oy;
    const std::size_t n = x.size();
    const double at = side.sign * kFarPointLimit;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t p = i == 0 ? n - 1 : i - 1;
        const bool in = side.inside(x[i], y[i]);
        if (in != side.inside(x[p], y[p])) {
            const double a = side.axis == 0 ? x[p] : y[p], b = side.axis == 0 ? x[i] : y[i];
            const double t = (at - a) / (b - a);
            ox.push_back(side.axis == 0 ? at : x[p] + t * (x[i] - x[p]));
            oy.push_back(side.axis == 1 ? at : y[p] + t * (y[i] - y[p]));
        }
        if (in) {
            ox.push_back(x[i]);
            oy.push_back(y[i]);
        }
    }
    x.swap(ox);
    y.swap(oy);
}

} // namespace

bool clip_to_plot_limit(double &x0, double &y0, double &x1, double &y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    double t0 = 0, t1 = 1;
    if (!narrow_segment_range(-dx, x0 + kFarPointLimit, t0, t1) ||
        !narrow_segment_range(dx, kFarPointLimit - x0, t0, t1) ||
        !narrow_segment_range(-dy, y0 + kFarPointLimit, t0, t1) ||
        !narrow_segment_range(dy, kFarPointLimit - y0, t0, t1))
        return false;
    const double ax = x0, ay = y0;
    if (t1 < 1) {
        x1 = ax + t1 * dx;
        y1 = ay + t1 * dy;
    }
    if (t0 > 0) {
        x0 = ax + t0 * dx;
        y0 = ay + t0 * dy;
    }
    return true;
}

void start_map_line(GlobalRecord *ctx, MapLineEnd &end, double x, double y)
{
    const bool within = within_plot_limit(x, y);
    end = {x, y, within ? 1 : 0};
    // A start beyond the limit lifts the pen: the first piece begins where
    // it enters the square.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (within)
        strtqq(ctx, x, y);
    else
        strtqq(ctx, nan, nan);
}

void continue_map_line(GlobalRecord *ctx, MapLineEnd &end, double x, double y)
{
    double x0 = end.x, y0 = end.y, x1 = x, y1 = y;
    // The pen stands at the start unless the piece before was cut short or
    // dropped, or the start lies beyond the limit.
    const bool fromPen = end.penThere == 1;
    end = {x, y, 0};
    if (!clip_to_plot_limit(x0, y0, x1, y1)) return;
    if (!fromPen) strtqq(ctx, x0, y0);
    connqq(ctx, x1, y1);
    end.penThere = x1 == x && y1 == y ? 1 : 0;
}

void clip_polygon_to_plot_limit(std::vector<double> &x, std::vector<double> &y)
{
    bool within = true;
    for (std::size_t i = 0; i < x.size() && within; ++i) within = within_plot_limit(x[i], y[i]);
    if (within) return;
    std::vector<double> fx, fy;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
        fx.push_back(x[i]);
        fy.push_back(y[i]);
    }
    for (const LimitSide side :
         {LimitSide{0, -1}, LimitSide{0, 1}, LimitSide{1, -1}, LimitSide{1, 1}}) {
        if (fx.empty()) break;
        cut_polygon_at(side, fx, fy);
    }
    x.swap(fx);
    y.swap(fy);
}

} // namespace kavrix
