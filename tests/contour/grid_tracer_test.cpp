// The grid tracer: the lines of small grids point by point (order,
// direction, saddles, closed lines), levels at node values, circles of
// x^2 + y^2 within the interpolation error, curvilinear grids, grids
// without numbers, and the polygon sink of the filled contours.

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "contour/contour_lines.h"
#include "contour/grid_tracer.h"
#include "device/plot_fixture.h"

namespace kavrix {
namespace {

using Line = std::vector<LinePoint>;

struct RecordingSink {
    std::vector<Line> lines;
    int levels = 0, ends = 0;

    void begin_level(double) { ++levels; }
    void start_line() { lines.emplace_back(); }
    void add(double x, double y) { lines.back().push_back({x, y}); }
    void end_level() { ++ends; }
};

template <class Grid> std::vector<Line> trace(const Grid &grid, double level)
{
    RecordingSink sink;
    EXPECT_TRUE(trace_contour_level(test::record(), grid, level, sink));
    EXPECT_EQ(sink.levels, 1);
    EXPECT_EQ(sink.ends, 1);
    return sink.lines;
}

std::string text_of(const std::vector<Line> &lines)
{
    std::string text;
    char number[64];
    for (const Line &line : lines) {
        text += text.empty() ? "" : " | ";
        for (std::size_t i = 0; i < line.size(); ++i) {
            std::snprintf(number, sizeof number, "%s%.4g,%.4g", i == 0 ? "" : " ", line[i].x,
                          line[i].y);
            text += number;
        }
    }
    return text;
}

const double kSteps[] = {0, 1, 2};

// A peak in the middle of a 3 by 3 grid: one closed line, high side on its
// right, from the crossing of the first inner x-edge round to it again.
TEST(GridTracerTest, ClosedLineAroundAPeak)
{
    const double z[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(text_of(trace(RectangularGrid{kSteps, kSteps, z, 3, 3}, 0.5)),
              "0.5,1 0.6667,1.333 1,1.5 1.333,1.333 1.5,1 1.333,0.6667 1,0.5 0.6667,0.6667 "
              "0.5,1");
}

// Corner values 1, 0, 0, 1 at (0,0), (1,0), (0,1), (1,1): the mean 0.5 cuts
// off the low corners at 0.4 and the high corners at 0.6. Open lines start
// where the border walk finds the value rising through the level.
TEST(GridTracerTest, SaddlesFollowTheCentreValue)
{
    const double z[4] = {1, 0, 0, 1}; // z(0,0), z(0,1), z(1,0), z(1,1)
    const RectangularGrid grid{kSteps, kSteps, z, 2, 2};
    EXPECT_EQ(text_of(trace(grid, 0.4)), "1,0.4 0.6,0.4 0.6,0 | 0,0.6 0.4,0.6 0.4,1");
    EXPECT_EQ(text_of(trace(grid, 0.6)), "1,0.6 0.6,0.6 0.6,1 | 0,0.4 0.4,0.4 0.4,0");
}

TEST(GridTracerTest, NodesOnTheLevelCountAsLow)
{
    const double z[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    const RectangularGrid grid{kSteps, kSteps, z, 3, 3};
    EXPECT_TRUE(trace(grid, 1).empty());
    EXPECT_TRUE(trace(grid, -0.5).empty());
    EXPECT_TRUE(trace(grid, 2).empty());
    // At level 0 every other node is on the level and every cell centre
    // above it: the line runs round the border nodes, meeting each crossing
    // of an edge that ends on the level at that node.
    const std::vector<Line> lines = trace(grid, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(text_of(lines),
              "0,1 0,1 0,2 1,2 1,2 1,2 2,2 2,1 2,1 2,1 2,0 1,0 1,0 1,0 0,0 0,1 0,1");
}

// A high node within 1e-35 of the level, or of the low node, is the crossing.
TEST(GridTracerTest, CrossingsTooCloseToTellApartLieOnTheHighNode)
{
    RecordingSink sink;
    sink.start_line();
    put_crossing(sink, {1, 2, 0.5 + 1e-36}, {3, 4, 0}, 0.5);
    put_crossing(sink, {1, 2, 1e-36}, {3, 4, 0}, -1);
    put_crossing(sink, {1, 2, 1}, {3, 4, 0}, 0.25);
    EXPECT_EQ(text_of(sink.lines), "1,2 1,2 2.5,3.5");
}

// z = x^2 + y^2 on [-1, 1]^2: one closed line per level, anticlockwise (the
// high side outside), every point within the interpolation error of the
// circle: a crossing on an edge of length h is off by at most h^2 / (8 r),
// a crossing towards a cell centre (whose value is h^2 / 2 too high) by
// h^2 / (2 * 2r) more.
TEST(GridTracerTest, CirclesOfXSquaredPlusYSquared)
{
    const int n = 41;
    const double h = 2.0 / (n - 1);
    std::vector<double> x(n), z(n * n);
    for (int i = 0; i < n; ++i) x[i] = -1 + i * h;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) z[i * n + j] = x[i] * x[i] + x[j] * x[j];
    for (double r : {0.2, 0.5, 0.9}) {
        SCOPED_TRACE(r);
        const std::vector<Line> lines =
            trace(RectangularGrid{x.data(), x.data(), z.data(), n, n}, r * r);
        ASSERT_EQ(lines.size(), 1u);
        const Line &line = lines[0];
        ASSERT_GT(line.size(), 8u);
        EXPECT_EQ(line.front().x, line.back().x);
        EXPECT_EQ(line.front().y, line.back().y);
        const double tolerance = h * h / (8 * r) + h * h / (4 * r);
        double area = 0;
        for (std::size_t k = 0; k < line.size(); ++k) {
            EXPECT_NEAR(std::hypot(line[k].x, line[k].y), r, tolerance) << k;
            if (k > 0) area += line[k - 1].x * line[k].y - line[k].x * line[k - 1].y;
        }
        EXPECT_NEAR(area / 2, M_PI * r * r, 2 * M_PI * r * tolerance);
    }
}

// A curvilinear grid whose nodes stand on a rectangular one gives its lines.
TEST(GridTracerTest, CurvilinearGridOfARectangularOneGivesTheSameLines)
{
    const int nx = 9, ny = 7;
    std::mt19937 random(17);
    std::uniform_real_distribution<double> value(0, 1);
    std::vector<double> x(nx), y(ny), z(nx * ny), xm(nx * ny), ym(nx * ny);
    for (int i = 0; i < nx; ++i) x[i] = 2 * i - 3;
    for (int j = 0; j < ny; ++j) y[j] = 4 * j + 1;
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            z[i * ny + j] = value(random);
            xm[i * ny + j] = x[i];
            ym[i * ny + j] = y[j];
        }
    }
    for (double level : {0.3, 0.5, 0.7}) {
        SCOPED_TRACE(level);
        const std::vector<Line> lines =
            trace(RectangularGrid{x.data(), y.data(), z.data(), nx, ny}, level);
        EXPECT_FALSE(lines.empty());
        EXPECT_EQ(text_of(trace(CurvilinearGrid{xm.data(), ym.data(), z.data(), nx, ny}, level)),
                  text_of(lines));
    }
}

// Values that are not numbers count as low, infinities as high or low: the
// tracing ends, and lines away from them keep their points.
TEST(GridTracerTest, GridsWithoutNumbersTerminate)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const int n = 30;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(0, 1);
    std::vector<double> x(n), z(n * n);
    for (int i = 0; i < n; ++i) x[i] = i;
    for (double fill : {nan, inf, -inf}) {
        SCOPED_TRACE(fill);
        for (double &v : z) v = value(random) < 0.3 ? fill : value(random);
        for (double level : {0.2, 0.5, 0.8}) {
            const std::vector<Line> lines =
                trace(RectangularGrid{x.data(), x.data(), z.data(), n, n}, level);
            EXPECT_FALSE(lines.empty());
        }
        for (double &v : z) v = fill;
        EXPECT_TRUE(trace(RectangularGrid{x.data(), x.data(), z.data(), n, n}, 0.5).empty());
        EXPECT_TRUE(trace(RectangularGrid{x.data(), x.data(), z.data(), n, n}, nan).empty());
    }
}

// The filled contours' sink fills a line that closes and leaves open lines.
class PolygonSinkTest : public test::PlotTest {};

TEST_F(PolygonSinkTest, OnlyClosedLinesAreFilled)
{
    open_svg();
    nograf();
    graf(0, 3, 0, 1, 0, 2, 0, 1);
    // A peak in the middle and a rise at the right border.
    const double z[12] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1};
    const double xs[4] = {0, 1, 2, 3}, ys[3] = {0, 1, 2};
    shdpat(16);
    PolygonSink sink(ctx);
    ASSERT_TRUE(sink.allocate());
    ASSERT_TRUE(trace_contour_level(ctx, RectangularGrid{xs, ys, z, 4, 3}, 0.5, sink));
    endgrf();
    int filled = 0;
    for (const test::Element &e : close_svg()) {
        if (!e.filled) continue;
        ++filled;
        EXPECT_GE(e.points.size(), 8u); // the peak's line
    }
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(messages->take(), "");
}

} // namespace
} // namespace kavrix
