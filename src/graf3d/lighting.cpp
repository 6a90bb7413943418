// The lighting model of shaded 3D output: a point with a unit normal, in box
// coordinates, gets the global ambient light and, from every light that is
// on, an ambient, a diffuse and a specular term divided by the light's
// attenuation kc + kl d + kq d^2. Only the front material is used; a back
// side is lit after its caller has exchanged the materials.

#include <cmath>
#include <utility>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

struct Vector {
    double x, y, z;
};

double dot(const Vector &a, const Vector &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The unit vector of v and its length; a vector of length 0 stays 0, so that
// a light or eye sitting on the point adds no direction-dependent term.
Vector unit_vector(const Vector &v, double &length)
{
    length = std::sqrt(dot(v, v));
    if (!(length > 0.0)) return Vector{0.0, 0.0, 0.0};
    return Vector{v.x / length, v.y / length, v.z / length};
}

// A component in 0..1; what the arithmetic cannot give (NaN from non-finite
// input) becomes 0.
double limit_component(double c)
{
    if (!(c >= 0.0)) return 0.0;
    return c > 1.0 ? 1.0 : c;
}

} // namespace

void qqglit(const GlobalRecord *ctx, double x, double y, double z, double nx, double ny, double nz,
            double &r, double &g, double &b)
{
    const Graf3dFields &f = ctx->graf3d;
    const Vector point{x, y, z};
    const Vector normal{nx, ny, nz};
    double eye_distance = 0.0;
    const Vector to_eye = unit_vector(
        Vector{f.viewPoint[0] - x, f.viewPoint[1] - y, f.viewPoint[2] - z}, eye_distance);

    double c[3];
    for (int j = 0; j < 3; ++j) c[j] = f.globalAmbient[j] * f.materialAmbient[j];

    for (int i = 0; i < 8; ++i) {
        if (f.lightOn[i] != 1) continue;
        double d = 0.0;
        const Vector l = unit_vector(
            Vector{f.lightX[i] - point.x, f.lightY[i] - point.y, f.lightZ[i] - point.z}, d);
        const double attenuation =
            f.lightConstAtten[i] + f.lightLinearAtten[i] * d + f.lightQuadAtten[i] * d * d;
        if (!(attenuation > 0.0)) continue; // no division by zero or a negative divisor
        const double nl = dot(normal, l);
        const Vector reflected{2.0 * nl * normal.x - l.x, 2.0 * nl * normal.y - l.y,
                               2.0 * nl * normal.z - l.z};
        const double s = dot(reflected, to_eye);
        for (int j = 0; j < 3; ++j) {
            const double diffuse =
                nl >= 0.0 ? nl * f.materialDiffuse[j] * f.lightDiffuse[i][j] : 0.0;
            const double shine = f.materialSpecular[j] * f.lightSpecular[i][j];
            const double specular = (shine > 1e-35 && nl > 1e-7 && s > 0.0)
                                        ? std::pow(s, f.materialExponent[0]) * shine
                                        : 0.0;
            c[j] +=
                (f.materialAmbient[j] * f.lightAmbient[i][j] + diffuse + specular) / attenuation;
        }
    }
    r = limit_component(c[0]);
    g = limit_component(c[1]);
    b = limit_component(c[2]);
}

void qqgnvc(const double *p1, const double *p2, const double *p3, double &nx, double &ny,
            double &nz, int reverse)
{
    const double *a = reverse != 0 ? p3 : p1, *c = reverse != 0 ? p1 : p3;
    const Vector u{p2[0] - a[0], p2[1] - a[1], p2[2] - a[2]};
    const Vector v{c[0] - p2[0], c[1] - p2[1], c[2] - p2[2]};
    nx = u.y * v.z - u.z * v.y;
    ny = u.z * v.x - u.x * v.z;
    nz = u.x * v.y - u.y * v.x;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(length > 1e-35)) return;
    nx /= length;
    ny /= length;
    nz /= length;
}

namespace {

// The vertex colours as the path of the polygon wants them: kept per vertex
// for a z-buffer shading smoothly, else averaged; the average as an explicit
// colour value.
int finish_lit_polygon(const GlobalRecord *ctx, double *r, double *g, double *b, int n)
{
    double mean[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < n; ++i) {
        mean[0] += r[i];
        mean[1] += g[i];
        mean[2] += b[i];
    }
    for (double &m : mean) m = limit_component(m / n);
    const bool smooth = depth_tested(ctx) && ctx->kernel.smoothShading == 1;
    if (!smooth && depth_tested(ctx)) {
        for (int i = 0; i < n; ++i) {
            r[i] = mean[0];
            g[i] = mean[1];
            b[i] = mean[2];
        }
    }
    return intrgb(mean[0], mean[1], mean[2]);
}

} // namespace

int qqlit3d(const GlobalRecord *ctx, const double *x, const double *y, const double *z,
            double *r, double *g, double *b, int n, int reverse)
{
    if (n < 3) return ctx->device.currentColour;
    const double p1[3] = {x[0], y[0], z[0]}, p2[3] = {x[1], y[1], z[1]}, p3[3] = {x[2], y[2], z[2]};
    double nx = 0, ny = 0, nz = 0;
    qqgnvc(p1, p2, p3, nx, ny, nz, reverse);
    for (int i = 0; i < n; ++i) qqglit(ctx, x[i], y[i], z[i], nx, ny, nz, r[i], g[i], b[i]);
    return finish_lit_polygon(ctx, r, g, b, n);
}

int qqlitn3d(const GlobalRecord *ctx, const double *x, const double *y, const double *z,
             const double *cx, const double *cy, const double *cz, double *r, double *g,
             double *b, int n, int reverse)
{
    if (n < 1) return ctx->device.currentColour;
    const double sign = reverse == 1 ? -1.0 : 1.0;
    for (int i = 0; i < n; ++i) {
        double length = 0.0;
        Vector normal{sign * (x[i] - cx[i]), sign * (y[i] - cy[i]), sign * (z[i] - cz[i])};
        const Vector unit = unit_vector(normal, length);
        if (length > 1e-30) normal = unit; // a vanishing normal is used as it is
        qqglit(ctx, x[i], y[i], z[i], normal.x, normal.y, normal.z, r[i], g[i], b[i]);
    }
    return finish_lit_polygon(ctx, r, g, b, n);
}

void qqmswp(GlobalRecord *ctx)
{
    Graf3dFields &f = ctx->graf3d;
    std::swap(f.faceColor, f.backFaceColor);
    if (f.surfaceColorsSet == 1) std::swap(f.surfaceSideColors[0], f.surfaceSideColors[1]);
    if (f.lightingOn == 0) return;
    for (int j = 0; j < 3; ++j) {
        std::swap(f.materialAmbient[j], f.materialAmbient[j + 3]);
        std::swap(f.materialDiffuse[j], f.materialDiffuse[j + 3]);
        std::swap(f.materialSpecular[j], f.materialSpecular[j + 3]);
    }
    std::swap(f.materialExponent[0], f.materialExponent[1]);
}

} // namespace kavrix
