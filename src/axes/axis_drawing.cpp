// One axis of an axis system: its line, major and minor ticks (decade
// ticks on logarithmic axes, calendar ticks on date axes), its labels and
// its name, and the public single axes xaxis, yaxis, xaxlg and yaxlg.
// Everything is placed in integer plot units, Y growing downwards; tick and
// label lengths carry the sign of the side they point to while an axis is
// drawn (positive: below an X axis, right of a Y axis).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "axes/axis_internal.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Every second tick is drawn from its far end, so that a pen plotter moves
// less.
void rvline(GlobalRecord *ctx, int x1, int y1, int x2, int y2)
{
    // The direction flag lives in the shared axis state, so the alternation carries on across
    // ticks, axes and calls of draw_tick_line.
    int &reversed = ctx->axes.tickReversed;
    if (reversed == 0)
        lineqq(ctx, x1, y1, x2, y2);
    else
        lineqq(ctx, x2, y2, x1, y1);
    // Flipping the flag after each line makes the next call draw in the other direction, whichever
    // routine asked for it.
    reversed ^= 1;
}

// Side 0 makes both tick lengths positive and side 1 negative; tickpos 1 flips that sign again.
// For example, side 0 with tickpos 1 and a stored length of 20 gives -20, so the ticks point the
// other way.
void set_tick_signs(GlobalRecord *ctx, int side, int tickpos)
{
    AxisFields &a = ctx->axes;
    int sign = side == 0 ? 1 : -1;
    if (tickpos == 1) sign = -sign;
    a.minorTickLength = sign * std::abs(a.minorTickLength);
    a.majorTickLength = sign * std::abs(a.majorTickLength);
}

// Major tick extent beyond the axis that labels and names clear.
int tick_extent(const AxisFields &a, int i)
{
    // With no ticks drawn (draw_ticks returns for t <= 0) nothing needs clearing. Ticks at
    // position 2 are centred on the axis, so only half reaches past it: a length of 30 gives 15.
    if (a.ticksPerLabel[i] <= 0) return 0;
    if (a.tickPosition[i] == 0) return a.majorTickLength;
    if (a.tickPosition[i] == 2) return a.majorTickLength / 2;
    return 0;
}

} // namespace

bool calendar_axis(const AxisFields &a, int i)
{
    // Calendar axes place their labels with jqqnlb and qqxlab instead of org + k * step; a date
    // label class with a zero date step is still treated as a plain numeric axis here.
    return a.labelClass[i] == 3 && a.dateStep[i] != 0;
}

namespace {

// a..e is the user range along the axis, org the first label, and factor the plot units per user
// unit. px, py is the axis start; axis 1 is X and 2 is Y.
struct TickGeometry {
    double a, e, org, factor;
    int px, py, axis;
};

int tick_position(const TickGeometry &g, double p)
{
    // Adding 0.5 before truncating rounds the position. For example, with px 100, a 0, factor 10
    // and p 2.34, this gives 100.5 + 23.4 = 123.9, so the tick is at 123. The Y form subtracts
    // because plot Y grows downwards.
    if (g.axis == 1) return truncate_to_int(g.px + 0.5 + (p - g.a) * g.factor);
    return truncate_to_int(g.py + 0.5 - (p - g.a) * g.factor);
}

void draw_tick(GlobalRecord *ctx, const TickGeometry &g, int pos, int from, int length)
{
    // On a Y axis a tick is horizontal at row pos and runs from x = from; on an X axis it is
    // vertical.
    if (g.axis == 2)
        rvline(ctx, from, pos, from + length, pos);
    else
        rvline(ctx, pos, from, pos, from + length);
}

} // namespace

// Tick indices first..last of an axis, counted in 64-bit integers. A double
// index no longer changes when 1 is added beyond 2^53, and a first label far
// outside the scaling puts the indices there; such ranges, and ranges with
// more ticks than an axis may have, are refused with the warning.
bool tick_range(GlobalRecord *ctx, double first, double last, TickRange &range)
{
    // Beyond 2^53 consecutive integers can no longer all be held in a double.
    constexpr double kExactIntegers = 9007199254740992.0; // 2^53
    // The test is written negated so that NaN bounds, for which every comparison is false, are
    // refused as well.
    if (!(std::fabs(first) <= kExactIntegers && std::fabs(last) <= kExactIntegers &&
          last - first <= kMaxAxisTicks)) {
        qqerror(ctx, 155, "Too many ticks: the step is too small for the scaling");
        return false;
    }
    // The callers shown pass values already truncated with std::trunc, so these casts lose
    // nothing.
    range.first = static_cast<long long>(first);
    range.last = static_cast<long long>(last);
    return true;
}

