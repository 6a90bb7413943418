// IPE documents: the header with its page layout, paths with colours and pen
// widths, pages, filled rectangles, and well-formed XML.

#include <sstream>

#include "device/rendered_picture.h"
#include "plot_fixture.h"

namespace kavrix {
namespace {

class IpeTest : public test::PlotTest {
protected:
    void open_ipe()
    {
        metafl("IPE");
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
    }
    std::string close_ipe()
    {
        kavfin();
        const std::string text = read_file("kavrix.ipe");
        std::filesystem::remove("kavrix.ipe");
        return text;
    }
    static std::string after_view(const std::string &text)
    {
        const std::string view = "<view layers=\"alpha\" active=\"alpha\"/>\n";
        const std::size_t at = text.find(view);
        return at == std::string::npos ? "" : text.substr(at + view.size());
    }
};

// Reads back an empty plot, so the file holds only the header, one page and its layer; index 10 is
// the view line, which after_view searches for.
TEST_F(IpeTest, HeaderWithThePageLayout)
{
    open_ipe();
    const std::string text = close_ipe();
    // std::getline splits at each newline, so the 13 lines are the 13 lines the device wrote.
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\"?>");
    EXPECT_EQ(lines[1], "<!DOCTYPE ipe SYSTEM \"ipe.dtd\">");
    EXPECT_EQ(lines[2], "<ipe version=\"70010\" creator=\"Kavrix 11.5\">");
    // The time stamp changes from run to run, so only the length of the info line is compared with
    // a sample line.
    ASSERT_EQ(
        lines[3].size(),
        std::string("<info created=\"D:20260102030405\" modified=\"D:20260102030405\"/>").size());
    // Offset 15 is where the 16-character "D:..." value follows created=", and offset 43 is where
    // it follows modified=".
    EXPECT_EQ(lines[3].substr(15, 16), lines[3].substr(43, 16)); // one time stamp twice
    EXPECT_EQ(lines[4], "<preamble>\\usepackage{times,graphicx}</preamble>");
    EXPECT_EQ(lines[5], "<ipestyle name=\"basic\">");
    // 2969 by 2099 tenths of a millimetre in points
    EXPECT_EQ(lines[6], "<layout paper=\"842 595\" frame=\"842 595\" origin=\"0 0\"/>");
    EXPECT_EQ(lines[7], "</ipestyle>");
    EXPECT_EQ(lines[8], "<page>");
    EXPECT_EQ(lines[9], "<layer name=\"alpha\"/>");
    EXPECT_EQ(lines[11], "</page>");
    EXPECT_EQ(lines[12], "</ipe>");
}

// Plot coordinates are halved by the device scale and Y is turned up from the bottom: (100,
// pageHeight - 200) becomes 50.0 100.0, and pageHeight becomes 0.0.
TEST_F(IpeTest, PathsColoursWidthsAndPages)
{
    open_ipe();
    ctx->device.deviceScale = 0.5;
    strtqq(ctx, 100, ctx->kernel.pageHeight - 200);
    connqq(ctx, 300, ctx->kernel.pageHeight - 200);
    connqq(ctx, 300, ctx->kernel.pageHeight);
    // A colour change ends the open path, and the next one starts again at its last point, 150.0
    // 0.0.
    qqsclr(ctx, 0x1000000 + 0xFF8000); // red 0, green 128, blue 255
    connqq(ctx, 400, ctx->kernel.pageHeight);
    // With hwLineMode 1 the line width becomes the pen attribute, here 20 × 0.5 = 10.000, instead
    // of the one-unit pen of 0.709.
    ctx->kernel.hwLineMode = 1;
    linwid(20); // 20 plot units of half a point
    line(0, ctx->kernel.pageHeight, 10, ctx->kernel.pageHeight);
    // The new page keeps the colour and the width, as the expected second page shows.
    newpag();
    line(0, ctx->kernel.pageHeight, 10, ctx->kernel.pageHeight);
    const std::string text = after_view(close_ipe());
    const std::string unit = "0.709"; // 0.25 mm: the pen of one plot unit
    EXPECT_EQ(text, "<path layer=\"alpha\" stroke=\"0 0 0\" pen=\"" + unit +
                        "\">\n"
                        "50.0 100.0 m\n150.0 100.0 l\n150.0 0.0 l\n</path>\n"
                        "<path layer=\"alpha\" stroke=\"0 0.502 1\" pen=\"" +
                        unit +
                        "\">\n"
                        "150.0 0.0 m\n200.0 0.0 l\n</path>\n"
                        "<path layer=\"alpha\" stroke=\"0 0.502 1\" pen=\"10.000\">\n"
                        "0.0 0.0 m\n5.0 0.0 l\n</path>\n"
                        "</page>\n<page>\n"
                        "<path layer=\"alpha\" stroke=\"0 0.502 1\" pen=\"10.000\">\n"
                        "0.0 0.0 m\n5.0 0.0 l\n</path>\n"
                        "</page>\n</ipe>\n");
}

// Each component is divided by 255 and written with up to three decimals, without trailing zeros:
// 128 → 0.502, 1 → 0.004, 254 → 0.996, 255 → 1.
TEST_F(IpeTest, ColourTextsAndRectangles)
{
    EXPECT_EQ(qqipec(255, 0, 128), "1 0 0.502");
    EXPECT_EQ(qqipec(1, 254, 0), "0.004 0.996 0");
    open_ipe();
    // The corners are written without scale or turn, and the path goes (x1,y1), (x1,y2), (x2,y2),
    // (x2,y1) and back; 30.25 has one decimal, so it is written as 30.2.
    qqipe4(ctx, 10, 20, 30.25, 40, 255, 255, 0);
    EXPECT_EQ(after_view(close_ipe()), "<path layer=\"alpha\" fill=\"1 1 0\">\n"
                                       "10.0 20.0 m\n10.0 40.0 l\n30.2 40.0 l\n30.2 20.0 l\n"
                                       "10.0 20.0 l\n</path>\n</page>\n</ipe>\n");
}

// The reference picture is checked only when xmllint is installed; on failure the reader's log is
// printed with the result.
TEST_F(IpeTest, WellFormedForXmllint)
{
    if (!test::have_programs("xmllint")) GTEST_SKIP() << "xmllint missing";
    test::draw_reference_picture("IPE", "picture.ipe");
    EXPECT_TRUE(test::run("xmllint --noout --nonet picture.ipe")) << read_file("reader.log");
}

} // namespace
} // namespace kavrix
