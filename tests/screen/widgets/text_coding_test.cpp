// The widget codings: the code pages checked byte by byte against the C
// library's converters, round trips of Cyrillic and Greek texts, UTF-8
// read strictly (overlong forms, encoded surrogates, truncated sequences
// and bytes that start nothing give the syntax error box, never a read
// beyond the text) and characters beyond the basic plane kept as surrogate
// pairs both ways; file names, whose bytes all come back.

#include <iconv.h>

#include <cstring>
#include <memory>

#include "widget_fixture.h"

#include "screen/widgets/text_coding.h"

namespace kavrix::widget_test {
namespace {

// The UTF-16 unit of one byte by iconv; false when the code page lacks it.
bool iconv_unit(const char *codePage, unsigned char byte, char16_t &unit)
{
    iconv_t cd = iconv_open("UTF-16LE", codePage);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[8] = {};
    char *inp = in, *outp = reinterpret_cast<char *>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    const std::size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1) || sizeof out - outLeft != 2) return false;
    unit = static_cast<char16_t>(out[0] | (out[1] << 8));
    return true;
}

std::u16string decoded(std::string_view bytes, int coding)
{
    std::u16string units;
    EXPECT_EQ(decode_widget_text(bytes, coding, units), DecodeStatus::Done);
    return units;
}

std::string encoded(std::u16string_view units, int coding)
{
    std::string bytes;
    encode_widget_text(units, coding, bytes);
    return bytes;
}

TEST(WidgetCodePages, MatchTheConvertersOfTheCLibraryByteForByte)
{
    struct Page {
        int coding;
        const char *iconvName;
        char16_t undefined(unsigned char byte) const
        {
            return coding == kCodingRussian ? byte : u' ';
        }
    };
    for (const Page page : {Page{kCodingRussian, "CP1251"}, Page{kCodingGreek, "ISO-8859-7"}}) {
        for (int byte = 1; byte < 256; ++byte) {
            SCOPED_TRACE(testing::Message() << page.iconvName << " byte " << byte);
            const auto b = static_cast<unsigned char>(byte);
            const std::string text(1, static_cast<char>(b));
            char16_t expected = 0;
            if (!iconv_unit(page.iconvName, b, expected)) expected = page.undefined(b);
            const std::u16string unit = decoded(text, page.coding);
            EXPECT_EQ(unit, std::u16string(1, expected));
            // Every defined byte comes back from its unit.
            if (expected != u' ' || byte == ' ') {
                EXPECT_EQ(encoded(unit, page.coding), text);
            }
        }
    }
}

