// Pieces of lines and polygons with points far beyond the plot limit are cut
// to the limit's square along their true edges.

#include <cmath>
#include <vector>

#include "maps/far_points.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

TEST(FarPointsTest, PiecesAreCutAlongTheirTrueLine)
{
    struct Case {
        const char *name;
        double in[4];
        bool kept;
        double out[4];
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"within", {1, 2, 3, 4}, true, {1, 2, 3, 4}},
        {"far end", {0, 0, 2e6, 4e6}, true, {0, 0, 5e5, 1e6}},
        {"far start", {-4e6, 1e3, 0, 1e3}, true, {-1e6, 1e3, 0, 1e3}},
        {"through", {-3e6, -3e6, 3e6, 3e6}, true, {-1e6, -1e6, 1e6, 1e6}},
        {"beside", {2e6, 0, 3e6, 5e6}, false, {}},
        {"undefined end", {0, 0, nan, 1}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double x0 = c.in[0], y0 = c.in[1], x1 = c.in[2], y1 = c.in[3];
        ASSERT_EQ(clip_to_plot_limit(x0, y0, x1, y1), c.kept);
        if (!c.kept) continue;
        EXPECT_DOUBLE_EQ(x0, c.out[0]);
        EXPECT_DOUBLE_EQ(y0, c.out[1]);
        EXPECT_DOUBLE_EQ(x1, c.out[2]);
        EXPECT_DOUBLE_EQ(y1, c.out[3]);
    }
}

TEST(FarPointsTest, PolygonsAreCutAlongTheirTrueEdges)
{
    // A triangle whose apex lies five times the limit away: its sides meet
    // the limit where they truly cross it.
    std::vector<double> x = {0, 1000, 0}, y = {0, 0, 5e6};
    clip_polygon_to_plot_limit(x, y);
    ASSERT_EQ(x.size(), 4U);
    // The same ring, from wherever the cut begins it.
    const std::vector<double> ex = {0, 1000, 800, 0}, ey = {0, 0, 1e6, 1e6};
    std::size_t start = 0;
    while (start < 4 && !(x[start] == 0 && y[start] == 0)) ++start;
    ASSERT_LT(start, 4U);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(x[(start + i) % 4], ex[i]) << i;
        EXPECT_DOUBLE_EQ(y[(start + i) % 4], ey[i]) << i;
    }
    // Within the limit nothing changes; an undefined point is left out.
    std::vector<double> wx = {0, 10, 10}, wy = {0, 0, 10};
    clip_polygon_to_plot_limit(wx, wy);
    EXPECT_EQ(wx, (std::vector<double>{0, 10, 10}));
    std::vector<double> ux = {0, 10, std::nan(""), 10}, uy = {0, 0, 5, 10};
    clip_polygon_to_plot_limit(ux, uy);
    EXPECT_EQ(ux, (std::vector<double>{0, 10, 10}));
}

} // namespace
} // namespace kavrix
