// Curves in an axis system: the nine interpolation modes, symbols at every
// n-th point, thick curves of parallel lines, gaps, the automatic change of
// colour, line style and symbol between curves, and the checks that other
// plotting routines share (logarithmic values, gaps, points outside the
// scaling). Also the pen routines in plot coordinates and the linear fit.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "axes/charts.h"
#include "device/pen_runs.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// The order follows the keyword list in polcrv, whose position minus one is stored in curveMode.
// Any other value falls to the default case of draw_curve_pass and is drawn as LINE.
enum CurveMode { kLine, kStep, kBars, kSpline, kParametric, kStem, kStair, kFilledBars, kSmith };

// Smith chart arcs: a step of qqsmith2 is halved until it covers at most 10
// plot units (squared: 100), at most 100 times. The number of steps along
// one segment is bounded as well, so that a segment near a singularity of
// the chart cannot run for ever.
constexpr double kSmithStepSquared = 100.0;
constexpr int kSmithHalvings = 100;
constexpr int kSmithStepsPerSegment = 100000;

struct PlotPoint {
    double x, y;
};

// Converts axis values to plot coordinates through qqrel2. The drawing helpers below pass their
// points through here.
PlotPoint plot_point(GlobalRecord *ctx, double u, double v)
{
    PlotPoint p{};
    qqrel2(ctx, u, v, p.x, p.y);
    return p;
}

void start_at(GlobalRecord *ctx, PlotPoint p)
{
    strtqq(ctx, p.x, p.y);
}
void draw_to(GlobalRecord *ctx, PlotPoint p)
{
    connqq(ctx, p.x, p.y);
}

bool is_nan_point(double x, double y)
{
    return std::isnan(x) || std::isnan(y);
}

// The points of a line between two starts, collected in plot coordinates
// and handed to the pen a block at a time (connqq_run).
class LineRun {
public:
    explicit LineRun(GlobalRecord *ctx) : ctx_(ctx) {}
    // Points still in the block reach the pen when the run goes out of scope, so callers need no
    // final flush.
    ~LineRun() { flush(); }
    LineRun(const LineRun &) = delete;
    LineRun &operator=(const LineRun &) = delete;

    // The point is only stored. Once 512 points are held, the block is flushed and the buffer is
    // reused.
    void draw_to(PlotPoint p)
    {
        xs_[count_] = p.x;
        ys_[count_] = p.y;
        if (++count_ == kBlock) flush();
    }
    // Flushing first keeps the order: buffered points are drawn before the pen moves to the new
    // start.
    void start_at(PlotPoint p)
    {
        flush();
        strtqq(ctx_, p.x, p.y);
    }
    void flush()
    {
        connqq_run(ctx_, xs_, ys_, count_);
        count_ = 0;
    }

private:
    static constexpr int kBlock = 512;
    GlobalRecord *ctx_;
    double xs_[kBlock], ys_[kBlock];
    // Number of points held in xs_ and ys_, from 0 to 511 between calls.
    int count_ = 0;
};

// True when either the X or the Y gap is switched on. Gaps need the previous point, so they rule
// out the fast path.
bool gaps_on(const GlobalRecord *ctx)
{
    return ctx->axes.gapOn[0] == 1 || ctx->axes.gapOn[1] == 1;
}

// A line without gaps on linear axes starts again only after NaN points:
// the points between go to the pen as they are converted.
void draw_linear_line(GlobalRecord *ctx, const LinearConversion &convert, const double *x,
                      const double *y, int n)
{
    int j = 0;
    while (j < n) {
        if (is_nan_point(x[j], y[j])) {
            ++j;
            continue;
        }
        PlotPoint start{};
        convert(x[j], y[j], start.x, start.y);
        strtqq(ctx, start.x, start.y);
        // j now points past the start, and end stops at the next NaN point or at n. With a start
        // at 3 and a NaN at 7, the three points 4, 5 and 6 are drawn.
        int end = ++j;
        while (end < n && !is_nan_point(x[end], y[end])) ++end;
        // The lambda gets indices 0 to end-j-1, relative to the point after the start, so x and y
        // are captured already shifted by j.
        connqq_made(ctx, end - j, [&convert, x = x + j, y = y + j](int i, double &xp, double &yp) {
            convert(x[i], y[i], xp, yp);
        });
        j = end;
    }
}

