// The screen's colours: the nearest-index search, the palette entries that
// indices show on palette screens and the table colours loading puts into
// them, the pixel values of palette bitmaps, and the current colour's pen.

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "screen_canvas.h"

namespace kavrix {
namespace {

using test::ScreenCanvas;

// A table of kind 256 whose entries are all mid grey but for the ones set.
struct TableCase {
    const char *name;
    int kind;
    std::vector<std::pair<int, int>> entries; // index, 0xRRGGBB
    int r, g, b;
    int expected;
};

// Each case name states the search rule it pins. Entries not listed stay 0x808080, so only the
// listed entries can be nearest.
const TableCase kNearestCases[] = {
    {"black found at entry 0 though others are black too", 256, {{0, 0}, {5, 0}, {255, 0}}, 0, 0, 0, 0},
    {"black at the last entry when entry 0 is not black", 256, {{0, 0xFFFFFF}, {4, 0}, {255, 0}}, 0, 0, 0, 255},
    {"black in the middle only: the downward search meets it", 256, {{0, 0xFFFFFF}, {4, 0}, {255, 0xFFFFFF}}, 0, 0, 0, 4},
    {"white at entry 0", 256, {{0, 0xFFFFFF}, {255, 0}}, 255, 255, 255, 0},
    {"a tie with blue above 0: the lower index", 256, {{10, 0x000010}, {20, 0x000010}}, 0, 0, 18, 10},
    {"a tie with blue 0: the higher index", 256, {{10, 0x100000}, {20, 0x100000}}, 18, 0, 0, 20},
    {"an exact match ends the upward search", 256, {{10, 0x102030}, {20, 0x102030}}, 0x10, 0x20, 0x30, 10},
    {"kind 0 searches entries 0 to 8 only", 0, {{8, 0x700000}, {9, 0xFF0000}}, 255, 0, 1, 8},
    {"kind 7 searches entries 0 to 15 only", 7, {{15, 0x700000}, {16, 0xFF0000}}, 255, 0, 1, 15},
};

TEST(ScreenColourTest, NearestIndexFollowsTheSearchOrder)
{
    for (const TableCase &c : kNearestCases) {
        SCOPED_TRACE(c.name);
        ScreenCanvas canvas;
        int table[256];
        // Every entry starts as mid grey; only the case's entries are then overwritten.
        for (int &word : table) word = 0x808080;
        for (auto [i, word] : c.entries) table[i] = word;
        load_screen_colour_table(*canvas.s, c.kind, table);
        // In the kind 0 case, entry 9 (pure red) would be nearer to (255, 0, 1), but only entries
        // 0 to 8 are searched, so entry 8 wins.
        EXPECT_EQ(qqGetIndex(canvas.s.get(), c.r, c.g, c.b), c.expected);
    }
}

TEST(ScreenColourTest, PaletteEntriesOfIndicesByTableKindAndScreen)
{
    struct EntryCase {
        int kind, paletteKind, mode;
        int index, entry;
    } const cases[] = {
        {0, kPalette8Bit, kColourModeNone, 0, 0},    {0, kPalette8Bit, kColourModeNone, 8, 8},
        {0, kPalette4Bit, kColourModeFull, 16, 8},   {0, kPalette8Bit, kColourModeNone, 11, 3},
        {7, kPalette8Bit, kColourModeNone, 17, 1},   {256, kPalette8Bit, kColourModeNone, 1, 1},
        {256, kPalette8Bit, kColourModeNone, 2, 1},  {256, kPalette8Bit, kColourModeNone, 255, 128},
        {256, kPalette8Bit, kColourModeFull, 200, 200}, {256, kPalette8Bit, kColourModeCont, 200, 72},
        {256, kPalette4Bit, kColourModeNone, 0, 0},  {256, kPalette4Bit, kColourModeNone, 255, 15},
        {256, kPalette4Bit, kColourModeNone, 1, 1},  {256, kPalette4Bit, kColourModeNone, 254, 14},
        {256, kPalette4Bit, kColourModeNone, 128, 8}, {256, kPalette4Bit, kColourModeCont, 33, 1},
    };
    for (const EntryCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " palette " << c.paletteKind
                                        << " mode " << c.mode << " index " << c.index);
        ScreenCanvas canvas;
        canvas.s->screenColourTableKind = c.kind;
        canvas.t->paletteKind = c.paletteKind;
        canvas.t->screenColourMode = c.mode;
        // Worked cases for kind 256 on an 8-bit palette under None: indices 1 and 2 both show
        // entry 1, and 255 shows entry 128. On a 4-bit palette, 255 shows 15 and 128 shows 8.
        EXPECT_EQ(screen_palette_entry(*canvas.s, c.index), c.entry);
        // Loading fills each entry with a colour of the indices showing it.
        if (c.kind == 256 && c.mode == kColourModeNone) {
            // The source is an index whose table colour fills that entry when the table is loaded,
            // so mapping it back must land on the same entry.
            const int source = screen_palette_source(*canvas.s, c.entry);
            EXPECT_EQ(screen_palette_entry(*canvas.s, source), c.entry);
        }
    }
}

TEST(ScreenColourTest, AnEightBitPaletteUnderNoneSharesEntriesBetweenIndexPairs)
{
    ScreenCanvas canvas(4, 1, 8);
    canvas.t->paletteKind = kPalette8Bit;
    // Indices shared in pairs, with 255 landing on entry 128, need 129 entries, which the palette
    // size below confirms.
    canvas.t->paletteEntryCount = 129;
    int table[256];
    for (int i = 0; i < 256; ++i) table[i] = i << 16; // red ramp
    load_screen_colour_table(*canvas.s, 256, table);
    EXPECT_EQ(canvas.t->systemPalette->entries.size(), 129u);
    // With table word i << 16, index 1 holds red 1 and index 255 holds red 255; these fill entries
    // 1 and 128.
    EXPECT_EQ(canvas.t->colourRefs[1], drawing::rgb(1, 0, 0));
    EXPECT_EQ(canvas.t->colourRefs[128], drawing::rgb(255, 0, 0));
    // Indices 1 and 2 both draw palette entry 1, which holds table colour 1.
    for (int index : {1, 2}) {
        fill_screen_rect(*canvas.s, index, 0, 1, 1, index);
        // Both indices select palette entry 1 as the current colour, and both pixels come out as
        // red 1.
        EXPECT_EQ(canvas.t->currentColourRef, drawing::palette_entry(1));
        EXPECT_EQ(drawing::surface_pixel(canvas.surface, index, 0), drawing::rgb(1, 0, 0));
    }
    // An explicit colour goes through the nearest index.
    select_screen_colour(*canvas.s, 0x01000000 | 200);
    // In the red ramp, red 200 is nearest to index 200, whose shared entry is 100.
    EXPECT_EQ(canvas.s->currentPixelIndex, 100);
}

TEST(ScreenColourTest, PixelValuesOfPaletteBitmapsAndBack)
{
    struct PixelCase {
        int reduced, paletteKind, mode, index, pixel, back;
    } const cases[] = {
        {0, kPalette8Bit, kColourModeFull, 7, 7, 7},      {0, kPalette8Bit, kColourModeNone, 7, 17, 7},
        {0, kPalette8Bit, kColourModeCont, 7, 17, 7},     {1, kPalette8Bit, kColourModeNone, 3, 12, 3},
        {1, kPalette8Bit, kColourModeNone, 4, 12, 3},     {1, kPalette8Bit, kColourModeNone, 0, 10, 0},
        {1, kPalette8Bit, kColourModeCont, 130, 12, 2},   {1, kPalette8Bit, kColourModeFull, 130, 130, 130},
        {1, kPalette4Bit, kColourModeNone, 255, 15, 255}, {1, kPalette4Bit, kColourModeNone, 254, 14, 254},
        {1, kPalette4Bit, kColourModeFull, 17, 1, 1},
    };
    for (const PixelCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "reduced " << c.reduced << " palette " << c.paletteKind
                                        << " mode " << c.mode << " index " << c.index);
        WindowTable t;
        t.reducedPalette = c.reduced != 0;
        t.paletteKind = c.paletteKind;
        t.screenColourMode = c.mode;
        // Worked cases: a full mode on a non-reduced palette leaves index 7 as pixel 7, while None
        // and Cont move it to pixel 17. On a reduced palette, indices 3 and 4 both become pixel
        // 12, which maps back to 3.
        EXPECT_EQ(qqIndexToPixel(t, c.index), c.pixel);
        EXPECT_EQ(qqPixelToIndex(t, c.pixel), c.back);
    }
    // Pixels of the static system colours, or beyond the palette, still
    // give indices of the table.
    WindowTable t;
    t.paletteKind = kPalette8Bit;
    // Pixel 3 on a non-reduced 8-bit palette maps back to index 0; on a reduced palette, pixel 250
    // maps to 255, and on a 4-bit palette pixel 200 maps to 255.
    EXPECT_EQ(qqPixelToIndex(t, 3), 0);
    t.reducedPalette = true;
    EXPECT_EQ(qqPixelToIndex(t, 250), 255);
    t.paletteKind = kPalette4Bit;
    EXPECT_EQ(qqPixelToIndex(t, 200), 255);
}

