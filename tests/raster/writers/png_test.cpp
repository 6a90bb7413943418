// The PNG writer, checked by pngcheck and read back by a real PNG reader:
// chunk layout for index and RGB pictures with and without transparency,
// decoded pixels of a small drawing, buffer mode and write failures.

#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "raster/raster_fixture.h"
#include "raster/writers/raster_writer.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

using test::Pixel;
using test::PixelSet;

class PngTest : public test::RasterTest {
protected:
    // Writes the whole raster as a PNG file through the file mode.
    long long write_file(const std::string &name, int transparency)
    {
        std::FILE *file = std::fopen(name.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        const long long status =
            qqppng(ctx(), file, nullptr, picture_of_raster(), transparency, 0, 0);
        std::fclose(file);
        return status;
    }

    RasterPicture picture_of_raster()
    {
        const ScreenState &s = raster();
        return {604, 0, 0, s.pictureWidth, s.pictureHeight, test::test_palette(), s.rgbaRaster, 8};
    }

    std::vector<std::uint8_t> write_buffer(std::size_t size, long long &status,
                                           int transparency = 0)
    {
        std::vector<std::uint8_t> bytes(size);
        status = qqppng(ctx(), nullptr, bytes.data(), picture_of_raster(), transparency, 1, size);
        return bytes;
    }

    // The drawing whose pixels the Parts fix: a thin line, a wide line with
    // flat ends, a filled triangle and a circle outline, all in colour 2.
    void draw_known_picture()
    {
        qqvclr(ctx(), 2);
        const int lx[] = {0, 5}, ly[] = {0, 2};
        qqvdraw(&raster(), lx, ly, 2);
        raster().penWidth = 6;
        raster().penCap = 0;
        const int wx[] = {30, 30}, wy[] = {4, 14};
        qqvdraw(&raster(), wx, wy, 2);
        raster().penWidth = 1;
        const double tx[] = {0, 10, 0}, ty[] = {10, 10, 20};
        (void)qqvpol(ctx(), tx, ty, 3);
        qqvcirc(&raster(), 20, 28, 5, 0);
    }

    static PixelSet known_picture_pixels()
    {
        PixelSet p{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
        for (int y = 4; y <= 14; ++y)
            for (int x = 27; x <= 33; ++x) p.insert({x, y});
        for (int y = 11; y <= 20; ++y)
            for (int x = 0; x <= 20 - y; ++x) p.insert({x, y});
        for (const auto &[a, b] : std::vector<Pixel>{{0, 5}, {1, 5}, {2, 5}, {3, 4}})
            for (const int sx : {-1, 1})
                for (const int sy : {-1, 1}) {
                    p.insert({20 + sx * a, 28 + sy * b});
                    p.insert({20 + sx * b, 28 + sy * a});
                }
        return p;
    }
};

TEST_F(PngTest, ChecksumsAndByteHelpers)
{
    EXPECT_EQ(qqpcrc(reinterpret_cast<const std::uint8_t *>("IEND"), 4), 0xAE426082u);
    EXPECT_EQ(qqpcrc(reinterpret_cast<const std::uint8_t *>("123456789"), 9), 0xCBF43926u);
    EXPECT_EQ(qqpcrc(reinterpret_cast<const std::uint8_t *>("x"), 0), 0u);
    EXPECT_EQ(qqpcrc(nullptr, -1), 0u);

    std::uint8_t buffer[6] = {};
    EXPECT_EQ(qqpbuf(buffer, 6, 0, "abcd", 4), 4u);
    EXPECT_EQ(qqpbuf(buffer, 6, 4, "ef", 2), 6u);
    EXPECT_EQ(qqpbuf(buffer, 6, 6, "g", 1), 0u); // does not fit: nothing copied
    EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), 6), "abcdef");
    EXPECT_EQ(qqpbuf(nullptr, 0, 40, "xyz", 3), 43u); // size 0 measures

    std::uint32_t words[2] = {0x11223344u, 0xA0B0C0D0u};
    qqpswp(words, 2);
    EXPECT_EQ(words[0], 0x44332211u);
    EXPECT_EQ(words[1], 0xD0C0B0A0u);
    std::uint16_t halves[1] = {0x1234};
    qqpswp2(halves, 1);
    EXPECT_EQ(halves[0], 0x3412);
}