// LINE (and CURV outside Smith charts) and STAI: a point after a gap or a
// NaN point starts a new line.
void draw_polyline(GlobalRecord *ctx, const double *x, const double *y, int n, bool stairs)
{
    LinearConversion linear{};
    // The fast path needs plain lines without gaps, fast paths not turned off, and a conversion
    // that linear_conversion can provide.
    if (!stairs && !gaps_on(ctx) && ctx->device.fastPathsOff == 0 &&
        linear_conversion(ctx, linear)) {
        draw_linear_line(ctx, linear, x, y, n);
        return;
    }
    LineRun run(ctx);
    // Restart is true at j = 0 and after a NaN point. The short-circuit therefore never lets
    // jqqgap read x[j - 1] at index -1 or at a NaN point.
    bool restart = true;
    for (int j = 0; j < n; ++j) {
        if (is_nan_point(x[j], y[j])) {
            restart = true;
            continue;
        }
        const PlotPoint p = plot_point(ctx, x[j], y[j]);
        if (restart || jqqgap(ctx, x[j], x[j - 1], y[j], y[j - 1]) != 0) {
            run.start_at(p);
        } else {
            // Stairs go horizontally at the old height first, so from (0, 0) to (1, 2) the line
            // passes through (1, 0).
            if (stairs) run.draw_to(plot_point(ctx, x[j], y[j - 1]));
            run.draw_to(p);
        }
        restart = false;
    }
}

// STEP: horizontal runs centred on the points.
void draw_steps(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    // Reads the first two points, so it needs n of at least 2. The first step reaches half the
    // first spacing left of x[0]: with x = 0, 2, 4 the line starts at -1.
    double h = (x[1] - x[0]) / 2;
    start_at(ctx, plot_point(ctx, x[0] - h, y[0]));
    draw_to(ctx, plot_point(ctx, x[0], y[0]));
    bool last_gap = false;
    for (int j = 1; j < n; ++j) {
        last_gap = jqqgap(ctx, x[j], x[j - 1], y[j], y[j - 1]) != 0;
        if (last_gap) {
            start_at(ctx, plot_point(ctx, x[j], y[j]));
            continue;
        }
        // Each step changes height midway between the points. From x = 0 to x = 2 it runs at y[j -
        // 1] to 1, goes to y[j], then on to 2.
        h = (x[j] - x[j - 1]) / 2;
        draw_to(ctx, plot_point(ctx, x[j - 1] + h, y[j - 1]));
        draw_to(ctx, plot_point(ctx, x[j - 1] + h, y[j]));
        draw_to(ctx, plot_point(ctx, x[j], y[j]));
    }
    // The last step reaches half the last spacing past the final point, unless the last pair was a
    // gap. h keeps the value of the last pair that was not a gap.
    if (!last_gap) draw_to(ctx, plot_point(ctx, x[n - 1] + h, y[n - 1]));
}

// Holds at most four points: the triangle of a wedge or the rectangle of a bar.
void fill_polygon(GlobalRecord *ctx, std::initializer_list<PlotPoint> points)
{
    double xs[4], ys[4];
    int n = 0;
    for (const PlotPoint &p : points) {
        xs[n] = p.x;
        ys[n] = p.y;
        ++n;
    }
    dareaf(ctx, xs, ys, n);
}

