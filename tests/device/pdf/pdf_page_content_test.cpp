// PDF page content: poppler renders the test picture and the tests sample its
// pixels (lines, a clip, the state after the clip, images, forms); the operators of
// paths, line attributes, text objects and new pages in plain documents.

#include <cmath>
#include <random>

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
    // A large form drawn small: a 20000-unit box into 40 points (scale 0.002).
    const std::string large = "0 0 1 rg\n0 0 20000 20000 re\nf\n";
    EXPECT_EQ(qqpdf8(ctx, reinterpret_cast<const unsigned char *>(large.data()), large.size(), 0, 0,
                     20000, 20000, 400, 100, 40, 40, 0, 0),
              0);
    // Nothing to place, or nowhere to place it: refused, nothing written.
    EXPECT_EQ(qqpdf8(ctx, nullptr, 0, 0, 0, 0, 10, 0, 0, 50, 50, 1, 0), 1);
    EXPECT_EQ(qqpdf8(ctx, nullptr, 0, 0, 0, 10, 10, 0, 0, 0, 50, 1, 0), 1);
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
    EXPECT_EQ(p.pixel(420, 782 - 120), kBlue);
    EXPECT_EQ(p.pixel(445, 782 - 120), kWhite);
    EXPECT_EQ(qpdf_problems("image.pdf"), "");
    EXPECT_EQ(read_file("image.pdf").find("/Form3"), std::string::npos);
}

TEST_F(PdfPageContentTest, AreasAndBoxesFillWhereTheyLieOnEitherPageForm)
{
    if (!have_tools()) GTEST_SKIP() << "poppler-utils missing";
    struct Case {
        const char *page; // DA4L is written upright and shown turned
        int width, height;
    } cases[] = {{"DA4L", 782, 553}, {"DA4P", 553, 782}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        open("areas.pdf", true, c.page);
        const double s = ctx->device.deviceScale;
        setrgb(1, 0, 0);
        // A triangle whose first corner is given twice: no dot, no shift.
        const double xs[] = {200, 200, 800, 200}, ys[] = {200, 200, 200, 800};
        EXPECT_TRUE(fill_pdf_polygon(ctx, xs, ys, 4));
        fill_pdf_box(ctx, 1000, 200, 1400, 600, 0, 0, 255);
        // The box had a colour of its own: the next area is red again.
        const double square_x[] = {1600, 1900, 1900, 1600}, square_y[] = {200, 200, 500, 500};
        EXPECT_TRUE(fill_pdf_polygon(ctx, square_x, square_y, 4));
        fill_pdf_box(ctx, 1000, 1000, 1000, 1400, 0, 255, 0); // no width: a 0.708-point bar
        kavfin();

        const test::Picture p = render("areas.pdf");
        ASSERT_EQ(p.width, c.width);
        ASSERT_EQ(p.height, c.height);
        struct Sample {
            double x, y; // plot units
            long colour;
        } samples[] = {
            {300, 300, kRed},     {700, 250, kRed},     {300, 600, kRed},  {700, 700, kWhite},
            {1200, 400, kBlue},   {1200, 650, kWhite},  {1750, 350, kRed}, {1750, 550, kWhite},
            {1000, 1200, kGreen}, {1010, 1200, kWhite},
        };
        for (const Sample &sample : samples) {
            SCOPED_TRACE(testing::Message() << "plot point " << sample.x << ", " << sample.y);
            EXPECT_EQ(p.pixel(sample.x * s, sample.y * s), sample.colour);
        }
        std::filesystem::remove("areas.pdf");
    }
    EXPECT_FALSE(fill_pdf_polygon(ctx, nullptr, nullptr, 0)); // no document open
}

