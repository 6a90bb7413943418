// Keyword options, integer ranges, dates and monotonic arrays: the checks
// with which public routines refuse bad arguments before changing anything.
//
// A keyword list holds items of exactly four characters joined by one
// separator, item k at characters 5(k - 1) .. 5(k - 1) + 3; words are
// compared by their first four letters, upper-cased and padded with blanks.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/global_record.h"

namespace kavrix {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_leap_year(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

int jqqind(GlobalRecord *ctx, const char *list, int n, const char *word)
{
    const char *given = word != nullptr ? word : "";
    char key[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; i < 4 && given[i] != '\0'; ++i) key[i] = upper(given[i]);

    const std::size_t list_length = std::strlen(list);
    for (int k = 1; k <= n; ++k) {
        const std::size_t start = static_cast<std::size_t>(5 * (k - 1));
        if (start >= list_length) break;
        bool equal = true;
        for (std::size_t i = 0; i < 4; ++i) {
            const char item = start + i < list_length ? upper(list[start + i]) : ' ';
            if (item != key[i]) {
                equal = false;
                break;
            }
        }
        if (equal) return k;
    }
    warnc1(ctx, 2, given);
    return 0;
}

int jqqval(GlobalRecord *ctx, int v, int min, int max)
{
    if (v >= min && (max < min || v <= max)) return 0;
    warni1(ctx, 2, v);
    return 1;
}

int check_window(GlobalRecord *ctx, int nx, int ny, int nw, int nh)
{
    if (nx < 0 || ny < 0) return jqqval(ctx, std::min(nx, ny), 0, -1);
    if (nw <= 0 || nh <= 0) return jqqval(ctx, std::min(nw, nh), 1, -1);
    return 0;
}

int jqqdat(GlobalRecord *ctx, int day, int month, int year)
{
    bool invalid = false;
    int value = 0;
    if (day < 1 || day > 31) {
        invalid = true;
        value = day;
    } else if (month < 1 || month > 12) {
        invalid = true;
        value = month;
    } else if (year < 1000) {
        invalid = true;
        value = year;
    }
    if (month == 2 && (day > 29 || (day == 29 && !is_leap_year(year)))) {
        invalid = true;
        value = day;
    }
    if (!invalid) return 0;
    warni1(ctx, 2, value);
    return 1;
}

int jqqcmo(GlobalRecord *ctx, const double *values, int n)
{
    if (n <= 1) return 0;
    const bool ascending = values[n - 1] > values[0];
    for (int i = 0; i + 1 < n; ++i) {
        const bool ordered = ascending ? values[i] < values[i + 1] : values[i] > values[i + 1];
        if (!ordered) {
            qqerror(ctx, 124, "Arrays must be monoton");
            return 1;
        }
    }
    return 0;
}

int check_finite(GlobalRecord *ctx, double value)
{
    if (std::isfinite(value)) return 0;
    warnc1(ctx, 2, std::isnan(value) ? "NaN" : (value > 0 ? "Inf" : "-Inf"));
    return 1;
}

} // namespace kavrix
