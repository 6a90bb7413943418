// Number texts in the five formats with the number mode, the small public
// conversions, and the number setters.

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "support/kavrix_test.h"
#include "text/number_text.h"

namespace kavrix {
namespace {

// The three mode characters are decimal, grouping and sign. '0' stands for no grouping and no
// sign, as the german and spaced modes below show.
constexpr NumberMode kPlain = {'.', '0', '0'};
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberText, FormatsWithTheNumberMode)
{
    // Decimal comma, point grouping and no sign character.
    const NumberMode german = {',', '.', '0'};
    // Blank grouping and a plus before positive values.
    const NumberMode spaced = {'.', ' ', '+'};
    // Grouping also runs to the right of the decimal character in threes, so 0.123456 with 5
    // decimals gives 0,123.46. Zero decimals keep the point, as in 1234567., and -1 drops it. In
    // the exponent formats the mantissa is normalised first: -0.00042 becomes -4,20 with exponent
    // -4.
    struct Case {
        double x;
        int ndig, format;
        NumberMode mode;
        const char *text;
    } cases[] = {
        {1234.5678, 2, kFormatFloat, kPlain, "1234.57"},
        {1234.5678, 2, kFormatFloat, german, "1.234,57"},
        {0.123456, 3, kFormatFloat, german, "0,123"},
        {0.123456, 5, kFormatFloat, german, "0,123.46"},
        {-123456.0, -1, kFormatFloat, german, "-123.456"}, // no separator after the sign
        {1234567.0, 0, kFormatFloat, spaced, "+1 234 567."},
        {-5.0, 1, kFormatFloat, spaced, "-5.0"},           // no sign character before a minus
        {1500.0, 1, kFormatExp, kPlain, "1.5$*10[3$"},
        {9.96, 1, kFormatExp, kPlain, "1.0$*10[1$"},
        {-0.00042, 2, kFormatExp, german, "-4,20$*10[-4$"},
        {0.0, 1, kFormatExp, kPlain, "0.0$*10[0$"},
        {1500.0, 1, kFormatFexp, kPlain, "1.5E3"},
        {1500.0, 3, kFormatXexp, german, "1,500${D}10[3$"},
        {3.0, -1, kFormatLog, kPlain, "10[3$"},
        {1e308, 0, kFormatFexp, kPlain, "1.E308"},
        {5e-324, 1, kFormatFexp, kPlain, "4.9E-324"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " ndig " << c.ndig << " format " << c.format);
        // The last two arguments are the raise and reset characters written into exponents.
        // PowerOfTenForms swaps them for ^ and %.
        EXPECT_EQ(format_number_text(c.x, c.ndig, c.format, c.mode, '[', '$'), c.text);
    }
}

// Values with more than 100 digits keep their leading digits: the number
// routines do not stop at the 100 digits of qqfcha.
TEST(NumberText, HugeValuesKeepTheirLeadingDigits)
{
    // The size counts sign, digits, point and decimals. For example, -2^400 with 3 decimals gives
    // 1 + 121 + 1 + 3 = 126, and 1.0 with 100 decimals is held to 99, giving 1 + 1 + 99 = 101.
    struct Case {
        double x;
        int ndig;
        const char *prefix;
        std::size_t size;
    } cases[] = {
        // Powers of two are exact: every digit of their expansion is known.
        {std::ldexp(1.0, 500), 0, "327339060789614187001318", 151 + 1}, // digits and the point
        {-std::ldexp(1.0, 400), 3, "-258224987808690858965591", 1 + 121 + 4},
        {1.0, 100, "1.0000000000", 1 + 1 + 99}, // 99 decimals at most
        {std::ldexp(1.0, 1020), -1, "112355820928894744233081", 308},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " ndig " << c.ndig);
        const std::string text = format_number_text(c.x, c.ndig, kFormatFloat, kPlain, '[', '$');
        EXPECT_EQ(text.substr(0, std::strlen(c.prefix)), c.prefix);
        EXPECT_EQ(text.size(), c.size);
        // flen reports the full length even beyond 80 characters.
        EXPECT_EQ(flen(c.x, c.ndig), static_cast<int>(c.size));
        char cut[96];
        // fcha stops at 80 characters and returns 80. Comparing with the char array also needs it
        // to end the text there, which is why the buffer is larger than 80.
        EXPECT_EQ(fcha(c.x, c.ndig, cut), 80);
        EXPECT_EQ(text.substr(0, 80), cut);
    }
    // Grouped by threes from the right, the leading digits included.
    const std::string grouped =
        format_number_text(std::ldexp(1.0, 500), -1, kFormatFloat, {'.', ' ', '0'}, '[', '$');
    // 151 digits form 50 groups of three plus one more, so the first group is the single digit 3.
    EXPECT_EQ(grouped.substr(0, 10), "3 273 390 "); // 151 digits
}

TEST(NumberText, NonFiniteValuesAreNamedInEveryFormat)
{
    for (int format = kFormatFloat; format <= kFormatXexp; ++format) {
        SCOPED_TRACE(format);
        // NaN gets no sign character, even in a mode with a plus.
        EXPECT_EQ(format_number_text(std::nan(""), 2, format, {',', '.', '+'}, '[', '$'), "NaN");
        EXPECT_EQ(format_number_text(kInf, 2, format, kPlain, '[', '$'), "Inf");
        EXPECT_EQ(format_number_text(-kInf, -1, format, kPlain, '[', '$'), "-Inf");
    }
    // format_power_of_ten names non-finite values the same way as format_number_text.
    EXPECT_EQ(format_power_of_ten(-kInf, 1, 1, '[', '$'), "-Inf");
}

