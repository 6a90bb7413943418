// The rectangular axes of a map: ticks and labels sit where meridians and
// parallels cross the axis line, which a projection makes uneven. Also the
// public xaxmap and yaxmap for further map axes.

#include <algorithm>
#include <cmath>

#include "axes/axes.h"
#include "axes/axis_internal.h"
#include "device/clipping.h"
#include "kavrix.h"
#include "maps/map_axes.h"
#include "maps/map_system.h"
#include "text/text.h"

namespace kavrix {

namespace {

// Truncation that keeps far-off and undefined values inside int.
int trunc_int(double v) { return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -2e9, 2e9)); }

// One axis being drawn: its range, first label, step, length and start.
struct MapAxis {
    double a, e, org, step;
    // nx, ny is the page point where the axis starts. For an X axis that is the left end, running
    // right to nx + length - 1. For a Y axis it is the bottom end, running up to ny - length + 1.
    int length, nx, ny, axis; // axis 1 X, 2 Y
};

// Position along the axis of the meridian or parallel of value v; false
// when it does not cross the axis.
bool crossing(GlobalRecord *ctx, const MapAxis &m, double v, int &pos)
{
    // On projected maps, xcutmp tests the meridian against row ny and ycutmp tests the parallel
    // against column nx, and either may find no crossing. Unprojected maps use the linear scale
    // below and always cross.
    if (ctx->maps.projection != 0) {
        return m.axis == 1 ? xcutmp(ctx, v, m.ny, pos) == 1 : ycutmp(ctx, v, m.nx, pos) == 1;
    }
    // a maps to the first pixel and e to the last, length - 1 pixels on. Example: a = 0, e = 10,
    // length 101 gives f = 10, so v = 3 on an X axis with nx = 50 lands at trunc(50.5 + 30) = 80.
    // Y axes subtract because page y grows downwards.
    const double f = (m.length - 1) / (m.e - m.a);
    pos = m.axis == 1 ? trunc_int(m.nx + 0.5 + (v - m.a) * f) : trunc_int(m.ny + 0.5 - (v - m.a) * f);
    return true;
}

// The place a vertical Y label is centred on: the crossing on projected
// maps; on unprojected ones the value's place unrounded, half a unit above
// where its tick is rounded from.
double vertical_label_centre(const GlobalRecord *ctx, const MapAxis &m, double v, int pos)
{
    if (ctx->maps.projection != 0) return pos;
    const double f = (m.length - 1) / (m.e - m.a);
    // This uses the scale of crossing, but subtracts 0.5 instead of adding it and does not
    // truncate. Example: with f = 10, ny = 200, a = 0 and v = 3, the centre is 169.5 while the
    // tick sits at trunc(200.5 - 30) = 170.
    return m.ny - 0.5 - (v - m.a) * f;
}

// Label offset from the axis line and the extent the labels take across it.
struct LabelPlace {
    // o is a page coordinate (a row for X axes, a column for Y axes), not a distance. extent
    // starts as the character height, and angle is 0, 90 or 270.
    int o, extent, angle;
};

LabelPlace label_place(GlobalRecord *ctx, const MapAxis &m, int direction)
{
    const AxisFields &f = ctx->axes;
    const int i = m.axis - 1, h = ctx->text.charHeight;
    // The offset starts at the axis line plus labelDistance, which daxmap negates for direction 1
    // so that the labels move to the other side.
    LabelPlace p{(m.axis == 1 ? m.ny : m.nx) + f.labelDistance[i], h, 0};
    // Ticks push the labels away only when labels carry ticks. Tick position 0 adds the full major
    // tick length, position 2 adds half of it, and any other position adds nothing.
    if (f.ticksPerLabel[i] != 0) {
        if (f.tickPosition[i] == 0) p.o += f.majorTickLength;
        else if (f.tickPosition[i] == 2) p.o += f.majorTickLength / 2;
    }
    const bool vertical = f.labelOrientation[i] == 1;
    // X labels turned by 90 and upright Y labels reach across the axis as far as the widest label
    // text, which maxnuy finds from the label values. All other cases keep the character height as
    // the extent.
    if (m.axis == 1 && vertical) {
        p.angle = 90;
        p.extent = maxnuy(ctx, m.e, m.org, m.step, m.axis);
    } else if (m.axis == 2 && !vertical) {
        p.extent = maxnuy(ctx, m.e, m.org, m.step, m.axis);
    } else if (m.axis == 2) {
        // Vertical Y labels read upwards (90) on the left side or when the Y name is reversed, and
        // downwards (270) otherwise.
        p.angle = direction == 1 || f.reverseYName == 1 ? 90 : 270;
    }
    return p;
}

