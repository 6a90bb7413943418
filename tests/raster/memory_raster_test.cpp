// The memory raster: creation and its limits, background and clearing,
// cropping, the drawn bounding box, colours and the nearest-colour search,
// single pixels, rows and reading back.

#include <climits>
#include <cstring>
#include <vector>

#include "raster/raster_fixture.h"

namespace kavrix {
namespace {

using test::kRed;
using test::kWhite;

class MemoryRasterTest : public test::RasterTest {};

TEST_F(MemoryRasterTest, CreationSizes)
{
    struct Case {
        int page_w, page_h, w, h, given, rgb_mode;
        int status, out_w, out_h, row_bytes;
    } cases[] = {
        {2969, 2099, 0, 0, 0, 0, 0, 853, 603, 853},     // landscape page
        {2099, 2969, 0, 0, 0, 1, 0, 603, 853, 4 * 603}, // portrait page, RGBA
        {2000, 2000, 0, 0, 0, 0, 0, 603, 853, 603},     // square page counts as upright
        {2969, 2099, 40, 30, 1, 2, 0, 40, 30, 40},      // bilevel gives an index raster
        {2969, 2099, 0, 30, 1, 0, 1, 0, 30, 0},         // sizes that cannot be held
        {2969, 2099, -5, 30, 1, 0, 1, -5, 30, 0},
        {2969, 2099, 65537, 2, 1, 0, 1, 65537, 2, 0},
        {2969, 2099, 65536, 65536, 1, 1, 1, 65536, 65536, 0}, // 16 GiB
        {2969, 2099, INT_MAX, INT_MAX, 1, 1, 1, INT_MAX, INT_MAX, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " mode " << c.rgb_mode);
        test::reset_record();
        GlobalRecord *ctx = test::record();
        int w = c.w, h = c.h;
        EXPECT_EQ(qqvini(ctx, c.page_w, c.page_h, w, h, c.given, 0, c.rgb_mode), c.status);
        EXPECT_EQ(w, c.out_w);
        EXPECT_EQ(h, c.out_h);
        ScreenState *s = ctx->screen.screenState;
        ASSERT_NE(s, nullptr);
        if (c.status != 0) {
            EXPECT_EQ(qqvptr(ctx), nullptr);
            continue;
        }
        EXPECT_EQ(s->rowBytes, c.row_bytes);
        EXPECT_EQ(s->rgbaRaster, c.rgb_mode == 1 ? 1 : 0);
        EXPECT_EQ(s->pixelClip[2], c.out_w - 1);
        EXPECT_EQ(s->pixelClip[3], c.out_h - 1);
        qqvfin(ctx);
        EXPECT_EQ(qqvptr(ctx), nullptr);
    }
}

TEST_F(MemoryRasterTest, BackgroundAndClearing)
{
    for (const bool rgba : {false, true}) {
        SCOPED_TRACE(rgba ? "RGBA" : "index");
        make_raster(6, 4, rgba, 2); // reverse mode
        qqvpix(ctx(), 1, 1, 5);
        qqvers(ctx());
        for (const int x : {0, 5}) {
            // Reverse mode: RGBA white with alpha 0, index rasters stay 0.
            EXPECT_EQ(qqvrpx(ctx(), x, 3, 0), rgba ? 255 : 0); // white: the last entry
            if (rgba) {
                EXPECT_EQ(qqvrpx(ctx(), x, 3, 1), kWhite);
                EXPECT_EQ(raster().pixelRows[4 * x + 3], 0);
            }
        }
        int box[4];
        qqvcrp(ctx(), box[0], box[1], box[2], box[3]);
        EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{6, 4, -1, -1}));
        test::reset_record();
    }
}

