// Raster areas: rectangles, polygons (the active-edge filler against the
// plain one), discs, circle outlines, symbols, triangles and shaded spans.

#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "raster/raster_fixture.h"
#include "raster/raster_internal.h"

namespace kavrix {
namespace {

using test::Pixel;
using test::PixelSet;

class RasterAreasTest : public test::RasterTest {
protected:
    static PixelSet rows_of_spans(std::initializer_list<std::tuple<int, int, int>> spans)
    {
        PixelSet out;
        for (const auto &[y, x0, x1] : spans)
            for (int x = x0; x <= x1; ++x) out.insert({x, y});
        return out;
    }
};

TEST_F(RasterAreasTest, Rectangles)
{
    make_raster(20, 10, false);
    qqvfll(ctx(), 5, 2, 4, 6, 3); // x2 < x1
    EXPECT_TRUE(set_pixels().empty());
    qqvfll(ctx(), 18, 8, 40, 30, 3); // cut at the raster's edge
    EXPECT_EQ(set_pixels(), rows_of_spans({{8, 18, 19}, {9, 18, 19}}));
    EXPECT_EQ(raster().rasterColourIndex, 2); // the current colour stays

    clear();
    qqwwid(ctx(), 11, 3, 1);
    qqwwid(ctx(), 12, 2, 1);
    qqvfll(ctx(), INT_MIN, INT_MIN, 4, 3, test::kBlue); // clipping off: the raster only
    EXPECT_EQ(set_pixels().size(), 5u * 4u);
    EXPECT_EQ(qqvrpx(ctx(), 0, 0, 0), 4);
    clear();
    qqwwid(ctx(), 33, 2, 1); // clipping on
    qqvfll(ctx(), INT_MIN, INT_MIN, 4, 3, 3);
    EXPECT_EQ(set_pixels(), rows_of_spans({{2, 3, 4}, {3, 3, 4}}));
}

TEST_F(RasterAreasTest, PolygonCrossingRule)
{
    make_raster(20, 16, false);
    // Rows 1 to 10; row 0 meets only the horizontal edge, which gives no
    // crossing.
    const double tx[] = {0, 10, 0}, ty[] = {0, 0, 10};
    EXPECT_EQ(qqvpol(ctx(), tx, ty, 3), 0);
    PixelSet expected;
    for (int y = 1; y <= 10; ++y)
        for (int x = 0; x <= 10 - y; ++x) expected.insert({x, y});
    EXPECT_EQ(set_pixels(), expected) << picture();

    // Rounding adds 0.5 and truncates; the clip cuts the spans.
    clear();
    qqwwid(ctx(), 13, 7, 1);
    const double rx[] = {2.4, 9.6, 9.6, 2.4}, ry[] = {1.2, 1.2, 3.9, 3.9};
    EXPECT_EQ(qqvpol(ctx(), rx, ry, 4), 0);
    EXPECT_EQ(set_pixels(), rows_of_spans({{2, 2, 7}, {3, 2, 7}})) << picture();
}

TEST_F(RasterAreasTest, CrowdedRowKeepsTheFirst99Crossings)
{
    make_raster(210, 12, false);
    // A zigzag of 100 edges, each crossing row 5 at an odd column; the
    // closing edge is horizontal.
    std::vector<double> x, y;
    for (int i = 0; i <= 100; ++i) {
        x.push_back(2 * i);
        y.push_back(i % 2 == 0 ? 0 : 10);
    }
    const int n = static_cast<int>(x.size());
    EXPECT_EQ(qqvpol(ctx(), x.data(), y.data(), n), 1);
    // Pairs 1-3, 5-7, ..., 193-195; the 99th crossing (197) stays unpaired.
    EXPECT_TRUE(is_set(193, 5) && is_set(195, 5));
    EXPECT_FALSE(is_set(196, 5) || is_set(197, 5) || is_set(198, 5));
    const PixelSet fast = set_pixels();
    clear();
    EXPECT_EQ(fill_polygon_reference(raster(), current_paint(raster()), x.data(), y.data(), n), 1);
    EXPECT_EQ(set_pixels(), fast);
}

// Random polygons, also with vertices far outside, NaN and infinite
// coordinates and crowded rows: the active-edge filler must set exactly the
// pixels of the plain one and report the same status.
TEST_F(RasterAreasTest, ActiveEdgeFillerMatchesThePlainOne)
{
    const unsigned seed = 7031;
    std::mt19937 random(seed);
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (const bool rgba : {false, true}) {
        make_raster(64, 48, rgba);
        ScreenState &s = raster();
        const std::size_t bytes = static_cast<std::size_t>(s.rowBytes) * s.pictureHeight;
        for (int trial = 0; trial < 3000; ++trial) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " trial " << trial);
            s.pixelClip[0] = pick(-2, 10);
            s.pixelClip[1] = pick(-2, 10);
            s.pixelClip[2] = pick(40, 70);
            s.pixelClip[3] = pick(30, 50);
            const int n = pick(1, 4) == 1 ? pick(100, 260) : pick(1, 12);
            std::vector<double> x(n), y(n);
            for (int i = 0; i < n; ++i) {
                const bool whole = pick(0, 3) == 0; // vertices on pixel rows hit the rule's edges
                x[i] = whole ? pick(-20, 80) : real(-30, 90);
                y[i] = whole ? pick(-20, 60) : real(-30, 80);
                switch (pick(0, 60)) {
                case 0:
                    x[i] = NAN;
                    break;
                case 1:
                    y[i] = NAN;
                    break;
                case 2:
                    y[i] = (pick(0, 1) ? 1 : -1) * INFINITY;
                    break;
                case 3:
                    x[i] = (pick(0, 1) ? 1 : -1) * 1e300;
                    break;
                case 4:
                    y[i] = y[i > 0 ? i - 1 : 0] + real(-0.009, 0.009);
                    break; // nearly flat edge
                default:
                    break;
                }
            }
            std::memset(s.pixelRows, 0, bytes);
            const int fast_status = fill_polygon(s, current_paint(s), x.data(), y.data(), n);
            const std::vector<std::uint8_t> fast(s.pixelRows, s.pixelRows + bytes);
            std::memset(s.pixelRows, 0, bytes);
            const int plain_status =
                fill_polygon_reference(s, current_paint(s), x.data(), y.data(), n);
            ASSERT_EQ(fast_status, plain_status);
            ASSERT_TRUE(std::memcmp(fast.data(), s.pixelRows, bytes) == 0);
        }
        test::reset_record();
    }
}

