// Small numeric helpers: minima and maxima, rounding, angles, plot units,
// the Y flip of a bottom page origin and the rotation of point arrays.

#include <climits>
#include <cmath>

#include "kernel/global_record.h"

namespace kavrix {

int jqqmax(const int *a, int n)
{
    int best = a[0];
    for (int i = 1; i < n; ++i)
        if (a[i] > best) best = a[i];
    return best;
}

int jqqmin(const int *a, int n)
{
    int best = a[0];
    for (int i = 1; i < n; ++i)
        if (a[i] < best) best = a[i];
    return best;
}

double qqmaxf(const double *a, int n)
{
    double best = a[0];
    for (int i = 1; i < n; ++i)
        if (a[i] > best) best = a[i];
    return best;
}

double qqminf(const double *a, int n)
{
    double best = a[0];
    for (int i = 1; i < n; ++i)
        if (a[i] < best) best = a[i];
    return best;
}

double amin1(double a, double b) { return a < b ? a : b; }

int nintqq(double x) { return truncate_to_int(x < 0 ? x - 0.5 : x + 0.5); }

double qqang1(double degrees) { return degrees * kDegToRad; }

double qqang2(double radians)
{
    constexpr double two_pi = 2.0 * kSinglePi;
    constexpr double tolerance = 9.999999747378752e-06; // single-precision 1e-5
    if (!std::isfinite(radians)) return radians;
    // Far-off angles are first reduced in one step, so that the repeated
    // steps below stay few whatever the input.
    if (std::fabs(radians) > 64.0 * two_pi) radians = std::fmod(radians, two_pi);
    while (radians < -tolerance) radians += two_pi;
    while (radians > two_pi + tolerance) radians -= two_pi;
    return radians;
}

int jqquni(const GlobalRecord *ctx, int n)
{
    return truncate_to_int(n / ctx->kernel.unitFactor + 0.5);
}

int jqqyvl(GlobalRecord *ctx, int y)
{
    const KernelFields &k = ctx->kernel;
    if (k.pageOriginBottom != 1 || k.internalCoordinates == 1) return y;
    // Flipped in 64 bits: a Y near the ends of the int range saturates.
    const long long flipped = static_cast<long long>(k.pageHeight) - y;
    if (flipped > INT_MAX) return INT_MAX;
    if (flipped < INT_MIN) return INT_MIN;
    return static_cast<int>(flipped);
}

void trfro2(double *x, double *y, int n, double s, double c)
{
    for (int i = 0; i < n; ++i) {
        const double xi = x[i];
        const double yi = y[i];
        x[i] = c * xi - s * yi;
        y[i] = s * xi + c * yi;
    }
}

} // namespace kavrix
