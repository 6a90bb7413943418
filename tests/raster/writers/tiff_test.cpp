// The TIFF writer: the directory of bilevel, RGB and palette pictures, the
// colour map, the resolution of tifmod, bilevel bits on a black and a white
// page, and the strip of a one-row picture kept in its entries, read by
// libtiff's tiffinfo and tiff2rgba.

#include <map>
#include <string>
#include <vector>

#include "raster/raster_fixture.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

using test::le16;
using test::le32;

struct Entry {
    std::uint32_t type, count, value; // value: the 4 bytes of the field, little-endian
};

// The entries of the first directory by tag, in the order of the file.
std::map<std::uint32_t, Entry> directory(const std::vector<std::uint8_t> &tiff,
                                         std::vector<std::uint32_t> *order = nullptr)
{
    std::map<std::uint32_t, Entry> entries;
    const std::uint32_t at = le32(tiff, 4);
    const std::uint32_t n = le16(tiff, at);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::size_t e = at + 2 + 12 * i;
        entries[le16(tiff, e)] = {le16(tiff, e + 2), le32(tiff, e + 4), le32(tiff, e + 8)};
        if (order != nullptr) order->push_back(le16(tiff, e));
    }
    EXPECT_EQ(le32(tiff, at + 2 + 12 * n), 0u) << "one directory only";
    return entries;
}

class TiffTest : public test::RasterTest {
protected:
    std::vector<std::uint8_t> write(const RasterPicture &p, const RasterSettings &settings)
    {
        int status = 0;
        std::vector<std::uint8_t> tiff = write_with(qqptif, p, settings, status);
        EXPECT_EQ(status, kWriteOk);
        return tiff;
    }
};

// A 10 x 3 bilevel picture: 13 entries, one bit per sample, black is zero,
// 2 bytes per row; on a black page the ink is white, in reverse mode on a
// white page it is black.
TEST_F(TiffTest, BilevelPictures)
{
    for (const int screen_mode : {0, 2}) {
        SCOPED_TRACE(screen_mode);
        make_raster(10, 3, false, screen_mode);
        // Entry 1 is white: paper in reverse mode, ink on a black page.
        qqvfll(ctx(), 0, 0, 9, 2, screen_mode == 2 ? 1 : 0);
        qqvpix(ctx(), 0, 0, 2);
        qqvpix(ctx(), 9, 2, 2);
        RasterSettings settings = default_settings();
        settings.screenMode = screen_mode;
        const std::vector<std::uint8_t> tiff = write(whole_picture(2), settings);
        EXPECT_EQ(std::string(tiff.begin(), tiff.begin() + 4), std::string("II*\0", 4));
        std::vector<std::uint32_t> order;
        auto e = directory(tiff, &order);
        EXPECT_EQ(order, (std::vector<std::uint32_t>{254, 256, 257, 258, 259, 262, 273, 277, 278,
                                                     279, 282, 283, 296}));
        EXPECT_EQ(e[258].count, 1u);
        EXPECT_EQ(e[258].value, 1u);
        EXPECT_EQ(e[262].value, 1u);
        EXPECT_EQ(e[277].value, 1u);
        EXPECT_EQ(e[278].value, 1u);
        ASSERT_EQ(e[279].count, 3u);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(le32(tiff, e[279].value + 4 * r), 2u);
        const std::uint32_t rows = le32(tiff, e[273].value);
        EXPECT_EQ(le32(tiff, e[273].value + 8), rows + 4);
        ASSERT_EQ(tiff.size(), rows + 6);
        // Red ink: a white bit on the black page, a black one on the white page.
        const std::vector<std::uint8_t> bits(tiff.begin() + rows, tiff.end());
        if (screen_mode == 0)
            EXPECT_EQ(bits, (std::vector<std::uint8_t>{0x80, 0, 0, 0, 0, 0x40}));
        else
            EXPECT_EQ(bits, (std::vector<std::uint8_t>{0x7F, 0xC0, 0xFF, 0xC0, 0xFF, 0x80}));
    }
}