TEST_F(RasterAreasTest, DiscsAndCircles)
{
    make_raster(24, 20, false);
    qqvcircf(&raster(), 10, 10, 3, 0);
    const PixelSet disc = rows_of_spans(
        {{7, 10, 10}, {8, 8, 12}, {9, 7, 13}, {10, 7, 13}, {11, 7, 13}, {12, 8, 12}, {13, 10, 10}});
    EXPECT_EQ(set_pixels(), disc) << picture();
    // Centred 2 rows below the clip's top: the rows above are cut, every row
    // below the centre is drawn.
    clear();
    qqwwid(ctx(), 12, 8, 1);
    qqvcircf(&raster(), 10, 10, 3, 0);
    PixelSet cut;
    for (const Pixel &p : disc)
        if (p.second >= 8) cut.insert(p);
    EXPECT_EQ(set_pixels(), cut) << picture();
    qqwwid(ctx(), 12, 0, 1);

    // The midpoint outline of radius 5: octant points (0,5), (1,5), (2,5),
    // (3,4), (4,3) and their mirror images.
    clear();
    qqvcirc(&raster(), 10, 10, 5, 0);
    PixelSet outline;
    for (const auto &[a, b] : std::vector<Pixel>{{0, 5}, {1, 5}, {2, 5}, {3, 4}})
        for (const int sx : {-1, 1})
            for (const int sy : {-1, 1}) {
                outline.insert({10 + sx * a, 10 + sy * b});
                outline.insert({10 + sx * b, 10 + sy * a});
            }
    EXPECT_EQ(outline.size(), 28u);
    EXPECT_EQ(set_pixels(), outline) << picture();
    clear();
    qqvcirc(&raster(), 10, 10, 5, 1); // upper half
    PixelSet upper;
    for (const Pixel &p : outline)
        if (p.second <= 10) upper.insert(p);
    EXPECT_EQ(set_pixels(), upper) << picture();

    // A 3-pixel pen widens each point across the outline: vertically at the
    // top and bottom, horizontally at the sides.
    clear();
    raster().penWidth = 3;
    qqvcirc(&raster(), 10, 10, 5, 0);
    EXPECT_TRUE(is_set(10, 4) && is_set(10, 6) && is_set(4, 10) && is_set(16, 10)) << picture();
    EXPECT_FALSE(is_set(9, 10) || is_set(10, 10)) << picture();
}

// Shapes are cut to the raster before they are filled: filling these
// whole would take hours and end in the program's time limit.
TEST_F(RasterAreasTest, HugeShapesAreCheap)
{
    make_raster(40, 30, true);
    qqvcircf(&raster(), 20, INT_MAX - 5, INT_MAX, 0);
    qqvcircf(&raster(), INT_MIN, INT_MIN, 1 << 30, 0);
    qqvsym(ctx(), 15, 20, 15, INT_MAX);
    qqvsym(ctx(), 21, INT_MAX, INT_MIN, 50);
    raster().penWidth = INT_MAX;
    qqvsym(ctx(), 22, 20, 15, 100);
    const int x[] = {INT_MIN, INT_MAX, 0}, y[] = {INT_MAX, 0, INT_MIN};
    qqvftr(ctx(), x, y, 3);
    EXPECT_FALSE(set_pixels().empty());
}

