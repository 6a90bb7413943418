// SVG files: the document around the picture, lines and polylines in
// groups of one colour and width, and the DTD of SVG 1.0 as xmllint reads it.

#include <sstream>

#include "device/rendered_picture.h"
#include "device/plot_fixture.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

class SvgTest : public test::PlotTest {
protected:
    // Opens an SVG plot whose points are scaled by one half, so pixel
    // values are easy to follow.
    void open_svg(const char *screen_mode = "AUTO")
    {
        scrmod(screen_mode);
        metafl("SVG");
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
        ctx->device.deviceScale = 0.5;
    }
    std::string close_svg()
    {
        kavfin();
        const std::string text = read_file("kavrix.svg");
        std::filesystem::remove("kavrix.svg");
        return text;
    }
    // The part after the header: what the picture drew.
    static std::string body(const std::string &text)
    {
        const std::size_t start = text.find(">\n\n");
        return start == std::string::npos ? "" : text.substr(start + 3);
    }
};

TEST_F(SvgTest, DocumentAroundThePicture)
{
    open_svg();
    const std::string text = close_svg();
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\"?>");
    EXPECT_EQ(lines[1], "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20010904//EN\"");
    EXPECT_EQ(lines[2], "  \"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">");
    EXPECT_EQ(lines[3].rfind("<!-- Created by KAVRIX (", 0), 0u);
    EXPECT_EQ(lines[4], "Version: 11.5");
    EXPECT_EQ(lines[5].rfind("Date   : ", 0), 0u);
    EXPECT_EQ(lines[6], "-->");
    EXPECT_EQ(lines[7], "<svg width=\"853\" height=\"603\""); // the default picture size
    EXPECT_EQ(lines[9], "  xmlns:xlink=\"http://www.w3.org/1999/xlink\">");
    EXPECT_EQ(body(text), "</svg>\n"); // AUTO: a white page, nothing drawn

    open_svg("ERASE");
    EXPECT_EQ(body(close_svg()), "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"1.000\">\n"
                                 "<rect x=\"0.00\" y=\"0.00\" width=\"853.00\" height=\"603.00\"\n"
                                 " fill=\"#000000\" stroke=\"none\"/>\n"
                                 "</g>\n</svg>\n");
}

TEST_F(SvgTest, LinesPolylinesAndGroups)
{
    open_svg();
    qqsclr(ctx, 0x1000000 + 0x0080FF); // explicit: red 255, green 128, blue 0
    strtqq(ctx, 100, 200);
    connqq(ctx, 300, 201);
    strtqq(ctx, 50, 50); // a lone move draws nothing
    strtqq(ctx, 0, 0);
    for (int i = 1; i <= 6; ++i) connqq(ctx, 10.0 * i, 20.0 * i);
    qqsclr(ctx, 0x1000000 + 0xFF0000); // blue: the group closes, the line goes on
    connqq(ctx, 100, 100);
    EXPECT_EQ(body(close_svg()), "<g fill=\"none\" stroke=\"#ff8000\" stroke-width=\"1.000\">\n"
                                 "<line x1=\"50.00\" y1=\"100.00\" x2=\"150.00\" y2=\"100.50\"/>\n"
                                 "<polyline points=\"\n"
                                 " 0.00, 0.00 5.00, 10.00 10.00, 20.00 15.00, 30.00 20.00, 40.00\n"
                                 " 25.00, 50.00 30.00, 60.00\"/>\n"
                                 "</g>\n"
                                 "<g fill=\"none\" stroke=\"#0000ff\" stroke-width=\"1.000\">\n"
                                 "<line x1=\"30.00\" y1=\"60.00\" x2=\"50.00\" y2=\"50.00\"/>\n"
                                 "</g>\n</svg>\n");
}

TEST_F(SvgTest, FullBufferContinuesFromItsLastPoint)
{
    open_svg();
    strtqq(ctx, 0, 0);
    for (int i = 1; i <= 150; ++i) connqq(ctx, 2.0 * i, 0);
    const std::string text = close_svg();
    // 100 points, then the next polyline starts at the 100th.
    EXPECT_NE(text.find(" 99.00, 0.00\"/>\n<polyline points=\"\n 99.00, 0.00 100.00, 0.00"),
              std::string::npos);
    EXPECT_NE(text.find(" 150.00, 0.00\"/>\n</g>"), std::string::npos);
}

TEST_F(SvgTest, StrokeWidthsArePixelsOfTheLineWidth)
{
    open_svg();
    linwid(10); // 10 plot units at half a pixel each
    line(0, 10, 100, 10);
    hwmode("OFF", "LINE"); // the pipeline outlines the width itself with one-pixel lines
    line(0, 50, 100, 50);
    const std::string text = close_svg();
    EXPECT_NE(text.find("stroke-width=\"5.000\">\n<line x1=\"0.00\" y1=\"5.00\" x2=\"50.00\""),
              std::string::npos)
        << text;
    const std::size_t emulated =
        text.find("stroke-width=\"1.000\">\n<line x1=\"0.00\" y1=\"25.00\"");
    ASSERT_NE(emulated, std::string::npos) << text;
    EXPECT_GT(std::count(text.begin() + static_cast<long>(emulated), text.end(), '\n'), 4);
}

