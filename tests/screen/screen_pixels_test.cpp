// Pixels, rows and rectangles of a screen window in image mode: the
// transparent colour skipped as index and as colour, the row order of
// rectangles read upwards, colour values and indices read back on each
// bitmap depth, and the image routines on a scripted screen plot.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/windowing_fixture.h"
#include "screen/screen_driver.h"
#include "screen_canvas.h"
#include "scripted_screen_plot.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::ScreenCanvas;

constexpr int kExplicitRed = 0x010000FF;
constexpr int kExplicitGreen = 0x0100FF00;

struct PixelWriteCase {
    const char *name;
    int transparent; // table index, -1 none
    std::function<void(ScreenState &)> write;
    const char *firstRow;
};

const PixelWriteCase kPixelWriteCases[] = {
    {"indices and explicit colours", -1,
     [](ScreenState &s) {
         write_screen_pixel(s, 0, 0, test::kCanvasRed);
         write_screen_pixel(s, 1, 0, kExplicitGreen);
         write_screen_pixel(s, 11, 0, 0);
     },
     "rg.........#\n"},
    {"the transparent colour as index and as colour writes nothing", test::kCanvasRed,
     [](ScreenState &s) {
         write_screen_pixel(s, 0, 0, test::kCanvasRed);
         write_screen_pixel(s, 1, 0, kExplicitRed);
         write_screen_pixel(s, 2, 0, kExplicitGreen);
     },
     "..g.........\n"},
    {"a colour row skips its transparent pixels only", test::kCanvasRed,
     [](ScreenState &s) {
         const std::uint8_t row[] = {0, 255, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0};
         write_screen_row(s, row, 3, 0, 5, 1);
     },
     "...g.#.g....\n"},
    {"an index row skips the transparent index", test::kCanvasRed,
     [](ScreenState &s) {
         const std::uint8_t row[] = {test::kCanvasGreen, test::kCanvasRed, 0};
         write_screen_row(s, row, 9, 0, 3, 0);
     },
     ".........g.#\n"},
    {"pixels outside the bitmap are skipped", -1,
     [](ScreenState &s) {
         const std::uint8_t row[] = {0, 0, 0, 0};
         write_screen_row(s, row, 10, 0, 4, 0);
         write_screen_row(s, row, -2, 0, 3, 0);
         write_screen_pixel(s, 12, 0, 0);
         write_screen_pixel(s, 0, 10, 0);
         write_screen_pixel(s, -1, -1, 0);
     },
     "#.........##\n"},
};

TEST(ScreenPixelTest, WritesSkipTheTransparentColourAndStayInTheBitmap)
{
    // Outside image mode, and on 16-bit bitmaps always, the window's context
    // takes the pixels.
    const struct {
        int bits;
        bool imageMode;
    } targets[] = {{32, true}, {32, false}, {16, true}, {16, false}};
    for (const PixelWriteCase &c : kPixelWriteCases) {
        SCOPED_TRACE(c.name);
        for (const auto &target : targets) {
            SCOPED_TRACE(testing::Message()
                         << target.bits << " bits, image mode " << target.imageMode);
            ScreenCanvas canvas(12, 10, target.bits);
            EXPECT_EQ(set_screen_image_mode(*canvas.s, target.imageMode ? 0 : 1), 0);
            EXPECT_EQ(canvas.s->directBitmap, target.imageMode ? 1 : 0);
            if (c.transparent >= 0) {
                canvas.s->screenTransparentColour = c.transparent;
                canvas.s->transparentRgb[0] = canvas.s->colourTableRed[c.transparent];
                canvas.s->transparentRgb[1] = canvas.s->colourTableGreen[c.transparent];
                canvas.s->transparentRgb[2] = canvas.s->colourTableBlue[c.transparent];
            }
            c.write(*canvas.s);
            EXPECT_EQ(canvas.picture().substr(0, 13), c.firstRow);
            EXPECT_EQ(canvas.picture().substr(13, 13), "............\n");
        }
    }
}

// Rows 0 to 3 get red, green, black and white at column 1.
void paint_column(ScreenState &s)
{
    const int colours[] = {test::kCanvasRed, test::kCanvasGreen, 0, 255};
    for (int y = 0; y < 4; ++y) write_screen_pixel(s, 1, y, colours[y]);
}

TEST(ScreenPixelTest, RectanglesReadDownwardsOrUpwardsOnEveryDepth)
{
    for (const int bits : {32, 24, 16, 8}) {
        SCOPED_TRACE(bits);
        ScreenCanvas canvas(12, 10, bits);
        if (bits == 8) {
            canvas.t->paletteKind = kPalette8Bit;
            canvas.t->screenColourMode = kColourModeFull;
        }
        (void)set_screen_image_mode(*canvas.s, 0);
        paint_column(*canvas.s);

        std::array<std::uint8_t, 9> rgb{};
        read_screen_rect(*canvas.s, rgb.data(), 1, 2, 1, -3, 1);
        EXPECT_EQ(rgb, (std::array<std::uint8_t, 9>{0, 0, 0, 0, 255, 0, 255, 0, 0}));

        std::array<std::uint8_t, 8> indices{};
        read_screen_rect(*canvas.s, indices.data(), 0, 0, 2, 4, 0);
        EXPECT_EQ(indices, (std::array<std::uint8_t, 8>{255, test::kCanvasRed, 255,
                                                        test::kCanvasGreen, 255, 0, 255, 255}));

        EXPECT_EQ(read_screen_pixel(*canvas.s, 1, 0, 1), kExplicitRed);
        EXPECT_EQ(read_screen_pixel(*canvas.s, 1, 1, 0), test::kCanvasGreen);
        EXPECT_EQ(read_screen_pixel(*canvas.s, 12, 0, 1), 0x01000000); // outside: black
    }
}