// Where one label goes: (x, y) from its crossing pos (centre for vertical Y
// labels), its width w and the label justification.
void place_label(GlobalRecord *ctx, const MapAxis &m, const LabelPlace &p, int direction, int pos,
                 double centre, int w, int justify, int &x, int &y)
{
    const AxisFields &f = ctx->axes;
    const int h = ctx->text.charHeight, e = p.extent, o = p.o;
    const bool vertical = f.labelOrientation[m.axis - 1] == 1;
    const bool left = justify == 1;
    if (m.axis == 1 && !vertical) {
        // Horizontal X labels are centred on the crossing. On the upper side (direction 1) they
        // are lifted by a character height.
        x = pos - w / 2;
        y = direction == 1 ? o - h : o;
    } else if (m.axis == 1) {
        x = trunc_int(pos - h / 2.0);
        // For X labels turned by 90, the justification codes decide which edge of the label extent
        // e the text ends at, so that shorter labels either line up at o or line up with the far
        // edge.
        if (direction == 1) y = left || justify == 4 ? o : o + w - e;
        else y = left || justify == 3 ? o + e : o + w;
    } else if (!vertical) {
        y = trunc_int(pos - h / 2.0);
        if (direction == 1) x = left || justify == 3 ? o - e : o - w;
        else x = left || justify == 4 ? o : o + e - w;
    } else {
        x = direction == 1 ? o - h : (f.reverseYName == 1 ? o : o + h);
        // Vertical Y labels are centred on the unrounded value's place. Text at 90 runs upwards
        // from its start, which therefore sits w / 2 below the centre; text at 270 starts w
        // higher.
        const int y90 = trunc_int(centre + w / 2);
        y = p.angle == 90 ? y90 : y90 - w;
    }
    // Only label position 2 clamps the labels; labels at any other position may overhang the axis
    // ends.
    if (f.labelPosition[m.axis - 1] != 2) return;
    // SHIF: pushed inside the axis.
    if (m.axis == 1) {
        const int s = vertical ? h : w;
        // The upper bound never falls below nx, so std::clamp always gets low <= high. A label
        // wider than the axis then starts at the axis start.
        x = std::clamp(x, m.nx, std::max(m.nx, m.nx + m.length - s));
    } else if (p.angle == 90) {
        // Text at 90 extends w upwards from y, so y may not lie above ny - length + w. The min
        // keeps the bounds ordered when the label is longer than the axis.
        y = std::clamp(y, std::min(m.ny, m.ny - m.length + w), m.ny);
    } else {
        const int s = vertical ? w : h;
        y = std::clamp(y, m.ny - m.length, std::max(m.ny - m.length, m.ny - s));
    }
}

} // namespace

bool countable(GlobalRecord *ctx, double count, double limit)
{
    // A first label far outside the range would keep the loops busy for
    // hours; the cartesian axes refuse the same.
    if (count >= 0 && count <= limit) return true;
    // This is also reached when count is NaN, since every comparison with NaN fails.
    qqerror(ctx, 155, "Too many ticks: the step is too small for the scaling");
    return false;
}

