// Code sets: UTF-8 decoding and encoding of strings, the translation of a code
// of the selected code set into a glyph position of one of the alphabets, the
// Latin-1 view of the library's codes for device fonts, the special-character
// shifts, and the public setter chacod.
//
// Glyph positions are ASCII codes: in the Greek alphabet the Greek letters sit
// at the positions of their Latin transliteration (A Alpha, C Gamma, Q Theta,
// ...), in the Russian alphabet the Cyrillic letters likewise, with the letters
// that have no Latin counterpart on punctuation positions ($ Hard sign, [ Ie).

#include "kavrix.h"
#include "kernel/global_record.h"
#include "kernel/kernel.h"
#include "text/code_sets.h"
#include "text/device_fonts.h"

namespace kavrix {

namespace {

constexpr int kBlank = 32;
constexpr int kFirstLibraryCode = 127;
constexpr int kLastLibraryCode = 264;
constexpr char32_t kMaxUtf8 = 0x1FFFFF; // the largest value four UTF-8 bytes carry

// Positions of U+0391..U+03A9 (U+03A2 is no letter) and U+03B1..U+03C9, where
// final sigma (U+03C2) has the position 147.
constexpr char kGreekCapitals[] = "ABCDEZHQIKLMNXOPR\0STYFGUW";
constexpr char kGreekSmall[] = "abcdezhqiklmnxopr\0styfguw";
// Accented Greek letters at the positions 127..146, then final sigma 147.
constexpr char32_t kGreekAccented[] = {0x0386, 0x0388, 0x0389, 0x038A, 0x038C, 0x038E, 0x038F,
                                       0x0390, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,
                                       0x03B0, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0x03C2};

// Positions of U+0410..U+042F and U+0430..U+044F.
constexpr char kCyrillicCapitals[] = "ABVGD[HZIEKLMNOPRSTYFX]JQW$%&CU^";
constexpr char kCyrillicSmall[] = "abvgd{hzieklmnoprstyfx}jqw<=>cu~";

int position_in(const char *table, int index) { return static_cast<unsigned char>(table[index]); }

// The table of a single-byte code set and the byte it starts with.
struct ByteLetters {
    const char32_t *table;
    int first;
};

ByteLetters byte_letters_of(int codeSet)
{
    switch (codeSet) {
    case kCodeSetIso2: return {kIso8859_2, 160};
    case kCodeSetIso3: return {kIso8859_3, 160};
    case kCodeSetIso5: return {kIso8859_5, 160};
    case kCodeSetKoi8: return {kKoi8R, 128};
    case kCodeSetIso7: return {kIso8859_7, 160};
    default: return {nullptr, 256};
    }
}

// The Unicode letter of byte code (128..255) in a single-byte code set with
// a table; 0 where the set has none, and for any other code or set.
char32_t byte_letter(int codeSet, int code)
{
    const ByteLetters letters = byte_letters_of(codeSet);
    if (code < letters.first || code > 255) return 0;
    return letters.table[code - letters.first];
}

bool is_basic_cyrillic_letter(char32_t cp) { return cp >= 0x0410 && cp <= 0x044F; }

// Latin-1 and UTF-8 up to 255: the inverted marks and the currency and
// copyright signs, and the letters from the inverted question mark on.
int translate_latin1(int code)
{
    switch (code) {
    case 161: return 185;
    case 164: return 263;
    case 169: return 264;
    default: break;
    }
    if (code >= 191 && code <= 255) return library_code_of(static_cast<char32_t>(code));
    return kBlank;
}

int translate_latin2_or_3(int codeSet, int code)
{
    const char32_t cp = byte_letter(codeSet, code);
    if (cp == 0 || cp == 0x00A4) return kBlank;
    return library_code_of(cp);
}

int translate_cyrillic_byte(int codeSet, int code, int &alphabet)
{
    if (code < 160 || code > 255) {
        alphabet = 1;
        return kBlank;
    }
    alphabet = 6;
    const char32_t cp = byte_letter(codeSet, code);
    // The basic letters and Yo in both cases; the Cyrillic alphabet holds them all.
    if (is_basic_cyrillic_letter(cp) || cp == 0x0401 || cp == 0x0451)
        return cyrillic_position(cp);
    return kBlank;
}

int translate_greek_byte(int code, int &alphabet)
{
    if (code < 160 || code > 255) {
        alphabet = 1;
        return kBlank;
    }
    alphabet = 2;
    const char32_t cp = byte_letter(kCodeSetIso7, code);
    if (cp == 0x03B0) return 145; // upsilon with dialytika and tonos: the glyph of upsilon with tonos
    return greek_position(cp);
}

// UTF-8 code points above 255.
int translate_unicode(char32_t cp, int &alphabet)
{
    if (cp >= 0x0400 && cp <= 0x045F) {
        switch (cp) {
        case 0x0400: alphabet = 1; return 149; // Ie with grave: E acute
        case 0x0405: alphabet = 1; return 'S';
        case 0x0406: alphabet = 1; return 'I';
        case 0x0407: alphabet = 1; return 145;
        case 0x0408: alphabet = 1; return 'J';
        case 0x0450: alphabet = 1; return 164;
        case 0x0455: alphabet = 1; return 's';
        case 0x0456: alphabet = 1; return 'i';
        case 0x0457: alphabet = 1; return 147;
        case 0x0458: alphabet = 1; return 'j';
        case 0x040F: alphabet = 6; return ']'; // Dzhe: the glyph of Tse
        case 0x045F: alphabet = 6; return '}';
        default: break;
        }
        const int position = cyrillic_position(cp);
        alphabet = position != 0 ? 6 : 1;
        return position;
    }
    if (cp >= 0x0386 && cp <= 0x03CE) {
        const int position = greek_position(cp);
        alphabet = position != 0 ? 2 : 1;
        return position;
    }
    // Latin letters beyond Latin-1 that the library has (the Central
    // European, Turkish and Esperanto letters) are drawn from the standard
    // alphabet, as their ISO 8859-2 and -3 bytes are.
    if (const int code = library_code_of(cp); code != 0) {
        alphabet = 1;
        return code;
    }
    return kBlank;
}

// UTF-8 length of a code point that the encoder accepts.
int utf8_length(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

int fail_utf(GlobalRecord *ctx, const char *text, int result)
{
    qqserr(ctx, text);
    warnin(ctx, 174);
    return result;
}

// The letters of each shift group with their accented library codes.
struct ShiftLetter {
    char letter;
    int code;
};
struct ShiftGroup {
    ShiftLetter letters[12];
    int count;
};
constexpr ShiftGroup kShiftGroups[8] = {
    {{{'A', 127}, {'O', 128}, {'U', 129}, {'a', 130}, {'o', 131}, {'u', 132}, {'s', 133}}, 7},
    {{{'A', 134}, {'O', 135}, {'E', 136}, {'a', 137}, {'o', 138}, {'e', 139}}, 6},
    {{{'N', 140}, {'n', 141}, {'!', 185}, {'?', 186}}, 4},
    {{{'C', 142}, {'c', 143}, {'E', 144}, {'I', 145}, {'e', 146}, {'i', 147}}, 6},
    {{{'A', 148}, {'E', 149}, {'I', 150}, {'O', 151}, {'U', 152},
      {'a', 153}, {'e', 154}, {'i', 155}, {'o', 156}, {'u', 157}}, 10},
    {{{'A', 158}, {'E', 159}, {'I', 160}, {'O', 161}, {'U', 162},
      {'a', 163}, {'e', 164}, {'i', 165}, {'o', 166}, {'u', 167}}, 10},
    {{{'A', 168}, {'E', 169}, {'I', 170}, {'O', 171}, {'U', 172},
      {'a', 173}, {'e', 174}, {'i', 175}, {'o', 176}, {'u', 177}}, 10},
    {{{'C', 142}, {'c', 143}, {'G', 241}, {'g', 243}, {'I', 242}, {'i', 244},
      {'O', 128}, {'o', 131}, {'S', 196}, {'s', 206}, {'U', 129}, {'u', 132}}, 12},
};

// The accented letter of library code in codeSet; a blank when the code set
// lacks it.
int shifted_code(int code, int codeSet)
{
    if (codeSet == kCodeSetStan) return code;
    const char32_t cp = library_code_point(code);
    if (codeSet == kCodeSetIso1 || codeSet == kCodeSetUtf8) return cp <= 0xFF ? static_cast<int>(cp) : kBlank;
    for (int byte = 128; byte <= 255; ++byte)
        if (byte_letter(codeSet, byte) == cp) return byte;
    return kBlank;
}

int shift_group_of(int code, const int *shiftChars)
{
    if (code == 0) return -1;
    for (int g = 0; g < 8; ++g)
        if (shiftChars[g] == code) return g;
    return -1;
}

} // namespace

char32_t library_code_point(int code)
{
    if (code >= 32 && code < kFirstLibraryCode) return static_cast<char32_t>(code);
    if (code >= kFirstLibraryCode && code <= kLastLibraryCode)
        return kLibraryCodePoints[code - kFirstLibraryCode];
    return 0;
}

int font_code_point(int code)
{
    if (code <= 126) return code;
    const char32_t cp = library_code_point(code);
    return cp != 0 ? static_cast<int>(cp) : ' ';
}

int code_set_code_point(int codeSet, int code)
{
    if (codeSet == kCodeSetStan) return font_code_point(code);
    if (code < kBlank) return kBlank;
    if (code >= byte_letters_of(codeSet).first && code <= 255) {
        const char32_t cp = byte_letter(codeSet, code);
        return cp != 0 ? static_cast<int>(cp) : kBlank;
    }
    // Delete, and the C1 controls of ISO 8859 and Unicode, which KOI8-R
    // gives letters instead: no font draws a control.
    if (code >= 127 && code < 160) return kBlank;
    return code;
}

int library_code_of(char32_t cp)
{
    if (cp >= 32 && cp < 127) return static_cast<int>(cp);
    if (cp == 0x0110) return 187;
    if (cp == 0x0111) return 188;
    for (int i = 0; i < kLibraryCodeCount; ++i)
        if (kLibraryCodePoints[i] == cp) return kFirstLibraryCode + i;
    return 0;
}

int library_to_latin1(int code)
{
    if (code >= 32 && code <= 126) return code;
    if (code >= kFirstLibraryCode && code <= 186) return static_cast<int>(library_code_point(code));
    if (code == 187 || code == 264) return 169;
    if (code == 263) return 164;
    return 0;
}

int greek_position(char32_t cp)
{
    if (cp >= 0x0391 && cp <= 0x03A9) return position_in(kGreekCapitals, static_cast<int>(cp - 0x0391));
    if (cp >= 0x03B1 && cp <= 0x03C9 && cp != 0x03C2)
        return position_in(kGreekSmall, static_cast<int>(cp - 0x03B1));
    for (int i = 0; i < static_cast<int>(sizeof kGreekAccented / sizeof kGreekAccented[0]); ++i)
        if (kGreekAccented[i] == cp) return 127 + i;
    return 0;
}

int cyrillic_position(char32_t cp)
{
    if (cp >= 0x0410 && cp <= 0x042F) return position_in(kCyrillicCapitals, static_cast<int>(cp - 0x0410));
    if (cp >= 0x0430 && cp <= 0x044F) return position_in(kCyrillicSmall, static_cast<int>(cp - 0x0430));
    if (cp == 0x0401) return '\\';
    if (cp == 0x0451) return '|';
    return 0;
}

int translate_code(int codeSet, int code, int &alphabet, int mathCharCount)
{
    if (code < 32) return kBlank;
    if (code <= 126 || codeSet == kCodeSetStan) return code;
    if (alphabet == 3 && code <= mathCharCount + 31) return code;
    int result = kBlank;
    switch (codeSet) {
    case kCodeSetIso1: result = translate_latin1(code); break;
    case kCodeSetIso2:
    case kCodeSetIso3: result = translate_latin2_or_3(codeSet, code); break;
    case kCodeSetIso5:
    case kCodeSetKoi8: result = translate_cyrillic_byte(codeSet, code, alphabet); break;
    case kCodeSetUtf8:
        result = code <= 255 ? translate_latin1(code)
                             : translate_unicode(static_cast<char32_t>(code), alphabet);
        break;
    case kCodeSetIso7: result = translate_greek_byte(code, alphabet); break;
    default: break;
    }
    return result == 0 ? kBlank : result;
}

int qqgcod(GlobalRecord *ctx, int code, int &alphabet)
{
    const TextFields &t = ctx->text;
    return translate_code(t.charCodeSet, code, alphabet, t.alphabetCharCount[2]);
}

int qqgreek(int code)
{
    switch (code) {
    case 'C': return 'G';
    case 'G': return 'C';
    case 'U': return 'Y';
    case 'Y': return 'U';
    case 'c': return 'g';
    case 'g': return 'c';
    case 'u': return 'y';
    case 'y': return 'u';
    default: return code;
    }
}

int jqqutf(GlobalRecord *ctx, const char *text, int *codes, int max, int codeSet)
{
    if (text == nullptr) return 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    int n = 0;
    for (std::size_t i = 0; bytes[i] != 0;) {
        int code = bytes[i++];
        if (codeSet == kCodeSetUtf8 && code >= 128) {
            int more;
            if (code >= 192 && code <= 223) {
                more = 1;
                code &= 0x1F;
            } else if (code >= 224 && code <= 239) {
                more = 2;
                code &= 0x0F;
            } else if (code >= 240 && code <= 247) {
                more = 3;
                code &= 0x07;
            } else {
                return fail_utf(ctx, "Syntax error in UTF string", -1);
            }
            for (; more > 0; --more) {
                const int next = bytes[i];
                // The terminating NUL is a bad continuation byte too, so the
                // read never passes the end of the string.
                if (next < 128 || next > 191) return fail_utf(ctx, "Syntax error in UTF string", -1);
                code = (code << 6) | (next & 0x3F);
                ++i;
            }
        }
        if (n >= max) return fail_utf(ctx, "Not enough space in array", -2);
        codes[n++] = code;
    }
    while (n > 0 && codes[n - 1] == kBlank) --n;
    return n;
}

int jqqutf2(GlobalRecord *ctx, const int *codes, int n, char *buf, int len, int codeSet)
{
    int used = 0;
    for (int k = 0; k < n; ++k) {
        const int code = codes[k];
        if (codeSet != kCodeSetUtf8) {
            if (used + 1 >= len) return fail_utf(ctx, "Not enough space in string", -1);
            buf[used++] = static_cast<char>(code & 0xFF);
            continue;
        }
        if (code < 0) return fail_utf(ctx, "Negative number for UTF8 conversion", -1);
        const auto cp = static_cast<char32_t>(code);
        if (cp > kMaxUtf8) return fail_utf(ctx, "Number too big for UTF8 conversion", -1);
        const int length = utf8_length(cp);
        if (used + length >= len) return fail_utf(ctx, "Not enough space in string", -1);
        if (length == 1) {
            buf[used++] = static_cast<char>(cp);
            continue;
        }
        static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
        buf[used++] = static_cast<char>(kLead[length] | (cp >> (6 * (length - 1))));
        for (int shift = 6 * (length - 2); shift >= 0; shift -= 6)
            buf[used++] = static_cast<char>(0x80 | ((cp >> shift) & 0x3F));
    }
    if (len <= 0) return fail_utf(ctx, "Not enough space in string", -1);
    buf[used] = '\0';
    return used;
}

int apply_special_shifts(GlobalRecord *ctx, int *codes, int n, const int *shiftChars,
                         int codeSet)
{
    int out = 0;
    for (int i = 0; i < n;) {
        const int code = codes[i];
        const int group = shift_group_of(code, shiftChars);
        if (group < 0 || i == n - 1) {
            codes[out++] = code;
            ++i;
            continue;
        }
        const int next = codes[i + 1];
        if (next == code) {
            codes[out++] = code;
            i += 2;
            continue;
        }
        const ShiftGroup &g = kShiftGroups[group];
        int replacement = 0;
        for (int k = 0; k < g.count; ++k)
            if (g.letters[k].letter == next) replacement = g.letters[k].code;
        if (replacement != 0) {
            codes[out++] = shifted_code(replacement, codeSet);
            i += 2;
            continue;
        }
        // The next code as text: its UTF-8 form, or its byte in a single-byte set.
        char text[8];
        if (jqqutf2(ctx, &next, 1, text, sizeof text, codeSet) < 0) text[0] = '\0';
        warnc1(ctx, 18, text);
        codes[out++] = code;
        ++i;
    }
    return out;
}

int current_code_set()
{
    const GlobalRecord *ctx = qqgglb();
    return ctx != nullptr ? ctx->text.charCodeSet : 0;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void chacod(const char *name)
{
    GlobalRecord *ctx = chkini("chacod");
    const int which = jqqind(ctx, "STAN+ISO1+ISO2+ISO3+ISO5+KOI8+UTF8+ISO7", 8, name);
    if (which == 0 || which - 1 == ctx->text.charCodeSet) return;
    ctx->text.charCodeSet = which - 1;
    follow_code_set_with_device_font(ctx);
}

} // extern "C"
