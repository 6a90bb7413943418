// String, number, arithmetic, bit and sort utilities.

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <random>
#include <utility>
#include <vector>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

TEST(StringUtilities, BoundedCopyAndAppend)
{
    char text[16];
    // qqscpy copies at most n characters, always terminates, and returns the count copied:
    // "LANDSCAPE" with 4 gives "LAND", and a limit of 0 leaves an empty string.
    EXPECT_EQ(qqscpy(text, "LANDSCAPE", 4), 4);
    EXPECT_STREQ(text, "LAND");
    EXPECT_EQ(qqscpy(text, "X", 0), 0);
    EXPECT_STREQ(text, "");
    qqscpy(text, "XY", 15);
    // For qqscat the limit bounds the whole result, not the appended part: "XY" plus "ABC" with 4
    // gives "XYAB". A second append to a full string adds nothing and still returns 4.
    EXPECT_EQ(qqscat(text, "ABC", 4), 4);
    EXPECT_STREQ(text, "XYAB");
    EXPECT_EQ(qqscat(text, "more", 4), 4);
    EXPECT_STREQ(text, "XYAB");
}

TEST(StringUtilities, IntegerFormatting)
{
    struct Case {
        int i, nmax, width, zero;
        const char *text;
    } cases[] = {
        {-42, 11, 6, 0, "   -42"}, {7, 3, 2, 1, "07"},    {123456, 4, 0, 0, "123"},
        {0, 10, 0, 0, "0"},        {2026, 8, 4, 1, "2026"}, {5, 8, 4, 1, "0005"},
        {INT_MIN, 16, 0, 0, "-2147483648"}, {INT_MAX, 16, 0, 0, "2147483647"},
    };
    // qqicha right-justifies in width, padding with zeros when zero is 1. nmax counts the
    // terminator, so 123456 with nmax 4 keeps "123". INT_MIN comes out whole, and the return value
    // is the text's length.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.i);
        char buf[32];
        const int length = qqicha(c.i, buf, c.nmax, c.width, c.zero);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.text)));
    }
}

TEST(StringUtilities, RealFormatting)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        int ndec, width;
        const char *text;
    } cases[] = {
        {3.14159, 2, 0, "3.14"},   {0.05, 3, 0, "0.050"},    {-2.5, 0, 0, "-3."},
        {1234.5, -1, 0, "1235"},    {1234.5, 0, 0, "1235."},  {0.005, 2, 0, "0.01"},
        {-0.004, 2, 0, "0.00"},     {-0.004, 2, 6, " -0.00"}, {12.5, 1, 7, "   12.5"},
        {0.0, 0, 0, "0."},          {-1e-9, 3, 0, "0.000"},   {1e15, 0, 0, "1000000000000000."},
        {std::nan(""), 2, 0, "NaN"}, {inf, 2, 0, "Inf"},      {-inf, 1, 6, "  -Inf"},
        {1e300, 50, 0, "Inf"},
    };
    // ndec -1 drops the point (1234.5 gives "1235") while 0 keeps it ("1235."). Halves round away
    // from zero: -2.5 gives "-3.". -0.004 loses its sign at width 0 but shows " -0.00" at width 6.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " ndec " << c.ndec << " width " << c.width);
        char buf[128];
        qqfcha(c.x, c.ndec, buf, sizeof buf, c.width);
        EXPECT_STREQ(buf, c.text);
    }
    char small[5];
    // With only five bytes the text is cut to four characters, "123.", and the return value counts
    // what was written.
    EXPECT_EQ(qqfcha(123.456, 2, small, sizeof small, 0), 4);
    EXPECT_STREQ(small, "123.");
}

TEST(StringUtilities, AppendNumbers)
{
    char text[32] = "";
    // A blank goes before each appended number only when the text is not empty. qqfcat rounds 2.25
    // to one decimal as 2.3.
    qqicat(text, 17, 31);
    EXPECT_STREQ(text, "17");
    qqicat(text, -3, 31);
    EXPECT_STREQ(text, "17 -3");
    qqfcat(text, 2.25, 1, 31);
    EXPECT_STREQ(text, "17 -3 2.3");
}

TEST(StringUtilities, IntegersFromWordLists)
{
    // Words are separated by blanks and other characters inside a word are dropped, so "+3x4"
    // gives 34. Asking for a word that is not there gives 0, and too many digits give INT_MAX.
    EXPECT_EQ(qqgint("12 -7 +3x4", 1), 12);
    EXPECT_EQ(qqgint("12 -7 +3x4", 2), -7);
    EXPECT_EQ(qqgint("12 -7 +3x4", 3), 34);
    EXPECT_EQ(qqgint("12\t-7", 4), 0);
    EXPECT_EQ(qqgint("99999999999999999999", 1), INT_MAX);
}