int xcutmp(GlobalRecord *ctx, double lon, int row, int &x)
{
    const AxisFields &a = ctx->axes;
    double px = 0, py = 0;
    // Here the meridian's x does not depend on the row: it is taken from the projected point at
    // longitude lon and latitude yScale[0].
    if (ctx->maps.projection < 10) {
        qqpos2(ctx, lon, a.yScale[0], px, py);
    } else {
        double x0 = 0, y0 = 0;
        // For other projections, the meridian is walked in one-degree steps from -90 to 90. The
        // first segment whose y span falls through the row (y0 >= row >= y1) is cut linearly at
        // that row.
        qqpos2(ctx, lon, -90, x0, y0);
        bool found = false;
        for (int lat = -89; lat <= 90 && !found; ++lat) {
            double x1 = 0, y1 = 0;
            qqpos2(ctx, lon, lat, x1, y1);
            if (y0 >= row && row >= y1) {
                // A segment with no y extent is not cut; its start x is used instead.
                px = y0 == y1 ? x0 : xcut(x0, y0, x1, y1, row);
                found = true;
            }
            x0 = x1;
            y0 = y1;
        }
        if (!found) return 0;
    }
    // NaN becomes 0, and the value is clamped before rounding so that the result fits in int.
    x = static_cast<int>(std::lround(std::clamp(std::isnan(px) ? 0.0 : px, -2e9, 2e9)));
    // The result is 1 only inside the span axisPosition[0]..axisEnd[0]. x is written even when 0
    // is returned.
    return x >= a.axisPosition[0] && x <= a.axisEnd[0] ? 1 : 0;
}

int ycutmp(GlobalRecord *ctx, double lat, int column, int &y)
{
    const AxisFields &a = ctx->axes;
    double px = 0, py = 0;
    if (ctx->maps.projection < 10) {
        qqpos2(ctx, a.xScale[0], lat, px, py);
    } else {
        double x0 = 0, y0 = 0;
        qqpos2(ctx, -180, lat, x0, y0);
        bool found = false;
        for (int lon = -179; lon <= 180 && !found; ++lon) {
            double x1 = 0, y1 = 0;
            qqpos2(ctx, lon, lat, x1, y1);
            // Parallels are walked west to east from -180, and a segment matches when its x span
            // rises through the column.
            if (x0 <= column && column <= x1) {
                py = x0 == x1 ? y0 : ycut(x0, y0, x1, y1, column);
                found = true;
            }
            x0 = x1;
            y0 = y1;
        }
        if (!found) return 0;
    }
    y = static_cast<int>(std::lround(std::clamp(std::isnan(py) ? 0.0 : py, -2e9, 2e9)));
    // The Y test runs from axisEnd[1] up to axisPosition[1], because page y grows downwards and
    // the axis end is the top.
    return y >= a.axisEnd[1] && y <= a.axisPosition[1] ? 1 : 0;
}

void mrkxmp(GlobalRecord *ctx, double a, double e, double org, double step, int length, int minor,
            int major, int h, int nx, int ny, int tickpos, int axis)
{
    // h is the number of ticks per label step. When it is 0 no ticks are drawn, which also keeps
    // the division below from running.
    if (h == 0) return;
    const MapAxis m{a, e, org, step, length, nx, ny, axis};
    const double d = step / h;
    // The count includes the ticks between a and the first label, since the loop starts below org.
    if (!countable(ctx, std::fabs((e - a) / d) + std::fabs((org - a) / d), kMaxAxisTicks)) return;
    // i0 ticks lie from a up to org and i1 from org to e; kCountTolerance keeps a tick exactly at
    // an end. Example: a 0, org 10, e 40, step 10, h 2 give d 5, i0 = 2 and i1 = 6, so i runs from
    // -2 to 6 over 0..40.
    const int i0 = trunc_int((org - a) / d + kCountTolerance);
    const int i1 = trunc_int((e - org) / d + kCountTolerance);
    int v = axis == 1 ? ny : nx;
    int vM = v;
    // Tick position 2 centres the ticks on the line, so each tick starts half its own length
    // before the line.
    if (tickpos == 2) {
        vM = v - major / 2;
        v -= minor / 2;
    }
    for (int i = -i0; i <= i1; ++i) {
        int pos = 0;
        if (!crossing(ctx, m, org + i * d, pos)) continue;
        // Every h-th tick counted from the first label is major. This includes negative indices,
        // since -2 % 2 is 0.
        const bool isMajor = i % h == 0;
        const int from = isMajor ? vM : v, to = from + (isMajor ? major : minor);
        if (axis == 1) draw_tick_line(ctx, pos, from, pos, to);
        else draw_tick_line(ctx, from, pos, to, pos);
    }
}

