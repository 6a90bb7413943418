// Bar graphs in a 2D axis system: vertical and horizontal bar sets, flat or
// with a three-dimensional look, grouped side by side, with value labels;
// financial bars; and the bar setters (bars3d is in bar_blocks_3d.cpp). Plot
// coordinates are integers made with nint (halves away from zero) where the
// bar geometry says so.

#include <algorithm>
#include <cmath>

#include "axes/charts.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// Geometry of one bar slot in plot units: spacing is the room a whole group takes at one position,
// width is the breadth of each bar, and gap is the distance between neighbouring bars of a group.
struct BarWidths {
    double spacing = 0, width = 0, gap = 0;
};

void split_group(const AxisFields &a, BarWidths &b)
{
    const double g = a.barGroupCount, q = a.barGroupGap;
    if (q > 0) {
        b.width = b.spacing / (g + (g - 1) * q);
        b.gap = b.width * q;
    } else {
        b.gap = std::fabs(q);
        b.width = (b.spacing - (g - 1) * b.gap) / g;
    }
}

// Plot coordinates of a bar's point at position p and value v: along the
// position axis and across it, along the value axis.
void bar_point(GlobalRecord *ctx, bool vertical, double p, double v, double &along_p,
               double &across_p)
{
    // For horizontal bars the value is the X coordinate and the position is Y, so the arguments
    // and outputs of qqrel2 are exchanged.
    if (vertical)
        qqrel2(ctx, p, v, along_p, across_p);
    else
        qqrel2(ctx, v, p, across_p, along_p);
}

// Only the plot coordinate along the position axis, which is what the spacing measurements need.
double along(GlobalRecord *ctx, bool vertical, double p, double v)
{
    double along_p = 0, across_p = 0;
    bar_point(ctx, vertical, p, v, along_p, across_p);
    return along_p;
}

// Kind 1 labels the end value, 2 the start, 3 the larger of the two, 4 the smaller, 5 the bar
// length end minus start, and any other kind the position.
double label_value(int kind, double p, double y1, double y2)
{
    switch (kind) {
    case 1:
        return y2;
    case 2:
        return y1;
    case 3:
        return std::max(y1, y2);
    case 4:
        return std::min(y1, y2);
    case 5:
        return y2 - y1;
    default:
        return p;
    }
}

// Fills a quadrilateral with the current pattern (outlined while area
// outlines are on) in colour, -1 the current one.
void fill_in(GlobalRecord *ctx, const int *x, const int *y, int colour)
{
    // The colour in force before the fill is put back afterwards, so an explicit bar colour does
    // not leak into later drawing.
    const int kept = ctx->device.currentColour;
    if (colour != -1) qqsclr(ctx, colour);
    areaf(x, y, 4);
    set_colour_if_changed(ctx, kept);
}

// arealx takes doubles, so the integer corners are widened before the outline is drawn.
void arealx_ints(GlobalRecord *ctx, const int *x, const int *y)
{
    const double xs[4] = {double(x[0]), double(x[1]), double(x[2]), double(x[3])};
    const double ys[4] = {double(y[0]), double(y[1]), double(y[2]), double(y[3])};
    arealx(ctx, xs, ys, 4);
}

// code holds the two-digit label position: the tens digit picks one of five places along the value
// axis, the units digit picks before, centred or after across the bar.
struct BarLabel {
    bool on = false;
    double value = 0;
    int digits = 0, width = 0, box_x = 0, box_y = 0, box_w = 0, box_h = 0, code = 0;
};

