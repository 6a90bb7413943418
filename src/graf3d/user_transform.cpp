// The 3D user transformation: rotations, scalings and shifts of box
// coordinates that accumulate (later calls act on the result of earlier
// ones) until tr3res switches it off.

#include <cmath>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr double kDegree = 3.1415927 / 180.0;

// The record of a transformation routine at level 3 with finite arguments.
GlobalRecord *transform_record(const char *name, std::initializer_list<double> args)
{
    GlobalRecord *ctx = jqqlev(3, 3, name);
    if (ctx == nullptr) return nullptr;
    for (double v : args)
        if (check_finite(ctx, v) != 0) return nullptr;
    return ctx;
}

// Starts the transformation as the identity unless it is already on.
void qqtr3ini(GlobalRecord *ctx)
{
    Graf3dFields &g = ctx->graf3d;
    if (g.userTransformOn == 1) return;
    for (int i = 0; i < 12; ++i) g.userTransform[i] = i % 5 == 0 ? 1.0 : 0.0;
    g.userTransformOn = 1;
}

// M = T M for a 3 by 3 matrix T (no shift of its own).
void multiply_from_left(GlobalRecord *ctx, const double t[9])
{
    double *m = ctx->graf3d.userTransform;
    double out[12];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * r + c] = t[3 * r] * m[c] + t[3 * r + 1] * m[4 + c] + t[3 * r + 2] * m[8 + c];
    for (int i = 0; i < 12; ++i) m[i] = out[i];
}

// Rotation about coordinate axis k (0 x, 1 y, 2 z) by an angle in degrees;
// angles of at most 0.001 degrees are skipped.
void rotate_about(GlobalRecord *ctx, int k, double degrees)
{
    if (std::fabs(degrees) <= 0.001) return;
    const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
    double t[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int a = (k + 1) % 3, b = (k + 2) % 3; // the plane turned: y-z, z-x, x-y
    t[3 * a + a] = c;
    t[3 * a + b] = -s;
    t[3 * b + a] = s;
    t[3 * b + b] = c;
    multiply_from_left(ctx, t);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void tr3rot(double a, double b, double c)
{
    GlobalRecord *ctx = transform_record("tr3rot", {a, b, c});
    if (ctx == nullptr) return;
    qqtr3ini(ctx);
    rotate_about(ctx, 0, a);
    rotate_about(ctx, 1, b);
    rotate_about(ctx, 2, c);
}

KAVRIX_API void tr3scl(double sx, double sy, double sz)
{
    GlobalRecord *ctx = transform_record("tr3scl", {sx, sy, sz});
    if (ctx == nullptr) return;
    qqtr3ini(ctx);
    const double t[9] = {sx, 0, 0, 0, sy, 0, 0, 0, sz};
    multiply_from_left(ctx, t);
}

KAVRIX_API void tr3shf(double dx, double dy, double dz)
{
    GlobalRecord *ctx = transform_record("tr3shf", {dx, dy, dz});
    if (ctx == nullptr) return;
    qqtr3ini(ctx);
    Graf3dFields &g = ctx->graf3d;
    const double d[3] = {dx, dy, dz};
    const double *scales[3] = {g.xAxisScale, g.yAxisScale, g.zAxisScale};
    for (int k = 0; k < 3; ++k)
        g.userTransform[4 * k + 3] +=
            d[k] * ctx->axes.box3dLength[k] / (scales[k][1] - scales[k][0]);
}

KAVRIX_API void tr3axs(double x, double y, double z, double a)
{
    GlobalRecord *ctx = transform_record("tr3axs", {x, y, z, a});
    if (ctx == nullptr) return;
    const double n = std::sqrt(x * x + y * y + z * z);
    if (!(n >= ctx->kernel.epsilon) || !std::isfinite(n)) {
        warnin(ctx, 2);
        return;
    }
    qqtr3ini(ctx);
    if (std::fabs(a) < 0.001) return;
    x /= n;
    y /= n;
    z /= n;
    const double c = std::cos(a * kDegree), s = std::sin(a * kDegree), q = 1 - c;
    const double t[9] = {q * x * x + c,     q * x * y - s * z, q * x * z + s * y,
                         q * x * y + s * z, q * y * y + c,     q * y * z - s * x,
                         q * x * z - s * y, q * y * z + s * x, q * z * z + c};
    multiply_from_left(ctx, t);
}

KAVRIX_API void tr3res(void)
{
    GlobalRecord *ctx = jqqlev(3, 3, "tr3res");
    if (ctx == nullptr) return;
    ctx->graf3d.userTransformOn = 0;
}

} // extern "C"
