// The calendar of date axes: day numbers counted from the base date turned
// into dates and back, and the steps of months, quarters and years by
// which date labels and ticks are placed. Every walk over months is
// bounded, so that huge day numbers or steps cannot keep it running.

#include <algorithm>
#include <cmath>

#include "axes/axis_internal.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Months per calendar step of kinds 1..7.
constexpr int kMonthsPerStep[8] = {1, 1, 3, 6, 12, 2, 24, 48};

// The longest walk over months: more steps than any axis may label.
constexpr std::int64_t kMaxMonths = 48 * static_cast<std::int64_t>(kMaxAxisLabels);

// The day of a day number: fractions within 0.1 of the next day count for it.
std::int64_t day_under(double x)
{
    const double d = std::trunc(x < 0 ? x - 0.1 : x + 0.1);
    if (!(std::fabs(d) < 1e12)) return 0;
    return static_cast<std::int64_t>(d);
}

int months_per_step(int kind)
{
    return kind >= 1 && kind <= 7 ? kMonthsPerStep[kind] : 1;
}

} // namespace

// Days from 1 March of the year 0 (proleptic Gregorian; years begin in
// March so that the leap day ends a year). A closed formula: no loop.
std::int64_t days_from_civil(std::int64_t day, std::int64_t month, std::int64_t year)
{
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t m = month > 2 ? month - 3 : month + 9;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + (153 * m + 2) / 5 + day - 1;
}

// Day, month and year of a day number counted from the base date.
bool date_of_day(const TextFields &t, std::int64_t n, int &day, int &month, int &year)
{
    if (t.baseDateSet != 1) return false;
    const std::int64_t z = days_from_civil(t.baseDay, t.baseMonth, t.baseYear) + n;
    if (z < 0) return false; // before the year 0
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t y = yoe + era * 400 + (month <= 2 ? 1 : 0);
    if (y > 999999) return false;
    year = static_cast<int>(y);
    return true;
}

int jqqnlb(const GlobalRecord *ctx, double x0, double x1, int kind)
{
    const double limit = x1 < x0 ? 2.0 * x0 - x1 : x1;
    int day = 0, month = 0, year = 0;
    if (!std::isfinite(limit) || !date_of_day(ctx->text, day_under(x0), day, month, year)) return 0;
    double sum = 0.0;
    std::int64_t count = 0;
    while (count < kMaxMonths) {
        sum += jqqmon(month, year);
        if (x0 + sum > limit) break;
        ++count;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return static_cast<int>(count / (kind == 1 ? 1 : months_per_step(kind)));
}

double qqxlab(const GlobalRecord *ctx, double x0, double x1, int i, int kind)
{
    const int m = months_per_step(kind);
    int day = 0, month = 0, year = 0;
    if (i <= 0 || !date_of_day(ctx->text, day_under(x0), day, month, year)) return x0;
    const std::int64_t months =
        std::min<std::int64_t>(static_cast<std::int64_t>(i) * m, kMaxMonths);
    double sum = 0.0;
    if (x0 <= x1) {
        for (std::int64_t k = 0; k < months; ++k) {
            sum += jqqmon(month, year);
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        return x0 + sum;
    }
    for (std::int64_t k = 0; k < months; ++k) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        sum += jqqmon(month, year);
    }
    return x0 - sum;
}

double calendar_period(int kind)
{
    return kind == 4 ? 365.0 : kind == 6 ? 730.0 : kind == 7 ? 1461.0 : 30.0;
}

void endpar(int n, int ends, int &first, int &last, int &inc)
{
    first = 0;
    last = n;
    inc = 1;
    switch (ends) {
    case 1:
        first = 1;
        break;
    case 2:
        last = n - 1;
        break;
    case 3:
        first = 1;
        last = n - 1;
        break;
    case 4:
        inc = n > 0 ? n : 1;
        break;
    case 5:
        last = 0;
        break;
    case 6:
        first = n;
        break;
    default:
        break;
    }
}

} // namespace kavrix
