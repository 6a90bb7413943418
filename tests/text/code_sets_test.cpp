// Code sets: UTF-8 decoding and encoding, the translation of every code set
// into glyph positions, the Latin-1 view and the special-character shifts.

#include <cstring>
#include <string>
#include <vector>

#include "support/kavrix_test.h"
#include "text/code_sets.h"

namespace kavrix {
namespace {

class CodeSets : public test::TempDirTest {};

// The buffer is prefilled with -7 so unwritten slots would show, then cut to the returned count; a
// negative result leaves it empty, and max below 1 still gets one slot so data() has somewhere to
// point.
std::vector<int> decode(GlobalRecord *ctx, const char *text, int max, int codeSet, int *result)
{
    std::vector<int> codes(static_cast<std::size_t>(max > 0 ? max : 1), -7);
    *result = jqqutf(ctx, text, codes.data(), max, codeSet);
    codes.resize(*result > 0 ? static_cast<std::size_t>(*result) : 0);
    return codes;
}

TEST_F(CodeSets, DecodesUtf8AndBytes)
{
    test::MessageCapture messages;
    GlobalRecord *ctx = test::record();
    struct Case {
        const char *text;
        // result is the number of codes, or -1 on a syntax error and -2 when max is too small, as
        // the failures below show.
        int max, codeSet, result;
        // Trailing blanks are dropped ("Ab" plus two blanks gives 2, all blanks give 0) while a
        // leading blank is kept; four-byte sequences reach 0x1FFFFF, and in Latin-1 each byte is
        // one code.
        std::vector<int> codes;
    } cases[] = {
        {"Ab  ", 10, kCodeSetUtf8, 2, {'A', 'b'}},
        {"   ", 10, kCodeSetUtf8, 0, {}},
        {" x", 10, kCodeSetStan, 2, {' ', 'x'}},
        {"\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80", 10, kCodeSetUtf8, 3, {0xC4, 0x20AC, 0x1F600}},
        {"\xF7\xBF\xBF\xBF", 10, kCodeSetUtf8, 1, {0x1FFFFF}},
        {"\xC3\x84", 10, kCodeSetIso1, 2, {0xC3, 0x84}},
        {"abc", 3, kCodeSetStan, 3, {'a', 'b', 'c'}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        int result = 0;
        EXPECT_EQ(decode(ctx, c.text, c.max, c.codeSet, &result), c.codes);
        EXPECT_EQ(result, c.result);
    }
    // None of the cases that succeed writes a message.
    EXPECT_EQ(messages.take(), "");

    struct Failure {
        const char *text;
        int max, result;
        // Each failure must write Warning 174 followed by the listed text; the lead byte 0xF8 of a
        // five-byte form is refused.
        const char *message;
    } failures[] = {
        {"\x80", 10, -1, "Syntax error in UTF string"},
        {"a\xC3", 10, -1, "Syntax error in UTF string"},    // cut by the NUL
        {"\xE2\x82x", 10, -1, "Syntax error in UTF string"}, // bad continuation
        {"\xF8\x80\x80\x80\x80", 10, -1, "Syntax error in UTF string"},
        {"abc  ", 4, -2, "Not enough space in array"}, // trailing blanks count
    };
    // "abc" plus two blanks fails with max 4 although only 3 codes are kept, so the blanks take
    // room while decoding.
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.text);
        int result = 0;
        decode(ctx, f.text, f.max, kCodeSetUtf8, &result);
        EXPECT_EQ(result, f.result);
        const std::string line = messages.take();
        EXPECT_NE(line.find("Warning 174: " + std::string(f.message)), std::string::npos) << line;
    }
}

TEST_F(CodeSets, EncodesUtf8AndRoundTrips)
{
    test::MessageCapture messages;
    GlobalRecord *ctx = test::record();
    const int euro = 0x20AC;
    char buf[16];
    // The count 3 is the bytes written without the NUL.
    EXPECT_EQ(jqqutf2(ctx, &euro, 1, buf, sizeof buf, kCodeSetUtf8), 3);
    EXPECT_STREQ(buf, "\xE2\x82\xAC");
    EXPECT_EQ(jqqutf2(ctx, &euro, 1, buf, 3, kCodeSetUtf8), -1); // no room for the NUL
    EXPECT_NE(messages.take().find("Not enough space in string"), std::string::npos);
    // 0x200000 is one past 0x1FFFFF, the largest value the decoder accepts.
    const int too_big = 0x200000;
    EXPECT_EQ(jqqutf2(ctx, &too_big, 1, buf, sizeof buf, kCodeSetUtf8), -1);
    EXPECT_NE(messages.take().find("Number too big for UTF8 conversion"), std::string::npos);
    // A negative number fails as well; its message is discarded unchecked.
    const int negative = -5;
    EXPECT_EQ(jqqutf2(ctx, &negative, 1, buf, sizeof buf, kCodeSetUtf8), -1);
    messages.take();
    // In Latin-1 each value becomes one byte; for 0x1C4 that byte is 0xC4, its low eight bits.
    const int latin[] = {0x1C4, 'x'};
    EXPECT_EQ(jqqutf2(ctx, latin, 2, buf, sizeof buf, kCodeSetIso1), 2);
    EXPECT_EQ(static_cast<unsigned char>(buf[0]), 0xC4);

    // Every length class and its edges decode back to the same code points.
    const std::vector<int> samples = {1, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x1FFFFF};
    // 64 bytes hold the samples' 1+1+2+2+3+3+4+4 = 20 bytes and the NUL.
    std::vector<char> text(64);
    ASSERT_GT(jqqutf2(ctx, samples.data(), static_cast<int>(samples.size()), text.data(),
                      static_cast<int>(text.size()), kCodeSetUtf8), 0);
    std::vector<int> back(samples.size());
    // With max equal to the sample count the decoder must fit exactly, without a -2.
    EXPECT_EQ(jqqutf(ctx, text.data(), back.data(), static_cast<int>(back.size()), kCodeSetUtf8),
              static_cast<int>(samples.size()));
    EXPECT_EQ(back, samples);
    EXPECT_EQ(messages.take(), "");
}

// translate_code returns a glyph position and updates the alphabet in place, e.g. Ж comes back as
// 'H' in alphabet 6 and α as 'a' in alphabet 2.
TEST(CodeSetTranslation, Examples)
{
    struct Case {
        // Characters with no glyph come back as the blank 32, but the alphabet after such a blank
        // differs from case to case, so every row fixes it.
        int codeSet, code, alphabetIn, result, alphabetOut;
    } cases[] = {
        {kCodeSetStan, 200, 1, 200, 1},      {kCodeSetIso1, 10, 1, 32, 1},
        {kCodeSetIso1, 196, 1, 127, 1},      {kCodeSetIso1, 215, 1, 32, 1},   // ×
        {kCodeSetIso1, 161, 1, 185, 1},      {kCodeSetIso1, 208, 1, 187, 1},  // Ð
        {kCodeSetIso1, 164, 1, 263, 1},      {kCodeSetIso1, 170, 1, 32, 1},
        {kCodeSetIso1, 150, 3, 150, 3},      {kCodeSetIso1, 163, 3, 32, 3},   // math positions pass
        {kCodeSetIso2, 0xA3, 1, 192, 1},     {kCodeSetIso2, 0xA4, 1, 32, 1},  // Ł, ¤
        {kCodeSetIso2, 0xD0, 1, 187, 1},     {kCodeSetIso3, 0xAB, 1, 241, 1}, // Đ, Ğ
        {kCodeSetIso5, 0xB6, 1, 'H', 6},     {kCodeSetIso5, 0xA1, 1, '\\', 6}, // Ж, Ё
        {kCodeSetIso5, 0xF1, 1, '|', 6},     {kCodeSetIso5, 0x90, 6, 32, 1},  // ё, control
        {kCodeSetKoi8, 0xF6, 1, 'H', 6},     {kCodeSetKoi8, 0xB3, 1, '\\', 6}, // Ж, Ё
        {kCodeSetKoi8, 0xA3, 1, '|', 6},     {kCodeSetKoi8, 0xA4, 1, 32, 6},  // ё, box drawing
        {kCodeSetUtf8, 0xDF, 1, 133, 1},     {kCodeSetUtf8, 0x416, 1, 'H', 6},
        {kCodeSetUtf8, 0x3B1, 1, 'a', 2},    {kCodeSetUtf8, 0x3C2, 1, 147, 2},
        {kCodeSetUtf8, 0x386, 1, 127, 2},    {kCodeSetUtf8, 0x387, 2, 32, 1},
        {kCodeSetUtf8, 0x400, 6, 149, 1},    {kCodeSetUtf8, 0x40F, 1, ']', 6},
        {kCodeSetUtf8, 0x402, 6, 32, 1},     {kCodeSetUtf8, 0x451, 1, '|', 6},
        {kCodeSetUtf8, 0x141, 2, 192, 1},    {kCodeSetUtf8, 0x20AC, 2, 32, 2},
        {kCodeSetIso7, 0xE1, 1, 'a', 2},     {kCodeSetIso7, 0xE0, 1, 145, 2}, // ΰ
        {kCodeSetIso7, 0xA3, 1, 32, 2},      {kCodeSetIso7, 0x85, 2, 32, 1},
        {kCodeSetUtf8, 0x3B3, 1, 'c', 2},    {kCodeSetUtf8, 0x3C7, 1, 'g', 2}, // γ, χ
        {kCodeSetUtf8, 0x393, 1, 'C', 2},    {kCodeSetIso7, 0xE3, 1, 'c', 2}, // Γ, γ
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.codeSet << " code " << c.code);
        int alphabet = c.alphabetIn;
        EXPECT_EQ(translate_code(c.codeSet, c.code, alphabet, 131), c.result);
        EXPECT_EQ(alphabet, c.alphabetOut);
    }
    EXPECT_EQ(qqgreek('C'), 'G');
    EXPECT_EQ(qqgreek('y'), 'u');
    EXPECT_EQ(qqgreek('A'), 'A');
}