void draw_bars(GlobalRecord *ctx, const double *x, const double *y, int n, bool filled)
{
    const AxisFields &a = ctx->axes;
    const double width = a.barWidth;
    // Polar: a positive width is a fraction of the angle between the first two points. Zero or
    // less means |width| degrees, so -10 gives a 10-degree wedge with h of 5 degrees in radians.
    if (a.axisSystemType == 1) {
        // Wedges from the centre; the data are radius and angle (radians).
        const double h =
            width > 0 ? (y[1] - y[0]) * width / 2 : std::fabs(width * ctx->kernel.degToRad) / 2;
        const PlotPoint centre = plot_point(ctx, 0, 0);
        for (int j = 0; j < n; ++j) {
            const PlotPoint p1 = plot_point(ctx, x[j], y[j] + h);
            const PlotPoint p2 = plot_point(ctx, x[j], y[j] - h);
            start_at(ctx, centre);
            draw_to(ctx, p1);
            draw_to(ctx, p2);
            draw_to(ctx, centre);
            if (filled) fill_polygon(ctx, {centre, p1, p2});
        }
        return;
    }
    // The base is used directly as a plot Y coordinate, without conversion.
    const double base = a.axisPosition[1];
    for (int j = 0; j < n; ++j) {
        PlotPoint left{}, right{};
        // A zero or negative width is absolute in plot units around the converted point: -20 gives
        // 10 units on each side.
        if (width <= 0) {
            const double h = std::fabs(width) / 2;
            const PlotPoint p = plot_point(ctx, x[j], y[j]);
            left = {p.x - h, p.y};
            right = {p.x + h, p.y};
        } else {
            // A positive width is a fraction of the first X spacing in axis units. Spacing 1 and
            // width 0.8 put the edges 0.4 left and right of x[j].
            const double h = (x[1] - x[0]) * width / 2;
            left = plot_point(ctx, x[j] - h, y[j]);
            right = plot_point(ctx, x[j] + h, y[j]);
        }
        const PlotPoint bottom_left{left.x, base}, bottom_right{right.x, base};
        start_at(ctx, bottom_left);
        draw_to(ctx, left);
        draw_to(ctx, right);
        draw_to(ctx, bottom_right);
        if (filled) fill_polygon(ctx, {bottom_left, left, right, bottom_right});
    }
}

void draw_stems(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    const bool polar = ctx->axes.axisSystemType == 1;
    for (int j = 0; j < n; ++j) {
        // Polar stems start at the centre, others at value 0 on the Y axis.
        start_at(ctx, polar ? plot_point(ctx, 0, 0) : plot_point(ctx, x[j], 0));
        draw_to(ctx, plot_point(ctx, x[j], y[j]));
    }
}

