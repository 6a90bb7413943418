// The widget texts between their 8-bit codings and UTF-16: ANSI (ISO
// 8859-1), UTF-8, Windows-1251 and ISO 8859-7 on the 8-bit side. UTF-8 is
// read strictly (RFC 3629): no overlong forms, no encoded surrogates, no
// code points beyond U+10FFFF, every sequence complete within the text; the
// characters beyond the basic plane travel as surrogate pairs both ways.
// File names take none of the codings: they keep the file system's bytes.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "screen/widgets/text_coding.h"
#include "screen/widgets/widget_record.h"
#include "text/code_sets.h"

namespace kavrix {
namespace {

constexpr char16_t kBlankUnit = u' ';
constexpr char16_t kReplacementUnit = 0xFFFD;
// A file name's byte that starts no valid UTF-8 sequence, 0x80 to 0xFF, is
// the lone low surrogate this far above it.
constexpr char16_t kFileByteUnits = 0xDC00;

bool is_high_surrogate(char32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(char32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

void append_code_point(char32_t cp, std::u16string &out)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// The lead byte's count of continuation bytes, its payload bits and the
// smallest code point its length may carry; false for a byte that starts
// no sequence (a continuation byte, or 0xF8 and above).
bool read_lead_byte(unsigned lead, int &continuation, char32_t &bits, char32_t &smallest)
{
    if (lead >= 0xC0 && lead <= 0xDF) {
        continuation = 1;
        bits = lead & 0x1F;
        smallest = 0x80;
        return true;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        bits = lead & 0x0F;
        smallest = 0x800;
        return true;
    }
    if (lead >= 0xF0 && lead <= 0xF7) {
        continuation = 3;
        bits = lead & 0x07;
        smallest = 0x10000;
        return true;
    }
    return false;
}

// The character of the UTF-8 sequence at text[i] and the sequence's length
// in bytes; false when no valid sequence starts there.
bool read_utf8_sequence(std::string_view text, std::size_t i, char32_t &cp, std::size_t &length)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        cp = lead;
        length = 1;
        return true;
    }
    int continuation = 0;
    char32_t smallest = 0;
    if (!read_lead_byte(lead, continuation, cp, smallest)) return false;
    if (text.size() - i - 1 < static_cast<std::size_t>(continuation)) return false;
    for (int k = 1; k <= continuation; ++k) {
        const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    // An overlong form could smuggle a blank, a separator or a 0 past the
    // checks of the raw bytes; surrogates are no characters.
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    length = static_cast<std::size_t>(continuation) + 1;
    return true;
}

DecodeStatus decode_utf8(std::string_view text, std::u16string &out)
{
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        std::size_t length = 0;
        if (!read_utf8_sequence(text, i, cp, length)) return DecodeStatus::BadUtf8;
        append_code_point(cp, out);
        i += length;
    }
    return DecodeStatus::Done;
}

char16_t single_byte_unit(unsigned char byte, int coding)
{
    if (coding == kCodingRussian && byte >= 128) return kWindows1251Units[byte - 128];
    // The bytes ISO 8859-7 leaves undefined (174, 210, 255) read as blanks.
    if (coding == kCodingGreek && byte >= 160) {
        const char32_t code = kIso8859_7[byte - 160];
        return code != 0 ? static_cast<char16_t>(code) : u' ';
    }
    return byte;
}

// The byte of a unit in a single-byte coding; a blank where it has none.
char single_byte_of(char16_t unit, int coding)
{
    if (coding == kCodingRussian) {
        if (unit < 128) return static_cast<char>(unit);
        const char16_t *end = kWindows1251Units + 128;
        const char16_t *found = std::find(kWindows1251Units, end, unit);
        return found == end ? ' ' : static_cast<char>(128 + (found - kWindows1251Units));
    }
    if (coding == kCodingGreek) {
        if (unit < 160) return static_cast<char>(unit);
        const char32_t *end = kIso8859_7 + 96;
        const char32_t *found = std::find(kIso8859_7, end, static_cast<char32_t>(unit));
        return found == end ? ' ' : static_cast<char>(160 + (found - kIso8859_7));
    }
    // ANSI: the units of ISO 8859-1 are its bytes; any other unit would turn
    // into an unrelated byte (a control character, or a 0 that ends the text).
    return unit < 256 ? static_cast<char>(unit) : ' ';
}

void append_utf8(char32_t cp, std::string &out)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

DecodeStatus decode_widget_text(std::string_view text, int coding, std::u16string &out)
{
    if (coding == kCodingUtf8) return decode_utf8(text, out);
    out.reserve(out.size() + text.size());
    for (char c : text) out.push_back(single_byte_unit(static_cast<unsigned char>(c), coding));
    return DecodeStatus::Done;
}

void encode_widget_text(std::u16string_view units, int coding, std::string &out)
{
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        const bool pair =
            is_high_surrogate(u) && i + 1 < units.size() && is_low_surrogate(units[i + 1]);
        if (coding != kCodingUtf8) {
            // A character beyond the basic plane is one character: one blank.
            out.push_back(is_high_surrogate(u) || is_low_surrogate(u) ? ' '
                                                                      : single_byte_of(u, coding));
            if (pair) ++i;
            continue;
        }
        if (pair) {
            append_utf8(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                            (static_cast<char32_t>(units[i + 1]) - 0xDC00),
                        out);
            ++i;
        } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
            append_utf8(kReplacementUnit, out);
        } else {
            append_utf8(u, out);
        }
    }
}

