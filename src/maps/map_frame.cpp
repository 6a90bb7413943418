// What frames a map: the rectangle of a rectangular map and the projected
// outline of an elliptical map or of an azimuthal hemisphere map.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "axes/axes.h"
#include "axes/axis_internal.h"
#include "maps/map_axes.h"
#include "maps/map_system.h"
#include "maps/projections.h"
#include "text/text.h"

namespace kavrix {

namespace {

// The outline of an elliptical map: up its left meridian, down its right
// one, each in steps of a degree; |thickness| lines side by side.
void elliptical_outline(GlobalRecord *ctx, const MapScaling &s, int thickness)
{
    const int n = static_cast<int>(s.ye - s.ya + 1.5);
    std::vector<double> xs(2 * n), ys(2 * n);
    for (int i = 0; i < n; ++i) {
        qqpos2(ctx, s.xa, s.ya + i, xs[i], ys[i]);
        qqpos2(ctx, s.xe, s.ye - i, xs[n + i], ys[n + i]);
    }
    AxisFields &a = ctx->axes;
    const double unit = ctx->kernel.unitFactor;
    for (int k = 0; k < std::abs(thickness); ++k) {
        a.lineShift = (thickness > 0 ? k : -k) / unit;
        inityp(ctx);
        arealx(ctx, xs.data(), ys.data(), 2 * n);
    }
    a.lineShift = 0;
}

// The visible circle of a hemisphere map, grown outwards (or inwards for a
// negative thickness) by a unit per line.
void circular_outline(GlobalRecord *ctx, int thickness)
{
    const AxisFields &a = ctx->axes;
    const int r = std::min(a.axisLength[0], a.axisLength[1]) / 2;
    const int xm = static_cast<int>(std::lround(a.xPlotStart));
    const int ym = static_cast<int>(std::lround(a.yPlotStart));
    for (int k = 0; k < std::abs(thickness); ++k) {
        const int rk = r + (thickness > 0 ? k : -k);
        elpsln(ctx, xm, ym, rk, rk, 0.0, 360.0, 0.0, false, false);
    }
}


// A latitude label left (side 0) or right (side 1) of the map point (lon,
// v), moved by (dx, dy) towards its pole.
void latitude_label(GlobalRecord *ctx, const char *text, double lon, double v, int side, int dx,
                    int dy)
{
    const AxisFields &a = ctx->axes;
    const int h = ctx->text.charHeight, w = measure_text(ctx, text);
    double px = 0, py = 0;
    qqpos2(ctx, lon, v, px, py);
    const int y = static_cast<int>(py - h / 2.0);
    if (side == 0) {
        const int x = static_cast<int>(px - w - a.majorTickLength - a.labelDistance[1]);
        dtext(ctx, text, x + dx, y + dy, 0, h);
    } else {
        const int x = static_cast<int>(a.majorTickLength + px + a.labelDistance[1]);
        dtext(ctx, text, x - dx, y + dy, 0, h);
    }
}

// Whole degrees from the centre meridian, west (side 0) or east, after
// which the parallel v leaves the visible circle; 0 when it never does or
// already starts outside.
int leaving_offset(GlobalRecord *ctx, double v, int side)
{
    const double lon0 = ctx->maps.mapPole[0];
    for (int i = 0; i <= 360; ++i) {
        double alpha = side == 0 ? lon0 - i : lon0 + i, c = v;
        azipxy(ctx, alpha, c);
        if (c > ctx->maps.azimuthalRadius) return i;
    }
    return 0;
}

// The latitude labels of a curved map, on the sides that maplab asks for.
void latitude_labels(GlobalRecord *ctx, const MapScaling &s)
{
    const MapFields &m = ctx->maps;
    const int code = m.projection;
    if (m.mapLatLabels == 0 || !(is_elliptical(code) || is_azimuthal(code))) return;
    if (!countable(ctx, std::fabs((s.ye - s.yf) / s.ys), kMaxAxisLabels)) return;
    const LabelTextModes modes(ctx, 2, false);
    int first = 0, last = 0, inc = 1;
    endpar(static_cast<int>((s.ye - s.yf) / s.ys + kCountTolerance), ctx->axes.axisEnds[1], first,
           last, inc);
    const int h = ctx->text.charHeight;
    for (int k = first; inc > 0 && k <= last; k += inc) {
        const double v = s.yf + k * s.ys;
        char text[kLabelLength] = {};
        glabxy(ctx, v, k, 0, 2, text, kLabelLength);
        int dx = static_cast<int>(std::fabs(h * v / 90)), dy = static_cast<int>(-h * v / 90);
        if (is_elliptical(code) && code != kAitoff && code != kHammer) {
            dx = 0;
            dy = v >= 30 ? -h / 2 : v <= -30 ? h / 2 : 0;
        }
        for (int side = 0; side < 2; ++side) {
            if (m.mapLatLabels != 3 && m.mapLatLabels != side + 1) continue;
            if (is_elliptical(code)) {
                latitude_label(ctx, text, side == 0 ? s.xa : s.xe, v, side, dx, dy);
                continue;
            }
            const bool pole = std::fabs(std::fabs(v) - 90) <= 0.1 && std::fabs(m.mapPole[0]) <= 0.1 &&
                              std::fabs(m.mapPole[1]) <= 0.1;
            const int offset = pole ? 0 : leaving_offset(ctx, v, side);
            if (offset == 0 && !pole) continue;
            const double lon = side == 0 ? m.mapPole[0] - offset : m.mapPole[0] + offset;
            latitude_label(ctx, text, lon, v, side, dx, dy);
        }
    }
}

} // namespace

void frammp(GlobalRecord *ctx, const MapScaling &s)
{
    const int thickness = ctx->axes.frameThickness;
    if (thickness == 0) return;
    int &pattern = ctx->device.patternType;
    const int savedPattern = pattern;
    pattern = 0;
    if (is_elliptical(ctx->maps.projection)) elliptical_outline(ctx, s, thickness);
    else if (is_azimuthal(ctx->maps.projection)) circular_outline(ctx, thickness);
    pattern = savedPattern;
}

void draw_map_outline(GlobalRecord *ctx, const MapScaling &s)
{
    if (ctx->axes.axisBackground != -1) qqaxsbgd(ctx);
    frammp(ctx, s);
    latitude_labels(ctx, s);
}

} // namespace kavrix
