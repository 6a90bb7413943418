// Measuring equals drawing: for seeded random strings in every in-string
// language, fonts, code sets and angles, nlmess gives the distance the pen
// travels along the writing direction when the string is drawn, without the
// gap behind the last character.

#include <cmath>
#include <random>
#include <string>

#include "text_plot.h"

namespace kavrix {
namespace {

class MeasureEqualsDraw : public test::TextPlot {};

// The pen after a drawn string, along the writing direction from its start,
// without the trailing gap.
double drawn_length(const GlobalRecord *ctx, const double start[2])
{
    const TextFields &t = ctx->text;
    const double dx = t.textPen[0] - start[0];
    const double dy = t.textPen[1] - start[1];
    return dx * t.textCos - dy * t.textSin - t.charGap;
}

TEST_F(MeasureEqualsDraw, RandomStrings)
{
    const unsigned seed = 977;
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // Pieces that only move the pen forward: no tab returns, no T, no minus
    // signs in arguments.
    const std::string pieces[] = {
        "{", "}", "<", ">", "[",   "]",   "$",        "\"",       "H",        "X",       "x",
        ".", "2", "5", "E", "R",   "I",   "U",        "D",        "K",        "W",       "Y",
        "Z", "O", "A", "F", "C",   "M",   "S",        "N",        "P",        "L",       " ",
        "a", "Q", "y", "#", "0.7", "1.5", "\xc3\xa4", "\xce\xb1", "\xd0\x96", "\xc3\x9f"};
    void (*const fonts[])() = {kavalf, simplx, complx, duplx, triplx};
    const int angles[] = {0, 30, -90, 135};
    ctx->kernel.messageUnit = 0;
    mixalf();
    smxalf("INST", "{", "}", 1);
    smxalf("GREE", "<", ">", 2);
    eushft("GERM", "\"");
    int compared = 0;
    for (int round = 0; round < 600; ++round) {
        fonts[round % 5]();
        angle(angles[round % 4]);
        height(20 + round % 50);
        chacod(round % 3 == 0 ? "UTF8" : "STAN");
        if (round % 7 == 0)
            fixspc(0.9);
        else
            reset("FIXS");
        std::string text;
        const int n = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(text);
        const int measured = nlmess(text.c_str());
        // The pen of the string's first cell: the corner moved down to the
        // base line.
        const double pen_before[2] = {ctx->text.textPen[0], ctx->text.textPen[1]};
        messag(text.c_str(), 1000, 1000);
        if (measured == 0 && ctx->text.textPen[0] == pen_before[0] &&
            ctx->text.textPen[1] == pen_before[1])
            continue; // nothing drawn: a blank string
        const double start[2] = {ctx->text.stringStart[0], ctx->text.stringStart[1]};
        const double length = drawn_length(ctx, start);
        // Measuring keeps the largest extent; forward-only pens end there.
        ASSERT_NEAR(measured, length, 0.5 + 1e-9) << "round " << round;
        ++compared;
    }
    EXPECT_GT(compared, 500);
}

// Corners at the ends of the int range with an origin shift: the pen and
// the page check work in doubles, underlines round after the shift is taken
// off, and the string is reported off the page, not wrapped around.
TEST_F(MeasureEqualsDraw, CornersAtTheEndsOfTheIntRange)
{
    origin(500, -500);
    smxalf("INST", "{", "}", 1);
    messag("A{P1}B{L1}", 2147483647, -2147483647 - 1);
    EXPECT_GT(ctx->text.stringStart[0], 2147483647.0);
    EXPECT_LT(ctx->text.stringStart[1], -2147483648.0);
    const std::string warnings = messages->take();
    EXPECT_NE(warnings.find("Warning 193: Startpoint (2147483647/-2147483648) out of page"),
              std::string::npos)
        << warnings;
    origin(-500, 500);
    messag("A{P1}B{L1}", -2147483647 - 1, 2147483647);
    EXPECT_NE(messages->take().find("Startpoint (-2147483648/2147483647)"), std::string::npos);
}

// Text from the caller reaches warnings as a value, never as a format.
TEST_F(MeasureEqualsDraw, ConversionsInStringsStayText)
{
    eushft("GERM", "\"");
    smxalf("INST", "{", "}", 1);
    messag("\"%{%n}", 100, 100); // {%n}: an unknown code %, then N (colour 1)
    EXPECT_EQ(messages->take(),
              " <<<< Warning 18: Incorrect character after the eushft operator in messag!   (%)\n"
              " <<<< Warning 46: Instruction code: unknown command in messag!   (%)\n");
}

} // namespace
} // namespace kavrix