double squared_distance(PlotPoint a, PlotPoint b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Draws from the impedance (x0, y0) to (x1, y1) along the chart, in steps
// of at most 10 plot units.
void qqsmith2(GlobalRecord *ctx, double x0, double y0, double x1, double y1)
{
    // Each step tries the whole rest of the segment and halves the fraction t until the chord is
    // at most 10 plot units. A straight stretch of 35 units takes t = 1/4 (8.75 units), draws
    // there and moves the start on.
    for (int steps = 0; steps < kSmithStepsPerSegment; ++steps) {
        const PlotPoint p0 = plot_point(ctx, x0, y0);
        double t = 1.0;
        PlotPoint q = plot_point(ctx, x1, y1);
        int halvings = 0;
        while (squared_distance(p0, q) > kSmithStepSquared && halvings < kSmithHalvings) {
            t /= 2;
            q = plot_point(ctx, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
            ++halvings;
        }
        draw_to(ctx, q);
        // No halving means q is the segment end itself, so the segment is done.
        if (halvings == 0) return;
        x0 += (x1 - x0) * t;
        y0 += (y1 - y0) * t;
    }
    // After the step limit, the rest is drawn as one straight line.
    draw_to(ctx, plot_point(ctx, x1, y1));
}

void qqsmith1(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    // The pen starts at the first point. qqsmith2 only draws onward from where the previous
    // segment ended.
    start_at(ctx, plot_point(ctx, x[0], y[0]));
    for (int j = 1; j < n; ++j) qqsmith2(ctx, x[j - 1], y[j - 1], x[j], y[j]);
}

// Impedances of admittances (g, b): r = g / (g^2 + b^2), x = -b / (g^2 + b^2).
void admittances_to_impedances(const double *g, const double *b, int n, std::vector<double> &r,
                               std::vector<double> &x)
{
    // Each pair goes through invert_immittance. A pair it rejects is drawn at r = 1e35, x = 0
    // instead of being skipped.
    r.resize(static_cast<std::size_t>(n));
    x.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        r[i] = g[i];
        x[i] = b[i];
        if (!invert_immittance(r[i], x[i])) {
            r[i] = 1e35;
            x[i] = 0;
        }
    }
}

void draw_curve_pass(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    const AxisFields &a = ctx->axes;
    // Type 4 is the Smith chart. CURV follows its arcs only there; elsewhere it is a plain line.
    const bool smith = a.axisSystemType == 4;
    switch (a.curveMode) {
    case kStep:
        draw_steps(ctx, x, y, n);
        break;
    case kBars:
        draw_bars(ctx, x, y, n, false);
        break;
    case kFilledBars:
        draw_bars(ctx, x, y, n, true);
        break;
    case kSpline:
    case kParametric:
        bspllx(ctx, x, y, n);
        break;
    case kStem:
        draw_stems(ctx, x, y, n);
        break;
    case kStair:
        draw_polyline(ctx, x, y, n, true);
        break;
    case kSmith:
        if (smith)
            qqsmith1(ctx, x, y, n);
        else
            draw_polyline(ctx, x, y, n, false);
        break;
    default:
        draw_polyline(ctx, x, y, n, false);
        break;
    }
}

void draw_markers(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    const AxisFields &a = ctx->axes;
    // The current colour is saved before the marker colour replaces it, and restored after the
    // symbols. A marker colour of -1 leaves the colour alone.
    const int colour = ctx->device.currentColour;
    if (a.markerColour != -1) qqsclr(ctx, a.markerColour);
    // Only called with a nonzero step, so step is at least 1. With -3 and n = 10, symbols go at
    // indices 0, 3, 6 and 9. The long long type keeps llabs and i += step from overflowing int.
    const long long step = std::llabs(static_cast<long long>(a.markerStep));
    for (long long i = 0; i < n; i += step) {
        double xp = 0, yp = 0;
        qqrel2(ctx, x[i], y[i], xp, yp);
        draw_symbol_at(ctx, a.markerSymbol, xp, yp);
    }
    if (a.markerColour != -1) qqsclr(ctx, colour);
}

// The lines of a curve: one pass per parallel line of a thick curve.
void draw_curve_lines(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    AxisFields &a = ctx->axes;
    const double unit = ctx->kernel.unitFactor;
    // One pass per plot unit of thickness, at least one: thickness 3 with unit factor 1 gives
    // three passes.
    const int passes = std::max(1, trunc_to_int(a.curveThickness * unit));
    const bool filled = a.curveMode == kFilledBars;
    const int pattern = ctx->device.shadingPattern;
    // Filled bars are filled solid whatever the shading pattern. The caller's pattern is restored
    // on both exits.
    if (filled) qqshdpat(ctx, kSolidShadingPattern);

    std::vector<double> r, xi;
    // Admittances are converted only on a Smith chart with the admittance flag set and mode PSPL
    // or CURV. The flag is set to 0 for the passes and restored from saved_admittance.
    const bool admittance = a.axisSystemType == 4 && a.smithAdmittance == 1 &&
                            (a.curveMode == kParametric || a.curveMode == kSmith);
    const int saved_admittance = a.smithAdmittance;
    if (admittance) {
        try {
            admittances_to_impedances(x, y, n, r, xi);
        } catch (const std::bad_alloc &) {
            // Without memory for the copies, the curve is not drawn at all: the warning is given
            // and the pattern restored.
            warnin(ctx, 53);
            if (filled) qqshdpat(ctx, pattern);
            return;
        }
        x = r.data();
        y = xi.data();
        a.smithAdmittance = 0;
    }
    for (int i = 1; i <= passes; ++i) {
        // The shifts alternate around the curve: passes 1, 2, 3 and 4 shift by 0, +1, -1 and +2,
        // divided by the unit factor.
        a.lineShift = (i % 2 == 0 ? i / 2 : -(i / 2)) / unit;
        inityp(ctx);
        draw_curve_pass(ctx, x, y, n);
    }
    // Reset so that later drawing is not shifted.
    a.lineShift = 0;
    a.smithAdmittance = saved_admittance;
    if (filled) qqshdpat(ctx, pattern);
}

int count_nan_points(const double *x, const double *y, int n)
{
    int count = 0;
    for (int i = 0; i < n; ++i) count += is_nan_point(x[i], y[i]) ? 1 : 0;
    return count;
}

// After each curve: the attributes change once curvesPerAttr curves used them.
void count_curve(GlobalRecord *ctx)
{
    // chnatt_fields sets the counter to 1 after a change. With curvesPerAttr 2 the counter goes 1,
    // 2, then the change happens, so attributes change every second curve; with 1 they change
    // after every curve.
    AxisFields &a = ctx->axes;
    if (a.curvesSinceChange == a.curvesPerAttr) {
        a.curvesSinceChange = 0;
        chnatt_fields(ctx);
    } else {
        ++a.curvesSinceChange;
    }
}

} // namespace

