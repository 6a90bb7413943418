// PDF page content: poppler renders the test picture and the tests sample its
// pixels (lines, a clip, the state after the clip, images, forms); the operators of
// paths, line attributes, text objects and new pages in plain documents.

#include "pdf_fixture.h"

namespace kavrix {
namespace {

constexpr long kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

class PdfPageContentTest : public test::PdfTest {
protected:
    // The content of the first page of a plain document after kavfin.
    std::string first_page(const std::string &file)
    {
        const auto streams = content_streams(read_file(file));
        return streams.empty() ? "" : streams[0];
    }
};

TEST_F(PdfPageContentTest, PopplerRendersLinesClipAndTheStateAfterTheClip)
{
    if (!have_tools()) GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh)";
    open("picture.pdf");
    const double s = ctx->device.deviceScale; // points, so pixels, per plot unit
    setrgb(1, 0, 0);
    linwid(50); // 5 mm: 14.2 points
    line(300, 400, 2600, 400);

    clpwin(1000, 800, 1000, 600);
    setrgb(0, 1, 0);
    linwid(30);
    const PdfWriter &w = *ctx->device.pdfWriter;
    qqpdf4(ctx, 0, 0, w.mediaWidth, w.mediaHeight); // the page, but only the clip shows
    clpwin(0, 0, 2970, 2100);                       // colour and width set inside hold on
    line(300, 1800, 2600, 1800);
    kavfin();

