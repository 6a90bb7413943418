// The texts of axis labels: plain numbers, mantissa and power of ten in
// three notations, powers of ten of logarithmic axes, clock times,
// geographic degrees, calendar dates in three languages and user labels.
// Exponents are written with the text engine's control characters, which
// the axis routines switch on while they draw.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "axes/axis_internal.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// The numbers follow the order of the keyword list in labels(), so a stored labelType compares
// directly with these names.
enum LabelType {
    kNone = 0,
    kFloat = 1,
    kExp = 2,
    kLog = 3,
    kCentredLog = 4,
    kExponentOnly = 5,
    kMap = 6,
    kSignedMap = 7,
    kLowerMap = 8,
    kTime = 9,
    kHour = 10,
    kSeconds = 11,
    kUserLabels = 12,
    kFexp = 13,
    kDate = 14,
    kMapNoSign = 15,
    kXexp = 16,
};

// Rows are English, German and Spanish, in the order of the ENGL, GERM and SPAN keywords of
// labmod, which index them through dateLanguage.
const char *const kMonths[3][12] = {
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"Januar", "Februar", "M!arz", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
     "November", "Dezember"},
    {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
     "Octubre", "Noviembre", "Diciembre"},
};

const char *const kWeekdays[3][7] = {
    {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
    {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Sonnabend", "Sonntag"},
    {"Lunes", "Martes", "Mi!ercoles", "Jueves", "Viernes", "S!abado", "Domingo"},
};

std::string real_text(double x, int ndig)
{
    char buf[128];
    // qqfcha writes x with ndig digits into the 128-byte buffer, and the result is copied into a
    // string.
    qqfcha(x, ndig, buf, sizeof buf, 0);
    return buf;
}

std::string integer_text(int i, int width, bool zeros)
{
    char buf[24];
    qqicha(i, buf, sizeof buf, width, zeros ? 1 : 0);
    return buf;
}

// Only ASCII letters change. Characters such as '!' in the German and Spanish names stay as they
// are.
std::string upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Clock time of v seconds. Times repeat every day, so the value is first
// reduced to one day: no loop runs on huge or negative values. NaN and
// infinite values have no time of day and get an empty label.
std::string time_label(const AxisFields &a, int type, double v)
{
    if (!std::isfinite(v)) return {};
    // Rounds to whole seconds, half away from zero. fmod keeps the sign of a negative value, so
    // one added day brings it into 0..86399.
    double s = v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
    s = std::fmod(s, 86400.0);
    if (s < 0) s += 86400.0;
    int hh = static_cast<int>(s / 3600.0);
    const double r = s - 3600.0 * hh;
    // With HOUR or TIME, the minutes are rounded and may reach 60. For example, 3599 s gives 0 h
    // and 59.98 min, rounded to 60, which becomes 1 h and 0 min. Seconds labels truncate instead,
    // so their seconds stay 0..59.
    int mm = type == kSeconds ? static_cast<int>(r / 60.0) : nintqq(r / 60.0);
    if (mm == 60) {
        mm = 0;
        ++hh;
    }
    // A carried hour can reach 24, as with 86399 s, which wraps to 0.
    hh %= 24;
    const bool colon = a.timeColon == 1;
    // HOUR labels show only the nearest hour, wrapped to 0..23. For example, 5500 s (1.53 h) gives
    // 2.
    if (type == kHour) return integer_text(nintqq(s / 3600.0) % 24, 0, false);
    std::string text = integer_text(hh, 2, true) + (colon ? ":" : "") + integer_text(mm, 2, true);
    if (type == kSeconds) {
        const int ss = static_cast<int>(r - 60.0 * mm);
        text += (colon ? ":" : "") + integer_text(ss, 2, true);
    }
    return text;
}

std::string degree_label(const GlobalRecord *ctx, int type, int i, double v)
{
    const AxisFields &a = ctx->axes;
    const char expo = ctx->text.controlChars[0], reset = ctx->text.controlChars[2];
    // Longitudes (axis 0) are shifted once by 360 into about -180..180. Latitudes are mirrored at
    // the poles, so 100 gives 80 and -100 gives -80. The 0.001 margin keeps exact limits such as
    // 180 unchanged. Signed map labels skip this.
    if (type != kSignedMap) {
        if (i == 0) {
            if (v > 180.001)
                v -= 360.0;
            else if (v < -180.001)
                v += 360.0;
        } else {
            if (v > 90.001)
                v = 180.0 - v;
            else if (v < -90.001)
                v = -180.0 - v;
        }
    }
    std::string text = real_text(type == kSignedMap ? v : std::fabs(v), a.labelDigits[i]);
    // The raised "o" between the exponent and reset control characters serves as the degree mark.
    // MAPN omits it.
    if (type != kMapNoSign) text += std::string(1, expo) + "o" + std::string(1, reset);
    const char *letters = i == 0 ? "EW" : "NS";
    if (type == kLowerMap) letters = i == 0 ? "ew" : "ns";
    if (type == kSignedMap) letters = "  ";
    // Values within 0.001 of zero get no letter. For example, longitude 200 becomes -160 and is
    // written as 160, a raised o, and " W". Signed labels append only a blank.
    if (v > 0.001)
        text += std::string(" ") + letters[0];
    else if (v < -0.001)
        text += std::string(" ") + letters[1];
    return text;
}

// Weekday 1 Monday .. 7 Sunday; 1 March of the year 0 was a Wednesday.
int weekday_of(int day, int month, int year)
{
    // Day 0 gives (0 + 2) % 7 + 1 = 3, Wednesday. Each further day advances the result by one.
    return static_cast<int>((days_from_civil(day, month, year) + 2) % 7) + 1;
}

void qqlbd2(const std::string parts[3], int separator, char *out, int size)
{
    std::string text;
    for (int i = 0; i < 3; ++i) {
        // Empty parts (form NONE) are skipped, so no separator doubles. For example, day 3, month
        // 5, year NONE, order DMY and separator '.' give "3.5". The result is cut to size-1
        // characters.
        if (parts[i].empty()) continue;
        if (!text.empty()) text += static_cast<char>(separator);
        text += parts[i];
    }
    qqscpy(out, text.c_str(), size - 1);
}

void qqlbdt(const GlobalRecord *ctx, int day, int month, int year, int axis, char *out, int size)
{
    const AxisFields &a = ctx->axes;
    const int i = axis - 1;
    // An out-of-range language falls back to English, and an out-of-range order to DMY. Unknown
    // day, month or year forms leave that part empty.
    const int lang = a.dateLanguage[i] >= 0 && a.dateLanguage[i] <= 2 ? a.dateLanguage[i] : 0;
    const bool caps = a.dateCase[i] == 1;
    std::string d, m, y;
    switch (a.dateDayForm[i]) {
    case 1:
        d = integer_text(day, 0, false);
        break; // SHOR
    case 4:
        d = integer_text(day, 2, true);
        break; // LONG
    case 0:    // NAME
    case 3: {  // FULL
        const int w = weekday_of(day, month, year);
        d = kWeekdays[lang][w - 1];
        if (a.dateDayForm[i] == 0)
            d = lang == 1 ? (w == 6 ? "Sa" : d.substr(0, 2)) : d.substr(0, 3);
        if (caps) d = upper(d);
        break;
    }
    default:
        break;
    }
    switch (a.dateMonthForm[i]) {
    case 1:
        m = integer_text(month, 0, false);
        break;
    case 4:
        m = integer_text(month, 2, true);
        break;
    case 0:
    case 3:
        m = kMonths[lang][month - 1];
        // German March keeps four characters, so "M!arz" gives "M!ar". TINY takes the first letter
        // of the Spanish names for Spanish, and of the English names otherwise.
        if (a.dateMonthForm[i] == 0) m = m.substr(0, lang == 1 && month == 3 ? 4 : 3);
        if (caps) m = upper(m);
        break;
    case 5:
        m = std::string(1, kMonths[lang == 2 ? 2 : 0][month - 1][0]);
        break;
    default:
        break;
    }
    // FULL keeps at most four characters of the year's text. SHOR prints year % 100 as two digits,
    // so 1987 gives "87".
    if (a.dateYearForm[i] == 0)
        y = integer_text(year, 0, false).substr(0, 4);
    else if (a.dateYearForm[i] == 1)
        y = integer_text(year % 100, 2, true);
    // The order of day, month and year: DMY DYM MDY MYD YDM YMD.
    static const char *const kOrders[6] = {"DMY", "DYM", "MDY", "MYD", "YDM", "YMD"};
    const char *order = kOrders[a.dateOrder[i] >= 0 && a.dateOrder[i] < 6 ? a.dateOrder[i] : 0];
    std::string parts[3];
    for (int p = 0; p < 3; ++p) parts[p] = order[p] == 'D' ? d : order[p] == 'M' ? m : y;
    qqlbd2(parts, a.dateSeparator[i], out, size);
}

} // namespace

// Counts the decimals x needs. r is the truncated decimal exponent, and d is x scaled by it. For
// example, 0.05 gives r = -1 and d = 0.5, and 10*d = 5 is whole at j = 1, so the result is 2. 250
// gives r = 2 and j = 1, so the result is -1. Infinite and NaN values also give -1. The tolerance
// grows from 1e-5 to 1e-1 with j.
int jqqdig(double x)
{
    static const double tolerance[5] = {9.999999747378752e-06, 9.999999747378752e-05,
                                        0.0010000000474974513, 0.009999999776482582,
                                        0.10000000149011612};
    double c = std::fabs(x);
    if (!std::isfinite(c)) return -1;
    const int r = c > 0 ? static_cast<int>(std::trunc(std::log10(c))) : 0;
    const double d = r < 0 ? c * std::pow(10.0, -r) : c / std::pow(10.0, r);
    int j = 0;
    for (; j < 5; ++j) {
        const double scaled = std::pow(10.0, j) * d;
        if (std::fabs(scaled - std::trunc(scaled + 0.5)) < tolerance[j]) break;
    }
    return j - r > 0 ? j - r : -1;
}

void glabxy(GlobalRecord *ctx, double v, int k, int scaling, int axis, char *out, int size)
{
    if (out == nullptr || size <= 0) return;
    out[0] = '\0';
    const AxisFields &a = ctx->axes;
    // An axis outside 1..3 is drawn with the settings of axis 1.
    const int i = axis >= 1 && axis <= 3 ? axis - 1 : 0;
    const int type = a.labelType[i];
    const char expo = ctx->text.controlChars[0], reset = ctx->text.controlChars[2];
    const bool log_axis = scaling == 1;
    std::string text;
    if (type == kUserLabels) {
        const int count = std::abs(a.userLabelCount[i]);
        // k is the 0-based label index. Indices past the stored count or the 100 slots give an
        // empty label.
        if (k >= 0 && k < count && k < 100) text = a.userLabels[i][k];
    } else if (type == kDate) {
        int day = 0, month = 0, year = 0;
        // Day numbers beyond a million years have no date to print.
        if (std::fabs(v) < 3.0e8 && date_of_day(ctx->text, nintqq(v), day, month, year)) {
            qqlbdt(ctx, day, month, year, axis, out, size);
            return;
        }
    } else if (type == kExp || type == kXexp || type == kFexp) {
        // On a logarithmic axis, v is the exponent, so 10^v is formatted. The form code passed
        // differs for EXP, XEXP and FEXP.
        const int form = type == kExp ? 1 : type == kXexp ? 4 : 2;
        text = format_power_of_ten(log_axis ? std::pow(10.0, v) : v, a.labelDigits[i], form, expo,
                                   reset);
    } else if (log_axis && a.logLabelStyle[i] == 1) {
        // For example, v = 3 on a log axis becomes "10", the exponent control character, "3" and
        // the reset character.
        text = std::string("10") + expo + real_text(v, a.labelDigits[i]) + reset;
    } else if (a.labelClass[i] == 1) {
        text = time_label(a, type, log_axis ? std::pow(10.0, v) : v);
    } else if (a.labelClass[i] == 2) {
        text = degree_label(ctx, type, i, log_axis ? std::pow(10.0, v) : v);
    } else {
        double x = v;
        if (log_axis && a.logLabelStyle[i] == 2) x = std::pow(10.0, v);
        text = real_text(x, a.labelDigits[i]);
    }
    qqscpy(out, text.c_str(), size - 1);
}

} // namespace kavrix