// Solid areas inside the clipping rectangle are polygons of the stroke
// group; one that reaches outside is outlined and hatched by the pen, which
// clips. Boxes are rectangles in their own colour, one pixel larger than
// the difference of their corners.
TEST_F(SvgTest, AreasAndBoxes)
{
    open_svg();
    shdpat(16);
    qqsclr(ctx, 0x1000000 + 0x00FF00); // green
    const int xs[3] = {100, 300, 300}, ys[3] = {100, 100, 300};
    areaf(xs, ys, 3);
    const int outside[3] = {-10, 300, 300};
    areaf(outside, ys, 3);
    dbox(ctx, 10, 20, 30, 60, 0x1000000 + 0x0000FF); // red; the current colour stays green
    ctx->kernel.pageOrientation = 1;                 // a turned page: the box's sides are exchanged
    dbox(ctx, 10, 20, 30, 60, 0x1000000 + 0x0000FF);
    ctx->kernel.pageOrientation = 0;
    strtqq(ctx, 0, 0);
    connqq(ctx, 10, 0);
    const std::string text = body(close_svg());
    EXPECT_NE(text.find("<polygon fill=\"#00ff00\" fill-rule=\"evenodd\" points=\"\n"
                        " 50.00, 50.00 150.00, 50.00 150.00, 150.00\"/>\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("<polygon", text.find("<polygon") + 1), std::string::npos)
        << "the area beyond the clipping rectangle is hatched";
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 20); // its hatch lines
    EXPECT_NE(text.find("<rect x=\"5.00\" y=\"10.00\" width=\"11.00\" height=\"21.00\"\n"
                        " fill=\"#ff0000\" stroke=\"none\"/>\n"),
              std::string::npos)
        << text;
    char turned_y[32];
    std::snprintf(turned_y, sizeof turned_y, "%.2f", (ctx->kernel.pageWidth - 30) * 0.5);
    EXPECT_NE(text.find("<rect x=\"10.00\" y=\"" + std::string(turned_y) +
                        "\" width=\"21.00\" height=\"11.00\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.rfind("stroke=\"#00ff00\""), std::string::npos);
}

// Device-font characters: text groups of one font and size, one element
// per character, escaped for XML, turned with the text.
TEST_F(SvgTest, TextGroupsAndCharacters)
{
    open_svg();
    TextFields &t = ctx->text;
    t.charHeight = 30; // a font size of 30 x 22 / 15 / 2 = 22 pixels
    t.stringBaselineShift = t.stringRaise = 0;
    t.stringFixedSpacing = 0;
    strtqq(ctx, 0, 0);
    connqq(ctx, 10, 0);
    qqsvg5(ctx, 'A', 100, 200, 20, 5); // Helvetica-Bold after a line
    qqsvg5(ctx, '&', 120, 200, 20, 5);
    t.stringBaselineShift = 10; // raised: the character moves up by 10 plot units
    qqsvg5(ctx, '<', 140, 200, 20, 5);
    t.stringBaselineShift = 0;
    t.charHeight = 60;
    qqsvg5(ctx, 'B', 160, 200, 20, 5);  // a new size: a new group
    qqsvg5(ctx, 'C', 180, 200, 20, 17); // ZapfDingbats: Times
    t.textAngle = 90;
    t.textSin = 1;
    t.textCos = 0;
    qqsvg5(ctx, 'D', 200, 200, 20, 2); // Times-Italic, turned
    strtqq(ctx, 10, 0);
    connqq(ctx, 20, 0);
    EXPECT_EQ(body(close_svg()),
              "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"1.000\">\n"
              "<line x1=\"0.00\" y1=\"0.00\" x2=\"5.00\" y2=\"0.00\"/>\n"
              "</g>\n"
              "<g font-family=\"Helvetica\" font-weight=\"bold\" font-style=\"normal\"\n"
              "font-size=\"22\" stroke=\"none\" fill=\"#000000\">\n"
              "<text x=\"50.00\" y=\"100.00\">A</text>\n"
              "<text x=\"60.00\" y=\"100.00\">&amp;</text>\n"
              "<text x=\"70.00\" y=\"95.00\">&lt;</text>\n"
              "</g>\n"
              "<g font-family=\"Helvetica\" font-weight=\"bold\" font-style=\"normal\"\n"
              "font-size=\"44\" stroke=\"none\" fill=\"#000000\">\n"
              "<text x=\"80.00\" y=\"100.00\">B</text>\n"
              "</g>\n"
              "<g font-family=\"Times\" font-weight=\"normal\" font-style=\"normal\"\n"
              "font-size=\"44\" stroke=\"none\" fill=\"#000000\">\n"
              "<text x=\"90.00\" y=\"100.00\">C</text>\n"
              "</g>\n"
              "<g font-family=\"Times\" font-weight=\"normal\" font-style=\"italic\"\n"
              "font-size=\"44\" stroke=\"none\" fill=\"#000000\">\n"
              "<text x=\"100.00\" y=\"100.00\" transform=\"rotate(-90 100.00 100.00)\">D</text>\n"
              "</g>\n"
              "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"1.000\">\n"
              "<line x1=\"5.00\" y1=\"0.00\" x2=\"10.00\" y2=\"0.00\"/>\n"
              "</g>\n</svg>\n");
}

// The black background of a plot that erases covers every pixel of the
// picture, its last column and row too.
TEST_F(SvgTest, BackgroundCoversThePicture)
{
    if (!test::have_programs("rsvg-convert")) GTEST_SKIP() << "rsvg-convert missing";
    scrmod("ERASE");
    metafl("SVG");
    setfil("background.svg");
    kavini();
    errmod("PROT", "OFF");
    kavfin();
    ASSERT_TRUE(test::run("rsvg-convert -f png -o background.png background.svg"))
        << read_file("reader.log");
    const test::DecodedImage image = test::decode_png("background.png");
    ASSERT_EQ(image.width, 853) << image.error;
    ASSERT_EQ(image.height, 603);
    for (const auto &[x, y] : {std::pair{0, 0}, {852, 0}, {0, 602}, {852, 602}, {400, 602}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_EQ(image.pixel(x, y)[3], 255); // opaque
        EXPECT_EQ(test::rgb_at(image, x, y), 0);
    }
}

// Characters of the PostScript fonts stand at the text angle, and turn with
// a turned page (whose X runs up the picture) as its lines do: a reader
// shows the bar of a "T" where the turn puts it.
TEST_F(SvgTest, CharactersTurnWithTheTextAndThePage)
{
    if (!test::have_programs("rsvg-convert gs")) GTEST_SKIP() << "rsvg-convert or gs missing";
    for (const test::TurnedLetter &c : test::kTurnedLetters) {
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.angle));
        test::write_turned_letter("SVG", "turned.svg", c);
        ASSERT_TRUE(test::run("rsvg-convert -f pdf -o turned.pdf turned.svg"))
            << read_file("reader.log");
        test::Image image;
        ASSERT_TRUE(test::render_page("turned.pdf", 100, image)) << read_file("reader.log");
        EXPECT_EQ(test::bar_side(image), c.bar);
    }
}