std::optional<std::u16string> qqGetUnicode(const WidgetState *s, const char *text, int coding)
{
    if (text == nullptr) {
        show_widget_error(s, "Not allowed parameter");
        return std::nullopt;
    }
    try {
        std::u16string out;
        if (decode_widget_text(text, coding, out) == DecodeStatus::Done) return out;
    } catch (const std::bad_alloc &) {
        show_widget_error(s, "Not enough memory");
        return std::nullopt;
    }
    show_widget_error(s, "Syntax error in UTF string");
    return std::nullopt;
}

std::optional<std::string> qqGetString(const WidgetState *s, std::u16string_view units, int coding)
{
    try {
        std::string out;
        encode_widget_text(units, coding, out);
        return out;
    } catch (const std::bad_alloc &) {
        show_widget_error(s, "Not enough memory");
        return std::nullopt;
    }
}

char *caller_owned_text(const WidgetState *s, std::u16string_view units)
{
    const std::optional<std::string> text = qqGetString(s, units, s->widgetCoding);
    return text ? caller_owned_bytes(s, *text) : nullptr;
}

char *caller_owned_bytes(const WidgetState *s, std::string_view bytes)
{
    auto *copy = static_cast<char *>(std::malloc(bytes.size() + 1));
    if (copy == nullptr) {
        show_widget_error(s, "Not enough memory");
        return nullptr;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = '\0';
    return copy;
}

std::u16string file_name_units(std::string_view bytes)
{
    std::u16string units;
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp = 0;
        std::size_t length = 0;
        if (read_utf8_sequence(bytes, i, cp, length)) {
            append_code_point(cp, units);
            i += length;
        } else {
            units.push_back(
                static_cast<char16_t>(kFileByteUnits + static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return units;
}

std::string file_name_bytes(std::u16string_view units)
{
    std::string bytes;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= kFileByteUnits + 0x80 && u <= kFileByteUnits + 0xFF) {
            bytes.push_back(static_cast<char>(u - kFileByteUnits));
            continue;
        }
        const std::size_t pair =
            is_high_surrogate(u) && i + 1 < units.size() && is_low_surrogate(units[i + 1]) ? 2 : 1;
        encode_widget_text(units.substr(i, pair), kCodingUtf8, bytes);
        i += pair - 1;
    }
    return bytes;
}

std::optional<std::u16string> given_file_name(const WidgetState *s, const char *name)
{
    if (name == nullptr) {
        show_widget_error(s, "Not allowed parameter");
        return std::nullopt;
    }
    try {
        return file_name_units(name);
    } catch (const std::bad_alloc &) {
        show_widget_error(s, "Not enough memory");
        return std::nullopt;
    }
}

std::string utf8_of(std::u16string_view units)
{
    std::string out;
    encode_widget_text(units, kCodingUtf8, out);
    return out;
}

void qqUpperUnicode(std::u16string &text)
{
    for (char16_t &u : text)
        if (u >= u'a' && u <= u'z') u = static_cast<char16_t>(u - u'a' + u'A');
}

void qqFixExponent(char *number)
{
    if (number == nullptr) return;
    for (; *number != '\0'; ++number)
        if (*number == 'd' || *number == 'D') *number = 'e';
}

std::u16string_view cut_units(std::u16string_view text, std::size_t n)
{
    if (text.size() <= n) return text;
    if (n > 0 && is_high_surrogate(text[n - 1]) && is_low_surrogate(text[n])) --n;
    return text.substr(0, n);
}

} // namespace kavrix