TEST(NumberText, PowerOfTenForms)
{
    // The third argument picks the form: 1 writes *10 with raise and reset, 2 writes E, and 4
    // writes {D}10. For 99999 with one decimal, 9.9999 rounds to 10.0, so the exponent grows to 5.
    EXPECT_EQ(format_power_of_ten(99999.0, 1, 1, '^', '%'), "1.0*10^5%");
    EXPECT_EQ(format_power_of_ten(99999.0, -1, 2, '[', '$'), "1E5"); // 9.9999 rounds to 10
    // The mantissa keeps its 2 decimals, so 2.5 is written 2.50.
    EXPECT_EQ(format_power_of_ten(-2.5e-7, 2, 4, '[', '$'), "-2.50{D}10[-7$");
}

TEST(NumberText, GroupingHasNoLengthLimit)
{
    // Far more than the 40 characters a fixed grouping area would hold.
    const std::string text = gnustr(std::string(60, '1') + "." + std::string(60, '2'), {',', ' ', '0'});
    // 60 digits make 20 groups and 19 blanks on each side of the point: 60 + 19 + 1 + 60 + 19 =
    // 159 characters.
    EXPECT_EQ(text.size(), 60u + 19u + 1u + 60u + 19u);
    EXPECT_EQ(text.substr(0, 8), "111 111 ");
    EXPECT_EQ(text.substr(text.size() - 4), " 222");
}

TEST(NumberConversions, LengthsMatchTheTexts)
{
    char text[96];
    struct RealCase {
        double x;
        int ndig;
        const char *text;
    } reals[] = {{9.96, 1, "10.0"}, {-0.004, 2, "0.00"}, {-12.5, 0, "-13."},
                 {1234.5, -1, "1235"}, {std::nan(""), 3, "NaN"}, {-kInf, 1, "-Inf"}};
    for (const RealCase &c : reals) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fcha(c.x, c.ndig, text), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(flen(c.x, c.ndig), static_cast<int>(std::strlen(c.text)));
    }
    // 1e100 with 20 decimals needs 101 + 1 + 20 = 122 characters.
    EXPECT_EQ(fcha(1e100, 20, text), 80); // cut to the 80 characters of the buffer
    EXPECT_GT(flen(1e100, 20), 80);

    struct IntCase {
        int n;
        const char *text;
    } ints[] = {{-123, "-123"}, {0, "0"}, {123456789, "123456789"}, {INT_MIN, "-2147483648"}};
    for (const IntCase &c : ints) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(intcha(c.n, text), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(intlen(c.n), static_cast<int>(std::strlen(c.text)));
    }
}

class NumberSetters : public test::TempDirTest {};

TEST_F(NumberSetters, FormatModeAndDigits)
{
    test::MessageCapture messages;
    // The record is used directly, with level 1 and the text defaults filled, so the setters pass
    // their level check without an open plot. Setting labelDigits to 1 first lets each axis
    // changed by labdig be told apart from the others.
    GlobalRecord *ctx = test::record();
    ctx->kernel.level = 1;
    fill_text_plot_defaults(ctx, ctx->text);
    for (int axis = 0; axis < 3; ++axis) ctx->axes.labelDigits[axis] = 1;
    TextFields &t = ctx->text;

    // Names are matched whatever their case.
    numfmt("xexp");
    EXPECT_EQ(t.numberFormat, kFormatXexp);
    // An unknown format leaves the previous one in place.
    numfmt("HEX");
    EXPECT_EQ(t.numberFormat, kFormatXexp);
    numode("COMM", "BAD", "PLUS", "EQUA"); // only the unknown group keeps its value
    // Decimal, grouping, sign and the equal-digits flag, in that order; the grouping keeps its
    // '0'.
    EXPECT_EQ(std::string({t.numDecimalChar, t.numGroupChar, t.numSignChar, t.numEqualDigits}),
              ",0+1");
    EXPECT_NE(messages.take().find("Warning 2"), std::string::npos);

    digits(3, "BARS");
    digits(0, "pie");
    // Pie decimals are kept apart for the data values and for the percentages.
    digits(2, "Percent");
    digits(-2, "CONTOUR");
    EXPECT_EQ(t.barDigits, 3);
    EXPECT_EQ(t.pieDigitsData, 0);
    EXPECT_EQ(t.pieDigitsPercent, 2);
    EXPECT_EQ(t.contourLabelDigits, -2);
    // Only the axes named in the string change, here the first and the third.
    labdig(4, "XZ");
    EXPECT_EQ(ctx->axes.labelDigits[0], 4);
    EXPECT_EQ(ctx->axes.labelDigits[1], 1);
    EXPECT_EQ(ctx->axes.labelDigits[2], 4);
    // -2 switches the named axes to automatic decimals and leaves their stored label decimals
    // alone.
    digits(-2, "xy");
    EXPECT_EQ(ctx->axes.autoDigits[0], 1);
    EXPECT_EQ(ctx->axes.autoDigits[1], 1);
    EXPECT_EQ(ctx->axes.autoDigits[2], 0);
    EXPECT_EQ(ctx->axes.labelDigits[0], 4); // automatic decimals keep the stored ones
    EXPECT_EQ(messages.take(), "");
    // -3 is below the allowed range: it warns and changes nothing.
    digits(-3, "X");
    EXPECT_NE(messages.take().find("Warning 2"), std::string::npos);
    EXPECT_EQ(ctx->axes.labelDigits[0], 4);

    ctx->kernel.level = 0;
    numode("POIN", "NONE", "NONE", "NOEQ"); // a drawing-level routine: refused at level 0
    EXPECT_NE(messages.take().find("Warning 3"), std::string::npos);
    // The refused call leaves the comma set earlier.
    EXPECT_EQ(t.numDecimalChar, ',');
}

} // namespace
} // namespace kavrix
