// The FITS routines: a file of four units made by astropy and checked by
// fitsverify gives the keyword values and types and the data bytes of each
// unit (the third is a binary table with a heap, which the unit after it
// must be found behind); headers built card by card show the block rules,
// the bounds on NAXIS and the axis sizes, and truncated data.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "raster/fits/fits.h"
#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

// Fixture whose helpers write FITS files into the working directory; messages_text hands back the
// captured messages, and the tests also call it just to discard them before the next check.
class FitsTest : public test::MessageCaptureTest {
protected:
    // units.fits of tests/raster/fits/make_fits_fixtures.py, checked by fitsverify.
    void make_units_file()
    {
        // The generator is found beside this source file and told to write into the working
        // directory, where fitsopn later opens units.fits.
        const std::string script =
            (std::filesystem::path(__FILE__).parent_path() / "make_fits_fixtures.py").string();
        // A non-zero status from the generator ends the test before any FITS routine is called.
        ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' .").c_str()), 0);
        const test::ToolRun check = test::run_tool("fitsverify units.fits");
        // fitsverify's summary must report zero errors, so the reader is tested only on a file the
        // verifier accepts.
        EXPECT_NE(check.output.find("0 error(s)"), std::string::npos) << check.output;
    }

    // A file of header cards padded to whole blocks, then data bytes.
    static void write_fits(const char *name, const std::vector<std::string> &cards,
                           const std::vector<std::uint8_t> &data)
    {
        std::vector<std::uint8_t> bytes;
        for (const std::string &card : cards) {
            std::string padded = card;
            // Every card takes exactly 80 bytes: shorter text is filled with blanks and longer
            // text is cut.
            padded.resize(80, ' ');
            bytes.insert(bytes.end(), padded.begin(), padded.end());
        }
        // Rounds the header up to whole 2880-byte blocks of blanks: 10 cards (800 bytes) become
        // 2880 and 37 cards (2960) become 5760, while an empty card list stays at 0.
        bytes.resize((bytes.size() + 2879) / 2880 * 2880, ' ');
        // The data follow unpadded, so a short data vector gives a file whose last block ends
        // early.
        bytes.insert(bytes.end(), data.begin(), data.end());
        ASSERT_TRUE(test::write_bytes(name, bytes));
    }

    static std::string card(const char *keyword, const std::string &value)
    {
        std::string c = keyword;
        // The keyword fills the 8-byte field and the value follows '= ', so card("NAXIS", "2")
        // gives "NAXIS   = 2".
        c.resize(8, ' ');
        return c + "= " + value;
    }

    // A primary header of a 4 x 2 BITPIX 8 image, with filler cards up to
    // the given count (END included).
    static std::vector<std::string> image_header(int cards)
    {
        // The five cards fix 4 x 2 one-byte pixels, so 8 data bytes fill the image;
        // image_header(10) adds 4 fillers and END, and any count of 6 or less adds no filler.
        std::vector<std::string> h = {card("SIMPLE", "T"), card("BITPIX", "8"),
                                      card("NAXIS", "2"), card("NAXIS1", "4"),
                                      card("NAXIS2", "2")};
        while (static_cast<int>(h.size()) < cards - 1) h.push_back("COMMENT filler");
        h.push_back("END");
        return h;
    }

    std::string messages_text() { return messages->take(); }
};