namespace {

// The minor ticks at 2..9 times each power of ten of a logarithmic axis.
void draw_decade_ticks(GlobalRecord *ctx, const TickGeometry &g, double step, int from, int minor)
{
    // Ordering the bounds lets a reversed range (a > e) filter values the same way.
    const double lo = std::min(g.a, g.e), hi = std::max(g.a, g.e);
    TickRange decades;
    // Each end is widened by one decade so that partial decades at both ends are covered; values
    // outside lo..hi are skipped below. With org 0, a 0, e 3 and step 1, k runs from -1 to 4.
    if (!tick_range(ctx, -std::trunc((g.org - g.a) / step + kCountTolerance + 1),
                    std::trunc((g.e - g.org) / step + kCountTolerance + 1), decades))
        return;
    for (long long k = decades.first; k <= decades.last; ++k) {
        for (int j = 2; j <= 9; ++j) {
            // log10(j) is the offset of j times the decade's power of ten, for example 0.301 for j
            // = 2.
            const double value =
                std::log10(static_cast<double>(j)) + g.org + step * static_cast<double>(k);
            if (value < lo || value > hi) continue;
            // The position is rounded with nintqq from g.a rather than through tick_position, so
            // the minor ticks do not depend on the 0.5 bias used there.
            const int offset = nintqq((value - g.a) * g.factor);
            const int pos = g.axis == 1 ? g.px + offset : g.py - offset;
            draw_tick(ctx, g, pos, from, minor);
        }
    }
}

void draw_calendar_ticks(GlobalRecord *ctx, const TickGeometry &g, double step,
                         const TickRange &range, int from, int major_from, int minor, int major)
{
    const AxisFields &a = ctx->axes;
    const int i = g.axis - 1;
    // Major ticks sit at each calendar label from k = 0 to the label count returned by jqqnlb for
    // the date step.
    const int labels = jqqnlb(ctx, g.org, g.e, a.dateStep[i]);
    for (int k = 0; k <= labels; ++k)
        draw_tick(ctx, g, tick_position(g, qqxlab(ctx, g.org, g.e, k, a.dateStep[i])), major_from,
                  major);
    // Mode 1 puts minor ticks at the regular spacing, and modes 2 to 6 put them at calendar units
    // of kind mode - 1. Other modes draw no minor ticks here; mode 7 only changes the spacing in
    // draw_ticks.
    const int mode = a.dateTickMode[i];
    if (mode == 1) {
        for (long long k = range.first; k <= range.last; ++k)
            draw_tick(ctx, g, tick_position(g, g.org + step * static_cast<double>(k)), from, minor);
    } else if (mode >= 2 && mode <= 6) {
        const int kind = mode - 1;
        const int before = jqqnlb(ctx, g.org, g.a, kind), after = jqqnlb(ctx, g.org, g.e, kind);
        // Negative k walks back from org towards a: qqxlab is given -k and a as its end, and the
        // count of such units comes from jqqnlb(org, a).
        for (int k = -before; k <= after; ++k) {
            const double p =
                k < 0 ? qqxlab(ctx, g.org, g.a, -k, kind) : qqxlab(ctx, g.org, g.e, k, kind);
            draw_tick(ctx, g, tick_position(g, p), from, minor);
        }
    }
}

// Major and minor ticks; t intervals per label step, 0 none.
void draw_ticks(GlobalRecord *ctx, const TickGeometry &g, double step, int n, int minor, int major,
                int t, int scaling, int tickpos)
{
    // The same t is used by tick_extent, so an axis without ticks also leaves no tick gap for its
    // labels.
    if (t <= 0) return;
    const AxisFields &a = ctx->axes;
    const int i = g.axis - 1;
    double d = step;
    int h = t;
    bool decades = false;
    const double sign = step < 0 ? -1.0 : 1.0;
    // A logarithmic step that is a whole number of decades, on an integer origin, gets one major
    // tick per decade plus the 2..9 minor ticks. With logTickMode 1 and step 2, whole is 2 and
    // this applies; in any other mode only a step of ±1 qualifies.
    if (t > 1 && scaling == 1) {
        const double whole = a.logTickMode == 1 ? nintqq(step) : 1.0;
        const bool decade_step =
            std::fabs(step - whole) < kCountTolerance || std::fabs(step + whole) < kCountTolerance;
        if (decade_step && std::fabs(g.org - std::nearbyint(g.org)) < kCountTolerance) {
            h = 1;
            d = sign;
            decades = true;
        }
    }
    // Date modes 1 and 7 space ticks at one unit in the step's direction, split into 1 or 24
    // intervals. A date axis without a date step gets ticks at its labels only.
    if (a.labelClass[i] == 3) {
        if (a.dateTickMode[i] == 1 || a.dateTickMode[i] == 7) {
            d = sign;
            h = a.dateTickMode[i] == 1 ? 1 : 24;
        } else if (a.dateStep[i] == 0) {
            h = 1;
        }
    }
    // For example, a step of 10 with t = 5 gives a spacing of 2, and every fifth tick is major.
    const double spacing = d / h;
    // The tolerance keeps a tick lying exactly on an end from being lost to rounding. With org 0,
    // a -3, e 10 and spacing 2, low is 1 and high is 5, so k runs from -1 to 5.
    const double high = std::trunc((g.e - g.org) / spacing + kCountTolerance);
    const double low = std::trunc((g.org - g.a) / spacing + kCountTolerance);
    TickRange range;
    if (!tick_range(ctx, -low, high, range)) return;
    (void)n;
    // j and v are where minor and major ticks start across the axis. For centred ticks (tickpos 2)
    // they start half a length back, so a major tick of 20 runs from py - 10 to py + 10.
    int j = g.axis == 2 ? g.px : g.py;
    int v = j;
    if (tickpos == 2) {
        v = j - major / 2;
        j = j - minor / 2;
    }
    if (calendar_axis(a, i)) {
        draw_calendar_ticks(ctx, g, spacing, range, j, v, minor, major);
        return;
    }
    for (long long k = range.first; k <= range.last; ++k) {
        // The remainder is zero for negative multiples as well (-5 % 5 == 0), so major ticks
        // before org are found too.
        const bool is_major = k % h == 0;
        const int pos = tick_position(g, g.org + static_cast<double>(k) * spacing);
        if (is_major)
            draw_tick(ctx, g, pos, v, major);
        else
            draw_tick(ctx, g, pos, j, minor);
    }
    // Decade minor ticks use d, which is ±1 here, so one pass of draw_decade_ticks covers each
    // decade.
    if (decades) draw_decade_ticks(ctx, g, d, j, minor);
}

} // namespace

