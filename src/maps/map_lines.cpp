// Lines given in degrees that follow the projection: the map pen (straight,
// interpolated or great-circle connections) and the cut at the visible
// circle of azimuthal maps. curvmp and gridmp draw through it.

#include <algorithm>
#include <cmath>

#include "axes/charts.h"
#include "kavrix.h"
#include "maps/far_points.h"
#include "maps/map_lines.h"
#include "maps/projections.h"

namespace kavrix {

namespace {

// More one-degree steps than the longest line a map can hold (three times
// round the globe and pole to pole twice): farther points are input errors.
constexpr double kMaxInterpolationSteps = 1200;

// A page point of the azimuthal projection at direction alpha and angular
// distance c from the centre.
void azimuthal_point(GlobalRecord *ctx, double alpha, double c, double &x, double &y)
{
    const AxisFields &a = ctx->axes;
    const double r = aziprj(ctx, c) * a.yFactor;
    x = a.xPlotStart + r * std::cos(alpha);
    y = a.yPlotStart - r * std::sin(alpha);
}

// Interpolated connection: steps of about a degree in longitude and latitude.
void draw_interpolated(GlobalRecord *ctx, double lon, double lat)
{
    MapFields &m = ctx->maps;
    const double lon0 = m.mapPen[0], lat0 = m.mapPen[1];
    const double distance = std::hypot(lon - lon0, lat - lat0);
    if (distance > kMaxInterpolationSteps) {
        warnin(ctx, 2);
        pjdraw(ctx, lon, lat);
        m.mapPen[0] = lon;
        m.mapPen[1] = lat;
        return;
    }
    const int k = static_cast<int>(distance);
    if (k == 0) {
        // A piece below a degree is drawn from the pen, so that on azimuthal
        // maps it is cut at the visible circle like any other.
        pjdraw(ctx, lon, lat);
        m.mapPen[0] = lon;
        m.mapPen[1] = lat;
        return;
    }
    const double dlon = (lon - lon0) / k, dlat = (lat - lat0) / k;
    double x = lon0, y = lat0;
    for (int i = 0; i < k; ++i) {
        x += dlon;
        y += dlat;
        pjdraw(ctx, x, y);
    }
    m.mapPen[0] = lon;
    m.mapPen[1] = lat;
    pjdraw(ctx, lon, lat);
}

// A piece of a great circle in degrees: the points after its start.
struct CirclePiece {
    const GreatCirclePoints &points;
    double shift; // added to every longitude
    double endLon, endLat;
    bool cut; // cut where it leaves the map's longitude range
};

// Draws a piece on from the pen. A piece meant to end at the map's edge is
// cut where it leaves the longitude range, since elliptical and conical maps
// have no rectangle that clips their lines there (the circle's points are
// at most 0.01 radian apart, so the crossing is taken on the straight step).
void draw_circle_piece(GlobalRecord *ctx, double lon0, double lat0, const CirclePiece &piece)
{
    const bool cut = piece.cut;
    const double *xs = ctx->axes.xScale;
    const double west = std::fmin(xs[0], xs[1]), east = std::fmax(xs[0], xs[1]);
    auto inside = [&](double lon) { return !cut || (lon >= west && lon <= east); };
    double plon = lon0, plat = lat0;
    auto step = [&](double lon, double lat) {
        const bool was = inside(plon), is = inside(lon);
        if (was && is) {
            pjdraw(ctx, lon, lat);
        } else if (was != is) {
            const double edge = (was ? lon : plon) < west ? west : east;
            const double t = (edge - plon) / (lon - plon);
            const double elat = plat + t * (lat - plat);
            if (was) {
                pjdraw(ctx, edge, elat);
            } else {
                movemp(ctx, edge, elat);
                pjdraw(ctx, lon, lat);
            }
        }
        plon = lon;
        plat = lat;
    };
    for (int i = 0; i < piece.points.n; ++i)
        step(piece.points.lon[i] + piece.shift, piece.points.lat[i]);
    step(piece.endLon + piece.shift, piece.endLat);
}

// Great-circle connection: the intermediate points, then the end. The
// points stay within half a turn of the start, so a circle across the date
// line runs on beyond the map's edge while the end as given may lie a turn
// away, at the other edge. Where the projection cuts the globe there (every
// map but the azimuthal ones), the circle is drawn on to the end's copy
// beyond the edge and again, a turn shifted, from the start's copy beyond
// the other edge to the end, each cut at the edge: the line leaves the map
// at one edge and comes back at the other, where a straight end piece would
// cross the whole map.
void draw_great_circle(GlobalRecord *ctx, double lon, double lat)
{
    MapFields &m = ctx->maps;
    const double lon0 = m.mapPen[0], lat0 = m.mapPen[1];
    GreatCirclePoints points;
    great_circle_points(ctx, lon0, lat0, lon, lat, points);
    const double arrival = points.n > 0 ? points.lon[points.n - 1] : lon0;
    const double turn = 360 * std::round((arrival - lon) / 360);
    if (turn == 0 || is_azimuthal(m.projection)) {
        draw_circle_piece(ctx, lon0, lat0, {points, 0, lon, lat, false});
    } else {
        draw_circle_piece(ctx, lon0, lat0, {points, 0, lon + turn, lat, true});
        movemp(ctx, lon0 - turn, lat0);
        draw_circle_piece(ctx, lon0 - turn, lat0, {points, -turn, lon + turn, lat, true});
    }
    m.mapPen[0] = lon;
    m.mapPen[1] = lat;
}

} // namespace

void great_circle_points(const GlobalRecord *ctx, double lon0, double lat0, double lon,
                         double lat, GreatCirclePoints &out)
{
    out.n = 0;
    const double deg = ctx->kernel.degToRad;
    const double p1 = lat0 * deg, l1 = lon0 * deg, p2 = lat * deg, l2 = lon * deg;
    const double s = std::sin((p1 - p2) / 2), t = std::sin((l1 - l2) / 2);
    const double arc = std::clamp(s * s + std::cos(p1) * std::cos(p2) * t * t, 0.0, 1.0);
    const double d = 2 * std::asin(std::sqrt(arc));
    if (!(d >= 0)) return;
    const int k = std::min(static_cast<int>(d / 0.01), GreatCirclePoints::kMax + 2);
    if (k <= 2) return;
    const double sd = std::sin(d);
    for (int i = 1; i <= k - 2; ++i) {
        const double f = i * (1.0 / (k - 1));
        const double A = std::sin((1 - f) * d) / sd, B = std::sin(f * d) / sd;
        const double x = A * std::cos(p1) * std::cos(l1) + B * std::cos(p2) * std::cos(l2);
        const double y = A * std::cos(p1) * std::sin(l1) + B * std::cos(p2) * std::sin(l2);
        const double z = A * std::sin(p1) + B * std::sin(p2);
        double plon = std::atan2(y, x) / deg;
        // Stay on the side of the start across the date line.
        if (std::fabs(plon - lon0) > 180) plon += lon0 > plon ? 360 : -360;
        out.lon[out.n] = plon;
        out.lat[out.n] = std::atan2(z, std::hypot(x, y)) / deg;
        ++out.n;
    }
}

void movemp(GlobalRecord *ctx, double lon, double lat)
{
    ctx->maps.mapPen[0] = lon;
    ctx->maps.mapPen[1] = lat;
    double x = 0, y = 0;
    true_map_position(ctx, lon, lat, x, y);
    start_map_line(ctx, ctx->maps.mapLineEnd, x, y);
}

void drawmp(GlobalRecord *ctx, double lon, double lat)
{
    MapFields &m = ctx->maps;
    // An undefined point breaks the line instead of drawing to infinity.
    if (!std::isfinite(lon) || !std::isfinite(lat) || !std::isfinite(m.mapPen[0]) ||
        !std::isfinite(m.mapPen[1])) {
        movemp(ctx, lon, lat);
        return;
    }
    const int mode = m.mapConnectMode;
    if (mode == 0 || (m.projection == 0 && mode != 2)) {
        pjdraw(ctx, lon, lat);
        return;
    }
    if (mode == 2) draw_great_circle(ctx, lon, lat);
    else draw_interpolated(ctx, lon, lat);
}

int aziclp(const GlobalRecord *ctx, double &c1, double &c2)
{
    const double r = ctx->maps.azimuthalRadius;
    if (ctx->maps.aziClipOff == 1) return 0;
    if (c1 <= r && c2 <= r) return 0;
    if (c1 > r && c2 > r) return -1;
    if (c1 > r) c1 = r;
    else c2 = r;
    return 1;
}

void pjdraw(GlobalRecord *ctx, double lon, double lat)
{
    MapFields &m = ctx->maps;
    if (!is_azimuthal(m.projection)) {
        double x = 0, y = 0;
        true_map_position(ctx, lon, lat, x, y);
        continue_map_line(ctx, m.mapLineEnd, x, y);
        return;
    }
    double a0 = m.mapPen[0], c0 = m.mapPen[1], a1 = lon, c1 = lat;
    m.mapPen[0] = lon;
    m.mapPen[1] = lat;
    azipxy(ctx, a0, c0);
    azipxy(ctx, a1, c1);
    const int cut = aziclp(ctx, c0, c1);
    double x = 0, y = 0;
    azimuthal_point(ctx, a1, c1, x, y);
    if (cut == -1) {
        m.mapLineEnd = {x, y, 0};
        return;
    }
    if (cut == 1) {
        double sx = 0, sy = 0;
        azimuthal_point(ctx, a0, c0, sx, sy);
        start_map_line(ctx, m.mapLineEnd, sx, sy);
    }
    continue_map_line(ctx, m.mapLineEnd, x, y);
}

} // namespace kavrix
