// The standard PostScript fonts: their width tables, the selection by name
// on each device, what a PostScript file, a PDF, an SVG and an IPE file get,
// and the Symbol and italic switch of psmode. Ghostscript and poppler read
// the files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "device/pdf/pdf_fixture.h"
#include "device/postscript/postscript_fixture.h"
#include "support/ghostscript.h"
#include "text/postscript_fonts.h"

namespace kavrix::test {
namespace {

// The words of PostScript text, one blank between them: the line buffer
// breaks lines where it likes.
std::string one_line(const std::string &text)
{
    // Collapses each run of blanks and newlines into one blank and drops leading ones, so a
    // sequence searched for matches wherever the writer broke its lines. For example, a newline
    // and two blanks between a and b become one blank.
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

// The widths that strings are laid out with, font by font.
TEST(PsFontWidthsTest, TellingEntriesOfTheWidthSets)
{
    struct Case {
        const char *font;
        char c;
        int width;
    } cases[] = {
        {"Times-Roman", ' ', 35},     {"Times-Roman", 'A', 102},   {"Times-Roman", 'a', 62},
        {"Times-Roman", 'i', 39},     {"Times-Roman", 'W', 133},   {"Times-Roman", 'M', 125},
        {"Helvetica", ' ', 39},       {"Helvetica", 'A', 94},      {"Helvetica", 'a', 78},
        {"Helvetica", 'i', 31},       {"Helvetica", 'W', 133},     {"Helvetica", 'M', 117},
        {"Helvetica-Narrow", ' ', 32}, {"Helvetica-Narrow", 'A', 77},
        {"Helvetica-Narrow", 'a', 64}, {"Helvetica-Narrow", 'i', 26},
    };
    // The width arrays start at code 32, so a character's width sits at its code minus 32.
    std::int16_t widths[256] = {};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + c.c);
        const int index = find_ps_font(c.font);
        ASSERT_GE(index, 0);
        fill_ps_char_widths(index, widths);
        EXPECT_EQ(widths[c.c - 32], c.width);
    }
}

TEST(PsFontWidthsTest, AccentedLettersTakeTheirBaseLetters)
{
    std::int16_t widths[256] = {};
    // The checks below derive the width of each accented or combined letter from its base letters
    // with integer arithmetic. For example, Å takes the 102 of A in Times-Roman.
    fill_ps_char_widths(find_ps_font("Times-Roman"), widths);
    const auto w = [&](int code) { return widths[code - 32]; };
    EXPECT_GT(w(127), 0);                                  // Ä has its own width
    EXPECT_EQ(w(134), w('A'));                             // Å
    EXPECT_EQ(w(186), w('?'));                             // ¿
    EXPECT_EQ(w(136), w('A') / 2 + w('E'));                // Æ
    EXPECT_EQ(w(139), 2 * w('a') / 3 + w('e'));            // æ
    EXPECT_EQ(w(187), 5 * w('C') / 4);                     // ©
    fill_ps_char_widths(find_ps_font("Courier-Bold"), widths);
    // Courier-Bold is monospaced: every one of the kPsWidthCodes entries is 84.
    for (int k = 0; k < kPsWidthCodes; ++k) ASSERT_EQ(widths[k], 84) << k;
}

TEST(PsFontWidthsTest, NamesAreFoundWhateverTheCaseAndTrailingBlanks)
{
    // The result is the index in the font table; lookup ignores case and trailing blanks.
    EXPECT_EQ(find_ps_font("helvetica-bold   "), 5);
    EXPECT_EQ(find_ps_font("SYMBOL"), 34);
    EXPECT_EQ(find_ps_font("Arial"), -1);
    EXPECT_EQ(find_ps_font(nullptr), -1);
    // ps_italic_variant maps an index to its italic counterpart, or to -1 when the font has none,
    // as with Symbol.
    EXPECT_EQ(ps_italic_variant(find_ps_font("Palatino-Bold")), find_ps_font("Palatino-BoldItalic"));
    EXPECT_EQ(ps_italic_variant(find_ps_font("Symbol")), -1);
}

class PsFontTest : public PostScriptTest {};

TEST_F(PsFontTest, SelectionIsWrittenWithTheReEncodingAndTheSize)
{
    open_plot("POST");
    // Discards what the plot wrote so far, so the next written() holds only the font selection.
    written();
    height(36);
    psfont("helvetica-bold  ");
    EXPECT_EQ(ctx->text.fontMode, 1);
    EXPECT_EQ(ctx->text.psFontIndex, 5);
    // The selected name is the re-encoded one, with -German appended to the standard name.
    EXPECT_STREQ(ctx->text.fontName, "Helvetica-Bold-German");
    // The size at which the capitals are 36 plot units high, in points.
    const double ds = ctx->device.deviceScale;
    // Computed in float, so that %.1f gives the same digits as the written value.
    const float size = static_cast<float>(0.5 * 1000 / 718 * 36 * ds * 0.28346456692913385);
    char expected[160];
    std::snprintf(expected, sizeof expected,
                  "(Helvetica-Bold) (Helvetica-Bold-German) GermanVec ReEncodeSmall "
                  "(Helvetica-Bold-German) %.1f font",
                  size);
    std::string selection = one_line(written());
    EXPECT_NE(selection.find(expected), std::string::npos) << selection;
    // Once the width no longer equals the height, the selection uses font2 with two sizes. height
    // is called again so the selection is written anew.
    chawth(1.5);
    height(36);
    std::snprintf(expected, sizeof expected, "(Helvetica-Bold-German) %.1f %.1f font2", size,
                  size * 1.5);
    selection = one_line(written());
    EXPECT_NE(selection.find(expected), std::string::npos) << selection;
}

TEST_F(PsFontTest, CharactersAreCentredOnTheirAdvance)
{
    // The landscape page tested next exchanges the axes.
    setpag("DA4P"); // upright: no exchange of the axes
    open_plot("POST");
    psfont("Courier");
    height(50);
    written();
    messag("A", 1000, 1000);
    // Base line at 1000 + 49, the middle of the 84-unit advance along it.
    const double w = 50 * 0.28346458077430725 * (1000.0 / 629) * 84 / 40;
    const double ds = ctx->device.deviceScale;
    const int x = static_cast<int>((1000 + w / 2) * ds + 0.5);
    // The device y counts from the page top: pageHeight minus the base line, scaled and rounded
    // like x.
    const int y = static_cast<int>((ctx->kernel.pageHeight - 1049) * ds + 0.5);
    const std::string text = written();
    // 65 is the code of A, followed by its device position, the angle 0 and the operator c.
    EXPECT_NE(text.find("65 " + std::to_string(x) + " " + std::to_string(y) + " 0 c"),
              std::string::npos)
        << text;
}

TEST_F(PsFontTest, LandscapePagesExchangeTheAxesAndTurnTheCharacters)
{
    // The default page is landscape, so characters are written at 90 degrees.
    open_plot("POST"); // DA4L
    psfont("Times-Roman");
    written();
    messag("B", 500, 400);
    const std::string text = written();
    EXPECT_NE(text.find(" 90 c"), std::string::npos) << text;
}

TEST_F(PsFontTest, UnknownNamesFallBackToTimesRoman)
{
    open_plot("POST");
    messages->take();
    psfont("Arial");
    EXPECT_NE(messages->take().find("Warning 192: Not a standard PostScript font in psfont!   (Arial)"),
              std::string::npos);
    // The fallback is index 0, Times-Roman, and the PostScript font mode stays on.
    EXPECT_EQ(ctx->text.psFontIndex, 0);
    EXPECT_EQ(ctx->text.fontMode, 1);
}

TEST_F(PsFontTest, GreekLettersUseTheSymbolFontAndTheStringEndsInItsOwnFont)
{
    open_plot("POST");
    // psmode GREE sends the Greek alphabet to the Symbol font, and smxalf gives that alphabet the
    // shift pair < and >.
    psmode("GREE");
    psfont("Helvetica");
    smxalf("GREEK", "<", ">", 1);
    written();
    messag("x<G>y", 300, 300);
    const std::string text = written();
    // G of the Greek layout is C in the Symbol font.
    const std::size_t symbol = text.find("(Symbol-German)");
    ASSERT_NE(symbol, std::string::npos) << text;
    EXPECT_NE(text.find(" 67 ", symbol), std::string::npos);
    // After the Greek letter, the selection returns to the string's own font.
    EXPECT_NE(text.find("(Helvetica-German)", symbol), std::string::npos);
    EXPECT_STREQ(ctx->text.fontName, "Helvetica-German");
    // Nothing is left switched once the string ends.
    EXPECT_EQ(ctx->text.psFontSwitched, 0);
}

TEST_F(PsFontTest, GhostscriptShowsTheCharactersWhereTheWidthsPutThem)
{
    if (!ghostscript_available()) GTEST_SKIP() << "ghostscript missing";
    setpag("DA4P");
    open_plot("POST");
    psfont("Times-Bold");
    height(120);
    const int start = 200;
    // Each H is 120 high with its base line at 600 + 119. A point 30 units above the base line
    // lies inside the stems.
    messag("HHH", start, 600); // upright stems: the ink reaches the advance
    const int length = nlmess("HHH");
    // The base line at the left end and the right end of the string, 30
    // plot units up into the letters.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    paper_point(start, 600 + 119 - 30, x1, y1);
    paper_point(start + length, 600 + 119 - 30, x2, y2);
    close_plot();
    // At 72 dpi on a 595 × 842 page, one pixel is one point, so at_points and paper_point share
    // units.
    const Rendering r = render_with_ghostscript(file, 72, 595, 842);
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(r.pages.size(), 1u);
    // Ink across the measured length, none beyond it.
    const RenderedPage &page = r.pages[0];
    double inkFirst = -1, inkLast = -1;
    // Scans the line at half-point steps and keeps the first and last pixels whose red channel is
    // below 128.
    for (double x = 0; x < 595; x += 0.5)
        if (page.at_points(x, y1).r < 128) {
            if (inkFirst < 0) inkFirst = x;
            inkLast = x;
        }
    ASSERT_GE(inkFirst, 0);
    // Inside the measured length (the serifs and side bearings stay inside
    // the advance), centred on it, and filling most of it.
    EXPECT_GE(inkFirst, x1 - 1);
    EXPECT_LE(inkLast, x2 + 1);
    EXPECT_NEAR((inkFirst + inkLast) / 2, (x1 + x2) / 2, 1.5);
    EXPECT_GT(inkLast - inkFirst, 0.85 * (x2 - x1));
}

TEST_F(PsFontTest, OtherDevicesRefuseThePostScriptFonts)
{
    metafl("PNG");
    kavini();
    messages->attach();
    messages->take();
    psfont("Times-Roman");
    // PNG output does not take PostScript fonts: psfont warns and fontMode stays 0.
    EXPECT_NE(messages->take().find("Warning 49"), std::string::npos);
    EXPECT_EQ(record()->text.fontMode, 0);
    kavfin();
}

class PsFontPdfTest : public PdfTest {
protected:
    std::string first_page(const std::string &name)
    {
        // The first content stream, or an empty string when the file has none.
        const auto streams = content_streams(read_file(name));
        return streams.empty() ? "" : streams[0];
    }
};

TEST_F(PsFontPdfTest, PdffontsListsTheStandardFontsAndTheTextReadsBack)
{
    open("fonts.pdf", false);
    psfont("Helvetica");
    messag("Kavrix 1.5", 300, 300);
    psfont("Times-Italic");
    messag("Sample", 300, 600);
    kavfin();
    EXPECT_EQ(qpdf_problems("fonts.pdf"), "");
    const std::string content = first_page("fonts.pdf");
    // Both fonts must appear as font resources in the page's content stream.
    EXPECT_NE(content.find("/F5 "), std::string::npos);
    EXPECT_NE(content.find("/F3 "), std::string::npos);
    if (!have_tools()) GTEST_SKIP() << "poppler-utils missing";
    const std::string fonts = run("pdffonts fonts.pdf").output;
    EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Times-Italic"), std::string::npos) << fonts;
    std::string text = run("pdftotext fonts.pdf -").output;
    // Blanks are removed before searching, so spacing that pdftotext inserts cannot split the
    // words.
    std::erase(text, ' ');
    EXPECT_NE(text.find("Kavrix1.5"), std::string::npos) << text;
    EXPECT_NE(text.find("Sample"), std::string::npos) << text;
}

TEST_F(PsFontPdfTest, IpeTakesOnlyTheTimesFonts)
{
    metafl("IPE");
    kavini();
    messages->attach();
    ctx = record();
    psfont("Times-Italic");
    // IPE output takes Times-Italic, index 2.
    EXPECT_EQ(ctx->text.psFontIndex, 2);
    messages->take();
    psfont("Courier");
    EXPECT_NE(messages->take().find("Warning 49"), std::string::npos);
    // Courier is refused with warning 49, and the Times font stays selected.
    EXPECT_EQ(ctx->text.psFontIndex, 2);
    messag("Ab", 300, 300);
    kavfin();
    const std::string ipe = read_file("kavrix.ipe");
    EXPECT_NE(ipe.find("type=\"label\""), std::string::npos);
    // The text A stands on its own, closed by a text tag.
    EXPECT_NE(ipe.find(">A</text>"), std::string::npos) << ipe;
}

TEST_F(PsFontPdfTest, SvgTextCarriesTheFontOfTheTable)
{
    metafl("SVG");
    kavini();
    messages->attach();
    psfont("Courier-Bold");
    messag("Ok", 300, 300);
    kavfin();
    const std::string svg = read_file("kavrix.svg");
    // The table's Courier-Bold is written as family Courier with a bold weight.
    EXPECT_NE(svg.find("font-family=\"Courier\" font-weight=\"bold\""), std::string::npos) << svg;
    EXPECT_NE(svg.find(">O</text>"), std::string::npos);
}

} // namespace
} // namespace kavrix::test
