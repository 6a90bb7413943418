// Number texts: the five number formats and the number mode of the number
// routines, the exponent notation shared with the axis labels, the small
// public conversions fcha, flen, intcha and intlen, and the setters numfmt,
// numode, digits and labdig.
//
// Texts are built in std::string, so grouping many decimals or a long
// exponent never runs out of room; the drawing side cuts what it cannot hold.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/number_text.h"

namespace kavrix {

namespace {

// qqfcha writes at most 1 + 100 integer digits + 1 + 99 decimals.
constexpr int kRealTextSize = 256;
constexpr int kMaxDecimals = 99;
// A double's exact decimal expansion: a sign, 309 integer digits, the point
// and the decimals.
constexpr int kExactTextSize = 1 + 309 + 1 + kMaxDecimals + 1;

// The real x with ndig decimals as the number routines write it. qqfcha
// keeps only the 100 least significant digits of its rounded value, which
// would turn a value of 1e100 or more (after scaling by the decimals) into a
// wrong number; such values are written from their exact decimal expansion
// instead. Below that both agree, and qqfcha rounds halves away from zero.
std::string format_real(double x, int ndig)
{
    const int decimals = std::min(ndig, kMaxDecimals);
    const double scaled = std::fabs(x) * std::pow(10.0, std::max(decimals, 0));
    if (!std::isfinite(x) || scaled < 1e100) {
        char buf[kRealTextSize];
        qqfcha(x, ndig, buf, sizeof buf, 0);
        return buf;
    }
    char buf[kExactTextSize];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, std::max(decimals, 0));
    std::string text(buf, result.ec == std::errc() ? result.ptr : buf);
    if (decimals == 0) text += '.';
    return text;
}

std::string non_finite_text(double x) { return std::isnan(x) ? "NaN" : (x > 0 ? "Inf" : "-Inf"); }

// Groups of three from the right (integer part) or the left (fraction).
std::string group_from_right(const std::string &digits, char group)
{
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += group;
        out += digits[i];
    }
    return out;
}

std::string group_from_left(const std::string &digits, char group)
{
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && i % 3 == 0) out += group;
        out += digits[i];
    }
    return out;
}

// The integer text of an exponent.
std::string integer_text(int n)
{
    char buf[16];
    qqicha(n, buf, sizeof buf, 0, 0);
    return buf;
}

// True when the mantissa text rounded up to ten: its integer part is "10".
bool rounded_to_ten(const std::string &text)
{
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t point = text.find('.');
    const std::string integer = text.substr(start, point == std::string::npos ? std::string::npos
                                                                              : point - start);
    return integer == "10";
}

} // namespace

std::string gnustr(const std::string &number, NumberMode mode)
{
    std::string text = number;
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text[point] = mode.decimal;
    const bool negative = !text.empty() && text[0] == '-';
    if (mode.group != '0') {
        // The minus sign stays in front and is never grouped with the digits.
        const std::size_t start = negative ? 1 : 0;
        const std::size_t end = point == std::string::npos ? text.size() : point;
        std::string grouped = text.substr(0, start);
        grouped += group_from_right(text.substr(start, end - start), mode.group);
        if (point != std::string::npos) {
            grouped += mode.decimal;
            grouped += group_from_left(text.substr(point + 1), mode.group);
        }
        text = grouped;
    }
    if (mode.sign != '0' && !negative) text.insert(text.begin(), mode.sign);
    return text;
}

std::string format_power_of_ten(double x, int ndig, int form, char exponentChar, char resetChar)
{
    if (!std::isfinite(x)) return non_finite_text(x);
    int power = 0;
    double mantissa = x;
    if (x != 0.0) {
        // Long double keeps 10^power finite for every exponent of a double.
        power = static_cast<int>(std::floor(std::log10(std::fabs(x))));
        long double m = static_cast<long double>(x) / std::pow(10.0L, power);
        if (std::fabs(m) >= 10.0L) {
            m /= 10.0L;
            ++power;
        } else if (std::fabs(m) < 1.0L) {
            m *= 10.0L;
            --power;
        }
        mantissa = static_cast<double>(m);
    }
    std::string text = format_real(mantissa, ndig);
    if (rounded_to_ten(text)) {
        ++power;
        text = format_real(mantissa / 10.0, ndig);
    }
    const std::string exponent = integer_text(power);
    switch (form) {
    case 2: return text + "E" + exponent;
    case 4: return text + "{D}10" + exponentChar + exponent + resetChar;
    default: return text + "*10" + exponentChar + exponent + resetChar;
    }
}