int labxmp(GlobalRecord *ctx, double a, double e, double org, double step, int length,
           int direction, int nx, int ny, int axis)
{
    AxisFields &f = ctx->axes;
    const int i = axis - 1;
    // Label type 0 draws nothing and reports an extent of 0.
    if (f.labelType[i] == 0) return 0;
    const LabelTextModes modes(ctx, axis, false);
    int justify = f.labelJustify[i];
    // Type 12 without a justification is right-justified (2) or left-justified (1), depending on
    // rightLabels.
    if (f.labelType[i] == 12 && justify == 0) justify = f.rightLabels == 1 ? 2 : 1;
    const MapAxis m{a, e, org, step, length, nx, ny, axis};
    const LabelPlace p = label_place(ctx, m, direction);
    // Label position 1 sets each label midway between two label values, so there is one label
    // fewer (n - 1 is passed to endpar).
    const bool centred = f.labelPosition[i] == 1;
    if (!countable(ctx, std::fabs((e - org) / step), kMaxAxisLabels)) return 0;
    const int n = trunc_int((e - org) / step + kCountTolerance);
    int first = 0, last = 0, inc = 1;
    // endpar uses axisEnds to pick the label indices from first to last by inc. An inc of 0 or
    // less draws no labels, because of the loop condition.
    endpar(centred ? n - 1 : n, f.axisEnds[i], first, last, inc);
    // Automatic digits take the larger digit count of org and step, but not on auto-scaled axes.
    if (f.autoDigits[i] == 1 && f.autoScale[i] != 1)
        f.labelDigits[i] = std::max(jqqdig(org), jqqdig(step));
    const int h = ctx->text.charHeight;
    for (int k = first; inc > 0 && k <= last; k += inc) {
        const double value = org + k * step;
        char text[kLabelLength] = {};
        glabxy(ctx, value, k, 0, axis, text, kLabelLength);
        const double at = centred ? value + step / 2 : value;
        int pos = 0;
        // On projected maps, labels whose place does not cross the axis are skipped.
        if (!crossing(ctx, m, at, pos)) continue;
        const int w = measure_text(ctx, text);
        int x = 0, y = 0;
        place_label(ctx, m, p, direction, pos, vertical_label_centre(ctx, m, at, pos), w, justify,
                    x, y);
        dtext(ctx, text, x, y, p.angle, h);
    }
    // The extent is returned so that daxmap can set the axis name beyond the labels.
    return p.extent;
}

void daxmap(GlobalRecord *ctx, double a, double e, double org, double step, int length,
            const char *name, int direction, int nx, int ny, int axis)
{
    AxisFields &f = ctx->axes;
    const int i = axis - 1;
    // Direction 1 mirrors the label and name distances to the other side. Both are restored at the
    // end, so the fields are unchanged for the next axis.
    const int savedLabel = f.labelDistance[i], savedName = f.nameDistance[i];
    if (direction == 1) {
        f.labelDistance[i] = -savedLabel;
        f.nameDistance[i] = -savedName;
    }
    const int *colours = f.axisPartColours[i];
    // settic gets this axis's direction and tick position, and it is reset with 0, 0 once the axis
    // is done.
    settic(ctx, direction, f.tickPosition[i]);
    // No straight axis line is drawn when the map has a curved outline.
    if (f.axisLineOn[i] != 0 && ctx->maps.mapCurvedOutline == 0) {
        // Each part (line, ticks, labels, name) is drawn in its own block, so each PartColour
        // covers only that part.
        const PartColour colour(ctx, colours[0]);
        if (axis == 1) lineqq(ctx, nx, ny, nx + length - 1, ny);
        else lineqq(ctx, nx, ny, nx, ny - length + 1);
    }
    {
        const PartColour colour(ctx, colours[1]);
        mrkxmp(ctx, a, e, org, step, length, f.minorTickLength, f.majorTickLength,
               f.ticksPerLabel[i], nx, ny, f.tickPosition[i], axis);
    }
    int w = 0;
    {
        const PartColour colour(ctx, colours[2]);
        w = labxmp(ctx, a, e, org, step, length, direction, nx, ny, axis);
    }
    {
        const PartColour colour(ctx, colours[3]);
        draw_axis_name(ctx, name != nullptr ? name : "", length, direction, nx, ny, w, axis);
    }
    settic(ctx, 0, 0);
    f.labelDistance[i] = savedLabel;
    f.nameDistance[i] = savedName;
}

