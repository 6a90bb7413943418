// Contour points of grids (conpts): the caller's arrays filled line by line,
// the limits of the arrays and the errors when lines or points do not fit,
// arrays that are missing, and conpts outside a plot.

#include <algorithm>
#include <climits>
#include <numeric>
#include <string>
#include <vector>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

// Two peaks on a 7 by 3 grid: two closed lines of 9 points each at 0.5.
const double kX[7] = {0, 1, 2, 3, 4, 5, 6}, kY[3] = {0, 1, 2};
const double kZ[21] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};

struct Result {
    std::vector<double> x, y;
    std::vector<int> counts;
    int lines = -1;
};

Result points(int maxpts, int maxray)
{
    Result r;
    r.x.assign(static_cast<std::size_t>(std::max(maxpts, 0)), -1);
    r.y.assign(r.x.size(), -1);
    r.counts.assign(static_cast<std::size_t>(std::max(maxray, 0)), -1);
    conpts(kX, 7, kY, 3, kZ, 0.5, r.x.empty() ? nullptr : r.x.data(),
           r.y.empty() ? nullptr : r.y.data(), maxpts, r.counts.empty() ? nullptr : r.counts.data(),
           maxray, &r.lines);
    r.counts.resize(static_cast<std::size_t>(std::max(r.lines, 0)));
    return r;
}

class ContourPointsTest : public test::MessageCaptureTest {};

TEST_F(ContourPointsTest, LinesFollowEachOther)
{
    const Result r = points(100, 10);
    ASSERT_EQ(r.lines, 2);
    EXPECT_EQ(r.counts[0], 9);
    EXPECT_EQ(r.counts[1], 9);
    // Each closed line ends with its first point, the second one 4 to the right.
    EXPECT_EQ(r.x[0], 0.5);
    EXPECT_EQ(r.y[0], 1);
    EXPECT_EQ(r.x[8], 0.5);
    EXPECT_EQ(r.x[9], 4.5);
    EXPECT_EQ(r.x[17], 4.5);
    EXPECT_EQ(r.x[18], -1); // nothing beyond the points found
    EXPECT_EQ(messages->take(), "");
}

TEST_F(ContourPointsTest, WhatDoesNotFitIsReported)
{
    const std::string too_many_points =
        " <<<< Warning 116: Overflow - Too many contour points in conpts!\n";
    const std::string too_many_lines =
        " <<<< Warning 117: Overflow - Too many contour lines in conpts!\n";
    struct Case {
        const char *what;
        int maxpts, maxray;
        std::vector<int> counts;
        int stored;
        std::string message;
    } cases[] = {
        {"ten points of eighteen: one error", 10, 10, {9, 1}, 10, too_many_points},
        {"one line slot: the second line counts into the first", 100, 1, {18}, 18, too_many_lines},
        {"no line slot: the points are stored, nothing is counted",
         100,
         0,
         {},
         18,
         too_many_lines + too_many_lines},
        {"no room at all", 0, 0, {}, 0, too_many_lines + too_many_points + too_many_lines},
        {"a negative room",
         INT_MIN,
         INT_MIN,
         {},
         0,
         too_many_lines + too_many_points + too_many_lines},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = points(c.maxpts, c.maxray);
        EXPECT_EQ(r.lines, static_cast<int>(c.counts.size()));
        EXPECT_EQ(r.counts, c.counts);
        const auto stored = std::count_if(r.x.begin(), r.x.end(), [](double v) { return v != -1; });
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(messages->take(), c.message);
    }
}

TEST_F(ContourPointsTest, MissingArraysAreRefused)
{
    double x[20], y[20];
    int counts[4], lines = 7;
    conpts(kX, 7, kY, 3, kZ, 0.5, nullptr, y, 20, counts, 4, &lines);
    EXPECT_EQ(lines, 0);
    conpts(kX, 7, kY, 3, kZ, 0.5, x, y, 20, nullptr, 4, &lines);
    conpts(kX, 7, kY, 3, kZ, 0.5, x, y, 20, counts, 4, nullptr);
    conpts(nullptr, 7, kY, 3, kZ, 0.5, x, y, 20, counts, 4, &lines);
    conpts(kX, 1, kY, 3, kZ, 0.5, x, y, 20, counts, 4, &lines);
    EXPECT_EQ(lines, 0);
    const std::string warning = " <<<< Warning 2: Incorrect parameter in conpts!\n";
    EXPECT_EQ(messages->take(), warning + warning + warning + warning +
                                    " <<<< Warning 2: Incorrect parameter in conpts!   ( 1)\n");
}

// conpts needs no plot: it works at every level.
TEST_F(ContourPointsTest, WorksWithoutAPlot)
{
    EXPECT_EQ(test::record()->kernel.level, 0);
    EXPECT_EQ(points(100, 10).lines, 2);
    EXPECT_EQ(messages->take(), "");
}

} // namespace
} // namespace kavrix
