// The character output beyond the built fonts: the outline of a filled
// glyph with its bridges and its capacity, the italic slant, and a seeded
// sweep of random strings through every in-string language.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "text/font_tables.h"
#include "text/fonts.h"
#include "text/text_pipeline.h"
#include "text_plot.h"

namespace kavrix {
namespace {

// A filled standard alphabet whose "!" is a square with a square hole and
// whose '"' is one contour of 300 points, more than an outline holds.
struct FilledFont {
    std::vector<std::int16_t> x, y, index;
    AlphabetTable standard{};
    FontTables font{};

    FilledFont()
    {
        const int square[][2] = {{0, 0},   {100, 0}, {100, 100}, {0, 100}, {0, 0},
                                 {25, 25}, {75, 25}, {75, 75},   {25, 75}, {25, 25}};
        for (const auto &p : square) {
            x.push_back(static_cast<std::int16_t>(p[0]));
            y.push_back(static_cast<std::int16_t>(p[1]));
        }
        for (int i = 0; i < 300; ++i) {
            const double a = 2 * std::numbers::pi * i / 299;
            x.push_back(static_cast<std::int16_t>(100 + 100 * std::cos(a)));
            y.push_back(static_cast<std::int16_t>(100 + 100 * std::sin(a)));
        }
        index = {5, 5, 1, 5, 6, 3, 300, 11};
        standard = {x.data(),
                    y.data(),
                    -static_cast<int>(x.size()),
                    index.data(),
                    static_cast<int>(index.size()),
                    132};
        font = {11,
                {&standard, &kComplexGreekAlphabet, &kMathAlphabet, &kSlantedAlphabet,
                 &kScriptAlphabet, &kCyrillicAlphabet}};
    }
};

class CharacterOutput : public test::TextPlot {};

TEST_F(CharacterOutput, FilledGlyphOutlineWithBridges)
{
    static FilledFont filled;
    load_font(ctx->text, filled.font);
    height(201); // one plot unit per glyph unit
    messag("!", 100, 100);
    const TextFields &t = ctx->text;
    // Both contours and the bridge back to the end of the first one.
    const double expected_x[] = {0, 100, 100, 0, 0, 25, 75, 75, 25, 25, 0};
    const double expected_y[] = {0, 0, 100, 100, 0, 25, 25, 75, 75, 25, 0};
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(t.glyphPolyX[i], 100 + expected_x[i], 1e-9);
        EXPECT_NEAR(t.glyphPolyY[i], 300 - expected_y[i], 1e-9);
    }
    // The filled alphabet's gap is 0.2 heights.
    EXPECT_NEAR(t.textPen[0], 100 + 100 + 0.20000000298023224 * 201, 1e-6);

    // A contour longer than the outline is stroked whole, collected in part.
    messag("\"", 100, 600);
    EXPECT_EQ(draws(close_plot()), 8 + 299);

    // With character shading the outline is filled with vertical lines,
    // the hole left empty.
    open_plot();
    load_font(ctx->text, filled.font);
    height(201);
    ctx->contour.shadeCharacters = 1;
    messag("!", 100, 100);
    const auto steps = close_plot();
    int in_ring = 0;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (!steps[i].draw || steps[i].x != steps[i - 1].x) continue;
        const double x = steps[i].x, y1 = steps[i - 1].y, y2 = steps[i].y;
        if (x > 126 && x < 174) {
            // Spans beside the hole end at its edges.
            EXPECT_FALSE(std::min(y1, y2) < 274 && std::max(y1, y2) > 226) << x;
        } else if (x > 101 && x < 124) {
            ++in_ring;
        }
    }
    EXPECT_GT(in_ring, 15);
}

