// The calendar of date axes and labels: the base date (basdat), day counts
// from it (incdat), weekdays (nwkday), and the public conversions between
// UTF-8 strings and code points (utfint, intutf).
//
// Dates are proleptic Gregorian, also before 1582. Day counts are made in
// 64 bits from a closed formula, so a far year costs no loop and no overflow.

#include <cstdint>
#include <limits>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/code_sets.h"

namespace kavrix {

namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days from 1 March of year 0 to the date (the algorithm of days from civil:
// years start in March so that the leap day ends a year).
std::int64_t day_number(int day, int month, int year)
{
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = y / 400; // years are at least 1000, never negative
    const std::int64_t yoe = y - era * 400;
    const std::int64_t m = month > 2 ? month - 3 : month + 9;
    const std::int64_t doy = (153 * m + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

int day_of_year(int day, int month, int year)
{
    int n = day;
    for (int m = 1; m < month; ++m) n += jqqmon(m, year);
    return n;
}

} // namespace

int jqqyea(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }

int jqqmon(int month, int year)
{
    if (month < 1 || month > 12) return 0;
    return month == 2 ? 28 + jqqyea(year) : kMonthDays[month - 1];
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void basdat(int day, int month, int year)
{
    GlobalRecord *ctx = jqqlev(0, 3, "basdat");
    if (ctx == nullptr || jqqdat(ctx, day, month, year) != 0) return;
    TextFields &t = ctx->text;
    t.baseDay = day;
    t.baseMonth = month;
    t.baseYear = year;
    t.baseDayOfYear = day_of_year(day, month, year);
    t.baseDateSet = 1;
}

KAVRIX_API int incdat(int day, int month, int year)
{
    GlobalRecord *ctx = jqqlev(0, 3, "incdat");
    if (ctx == nullptr || jqqdat(ctx, day, month, year) != 0) return 0;
    const TextFields &t = ctx->text;
    if (t.baseDateSet != 1) {
        qqerror(ctx, 105, "No base date is defined with basdat");
        return 0;
    }
    const std::int64_t days =
        day_number(day, month, year) - day_number(t.baseDay, t.baseMonth, t.baseYear);
    if (days > std::numeric_limits<int>::max() || days < -std::numeric_limits<int>::max()) {
        // Years far apart give more days than an int holds.
        warni1(ctx, 2, year);
        return 0;
    }
    return static_cast<int>(days);
}

KAVRIX_API int nwkday(int day, int month, int year)
{
    GlobalRecord *ctx = jqqlev(0, 3, "nwkday");
    if (ctx == nullptr || jqqdat(ctx, day, month, year) != 0) return 0;
    // 5 July 1999 was a Monday.
    const std::int64_t days = day_number(day, month, year) - day_number(5, 7, 1999);
    const std::int64_t weekday = ((days % 7) + 7) % 7;
    return static_cast<int>(weekday) + 1;
}

KAVRIX_API int utfint(const char *text, int *codes, int n)
{
    GlobalRecord *ctx = jqqlev(0, 3, "utfint");
    if (ctx == nullptr) return -1;
    if (text == nullptr || (codes == nullptr && n > 0)) {
        warni1(ctx, 2, n);
        return -1;
    }
    return jqqutf(ctx, text, codes, n < 0 ? 0 : n, kCodeSetUtf8);
}

KAVRIX_API int intutf(const int *codes, int n, char *text, int nbytes)
{
    GlobalRecord *ctx = jqqlev(0, 3, "intutf");
    if (ctx == nullptr) return -1;
    if (text == nullptr || (codes == nullptr && n > 0) || n < 0) {
        warni1(ctx, 2, n);
        return -1;
    }
    return jqqutf2(ctx, codes, n, text, nbytes, kCodeSetUtf8);
}

} // extern "C"
