// Automatic scaling: from the data limits that setscl stored, the begin and
// end of an axis (exactly the data range), its first label, its label step
// and the decimals of its labels, for linear, logarithmic, time and date
// axes. Label spacing is measured in plot units along the axis, so a long
// axis gets more labels than a short one.

#include <algorithm>
#include <cmath>

#include "axes/axis_internal.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr double kSingleTenth = 0.10000000149011612; // 0.1 in single precision
// Bound on a / step in first_multiple, the largest 32-bit int: a larger quotient yields no first
// label, and the callers fall back to a.
constexpr double kMaxInteger = 2147483647.0;

// The label types for which scale_numbers doubles the step at a leading digit of 7 or more, and
// recomputes the decimals from the largest label.
bool exponent_labels(int type)
{
    return type == 2 || type == 13 || type == 16;
}

// The first multiple of step above a (a itself when it is one); false when
// a / step leaves the integer range.
bool first_multiple(double a, double step, double &first)
{
    const double x = a / step;
    if (!(x >= -kMaxInteger && x <= kMaxInteger)) return false;
    // trunc rounds toward zero, so for a negative a, k is already the multiple above it. For
    // example, a = -2.3 with step 0.5 gives k = -4 and first -2.0, while a = 2.3 gives k = 4 and
    // first = (4 + 1) * 0.5 = 2.5.
    const double k = std::trunc(x);
    if (std::fabs(x - k) < 1e-15)
        first = a;
    else
        first = (a >= 0 ? k + 1 : k) * step;
    return true;
}

// Spans under 36 days keep day labels every 1, 2, 3 or 7 days from the rounded begin. Longer spans
// set dateStep 1..4 and move org to the next first of a month whose number fits the month step.
void scale_dates(GlobalRecord *ctx, int i, double a, double e, double &org, double &step)
{
    AxisFields &f = ctx->axes;
    const double span = e - a;
    step = 1.0;
    f.dateStep[i] = 0;
    f.dateTickMode[i] = 0;
    org = std::trunc(a + 0.5);
    if (span < 6) return;
    if (span < 11)
        step = 2.0;
    else if (span < 16)
        step = 3.0;
    else if (span < 36)
        step = 7.0;
    if (span < 36) return;
    int months_set = 1; // months: every month begins a label
    if (span < 160)
        f.dateStep[i] = 1;
    else if (span < 500)
        f.dateStep[i] = 2, months_set = 3;
    else if (span < 1000)
        f.dateStep[i] = 3, months_set = 6;
    else
        f.dateStep[i] = 4, months_set = 12;
    int day = 0, month = 0, year = 0;
    // The bound keeps the cast to int64 within range, and NaN fails it too. If the day cannot be
    // converted, org stays the rounded begin.
    if (!(std::fabs(org) < 1e12) ||
        !date_of_day(ctx->text, static_cast<std::int64_t>(org), day, month, year))
        return;
    // A begin inside a month moves on to the next month's first. For example, 15 March with a span
    // of 300 has a 3-month step and lands on 1 April, since (4 - 1) % 3 is 0.
    if (day != 1) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    while ((month - 1) % months_set != 0) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    const TextFields &t = ctx->text;
    org = static_cast<double>(days_from_civil(1, month, year) -
                              days_from_civil(t.baseDay, t.baseMonth, t.baseYear));
}

// Label step of a time axis in seconds.
double time_step(double span)
{
    // Thresholds go on the truncated span in seconds, then minutes. For example, 3000 s gives m =
    // 50, so 10 minutes, which returns 600 s.
    const double s = std::trunc(span);
    if (s <= 7) return 1;
    if (s <= 14) return 2;
    if (s <= 29) return 5;
    if (s <= 59) return 10;
    if (s <= 119) return 20;
    const double m = std::trunc(span / 60);
    double minutes = 0;
    if (m <= 7)
        minutes = 1;
    else if (m <= 14)
        minutes = 2;
    else if (m <= 29)
        minutes = 5;
    else if (m <= 59)
        minutes = 10;
    else if (m <= 119)
        minutes = 15;
    else if (m <= 239)
        minutes = 30;
    else {
        const double h = std::trunc(m / 60);
        int p = 0;
        // At most the decimal digits of a double's range.
        while (p < 400 && std::trunc(h / std::trunc(std::pow(10.0, p))) > 9) ++p;
        const double b = std::trunc(h / std::trunc(std::pow(10.0, p)));
        minutes = 60 * std::pow(10.0, p);
        if (b == 1)
            minutes /= 5;
        else if (b == 2 || b == 3)
            minutes /= 2.5;
        else if (b == 8 || b == 9)
            minutes *= 2;
    }
    if (minutes > 300) minutes *= 1.2000000476837158; // 10 hours become 12, 20 become 24
    return minutes * 60;
}

