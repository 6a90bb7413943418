// The polygon generator of round figures: circles, ellipses, arcs and pie
// slices in plot coordinates, outlined and filled through the pen. Pie
// charts, grids and backgrounds draw their round parts with it.

#include <algorithm>
#include <cmath>
#include <vector>

#include "axes/charts.h"

namespace kavrix {

namespace {

constexpr double kTwoPiSingle = 6.2831854820251465;    // twice the single-precision pi
constexpr double kTwoPiUpper = 6.283195482024894;      // reduction bound above 2 pi
constexpr double kTwoPiWrap = 6.283185005187988;       // added when the end is not after the start
constexpr double kAngleLower = -9.999999747378752e-06; // reduction bound below 0
constexpr int kMaxOutlineSteps = 1000;

// Brings an angle in radians into about 0 .. 2 pi. fmod keeps huge angles
// from looping for ever; the steps that remain are those of the plain
// reduction.
double reduce_angle(double a)
{
    if (!std::isfinite(a)) return 0.0;
    if (a < kAngleLower || a > kTwoPiUpper) a = std::fmod(a, kTwoPiSingle);
    while (a < kAngleLower) a += kTwoPiSingle;
    while (a > kTwoPiUpper) a -= kTwoPiSingle;
    return a;
}

} // namespace

void elpsln(GlobalRecord *ctx, int xm, int ym, int r1, int r2, double alpha, double beta,
            double theta, bool keep_line_style, bool to_centre)
{
    if (jqqval(ctx, r1, 1, -1) != 0 || jqqval(ctx, r2, 1, -1) != 0) return;
    const double deg = ctx->kernel.degToRad;
    const double a1 = reduce_angle(alpha * deg);
    double a2 = reduce_angle(beta * deg);
    if (a2 <= a1) a2 += kTwoPiWrap;
    const double span = a2 - a1;

    DeviceFields &d = ctx->device;
    const int colour = d.currentColour;
    // The outline is solid unless the caller keeps the line style.
    const int pattern_count = d.linePatternCount;
    int pattern[10];
    std::copy(d.linePattern, d.linePattern + 10, pattern);
    const bool solid = !keep_line_style && pattern_count != 1;
    if (solid) set_dash_pattern(ctx, pattern, 1);

    const double steps = std::max(r1, r2) * span / ctx->axes.circleSpacing;
    int n = std::isfinite(steps) ? static_cast<int>(std::min(steps, double(kMaxOutlineSteps))) : 0;
    if (n > 0) {
        if (n < 5) n = 5;
        const double e = span / n;
        std::vector<double> xs, ys;
        xs.reserve(static_cast<std::size_t>(n) + 4);
        ys.reserve(static_cast<std::size_t>(n) + 4);
        const bool plain = r1 == r2 || span > 6.28;
        auto add = [&](double t) {
            double q1 = r1, q2 = r2;
            if (!plain) {
                const double c = std::cos(t) / r1, s = std::sin(t) / r2;
                q1 = q2 = 1 / std::sqrt(c * c + s * s);
            }
            xs.push_back(q1 * std::cos(t));
            ys.push_back(-q2 * std::sin(t));
        };
        for (int i = 0; i <= n && a1 + i * e <= a2; ++i) add(a1 + i * e);
        add(a2);
        if (span < 6.28 && (to_centre || d.patternType != 0)) {
            xs.push_back(0);
            ys.push_back(0);
            xs.push_back(xs[0]);
            ys.push_back(ys[0]);
        }
        if (std::fabs(theta) > 0.001) {
            const double c = std::cos(theta * deg), s = std::sin(theta * deg);
            for (std::size_t i = 0; i < xs.size(); ++i) {
                const double x = xs[i], y = ys[i];
                xs[i] = x * c + y * s;
                ys[i] = -x * s + y * c;
            }
        }
        for (std::size_t i = 0; i < xs.size(); ++i) {
            xs[i] += xm;
            ys[i] += ym;
        }
        const int count = static_cast<int>(xs.size());
        if (ctx->kernel.areaOutline == 1) {
            strtqq(ctx, xs[0], ys[0]);
            for (int i = 1; i < count; ++i) connqq(ctx, xs[i], ys[i]);
        }
        if (d.patternType != 0) dareaf(ctx, xs.data(), ys.data(), count);
    }
    if (solid && pattern_count >= 1 && pattern_count <= 10)
        set_dash_pattern(ctx, pattern, pattern_count);
    set_colour_if_changed(ctx, colour);
}

} // namespace kavrix
