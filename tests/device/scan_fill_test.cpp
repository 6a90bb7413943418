// The scan-line fills: where lines cut a polygon, how grouped patterns skip
// lines, the limit of cuts per line, and bounded work for any input; the
// several-polygon fill keeps holes empty.

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "plot_fixture.h"

namespace kavrix {
namespace {

struct Span {
    double x1, x2, y;
    bool skipped; // the line lies in a gap of its group
};

std::vector<Span> spans;

void collect(GlobalRecord *ctx, double *xs, double *ys)
{
    spans.push_back({xs[0], xs[1], ys[0], ctx->device.hatchSkipping == 1});
}

constexpr ScanBand kEverything = {-1e300, 1e300};

class ScanFillTest : public test::PlotTest {
protected:
    void fill(std::vector<double> x, std::vector<double> y, double distance, int max_cuts = 100,
              ScanBand band = kEverything)
    {
        spans.clear();
        gkwfa(ctx, static_cast<int>(x.size()), x.data(), y.data(), distance, max_cuts, collect,
              band);
    }

    // Drawn (true) or skipped (false) for each line of a tall rectangle.
    std::vector<bool> groups(int lines, double distance)
    {
        fill({0, 10, 10, 0}, {0, 0, distance * (lines - 0.5), distance * (lines - 0.5)}, distance);
        std::vector<bool> drawn;
        for (const Span &s : spans) drawn.push_back(!s.skipped);
        return drawn;
    }
};

TEST_F(ScanFillTest, VerticesTouchingALineGiveNoSpanAndHorizontalEdgesNoCuts)
{
    open_plot();
    // A diamond: its top and bottom vertices lie on lines 0 and 20.
    fill({0, 10, 20, 10}, {10, 0, 10, 20}, 10);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].y, 10);
    EXPECT_EQ(spans[0].x1, 20); // right to left
    EXPECT_EQ(spans[0].x2, 0);
    // A rectangle: its side edges are cut from their upper ends, its
    // horizontal edges never.
    fill({0, 30, 30, 0}, {0, 0, 20, 20}, 10);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].y, 0);
    EXPECT_EQ(spans[1].y, 10);
    EXPECT_EQ(spans[1].x1, 30);
    EXPECT_EQ(spans[1].x2, 0);
    close_plot();
}

TEST_F(ScanFillTest, LinesOfNeighbouringAreasLineUp)
{
    open_plot();
    for (double offset : {0.0, 3.3, -11.7}) {
        fill({0, 25, 25, 0}, {offset, offset, offset + 40, offset + 40}, 7);
        ASSERT_FALSE(spans.empty());
        for (const Span &s : spans) EXPECT_NEAR(std::remainder(s.y, 7.0), 0.0, 1e-9) << s.y;
    }
    close_plot();
}

TEST_F(ScanFillTest, GroupedPatternsSkipLinesOtherPatternsNever)
{
    open_plot();
    // Pattern 6: two lines drawn, one skipped, after a first group of one.
    qqshdpat(ctx, 6);
    EXPECT_DOUBLE_EQ(ctx->device.hatchDistance, 20.0);
    EXPECT_EQ(groups(9, 20), (std::vector<bool>{1, 0, 1, 1, 0, 1, 1, 0, 1}));
    // Type 4: eight lines and 5 x density + 4 skipped.
    qqmypat(ctx, 0, 4, 1, 0);
    std::vector<bool> expected(25, false);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 16, 17, 18, 19, 20, 21, 22, 23}) expected[i] = true;
    EXPECT_EQ(groups(25, 1), expected);
    // A dashed pattern after a grouped one: no line is left out.
    qqmypat(ctx, 0, 6, 3, 0);
    const std::vector<bool> dashed = groups(30, 3);
    EXPECT_EQ(std::count(dashed.begin(), dashed.end(), true), 30);
    // Type 2 with density 0 has gaps of one line; it does not skip for ever.
    qqmypat(ctx, 0, 2, 0, 0);
    EXPECT_EQ(groups(7, 20), (std::vector<bool>{1, 0, 1, 1, 0, 1, 1}));
    close_plot();
}

TEST_F(ScanFillTest, TooManyCutsEndTheFillWithWarning26)
{
    open_plot();
    // A comb: every line between y 10 and 90 crosses its 6 teeth twice.
    std::vector<double> x = {0}, y = {100};
    for (int t = 0; t < 6; ++t) {
        x.insert(x.end(), {10.0 * 2 * t, 10.0 * 2 * t + 10, 10.0 * 2 * t + 10});
        y.insert(y.end(), {0, 0, 90});
    }
    x.insert(x.end(), {120, 120});
    y.insert(y.end(), {90, 100});
    fill(x, y, 10, 100);
    EXPECT_EQ(messages->take(), "");
    const std::size_t all = spans.size();
    fill(x, y, 10, 10);
    EXPECT_LT(spans.size(), all);
    EXPECT_NE(messages->take().find("Warning 26: Too many intersections in"), std::string::npos);
    EXPECT_EQ(ctx->device.scanFillActive, 0);
    close_plot();
}

