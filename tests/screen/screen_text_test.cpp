// Screen fonts: the codes the library's characters are drawn as, the face a
// font name asks for, the width table, and characters placed below their
// leading, turned with the text.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "screen_canvas.h"

namespace kavrix {
namespace {

using test::ScreenCanvas;

TEST(ScreenTextTest, LibraryCodesMapToLatin1OrUnicode)
{
    struct CodeCase {
        int code, codeSet, mode, expected;
    } const cases[] = {
        {65, 0, 1, 65},   {127, 0, 1, 196}, {127, 0, 2, 196}, {190, 0, 1, 254}, {187, 0, 1, 208},
        {200, 0, 1, 32},  {200, 0, 2, 379}, {264, 0, 1, 169}, {264, 0, 2, 169}, {263, 0, 2, 164},
        {265, 0, 1, 32},  {265, 0, 2, 32},  {300, 6, 1, 300}, {200, 1, 1, 200},
    };
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " set " << c.codeSet << " mode " << c.mode);
        EXPECT_EQ(qqGetCodingISO(c.code, c.codeSet, c.mode), c.expected);
    }
}

TEST(ScreenTextTest, FontNamesSelectAFaceWeightAndSlant)
{
    const std::string forty(40, 'x');
    struct NameCase {
        const char *name;
        const char *face;
        int weight;
        bool italic;
    } const cases[] = {
        {"Arial Bold Italic", "Arial", 700, true},
        {"Courier New", "Courier", 400, false},
        {"Times New Roman", "Times", 400, false},
        {"Arial Unicode MS", "Arial Unicode MS", 400, false},
        {forty.c_str(), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 400, false},
        {nullptr, "", 400, false},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.face);
        const drawing::FontRequest r = screen_font_request(c.name, 20, 90);
        EXPECT_EQ(r.face, c.face);
        EXPECT_EQ(r.weight, c.weight);
        EXPECT_EQ(r.italic, c.italic);
        EXPECT_EQ(r.height, 20);
        EXPECT_EQ(r.escapement, 900);
    }
}

class ScreenFontTest : public testing::Test {
protected:
    ScreenCanvas canvas{60, 60};
    std::int16_t widths[233] = {};

    void select(int angle) { ASSERT_EQ(select_screen_font(*canvas.s, "Arial", 20, angle, widths, 0), 0); }

    // The box of the inked pixels: left, top, right, bottom (inclusive).
    std::array<int, 4> inked_box() const
    {
        std::array<int, 4> box{1000, 1000, -1, -1};
        for (int y = 0; y < canvas.surface.height; ++y)
            for (int x = 0; x < canvas.surface.width; ++x)
                if (drawing::surface_pixel(canvas.surface, x, y) != drawing::rgb(255, 255, 255)) {
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
                }
        return box;
    }
};

TEST_F(ScreenFontTest, TheWidthTableMeasuresEveryCodeInTenthsOfAPixel)
{
    select(0);
    EXPECT_GT(canvas.t->screenFontMetrics[0], 0); // the leading
    EXPECT_GT(widths['W' - 32], widths['i' - 32]);
    EXPECT_EQ(widths['W' - 32] % 10, 0);
    EXPECT_EQ(widths[127 - 32], widths['A' - 32]);   // Ä is as wide as A
    EXPECT_EQ(widths[200 - 32], widths[' ' - 32]);   // a blank in 8-bit calls
    EXPECT_EQ(screen_character_width(*canvas.s, 'W', 0), widths['W' - 32]);
}

TEST_F(ScreenFontTest, CharactersSitBelowTheLeadingAndTurnWithTheText)
{
    select(0);
    draw_screen_character(*canvas.s, 'H', 30, 30, 0);
    const auto upright = inked_box();
    // The cell's top is moved up by the leading: the letter starts above
    // the cell's ascent below the reference point.
    EXPECT_GE(upright[0], 30);
    EXPECT_LT(upright[1], 30 + 20);
    EXPECT_GT(upright[3] - upright[1], upright[2] - upright[0]); // taller than wide

    fill_screen_rect(*canvas.s, 0, 0, 60, 60, 255);
    select_screen_colour(*canvas.s, 0);
    select(90);
    draw_screen_character(*canvas.s, 'H', 30, 30, 0);
    const auto sideways = inked_box();
    // At 90 degrees the leading moves the cell along x only, and the letter
    // runs upwards from the reference point, lying on its side.
    EXPECT_LT(sideways[1], 30);
    EXPECT_GT(sideways[2] - sideways[0], sideways[3] - sideways[1]);
    EXPECT_LE(sideways[3], 30);
}

TEST(ScreenFontFailureTest, NoTargetLeavesTheFontAsItWas)
{
    ScreenState s{};
    WindowTable t; // no device context
    s.windowTable = &t;
    std::int16_t widths[233] = {};
    EXPECT_EQ(select_screen_font(s, "Arial", 20, 0, widths, 0), 1);
    EXPECT_FALSE(t.screenFontActive);
    EXPECT_EQ(widths['A' - 32], 0);
}

} // namespace
} // namespace kavrix
