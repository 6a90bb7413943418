// Raster PostScript and raster PDF: the page geometry of wide and tall
// pictures with and without the hardware page and origin, the lines of
// hexadecimal data, and the page and placement of the PDF.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "raster/raster_fixture.h"

namespace kavrix {
namespace {

// Splits the written bytes at each newline, dropping the newline characters; a last line without
// one is still kept.
std::vector<std::string> lines_of(const std::vector<std::uint8_t> &bytes)
{
    std::vector<std::string> lines;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class RasterPostScriptTest : public test::RasterTest {
protected:
    // Writes the whole picture with qqpps through write_with, so the PostScript never touches a
    // file; a failed write still returns its lines, but the status check marks the case failed.
    std::vector<std::string> postscript(const RasterSettings &settings)
    {
        int status = 0;
        const auto bytes = write_with(qqpps, whole_picture(), settings, status);
        EXPECT_EQ(status, kWriteOk);
        return lines_of(bytes);
    }

    // Unlike the PostScript, the PDF goes through write_picture_to_file into a real file, which is
    // then read back whole as text.
    std::string pdf(const RasterSettings &settings)
    {
        std::FILE *file = std::fopen("raster.pdf", "wb");
        EXPECT_NE(file, nullptr);
        EXPECT_EQ(write_picture_to_file(ctx(), file, qqppdf, whole_picture(), settings), kWriteOk);
        std::fclose(file);
        return read_file("raster.pdf");
    }
};

TEST_F(RasterPostScriptTest, PageOfAWideAndATallPicture)
{
    // The version in the creator comment is cut to the first four characters of its decimal text.
    const std::string creator = "%%Creator: KAVRIX  " + std::to_string(getver()).substr(0, 4);
    struct Case {
        int width, height;
        std::vector<std::string> head;
    } cases[] = {
        {853,
         603,
         {"%!PS-Adobe-2.0", "%%BoundingBox: 21 28 575 823", creator, "21.260 28.346 translate ",
          "/DeviceRGB setcolorspace", "gsave 552.756 0.000 translate 90 rotate",
          "781.925 552.756 scale "}},
        {603,
         853,
         {"%!PS-Adobe-2.0", "%%BoundingBox: 21 28 575 823", creator, "21.260 28.346 translate ",
          "/DeviceRGB setcolorspace", "gsave 0.000 0.000 translate ", "552.756 781.925 scale "}},
    };
    // The wide picture is turned on the page by the gsave translate and 90 rotate; the tall one is
    // only placed at the page's corner.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        make_raster(c.width, c.height, false);
        const std::vector<std::string> lines = postscript(default_settings());
        // Seven head lines, nine dictionary lines, at least one data line and the closing line
        // make at least 19.
        ASSERT_GT(lines.size(), 18u);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), c.head);
        const std::string w = std::to_string(c.width), h = std::to_string(c.height);
        // The ImageMatrix flips the picture vertically, with height h negated and offset by h, so
        // row 0 of the raster is drawn at the top.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 16),
                  (std::vector<std::string>{"<<", "/ImageType 1", "/Width " + w, "/Height " + h,
                                            "/BitsPerComponent 8", "/Decode [0 1 0 1 0 1]",
                                            "/ImageMatrix [" + w + " 0 0 -" + h + " 0 " + h + "] ",
                                            "/DataSource currentfile /ASCIIHexDecode filter",
                                            ">> image"}));
        // The ">" ends the ASCIIHexDecode data, so it must come right after the last hexadecimal
        // digit.
        EXPECT_EQ(lines.back(), "> grestore showpage");
    }
}

// The hardware page and origin in plot units give a page of twice as many
// half units, and its box.
TEST_F(RasterPostScriptTest, HardwarePageAndOrigin)
{
    make_raster(30, 40, false);
    RasterSettings settings = default_settings();
    settings.hwPageSet = 1;
    settings.hwPageWidth = 1000;
    settings.hwPageHeight = 1500;
    settings.hwOriginSet = 1;
    settings.hwOriginX = 100;
    settings.hwOriginY = 50;
    const std::vector<std::string> lines = postscript(settings);
    // Origin (200, 100), page 2000 x 3000 half units; f = min(2000 / 30, 3000 / 40).
    EXPECT_EQ(lines[1], "%%BoundingBox: 28 14 312 440");
    // A half unit is 28.346 / 200 = 0.14173 points; the bounding box rounds origin plus page
    // outward, e.g. 14.173 + 3000 x 0.14173 = 439.4 gives 440.
    EXPECT_EQ(lines[3], "28.346 14.173 translate ");
    // f = 2000 / 30 is the smaller factor, so the width fills 2000 half units, or 283.465 points,
    // and the height is 40 x f = 2667 half units, or 377.953.
    EXPECT_EQ(lines[6], "283.465 377.953 scale ");
}

// 20 pixels are 120 hexadecimal characters: a line of 80 and one of 40.
TEST_F(RasterPostScriptTest, DataLinesHold80Characters)
{
    make_raster(20, 1, true);
    qqvpix(ctx(), 0, 0, 0x01336699);
    qqvpix(ctx(), 19, 0, 0x01FFFFFF);
    const std::vector<std::string> lines = postscript(default_settings());
    // 16 head lines, the two data lines and the closing line.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[16].size(), 80u);
    // The low byte of the pixel value is written first: 0x01336699 gives 996633.
    EXPECT_EQ(lines[16].substr(0, 8), "99663300");
    EXPECT_EQ(lines[17], std::string(34, '0') + "FFFFFF");
    EXPECT_EQ(lines[18], "> grestore showpage");
}

TEST_F(RasterPostScriptTest, PdfPageAndPlacement)
{
    struct Case {
        int width, height;
        std::string placement;
    } cases[] = {
        {853, 603,
         "q\n1 0 0 1 552.76 0.00 cm\n0 1 -1 0 0 0 cm\n781.93 0 0 552.76 0 0 cm\n"
         "/Image1 Do\nQ\n"},
        {6, 8, "q\n1 0 0 1 0.00 0.00 cm\n552.76 0 0 737.01 0 0 cm\n/Image1 Do\nQ\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        make_raster(c.width, c.height, false);
        const std::string text = pdf(default_settings());
        EXPECT_EQ(text.rfind("%PDF-1.3\n", 0), 0u);
        EXPECT_NE(text.find("0.709 w\n2 J\n2 j\n"), std::string::npos);
        // Both pictures share this page; the wide one is turned inside the content stream, so the
        // page itself carries no /Rotate.
        EXPECT_NE(text.find("/MediaBox [0 0 553 794]"), std::string::npos);
        EXPECT_NE(
            text.find("/Width " + std::to_string(c.width) + " /Height " + std::to_string(c.height)),
            std::string::npos);
        // The tall 6 x 8 picture fills the width: 552.76 x 8 / 6 = 737.01 points high.
        EXPECT_NE(text.find(c.placement), std::string::npos) << text.substr(0, 400);
        EXPECT_EQ(text.find("/Rotate"), std::string::npos);
    }
}

} // namespace
} // namespace kavrix
