// Gridding of scattered points: weighted means of the points around a node,
// exact hits that fix a node, nodes out of reach, the matrix layout, the
// grid range (axis scaling, logarithmic axes, the sursze range), and the
// refusals.

#include <cmath>
#include <limits>
#include <vector>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

constexpr double kEmpty = -1.0; // the value of nodes no point reaches

// A grid of nx by ny nodes with its work arrays.
struct Matrix {
    int nx, ny;
    std::vector<double> z, weights;
    std::vector<int> counts;

    Matrix(int x, int y)
        : nx(x), ny(y), z(static_cast<std::size_t>(x * y)), weights(z.size()), counts(z.size())
    {
    }
    std::size_t at(int i, int j) const { return static_cast<std::size_t>((i - 1) * ny + (j - 1)); }
    double node(int i, int j) const { return z[at(i, j)]; }
    int count(int i, int j) const { return counts[at(i, j)]; }

    void grid(const std::vector<double> &x, const std::vector<double> &y,
              const std::vector<double> &values)
    {
        getmat(x.data(), y.data(), values.data(), static_cast<int>(x.size()), z.data(), nx, ny,
               kEmpty, counts.data(), weights.data());
    }
};

class ScatteredGridTest : public test::StartedPlotTest {
protected:
    void SetUp() override
    {
        StartedPlotTest::SetUp();
        nograf();
    }
    // An axis system from 0 to 4 on both axes: nodes one unit apart.
    void open_axes() { graf(0, 4, 0, 1, 0, 4, 0, 1); }
};

TEST_F(ScatteredGridTest, NodesTakeTheWeightedMeanOfTheirPoints)
{
    open_axes();
    Matrix m(5, 3); // X 0..4 in steps of 1, Y 0..4 in steps of 2
    m.grid({0.5, 1.5, 1.0}, {0.0, 0.0, 1.0}, {2.0, 4.0, 8.0});
    // Node (2, 1) at (1, 0): two points at 0.5 and one at 1, weights 1 / d^2.
    EXPECT_EQ(m.count(2, 1), 3);
    EXPECT_DOUBLE_EQ(m.weights[m.at(2, 1)], 4.0 + 4.0 + 1.0);
    EXPECT_DOUBLE_EQ(m.node(2, 1), (4.0 * 2.0 + 4.0 * 4.0 + 1.0 * 8.0) / 9.0);
    // Y runs fastest: node (1, 2) at (0, 2) is the second element.
    EXPECT_EQ(m.at(1, 2), 1u);
    EXPECT_GT(m.count(1, 2), 0);
    // More than two grid steps from every point: the fill value.
    EXPECT_EQ(m.count(5, 3), 0);
    EXPECT_EQ(m.node(5, 3), kEmpty);
    EXPECT_EQ(m.node(5, 1), kEmpty);
}

TEST_F(ScatteredGridTest, TheFirstExactHitFixesANode)
{
    open_axes();
    Matrix m(5, 5);
    m.grid({1.0, 1.0, 1.5, 1.2}, {1.0, 1.0, 1.0, 1.3}, {5.0, 9.0, 100.0, 50.0});
    EXPECT_EQ(m.count(2, 2), -1);
    EXPECT_EQ(m.node(2, 2), 5.0);
    EXPECT_EQ(m.count(3, 2), 4); // its neighbour is an ordinary mean of all four
}

TEST_F(ScatteredGridTest, PointsWithoutANumberAreSkipped)
{
    open_axes();
    Matrix m(5, 5);
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    m.grid({nan, 1.0, 2.0, inf}, {1.0, nan, 2.0, 1.0}, {1.0, 1.0, inf, 1.0});
    for (double v : m.z) EXPECT_EQ(v, kEmpty);
}

TEST_F(ScatteredGridTest, TheGridWindowFollowsMdfmatFields)
{
    open_axes();
    ctx->contour.gridIterX = 1;
    ctx->contour.gridIterY = 3;
    ctx->contour.gridWeight = 1.0;
    Matrix m(5, 5);
    m.grid({0.5}, {0.5}, {3.0});
    EXPECT_EQ(m.node(2, 4), 3.0);    // three steps along Y
    EXPECT_EQ(m.node(3, 1), kEmpty); // but only one along X
    EXPECT_DOUBLE_EQ(m.weights[m.at(1, 1)], 1.0 / std::sqrt(0.5));
}

TEST_F(ScatteredGridTest, LogarithmicAxesGridLinearValues)
{
    axsscl("LOG", "X");
    graf(0, 2, 0, 1, 0, 4, 0, 1); // X from 1 to 100
    Matrix m(3, 2);
    m.grid({50.5, 100.0}, {0.0, 4.0}, {7.0, 8.0});
    EXPECT_EQ(m.count(2, 1), -1);
    EXPECT_EQ(m.node(2, 1), 7.0);
    EXPECT_EQ(m.node(3, 2), 8.0);
}

TEST_F(ScatteredGridTest, TheSurfaceRangeTakesPrecedence)
{
    open_axes();
    ctx->graf3d.surfaceSizeSet = 1;
    const double range[4] = {10.0, 14.0, 0.0, 4.0};
    std::copy(range, range + 4, ctx->graf3d.surfaceSize);
    Matrix m(5, 5);
    m.grid({11.0}, {2.0}, {6.0});
    EXPECT_EQ(m.node(2, 3), 6.0);
    EXPECT_EQ(m.count(2, 3), -1);
}

TEST_F(ScatteredGridTest, Refusals)
{
    test::MessageCapture out;
    Matrix m(5, 5);
    m.grid({1.0}, {1.0}, {1.0});
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in getmat!   ( 1)\n");

    open_axes();
    const struct {
        int n, nx, ny;
    } counts[] = {{0, 5, 5}, {1, 1, 5}, {1, 5, 1}, {-3, 5, 5}, {1, 65536, 65536}};
    const double x = 1.0, y = 1.0, z = 1.0;
    for (const auto &c : counts) {
        getmat(&x, &y, &z, c.n, m.z.data(), c.nx, c.ny, 0.0, m.counts.data(), m.weights.data());
        EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in getmat!\n");
    }
    getmat(&x, &y, nullptr, 1, m.z.data(), 5, 5, 0.0, m.counts.data(), m.weights.data());
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in getmat!\n");

    // A range whose ends are equal has no grid steps.
    ctx->graf3d.surfaceSizeSet = 1;
    const double range[4] = {1.0, 1.0, 0.0, 4.0};
    std::copy(range, range + 4, ctx->graf3d.surfaceSize);
    m.z.assign(m.z.size(), 42.0);
    m.grid({1.0}, {1.0}, {1.0});
    EXPECT_EQ(out.take(), " <<<< Warning 10: Begin and end of scaling are equal in getmat!\n");
    EXPECT_EQ(m.node(1, 1), 42.0);
}

} // namespace
} // namespace kavrix
