// Axis label texts: every label type from a value and the axis settings,
// the digit estimate, and values far outside any sensible range, which must
// give a text without hanging.

#include <cmath>
#include <limits>
#include <string>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

// SetUp runs before each test: it takes the record, starts a plot and sets the base date, so every
// test begins from the same label settings.
class AxisLabelsTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ctx = test::record();
        test::start_plot(ctx, 201);
        // DATE labels count days from the base date set here; the day numbers used below are
        // counted from it.
        basdat(1, 1, 2000);
    }
    // Formats v as the label glabxy would give on the axis (1 is X, 2 is Y). k is the label index,
    // which for MYLA picks the user label, and scaling 1 marks v as an exponent of ten. The text
    // comes back in an 81-byte buffer, so no label can be longer than 80 characters.
    std::string label(double v, int k = 0, int scaling = 0, int axis = 1)
    {
        char out[81];
        glabxy(ctx, v, k, scaling, axis, out, sizeof out);
        return out;
    }
    GlobalRecord *ctx = nullptr;
};

TEST_F(AxisLabelsTest, LabelTypes)
{
    // 8826 = 24 years of 365 days, plus 6 leap days (2000 to 2020), plus the 31 days of January
    // and the 29 of February 2024.
    const int march_2024 = 8826; // 1 March 2024 counted from 1 January 2000
    // One row per label: the keyword for labels, the count for digits (-1 gives no decimals, so
    // 12.0 gives 12), the value, the scaling and axis handed to glabxy, and the exact text
    // expected.
    const struct {
        const char *type;
        int digits;
        double v;
        int scaling, axis;
        const char *text;
    } cases[] = {
        {"FLOA", -1, 12.0, 0, 1, "12"},
        {"FLOA", 2, 0.5, 0, 1, "0.50"},
        {"FLOA", -1, 2.0, 1, 1, "100"},
        {"EXP", 1, 99999, 0, 1, "1.0*10[5$"},
        {"EXP", 1, 2.0, 1, 1, "1.0*10[2$"},
        {"FEXP", 1, 1500, 0, 1, "1.5E3"},
        {"XEXP", 1, 1500, 0, 1, "1.5{D}10[3$"},
        {"LOG", -1, 2.0, 1, 1, "10[2$"},
        {"CLOG", 1, -1.0, 1, 1, "10[-1.0$"},
        {"ELOG", -1, 3.0, 1, 1, "3"},
        {"TIME", -1, -60, 0, 1, "2359"},
        {"TIME", -1, 9 * 3600 + 30 * 60, 0, 1, "0930"},
        {"HOUR", -1, 13.6 * 3600, 0, 1, "14"},
        {"SECO", -1, 3723, 0, 1, "010203"},
        {"MAP", -1, 200, 0, 1, "160[o$ W"},
        {"MAP", -1, 0, 0, 1, "0[o$"},
        {"MAP", -1, 100, 0, 2, "80[o$ N"},
        {"LMAP", -1, -30, 0, 2, "30[o$ s"},
        {"MAPN", -1, 45, 0, 1, "45 E"},
        {"DMAP", 1, -45, 0, 1, "-45.0[o$  "},
        {"DATE", -1, march_2024, 0, 1, "1-Mar-2024"},
    };
    // Both axes get the type and digit count, since some rows label Y (axis 2). With scaling 1 the
    // value is an exponent, so FLOA 2.0 gives 100 and LOG 2.0 gives 10[2$.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.v));
        labels(c.type, "XY");
        digits(c.digits, "XY");
        EXPECT_EQ(label(c.v, 0, c.scaling, c.axis), c.text);
    }
    // After timopt the same values come out with colons: -60 seconds still wraps to the last
    // minute of the previous day, and 3723 seconds is 1 h 2 min 3 s.
    timopt();
    labels("TIME", "X");
    EXPECT_EQ(label(-60), "23:59");
    labels("SECO", "X");
    EXPECT_EQ(label(3723), "01:02:03");
}

