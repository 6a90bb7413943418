// Conversions between user and plot coordinates in the open axis system:
// qqrel2 and qqpos2, which every routine drawing data runs once per point,
// the public conversions and their inverses, page points to device pixels,
// the Smith-chart impedance conversions and the polar angle settings.
// Plot coordinates are doubles without the origin shift, Y growing down.

#include <cmath>

#include "axes/charts.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// A value on axis i (0 X, 1 Y) as the linear scaling takes it: its
// logarithm on logarithmic axes, where neglog replaces values <= 0.
double logarithmic_input(const GlobalRecord *ctx, int i, double v)
{
    const AxisFields &a = ctx->axes;
    if (a.scalingType[i] != 1) return v;
    // On a logarithmic axis the value becomes its exponent, so 100 becomes 2, while a value <= 0
    // becomes negLogValue only while negLogOn is 1; linear axes pass v unchanged.
    if (v <= 0.0 && a.negLogOn == 1) return a.negLogValue;
    return std::log10(v);
}

// Polar and Smith branches shared by both conversions; false when the
// system is neither.
bool convert_round_systems(const GlobalRecord *ctx, double x, double y, double &xp, double &yp)
{
    const AxisFields &a = ctx->axes;
    // Polar systems treat x as the radius, scaled by xFactor, and y as the angle; the sine is
    // subtracted because plot Y grows downwards, so an angle of a quarter turn lands straight
    // above the origin.
    if (a.axisSystemType == 1) {
        const double r = x * a.xFactor;
        const double angle = polar_plot_angle(a, y);
        xp = a.axisOrigin[0] + r * std::cos(angle);
        yp = a.axisOrigin[1] - r * std::sin(angle);
        return true;
    }
    if (a.axisSystemType == 4) {
        // The reflection coefficient (u, v) is shifted by 1 before scaling, so u = -1 lands on
        // xPlotStart and u = 1 lies two xFactor further right.
        double u = 0.0, v = 0.0;
        reflection_coefficient(ctx, x, y, u, v);
        xp = (u + 1.0) * a.xFactor + a.xPlotStart;
        yp = a.yPlotStart - (v + 1.0) * a.yFactor;
        return true;
    }
    return false;
}

void convert_cartesian(const GlobalRecord *ctx, double x, double y, double &xp, double &yp)
{
    const AxisFields &a = ctx->axes;
    // Unlike xposn and yposn, this path applies the neglog replacement and passes both results
    // through clamp_plot.
    x = logarithmic_input(ctx, 0, x);
    y = logarithmic_input(ctx, 1, y);
    xp = clamp_plot((x - a.xScale[0]) * a.xFactor + a.xPlotStart);
    yp = clamp_plot(a.yPlotStart - (y - a.yScale[0]) * a.yFactor);
}

double power_if_log(const AxisFields &a, int i, double v)
{
    // This undoes the exponent of a logarithmic axis: 2 gives 100.
    return a.scalingType[i] == 1 ? std::pow(10.0, v) : v;
}

// Screens, raster pictures and the Windows metafiles have pixels.
bool has_pixels(int device)
{
    return device <= 100 || device == 221 || device == 231 || (device >= 601 && device <= 700);
}

int pixel_of(GlobalRecord *ctx, int nx, int ny, bool column)
{
    const int device = ctx->device.deviceCode;
    // Devices without pixels get error 161 and pixel 0.
    if (!has_pixels(device)) {
        qqerror(ctx, 161, "Bad output device");
        return 0;
    }
    const double s = ctx->device.deviceScale;
    // With pageOrientation 1 the page is turned: the column comes from ny and the row from
    // pageWidth - nx; for pageWidth 2970, nx 970 and scale 0.5 the row is 1000.
    if (ctx->kernel.pageOrientation == 1) {
        if (column) return trunc_to_int(ny * s);
        return trunc_to_int((static_cast<double>(ctx->kernel.pageWidth) - nx) * s);
    }
    return trunc_to_int((column ? nx : ny) * s);
}

// Map systems convert through the projections of the map subsystem, which
// opens them; every other system, and the unprojected map of code 0, is
// cartesian here.
bool map_conversion_in_force(const GlobalRecord *ctx)
{
    return ctx->axes.axisSystemType == 2 && ctx->maps.projection != 0;
}