// A bar set; vertical bars from (pos, start) to (pos, end), horizontal ones
// with the axes exchanged.
void draw_bar_set(GlobalRecord *ctx, double *pos, double *start, const double *end, int n,
                  bool vertical)
{
    AxisFields &a = ctx->axes;
    const KernelFields &k = ctx->kernel;
    // Both counters advance before the checks below, so a call that is rejected still uses up a
    // legend slot and a group index.
    ++a.barCallCount;
    ++a.barGroupIndex;
    a.areaCurve = 1;
    const int colour = ctx->device.currentColour;
    if (n < 1) {
        warni1(ctx, 2, n);
        return;
    }
    if (pos == nullptr || start == nullptr || end == nullptr) return;
    const int value_axis = vertical ? 1 : 0, pos_axis = vertical ? 0 : 1;
    const double *value_scale = vertical ? a.yScale : a.xScale;
    const double *pos_scale = vertical ? a.xScale : a.yScale;
    // Every start is overwritten in the caller's array with the low end of the value axis; on a
    // logarithmic axis (scalingType 1) the scale holds exponents, hence 10^scale[0].
    if (a.barStartAtAxis == 1) {
        const double v =
            a.scalingType[value_axis] == 1 ? std::pow(10.0, value_scale[0]) : value_scale[0];
        for (int i = 0; i < n; ++i) start[i] = v;
    }
    int m = n;
    const double eps = k.epsilon;
    // Positions are overwritten with tick positions f + k s, skipping a tick that lies on the axis
    // start b0. For example, f = b0 = 0, e = 10, s = 2 gives count 5, skip 1, ticks 4 and
    // positions 2, 4, 6, 8.
    if (a.barAtTicks == 1) {
        const double b0 = pos_scale[0], e = pos_scale[1], f = pos_scale[2], s = pos_scale[3];
        const double count = (e - f) / s + eps;
        // A zero or tiny step would give a NaN or huge count; such a count becomes 0 ticks instead
        // of overflowing the int.
        int ticks = std::isfinite(count) && std::fabs(count) < 1e6 ? static_cast<int>(count) : 0;
        const int skip = std::fabs(f - b0) < eps ? 1 : 0;
        if (std::fabs(ticks * s + f - e) >= eps) ++ticks;
        ticks -= skip;
        // When the tick count differs from n, warning 28 is issued and only the smaller count of
        // bars is drawn, never fewer than zero.
        if (ticks != n) {
            warnin(ctx, 28);
            m = std::max(0, std::min(ticks, n));
        }
        for (int i = 0; i < m; ++i) {
            const double p = (i + skip) * s + f;
            pos[i] = a.scalingType[pos_axis] == 1 ? std::pow(10.0, p) : p;
        }
    }
    const double *xs = vertical ? pos : start, *ys = vertical ? start : pos;
    const double *xe = vertical ? pos : end, *ye = vertical ? end : pos;
    // A nonzero result from jqqlog for either end set ends the call before anything is drawn.
    if (jqqlog(ctx, xs, ys, m) != 0 || jqqlog(ctx, xe, ye, m) != 0) return;
    slegnd(ctx, a.barCallCount);
    chkscl(ctx, xs, ys, m);
    chkscl(ctx, xe, ye, m);

    const double f = pos_scale[2], s = pos_scale[3];
    // The distance in plot units between two bar positions; with fewer than two bars, one tick
    // step from f to f + s measured at the first value.
    auto spacing_of = [&](double p0, double v0, double p1, double v1) {
        const double first = a.scalingType[pos_axis] == 1 ? std::pow(10.0, f) : f;
        const double second = a.scalingType[pos_axis] == 1 ? std::pow(10.0, f + s) : f + s;
        if (m < 2)
            return std::fabs(along(ctx, vertical, second, v0) - along(ctx, vertical, first, v0));
        return std::fabs(along(ctx, vertical, p1, v1) - along(ctx, vertical, p0, v0));
    };
    BarWidths bw;
    // A positive barWidth in fixed mode is a fraction of the distance between the first two
    // positions and is the same for all bars. A negative barWidth is an absolute width |barWidth|.
    // Zero leaves every width 0 unless variable mode sets it below.
    if (a.barWidth > 0 && a.barWidthMode == 0) {
        bw.spacing = spacing_of(pos[0], start[0], m > 1 ? pos[1] : 0, start[0]) * a.barWidth;
        split_group(a, bw);
    } else if (a.barWidth < 0) {
        bw.spacing = std::fabs(a.barWidth);
        split_group(a, bw);
    }
    const bool look3d = a.barType >= 2;
    const double alpha = a.bar3dAngle * kDegToRad;
    // A depth below epsilon falls back to the bar width. dx and dy offset the back faces by that
    // depth at bar3dAngle degrees; dy is subtracted because page Y grows downwards.
    const double depth = a.bar3dDepth < eps ? bw.width : a.bar3dDepth;
    const int dx = clamped_trunc(depth * std::cos(alpha));
    const int dy = clamped_trunc(depth * std::sin(alpha));
    const int H = ctx->text.charHeight;

    sclpax(ctx, 0);
    for (int i = 0; i < m; ++i) {
        // barColourCycle 1 cycles colours, 2 cycles patterns and 3 cycles both, each indexed by
        // the bar number modulo the 30-entry cycle.
        if (a.barColourCycle == 1 || a.barColourCycle == 3)
            qqsclr(ctx, ctx->raster.colourCycle[i % 30]);
        if (a.barColourCycle == 2 || a.barColourCycle == 3)
            qqshdpat(ctx, ctx->kernel.patternCycle[i % 30]);
        // In variable mode each bar gets its own slot: the distance to the previous position, or
        // to the next one for bar 0, and inner bars take the smaller of both gaps. For positions
        // at plot units 0, 100 and 300 with barWidth 0.8, the middle bar gets min(100, 200) × 0.8
        // = 80.
        if (a.barWidth > 0 && a.barWidthMode == 1) {
            const int j = i > 0 ? i - 1 : 1;
            if (m < 2) {
                bw.spacing = spacing_of(0, start[i], 0, start[i]) * a.barWidth;
            } else {
                bw.spacing = std::fabs(along(ctx, vertical, pos[j], start[i]) -
                                       along(ctx, vertical, pos[i], start[i])) *
                             a.barWidth;
                if (i > 0 && i + 1 < m)
                    bw.spacing =
                        std::min(bw.spacing, std::fabs(along(ctx, vertical, pos[i + 1], start[i]) -
                                                       along(ctx, vertical, pos[i], start[i])) *
                                                 a.barWidth);
            }
            split_group(a, bw);
        }
        double centre = 0, value_start = 0, unused = 0, value_end = 0;
        bar_point(ctx, vertical, pos[i], start[i], centre, value_start);
        bar_point(ctx, vertical, pos[i], end[i], unused, value_end);
        if (!std::isfinite(centre) || !std::isfinite(value_start) || !std::isfinite(value_end) ||
            !std::isfinite(bw.spacing) || !std::isfinite(bw.width)) {
            // A bar of NaN data is counted and left out.
            ++a.nanCount;
            continue;
        }
        // The group starts half a spacing before the centre, and the barGroupIndex-th set moves
        // right by whole width + gap steps. For example, centre 500, spacing 100, width 25, gap
        // 12.5 and index 2 give 487.5, which rounds to lo 488 and hi 513.
        const int lo =
            clamped_nint(centre - bw.spacing / 2 + (a.barGroupIndex - 1) * (bw.width + bw.gap));
        const int hi = lo + clamped_nint(bw.width);
        const int vb = clamped_nint(value_start);
        const int ve = clamped_nint(value_end);
        int qx[4], qy[4];
        if (vertical) {
            const int x[4] = {lo, hi, hi, lo}, y[4] = {vb, vb, ve, ve};
            std::copy(x, x + 4, qx);
            std::copy(y, y + 4, qy);
        } else {
            const int x[4] = {vb, vb, ve, ve}, y[4] = {lo, hi, hi, lo};
            std::copy(x, x + 4, qx);
            std::copy(y, y + 4, qy);
        }

        BarLabel label;
        if (a.barLabelKind != 0) {
            label.on = true;
            label.value = label_value(a.barLabelKind, pos[i], start[i], end[i]);
            // barDigits -2 lets jqqdig choose the digits from the value.
            label.digits = ctx->text.barDigits == -2 ? jqqdig(label.value) : ctx->text.barDigits;
            label.width = std::isfinite(label.value) ? nlnumb(label.value, label.digits) : 0;
            copy_field(ctx->kernel.routineName, "bars");
            const double W = label.width;
            // The label box pads the number by half a character height in width and is 1.5
            // character heights tall. For example, H 36 and W 80 give a box of 98 by 54.
            label.box_w = clamped_nint(W + H / 2.0);
            label.box_h = clamped_nint(H + H * 0.5);
            // Position 0 is automatic: centred inside (22) when the padded box fits within the bar
            // in both directions, otherwise code 12. A vertical bar 60 wide cannot hold a 98-wide
            // box, so it gets 12.
            int c = a.barLabelPosition;
            if (c == 0) {
                const bool fits =
                    vertical ? (label.box_w < std::abs(hi - lo) && label.box_h < std::abs(vb - ve))
                             : (label.box_h < std::abs(hi - lo) && label.box_w < std::abs(ve - vb));
                c = fits ? 22 : 12;
            }
            label.code = c;
            const int u = c % 10;
            int t = c / 10;
            if (vertical) {
                // The tens digit is mirrored (1 with 5, 2 with 4) when the bar runs the other way
                // on the page, so each code keeps its place relative to the bar's start and end.
                if (vb < ve) t = 6 - t;
                label.box_x = u == 1   ? clamped_nint(lo - W - 1.25 * H)
                              : u == 3 ? clamped_nint(hi + 0.75 * H)
                                       : clamped_nint(lo + (hi - lo - W) / 2 - H / 4.0);
                const double P = std::min(vb, ve), Q = std::max(vb, ve);
                const double yy[6] = {0,
                                      P - 2.25 * H,
                                      P + 1.25 * H,
                                      P + (Q - P - H) / 2 - H / 4.0,
                                      Q - 2.75 * H,
                                      Q + 0.75 * H};
                // The tens digit is clamped to 1–5, so codes outside the table still index yy
                // safely.
                label.box_y = clamped_nint(yy[std::clamp(t, 1, 5)]);
                // A 3D bar's top face sticks out by the depth offsets, so a label above the bar
                // (12) moves by half the X offset and up by dy, and code 23 moves by the full
                // offsets.
                if (look3d && c == 12) {
                    label.box_x += clamped_trunc(depth * std::cos(alpha) * 0.5);
                    label.box_y -= dy;
                } else if (look3d && c == 23) {
                    label.box_x += dx;
                    label.box_y -= dy;
                }
            } else {
                if (ve < vb) t = 6 - t;
                label.box_y = u == 1   ? clamped_nint(lo - 2.25 * H)
                              : u == 3 ? clamped_nint(hi + 0.75 * H)
                                       : clamped_nint(lo + (hi - lo - H) / 2.0 - H / 4.0);
                const double R = std::max(vb, ve), L = std::min(vb, ve);
                const double xx[6] = {0,
                                      R + 0.75 * H,
                                      R - W - 1.75 * H,
                                      R - (R + W - L) / 2 - H / 4.0,
                                      L + 1.25 * H,
                                      L - W - 1.25 * H};
                label.box_x = clamped_nint(xx[std::clamp(t, 1, 5)]);
                if (look3d && c == 12) {
                    label.box_x += dx;
                    label.box_y -= clamped_trunc(depth * std::sin(alpha) * 0.5);
                } else if (look3d && c == 21) {
                    label.box_x += dx;
                    label.box_y -= dy;
                }
            }
        }
        // Labels centred across the bar (codes 22, 32 and 42) pass their box to shlrec before the
        // front fill and call shlres(1) after it. routineName is set back to "bars" after each
        // such call.
        const bool shield_label =
            label.on && (label.code == 22 || label.code == 32 || label.code == 42);
        if (shield_label) {
            shlrec(label.box_x, label.box_y, label.box_w, label.box_h);
            copy_field(ctx->kernel.routineName, "bars");
        }
        const int pattern = ctx->device.shadingPattern;
        // A bar with no height or no width is drawn with pattern 0; the pattern is restored after
        // the outlines.
        const bool empty = vb == ve || lo == hi;
        if (empty) qqshdpat(ctx, 0);
        fill_in(ctx, qx, qy, a.barColours[0]);
        if (shield_label) {
            shlres(1);
            copy_field(ctx->kernel.routineName, "bars");
        }
        int side_x[4] = {}, side_y[4] = {}, top_x[4] = {}, top_y[4] = {};
        // The side face joins the hi edge (vertical) or the lo edge (horizontal) to its copy
        // shifted by dx, -dy, and the top face does the same for the end edge ve.
        if (look3d) {
            if (vertical) {
                const int sx[4] = {hi, hi + dx, hi + dx, hi}, sy[4] = {vb, vb - dy, ve - dy, ve};
                const int tx[4] = {lo, lo + dx, hi + dx, hi}, ty[4] = {ve, ve - dy, ve - dy, ve};
                std::copy(sx, sx + 4, side_x);
                std::copy(sy, sy + 4, side_y);
                std::copy(tx, tx + 4, top_x);
                std::copy(ty, ty + 4, top_y);
            } else {
                const int sx[4] = {vb, vb + dx, ve + dx, ve}, sy[4] = {lo, lo - dy, lo - dy, lo};
                const int tx[4] = {ve, ve + dx, ve + dx, ve}, ty[4] = {hi, hi - dy, lo - dy, lo};
                std::copy(sx, sx + 4, side_x);
                std::copy(sy, sy + 4, side_y);
                std::copy(tx, tx + 4, top_x);
                std::copy(ty, ty + 4, top_y);
            }
            fill_in(ctx, side_x, side_y, a.barColours[1]);
            fill_in(ctx, top_x, top_y, a.barColours[2]);
        }
        // Outlines use barBorderColour, or the foreground colour for 3D bars without one, with
        // pattern 0. The previous pattern and colour are restored afterwards.
        if (a.barBorderColour != -1 || look3d) {
            const int kept = ctx->device.currentColour;
            const int kept_pattern = ctx->device.shadingPattern;
            qqsclr(ctx, a.barBorderColour != -1 ? a.barBorderColour : ctx->raster.foregroundColour);
            qqshdpat(ctx, 0);
            arealx_ints(ctx, qx, qy);
            if (look3d) {
                arealx_ints(ctx, side_x, side_y);
                arealx_ints(ctx, top_x, top_y);
            }
            qqshdpat(ctx, kept_pattern);
            set_colour_if_changed(ctx, kept);
        }
        if (empty) qqshdpat(ctx, pattern);
        if (label.on && std::isfinite(label.value)) {
            const int kept = ctx->device.currentColour;
            if (a.barLabelColour != -1) qqsclr(ctx, a.barLabelColour);
            // The number is placed a quarter character height inside the padded box.
            dnumqq(ctx, label.value, label.digits, nintqq(label.box_x + H / 4.0),
                   nintqq(label.box_y + H / 4.0));
            set_colour_if_changed(ctx, kept);
        }
        // With automatic shielding on, the bar rectangle is registered with shield source 3; the
        // +1 makes the extent include both edges. The 3D faces are registered as polygons.
        if (ctx->device.autoShield[2] == 1) {
            set_shield_source(ctx, 3);
            const int x0 = std::min(qx[0], qx[2]), y0 = std::min(qy[0], qy[2]);
            shlrec(x0, y0, std::abs(qx[2] - qx[0]) + 1, std::abs(qy[2] - qy[0]) + 1);
            if (look3d) {
                shlpol(side_x, side_y, 4);
                shlpol(top_x, top_y, 4);
            }
            set_shield_source(ctx, 0);
            copy_field(ctx->kernel.routineName, "bars");
        }
    }
    sclpax(ctx, 1);
    // The pattern of the next call's cycle entry is left set, so consecutive bar sets differ
    // without further calls.
    qqshdpat(ctx, cycle_entry(ctx->kernel.patternCycle, a.barCallCount + 1));
    // The caller's colour is restored only when the colour cycle may have changed it.
    if (a.barColourCycle == 1 || a.barColourCycle == 3) set_colour_if_changed(ctx, colour);
    // After the last set of a group the index wraps to 0, so the next call starts a new group at
    // offset 0.
    if (a.barGroupIndex >= a.barGroupCount) a.barGroupIndex = 0;
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

// Bar type 0 or 2 draws vertical bars; other types draw horizontal ones. The x and y1 arrays can
// be overwritten by tick positions and axis starts. internalCoordinates is 1 only while drawing.
KAVRIX_API void bars(double *x, double *y1, double *y2, int n)
{
    GlobalRecord *ctx = jqqlev(2, 3, "bars");
    if (ctx == nullptr) return;
    KernelFields &k = ctx->kernel;
    k.internalCoordinates = 1;
    const bool vertical = ctx->axes.barType == 0 || ctx->axes.barType == 2;
    draw_bar_set(ctx, x, y1, y2, n, vertical);
    k.internalCoordinates = 0;
}

// Draws one financial bar per x with open, high, low and close values. With financialBarType 0, it
// draws a high–low line with an open tick to the left and a close tick to the right. Otherwise, it
// draws wicks and a body from open to close; a rising body whose side colour is -1 is only
// outlined, and any other body is filled with barColours[1] when rising or barColours[2] when
// falling.
KAVRIX_API void fbars(const double *x, const double *open, const double *high, const double *low,
                      const double *close, int n)
{
    GlobalRecord *ctx = jqqlev(2, 3, "fbars");
    if (ctx == nullptr) return;
    if (n < 1) {
        warni1(ctx, 2, n);
        return;
    }
    if (x == nullptr || open == nullptr || high == nullptr || low == nullptr || close == nullptr)
        return;
    AxisFields &a = ctx->axes;
    KernelFields &k = ctx->kernel;
    k.internalCoordinates = 1;
    auto px = [ctx](double u, double v) {
        double xp = 0, yp = 0;
        qqrel2(ctx, u, v, xp, yp);
        return xp;
    };
    auto py = [ctx](double u, double v) {
        double xp = 0, yp = 0;
        qqrel2(ctx, u, v, xp, yp);
        return yp;
    };
    // h is the half-width: a fraction of the distance between the first two x values, or of one
    // tick step when n < 2, halved. For example, x values 100 units apart with barWidth 0.6 give h
    // 30. A negative barWidth gives |barWidth| / 2, and zero leaves h at 0.
    double h = 0;
    if (a.barWidth > 0) {
        const double f = a.xScale[2], s = a.xScale[3];
        h = n < 2 ? std::fabs(px(f + s, open[0]) - px(f, open[0])) * a.barWidth / 2
                  : std::fabs(px(x[1], open[1]) - px(x[0], open[0])) * a.barWidth / 2;
    } else if (a.barWidth < 0) {
        h = std::fabs(a.barWidth) / 2;
    }
    const int colour = ctx->device.currentColour;
    const int pattern = ctx->device.shadingPattern;
    sclpax(ctx, 0);
    // Bodies are filled solidly; the caller's pattern and colour are restored after the loop.
    qqshdpat(ctx, kSolidShadingPattern);
    auto line = [ctx](double x1, double y1, double x2, double y2, int c) {
        const int kept = ctx->device.currentColour;
        if (c != -1) qqsclr(ctx, c);
        strtqq(ctx, x1, y1);
        connqq(ctx, x2, y2);
        set_colour_if_changed(ctx, kept);
    };
    for (int i = 0; i < n; ++i) {
        const double xp = px(x[i], open[i]);
        const double yo = py(x[i], open[i]), yh = py(x[i], high[i]);
        const double yl = py(x[i], low[i]), yc = py(x[i], close[i]);
        if (ctx->axes.financialBarType == 0) {
            line(xp, yl, xp, yh, a.barColours[0]);
            line(xp, yo, xp - h, yo, a.barColours[1]);
            line(xp, yc, xp + h, yc, a.barColours[2]);
            continue;
        }
        const bool rising = close[i] >= open[i];
        const double lower = rising ? yo : yc, upper = rising ? yc : yo;
        line(xp, yl, xp, lower, a.barColours[0]);
        line(xp, upper, xp, yh, a.barColours[0]);
        double bx[4] = {xp - h, xp + h, xp + h, xp - h}, by[4] = {yo, yo, yc, yc};
        const int kept = ctx->device.currentColour;
        if (rising && a.barColours[1] == -1) {
            arealx(ctx, bx, by, 4);
        } else {
            const int c = rising ? a.barColours[1] : a.barColours[2];
            if (c != -1) qqsclr(ctx, c);
            dareaf(ctx, bx, by, 4);
        }
        set_colour_if_changed(ctx, kept);
    }
    sclpax(ctx, 1);
    qqshdpat(ctx, pattern);
    set_colour_if_changed(ctx, colour);
    k.internalCoordinates = 0;
}

KAVRIX_API void barbor(int colour)
{
    GlobalRecord *ctx = chkini("barbor");
    // The border colour is stored only when jqqval accepts it; -1 means bars are outlined only in
    // 3D.
    if (jqqval(ctx, colour, -1, -2) == 0) ctx->axes.barBorderColour = colour;
}

KAVRIX_API void barclr(int front, int side, int top)
{
    GlobalRecord *ctx = chkini("barclr");
    // All three colours are checked before any is stored, so a value below -1 warns and leaves
    // every colour unchanged.
    for (int c : {front, side, top}) {
        if (c < -1) {
            warni1(ctx, 2, c);
            return;
        }
    }
    ctx->axes.barColours[0] = front;
    ctx->axes.barColours[1] = side;
    ctx->axes.barColours[2] = top;
}

KAVRIX_API void bargrp(int n, double gap)
{
    GlobalRecord *ctx = chkini("bargrp");
    // Accepts group counts of 1 to 30 and a finite gap, whose sign split_group reads as relative
    // or absolute.
    if (jqqval(ctx, n, 1, 30) != 0 || check_finite(ctx, gap) != 0) return;
    ctx->axes.barGroupCount = n;
    ctx->axes.barGroupGap = gap;
}

KAVRIX_API void barmod(const char *mode, const char *option)
{
    GlobalRecord *ctx = chkini("barmod");
    // The option must be WIDT; mode FIXE stores 0 and VARI stores 1.
    if (jqqind(ctx, "WIDT", 1, option) == 0) return;
    const int k = jqqind(ctx, "FIXE+VARI", 2, mode);
    if (k != 0) ctx->axes.barWidthMode = k - 1;
}

KAVRIX_API void baropt(double depth, double angle)
{
    GlobalRecord *ctx = chkini("baropt");
    if (check_finite(ctx, depth) != 0 || check_finite(ctx, angle) != 0) return;
    ctx->axes.bar3dDepth = depth;
    ctx->axes.bar3dAngle = angle;
}

KAVRIX_API void barpos(const char *mode)
{
    GlobalRecord *ctx = chkini("barpos");
    const int k = jqqind(ctx, "NONE+TICK+AXIS+BOTH", 4, mode);
    if (k == 0) return;
    // TICK sets tick positions, AXIS sets starts at the axis, BOTH sets both and NONE clears both.
    ctx->axes.barAtTicks = k == 2 || k == 4 ? 1 : 0;
    ctx->axes.barStartAtAxis = k == 3 || k == 4 ? 1 : 0;
}

KAVRIX_API void bartyp(const char *type)
{
    GlobalRecord *ctx = chkini("bartyp");
    const int k = jqqind(ctx, "VERT+HORI+3DVE+3DHO+TICK+CAND", 6, type);
    if (k == 0) return;
    // The first four keywords set barType 0 to 3; TICK and CAND set financialBarType 0 and 1 and
    // leave barType as it is.
    if (k <= 4)
        ctx->axes.barType = k - 1;
    else
        ctx->axes.financialBarType = k - 5;
}

KAVRIX_API void chnbar(const char *mode)
{
    GlobalRecord *ctx = chkini("chnbar");
    const int k = jqqind(ctx, "NONE+COLO+PATT+BOTH", 4, mode);
    // NONE, COLO, PATT and BOTH store 0 to 3, the cycle modes read by draw_bar_set.
    if (k != 0) ctx->axes.barColourCycle = k - 1;
}

} // extern "C"
