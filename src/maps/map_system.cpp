// The map axis system: range checks against the projection, the scaling of
// the projected map, the refit of the X axis and the opening of the system
// by grafmp.

#include "maps/map_system.h"

#include <algorithm>
#include <cmath>

#include "axes/axes.h"
#include "kavrix.h"
#include "maps/projections.h"

namespace kavrix {

namespace {

// Scale factor of a hemisphere map: plot units per unit of the projected
// radius, from the projected diameter of the visible circle.
double hemisphere_factor(const GlobalRecord *ctx, int shorter)
{
    const double r = ctx->maps.azimuthalRadius;
    double d = 0;
    switch (ctx->maps.projection) {
    case kGnomonic: d = 2 * std::tan(std::min(r, 85 * ctx->kernel.degToRad)); break;
    case kOrthographic: d = 2 * std::sin(r); break;
    case kStereographic: d = 4 * std::tan(r / 2); break;
    case kEquidistant: d = 2 * r; break;
    case kLambertAzimuthal: d = 4 * std::sin(r / 2); break;
    default: break;
    }
    return d > 0 ? (shorter - 1) / d : 0.0;
}

// Longitudes within the wide window every family accepts.
bool longitudes_allowed(double xa, double xe) { return xa >= -540.1 && xe <= 540.1; }

bool ranges_allowed(int code, double xa, double xe, double ya, double ye)
{
    if (code == 0) return longitudes_allowed(xa, xe) && ya >= -180.1 && ye <= 180.1;
    if (code == kMercator) return longitudes_allowed(xa, xe) && ya >= -85.1 && ye <= 85.1;
    const bool latitudes = ya >= -90.1 && ye <= 90.1;
    if (code <= 9) return longitudes_allowed(xa, xe) && latitudes;
    if (is_elliptical(code)) return longitudes_allowed(xa, xe) && latitudes && xe - xa <= 360.1;
    if (is_conical(code)) {
        const bool crosses = ya < -0.1 && ye > 0.1;
        return longitudes_allowed(xa, xe) && latitudes && !crosses;
    }
    // Azimuthal and user maps: a hemisphere map is not tested further.
    if (ye - ya > 90) return true;
    const double middle = (ya + ye) / 2;
    return ya >= -180.1 && ye <= 180.1 && middle >= -90.1 && middle <= 90.1 && xa >= -180.1 &&
           xe <= 180.1 && xe - xa <= 180.1;
}

// Conical maps: reference latitudes from the quarter points of the range
// unless mapref gave them, as polar distances in radians. mapref takes
// latitudes up to 90.1 degrees: a reference a little beyond a pole is the
// pole.
void prepare_cone(MapFields &m, double degToRad, double ya, double ye)
{
    if (m.conicState != -1) {
        m.conicRefLat[0] = ya + (ye - ya) / 4;
        m.conicRefLat[1] = ya + 3 * (ye - ya) / 4;
    }
    m.conicState = 0;
    m.conicSouthPole = (ya + ye) / 2 < 0 ? 1 : 0;
    for (double &lat : m.conicRefLat) {
        double distance = polar_distance(m, lat);
        if (distance < 0 && distance >= -0.1) distance = 0;
        if (distance > 180 && distance <= 180.1) distance = 180;
        lat = distance * degToRad;
    }
}

// Shrinks the X axis of a projected rectangular map to the map's width
// about the same middle (mapopt AUTO).
void refit_x_axis(GlobalRecord *ctx, double xa, double xe, double ya)
{
    AxisFields &a = ctx->axes;
    double x1 = 0, x2 = 0, y = 0;
    qqpos2(ctx, xa, ya, x1, y);
    qqpos2(ctx, xe, ya, x2, y);
    const double w = x2 - x1;
    const long long width = static_cast<long long>(w + 1.5);
    const long long position =
        a.axisPosition[0] + static_cast<long long>((a.axisLength[0] - (w + 1)) / 2 + 0.5);
    if (position < 0 || width > ctx->kernel.pageWidth) {
        qqerror(ctx, 168, "X-axis does not fit the page");
        return;
    }
    a.axisPosition[0] = static_cast<int>(position);
    a.axisLength[0] = static_cast<int>(width);
}

} // namespace

int errmap(GlobalRecord *ctx, double xa, double xe, double ya, double ye)
{
    // Written so that NaN fails both tests.
    if (!(xa < xe) || !(ya < ye)) {
        warnin(ctx, 52);
        return 1;
    }
    if (!ranges_allowed(ctx->maps.projection, xa, xe, ya, ye)) {
        warnin(ctx, 2);
        return 1;
    }
    return 0;
}

void setxyp(GlobalRecord *ctx, double xa, double xe, double ya, double ye, double xf, double xs,
            double yf, double ys)
{
    MapFields &m = ctx->maps;
    AxisFields &a = ctx->axes;
    const int code = m.projection;
    m.mapCurvedOutline = 0;
    sxyscl(ctx, xa, xe, xf, xs, ya, ye, yf, ys);
    if (code == 0 || code == kUserProjection) return;
    if (is_elliptical(code)) m.mapCurvedOutline = 1;
    a.xPlotStart += a.axisLength[0] / 2.0;
    if (code > 9) a.yPlotStart -= a.axisLength[1] / 2.0;
    if (is_azimuthal(code)) {
        if (ye - ya > 90) {
            const int shorter = std::min(a.axisLength[0], a.axisLength[1]);
            a.clipCircle[0] = a.xPlotStart + ctx->kernel.plotOffsetX;
            a.clipCircle[1] = a.yPlotStart + ctx->kernel.plotOffsetY;
            a.clipCircle[2] = shorter / 2.0 + a.graceMargin;
            m.mapCurvedOutline = 1;
            a.yFactor = hemisphere_factor(ctx, shorter);
            return;
        }
        m.mapPole[0] = (xa + xe) / 2;
        m.mapPole[1] = (ya + ye) / 2;
    }
    if (is_conical(code)) prepare_cone(m, ctx->kernel.degToRad, ya, ye);
    const double middle = (xa + xe) / 2;
    double x1 = middle, y1 = ya, x2 = middle, y2 = ye;
    pktprj(ctx, x1, y1);
    pktprj(ctx, x2, y2);
    double d = y2 - y1;
    if (is_conical(code)) d = std::fabs(y2 - y1);
    if (is_azimuthal(code)) d = std::fabs(y1) + std::fabs(y2);
    a.yFactor = d != 0 ? (a.axisLength[1] - 1) / d : 0.0;
    if (is_conical(code)) m.conicCentreY = (y1 + y2) / 2;
    if (code >= 1 && code <= 9) {
        double x = middle, y = ya;
        pktprj(ctx, x, y);
        a.yPlotStart += a.yFactor * y;
    }
}

bool open_map_system(GlobalRecord *ctx, double xa, double xe, double xf, double xs, double ya,
                     double ye, double yf, double ys)
{
    const double values[8] = {xa, xe, xf, xs, ya, ye, yf, ys};
    for (double v : values)
        if (check_finite(ctx, v) != 0) return false;
    if (!axis_lengths_usable(ctx)) return false;
    gscale(ctx, xa, xe, xf, xs, 1);
    gscale(ctx, ya, ye, yf, ys, 2);
    if (errmap(ctx, xa, xe, ya, ye) != 0) return false;
    if (is_conical(ctx->maps.projection)) {
        // Reference latitudes that give no cone (at the far pole of a
        // conformal cone, or a cone of no opening) are refused like ranges.
        MapFields cone = ctx->maps;
        prepare_cone(cone, ctx->kernel.degToRad, ya, ye);
        if (!cone_defined(cone, ctx->kernel.degToRad)) {
            warnin(ctx, 2);
            return false;
        }
    }
    const long long sx = 1LL - ctx->kernel.plotOffsetX, sy = 1LL - ctx->kernel.plotOffsetY;
    const int fx = erraxs(ctx, xa, xe, xf, xs, 2, sx, sy);
    const int fy = erraxs(ctx, ya, ye, yf, ys, 2, sx, sy);
    if (fx != 0 || fy != 0) return false;
    AxisFields &a = ctx->axes;
    MapFields &m = ctx->maps;
    a.axisSystemType = 2;
    ctx->kernel.internalCoordinates = 1;
    set_plot_level(ctx, 2);
    setxyp(ctx, xa, xe, ya, ye, xf, xs, yf, ys);
    if (m.mapXAxisMode == 1 && m.projection != 0 && m.mapCurvedOutline == 0)
        refit_x_axis(ctx, xa, xe, ya);
    const int savedNoAxes = a.noAxisDrawing;
    if (m.mapCurvedOutline == 1) a.noAxisDrawing = 1;
    if (a.centreRequest == 1 && ctx->graf3d.planeProjection != 1) {
        newori(ctx);
        a.centreRequest = 2;
    }
    setclp(ctx, a.axisLength[0], a.axisLength[1]);
    const MapScaling s{xa, xe, xf, xs, ya, ye, yf, ys};
    if (a.noAxisDrawing == 0) draw_map_axes(ctx, s);
    if (m.mapCurvedOutline == 1) {
        a.noAxisDrawing = savedNoAxes;
        if (savedNoAxes == 0) draw_map_outline(ctx, s);
    }
    ctx->kernel.internalCoordinates = 0;
    return true;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void grafmp(double xa, double xe, double xf, double xs, double ya, double ye,
                       double yf, double ys)
{
    GlobalRecord *ctx = jqqlev(1, 1, "grafmp");
    if (ctx == nullptr) return;
    open_map_system(ctx, xa, xe, xf, xs, ya, ye, yf, ys);
}

} // extern "C"
