// The library's picture file from the memory raster: the header and rows
// written, the three ways of reading back (whole copy, rows of the same
// depth, converted rows), palette values, 32-bit rows of the screen writers,
// and files the reader refuses without changing the raster.

#include <cstdio>
#include <string>
#include <vector>

#include "raster/raster_fixture.h"
#include "screen/screen.h"

namespace kavrix {
namespace {

class PictureFileTest : public test::RasterTest {
protected:
    // Writes the raster with qqvfil; its status.
    int save(const std::string &name)
    {
        std::FILE *file = std::fopen(name.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        int status = -1;
        qqvfil(ctx(), file, nullptr, 0, status);
        std::fclose(file);
        return status;
    }

    int load(const std::string &name)
    {
        int status = -1;
        qqvfil(ctx(), nullptr, name.c_str(), 1, status);
        return status;
    }

    // A picture file of another writer: the header fields and the rows.
    static void write_picture(const std::string &name, const int (&fields)[kPictureHeaderFields],
                              const std::vector<std::uint8_t> &rows)
    {
        std::FILE *file = std::fopen(name.c_str(), "wb");
        ASSERT_TRUE(qqWriteImageHeader(file, fields, kPictureGdiWindow));
        std::fwrite(rows.data(), 1, rows.size(), file);
        std::fclose(file);
    }

    std::vector<std::uint8_t> pixels() const
    {
        const ScreenState &s = raster();
        return {s.pixelRows, s.pixelRows + static_cast<std::size_t>(s.rowBytes) * s.pictureHeight};
    }

    void draw_something()
    {
        qqvfll(ctx(), 10, 20, 300, 200, 3);
        qqvpix(ctx(), 852, 602, 4);
        qqvpix(ctx(), 0, 0, 0x01336699);
    }
};

TEST_F(PictureFileTest, RgbaRasterHeaderAndRows)
{
    make_raster(853, 603, true);
    draw_something();
    ASSERT_EQ(save("rgb.img"), 0);
    const std::string file = read_file("rgb.img");
    ASSERT_EQ(file.size(), 80u + 603 * 2559);
    EXPECT_EQ(file.substr(0, 80),
              "!Bitmap KAVRIX VIRT   853   603    24  2559    24    32     0     5     0       ");
    EXPECT_EQ(file.substr(80, 3), "\x99\x66\x33"); // red, green, blue without alpha
    EXPECT_EQ(file.substr(file.size() - 3), std::string("\0\0\xFF", 3));
}

// An index raster read back into one of its size takes the whole copy and
// gives every byte back.
TEST_F(PictureFileTest, IndexRasterComesBackWhole)
{
    make_raster(853, 603, false);
    draw_something();
    const std::vector<std::uint8_t> drawn = pixels();
    ASSERT_EQ(save("index.img"), 0);
    EXPECT_EQ(read_file("index.img").substr(0, 80),
              "!Bitmap KAVRIX VIRT   853   603     8   853     8    32     0     1     0       ");
    clear();
    ASSERT_EQ(load("index.img"), 0);
    EXPECT_EQ(pixels(), drawn);
}

// Colours read into an index raster become their nearest table entries.
TEST_F(PictureFileTest, ColoursIntoAnIndexRaster)
{
    make_raster(8, 4, true);
    qqvpix(ctx(), 1, 1, 0x01F00000); // near blue, entry 4
    qqvpix(ctx(), 2, 1, 0x010000FE); // near red, entry 2
    ASSERT_EQ(save("rgb.img"), 0);
    make_raster(8, 4, false);
    ASSERT_EQ(load("rgb.img"), 0);
    EXPECT_EQ(qqvrpx(ctx(), 1, 1, 0), 4);
    EXPECT_EQ(qqvrpx(ctx(), 2, 1, 0), 2);
    EXPECT_EQ(qqvrpx(ctx(), 3, 1, 0), 0);
}

// A larger picture fills the raster from its top left corner; a smaller one
// leaves the rest as it was.
TEST_F(PictureFileTest, PicturesLargerAndSmallerThanTheRaster)
{
    for (const bool rgba : {false, true}) {
        SCOPED_TRACE(rgba);
        make_raster(6, 5, rgba);
        qqvfll(ctx(), 0, 0, 5, 4, 4);
        ASSERT_EQ(save("big.img"), 0);
        make_raster(3, 2, rgba);
        ASSERT_EQ(load("big.img"), 0);
        EXPECT_EQ(test::PixelSet(set_pixels()).size(), 6u);
        ASSERT_EQ(save("small.img"), 0);

        make_raster(6, 5, rgba);
        qqvfll(ctx(), 0, 0, 5, 4, 2);
        ASSERT_EQ(load("small.img"), 0);
        EXPECT_EQ(qqvrpx(ctx(), 2, 1, 0), 4);
        EXPECT_EQ(qqvrpx(ctx(), 3, 1, 0), 2);
        EXPECT_EQ(qqvrpx(ctx(), 0, 2, 0), 2);
    }
}

// Screens of 8 bits or less store palette values: the base stands for
// index 0, base + k for index 2k - 1.
TEST_F(PictureFileTest, PaletteValuesOfKindZero)
{
    const int fields[kPictureHeaderFields] = {4, 1, 8, 4, 8, 32, 0, 0, 10};
    write_picture("palette.img", fields, {10, 11, 12, 13});
    for (const int width : {4, 5}) { // whole copy, then rows
        SCOPED_TRACE(width);
        make_raster(width, 1, false);
        ASSERT_EQ(load("palette.img"), 0);
        EXPECT_EQ(qqvrpx(ctx(), 0, 0, 0), 0);
        EXPECT_EQ(qqvrpx(ctx(), 1, 0, 0), 1);
        EXPECT_EQ(qqvrpx(ctx(), 2, 0, 0), 3);
        EXPECT_EQ(qqvrpx(ctx(), 3, 0, 0), 5);
    }
}

// 32-bit rows of the screen writers: kinds 4 and 7 hold blue, green, red,
// 5 and 6 red, green, blue; rows of other kinds are left out.
TEST_F(PictureFileTest, FourBytePixelsOfTheScreenWriters)
{
    for (const int kind : {4, 5, 6, 7, 9}) {
        SCOPED_TRACE(kind);
        const int fields[kPictureHeaderFields] = {1, 1, 32, 4, 32, 32, 0, kind, 0};
        write_picture("screen.img", fields, {0x11, 0x22, 0x33, 0});
        make_raster(2, 1, true);
        ASSERT_EQ(load("screen.img"), 0);
        const int want = kind == 9 ? 0x01000000 : kind == 4 || kind == 7 ? 0x01112233 : 0x01332211;
        EXPECT_EQ(qqvrpx(ctx(), 0, 0, 1), want);
    }
}

// Rows of more bytes than the raster's pixels take: only the pixels that
// fit are written, on the raster's own row.
TEST_F(PictureFileTest, LongRowsStayInsideTheirRasterRow)
{
    // Rows of 12 bytes: four colours, for a raster of three pixels a row.
    const int fields[kPictureHeaderFields] = {4, 2, 24, 12, 24, 32, 0, 5, 0};
    std::vector<std::uint8_t> rows(24, 0x40);
    write_picture("long.img", fields, rows);
    make_raster(3, 2, true);
    ASSERT_EQ(load("long.img"), 0);
    EXPECT_EQ(qqvrpx(ctx(), 2, 0, 1), 0x01404040);
    EXPECT_EQ(qqvrpx(ctx(), 0, 1, 1), 0x01404040);
    EXPECT_EQ(raster().pixelRows[3], 255) << "alpha of the raster's own pixel";
}

// Another format, a depth of 16 bits, negative sizes or rows the file does
// not hold: status 3 and the raster as it was.
TEST_F(PictureFileTest, RefusedFilesChangeNothing)
{
    make_raster(4, 2, false);
    qqvpix(ctx(), 1, 1, 2);
    const std::vector<std::uint8_t> before = pixels();
    const int depth16[kPictureHeaderFields] = {4, 2, 16, 8, 16, 32, 0, 1, 0};
    write_picture("depth.img", depth16, std::vector<std::uint8_t>(16, 7));
    const int negative[kPictureHeaderFields] = {4, -2, 8, 4, 8, 32, 0, 1, 0};
    write_picture("negative.img", negative, std::vector<std::uint8_t>(8, 7));
    const int short_rows[kPictureHeaderFields] = {4, 2, 8, 4, 8, 32, 0, 1, 0};
    write_picture("short.img", short_rows, std::vector<std::uint8_t>(7, 7));
    std::FILE *other = std::fopen("other.img", "wb");
    std::fputs("P6\n4 2\n255\n", other);
    std::fclose(other);
    for (const char *name : {"depth.img", "negative.img", "short.img", "other.img"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(load(name), 3);
        EXPECT_EQ(pixels(), before);
    }
    EXPECT_EQ(load("missing.img"), 1);
}

// The IMAG device writes its raster as a picture file at the end of the plot.
TEST_F(PictureFileTest, ThePictureDeviceWritesItsRaster)
{
    test::MessageCapture out;
    metafl("IMAG");
    filmod("DELETE");
    kavini();
    out.attach();
    test::record()->kernel.protocolMode = 0;
    color("RED");
    line(0, 0, 2969, 2099);
    qqstrk(test::record());
    std::vector<std::uint8_t> drawn(853 * 603);
    qqvrdr(test::record(), drawn.data(), 0, 0, 853, 603, 0);
    kavfin();
    EXPECT_EQ(out.take(), "");
    make_raster(853, 603, false);
    ASSERT_EQ(load("kavrix.img"), 0);
    EXPECT_EQ(pixels(), drawn);
}

} // namespace
} // namespace kavrix
