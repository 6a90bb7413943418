// Conversions between user, box, clip and plot coordinates of the 3D axis
// system, the public position routines built on them, and the box region test.

#include <array>
#include <cmath>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

const double *axis_scale(const GlobalRecord *ctx, int k)
{
    const Graf3dFields &g = ctx->graf3d;
    return k == 0 ? g.xAxisScale : (k == 1 ? g.yAxisScale : g.zAxisScale);
}

double to_box(const GlobalRecord *ctx, int k, double u)
{
    if (ctx->axes.scalingType[k] == 1) u = std::log10(u);
    const double *s = axis_scale(ctx, k);
    const double l = ctx->axes.box3dLength[k];
    return (u - s[0]) * l / (s[1] - s[0]) - l / 2;
}

// Plot coordinates of a box point as the public routines give them: Y from
// the bottom when the page origin is there. A point behind the eye of a
// perspective view has no image; it gives the projection centre.
void box_to_public_plot(const GlobalRecord *ctx, double x, double y, double z, double &xp,
                        double &yp)
{
    const Graf3dFields &g = ctx->graf3d;
    if (!project_clip_point(ctx, qqgsc3(ctx, x, y, z), xp, yp)) {
        xp = g.projectionCenter[0];
        yp = g.projectionCenter[1];
    }
    const KernelFields &k = ctx->kernel;
    if (k.pageOriginBottom == 1 && k.internalCoordinates != 1) yp = k.pageHeight - yp;
}

// The record of a 3D position routine at level 3, or null after warning 3.
GlobalRecord *position_record(const char *name) { return jqqlev(3, 3, name); }

// Plot coordinates of a user point through the user transformation.
void user_to_public_plot(const GlobalRecord *ctx, double x, double y, double z, double &xp,
                         double &yp)
{
    double xb = 0, yb = 0, zb = 0;
    qqbas3(ctx, x, y, z, xb, yb, zb);
    box_to_public_plot(ctx, xb, yb, zb, xp, yp);
}

// What the single-value position routines return: the box point of a user
// point, or the plot point of a box or user point; zeros without a level 3.
std::array<double, 3> box_position(const char *name, double x, double y, double z)
{
    std::array<double, 3> b{};
    const GlobalRecord *ctx = position_record(name);
    if (ctx != nullptr) qqbas3(ctx, x, y, z, b[0], b[1], b[2]);
    return b;
}

std::array<double, 2> plot_position(const char *name, bool user, double x, double y, double z)
{
    std::array<double, 2> p{};
    const GlobalRecord *ctx = position_record(name);
    if (ctx == nullptr) return p;
    if (user) user_to_public_plot(ctx, x, y, z, p[0], p[1]);
    else box_to_public_plot(ctx, x, y, z, p[0], p[1]);
    return p;
}

} // namespace

void qqpos3(const GlobalRecord *ctx, double x, double y, double z, double &xb, double &yb,
            double &zb)
{
    xb = to_box(ctx, 0, x);
    yb = to_box(ctx, 1, y);
    zb = to_box(ctx, 2, z);
}

void apply_user_transform(const GlobalRecord *ctx, double &x, double &y, double &z)
{
    const double *m = ctx->graf3d.userTransform;
    const double px = x, py = y, pz = z;
    x = m[0] * px + m[1] * py + m[2] * pz + m[3];
    y = m[4] * px + m[5] * py + m[6] * pz + m[7];
    z = m[8] * px + m[9] * py + m[10] * pz + m[11];
}

void qqbas3(const GlobalRecord *ctx, double x, double y, double z, double &xb, double &yb,
            double &zb)
{
    qqpos3(ctx, x, y, z, xb, yb, zb);
    if (ctx->graf3d.userTransformOn == 1) apply_user_transform(ctx, xb, yb, zb);
}

void qqbas3d(const GlobalRecord *ctx, double *x, double *y, double *z, int n)
{
    for (int i = 0; i < n; ++i) qqbas3(ctx, x[i], y[i], z[i], x[i], y[i], z[i]);
}

