// The base date, day counts and weekdays against known calendar dates, and
// the public UTF-8 conversions.

#include <cstring>
#include <string>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

class Calendar : public test::TempDirTest {};

TEST_F(Calendar, DayCountsFromTheBaseDate)
{
    test::MessageCapture messages;
    basdat(1, 1, 2000);
    // Day counts checked against the proleptic Gregorian calendar.
    struct Case {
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
    EXPECT_EQ(messages.take(), "");

    basdat(15, 3, 2001);
    EXPECT_EQ(test::record()->text.baseDayOfYear, 74);
    basdat(15, 3, 2000);
    EXPECT_EQ(test::record()->text.baseDayOfYear, 75);
    basdat(29, 2, 1900); // no leap year: refused, the base date stays
    EXPECT_NE(messages.take().find("Warning 2"), std::string::npos);
    EXPECT_EQ(test::record()->text.baseYear, 2000);
    EXPECT_EQ(incdat(32, 1, 2000), 0);
    EXPECT_NE(messages.take().find("Warning 2"), std::string::npos);

    // Far years do not loop and do not overflow the result.
    EXPECT_EQ(incdat(1, 1, 2000000000), 0);
    EXPECT_NE(messages.take().find("Warning 2"), std::string::npos);
}

TEST_F(Calendar, WithoutBaseDate)
{
    test::MessageCapture messages;
    EXPECT_EQ(incdat(1, 1, 2000), 0);
    EXPECT_NE(messages.take().find("Warning 105: No base date is defined with basdat"),
              std::string::npos);
}

TEST_F(Calendar, Weekdays)
{
    test::MessageCapture messages;
    basdat(3, 4, 2005);
    struct Case {
        int day, month, year, weekday;
    } cases[] = {
        {5, 7, 1999, 1},   {4, 7, 1999, 7},   {28, 6, 1999, 1},   {1, 1, 2000, 6},
        {1, 1, 1000, 3},   {4, 10, 1582, 1},  {15, 10, 1582, 5},  {29, 2, 2000, 2},
        {14, 12, 2025, 7}, {1, 1, 2400, 6},   {1, 1, 2000000000, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
        EXPECT_EQ(nwkday(c.day, c.month, c.year), c.weekday);
    }
    EXPECT_EQ(nwkday(29, 2, 2100), 0);
    EXPECT_NE(messages.take().find("Warning 2"), std::string::npos);
    const TextFields &t = test::record()->text;
    EXPECT_EQ(t.baseDay, 3);
    EXPECT_EQ(t.baseMonth, 4);
    EXPECT_EQ(t.baseYear, 2005);
}

TEST(CalendarMonths, LengthsAndLeapYears)
{
    EXPECT_EQ(jqqyea(2000), 1);
    EXPECT_EQ(jqqyea(1900), 0);
    EXPECT_EQ(jqqyea(2024), 1);
    EXPECT_EQ(jqqmon(2, 2024), 29);
    EXPECT_EQ(jqqmon(2, 2100), 28);
    EXPECT_EQ(jqqmon(9, 2100), 30);
    EXPECT_EQ(jqqmon(13, 2100), 0);
}

TEST_F(Calendar, PublicUtf8Conversions)
{
    test::MessageCapture messages;
    int codes[8];
    EXPECT_EQ(utfint("abc  ", codes, 8), 3);
    EXPECT_EQ(utfint("\x80", codes, 8), -1);
    EXPECT_NE(messages.take().find("Syntax error in UTF string in utfint"), std::string::npos);
    EXPECT_EQ(utfint("\xC3\xA4\xC3\xB6", codes, 1), -2);
    EXPECT_NE(messages.take().find("Not enough space in array"), std::string::npos);

    const int euro = 0x20AC;
    char text[8];
    EXPECT_EQ(intutf(&euro, 1, text, 4), 3);
    EXPECT_STREQ(text, "\xE2\x82\xAC");
    EXPECT_EQ(intutf(&euro, 1, text, 3), -1);
    EXPECT_NE(messages.take().find("Not enough space in string in intutf"), std::string::npos);
    EXPECT_EQ(intutf(&euro, 1, nullptr, 3), -1);
    EXPECT_EQ(utfint(nullptr, codes, 8), -1);
    EXPECT_NE(messages.take().find("Warning 2"), std::string::npos);
}

} // namespace
} // namespace kavrix