bool exponent_mode(const AxisFields &a, int i, int scaling)
{
    return scaling == 1 && a.logLabelStyle[i] == 1;
}

namespace {

// Number of label intervals from the first label to the end; -1 when there
// would be too many, after warning 155 when warn is set.
double count_labels(GlobalRecord *ctx, double e, double org, double step, int i, bool warn)
{
    const AxisFields &a = ctx->axes;
    if (calendar_axis(a, i)) return jqqnlb(ctx, org, e, a.dateStep[i]);
    // For example, e 10, org 0 and step 2 give 5 intervals, so 6 labels are drawn. A zero step
    // makes n infinite or NaN, and that case falls through to -1.
    const double n = std::trunc((e - org) / step + kCountTolerance);
    if (std::isfinite(n) && std::fabs(n) <= kMaxAxisLabels) return n;
    if (warn) qqerror(ctx, 155, "Too many labels: the step is too small for the scaling");
    return -1.0;
}

} // namespace

double label_count(GlobalRecord *ctx, double e, double org, double step, int i)
{
    // This silent count lets width measurements run without repeating warning 155, which is left
    // to the drawing pass.
    return count_labels(ctx, e, org, step, i, false);
}

double drawn_label_count(GlobalRecord *ctx, double e, double org, double step, int i)
{
    return count_labels(ctx, e, org, step, i, true);
}

double label_value(GlobalRecord *ctx, double org, double e, double step, int k, int i)
{
    const AxisFields &a = ctx->axes;
    if (calendar_axis(a, i)) return qqxlab(ctx, org, e, k, a.dateStep[i]);
    return org + k * step;
}