void qqusr3(const GlobalRecord *ctx, double xb, double yb, double zb, double &x, double &y,
            double &z)
{
    const double b[3] = {xb, yb, zb};
    double u[3];
    for (int k = 0; k < 3; ++k) {
        const double *s = axis_scale(ctx, k);
        const double l = ctx->axes.box3dLength[k];
        u[k] = (s[1] - s[0]) * (b[k] + l / 2) / l + s[0];
        if (ctx->axes.scalingType[k] == 1) u[k] = std::pow(10.0, u[k]);
    }
    x = u[0];
    y = u[1];
    z = u[2];
}

void qqnorm3(const GlobalRecord *ctx, double x, double y, double z, double &xb, double &yb,
             double &zb)
{
    const double u[3] = {x, y, z};
    double b[3];
    for (int k = 0; k < 3; ++k) {
        const double v = ctx->axes.scalingType[k] == 1 ? std::log10(u[k]) : u[k];
        const double *s = axis_scale(ctx, k);
        b[k] = v * ctx->axes.box3dLength[k] / (s[1] - s[0]);
    }
    if (ctx->graf3d.userTransformOn == 1) {
        const double *m = ctx->graf3d.userTransform;
        const double c[3] = {b[0], b[1], b[2]};
        for (int r = 0; r < 3; ++r) b[r] = m[4 * r] * c[0] + m[4 * r + 1] * c[1] + m[4 * r + 2] * c[2];
    }
    xb = b[0];
    yb = b[1];
    zb = b[2];
}

void qqrel3(const GlobalRecord *ctx, double x, double y, double z, double &xp, double &yp)
{
    double xb = 0, yb = 0, zb = 0;
    qqpos3(ctx, x, y, z, xb, yb, zb);
    box_to_public_plot(ctx, xb, yb, zb, xp, yp);
}

int chkvl3(const GlobalRecord *ctx, double x, double y, double z, int *codes)
{
    const double p[3] = {x, y, z};
    int outside = 0;
    for (int k = 0; k < 3; ++k) {
        const double h = ctx->axes.box3dLength[k] / 2;
        const int code = p[k] < -h ? 1 : (p[k] > h ? 3 : 2);
        if (codes != nullptr) codes[k] = code;
        outside += code != 2 ? 1 : 0;
    }
    return outside;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void abs3pt(double x, double y, double z, double *xp, double *yp)
{
    // No level test: any thread with a record gets the projection of its
    // last 3D axis system.
    const GlobalRecord *ctx = qqgglb();
    if (ctx == nullptr || xp == nullptr || yp == nullptr) return;
    box_to_public_plot(ctx, x, y, z, *xp, *yp);
}

KAVRIX_API void pos3pt(double x, double y, double z, double *xb, double *yb, double *zb)
{
    GlobalRecord *ctx = position_record("pos3pt");
    if (ctx == nullptr || xb == nullptr || yb == nullptr || zb == nullptr) return;
    qqbas3(ctx, x, y, z, *xb, *yb, *zb);
}

KAVRIX_API void rel3pt(double x, double y, double z, double *xp, double *yp)
{
    GlobalRecord *ctx = position_record("rel3pt");
    if (ctx == nullptr || xp == nullptr || yp == nullptr) return;
    user_to_public_plot(ctx, x, y, z, *xp, *yp);
}

KAVRIX_API double x3dpos(double x, double y, double z)
{
    return box_position("x3dpos", x, y, z)[0];
}

KAVRIX_API double y3dpos(double x, double y, double z)
{
    return box_position("y3dpos", x, y, z)[1];
}

KAVRIX_API double z3dpos(double x, double y, double z)
{
    return box_position("z3dpos", x, y, z)[2];
}

KAVRIX_API double x3dabs(double x, double y, double z)
{
    return plot_position("x3dabs", false, x, y, z)[0];
}

KAVRIX_API double y3dabs(double x, double y, double z)
{
    return plot_position("y3dabs", false, x, y, z)[1];
}

KAVRIX_API double x3drel(double x, double y, double z)
{
    return plot_position("x3drel", true, x, y, z)[0];
}

KAVRIX_API double y3drel(double x, double y, double z)
{
    return plot_position("y3drel", true, x, y, z)[1];
}

} // extern "C"
