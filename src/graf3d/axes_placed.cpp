// The 3D axes in the label styles HORI, PARA and OTHE: each axis lies on an
// edge of the box bottom (Z on a vertical edge) chosen from the quadrant of
// the view point, and its line, ticks, labels and name are placed directly
// in plot coordinates. Ticks point along the projected direction of a
// neighbouring axis; labels and names are set off from the axis line along
// it. Angles are directions in the plot plane, counter-clockwise from the
// plot x axis with y up, while plot y grows downwards.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "axes/axes.h"
#include "axes/axis_internal.h"
#include "graf3d/axes_3d.h"
#include "kernel/global_record.h"
#include "text/text.h"

namespace kavrix {

namespace {

enum PlacedStyle { kHori = 1, kPara = 2, kOthe = 3 };

// One axis as grflab2 draws it.
struct PlacedAxis {
    int k;                             // 0 X, 1 Y, 2 Z
    double begin, end, first, step;    // scaling units (exponents on logarithmic axes)
    int side;                          // 1 labels and name on the far side
    double fixed1, fixed2;             // user values of the two other axes at the axis line
    double theta, phi;                 // the axis angle and the neighbouring axis's angle
};

bool logarithmic(const GlobalRecord *ctx, int k) { return ctx->axes.scalingType[k] == 1; }

// The plot point of value v (scaling units) on the axis line.
void axis_point(GlobalRecord *ctx, const PlacedAxis &ax, double v, double &px, double &py)
{
    const double u = logarithmic(ctx, ax.k) ? std::pow(10.0, v) : v;
    const double p[3][3] = {{u, ax.fixed1, ax.fixed2}, {ax.fixed1, u, ax.fixed2},
                            {ax.fixed1, ax.fixed2, u}};
    qqrel3(ctx, p[ax.k][0], p[ax.k][1], p[ax.k][2], px, py);
}

// The direction of the projected line from user point a to user point b.
double plot_angle(GlobalRecord *ctx, const double a[3], const double b[3])
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    qqrel3(ctx, a[0], a[1], a[2], x1, y1);
    qqrel3(ctx, b[0], b[1], b[2], x2, y2);
    return std::atan2(y1 - y2, x2 - x1);
}

// What the ticks, labels and name add to the distance from the axis line:
// the major tick length (signed as the ticks point) on the label side, half
// of it for centred ticks.
int tick_clearance(const AxisFields &a, int k)
{
    if (a.ticksPerLabel[k] <= 0) return 0;
    if (a.tickPosition[k] == 0) return a.majorTickLength;
    return a.tickPosition[k] == 2 ? a.majorTickLength / 2 : 0;
}

void tick_at(GlobalRecord *ctx, const PlacedAxis &ax, double v, int length)
{
    const double s = ax.side == 1 ? -1.0 : 1.0;
    double px = 0, py = 0;
    axis_point(ctx, ax, v, px, py);
    strtqq(ctx, std::trunc(px), std::trunc(py));
    connqq(ctx, std::trunc(px - std::cos(ax.phi) * length * s),
           std::trunc(py + std::sin(ax.phi) * length * s));
}

// Minor ticks at 2..9 times every power of ten inside a logarithmic axis.
void decade_ticks(GlobalRecord *ctx, const PlacedAxis &ax, double step, int minor)
{
    TickRange decades;
    if (!tick_range(ctx, -std::trunc((ax.first - ax.begin) / step + kCountTolerance + 1),
                    std::trunc((ax.end - ax.first) / step + kCountTolerance + 1), decades))
        return;
    const double lo = std::min(ax.begin, ax.end), hi = std::max(ax.begin, ax.end);
    for (long long i = decades.first; i <= decades.last; ++i)
        for (int factor = 2; factor <= 9; ++factor) {
            const double v = std::log10(factor) + ax.first + static_cast<double>(i) * step;
            if (v >= lo && v <= hi) tick_at(ctx, ax, v, minor);
        }
}

// Major ticks at the labels of a date axis with a calendar step, then the
// minor ticks of its tick mode.
void calendar_ticks(GlobalRecord *ctx, const PlacedAxis &ax, double spacing,
                    const TickRange &range)
{
    const AxisFields &a = ctx->axes;
    const int kind = a.dateStep[ax.k];
    const int labels = jqqnlb(ctx, ax.first, ax.end, kind);
    for (int i = 0; i <= labels; ++i)
        tick_at(ctx, ax, qqxlab(ctx, ax.first, ax.end, i, kind), a.majorTickLength);
    const int mode = a.dateTickMode[ax.k];
    if (mode == 1) {
        for (long long i = range.first; i <= range.last; ++i)
            tick_at(ctx, ax, ax.first + static_cast<double>(i) * spacing, a.minorTickLength);
    } else if (mode >= 2 && mode <= 6) {
        const int steps = jqqnlb(ctx, ax.first, ax.end, mode - 1);
        for (int i = 0; i <= steps; ++i)
            tick_at(ctx, ax, qqxlab(ctx, ax.first, ax.end, i, mode - 1), a.minorTickLength);
    }
}

void qqmr3d(GlobalRecord *ctx, const PlacedAxis &ax)
{
    const AxisFields &a = ctx->axes;
    const int k = ax.k;
    const double sign = ax.step < 0 ? -1.0 : 1.0;
    double step = ax.step;
    int n = a.ticksPerLabel[k];
    bool decades = false;
    if (logarithmic(ctx, k) && n > 1) {
        const double whole = a.logTickMode == 0 ? 1.0 : nintqq(step);
        if ((std::fabs(step - whole) < kCountTolerance || std::fabs(step + whole) < kCountTolerance) &&
            std::fabs(ax.first - std::nearbyint(ax.first)) < kCountTolerance) {
            step = sign;
            n = 1;
            decades = true;
        }
    }
    if (a.labelClass[k] == 3) {
        if (a.dateStep[k] == 0) n = 1;
        if (a.dateTickMode[k] == 1 || a.dateTickMode[k] == 7) {
            step = sign;
            n = a.dateTickMode[k] == 1 ? 1 : 24;
        }
    }
    const double t = step / n;
    TickRange range;
    if (!tick_range(ctx, -std::trunc((ax.first - ax.begin) / t + kCountTolerance),
                    std::trunc((ax.end - ax.first) / t + kCountTolerance), range))
        return;
    if (calendar_axis(a, k)) {
        calendar_ticks(ctx, ax, t, range);
        return;
    }
    for (long long i = range.first; i <= range.last; ++i)
        tick_at(ctx, ax, ax.first + static_cast<double>(i) * t,
                i % n == 0 ? a.majorTickLength : a.minorTickLength);
    if (decades) decade_ticks(ctx, ax, step, a.minorTickLength);
}

// Where a label of width w goes, and its text angle in radians.
void label_place(const GlobalRecord *ctx, const PlacedAxis &ax, double px, double py, double d,
                 int w, double &x, double &y, double &angle)
{
    const int style = ctx->axes.axis3dLabelStyle;
    const double h = ctx->text.charHeight;
    const double ct = std::cos(ax.theta), st = std::sin(ax.theta);
    const double cp = std::cos(ax.phi), sp = std::sin(ax.phi);
    angle = 0;
    if (ax.k == 2) {
        x = px + d * cp - w;
        y = py - d * sp - h / 2;
    } else if (style == kHori) {
        x = ax.side == 0 ? px - d * cp - w : px + d * cp;
        y = ax.side == 0 ? py + d * sp : py - d * sp - h / 2;
    } else if (ax.side == 0) {
        angle = ax.theta;
        x = px - d * cp - w / 2.0 * ct;
        y = py + d * sp + w / 2.0 * st;
    } else if (style == kOthe) {
        angle = ax.phi;
        x = px + d * cp + h / 2 * ct;
        y = py - d * sp - h / 2 * st;
    } else {
        angle = ax.theta;
        x = px + d * cp - w / 2.0 * ct;
        y = py - d * sp + w / 2.0 * st;
    }
}

int degrees_of(const GlobalRecord *ctx, double radians)
{
    return static_cast<int>(std::trunc(radians / ctx->kernel.degToRad));
}

// The labels; returns their extent across the axis for the name.
int qqlb3d(GlobalRecord *ctx, const PlacedAxis &ax)
{
    AxisFields &a = ctx->axes;
    const int k = ax.k;
    const int scaling = a.scalingType[k];
    const bool expo = exponent_mode(a, k, scaling);
    LabelTextModes modes(ctx, k + 1, expo);
    const int w10 = expo ? measure_text(ctx, "10") : 0;
    double d = bounded_distance(a.labelDistance[k]) + tick_clearance(a, k);
    double count = drawn_label_count(ctx, ax.end, ax.first, ax.step, k);
    if (count < 0) return 0;
    if (a.labelPosition[k] == 1) count -= 1;
    int first = 0, last = 0, inc = 1;
    endpar(static_cast<int>(count), a.axisEnds[k], first, last, inc);
    if (a.autoDigits[k] == 1 && a.autoScale[k] == 0 && !calendar_axis(a, k))
        a.labelDigits[k] = std::max(jqqdig(ax.first), jqqdig(ax.step));

    const int style = a.axis3dLabelStyle;
    const int h = ctx->text.charHeight;
    const int type = a.labelType[k];
    int extent = 0;
    if ((ax.side == 0 && style == kHori) || k == 2) {
        extent = maxnuy(ctx, ax.end, ax.first, ax.step, k + 1);
    } else if (ax.side == 0 || style == kPara) {
        extent = h;
        if (expo || type == 2 || type == 16) {
            const double raise = ctx->text.exponentShift + ctx->text.exponentHeight;
            d += std::trunc((raise - 1) * h);
            extent = static_cast<int>(std::trunc(h * raise + 0.5));
        }
    } else {
        extent = maxnuy(ctx, ax.end, ax.first, ax.step, k + 1);
    }

    const double half = calendar_axis(a, k) ? calendar_period(a.dateStep[k]) / 2 : ax.step / 2;
    for (int i = first; inc > 0 && i <= last; i += inc) {
        double v = label_value(ctx, ax.first, ax.end, ax.step, i, k);
        char text[kLabelLength];
        if (!label_text(ctx, v, ax.step, i, static_cast<int>(count), scaling, k, text)) continue;
        if (a.labelPosition[k] == 1) v += half;
        double px = 0, py = 0;
        axis_point(ctx, ax, v, px, py);
        int w = measure_text(ctx, text);
        if (k != 2 && ax.side == 0 && style != kHori && expo && a.expLabelStyle[k] == 0) w = w10;
        double x = 0, y = 0, angle = 0;
        label_place(ctx, ax, px, py, d, w, x, y, angle);
        dtext(ctx, text, static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)),
              degrees_of(ctx, angle), h);
    }
    return extent;
}

