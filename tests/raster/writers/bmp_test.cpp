// The BMP writer: header fields and row padding of 8- and 24-bit bitmaps,
// the resolution of bmpmod, quantised palettes read back by bmptopnm, and
// bitmaps (and TIFF files) too large for their 32-bit fields.

#include <string>
#include <vector>

#include "raster/raster_fixture.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

using test::le16;
using test::le32;

class BmpTest : public test::RasterTest {};

// 5 pixels wide: 8-bit rows take 8 bytes (3 of padding), 24-bit rows 16;
// rows are stored from the bottom up.
TEST_F(BmpTest, HeadersAndPaddedRowsOf8And24Bits)
{
    struct Case {
        bool rgb;
        std::uint32_t stride, colours, bits;
    } cases[] = {{false, 8, 256, 8}, {true, 16, 0, 24}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        make_raster(5, 2, c.rgb);
        qqvpix(ctx(), 0, 1, c.rgb ? 0x01336699 : 3); // bottom row, first pixel
        int status = 0;
        const std::vector<std::uint8_t> bmp =
            write_with(qqpbmp, whole_picture(), default_settings(), status);
        ASSERT_EQ(status, kWriteOk);
        const std::uint32_t offset = 54 + 4 * c.colours;
        ASSERT_EQ(bmp.size(), offset + 2 * c.stride);
        EXPECT_EQ(std::string(bmp.begin(), bmp.begin() + 2), "BM");
        EXPECT_EQ(le32(bmp, 2), bmp.size());
        EXPECT_EQ(le32(bmp, 6), 0u);
        EXPECT_EQ(le32(bmp, 10), offset);
        EXPECT_EQ(le32(bmp, 14), 40u);
        EXPECT_EQ(le32(bmp, 18), 5u);
        EXPECT_EQ(le32(bmp, 22), 2u);
        EXPECT_EQ(le16(bmp, 26), 1u);
        EXPECT_EQ(le16(bmp, 28), c.bits);
        EXPECT_EQ(le32(bmp, 30), 0u);
        EXPECT_EQ(le32(bmp, 34), 2 * c.stride);
        EXPECT_EQ(le32(bmp, 38), 2500u);
        EXPECT_EQ(le32(bmp, 42), 2500u);
        EXPECT_EQ(le32(bmp, 46), c.colours);
        EXPECT_EQ(le32(bmp, 50), c.colours);
        const std::vector<std::uint8_t> bottom(bmp.begin() + offset,
                                               bmp.begin() + offset + c.stride);
        if (c.rgb) {
            EXPECT_EQ(bottom, (std::vector<std::uint8_t>{0x33, 0x66, 0x99, 0, 0, 0, 0, 0, 0, 0, 0,
                                                         0, 0, 0, 0, 0}));
        } else {
            EXPECT_EQ(bottom, (std::vector<std::uint8_t>{3, 0, 0, 0, 0, 0, 0, 0}));
            // Palette entry 2 (red in the test palette) as blue, green, red, 0.
            EXPECT_EQ(std::vector<std::uint8_t>(bmp.begin() + 54 + 8, bmp.begin() + 54 + 12),
                      (std::vector<std::uint8_t>{0, 0, 255, 0}));
        }
    }
}

TEST_F(BmpTest, ResolutionOfBmpmod)
{
    make_raster(3, 3, false);
    test::MessageCapture out;
    bmpmod(100, "METE", "RESO");
    int status = 0;
    const std::vector<std::uint8_t> bmp =
        write_with(qqpbmp, whole_picture(), raster_settings(ctx()), status);
    EXPECT_EQ(le32(bmp, 38), 100u);
    EXPECT_EQ(le32(bmp, 42), 100u);
    // A resolution is positive and fits the field.
    bmpmod(0, "METE", "RESO");
    bmpmod(100000000, "INCH", "RESO");
    tifmod(-5, "CM", "RESO");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in bmpmod!   ( 0)\n"
                          " <<<< Warning 2: Incorrect parameter in bmpmod!   ( 100000000)\n"
                          " <<<< Warning 2: Incorrect parameter in tifmod!   ( -5)\n");
    EXPECT_EQ(ctx()->raster.bmpResolution, 100);
    EXPECT_EQ(ctx()->raster.tiffResolution, 100);
}

// An RGB picture in an 8-bit bitmap gets the quantiser's palette, which
// holds its few colours exactly.
TEST_F(BmpTest, TrueColoursInAPaletteBitmap)
{
    make_raster(7, 3, true);
    qqvpix(ctx(), 6, 0, 0x01336699);
    qqvpix(ctx(), 0, 2, 0x010A0B0C);
    int status = 0;
    const std::vector<std::uint8_t> bmp =
        write_with(qqpbmp, whole_picture(0), default_settings(), status);
    ASSERT_EQ(status, kWriteOk);
    EXPECT_EQ(le16(bmp, 28), 8u);
    ASSERT_TRUE(test::write_bytes("quantised.bmp", bmp));
    const test::DecodedImage image = test::decode_image("bmptopnm", "quantised.bmp");
    ASSERT_TRUE(image.error.empty()) << image.error;
    EXPECT_EQ(std::vector<int>(image.pixel(6, 0), image.pixel(6, 0) + 3),
              (std::vector<int>{0x99, 0x66, 0x33}));
    EXPECT_EQ(std::vector<int>(image.pixel(0, 2), image.pixel(0, 2) + 3),
              (std::vector<int>{0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(image.pixel(3, 1)[1], 0);
}

// 65536 x 65536 true colours need 12 GiB: beyond the 32-bit file size, so
// nothing is written.
TEST_F(BmpTest, BitmapsBeyond32BitSizesAreRefused)
{
    make_raster(2, 2, true);
    RasterPicture huge = whole_picture();
    huge.width = 65536;
    huge.height = 65536;
    int status = 0;
    EXPECT_TRUE(write_with(qqpbmp, huge, default_settings(), status).empty());
    EXPECT_EQ(status, kWriteTooLarge);
    EXPECT_TRUE(write_with(qqptif, huge, default_settings(), status).empty());
    EXPECT_EQ(status, kWriteTooLarge);
}

} // namespace
} // namespace kavrix
