// The base date, day counts and weekdays against known calendar dates, and
// the public UTF-8 conversions.

#include <chrono>
#include <cstring>
#include <random>
#include <string>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

class Calendar : public test::TempDirTest {};

// WithoutBaseDate expects no base date even though this test sets one, so the state basdat stores
// must not carry over from one test of the fixture to the next.
TEST_F(Calendar, DayCountsFromTheBaseDate)
{
    test::MessageCapture messages;
    // With 1.1.2000 as base, incdat counts days forward from it and negative before it, e.g.
    // 1.3.2000 is 31 January days plus 29 February days, 60.
    basdat(1, 1, 2000);
    // Day counts checked against the proleptic Gregorian calendar.
    struct Case {
        // 1.1.1900 is -36524 because 1900 to 2000 holds only 24 leap days, and 4.10.1582 and
        // 15.10.1582 lie eleven days apart, so no reform gap is skipped.
        int day, month, year, days;
    } cases[] = {
        {1, 3, 2000, 60},          {31, 12, 1999, -1},       {1, 1, 2000, 0},
        {29, 2, 2000, 59},         {1, 1, 1900, -36524},     {15, 10, 1582, -152384},
        {4, 10, 1582, -152395},    {1, 1, 1000, -365242},    {31, 12, 9999, 2921939},
        {14, 12, 2025, 9479},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
        EXPECT_EQ(incdat(c.day, c.month, c.year), c.days);
    }
    // No date in the table is refused, so the capture must still be empty.
    EXPECT_EQ(messages.take(), "");

    // baseDayOfYear counts from 1 on 1 January: 15 March is 31 + 28 + 15 = 74 in 2001 and 31 + 29
    // + 15 = 75 in the leap year 2000.
    basdat(15, 3, 2001);
    EXPECT_EQ(test::record()->text.baseDayOfYear, 74);
    basdat(15, 3, 2000);
    EXPECT_EQ(test::record()->text.baseDayOfYear, 75);
    basdat(29, 2, 1900); // no leap year: refused, the base date stays
    EXPECT_NE(messages.take().find("Warning 2"), std::string::npos);
    // The year staying 2000 shows the refused call kept the base 15.3.2000 set just before.
    EXPECT_EQ(test::record()->text.baseYear, 2000);
    // An invalid date yields 0, the same value as the base date itself, so only the warning tells
    // the two apart.
    EXPECT_EQ(incdat(32, 1, 2000), 0);
    EXPECT_NE(messages.take().find("Warning 2"), std::string::npos);

    // Far years do not loop and do not overflow the result.
    EXPECT_EQ(incdat(1, 1, 2000000000), 0);
    // The far year is refused as an invalid date rather than counted.
    EXPECT_NE(messages.take().find("Warning 2"), std::string::npos);
}

TEST_F(Calendar, WithoutBaseDate)
{
    test::MessageCapture messages;
    // Without a base date incdat also returns 0; only the message differs from the invalid-date
    // case.
    EXPECT_EQ(incdat(1, 1, 2000), 0);
    EXPECT_NE(messages.take().find("Warning 105: No base date is defined with basdat"),
              std::string::npos);
}

TEST_F(Calendar, Weekdays)
{
    test::MessageCapture messages;
    // The weekdays do not depend on the base date; it is set so the base fields can be checked
    // unchanged after the nwkday calls and the refused date.
    basdat(3, 4, 2005);
    struct Case {
        int day, month, year, weekday;
    } cases[] = {
        {5, 7, 1999, 1},   {4, 7, 1999, 7},   {28, 6, 1999, 1},   {1, 1, 2000, 6},
        {1, 1, 1000, 3},   {4, 10, 1582, 1},  {15, 10, 1582, 5},  {29, 2, 2000, 2},
        {14, 12, 2025, 7}, {1, 1, 2400, 6},   {1, 1, 2000000000, 6},
    };
    // Unlike incdat, nwkday accepts year 2000000000; 400 Gregorian years are a whole number of
    // weeks, so 1.1.2400 shares weekday 6 with 1.1.2000.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
        EXPECT_EQ(nwkday(c.day, c.month, c.year), c.weekday);
    }
    // 2100 is not a leap year, so 29.2.2100 does not exist and gives 0 with Warning 2.
    EXPECT_EQ(nwkday(29, 2, 2100), 0);
    EXPECT_NE(messages.take().find("Warning 2"), std::string::npos);
    const TextFields &t = test::record()->text;
    EXPECT_EQ(t.baseDay, 3);
    EXPECT_EQ(t.baseMonth, 4);
    EXPECT_EQ(t.baseYear, 2005);
}