TEST(WidgetCodings, TextsTravelToUtf16AndBack)
{
    struct Case {
        const char *name;
        int coding;
        std::string bytes;
        std::u16string units;
    };
    const Case cases[] = {
        {"ANSI is ISO 8859-1", kCodingAnsi,
         "Gr\xF6\xDF"
         "e \xA4",
         u"Größe ¤"},
        {"Cyrillic", kCodingRussian, "\xCF\xF0\xE8\xE2\xE5\xF2 \xB8\xA8", u"Привет ёЁ"},
        {"Windows-1251 signs", kCodingRussian, "\x88\x96\xB9", u"€–№"},
        {"Greek", kCodingGreek, "\xC1\xE8\xDE\xED\xE1", u"Αθήνα"},
        {"Greek euro and drachma", kCodingGreek, "\xA4\xA5", u"€₯"},
        {"Greek controls", kCodingGreek, "\x85\x9F", u"\u0085\u009F"},
        {"UTF-8 two bytes", kCodingUtf8, "\xC3\xA9", u"é"},
        {"UTF-8 three bytes", kCodingUtf8, "\xE2\x82\xAC", u"€"},
        {"UTF-8 four bytes", kCodingUtf8, "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"UTF-8 largest code point", kCodingUtf8, "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"UTF-8 edges of the lengths", kCodingUtf8, "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF",
         u"\u007F\u0080\u07FF\u0800\uFFFF"},
        {"UTF-8 next to the surrogates", kCodingUtf8, "\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},
        {"empty", kCodingUtf8, "", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded(c.bytes, c.coding), c.units);
        EXPECT_EQ(encoded(c.units, c.coding), c.bytes);
    }
}

TEST(WidgetCodings, UnitsACodingLacksBecomeBlanks)
{
    struct Case {
        const char *name;
        int coding;
        std::u16string units;
        std::string bytes;
    };
    const Case cases[] = {
        {"é in Windows-1251", kCodingRussian, u"é", " "},
        {"a Latin-1 control in Windows-1251", kCodingRussian, u"\u0085", " "},
        {"Cyrillic in Greek", kCodingGreek, u"Д", " "},
        // ISO 8859-1 has no Cyrillic: no unrelated control byte (0x10), and no
        // 0 byte from U+0100 that would end the text.
        {"Cyrillic in ANSI", kCodingAnsi, u"Да", "  "},
        {"U+0100 in ANSI", kCodingAnsi, u"a\u0100b", "a b"},
        {"a pair is one character", kCodingAnsi, u"x\U0001F600y", "x y"},
        {"a lone surrogate in Greek", kCodingGreek, u"\xD800", " "},
        {"lone surrogates in UTF-8", kCodingUtf8,
         std::u16string{u'a', char16_t(0xDC00), u'b', char16_t(0xD800)},
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encoded(c.units, c.coding), c.bytes);
    }
}

// UTF-8 texts gone wrong.
const char *const kMalformedUtf8[] = {
    "\xC3",                     // truncated after a lead byte
    "ab\xE2\x82",               // truncated three-byte sequence
    "\xF0\x9F\x98",             // truncated four-byte sequence
    "\x80",                     // a lone continuation byte
    "a\xBFz",                   // a continuation byte inside a text
    "\xC3\x41",                 // a lead byte followed by ASCII
    "\xE2\x82\xC3\xA9",         // a sequence broken by the next lead byte
    "\xC0\x80",                 // overlong NUL
    "\xC0\xAF",                 // overlong slash
    "\xC1\xBC",                 // overlong vertical bar (the item separator)
    "\xE0\x80\xAF",             // overlong three-byte slash
    "\xF0\x80\x80\xAF",         // overlong four-byte slash
    "\xED\xA0\x80",             // an encoded high surrogate
    "\xED\xBF\xBF",             // an encoded low surrogate
    "\xED\xA0\xBD\xED\xB8\x80", // a surrogate pair written as two sequences
    "\xF4\x90\x80\x80",         // beyond U+10FFFF
    "\xF7\xBF\xBF\xBF",         // beyond U+10FFFF
    "\xF8\x88\x80\x80\x80",     // five-byte form
    "\xFF",
};

TEST(WidgetCodings, MalformedUtf8IsRefusedWithoutReadingPastTheText)
{
    for (const char *bytes : kMalformedUtf8) {
        // Exactly the text's bytes, so that AddressSanitizer sees any read past them.
        const std::string copy(bytes);
        const auto exact = std::make_unique<char[]>(copy.size());
        std::memcpy(exact.get(), copy.data(), copy.size());
        std::u16string units;
        SCOPED_TRACE(testing::PrintToString(copy));
        EXPECT_EQ(
            decode_widget_text(std::string_view(exact.get(), copy.size()), kCodingUtf8, units),
            DecodeStatus::BadUtf8);
    }
}

// File names keep the file system's bytes: valid UTF-8 reads as its
// characters, and every byte of the malformed texts comes back unchanged
// and shows as a character of its own.
TEST(WidgetFileNames, KeepTheirBytesAndShowTheirCharacters)
{
    EXPECT_EQ(file_name_units("Größe 😀.svg"), u"Größe 😀.svg");
    for (const char *bytes : kMalformedUtf8) {
        const std::string copy(bytes);
        const auto exact = std::make_unique<char[]>(copy.size());
        std::memcpy(exact.get(), copy.data(), copy.size());
        SCOPED_TRACE(testing::PrintToString(copy));
        const std::u16string units = file_name_units(std::string_view(exact.get(), copy.size()));
        EXPECT_EQ(file_name_bytes(units), copy);
        std::u16string shown;
        EXPECT_EQ(decode_widget_text(utf8_of(units), kCodingUtf8, shown), DecodeStatus::Done);
        EXPECT_NE(shown.find(u'\uFFFD'), std::u16string::npos);
    }
}

class WidgetCodingBoxTest : public WidgetTest {};

TEST_F(WidgetCodingBoxTest, ConversionErrorsShowTheirBoxesAndGiveNothing)
{
    WidgetState &s = widgets();
    std::optional<std::u16string> units;
    EXPECT_EQ(boxes_of([&] { units = qqGetUnicode(&s, "ab\xC3", kCodingUtf8); }),
              std::vector<std::string>{error_box("swgmod", "Syntax error in UTF string")});
    EXPECT_FALSE(units);
    EXPECT_EQ(boxes_of([&] { units = qqGetUnicode(&s, nullptr, kCodingAnsi); }),
              std::vector<std::string>{error_box("swgmod", "Not allowed parameter")});
    EXPECT_FALSE(units);
    EXPECT_EQ(boxes_of([&] { units = qqGetUnicode(&s, "\xC3\xA9", kCodingUtf8); }, 0),
              std::vector<std::string>{});
    EXPECT_EQ(units, std::optional<std::u16string>(u"é"));
    EXPECT_EQ(qqGetString(&s, u"Д", kCodingRussian), std::optional<std::string>("\xC4"));
}

TEST(WidgetTextHelpers, ExponentsTitlesAndUpperCase)
{
    char number[] = "1.5D3 2d-1 7";
    qqFixExponent(number);
    EXPECT_STREQ(number, "1.5e3 2e-1 7");
    qqFixExponent(nullptr);
    std::u16string name = u"Arial bold ä";
    qqUpperUnicode(name);
    EXPECT_EQ(name, u"ARIAL BOLD ä");
    EXPECT_EQ(cut_units(u"abcde", 3), u"abc");
    EXPECT_EQ(cut_units(u"ab", 3), u"ab");
    EXPECT_EQ(cut_units(u"ab\U0001F600", 3), u"ab") << "a pair is not cut in two";
    EXPECT_EQ(utf8_of(u"A€\U0001F600"), "A\xE2\x82\xAC\xF0\x9F\x98\x80");
}

} // namespace
} // namespace kavrix::widget_test