// The label text of index k as labelx draws it, false when it is skipped.
bool label_text(GlobalRecord *ctx, double &v, double step, int k, int count, int scaling, int i,
                char *text)
{
    const AxisFields &a = ctx->axes;
    // For types 2, 13 and 16, a value that is both below 1e-7 and below half a step is rounding
    // noise from org + k * step and is printed as 0.
    const int type = a.labelType[i];
    if ((type == 2 || type == 13 || type == 16) && std::fabs(v) < 1e-7 &&
        std::fabs(v) < std::fabs(step / 2))
        v = 0.0;
    // Where the axes cross, the label at zero is skipped, and the loops in labelx and maxnuy go on
    // to the next index.
    if (a.crossedAxes == 1 && std::fabs(v) < ctx->kernel.epsilon) return false;
    // Type 12 with a negative user label count numbers labels from the far end: with count 5, k =
    // 1 becomes index 4.
    const int index = type == 12 && a.userLabelCount[i] < 0 ? count - k : k;
    glabxy(ctx, v, index, scaling, i + 1, text, kLabelLength);
    return true;
}

namespace {

// The layout is fixed once per axis; each label then adds its own position along the axis.
struct LabelLayout {
    int angle = 0;
    int wide = 0;   // W: the extent across the axis
    int offset = 0; // o: shift of vertical text along the axis
    int fixed = 0;  // the coordinate across the axis shared by all labels
};

// The width that labelx returns is what namex must clear beyond the labels; without labels it is
// 0.
int labelx(GlobalRecord *ctx, const TickGeometry &g, double step, int n, int side, int scaling)
{
    AxisFields &a = ctx->axes;
    const int i = g.axis - 1;
    if (a.labelType[i] == 0) return 0;
    const bool expo = exponent_mode(a, i, scaling);
    // The modes object holds changed text settings for the whole function and restores them when
    // it goes out of scope.
    LabelTextModes modes(ctx, g.axis, expo);
    int justify = a.labelJustify[i];
    // Exponent and type 12 labels default to justification 1, except type 12 without exponents
    // when rightLabels is 1, which gets 2.
    if (justify == 0 && (expo || a.labelType[i] == 12))
        justify = a.labelType[i] == 12 && !expo && a.rightLabels == 1 ? 2 : 1;
    // On X axes with exponent style 0, labels are centred on the width of the base "10" rather
    // than on the whole string.
    const int w10 = expo ? measure_text(ctx, "10") : 0;
    // d is the coordinate across the axis where labels begin. daxis negates the label distance and
    // the tick lengths for side 1, so d moves to the other side.
    const int d =
        (g.axis == 2 ? g.px : g.py) + bounded_distance(a.labelDistance[i]) + tick_extent(a, i);
    double count = drawn_label_count(ctx, g.e, g.org, step, i);
    if (count < 0) return 0;
    // Labels placed between ticks (position 1) are one fewer, and each is shifted by half a period
    // below.
    if (a.labelPosition[i] == 1) count -= 1;
    if (a.autoDigits[i] == 1 && a.autoScale[i] == 0 && !calendar_axis(a, i))
        a.labelDigits[i] = std::max(jqqdig(g.org), jqqdig(step));
    int first = 0, last = 0, inc = 1;
    // endpar chooses first, last and inc from the count and the axis ends setting; the loop's inc
    // > 0 guard stops a non-positive increment from looping forever.
    endpar(static_cast<int>(count), a.axisEnds[i], first, last, inc);

    const int c = ctx->text.charHeight;
    const double raise = ctx->text.exponentShift + ctx->text.exponentHeight;
    // raised is the height of a label whose exponent sits above the base line.
    const int raised = trunc_to_int(raise * c);
    const int vertical_offset =
        expo && a.expLabelStyle[i] == 1 ? truncate_to_int(c - raise * c / 2) : c / 2;
    const bool vertical = a.labelOrientation[i] != 0;
    LabelLayout l;
    // There are four cases: X axis with horizontal text, X axis with vertical text, Y axis with
    // horizontal text and Y axis with vertical text.
    if (g.axis != 2 && !vertical) {
        l.wide = expo ? raised : c;
        // On side 0, exponent labels are pushed out by (raise - 1) * c to leave room for the
        // raised part; on side 1 the line sits one character height before d.
        l.fixed = side == 0 ? (expo ? truncate_to_int(d + (raise - 1) * c) : d) : d - c;
    } else if (g.axis != 2) {
        l.angle = a.labelOrientation[i] == 2 ? 270 : 90;
        l.offset = l.angle == 270 ? -vertical_offset : vertical_offset;
        // Vertical text on an X axis, or horizontal text on a Y axis, spans across the axis by the
        // widest label, measured with maxnuy.
        l.wide = maxnuy(ctx, g.e, g.org, step, g.axis);
    } else if (!vertical) {
        l.wide = maxnuy(ctx, g.e, g.org, step, g.axis);
        l.offset = vertical_offset;
    } else {
        l.angle = 90;
        l.wide = expo ? raised : c;
        l.fixed = d - c;
        if (side == 0 && a.reverseYName == 0) {
            l.fixed = d + c;
            l.angle = 270;
        } else if (side == 0) {
            l.fixed = expo ? truncate_to_int(d + (raise - 1) * c) : d;
        }
    }
    const double half_period = calendar_axis(a, i) ? calendar_period(a.dateStep[i]) / 2 : step / 2;
    for (int k = first; inc > 0 && k <= last; k += inc) {
        double v = label_value(ctx, g.org, g.e, step, k, i);
        char text[kLabelLength];
        // A skipped label still advances k, so the spacing of the remaining labels is kept.
        if (!label_text(ctx, v, step, k, static_cast<int>(count), scaling, i, text)) continue;
        if (a.labelPosition[i] == 1) v += half_period;
        const int w = measure_text(ctx, text);
        const double along = (v - g.a) * g.factor;
        int x = 0, y = 0, width = w;
        if (g.axis != 2 && !vertical) {
            if (expo && a.expLabelStyle[i] == 0) width = w10;
            // For example, px 100, along 50 and width 30 give 100.5 + 50 - 15 = 135.5, which
            // truncates to 135: the label is centred on its tick.
            x = truncate_to_int(g.px + 0.5 + along - width / 2.0);
            y = l.fixed;
        } else if (g.axis != 2) {
            const bool left = justify == 1;
            // For vertical labels, justify and side decide whether a label is aligned to the near
            // edge of the band of width l.wide or ends at its far edge.
            if (side == 0)
                y = left || justify == 3 ? d + l.wide : d + w;
            else
                y = left || justify == 4 ? d : d - l.wide + w;
            if (l.angle == 270) y = side == 0 ? y - w : (left || justify == 4 ? d - l.wide : d - w);
            x = truncate_to_int(g.px + 0.5 + along - l.offset);
            width = c;
        } else if (!vertical) {
            // Y positions subtract along, because plot Y grows downwards, and offset centres the
            // text line on the tick.
            y = truncate_to_int(g.py - 0.5 - along - l.offset);
            if (side == 0)
                x = justify == 1 || justify == 4 ? d : d + l.wide - w;
            else
                x = justify == 1 || justify == 3 ? d - l.wide : d - w;
            width = c;
        } else {
            if (expo && a.expLabelStyle[i] == 1) width = w10;
            y = truncate_to_int(g.py - 0.5 - along + width / 2);
            if (l.angle == 270) y -= width;
            x = l.fixed;
        }
        // Position 2 clamps each label inside the axis span, so the end labels do not overhang the
        // axis ends.
        if (a.labelPosition[i] == 2) {
            if (g.axis != 2) {
                const int lo = l.angle == 270 ? g.px + c : g.px;
                const int hi = l.angle == 270 ? g.px + n : g.px + n - width;
                x = std::max(lo, std::min(x, hi));
            } else if (l.angle == 90) {
                y = std::min(g.py, std::max(y, g.py - n + width));
            } else {
                y = std::max(g.py - n, std::min(y, g.py - width));
            }
        }
        dtext(ctx, text, x, y, l.angle, c);
    }
    return l.wide;
}

void namex(GlobalRecord *ctx, const char *name, int n, int side, int px, int py, int w, int axis)
{
    const AxisFields &a = ctx->axes;
    // Trailing blanks are trimmed, so a blank-padded name counts as empty and draws nothing.
    int length = static_cast<int>(std::strlen(name));
    while (length > 0 && name[length - 1] == ' ') --length;
    if (length == 0) return;
    const int i = axis - 1;
    // The name clears the name distance, the tick extent and, when labels are shown, the label
    // distance; the w passed in adds the label band.
    int m = bounded_distance(a.nameDistance[axis == 1 ? 0 : 1]) + tick_extent(a, i);
    if (a.labelType[i] != 0) m += bounded_distance(a.labelDistance[i]);
    const int h = a.nameHeight;
    const int old_height = ctx->text.charHeight;
    // The name is measured at its own height and the old height is restored at once; dtext is
    // later given h directly.
    if (h != old_height) set_character_height(ctx, h);
    int asc = 0, desc = 0, len = 0;
    qqgmsg(ctx, name, asc, desc, len);
    if (h != old_height) set_character_height(ctx, old_height);
    const int j = a.nameJustify[i];
    // Justify 0 centres the name and 2 puts it at the far end. For example, n 1000 and len 200
    // give an offset of 400.
    const int offset = j == 0 ? (n - len) / 2 : j == 2 ? n - len : 0;
    int x = 0, y = 0, angle = 0;
    if (axis == 1) {
        x = px + offset;
        // On side 0 the name lies beyond the labels, shifted by its ascent; on side 1 it lies
        // before them, shifted by its descent.
        y = side == 0 ? py + m + w + asc - h : py + m - h - w - desc;
    } else if (side == 0 && a.reverseYName == 0) {
        // Read downwards, the name starts at its upper end: the offset from
        // the axis start moves it up, as it does names read upwards.
        angle = 270;
        y = py - len - offset + 1;
        x = px + m + w + asc;
    } else if (side == 0) {
        angle = 90;
        y = py - offset;
        x = px + m + w + desc;
    } else {
        angle = 90;
        y = py - offset;
        x = px + m - w - asc;
    }
    dtext(ctx, name, x, y, angle, h);
}

} // namespace