// The filled fonts: O advances by its width and the gap of 0.2 heights,
// and after shdcha its ring is filled while its counter stays empty (one
// polygon of both contours, filled by the even-odd rule).
TEST_F(CharacterOutput, FilledFontsFillTheRingOfO)
{
    void (*const fonts[])() = {helve, helves, helvet, serif};
    for (auto select : fonts) {
        if (select != helve) open_plot();
        select();
        height(201); // one plot unit per glyph unit
        int first = 0, length = 0;
        ASSERT_TRUE(find_glyph_record(ctx->text, 1, 'O' - 31, first, length));
        const double width = glyph_width_units(ctx->text, 1, first, length);
        shdcha();
        messag("O", 100, 100);
        EXPECT_NEAR(ctx->text.textPen[0], 100 + width + 0.20000000298023224 * 201, 1e-6);
        // The base line lies at 300; the counter spans the middle of the cell.
        const double middle = 100 + width / 2;
        int ring = 0;
        const auto steps = close_plot();
        for (std::size_t i = 1; i < steps.size(); ++i) {
            if (!steps[i].draw || steps[i].x != steps[i - 1].x) continue;
            if (std::abs(steps[i].x - middle) > 5) continue;
            const double top = std::min(steps[i].y, steps[i - 1].y);
            const double bottom = std::max(steps[i].y, steps[i - 1].y);
            EXPECT_FALSE(top < 160 && bottom > 240) << "span across the counter at " << steps[i].x;
            ++ring;
        }
        EXPECT_GE(ring, 4);
    }
}

TEST_F(CharacterOutput, ItalicSlantOfTheStandardGlyphs)
{
    simplx();
    height(22); // (h - 1) / 21 = 1 plot unit per glyph unit up
    basalf("ITAL");
    messag("l", 100, 100); // simplex l: a stroke from (4, 21) to (4, 0)
    const auto steps = close_plot();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NEAR(steps[0].x - steps[1].x, 21 / 3.7320001125335693, 1.0 / 64);
}

TEST_F(CharacterOutput, CharactersBorrowedFromOtherAlphabets)
{
    complx();
    height(41); // gaps of 0.25 heights: 10.25 plot units
    const double gap = 0.25 * 41;
    // A UTF-8 Cyrillic or Greek letter switches the alphabet for itself only.
    chacod("UTF8");
    const int zhe_a = nlmess("\xd0\x96" "a");
    const int a = nlmess("a");
    basalf("RUSS");
    const int zhe = nlmess("H");
    basalf("STAN");
    EXPECT_NEAR(zhe_a, zhe + gap + a, 1.0);
    // A digit in a Greek sequence comes from the standard alphabet; in the
    // script alphabet it also stands apart from a script letter before it.
    chacod("STAN");
    smxalf("GREE", "<", ">", 1);
    EXPECT_EQ(nlmess("<1>"), nlmess("1"));
    smxalf("SCRI", "<", ">", 1);
    const int script_a = nlmess("<a>");
    EXPECT_NEAR(nlmess("<a1>"), script_a + gap + nlmess("1"), 1.0);
    EXPECT_NEAR(nlmess("<1a>"), nlmess("1") + gap + script_a, 1.0);
}

// Random strings over an alphabet rich in shift, control and instruction
// characters: drawing and measuring never fail, heights and colours come
// back, and the pen stays finite.
TEST_F(CharacterOutput, RandomStringsThroughEveryLanguage)
{
    const unsigned seed = 20240611;
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const std::string pieces[] = {
        "{", "}", "<",        ">",        "[",        "]",    "$",    "\"", "H", "X", "x",
        "-", ".", "2",        "9",        "P",        "G",    "L",    "T",  "S", "E", "R",
        "Z", "K", "N",        "M",        "W",        "Y",    "O",    "A",  "C", "F", " ",
        "a", "Q", "\xc3\xa4", "\xce\xb1", "\xd0\x96", "\xff", "\x80", "1e9"};
    complx();
    mixalf();
    smxalf("INST", "{", "}", 1);
    smxalf("GREE", "<", ">", 2);
    eushft("GERM", "\"");
    ctx->kernel.messageUnit = 0;
    for (int round = 0; round < 1500; ++round) {
        chacod(round % 3 == 0 ? "UTF8" : "STAN");
        std::string text;
        const int n = static_cast<int>(random() % 60);
        for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
        const int colour = ctx->device.currentColour;
        const int length = nlmess(text.c_str());
        EXPECT_GE(length, 0);
        messag(text.c_str(), 500, 500);
        ASSERT_EQ(ctx->text.charHeight, 36) << text;
        ASSERT_EQ(ctx->device.currentColour, colour) << text;
        ASSERT_TRUE(std::isfinite(ctx->text.textPen[0]) && std::isfinite(ctx->text.textPen[1]))
            << text;
    }
}

} // namespace
} // namespace kavrix
