// The figures, lines, texts, symbols, arrows and wind barbs of the page in
// user coordinates of the open axis system (the "rl" routines, levels 2 and
// 3). Each converts its points (qqpos2, so map projections apply), turns
// user lengths into plot lengths, checks the points like curves do, and
// hands plot coordinates to the routine of the page; figures are clipped to
// the axis system.

#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

#include "axes/charts.h"
#include "axes/figures.h"
#include "contour/contour.h"
#include "kavrix.h"

namespace kavrix {

namespace {

struct UserPoint {
    double x, y;
};

// The doubles go unrounded to strtqq, connqq and qqvec, while ix and iy truncate for the integer
// primitives.
struct PlotPoint {
    double x, y; // unrounded plot coordinates
    int ix() const { return trunc_to_int(x); }
    int iy() const { return trunc_to_int(y); }
};

bool all_finite(GlobalRecord *ctx, std::initializer_list<double> values)
{
    // It stops at the first non-finite value, so only that one is reported.
    for (double v : values)
        if (check_finite(ctx, v) != 0) return false;
    return true;
}

// The logarithm check of every point a figure covers (warning 27 stops it)
// and the report of the first `tested` of them that lie outside the scaling.
bool points_usable(GlobalRecord *ctx, std::initializer_list<UserPoint> points, int tested)
{
    // There is room for at most three points, so every caller passes one to three. chkscl only
    // reports, so points outside the scaling still return true.
    double xs[3], ys[3];
    int n = 0;
    for (const UserPoint &p : points) {
        xs[n] = p.x;
        ys[n] = p.y;
        ++n;
    }
    if (jqqlog(ctx, xs, ys, n) != 0) return false;
    chkscl(ctx, xs, ys, tested);
    return true;
}

PlotPoint plot_point(GlobalRecord *ctx, double x, double y)
{
    PlotPoint p{};
    qqpos2(ctx, x, y, p.x, p.y);
    return p;
}

bool round_system(const GlobalRecord *ctx)
{
    const int type = ctx->axes.axisSystemType;
    return type == 1 || type == 4;
}

// Plot length of the user length d along X (axis 0) or Y (axis 1) at (x, y):
// the distance between the converted point and the point moved by d, or the
// radius length of polar and Smith systems.
int plot_length(GlobalRecord *ctx, double x, double y, double d, int axis)
{
    // For axis types 1 and 4 the length comes from jqqglen, whatever the point. Otherwise, if x
    // maps to 100 and x + d maps to 140, the result is 40; fabs makes a negative d give a positive
    // length.
    if (round_system(ctx)) return jqqglen(ctx, d);
    const PlotPoint p = plot_point(ctx, x, y);
    const PlotPoint q = axis == 0 ? plot_point(ctx, x + d, y) : plot_point(ctx, x, y + d);
    return trunc_to_int(axis == 0 ? std::fabs(q.x - p.x) : std::fabs(q.y - p.y));
}

// The continuation point of texts and symbols: both values within 0.1 of 999.
bool continues(double x, double y)
{
    // rlmess and rlsymb pass the continuation on as plot position (999, 999).
    return std::fabs(x - 999) < 0.1 && std::fabs(y - 999) < 0.1;
}

// An ellipse arc of the page around a user point, clipped to the axis system.
void user_ellipse(GlobalRecord *ctx, double x, double y, int a, int b, double alpha, double beta,
                  double theta, bool to_centre)
{
    const PlotPoint c = plot_point(ctx, x, y);
    AxisClipping clip(ctx);
    // The clipping object is created before the drawing and lives until the function returns.
    draw_round_figure(ctx, c.ix(), c.iy(), a, b, alpha, beta, theta, to_centre);
}

// The corner and size of rlrec and rlrnd: the corners (x, y) and (x + w, y - h) converted.
void user_rectangle(GlobalRecord *ctx, double x, double y, double w, double h, int &px, int &py,
                    int &pw, int &ph)
{
    // The height runs downward in user Y. Corners mapping to (100, 200) and (160, 260) give width
    // 60 and height 60.
    const PlotPoint p = plot_point(ctx, x, y);
    const PlotPoint q = plot_point(ctx, x + w, y - h);
    px = p.ix();
    py = p.iy();
    pw = trunc_to_int(std::fabs(q.x - p.x));
    ph = trunc_to_int(std::fabs(q.y - p.y));
}

void user_polygon(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    std::vector<double> xs, ys;
    try {
        xs.resize(static_cast<std::size_t>(n));
        ys.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    for (std::size_t i = 0; i < xs.size(); ++i) qqpos2(ctx, x[i], y[i], xs[i], ys[i]);
    AxisClipping clip(ctx);
    outline_and_fill(ctx, xs.data(), ys.data(), n);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void rlarc(double x, double y, double a, double b, double alpha, double beta,
                      double theta)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlarc");
    if (ctx == nullptr || !all_finite(ctx, {x, y, a, b, alpha, beta, theta})) return;
    // All three points go through the logarithm check, but only the centre is reported against the
    // scaling.
    if (!points_usable(ctx, {{x, y}, {x + a, y}, {x, y + b}}, 1)) return;
    user_ellipse(ctx, x, y, plot_length(ctx, x, y, a, 0), plot_length(ctx, x, y, b, 1), alpha, beta,
                 theta, false);
}

KAVRIX_API void rlcirc(double x, double y, double r)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlcirc");
    if (ctx == nullptr || !all_finite(ctx, {x, y, r})) return;
    if (!points_usable(ctx, {{x, y}, {x + r, y}}, 1)) return;
    // A single radius, measured along X, serves as both semi-axes.
    const int pr = plot_length(ctx, x, y, r, 0);
    user_ellipse(ctx, x, y, pr, pr, 0, 360, 0, false);
}

KAVRIX_API void rlell(double x, double y, double a, double b)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlell");
    if (ctx == nullptr || !all_finite(ctx, {x, y, a, b})) return;
    if (!points_usable(ctx, {{x, y}, {x + a, y + b}}, 1)) return;
    user_ellipse(ctx, x, y, plot_length(ctx, x, y, a, 0), plot_length(ctx, x, y, b, 1), 0, 360, 0,
                 false);
}

KAVRIX_API void rlpie(double x, double y, double r, double alpha, double beta)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlpie");
    if (ctx == nullptr || !all_finite(ctx, {x, y, r, alpha, beta})) return;
    if (!points_usable(ctx, {{x, y}, {x + r, y}}, 1)) return;
    const int pr = plot_length(ctx, x, y, r, 0);
    // true draws the edges to the centre, which makes a pie slice.
    user_ellipse(ctx, x, y, pr, pr, alpha, beta, 0, true);
}