TEST(StringUtilities, LeadingNumbers)
{
    const struct {
        const char *text;
        double value;
    } cases[] = {{" 12.5", 12.5}, {"\t+3e2 4", 300}, {"-0.25x", -0.25}, {"1,5", 1},
                 {"", 0},         {"abc", 0},         {".5", 0.5},       {nullptr, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text == nullptr ? "null" : c.text);
        // Reading stops at the first character that cannot continue the number, so "1,5" gives 1.
        // Empty, non-numeric and null text all give 0.
        EXPECT_EQ(leading_number(c.text), c.value);
    }
}

// A host program may switch its thread to a locale that writes a decimal
// comma; numbers in files are still read with a point.
class DecimalCommaLocaleTest : public test::TempDirTest {};

TEST_F(DecimalCommaLocaleTest, LeadingNumbersKeepTheDecimalPoint)
{
    // localedef builds the comma locale into the temporary directory. LOCPATH points there only
    // while newlocale loads it, then gets its old value back, or is removed if it had none.
    ASSERT_EQ(std::system(("localedef -i de_DE -f UTF-8 '" + (dir() / "de_DE.UTF-8").string() +
                           "' 2>/dev/null")
                              .c_str()),
              0)
        << "localedef needs the locales package";
    const char *previous = std::getenv("LOCPATH");
    const std::string saved = previous == nullptr ? "" : previous;
    setenv("LOCPATH", dir().c_str(), 1);
    const locale_t comma = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    previous == nullptr ? unsetenv("LOCPATH") : setenv("LOCPATH", saved.c_str(), 1);
    ASSERT_NE(comma, static_cast<locale_t>(0));
    // uselocale changes only this thread and is undone before any expectation runs, so a failure
    // cannot leave the comma locale in force.
    const locale_t before = uselocale(comma);
    const double library = leading_number("1.5");
    const double host = std::strtod("1.5", nullptr);
    uselocale(before);
    freelocale(comma);
    EXPECT_EQ(host, 1.0); // the locale is in force: strtod stops at the point
    EXPECT_EQ(library, 1.5);
}

TEST(StringUtilities, SearchTrimAndUpperCase)
{
    // jindex gives a position counted from 1, 0 when the text is absent and 1 for an empty
    // pattern. trmlen ignores trailing blanks.
    EXPECT_EQ(jindex("KAVRIX", "RIX"), 4);
    EXPECT_EQ(jindex("KAVRIX", "XYZ"), 0);
    EXPECT_EQ(jindex("KAVRIX", ""), 1);
    EXPECT_EQ(trmlen("ab  "), 2);
    EXPECT_EQ(trmlen("    "), 0);
    char text[] = "mixed Case 1";
    upstr(text);
    EXPECT_STREQ(text, "MIXED CASE 1");
}

TEST(Arithmetic, RoundingAndUnits)
{
    // Halves round away from zero, NaN gives 0 and overflowing values saturate at INT_MAX.
    EXPECT_EQ(nintqq(2.5), 3);
    EXPECT_EQ(nintqq(-2.5), -3);
    EXPECT_EQ(nintqq(std::nan("")), 0);
    EXPECT_EQ(nintqq(1e300), INT_MAX);
    EXPECT_EQ(trunc_to_int(-2.5), -2);
    EXPECT_EQ(trunc_to_int(2.5), 3);
    GlobalRecord *ctx = test::record();
    ctx->kernel.unitFactor = 2.5399999618530273;
    // 300 divided by the unit factor is about 118.11, which gives 118. The record is shared, so
    // the factor is restored afterwards.
    EXPECT_EQ(jqquni(ctx, 300), 118);
    ctx->kernel.unitFactor = 1.0;
}

TEST(Arithmetic, AngleReductionStaysBounded)
{
    const double two_pi = 2.0 * kSinglePi;
    // The result stays between 0 and 2 kSinglePi even for 1e300; NaN and infinity pass through
    // unchanged.
    EXPECT_NEAR(qqang2(-0.5), two_pi - 0.5, 1e-12);
    EXPECT_NEAR(qqang2(two_pi + 0.5), 0.5, 1e-12);
    EXPECT_EQ(qqang2(0.0), 0.0);
    const double far = qqang2(1e300);
    EXPECT_GE(far, -1e-5);
    EXPECT_LE(far, two_pi + 1e-5);
    EXPECT_TRUE(std::isnan(qqang2(std::nan(""))));
    EXPECT_TRUE(std::isinf(qqang2(HUGE_VAL)));
    EXPECT_EQ(qqang1(180.0), 180.0 * 0.01745329277777778);
}

