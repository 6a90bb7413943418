// Window pictures in the library's picture file: the header a back buffer
// writes, a saved picture loading back byte for byte, pictures of other
// sizes and depths placed at the top left, and files that are refused
// before a pixel changes; then rimage and wimage on a scripted screen plot.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/windowing_fixture.h"
#include "screen/screen_driver.h"
#include "screen_canvas.h"
#include "scripted_screen_plot.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::ScreenCanvas;

// A header of the nine fields and the given bytes of rows.
std::string picture_bytes(const int (&fields)[kPictureHeaderFields], const std::string &rows)
{
    char header[kPictureHeaderBytes];
    EXPECT_TRUE(format_picture_header(header, fields, kPictureMemoryRaster));
    return std::string(header, sizeof header) + rows;
}

void write_bytes(const std::string &name, const std::string &bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

class WindowPictureFileTest : public test::TempDirTest {
protected:
    // Saves the canvas to name; the status.
    static int save(ScreenCanvas &c, const char *name)
    {
        std::FILE *f = std::fopen(name, "wb");
        const int status = write_window_picture(*c.s, f);
        std::fclose(f);
        return status;
    }
};

TEST_F(WindowPictureFileTest, ASavedPictureLoadsBackByteForByte)
{
    const struct {
        int bits;
        const char *kind;
    } depths[] = {{32, "4"}, {24, "5"}, {16, "0"}, {8, "0"}};
    for (const auto &d : depths) {
        const int bits = d.bits;
        SCOPED_TRACE(bits);
        ScreenCanvas canvas(12, 10, bits);
        fill_screen_rect(*canvas.s, 2, 1, 4, 3, test::kCanvasRed);
        draw_screen_pixel(*canvas.s, 11, 9, test::kCanvasGreen);
        ASSERT_EQ(save(canvas, "window.img"), 0);

        const std::string file = read_file("window.img");
        const int row_bytes = canvas.surface.rowBytes;
        char fields[64];
        std::snprintf(fields, sizeof fields, "   12    10 %5d %5d %5d    32     0 %5s     0       ",
                      bits, row_bytes, bits, d.kind);
        EXPECT_EQ(file.substr(0, 80), std::string("!Bitmap KAVRIX X11  ") + fields);
        ASSERT_EQ(file.size(), 80u + static_cast<std::size_t>(row_bytes) * 10);

        const std::vector<std::uint8_t> saved = canvas.surface.bits;
        fill_screen_rect(*canvas.s, 0, 0, 12, 10, 0);
        EXPECT_EQ(read_window_picture(*canvas.s, "window.img"), 0);
        EXPECT_EQ(canvas.surface.bits, saved);
    }
}

TEST_F(WindowPictureFileTest, OtherSizesAndDepthsLoadAtTheTopLeft)
{
    ScreenCanvas canvas(12, 10, 32);
    // A 24-bit memory-raster picture, 14 x 2 with rows padded to 45 bytes:
    // cut at the right, the rows below stay white.
    std::string rows;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 14; ++x)
            rows += y == 0 ? std::string("\xFF\x00\x00", 3) : std::string("\x00\xFF\x00", 3);
        rows += std::string(3, '\0');
    }
    write_bytes("rgb.img", picture_bytes({14, 2, 24, 45, 24, 32, 0, 5, 0}, rows));
    EXPECT_EQ(read_window_picture(*canvas.s, "rgb.img"), 0);
    EXPECT_EQ(canvas.picture().substr(0, 39), "rrrrrrrrrrrr\ngggggggggggg\n............\n");

    // 8-bit palette values of kind 0 with base 10: 10 is index 0, 11 index 1.
    write_bytes("index.img",
                picture_bytes({2, 1, 8, 2, 8, 32, 0, 0, 10}, std::string("\x0A\x0B", 2)));
    EXPECT_EQ(read_window_picture(*canvas.s, "index.img"), 0);
    EXPECT_EQ(canvas.picture().substr(0, 13), "#?rrrrrrrrrr\n");
    EXPECT_EQ(drawing::surface_pixel(canvas.surface, 1, 0), drawing::rgb(1, 1, 1));
}