TEST_F(FitsTest, AstropyFileGivesItsKeywordsTypesAndData)
{
    make_units_file();
    // fitsopn returns 0 on success and makes the primary unit current.
    ASSERT_EQ(fitsopn("units.fits"), 0);
    struct TypeCase {
        const char *key;
        int type;
    } types[] = {{"BITPIX", 0}, {"EXPTIME", 1}, {"EMPTY", 2}, {"OBSERVER", 3}, {"SIMPLE", 4},
                 {"UNDEF", 8},  {"CPLX", 7}};
    // Each key of units.fits is paired with the code fitstyp must return for the type of its
    // value.
    for (const TypeCase &c : types) EXPECT_EQ(fitstyp(c.key), c.type) << c.key;
    EXPECT_EQ(fitsval("NAXIS1"), 100);
    EXPECT_EQ(fitsval("FLAG"), 1);
    EXPECT_DOUBLE_EQ(fitsflt("EXPTIME"), 12.5);
    EXPECT_DOUBLE_EQ(fitsflt("NCOMB"), 7.0);
    char text[16];
    // astropy pads short strings to eight characters; the blanks are the value's.
    EXPECT_EQ(fitsstr("OBSERVER", text, sizeof text), 7);
    EXPECT_STREQ(text, "O'HARA ");
    // An empty string gives length 0 and an empty, terminated text.
    EXPECT_EQ(fitsstr("EMPTY", text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    // None of the lookups above may have left a message.
    EXPECT_EQ(messages_text(), "");

    // The primary image: x + 1000 y as big-endian floats.
    ASSERT_EQ(fitsimg(nullptr, 0), 40000);
    std::vector<unsigned char> data(40000);
    ASSERT_EQ(fitsimg(data.data(), 40000), 40000);
    // Pixel x = 3, y = 2 sits at index 2 * 100 + 3 = 203, 4 bytes each, and holds 3 + 1000 * 2 =
    // 2003.
    const unsigned char *v = data.data() + 4 * (2 * 100 + 3);
    // The bytes are joined most significant first and the bits copied into a float, so the check
    // reads the big-endian data independently of the host's byte order.
    const std::uint32_t bits = std::uint32_t{v[0]} << 24 | v[1] << 16 | v[2] << 8 | v[3];
    float value;
    std::memcpy(&value, &bits, 4);
    EXPECT_EQ(value, 2003.0f);

    // fitshdu returns a code for the unit it makes current: 1 for the units fitsimg reads here, 3
    // for the binary table.
    EXPECT_EQ(fitshdu(2), 1);
    EXPECT_EQ(fitsval("NAXIS1"), 30);
    ASSERT_EQ(fitsimg(nullptr, 0), 1200);
    EXPECT_EQ(fitshdu(3), 3);
    // A positive PCOUNT means a heap follows the table rows, so the next unit lies only after rows
    // plus heap, rounded to a block.
    EXPECT_GT(fitsval("PCOUNT"), 0);
    // Behind the table's heap.
    EXPECT_EQ(fitshdu(4), 1);
    char name[16];
    fitsstr("EXTNAME", name, sizeof name);
    // EXTNAME keeps the blanks astropy pads it with up to eight characters.
    EXPECT_STREQ(name, "LAST    ");
    ASSERT_EQ(fitsimg(nullptr, 0), 12);
    unsigned char last[12];
    ASSERT_EQ(fitsimg(last, 12), 12);
    EXPECT_EQ(last[0], 0);
    EXPECT_EQ(last[5], 11);
    EXPECT_EQ(last[11], 23);
    EXPECT_EQ(messages_text(), "");

    // The file has four units: asking for a fifth returns -1 with a message and leaves unit 4
    // current.
    EXPECT_EQ(fitshdu(5), -1);
    EXPECT_NE(messages_text().find("No HDU in FITS file"), std::string::npos);
    EXPECT_EQ(fitsval("EXTNAME"), -2); // unit 4 stays current: a string, not an integer
    EXPECT_NE(messages_text().find("does not match type"), std::string::npos);
    // Once the file is closed, a lookup returns -3.
    fitscls();
    EXPECT_EQ(fitsval("NAXIS"), -3);
    EXPECT_NE(messages_text().find("No open FITS file"), std::string::npos);
}

TEST_F(FitsTest, LookupsReportMissingKeywordsShortBuffersAndBadArguments)
{
    make_units_file();
    ASSERT_EQ(fitsopn("units.fits"), 0);
    // Codes of the lookups: -1 for a missing keyword, -2 for a value of another type.
    EXPECT_EQ(fitsval("NOSUCH"), -1);
    EXPECT_NE(messages_text().find("Keyword is not defined in FITS file"), std::string::npos);
    EXPECT_DOUBLE_EQ(fitsflt("OBSERVER"), -2.0);
    EXPECT_NE(messages_text().find("does not match type"), std::string::npos);
    // The buffer starts filled, so the check sees the cut copy overwrite it.
    char text[4] = "xyz";
    // A 4-byte buffer holds 3 characters: the length of the cut text is returned along with a
    // warning.
    EXPECT_EQ(fitsstr("OBSERVER", text, sizeof text), 3);
    EXPECT_STREQ(text, "O'H");
    EXPECT_NE(messages_text().find("String does not fit into buffer"), std::string::npos);
    // A type mismatch returns -2 and leaves the buffer empty.
    EXPECT_EQ(fitsstr("BITPIX", text, sizeof text), -2);
    EXPECT_STREQ(text, "");
    messages_text();
    unsigned char small[8];
    // Eight bytes cannot hold the primary image's 40000.
    EXPECT_EQ(fitsimg(small, sizeof small), -1);
    EXPECT_NE(messages_text().find("Not enough space in array"), std::string::npos);
    // Negative sizes and unit numbers, INT32_MIN included, give -1 from fitsimg and fitshdu and -3
    // from fitsstr.
    for (int n : {-1, INT32_MIN}) {
        EXPECT_EQ(fitsimg(small, n), -1);
        EXPECT_EQ(fitshdu(n), -1);
        EXPECT_EQ(fitsstr("OBSERVER", text, n), -3);
    }
    EXPECT_NE(messages_text().find("Warning 2"), std::string::npos);
    // A second open closes the first file.
    EXPECT_EQ(fitsopn("units.fits"), 0);
    // A file that does not exist gives -1 with an open error.
    EXPECT_EQ(fitsopn("missing.fits"), -1);
    EXPECT_NE(messages_text().find("Open error in FITS file"), std::string::npos);
    fitscls();
}

// fitsstr copies what lies between the quotes, trailing blanks too, a doubled
// quote as one, and cuts at n - 1 characters with error 204.
TEST_F(FitsTest, StringsKeepTheirBlanksAndAreCutToTheBuffer)
{
    // The three string cards go after NAXIS2 and before the fillers: 13 cards still take one
    // block, and 8 data bytes fill the image.
    std::vector<std::string> cards = image_header(10);
    cards.insert(cards.begin() + 5, {card("OBJECT", "'ABC     '"), card("OWNER", "'O''HARA' / who"),
                                     card("TAIL", "'IT''' / a quote at the end")});
    write_fits("strings.fits", cards, std::vector<std::uint8_t>(8));
    ASSERT_EQ(fitsopn("strings.fits"), 0);
    // n is the buffer size passed to fitsstr, which keeps at most n - 1 characters: OBJECT has 8,
    // so n = 9 fits exactly, while n = 8 keeps 7 and is cut.
    struct Case {
        const char *key;
        int n;
        const char *text;
        bool cut;
    } cases[] = {{"OBJECT", 16, "ABC     ", false},
                 {"OBJECT", 9, "ABC     ", false},
                 {"OBJECT", 8, "ABC    ", true},
                 {"OBJECT", 5, "ABC ", true},
                 {"OWNER", 7, "O'HARA", false},
                 {"OWNER", 6, "O'HAR", true},
                 {"OWNER", 3, "O'", true},
                 {"TAIL", 4, "IT'", false},
                 {"TAIL", 1, "", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.n));
        char text[16];
        // Filling with 'x' shows that fitsstr writes the terminating zero itself; n stays within
        // the 16 bytes.
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(fitsstr(c.key, text, c.n), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text);
        // The warning must appear exactly when the text was cut, and taking the messages clears
        // them for the next case.
        EXPECT_EQ(messages_text().find("Warning 204: String does not fit into buffer") !=
                      std::string::npos,
                  c.cut);
    }
    fitscls();
}

// Headers end with END and take whole 2880-byte blocks, so the data starts
// at the next block: 36 cards take one block, 37 take two.
TEST_F(FitsTest, DataStartsAfterTheHeaderBlocks)
{
    const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8};
    // 36 cards fill one block exactly (36 * 80 = 2880); a 37th needs a second block, which moves
    // the data to 5760.
    for (int cards : {10, 36, 37}) {
        SCOPED_TRACE(cards);
        write_fits("cards.fits", image_header(cards), data);
        // Opening the rewritten file closes the one opened in the previous round.
        ASSERT_EQ(fitsopn("cards.fits"), 0);
        unsigned char read[8] = {};
        ASSERT_EQ(fitsimg(read, 8), 8);
        EXPECT_EQ(read[0], 1);
        EXPECT_EQ(read[7], 8);
        // The open file's record holds the data offset the reader derived from the header blocks.
        ASSERT_NE(test::record()->raster.fitsFile, nullptr);
        EXPECT_EQ(test::record()->raster.fitsFile->dataOffset, cards <= 36 ? 2880u : 5760u);
    }
    fitscls();
    EXPECT_EQ(messages_text(), "");
}

