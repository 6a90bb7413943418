// Curves and grids on maps: curvmp draws user points with the curve
// attributes through the map pen, gridmp the meridians and parallels at the
// label steps.

#include <algorithm>
#include <cmath>

#include "axes/charts.h"
#include "kavrix.h"
#include "maps/map_lines.h"
#include "maps/projections.h"

namespace kavrix {

namespace {

// Grids longer than this many lines per direction are input errors (a label
// step far below a degree); they would only blacken the map.
constexpr double kMaxGridLines = 100000;

// Curve lines through the map pen: one pass per parallel line of a thick
// curve, breaking at gaps.
void draw_map_curve_lines(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    AxisFields &a = ctx->axes;
    const double unit = ctx->kernel.unitFactor;
    const int passes = std::max(1, static_cast<int>(a.curveThickness * unit + 0.5));
    for (int i = 1; i <= passes; ++i) {
        a.lineShift = (i % 2 == 0 ? i / 2 : -(i / 2)) / unit;
        inityp(ctx);
        // Map curves are never splined; the line is drawn anyway.
        if (a.curveMode != 0) warnin(ctx, 14);
        movemp(ctx, x[0], y[0]);
        for (int j = 1; j < n; ++j) {
            if (jqqgap(ctx, x[j], x[j - 1], y[j], y[j - 1]) != 0) movemp(ctx, x[j], y[j]);
            else drawmp(ctx, x[j], y[j]);
        }
    }
    a.lineShift = 0;
}

// Whether a point's symbol shows: on azimuthal maps only within the visible
// circle, where the map pen cuts the curve's line.
bool map_marker_visible(const GlobalRecord *ctx, double lon, double lat)
{
    const MapFields &m = ctx->maps;
    if (!is_azimuthal(m.projection) || m.aziClipOff == 1) return true;
    double alpha = lon, c = lat;
    azipxy(ctx, alpha, c);
    return c <= m.azimuthalRadius;
}

// The symbols of a map curve, in the marker colour as on other curves.
void draw_map_markers(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    const AxisFields &a = ctx->axes;
    const int colour = ctx->device.currentColour;
    if (a.markerColour != -1) qqsclr(ctx, a.markerColour);
    const long long step = std::llabs(static_cast<long long>(a.markerStep));
    for (long long i = 0; i < n; i += step) {
        if (!map_marker_visible(ctx, x[i], y[i])) continue;
        double xp = 0, yp = 0;
        qqpos2(ctx, x[i], y[i], xp, yp);
        dsymbl(ctx, a.markerSymbol, static_cast<int>(std::lround(xp)),
               static_cast<int>(std::lround(yp)));
    }
    if (a.markerColour != -1) qqsclr(ctx, colour);
}

void plot_map_curve(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    AxisFields &a = ctx->axes;
    KernelFields &k = ctx->kernel;
    a.areaCurve = 0;
    if (n <= 0) {
        warni1(ctx, 2, n);
        return;
    }
    if (x == nullptr || y == nullptr || jqqlog(ctx, x, y, n) != 0) return;
    const int checks = k.checkPoints;
    const SavedCurveAttributes saved = apply_curve_attributes(ctx);
    chkscl(ctx, x, y, n);
    const bool clipped = !is_elliptical(ctx->maps.projection);
    if (clipped) sclpax(ctx, 0);
    k.checkPoints = 0;
    k.internalCoordinates = 1;
    if (a.markerStep != 0) draw_map_markers(ctx, x, y, n);
    if (a.markerStep >= 0) draw_map_curve_lines(ctx, x, y, n);
    k.internalCoordinates = 0;
    restore_curve_attributes(ctx, saved);
    k.checkPoints = checks;
    if (clipped) sclpax(ctx, 1);
}

// The window the grid covers: the map's ranges, or the whole globe on
// conical and azimuthal maps, whose outlines are not lines of longitude.
struct GridWindow {
    double lon0, lon1, lat0, lat1;
};

GridWindow grid_window(const GlobalRecord *ctx)
{
    const AxisFields &a = ctx->axes;
    const int code = ctx->maps.projection;
    if (code < 20) return {a.xScale[0], a.xScale[1], a.yScale[0], a.yScale[1]};
    if (is_conical(code)) return {-180, 180, -90, 90};
    return {-180, static_cast<double>(179.9f), -90, 90};
}

// One line of the grid from (lon, lat) along longitude (alongLon) or
// latitude to the window's end: one projected piece on cylindrical maps,
// steps of a degree on the others.
void grid_line(GlobalRecord *ctx, double lon, double lat, bool alongLon, double end)
{
    movemp(ctx, lon, lat);
    if (is_cylindrical(ctx->maps.projection)) {
        if (alongLon) pjdraw(ctx, end, lat);
        else pjdraw(ctx, lon, end);
        return;
    }
    const double start = alongLon ? lon : lat;
    for (double v = start + 1; v <= end; v += 1) {
        if (alongLon) pjdraw(ctx, v, lat);
        else pjdraw(ctx, lon, v);
    }
}

// The lines at first + i * step inside [low, high], upwards from the first
// line inside and then downwards from below the first label. Counted by
// index, so that a first label far outside the window costs nothing.
template <class Draw> void grid_lines(double first, double step, double low, double high, Draw draw)
{
    if (!(step > 0) || !std::isfinite(first)) return;
    const double lowest = std::ceil((low - first) / step), highest = std::floor((high - first) / step);
    if (!(highest - lowest <= kMaxGridLines)) return;
    for (double k = std::max(0.0, lowest); k <= highest; ++k) draw(first + k * step);
    for (double k = std::min(-1.0, highest); k >= lowest; --k) draw(first + k * step);
}

void draw_map_grid(GlobalRecord *ctx, int nx, int ny)
{
    const AxisFields &a = ctx->axes;
    const GridWindow w = grid_window(ctx);
    const double stepY = ny > 0 ? a.yScale[3] / ny : 0, stepX = nx > 0 ? a.xScale[3] / nx : 0;
    if ((stepY > 0 && (w.lat1 - w.lat0) / stepY > kMaxGridLines) ||
        (stepX > 0 && (w.lon1 - w.lon0) / stepX > kMaxGridLines)) {
        warnin(ctx, 2);
        return;
    }
    if (ny > 0)
        grid_lines(a.yScale[2], stepY, w.lat0, w.lat1,
                   [&](double lat) { grid_line(ctx, w.lon0, lat, true, w.lon1); });
    if (nx > 0)
        grid_lines(a.xScale[2], stepX, w.lon0, w.lon1,
                   [&](double lon) { grid_line(ctx, lon, w.lat0, false, w.lat1); });
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void curvmp(const double *x, const double *y, int n)
{
    GlobalRecord *ctx = jqqlev(2, 3, "curvmp");
    if (ctx == nullptr) return;
    plot_map_curve(ctx, x, y, n);
}

KAVRIX_API void gridmp(int nx, int ny)
{
    GlobalRecord *ctx = jqqlev(2, 3, "gridmp");
    if (ctx == nullptr) return;
    const int colour = ctx->device.currentColour;
    const bool clipped = !is_elliptical(ctx->maps.projection);
    if (clipped) sclpax(ctx, 0);
    ctx->kernel.internalCoordinates = 1;
    draw_map_grid(ctx, nx, ny);
    ctx->kernel.internalCoordinates = 0;
    if (clipped) sclpax(ctx, 1);
    set_colour_if_changed(ctx, colour);
}

} // extern "C"
