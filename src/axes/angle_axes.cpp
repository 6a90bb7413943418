// Angle axes of polar and Smith systems: a circle with ticks and labels
// around it and the name below, and the frame circles. A scale a..e goes
// once around the circle: the value v lies at 2 pi (v - a) / (e - a) from
// the zero direction, ticks and labels alike, so that 0..360 gives degrees.
// Positions are integer plot coordinates, Y growing downwards; angles on
// the page count anticlockwise from the right.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "axes/axis_internal.h"
#include "axes/charts.h"
#include "axes/figures.h"
#include "axes/round_systems.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// The single-precision 0.001 of the tick and label counts.
constexpr double kAngleCountTolerance = 0.0010000000474974513;
constexpr int kMaxFrameCircles = 1000; // a frame wider than this shows nothing more

struct AngleScale {
    double a, e, org, step;
    double full; // 2 pi with the stored pi

    double angle_of(double v) const
    {
        const double turned = full * (v - a);
        if (std::isfinite(turned)) return turned / (e - a);
        // Differences near the largest double overflow once turned by 2 pi.
        return full * ((v - a) / (e - a));
    }
};

int tick_extent(const AxisFields &a)
{
    if (a.ticksPerLabel[1] == 0) return 0;
    if (a.tickPosition[1] == 0) return std::abs(a.majorTickLength);
    if (a.tickPosition[1] == 2) return std::abs(a.majorTickLength) / 2;
    return 0;
}

// Tick indices lo..hi and label count n of a scale; false after warning 155
// when either is beyond what an axis can show (or not a number).
bool scale_counts(GlobalRecord *ctx, const AngleScale &s, int t, long long &lo, long long &hi,
                  long long &n)
{
    const double w = t != 0 ? s.step / t : s.step;
    const double low = std::trunc((s.org - s.a) / w + kAngleCountTolerance);
    const double high = std::trunc((s.e - s.org) / w + kAngleCountTolerance);
    const double labels = std::trunc((s.e - s.org) / s.step + kAngleCountTolerance);
    if (!(low + high <= kMaxAxisTicks) || !(std::fabs(labels) <= kMaxAxisLabels)) {
        qqerror(ctx, 155, "Too many ticks: the step is too small for the scaling");
        return false;
    }
    n = static_cast<long long>(labels);
    // An origin before the begin by more than the scale's length leaves lo
    // above hi: no tick, whatever far index (beyond every integer) it has.
    // Otherwise both indices lie within the tick and label bounds above.
    if (low + high < 0) {
        lo = 1;
        hi = 0;
        return true;
    }
    lo = -static_cast<long long>(low);
    hi = static_cast<long long>(high);
    return true;
}

void draw_scale_ticks(GlobalRecord *ctx, const AngleScale &s, int cx, int cy, int r, long long lo,
                      long long hi)
{
    const AxisFields &a = ctx->axes;
    const int t = a.ticksPerLabel[1];
    if (t == 0) return;
    PartColour colour(ctx, a.axisPartColours[1][1]);
    const double w = s.step / t;
    for (long long i = lo; i <= hi; ++i) {
        const int length = i % t == 0 ? a.majorTickLength : a.minorTickLength;
        qqyptic(ctx, cx, cy, r, std::abs(length), polar_plot_angle(a, s.angle_of(s.org + i * w)));
    }
}

// The labels of a scale; the widest label's width.
int draw_scale_labels(GlobalRecord *ctx, const AngleScale &s, int cx, int cy, int r, long long n)
{
    AxisFields &a = ctx->axes;
    if (a.labelType[1] == 0) return 0;
    LabelTextModes modes(ctx, 2, false);
    if (a.autoDigits[1] == 1 && a.autoScale[1] == 0)
        a.labelDigits[1] = std::max(jqqdig(s.org), jqqdig(s.step));
    PartColour colour(ctx, a.axisPartColours[1][2]);
    const double first = s.angle_of(s.org);
    int widest = 0;
    for (long long i = 0; i <= n; ++i) {
        const double v = s.org + i * s.step;
        const double angle = s.angle_of(v);
        // The full circle: the last label would cover the first.
        if (i == n && n > 0 && std::fabs(angle - first) >= s.full - kAngleCountTolerance) break;
        widest = std::max(
            widest, qqyplab(ctx, cx, cy, r, static_cast<int>(i), v, polar_plot_angle(a, angle)));
    }
    return widest;
}

// A point at distance q from (cx, cy) at the page angle with cosine c and sine s.
double along_x(int cx, double q, double c)
{
    return cx + q * c;
}
double along_y(int cy, double q, double s)
{
    return cy - q * s;
}

} // namespace

bool qqypax(GlobalRecord *ctx, double a, double e, double org, double step, int cx, int cy, int r,
            const char *name)
{
    const double eps = ctx->kernel.epsilon;
    if (std::fabs(e - a) < eps) {
        warnin(ctx, 10);
        return false;
    }
    if (std::fabs(step) < eps) {
        warnin(ctx, 9);
        return false;
    }
    const AngleScale s{a, e, org, step, 2.0 * ctx->kernel.pi};
    long long lo = 0, hi = 0, n = 0;
    if (!scale_counts(ctx, s, ctx->axes.ticksPerLabel[1], lo, hi, n)) return false;
    qqyplin(ctx, cx, cy, r);
    draw_scale_ticks(ctx, s, cx, cy, r, lo, hi);
    const int widest = draw_scale_labels(ctx, s, cx, cy, r, n);
    qqypnam(ctx, cx, cy, r, widest, name);
    return true;
}

