// Figures on the page in plot coordinates: circles, ellipses, elliptical
// arcs and pie slices (through the polygon generator elpsln), plain and
// rounded rectangles, filled boxes and points, and the settings of circle
// spacing and text frames. Y passes the page-origin flip; coordinates are
// carried as doubles, so that no int sum overflows. Under automatic
// transparency the round figures and the rectangles are transparent
// sections of their own.

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "axes/charts.h"
#include "axes/figures.h"
#include "graf3d/zbuffer/transparency.h"
#include "kavrix.h"

namespace kavrix {

namespace {

constexpr int kMaxRectangleSide = 32000;
constexpr int kMaxRounding = 9;
constexpr int kMaxCornerPoints = 400;

// A plot Y given to a public routine, in plot coordinates.
int page_y(const GlobalRecord *ctx, int y)
{
    return truncate_to_int(flip_page_y(ctx, y));
}

bool finite_angles(GlobalRecord *ctx, double a, double b, double c = 0.0)
{
    return check_finite(ctx, a) == 0 && check_finite(ctx, b) == 0 && check_finite(ctx, c) == 0;
}

// The outline of a rounded rectangle: from the left edge's upper end, the
// four quarter circles of radius q clockwise on the page, closed at the start.
std::vector<double> rounded_outline(const GlobalRecord *ctx, double x, double y0, double w,
                                    double h, double q, int t, std::vector<double> &ys)
{
    const double pi = ctx->kernel.pi;
    const double cx[4] = {x + q, x + w - 1 - q, x + w - 1 - q, x + q};
    const double cy[4] = {y0 + q, y0 + q, y0 + h - 1 - q, y0 + h - 1 - q};
    std::vector<double> xs;
    xs.reserve(4 * static_cast<std::size_t>(t) + 8);
    ys.reserve(xs.capacity());
    xs.push_back(x);
    ys.push_back(y0 + q);
    const double step = -pi / (2 * t);
    for (int j = 1; j <= 4; ++j) {
        const double start = pi * (1 - (j - 1) / 2.0), end = pi * (1 - j / 2.0);
        for (int i = 0; i <= t && start + i * step >= end; ++i) {
            xs.push_back(cx[j - 1] + q * std::cos(start + i * step));
            ys.push_back(cy[j - 1] - q * std::sin(start + i * step));
        }
        xs.push_back(cx[j - 1] + q * std::cos(end));
        ys.push_back(cy[j - 1] - q * std::sin(end));
    }
    xs.push_back(xs[0]);
    ys.push_back(ys[0]);
    return xs;
}

void box_in_colour(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int colour)
{
    const int previous = ctx->device.currentColour;
    dbox(ctx, x1, y1, x2, y2, colour);
    qqsclr(ctx, previous);
}

} // namespace

void draw_rectangle(GlobalRecord *ctx, int x, int y, int w, int h)
{
    if (w == 0 || h == 0) {
        warni1(ctx, 2, w == 0 ? w : h);
        return;
    }
    const double right = static_cast<double>(x) + w - 1, bottom = static_cast<double>(y) + h - 1;
    // Every corner passes the page-origin flip, as the polygon routine does it.
    double xs[4] = {static_cast<double>(x), right, right, static_cast<double>(x)};
    double ys[4] = {flip_page_y(ctx, y), flip_page_y(ctx, y), flip_page_y(ctx, bottom),
                    flip_page_y(ctx, bottom)};
    const TransparentSection transparent(ctx);
    outline_and_fill(ctx, xs, ys, 4);
}

void draw_rounded_rectangle(GlobalRecord *ctx, int x, int y, int w, int h, int k)
{
    if (jqqval(ctx, w, 1, kMaxRectangleSide) != 0 || jqqval(ctx, h, 1, kMaxRectangleSide) != 0 ||
        jqqval(ctx, k, 0, kMaxRounding) != 0)
        return;
    const double q = std::min(w, h) * k / 18.0;
    const int t = std::min(static_cast<int>(q * ctx->kernel.pi * 0.5 / ctx->axes.circleSpacing),
                           kMaxCornerPoints);
    if (k == 0 || t <= 3) {
        draw_rectangle(ctx, x, y, w, h);
        return;
    }
    std::vector<double> xs, ys;
    try {
        xs = rounded_outline(ctx, x, flip_page_y(ctx, y), w, h, q, t, ys);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    const TransparentSection transparent(ctx);
    outline_and_fill(ctx, xs.data(), ys.data(), static_cast<int>(xs.size()));
}

void draw_round_figure(GlobalRecord *ctx, int xm, int ym, int r1, int r2, double alpha,
                       double beta, double theta, bool to_centre)
{
    const TransparentSection transparent(ctx);
    elpsln(ctx, xm, ym, r1, r2, alpha, beta, theta, true, to_centre);
}

void fill_rectangle(GlobalRecord *ctx, int x, int y, int w, int h, int colour)
{
    const double y0 = flip_page_y(ctx, y);
    box_in_colour(ctx, x, y0, static_cast<double>(x) + w - 1, y0 + h - 1, colour);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void circle(int xm, int ym, int r)
{
    GlobalRecord *ctx = jqqlev(1, 3, "circle");
    if (ctx == nullptr) return;
    draw_round_figure(ctx, xm, page_y(ctx, ym), r, r, 0, 360, 0, false);
}

KAVRIX_API void ellips(int xm, int ym, int a, int b)
{
    GlobalRecord *ctx = jqqlev(1, 3, "ellips");
    if (ctx == nullptr) return;
    draw_round_figure(ctx, xm, page_y(ctx, ym), a, b, 0, 360, 0, false);
}

KAVRIX_API void arcell(int xm, int ym, int a, int b, double alpha, double beta, double theta)
{
    GlobalRecord *ctx = jqqlev(1, 3, "arcell");
    if (ctx == nullptr || !finite_angles(ctx, alpha, beta, theta)) return;
    draw_round_figure(ctx, xm, page_y(ctx, ym), a, b, alpha, beta, theta, false);
}

KAVRIX_API void pie(int xm, int ym, int r, double alpha, double beta)
{
    GlobalRecord *ctx = jqqlev(1, 3, "pie");
    if (ctx == nullptr || !finite_angles(ctx, alpha, beta)) return;
    draw_round_figure(ctx, xm, page_y(ctx, ym), r, r, alpha, beta, 0, true);
}

KAVRIX_API void rectan(int x, int y, int w, int h)
{
    GlobalRecord *ctx = jqqlev(1, 3, "rectan");
    if (ctx != nullptr) draw_rectangle(ctx, x, y, w, h);
}

KAVRIX_API void rndrec(int x, int y, int w, int h, int k)
{
    GlobalRecord *ctx = jqqlev(1, 3, "rndrec");
    if (ctx != nullptr) draw_rounded_rectangle(ctx, x, y, w, h, k);
}

KAVRIX_API void recfll(int x, int y, int w, int h, int colour)
{
    GlobalRecord *ctx = jqqlev(1, 3, "recfll");
    if (ctx != nullptr) fill_rectangle(ctx, x, y, w, h, colour);
}

KAVRIX_API void point(int x, int y, int w, int h, int colour)
{
    GlobalRecord *ctx = jqqlev(1, 3, "point");
    if (ctx == nullptr) return;
    const double y0 = flip_page_y(ctx, y);
    box_in_colour(ctx, x - w / 2.0, y0 - h / 2.0, x + w / 2.0, y0 + h / 2.0, colour);
}

KAVRIX_API void circsp(int n)
{
    GlobalRecord *ctx = chkini("circsp");
    if (jqqval(ctx, n, 1, 10000) != 0) return;
    ctx->axes.circleSpacing = n;
}

KAVRIX_API void frmess(int n)
{
    GlobalRecord *ctx = chkini("frmess");
    ctx->axes.textFrame = n;
}

} // extern "C"