TEST_F(FitsTest, HeadersWithMissingOrHostileAxesAreReported)
{
    // Each header breaks one rule: fitsopn returns -3 without BITPIX, -4 when NAXIS is missing or
    // out of range (5000 and -3 both), and -5 when an axis size is missing or negative.
    struct Case {
        std::vector<std::string> cards;
        int status;
        const char *message;
    } cases[] = {
        {{card("SIMPLE", "T"), card("NAXIS", "0"), "END"}, -3, "BITPIX is not defined"},
        {{card("SIMPLE", "T"), card("BITPIX", "8"), "END"}, -4, "NAXIS is not defined"},
        {{card("BITPIX", "8"), card("NAXIS", "5000"), "END"}, -4, "NAXIS is not defined"},
        {{card("BITPIX", "8"), card("NAXIS", "-3"), "END"}, -4, "NAXIS is not defined"},
        // An axis card before NAXIS is not counted.
        {{card("BITPIX", "8"), card("NAXIS1", "4"), card("NAXIS", "1"), "END"}, -5,
         "Some NAXISn are not defined"},
        {{card("BITPIX", "8"), card("NAXIS", "2"), card("NAXIS1", "4"), card("NAXIS2", "-9"),
          "END"},
         -5, "Some NAXISn are not defined"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // With no data, the file is only the header block.
        write_fits("bad.fits", c.cards, {});
        EXPECT_EQ(fitsopn("bad.fits"), c.status);
        EXPECT_NE(messages_text().find(c.message), std::string::npos);
    }
    // NAXIS12 sets axis 12; sizes whose product overflows are refused.
    std::vector<std::string> many = {card("BITPIX", "-64"), card("NAXIS", "12")};
    // Each of the 12 axes holds 2000000000 values of 8 bytes, a product that overflows even 64
    // bits; fitsopn accepts the header and only the size query refuses it.
    for (int i = 1; i <= 12; ++i)
        many.push_back(card(("NAXIS" + std::to_string(i)).c_str(), "2000000000"));
    many.push_back("END");
    write_fits("huge.fits", many, {});
    ASSERT_EQ(fitsopn("huge.fits"), 0);
    EXPECT_EQ(fitsval("NAXIS12"), 2000000000);
    EXPECT_EQ(fitsimg(nullptr, 0), -1);
    EXPECT_NE(messages_text().find("Not enough space"), std::string::npos);
    // Data that ends early.
    write_fits("short.fits", image_header(10), {1, 2, 3});
    ASSERT_EQ(fitsopn("short.fits"), 0);
    unsigned char read[8];
    // Only 3 of the 8 data bytes exist, so fitsimg returns -2 with a syntax error.
    EXPECT_EQ(fitsimg(read, 8), -2);
    EXPECT_NE(messages_text().find("Syntax error in FITS file"), std::string::npos);
    fitscls();
}

// A unit behind 5 GB of data (a sparse file) is found by 64-bit offsets.
TEST_F(FitsTest, UnitsBeyondFourGigabytesAreFound)
{
    // A primary image of 5000000000 one-byte values, whose data alone pass the 32-bit offset
    // range.
    const std::vector<std::string> primary = {card("SIMPLE", "T"), card("BITPIX", "8"),
                                              card("NAXIS", "1"), card("NAXIS1", "5000000000"),
                                              "END"};
    write_fits("large.fits", primary, {});
    // The data rounded up to whole blocks: 5000000000 becomes 1736112 * 2880 = 5000002560.
    const std::uint64_t data = (5000000000ull + 2879) / 2880 * 2880;
    std::vector<std::uint8_t> extension;
    for (const std::string &c : {card("XTENSION", "'IMAGE   '"), card("BITPIX", "8"),
                                 card("NAXIS", "1"), card("NAXIS1", "3"), std::string("END")}) {
        std::string padded = c;
        padded.resize(80, ' ');
        extension.insert(extension.end(), padded.begin(), padded.end());
    }
    // The extension header is padded to one block, followed by its three data bytes.
    extension.resize(2880, ' ');
    extension.insert(extension.end(), {7, 8, 9});
    std::FILE *f = std::fopen("large.fits", "r+b");
    ASSERT_NE(f, nullptr);
    // fseeko with off_t reaches offset 2880 + 5000002560, and the bytes skipped before it are
    // never written.
    ASSERT_EQ(fseeko(f, static_cast<off_t>(2880 + data), SEEK_SET), 0);
    ASSERT_EQ(std::fwrite(extension.data(), 1, extension.size(), f), extension.size());
    std::fclose(f);
    ASSERT_EQ(fitsopn("large.fits"), 0);
    EXPECT_EQ(fitsimg(nullptr, 0), -1); // more than an int counts
    messages_text();
    // Finding unit 2 needs the 64-bit offset past the primary's data.
    EXPECT_EQ(fitshdu(2), 1);
    unsigned char read[3] = {};
    ASSERT_EQ(fitsimg(read, 3), 3);
    EXPECT_EQ(read[2], 9);
    fitscls();
    // Removes the 5 GB file so it does not stay in the working directory.
    std::filesystem::remove("large.fits");
    EXPECT_EQ(messages_text(), "");
}

TEST(FitsValueTypes, CardsGiveTheTypeOfTheirValue)
{
    // A slash inside quotes belongs to the string; a card without '= ' or with an unclosed quote
    // is kUndefined, and a card with only a comment is kNoValue.
    struct Case {
        const char *card;
        int type;
    } cases[] = {
        {"KEY     =                   42 / an integer", fits::kInteger},
        {"KEY     =               -1.5E3", fits::kFloat},
        {"KEY     = ''", fits::kEmptyString},
        {"KEY     = 'O''HARA' / name", fits::kString},
        {"KEY     = 'a / b'", fits::kString},
        {"KEY     =                    T", fits::kTrue},
        {"KEY     =                    F", fits::kFalse},
        {"KEY     =               (1, 2)", fits::kComplexInteger},
        {"KEY     =           (1.0, 2.5)", fits::kComplexFloat},
        {"KEY     =                      / only a comment", fits::kNoValue},
        {"KEY       no value indicator", fits::kUndefined},
        {"KEY     = 'not closed", fits::kUndefined},
    };
    for (const Case &c : cases) {
        std::string text = c.card;
        // Each card is padded to 80 bytes as in a file, so value_type classifies it by its text
        // alone, with no file open.
        text.resize(80, ' ');
        EXPECT_EQ(fits::value_type(text), c.type) << c.card;
    }
}

} // namespace
} // namespace kavrix