TEST(Arithmetic, MinimaMaximaAndRotation)
{
    const int ints[] = {4, -2, 9};
    const double reals[] = {1.5, -7.25, 3.0};
    EXPECT_EQ(jqqmax(ints, 3), 9);
    EXPECT_EQ(jqqmin(ints, 3), -2);
    // With a count of 0 the first element is returned.
    EXPECT_EQ(jqqmax(ints, 0), 4);
    EXPECT_EQ(qqmaxf(reals, 3), 3.0);
    EXPECT_EQ(qqminf(reals, 3), -7.25);
    EXPECT_EQ(amin1(1.0, 1.0), 1.0);
    double x[] = {1.0}, y[] = {0.0};
    // The point (1, 0) must come out as (0, 1).
    trfro2(x, y, 1, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(x[0], 0.0);
    EXPECT_DOUBLE_EQ(y[0], 1.0);
}

TEST(Arithmetic, BottomOriginFlipsY)
{
    GlobalRecord *ctx = test::record();
    ctx->kernel.pageHeight = 2099;
    EXPECT_EQ(jqqyvl(ctx, 100), 100);
    ctx->kernel.pageOriginBottom = 1;
    // With the origin at the bottom y becomes pageHeight minus y: 2099 - 100 = 1999.
    // internalCoordinates turns the flip off, and both fields are reset because the record is
    // shared.
    EXPECT_EQ(jqqyvl(ctx, 100), 1999);
    EXPECT_EQ(jqqyvl(ctx, INT_MIN), INT_MAX) << "saturates instead of overflowing";
    EXPECT_EQ(jqqyvl(ctx, INT_MAX), 2099 - INT_MAX);
    ctx->kernel.internalCoordinates = 1;
    EXPECT_EQ(jqqyvl(ctx, 100), 100);
    ctx->kernel.internalCoordinates = 0;
    ctx->kernel.pageOriginBottom = 0;
}

TEST(BitUtilities, FieldsAndSwaps)
{
    EXPECT_EQ(bitsi2(4, 0x00F0, 8, 0, 0), static_cast<short>(0xF000));
    EXPECT_EQ(bitsi2(16, -1, 0, 0, 0), -1);
    EXPECT_EQ(bitsi2(4, 0x00F0, 8, 0x000F, 12), 0x000F | 0x000F);
    // Shift positions outside the 16 bits leave the target value as it was.
    EXPECT_EQ(bitsi2(4, 0x00F0, 40, 0x0001, -3), 0x0001) << "out-of-range shifts";
    EXPECT_EQ(bitsi4(8, 0x12345678, 8, 0, 24), 0x34);
    // Extracting all 32 bits of -1 with a shift of 1 gives 0x7FFFFFFF, so the shift is unsigned.
    EXPECT_EQ(bitsi4(32, -1, 0, 0, 1), 0x7FFFFFFF) << "shifts right without sign";
    short shorts[] = {0x0102, static_cast<short>(0xFF00)};
    swapi2(shorts, 2);
    EXPECT_EQ(shorts[0], 0x0201);
    EXPECT_EQ(shorts[1], 0x00FF);
    int ints[] = {1, 0x11223344};
    swapi4(ints, 2);
    // Byte reversal turns 1 into 0x01000000.
    EXPECT_EQ(ints[0], 16777216);
    EXPECT_EQ(ints[1], 0x44332211);
}

class SortTest : public test::TempDirTest {};

TEST_F(SortTest, SortsPairsAscendingAndDescending)
{
    double x[] = {3, 1, 2, 5, 4, 1};
    double y[] = {30, 10, 20, 50, 40, 11};
    // The order string is accepted as "a", "A", "D" and "Down". y is reordered together with x.
    sortr2(x, y, 6, "a");
    EXPECT_EQ(std::vector<double>(x, x + 6), (std::vector<double>{1, 1, 2, 3, 4, 5}));
    // The two 1s carry y values 10 and 11 in either order, hence a tolerance of 1.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(y[i], x[i] * 10, 1.0);
    sortr2(x, y, 6, "Down");
    EXPECT_EQ(std::vector<double>(x, x + 6), (std::vector<double>{5, 4, 3, 2, 1, 1}));
}

// Equal values are exchanged too: the sort is not stable, and y follows.
TEST_F(SortTest, EqualValuesAreExchanged)
{
    struct Case {
        std::vector<double> x, y;
        const char *order;
        std::vector<double> sortedX, sortedY;
    } cases[] = {
        {{1, 1}, {10, 20}, "A", {1, 1}, {20, 10}},
        {{2, 1, 1}, {1, 2, 3}, "A", {1, 1, 2}, {3, 2, 1}},
        {{1, 1}, {10, 20}, "D", {1, 1}, {20, 10}},
        {{1, 2, 2}, {1, 2, 3}, "D", {2, 2, 1}, {3, 2, 1}},
        {{0.0, -0.0}, {1, 2}, "A", {-0.0, 0.0}, {2, 1}},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x.size() << " values " << c.order);
        sortr2(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), c.order);
        EXPECT_EQ(c.y, c.sortedY);
        for (std::size_t i = 0; i < c.x.size(); ++i)
            EXPECT_EQ(std::signbit(c.x[i]), std::signbit(c.sortedX[i])) << i;
        EXPECT_EQ(c.x, c.sortedX);
    }
}