// Saves colour, line style and dash pattern, then applies entry attrIndex of the colour and line
// cycles. plot_curve pairs it with restore_curve_attributes, which also counts the curve.
SavedCurveAttributes apply_curve_attributes(GlobalRecord *ctx, LegendSlotBy slotBy)
{
    AxisFields &a = ctx->axes;
    const KernelFields &k = ctx->kernel;
    const DeviceFields &d = ctx->device;
    SavedCurveAttributes saved{};
    saved.colour = d.currentColour;
    saved.style = d.lineStyle;
    saved.patternCount = d.linePatternCount;
    std::copy(d.linePattern, d.linePattern + 10, saved.pattern);
    // Modes follow chncrv: 1 (COLO) changes colour, 2 (LINE) changes line style, 3 (BOTH) changes
    // both.
    saved.lineStyles = a.attrChangeMode == 2 || a.attrChangeMode == 3;
    // attrIndex is clamped to 1..30 and made 0-based for the 30-entry cycles.
    const int index = std::clamp(a.attrIndex, 1, 30) - 1;
    if (a.attrChangeMode == 1 || a.attrChangeMode == 3) qqsclr(ctx, ctx->raster.colourCycle[index]);
    // Only line styles 0 to 7 are applied; other cycle entries leave the style alone.
    if (saved.lineStyles && k.lineCycle[index] >= 0 && k.lineCycle[index] <= 7)
        set_line_style(ctx, k.lineCycle[index]);
    // The slot passed to slegnd is the curve count or the cycle position, as the caller asks. The
    // flag is raised by chnatt_fields, so only the first curve after a change calls slegnd.
    if (a.legendPending == 1) {
        slegnd(ctx, slotBy == LegendSlotBy::CurveCount ? a.curveCount : index + 1);
        a.legendPending = 0;
    }
    return saved;
}

void restore_curve_attributes(GlobalRecord *ctx, const SavedCurveAttributes &saved)
{
    set_colour_if_changed(ctx, saved.colour);
    // The dash pattern is restored only when line styles were changed and the saved count fits the
    // 10-entry array. The colour is always restored.
    if (saved.lineStyles && saved.patternCount >= 1 && saved.patternCount <= 10) {
        ctx->device.lineStyle = saved.style;
        set_dash_pattern(ctx, saved.pattern, saved.patternCount);
    }
    // Every restore counts one curve toward the next attribute change.
    count_curve(ctx);
}

int jqqlgx(GlobalRecord *ctx, const double *values, int n, int axis)
{
    const AxisFields &a = ctx->axes;
    // Only axes 1 to 3 with scaling type 1 and negLogOn 0 are checked. Otherwise 0 is returned
    // without looking at the values.
    if (axis < 1 || axis > 3 || a.scalingType[axis - 1] != 1 || a.negLogOn != 0) return 0;
    for (int i = 0; i < n; ++i) {
        // The negated test also rejects NaN and 0. One warning is given for the first bad value,
        // and 1 rejects the data, even though NaN points would otherwise be skipped.
        if (!(values[i] > 0)) {
            warnin(ctx, 27);
            return 1;
        }
    }
    return 0;
}

int jqqlog(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    // The sum is 0 only when both axes pass; any nonzero result means reject.
    return jqqlgx(ctx, x, n, 1) + jqqlgx(ctx, y, n, 2);
}

