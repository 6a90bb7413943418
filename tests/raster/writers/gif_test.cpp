// The GIF writer: the LZW codes and their widths, clears and sub-blocks,
// the header bytes with and without transparency, quantised palettes, a
// noisy picture that needs many clears read back by gif2rgb and Pillow, and
// the refusal of sides beyond 16 bits.

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "raster/gif_lzw.h"
#include "raster/raster_fixture.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

using Code = std::pair<int, int>; // code, width in bits

std::vector<Code> lzw_codes(const std::vector<std::uint8_t> &pixels)
{
    std::vector<Code> codes;
    auto emit = [&codes](int code, int width) { codes.emplace_back(code, width); };
    auto encoder = std::make_unique<GifLzwEncoder<decltype(emit)>>(emit);
    encoder->add(pixels.data(), pixels.size());
    encoder->finish();
    return codes;
}

TEST(GifLzwTest, OnePixelIsClearPixelEnd)
{
    EXPECT_EQ(lzw_codes({5}), (std::vector<Code>{{256, 9}, {5, 9}, {257, 9}}));
}

// A run of one index writes 0, 258, 259, ...: the code written when code c
// is assigned is c - 1, and the width grows right after 512 is assigned.
TEST(GifLzwTest, CodesWidenAfter512IsAssigned)
{
    const std::vector<Code> codes = lzw_codes(std::vector<std::uint8_t>(200000, 0));
    ASSERT_GT(codes.size(), 600u);
    EXPECT_EQ(codes[1], (Code{0, 9}));
    EXPECT_EQ(codes[2], (Code{258, 9}));
    for (std::size_t i = 2; i < 600; ++i) ASSERT_EQ(codes[i].first, static_cast<int>(i + 256));
    // 511 goes out as 512 is assigned, still in 9 bits; 512 follows in 10.
    EXPECT_EQ(codes[255], (Code{511, 9}));
    EXPECT_EQ(codes[256], (Code{512, 10}));
}

// Noise fills the table: after the assignment of 4094 (3837 codes after
// the first clear) the clear code follows in 12 bits, and codes start again
// from 258 in 9 bits.
TEST(GifLzwTest, TheTableClearsAfterCode4094)
{
    std::mt19937 random(7);
    std::vector<std::uint8_t> pixels(40000);
    for (std::uint8_t &p : pixels) p = static_cast<std::uint8_t>(random());
    const std::vector<Code> codes = lzw_codes(pixels);
    ASSERT_GT(codes.size(), 3900u);
    // One code is written per assignment c = 258 .. 4094, in the width in
    // force before the assignment.
    for (int c = 258; c <= 4094; ++c) {
        const int width = c <= 512 ? 9 : c <= 1024 ? 10 : c <= 2048 ? 11 : 12;
        ASSERT_EQ(codes[static_cast<std::size_t>(c - 257)].second, width) << "assigning " << c;
    }
    EXPECT_EQ(codes[3838], (Code{256, 12}));
    EXPECT_EQ(codes[3839].second, 9);
    EXPECT_LT(codes[3839].first, 256); // a single pixel starts the new table
}

TEST(GifLzwTest, CodesArePackedIntoSubBlocksOf255Bytes)
{
    std::vector<std::uint8_t> out(4096);
    RasterSink sink = RasterSink::to_buffer(out.data(), out.size());
    std::uint8_t buffer[256];
    int free_bits = 8, length = 0;
    // 300 codes of 9 bits: 337.5 bytes, one full block and one of 83.
    for (int i = 0; i < 300; ++i) length = qqgifbuf(0x1A5, 9, free_bits, buffer, length, sink);
    length = qqgifbuf(0, -1, free_bits, buffer, length, sink);
    EXPECT_EQ(length, 0);
    ASSERT_EQ(sink.position(), 1u + 255 + 1 + 83);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[256], 83);
    // Least significant bit first: 0x1A5 = 1 1010 0101 gives A5, then its
    // ninth bit 1 under the next code's first seven bits.
    EXPECT_EQ(out[1], 0xA5);
    EXPECT_EQ(out[2], 0x4B);
}

class GifTest : public test::RasterTest {};

TEST_F(GifTest, HeaderBytesWithAndWithoutTransparency)
{
    make_raster(2, 1, false);
    qqvpix(ctx(), 1, 0, 4);
    RasterSettings settings = default_settings();
    settings.backgroundIndex = 3;
    for (const int transparency : {0, 1}) {
        SCOPED_TRACE(transparency);
        settings.gifTransparency = transparency;
        int status = 0;
        const std::vector<std::uint8_t> gif = write_with(qqpgif, whole_picture(), settings, status);
        ASSERT_EQ(status, kWriteOk);
        ASSERT_GE(gif.size(), 800u);
        EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), transparency ? "GIF89a" : "GIF87a");
        EXPECT_EQ(std::vector<std::uint8_t>(gif.begin() + 6, gif.begin() + 13),
                  (std::vector<std::uint8_t>{2, 0, 1, 0, 0xF7, 3, 0}));
        // The colour table: entry 4 of the test palette is blue.
        EXPECT_EQ(std::vector<std::uint8_t>(gif.begin() + 13 + 12, gif.begin() + 13 + 15),
                  (std::vector<std::uint8_t>{0, 0, 255}));
        std::size_t at = 13 + 768;
        if (transparency == 1) {
            EXPECT_EQ(std::vector<std::uint8_t>(gif.begin() + at, gif.begin() + at + 8),
                      (std::vector<std::uint8_t>{0x21, 0xF9, 4, 1, 0, 0, 3, 0}));
            at += 8;
        }
        EXPECT_EQ(std::vector<std::uint8_t>(gif.begin() + at, gif.begin() + at + 12),
                  (std::vector<std::uint8_t>{0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 8, 5}));
        // Codes 256, 0, 4, 257 in 9 bits: 36 bits in 5 bytes.
        EXPECT_EQ(std::vector<std::uint8_t>(gif.begin() + at + 12, gif.end()),
                  (std::vector<std::uint8_t>{0x00, 0x01, 0x10, 0x08, 0x08, 0x00, 0x3B}));
    }
}

