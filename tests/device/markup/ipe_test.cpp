// IPE documents: the header with its page layout, paths with colours and pen
// widths, pages, filled rectangles, and well-formed XML.

#include <sstream>

#include "device/rendered_picture.h"
#include "device/plot_fixture.h"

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

TEST_F(IpeTest, HeaderWithThePageLayout)
{
    open_ipe();
    const std::string text = close_ipe();
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\"?>");
    EXPECT_EQ(lines[1], "<!DOCTYPE ipe SYSTEM \"ipe.dtd\">");
    EXPECT_EQ(lines[2], "<ipe version=\"70010\" creator=\"Kavrix 11.5\">");
    ASSERT_EQ(
        lines[3].size(),
        std::string("<info created=\"D:20260102030405\" modified=\"D:20260102030405\"/>").size());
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

    // A turned page: the paper is as high as the page is wide.
    pagmod("PORT");
    open_ipe();
    EXPECT_NE(close_ipe().find("<layout paper=\"595 842\" frame=\"595 842\" origin=\"0 0\"/>\n"),
              std::string::npos);
}

TEST_F(IpeTest, PathsColoursWidthsAndPages)
{
    open_ipe();
    ctx->device.deviceScale = 0.5;
    strtqq(ctx, 100, ctx->kernel.pageHeight - 200);
    connqq(ctx, 300, ctx->kernel.pageHeight - 200);
    connqq(ctx, 300, ctx->kernel.pageHeight);
    qqsclr(ctx, 0x1000000 + 0xFF8000); // red 0, green 128, blue 255
    connqq(ctx, 400, ctx->kernel.pageHeight);
    ctx->kernel.hwLineMode = 1;
    linwid(20); // 20 plot units of half a point
    line(0, ctx->kernel.pageHeight, 10, ctx->kernel.pageHeight);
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

TEST_F(IpeTest, ColourTextsAndRectangles)
{
    EXPECT_EQ(qqipec(255, 0, 128), "1 0 0.502");
    EXPECT_EQ(qqipec(1, 254, 0), "0.004 0.996 0");
    open_ipe();
    qqipe4(ctx, 10, 20, 30.25, 40, 255, 255, 0);
    EXPECT_EQ(after_view(close_ipe()), "<path layer=\"alpha\" fill=\"1 1 0\">\n"
                                       "10.0 20.0 m\n10.0 40.0 l\n30.2 40.0 l\n30.2 20.0 l\n"
                                       "10.0 20.0 l\n</path>\n</page>\n</ipe>\n");
}

// Solid areas inside the clipping rectangle are filled paths; boxes are
// filled rectangles with their corners turned to Y up.
TEST_F(IpeTest, AreasAndBoxes)
{
    open_ipe();
    ctx->device.deviceScale = 0.5;
    const int h = ctx->kernel.pageHeight;
    shdpat(16);
    qqsclr(ctx, 0x1000000 + 0xFF0000); // blue
    const int xs[3] = {100, 300, 300}, ys[3] = {h - 100, h - 100, h - 300};
    areaf(xs, ys, 3);
    dbox(ctx, 10, h - 60, 30, h - 20, 0x1000000 + 0x0000FF); // red, from 20 to 60 above the bottom
    const std::string text = after_view(close_ipe());
    EXPECT_NE(text.find("<path layer=\"alpha\" fill=\"0 0 1\" stroke=\"0 0 1\" fillrule=\"eofill\">\n"
                        "50.0 50.0 m\n150.0 50.0 l\n150.0 150.0 l\n50.0 50.0 l\n</path>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<path layer=\"alpha\" fill=\"1 0 0\">\n"
                        "5.0 10.0 m\n5.0 30.0 l\n15.0 30.0 l\n15.0 10.0 l\n5.0 10.0 l\n</path>\n"),
              std::string::npos)
        << text;
}

// Text labels: the position on the baseline in points, a stroke colour only
// when it is not black, the size from the font's scale value, a right-aligned
// rotate box for 90 degrees, and the character escaped for LaTeX and XML.
TEST_F(IpeTest, TextLabels)
{
    open_ipe();
    ctx->device.deviceScale = 0.5;
    TextFields &t = ctx->text;
    const int h = ctx->kernel.pageHeight;
    t.charHeight = 40;
    t.stringBaselineShift = t.stringRaise = 0;
    t.stringFixedSpacing = 0;
    qqipe5(ctx, 'A', 100, h - 200, 20, 500); // size 40 x 0.5 x 1000 / 500 = 40
    qqsclr(ctx, 0x1000000 + 0x00FF00);
    qqipe5(ctx, '&', 120, h - 200, 20, 500);
    t.textAngle = 90;
    t.textSin = 1;
    t.textCos = 0;
    qqipe5(ctx, '_', 140, h - 200, 20, 500);
    t.textAngle = 45;
    qqipe5(ctx, 127, 160, h - 200, 20, 0); // A umlaut; an unknown scale counts as Times'
    EXPECT_EQ(after_view(close_ipe()),
              "<text pos=\"50.0 100.0\" type=\"label\" valign=\"baseline\" "
              "size=\"40.0\">A</text>\n"
              "<text pos=\"60.0 100.0\" type=\"label\" valign=\"baseline\" "
              "stroke=\"0 1 0\" size=\"40.0\">\\&amp;</text>\n"
              "<text pos=\"70.0 100.0\" type=\"label\" valign=\"baseline\" "
              "stroke=\"0 1 0\" size=\"40.0\"\nhalign=\"right\" >\\rotatebox{90}{\\_}</text>\n"
              "<text pos=\"80.0 100.0\" type=\"label\" valign=\"baseline\" "
              "stroke=\"0 1 0\" size=\"29.3\"\n>\\rotatebox{45}{\xC3\x84}</text>\n"
              "</page>\n</ipe>\n");
}

TEST_F(IpeTest, WellFormedForXmllint)
{
    if (!test::have_programs("xmllint")) GTEST_SKIP() << "xmllint missing";
    test::draw_reference_picture("IPE", "picture.ipe");
    EXPECT_TRUE(test::run("xmllint --noout --nonet picture.ipe")) << read_file("reader.log");
    // Every character code as a label.
    setfil("text.ipe");
    open_ipe();
    for (int code = -1; code <= 300; ++code) qqipe5(ctx, code, 100, 100, 10, 683);
    kavfin();
    EXPECT_TRUE(test::run("xmllint --noout --nonet text.ipe")) << read_file("reader.log");
}

} // namespace
} // namespace kavrix