// The sort as stated, step by step: within each gap an element moves down
// until the element below it is smaller (ascending) or greater (descending);
// NaN compares false and so moves, and is passed, like an equal value.
void sort_step_by_step(std::vector<double> &x, std::vector<double> &y, bool ascending)
{
    const int n = static_cast<int>(x.size());
    // This is a shell sort with halving gaps that stops only on strict order, so equal values and
    // NaN are always swapped down.
    for (int gap = n / 2; gap > 0; gap /= 2)
        for (int i = gap; i < n; ++i)
            for (int j = i - gap; j >= 0; j -= gap) {
                if (ascending ? x[j + gap] > x[j] : x[j] > x[j + gap]) break;
                std::swap(x[j], x[j + gap]);
                std::swap(y[j], y[j + gap]);
            }
}

// Arrays of few distinct values, signed zeros and NaN in runs or scattered,
// of every size up to 300, come out of sortr2 exactly as from the steps.
TEST_F(SortTest, GivesTheArrangementOfTheStepsOnAnyData)
{
    // The fixed seed makes each failure repeatable. Every tenth trial allows up to 299 elements,
    // the rest up to 39. About one value in nine is a signed zero, and nan_share from 2 to 12 sets
    // how dense the NaNs are.
    std::mt19937 rng(20261216);
    for (int trial = 0; trial < 3000; ++trial) {
        const int n =
            trial % 10 == 0 ? static_cast<int>(rng() % 300) : static_cast<int>(rng() % 40);
        const unsigned kinds = 1 + rng() % 6, nan_share = 2 + trial % 11;
        std::vector<double> x(static_cast<std::size_t>(n)), y(x.size());
        for (int i = 0; i < n; ++i) {
            double v = static_cast<double>(rng() % kinds);
            if (rng() % 9 == 0) v = rng() % 2 != 0 ? 0.0 : -0.0;
            if (rng() % nan_share == 0) v = NAN;
            x[static_cast<std::size_t>(i)] = v;
            // y holds each element's starting index, so any difference in the moves shows up as a
            // different y.
            y[static_cast<std::size_t>(i)] = i;
        }
        const bool ascending = trial % 2 == 0;
        std::vector<double> steps_x = x, steps_y = y;
        sort_step_by_step(steps_x, steps_y, ascending);
        sortr2(x.data(), y.data(), n, ascending ? "A" : "D");
        ASSERT_EQ(y, steps_y) << "trial " << trial;
        for (int i = 0; i < n; ++i) {
            const double a = x[static_cast<std::size_t>(i)],
                         b = steps_x[static_cast<std::size_t>(i)];
            // NaN never equals itself, so it is matched by isnan; other values must be equal and
            // share a sign bit, which tells the two zeros apart.
            ASSERT_TRUE(std::isnan(a) ? std::isnan(b)
                                      : a == b && std::signbit(a) == std::signbit(b))
                << "trial " << trial << " element " << i;
        }
    }
}

TEST_F(SortTest, UnknownOrderWarnsEvenWithMessagesOff)
{
    double x[] = {2, 1}, y[] = {0, 0};
    test::MessageCapture out;
    test::record()->kernel.messageUnit = 0;
    sortr2(x, y, 2, "x");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in sortr2!   (x)\n");
    // With an unknown order x is left unsorted.
    EXPECT_EQ(x[0], 2);
}

} // namespace
} // namespace kavrix