void scale_times(double a, double e, double &org, double &step)
{
    step = time_step(e - a);
    // The multiple test uses the rounded begin. For example, a = 125 with step 60 gives fmod 5, so
    // org = 2 * 60 + 60 = 180; a begin that is already a multiple keeps its unrounded value.
    const double k = std::round(a), t = std::round(step);
    if (t == 0 || std::fmod(k, t) == 0)
        org = a;
    else
        org = std::floor(k / t) * t + t;
}

// Linear and logarithmic axes (a and e are exponents on the latter).
void scale_numbers(GlobalRecord *ctx, int i, double a, double e, double &org, double &step)
{
    AxisFields &f = ctx->axes;
    const bool log_axis = f.scalingType[i] == 1;
    const int n = f.axisLength[i];
    // Labels read along the axis for X with horizontal labels, or for Y and Z with vertical ones.
    // These need 200 plot units per label rather than 100, or more if the first label is wider.
    const bool along = (i == 0) == (f.labelOrientation[i] == 0);
    int r = along ? 200 : 100;
    const double span = e - a;
    int p = 0;
    // p brings the leading digit q into [1, 10); each loop stops after 50 steps. For example, a
    // span of 37 gives p = 1, q = 3.7, b = 3 and step 10.
    for (int k = 0; k < 50 && span / std::pow(10.0, p) >= 10; ++k) ++p;
    for (int k = 0; k < 50 && span / std::pow(10.0, p) < 1; ++k) --p;
    // Spans beyond 10^50 (or beyond the doubles) keep a q too large for an
    // int: its leading digit counts as the largest int, which doubles the step.
    const double q = span / std::pow(10.0, p);
    const int b = truncate_to_int(q);
    step = std::pow(10.0, p);
    // d starts as -1 (integer labels) for p >= 0; otherwise it is the count of decimals of 10^p.
    int d = p < 0 ? -p : -1;
    const bool exp_type = exponent_labels(f.labelType[i]);
    if (along) {
        double first = a;
        if (!first_multiple(a, step, first)) first = a;
        f.labelDigits[i] = d;
        char text[81];
        LabelTextModes modes(ctx, i + 1, log_axis && f.logLabelStyle[i] == 1);
        glabxy(ctx, first, 0, log_axis ? 1 : 0, i + 1, text, sizeof text);
        // The first label is rendered with the unrefined step and decimals, and 1.25 times its
        // measured width raises the minimum label spacing r.
        const int w = truncate_to_int(1.25 * measure_text(ctx, text));
        r = std::max(r, w);
    }
    bool changed = false;
    if (b >= 5) {
        // For example, n = 1000 with b = 6 and r = 200 gives 166 units per label, under r, so the
        // step doubles.
        if (n / b < r || (b >= 7 && exp_type)) step *= 2;
    } else if (b == 1 && !log_axis) {
        // Room for twice the labels halves the step, and room for five times divides it by 5. The
        // exponent label types only halve it, once q exceeds 1.8.
        if (n / 2 >= r) {
            if (exp_type && q > 1.7999999523162842)
                step /= 2;
            else if (n / 5 >= r)
                step /= 5;
            else
                step /= 2;
            changed = true;
        }
    } else if (b == 1) {
        // On a log axis, a span of one to two powers of ten or more decades falls back to one
        // label per decade.
        if (step > 2.0) step = 1.0;
    } else if ((b == 2 || b == 3) && !log_axis) {
        if (n / (2 * b) >= r) {
            step /= 2;
            changed = true;
        }
    }
    if (changed) d = p < 0 ? d + 1 : p == 0 ? 1 : d;
    f.labelDigits[i] = d;
    // When the begin divided by the step leaves the int range, the whole range becomes a single
    // step with 3 decimals.
    if (!first_multiple(a, step, org)) {
        org = a;
        step = e - a;
        f.labelDigits[i] = 3;
        return;
    }
    if (!exp_type) return;
    double largest = 0;
    // The largest absolute label is found over at most 1000 labels. For example, labels up to 2500
    // are divided three times to reach 2.5, so d = 1 becomes 4; labels below 1 lower d, but the
    // result is kept at least 1.
    for (int k = 0; k < 1000 && org + k * step <= e; ++k)
        largest = std::max(largest, std::fabs(org + k * step));
    if (largest >= 10) {
        for (int k = 0; k < 400 && largest >= 10; ++k) {
            largest /= 10;
            if (d > 0) ++d;
        }
    } else if (largest > 0 && largest < 1) {
        for (int k = 0; k < 400 && largest < 1; ++k) {
            largest *= 10;
            --d;
        }
    }
    f.labelDigits[i] = std::max(d, 1);
}

} // namespace

