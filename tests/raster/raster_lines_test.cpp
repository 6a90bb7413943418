// Raster lines: the polyline queue, thin and wide segments, runs, caps and
// joins, anti-aliasing, and the fast paths checked against the plain ones.

#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "raster/raster_fixture.h"
#include "raster/raster_internal.h"

namespace kavrix {
namespace {

using test::Pixel;
using test::PixelSet;

class RasterLinesTest : public test::RasterTest {
protected:
    void polyline(std::initializer_list<std::pair<int, int>> points)
    {
        std::vector<int> x, y;
        for (const auto &p : points) {
            x.push_back(p.first);
            y.push_back(p.second);
        }
        qqvdraw(&raster(), x.data(), y.data(), static_cast<int>(x.size()));
    }

    void pen(int width, int cap, int join = 2)
    {
        qqwwid(ctx(), 26, width, 1);
        qqwwid(ctx(), 27, cap, 1);
        qqwwid(ctx(), 28, join, 1);
    }

    static PixelSet box(int x0, int y0, int x1, int y1)
    {
        PixelSet out;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) out.insert({x, y});
        return out;
    }
};

TEST_F(RasterLinesTest, QueueDrawsDotsAndKeepsOrder)
{
    make_raster(40, 30, false);
    qqvdrw(ctx(), 10, 10, 3);
    qqvdrw(ctx(), 10, 10, 2); // a draw to the pen's own position leaves a dot
    qqvdrw(ctx(), 20, 20, 3);
    qqvdrw(ctx(), 25, 5, 3); // move, move: nothing
    qqFlushBuffer(&raster(), 0);
    EXPECT_EQ(set_pixels(), (PixelSet{{10, 10}})) << picture();

    // A colour change draws what is queued first, in the old colour, and the
    // line goes on from its last point in the new one.
    clear();
    qqvdrw(ctx(), 0, 0, 3);
    qqvdrw(ctx(), 5, 0, 2);
    qqvclr(ctx(), 3);
    qqvdrw(ctx(), 5, 4, 2);
    qqFlushBuffer(&raster(), 0);
    EXPECT_EQ(qqvrpx(ctx(), 4, 0, 0), 2);
    EXPECT_EQ(qqvrpx(ctx(), 5, 2, 0), 3);
}

TEST_F(RasterLinesTest, LongPolylineIsDrawnInPiecesWithoutGaps)
{
    make_raster(260, 40, false);
    std::vector<int> x(250), y(250);
    for (int i = 0; i < 250; ++i) {
        x[i] = i;
        y[i] = (i % 7) * 5; // a jagged line, so that a missing joint shows
    }
    qqvdrw(ctx(), x[0], y[0], 3);
    for (int i = 1; i < 250; ++i) qqvdrw(ctx(), x[i], y[i], 2);
    // Pieces of 100, 100 and 52 points; the last stays queued until a flush.
    EXPECT_EQ(raster().rasterLineCount, 52);
    qqvdrw(ctx(), 0, 0, 3);
    const PixelSet queued = set_pixels();
    clear();
    qqvdraw(&raster(), x.data(), y.data(), 250);
    EXPECT_EQ(queued, set_pixels());
}

TEST_F(RasterLinesTest, ThinSegmentSteps)
{
    make_raster(12, 8, false);
    polyline({{0, 0}, {5, 2}});
    EXPECT_EQ(set_pixels(), (PixelSet{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    clear();
    polyline({{2, 7}, {0, 0}}); // steep, walked from its first point
    EXPECT_EQ(set_pixels(),
              (PixelSet{{2, 7}, {2, 6}, {1, 5}, {1, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}));
}

TEST_F(RasterLinesTest, WideRunsAndClippedSegments)
{
    make_raster(20, 12, false);
    qqwwid(ctx(), 33, 2, 1); // clipping on
    qqwwid(ctx(), 14, 9, 1); // clip ymax 9
    pen(3, 2);
    polyline({{2, 9}, {8, 9}}); // width 3 on the clip's last row: rows 9 and 8
    EXPECT_EQ(set_pixels(), box(2, 8, 8, 9)) << picture();

    clear();
    pen(2, 2);
    polyline({{1, 1}, {7, 4}}); // x-major: an extra pixel below each
    PixelSet expected;
    for (const auto &[x, y] : PixelSet{{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}}) {
        expected.insert({x, y});
        expected.insert({x, y + 1});
    }
    EXPECT_EQ(set_pixels(), expected) << picture();
}

TEST_F(RasterLinesTest, ThickCapsAndJoins)
{
    make_raster(40, 40, false);
    auto bounds = [&] {
        int b[4];
        qqvcrp(ctx(), b[0], b[1], b[2], b[3]);
        return std::vector<int>(b, b + 4);
    };
    // Square caps reach 3 pixels beyond both ends, each as wide as the line,
    // whichever way the segment runs.
    const struct {
        Pixel from, to;
        PixelSet covered;
    } square_caps[] = {
        {{10, 10}, {10, 20}, box(7, 7, 13, 23)},
        {{10, 20}, {10, 10}, box(7, 7, 13, 23)},
        {{10, 10}, {20, 10}, box(7, 8, 23, 13)},
        {{20, 10}, {10, 10}, box(7, 8, 23, 13)},
    };
    pen(6, 2);
    for (const auto &c : square_caps) {
        clear();
        polyline({c.from, c.to});
        EXPECT_EQ(set_pixels(), c.covered)
            << "from " << c.from.first << "," << c.from.second << picture();
    }

    clear();
    pen(6, 0);
    polyline({{10, 10}, {10, 20}}); // flat ends
    EXPECT_EQ(set_pixels(), box(7, 10, 13, 20)) << picture();
    clear();
    polyline({{10, 10}});
    EXPECT_EQ(set_pixels(), (PixelSet{{10, 10}}));

    clear();
    pen(6, 1);
    polyline({{20, 10}, {20, 20}});
    EXPECT_EQ(bounds(), (std::vector<int>{17, 7, 23, 23})) << picture();
    EXPECT_FALSE(is_set(17, 7)) << picture(); // round, not square

    // A segment covers the same pixels whichever way it is drawn.
    for (const int cap : {0, 1, 2}) {
        for (const auto &[from, to] : std::vector<std::pair<Pixel, Pixel>>{
                 {{10, 10}, {10, 25}}, {{5, 12}, {30, 12}}, {{8, 6}, {27, 31}}}) {
            SCOPED_TRACE(testing::Message()
                         << "cap " << cap << " from " << from.first << "," << from.second);
            clear();
            pen(7, cap);
            polyline({from, to});
            const PixelSet forwards = set_pixels();
            clear();
            polyline({to, from});
            EXPECT_EQ(set_pixels(), forwards) << picture();
        }
    }

    // A closed square: miter joins give sharp outer corners, bevel joins cut
    // them; there are no caps and no holes at the corners.
    for (const int join : {0, 2}) {
        clear();
        pen(8, 2, join);
        polyline({{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}});
        SCOPED_TRACE(join == 0 ? "miter" : "bevel");
        EXPECT_EQ(is_set(6, 7) && is_set(34, 7) && is_set(34, 34) && is_set(6, 34), join == 0)
            << picture();
        for (int i = 10; i <= 30; ++i)
            EXPECT_TRUE(is_set(7, i) && is_set(i, 8) && is_set(33, i) && is_set(i, 33))
                << i << picture();
        EXPECT_FALSE(is_set(5, 10) || is_set(10, 6) || is_set(35, 30)) << picture();
        EXPECT_FALSE(is_set(20, 20) || is_set(15, 15)) << picture();
    }
}

TEST_F(RasterLinesTest, AntiAliasedSegmentWeightsAddUp)
{
    make_raster(14, 6, true);
    qqwwid(ctx(), 34, 2, 1);
    polyline({{0, 0}, {10, 3}});
    auto red = [&](int x, int y) { return raster().pixelRows[y * raster().rowBytes + 4 * x]; };
    EXPECT_EQ(red(0, 0), 255);
    EXPECT_EQ(red(10, 3), 255);
    for (int x = 1; x < 10; ++x) {
        SCOPED_TRACE(x);
        int lit = 0, sum = 0;
        for (int y = 0; y < 6; ++y) {
            if (red(x, y) == 0) continue;
            ++lit;
            sum += red(x, y);
            EXPECT_TRUE(y == 3 * x / 10 || y == 3 * x / 10 + 1);
        }
        EXPECT_EQ(lit, 2);
        EXPECT_NEAR(sum, 255, 1);
    }
}

// Random polylines with every pen setting, drawn by the fast paths and by
// the plain ones, must give the same bytes, also where they leave the raster.
TEST_F(RasterLinesTest, FastPathsMatchThePlainOnes)
{
    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (const bool rgba : {false, true}) {
        make_raster(48, 36, rgba);
        ScreenState &s = raster();
        const std::size_t bytes = static_cast<std::size_t>(s.rowBytes) * s.pictureHeight;
        for (int trial = 0; trial < 1500; ++trial) {
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << " trial " << trial << (rgba ? " RGBA" : ""));
            s.penWidth = pick(1, 4) == 1 ? pick(4, 11) : pick(1, 3);
            s.penCap = pick(0, 2);
            s.penJoin = pick(0, 2);
            s.clipActive = pick(0, 1);
            s.antiAliasOn = pick(0, 1);
            s.pixelClip[0] = pick(-3, 20);
            s.pixelClip[1] = pick(-3, 15);
            s.pixelClip[2] = pick(25, 50);
            s.pixelClip[3] = pick(20, 38);
            const int n = pick(1, 6);
            std::vector<int> x(n), y(n);
            for (int i = 0; i < n; ++i) {
                x[i] = pick(-40, 90);
                y[i] = pick(-30, 70);
            }
            if (pick(0, 3) == 0 && n > 2) {
                x[n - 1] = x[0];
                y[n - 1] = y[0];
            }
            std::memset(s.pixelRows, 0, bytes);
            qqvdraw(&s, x.data(), y.data(), n);
            const std::vector<std::uint8_t> fast(s.pixelRows, s.pixelRows + bytes);
            std::memset(s.pixelRows, 0, bytes);
            qqvdraw_reference(&s, x.data(), y.data(), n);
            ASSERT_TRUE(std::memcmp(fast.data(), s.pixelRows, bytes) == 0);
        }
        test::reset_record();
    }
}

// Lines are cut to the raster before they are walked: a walk along these
// would take hours and end in the program's time limit.
TEST_F(RasterLinesTest, HugeCoordinatesStayInsideAndAreQuick)
{
    for (const bool rgba : {false, true}) {
        make_raster(30, 20, rgba);
        struct {
            int width, clip, smooth;
        } pens[] = {{1, 0, 0}, {1, 1, 0}, {3, 1, 0}, {1, 0, 1}, {9, 0, 0}};
        for (const auto &p : pens) {
            raster().penWidth = p.width;
            raster().clipActive = p.clip;
            raster().antiAliasOn = p.smooth;
            polyline({{INT_MIN, INT_MIN},
                      {INT_MAX, INT_MAX},
                      {INT_MIN, 7},
                      {INT_MAX, 11},
                      {3, INT_MIN}});
        }
        // The diagonal through the origin is exact whatever its length.
        clear();
        raster().penWidth = 1;
        raster().clipActive = 0;
        polyline({{INT_MIN / 2, INT_MIN / 2}, {INT_MAX / 2, INT_MAX / 2}});
        PixelSet diagonal;
        for (int i = 0; i < 20; ++i) diagonal.insert({i, i});
        EXPECT_EQ(set_pixels(), diagonal);
        test::reset_record();
    }
}

} // namespace
} // namespace kavrix