TEST_F(ScanFillTest, HugeAndNonFiniteCoordinatesStayBounded)
{
    open_plot();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Only the lines of the visible band are cut: they are at most a million.
    for (double distance : {0.01, 1e-300}) {
        fill({0, 1e300, nan, 2000, -1e308, inf}, {-1e308, 5, 3, 1e300, 50, 7}, distance, 100,
             visible_scan_band(ctx, 0, 1, 0, 0));
        ASSERT_FALSE(spans.empty());
        for (const Span &s : spans) {
            ASSERT_TRUE(std::isfinite(s.x1) && std::isfinite(s.x2));
            ASSERT_GE(s.y, ctx->kernel.clipYmin - 1.0);
            ASSERT_LE(s.y, ctx->kernel.clipYmax + 1.0);
        }
        EXPECT_LE(spans.size(), 1000001u);
    }
    // And through the area fill to the device.
    double x[] = {0, 1e300, 2000, -1e300}, y[] = {-1e300, 500, 1e300, 700};
    qqshdpat(ctx, 16);
    ctx->kernel.hwShadeMode = 0;
    dareaf(ctx, x, y, 4);
    const auto steps = close_plot();
    EXPECT_GT(draws(steps), 1000);
    EXPECT_LE(draws(steps), 2000002);
}

TEST_F(ScanFillTest, SeveralPolygonsKeepTheirHolesEmpty)
{
    open_plot();
    // A square with a square hole, the way glyph contours come.
    const double x[] = {100, 300, 300, 100, 150, 250, 250, 150};
    const double y[] = {100, 100, 300, 300, 150, 150, 250, 250};
    const int counts[] = {4, 4};
    gkwfa2(ctx, 0, x, y, counts, 2, 10, 20);
    const auto inside = close_plot();
    int crossing_hole = 0, lines = 0;
    for (std::size_t i = 1; i < inside.size(); ++i) {
        if (!inside[i].draw) continue;
        ++lines;
        const double mid_x = 0.5 * (inside[i].x + inside[i - 1].x), mid_y = inside[i].y;
        if (mid_x > 151 && mid_x < 249 && mid_y > 151 && mid_y < 249) ++crossing_hole;
    }
    EXPECT_GT(lines, 20);
    EXPECT_EQ(crossing_hole, 0);

    // Mode 1 fills the axis-system rectangle outside the polygons.
    open_plot();
    ctx->axes.axisPosition[0] = 0;
    ctx->axes.axisPosition[1] = 400;
    ctx->axes.axisLength[0] = 400;
    ctx->axes.axisLength[1] = 400;
    gkwfa2(ctx, 1, x, y, counts, 1, 10, 20);
    const auto outside = close_plot();
    int in_polygon = 0;
    lines = 0;
    for (std::size_t i = 1; i < outside.size(); ++i) {
        if (!outside[i].draw) continue;
        ++lines;
        const double mid_x = 0.5 * (outside[i].x + outside[i - 1].x), mid_y = outside[i].y;
        if (mid_x > 101 && mid_x < 299 && mid_y > 101 && mid_y < 299) ++in_polygon;
    }
    EXPECT_GT(lines, 40);
    EXPECT_EQ(in_polygon, 0);
}

// The spans of one scan line found the slow way: every edge whose lower end
// lies at or below the line and whose upper end above it is cut from its
// lower end; equal neighbours cancel and the rest pair up, right end first.
std::vector<Span> reference_spans(const std::vector<double> &x, const std::vector<double> &y,
                                  double line)
{
    std::vector<double> cuts;
    const std::size_t n = x.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t lo = i, hi = (i + 1) % n;
        if (y[lo] > y[hi]) std::swap(lo, hi);
        if (y[lo] == y[hi] || y[lo] > line || y[hi] <= line) continue;
        cuts.push_back(x[lo] + (x[hi] - x[lo]) * (line - y[lo]) / (y[hi] - y[lo]));
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<double> kept;
    for (double c : cuts) {
        if (!kept.empty() && kept.back() == c)
            kept.pop_back();
        else
            kept.push_back(c);
    }
    std::vector<Span> out;
    for (std::size_t i = 0; i + 1 < kept.size(); i += 2)
        out.push_back({kept[i + 1], kept[i], line, false});
    return out;
}

TEST_F(ScanFillTest, RandomPolygonsGiveTheSpansOfEveryEdgeCutOnItsOwn)
{
    open_plot();
    const unsigned seed = 20261214;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Integer coordinates on a coarse grid make vertices on scan lines,
    // horizontal edges and touching vertices common.
    std::uniform_int_distribution<int> coordinate(0, 12), points(3, 14);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("polygon " + std::to_string(round));
        const int n = points(random);
        std::vector<double> x, y;
        for (int i = 0; i < n; ++i) {
            x.push_back(coordinate(random) * 10.0);
            y.push_back(coordinate(random) * 10.0);
        }
        const double distance = round % 2 == 0 ? 10.0 : 7.0;
        fill(x, y, distance, 1000);
        std::vector<Span> expected;
        const double ymin = *std::min_element(y.begin(), y.end());
        const double ymax = *std::max_element(y.begin(), y.end());
        for (double k = std::trunc(ymin / distance - 0.5); k * distance <= ymax + distance / 2;
             ++k) {
            const std::vector<Span> line = reference_spans(x, y, k * distance);
            expected.insert(expected.end(), line.begin(), line.end());
        }
        ASSERT_EQ(spans.size(), expected.size());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].y, expected[i].y);
            EXPECT_EQ(spans[i].x1, expected[i].x1);
            EXPECT_EQ(spans[i].x2, expected[i].x2);
        }
    }
    close_plot();
}

TEST_F(ScanFillTest, CharacterFillsAreVerticalLines)
{
    open_plot();
    double x[] = {100, 200, 200, 100}, y[] = {100, 100, 150, 150};
    shdfll(ctx, x, y, 4);
    const auto steps = close_plot();
    ASSERT_GT(draws(steps), 90);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (!steps[i].draw) continue;
        EXPECT_NEAR(steps[i].x, steps[i - 1].x, 1e-6);
    }
}

} // namespace
} // namespace kavrix