TEST_F(AxisLabelsTest, UserLabelsAndDates)
{
    // User labels are stored for ticks 1 to 5, but k counts from zero. So k = 4 returns the fifth
    // label, and k = 5 or 6 lie past the last one and return empty texts.
    labels("MYLA", "X");
    for (int i = 1; i <= 5; ++i) mylab(("L" + std::to_string(i)).c_str(), i, "X");
    EXPECT_EQ(label(0, 4), "L5");
    EXPECT_EQ(label(0, 5), "");
    EXPECT_EQ(label(0, 6), "");

    // The labmod changes accumulate: each row's expected text follows from every row before it, so
    // reordering the rows changes the texts.
    labels("DATE", "X");
    const struct {
        const char *key, *value, *text;
    } cases[] = {
        {"LAN", "GERM", "1-M!ar-2024"},
        {"MON", "FULL", "1-M!arz-2024"},
        {"DAY", "NAME", "Fr-M!arz-2024"},
        {"LAN", "SPAN", "Vie-Marzo-2024"},
        {"DAY", "FULL", "Viernes-Marzo-2024"},
        {"CAS", "UPPE", "VIERNES-MARZO-2024"},
        {"MON", "TINY", "VIERNES-M-2024"},
        {"FOR", "YMD", "2024-M-VIERNES"},
        {"SEP", "/", "2024/M/VIERNES"},
        {"YEA", "SHOR", "24/M/VIERNES"},
        {"DAY", "LONG", "24/M/01"},
        {"YEA", "NONE", "M/01"},
        {"MON", "NONE", "01"},
        {"DAY", "NONE", ""},
    };
    // Every row labels the same day on X. The last rows remove year, month and day in turn, until
    // nothing is left.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        labmod(c.key, c.value, "X");
        EXPECT_EQ(label(8826), c.text);
    }
}

// jqqdig gives the decimals needed to show x, or -1 when none are needed: 0.25 needs 2 and 1.5e-3
// needs 4, while 200 and 0 need none.
TEST_F(AxisLabelsTest, DigitEstimate)
{
    const struct {
        double x;
        int digits;
    } cases[] = {{0.25, 2}, {0.5, 1}, {200, -1}, {0, -1}, {1.5e-3, 4}, {0.1, 1}, {12.5, 1}};
    for (const auto &c : cases) EXPECT_EQ(jqqdig(c.x), c.digits) << c.x;
}

// Values no axis would show still give a label at once: time labels reduce
// to one day, dates beyond the calendar and times of NaN or infinite values
// give an empty label.
TEST_F(AxisLabelsTest, ExtremeValuesDoNotHang)
{
    // Huge magnitudes, both infinities, NaN, and two large finite values of either sign.
    const double values[] = {1e300,
                             -1e300,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -1e15,
                             4e9};
    const char *types[] = {"TIME", "HOUR", "SECO", "DATE", "MAP", "EXP", "FLOA", "LOG"};
    // Every type meets every value; only the length is checked, since giving a text at all is what
    // matters here.
    for (const char *type : types) {
        labels(type, "X");
        for (double v : values) {
            const std::string text = label(v, 0, 0);
            EXPECT_LT(text.size(), 81u);
        }
    }
    labels("DATE", "X");
    EXPECT_EQ(label(1e300), "");
    labels("TIME", "X");
    // 86400 * 1e6 - 60 is one minute before the end of the millionth day. Reduced to one day it
    // reads 2359, without a colon because timopt is not called in this test.
    EXPECT_EQ(label(86400.0 * 1e6 - 60), "2359");
    // No time of day for values that are no numbers.
    for (const char *type : {"TIME", "HOUR", "SECO"}) {
        labels(type, "X");
        EXPECT_EQ(label(std::numeric_limits<double>::quiet_NaN()), "") << type;
        EXPECT_EQ(label(-std::numeric_limits<double>::infinity()), "") << type;
    }
}

} // namespace
} // namespace kavrix
