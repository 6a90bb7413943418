// Contours of triangles: the segment of each kind of triangle, edges lying
// on the level joined once, lines closed round a peak, tripts' arrays and
// errors, contri drawing segments alone or joined lines, the refusals, and
// the edge index against the linear search on random surfaces.

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "axes/axis_plot_fixture.h"
#include "contour/triangle_contours.h"

namespace kavrix {
namespace {

std::string text_of(const SegmentEnd &e)
{
    char text[80];
    std::snprintf(text, sizeof text, "%g,%g(%d,%d)", e.x, e.y, e.a, e.b);
    return text;
}

// One triangle with corners (0,0), (4,0), (0,4) and the given values.
std::string segment_of(double z1, double z2, double z3, double level)
{
    const double x[3] = {0, 4, 0}, y[3] = {0, 0, 4}, z[3] = {z1, z2, z3};
    const int i1[1] = {1}, i2[1] = {2}, i3[1] = {3};
    LevelSegment s;
    if (!triangle_segment(TriangleMesh{x, y, z, 3, i1, i2, i3, 1}, 0, level, s)) return "none";
    return text_of(s.end[0]) + " " + text_of(s.end[1]) + (s.onEdge ? " edge" : "");
}

TEST(TriangleSegmentTest, EachKindOfTriangle)
{
    struct Case {
        const char *what;
        double z1, z2, z3, level;
        const char *segment;
    } cases[] = {
        {"all below", 0, 1, 2, 3, "none"},
        {"all above", 4, 5, 6, 3, "none"},
        {"all on the level", 3, 3, 3, 3, "none"},
        {"one corner touches from above", 3, 5, 6, 3, "none"},
        {"one corner touches from below", 1, 3, 2, 3, "none"},
        {"an edge on the level", 3, 0, 3, 3, "0,0(1,1) 0,4(3,3) edge"},
        {"an edge on the level, the third above", 9, 3, 3, 3, "4,0(2,2) 0,4(3,3) edge"},
        {"a corner on the level between the others", 0, 3, 8, 3, "4,0(2,2) 0,1.5(3,1)"},
        {"one corner alone below", 1, 3, 5, 2, "2,0(1,2) 0,1(1,3)"},
        {"one corner alone above", 0, 4, 0, 2, "2,0(2,1) 2,2(2,3)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(segment_of(c.z1, c.z2, c.z3, c.level), c.segment);
    }
    // A corner without a value: no crossing can be placed.
    EXPECT_EQ(segment_of(NAN, 3, 5, 2), "none");
    EXPECT_EQ(segment_of(1, INFINITY, 5, 2), "none");
}

// Points 1..5 of a little surface: a square of four triangles round a
// centre point 5.
struct Fan {
    double x[5] = {0, 2, 2, 0, 1}, y[5] = {0, 0, 2, 2, 1}, z[5];
    int i1[4] = {1, 2, 3, 4}, i2[4] = {2, 3, 4, 1}, i3[4] = {5, 5, 5, 5};

    explicit Fan(std::initializer_list<double> values)
    {
        std::copy(values.begin(), values.end(), z);
    }
    TriangleMesh mesh() const { return {x, y, z, 5, i1, i2, i3, 4}; }
};

struct Returned {
    std::vector<double> x, y;
    std::vector<int> counts;
    int lines = -1;
};

Returned tripts_of(const TriangleMesh &m, double level, int maxpts = 100, int maxray = 10)
{
    Returned r;
    r.x.assign(static_cast<std::size_t>(maxpts), NAN);
    r.y.assign(static_cast<std::size_t>(maxpts), NAN);
    r.counts.assign(static_cast<std::size_t>(maxray), -1);
    tripts(m.x, m.y, m.z, m.n, m.i1, m.i2, m.i3, m.ntri, level, r.x.data(), r.y.data(), maxpts,
           r.counts.data(), maxray, &r.lines);
    r.counts.resize(static_cast<std::size_t>(std::max(r.lines, 0)));
    return r;
}

class TriangleContourTest : public test::AxisPlotTest {};

TEST_F(TriangleContourTest, LinesRoundAPeakCloseAndSharedEdgesCountOnce)
{
    Fan fan{0, 0, 0, 0, 1};
    Returned r = tripts_of(fan.mesh(), 0.5);
    ASSERT_EQ(r.lines, 1);
    ASSERT_EQ(r.counts[0], 5);
    EXPECT_EQ(r.x[0], r.x[4]);
    EXPECT_EQ(r.y[0], r.y[4]);
    // At level 0 the square's border lies on the level: its four edges, one
    // triangle's each, join into one closed line.
    r = tripts_of(fan.mesh(), 0);
    ASSERT_EQ(r.lines, 1);
    EXPECT_EQ(r.counts[0], 5);
    // The inner edge from point 2 to the centre on the level, shared by the
    // triangles on its two sides, then across triangle 4 to the middle of
    // the left side: once, three points.
    const Fan inner{-1, 0, 1, 1, 0};
    r = tripts_of(inner.mesh(), 0);
    ASSERT_EQ(r.lines, 1);
    ASSERT_EQ(r.counts[0], 3);
    EXPECT_EQ(r.x[0], 0);
    EXPECT_EQ(r.y[0], 1);
    EXPECT_EQ(r.x[2], 2);
    EXPECT_EQ(r.y[2], 0);
    EXPECT_EQ(messages->take(), "");
}

// tripts stores what fits and reports each point beyond; the count of a
// line is its full length.
TEST_F(TriangleContourTest, TriptsReportsEveryPointBeyondItsArrays)
{
    Fan fan{0, 0, 0, 0, 1};
    Returned r = tripts_of(fan.mesh(), 0.5, 3, 10);
    EXPECT_EQ(r.counts, std::vector<int>{5});
    EXPECT_FALSE(std::isnan(r.x[2]));
    const std::string point = " <<<< Warning 116: Overflow - Too many contour points in tripts!\n";
    EXPECT_EQ(messages->take(), point + point);
    r = tripts_of(fan.mesh(), 0.5, 100, 0);
    EXPECT_EQ(r.lines, 0);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 117: Overflow - Too many contour lines in tripts!\n");
}

// Solid thin lines without labels are drawn a segment at a time; labels,
// thick lines and patterns join them first, into the lines tripts returns.
TEST_F(TriangleContourTest, ContriDrawsSegmentsOrJoinedLines)
{
    const Fan fan{0, 0, 0, 0, 4};
    const Returned r = tripts_of(fan.mesh(), 1);
    ASSERT_EQ(r.lines, 1);
    ASSERT_EQ(r.counts[0], 5);
    struct Case {
        const char *what;
        void (*setup)();
        int moves; // 0: several (dashes)
        bool on_line;
    } cases[] = {
        {"segments alone", [] {}, 4, true},
        {"thick: one line in two passes", [] { thkcrv(2); }, 2, false},
        {"dashed", [] { dash(); }, 0, true},
        {"labelled, too short for a label", [] { labels("FLOAT", "CONTUR"); }, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open_axes();
        c.setup();
        contri(fan.x, fan.y, fan.z, 5, fan.i1, fan.i2, fan.i3, 4, 1);
        endgrf();
        const std::vector<test::PenStep> steps = close_plot();
        const int moves = static_cast<int>(steps.size()) - draws(steps);
        if (c.moves == 0)
            EXPECT_GT(moves, 4);
        else
            EXPECT_EQ(moves, c.moves);
        if (!c.on_line) continue;
        for (const test::PenStep &s : steps) {
            double nearest = 1e9;
            for (int k = 1; k < r.counts[0]; ++k) {
                const double ax = px(r.x[k - 1]), ay = py(r.y[k - 1]);
                const double bx = px(r.x[k]), by = py(r.y[k]);
                const double t = std::clamp(((s.x - ax) * (bx - ax) + (s.y - ay) * (by - ay)) /
                                                ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)),
                                            0.0, 1.0);
                nearest = std::min(nearest,
                                   std::hypot(s.x - ax - t * (bx - ax), s.y - ay - t * (by - ay)));
            }
            EXPECT_LT(nearest, 0.05);
        }
    }
    EXPECT_EQ(messages->take(), "");
}

TEST_F(TriangleContourTest, BadTrianglesAreRefused)
{
    Fan fan{0, 0, 0, 0, 1};
    const int outside[4] = {1, 2, 6, 4}, negative[4] = {1, INT_MIN, 3, 4};
    struct Case {
        const char *what;
        const int *i1;
        int n, ntri;
        const char *message;
    } cases[] = {
        {"a point number beyond n", outside, 5, 4,
         " <<<< Warning 2: Incorrect parameter in contri!   ( 6)\n"},
        {"a negative point number", negative, 5, 4,
         " <<<< Warning 2: Incorrect parameter in contri!   ( -2147483648)\n"},
        {"no points", fan.i1, 0, 4, " <<<< Warning 2: Incorrect parameter in contri!   ( 0)\n"},
        {"no triangles", fan.i1, 5, -3,
         " <<<< Warning 2: Incorrect parameter in contri!   ( -3)\n"},
        {"no triangle array", nullptr, 5, 4, " <<<< Warning 2: Incorrect parameter in contri!\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open_axes();
        contri(fan.x, fan.y, fan.z, c.n, c.i1, fan.i2, fan.i3, c.ntri, 0.5);
        EXPECT_EQ(ctx->contour.contourCallCount, 0);
        endgrf();
        EXPECT_EQ(draws(close_plot()), 0);
        EXPECT_EQ(messages->take(), c.message);
        double x[10], y[10];
        int counts[2], lines = 3;
        tripts(fan.x, fan.y, fan.z, c.n, c.i1, fan.i2, fan.i3, c.ntri, 0.5, x, y, 10, counts, 2,
               &lines);
        EXPECT_EQ(lines, 0);
        std::string message = c.message;
        message.replace(message.find("contri"), 6, "tripts");
        EXPECT_EQ(messages->take(), message);
    }
}

// Random surfaces of integer values over a grid with random diagonals:
// many corners and edges lie on the level. The edge index gives exactly the
// lines of the linear search.
TEST(SegmentJoinerTest, EdgeIndexJoinsLikeTheLinearSearch)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const int n = 12;
        std::vector<double> x, y, z;
        std::vector<int> i1, i2, i3;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                x.push_back(i);
                y.push_back(j);
                z.push_back(static_cast<double>(random() % 3));
            }
        }
        const auto node = [&](int i, int j) { return i * n + j + 1; };
        for (int i = 0; i + 1 < n; ++i) {
            for (int j = 0; j + 1 < n; ++j) {
                const bool other = random() % 2 == 0;
                const int a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1),
                          d = node(i, j + 1);
                i1.insert(i1.end(), {a, other ? a : b});
                i2.insert(i2.end(), {b, c});
                i3.insert(i3.end(), {other ? c : d, d});
            }
        }
        const TriangleMesh mesh{x.data(),  y.data(),  z.data(),  n * n,
                                i1.data(), i2.data(), i3.data(), static_cast<int>(i1.size())};
        for (double level : {0.5, 1.0}) {
            std::vector<LevelSegment> segments;
            ASSERT_TRUE(collect_level_segments(test::record(), mesh, level, segments));
            SegmentJoiner indexed(segments, JoinMethod::EdgeIndex);
            SegmentJoiner searched(segments, JoinMethod::LinearSearch);
            ASSERT_TRUE(indexed.prepare(test::record()));
            ASSERT_TRUE(searched.prepare(test::record()));
            int lines = 0;
            while (indexed.next_line()) {
                ASSERT_TRUE(searched.next_line());
                ASSERT_EQ(indexed.line().size(), searched.line().size());
                for (std::size_t k = 0; k < indexed.line().size(); ++k) {
                    EXPECT_EQ(indexed.line()[k].x, searched.line()[k].x);
                    EXPECT_EQ(indexed.line()[k].y, searched.line()[k].y);
                }
                ++lines;
            }
            EXPECT_FALSE(searched.next_line());
            EXPECT_GT(lines, 3);
        }
    }
}

} // namespace
} // namespace kavrix