TEST_F(TiffTest, RgbAndPalettePictures)
{
    make_raster(4, 2, true);
    const std::vector<std::uint8_t> rgb_file = write(whole_picture(1), default_settings());
    auto rgb = directory(rgb_file);
    EXPECT_EQ(rgb.size(), 13u);
    EXPECT_EQ(rgb[277].value, 3u);
    EXPECT_EQ(rgb[262].value, 2u);
    ASSERT_EQ(rgb[258].count, 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(le16(rgb_file, rgb[258].value + 2 * i), 8u);

    make_raster(4, 2, false);
    const std::vector<std::uint8_t> tiff = write(whole_picture(0), default_settings());
    auto palette = directory(tiff);
    EXPECT_EQ(palette.size(), 14u);
    EXPECT_EQ(palette[262].value, 3u);
    EXPECT_EQ(palette[258].value, 8u);
    ASSERT_EQ(palette[320].count, 768u);
    // 256 reds, greens and blues of c / 255 x 65535: entry 1 of the test
    // palette is white, 2 red, 4 blue, 5 grey 5.
    const std::uint32_t map = palette[320].value, blues = map + 2 * 512;
    EXPECT_EQ(le16(tiff, map + 2 * 1), 65535u);
    EXPECT_EQ(le16(tiff, blues + 2 * 2), 0u);
    EXPECT_EQ(le16(tiff, blues + 2 * 4), 65535u);
    EXPECT_EQ(le16(tiff, map + 2 * 5), 5u * 257);
}

TEST_F(TiffTest, ResolutionOfTifmod)
{
    make_raster(2, 2, false);
    tifmod(300, "CM", "RESO");
    const std::vector<std::uint8_t> tiff = write(whole_picture(), raster_settings(ctx()));
    auto e = directory(tiff);
    EXPECT_EQ(e[296].value, 3u);
    for (const std::uint32_t tag : {282u, 283u}) {
        EXPECT_EQ(e[tag].type, 5u);
        EXPECT_EQ(le32(tiff, e[tag].value), 300u);
        EXPECT_EQ(le32(tiff, e[tag].value + 4), 1u);
    }
}

// A single strip offset and byte count fit their entries and sit there, as
// readers expect; libtiff reads the row of each kind of picture.
TEST_F(TiffTest, OneRowPicturesKeepTheirStripInTheEntries)
{
    for (const int format : {0, 1, 2}) {
        SCOPED_TRACE(format);
        make_raster(9, 1, format == 1);
        qqvpix(ctx(), 4, 0, format == 1 ? 0x01336699 : 4);
        const std::vector<std::uint8_t> tiff = write(whole_picture(format), default_settings());
        auto e = directory(tiff);
        const std::uint32_t row_bytes = format == 1 ? 27 : format == 2 ? 2 : 9;
        EXPECT_EQ(e[273].count, 1u);
        EXPECT_EQ(e[279].value, row_bytes);
        EXPECT_EQ(e[273].value, tiff.size() - row_bytes);

        ASSERT_TRUE(test::write_bytes("row.tif", tiff));
        const test::ToolRun info = test::run_tool("tiffinfo -D row.tif");
        EXPECT_TRUE(info.ok) << info.output;
        EXPECT_EQ(info.output.find("rror"), std::string::npos) << info.output;
        const test::DecodedImage image = test::decode_image("tiff2rgba", "row.tif");
        ASSERT_TRUE(image.error.empty()) << image.error;
        const int want = format == 1 ? 0x996633 : format == 2 ? 0xFFFFFF : 0x0000FF;
        const std::uint8_t *p = image.pixel(4, 0);
        EXPECT_EQ(p[0] << 16 | p[1] << 8 | p[2], want);
        EXPECT_EQ(image.pixel(3, 0)[0], 0);
    }
}

} // namespace
} // namespace kavrix