TEST_F(MemoryRasterTest, DrawnBoundingBox)
{
    for (const bool rgba : {false, true}) {
        make_raster(20, 12, rgba);
        int b[4];
        qqvpix(ctx(), 5, 7, 2);
        qqvcrp(ctx(), b[0], b[1], b[2], b[3]);
        EXPECT_EQ(std::vector<int>(b, b + 4), (std::vector<int>{5, 7, 5, 7}));
        qqvpix(ctx(), 2, 9, 3);
        qqvpix(ctx(), 19, 0, 4);
        qqvpix(ctx(), 8, 11, 2);
        qqvcrp(ctx(), b[0], b[1], b[2], b[3]);
        EXPECT_EQ(std::vector<int>(b, b + 4), (std::vector<int>{2, 0, 19, 11}));
        test::reset_record();
    }
}

// On an RGBA raster a drawn pixel of the background's own colour (white in
// reverse mode, black otherwise) still counts as drawn: the placed raster of
// a z-buffer would otherwise lose white or black drawn at its edges.
TEST_F(MemoryRasterTest, DrawnBoundingBoxCountsTheBackgroundColour)
{
    for (const int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        make_raster(20, 12, true, mode);
        qqvpix(ctx(), 4, 3, mode == 2 ? kWhite : 0x01000000);
        int b[4];
        qqvcrp(ctx(), b[0], b[1], b[2], b[3]);
        EXPECT_EQ(std::vector<int>(b, b + 4), (std::vector<int>{4, 3, 4, 3}));
        test::reset_record();
    }
}

TEST_F(MemoryRasterTest, CropKeepsTheRectangleOrRefuses)
{
    make_raster(10, 8, false);
    qqvpix(ctx(), 3, 2, 7);
    EXPECT_EQ(qqvwin(ctx(), 2, 1, 9, 3), -3); // one column too wide
    EXPECT_EQ(qqvwin(ctx(), -1, 1, 2, 2), -3);
    EXPECT_EQ(qqvwin(ctx(), 2, 1, 0, 3), -3);
    EXPECT_EQ(qqvwin(ctx(), 2, 1, INT_MAX, 3), -3);
    EXPECT_EQ(raster().pictureWidth, 10);
    EXPECT_EQ(qqvwin(ctx(), 2, 1, 4, 3), 0);
    EXPECT_EQ(raster().pictureWidth, 4);
    EXPECT_EQ(raster().pictureHeight, 3);
    EXPECT_EQ(raster().pixelClip[2], 3);
    EXPECT_EQ(qqvrpx(ctx(), 1, 1, 0), 7);
    EXPECT_EQ(set_pixels(), (test::PixelSet{{1, 1}}));
    qqvfin(ctx());
    qqvfin(ctx());
}

TEST_F(MemoryRasterTest, ColoursOnBothLayouts)
{
    // An explicit colour on an index raster becomes its nearest entry, and
    // reads back as that entry's colour.
    make_raster(4, 4, false);
    qqvclr(ctx(), 0x01000AF0); // red 240, green 10
    EXPECT_EQ(raster().rasterColourIndex, 2);
    qqvpix(ctx(), 0, 0, 0x01000AF0);
    EXPECT_EQ(qqvrpx(ctx(), 0, 0, 0), 2);
    EXPECT_EQ(qqvrpx(ctx(), 0, 0, 1), kRed);
    qqvpix(ctx(), 1, 0, 0x303); // an unmarked value is an index modulo 256
    EXPECT_EQ(qqvrpx(ctx(), 1, 0, 0), 3);
    test::reset_record();

    make_raster(4, 4, true);
    qqvclr(ctx(), 0x01000AF0);
    EXPECT_EQ(raster().currentColourRgb[0], 240);
    qqvpix(ctx(), 0, 0, 0x01000AF0);
    EXPECT_EQ(qqvrpx(ctx(), 0, 0, 1), 0x01000AF0);
    EXPECT_EQ(qqvrpx(ctx(), 0, 0, 0), 2); // nearest entry of an RGBA pixel
    qqvpix(ctx(), 1, 0, 4);
    EXPECT_EQ(qqvrpx(ctx(), 1, 0, 1), test::kBlue);
}

