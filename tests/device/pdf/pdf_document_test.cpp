// The PDF document as its readers see it: qpdf checks the structure of
// compressed and plain documents of one and several pages with outlines,
// pdfinfo the page size and rotation; a document kept in memory is the file's
// twin; pdfbuf's refusals; long content and large images.

#include <cstring>
#include <sstream>

#include "device/out_stream.h"
#include "pdf_fixture.h"

namespace kavrix {
namespace {

class PdfDocumentTest : public test::PdfTest {
protected:
    // A picture of a few pages, lines in colours and widths, with bookmarks.
    void draw_pages(int pages, bool bookmarks)
    {
        // newpag is called only between pages, so three pages take two calls and pdfinfo must
        // report exactly `pages`.
        for (int page = 1; page <= pages; ++page) {
            if (page > 1) newpag();
            // With bookmarks each page gets a chapter holding one section, so three pages give
            // three chapters and three sections in the outline.
            if (bookmarks) pdfmrk(("Page " + std::to_string(page)).c_str(), "CHAP");
            if (bookmarks) pdfmrk("Detail", "SECT");
            // Colour and width change with the page: page 3 draws with red 0.6 and width 15, so
            // the pages' content streams differ.
            setrgb(0.2 * page, 0.5, 1.0);
            linwid(5 * page);
            line(100, 100 + 100 * page, 2800, 2000);
        }
    }
};

// Each case writes a document, lets qpdf and pdfinfo judge it and then removes it, so the next
// case starts without a leftover doc.pdf.
TEST_F(PdfDocumentTest, QpdfFindsNoFaultInDocumentsOfOneAndSeveralPages)
{
    if (!have_tools()) GTEST_SKIP() << "qpdf or poppler-utils missing (scripts/install-deps.sh)";
    struct Case {
        bool compress;
        int pages;
        bool bookmarks;
    } cases[] = {{true, 1, false}, {false, 1, false}, {true, 3, true}, {false, 3, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "compress " << c.compress << ", pages " << c.pages);
        open("doc.pdf", c.compress);
        draw_pages(c.pages, c.bookmarks);
        kavfin();
        EXPECT_EQ(qpdf_problems("doc.pdf"), "");
        const test::ToolResult info = run("pdfinfo doc.pdf");
        // The spacing after "Pages:" must match pdfinfo's column layout exactly, or the find fails
        // even on a correct document.
        EXPECT_NE(info.output.find("Pages:           " + std::to_string(c.pages)),
                  std::string::npos)
            << info.output;
        const std::string pdf = read_file("doc.pdf");
        // /FlateDecode appears only when compression is on, and /Outlines only when bookmarks were
        // made.
        EXPECT_EQ(pdf.find("/FlateDecode") != std::string::npos, c.compress);
        EXPECT_EQ(pdf.find("/Outlines") != std::string::npos, c.bookmarks);
        std::filesystem::remove("doc.pdf");
    }
}

TEST_F(PdfDocumentTest, PageSizeAndRotationAsPdfinfoShowsThem)
{
    if (!have_tools()) GTEST_SKIP() << "poppler-utils missing";
    struct Case {
        const char *page;
        const char *mode;
        const char *size;
        int rotation;
    } cases[] = {
        // 2969 x 2099 on 3900 x 5600 half-units of paper: turned, s = 0.26335
        {"DA4L", "LAND", "553 x 782 pts", 90},
        {"DA4P", "LAND", "553 x 782 pts", 0},
        // NONE keeps the page as it is: the long side limits it to 553 points
        {"DA4L", "NONE", "553 x 391 pts", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.mode);
        // The page mode is set before open, so it is in force when kavini lays out the page.
        pagmod(c.mode);
        open("size.pdf", true, c.page);
        kavfin();
        const std::string info = run("pdfinfo size.pdf").output;
        // Worked through: 2099 x 0.26335 is about 553 and 2969 x 0.26335 about 782. With NONE, 553
        // / 2969 gives about 0.1863, and 2099 at that scale is about 391.
        EXPECT_NE(info.find("Page size:       " + std::string(c.size)), std::string::npos) << info;
        EXPECT_NE(info.find("Page rot:        " + std::to_string(c.rotation)), std::string::npos)
            << info;
        std::filesystem::remove("size.pdf");
        // Restores LAND, which the first two cases use, so the case after NONE does not inherit
        // it.
        pagmod("LAND");
    }
}

TEST_F(PdfDocumentTest, DocumentInMemoryEqualsTheFile)
{
    open("twin.pdf");
    draw_pages(2, true);
    kavfin();
    // An empty name keeps the document in memory; the picture is the same as the one written to
    // twin.pdf.
    open("");
    draw_pages(2, true);
    // open resets protocolMode to 0, so it is raised after open and before kavfin, which then
    // writes the protocol into the captured messages.
    ctx->kernel.protocolMode = 1;
    kavfin();
    // The protocol names no plot file: there is none.
    const std::string protocol = messages->take();
    EXPECT_NE(protocol.find("Fileformat:  PDF"), std::string::npos) << protocol;
    EXPECT_NE(protocol.find("<<  Metafile:         "), std::string::npos) << protocol;
    const std::string file = read_file("twin.pdf");
    // With no buffer and size 0, pdfbuf only reports how many bytes the document has.
    const int size = pdfbuf(nullptr, 0);
    // Byte equality holds because the fixture fixes the clock, so both runs stamp the same
    // creation time.
    ASSERT_EQ(size, static_cast<int>(file.size()));
    std::string memory(static_cast<std::size_t>(size), '\0');
    EXPECT_EQ(pdfbuf(memory.data(), size), size);
    EXPECT_EQ(memory, file);
    EXPECT_FALSE(exists("kavrix.pdf")); // memory plots make no file

    // The information object carries the clock and the library's own version.
    char version[32];
    // The producer string is built the same way from getver with one decimal and getplv.
    std::snprintf(version, sizeof version, "KAVRIX %.1f.%d", getver(), getplv());
    // The creation date comes from the fixture's fixed_clock, not the real time.
    EXPECT_NE(file.find("/CreationDate (D:20240102030405)"), std::string::npos);
    EXPECT_NE(file.find(std::string("/Producer (") + version + ")"), std::string::npos);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(PdfDocumentTest, PdfbufRefusesWhatItCannotDeliver)
{
    // Only the warning number followed by a colon is checked, not its wording.
    const auto warning = [&](int expected_number) {
        const std::string text = messages->take();
        EXPECT_NE(text.find("Warning " + std::to_string(expected_number) + ":"), std::string::npos)
            << text;
    };
    char byte = 0;
    metafl("GKSL");
    // A device other than PDF has no document to hand out: warning 127.
    EXPECT_EQ(pdfbuf(nullptr, 0), 0);
    warning(127);
    metafl("PDF");
    pdfmod("OFF", "BUFF");
    // PDF without memory buffering: warning 128.
    EXPECT_EQ(pdfbuf(nullptr, 0), 0);
    warning(128);
    pdfmod("ON", "BUFF");
    // Buffering on but no plot finished yet: warning 129.
    EXPECT_EQ(pdfbuf(nullptr, 0), 0);
    warning(129);

    open("");
    EXPECT_EQ(pdfbuf(nullptr, 0), 0);
    warning(3); // not while the plot is open
    kavfin();
    const int size = pdfbuf(nullptr, 0);
    ASSERT_GT(size, 0);
    // A buffer of one byte is smaller than the document, so nothing is copied: warning 130.
    EXPECT_EQ(pdfbuf(&byte, 1), 0);
    warning(130);
    // A null buffer with a nonzero size is refused with warning 2.
    EXPECT_EQ(pdfbuf(nullptr, size), 0);
    warning(2);
    std::string copy(static_cast<std::size_t>(size), '\0');
    EXPECT_EQ(pdfbuf(copy.data(), size), size);
    EXPECT_EQ(copy.substr(0, 8), "%PDF-1.3");
    // After one full copy the document is gone, and the refusal is the same as before any plot.
    EXPECT_EQ(pdfbuf(copy.data(), size), 0); // copied once only
    warning(129);
}

TEST_F(PdfDocumentTest, MemoryThatRunsOutIsReportedNotHandedOut)
{
    // The fixture's TearDown sets the limit back to 0. 20000 uncompressed lines outgrow 600000
    // bytes.
    set_pdf_memory_limit_for_testing(600000);
    open("", false);
    for (int i = 0; i < 20000; ++i) line(i % 2900, 0, 2900 - i % 2900, 2000);
    kavfin();
    // The failure is only reported when the document is asked for; no partial bytes are returned.
    EXPECT_EQ(pdfbuf(nullptr, 0), 0);
    const std::string text = messages->take();
    EXPECT_NE(text.find("Warning 53: Not enough memory in pdfbuf"), std::string::npos) << text;
}

TEST_F(PdfDocumentTest, ContentBeyondOneStreamBufferContinuesInFurtherStreams)
{
    if (!have_tools()) GTEST_SKIP() << "qpdf missing";
    open("long.pdf");
    // 40000 lines fill more than one collecting buffer of content.
    for (int i = 0; i < 40000; ++i) line(i % 2900, 10 + i % 7, 2900 - i % 2900, 2000 - i % 11);
    // One write longer than the collecting buffer, and comment lines a
    // reader skips.
    std::string block;
    while (block.size() < 1000000) block += "% a comment line of the content stream\n";
    // With no image open, qqpdf7 appends these bytes to the page content as they are.
    qqpdf7(ctx, reinterpret_cast<const unsigned char *>(block.data()), block.size());
    kavfin();
    EXPECT_EQ(qpdf_problems("long.pdf"), "");
    const std::string pdf = read_file("long.pdf");
    // A /Contents array shows that the page content was split over several streams.
    EXPECT_NE(pdf.find("/Contents [\n"), std::string::npos);
}

TEST_F(PdfDocumentTest, ImagesTakeTheirDeclaredSizeWhateverTheCallerGives)
{
    if (!have_tools()) GTEST_SKIP() << "qpdf missing";
    // One row is 3 RGB pixels of 3 bytes each; a 3 x 2 image needs 18 bytes, so 1 row is 9 short
    // and 5 rows are 27 over.
    const unsigned char row[9] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    struct Case {
        bool compress;
        double width, height;
        int rows; // rows of 3 pixels given
    } cases[] = {
        {true, 3, 2, 1}, // too few bytes
        {true, 3, 2, 5}, // too many
        {false, 3, 2, 5},
        {true, 60000, 60000, 1}, // 10.8e9 bytes declared: beyond 32 bits, written plain
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", rows " << c.rows);
        open("image.pdf", c.compress);
        // Modes 10, 11, 12 and 14 run in the same order as in the page-content tests: begin the
        // image with its size, end the pixels, place the lower left corner, give the drawn size.
        qqpdf2(ctx, c.width, c.height, 10);
        for (int i = 0; i < c.rows; ++i) qqpdf7(ctx, row, sizeof row);
        qqpdf2(ctx, 0, 0, 11);
        qqpdf2(ctx, 100, 100, 12);
        qqpdf2(ctx, 50, 50, 14);
        kavfin();
        EXPECT_EQ(qpdf_problems("image.pdf"), "");
        // pdfimages lists the image of page 1 with its size in pixels.
        const std::string list = run("pdfimages -list image.pdf").output;
        // pdfimages prints a dashed rule under its header; the 5 skips "----\n" to reach the first
        // image row.
        std::istringstream rows(list.substr(list.rfind("----\n") + 5));
        int page = 0, index = -1, width = 0, height = 0;
        std::string type;
        // Fields are read in pdfimages' column order: page, number, type, width, height.
        rows >> page >> index >> type >> width >> height;
        EXPECT_EQ(page, 1) << list;
        EXPECT_EQ(width, static_cast<int>(c.width));
        EXPECT_EQ(height, static_cast<int>(c.height));
        // Even the 60000-square case must stay under 100000 bytes while its declared size is still
        // reported.
        EXPECT_LT(std::filesystem::file_size("image.pdf"), 100000u);
        std::filesystem::remove("image.pdf");
    }
}

TEST_F(PdfDocumentTest, OutlinesFollowTheLevelsAndKeepTitlesIntact)
{
    if (!have_tools()) GTEST_SKIP() << "qpdf missing";
    open("marks.pdf", false);
    pdfmrk("One", "CHAP");
    pdfmrk("Section", "SECT");
    pdfmrk("Sub", "SUBS");
    newpag();
    // The title holds PDF delimiters and ends in a backslash; it must stay one escaped string.
    const char *hostile = "Two) /A << /S /Launch /F (evil) >> (\\";
    pdfmrk(hostile, "chapter");
    // Drops whatever the lowercase level produced, so the check below sees only the XXXX call's
    // warning.
    messages->take();
    pdfmrk("Lost", "PARA"); // SUBS exists, so PARA is allowed
    // An unknown level is refused with warning 2.
    pdfmrk("Loose", "XXXX");
    EXPECT_NE(messages->take().find("Warning 2:"), std::string::npos);
    kavfin();

    const std::string pdf = read_file("marks.pdf");
    int one = 0, section = 0, two = 0;
    const std::string first = object_with(pdf, "/Title (One)", &one);
    const std::string sect = object_with(pdf, "/Title (Section)", &section);
    const std::string second = object_with(pdf, "/Title (Two", &two);
    // One counts two entries: Section and, beneath it, Sub.
    EXPECT_NE(first.find("/Count 2\n"), std::string::npos) << first;
    EXPECT_NE(first.find("/Last " + std::to_string(section) + " 0 R"), std::string::npos);
    EXPECT_NE(sect.find("/Parent " + std::to_string(one) + " 0 R"), std::string::npos);
    // Two is linked back to One as the next chapter.
    EXPECT_NE(second.find("/Prev " + std::to_string(one) + " 0 R"), std::string::npos);

    const std::string outlines = run("qpdf --json --json-key=outlines marks.pdf").output;
    // JSON escapes the backslash, and the C++ literal escapes it again.
    EXPECT_NE(outlines.find("\"title\": \"Two) /A << /S /Launch /F (evil) >> (\\\\\""),
              std::string::npos)
        << outlines;
    // Two points to page 2, because newpag came before it.
    EXPECT_NE(outlines.find("\"destpageposfrom1\": 2"), std::string::npos);
    // No /Launch name exists in any object, so the title's text never left its string.
    EXPECT_EQ(run("qpdf --json --json-key=objects marks.pdf").output.find("\"/Launch\""),
              std::string::npos);
}

TEST_F(PdfDocumentTest, OutlinesChainTheChildrenOfOneParentWhenALevelIsLeftOut)
{
    // Uncompressed, so object_with can find the titles as plain text.
    open("marks.pdf", false);
    // SUBS is allowed under the second chapter, since a SECT exists already.
    for (const auto &[title, level] : std::vector<std::pair<const char *, const char *>>{
             {"A", "CHAP"}, {"B", "SECT"}, {"C", "CHAP"}, {"D", "SUBS"}, {"E", "SECT"}})
        pdfmrk(title, level);
    kavfin();
    EXPECT_EQ(messages->take(), "");
    const std::string pdf = read_file("marks.pdf");
    int a = 0, c = 0, d = 0, e = 0;
    const std::string first = object_with(pdf, "/Title (A)", &a);
    const std::string second = object_with(pdf, "/Title (C)", &c);
    const std::string sub = object_with(pdf, "/Title (D)", &d);
    const std::string sect = object_with(pdf, "/Title (E)", &e);
    // Builds " n 0 R\n", so /First 1 cannot match inside /First 12.
    const auto ref = [](int n) { return " " + std::to_string(n) + " 0 R\n"; };
    // D (SUBS) and E (SECT) are both direct children of C, chained as siblings: D first, E last,
    // count 2.
    EXPECT_NE(second.find("/First" + ref(d)), std::string::npos) << second;
    EXPECT_NE(second.find("/Last" + ref(e)), std::string::npos);
    EXPECT_NE(second.find("/Count 2\n"), std::string::npos);
    EXPECT_NE(second.find("/Prev" + ref(a)), std::string::npos);
    EXPECT_NE(sub.find("/Parent" + ref(c)), std::string::npos);
    EXPECT_NE(sub.find("/Next" + ref(e)), std::string::npos) << sub;
    EXPECT_NE(sect.find("/Prev" + ref(d)), std::string::npos) << sect;
    EXPECT_NE(first.find("/Next" + ref(c)), std::string::npos);

    // The structural checks above run even without qpdf; only the reader checks are skipped.
    if (!have_tools()) GTEST_SKIP() << "qpdf missing";
    EXPECT_EQ(qpdf_problems("marks.pdf"), "");
    // qpdf walks the tree from /First along /Next: every title is reached.
    const std::string outlines = run("qpdf --json --json-key=outlines marks.pdf").output;
    for (const char *title : {"A", "B", "C", "D", "E"})
        EXPECT_NE(outlines.find("\"title\": \"" + std::string(title) + "\""), std::string::npos)
            << outlines;
}

TEST_F(PdfDocumentTest, AWriterOfItsOwnMakesADocumentFromTheObjectRoutines)
{
    // The way the raster PDF writes a page: its own writer on its plot
    // stream, a content stream that draws /Image1, the image, the page and
    // the document end.
    if (!have_tools()) GTEST_SKIP() << "qpdf or poppler-utils missing";
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        OutStream out{};
        out_attach(out, std::fopen("raster.pdf", "wb"));
        ASSERT_NE(out.file, nullptr);
        // The 100 and 50 agree with the "100 0 0 50" matrix in the content and with the rendered
        // width of 100.
        PdfWriter *w = create_pdf_writer(&out, mode, 0, 100, 50);
        ASSERT_NE(w, nullptr);
        // A return of 0 means the call was accepted.
        ASSERT_EQ(qqpdfobj(w, -1, 0), 0);
        qqpdfbuf(w, "%PDF-1.3\n", -1);
        // Paired calls bracket each part in the order the leading comment gives: content stream,
        // image, page, document end.
        qqpdfadd(w, 1, 1);
        qqpdfbuf(w, "q\n100 0 0 50 0 0 cm\n/Image1 Do\nQ\n", -1);
        qqpdfadd(w, 1, 2);
        set_pdf_image_size(w, 2, 1);
        qqpdfadd(w, 5, 1);
        // Two pixels, red then blue, cover the left and right halves of the 100-point width, hence
        // the samples at 25 and 75.
        const unsigned char pixels[6] = {255, 0, 0, 0, 0, 255};
        qqpdfbuf(w, pixels, sizeof pixels);
        qqpdfadd(w, 5, 2);
        qqpdfadd(w, 3, 0);
        qqpdfadd(w, 4, 0);
        // A return of 1 is a refusal; the writer stays usable for the final call.
        EXPECT_EQ(qqpdfobj(w, 2000000000, 0), 1); // would list two billion numbers
        EXPECT_EQ(qqpdfobj(w, -2, 0), 0);
        destroy_pdf_writer(w);
        ASSERT_EQ(out_close(out), 0);

        EXPECT_EQ(qpdf_problems("raster.pdf"), "");
        const test::Picture p = render("raster.pdf");
        ASSERT_EQ(p.width, 100);
        EXPECT_EQ(p.pixel(25, 25), 0xFF0000);
        EXPECT_EQ(p.pixel(75, 25), 0x0000FF);
        std::filesystem::remove("raster.pdf");
    }
}

TEST_F(PdfDocumentTest, BookmarkBelowAMissingLevelIsRefused)
{
    open("marks.pdf");
    // A section with no chapter above it is refused with warning 131, and the file then has no
    // outline at all.
    pdfmrk("Orphan", "SECT");
    EXPECT_NE(messages->take().find("Warning 131: Bad structure for bookmarks in pdfmrk"),
              std::string::npos);
    kavfin();
    EXPECT_EQ(read_file("marks.pdf").find("/Outlines"), std::string::npos);

    // Other devices have no outlines, and a writer a PDF plot left is kept.
    metafl("GKSL");
    kavini();
    messages->attach();
    pdfmrk("Elsewhere", "CHAP");
    kavfin();
    EXPECT_EQ(messages->take().find("<<<< Warning"), std::string::npos);
}

} // namespace
} // namespace kavrix