    const test::Picture p = render("picture.pdf");
    ASSERT_EQ(p.width, 782); // the landscape page, turned for viewing
    ASSERT_EQ(p.height, 553);
    struct Sample {
        double x, y; // plot units
        long colour;
    } samples[] = {
        {1400, 400, kRed},    {1400, 400 + 15, kRed},    {1400, 400 + 40, kWhite},
        {1500, 1100, kGreen}, {1010, 810, kGreen},       {990, 1100, kWhite},
        {2010, 1100, kWhite}, {1500, 790, kWhite},       {1500, 1410, kWhite},
        {1400, 1800, kGreen}, {1400, 1800 + 10, kGreen}, {1400, 1800 + 25, kWhite},
    };
    for (const Sample &sample : samples) {
        SCOPED_TRACE(testing::Message() << "plot point " << sample.x << ", " << sample.y);
        EXPECT_EQ(p.pixel(sample.x * s, sample.y * s), sample.colour);
    }
}

TEST_F(PdfPageContentTest, ImagesAndFormsShowWhereTheyArePlaced)
{
    if (!have_tools()) GTEST_SKIP() << "poppler-utils missing";
    open("image.pdf", true, "DA4P");
    // A form of a blue square in a 10 x 10 box, drawn 50 points wide at (300, 400).
    const std::string form = "0 0 1 rg\n0 0 10 10 re\nf\n";
    EXPECT_EQ(qqpdf8(ctx, reinterpret_cast<const unsigned char *>(form.data()), form.size(), 0, 0,
                     10, 10, 300, 400, 50, 50, 1, 0),
              0);
    // Two rows of two pixels, top row first: red green / blue white.
    const unsigned char rows[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    qqpdf2(ctx, 2, 2, 10);
    qqpdf7(ctx, rows, 6);
    qqpdf7(ctx, rows + 6, 6);
    qqpdf2(ctx, 0, 0, 11);
    qqpdf2(ctx, 100, 400, 12); // lower left corner, points
    qqpdf2(ctx, 100, 100, 14);
    kavfin();
    const test::Picture p = render("image.pdf");
    ASSERT_EQ(p.height, 782);
    const double top = 782 - 500;
    EXPECT_EQ(p.pixel(125, top + 25), kRed);
    EXPECT_EQ(p.pixel(175, top + 25), kGreen);
    EXPECT_EQ(p.pixel(125, top + 75), kBlue);
    EXPECT_EQ(p.pixel(175, top + 75), kWhite);
    EXPECT_EQ(p.pixel(90, top + 25), kWhite);
    EXPECT_EQ(p.pixel(325, 782 - 425), kBlue);
    EXPECT_EQ(p.pixel(360, 782 - 425), kWhite);
    EXPECT_EQ(qpdf_problems("image.pdf"), "");
}

TEST_F(PdfPageContentTest, PathsKeepDotsDropRepeatsAndFillWithoutStroking)
{
    open("paths.pdf", false);
    qqpdf2(ctx, 10, 20, 3);
    qqpdf2(ctx, 10, 20, 2); // a dot: 0.708 points across
    qqpdf2(ctx, 30, 20, 2);
    qqpdf2(ctx, 30.0000001, 20, 2); // the same point in single precision
    qqpdf2(ctx, 50, 60, 3);         // strokes what is pending
    qqpdf2(ctx, 70, 60, 2);
    qqpdf2(ctx, 70, 80, 2);
    qqpdf2(ctx, 0, 0, 5); // filled instead of stroked
    qqpdf2(ctx, 0, 0, 5); // nothing left to fill
    kavfin();
    const std::string content = first_page("paths.pdf");
    EXPECT_NE(content.find("9.65 20.00 m\n10.35 20.00 l\n30.00 20.00 l\nS\n"
                           "50.00 60.00 m\n70.00 60.00 l\n70.00 80.00 l\nh\nf*\n"),
              std::string::npos)
        << content;
    EXPECT_EQ(content.find("f*\nh\n"), std::string::npos);
}

TEST_F(PdfPageContentTest, ClipInSavedStateAndEverythingSetInsideIsSentAgain)
{
    open("clip.pdf", false);
    setrgb(1, 0, 0);
    clpwin(100, 100, 500, 500);
    setrgb(0, 0, 1);
    linwid(10);
    lnjoin("ROUN");
    clpwin(200, 200, 500, 500); // replaces the first clip
    qqhwclp(ctx, 0, 0, 0, 0, 1);
    kavfin();
    const std::string content = first_page("clip.pdf");
    const std::string state = "0 0 1 RG\n0 0 1 rg\n2.835 w\n2 J\n1 j\n";
    const std::size_t second_clip = content.find("Q\n" + state + "q\n");
    ASSERT_NE(second_clip, std::string::npos) << content;
    EXPECT_NE(content.find("h W n\n", second_clip), std::string::npos);
    EXPECT_NE(content.find("Q\n" + state, second_clip + 2), std::string::npos) << content;
    // Every "q" has its "Q".
    int depth = 0;
    for (std::size_t at = 0; at < content.size(); at = content.find('\n', at) + 1) {
        if (content.compare(at, 2, "q\n") == 0) ++depth;
        if (content.compare(at, 2, "Q\n") == 0) --depth;
        EXPECT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}

TEST_F(PdfPageContentTest, LineAttributeSettersWriteTheirOperators)
{
    struct Case {
        void (*set)();
        const char *written;
    } cases[] = {
        {[] { linwid(2); }, "0.709 w\n"}, // 2 x 2 raised to 5 half-units
        {[] { linwid(10); }, "2.835 w\n"},
        {[] { penwid(0.5); }, "0.354 w\n"},
        {[] {
             hwmode("OFF", "LINE"); // the pen draws wide lines, the device thin ones
             linwid(10);
         },
         "0.709 w\n0.709 w\n"},
        {[] { lncap("ROUN"); }, "1 J\n"},
        {[] { lncap("CUT"); }, "0 J\n"},
        {[] { lnjoin("SHAR"); }, "0 j\n2.000 M\n"}, // a miter join restates its limit
        {[] { lnmlt(3.0); }, "3.000 M\n"}, // a ratio, whatever the width
    };
    open("attributes.pdf", false);
    kavfin();
    const std::string before = first_page("attributes.pdf");
    std::filesystem::remove("attributes.pdf");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        open("attributes.pdf", false);
        c.set();
        kavfin();
        EXPECT_EQ(first_page("attributes.pdf"), before + c.written);
        std::filesystem::remove("attributes.pdf");
        hwmode("ON", "LINE");
    }
}

TEST_F(PdfPageContentTest, TextObjectsGroupCharactersAndEscapeThem)
{
    open("text.pdf", false);
    PdfTextMatrix at = {1, 0, 0, 1, 100, 200, 1.0};
    // The library's A umlaut is its code 127.
    for (int code : {int{'('}, int{'a'}, int{')'}, int{'\\'}, 127}) {
        qqpdf5(ctx, code, at, 0, 4, 120);
        at.x += 7;
    }
    at = {1, 0, 0, 1, 100, 400, 1.0};
    qqpdf5(ctx, 'B', at, 0, 4, 140); // another size: a new text object
    const PdfTextMatrix turned = {0.87, 0.5, -0.5, 0.87, 100, 300, 0.8};
    qqpdf5(ctx, 'C', turned, 30, 4, 140);
    qqpdf5(ctx, 'D', at, 0, 35, 140); // no such font
    kavfin();
    const std::string content = first_page("text.pdf");
    EXPECT_NE(content.find("BT\n/F5 12.0 Tf\n100 Tz\n1 0 0 1 100.00 200.00 Tm\n(\\050) Tj\n"),
              std::string::npos)
        << content;
    EXPECT_NE(content.find("(\\051) Tj\n1 0 0 1 121.00 200.00 Tm\n(\\134) Tj\n"),
              std::string::npos);
    EXPECT_NE(content.find("(\\304) Tj\nET\nBT\n/F5 14.0 Tf\n"), std::string::npos);
    EXPECT_NE(content.find("0.87 0.50 -0.50 0.87 100.00 300.00 Tm\n(C) Tj\n"), std::string::npos);
    EXPECT_EQ(content.find("(D)"), std::string::npos);

    if (!have_tools()) GTEST_SKIP() << "poppler-utils missing";
    const std::string fonts = run("pdffonts text.pdf").output;
    EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("WinAnsi"), std::string::npos);
    std::string text = run("pdftotext text.pdf -").output;
    std::erase(text, ' '); // the reader spaces the characters as it measures them
    EXPECT_NE(text.find("(a)\\\xC3\x84"), std::string::npos) << text;
}

TEST_F(PdfPageContentTest, NewPageStartsWithThePaperAndTheStateOfThePlot)
{
    scrmod("ERAS"); // black paper
    open("pages.pdf", false);
    setrgb(0, 1, 0);
    linwid(10);
    newpag();
    kavfin();
    const auto streams = content_streams(read_file("pages.pdf"));
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_NE(streams[0].find("0 0 0 rg\n0.00 0.00 553.00 782.00 re\nf\n"), std::string::npos);
    EXPECT_EQ(streams[1].substr(0, 100).find("0 1 0 RG\n0 1 0 rg\n2.835 w\n2 J\n2 j\n"), 0u)
        << streams[1];
    EXPECT_NE(streams[1].find("re\nf\n0 1 0 rg\n"), std::string::npos) << streams[1];
    scrmod("AUTO");
}

} // namespace
} // namespace kavrix