KAVRIX_API void rlarea(const double *x, const double *y, int n)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlarea");
    if (ctx == nullptr) return;
    // Null arrays or n below 1 give warning 2 with n.
    if (x == nullptr || y == nullptr || n < 1) {
        warni1(ctx, 2, n);
        return;
    }
    for (int i = 0; i < n; ++i)
        if (!all_finite(ctx, {x[i], y[i]})) return;
    if (jqqlog(ctx, x, y, n) != 0) return;
    chkscl(ctx, x, y, n);
    user_polygon(ctx, x, y, n);
}

KAVRIX_API void rlstrt(double x, double y)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlstrt");
    if (ctx == nullptr || !all_finite(ctx, {x, y}) || !points_usable(ctx, {{x, y}}, 1)) return;
    const PlotPoint p = plot_point(ctx, x, y);
    // strtqq and connqq get unrounded plot coordinates.
    strtqq(ctx, p.x, p.y);
}

KAVRIX_API void rlconn(double x, double y)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlconn");
    if (ctx == nullptr || !all_finite(ctx, {x, y}) || !points_usable(ctx, {{x, y}}, 1)) return;
    const PlotPoint p = plot_point(ctx, x, y);
    connqq(ctx, p.x, p.y);
}

KAVRIX_API void rline(double x1, double y1, double x2, double y2)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rline");
    if (ctx == nullptr || !all_finite(ctx, {x1, y1, x2, y2})) return;
    if (!points_usable(ctx, {{x1, y1}, {x2, y2}}, 2)) return;
    const PlotPoint p = plot_point(ctx, x1, y1), q = plot_point(ctx, x2, y2);
    // The colour current before the line is restored if the drawing left a different one.
    const int colour = ctx->device.currentColour;
    AxisClipping clip(ctx);
    strtqq(ctx, p.x, p.y);
    connqq(ctx, q.x, q.y);
    set_colour_if_changed(ctx, colour);
}

KAVRIX_API void rlmess(const char *text, double x, double y)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlmess");
    if (ctx == nullptr) return;
    if (text == nullptr) {
        warni1(ctx, 2, 0);
        return;
    }
    InternalCoordinates internal(ctx);
    // The continuation is tested before the finite check, so (999, 999) is always taken as a
    // continuation.
    if (continues(x, y)) {
        draw_justified(ctx, text, 999, 999);
        return;
    }
    if (!all_finite(ctx, {x, y})) return;
    const PlotPoint p = plot_point(ctx, x, y);
    draw_justified(ctx, text, p.ix(), p.iy());
}

