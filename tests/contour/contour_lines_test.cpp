// The public contour line routines as a plotter file shows them: contur
// draws exactly the points conpts returns, thick lines as shifted passes,
// conmat's grid over the axis scaling, concrv's given points, gaps at nodes
// without finite values and whole lines beside them, the settings every
// call puts back, and the refusals.

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "axes/axis_plot_fixture.h"

namespace kavrix {
namespace {

// A smooth surface over 0..10 with hills, a valley and lines to the border.
struct Surface {
    static constexpr int nx = 23, ny = 17;
    double x[nx], y[ny], z[nx * ny];

    Surface()
    {
        for (int i = 0; i < nx; ++i) x[i] = 10.0 * i / (nx - 1);
        for (int j = 0; j < ny; ++j) y[j] = 10.0 * j / (ny - 1);
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                z[i * ny + j] = std::sin(0.7 * x[i]) * std::cos(0.5 * y[j]) + 0.05 * x[i];
    }
};

struct Lines {
    std::vector<double> x, y;
    std::vector<int> counts;
};

Lines contour_points(const double *x, int nx, const double *y, int ny, const double *z,
                     double level)
{
    Lines out;
    out.x.resize(5000);
    out.y.resize(5000);
    out.counts.resize(100);
    int n = -1;
    conpts(x, nx, y, ny, z, level, out.x.data(), out.y.data(), 5000, out.counts.data(), 100, &n);
    out.counts.resize(static_cast<std::size_t>(n));
    return out;
}

class ContourLinesTest : public test::AxisPlotTest {
protected:
    // The axis system 0..10 without clipping: lines along its border stay
    // whole for the comparisons.
    void open_unclipped_axes()
    {
        open_axes();
        noclip();
    }

    // The pen steps a line list gives: a move to each line's first point and
    // draws to the others, in plot units.
    static std::vector<test::PenStep> steps_of(const Lines &lines)
    {
        std::vector<test::PenStep> steps;
        std::size_t k = 0;
        for (int count : lines.counts) {
            for (int p = 0; p < count; ++p, ++k)
                steps.push_back({p > 0, px(lines.x[k]), py(lines.y[k])});
        }
        return steps;
    }

    // Moves that go nowhere (a full pen buffer starts again where it was)
    // are left out.
    static std::vector<test::PenStep> moving(const std::vector<test::PenStep> &steps)
    {
        std::vector<test::PenStep> out;
        for (const test::PenStep &s : steps) {
            if (!s.draw && !out.empty() && std::fabs(s.x - out.back().x) < 0.02 &&
                std::fabs(s.y - out.back().y) < 0.02)
                continue;
            out.push_back(s);
        }
        return out;
    }
};

void expect_same_steps(const std::vector<test::PenStep> &a, const std::vector<test::PenStep> &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].draw, b[i].draw);
        EXPECT_NEAR(a[i].x, b[i].x, 1.0 / 64);
        EXPECT_NEAR(a[i].y, b[i].y, 1.0 / 64);
    }
}

TEST_F(ContourLinesTest, ConturDrawsThePointsConptsReturns)
{
    static const Surface s;
    for (double level : {-0.5, 0.0, 0.35, 0.8}) {
        SCOPED_TRACE(level);
        open_unclipped_axes();
        const Lines lines = contour_points(s.x, s.nx, s.y, s.ny, s.z, level);
        ASSERT_FALSE(lines.counts.empty());
        const std::vector<test::PenStep> expected = steps_of(lines);
        contur(s.x, s.nx, s.y, s.ny, s.z, level);
        endgrf();
        expect_same_steps(moving(close_plot()), expected);
        EXPECT_EQ(messages->take(), "");
    }
}

