// Numbers drawn and measured: the five formats as the text pipeline lays
// them out, equal-width digits, non-finite values, and the settings that
// number and nlnumb switch and restore.

#include <cmath>
#include <cstring>
#include <limits>

#include "text_plot.h"

namespace kavrix {
namespace {

using test::ink_in_text_frame;
using test::InkBounds;

// Each test starts on the plot that TextPlot opens, with the Simplex font and a height of 40 set
// first, so the expected lengths and gaps below all come from one glyph set and one size.
class NumberDrawing : public test::TextPlot {
protected:
    void SetUp() override
    {
        TextPlot::SetUp();
        simplx();
        height(40);
    }
    // The length of text as a string with control characters on.
    int measured_with_controls(const char *text)
    {
        // The number routines must measure their exponent texts with control characters on. This
        // helper measures a hand-written text the same way, then clears controlCharsOn so later
        // nlmess calls in the same test measure plain strings again.
        mixalf();
        const int n = nlmess(text);
        ctx->text.controlCharsOn = 0;
        return n;
    }
};

TEST_F(NumberDrawing, FormatsMeasureLikeTheirTexts)
{
    // With the default mode, 1234.5678 with 2 decimals rounds to 1234.57. Each check here needs
    // nlnumb to give exactly the length of the text that format's number would show.
    EXPECT_EQ(nlnumb(1234.5678, 2), nlmess("1234.57"));
    // Decimal comma, point as grouping character and a leading plus: 1234.57 becomes +1.234,57.
    numode("COMM", "POIN", "PLUS", "NOEQ");
    EXPECT_EQ(nlnumb(1234.5678, 2), nlmess("+1.234,57"));
    // The plain mode is set back so the exponent formats below use a decimal point and no sign.
    numode("POIN", "NONE", "NONE", "NOEQ");
    numfmt("FEXP");
    EXPECT_EQ(nlnumb(1500, 1), nlmess("1.5E3"));
    numfmt("EXP");
    // [ raises and $ resets, so this text is measured only with control characters on.
    EXPECT_EQ(nlnumb(1500, 1), measured_with_controls("1.5$*10[3$"));
    // 9.96 with one decimal gives a mantissa of 10.0, which is brought back to 1.0 with the
    // exponent raised to 1.
    EXPECT_EQ(nlnumb(9.96, 1), measured_with_controls("1.0$*10[1$"));
    numfmt("LOG");
    EXPECT_EQ(nlnumb(3, -1), measured_with_controls("10[3$"));
    numfmt("XEXP");
    // XEXP writes {D}, which needs an instruction pair. This test sets one only to measure by
    // hand, then removes it with reset before nlnumb, so nlnumb has to supply the pair itself.
    smxalf("MATH", "{", "}", 1);
    const int by_hand = measured_with_controls("1.5${D}10[3$");
    reset("SMXA");
    EXPECT_EQ(nlnumb(1500, 1), by_hand);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(NumberDrawing, ExponentsAreRaisedAndFexpIsNot)
{
    numfmt("EXP");
    number(1500, 1, 500, 500);
    numfmt("FEXP");
    number(1500, 1, 500, 1000);
    const auto steps = close_plot();
    std::vector<test::PenStep> exp_steps, fexp_steps;
    // The EXP number sits at y 500 and the FEXP one at y 1000, and 800 lies between them.
    for (const auto &s : steps) (s.y < 800 ? exp_steps : fexp_steps).push_back(s);
    const InkBounds e = ink_in_text_frame(exp_steps, 500, 500, 0);
    const InkBounds f = ink_in_text_frame(fexp_steps, 500, 1000, 0);
    // The raised 3 reaches above the cell; 1.5E3 stays inside it.
    EXPECT_LT(e.vmin, -10);
    EXPECT_GE(f.vmin, -0.01);
}

TEST_F(NumberDrawing, SettingsAreRestored)
{
    // Each setting here is one that number or nlnumb switch while laying out an XEXP number. The
    // checks below require every one of them to come back unchanged afterwards.
    numfmt("XEXP");
    smxalf("GREE", "<", ">", 1);
    fixspc(1.2);
    numode("POIN", "NONE", "NONE", "EQUA");
    number(1500, 1, 100, 100);
    nlnumb(1500, 1);
    const TextFields &t = ctx->text;
    EXPECT_EQ(t.mixAlphabet[0], 2);
    EXPECT_EQ(t.mixShiftIn[0], '<');
    EXPECT_EQ(t.mixShiftOut[0], '>');
    EXPECT_EQ(t.mixedAlphabetsOn, 1);
    // Stays off even though the XEXP text was laid out with control characters.
    EXPECT_EQ(t.controlCharsOn, 0);
    EXPECT_EQ(t.fixedSpacingFactor, 1.2);
    // A user's pair does not take characters of other formats.
    numfmt("FLOA");
    smxalf("GREE", "1", "2", 1);
    numode("POIN", "NONE", "NONE", "NOEQ");
    // fixspc(1.2) turned fixed spacing on. Clearing it and the mixed alphabets gives the plain
    // proportional length of the digits 1 and 2.
    ctx->text.fixedSpacing = 0;
    ctx->text.mixedAlphabetsOn = 0;
    const int digits = nlmess("12");
    ctx->text.mixedAlphabetsOn = 1;
    // With the user's pair 1 and 2 switched on, the number 12 must still measure as its two
    // digits.
    EXPECT_EQ(nlnumb(12, -1), digits);
    EXPECT_EQ(nlmess("12"), 0); // as a string, the pair takes both
}

TEST_F(NumberDrawing, EqualWidthDigitsLineUp)
{
    numode("POIN", "NONE", "NONE", "EQUA");
    // One equal-width cell: the single-precision factors 0.7 and 1.4 times h - 1 = 39.
    const double cell = 0.699999988079071 * 1.399999976158142 * 39;
    // Four cells, rounded as a whole: 4 × 38.22 ≈ 152.9 gives 153.
    EXPECT_EQ(nlnumb(1111, -1), nintqq(4 * cell));
    EXPECT_EQ(nlnumb(8888, -1), nlnumb(1111, -1));
    // EQUA does its own equal spacing and leaves fixedSpacing off.
    EXPECT_EQ(ctx->text.fixedSpacing, 0);
}

TEST_F(NumberDrawing, NonFiniteValuesAreDrawnAsText)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (int format = 0; format < 5; ++format) {
        SCOPED_TRACE(format);
        const char *names[] = {"FLOA", "EXP", "FEXP", "LOG", "XEXP"};
        numfmt(names[format]);
        EXPECT_EQ(nlnumb(std::nan(""), 2), nlmess("NaN"));
        EXPECT_EQ(nlnumb(-inf, 2), nlmess("-Inf"));
        // 100 decimals is still a valid count; only 101 is refused.
        number(inf, 100, 100, 100);
    }
    EXPECT_EQ(messages->take(), "");
    EXPECT_GT(draws(close_plot()), 0);
}

TEST_F(NumberDrawing, DecimalsAreChecked)
{
    // The allowed decimals run from -1 to 100, so 101 and -2 are both refused, and nlnumb then
    // returns 0.
    number(1.0, 101, 100, 100);
    EXPECT_EQ(nlnumb(1.0, -2), 0);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in number!   ( 101)\n"
                                " <<<< Warning 2: Incorrect parameter in nlnumb!   ( -2)\n");
}

TEST_F(NumberDrawing, ContinuesAfterTheLastString)
{
    messag("x = ", 100, 100);
    // At (999, 999), number goes on from the pen that messag left. Each string advances by its
    // length plus a gap of 0.25 × 40 = 10.
    number(2.5, 1, 999, 999);
    EXPECT_NEAR(ctx->text.textPen[0], 100 + nlmess("x = ") + 0.25 * 40 + nlmess("2.5") + 0.25 * 40,
                1.0);
}

} // namespace
} // namespace kavrix