KAVRIX_API void rlpoin(double x, double y, int w, int h, int colour)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlpoin");
    // ckpkt2 replaces the logarithm and scaling checks, and qqrel2 replaces qqpos2.
    if (ctx == nullptr || !all_finite(ctx, {x, y}) || ckpkt2(ctx, x, y) != 0) return;
    PlotPoint p{};
    qqrel2(ctx, x, y, p.x, p.y);
    const int previous = ctx->device.currentColour;
    AxisClipping clip(ctx);
    // The box of w by h plot units is centred on the point, and the old colour is then set again
    // whether or not it changed.
    dbox(ctx, p.x - w / 2.0, p.y - h / 2.0, p.x + w / 2.0, p.y + h / 2.0, colour);
    qqsclr(ctx, previous);
}

KAVRIX_API void rlrec(double x, double y, double w, double h)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlrec");
    if (ctx == nullptr || !all_finite(ctx, {x, y, w, h})) return;
    if (!points_usable(ctx, {{x, y}, {x + w, y - h}}, 1)) return;
    int px = 0, py = 0, pw = 0, ph = 0;
    user_rectangle(ctx, x, y, w, h, px, py, pw, ph);
    AxisClipping clip(ctx);
    InternalCoordinates internal(ctx);
    draw_rectangle(ctx, px, py, pw, ph);
}

KAVRIX_API void rlrnd(double x, double y, double w, double h, int k)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlnd");
    if (ctx == nullptr || !all_finite(ctx, {x, y, w, h})) return;
    // Both corners are reported against the scaling, where rlrec reports only the first.
    if (!points_usable(ctx, {{x, y}, {x + w, y - h}}, 2)) return;
    int px = 0, py = 0, pw = 0, ph = 0;
    user_rectangle(ctx, x, y, w, h, px, py, pw, ph);
    AxisClipping clip(ctx);
    InternalCoordinates internal(ctx);
    draw_rounded_rectangle(ctx, px, py, pw, ph, k);
}

KAVRIX_API void rlsec(double x, double y, double r1, double r2, double alpha, double beta,
                      int colour)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlsec");
    // No logarithm or scaling check is done here, and both radii are measured along X.
    if (ctx == nullptr || !all_finite(ctx, {x, y, r1, r2, alpha, beta})) return;
    const PlotPoint p = plot_point(ctx, x, y);
    const int p1 = plot_length(ctx, x, y, r1, 0), p2 = plot_length(ctx, x, y, r2, 0);
    InternalCoordinates internal(ctx);
    draw_ring_sector(ctx, p.ix(), p.iy(), p1, p2, alpha, beta, colour);
}

KAVRIX_API void rlsymb(int n, double x, double y)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlsymb");
    if (ctx == nullptr) return;
    // 999 tells draw_page_symbol to continue from the previous symbol position.
    int px = 999, py = 999;
    if (!continues(x, y)) {
        if (!all_finite(ctx, {x, y}) || !points_usable(ctx, {{x, y}}, 1)) return;
        const PlotPoint p = plot_point(ctx, x, y);
        px = p.ix();
        py = p.iy();
    }
    AxisClipping clip(ctx);
    InternalCoordinates internal(ctx);
    draw_page_symbol(ctx, n, px, py);
}

KAVRIX_API void rlvec(double x1, double y1, double x2, double y2, int form)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlvec");
    // An invalid arrow form stops the call before any point is checked.
    if (ctx == nullptr || !all_finite(ctx, {x1, y1, x2, y2}) || !arrow_form_valid(ctx, form))
        return;
    if (!points_usable(ctx, {{x1, y1}, {x2, y2}}, 2)) return;
    const PlotPoint p = plot_point(ctx, x1, y1), q = plot_point(ctx, x2, y2);
    AxisClipping clip(ctx);
    InternalCoordinates internal(ctx);
    qqvec(ctx, p.x, p.y, q.x, q.y, form, kAbsoluteArrow, 0);
}

KAVRIX_API void rlwind(double speed, double x, double y, int length, double angle)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlwind");
    if (ctx == nullptr || !all_finite(ctx, {speed, x, y, angle})) return;
    if (!points_usable(ctx, {{x, y}}, 1)) return;
    const PlotPoint p = plot_point(ctx, x, y);
    AxisClipping clip(ctx);
    InternalCoordinates internal(ctx);
    // length goes to draw_wind_barb unconverted, unlike the figure sizes above.
    draw_wind_barb(ctx, speed, p.ix(), p.iy(), length, angle);
}

} // extern "C"