TEST_F(MemoryRasterTest, NearestColourSearch)
{
    make_raster(2, 2, false);
    ScreenState &s = raster();
    struct Case {
        int r, g, b, index;
    } cases[] = {
        {0, 0, 0, 0},
        {255, 255, 255, 255}, // white is found at the table's end {250, 5, 0, 2}, {0, 0, 255, 4},
        {128, 128, 128, 128},
        {129, 130, 127, 129},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        EXPECT_EQ(qqGetIndex(&s, c.r, c.g, c.b), c.index);
        EXPECT_EQ(qqGetIndex(&s, c.r, c.g, c.b), c.index); // cached
    }
    // Equal distances: blue 0 searches downwards, else upwards.
    int ties[256] = {};
    ties[3] = 0x0A0000;
    ties[6] = 0x0A0000;
    ties[7] = 0x00000A;
    ties[9] = 0x00000A;
    qqvvlt(ctx(), 1, ties);
    EXPECT_EQ(qqGetIndex(&s, 20, 0, 0), 6);
    EXPECT_EQ(qqGetIndex(&s, 0, 0, 20), 7);
    // The small table searches its 9 entries only.
    qqvvlt(ctx(), 0, test::test_palette());
    EXPECT_EQ(qqGetIndex(&s, 200, 200, 200), 1);
}

TEST_F(MemoryRasterTest, TransparentColourAndPixelClip)
{
    make_raster(8, 8, true);
    qqwwid(ctx(), 32, 3, 1); // entry 3 (green) is transparent for image pixels
    qqvwpx(ctx(), 1, 1, 3);
    qqvwpx(ctx(), 2, 1, test::kGreen);
    qqvpix(ctx(), 3, 1, 3);
    EXPECT_EQ(set_pixels(), (test::PixelSet{{3, 1}}));

    qqwwid(ctx(), 11, 2, 1);
    qqwwid(ctx(), 13, 4, 1);
    qqvpix(ctx(), 5, 2, 2); // outside the clip
    qqvwpx(ctx(), 5, 3, 2); // qqvwpx ignores the clip
    qqvwpx(ctx(), 8, 3, 2); // but not the raster
    qqvwpx(ctx(), -1, 3, 2);
    EXPECT_EQ(set_pixels(), (test::PixelSet{{3, 1}, {5, 3}}));
    EXPECT_EQ(qqvrpx(ctx(), 8, 3, 1), 0);
    EXPECT_EQ(qqvrpx(ctx(), INT_MIN, INT_MAX, 0), 0);
}

TEST_F(MemoryRasterTest, RowsAndReadBack)
{
    make_raster(5, 4, false);
    const std::uint8_t indices[] = {1, 2, 3, 4, 5, 6, 7};
    qqvrow(ctx(), indices, 0, 0, 5, 0);
    qqvrow(ctx(), indices + 2, 0, 1, 5, 0);
    qqvrow(ctx(), indices, 0, 2, 5, 0);
    // A row sticking out on either side is cut, not written past the raster.
    qqvrow(ctx(), indices, -2, 3, 7, 0);
    qqvrow(ctx(), indices, 3, 3, INT_MAX, 0);
    qqvrow(ctx(), indices, 0, 4, 5, 0);
    std::uint8_t out[3 * 6];
    std::memset(out, 0xEE, sizeof out);
    qqvrdr(ctx(), out, 0, 2, 2, -3, 0); // rows 2, 1, 0 in that order
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 6),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 1, 2}));
    qqvrdr(ctx(), out, 3, 3, 3, 1, 1); // RGB triples, the last pixel outside
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 9),
              (std::vector<std::uint8_t>{255, 255, 255, 255, 0, 0, 0, 0, 0}));
    qqvrdr(ctx(), out, 0, 3, 3, 1, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 3), (std::vector<std::uint8_t>{3, 4, 5}));

    // RGB rows on an index raster take the nearest entries.
    const std::uint8_t triples[] = {255, 0, 0, 0, 0, 250};
    qqvrow(ctx(), triples, 0, 0, 2, 1);
    EXPECT_EQ(qqvrpx(ctx(), 0, 0, 0), 2);
    EXPECT_EQ(qqvrpx(ctx(), 1, 0, 0), 4);
}

} // namespace
} // namespace kavrix
