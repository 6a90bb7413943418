// Pixels of OpenGL windows: single pixels and rows written and read in
// window rows (y down) and colours from the colour table, the transparent
// colour splitting a row into runs, rectangles read upwards, and the
// window's picture file ("GL   ", rows of red, green and blue) loaded back
// into GL and ordinary windows.

#include <cstdio>
#include <string>
#include <vector>

#include "gl_window_fixture.h"

namespace kavrix {
namespace {

using test::GlWindowTest;
using test::kGlHeight;
using test::kGlWidth;

constexpr int kPaperWhite = 0xFFFFFF;

TEST_F(GlWindowTest, PixelsAndRowsGoWhereTheWindowsRowsAre)
{
    open_plot("GL");
    ScreenState &s = screen();
    write_screen_pixel(s, 3, 4, 0x01336699); // explicit: red 0x99, green 0x66, blue 0x33
    EXPECT_EQ(read_screen_pixel(s, 3, 4, 1), 0x01336699);
    const std::uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    write_screen_row(s, rgb, 10, 0, 3, 1);
    const std::uint8_t indices[] = {1, 2, 3};
    write_screen_row(s, indices, 10, kGlHeight - 1, 3, 0);
    const test::GlPicture p = shown();
    EXPECT_EQ(test::picture_pixel(p, kGlWidth, 3, 4), 0x996633);
    EXPECT_EQ(test::picture_pixel(p, kGlWidth, 10, 0), 0xFF0000);
    EXPECT_EQ(test::picture_pixel(p, kGlWidth, 12, 0), 0x0000FF);
    for (int i = 0; i < 3; ++i) {
        const int expected = s.colourTableRed[i + 1] << 16 | s.colourTableGreen[i + 1] << 8 |
                             s.colourTableBlue[i + 1];
        EXPECT_EQ(test::picture_pixel(p, kGlWidth, 10 + i, kGlHeight - 1), expected);
    }

    // Rows read downwards and, for a negative height, upwards.
    std::uint8_t down[2 * 3 * 3], up[2 * 3 * 3];
    read_screen_rect(s, down, 10, 0, 3, 2, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(down, down + 9), std::vector<std::uint8_t>(rgb, rgb + 9));
    read_screen_rect(s, up, 10, 1, 3, -2, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(up + 9, up + 18), std::vector<std::uint8_t>(rgb, rgb + 9));
    std::uint8_t index_row[3];
    read_screen_rect(s, index_row, 10, kGlHeight - 1, 3, 1, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(index_row, index_row + 3),
              std::vector<std::uint8_t>(indices, indices + 3));
    // A read beyond the picture gives black.
    EXPECT_EQ(read_screen_pixel(s, kGlWidth + 5, 0, 1), 0x01000000);
}

// Pixels of the transparent colour split a row into runs; each run keeps
// its colours, the last one included.
TEST_F(GlWindowTest, TheTransparentColourSplitsARowIntoRuns)
{
    open_plot("GL");
    ScreenState &s = screen();
    fill_screen_rect(s, 0, 5, kGlWidth, 1, 0x01808080);
    qqwwid(ctx, 32, 0x010000FF, 1); // red is transparent
    const std::uint8_t row[] = {0, 255, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 255, 0, 0, 9, 9, 9};
    write_screen_row(s, row, 20, 5, 6, 1);
    write_screen_pixel(s, 30, 5, 0x010000FF);
    const test::GlPicture p = shown();
    const int expected[] = {0x00FF00, 0x808080, 0x808080, 0x0000FF, 0x808080, 0x090909};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(test::picture_pixel(p, kGlWidth, 20 + i, 5), expected[i]) << i;
    EXPECT_EQ(test::picture_pixel(p, kGlWidth, 30, 5), 0x808080);
    qqwwid(ctx, 32, -1, 1);
}

// The window's picture file: the header of an OpenGL window, rows of red,
// green and blue from the top, and the file loaded back.
TEST_F(GlWindowTest, ThePictureFileOfAGlWindow)
{
    open_plot("GL");
    ScreenState &s = screen();
    fill_screen_rect(s, 0, 0, 2, 1, 0x01030201);
    fill_screen_rect(s, 5, kGlHeight - 1, 1, 1, 0x010000FF);
    rimage("window.img");
    EXPECT_EQ(messages->take(), "");
    const std::string file = read_file("window.img");
    char fields[64];
    std::snprintf(fields, sizeof fields, "%5d %5d    24 %5d    24    32     0     5     0       ",
                  kGlWidth, kGlHeight, 3 * kGlWidth);
    EXPECT_EQ(file.substr(0, 80), std::string("!Bitmap KAVRIX GL   ") + fields);
    ASSERT_EQ(file.size(), 80u + 3u * kGlWidth * kGlHeight);
    EXPECT_EQ(file.substr(80, 3), std::string("\x01\x02\x03"));
    EXPECT_EQ(file.substr(80 + 3 * (kGlWidth * (kGlHeight - 1) + 5), 3),
              std::string("\xFF\x00\x00", 3));
    const test::GlPicture saved = shown();
    winmod("NONE");
    kavfin();

    for (const char *device : {"GL", "XWIN"}) {
        SCOPED_TRACE(device);
        open_plot(device);
        wimage("window.img");
        EXPECT_EQ(messages->take(), "");
        EXPECT_TRUE(shown() == saved);
        winmod("NONE");
        kavfin();
    }
}

TEST_F(GlWindowTest, PictureFilesAnOpenGlWindowCannotTake)
{
    open_plot("GL");
    ScreenState &s = screen();
    const auto write = [](const char *name, const std::string &bytes) {
        std::FILE *f = std::fopen(name, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    // A 16-bit picture of 2 x 1 pixels and a file of another format.
    const int fields[kPictureHeaderFields] = {2, 1, 16, 4, 16, 32, 0, 0, 0};
    char header[kPictureHeaderBytes];
    ASSERT_TRUE(format_picture_header(header, fields, kPictureMemoryRaster));
    write("words.img", std::string(header, sizeof header) + "abcd");
    write("other.img", std::string(200, 'x'));
    const test::GlPicture before = shown();
    int status = -1;
    qqwfil(ctx, nullptr, "words.img", 1, status);
    EXPECT_EQ(status, 3);
    qqwfil(ctx, nullptr, "other.img", 1, status);
    EXPECT_EQ(status, 3);
    qqwfil(ctx, nullptr, "missing.img", 1, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(shown() == before);
    EXPECT_EQ(read_screen_pixel(s, 0, 0, 1), 0x01FFFFFF);
    EXPECT_EQ(test::picture_pixel(before, kGlWidth, 0, 0), kPaperWhite);
}

} // namespace
} // namespace kavrix
