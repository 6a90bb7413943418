// The readers' statuses and edge cases on small files built byte by byte:
// damaged and refused data give their status and leave no store behind,
// and the layouts the formats allow decode to the expected pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "raster/readers/byte_reader.h"
#include "raster/readers/file_checker.h"
#include "raster/image_builders.h"
#include "raster/image_fixtures.h"
#include "raster/raster.h"
#include "raster/raster_fixture.h"

namespace kavrix::test {
namespace {

using Decoder = int (*)(GlobalRecord *, ByteReader &, const ImageTarget &);

// Fixture for the byte-built files. Each test hands a decoder a Bytes buffer and reads the result
// back from record()->raster.imageStore, or draws onto a raster made with make_raster.
class ImageStatus : public RasterTest {
protected:
    // Decodes bytes in store mode; a failure must leave no store.
    int decode(Decoder decoder, const Bytes &file)
    {
        ByteReader in(file.data(), file.size());
        // Store mode: the picture lands in record()->raster.imageStore, which stored(),
        // stored_rgb() and stored_alpha() read.
        const int status = decoder(record(), in, store_target());
        // Every status but kReadOk, including kReadPaletteIndex, counts as a failure here. Every
        // failing decode in these tests therefore also checks that no store is left behind.
        if (status != kReadOk) {
            EXPECT_EQ(record()->raster.imageStore, nullptr);
        }
        return status;
    }