TEST_F(PdfPageContentTest, SavedStatesStayNestedWhenAnImageIsLeftUnplaced)
{
    if (!have_tools()) GTEST_SKIP() << "qpdf missing";
    const unsigned char pixel[3] = {255, 0, 0};
    open("nested.pdf", false);
    clpwin(100, 100, 500, 500);
    qqpdf2(ctx, 1, 1, 10);
    qqpdf7(ctx, pixel, 3);
    qqpdf2(ctx, 0, 0, 11); // placement begun, never sized
    setrgb(0, 0, 1);       // set inside the placement's state, kept after its "Q"
    clpwin(200, 200, 500, 500);
    qqpdf2(ctx, 1, 1, 10);
    qqpdf7(ctx, pixel, 3);
    qqpdf2(ctx, 0, 0, 11);
    newpag(); // the page ends with the placement and the clip open
    qqpdf2(ctx, 1, 1, 10);
    qqpdf7(ctx, pixel, 3);
    kavfin(); // the document ends inside an image
    EXPECT_EQ(qpdf_problems("nested.pdf"), "");
    // Each page's content, its streams joined, opens and closes its states in order.
    const std::string pdf = read_file("nested.pdf");
    std::vector<std::string> pages(2);
    int page = 0;
    for (std::size_t at = pdf.find(" 0 obj\n"); at != std::string::npos;
         at = pdf.find(" 0 obj\n", at + 1)) {
        if (pdf.compare(at + 7, 15, "<<\n/Type /Page\n") == 0) ++page;
        if (pdf.compare(at + 7, 11, "<< /Length ") != 0 || page > 1) continue;
        const std::size_t begin = pdf.find("stream\n", at) + 7;
        pages[static_cast<std::size_t>(page)] +=
            pdf.substr(begin, pdf.find("endstream", begin) - begin);
    }
    EXPECT_NE(pages[0].find("0 0 1 rg\nQ\n0 0 1 RG\n0 0 1 rg\n"), std::string::npos) << pages[0];
    for (const std::string &content : pages) {
        SCOPED_TRACE(content);
        int depth = 0;
        for (std::size_t at = 0; at < content.size(); at = content.find('\n', at) + 1) {
            if (content.compare(at, 2, "q\n") == 0) ++depth;
            if (content.compare(at, 2, "Q\n") == 0) --depth;
            EXPECT_GE(depth, 0);
            if (content.find('\n', at) == std::string::npos) break;
        }
        EXPECT_EQ(depth, 0);
    }
}

TEST_F(PdfPageContentTest, PathsKeepDotsDropRepeatsAndFillWithoutStroking)
{
    open("paths.pdf", false);
    qqpdf2(ctx, 10, 20, 3);
    qqpdf2(ctx, 10, 20, 2);         // a dot: 0.708 points across
    qqpdf2(ctx, 30, 20, 2);         // straight on: only the end is written
    qqpdf2(ctx, 30.0000001, 20, 2); // the same point in single precision
    qqpdf2(ctx, 30.004, 19.996, 2); // written alike: left out
    qqpdf2(ctx, 40, 20, 2);
    qqpdf2(ctx, 35, 20, 2); // back along the line: 40 stays
    qqpdf2(ctx, 35, 30, 2); // a turn: 35 stays
    qqpdf2(ctx, 50, 60, 3); // strokes what is pending
    qqpdf2(ctx, 70, 60, 2);
    qqpdf2(ctx, 70, 80, 2);
    qqpdf2(ctx, 0, 0, 5); // filled instead of stroked
    qqpdf2(ctx, 0, 0, 5); // nothing left to fill
    qqpdf2(ctx, -0.004, 1.5, 3);
    qqpdf2(ctx, -12.345, -0.001, 2); // no "-0.00"
    kavfin();
    const std::string content = first_page("paths.pdf");
    EXPECT_NE(content.find("9.65 20.00 m\n10.35 20.00 l\n40.00 20.00 l\n35.00 20.00 l\n"
                           "35.00 30.00 l\nS\n"
                           "50.00 60.00 m\n70.00 60.00 l\n70.00 80.00 l\nh\nf*\n"),
              std::string::npos)
        << content;
    EXPECT_EQ(content.find("f*\nh\n"), std::string::npos);
    EXPECT_NE(content.find("f*\n0.00 1.50 m\n-12.35 0.00 l\nS\n"), std::string::npos) << content;
}

// The fast coordinate writer against std::to_chars: halves of a hundredth
// that are exact in binary, values just beside them, signs that round away,
// the limits of the fast path, and random values of every size.
TEST(PdfCoordinateTest, FastWriterWritesWhatThePlainOneWrites)
{
    std::vector<double> values = {0.0,   -0.0,     0.125,         -0.125, 0.375,  2.675,
                                  1.005, -0.004,   -0.005,        -0.006, 0.995,  99.995,
                                  1e9,   -1e9,     999999999.995, 1e15,   -1e300, 5e-324,
                                  NAN,   INFINITY, -INFINITY};
    for (const double v : {0.125, 1.005, 2.675, 1e8 + 0.005})
        values.insert(values.end(), {std::nextafter(v, 0.0), std::nextafter(v, 1e300)});
    const unsigned seed = 20240601;
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-4, 12);
    for (int i = 0; i < 200000; ++i) values.push_back(unit(random) * std::pow(10.0, scale(random)));
    for (const double v : values) {
        char fast[kPdfLongestCoordinate + 1], plain[kPdfLongestCoordinate + 1];
        const std::string a(fast, write_pdf_coordinate(fast, v));
        const std::string b(plain, write_pdf_coordinate_plain(plain, v));
        ASSERT_EQ(a, b) << "value " << std::hexfloat << v << " (seed " << seed << ")";
    }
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
    reset("CLPB");              // back to the page: the clip's "Q" and the state again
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
    EXPECT_EQ(before.substr(0, 16), "0.709 w\n2 J\n2 j\n"); // an empty plot has its one page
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