std::string format_number_text(double x, int ndig, int format, NumberMode mode,
                               char exponentChar, char resetChar)
{
    if (!std::isfinite(x)) return non_finite_text(x);
    if (format == kFormatFloat) return gnustr(format_real(x, ndig), mode);
    if (format == kFormatLog)
        return std::string("10") + exponentChar + gnustr(format_real(x, ndig), mode) + resetChar;

    const int form = format == kFormatFexp ? 2 : format == kFormatXexp ? 4 : 1;
    const std::string text = format_power_of_ten(x, ndig, form, exponentChar, resetChar);
    // The mantissa ends where the exponent notation begins; only the mantissa
    // gets the number mode.
    const char cut = format == kFormatFexp ? 'E' : format == kFormatXexp ? '{' : '*';
    const std::size_t at = text.find(cut);
    const std::string mantissa = text.substr(0, at);
    const std::string exponentPart = at == std::string::npos ? "" : text.substr(at);
    // The reset character first returns an exponent that the mantissa may
    // have opened to the base line.
    const std::string reset = format == kFormatFexp ? "" : std::string(1, resetChar);
    return gnustr(mantissa, mode) + reset + exponentPart;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

// fcha writes into a buffer of 81 characters, the NUL included; flen gives
// the length of the whole text, so a caller can tell a cut one.
KAVRIX_API int fcha(double x, int ndig, char *str)
{
    if (str == nullptr) return 0;
    return qqscpy(str, format_real(x, ndig).c_str(), 80);
}

KAVRIX_API int flen(double x, int ndig)
{
    return static_cast<int>(format_real(x, ndig).size());
}

KAVRIX_API int intcha(int n, char *str)
{
    if (str == nullptr) return 0;
    return qqicha(n, str, 12, 0, 0);
}

KAVRIX_API int intlen(int n)
{
    char buf[16];
    return qqicha(n, buf, sizeof buf, 0, 0);
}

KAVRIX_API void numfmt(const char *opt)
{
    GlobalRecord *ctx = chkini("numfmt");
    const int which = jqqind(ctx, "FLOA+EXP +FEXP+LOG +XEXP", 5, opt);
    if (which != 0) ctx->text.numberFormat = which - 1;
}

KAVRIX_API void numode(const char *cdec, const char *cgrp, const char *cpos, const char *cfix)
{
    GlobalRecord *ctx = jqqlev(1, 3, "numode");
    if (ctx == nullptr) return;
    TextFields &t = ctx->text;
    if (const int k = jqqind(ctx, "POIN+COMM", 2, cdec)) t.numDecimalChar = ".,"[k - 1];
    if (const int k = jqqind(ctx, "NONE+SPAC+POIN+COMM", 4, cgrp)) t.numGroupChar = "0 .,"[k - 1];
    if (const int k = jqqind(ctx, "NONE+SPAC+PLUS", 3, cpos)) t.numSignChar = "0 +"[k - 1];
    if (const int k = jqqind(ctx, "NOEQ+EQUA", 2, cfix)) t.numEqualDigits = "01"[k - 1];
}

} // extern "C"

namespace {

void set_digits(const char *name, int ndig, const char *opt)
{
    GlobalRecord *ctx = chkini(name);
    if (jqqval(ctx, ndig, -2, 100) != 0) return;
    const char *given = opt != nullptr ? opt : "";
    char key[4] = {' ', ' ', ' ', '\0'};
    for (int i = 0; i < 3 && given[i] != '\0'; ++i)
        key[i] = (given[i] >= 'a' && given[i] <= 'z') ? static_cast<char>(given[i] - 32) : given[i];
    TextFields &t = ctx->text;
    if (std::strcmp(key, "BAR") == 0) {
        t.barDigits = ndig;
    } else if (std::strcmp(key, "CON") == 0) {
        t.contourLabelDigits = ndig;
    } else if (std::strcmp(key, "PIE") == 0) {
        t.pieDigitsPercent = ndig;
        t.pieDigitsData = ndig;
    } else if (std::strcmp(key, "DAT") == 0) {
        t.pieDigitsData = ndig;
    } else if (std::strcmp(key, "PER") == 0) {
        t.pieDigitsPercent = ndig;
    } else {
        for (int axis = 0; axis < 3; ++axis) {
            if (std::strchr(key, "XYZ"[axis]) == nullptr) continue;
            if (ndig == -2) {
                ctx->axes.autoDigits[axis] = 1;
            } else {
                ctx->axes.labelDigits[axis] = ndig;
                ctx->axes.autoDigits[axis] = 0;
            }
        }
    }
}

} // namespace

extern "C" {

KAVRIX_API void digits(int ndig, const char *opt) { set_digits("digits", ndig, opt); }
KAVRIX_API void labdig(int ndig, const char *opt) { set_digits("labdig", ndig, opt); }

} // extern "C"
