// Transformation utilities that draw nothing: angles between degrees and
// radians (trfco1), 2D points between rectangular and polar form (trfco2),
// 3D points between rectangular, spherical and cylindrical form (trfco3),
// bilinear resampling of a matrix (trfmat) and the calendar date of a day
// number (trfdat). Angles of the polar forms are degrees.

#include <cmath>
#include <initializer_list>

#include "axes/axis_internal.h"
#include "axes/charts.h"
#include "kavrix.h"

namespace kavrix {

namespace {

constexpr double kDegree = 0.017453292522222223;

// The forms of a conversion as positions in their keyword list (0 after
// warning 2 for a miss); false, with warning 110, when nothing is to do.
bool conversion_forms(GlobalRecord *ctx, const char *list, int n, const char *from, const char *to,
                      int &a, int &b)
{
    a = jqqind(ctx, list, n, from);
    b = jqqind(ctx, list, n, to);
    if (a == b) {
        qqerror(ctx, 110, "No conversion necessary");
        return false;
    }
    return a != 0 && b != 0;
}

bool arrays_given(GlobalRecord *ctx, int n, std::initializer_list<const double *> arrays)
{
    bool given = n >= 1;
    for (const double *p : arrays) given = given && p != nullptr;
    if (!given) warni1(ctx, 2, n);
    return given;
}

// An angle in degrees of (x, y), 0 for the origin.
double degrees_of(double y, double x)
{
    return x == 0 && y == 0 ? 0.0 : std::atan2(y, x) / kDegree;
}

enum Form3 { kRect = 1, kSphe = 2, kCyli = 3 };

void convert_3d(int from, int to, double &x, double &y, double &z)
{
    const double px = x, py = y, pz = z;
    if (from == kSphe && to == kRect) {
        x = pz * std::cos(py * kDegree) * std::cos(px * kDegree);
        y = pz * std::cos(py * kDegree) * std::sin(px * kDegree);
        z = pz * std::sin(py * kDegree);
    } else if (from == kRect && to == kSphe) {
        // The latitude of a point on the polar axis is +-90: atan2 gives it,
        // and 0 for the origin itself.
        const double rho = std::sqrt(px * px + py * py);
        z = std::sqrt(px * px + py * py + pz * pz);
        y = std::atan2(pz, rho) / kDegree;
        x = degrees_of(py, px);
    } else if (from == kCyli && to == kRect) {
        x = py * std::cos(px * kDegree);
        y = py * std::sin(px * kDegree);
    } else if (from == kRect && to == kCyli) {
        y = std::sqrt(px * px + py * py);
        x = degrees_of(py, px);
    } else if (from == kSphe && to == kCyli) {
        y = pz * std::cos(py * kDegree);
        z = pz * std::sin(py * kDegree);
    } else if (from == kCyli && to == kSphe) {
        z = std::sqrt(py * py + pz * pz);
        y = std::atan2(pz, py) / kDegree;
    }
}

// Element (r, s), 1-based, of an nx by ny matrix stored row by row.
double element(const double *z, int ny, long long r, long long s)
{
    return z[(r - 1) * ny + (s - 1)];
}

// The 1-based source index and fraction of target index i of n2 over n.
void source_position(int n, int n2, int i, long long &d, double &u)
{
    const double c = static_cast<double>(n - 1) / (n2 - 1) * i + 1;
    d = static_cast<long long>(c);
    u = c - d;
    if (d >= n) {
        d = n - 1;
        u = 1;
    }
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void trfco1(double *values, int n, const char *from, const char *to)
{
    GlobalRecord *ctx = jqqlev(0, 3, "trfco1");
    int a = 0, b = 0;
    if (ctx == nullptr || !conversion_forms(ctx, "DEGR+RADI", 2, from, to, a, b)) return;
    if (!arrays_given(ctx, n, {values})) return;
    for (int i = 0; i < n; ++i) values[i] = a == 1 ? values[i] * kDegree : values[i] / kDegree;
}

KAVRIX_API void trfco2(double *x, double *y, int n, const char *from, const char *to)
{
    GlobalRecord *ctx = jqqlev(0, 3, "trfco2");
    int a = 0, b = 0;
    if (ctx == nullptr || !conversion_forms(ctx, "RECT+POLA", 2, from, to, a, b)) return;
    if (!arrays_given(ctx, n, {x, y})) return;
    for (int i = 0; i < n; ++i) {
        const double px = x[i], py = y[i];
        if (a == 2) {
            x[i] = py * std::cos(px * kDegree);
            y[i] = py * std::sin(px * kDegree);
        } else {
            y[i] = std::sqrt(px * px + py * py);
            x[i] = degrees_of(py, px);
        }
    }
}

KAVRIX_API void trfco3(double *x, double *y, double *z, int n, const char *from, const char *to)
{
    GlobalRecord *ctx = jqqlev(0, 3, "trfco3");
    int a = 0, b = 0;
    if (ctx == nullptr || !conversion_forms(ctx, "RECT+SPHE+CYLI", 3, from, to, a, b)) return;
    if (!arrays_given(ctx, n, {x, y, z})) return;
    for (int i = 0; i < n; ++i) convert_3d(a, b, x[i], y[i], z[i]);
}

KAVRIX_API void trfmat(const double *z, int nx, int ny, double *z2, int nx2, int ny2)
{
    GlobalRecord *ctx = jqqlev(0, 3, "trfmat");
    if (ctx == nullptr) return;
    if (nx < 2 || ny < 2 || nx2 < 2 || ny2 < 2) {
        warni1(ctx, 2, nx < 2 ? nx : ny < 2 ? ny : nx2 < 2 ? nx2 : ny2);
        return;
    }
    if (z == nullptr || z2 == nullptr) {
        warni1(ctx, 2, 0);
        return;
    }
    for (int i = 0; i < nx2; ++i) {
        long long d = 0;
        double u = 0;
        source_position(nx, nx2, i, d, u);
        for (int j = 0; j < ny2; ++j) {
            long long k = 0;
            double v = 0;
            source_position(ny, ny2, j, k, v);
            z2[static_cast<long long>(i) * ny2 + j] =
                (1 - u) * (1 - v) * element(z, ny, d, k) + (1 - u) * v * element(z, ny, d, k + 1) +
                u * (1 - v) * element(z, ny, d + 1, k) + u * v * element(z, ny, d + 1, k + 1);
        }
    }
}

KAVRIX_API void trfdat(int n, int *day, int *month, int *year)
{
    GlobalRecord *ctx = jqqlev(0, 3, "trfdat");
    if (ctx == nullptr) return;
    if (ctx->text.baseDateSet != 1) {
        qqerror(ctx, 111, "No base date is defined with basdat");
        return;
    }
    int d = 0, m = 0, y = 0;
    if (!date_of_day(ctx->text, n, d, m, y)) {
        warni1(ctx, 2, n);
        return;
    }
    if (day != nullptr) *day = d;
    if (month != nullptr) *month = m;
    if (year != nullptr) *year = y;
}

} // extern "C"