// Seeded random dates against the proleptic Gregorian calendar of
// std::chrono, with random base dates: day counts, weekdays and days of the
// year.
TEST_F(Calendar, RandomDatesAgainstTheStandardCalendar)
{
    using namespace std::chrono;
    test::MessageCapture messages;
    // A fixed seed draws the same 2000 pairs on every run, and the trace prints it so a failure
    // can be replayed.
    const unsigned seed = 1582;
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto random_date = [&random] {
        // Years 1000 to 9999, the same range as the table of the first test.
        const int y = 1000 + static_cast<int>(random() % 9000);
        const int m = 1 + static_cast<int>(random() % 12);
        // The month's last day from std::chrono keeps d valid in leap and common Februaries.
        const unsigned last = static_cast<unsigned>(
            year_month_day_last(year(y), month_day_last(month(static_cast<unsigned>(m)))).day());
        const int d = 1 + static_cast<int>(random() % last);
        return year_month_day(year(y), month(static_cast<unsigned>(m)),
                              day(static_cast<unsigned>(d)));
    };
    auto parts = [](const year_month_day &date, int &d, int &m, int &y) {
        d = static_cast<int>(static_cast<unsigned>(date.day()));
        m = static_cast<int>(static_cast<unsigned>(date.month()));
        y = static_cast<int>(date.year());
    };
    for (int round = 0; round < 2000; ++round) {
        const year_month_day base = random_date(), date = random_date();
        int bd, bm, by, d, m, y;
        parts(base, bd, bm, by);
        parts(date, d, m, y);
        SCOPED_TRACE(testing::Message()
                     << d << "." << m << "." << y << " from " << bd << "." << bm << "." << by);
        basdat(bd, bm, by);
        // The sys_days difference is the signed day count from base to date that incdat must
        // return.
        const int days = (sys_days(date) - sys_days(base)).count();
        ASSERT_EQ(incdat(d, m, y), days);
        // iso_encoding numbers Monday 1 to Sunday 7, the numbering nwkday uses.
        ASSERT_EQ(nwkday(d, m, y), static_cast<int>(weekday(sys_days(date)).iso_encoding()));
        // Days since 1 January of the base year plus one, e.g. a base of 1 February gives 32.
        const int day_of_year = (sys_days(base) - sys_days(base.year() / January / 1)).count() + 1;
        ASSERT_EQ(test::record()->text.baseDayOfYear, day_of_year);
    }
    EXPECT_EQ(messages.take(), "");
}

TEST(CalendarMonths, LengthsAndLeapYears)
{
    // Gregorian rules: 2000 is divisible by 400 and so a leap year, 1900 is a century year and is
    // not.
    EXPECT_EQ(jqqyea(2000), 1);
    EXPECT_EQ(jqqyea(1900), 0);
    EXPECT_EQ(jqqyea(2024), 1);
    EXPECT_EQ(jqqmon(2, 2024), 29);
    EXPECT_EQ(jqqmon(2, 2100), 28);
    EXPECT_EQ(jqqmon(9, 2100), 30);
    // Month 13 does not exist and gives length 0.
    EXPECT_EQ(jqqmon(13, 2100), 0);
}

TEST_F(Calendar, PublicUtf8Conversions)
{
    test::MessageCapture messages;
    int codes[8];
    // Trailing blanks are not counted: "abc" plus two blanks gives 3 codes.
    EXPECT_EQ(utfint("abc  ", codes, 8), 3);
    EXPECT_EQ(utfint("\x80", codes, 8), -1);
    EXPECT_NE(messages.take().find("Syntax error in UTF string in utfint"), std::string::npos);
    // Two two-byte characters need two slots; with room for one the result is -2.
    EXPECT_EQ(utfint("\xC3\xA4\xC3\xB6", codes, 1), -2);
    EXPECT_NE(messages.take().find("Not enough space in array"), std::string::npos);

    const int euro = 0x20AC;
    char text[8];
    EXPECT_EQ(intutf(&euro, 1, text, 4), 3);
    EXPECT_STREQ(text, "\xE2\x82\xAC");
    // Three bytes hold the euro sign but leave no room for the terminating NUL, so the call fails
    // with -1.
    EXPECT_EQ(intutf(&euro, 1, text, 3), -1);
    EXPECT_NE(messages.take().find("Not enough space in string in intutf"), std::string::npos);
    // Null pointers on either side give -1; the Warning 2 is looked for in the messages of both
    // calls together.
    EXPECT_EQ(intutf(&euro, 1, nullptr, 3), -1);
    EXPECT_EQ(utfint(nullptr, codes, 8), -1);
    EXPECT_NE(messages.take().find("Warning 2"), std::string::npos);
}

} // namespace
} // namespace kavrix