    // Pixel (x, y) of the store as 0xRRGGBB.
    static int stored(int x, int y)
    {
        const ImageStore *s = record()->raster.imageStore;
        // -1 cannot be a 0xRRGGBB value, which is never negative, so a missing store fails any
        // pixel comparison.
        if (s == nullptr) return -1;
        // Rows are indexed as pixelWidth * 3 bytes with no padding. For example, (1, 2) in a store
        // 5 wide starts at byte 3 * (2 * 5 + 1) = 33.
        const std::uint8_t *p =
            s->rgbRows.get() + 3 * (static_cast<std::size_t>(y) * s->pixelWidth + x);
        // Bytes 1, 2, 3 give 0x010203.
        return p[0] << 16 | p[1] << 8 | p[2];
    }
};

// ---- BMP

Bytes grey_palette(int n)
{
    // Four bytes an entry (blue, green, red, reserved), all three colours i * 16: index 3 gives
    // 48, or 0x30. The cast keeps only the low byte, so in a 256-entry palette the greys repeat
    // every 16 entries.
    Bytes p;
    for (int i = 0; i < n; ++i)
        p.insert(p.end(), {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(i * 16),
                           static_cast<std::uint8_t>(i * 16), 0});
    return p;
}

// Each row is padded to a multiple of four bytes. 24 bits x 1 is 3 bytes, padded to 4. 1 bit x 33
// is 5 bytes, padded to 8. 4 bits x 9 is 5 bytes, padded to 8. 8 bits x 5 is 5 bytes, padded to 8.
TEST_F(ImageStatus, BmpRowsAreWholeWordsAndTruncatedDataFails)
{
    struct Case {
        int bits, width, rowBytes;
    } cases[] = {{24, 1, 4}, {1, 33, 8}, {4, 9, 8}, {8, 5, 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        // Two rows; the last pixel of the top row (second in the file) is set.
        Bytes pixels(2 * static_cast<std::size_t>(c.rowBytes), 0);
        // This is the first bit of the last pixel. For 1 bit x 33 it is bit 32, so byte 4 of the
        // second row. That byte holds the last pixel and padding bits only, so 0xFF sets no other
        // pixel.
        const int last_bit = (c.width - 1) * c.bits;
        pixels[static_cast<std::size_t>(c.rowBytes + last_bit / 8)] = 0xFF;
        // Indexed depths get all 2^bits entries; 24 bits takes its colours from the pixel bytes.
        const Bytes palette = c.bits <= 8 ? grey_palette(1 << c.bits) : Bytes{};
        Bytes file = bmp_file(c.width, 2, c.bits, 0, 0, palette, pixels);
        ASSERT_EQ(decode(kavrix::decode_bmp, file), kReadOk);
        // With a positive height the second row in the file is the top row, y = 0. The all-zero
        // first row is the bottom one and gives index 0, black.
        EXPECT_NE(stored(c.width - 1, 0), 0);
        EXPECT_EQ(stored(0, 1), 0);
        // A file one byte short fails as a whole rather than decoding what is there.
        file.pop_back(); // one byte short of the last row
        EXPECT_EQ(decode(kavrix::decode_bmp, file), kReadBadFormat);
    }
}

TEST_F(ImageStatus, BmpNegativeHeightStoresRowsTopFirst)
{
    // Each 24-bit row is blue, green, red and one pad byte, so {3, 2, 1} reads as 0x010203.
    const Bytes pixels = {3, 2, 1, 0, 6, 5, 4, 0};
    ASSERT_EQ(decode(kavrix::decode_bmp, bmp_file(1, -2, 24, 0, 0, {}, pixels)), kReadOk);
    EXPECT_EQ(stored(0, 0), 0x010203);
    EXPECT_EQ(stored(0, 1), 0x040506);
    // A positive height turns the order around: the file's second row becomes y = 0.
    ASSERT_EQ(decode(kavrix::decode_bmp, bmp_file(1, 2, 24, 0, 0, {}, pixels)), kReadOk);
    EXPECT_EQ(stored(0, 0), 0x040506);
}

TEST_F(ImageStatus, BmpRunLengthData)
{
    // Pairs of count and index are runs, and {0, 1} ends the bitmap. This gives two pixels of
    // index 200, then two of index 3.
    const Bytes palette = grey_palette(16);
    // Index 200 lies beyond the 16 entries: black. Index 3 gives grey 48.
    const Bytes rle8 = {2, 200, 2, 3, 0, 1};
    ASSERT_EQ(decode(kavrix::decode_bmp, bmp_file(4, 1, 8, 1, 16, palette, rle8)), kReadOk);
    EXPECT_EQ(stored(1, 0), 0);
    EXPECT_EQ(stored(2, 0), 0x303030);
    // 4-bit absolute runs: 3 pixels in 2 bytes without pad, 5 pixels in 3
    // bytes and a pad byte.
    const Bytes rle4 = {0, 3, 0x12, 0x30, 0, 5, 0x45, 0x67, 0x80, 0, 0, 1};
    // In absolute mode, {0, n} is followed by n nibbles, padded to an even byte count. Pixels 1 to
    // 8 map to greys 0x10 to 0x80.
    ASSERT_EQ(decode(kavrix::decode_bmp, bmp_file(8, 1, 4, 2, 16, palette, rle4)), kReadOk);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(stored(x, 0), 0x101010 * (x + 1)) << x;
    // No end-of-bitmap code before the file ends.
    EXPECT_EQ(decode(kavrix::decode_bmp, bmp_file(4, 1, 8, 1, 16, palette, {2, 3, 0, 0})), kReadBadFormat);
}

TEST_F(ImageStatus, BmpRefusedHeaders)
{
    const Bytes palette = grey_palette(16), pixels(64, 0);
    // Compression 1 with 4 bits and compression 2 with 8 bits each pair a run-length mode with the
    // other depth.
    EXPECT_EQ(decode(kavrix::decode_bmp, bmp_file(4, 1, 4, 1, 16, palette, pixels)), kReadBadFormat);
    EXPECT_EQ(decode(kavrix::decode_bmp, bmp_file(4, 1, 8, 2, 16, palette, pixels)), kReadBadFormat);
    EXPECT_EQ(decode(kavrix::decode_bmp, bmp_file(4, 1, 8, 0, 300, palette, pixels)), kReadBadFormat);
    // 12 is not an accepted depth. Width 0 is refused. A 2^20 x 2^20 picture gives kReadNoMemory
    // rather than a format error.
    EXPECT_EQ(decode(kavrix::decode_bmp, bmp_file(4, 1, 12, 0, 0, {}, pixels)), kReadBadFormat);
    EXPECT_EQ(decode(kavrix::decode_bmp, bmp_file(0, 1, 24, 0, 0, {}, pixels)), kReadBadFormat);
    EXPECT_EQ(decode(kavrix::decode_bmp, bmp_file(1 << 20, 1 << 20, 24, 0, 0, {}, pixels)), kReadNoMemory);
    Bytes before_header = bmp_file(1, 1, 24, 0, 0, {}, {1, 2, 3, 0});
    // Byte 10 of the file header holds the offset of the pixel data. Here 20 points back inside
    // the headers.
    before_header[10] = 20; // pixel data inside the headers
    EXPECT_EQ(decode(kavrix::decode_bmp, before_header), kReadBadFormat);
}

TEST_F(ImageStatus, BmpOs2HeadersAndTheirSize)
{
    // Sides are 16-bit here: read as 32-bit words, width and height run
    // together into one number.
    const Bytes rows = {0, 0, 0, 3, 2, 1, 0, 0, 6, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes good = bmp_os2_file(2, 3, 24, {}, rows);
    ASSERT_EQ(decode(kavrix::decode_bmp, good), kReadOk);
    EXPECT_EQ(stored(1, 2), 0x010203);
    EXPECT_EQ(stored(0, 1), 0x040506);
    Bytes zero_width = good, unknown_size = good;
    // Byte 18 is the low byte of the 16-bit width after the 14-byte file header and the 4-byte
    // size field, so a width of 2 becomes 0.
    zero_width[18] = 0;
    // Byte 14 is the header's size field.
    unknown_size[14] = 20;
    struct Case {
        const char *name;
        Bytes file;
        int width, height;
    } cases[] = {{"good", good, 2, 3},
                 {"cut inside the header", Bytes(good.begin(), good.begin() + 22), 0, 0},
                 {"width 0", zero_width, 0, 0},
                 {"header of 20 bytes", unknown_size, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the failing cases are decoded in the loop; the good file was decoded above.
        if (c.width == 0) {
            EXPECT_EQ(decode(kavrix::decode_bmp, c.file), kReadBadFormat);
        }
        // The file checker reads the header as the reader does.
        ByteReader in(c.file.data(), c.file.size());
        int width = -1, height = -1;
        // The kind still comes out as Bmp for each file. Sides the checker cannot read come back
        // as 0, overwriting the -1 set before the call.
        EXPECT_EQ(check_file_kind(in, width, height), FileKind::Bmp);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(ImageStatus, BmpOpacityComesFromTheAlphaMaskOfBitFields)
{
    // Two pixels: blue, green, red, alpha bytes (32 bits), or 1-5-5-5
    // words with the alpha bit on top (16 bits).
    const Bytes pixels32 = {30, 20, 10, 0, 50, 100, 200, 128};
    // The little-endian words are 0x001F and 0xFC00. The first is five blue bits scaled to 255
    // with the alpha bit clear. The second has red 0x1F and the alpha bit set, giving red 255 and
    // opacity 255.
    const Bytes pixels16 = {0x1F, 0x00, 0x00, 0xFC};
    const std::uint32_t argb[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    const std::uint32_t argb1555[4] = {0x7C00, 0x3E0, 0x1F, 0x8000};
    struct Case {
        const char *name;
        Bytes file;
        Bytes rgb, alpha; // alpha empty: opaque
    } cases[] = {
        {"124-byte header, bit fields",
         bmp_fields_file(124, 2, 1, 32, 3, argb, pixels32),
         {10, 20, 30, 200, 100, 50},
         {0, 128}},
        {"56-byte header, bit fields",
         bmp_fields_file(56, 2, 1, 32, 3, argb, pixels32),
         {10, 20, 30, 200, 100, 50},
         {0, 128}},
        {"40-byte header, compression 6",
         bmp_fields_file(40, 2, 1, 32, 6, argb, pixels32),
         {10, 20, 30, 200, 100, 50},
         {0, 128}},
        {"16 bits, one alpha bit",
         bmp_fields_file(108, 2, 1, 16, 3, argb1555, pixels16),
         {0, 0, 255, 255, 0, 0},
         {0, 255}},
        // Without bit fields the fourth byte is no opacity, whatever masks
        // the header holds; a 40-byte header's three masks give none.
        {"124-byte header, no bit fields",
         bmp_fields_file(124, 2, 1, 32, 0, argb, pixels32),
         {10, 20, 30, 200, 100, 50},
         {}},
        {"40-byte header, compression 3",
         bmp_fields_file(40, 2, 1, 32, 3, argb, pixels32),
         {10, 20, 30, 200, 100, 50},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Compression 3 is bit fields and 6 is bit fields with an alpha mask. Header sizes 124,
        // 108 and 56 carry an alpha mask; 40 carries one only with compression 6.
        ASSERT_EQ(decode(kavrix::decode_bmp, c.file), kReadOk);
        EXPECT_EQ(stored_rgb(record()), c.rgb);
        EXPECT_EQ(stored_alpha(record()), c.alpha);
    }
}

// ---- GIF

Bytes ten_colours()
{
    // Sixteen RGB entries whose red is the index, so index i stores as i << 16. That makes 48
    // bytes of colour table.
    Bytes p;
    for (int i = 0; i < 16; ++i) p.insert(p.end(), {static_cast<std::uint8_t>(i), 0, 0});
    return p;
}

std::vector<std::pair<int, int>> literal_codes(int count)
{
    // With a minimum code size of 4, 16 is the clear code and 17 the end code. After a clear the
    // next free code is 18, and each literal after the first adds one. Ten literals reach 27,
    // still below 32, so every code fits in 5 bits.
    std::vector<std::pair<int, int>> codes{{16, 5}};
    for (int i = 0; i < count; ++i) codes.push_back({i, 5});
    codes.push_back({17, 5});
    return codes;
}

TEST_F(ImageStatus, GifInterlacedRowsComeInPassOrder)
{
    ASSERT_EQ(decode(kavrix::decode_gif, gif_file(1, 10, true, 4, literal_codes(10), ten_colours())),
              kReadOk);
    // The file's i-th row carries index i. The four passes write rows 0 and 8 (every 8th from 0),
    // then 4, then 2 and 6 (every 4th from 2), then the odd rows. order[i] is the row that the
    // i-th row lands on.
    const int order[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(stored(0, order[i]), i << 16) << i;
}

TEST_F(ImageStatus, GifImageSmallerThanTheScreenIsStoredTopLeft)
{
    Bytes file = gif_file(2, 2, false, 4, literal_codes(4), ten_colours());
    // Bytes 6 and 8 are the low bytes of the screen width and height after the 6-byte signature.
    file[6] = 5; // screen 5 x 4
    file[8] = 4;
    ASSERT_EQ(decode(kavrix::decode_gif, file), kReadOk);
    // The store takes the screen's size, not the image's. The 2 x 2 image fills its top-left
    // corner, so index 3 lands at (1, 1).
    EXPECT_EQ(record()->raster.imageStore->pixelWidth, 5);
    EXPECT_EQ(stored(1, 0), 1 << 16);
    EXPECT_EQ(stored(1, 1), 3 << 16);
}

TEST_F(ImageStatus, GifDamagedFiles)
{
    const Bytes good = gif_file(2, 2, false, 4, literal_codes(4), ten_colours());
    // This keeps the 13-byte header and screen descriptor and the 48-byte colour table, then ends
    // with the trailer 0x3B. No image descriptor follows.
    Bytes no_image(good.begin(), good.begin() + 13 + 48);
    no_image.push_back(0x3B);
    EXPECT_EQ(decode(kavrix::decode_gif, no_image), kReadBadFormat);
    for (int minimum : {1, 12}) {
        Bytes file = good;
        // The byte after the 10-byte image descriptor is the minimum code size. 1 and 12 are both
        // refused.
        file[13 + 48 + 10] = static_cast<std::uint8_t>(minimum);
        EXPECT_EQ(decode(kavrix::decode_gif, file), kReadBadFormat) << minimum;
    }
    const Bytes cut(good.begin(), good.end() - 5);
    EXPECT_EQ(decode(kavrix::decode_gif, cut), kReadBadFormat);
    // A code beyond the next free one.
    EXPECT_EQ(
        decode(kavrix::decode_gif, gif_file(2, 2, false, 4, {{16, 5}, {1, 5}, {30, 5}}, ten_colours())),
        kReadBadFormat);
}

// ---- PNG

TEST_F(ImageStatus, PngPaletteIndexBeyondThePalette)
{
    const Bytes plte = {10, 20, 30, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    // Filter byte 0, then indices 1 and 7. Index 7 lies beyond the four PLTE entries.
    const Bytes rows = {0, 1, 7};
    ASSERT_EQ(decode(kavrix::decode_png, png_file(2, 1, 8, 3, false, rows, {{"PLTE", plte}})),
              kReadPaletteIndex);
    EXPECT_EQ(decode(kavrix::decode_png, png_file(2, 1, 8, 3, false, rows)), kReadBadFormat); // no PLTE
    // The picture is drawn, with entry 0 for the bad index.
    make_raster(4, 2, true);
    const Bytes file = png_file(2, 1, 8, 3, false, rows, {{"PLTE", plte}});
    ByteReader file_in(file.data(), file.size());
    // Plot mode still draws the row. Index 1 gives 1, 1, 1 and the bad index takes entry 0's 10,
    // 20, 30, though the status is not kReadOk.
    ASSERT_EQ(kavrix::decode_png(ctx(), file_in, ImageTarget{kRasterDevice, 4, 2, 0, 0}), kReadPaletteIndex);
    std::uint8_t got[6];
    qqprdr(ctx(), kRasterDevice, got, 0, 0, 2, 1, 1);
    EXPECT_EQ(Bytes(got, got + 6), (Bytes{1, 1, 1, 10, 20, 30}));
}

TEST_F(ImageStatus, PngTransparencyAndSixteenBitSamples)
{
    // 1-bit grey, tRNS 1: every set pixel of the byte is transparent.
    ASSERT_EQ(decode(kavrix::decode_png, png_file(8, 1, 1, 0, false, {0, 0xB1}, {{"tRNS", {0, 1}}})),
              kReadOk);
    const Bytes alpha = stored_alpha(record());
    // 0xB1 is 1011 0001. The pixels equal to the tRNS grey 1 get opacity 0 and the others 255.
    EXPECT_EQ(alpha, (Bytes{0, 255, 0, 0, 255, 255, 255, 0}));
    // 16-bit grey 0x12AB is grey 0x12.
    ASSERT_EQ(decode(kavrix::decode_png, png_file(1, 1, 16, 0, false, {0, 0x12, 0xAB})), kReadOk);
    EXPECT_EQ(stored(0, 0), 0x121212);
}

TEST_F(ImageStatus, PngInterlacedThreeByThree)
{
    // Adam7 passes of a 3 x 3 grey picture whose pixel (x, y) is 10 y + x;
    // passes 2 and 3 hold nothing.
    const Bytes rows = {0, 0, /*4*/ 0, 2, /*5*/ 0, 20, 22, /*6*/ 0, 1, 0, 21, /*7*/ 0, 10, 11, 12};
    ASSERT_EQ(decode(kavrix::decode_png, png_file(3, 3, 8, 0, true, rows)), kReadOk);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(stored(x, y), 0x010101 * (10 * y + x)) << x << y;
}

TEST_F(ImageStatus, PngTruncatedImageDataFailsAfterDrawingWhatItHas)
{
    const Bytes rows = {0, 9, 0, 9}; // two rows of a picture of four
    make_raster(2, 4, true);
    const Bytes file = png_file(1, 4, 8, 0, false, rows);
    ByteReader in(file.data(), file.size());
    // The data runs out after two rows. The rows already decoded are drawn before
    // kReadInflateError is returned, so row 1 holds 9.
    EXPECT_EQ(kavrix::decode_png(ctx(), in, ImageTarget{kRasterDevice, 2, 4, 0, 0}), kReadInflateError);
    std::uint8_t got[3];
    qqprdr(ctx(), kRasterDevice, got, 0, 1, 1, 1, 1);
    EXPECT_EQ(got[0], 9);
    // In store mode the same status frees the store, which decode() checks.
    EXPECT_EQ(decode(kavrix::decode_png, file), kReadInflateError);
}

TEST_F(ImageStatus, PngRefusedHeadersAndChunks)
{
    const Bytes row = {0, 0};
    // Bit depth 3 and colour type 5 are not valid PNG values. Width 0 is refused, and 2^20 x 2^20
    // gives kReadNoMemory.
    EXPECT_EQ(decode(kavrix::decode_png, png_file(1, 1, 3, 0, false, row)), kReadBadFormat);
    EXPECT_EQ(decode(kavrix::decode_png, png_file(1, 1, 8, 5, false, row)), kReadBadFormat);
    EXPECT_EQ(decode(kavrix::decode_png, png_file(0, 1, 8, 0, false, row)), kReadBadFormat);
    EXPECT_EQ(decode(kavrix::decode_png, png_file(1 << 20, 1 << 20, 8, 0, false, row)), kReadNoMemory);
    Bytes file = png_file(1, 1, 8, 0, false, row);
    // After the 8-byte signature, byte 11 is the low byte of IHDR's big-endian length.
    file[8 + 3] = 200; // IHDR length beyond its 13 bytes
    EXPECT_EQ(decode(kavrix::decode_png, file), kReadBadFormat);
    file = png_file(1, 1, 8, 0, false, row);
    file[12] = 'X'; // the first chunk is no IHDR
    EXPECT_EQ(decode(kavrix::decode_png, file), kReadBadFormat);
    file = png_file(1, 1, 8, 0, false, row);
    file[0] = 0; // signature
    EXPECT_EQ(decode(kavrix::decode_png, file), kReadBadFormat);
    file = png_file(1, 1, 8, 0, false, row);
    // Byte 33 follows the signature (8) and IHDR (4 + 4 + 13 + 4). It is the top byte of the next
    // chunk's length, which 0x7F makes far larger than the file.
    file[33] = 0x7F; // an IDAT length beyond the end of the file
    EXPECT_EQ(decode(kavrix::decode_png, file), kReadBadFormat);
}

TEST_F(ImageStatus, PngOpacityBlendsWithTheRasterUnlessABackgroundIsGiven)
{
    // Colour type 6, a filter byte, then red 255, green 0, blue 0 and opacity 128.
    const Bytes rows = {0, 255, 0, 0, 128};
    struct Case {
        std::vector<std::pair<std::string, Bytes>> chunks;
        std::uint8_t red, green;
    } cases[] = {
        {{}, 255, 127},                           // over white
        {{{"bKGD", {0, 0, 0, 0, 0, 0}}}, 128, 0}, // composited with black
    };
    for (const Case &c : cases) {
        make_raster(1, 1, true);
        const std::uint8_t white[3] = {255, 255, 255};
        // The raster pixel is set to white first so the blend starts from a known colour.
        qqvrow(ctx(), white, 0, 0, 1, 1);
        const Bytes file = png_file(1, 1, 8, 6, false, rows, c.chunks);
        ByteReader in(file.data(), file.size());
        ASSERT_EQ(kavrix::decode_png(ctx(), in, ImageTarget{kRasterDevice, 1, 1, 0, 0}), kReadOk);
        std::uint8_t got[3];
        qqprdr(ctx(), kRasterDevice, got, 0, 0, 1, 1, 1);
        EXPECT_EQ(got[0], c.red);
        EXPECT_EQ(got[1], c.green);
    }
}

// ---- TIFF

std::vector<TiffEntry> grey_tiff(int width, int height, std::vector<TiffEntry> more = {})
{
    // Tags 256 and 257 are width and height. 258 is bits per sample, 262 is the photometric value
    // (1 means black is zero), and 273 and 279 are the strip offsets and byte counts.
    std::vector<TiffEntry> e = {{256, 3, {static_cast<std::uint32_t>(width)}},
                                {257, 3, {static_cast<std::uint32_t>(height)}},
                                {258, 3, {8}},
                                {262, 3, {1}},
                                {273, 4, {kTiffData}},
                                {279, 4, {static_cast<std::uint32_t>(width * height)}}};
    // An extra entry replaces the default with the same tag or is appended. An entry with no
    // values survives here and is removed by the caller.
    for (TiffEntry &m : more) {
        auto same =
            std::find_if(e.begin(), e.end(), [&](const TiffEntry &x) { return x.tag == m.tag; });
        if (same != e.end())
            *same = m;
        else
            e.push_back(m);
    }
    return e;
}

TEST_F(ImageStatus, TiffRefusedFeaturesAndDamagedDirectories)
{
    // 64 bytes of 7 cover the 16 bytes a 4 x 4 grey strip needs.
    const Bytes data(64, 7);
    struct Case {
        const char *name;
        std::vector<TiffEntry> more;
        int status;
    } cases[] = {
        {"planar configuration 2", {{284, 3, {2}}}, kReadTiffUnsupported},
        {"3 bits", {{258, 3, {3}}}, kReadTiffUnsupported},
        {"unequal bits", {{277, 3, {3}}, {258, 3, {8, 8, 16}}}, kReadTiffUnsupported},
        {"JPEG", {{259, 3, {7}}}, kReadTiffUnsupported},
        {"photometric 5", {{262, 3, {5}}}, kReadTiffUnsupported},
        {"2 samples", {{277, 3, {2}}}, kReadTiffUnsupported},
        {"predictor with 16 bits", {{258, 3, {16}}, {317, 3, {2}}}, kReadTiffUnsupported},
        {"signed samples", {{339, 3, {2}}}, kReadTiffUnsupported},
        {"32-bit integers", {{258, 3, {32}}}, kReadTiffUnsupported},
        {"16-bit palette", {{262, 3, {3}}, {258, 3, {16}}}, kReadTiffUnsupported},
        {"no ColorMap", {{262, 3, {3}}}, kReadBadFormat},
        {"fewer byte counts", {{273, 4, {8, 8}}, {278, 3, {1}}, {279, 4, {4}}}, kReadBadFormat},
        {"rows per strip 0", {{278, 3, {0}}}, kReadBadFormat},
        {"strip beyond the file", {{273, 4, {5000}}}, kReadBadFormat},
        {"byte count beyond the file", {{279, 4, {5000}}}, kReadBadFormat},
        {"values beyond the file", {{273, 4, {8, 8, 8}}, {279, 4, {1, 1}}}, kReadBadFormat},
        {"width 0", {{256, 3, {0}}}, kReadBadFormat},
        {"beyond the pixel cap", {{256, 4, {1 << 20}}, {257, 4, {1 << 20}}}, kReadNoMemory},
        {"RGB of one sample", {{262, 3, {2}}}, kReadBadFormat},
        {"tiles without a size", {{324, 4, {8}}, {325, 4, {16}}, {273, 4, {}}}, kReadBadFormat},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TiffEntry> entries = grey_tiff(4, 4, c.more);
        // An entry with no values drops the tag, so "tiles without a size" has no strip offsets
        // and no tile width or length.
        std::erase_if(entries, [](const TiffEntry &e) { return e.values.empty(); });
        EXPECT_EQ(decode(kavrix::decode_tiff, tiff_file(entries, data)), c.status);
    }
}

TEST_F(ImageStatus, TiffGreyConversions)
{
    // White is zero: 100 shows as 155.
    ASSERT_EQ(decode(kavrix::decode_tiff, tiff_file(grey_tiff(1, 1, {{262, 3, {0}}}), {100})), kReadOk);
    EXPECT_EQ(stored(0, 0), 0x9B9B9B);
    // Floating point from -1 to 1: -1 is 0, 0 is 128, 1 is 255; NaN is
    // skipped for the range and shows 0.
    const float values[4] = {-1.0F, NAN, 1.0F, 0.0F};
    Bytes data(sizeof values);
    std::memcpy(data.data(), values, sizeof values);
    // Tag 339 = 3 marks the 32-bit samples as floating point. The range comes from the smallest
    // and largest values, -1 and 1.
    ASSERT_EQ(
        decode(kavrix::decode_tiff,
               tiff_file(grey_tiff(4, 1, {{258, 3, {32}}, {339, 3, {3}}, {279, 4, {16}}}), data)),
        kReadOk);
    EXPECT_EQ(stored(0, 0), 0);
    EXPECT_EQ(stored(1, 0), 0);
    EXPECT_EQ(stored(2, 0), 0xFFFFFF);
    EXPECT_EQ(stored(3, 0), 0x808080);
}

TEST_F(ImageStatus, TiffPackBitsStripsAndOverflows)
{
    // Ten rows of two pixels, four rows a strip: the last strip holds two.
    Bytes data;
    std::vector<std::uint32_t> offsets, counts;
    for (int strip = 0; strip < 3; ++strip) {
        offsets.push_back(kTiffData + static_cast<std::uint32_t>(data.size()));
        const int rows = strip < 2 ? 4 : 2;
        for (int r = 0; r < rows; ++r) {
            const auto v = static_cast<std::uint8_t>(10 * (4 * strip + r));
            // PackBits header 1 copies the next two bytes literally. This gives pixels v and v + 1
            // with v = 10 * row, so (1, y) is 10 y + 1.
            data.insert(data.end(), {1, v, static_cast<std::uint8_t>(v + 1)});
        }
        counts.push_back(static_cast<std::uint32_t>(3 * rows));
    }
    const auto entries =
        grey_tiff(2, 10, {{259, 3, {32773}}, {278, 3, {4}}, {273, 4, offsets}, {279, 4, counts}});
    ASSERT_EQ(decode(kavrix::decode_tiff, tiff_file(entries, data)), kReadOk);
    for (int y = 0; y < 10; ++y) EXPECT_EQ(stored(1, y), 0x010101 * (10 * y + 1)) << y;
    // A run past the end of the strip's buffer.
    EXPECT_EQ(decode(kavrix::decode_tiff,
                     tiff_file(grey_tiff(2, 1, {{259, 3, {32773}}, {279, 4, {2}}}), {0xF0, 1})),
              kReadTiffOverflow);
    // LZW data whose first code is no byte.
    EXPECT_EQ(decode(kavrix::decode_tiff,
                     tiff_file(grey_tiff(2, 1, {{259, 3, {5}}, {279, 4, {2}}}), {0xFF, 0xFF})),
              kReadTiffOverflow);
}

TEST_F(ImageStatus, TiffShortPaletteGivesEntryZero)
{
    // A ColorMap holds all red values, then green, then blue, so six values make two entries.
    std::vector<std::uint32_t> map = {0x1000, 0x2000, 0x3000, 0x4000, 0x5000, 0x6000}; // 2 entries
    const auto entries = grey_tiff(2, 1, {{262, 3, {3}}, {320, 3, map}, {279, 4, {2}}});
    // Index 5 lies beyond the two entries; the status is not kReadOk, so the store is freed.
    EXPECT_EQ(decode(kavrix::decode_tiff, tiff_file(entries, {1, 5})), kReadPaletteIndex);
}

TEST_F(ImageStatus, FiveSampleLoader)
{
    Bytes data;
    // There are two pixels of five 16-bit samples: pixel 0 holds 0x0101 to 0x0505 and pixel 1
    // holds 0x0606 to 0x0A0A.
    for (std::uint32_t s = 0; s < 10; ++s) put_le(data, 0x0101 * (s + 1), 2); // two pixels
    const auto entries =
        grey_tiff(2, 1, {{258, 3, {16, 16, 16, 16, 16}}, {277, 3, {5}}, {279, 4, {20}}});
    const Bytes file = tiff_file(entries, data);
    std::uint16_t out[16] = {};
    ByteReader in(file.data(), file.size());
    // The call returns 10 values, stored sample by sample: sample k of pixel p lands at out[2k +
    // p].
    ASSERT_EQ(load_five_sample_tiff(in, out, 16, 0), 10);
    EXPECT_EQ(out[0], 0x0101); // sample 0 of pixel 0
    EXPECT_EQ(out[1], 0x0606); // sample 0 of pixel 1
    EXPECT_EQ(out[2], 0x0202);
    ByteReader again(file.data(), file.size());
    // With 3 as the last argument it returns 2, and out[1] holds pixel 1's third sample.
    ASSERT_EQ(load_five_sample_tiff(again, out, 16, 3), 2);
    EXPECT_EQ(out[1], 0x0808);
    ByteReader small(file.data(), file.size());
    // Room for one value is too little for the samples, so the call returns kReadTiffOverflow.
    EXPECT_EQ(load_five_sample_tiff(small, out, 1, 0), kReadTiffOverflow);
}

} // namespace
} // namespace kavrix::test
