// Bounded string copies, upper-casing, trimming, searching and reading
// integers out of word lists. A limit n counts characters; the destination
// must hold n + 1 bytes.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

// Copies at most n characters and stops at the first terminator. A null src gives an empty string,
// and n of 0 or less writes only the terminator. For example, "HELLO" with n 3 gives "HEL" and
// returns 3.
int qqscpy(char *dst, const char *src, int n)
{
    if (dst == nullptr) return 0;
    int copied = 0;
    if (src != nullptr)
        for (; copied < n && src[copied] != '\0'; ++copied) dst[copied] = src[copied];
    dst[copied] = '\0';
    return copied;
}

// n limits the total length, not the number appended: "AB" plus "CDE" with n 4 gives "ABCD" and
// returns 4. A dst already at n or longer gets nothing added.
int qqscat(char *dst, const char *src, int n)
{
    if (dst == nullptr) return 0;
    int length = static_cast<int>(std::strlen(dst));
    if (src != nullptr)
        for (; length < n && *src != '\0'; ++src) dst[length++] = *src;
    dst[length] = '\0';
    return length;
}

// Reads the k-th word, counting from 1, with words split by blanks or tabs. Only a leading sign is
// read; other non-digits are skipped. For example, " 12  -3x4" with k 2 gives -34. A missing word
// gives 0.
int qqgint(const char *s, int k)
{
    if (s == nullptr || k < 1) return 0;
    auto is_gap = [](char c) { return c == ' ' || c == '\t'; };
    // Find the first character of the k-th word.
    int word = 0;
    const char *p = s;
    while (*p != '\0') {
        while (*p != '\0' && is_gap(*p)) ++p;
        if (*p == '\0') break;
        if (++word == k) break;
        while (*p != '\0' && !is_gap(*p)) ++p;
    }
    if (word != k || *p == '\0') return 0;

    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    std::int64_t value = 0;
    constexpr std::int64_t limit = 2147483647;
    for (; *p != '\0' && !is_gap(*p) && *p != '\n'; ++p) {
        if (*p < '0' || *p > '9') continue;
        value = value * 10 + (*p - '0');
        // Clamping on each step keeps the sum from overflowing, so the result always fits an int:
        // any longer digit string gives 2147483647, or -2147483647 when negative.
        if (value > limit) value = limit;
    }
    return static_cast<int>(negative ? -value : value);
}

double leading_number(const char *text)
{
    if (text == nullptr) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    // std::from_chars rejects a leading '+', so one is skipped here. Trailing text is ignored ("
    // +2.5cm" gives 2.5), and text that does not parse gives 0.
    if (*text == '+') ++text;
    double value = 0;
    const auto result = std::from_chars(text, text + std::strlen(text), value);
    return result.ec == std::errc() ? value : 0;
}

namespace {

// The length of the character at text[at]: a whole UTF-8 sequence, or 1
// for any other byte, so that names in a single-byte code set keep one
// character per byte.
std::size_t character_length(std::string_view text, std::size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 1;
    // A sequence cut short by the end of the text, or with a byte outside 0x80 to 0xBF after the
    // lead, counts as one byte.
    if (length == 1 || at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return length;
}

} // namespace

// Returns the byte length of the first `characters` characters. For example, "éa" with 1 gives 2.
std::size_t character_prefix(std::string_view text, std::size_t characters)
{
    std::size_t at = 0;
    for (; characters > 0 && at < text.size(); --characters) at += character_length(text, at);
    return at;
}

// Returns the longest prefix of at most `bytes` bytes that ends on a character boundary. For
// example, "aé" (3 bytes) with a limit of 2 gives 1.
std::size_t whole_character_length(std::string_view text, std::size_t bytes)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t next = at + character_length(text, at);
        if (next > bytes) break;
        at = next;
    }
    return at;
}

void copy_whole_characters(char *buffer, std::string_view text, std::size_t limit)
{
    qqscpy(buffer, text.data(), static_cast<int>(whole_character_length(text, limit)));
}

// Returns a position counting from 1, or 0 when the pattern is not found; an empty pattern gives
// 1.
int jindex(const char *s, const char *pattern)
{
    if (s == nullptr || pattern == nullptr) return 0;
    const char *found = std::strstr(s, pattern);
    return found == nullptr ? 0 : static_cast<int>(found - s) + 1;
}

} // namespace kavrix

extern "C" {

KAVRIX_API void upstr(char *s)
{
    if (s == nullptr) return;
    for (; *s != '\0'; ++s)
        if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

// Drops only trailing blanks; tabs count as text.
KAVRIX_API int trmlen(const char *s)
{
    if (s == nullptr) return 0;
    int length = static_cast<int>(std::strlen(s));
    while (length > 0 && s[length - 1] == ' ') --length;
    return length;
}

} // extern "C"
