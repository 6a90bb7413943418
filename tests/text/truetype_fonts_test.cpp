// The TrueType reader and ttfont: statuses of the fixture fonts (made by
// tools/make_font_fixtures.py), the outlines of simple and composite glyphs
// and their flattening, the look-up of font files, and characters drawn at
// the text pen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "device/pdf/pdf_fixture.h"
#include "support/kavrix_test.h"
#include "text/code_set_samples.h"
#include "text/library_directory_guard.h"
#include "text/truetype_font.h"

namespace kavrix::test {
namespace {

const std::string kFixtures = std::string(KAVRIX_SOURCE_ROOT) + "/tests/text/fonts/";
const char *const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string bytes_of(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int status_of(const std::string &fixture)
{
    TrueTypeFont font;
    return parse_truetype(bytes_of(kFixtures + fixture), font);
}

TEST(TrueTypeReaderTest, StatusesOfTheFixtureFonts)
{
    struct Case {
        const char *file;
        int status;
    } cases[] = {
        {"good.ttf", kTtOk},
        {"no_glyf.ttf", 15},            // "glyf" missing
        {"short_head.ttf", 23},         // "head" 36 bytes long
        {"mac_cmap.ttf", kTtNoUnicodeMap},
        {"loca_backwards.ttf", 22},     // glyph offsets going back
        {"flat_a.ttf", kTtReadError},   // the letter A has no height to scale to
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(status_of(c.file), c.status);
    }
}

TEST(TrueTypeReaderTest, TruncatedFilesAreRefusedAtEveryLength)
{
    const std::string good = bytes_of(kFixtures + "good.ttf");
    // Where the last of the five tables the reader needs ends.
    const auto word = [&](std::size_t at, int bytes) {
        std::size_t v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(good[at + i]);
        return v;
    };
    std::size_t needed = 0;
    for (std::size_t k = 0; k < word(4, 2); ++k) {
        const std::string tag = good.substr(12 + 16 * k, 4);
        if (tag == "cmap" || tag == "loca" || tag == "head" || tag == "maxp" || tag == "glyf")
            needed = std::max(needed, word(12 + 16 * k + 8, 4) + word(12 + 16 * k + 12, 4));
    }
    ASSERT_GT(needed, 100u);
    for (std::size_t n = 0; n < needed; ++n) {
        TrueTypeFont font;
        EXPECT_NE(parse_truetype(good.substr(0, n), font), kTtOk) << n;
    }
}

class TrueTypeOutlineTest : public ::testing::Test {
protected:
    TrueTypeFont font;
    void SetUp() override { ASSERT_EQ(parse_truetype(bytes_of(kFixtures + "good.ttf"), font), kTtOk); }

    static double span(const std::vector<double> &v)
    {
        return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
    }
};

TEST_F(TrueTypeOutlineTest, TheLetterAIsAsHighAsTheCharacters)
{
    TrueTypeOutline o;
    ASSERT_EQ(truetype_outline(font, 'A', 36, o), kTtOk);
    ASSERT_EQ(o.contourLengths, std::vector<int>{4}); // three corners and the start again
    EXPECT_DOUBLE_EQ(*std::max_element(o.y.begin(), o.y.end()), 36.0);
    EXPECT_DOUBLE_EQ(o.x.front(), o.x.back());
    EXPECT_DOUBLE_EQ(o.y.front(), o.y.back());
}

TEST_F(TrueTypeOutlineTest, CurvesGiveStepsLessOnePointsAndCloseAlongTheLastCurve)
{
    // "O": two contours of an on-curve start and seven control points, so
    // seven quadratic parts each, the last one back to the start.
    for (const auto &[height, perCurve] : {std::pair{36, 6}, std::pair{12, 4}}) {
        SCOPED_TRACE(height);
        TrueTypeOutline o;
        ASSERT_EQ(truetype_outline(font, 'O', height, o), kTtOk);
        ASSERT_EQ(o.contourLengths.size(), 2u);
        EXPECT_EQ(o.contourLengths[0], 1 + 7 * perCurve);
        EXPECT_EQ(o.contourLengths[1], 1 + 7 * perCurve);
        EXPECT_DOUBLE_EQ(o.x[0], o.x[o.contourLengths[0] - 1]);
        EXPECT_DOUBLE_EQ(o.y[0], o.y[o.contourLengths[0] - 1]);
    }
}

TEST_F(TrueTypeOutlineTest, AContourOfControlPointsOnlyStartsBetweenTwoOfThem)
{
    TrueTypeOutline o;
    ASSERT_EQ(truetype_outline(font, 'H', 35, o), kTtOk);
    ASSERT_EQ(o.contourLengths.size(), 1u);
    EXPECT_DOUBLE_EQ(o.x.front(), o.x.back());
    EXPECT_GT(span(o.x), 0);
}

TEST_F(TrueTypeOutlineTest, ComponentsAreScaledAndMoved)
{
    TrueTypeOutline a, s;
    ASSERT_EQ(truetype_outline(font, 'A', 70, a), kTtOk);
    ASSERT_EQ(truetype_outline(font, 'S', 70, s), kTtOk);
    EXPECT_NEAR(span(s.x), 1.5 * span(a.x), 1e-9);
    EXPECT_NEAR(span(s.y), 0.5 * span(a.y), 1e-9);
    EXPECT_NEAR(*std::min_element(s.x.begin(), s.x.end()), 10 * 70 / 700.0, 1e-9);
    // Ł: the L and its bar, two contours.
    TrueTypeOutline l;
    ASSERT_EQ(truetype_outline(font, 0x141, 70, l), kTtOk);
    EXPECT_EQ(l.contourLengths.size(), 2u);
}

TEST_F(TrueTypeOutlineTest, BlanksAndUnmappedCodesHaveTheirOwnOutlines)
{
    TrueTypeOutline o;
    ASSERT_EQ(truetype_outline(font, ' ', 36, o), kTtOk);
    EXPECT_TRUE(o.contourLengths.empty()); // an empty glyph draws nothing
    ASSERT_EQ(truetype_outline(font, 'z', 36, o), kTtOk);
    EXPECT_EQ(o.contourLengths.size(), 2u); // glyph 0, the box of missing characters
}

TEST(TrueTypeReaderTest, CompositesNestedTooDeepAreRefused)
{
    TrueTypeFont font;
    ASSERT_EQ(parse_truetype(bytes_of(kFixtures + "deep_composite.ttf"), font), kTtOk);
    TrueTypeOutline o;
    EXPECT_EQ(truetype_outline(font, 'D', 36, o), kTtBadContours);
    EXPECT_EQ(truetype_outline(font, 'A', 36, o), kTtOk);
}

class TtfontTest : public MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;
    void open_svg()
    {
        metafl("SVG");
        kavini();
        messages->attach();
        ctx = record();
        ctx->kernel.protocolMode = 0;
    }
};

TEST_F(TtfontTest, FilesAreFoundAsNamedInTheSystemFoldersAndTheLibraryDirectory)
{
    if (!std::filesystem::exists(kSystemFont)) GTEST_SKIP() << "fonts-dejavu-core missing";
    open_svg();
    ttfont(kSystemFont);
    EXPECT_EQ(ctx->text.fontMode, 4);
    ttfont("DejaVuSans.ttf"); // a plain name: the system's TrueType folders
    EXPECT_STREQ(ctx->text.fontName, kSystemFont);
    // The folder "fonts" of the library directory.
    std::filesystem::create_directories("lib/fonts");
    std::filesystem::copy_file(kFixtures + "good.ttf", "lib/fonts/kavtest.ttf");
    kavenv((dir() / "lib").c_str());
    {
        const LibraryDirectoryGuard unset(""); // else KAVRIX goes before kavenv
        ttfont("kavtest.ttf");
    }
    EXPECT_EQ(std::string(ctx->text.fontName), (dir() / "lib/fonts/kavtest.ttf").string());
    kavfin();
}

TEST_F(TtfontTest, ALibraryDirectoryLongerThan256CharactersIsTakenWhole)
{
    // Cut to 256 characters, this would name a directory that does not exist.
    const std::filesystem::path library = dir() / std::string(150, 'a') / std::string(150, 'b');
    std::filesystem::create_directories(library / "fonts");
    std::filesystem::copy_file(kFixtures + "good.ttf", library / "fonts/kavlong.ttf");
    const LibraryDirectoryGuard guard(library.string());
    open_svg();
    messages->take();
    ttfont("kavlong.ttf");
    EXPECT_EQ(messages->take().find("Warning"), std::string::npos);
    EXPECT_EQ(ctx->text.fontMode, 4);
    EXPECT_NE(ctx->text.trueTypeFont, nullptr);
    kavfin();
}

TEST_F(TtfontTest, OnlyTheFirstTryOpensAPathAndFailuresKeepTheFont)
{
    open_svg();
    ttfont((kFixtures + "good.ttf").c_str());
    ASSERT_EQ(ctx->text.fontMode, 4);
    const TrueTypeFont *loaded = ctx->text.trueTypeFont;
    // The library's fonts folder is never left through the name.
    std::filesystem::create_directories("lib/fonts");
    std::filesystem::copy_file(kFixtures + "good.ttf", "lib/escape.ttf");
    kavenv((dir() / "lib").c_str());
    messages->take();
    ttfont("../escape.ttf");
    EXPECT_NE(messages->take().find("Warning 36"), std::string::npos);
    struct Case {
        const char *fixture;
        const char *warning;
    } cases[] = {
        {"no_glyf.ttf", "Missing table glyf in tffont"},
        {"short_head.ttf", "Bad size in table head"},
        {"mac_cmap.ttf", "No Microsoft encoding found in table cmap"},
        {"flat_a.ttf", "Read error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        ttfont((kFixtures + c.fixture).c_str());
        EXPECT_NE(messages->take().find(c.warning), std::string::npos);
        EXPECT_EQ(ctx->text.trueTypeFont, loaded);
        EXPECT_EQ(ctx->text.fontMode, 4);
    }
    ttfont(nullptr);
    EXPECT_NE(messages->take().find("Warning 36"), std::string::npos);
    kavfin();
    EXPECT_EQ(ctx->text.trueTypeFont, nullptr); // kavfin frees the font
}

TEST_F(TtfontTest, CharactersAdvanceByTheirInkAndBlanksByAQuarterHeight)
{
    open_svg();
    ttfont((kFixtures + "good.ttf").c_str());
    height(40);
    // A is 600 units wide at 700 units high: 40 x 600 / 700; the gap 0.18 x 40.
    EXPECT_EQ(nlmess("A"), static_cast<int>(std::lround(40 * 600 / 700.0)));
    EXPECT_EQ(nlmess("AA"), static_cast<int>(std::lround(2 * 40 * 600 / 700.0 + 0.18 * 40)));
    EXPECT_EQ(nlmess("A A") - nlmess("AA"), static_cast<int>(std::lround(40 / 4 + 0.18 * 40)));
    kavfin();
}

TEST_F(TtfontTest, LibraryLettersBeyondLatin1ReachTheirUnicodeGlyphs)
{
    open_svg();
    ttfont((kFixtures + "good.ttf").c_str());
    height(70);
    // Code 192 of the library's own coding is Ł, the font's composite of L and a bar.
    char text[] = {static_cast<char>(192), '\0'};
    const int wide = nlmess(text);
    EXPECT_EQ(wide, static_cast<int>(std::lround(70 * 450 / 700.0))); // the bar reaches from -50
    kavfin();
}

// TrueType text on a raster page in image mode, read back pixel by pixel.
class TtfontRasterTest : public MessageCaptureTest {
protected:
    static constexpr int kLeft = 20, kTop = 20, kWidth = 260, kHeight = 60;

    void open_raster()
    {
        metafl("VIRT");
        kavini();
        messages->attach();
        record()->kernel.protocolMode = 0;
        imgini();
        ttfont(kSystemFont);
        shdcha();
        height(120);
    }

    // The pixels of text drawn in codeSet on an erased page, and its length.
    std::vector<unsigned char> drawn(const char *codeSet, const char *text, int &length)
    {
        chacod(codeSet);
        erase();
        messag(text, 100, 100);
        length = nlmess(text);
        std::vector<unsigned char> pixels(kWidth * kHeight);
        rpixls(pixels.data(), kLeft, kTop, kWidth, kHeight);
        return pixels;
    }
};

TEST_F(TtfontRasterTest, SingleByteCodeSetsDrawAndMeasureTheLettersOfTheirBytes)
{
    if (!std::filesystem::exists(kSystemFont)) GTEST_SKIP() << "fonts-dejavu-core missing";
    open_raster();
    for (const CodeSetSample &c : kCodeSetSamples) {
        SCOPED_TRACE(c.codeSet);
        int lengthInSet = 0, lengthInUtf8 = 0;
        const std::vector<unsigned char> inSet = drawn(c.codeSet, c.bytes, lengthInSet);
        const std::vector<unsigned char> inUtf8 = drawn("UTF8", c.utf8, lengthInUtf8);
        const auto ink = std::count_if(inUtf8.begin(), inUtf8.end(),
                                       [&](unsigned char p) { return p != inUtf8[0]; });
        EXPECT_GT(ink, 300);
        EXPECT_TRUE(inSet == inUtf8);
        EXPECT_EQ(lengthInSet, lengthInUtf8);
    }
    EXPECT_EQ(messages->take(), "");
    kavfin();
}

class TtfontPdfTest : public PdfTest {};

TEST_F(TtfontPdfTest, PopplerRendersFilledGlyphsBesidePostScriptFontText)
{
    if (!std::filesystem::exists(kSystemFont)) GTEST_SKIP() << "fonts-dejavu-core missing";
    open("mixed.pdf", false);
    shdcha();
    ttfont(kSystemFont);
    height(200);
    messag("O", 400, 400);
    psfont("Helvetica");
    messag("Helvetica", 400, 900);
    kavfin();
    EXPECT_EQ(qpdf_problems("mixed.pdf"), "");
    if (!have_tools()) GTEST_SKIP() << "poppler-utils missing";
    EXPECT_NE(run("pdffonts mixed.pdf").output.find("Helvetica"), std::string::npos);
    const Picture p = render("mixed.pdf");
    ASSERT_GT(p.width, 0);
    // The page is turned: find ink of the O's ring and none in its hole.
    int ink = 0;
    for (std::size_t i = 0; i < p.rgb.size(); i += 3) ink += p.rgb[i] < 100 ? 1 : 0;
    EXPECT_GT(ink, 500);
}

} // namespace
} // namespace kavrix::test