// A curvilinear grid gives conpts' lines too when its nodes stand on the
// rectangular grid, and conmat on a grid spread over 0..10 like Surface's.
TEST_F(ContourLinesTest, Contur2AndConmatDrawTheSameLinesOnTheSameGrid)
{
    static const Surface s;
    std::vector<double> xm(s.nx * s.ny), ym(s.nx * s.ny);
    for (int i = 0; i < s.nx; ++i) {
        for (int j = 0; j < s.ny; ++j) {
            xm[i * s.ny + j] = s.x[i];
            ym[i * s.ny + j] = s.y[j];
        }
    }
    open_unclipped_axes();
    const std::vector<test::PenStep> expected =
        steps_of(contour_points(s.x, s.nx, s.y, s.ny, s.z, 0.35));
    contur2(xm.data(), ym.data(), s.z, s.nx, s.ny, 0.35);
    endgrf();
    const std::vector<test::PenStep> drawn = moving(close_plot());
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // Cell centres are means of four corners here, of two sides there.
        EXPECT_NEAR(drawn[i].x, expected[i].x, 0.05);
        EXPECT_NEAR(drawn[i].y, expected[i].y, 0.05);
    }
    open_unclipped_axes();
    conmat(s.z, s.nx, s.ny, 0.35);
    endgrf();
    expect_same_steps(moving(close_plot()), expected);
    EXPECT_EQ(messages->take(), "");
}