int jqqgap(const GlobalRecord *ctx, double x1, double x0, double y1, double y0)
{
    const AxisFields &a = ctx->axes;
    // The difference must exceed the size: with size 5 a step of 5 joins, while 5.1 starts a new
    // line.
    if (a.gapOn[0] == 1 && std::fabs(x1 - x0) > a.gapSize[0]) return 1;
    if (a.gapOn[1] == 1 && std::fabs(y1 - y0) > a.gapSize[1]) return 1;
    return 0;
}

void chkscl(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    const KernelFields &k = ctx->kernel;
    const AxisFields &a = ctx->axes;
    // No check when point checking is off, the message unit is 0, or the axes are polar.
    if (k.checkPoints == 0 || k.messageUnit == 0 || a.axisSystemType == 1) return;
    if (a.axisSystemType == 4) {
        // On a Smith chart, only a negative first value is reported.
        for (int i = 0; i < n; ++i)
            if (x[i] < 0) report_out_of_scaling(ctx, x[i], y[i]);
        return;
    }
    const double xmin = a.xyLimits[0], xmax = a.xyLimits[1];
    const double ymin = a.xyLimits[2], ymax = a.xyLimits[3];
    // Limits are inclusive, and NaN fails every comparison, so NaN points are never reported.
    for (int i = 0; i < n; ++i)
        if (x[i] < xmin || x[i] > xmax || y[i] < ymin || y[i] > ymax)
            report_out_of_scaling(ctx, x[i], y[i]);
}

void report_out_of_scaling(GlobalRecord *ctx, double x, double y)
{
    ++ctx->axes.outOfScalingCount;
    // The fixed text with two %12.4e values takes 48 characters, well inside the 80-byte buffer.
    char text[80];
    std::snprintf(text, sizeof text, "(%12.4e /%12.4e) out of axis scaling", x, y);
    qqerror(ctx, -1, text);
}

void chnatt_fields(GlobalRecord *ctx)
{
    AxisFields &a = ctx->axes;
    // A second call without a curve in between changes nothing, since the counter is still 1.
    if (a.curvesSinceChange == 1) return;
    // Cycles through 1..30, so 30 becomes 1.
    a.attrIndex = a.attrIndex % 30 + 1;
    ++a.curveCount;
    a.curvesSinceChange = 1;
    // The remainder keeps the sign of the dividend: with 23 symbols they
    // cycle through 1..22, and -1 becomes 0.
    if (a.markerStep != 0 && a.symbolCount > 1)
        a.markerSymbol = a.markerSymbol % (a.symbolCount - 1) + 1;
    // Makes the next apply_curve_attributes call slegnd.
    a.legendPending = 1;
}