TEST_F(RasterAreasTest, Symbols)
{
    make_raster(30, 30, false);
    auto symbol = [&](int n, int size) {
        clear();
        qqvsym(ctx(), n, 15, 15, size);
        return set_pixels();
    };
    PixelSet star = symbol(2, 10);
    const PixelSet down = symbol(6, 10);
    star.insert(down.begin(), down.end());
    EXPECT_EQ(symbol(11, 10), star); // six-pointed star
    EXPECT_EQ(symbol(21, 1), (PixelSet{{15, 15}}));
    EXPECT_TRUE(symbol(24, 10).empty());
    EXPECT_TRUE(symbol(-1, 10).empty());
    EXPECT_EQ(symbol(16, 6), rows_of_spans({{12, 12, 18},
                                            {13, 12, 18},
                                            {14, 12, 18},
                                            {15, 12, 18},
                                            {16, 12, 18},
                                            {17, 12, 18},
                                            {18, 12, 18}}))
        << picture();
    const PixelSet square = symbol(0, 6);
    EXPECT_TRUE(square.count({12, 12}) && square.count({18, 18}) && !square.count({15, 15}));
    // The filled disc and its upper half; the symbol keeps clipping off.
    EXPECT_EQ(symbol(23, 6).size(), 1u + 5u + 7u + 7u);
    EXPECT_EQ(raster().clipActive, 0);
    // Symbols at the edge are cut.
    clear();
    qqvsym(ctx(), 16, 0, 29, 8);
    EXPECT_EQ(set_pixels(),
              rows_of_spans({{25, 0, 4}, {26, 0, 4}, {27, 0, 4}, {28, 0, 4}, {29, 0, 4}}))
        << picture();
}

TEST_F(RasterAreasTest, Triangles)
{
    make_raster(20, 12, false);
    const int tx[] = {2, 12, 7}, ty[] = {2, 2, 7}; // two vertices on the top row
    qqvftr(ctx(), tx, ty, 3);
    EXPECT_EQ(raster().rasterColourIndex, 3);
    EXPECT_TRUE(is_set(2, 2) && is_set(12, 2) && is_set(7, 7) && !is_set(7, 8));
    EXPECT_EQ(set_pixels().size(), 11u + 9u + 7u + 5u + 3u + 1u) << picture();
    clear();
    const int fx[] = {9, 3, 15}, fy[] = {4, 4, 4};
    qqvftr(ctx(), fx, fy, 3);
    EXPECT_EQ(set_pixels(), rows_of_spans({{4, 3, 15}}));
}

TEST_F(RasterAreasTest, ShadedSpans)
{
    make_raster(12, 4, true);
    ScreenState &s = raster();
    const double black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
    qqvhln(&s, 1.0, 11.0, 1, black, white, 0.0, 1.0);
    auto red = [&](int x, int y) { return s.pixelRows[y * s.rowBytes + 4 * x]; };
    EXPECT_EQ(red(0, 1), 0);
    EXPECT_EQ(red(1, 1), 0);
    EXPECT_EQ(red(6, 1), 128); // 127.5 rounded up
    EXPECT_EQ(red(11, 1), 255);
    const double odd[3] = {-40, 300, NAN};
    qqvhln(&s, NAN, 5, 2, odd, odd, 0, 0);
    qqvhln(&s, 0, 3, 2, odd, odd, 0, 0); // channels are kept in 0..255
    EXPECT_EQ(s.pixelRows[2 * s.rowBytes + 4], 0);
    EXPECT_EQ(s.pixelRows[2 * s.rowBytes + 5], 255);

    // With a depth test, an equal depth draws unless blending is on.
    s.screenDepthBuffer.reset(new float[12 * 4]);
    for (int i = 0; i < 48; ++i) s.screenDepthBuffer[i] = 0.5f;
    s.depthBufferSize[0] = 12, s.depthBufferSize[1] = 4;
    s.depthTestOn = 1;
    qqvhln(&s, 0, 11, 3, white, white, 0.5, 0.5);
    EXPECT_EQ(red(5, 3), 255);
    std::memset(s.pixelRows + 3 * s.rowBytes, 0, s.rowBytes);
    s.alphaBlendOn = 1;
    qqvhln(&s, 0, 11, 3, white, white, 0.5, 0.5);
    EXPECT_EQ(red(5, 3), 0);
    qqvhln(&s, 0, 11, 3, white, white, 0.2, 0.2); // in front: blended at alpha 255
    EXPECT_EQ(red(5, 3), 255);
    EXPECT_FLOAT_EQ(s.screenDepthBuffer[3 * 12 + 5], 0.2f);

    // Index spans: on an RGBA raster the table colour of each index.
    qqvhln2(&s, 2, 6, 0, 0.0, 4.0);
    EXPECT_EQ(qqvrpx(ctx(), 4, 0, 1), test::kRed);
    EXPECT_EQ(qqvrpx(ctx(), 6, 0, 1), test::kBlue);
}

} // namespace
} // namespace kavrix