// The points of a line going up the middle of a grid whose values grow
// along X only: they show where conmat put its grid lines.
TEST_F(ContourLinesTest, ConmatSpreadsItsGridOverTheScaling)
{
    const double z[6] = {0, 0, 1, 1, 2, 2}; // 3 by 2, z = i
    struct Case {
        const char *what;
        bool logarithmic, surface;
        double x; // user X of the line at level 0.5: halfway between x0 and x1
    } cases[] = {
        {"linear scaling 0..10", false, false, 2.5},
        {"logarithmic X from 10^0 to 10^2: even in the values", true, false, (1 + 50.5) / 2},
        {"the surface size", false, true, (2 + 4) / 2.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open_plot();
        nograf();
        if (c.logarithmic) {
            axsscl("LOG", "X");
            graf(0, 2, 0, 1, 0, 10, 0, 2);
        } else {
            graf(0, 10, 0, 2, 0, 10, 0, 2);
        }
        if (c.surface) {
            ctx->graf3d.surfaceSizeSet = 1;
            const double size[4] = {2, 6, 1, 9};
            std::copy(size, size + 4, ctx->graf3d.surfaceSize);
        }
        double xp = 0, yp = 0;
        qqpos2(ctx, c.x, 5, xp, yp);
        conmat(z, 3, 2, 0.5);
        ctx->graf3d.surfaceSizeSet = 0;
        endgrf();
        const std::vector<test::PenStep> steps = moving(close_plot());
        ASSERT_EQ(steps.size(), 4u); // up the middle through two triangles
        for (const test::PenStep &p : steps) EXPECT_NEAR(p.x, xp, 1.0 / 64);
        EXPECT_EQ(messages->take(), "");
    }
}

// thkcrv 3 at unit factor 1: passes shifted by 0, +1 and -1 plot units.
// The line of z = y / 10 holds the point (5, 5) twice, where it crosses the
// cell centre: a point that goes nowhere gives no direction to shift along.
TEST_F(ContourLinesTest, ThickLinesAreShiftedPasses)
{
    const double xs[2] = {0, 10}, ys[2] = {0, 10}, z[4] = {0, 1, 0, 1};
    open_axes();
    thkcrv(3);
    contur(xs, 2, ys, 2, z, 0.5);
    EXPECT_EQ(ctx->axes.lineShift, 0);
    endgrf();
    const double y0 = py(5);
    std::vector<double> offsets;
    for (const test::PenStep &s : moving(close_plot())) {
        if (!s.draw) offsets.push_back(s.y - y0);
        EXPECT_NEAR(s.y - y0, offsets.back(), 1.0 / 64);
    }
    // The line runs to the left (the high side on its right, above), so a
    // shift to its left is downwards on the page.
    ASSERT_EQ(offsets.size(), 3u);
    EXPECT_NEAR(offsets[0], 0, 1.0 / 64);
    EXPECT_NEAR(offsets[1], 1, 1.0 / 64);
    EXPECT_NEAR(offsets[2], -1, 1.0 / 64);
}

TEST_F(ContourLinesTest, ConcrvDrawsTheGivenPoints)
{
    const double x[4] = {1, 4, 6, 9}, y[4] = {2, 7, 3, 8};
    open_axes();
    concrv(x, y, 4, 1.0);
    endgrf();
    std::vector<test::PenStep> expected;
    for (int i = 0; i < 4; ++i) expected.push_back({i > 0, px(x[i]), py(y[i])});
    expect_same_steps(close_plot(), expected);
    EXPECT_EQ(messages->take(), "");
}

// Symbols stay off the lines, and colour, marker step, label mode, line
// shift and clipping come back; contur keeps the text angle, concrv and
// contri (joined, here for labels) leave it at 0.
TEST_F(ContourLinesTest, CallsPutTheirSettingsBack)
{
    static const Surface s;
    const double tx[3] = {0, 10, 0}, ty[3] = {0, 0, 10}, tz[3] = {0, 1, 1};
    const int i1[1] = {1}, i2[1] = {2}, i3[1] = {3};
    struct Case {
        const char *routine;
        int angle_after;
    } cases[] = {{"contur", 30}, {"concrv", 0}, {"contri", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.routine);
        open_axes();
        incmrk(2);
        labels("FLOAT", "CONTUR");
        angle(30);
        color("RED");
        const int colour = ctx->device.currentColour;
        const int clip[4] = {ctx->kernel.clipXmin, ctx->kernel.clipYmin, ctx->kernel.clipXmax,
                             ctx->kernel.clipYmax};
        const std::string routine = c.routine;
        if (routine == "contur") contur(s.x, s.nx, s.y, s.ny, s.z, 0.35);
        if (routine == "concrv") concrv(s.x, s.y, 10, 0.35);
        if (routine == "contri") contri(tx, ty, tz, 3, i1, i2, i3, 1, 0.5);
        EXPECT_EQ(ctx->axes.markerStep, 2);
        EXPECT_EQ(ctx->axes.contourLabelMode, 1);
        EXPECT_EQ(ctx->axes.lineShift, 0);
        EXPECT_EQ(ctx->device.currentColour, colour);
        EXPECT_EQ(ctx->text.textAngle, c.angle_after);
        EXPECT_EQ(ctx->contour.contourDrawing, 0);
        EXPECT_EQ(ctx->contour.contourCallCount, 1);
        EXPECT_EQ(ctx->axes.legendSymbol[0], -1); // no symbols in the legend slot
        const int after[4] = {ctx->kernel.clipXmin, ctx->kernel.clipYmin, ctx->kernel.clipXmax,
                              ctx->kernel.clipYmax};
        EXPECT_TRUE(std::equal(clip, clip + 4, after));
        endgrf();
        close_plot();
        EXPECT_EQ(messages->take(), "");
    }
}

// Each contour call takes the next legend slot; past the 80 slots the
// calls are drawn and their slots ignored.
TEST_F(ContourLinesTest, LegendSlotsBeyondEightyAreIgnored)
{
    const double xs[2] = {0, 10}, ys[2] = {0, 10}, z[4] = {0, 1, 0, 1};
    open_axes();
    for (int k = 1; k <= 85; ++k) {
        qqsclr(ctx, k);
        contur(xs, 2, ys, 2, z, 0.5);
    }
    EXPECT_EQ(ctx->contour.contourCallCount, 85);
    EXPECT_EQ(ctx->axes.legendColour[0], 1);
    EXPECT_EQ(ctx->axes.legendColour[79], 80);
    endgrf();
    EXPECT_EQ(ctx->contour.contourCallCount, 0);
    EXPECT_EQ(draws(close_plot()), 85 * 3); // each line: (10, 5), (5, 5) twice, (0, 5)
    EXPECT_EQ(messages->take(), "");
}

// Values that are not numbers end no line early and lose only the points
// next to them, with labels and without.
TEST_F(ContourLinesTest, GridsWithNaNValuesAreDrawnAroundThem)
{
    static Surface s;
    for (int k = 0; k < s.nx * s.ny; k += 7) s.z[k] = NAN;
    for (const char *kind : {"NONE", "FLOAT"}) {
        SCOPED_TRACE(kind);
        open_axes();
        labels(kind, "CONTUR");
        for (double level : {-0.5, 0.0, 0.35, 0.8}) contur(s.x, s.nx, s.y, s.ny, s.z, level);
        endgrf();
        EXPECT_GT(draws(close_plot()), 100);
        EXPECT_EQ(messages->take(), "");
    }
}

// The segments of lines: from each point to the next one of its line.
struct Segment {
    double x0, y0, x1, y1;
    bool operator<(const Segment &o) const
    {
        return std::tie(x0, y0, x1, y1) < std::tie(o.x0, o.y0, o.x1, o.y1);
    }
    bool operator==(const Segment &o) const
    {
        return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
};

std::vector<Segment> segments_of(const Lines &lines)
{
    std::vector<Segment> out;
    std::size_t k = 0;
    for (int count : lines.counts) {
        for (int p = 1; p < count; ++p)
            out.push_back({lines.x[k + p - 1], lines.y[k + p - 1], lines.x[k + p], lines.y[k + p]});
        k += static_cast<std::size_t>(count);
    }
    return out;
}

std::vector<Segment> segments_of(const std::vector<test::PenStep> &steps)
{
    std::vector<Segment> out;
    for (std::size_t k = 1; k < steps.size(); ++k)
        if (steps[k].draw) out.push_back({steps[k - 1].x, steps[k - 1].y, steps[k].x, steps[k].y});
    return out;
}

// The open area of the cells around a node; a segment lies in one cell, so
// it lies in one of these when its middle does.
struct CellsAround {
    double x0, x1, y0, y1;
    bool hold(const Segment &s) const
    {
        const double x = (s.x0 + s.x1) / 2, y = (s.y0 + s.y1) / 2;
        return x > x0 && x < x1 && y > y0 && y < y1;
    }
};

// A node without a finite value (log10 of 0 gives -Inf) leaves a gap in the
// lines that pass the cells around it, whatever the value: conpts returns
// no segment there and every other segment as the grid with a number at the
// node gives it; contur and contur2 draw those lines, and labelled lines
// (empty labels: no text strokes) keep the gap too.
TEST_F(ContourLinesTest, NodesWithoutFiniteValuesLeaveAGap)
{
    static const Surface s;
    struct Node {
        int i, j;
    } const nodes[] = {{11, 6}, {1, 0}}; // inside, and on the border; both near 0.35
    std::vector<double> xm(s.nx * s.ny), ym(s.nx * s.ny);
    for (int i = 0; i < s.nx; ++i) {
        for (int j = 0; j < s.ny; ++j) {
            xm[i * s.ny + j] = s.x[i];
            ym[i * s.ny + j] = s.y[j];
        }
    }
    for (const double bad : {double(NAN), double(INFINITY), -double(INFINITY)}) {
        for (const Node n : nodes) {
            SCOPED_TRACE(testing::Message() << bad << " at " << n.i << ", " << n.j);
            Surface g = s;
            g.z[n.i * s.ny + n.j] = bad;
            const CellsAround user{s.x[std::max(n.i - 1, 0)], s.x[std::min(n.i + 1, s.nx - 1)],
                                   s.y[std::max(n.j - 1, 0)], s.y[std::min(n.j + 1, s.ny - 1)]};
            int crossed = 0;
            // (Not 0: the left border of Surface is 0, and a line along it
            // would lie on the edge of the cells around the node.)
            for (double level : {-0.5, 0.2, 0.35, 0.8}) {
                SCOPED_TRACE(level);
                std::vector<Segment> whole, gapped;
                for (const Segment &a :
                     segments_of(contour_points(s.x, s.nx, s.y, s.ny, s.z, level))) {
                    if (user.hold(a))
                        ++crossed;
                    else
                        whole.push_back(a);
                }
                const Lines lines = contour_points(g.x, g.nx, g.y, g.ny, g.z, level);
                for (const Segment &a : segments_of(lines)) {
                    EXPECT_FALSE(user.hold(a));
                    gapped.push_back(a);
                }
                int points = 0, unfinite = 0;
                for (int count : lines.counts) points += count;
                for (int k = 0; k < points; ++k)
                    unfinite += std::isfinite(lines.x[k]) && std::isfinite(lines.y[k]) ? 0 : 1;
                EXPECT_EQ(unfinite, 0);
                std::sort(whole.begin(), whole.end());
                std::sort(gapped.begin(), gapped.end());
                EXPECT_TRUE(gapped == whole);

                open_unclipped_axes();
                const std::vector<test::PenStep> expected = steps_of(lines);
                contur(g.x, g.nx, g.y, g.ny, g.z, level);
                endgrf();
                expect_same_steps(moving(close_plot()), expected);
                open_unclipped_axes();
                contur2(xm.data(), ym.data(), g.z, g.nx, g.ny, level);
                endgrf();
                const std::vector<test::PenStep> drawn = moving(close_plot());
                EXPECT_EQ(drawn.size(), expected.size());
                for (std::size_t k = 0; k < std::min(drawn.size(), expected.size()); ++k) {
                    EXPECT_EQ(drawn[k].draw, expected[k].draw);
                    EXPECT_NEAR(drawn[k].x, expected[k].x, 0.05);
                    EXPECT_NEAR(drawn[k].y, expected[k].y, 0.05);
                }

                open_unclipped_axes();
                const CellsAround plot{px(user.x0), px(user.x1), py(user.y1), py(user.y0)};
                labels("CONLAB", "CONTUR");
                conlab("");
                contur(g.x, g.nx, g.y, g.ny, g.z, level);
                endgrf();
                for (const Segment &a : segments_of(close_plot())) EXPECT_FALSE(plot.hold(a));
                EXPECT_EQ(messages->take(), "");
            }
            EXPECT_GT(crossed, 0);
        }
    }
}

// A grid of values x[i] = i, y[j] = j, some of its nodes spoilt.
struct SpoiltGrid {
    int nx, ny;
    std::vector<double> x, y, z;
    std::vector<bool> bad; // per node, as z

    SpoiltGrid(int nx_, int ny_, double (*f)(int, int)) : nx(nx_), ny(ny_), bad(nx_ * ny_)
    {
        for (int i = 0; i < nx; ++i) x.push_back(i);
        for (int j = 0; j < ny; ++j) y.push_back(j);
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) z.push_back(f(i, j));
    }
    void spoil(int i, int j) { bad[i * ny + j] = true; }
    // Whether a segment lies in a cell with a spoilt corner: the cell of its
    // middle (the nodes lie at whole numbers).
    bool in_spoilt_cell(const Segment &s) const
    {
        const int i = std::clamp(static_cast<int>(std::floor((s.x0 + s.x1) / 2)), 0, nx - 2);
        const int j = std::clamp(static_cast<int>(std::floor((s.y0 + s.y1) / 2)), 0, ny - 2);
        return bad[i * ny + j] || bad[(i + 1) * ny + j] || bad[i * ny + j + 1] ||
               bad[(i + 1) * ny + j + 1];
    }
};

// Every segment of a line through cells of four finite nodes is found,
// whichever kind of value (NaN, +Inf, -Inf) spoils the nodes beside them:
// inside, on each border and at corners, whole rows and columns. conpts
// returns exactly the segments the unspoilt grid has in those cells; a NaN
// node is as low as -Inf, also where the border walk and the inner rows
// look for the start of a line. contur draws what conpts returns.
TEST_F(ContourLinesTest, LinesBesideNodesWithoutFiniteValuesAreWhole)
{
    const SpoiltGrid slope(5, 5, [](int i, int) { return 4.0 - i; });
    const SpoiltGrid rings(20, 15, [](int i, int j) { return std::hypot(i - 8.37, j - 6.61); });
    struct Case {
        const char *what;
        const SpoiltGrid &grid;
        std::vector<std::pair<int, int>> nodes; // a negative index: the whole row or column
        std::vector<double> levels;
    };
    const std::vector<double> kRings{2.5, 4.5, 6.5, 8.5, 10.5, 12.5};
    const Case cases[] = {
        {"slope, top border", slope, {{3, 4}}, {1.5}},
        {"rings, inside", rings, {{12, 7}}, kRings},
        {"rings, left and right border", rings, {{0, 5}, {19, 8}}, kRings},
        {"rings, bottom and top border", rings, {{5, 0}, {9, 14}}, kRings},
        {"rings, corners", rings, {{0, 0}, {19, 14}, {0, 14}}, kRings},
        {"rings, a column", rings, {{11, -1}}, kRings},
        {"rings, a row", rings, {{-1, 9}}, kRings},
    };
    for (const Case &c : cases) {
        SpoiltGrid g = c.grid;
        for (const auto &[i, j] : c.nodes)
            for (int a = 0; a < g.nx; ++a)
                for (int b = 0; b < g.ny; ++b)
                    if ((i < 0 || a == i) && (j < 0 || b == j)) g.spoil(a, b);
        for (const double kind : {double(NAN), double(INFINITY), -double(INFINITY)}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << kind);
            std::vector<double> z = g.z;
            for (std::size_t k = 0; k < z.size(); ++k)
                if (g.bad[k]) z[k] = kind;
            int spoilt = 0;
            for (const double level : c.levels) {
                SCOPED_TRACE(level);
                std::vector<Segment> whole, found;
                for (const Segment &s : segments_of(
                         contour_points(g.x.data(), g.nx, g.y.data(), g.ny, g.z.data(), level))) {
                    if (g.in_spoilt_cell(s))
                        ++spoilt;
                    else
                        whole.push_back(s);
                }
                found = segments_of(
                    contour_points(g.x.data(), g.nx, g.y.data(), g.ny, z.data(), level));
                std::sort(whole.begin(), whole.end());
                std::sort(found.begin(), found.end());
                EXPECT_EQ(found.size(), whole.size());
                EXPECT_TRUE(found == whole);
            }
            EXPECT_GT(spoilt, 0) << "no line passes the spoilt nodes";
        }
    }
    EXPECT_EQ(messages->take(), "");

    // The line x = 2.5 of the slope, from the bottom border to the cells of
    // the NaN node on the top border, drawn by contur as conpts gives it.
    std::vector<double> z = slope.z;
    z[3 * 5 + 4] = NAN;
    const Lines lines = contour_points(slope.x.data(), 5, slope.y.data(), 5, z.data(), 1.5);
    ASSERT_EQ(lines.counts.size(), 1u);
    const auto [low, high] =
        std::minmax_element(lines.y.begin(), lines.y.begin() + lines.counts[0]);
    EXPECT_EQ(*low, 0);
    EXPECT_EQ(*high, 3);
    for (int k = 0; k < lines.counts[0]; ++k) EXPECT_EQ(lines.x[k], 2.5);
    open_unclipped_axes();
    contur(slope.x.data(), 5, slope.y.data(), 5, z.data(), 1.5);
    endgrf();
    expect_same_steps(moving(close_plot()), steps_of(lines));
    EXPECT_EQ(messages->take(), "");
}