TEST(CodeSetTranslation, LibraryCodesAndLatin1)
{
    // Positions 32 to 264 each have a code point, library_code_of inverts it, and UTF-8 input of
    // that code point lands on the same position in alphabet 1.
    for (int code = 32; code <= 264; ++code) {
        SCOPED_TRACE(code);
        const char32_t cp = library_code_point(code);
        ASSERT_NE(cp, 0u);
        EXPECT_EQ(library_code_of(cp), code);
        // UTF-8 reaches every library character.
        int alphabet = 1;
        EXPECT_EQ(translate_code(kCodeSetUtf8, static_cast<int>(cp), alphabet, 131), code);
        EXPECT_EQ(alphabet, 1);
    }
    struct Case {
        int code, latin1;
    } cases[] = {{65, 65}, {127, 196}, {133, 223}, {184, 255}, {185, 161}, {186, 191},
                 {187, 169}, {188, 0}, {262, 0}, {263, 164}, {264, 169}, {265, 0}, {31, 0}};
    for (const Case &c : cases) EXPECT_EQ(library_to_latin1(c.code), c.latin1) << c.code;
}

TEST_F(CodeSets, SpecialCharacterShifts)
{
    test::MessageCapture messages;
    GlobalRecord *ctx = test::record();
    int shifts[8] = {'!', 0, 0, 0, 0, 0, 0, '#'}; // GERM and TURK
    struct Case {
        const char *text;
        int codeSet;
        // A shift before a letter joins them into one code (130 in STAN, 228 in Latin-1 for the !a
        // of M!arz), a doubled shift stands for itself, a trailing one is kept, and a letter the
        // code set lacks becomes 32.
        std::vector<int> codes;
    } cases[] = {
        {"M!arz", kCodeSetStan, {'M', 130, 'r', 'z'}},
        {"M!arz", kCodeSetIso1, {'M', 228, 'r', 'z'}},
        {"!!a", kCodeSetStan, {'!', 'a'}},
        {"a!", kCodeSetStan, {'a', '!'}},
        {"#G#s", kCodeSetStan, {241, 206}},
        {"#G#s", kCodeSetIso1, {32, 32}},
        {"#G#s", kCodeSetIso2, {32, 0xBA}}, // Latin-2 has ş but no Ğ
        {"#G", kCodeSetIso3, {0xAB}},
        {"#o", kCodeSetUtf8, {0xF6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " set " << c.codeSet);
        int codes[16];
        const int n = jqqutf(ctx, c.text, codes, 16, c.codeSet);
        // The codes are rewritten in place and the returned count is shorter, since each shift and
        // its letter become one code.
        const int shifted = apply_special_shifts(ctx, codes, n, shifts, c.codeSet);
        EXPECT_EQ(std::vector<int>(codes, codes + shifted), c.codes);
    }
    EXPECT_EQ(messages.take(), "");

    int codes[8];
    // '!' before x, which has no shifted form here, stays as typed and draws Warning 18.
    const int n = jqqutf(ctx, "!xy", codes, 8, kCodeSetStan);
    const int shifted = apply_special_shifts(ctx, codes, n, shifts, kCodeSetStan);
    EXPECT_EQ(std::vector<int>(codes, codes + shifted), (std::vector<int>{'!', 'x', 'y'}));
    EXPECT_NE(messages.take().find("Warning 18: Incorrect character after the eushft operator"),
              std::string::npos);
}

TEST_F(CodeSets, ChacodSelectsTheCodeSet)
{
    test::MessageCapture messages;
    test::record()->kernel.level = 1;
    // The keyword is matched regardless of case: lower-case utf8 selects UTF-8.
    chacod("utf8");
    EXPECT_EQ(test::record()->text.charCodeSet, kCodeSetUtf8);
    chacod("KOI8");
    EXPECT_EQ(test::record()->text.charCodeSet, kCodeSetKoi8);
    // An unknown keyword draws Warning 2 and leaves the previous code set, here KOI8.
    chacod("EBCD");
    EXPECT_EQ(test::record()->text.charCodeSet, kCodeSetKoi8);
    EXPECT_NE(messages.take().find("Warning 2:"), std::string::npos);
}

} // namespace
} // namespace kavrix