void plot_curve(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    AxisFields &a = ctx->axes;
    KernelFields &k = ctx->kernel;
    // Marks a plain curve; shdcrv sets 1 for shaded areas.
    a.areaCurve = 0;
    // A single point is allowed only with a negative marker step, which draws symbols alone.
    if (n < 1 || (n == 1 && a.markerStep >= 0)) {
        warni1(ctx, 2, n);
        return;
    }
    if (x == nullptr || y == nullptr) return;
    const int mode = a.curveMode;
    // Polar axes take only LINE, BARS, STEM and FBAR.
    if (a.axisSystemType == 1 && mode != kLine && mode != kBars && mode != kStem &&
        mode != kFilledBars) {
        qqserr(ctx, "Bad interpolation method for polar scaling");
        warnin(ctx, 160);
        return;
    }
    if (jqqlog(ctx, x, y, n) != 0) return;

    // While this is set, strtpt and connpt called during the drawing leave y unflipped.
    k.internalCoordinates = 1;
    const SavedCurveAttributes saved = apply_curve_attributes(ctx);
    // NaN points are counted and points outside the scaling reported a block
    // at a time, while the block is in the cache: a curve of millions of
    // points is read from memory once for both.
    constexpr int kCheckBlock = 4096;
    // For example, 10000 points give blocks of 4096, 4096 and 1808.
    for (int start = 0; start < n; start += kCheckBlock) {
        const int m = std::min(n - start, kCheckBlock);
        count_skipped_nan(ctx, count_nan_points(x + start, y + start, m));
        chkscl(ctx, x + start, y + start, m);
    }
    sclpax(ctx, 0);
    // Symbols are drawn before the lines. A negative step skips the lines, and 0 skips the
    // symbols.
    if (a.markerStep != 0) draw_markers(ctx, x, y, n);
    if (a.markerStep >= 0) draw_curve_lines(ctx, x, y, n);
    sclpax(ctx, 1);
    // Restoring also counts the curve, so a curve rejected above never advances the attribute
    // cycle.
    restore_curve_attributes(ctx, saved);
    k.internalCoordinates = 0;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void curve(const double *x, const double *y, int n)
{
    // A failed level check gives null, and nothing is done.
    GlobalRecord *ctx = jqqlev(2, 3, "curve");
    if (ctx == nullptr) return;
    plot_curve(ctx, x, y, n);
}

KAVRIX_API void chnatt(void)
{
    // No level check here, only the global record.
    GlobalRecord *ctx = qqgglb();
    if (ctx == nullptr) return;
    chnatt_fields(ctx);
}

KAVRIX_API void strtpt(double x, double y)
{
    GlobalRecord *ctx = jqqlev(1, 3, "strtpt");
    if (ctx == nullptr) return;
    const KernelFields &k = ctx->kernel;
    // With the origin at the bottom of the page, y from the caller is flipped: page height 2000
    // and y = 100 give 1900.
    if (k.pageOriginBottom == 1 && k.internalCoordinates == 0) y = k.pageHeight - y;
    strtqq(ctx, x, y);
}

KAVRIX_API void connpt(double x, double y)
{
    GlobalRecord *ctx = jqqlev(1, 3, "connpt");
    if (ctx == nullptr) return;
    const KernelFields &k = ctx->kernel;
    if (k.pageOriginBottom == 1 && k.internalCoordinates == 0) y = k.pageHeight - y;
    connqq(ctx, x, y);
}

KAVRIX_API void linfit(const double *x, const double *y, int n, double *a, double *b, double *r,
                       const char *mode)
{
    GlobalRecord *ctx = jqqlev(0, 3, "linfit");
    if (ctx == nullptr) return;
    // NONE only computes, ALL plots the points and the line, and LINE plots only the line. No
    // match returns without results.
    const int kind = jqqind(ctx, "NONE+ALL +LINE", 3, mode);
    if (kind == 0) return;
    if (n < 2) {
        warni1(ctx, 2, n);
        return;
    }
    // Plotting needs an axis system: the level check of the drawing routines.
    if (kind != 1 && jqqlev(2, 3, "linfit") == nullptr) return;
    if (x == nullptr || y == nullptr || a == nullptr || b == nullptr || r == nullptr) return;
    // Least squares through the means. x = 1, 2, 3 and y = 2, 4, 6 give sxy 4, sxx 2 and syy 8, so
    // the slope a is 2, b is 0 and r = 4 / (√2 · √8) = 1.
    double xm = 0, ym = 0;
    for (int i = 0; i < n; ++i) {
        xm += x[i];
        ym += y[i];
    }
    xm /= n;
    ym /= n;
    double sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        sxy += (x[i] - xm) * (y[i] - ym);
        sxx += (x[i] - xm) * (x[i] - xm);
        syy += (y[i] - ym) * (y[i] - ym);
    }
    // Constant X or Y give infinite or NaN results, as the formulas do.
    *r = sxy / (std::sqrt(sxx) * std::sqrt(syy));
    *a = sxy / sxx;
    *b = ym - *a * xm;
    if (kind == 1) return;
    AxisFields &f = ctx->axes;
    const int step = f.markerStep;
    if (kind == 2) {
        // Step -1 draws a symbol at every data point without lines.
        f.markerStep = -1;
        plot_curve(ctx, x, y, n);
    }
    // The line runs from the first to the last given X, not from the smallest to the largest.
    const double lx[2] = {x[0], x[n - 1]};
    const double ly[2] = {*a * x[0] + *b, *a * x[n - 1] + *b};
    // Step 0 draws the line without symbols. Each plot_curve call counts as a curve, so attributes
    // may change between the points and the line.
    f.markerStep = 0;
    plot_curve(ctx, lx, ly, 2);
    f.markerStep = step;
}

} // extern "C"
