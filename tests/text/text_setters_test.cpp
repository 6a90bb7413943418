// Text settings of the whole plot: exponents, line spacing, control
// characters and the shift characters of accented letters.

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;

class TextSettersTest : public test::StartedPlotTest {};

TEST_F(TextSettersTest, RealsAreStoredUnchecked)
{
    setbas(-0.25);
    setexp(3.0);
    linesp(0.0);
    EXPECT_EQ(ctx->text.exponentShift, -0.25);
    EXPECT_EQ(ctx->text.exponentHeight, 3.0);
    EXPECT_EQ(ctx->text.lineSpacing, 0.0);
}

TEST_F(TextSettersTest, ControlCharacters)
{
    const struct {
        const char *item;
        int index;
    } cases[] = {{"EXP", 0}, {"IND", 1}, {"RES", 2}, {"LEG", 3}, {"TEX", 4}};
    for (const auto &c : cases) {
        setmix("#&", c.item);
        EXPECT_EQ(ctx->text.controlChars[c.index], '#') << c.item;
    }
    MessageCapture out;
    setmix("#", "ABC");
    setmix("", "EXP");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in setmix!   (ABC)\n"
                          " <<<< Warning 2: Incorrect parameter in setmix!   ()\n");
}

TEST_F(TextSettersTest, ShiftCharacters)
{
    MessageCapture out;
    eushft("GERM", "!");
    EXPECT_EQ(ctx->text.specialCharShift, 1);
    EXPECT_EQ(ctx->text.shiftChars[0], '!');
    eushft("ACUT", "!");
    EXPECT_EQ(out.take(),
              " <<<< Warning 57: Control characters must be different in eushft!\n");
    EXPECT_EQ(ctx->text.shiftChars[4], 0);
    eushft("GERMAN", "?"); // the same group may change its character
    eushft("ACUT", "!");
    EXPECT_EQ(ctx->text.shiftChars[0], '?');
    EXPECT_EQ(ctx->text.shiftChars[4], '!');

    // Switched off (by reset), the next eushft starts from an empty table.
    reset("EUSH");
    eushft("TURK", "$");
    EXPECT_EQ(ctx->text.shiftChars[0], 0);
    EXPECT_EQ(ctx->text.shiftChars[7], '$');
    eushft("ITAL", "$");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in eushft!   (ITAL)\n");
}

} // namespace
} // namespace kavrix
