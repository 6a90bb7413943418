// PostScript and EPS files: the header and trailer of every device and page
// mode as ghostscript reads them, path records, psmeta and psmode, line
// attributes and pages.

#include <algorithm>

#include "device/postscript/postscript_fixture.h"
#include "support/ghostscript.h"

namespace kavrix::test {
namespace {

bool ends_with(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The records of a file as one line: every token ends with a blank, and
// lines break after a token.
std::string unwrapped(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

bool dark(Rgb c) { return c.r >= 0 && c.r < 60 && c.g < 60 && c.b < 60; }

TEST_F(PostScriptTest, EveryDeviceAndPageModeGivesAFileGhostscriptReads)
{
    const std::string multi_end = "gsave showpage grestore \n%%Trailer \n%%Pages: 1 \n%%EOF \n";
    const std::string prolog_end = "%%EndProlog\n%%Page: 1 1\ninitgraphics\n  150 cm   200 cm translate";
    const std::string eps_prolog_end =
        "1.000000 scale\n%%EndProlog\n%%Page: 1 1\n0 0 3900 5516 clp newpath\n";
    const std::string single_start = "%%EndComments\n%%Page: 1 1\n2 setlinecap 2 setlinejoin\n/cm";
    // DA4L turned onto the paper: 2099 x 2969 plot units at 1.858 device units each.
    const std::string black = "0 0 3900 5516 0 0 0 e \n";
    struct Case {
        const char *device, *page_mode, *first_line;
        bool dsc_pages, black_page;
        std::string start, end;
    } cases[] = {
        {"POST", "MULT", "%!PS-Adobe-2.0\n", true, false, prolog_end, multi_end},
        {"PSCL", "MULT", "%!PS-Adobe-2.0\n", true, true, prolog_end, multi_end},
        {"PS", "MULT", "%!PS-Adobe-2.0\n", true, false, prolog_end, multi_end}, // AUTO: reverse
        {"EPS", "MULT", "%!PS-Adobe-3.0 EPSF-3.0\n", false, false, eps_prolog_end,
         "gsave showpage grestore \n"},
        {"POST", "SING", "%!PS-Adobe-2.0\n", false, false, single_start, "showpage \n"},
        {"PSCL", "SING", "%!PS-Adobe-2.0\n", false, true, single_start, "showpage \n"},
        {"EPS", "SING", "%!PS-Adobe-3.0 EPSF-3.0\n", false, false, single_start, "showpage \n"},
    };
    const bool gs = ghostscript_available();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.page_mode);
        psmode(c.page_mode);
        open_plot(c.device);
        int xs[] = {300, 900, 600}, ys[] = {300, 300, 900};
        shdpat(16);
        color("WHIT");
        areaf(xs, ys, 3);
        const std::string text = close_plot();
        EXPECT_EQ(text.substr(0, std::string(c.first_line).size()), c.first_line);
        EXPECT_NE(text.find("\n%%BoundingBox:  21 28 575 811\n%%Creator: KAVRIX  11.5 L\n"),
                  std::string::npos);
        EXPECT_EQ(text.find("%%Pages: (atend)") != std::string::npos, c.dsc_pages);
        EXPECT_EQ(text.find("%%Trailer") != std::string::npos, c.dsc_pages);
        EXPECT_EQ(text.find(black) != std::string::npos, c.black_page);
        EXPECT_EQ(text.find("erasepage") != std::string::npos,
                  !c.black_page && std::string(c.device) != "EPS");
        EXPECT_NE(text.find(c.start), std::string::npos);
        EXPECT_TRUE(ends_with(unwrapped(text), unwrapped(c.end)));
        EXPECT_EQ(messages->take(), "");
        if (!gs) continue;

        const Rendering r = render_with_ghostscript(file, 36, kPaperWidth, kPaperHeight);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.errors, "");
        ASSERT_EQ(r.pages.size(), 1u);
        double px = 0, py = 0;
        paper_point(600, 500, px, py); // inside the triangle
        const Rgb inside = r.pages[0].at_points(px, py);
        paper_point(1500, 1500, px, py);
        const Rgb page = r.pages[0].at_points(px, py);
        // POST draws white on its reversed grey table as black.
        if (c.black_page) {
            EXPECT_TRUE(dark(page));
            EXPECT_TRUE(white(inside));
        } else {
            EXPECT_TRUE(white(page));
            EXPECT_FALSE(white(inside));
        }
    }
    psmode("MULT");
    if (!gs) GTEST_SKIP() << "gs missing (scripts/install-deps.sh installs ghostscript)";
}

TEST_F(PostScriptTest, HardwareOriginMovesBoundingBoxAndPlacement)
{
    hworig(100, 50);
    open_plot("POST");
    const std::string text = close_plot();
    EXPECT_NE(text.find("%%BoundingBox:  28 14 582 797\n"), std::string::npos);
    EXPECT_NE(text.find("\n  200 cm   100 cm translate   1.000000  1.000000 scale\n"),
              std::string::npos);
}

TEST_F(PostScriptTest, PathsOfDotsAndLongLines)
{
    open_plot("POST");
    written();
    // A dot becomes a dash of 4 device units; points are rounded half up.
    drwpsc(ctx, 100.4, 200.6, 3);
    drwpsc(ctx, 100.4, 200.6, 2);
    drwpsc(ctx, 0, 0, 9);
    EXPECT_EQ(unwrapped(written()), "98 201 u 102 201 d p ");

    // 250 points: paths of 100, 100 and 52 points, each starting where the
    // one before ended; a repeated point is dropped.
    drwpsc(ctx, 0, 5, 3);
    for (int i = 1; i < 250; ++i) drwpsc(ctx, i * 10, 5, 2);
    drwpsc(ctx, 2490, 5, 2);
    const std::string paths = unwrapped(written());
    EXPECT_EQ(count(paths, " u "), 3);
    EXPECT_EQ(count(paths, " d "), 249);
    EXPECT_EQ(paths.find("0 5 u "), 0u);
    EXPECT_NE(paths.find("p 990 5 u 1000 5 d"), std::string::npos);
    EXPECT_NE(paths.find("p 1980 5 u 1990 5 d"), std::string::npos);
    EXPECT_NE(paths.find("2490 5 d p"), std::string::npos);
    // The line buffer keeps lines to 80 columns.
    const std::string text = read_file(file);
    std::size_t start = text.find("0 5 u");
    for (std::size_t end = text.find('\n', start); end != std::string::npos;
         start = end + 1, end = text.find('\n', start))
        EXPECT_LE(end - start, 80u);
    kavfin();
}

// A clipping window clips what the reader fills as well: a solid area over
// the whole page shows only inside the window. reset with CLPB lifts the
// clip again (on EPS back to its page).
TEST_F(PostScriptTest, ClippingWindowsReachTheReader)
{
    open_plot("POST");
    const double s = ctx->device.deviceScale;
    const auto device = [s](double v) { return std::to_string(static_cast<int>(v * s + 0.5)); };
    written();
    clpwin(1000, 800, 1000, 600); // plot units 1000..1999 by 800..1399
    // The landscape page lies turned on the paper: Y first.
    EXPECT_EQ(unwrapped(written()), "initclip " + device(800) + " " + device(1000) + " " +
                                        device(1399) + " " + device(1999) + " clp ");
    shdpat(16);
    setrgb(0, 1, 0);
    int page_x[] = {0, 2969, 2969, 0}, page_y[] = {0, 0, 2099, 2099};
    areaf(page_x, page_y, 4);
    reset("CLPB");
    EXPECT_NE(unwrapped(written()).find("eofill initclip "), std::string::npos);
    setrgb(1, 0, 0);
    int corner_x[] = {100, 400, 400, 100}, corner_y[] = {100, 100, 400, 400};
    areaf(corner_x, corner_y, 4);
    kavfin();

    open_plot("EPS", "plot.eps");
    written();
    reset("CLPB");
    EXPECT_EQ(unwrapped(written()), "initclip 0 0 3900 5516 clp ");
    kavfin();

    if (!ghostscript_available()) GTEST_SKIP() << "gs missing (scripts/install-deps.sh)";
    const Rendering r = render_with_ghostscript("plot.ps", 36, kPaperWidth, kPaperHeight);
    ASSERT_EQ(r.pages.size(), 1u);
    const struct {
        double x, y; // plot units
        bool red, green;
    } samples[] = {
        {1500, 1100, false, true},  {1050, 850, false, true}, {950, 1100, false, false},
        {2050, 1100, false, false}, {1500, 750, false, false}, {1500, 1450, false, false},
        {250, 250, true, false},
    };
    for (const auto &sample : samples) {
        SCOPED_TRACE(testing::Message() << sample.x << ", " << sample.y);
        double px = 0, py = 0;
        paper_point(sample.x, sample.y, px, py);
        const Rgb c = r.pages[0].at_points(px, py);
        EXPECT_EQ(c.r > 200 && c.g < 60, sample.red);
        EXPECT_EQ(c.g > 200 && c.r < 60, sample.green);
    }
}

TEST_F(PostScriptTest, PsmetaAddsOneCommentLineToTheNextHeader)
{
    struct Case {
        std::string text;
        bool accepted;
    } cases[] = {
        {"%%Title: Kavrix plot", true},
        {"% plain comment\twith a tab", true},
        {"showpage", false},               // code, not a comment
        {"%%Title: x\nerasepage", false},  // a second line
        {"%%Title: x\rerasepage", false},  // carriage return ends a line too
        {"%%Title: x\ferasepage", false},  // and so does a form feed
        {"", false},
        {"%" + std::string(255, 'x'), false}, // longer than a DSC line
        {"%" + std::string(254, 'x'), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        psmeta(c.text.c_str(), "INFO");
        EXPECT_EQ(messages->take().find("Warning 2:") == std::string::npos, c.accepted);
        open_plot("EPS", "plot.eps");
        std::string text = close_plot();
        const std::size_t header_end = text.find("%%EndComments");
        EXPECT_EQ(text.find("\n" + c.text + "\n") < header_end, c.accepted);
        // The text serves one plot only.
        open_plot("EPS", "next.eps");
        text = close_plot();
        EXPECT_EQ(std::count(text.begin(), text.begin() + text.find("%%EndComments"), '\n'), 4);
    }

    psmeta("%%Title: late", "XXXX");
    EXPECT_NE(messages->take().find("Warning 2:"), std::string::npos);
    open_plot("POST");
    psmeta("%%Title: late", "INFO");
    EXPECT_NE(messages->take().find("Warning 3:"), std::string::npos);
    EXPECT_EQ(ctx->device.psMetaSet, 0);
    kavfin();
}

TEST_F(PostScriptTest, PsmodeFontsAtAnyLevelPagesOutsideAPlot)
{
    psmode("ITAL");
    EXPECT_NE(messages->take().find("Warning 3:"), std::string::npos); // stored all the same
    EXPECT_EQ(record()->device.psFontMode, 2);
    psmode("SING");
    EXPECT_EQ(messages->take(), "");
    EXPECT_EQ(record()->device.psPageMode, 1);
    psmode("XXXX");
    EXPECT_NE(messages->take().find("Warning 2:"), std::string::npos);

    open_plot("POST");
    EXPECT_EQ(ctx->device.psFontMode, 0); // the plot defaults
    psmode("BOTH");
    EXPECT_EQ(ctx->device.psFontMode, 3);
    psmode("MULT");
    EXPECT_NE(messages->take().find("Warning 3:"), std::string::npos);
    EXPECT_EQ(ctx->device.psPageMode, 1);
    kavfin();
    psmode("MULT");
}

TEST_F(PostScriptTest, LineAttributesBecomeOperators)
{
    open_plot("POST");
    written();
    struct Case {
        void (*set)();
        const char *written;
    } cases[] = {
        {[] { linwid(2); }, "5.00 cm setlinewidth "},   // 2 x 2 raised to 5
        {[] { linwid(3); }, "6.00 cm setlinewidth "},
        {[] { penwid(0.5); }, "2.50 cm setlinewidth "}, // thin pens: 5 x the width
        {[] { penwid(4.2); }, "8.40 cm setlinewidth "},
        {[] { lncap("ROUN"); }, "1 setlinecap "},
        {[] { lncap("XXXX"); }, "1 setlinecap "},       // unknown: the cap is sent again
        {[] { lnjoin("SHAR"); }, "0 setlinejoin 2.00 setmiterlimit "},
        {[] { lnmlt(1.0); }, "1.00 setmiterlimit "},
        {[] { linwid(4); }, "8.00 cm setlinewidth 1.00 setmiterlimit "}, // miter join
        {[] { lnjoin("TRUN"); }, "2 setlinejoin "},
        // Emulated wide lines: the device draws its thinnest line, the pen the width.
        {[] { hwmode("OFF", "LINE"); }, "5.00 cm setlinewidth "},
        {[] { linwid(10); }, "5.00 cm setlinewidth "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        c.set();
        EXPECT_EQ(unwrapped(written()), c.written);
    }
    EXPECT_EQ(ctx->kernel.lineWidth, 10);
    kavfin();
}

TEST_F(PostScriptTest, PagesOfMultiPageFiles)
{
    scrmod("NORE");
    open_plot("PS");
    line(100, 100, 2000, 1000);
    linwid(4); // drawn by the device: 2 x 4 units of 0.05 mm
    newpag();
    line(100, 1000, 2000, 100);
    hwmode("OFF", "LINE");
    linwid(10); // drawn by the pen as outlines: the device line stays thin
    newpag();
    const std::string text = close_plot();
    EXPECT_NE(text.find("copypage \n%%Page: 1 2 \n0 0 3900 5516 0 0 0 e \n"
                        "2 setlinecap 2 setlinejoin 8 cm setlinewidth\n"),
              std::string::npos);
    EXPECT_NE(text.find("%%Page: 1 3 \n0 0 3900 5516 0 0 0 e \n"
                        "2 setlinecap 2 setlinejoin 5 cm setlinewidth\n"),
              std::string::npos);
    EXPECT_TRUE(ends_with(text, "%%Pages: 3 \n%%EOF \n"));
    hwmode("ON", "LINE");

    // EPS has one page: newpag only counts.
    open_plot("EPS", "plot.eps");
    newpag();
    EXPECT_EQ(ctx->kernel.pageCount, 2);
    const std::string eps = close_plot();
    EXPECT_EQ(eps.find("copypage"), std::string::npos);
    scrmod("AUTO");

    if (!ghostscript_available()) GTEST_SKIP() << "gs missing";
    const Rendering r = render_with_ghostscript("plot.ps", 20, kPaperWidth, kPaperHeight);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.pages.size(), 3u);
}

} // namespace
} // namespace kavrix::test