// The constructor saves the text settings it may change and forces the modes that labels need;
// only element 0 of the mix arrays is saved and changed.
LabelTextModes::LabelTextModes(GlobalRecord *ctx, int axis, bool exponent) : ctx_(ctx)
{
    TextFields &t = ctx->text;
    controlCharsOn_ = t.controlCharsOn;
    texMode_ = t.texMode;
    mixedAlphabetsOn_ = t.mixedAlphabetsOn;
    mixAlphabet_ = t.mixAlphabet[0];
    mixShiftIn_ = t.mixShiftIn[0];
    mixShiftOut_ = t.mixShiftOut[0];
    specialCharShift_ = t.specialCharShift;
    std::memcpy(shiftChars_, t.shiftChars, sizeof shiftChars_);
    const AxisFields &a = ctx->axes;
    // An axis number outside 1..3 falls back to the first entry.
    const int i = axis >= 1 && axis <= 3 ? axis - 1 : 0;
    const int type = a.labelType[i];
    // Exponent labels, label class 2 and types 2 and 16 need control characters on and TeX mode
    // off.
    if (exponent || a.labelClass[i] == 2 || type == 2 || type == 16) {
        t.controlCharsOn = 1;
        t.texMode = 0;
    }
    if (type == 16) {
        t.mixedAlphabetsOn = 1;
        t.mixAlphabet[0] = 3;
        t.mixShiftIn[0] = '{';
        t.mixShiftOut[0] = '}';
    }
    // For type 14 in date languages 1 or 2, '!' becomes the shift character in slot 0 or slot 4.
    if (type == 14 && (a.dateLanguage[i] == 1 || a.dateLanguage[i] == 2)) {
        t.specialCharShift = 1;
        t.shiftChars[a.dateLanguage[i] == 1 ? 0 : 4] = '!';
    }
}