TEST(ScreenPixelTest, ANearColourReadsAsTheNearestIndex)
{
    ScreenCanvas canvas;
    (void)set_screen_image_mode(*canvas.s, 0);
    write_screen_pixel(*canvas.s, 0, 0, 0x010000F0);
    EXPECT_EQ(read_screen_pixel(*canvas.s, 0, 0, 1), 0x010000F0);
    EXPECT_EQ(read_screen_pixel(*canvas.s, 0, 0, 0), test::kCanvasRed);
}

// A 16-bit bitmap holds 5-6-5 words, in image mode as well: its pixels are
// set and read through the context, so a colour reads back as the colour
// its word stands for, and image mode leaves the same words as drawing
// through the context does.
TEST(ScreenPixelTest, SixteenBitBitmapsHoldTheWordsOfTheirColours)
{
    ScreenCanvas direct(12, 10, 16), context(12, 10, 16);
    (void)set_screen_image_mode(*direct.s, 0);
    for (ScreenCanvas *c : {&direct, &context}) {
        write_screen_pixel(*c->s, 0, 0, 0x010000F0);
        fill_screen_rect(*c->s, 2, 1, 4, 3, test::kCanvasGreen);
        draw_screen_pixel(*c->s, 11, 9, test::kCanvasRed);
        const std::uint8_t row[] = {200, 40, 90, 0, 0, 255};
        write_screen_row(*c->s, row, 7, 0, 2, 1);
    }
    EXPECT_EQ(direct.surface.bits, context.surface.bits);
    EXPECT_EQ(direct.picture().substr(13, 13), "..gggg......\n");
    EXPECT_EQ(direct.surface.bits[0], 0x00);
    EXPECT_EQ(direct.surface.bits[1], 0xE8); // red 240 is step 29 of 31
    EXPECT_EQ(read_screen_pixel(*direct.s, 0, 0, 1), 0x010000EF);
    EXPECT_EQ(read_screen_pixel(*direct.s, 0, 0, 0), test::kCanvasRed);
    std::array<std::uint8_t, 6> rgb{};
    read_screen_rect(*direct.s, rgb.data(), 7, 0, 2, 1, 1);
    EXPECT_EQ(rgb, (std::array<std::uint8_t, 6>{197, 40, 90, 0, 0, 255}));
}

// The image routines on a scripted screen plot: what they write is what
// they read back and what the back buffer holds.
using ScreenImageRoutinesTest = test::ScriptedScreenPlotTest;

TEST_F(ScreenImageRoutinesTest, PixelsWrittenInImageModeReadBackInRowOrder)
{
    imgini();
    EXPECT_EQ(ctx->screen.screenState->directBitmap, 1);
    imgmod("RGB");
    imgmod("BOT");
    // Array row 0 goes to picture row 6, row 1 to row 5.
    const std::uint8_t block[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    wpixls(block, 3, 6, 2, 2);
    std::array<std::uint8_t, 12> back{};
    rpixls(back.data(), 3, 6, 2, 2);
    EXPECT_EQ(back,
              (std::array<std::uint8_t, 12>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
    std::array<std::uint8_t, 6> row{};
    rpxrow(row.data(), 3, 5, 2);
    EXPECT_EQ(row, (std::array<std::uint8_t, 6>{70, 80, 90, 100, 110, 120}));

    wpixel(0, 0, 0x01030201);
    int colour = 0;
    rpixel(0, 0, &colour);
    EXPECT_EQ(colour, 0x01030201);
    imgfin();
    EXPECT_EQ(ctx->screen.screenState->directBitmap, 0);
    const drawing::Surface &buffer = *window_table(ctx)->currentPixmap;
    EXPECT_EQ(drawing::surface_pixel(buffer, 3, 6), drawing::rgb(10, 20, 30));
    EXPECT_EQ(drawing::surface_pixel(buffer, 0, 0), drawing::rgb(1, 2, 3));
    EXPECT_EQ(messages.take(), "");
}

TEST_F(ScreenImageRoutinesTest, TheTransparentColourLeavesTheWindowUnchanged)
{
    imgini();
    imgmod("RGB");
    imgtpr(0x01FFFFFF);
    const std::uint8_t row[] = {255, 255, 255, 9, 8, 7};
    wpxrow(row, 0, 0, 2);
    wpixel(2, 0, 0x01FFFFFF);
    std::array<std::uint8_t, 9> back{};
    rpxrow(back.data(), 0, 0, 3);
    EXPECT_EQ(back, (std::array<std::uint8_t, 9>{0, 0, 0, 9, 8, 7, 0, 0, 0}));
    imgfin();
}

} // namespace
} // namespace kavrix