void qqyplin(GlobalRecord *ctx, int cx, int cy, int r)
{
    const AxisFields &a = ctx->axes;
    if (a.axisLineOn[1] == 0) return;
    PartColour colour(ctx, a.axisPartColours[1][0]);
    TemporaryPattern pattern(ctx, 0);
    elpsln(ctx, cx, cy, r, r, 0, 360, 0, true, false);
}

void qqyptic(GlobalRecord *ctx, int cx, int cy, int r, int length, double angle)
{
    double q1 = r, q2 = static_cast<double>(r) + length;
    const int position = ctx->axes.tickPosition[1];
    if (position == 1) {
        q1 = static_cast<double>(r) - length;
        q2 = r;
    } else if (position == 2) {
        q1 = static_cast<double>(r) - length / 2;
        q2 = static_cast<double>(r) + length / 2;
    }
    const double c = std::cos(angle), s = std::sin(angle);
    draw_tick_line(ctx, trunc_to_int(along_x(cx, q1, c)), trunc_to_int(along_y(cy, q1, s)),
                   trunc_to_int(along_x(cx, q2, c)), trunc_to_int(along_y(cy, q2, s)));
}

int qqyplab(GlobalRecord *ctx, int cx, int cy, int r, int i, double v, double angle)
{
    const AxisFields &a = ctx->axes;
    // A direction that is not a number has no place on the circle.
    if (!std::isfinite(angle)) return 0;
    // Turned zero directions and the clockwise sense give page angles beyond
    // one turn: the label's direction in degrees is brought into 0..360.
    double d = std::fmod(angle / ctx->kernel.degToRad, 360.0);
    if (d < 0) d += 360;
    const double q = static_cast<double>(r) + bounded_distance(a.labelDistance[1]) + tick_extent(a);
    char text[kLabelLength];
    glabxy(ctx, v, i, 0, 2, text, kLabelLength);
    const int w = measure_text(ctx, text);
    const int h = ctx->text.charHeight;
    const double c = std::cos(angle), s = std::sin(angle);
    const float df = static_cast<float>(d);
    double x = along_x(cx, q, c), y = along_y(cy, q, s);
    int text_angle = 0;
    if (a.polarLabelsHorizontal == 1) {
        if (df < 80.0f || df > 280.0f) {
            y -= h / 2.0;
        } else if (df <= 100.0f) {
            y -= h;
            x -= w / 2.0;
        } else if (df < 260.0f) {
            y -= h / 2.0;
            x -= w;
        } else {
            x -= w / 2.0;
        }
    } else if (a.labelOrientation[1] == 0) {
        if (df <= 90.001f || df > 270.001f) {
            text_angle = static_cast<int>(d);
            x -= s * h / 2;
            y -= c * h / 2;
        } else {
            // On the left half the text turns half round, so that it is never
            // upside down, and runs towards the circle, ending at q.
            text_angle = static_cast<int>(d - 180);
            x = along_x(cx, q + w, c) + s * h / 2;
            y = along_y(cy, q + w, s) + c * h / 2;
        }
    } else {
        text_angle = static_cast<int>(d - 90);
        x = along_x(cx, q + h, c) - s * w / 2;
        y = along_y(cy, q + h, s) - c * w / 2;
    }
    dtext(ctx, text, trunc_to_int(x), trunc_to_int(y), text_angle, h);
    return w;
}

void qqypnam(GlobalRecord *ctx, int cx, int cy, int r, int w, const char *name)
{
    if (name == nullptr || trmlen(name) == 0) return;
    const AxisFields &a = ctx->axes;
    double y = static_cast<double>(cy) + r + tick_extent(a) + bounded_distance(a.nameDistance[1]);
    if (a.labelType[1] != 0) {
        const bool radial = a.polarLabelsHorizontal != 1 && a.labelOrientation[1] == 0;
        y += bounded_distance(a.labelDistance[1]) + (radial ? w : ctx->text.charHeight);
    }
    PartColour colour(ctx, a.axisPartColours[1][3]);
    const int x = truncate_to_int(cx - measure_text(ctx, name) / 2.0);
    dtext(ctx, name, x, truncate_to_int(y), 0, ctx->text.charHeight);
}

void qqypfrm(GlobalRecord *ctx, int cx, int cy, int r)
{
    const AxisFields &a = ctx->axes;
    const long long f = a.frameThickness;
    const long long n = std::llabs(f);
    if (n == 0 || (n == 1 && a.axisLineOn[1] != 0)) return;
    PartColour colour(ctx, a.frameColour);
    TemporaryPattern pattern(ctx, 0);
    for (long long i = 0; i < std::min<long long>(n, kMaxFrameCircles); ++i) {
        const long long radius = f > 0 ? r + i : r - i;
        if (radius < 1 || radius > kMaxPlotExtent) break;
        const int rr = static_cast<int>(radius);
        elpsln(ctx, cx, cy, rr, rr, 0, 360, 0, true, false);
    }
}

} // namespace kavrix