// 16-bit words are copied into a 16-bit buffer as far as both rows reach,
// whatever kind the file names; pictures of other depths become words.
TEST_F(WindowPictureFileTest, SixteenBitPicturesAreCopiedIntoSixteenBitBuffers)
{
    ScreenCanvas canvas(12, 10, 16);
    // 14 x 2 red words (0xF800, low byte first) in rows of 28 bytes, kind 5.
    std::string rows;
    for (int i = 0; i < 2 * 14; ++i) rows += std::string("\x00\xF8", 2);
    write_bytes("words.img", picture_bytes({14, 2, 16, 28, 16, 32, 0, 5, 0}, rows));
    EXPECT_EQ(read_window_picture(*canvas.s, "words.img"), 0);
    EXPECT_EQ(canvas.picture().substr(0, 39), "rrrrrrrrrrrr\nrrrrrrrrrrrr\n............\n");

    // A 24-bit picture of one green pixel.
    write_bytes("rgb.img",
                picture_bytes({1, 1, 24, 4, 24, 32, 0, 5, 0}, std::string("\0\xFF\0\0", 4)));
    EXPECT_EQ(read_window_picture(*canvas.s, "rgb.img"), 0);
    EXPECT_EQ(canvas.row(0), "grrrrrrrrrrr");
    EXPECT_EQ(canvas.surface.bits[1], 0x07);
}

TEST_F(WindowPictureFileTest, BadFilesAreRefusedBeforeAPixelChanges)
{
    struct BadCase {
        const char *name;
        std::string bytes;
        int status;
    };
    const BadCase cases[] = {
        {"another format", std::string("P6\n12 10\n255\n") + std::string(360, '\0'), 3},
        {"rows missing from the file",
         picture_bytes({99999, 99999, 32, 99999, 32, 32, 0, 4, 0}, "abc"), 3},
        {"a depth of no picture", picture_bytes({1, 1, 12, 2, 12, 32, 0, 4, 0}, "ab"), 3},
        {"a negative size", picture_bytes({1, -1, 32, 4, 32, 32, 0, 4, 0}, "abcd"), 3},
        {"fewer than nine fields",
         std::string("!Bitmap KAVRIX WIN      1     1    32     4") + std::string(100, '\0'), 3},
        {"a 16-bit picture on a 32-bit screen", picture_bytes({1, 1, 16, 2, 16, 32, 0, 0, 0}, "ab"),
         4},
        {"a 4-bit picture", picture_bytes({2, 1, 4, 4, 4, 32, 0, 1, 0}, "abcd"), 4},
        {"a 1-bit picture whose rows are missing",
         picture_bytes({8, 999, 1, 4, 1, 32, 0, 1, 0}, "ab"), 4},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScreenCanvas canvas;
        write_bytes("bad.img", c.bytes);
        const std::vector<std::uint8_t> before = canvas.surface.bits;
        EXPECT_EQ(read_window_picture(*canvas.s, "bad.img"), c.status);
        EXPECT_EQ(canvas.surface.bits, before);
    }
    ScreenCanvas canvas;
    EXPECT_EQ(read_window_picture(*canvas.s, "missing.img"), 1);
}

// rimage and wimage on a screen plot.
using WindowPictureRoutinesTest = test::ScriptedScreenPlotTest;

TEST_F(WindowPictureRoutinesTest, RimageSavesTheWindowAndWimageLoadsIt)
{
    drawing::Surface &buffer = *window_table(ctx)->currentPixmap;
    imgini();
    wpixel(5, 7, 0x010000FF);
    imgfin();
    rimage("plot.img");
    EXPECT_EQ(messages.take(), "");
    const std::vector<std::uint8_t> saved = buffer.bits;
    EXPECT_EQ(read_file("plot.img").size(), 80u + saved.size());

    std::fill(buffer.bits.begin(), buffer.bits.end(), std::uint8_t{0x55});
    wimage("plot.img");
    EXPECT_EQ(messages.take(), "");
    EXPECT_EQ(buffer.bits, saved);

    write_bytes("text.img", "not a picture");
    wimage("text.img");
    EXPECT_NE(messages.take().find("Warning 56"), std::string::npos);
    EXPECT_EQ(buffer.bits, saved);

    write_bytes("two_bits.img", picture_bytes({4, 1, 2, 4, 2, 32, 0, 1, 0}, "abcd"));
    wimage("two_bits.img");
    EXPECT_NE(messages.take().find("Warning 40"), std::string::npos);
    EXPECT_EQ(buffer.bits, saved);
}

} // namespace
} // namespace kavrix