bool refuse_polar(GlobalRecord *ctx)
{
    // True, after error 109, tells the caller to return 0.
    if (ctx->axes.axisSystemType != 1) return false;
    qqerror(ctx, 109, "Routine does not work for polar axis systems");
    return true;
}

} // namespace

double polar_plot_angle(const AxisFields &a, double y)
{
    // The zero direction is polarZero quarter turns, in the order of the polmod keywords;
    // clockwise systems count y back from a full turn, so y = 0 still points at that zero.
    const double turn = a.polarZero * kSinglePi * 0.5;
    return a.polarClockwise == 0 ? y + turn : (2.0 * kSinglePi - y) + turn;
}

double flip_page_y(const GlobalRecord *ctx, double y)
{
    const KernelFields &k = ctx->kernel;
    // The Y axis is mirrored against the page height only when the origin is at the bottom and
    // internal coordinates are off.
    if (k.pageOriginBottom == 1 && k.internalCoordinates == 0) return k.pageHeight - y;
    return y;
}

bool invert_immittance(double &r, double &x)
{
    // The inverse of r + jx is (r - jx) / (r^2 + x^2): r = 2, x = 0 gives 0.5. Below 1e-35 the
    // values stay as they are and false is returned.
    const double m = r * r + x * x;
    if (m < 1e-35) return false;
    r = r / m;
    x = -x / m;
    return true;
}

void reflection_coefficient(const GlobalRecord *ctx, double r, double x, double &u, double &v)
{
    // Admittance charts invert first; a zero admittance maps to u = 1, the right end of the chart.
    if (ctx->axes.smithAdmittance == 1 && !invert_immittance(r, x)) {
        u = 1.0;
        v = 0.0;
        return;
    }
    // g is |z + 1|^2; near zero the impedance is -1 and maps to the left end, u = -1.
    const double g = (r + 1.0) * (r + 1.0) + x * x;
    if (g < 1e-35) {
        u = -1.0;
        v = 0.0;
        return;
    }
    // Beyond about 1e154 the squares overflow; the coefficient of such an
    // impedance is its limit, the right end of the chart, not inf / inf.
    if (std::isinf(g)) {
        u = 1.0;
        v = 0.0;
        return;
    }
    // These are the parts of (z - 1) / (z + 1) after multiplying by the conjugate of z + 1: r = 1,
    // x = 0 gives the centre (0, 0), and r = 0, x = 1 gives g = 2 and (0, 1), the top.
    u = (x * x + (r - 1.0) * (r + 1.0)) / g;
    v = (x * (r + 1.0) - (r - 1.0) * x) / g;
}

void impedance_of(const GlobalRecord *ctx, double u, double v, double &r, double &x)
{
    // The inverse, z = (1 + G) / (1 - G), divides by f = |1 - G|^2; u = 0, v = 0 gives r = 1, x =
    // 0. When f is below 1e-35 the result is r = 1e35, x = 0.
    const double f = (1.0 - u) * (1.0 - u) + v * v;
    if (f < 1e-35) {
        r = 1e35;
        x = 0.0;
        return;
    }
    r = ((1.0 + u) * (1.0 - u) - v * v) / f;
    x = (v * (1.0 - u) + (1.0 + u) * v) / f;
    if (ctx->axes.smithAdmittance == 1 && !invert_immittance(r, x)) {
        r = 1e35;
        x = 0.0;
    }
}

void qqrel2(GlobalRecord *ctx, double x, double y, double &xp, double &yp)
{
    // Unlike qqpos2, this never takes the map projection branch.
    if (convert_round_systems(ctx, x, y, xp, yp)) return;
    convert_cartesian(ctx, x, y, xp, yp);
}

bool linear_conversion(const GlobalRecord *ctx, LinearConversion &c)
{
    const AxisFields &a = ctx->axes;
    // Polar, Smith and logarithmic X or Y return false; otherwise the six values let a caller
    // apply (v - scale) * factor + start itself.
    if (a.axisSystemType == 1 || a.axisSystemType == 4 || a.scalingType[0] == 1 ||
        a.scalingType[1] == 1)
        return false;
    c = {a.xScale[0], a.xFactor, a.xPlotStart, a.yScale[0], a.yFactor, a.yPlotStart};
    return true;
}

