// Arrows of user data: field between given start and end points, vecfld at
// scattered points and vecmat on a grid, the last two with the automatic
// length scale. With arrow colour -2 each whole arrow takes the colour of its
// length on the colour scale.

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "contour/vector_scale.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// The checks every field routine starts with: warning 35 at level 3 in a 3D
// axis system, warning 2 for an arrow code outside -1..9999.
bool field_call_usable(GlobalRecord *ctx, int ivec)
{
    if (ctx->kernel.level == 3 && ctx->axes.axisSystemType == 3) {
        warnin(ctx, 35);
        return false;
    }
    if (ivec < -1 || ivec > 9999) {
        warnin(ctx, 2);
        return false;
    }
    return true;
}

// Colours by length: at level 2 the lengths lo..hi become the colour scale;
// at level 3 the scale of the colour axis system stays.
void scale_colours(GlobalRecord *ctx, double lo, double hi)
{
    if (ctx->axes.arrowColour == -2 && ctx->kernel.level == 2 && lo <= hi) setzpa(ctx, lo, hi);
}

// The drawing of one call: axis clipping, and the colour of entry restored.
class FieldDrawing {
public:
    explicit FieldDrawing(GlobalRecord *ctx) : ctx_(ctx), colour_(ctx->device.currentColour)
    {
        sclpax(ctx, 0);
    }
    ~FieldDrawing()
    {
        sclpax(ctx_, 1);
        if (ctx_->device.currentColour != colour_) qqsclr(ctx_, colour_);
    }
    FieldDrawing(const FieldDrawing &) = delete;
    FieldDrawing &operator=(const FieldDrawing &) = delete;

    // One relative arrow between user points, coloured by length with -2.
    void arrow(double x1, double y1, double x2, double y2, double length, int ivec)
    {
        double px1, py1, px2, py2;
        qqpos2(ctx_, x1, y1, px1, py1);
        qqpos2(ctx_, x2, y2, px2, py2);
        // Points the scaling cannot place (NaN data) draw nothing.
        if (!std::isfinite(px1) || !std::isfinite(py1) || !std::isfinite(px2) ||
            !std::isfinite(py2))
            return;
        if (ctx_->axes.arrowColour == -2) qqsclr(ctx_, jqqclr(ctx_, length));
        qqvec(ctx_, px1, py1, px2, py2, ivec, kRelativeArrow, 0);
    }

private:
    GlobalRecord *ctx_;
    int colour_;
};

bool inside_limits(const GlobalRecord *ctx, double x, double y)
{
    const double *lim = ctx->axes.xyLimits;
    return x >= lim[0] && x <= lim[1] && y >= lim[2] && y <= lim[3];
}

// The scale of vecfld and vecmat over the points inside the axis range.
template <class Point>
double field_scale_2d(GlobalRecord *ctx, const double *u, const double *v, long long n, Point point)
{
    return field_scale(
        ctx, n, point, [&](const FieldPoint &p) { return inside_limits(ctx, p.x, p.y); },
        [&](long long k) { return u[k] * u[k] + v[k] * v[k]; });
}

// Colours by length over the vectors (u, v) of vecfld and vecmat.
void scale_colours_to_lengths(GlobalRecord *ctx, const double *u, const double *v, long long n)
{
    if (ctx->axes.arrowColour != -2) return;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (long long k = 0; k < n; ++k) {
        const double len = std::hypot(u[k], v[k]);
        lo = std::min(lo, len);
        hi = std::max(hi, len);
    }
    scale_colours(ctx, lo, hi);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void field(const double *x1, const double *y1, const double *x2, const double *y2, int n,
                      int ivec)
{
    GlobalRecord *ctx = jqqlev(2, 3, "field");
    if (ctx == nullptr || !field_call_usable(ctx, ivec)) return;
    if (n < 1 || x1 == nullptr || y1 == nullptr || x2 == nullptr || y2 == nullptr) {
        warnin(ctx, 2);
        return;
    }
    if (ctx->axes.arrowColour == -2) {
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (int i = 0; i < n; ++i) {
            const double len = std::hypot(x2[i] - x1[i], y2[i] - y1[i]);
            lo = std::min(lo, len);
            hi = std::max(hi, len);
        }
        scale_colours(ctx, lo, hi);
    }
    FieldDrawing drawing(ctx);
    for (int i = 0; i < n; ++i) {
        const double xs[2] = {x1[i], x2[i]}, ys[2] = {y1[i], y2[i]};
        if (jqqlog(ctx, xs, ys, 2) != 0) continue;
        chkscl(ctx, xs, ys, 2);
        drawing.arrow(x1[i], y1[i], x2[i], y2[i], std::hypot(x2[i] - x1[i], y2[i] - y1[i]), ivec);
    }
}

KAVRIX_API void vecfld(const double *u, const double *v, const double *x, const double *y, int n,
                       int ivec)
{
    GlobalRecord *ctx = jqqlev(2, 3, "vecfld");
    if (ctx == nullptr || !field_call_usable(ctx, ivec)) return;
    if (n < 1) {
        warni1(ctx, 2, n);
        return;
    }
    if (u == nullptr || v == nullptr || x == nullptr || y == nullptr) {
        warnin(ctx, 2);
        return;
    }
    if (jqqlog(ctx, x, y, n) != 0) return;
    chkscl(ctx, x, y, n);
    const double s = field_scale_2d(ctx, u, v, n, [&](long long k) { return FieldPoint{x[k], y[k]}; });
    if (s < 0) return;
    scale_colours_to_lengths(ctx, u, v, n);
    FieldDrawing drawing(ctx);
    for (int i = 0; i < n; ++i)
        drawing.arrow(x[i], y[i], x[i] + s * u[i], y[i] + s * v[i], std::hypot(u[i], v[i]), ivec);
}

KAVRIX_API void vecmat(const double *u, const double *v, int nx, int ny, const double *x,
                       const double *y, int ivec)
{
    GlobalRecord *ctx = jqqlev(2, 3, "vecmat");
    if (ctx == nullptr || !field_call_usable(ctx, ivec)) return;
    if (nx < 1 || ny < 1) {
        warni1(ctx, 2, nx < 1 ? nx : ny);
        return;
    }
    if (u == nullptr || v == nullptr || x == nullptr || y == nullptr ||
        static_cast<long long>(nx) * ny > INT_MAX) {
        warnin(ctx, 2);
        return;
    }
    if (jqqlgx(ctx, x, nx, 1) != 0 || jqqlgx(ctx, y, ny, 2) != 0) return;
    const long long n = static_cast<long long>(nx) * ny;
    const double s = field_scale_2d(ctx, u, v, n, [&](long long k) {
        return FieldPoint{x[k / ny], y[k % ny]};
    });
    if (s < 0) return;
    scale_colours_to_lengths(ctx, u, v, n);
    FieldDrawing drawing(ctx);
    for (long long k = 0; k < n; ++k) {
        const double xi = x[k / ny], yj = y[k % ny];
        drawing.arrow(xi, yj, xi + s * u[k], yj + s * v[k], std::hypot(u[k], v[k]), ivec);
    }
}

} // extern "C"
