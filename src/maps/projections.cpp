// The formulas of the map projections, the conversion of a map point to
// plot coordinates and back (a grid search). All projected maps scale both
// directions by yFactor so that the map keeps its shape.

#include "maps/projections.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "axes/axes.h"
#include "screen/screen.h"

namespace kavrix {

namespace {

double limit_unit(double v) { return std::clamp(v, -1.0, 1.0); }

// Far-off and undefined results (the far side of a gnomonic map, a user
// routine's NaN) become points far outside the page, where clipping drops
// them, instead of reaching the pen as infinities.
double plot_limit(double v)
{
    if (!std::isfinite(v)) return kMaxPlotExtent;
    return std::clamp(v, -static_cast<double>(kMaxPlotExtent),
                      static_cast<double>(kMaxPlotExtent));
}

// The constants of a conical map from the polar distances of its two
// reference latitudes; equal distances give the cone of one latitude. A
// reference at the map's own pole leaves the conformal formulas 0/0: they
// are taken at their limit there, the polar stereographic map (cone
// constant 1), true at the other reference.
void conic_constants(MapFields &m)
{
    const double c1 = m.conicRefLat[0], c2 = m.conicRefLat[1];
    double *k = m.conicConstants;
    if (c1 == c2) {
        m.conicState = 1;
        k[0] = std::cos(c1);
        k[3] = std::tan(c1);
        k[1] = std::cos(c1 / 2) * std::cos(c1 / 2);
        k[4] = 2 / std::cos(c1 / 2);
        k[5] = c1 == 0 ? 2.0 : std::tan(c1) / std::pow(std::tan(c1 / 2), k[0]);
        return;
    }
    m.conicState = 2;
    const double cm = (c1 + c2) / 2, d = (c2 - c1) / 2;
    const double n = (std::cos(c1) + std::cos(c2)) / 2;
    const double s1 = std::sin(c1 / 2), s2 = std::sin(c2 / 2);
    k[6] = cm;
    k[0] = std::sin(d) * std::cos(cm) / d;
    k[3] = d * std::tan(cm) / std::tan(d);
    k[1] = n;
    k[4] = 4 * s1 * s1 * s2 * s2 / (n * n);
    if (std::min(c1, c2) == 0) {
        const double c = std::max(c1, c2);
        k[2] = 1;
        k[5] = std::sin(c) / std::tan(c / 2);
        return;
    }
    k[2] = (std::log10(std::sin(c2)) - std::log10(std::sin(c1))) /
           (std::log10(std::tan(c2 / 2)) - std::log10(std::tan(c1 / 2)));
    k[5] = std::sin(c2) / (std::pow(std::tan(c2 / 2), k[2]) * k[2]);
}

// The cone constant of the projection: the turn on the cone of a radian of
// longitude (the other conical codes turn by the longitude itself).
double cone_opening(const MapFields &m)
{
    const double *k = m.conicConstants;
    switch (m.projection) {
    case kConformalConic: return m.conicState == 1 ? k[0] : k[2];
    case kAlbers: return k[1];
    case kEquidistantConic: return k[0];
    default: return 1;
    }
}

// Whether a point lies east of the centre meridian lon0 of an azimuthal map:
// less than half a turn east of it, whichever turn the longitudes are given
// in (great circles across the date line run on beyond 180 degrees). On the
// meridian opposite the centre the point lies due north or south, so either
// answer gives it the same place.
bool east_of_centre(double lon0, double lon)
{
    const double d = std::fmod(lon - lon0, 360.0);
    return (d > 0 && d < 180) || d < -180;
}

} // namespace

void cylprj(const GlobalRecord *ctx, double &x, double &y)
{
    const double deg = ctx->kernel.degToRad;
    x *= deg;
    switch (ctx->maps.projection) {
    case 0: y *= deg; break;
    case kMercator: {
        // The poles themselves would be infinitely far away.
        constexpr double kPoleLatitude = 89.98999786376953;
        if (y == 90.0) y = kPoleLatitude;
        if (y == -90.0) y = -kPoleLatitude;
        y = std::log(std::tan((y * 0.5 + 45) * deg));
        break;
    }
    case kEqualArea: y = std::sin(y * deg); break;
    default: break; // codes without a formula of their own keep degrees
    }
}

void ellprj(const GlobalRecord *ctx, double &x, double &y)
{
    const int code = ctx->maps.projection;
    const double deg = ctx->kernel.degToRad;
    const double lambda = x * deg, phi = y * deg;
    if (code == kSanson) {
        y = phi;
        x = std::cos(phi) * lambda;
        return;
    }
    if (code < kAitoff || code > kWinkel) return;
    const double c = std::acos(limit_unit(std::cos(lambda / 2) * std::cos(phi)));
    double a = c != 0 ? std::acos(limit_unit(std::sin(phi) / std::sin(c))) : 0.0;
    if (x < 0) a = -a;
    if (code == kAitoff) {
        y = c * std::cos(a);
        x = 2 * c * std::sin(a);
    } else if (code == kHammer) {
        const double h = std::sin(c / 2);
        y = 2 * h * std::cos(a);
        x = 4 * h * std::sin(a);
    } else {
        y = (phi + c * std::cos(a)) * 0.5;
        x = (lambda * 0.7660444 + 2 * c * std::sin(a)) * 0.5;
    }
}

double polar_distance(const MapFields &m, double lat)
{
    return m.conicSouthPole == 1 ? lat + 90 : 90 - lat;
}

double poldis(const GlobalRecord *ctx, double lat)
{
    return polar_distance(ctx->maps, lat);
}

bool cone_defined(MapFields m, double degToRad)
{
    // The other conical codes take no reference latitudes.
    if (m.projection != kConformalConic && m.projection != kAlbers &&
        m.projection != kEquidistantConic)
        return true;
    // No parallel lies beyond the poles, and the conformal cone's far pole
    // lies at infinity: no reference there.
    const double halfTurn = 180 * degToRad;
    const double c1 = m.conicRefLat[0], c2 = m.conicRefLat[1];
    if (!(c1 >= 0 && c2 >= 0 && c1 <= halfTurn && c2 <= halfTurn)) return false;
    if (m.projection == kConformalConic && std::max(c1, c2) == halfTurn) return false;
    // The degree factor holds pi to single precision, so the angles carry
    // its error (half a turn is 8.7e-8 too long). References that give a
    // cone of no opening (symmetric about the equator, one on it, Albers'
    // one at the other pole) leave a constant that is that error alone,
    // of either sign. A cone opens where its constant is more than twice
    // the change the error makes in it: then the way it opens is sure.
    MapFields exact = m;
    for (double &c : exact.conicRefLat) c *= std::numbers::pi / halfTurn;
    conic_constants(m);
    conic_constants(exact);
    const double n = cone_opening(m);
    if (!(std::fabs(n) > 2 * std::fabs(n - cone_opening(exact)))) return false;
    const double *k = m.conicConstants;
    switch (m.projection) {
    case kConformalConic: return std::isfinite(k[5]);
    case kAlbers: return std::isfinite(k[4]);
    default: return std::isfinite(k[3]);
    }
}

void conprj(GlobalRecord *ctx, double &x, double &y)
{
    MapFields &m = ctx->maps;
    if (m.conicState == 0) conic_constants(m);
    const double deg = ctx->kernel.degToRad;
    const double *k = m.conicConstants;
    const bool one = m.conicState == 1;
    const double n = cone_opening(m);
    x = n * (x * deg);
    double t = poldis(ctx, y) * deg;
    switch (m.projection) {
    case kConformalConic:
        // The far pole would give a radius of infinity; references across
        // the equator (n < 0) turn the cone over and put the map's own pole
        // there.
        if (t > deg * static_cast<double>(179.99f)) t = deg * 179.99;
        if (n < 0 && t < deg * 0.01) t = deg * 0.01;
        y = k[5] * std::pow(std::tan(t / 2), n);
        break;
    case kAlbers: {
        const double h = std::sin(t / 2);
        y = one ? k[4] * h : std::sqrt(4 * h * h / n + k[4]);
        break;
    }
    case kEquidistantConic: y = k[3] + t - (one ? m.conicRefLat[0] : k[6]); break;
    default: y = t; break; // a cone angle of the longitude, the polar distance as radius
    }
}

void azipxy(const GlobalRecord *ctx, double &x, double &y)
{
    const double deg = ctx->kernel.degToRad;
    const double lon0 = ctx->maps.mapPole[0], lat0 = ctx->maps.mapPole[1];
    const double lon = x, lat = y;
    if (lat0 == 90.0) {
        y = (90 - lat) * deg;
        x = (lon - 90 - lon0) * deg;
        return;
    }
    if (lat0 == -90.0) {
        y = (lat + 90) * deg;
        x = -(lon - 90 - lon0) * deg;
        return;
    }
    const double phi0 = lat0 * deg, phi = lat * deg;
    const double delta = std::fabs(lon0 - lon) * deg;
    const double c = std::acos(limit_unit(std::sin(phi0) * std::sin(phi) +
                                          std::cos(phi0) * std::cos(phi) * std::cos(delta)));
    y = c;
    if (c == 0) {
        x = (lon - 90) * deg;
        return;
    }
    const double s = (std::sin(phi) - std::sin(phi0) * std::cos(c)) / (std::cos(phi0) * std::sin(c));
    double a = std::acos(limit_unit(s));
    if (east_of_centre(lon0, lon)) a = -a;
    x = a + ctx->kernel.pi / 2;
}

double aziprj(const GlobalRecord *ctx, double c)
{
    switch (ctx->maps.projection) {
    case kGnomonic: {
        // Beyond a quarter circle the gnomonic radius turns negative: the far
        // side stays far outside every visible circle instead.
        constexpr double kLastGnomonic = 89.99;
        const double cap = kLastGnomonic * ctx->kernel.degToRad;
        return std::tan(std::min(c, cap));
    }
    case kOrthographic: return c > ctx->kernel.pi / 2 ? 2 - std::sin(c) : std::sin(c);
    case kStereographic: return 2 * std::tan(c / 2);
    case kEquidistant: return c;
    case kLambertAzimuthal: return 2 * std::sin(c / 2);
    default: return 0.0;
    }
}

void pktprj(GlobalRecord *ctx, double &x, double &y)
{
    const int code = ctx->maps.projection;
    if (is_cylindrical(code)) {
        cylprj(ctx, x, y);
    } else if (is_elliptical(code)) {
        ellprj(ctx, x, y);
    } else if (is_conical(code)) {
        conprj(ctx, x, y);
    } else if (is_azimuthal(code)) {
        azipxy(ctx, x, y);
        y = aziprj(ctx, y);
    }
}

void map_position(GlobalRecord *ctx, double lon, double lat, double &xp, double &yp)
{
    true_map_position(ctx, lon, lat, xp, yp);
    xp = plot_limit(xp);
    yp = plot_limit(yp);
}

void true_map_position(GlobalRecord *ctx, double lon, double lat, double &xp, double &yp)
{
    const AxisFields &a = ctx->axes;
    const MapFields &m = ctx->maps;
    const int code = m.projection;
    double x = lon, y = lat;
    if (code == 0) {
        // The plain map is linear (a map is never logarithmic).
        xp = a.xPlotStart + (lon - a.xScale[0]) * a.xFactor;
        yp = a.yPlotStart - (lat - a.yScale[0]) * a.yFactor;
        return;
    }
    if (code == kUserProjection) {
        qqwprjcb(ctx, x, y);
        xp = a.xPlotStart + x;
        yp = a.yPlotStart - y;
        return;
    }
    if (is_azimuthal(code)) {
        azipxy(ctx, x, y);
        const double r = aziprj(ctx, y) * a.yFactor;
        xp = a.xPlotStart + r * std::cos(x);
        yp = a.yPlotStart - r * std::sin(x);
        return;
    }
    x = lon - (a.xScale[0] + a.xScale[1]) / 2;
    if (is_conical(code)) {
        if (x < -180) x += 360;
        if (x > 180) x -= 360;
        conprj(ctx, x, y);
        const double theta = x, rho = y;
        x = rho * std::sin(theta);
        y = m.conicCentreY - rho * std::cos(theta);
        // A southern cone is the mirror image of a northern one.
        if (m.conicSouthPole == 1) y = -y;
    } else if (is_elliptical(code)) {
        ellprj(ctx, x, y);
    } else {
        cylprj(ctx, x, y);
    }
    xp = a.xPlotStart + x * a.yFactor;
    yp = a.yPlotStart - y * a.yFactor;
}

namespace {

// One direction of the search window: its ends and the step between the
// points visited in a pass.
struct SearchRange {
    double low, high, step;
};

// The first step: a tenth of the window, but 10 degrees when the window
// goes once round (360 in longitude, 180 in latitude).
SearchRange first_search_range(double low, double high, double round)
{
    const double span = high - low;
    return {low, high, std::fabs(span - round) <= 0.1 ? 10.0 : span / 10};
}

// A pass visits every step from the low end up to the high end; the count
// is bounded so that rounding of the sums neither drops the high end nor
// lets a degenerate step run away.
constexpr int kMaxSearchPoints = 64;

double search_point(const SearchRange &r, int i)
{
    return std::min(r.low + i * r.step, r.high);
}

bool within_search(const SearchRange &r, int i)
{
    return i < kMaxSearchPoints && r.low + i * r.step <= r.high + r.step * 1e-9;
}

// The window of the next pass: the best point plus or minus a step of this
// pass, within this pass's window, and a tenth of the step.
void narrow_search(SearchRange &r, double best)
{
    r.low = std::max(r.low, best - r.step);
    r.high = std::min(r.high, best + r.step);
    r.step /= 10;
}

} // namespace

void map_point_at(GlobalRecord *ctx, double xp, double yp, double &lon, double &lat)
{
    const AxisFields &a = ctx->axes;
    const int code = ctx->maps.projection;
    SearchRange u = first_search_range(a.xScale[0], a.xScale[1], 360);
    SearchRange v = first_search_range(a.yScale[0], a.yScale[1], 180);
    // Conical maps, and azimuthal ones whose latitudes span at most 90
    // degrees, show points from outside their ranges.
    if (is_conical(code) || (is_azimuthal(code) && a.yScale[1] - a.yScale[0] <= 90)) {
        u = first_search_range(-180, 180, 360);
        v = first_search_range(-90, 90, 180);
    }
    double best = 1000000.0;
    lon = 0;
    lat = 0;
    for (int pass = 0; pass < 5; ++pass) {
        for (int i = 0; within_search(u, i); ++i) {
            const double x = search_point(u, i);
            for (int j = 0; within_search(v, j); ++j) {
                const double y = search_point(v, j);
                double px = 0, py = 0;
                true_map_position(ctx, x, y, px, py);
                const double d = (px - xp) * (px - xp) + (py - yp) * (py - yp);
                if (d < 0.001) {
                    lon = x;
                    lat = y;
                    return;
                }
                if (d < best) {
                    best = d;
                    lon = x;
                    lat = y;
                }
            }
        }
        narrow_search(u, lon);
        narrow_search(v, lat);
    }
}

} // namespace kavrix