void draw_map_axes(GlobalRecord *ctx, const MapScaling &s)
{
    AxisFields &a = ctx->axes;
    if (a.axisBackground != -1) qqaxsbgd(ctx);
    const int px = a.axisPosition[0], py = a.axisPosition[1];
    const int nx = a.axisLength[0], ny = a.axisLength[1];
    // right and top are the last pixel column and row of the axis system. Since y grows downwards,
    // top lies above py.
    const int right = px + nx - 1, top = py - ny + 1;
    // side draws one side between sgrafp calls with 0 before and 1 after. Sides 1 and 3 are X
    // axes; sides 2 and 4 are Y axes.
    const auto side = [&](int which, int direction, int at) {
        sgrafp(ctx, which, 0);
        if (which == 1 || which == 3)
            daxmap(ctx, s.xa, s.xe, s.xf, s.xs, nx, a.axisNames[0], direction, px, at, 1);
        else
            daxmap(ctx, s.ya, s.ye, s.yf, s.ys, ny, a.axisNames[1], direction, at, py, 2);
        sgrafp(ctx, which, 1);
    };
    // The bottom X axis (labels below) and the left Y axis are always drawn. The top and right
    // axes are skipped when twoAxesOnly is 1.
    side(1, 0, py);
    side(4, 1, px);
    if (a.twoAxesOnly != 1) {
        side(3, 1, top);
        side(2, 0, right);
    }
    if (a.frameThickness != 0) dframe(ctx, px, top, nx, ny, a.frameThickness, 0.0);
}

namespace {

// xaxmap (axis 1, at the page row `at`) and yaxmap (axis 2, at the page
// column `at`) after their level check.
void draw_single_map_axis(GlobalRecord *ctx, double a, double e, double org, double step,
                          const char *name, int side, int at, int axis)
{
    // Any argument that is not finite is refused before any scaling is checked.
    for (double v : {a, e, org, step})
        if (check_finite(ctx, v) != 0) return;
    const AxisFields &f = ctx->axes;
    // errmap checks the new axis range together with the other axis's current scaling.
    const int refused = axis == 1 ? errmap(ctx, a, e, f.yScale[0], f.yScale[1])
                                  : errmap(ctx, f.xScale[0], f.xScale[1], a, e);
    if (refused != 0) return;
    const int length = f.axisLength[axis - 1];
    const long long sx = 1LL - ctx->kernel.plotOffsetX, sy = 1LL - ctx->kernel.plotOffsetY;
    if (erraxs(ctx, a, e, org, step, length, sx, sy) != 0) return;
    // Only sides 0 and 1 are accepted.
    if (side != 0 && side != 1) {
        warni1(ctx, 2, side);
        return;
    }
    // The tick and label positions are sums of ints.
    if (at < -kMaxPlotExtent || at > kMaxPlotExtent) {
        warni1(ctx, 2, at);
        return;
    }
    // The flag is set only around the drawing. Every earlier return leaves it untouched.
    ctx->kernel.internalCoordinates = 1;
    if (axis == 1) daxmap(ctx, a, e, org, step, length, name, side, f.axisPosition[0], at, 1);
    else daxmap(ctx, a, e, org, step, length, name, side, at, f.axisPosition[1], 2);
    ctx->kernel.internalCoordinates = 0;
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void xaxmap(double a, double e, double org, double step, const char *name, int side,
                       int ny)
{
    GlobalRecord *ctx = jqqlev(2, 3, "xaxmap");
    // A null context from the level check ends the call without drawing.
    if (ctx != nullptr) draw_single_map_axis(ctx, a, e, org, step, name, side, ny, 1);
}

KAVRIX_API void yaxmap(double a, double e, double org, double step, const char *name, int side,
                       int nx)
{
    GlobalRecord *ctx = jqqlev(2, 3, "yaxmap");
    if (ctx != nullptr) draw_single_map_axis(ctx, a, e, org, step, name, side, nx, 2);
}

} // extern "C"