void qqpos2(GlobalRecord *ctx, double x, double y, double &xp, double &yp)
{
    // The order matters: polar and Smith first, then an active map projection, then cartesian.
    if (convert_round_systems(ctx, x, y, xp, yp)) return;
    if (map_conversion_in_force(ctx)) {
        map_position(ctx, x, y, xp, yp);
        return;
    }
    convert_cartesian(ctx, x, y, xp, yp);
}

void exact_plot_position(GlobalRecord *ctx, double x, double y, double &xp, double &yp)
{
    // For an active projection, true_map_position is used in place of map_position; other systems
    // go through qqpos2.
    if (map_conversion_in_force(ctx)) {
        true_map_position(ctx, x, y, xp, yp);
        return;
    }
    qqpos2(ctx, x, y, xp, yp);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void pos2pt(double x, double y, double *xp, double *yp)
{
    // This call uses qqgglb without a level check; with no record both outputs are 0, and null
    // output pointers are skipped.
    double px = 0.0, py = 0.0;
    GlobalRecord *ctx = qqgglb();
    if (ctx != nullptr) {
        exact_plot_position(ctx, x, y, px, py);
        py = flip_page_y(ctx, py);
    }
    if (xp != nullptr) *xp = px;
    if (yp != nullptr) *yp = py;
}

KAVRIX_API double x2dpos(double x, double y)
{
    GlobalRecord *ctx = jqqlev(2, 3, "x2dpos");
    if (ctx == nullptr) return 0.0;
    double xp = 0.0, yp = 0.0;
    exact_plot_position(ctx, x, y, xp, yp);
    return xp;
}

KAVRIX_API double y2dpos(double x, double y)
{
    GlobalRecord *ctx = jqqlev(2, 3, "y2dpos");
    if (ctx == nullptr) return 0.0;
    double xp = 0.0, yp = 0.0;
    exact_plot_position(ctx, x, y, xp, yp);
    // Only the Y result is mirrored to the page origin; x2dpos returns X as it is.
    return flip_page_y(ctx, yp);
}

KAVRIX_API double xposn(double x)
{
    GlobalRecord *ctx = jqqlev(2, 3, "xposn");
    if (ctx == nullptr) return 0.0;
    const AxisFields &a = ctx->axes;
    // This applies log10 directly, without neglog or clamping, and unlike yposn it has no polar
    // check.
    if (a.scalingType[0] == 1) x = std::log10(x);
    return (x - a.xScale[0]) * a.xFactor + a.xPlotStart;
}

KAVRIX_API double yposn(double y)
{
    GlobalRecord *ctx = jqqlev(2, 3, "yposn");
    if (ctx == nullptr || refuse_polar(ctx)) return 0.0;
    const AxisFields &a = ctx->axes;
    if (a.scalingType[1] == 1) y = std::log10(y);
    return flip_page_y(ctx, a.yPlotStart - (y - a.yScale[0]) * a.yFactor);
}

KAVRIX_API int nxposn(double x)
{
    GlobalRecord *ctx = jqqlev(2, 3, "nxposn");
    if (ctx == nullptr) return 0;
    const AxisFields &a = ctx->axes;
    if (a.scalingType[0] == 1) x = std::log10(x);
    return trunc_to_int((x - a.xScale[0]) * a.xFactor + a.xPlotStart);
}

KAVRIX_API int nyposn(double y)
{
    GlobalRecord *ctx = jqqlev(2, 3, "nyposn");
    if (ctx == nullptr || refuse_polar(ctx)) return 0;
    const AxisFields &a = ctx->axes;
    if (a.scalingType[1] == 1) y = std::log10(y);
    return jqqyvl(ctx, trunc_to_int(a.yPlotStart - (y - a.yScale[0]) * a.yFactor));
}

KAVRIX_API void pt2pos(double xp, double yp, double *x, double *y)
{
    // The outputs are zeroed before the level check, so a failing call leaves 0 in them.
    if (x != nullptr) *x = 0.0;
    if (y != nullptr) *y = 0.0;
    GlobalRecord *ctx = jqqlev(2, 3, "pt2pos");
    if (ctx == nullptr) return;
    const AxisFields &a = ctx->axes;
    yp = flip_page_y(ctx, yp);
    double ux = 0.0, uy = 0.0;
    if (a.axisSystemType == 1) {
        const double dx = xp - a.axisOrigin[0], dy = a.axisOrigin[1] - yp;
        // The radius is divided back by xFactor; the angle is computed only when the point lies at
        // least 0.1 from the origin on either axis, otherwise uy stays 0.
        ux = std::sqrt(dx * dx + dy * dy) / a.xFactor;
        if (std::fabs(dx) >= 0.1 || std::fabs(dy) >= 0.1) {
            const double angle = std::atan2(dy, dx);
            const double turn = a.polarZero * kSinglePi * 0.5;
            // This reverses polar_plot_angle: anticlockwise subtracts the turn, clockwise takes
            // turn + 2 pi - angle.
            uy = a.polarClockwise == 0 ? angle - turn : turn + 2.0 * kSinglePi - angle;
        }
    } else if (map_conversion_in_force(ctx)) {
        // Projections have no inverse of their own: the point is searched
        // for by the same forward conversion that pos2pt uses.
        map_point_at(ctx, xp, yp, ux, uy);
    } else {
        // This inverts convert_cartesian: with xScale[0] = 0, xFactor = 10 and xPlotStart = 100,
        // xp = 150 gives 5, and on a logarithmic axis 10^5.
        ux = power_if_log(a, 0, (xp - a.xPlotStart) / a.xFactor + a.xScale[0]);
        uy = power_if_log(a, 1, (a.yPlotStart - yp) / a.yFactor + a.yScale[0]);
    }
    if (x != nullptr) *x = ux;
    if (y != nullptr) *y = uy;
}

KAVRIX_API double xinvrs(int nx)
{
    GlobalRecord *ctx = jqqlev(2, 3, "xinvrs");
    if (ctx == nullptr) return 0.0;
    const AxisFields &a = ctx->axes;
    // The inverse measures from axisPosition[0] rather than from xPlotStart as pt2pos does.
    return power_if_log(a, 0,
                        (static_cast<double>(nx) - a.axisPosition[0]) / a.xFactor + a.xScale[0]);
}

KAVRIX_API double yinvrs(int ny)
{
    GlobalRecord *ctx = jqqlev(2, 3, "yinvrs");
    if (ctx == nullptr) return 0.0;
    const AxisFields &a = ctx->axes;
    const double y = flip_page_y(ctx, ny);
    return power_if_log(a, 1, (a.axisPosition[1] - y) / a.yFactor + a.yScale[0]);
}

KAVRIX_API int nxpixl(int nx, int ny)
{
    GlobalRecord *ctx = jqqlev(1, 3, "nxpixl");
    return ctx == nullptr ? 0 : pixel_of(ctx, nx, ny, true);
}

KAVRIX_API int nypixl(int nx, int ny)
{
    GlobalRecord *ctx = jqqlev(1, 3, "nypixl");
    return ctx == nullptr ? 0 : pixel_of(ctx, nx, ny, false);
}

KAVRIX_API void getrco(double r, double x, double *u, double *v)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getrco");
    if (ctx == nullptr) return;
    double cu = 0.0, cv = 0.0;
    reflection_coefficient(ctx, r, x, cu, cv);
    // On a failed level check the outputs are left untouched, unlike pt2pos.
    if (u != nullptr) *u = cu;
    if (v != nullptr) *v = cv;
}

KAVRIX_API void getico(double u, double v, double *r, double *x)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getico");
    if (ctx == nullptr) return;
    double zr = 0.0, zx = 0.0;
    impedance_of(ctx, u, v, zr, zx);
    if (r != nullptr) *r = zr;
    if (x != nullptr) *x = zx;
}

KAVRIX_API void polmod(const char *zero, const char *sense)
{
    GlobalRecord *ctx = chkini("polmod");
    // The keyword position gives polarZero 0 to 3 in quarter turns; an unknown keyword leaves the
    // field unchanged, and each argument is handled on its own.
    const int z = jqqind(ctx, "RIGH+TOP +LEFT+BOTT", 4, zero);
    if (z != 0) ctx->axes.polarZero = z - 1;
    const int s = jqqind(ctx, "ANTI+CLOC", 2, sense);
    if (s != 0) ctx->axes.polarClockwise = s - 1;
}

} // extern "C"
