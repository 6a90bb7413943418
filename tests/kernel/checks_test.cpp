// Keyword, range, date and monotonic checks.

#include <cmath>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;

class ChecksTest : public test::TempDirTest {};

// Every check below reports a refusal through the warning text that MessageCapture collects, so
// each case compares a return value and the text together.
TEST_F(ChecksTest, KeywordLookUp)
{
    // jqqind compares the word case-insensitively against the first n '+'-separated entries and
    // returns the 1-based position, or 0. An entry matches when the word starts with it:
    // "PORTRAIT" gives 2 and "landscape" gives 1. Blanks that pad an entry are ignored. With n =
    // 1, PORT is never reached. An empty or null word is refused with empty parentheses.
    struct Case {
        const char *list;
        int n;
        const char *word;
        int position;
        const char *warning;
    } cases[] = {
        {"LAND+PORT", 2, "port", 2, ""},
        {"LAND+PORT", 2, "PORTRAIT", 2, ""},
        {"LAND+PORT", 2, "landscape", 1, ""},
        {"OFF +ON  ", 2, "on", 2, ""},
        {"OFF +ON", 2, "ON", 2, ""},
        {"WARN+CHEC+PROT+ALL ", 4, "all", 4, ""},
        {"LAND+PORT", 2, "", 0, " <<<< Warning 2: Incorrect parameter in test!   ()\n"},
        {"LAND+PORT", 2, "LANE", 0, " <<<< Warning 2: Incorrect parameter in test!   (LANE)\n"},
        {"LAND+PORT", 1, "PORT", 0, " <<<< Warning 2: Incorrect parameter in test!   (PORT)\n"},
        {"LAND+PORT", 2, nullptr, 0, " <<<< Warning 2: Incorrect parameter in test!   ()\n"},
    };
    GlobalRecord *ctx = test::record();
    MessageCapture out;
    for (const Case &c : cases) {
        // A null word cannot be streamed, so the trace prints a marker in its place.
        SCOPED_TRACE(c.word != nullptr ? c.word : "(null)");
        EXPECT_EQ(jqqind(ctx, c.list, c.n, c.word), c.position);
        EXPECT_EQ(out.take(), c.warning);
    }
}

TEST_F(ChecksTest, IntegerRange)
{
    GlobalRecord *ctx = test::record();
    MessageCapture out;
    // Status 1 means out of range. A maximum of 0 leaves the upper end open, so 5 passes with
    // minimum 1; the bounds themselves pass, as 10 does with maximum 10.
    EXPECT_EQ(jqqval(ctx, 0, 1, 0), 1);
    EXPECT_EQ(jqqval(ctx, 5, 1, 0), 0);
    EXPECT_EQ(jqqval(ctx, 10, 1, 10), 0);
    // Discards the warning of the first call so that the next check sees only its own.
    out.take();
    EXPECT_EQ(jqqval(ctx, 11, 1, 10), 1);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in test!   ( 11)\n");
}

TEST_F(ChecksTest, Dates)
{
    // The reported field is the one refused. It is the day for 29.2.1900 (1900 is no leap year),
    // and also the day for 30.2.999, so the day is checked before the year 999, which alone
    // reports 999.
    struct Case {
        int day, month, year;
        int result;
        int reported;
    } cases[] = {
        {29, 2, 1900, 1, 29}, {29, 2, 2000, 0, 0},  {31, 4, 2020, 0, 0},
        {1, 1, 999, 1, 999},  {30, 2, 999, 1, 30},  {0, 5, 2020, 1, 0},
        {12, 13, 2020, 1, 13}, {29, 2, 2024, 0, 0}, {28, 2, 2023, 0, 0},
    };
    GlobalRecord *ctx = test::record();
    MessageCapture out;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
        EXPECT_EQ(jqqdat(ctx, c.day, c.month, c.year), c.result);
        const std::string text = out.take();
        if (c.result == 0) EXPECT_EQ(text, "");
        else EXPECT_EQ(text, " <<<< Warning 2: Incorrect parameter in test!   ( " +
                                 std::to_string(c.reported) + ")\n");
    }
}

// jqqcmo accepts arrays that rise or fall throughout, and a single value. A turn or two equal
// neighbours gives 1 and warning 124.
TEST_F(ChecksTest, MonotonicArrays)
{
    GlobalRecord *ctx = test::record();
    MessageCapture out;
    const double up[] = {1, 2, 3}, down[] = {3, 2, 1}, flat[] = {1, 2, 1}, equal[] = {1, 1};
    EXPECT_EQ(jqqcmo(ctx, up, 3), 0);
    EXPECT_EQ(jqqcmo(ctx, down, 3), 0);
    EXPECT_EQ(jqqcmo(ctx, up, 1), 0);
    EXPECT_EQ(out.take(), "");
    EXPECT_EQ(jqqcmo(ctx, flat, 3), 1);
    EXPECT_EQ(out.take(), " <<<< Warning 124: Arrays must be monoton in test!\n");
    EXPECT_EQ(jqqcmo(ctx, equal, 2), 1);
}

TEST_F(ChecksTest, NonFiniteValuesAreRefused)
{
    GlobalRecord *ctx = test::record();
    MessageCapture out;
    // NaN and -Inf each return 1 and are named in the warning, in the order refused.
    EXPECT_EQ(check_finite(ctx, 1.5), 0);
    EXPECT_EQ(check_finite(ctx, std::nan("")), 1);
    EXPECT_EQ(check_finite(ctx, -HUGE_VAL), 1);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in test!   (NaN)\n"
                          " <<<< Warning 2: Incorrect parameter in test!   (-Inf)\n");
}

} // namespace
} // namespace kavrix