LabelTextModes::~LabelTextModes()
{
    TextFields &t = ctx_->text;
    t.controlCharsOn = controlCharsOn_;
    t.texMode = texMode_;
    t.mixedAlphabetsOn = mixedAlphabetsOn_;
    t.mixAlphabet[0] = mixAlphabet_;
    t.mixShiftIn[0] = mixShiftIn_;
    t.mixShiftOut[0] = mixShiftOut_;
    t.specialCharShift = specialCharShift_;
    std::memcpy(t.shiftChars, shiftChars_, sizeof shiftChars_);
}

// A colour of -1 leaves the current colour in use; any other value is set now and replaced by the
// saved colour in the destructor.
PartColour::PartColour(GlobalRecord *ctx, int colour)
    : ctx_(ctx), before_(ctx->device.currentColour), active_(colour != -1)
{
    if (active_) qqsclr(ctx, colour);
}

PartColour::~PartColour()
{
    if (active_) qqsclr(ctx_, before_);
}

void draw_tick_line(GlobalRecord *ctx, int x1, int y1, int x2, int y2)
{
    rvline(ctx, x1, y1, x2, y2);
}

void draw_axis_name(GlobalRecord *ctx, const char *name, int n, int side, int px, int py, int w,
                    int axis)
{
    namex(ctx, name, n, side, px, py, w, axis);
}