TEST(ScreenColourTest, TheCurrentColourSetsPenAndTextColour)
{
    ScreenCanvas canvas;
    select_screen_colour(*canvas.s, 0x01000000 | 0x302010);
    // The low byte of an explicit colour is red, so 0x302010 becomes rgb(0x10, 0x20, 0x30).
    EXPECT_EQ(canvas.dc.state.pen.colour, drawing::rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(canvas.dc.state.textColour, drawing::rgb(0x10, 0x20, 0x30));
    // At the canvas's pen width of 1 the pen is not geometric.
    EXPECT_FALSE(canvas.dc.state.pen.geometric);
    canvas.s->penWidth = 4;
    canvas.s->penCap = 1;
    select_screen_colour(*canvas.s, test::kCanvasRed);
    EXPECT_EQ(canvas.dc.state.pen.colour, drawing::rgb(255, 0, 0));
    // A width of 4 gives a geometric pen, and cap value 1 gives a round line cap.
    EXPECT_TRUE(canvas.dc.state.pen.geometric);
    EXPECT_EQ(canvas.dc.state.pen.width, 4);
    EXPECT_EQ(canvas.dc.state.pen.cap, drawing::LineCap::Round);
    // A screen without colour handling keeps its pen.
    canvas.t->paletteKind = kNoColourHandling;
    select_screen_colour(*canvas.s, test::kCanvasGreen);
    EXPECT_EQ(canvas.dc.state.pen.colour, drawing::rgb(255, 0, 0));
    // The pen stays red, but the raster colour still records the green index.
    EXPECT_EQ(canvas.s->rasterColour, test::kCanvasGreen);
}

TEST(ScreenColourTest, ColourValuesDecodeAndOnlyPureWhiteAndBlackExchange)
{
    ScreenCanvas canvas;
    std::uint8_t r = 0, g = 0, b = 0;
    qqGetColor(canvas.s.get(), 0x01000000 | 0x030201, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{1, 2, 3}));
    // A value of 256 plus an index reads that table entry, here the pure red put in at kCanvasRed.
    qqGetColor(canvas.s.get(), 256 + test::kCanvasRed, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 0, 0}));
    std::uint8_t almost[3] = {255, 255, 254}, white[3] = {255, 255, 255};
    qqGetReverse(almost);
    qqGetReverse(white);
    // Only pure white is exchanged, becoming black with all three channels 0; the nearly white
    // colour keeps its blue of 254.
    EXPECT_EQ(almost[2], 254);
    EXPECT_EQ(white[0] + white[1] + white[2], 0);
}

} // namespace
} // namespace kavrix
