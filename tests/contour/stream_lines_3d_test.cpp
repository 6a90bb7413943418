// 3D stream lines and stream lines on triangles: straight lines of a
// uniform field point by point as the pen draws them, the bounds of a line
// (most points, the field box, values without a number), the automatic
// seeding, triangles against the same field on a grid, the refusals, and
// pages read back through ghostscript and poppler.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "axes/axis_plot_fixture.h"
#include "graf3d/plot_3d_fixture.h"
#include "support/ghostscript.h"

namespace kavrix {
namespace {

// A field on a 0..10 grid of 6 points a side, given by f(x, y, z) -> (u, v, w).
struct Field3 {
    static constexpr int n = 6;
    double x[n], y[n], z[n], u[n * n * n], v[n * n * n], w[n * n * n];

    template <class F> explicit Field3(F f)
    {
        for (int i = 0; i < n; ++i) x[i] = y[i] = z[i] = 2.0 * i;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k) {
                    const int at = (i * n + j) * n + k;
                    f(x[i], y[j], z[k], u[at], v[at], w[at]);
                }
    }
    void draw(const double *xp, const double *yp, const double *zp, int count) const
    {
        stream3d(u, v, w, n, n, n, x, y, z, xp, yp, zp, count);
    }
};

void diagonal(double, double, double, double &u, double &v, double &w)
{
    u = 1, v = 2, w = 2;
}

class Stream3dTest : public test::Plot3dTest {
protected:
    std::vector<test::PenStep> steps_of(const std::function<void()> &draw)
    {
        open_3d();
        draw();
        return close_plot();
    }
};

TEST_F(Stream3dTest, UniformFieldGivesStraightLinesOfPredictableLength)
{
    const Field3 f(diagonal);
    const double xp[1] = {5}, yp[1] = {4}, zp[1] = {3};
    const std::vector<test::PenStep> got = steps_of([&] { f.draw(xp, yp, zp, 1); });
    // Steps of h = 10 x the single-precision 0.01 along (1, 2, 2) / 3, each
    // half until the next point would leave the field box.
    open_3d();
    const double h = 10 * ctx->contour.streamStep;
    std::vector<test::PenStep> want;
    for (const double sign : {1.0, -1.0}) {
        for (int k = 0;; ++k) {
            const double t = sign * k * h / 3;
            const double p[3] = {5 + t, 4 + 2 * t, 3 + 2 * t};
            if (p[1] > 10 || p[2] < 0 || p[2] > 10 || p[1] < 0) break;
            want.push_back(user_at(k > 0, p[0], p[1], p[2]));
        }
    }
    close_plot();
    // Y rises 2 h / 3 a step: downstream 90 steps to y = 10, upstream Z
    // falls to 0 after 45.
    EXPECT_EQ(want.size(), 91u + 46u);
    expect_steps(got, want);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(Stream3dTest, LinesEndAtTheirMostPointsAndWhereValuesAreMissing)
{
    const double xp[1] = {5}, yp[1] = {4}, zp[1] = {3};
    const Field3 f(diagonal);
    const std::vector<test::PenStep> whole = steps_of([&] { f.draw(xp, yp, zp, 1); });
    const std::vector<test::PenStep> bounded = steps_of([&] {
        stmopt(10, "POINTS");
        f.draw(xp, yp, zp, 1);
    });
    EXPECT_EQ(bounded.size(), 20u); // 10 points a half
    // Values without a number beyond y = 6 end the line where it reaches
    // them, as a vanishing field does; a field of nothing but NaN draws nothing.
    const Field3 holes([](double, double y, double, double &u, double &v, double &w) {
        u = 1, v = 2, w = 2;
        if (y > 7) u = std::nan("");
    });
    const std::vector<test::PenStep> cut = steps_of([&] { holes.draw(xp, yp, zp, 1); });
    EXPECT_GT(cut.size(), 20u);
    EXPECT_LT(cut.size(), whole.size());
    for (const auto &field : {Field3([](double, double, double, double &u, double &v, double &w) {
                                  u = v = w = std::nan("");
                              }),
                              Field3([](double, double, double, double &u, double &v, double &w) {
                                  u = v = w = 0;
                              })}) {
        EXPECT_TRUE(steps_of([&] { field.draw(xp, yp, zp, 1); }).empty());
        EXPECT_TRUE(steps_of([&] { field.draw(nullptr, nullptr, nullptr, 0); }).empty());
    }
}

TEST_F(Stream3dTest, AutomaticSeedingFillsTheBoxWithLines)
{
    const Field3 f([](double x, double, double z, double &u, double &v, double &w) {
        u = -(z - 5), v = 0.3, w = x - 5; // a screw about the Y axis
    });
    // Lines (pen moves) at a separation, after the settings of `set`.
    auto lines_at = [&](double separation, const std::function<void()> &set) {
        int lines = 0;
        for (const test::PenStep &s : steps_of([&] {
                 set();
                 stmval(separation, "DIST");
                 f.draw(nullptr, nullptr, nullptr, 0);
             }))
            lines += s.draw ? 0 : 1;
        return lines;
    };
    const int dense = lines_at(0.02, [] {}), sparse = lines_at(0.05, [] {});
    EXPECT_GT(sparse, 10);
    EXPECT_GT(dense, 3 * sparse); // lines 2.5 times closer in two directions
    EXPECT_EQ(messages->take(), "");
}

// The candidate seeds on a circle around a line are placed like the corners
// of a solid: rot3d turns the circle about the segment's midpoint, and the
// 3D user transformation moves it with the box. In a field along Z the
// first line runs up the edge x = y = 0 from the node (0, 0, 0); the first
// candidate inside the field is the one 0.8 (4 x 0.02 x 10) beside it at
// angle 90 degrees, (0, 0.8, 0).
TEST_F(Stream3dTest, SeedCirclesTurnWithRot3dAndTheUserTransformation)
{
    const Field3 up(
        [](double, double, double, double &u, double &v, double &w) { u = 0, v = 0, w = 1; });
    const double c45 = 0.8 * std::cos(45 * 3.1415927 / 180);
    const struct Case {
        const char *name;
        std::function<void()> set;
        double first[2];  // where the first line is drawn, in user x and y at z 0
        double second[2]; // where the second one starts
    } cases[] = {
        {"plain", [] {}, {0, 0}, {0, 0.8}},
        // Turned by 45 degrees about Z, the candidates at 0, 90 and 270
        // degrees leave the field; the one at 180 degrees comes in at 45.
        {"rot3d", [] { rot3d(0, 0, 45); }, {0, 0}, {c45, c45}},
        // Shifted by 0.4 along X with the box, and drawn shifted again.
        {"tr3shf", [] { tr3shf(0.4, 0, 0); }, {0.4, 0}, {0.8, 0.8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open_3d();
        clip3d("NONE");
        c.set();
        const test::PenStep first = user_at(false, c.first[0], c.first[1], 0);
        const test::PenStep second = user_at(false, c.second[0], c.second[1], 0);
        up.draw(nullptr, nullptr, nullptr, 0);
        const std::vector<test::PenStep> steps = close_plot();
        EXPECT_EQ(messages->take(), "");
        ASSERT_FALSE(steps.empty());
        expect_steps({steps.front()}, {first});
        // The first line's moves begin its halves or repeat its last point
        // (a full pen buffer); the first other move begins the second line.
        test::PenStep start = steps.front();
        for (std::size_t k = 1; k < steps.size(); ++k) {
            const test::PenStep &s = steps[k];
            if (s.draw || std::hypot(s.x - first.x, s.y - first.y) < 1 ||
                (s.x == steps[k - 1].x && s.y == steps[k - 1].y))
                continue;
            start = s;
            break;
        }
        expect_steps({start}, {second});
    }
}

TEST_F(Stream3dTest, SolidArrowsAreHiddenLikeSolids)
{
    open_svg_3d();
    stmmod("ON", "ARROWS");
    stmopt(-2, "ARROWS");
    const Field3 f(diagonal);
    const double xp[1] = {5}, yp[1] = {4}, zp[1] = {3};
    f.draw(xp, yp, zp, 1);
    EXPECT_EQ(ctx->graf3d.depthSortActive, 0);
    std::size_t filled = 0;
    for (const test::Element &e : close_svg()) filled += e.filled ? 1 : 0;
    EXPECT_GT(filled, 20u);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(Stream3dTest, BadArgumentsWarnAndDrawNothing)
{
    const Field3 f(diagonal);
    const double falling[6] = {10, 8, 6, 6, 2, 0};
    const double out[1] = {11}, in[1] = {5};
    const std::vector<std::pair<std::function<void()>, const char *>> cases = {
        {[&] { stream3d(f.u, f.v, f.w, 6, 6, 1, f.x, f.y, f.z, in, in, in, 1); }, "Warning 2"},
        {[&] { stream3d(f.u, f.v, f.w, 6, 6, 6, f.x, falling, f.z, in, in, in, 1); }, "124"},
        {[&] { stream3d(f.u, f.v, f.w, 6, 6, 6, f.x, f.y, f.z, out, in, in, 1); }, "180"},
        {[&] { stream3d(f.u, f.v, nullptr, 6, 6, 6, f.x, f.y, f.z, in, in, in, 1); },
         "Warning 2"},
        {[&] { stream3d(f.u, f.v, f.w, 6, 6, 6, f.x, f.y, f.z, in, in, in, -1); }, "Warning 2"},
        {[&] {
             shdmod("SMOOTH", "SURF");
             stmopt(-2, "ARROWS");
             f.draw(in, in, in, 1);
         },
         "Warning 40"},
    };
    for (const auto &[draw, warning] : cases) {
        SCOPED_TRACE(warning);
        EXPECT_TRUE(steps_of(draw).empty());
        EXPECT_NE(messages->take().find(warning), std::string::npos);
    }
}

// A linear field on the 0..10 square, on a grid of 11 x 11 points and on
// the two triangles of each of its cells: both interpolate it exactly.
struct SquareField {
    static constexpr int n = 11;
    double gx[n], gy[n], gu[n * n], gv[n * n]; // the grid
    std::vector<double> x, y, u, v;            // the points of the triangles
    std::vector<int> i1, i2, i3;

    SquareField()
    {
        for (int i = 0; i < n; ++i) gx[i] = gy[i] = i;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                gu[i * n + j] = 1 + 0.1 * j;
                gv[i * n + j] = 0.5 - 0.08 * i;
                x.push_back(i), y.push_back(j);
                u.push_back(gu[i * n + j]), v.push_back(gv[i * n + j]);
            }
        for (int i = 0; i + 1 < n; ++i)
            for (int j = 0; j + 1 < n; ++j) {
                const int a = i * n + j + 1, b = a + n; // 1-based: (i, j) and (i + 1, j)
                i1.insert(i1.end(), {a, a});
                i2.insert(i2.end(), {b, b + 1});
                i3.insert(i3.end(), {b + 1, a + 1});
            }
    }
    void triangles(const double *xp, const double *yp, int nseed) const
    {
        stmtri(u.data(), v.data(), x.data(), y.data(), n * n, i1.data(), i2.data(), i3.data(),
               static_cast<int>(i1.size()), xp, yp, nseed);
    }
};

class StreamTrianglesTest : public test::AxisPlotTest {
protected:
    std::vector<test::PenStep> steps_of(const std::function<void()> &draw)
    {
        open_axes();
        draw();
        return close_plot();
    }
};

TEST_F(StreamTrianglesTest, LinesMatchTheSameFieldOnAGrid)
{
    const SquareField f;
    const double xp[3] = {1, 5, 9.5}, yp[3] = {1, 5, 0.5};
    const std::vector<test::PenStep> grid =
        steps_of([&] { stream(f.gu, f.gv, f.n, f.n, f.gx, f.gy, xp, yp, 3); });
    const std::vector<test::PenStep> tri = steps_of([&] { f.triangles(xp, yp, 3); });
    ASSERT_GT(grid.size(), 100u);
    ASSERT_EQ(tri.size(), grid.size());
    for (std::size_t k = 0; k < grid.size(); ++k) {
        EXPECT_EQ(tri[k].draw, grid[k].draw);
        EXPECT_NEAR(tri[k].x, grid[k].x, 0.05);
        EXPECT_NEAR(tri[k].y, grid[k].y, 0.05);
    }
    EXPECT_EQ(messages->take(), "");
}

// Two triangles on either side of the square's diagonal with points of
// their own, the field along X in the lower one and along Y in the upper
// one: a start point on the diagonal takes the field of the first triangle.
TEST_F(StreamTrianglesTest, AStartOnASharedEdgeTakesTheFirstTriangle)
{
    const double x[6] = {0, 10, 10, 0, 10, 0}, y[6] = {0, 0, 10, 0, 10, 10};
    const double u[6] = {1, 1, 1, 0, 0, 0}, v[6] = {0, 0, 0, 1, 1, 1};
    const double xp[1] = {5}, yp[1] = {5};
    for (const bool lower_first : {true, false}) {
        SCOPED_TRACE(lower_first);
        const int lower[3] = {1, 2, 3}, upper[3] = {4, 5, 6};
        const int *a = lower_first ? lower : upper, *b = lower_first ? upper : lower;
        const int i1[2] = {a[0], b[0]}, i2[2] = {a[1], b[1]}, i3[2] = {a[2], b[2]};
        const std::vector<test::PenStep> got = steps_of(
            [&] { stmtri(u, v, x, y, 6, i1, i2, i3, 2, xp, yp, 1); });
        ASSERT_GE(got.size(), 2u);
        // Page Y grows downwards: a line up the page has a smaller Y.
        const double dx = got[1].x - got[0].x, dy = got[1].y - got[0].y;
        EXPECT_EQ(std::fabs(dx) > std::fabs(dy), lower_first);
    }
}

TEST_F(StreamTrianglesTest, AutomaticSeedingStartsAtTheTriangles)
{
    const SquareField f;
    const std::vector<test::PenStep> got = steps_of([&] { f.triangles(nullptr, nullptr, 0); });
    int lines = 0;
    for (const test::PenStep &s : got) lines += s.draw ? 0 : 1;
    EXPECT_GT(lines, 5);
    EXPECT_EQ(messages->take(), "");
}

// The field's domain is its triangles: a point that no triangle uses,
// far off or not even a number, changes neither the step nor the seeds.
TEST_F(StreamTrianglesTest, PointsOutsideEveryTriangleChangeNothing)
{
    const SquareField f;
    const double xp[2] = {1, 5}, yp[2] = {1, 5};
    for (const int nseed : {2, 0}) {
        const std::vector<test::PenStep> alone = steps_of([&] { f.triangles(xp, yp, nseed); });
        ASSERT_GT(alone.size(), 10u);
        for (const double far : {100.0, std::nan("")}) {
            SCOPED_TRACE(std::to_string(nseed) + " " + std::to_string(far));
            SquareField g;
            g.x.push_back(far), g.y.push_back(-far), g.u.push_back(0), g.v.push_back(1);
            const std::vector<test::PenStep> with = steps_of([&] {
                stmtri(g.u.data(), g.v.data(), g.x.data(), g.y.data(), g.n * g.n + 1, g.i1.data(),
                       g.i2.data(), g.i3.data(), static_cast<int>(g.i1.size()), xp, yp, nseed);
            });
            EXPECT_EQ(messages->take(), "");
            ASSERT_EQ(with.size(), alone.size());
            for (std::size_t k = 0; k < alone.size(); ++k) {
                EXPECT_EQ(with[k].draw, alone[k].draw);
                EXPECT_EQ(with[k].x, alone[k].x);
                EXPECT_EQ(with[k].y, alone[k].y);
            }
        }
    }
}

TEST_F(StreamTrianglesTest, BadArgumentsWarnAndDrawNothing)
{
    SquareField bad_vertex, nan_point, f;
    bad_vertex.i3[7] = 122; // one past the last point
    nan_point.y[30] = std::nan("");
    const double out[1] = {11}, in[1] = {5};
    const std::vector<std::pair<std::function<void()>, const char *>> cases = {
        {[&] { stmtri(f.u.data(), f.v.data(), f.x.data(), f.y.data(), 3, f.i1.data(), f.i2.data(),
                      f.i3.data(), 200, in, in, 1); },
         "Warning 2"},
        {[&] { stmtri(f.u.data(), f.v.data(), f.x.data(), f.y.data(), 121, f.i1.data(),
                      f.i2.data(), f.i3.data(), 1, in, in, 1); },
         "Warning 2"},
        {[&] { bad_vertex.triangles(in, in, 1); }, "Warning 2"},
        {[&] { f.triangles(out, in, 1); }, "180"},
        {[&] { f.triangles(nullptr, in, 1); }, "Warning 2"},
        {[&] { nan_point.triangles(in, in, 1); }, "Warning 2"},
    };
    for (const auto &[draw, warning] : cases) {
        SCOPED_TRACE(warning);
        EXPECT_TRUE(steps_of(draw).empty());
        EXPECT_NE(messages->take().find(warning), std::string::npos);
    }
}

// Stream lines in 3D and on triangles, with arrows, render through
// ghostscript (PostScript) and poppler (PDF).
class StreamPagesTest : public test::Plot3dTest {};

TEST_F(StreamPagesTest, PagesRenderThroughGhostscriptAndPoppler)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    const Field3 screw([](double x, double, double z, double &u, double &v, double &w) {
        u = -(z - 5), v = 0.3, w = x - 5;
    });
    const SquareField square;
    for (const char *format : {"PSCL", "PDF"}) {
        SCOPED_TRACE(format);
        const std::string file = open_page_3d(format, "streams");
        stmmod("ON", "ARROWS");
        screw.draw(nullptr, nullptr, nullptr, 0);
        endgrf();
        graf(0, 10, 0, 2, 0, 10, 0, 2);
        square.triangles(nullptr, nullptr, 0);
        kavfin();
        EXPECT_EQ(messages->take(), "");
        EXPECT_GT(rendered_ink(file).pixels, 3000u);
    }
}

} // namespace
} // namespace kavrix