void settic(GlobalRecord *ctx, int side, int tickpos)
{
    set_tick_signs(ctx, side, tickpos);
}

void markx(GlobalRecord *ctx, double a, double e, double org, double step, int n, int minor,
           int major, int t, int px, int py, int scaling, int tickpos, int axis)
{
    // n plot units span n - 1 intervals: a 0, e 10 and n 1001 give 100 units per user unit.
    const TickGeometry g{a, e, org, (n - 1) / (e - a), px, py, axis};
    draw_ticks(ctx, g, step, n, minor, major, t, scaling, tickpos);
}

int maxnuy(GlobalRecord *ctx, double e, double org, double step, int axis)
{
    const AxisFields &a = ctx->axes;
    // maxnuy reads the stored scaling type, so single_axis sets it before drawing.
    const int i = axis >= 1 && axis <= 3 ? axis - 1 : 0;
    const int scaling = a.scalingType[i];
    const double count = label_count(ctx, e, org, step, i);
    if (count < 0) return 0;
    // The same text modes and the same label_text are used as in labelx, so the measured widths
    // match the drawn labels.
    LabelTextModes modes(ctx, axis, exponent_mode(a, i, scaling));
    int first = 0, last = 0, inc = 1;
    endpar(static_cast<int>(count), a.axisEnds[i], first, last, inc);
    int widest = 0;
    for (int k = first; inc > 0 && k <= last; k += inc) {
        double v = label_value(ctx, org, e, step, k, i);
        // With crossed axes, negative values are left out of the width as well.
        if (a.crossedAxes == 1 && v < 0) continue;
        char text[kLabelLength];
        if (!label_text(ctx, v, step, k, static_cast<int>(count), scaling, i, text)) continue;
        widest = std::max(widest, measure_text(ctx, text));
    }
    return widest;
}

void daxis(GlobalRecord *ctx, double a, double e, double org, double step, int n, const char *name,
           int side, int px, int py, int scaling, int axis)
{
    AxisFields &f = ctx->axes;
    const int i = axis >= 1 && axis <= 3 ? axis - 1 : 0;
    const int tickpos = f.tickPosition[i];
    const int saved_label = f.labelDistance[i], saved_name = f.nameDistance[i];
    // Negating the stored distances for side 1 puts labels and name on the other side; the saved
    // values are restored at the end.
    if (side == 1) {
        f.labelDistance[i] = -bounded_distance(saved_label);
        f.nameDistance[i] = -bounded_distance(saved_name);
    }
    const int *colours = f.axisPartColours[axis == 1 ? 0 : 1];
    // The tick signs are set before the ticks are drawn, and labelx and namex read the signed
    // lengths through tick_extent.
    set_tick_signs(ctx, side, tickpos);
    if (f.axisLineOn[i] != 0) {
        PartColour colour(ctx, colours[0]);
        // The line covers n plot units; the Y axis goes upwards, so its end has the smaller Y.
        if (axis == 1)
            lineqq(ctx, px, py, px + n - 1, py);
        else
            lineqq(ctx, px, py, px, py - n + 1);
    }
    const TickGeometry g{a, e, org, (n - 1) / (e - a), px, py, axis};
    {
        PartColour colour(ctx, colours[1]);
        draw_ticks(ctx, g, step, n, f.minorTickLength, f.majorTickLength, f.ticksPerLabel[i],
                   scaling, tickpos);
    }
    int w = 0;
    {
        PartColour colour(ctx, colours[2]);
        // The label band width must be known before the name is placed beyond it.
        w = labelx(ctx, g, step, n, side, scaling);
    }
    // With crossed axes or axis system type 1, the name is placed from the axis origin, and n is
    // shortened by the origin's distance from the axis position.
    if (f.crossedAxes == 1 || f.axisSystemType == 1) {
        px = f.axisOrigin[0];
        py = f.axisOrigin[1];
        n -= axis == 1 ? f.axisOrigin[0] - f.axisPosition[0] : f.axisPosition[1] - f.axisOrigin[1];
    }
    {
        PartColour colour(ctx, colours[3]);
        namex(ctx, name != nullptr ? name : "", n, side, px, py, w, axis);
    }
    // Afterwards the tick lengths are left positive, as for side 0 with tickpos 0.
    set_tick_signs(ctx, 0, 0);
    f.labelDistance[i] = saved_label;
    f.nameDistance[i] = saved_name;
}

