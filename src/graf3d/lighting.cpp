// The lighting model of shaded 3D output: a point with a unit normal, in box
// coordinates, gets the global ambient light and, from every light that is
// on, an ambient, a diffuse and a specular term divided by the light's
// attenuation kc + kl d + kq d^2. Only the front material is used; a back
// side is lit after its caller has exchanged the materials.

#include <cmath>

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

} // namespace kavrix
