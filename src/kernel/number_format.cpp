// Integer and real formatting: the one number formatter of messages, the
// protocol, file names and the text formats. It never depends on the locale.
//
// Reals are rounded half away from zero to ndec decimals and written without
// exponent; ndec 0 ends the number with a point, a negative ndec writes no
// point at all. Non-finite values are written as "NaN", "Inf" or "-Inf".

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kMaxIntegerDigits = 12;
constexpr int kMaxRealDigits = 100;
constexpr int kMaxDecimals = 99;

// Appends characters while the buffer keeps room for its terminating NUL.
class BoundedWriter {
public:
    BoundedWriter(char *buf, int nmax) : buf_(buf), limit_(nmax > 0 ? nmax - 1 : 0) {}
    void put(char c)
    {
        if (length_ < limit_) buf_[length_++] = c;
    }
    void put(const char *text)
    {
        for (; *text != '\0'; ++text) put(*text);
    }
    void fill(char c, int count)
    {
        for (int i = 0; i < count; ++i) put(c);
    }
    int finish()
    {
        if (buf_ != nullptr && limit_ >= 0) buf_[length_] = '\0';
        return length_;
    }
    int limit() const { return limit_; }
    int length() const { return length_; }
    const char *text() const { return buf_; }

private:
    char *buf_;
    int limit_;
    int length_ = 0;
};

int write_non_finite(double x, char *buf, int nmax, int width)
{
    BoundedWriter out(buf, nmax);
    const char *text = std::isnan(x) ? "NaN" : (x > 0 ? "Inf" : "-Inf");
    const int length = static_cast<int>(std::strlen(text));
    if (width > length) out.fill(' ', width - length);
    out.put(text);
    return out.finish();
}

// "-" followed only by zeros and points, such as -0.00.
bool is_negative_zero(const char *text, int length)
{
    if (length < 2 || text[0] != '-') return false;
    for (int i = 1; i < length; ++i)
        if (text[i] != '0' && text[i] != '.') return false;
    return true;
}

} // namespace

int qqicha(int i, char *buf, int nmax, int width, int zero)
{
    if (buf == nullptr || nmax <= 0) return 0;
    BoundedWriter out(buf, nmax);
    const bool negative = i < 0;
    // The magnitude in 64 bits, so the smallest integer has one too.
    std::int64_t magnitude = negative ? -static_cast<std::int64_t>(i) : i;
    char digits[kMaxIntegerDigits];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 && count < kMaxIntegerDigits);

    const char filler = zero == 1 ? '0' : ' ';
    const int fill = width > 0 ? std::min(width, out.limit()) - count - (negative ? 1 : 0) : 0;
    if (negative && zero == 1) {
        out.put('-');
        out.fill(filler, fill);
    } else {
        out.fill(filler, fill);
        if (negative) out.put('-');
    }
    while (count > 0) out.put(digits[--count]);
    return out.finish();
}

int qqfcha(double x, int ndec, char *buf, int nmax, int width)
{
    if (buf == nullptr || nmax <= 0) return 0;
    if (!std::isfinite(x)) return write_non_finite(x, buf, nmax, width);
    if (ndec > kMaxDecimals) ndec = kMaxDecimals;

    const bool negative = x < 0;
    const double magnitude = std::fabs(x);
    double v = ndec > 0 ? std::floor(magnitude * std::pow(10.0, ndec) + 0.5)
                        : std::floor(magnitude + 0.5);
    if (!std::isfinite(v)) return write_non_finite(x, buf, nmax, width);

    // Digits, least significant first.
    char digits[kMaxRealDigits];
    int count = 0;
    if (v <= 0.5) {
        digits[count++] = '0';
    } else {
        while (v > 0.5 && count < kMaxRealDigits) {
            const int digit = static_cast<int>(std::fmod(v, 10.0) + 0.5);
            digits[count++] = static_cast<char>('0' + (digit > 9 ? 9 : digit));
            v = std::floor((v + 0.5) / 10.0);
        }
    }

    BoundedWriter out(buf, nmax);
    if (width > 0) {
        int needed;
        if (count <= ndec) needed = ndec + 2 + (negative ? 1 : 0);
        else needed = count + (negative ? 1 : 0) + (ndec >= 0 ? 1 : 0);
        out.fill(' ', width - needed);
    }
    const int start = out.length();
    if (negative) out.put('-');
    if (count <= ndec) {
        out.put("0.");
        out.fill('0', ndec - count);
        while (count > 0) out.put(digits[--count]);
    } else {
        while (count > 0) {
            out.put(digits[--count]);
            if (ndec > 0 && count == ndec) out.put('.');
        }
        if (ndec == 0) out.put('.');
    }
    int length = out.finish();
    if (width <= 0 && is_negative_zero(buf + start, length - start)) {
        std::memmove(buf + start, buf + start + 1, static_cast<std::size_t>(length - start));
        --length;
    }
    return length;
}

void qqicat(char *dst, int i, int n)
{
    char number[16];
    qqicha(i, number, sizeof number, 0, 0);
    if (dst[0] != '\0') qqscat(dst, " ", n);
    qqscat(dst, number, n);
}

void qqfcat(char *dst, double x, int ndec, int n)
{
    char number[128];
    qqfcha(x, ndec, number, sizeof number, 0);
    if (dst[0] != '\0') qqscat(dst, " ", n);
    qqscat(dst, number, n);
}

} // namespace kavrix