// A picture with true colours gets the quantiser's palette, which holds its
// few colours exactly.
TEST_F(GifTest, TrueColoursGetAQuantisedPalette)
{
    make_raster(4, 2, true);
    qqvpix(ctx(), 0, 0, 0x01336699);
    qqvpix(ctx(), 3, 1, 0x01FFFFFF);
    int status = 0;
    const std::vector<std::uint8_t> gif =
        write_with(qqpgif, whole_picture(), default_settings(), status);
    ASSERT_EQ(status, kWriteOk);
    ASSERT_TRUE(test::write_bytes("true.gif", gif));
    const test::DecodedImage image = test::decode_image("pillow", "true.gif");
    ASSERT_TRUE(image.error.empty()) << image.error;
    EXPECT_EQ(std::vector<int>(image.pixel(0, 0), image.pixel(0, 0) + 3),
              (std::vector<int>{0x99, 0x66, 0x33}));
    EXPECT_EQ(image.pixel(3, 1)[0], 255);
    EXPECT_EQ(image.pixel(1, 0)[0], 0);
}

// With transparency, the background's colour is transparent: on a white
// page the quantiser's entry of white, whatever its number.
TEST_F(GifTest, TheBackgroundColourOfAQuantisedPictureIsTransparent)
{
    make_raster(4, 2, true, 2);
    qqvpix(ctx(), 0, 0, 0x01336699);
    qqvpix(ctx(), 3, 1, 0x01000000);
    RasterSettings settings = default_settings();
    settings.gifTransparency = 1;
    settings.backgroundIndex = 1; // white in the test palette
    int status = 0;
    const std::vector<std::uint8_t> gif = write_with(qqpgif, whole_picture(), settings, status);
    ASSERT_EQ(status, kWriteOk);
    ASSERT_TRUE(test::write_bytes("page.gif", gif));
    const test::DecodedImage image = test::decode_image("pillow", "page.gif");
    ASSERT_TRUE(image.error.empty()) << image.error;
    EXPECT_EQ(image.pixel(1, 0)[3], 0) << "the white page";
    EXPECT_EQ(image.pixel(0, 0)[3], 255);
    EXPECT_EQ(image.pixel(3, 1)[3], 255);
    EXPECT_EQ(image.pixel(0, 0)[0], 0x99);
}

// Noise takes many table clears; both readers decode every pixel.
TEST_F(GifTest, NoiseSurvivesTheClearsOfItsTables)
{
    make_raster(211, 157, false);
    std::mt19937 random(11);
    for (int y = 0; y < 157; ++y)
        for (int x = 0; x < 211; ++x) qqvpix(ctx(), x, y, static_cast<int>(random() % 256));
    int status = 0;
    const std::vector<std::uint8_t> gif =
        write_with(qqpgif, whole_picture(), default_settings(), status);
    ASSERT_EQ(status, kWriteOk);
    ASSERT_TRUE(test::write_bytes("noise.gif", gif));
    for (const char *reader : {"gif2rgb", "pillow"}) {
        SCOPED_TRACE(reader);
        const test::DecodedImage image = test::decode_image(reader, "noise.gif");
        ASSERT_TRUE(image.error.empty()) << image.error;
        int wrong = 0;
        for (int y = 0; y < 157; ++y)
            for (int x = 0; x < 211; ++x) {
                const int want = test::test_palette()[qqvrpx(ctx(), x, y, 0)];
                const std::uint8_t *p = image.pixel(x, y);
                wrong += (p[0] << 16 | p[1] << 8 | p[2]) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A side of 65536 pixels does not fit the 16-bit fields: nothing is
// written, and the export leaves no file behind.
TEST_F(GifTest, SidesBeyond16BitsAreRefused)
{
    make_raster(65536, 1, false);
    int status = 0;
    EXPECT_TRUE(write_with(qqpgif, whole_picture(), default_settings(), status).empty());
    EXPECT_EQ(status, kWriteTooLarge);

    ctx()->kernel.level = 1;
    ctx()->device.deviceCode = 607;
    test::MessageCapture out;
    rgif("wide.gif");
    EXPECT_EQ(out.take(), " <<<< Warning 156: Picture too large for the file format in rgif!\n");
    EXPECT_FALSE(exists("wide.gif"));
}

} // namespace
} // namespace kavrix