void qqnm3d(GlobalRecord *ctx, const PlacedAxis &ax, const char *name, int extent)
{
    const AxisFields &a = ctx->axes;
    const int k = ax.k;
    double d = bounded_distance(a.nameDistance[k]) + tick_clearance(a, k);
    if (a.labelType[k] != 0) d += bounded_distance(a.labelDistance[k]);
    const int nh = a.nameHeight;
    const int kept = ctx->text.charHeight;
    if (nh != kept) set_character_height(ctx, nh);
    int asc = 0, desc = 0, len = 0;
    qqgmsg(ctx, name, asc, desc, len);
    if (nh != kept) set_character_height(ctx, kept);
    double px = 0, py = 0;
    axis_point(ctx, ax, (ax.begin + ax.end) / 2, px, py);
    const double ct = std::cos(ax.theta), st = std::sin(ax.theta);
    const double cp = std::cos(ax.phi), sp = std::sin(ax.phi);
    double x = 0, y = 0;
    if (k == 2) {
        // Beyond the labels, on their side of the axis line (d is negative
        // there, as it is for the labels).
        x = px + d * cp - len / 2.0 * ct - extent - asc;
        y = py - d * sp + len / 2.0 * st;
    } else {
        const int h = ctx->text.charHeight;
        double big = h;
        if (logarithmic(ctx, k) && a.logLabelStyle[k] == 1)
            big = h * (ctx->text.exponentShift + ctx->text.exponentHeight);
        double D = d + extent + asc - nh;
        if (a.axis3dLabelStyle == kHori) D = d + asc - nh + big + extent * std::fabs(st);
        if (ax.side == 1) D = -D;
        x = px - D * cp - len / 2.0 * ct;
        y = py + D * sp + len / 2.0 * st;
    }
    dtext(ctx, name, static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)),
          degrees_of(ctx, ax.theta), nh);
}