bool check_single_axis(GlobalRecord *ctx, double a, double e, double org, double step, int n,
                       int side, int nx, int &ny)
{
    // Any non-finite bound, origin or step stops the axis after check_finite reports it.
    const double values[4] = {a, e, org, step};
    for (double v : values)
        if (check_finite(ctx, v) != 0) return false;
    if (side != 0 && side != 1) {
        warni1(ctx, 2, side);
        return false;
    }
    // nx and ny are widened to long long before std::abs, so INT_MIN does not overflow. The
    // warning reports the first value found too large.
    if (n > kMaxPlotExtent || std::abs(static_cast<long long>(nx)) > kMaxPlotExtent ||
        std::abs(static_cast<long long>(ny)) > kMaxPlotExtent) {
        warni1(ctx, 2,
               n > kMaxPlotExtent                                      ? n
               : std::abs(static_cast<long long>(nx)) > kMaxPlotExtent ? nx
                                                                       : ny);
        return false;
    }
    // ny is converted by jqqyvl before erraxs checks the full set of values.
    ny = jqqyvl(ctx, ny);
    return erraxs(ctx, a, e, org, step, n, nx, ny) == 0;
}

} // namespace kavrix

using namespace kavrix;

namespace {

// The public single axes: checked like an axis of a system, then drawn.
void single_axis(const char *routine, double a, double e, double org, double step, int n,
                 const char *name, int side, int nx, int ny, int scaling, int axis)
{
    // Nothing is drawn when jqqlev gives no context or a check fails.
    GlobalRecord *ctx = jqqlev(1, 3, routine);
    if (ctx == nullptr || !check_single_axis(ctx, a, e, org, step, n, side, nx, ny)) return;
    // The stored scaling type is switched for the call, because maxnuy reads it from the shared
    // state, and is restored afterwards.
    const int saved_scaling = ctx->axes.scalingType[axis - 1];
    ctx->axes.scalingType[axis - 1] = scaling;
    daxis(ctx, a, e, org, step, n, name, side, nx, ny, scaling, axis);
    ctx->axes.scalingType[axis - 1] = saved_scaling;
}

} // namespace

extern "C" {

KAVRIX_API void xaxis(double a, double e, double org, double step, int n, const char *name,
                      int side, int nx, int ny)
{
    // Scaling 0 is linear and axis 1 is X.
    single_axis("xaxis", a, e, org, step, n, name, side, nx, ny, 0, 1);
}

KAVRIX_API void xaxlg(double a, double e, double org, double step, int n, const char *name,
                      int side, int nx, int ny)
{
    // Scaling 1 is the logarithmic case that draw_ticks and exponent_mode test for.
    single_axis("xaxlg", a, e, org, step, n, name, side, nx, ny, 1, 1);
}

KAVRIX_API void yaxis(double a, double e, double org, double step, int n, const char *name,
                      int side, int nx, int ny)
{
    // Axis 2 is Y, which the drawing routines lay out upwards from ny.
    single_axis("yaxis", a, e, org, step, n, name, side, nx, ny, 0, 2);
}

KAVRIX_API void yaxlg(double a, double e, double org, double step, int n, const char *name,
                      int side, int nx, int ny)
{
    // This is the logarithmic Y axis: scaling 1 on axis 2.
    single_axis("yaxlg", a, e, org, step, n, name, side, nx, ny, 1, 2);
}

} // extern "C"