// The file is valid SVG 1.0 for xmllint, with the DTD from the local XML
// catalog (never the network), also with text, and a renderer draws what
// ghostscript draws of the same picture in PostScript.
TEST_F(SvgTest, ValidSvgThatRendersThePicture)
{
    if (!test::have_programs("xmllint rsvg-convert gs"))
        GTEST_SKIP() << "xmllint, rsvg-convert or gs missing (scripts/install-deps.sh)";
    test::draw_reference_picture("SVG", "picture.svg");
    EXPECT_TRUE(test::run("xmllint --noout --nonet --valid picture.svg"))
        << read_file("reader.log");
    ASSERT_TRUE(test::run("rsvg-convert -f pdf -o picture.pdf picture.svg"))
        << read_file("reader.log");
    test::Image image;
    ASSERT_TRUE(test::render_page("picture.pdf", 100, image)) << read_file("reader.log");
    test::expect_reference_picture(image);
    test::expect_as_postscript_renders(image);

    // Every character code: the document stays valid, and a large "H"
    // leaves ink where it stands.
    setfil("text.svg");
    open_svg("REVERSE");
    ctx->device.deviceScale = 0.25;
    ctx->text.charHeight = 200;
    for (int code = -1; code <= 300; ++code) qqsvg5(ctx, code, 100, 100, 10, code % 40);
    qqsvg5(ctx, 'H', 1000, 1000, 100, 4);
    kavfin();
    EXPECT_TRUE(test::run("xmllint --noout --nonet --valid text.svg")) << read_file("reader.log");
    ASSERT_TRUE(test::run("rsvg-convert -f pdf -o text.pdf text.svg")) << read_file("reader.log");
    // At 96 pixels per inch a pixel of the SVG file is one of the rendering.
    ASSERT_TRUE(test::render_page("text.pdf", 96, image)) << read_file("reader.log");
    int ink = 0;
    for (int y = 190; y < 250; ++y)
        for (int x = 250; x < 320; ++x) ink += test::is_dark(image.at(x, y)) ? 1 : 0;
    EXPECT_GT(ink, 100);
}

} // namespace
} // namespace kavrix