TEST_F(ContourLinesTest, BadArgumentsWarnAndDrawNothing)
{
    static const Surface s;
    const double pos[4] = {1, 2, 3, 4}, neg[2] = {-1, 2};
    struct Case {
        const char *what;
        void (*call)(const Surface &, const double *, const double *);
        const char *message;
    } cases[] = {
        {"one grid line",
         [](const Surface &g, const double *, const double *) {
             contur(g.x, 1, g.y, g.ny, g.z, 0.3);
         },
         " <<<< Warning 2: Incorrect parameter in contur!   ( 1)\n"},
        {"no grid lines",
         [](const Surface &g, const double *, const double *) {
             contur2(g.x, g.y, g.z, 5, INT_MIN, 0.3);
         },
         " <<<< Warning 2: Incorrect parameter in contur2!   ( -2147483648)\n"},
        {"null values",
         [](const Surface &g, const double *, const double *) {
             contur(g.x, g.nx, g.y, g.ny, nullptr, 0.3);
         },
         " <<<< Warning 2: Incorrect parameter in contur!\n"},
        {"conmat, one line",
         [](const Surface &g, const double *, const double *) { conmat(g.z, g.nx, 1, 0.3); },
         " <<<< Warning 2: Incorrect parameter in conmat!   ( 1)\n"},
        {"concrv without points",
         [](const Surface &, const double *p, const double *) { concrv(p, p, 0, 0.3); },
         " <<<< Warning 2: Incorrect parameter in concrv!   ( 0)\n"},
        {"non-positive on a log axis",
         [](const Surface &g, const double *, const double *n) {
             contur(n, 2, g.y, g.ny, g.z, 0.3);
         },
         " <<<< Warning 27: Non positive values for log scaling in contur!\n"},
        {"concrv on a log axis",
         [](const Surface &, const double *p, const double *n) { concrv(n, p, 2, 0.3); },
         " <<<< Warning 27: Non positive values for log scaling in concrv!\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open_plot();
        nograf();
        axsscl("LOG", "X"); // the other cases end before the scaling is looked at
        graf(0, 1, 0, 1, 0, 1, 0, 1);
        messages->take();
        c.call(s, pos, neg);
        EXPECT_EQ(ctx->contour.contourCallCount, 0);
        endgrf();
        EXPECT_EQ(draws(close_plot()), 0);
        EXPECT_EQ(messages->take(), c.message);
    }
    // Outside an axis system.
    open_plot();
    contur(s.x, s.nx, s.y, s.ny, s.z, 0.3);
    EXPECT_EQ(draws(close_plot()), 0);
    EXPECT_EQ(messages->take(), " <<<< Warning 3: Incorrect level in contur!   ( 1)\n");
}

} // namespace
} // namespace kavrix