// Axis numbers outside 1..3, or axes without setscl, leave all four outputs untouched. Otherwise a
// and e become exactly the data limits, in exponents on log axes, and the class-specific scaler
// supplies org and step.
void gscale(GlobalRecord *ctx, double &a, double &e, double &org, double &step, int axis)
{
    if (axis < 1 || axis > 3) return;
    AxisFields &f = ctx->axes;
    const int i = axis - 1;
    if (f.autoScale[i] == 0) return;
    double lo = f.autoMin[i], hi = f.autoMax[i];
    if (f.scalingType[i] == 1) {
        f.logLabelStyle[i] = 1;
        if (lo > 0) {
            lo = std::log10(lo);
        } else {
            // A non-positive log limit is replaced, with a warning, by 0.1 for the minimum and 1
            // for the maximum. The stored limits change too, and the exponents become -1 and 0.
            warnin(ctx, 23);
            lo = -1.0;
            f.autoMin[i] = kSingleTenth;
        }
        if (hi > 0) {
            hi = std::log10(hi);
        } else {
            warnin(ctx, 24);
            hi = 0.0;
            f.autoMax[i] = 1.0;
        }
    }
    a = lo;
    e = hi;
    // Dates take precedence over the scaling type; time labels apply only on linear axes.
    if (f.labelClass[i] == 3)
        scale_dates(ctx, i, lo, hi, org, step);
    else if (f.scalingType[i] != 1 && f.labelClass[i] == 1)
        scale_times(lo, hi, org, step);
    else
        scale_numbers(ctx, i, lo, hi, org, step);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void gaxpar(double v1, double v2, const char *option, const char *axis, double *a,
                       double *e, double *org, double *step, int *ndig)
{
    GlobalRecord *ctx = chkini("gaxpar");
    if (check_finite(ctx, v1) != 0 || check_finite(ctx, v2) != 0) return;
    // Result 1 is NOEX and 2 is EXTE; 0 leaves the outputs unset.
    const int extend = jqqind(ctx, "NOEX+EXTE", 2, option);
    if (extend == 0) return;
    const char letter = axis != nullptr ? axis[0] : '\0';
    const int i = letter == 'X' || letter == 'x'   ? 0
                  : letter == 'Y' || letter == 'y' ? 1
                  : letter == 'Z' || letter == 'z' ? 2
                                                   : -1;
    if (i < 0) {
        warnc1(ctx, 2, axis != nullptr ? axis : "");
        return;
    }
    // An empty range is widened by 1 on each side, with warning 25.
    if (std::fabs(v2 - v1) < 1e-35) {
        warnin(ctx, 25);
        v1 -= 1.0;
        v2 += 1.0;
    }
    AxisFields &f = ctx->axes;
    // gscale writes these fields; they are restored after the digits are read, so gaxpar leaves
    // the axis settings as they were.
    const int saved_auto = f.autoScale[i], saved_digits = f.labelDigits[i];
    const int saved_date_step = f.dateStep[i], saved_tick_mode = f.dateTickMode[i];
    const int saved_log_style = f.logLabelStyle[i];
    const double saved_min = f.autoMin[i], saved_max = f.autoMax[i];
    double lo = std::min(v1, v2), hi = std::max(v1, v2);
    const bool log_axis = f.scalingType[i] == 1;
    f.autoScale[i] = 1;
    // gscale takes log10 of the limits on log axes, so v1 and v2 are exponents there.
    f.autoMin[i] = log_axis ? std::pow(10.0, lo) : lo;
    f.autoMax[i] = log_axis ? std::pow(10.0, hi) : hi;
    double first = lo, width = 1.0;
    gscale(ctx, lo, hi, first, width, i + 1);
    const double eps = ctx->kernel.epsilon;
    // With EXTE, a first label above lo becomes the new begin one step lower, and the end advances
    // in steps to the first label at or beyond hi. For example, first 1 with step 1 turns 0.3..9.7
    // into 0..10.
    if (extend == 2 && width > 0) {
        if (first > lo + eps) {
            first -= width;
            lo = first;
        }
        double end = first;
        for (int k = 0; k < 100 && end < hi; ++k) end += width;
        hi = end;
    }
    const int digits = f.labelDigits[i];
    f.autoScale[i] = saved_auto;
    f.labelDigits[i] = saved_digits;
    f.dateStep[i] = saved_date_step;
    f.dateTickMode[i] = saved_tick_mode;
    f.logLabelStyle[i] = saved_log_style;
    f.autoMin[i] = saved_min;
    f.autoMax[i] = saved_max;
    // For descending input, first moves to the last label not beyond hi, and the range and step
    // are returned reversed. For example, 0..10 with step 2 gives begin 10, end 0, first 10 and
    // step -2.
    if (v1 > v2) {
        for (int k = 0; k < 100 && first + width <= hi + eps; ++k) first += width;
        std::swap(lo, hi);
        width = -width;
    }
    if (a != nullptr) *a = lo;
    if (e != nullptr) *e = hi;
    if (org != nullptr) *org = first;
    if (step != nullptr) *step = width;
    if (ndig != nullptr) *ndig = digits;
}

} // extern "C"