TEST_F(PngTest, OnePixelRgbFile)
{
    make_raster(1, 1, true);
    qqvpix(ctx(), 0, 0, 0x01336699); // red 0x99, green 0x66, blue 0x33
    long long size = 0;
    write_buffer(0, size);
    ASSERT_GT(size, 0);
    const std::vector<std::uint8_t> bytes = write_buffer(static_cast<std::size_t>(size), size);
    ASSERT_TRUE(test::write_bytes("one.png", bytes));
    const test::PngCheck check = test::run_pngcheck("one.png");
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(check.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"})) << check.output;

    // The IDAT chunk (after the 8-byte signature and the 25-byte IHDR) holds
    // the zlib stream of the filter byte and the pixel.
    const std::size_t idat = 8 + 25;
    ASSERT_EQ(std::memcmp(bytes.data() + idat + 4, "IDAT", 4), 0);
    const uLong length = (uLong{bytes[idat]} << 24) | (bytes[idat + 1] << 16) |
                         (bytes[idat + 2] << 8) | bytes[idat + 3];
    std::uint8_t row[8];
    uLongf row_size = sizeof row;
    ASSERT_EQ(uncompress(row, &row_size, bytes.data() + idat + 8, length), Z_OK);
    EXPECT_EQ(std::vector<std::uint8_t>(row, row + row_size),
              (std::vector<std::uint8_t>{0, 0x99, 0x66, 0x33}));
}

// Index and RGB pictures, with and without transparency: pngcheck accepts
// the file and lists the chunks in order, and a reader decodes the pixels
// the raster holds, with the transparent ones (palette entry 0, RGB white)
// at alpha 0.
TEST_F(PngTest, FilesThatReadersAccept)
{
    struct Case {
        bool rgb;
        int transparency;
        std::vector<std::string> chunks;
    } cases[] = {
        {false, 0, {"IHDR", "PLTE", "IDAT", "IEND"}},
        {false, 1, {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"}},
        {true, 0, {"IHDR", "IDAT", "IEND"}},
        {true, 1, {"IHDR", "tRNS", "IDAT", "IEND"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.rgb ? "RGB" : "index") << " transparency " << c.transparency);
        make_raster(41, 37, c.rgb);
        draw_known_picture();
        qqvfll(ctx(), 35, 30, 40, 36, 1);           // white
        qqvfll(ctx(), 35, 20, 40, 25, test::kBlue); // an explicit colour
        const std::string name =
            std::string(c.rgb ? "rgb" : "index") + std::to_string(c.transparency) + ".png";
        ASSERT_EQ(write_file(name, c.transparency), 0);
        const test::PngCheck check = test::run_pngcheck(name);
        EXPECT_TRUE(check.ok) << check.output;
        EXPECT_EQ(check.chunks, c.chunks) << check.output;

        const test::DecodedImage image = test::decode_png(name);
        ASSERT_TRUE(image.error.empty()) << image.error;
        ASSERT_EQ(image.width, 41);
        ASSERT_EQ(image.height, 37);
        PixelSet drawn;
        for (int y = 0; y < 37; ++y) {
            for (int x = 0; x < 41; ++x) {
                const int colour = qqvrpx(ctx(), x, y, 1);
                const std::uint8_t *p = image.pixel(x, y);
                const bool transparent =
                    c.transparency == 1 &&
                    (c.rgb ? colour == test::kWhite : qqvrpx(ctx(), x, y, 0) == 0);
                ASSERT_EQ(p[0], colour & 0xFF) << x << "," << y;
                ASSERT_EQ(p[1], (colour >> 8) & 0xFF) << x << "," << y;
                ASSERT_EQ(p[2], (colour >> 16) & 0xFF) << x << "," << y;
                ASSERT_EQ(p[3], transparent ? 0 : 255) << x << "," << y;
                if (p[0] == 255 && p[1] == 0 && p[2] == 0) drawn.insert({x, y});
            }
        }
        EXPECT_EQ(drawn, known_picture_pixels());
        test::reset_record();
    }
}

TEST_F(PngTest, PaletteIsTheColourTable)
{
    make_raster(256, 1, false);
    std::uint8_t row[256];
    for (int i = 0; i < 256; ++i) row[i] = static_cast<std::uint8_t>(i);
    qqvrow(ctx(), row, 0, 0, 256, 0);
    ASSERT_EQ(write_file("palette.png", 0), 0);
    const test::DecodedImage image = test::decode_png("palette.png");
    ASSERT_TRUE(image.error.empty()) << image.error;
    for (int i = 0; i < 256; ++i) {
        const int entry = test::test_palette()[i];
        EXPECT_EQ(image.pixel(i, 0)[0], (entry >> 16) & 0xFF) << i;
        EXPECT_EQ(image.pixel(i, 0)[1], (entry >> 8) & 0xFF) << i;
        EXPECT_EQ(image.pixel(i, 0)[2], entry & 0xFF) << i;
    }
}

TEST_F(PngTest, BufferModeMeasuresAndStopsWhenFull)
{
    make_raster(60, 40, true);
    draw_known_picture();
    long long measured = 0;
    write_buffer(0, measured, 1);
    ASSERT_GT(measured, 0);
    long long written = 0;
    const std::vector<std::uint8_t> exact =
        write_buffer(static_cast<std::size_t>(measured), written, 1);
    EXPECT_EQ(written, measured);
    long long short_status = -99;
    write_buffer(static_cast<std::size_t>(measured - 1), short_status, 1);
    EXPECT_EQ(short_status, 0);
    // The buffer holds the very bytes of the file.
    ASSERT_EQ(write_file("same.png", 1), 0);
    EXPECT_EQ(read_file("same.png"), std::string(exact.begin(), exact.end()));
}

TEST_F(PngTest, WriteFailureIsReported)
{
    make_raster(300, 200, false);
    std::FILE *full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(qqppng(ctx(), full, nullptr, picture_of_raster(), 0, 0, 0), kWriteFileError);
    std::fclose(full);
    EXPECT_EQ(qqppng(ctx(), nullptr, nullptr, picture_of_raster(), 0, 0, 0), kWriteFileError);
}

} // namespace
} // namespace kavrix