bool blank(const char *text)
{
    for (; *text != '\0'; ++text)
        if (*text != ' ') return false;
    return true;
}

void qqax3d(GlobalRecord *ctx, const PlacedAxis &ax)
{
    AxisFields &a = ctx->axes;
    const int k = ax.k;
    const int kept_label = a.labelDistance[k], kept_name = a.nameDistance[k];
    if (k == 2) {
        // The Z labels and name go to the other side of their neighbour's direction.
        a.labelDistance[k] = -bounded_distance(kept_label);
        a.nameDistance[k] = -bounded_distance(kept_name);
    }
    const int *colours = a.axisPartColours[k];
    settic(ctx, k == 2 ? 1 : 0, a.tickPosition[k]);
    if (a.axisLineOn[k] != 0) {
        PartColour colour(ctx, colours[0]);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        axis_point(ctx, ax, ax.begin, x1, y1);
        axis_point(ctx, ax, ax.end, x2, y2);
        strtqq(ctx, std::trunc(x1), std::trunc(y1));
        connqq(ctx, std::trunc(x2), std::trunc(y2));
    }
    if (a.ticksPerLabel[k] > 0) {
        PartColour colour(ctx, colours[1]);
        qqmr3d(ctx, ax);
    }
    int extent = 0;
    if (a.labelType[k] != 0) {
        PartColour colour(ctx, colours[2]);
        extent = qqlb3d(ctx, ax);
    }
    if (!blank(a.axisNames[k])) {
        PartColour colour(ctx, colours[3]);
        qqnm3d(ctx, ax, a.axisNames[k], extent);
    }
    settic(ctx, 0, 0);
    a.labelDistance[k] = kept_label;
    a.nameDistance[k] = kept_name;
}

// The axis limits as user values: powers of ten on logarithmic axes.
double user_limit(const GlobalRecord *ctx, int k, int end)
{
    const Graf3dFields &g = ctx->graf3d;
    const double *s[3] = {g.xAxisScale, g.yAxisScale, g.zAxisScale};
    return logarithmic(ctx, k) ? std::pow(10.0, s[k][end]) : s[k][end];
}

} // namespace

void grflab2(GlobalRecord *ctx)
{
    ctx->kernel.internalCoordinates = 1; // no mirroring for a bottom page origin meanwhile
    const Graf3dFields &g = ctx->graf3d;
    const double vx = g.viewPoint[0], vy = g.viewPoint[1];
    const double xa = user_limit(ctx, 0, 0), xe = user_limit(ctx, 0, 1);
    const double ya = user_limit(ctx, 1, 0), ye = user_limit(ctx, 1, 1);
    const double za = user_limit(ctx, 2, 0), ze = user_limit(ctx, 2, 1);
    // Per view quadrant: the fixed coordinates of X (y), Y (x), Z (x, y),
    // whether X and Y run backwards, and the side of X.
    double xy = ya, yx = xe, zx = xa, zy = ya;
    bool x_back = false, y_back = false;
    int x_side = 0;
    if (vx >= 0 && vy >= 0) {
        xy = ye, yx = xe, zx = xe, zy = ya, x_back = true, x_side = 1;
    } else if (vx < 0 && vy >= 0) {
        xy = ye, yx = xa, zx = xe, zy = ye, x_back = true, y_back = true;
    } else if (vx < 0) {
        xy = ya, yx = xa, zx = xa, zy = ye, y_back = true, x_side = 1;
    }
    const double x_from[3] = {xa, xy, za}, x_to[3] = {xe, xy, za};
    const double y_from[3] = {yx, ya, za}, y_to[3] = {yx, ye, za};
    const double z_from[3] = {zx, zy, za}, z_to[3] = {zx, zy, ze};
    const double x_angle = x_back ? plot_angle(ctx, x_to, x_from) : plot_angle(ctx, x_from, x_to);
    const double y_angle = y_back ? plot_angle(ctx, y_to, y_from) : plot_angle(ctx, y_from, y_to);
    const double z_angle = plot_angle(ctx, z_from, z_to);
    const double *s[3] = {g.xAxisScale, g.yAxisScale, g.zAxisScale};
    const PlacedAxis axes[3] = {
        {0, s[0][0], s[0][1], s[0][2], s[0][3], x_side, xy, za, x_angle, y_angle},
        {1, s[1][0], s[1][1], s[1][2], s[1][3], 1 - x_side, yx, za, y_angle, x_angle},
        {2, s[2][0], s[2][1], s[2][2], s[2][3], 1, zx, zy, z_angle, x_side == 1 ? y_angle : x_angle},
    };
    for (const PlacedAxis &ax : axes) qqax3d(ctx, ax);
    ctx->kernel.internalCoordinates = 0;
}

} // namespace kavrix
