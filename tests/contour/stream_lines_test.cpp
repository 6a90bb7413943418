// Stream lines: the options, the tracer through stmpts on uniform and
// rotating fields, evenly seeded lines as a plotter draws them, the seed
// grid's cells and queue, and the refusals; the plot as ghostscript and
// poppler render it.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "axes/axis_plot_fixture.h"
#include "contour/seed_grid.h"
#include "contour/stream_tracer.h"
#include "device/rendered_picture.h"

namespace kavrix {
namespace {

// A field on a 0..10 grid of 21 x 21 points, given by f(x, y) -> (u, v).
struct StreamField {
    // Twenty-one nodes 0.5 apart span 0..10 on both axes; u and v are stored with the x index
    // outer, at i * n + j.
    static constexpr int n = 21;
    double x[n], y[n], u[n * n], v[n * n];

    // With falling set, both coordinate arrays run from 10 down to 0, but each value is still
    // computed at its own node, so the field is the same one on a reversed grid.
    template <class F> explicit StreamField(F f, bool falling = false)
    {
        for (int i = 0; i < n; ++i) x[i] = y[i] = falling ? 10 - 0.5 * i : 0.5 * i;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) f(x[i], y[j], u[i * n + j], v[i * n + j]);
    }
};

void uniform(double, double, double &u, double &v)
{
    u = 1;
    v = 0;
}

// A rigid rotation about (5, 5): every stream line is a circle round that centre.
void rotation(double x, double y, double &u, double &v)
{
    u = -(y - 5);
    v = x - 5;
}

struct Traced {
    std::vector<double> x, y;
};

// The count starts at -1 so a call that never sets it shows up; the buffers are cut to max(n, 0),
// so a zero or negative count gives an empty line.
Traced trace(const StreamField &f, double x0, double y0, int nmax = 4000)
{
    Traced t;
    t.x.resize(static_cast<std::size_t>(nmax));
    t.y.resize(static_cast<std::size_t>(nmax));
    int n = -1;
    stmpts(f.u, f.v, f.n, f.n, f.x, f.y, x0, y0, t.x.data(), t.y.data(), nmax, &n);
    t.x.resize(static_cast<std::size_t>(std::max(n, 0)));
    t.y.resize(static_cast<std::size_t>(std::max(n, 0)));
    return t;
}

class StreamTest : public test::AxisPlotTest {};

TEST_F(StreamTest, OptionsKeepTheirValueOutsideTheirRange)
{
    open_axes();
    const ContourFields &c = ctx->contour;
    stmopt(1, "POIN");
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    // Out-of-range values warn and keep the old setting, here the default 1000 points.
    EXPECT_EQ(c.streamMaxPoints, 1000);
    stmval(0, "TEST");
    // A test factor of 0 is accepted without a warning.
    EXPECT_EQ(c.streamTestFactor, 0.0);
    stmval(0, "STEP");
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    // The default step is the single-precision 0.01 widened to double, not the double 0.01.
    EXPECT_EQ(c.streamStep, 0.009999999776482582);
    stmopt(10000, "ARRO");
    // 10000 is outside the range, so the arrow code stays at 1201.
    EXPECT_EQ(c.streamArrowCode, 1201);
    stmmod("RK4", "INTE");
    stmmod("ON", "CLOS");
    licmod("OFF", "FAST");
    licmod("ON", "SCAL");
    stmopt(7, "LICL");
    stmval(0.25, "LICS");
    EXPECT_EQ(c.streamIntegrator, 2);
    EXPECT_EQ(c.streamCloseTest, 1);
    EXPECT_EQ(c.licFast, 0);
    EXPECT_EQ(c.licScale, 1);
    EXPECT_EQ(c.licKernelLength, 7);
    EXPECT_EQ(c.licStreamLength, 0.25);
    // An unknown keyword warns with the keyword in the text and leaves arrows off.
    stmmod("MAYBE", "ARRO");
    EXPECT_NE(messages->take().find("MAYBE"), std::string::npos);
    EXPECT_EQ(c.streamArrows, 0);
}

// Step 0.1 along a field of slope 0: 50 steps to each edge, the seed once.
TEST_F(StreamTest, UniformFieldGivesAStraightLineAcrossTheBox)
{
    open_axes();
    for (bool falling : {false, true}) {
        SCOPED_TRACE(falling);
        const StreamField f(uniform, falling);
        const Traced t = trace(f, 5, 3);
        // The step is 10 x the single-precision 0.01.
        const double h = 10 * ctx->contour.streamStep;
        // 50 steps of h (just under 0.1) reach x = 0.0000001 and 10 - 0.0000001; a 51st would
        // leave the box, so 50 + 50 + the seed gives 101 points.
        ASSERT_EQ(t.x.size(), 101u);
        for (std::size_t k = 0; k < t.x.size(); ++k) {
            // Points run from the upstream end (x near 0) to the downstream end, the same for the
            // rising and the falling grid.
            EXPECT_NEAR(t.x[k], 5 + h * (static_cast<double>(k) - 50), 1e-9);
            // v is 0, so y is exactly the seed's 3 at every point.
            EXPECT_EQ(t.y[k], 3.0);
        }
    }
}

TEST_F(StreamTest, RotationFieldClosesOnItsSeed)
{
    open_axes();
    // The close test lets the line stop when it comes back to its seed, and RK4 keeps the points
    // within 1e-3 of radius 3.
    stmmod("RK4", "INTE");
    stmmod("ON", "CLOS");
    const StreamField f(rotation);
    const Traced t = trace(f, 8, 5);
    // About 2 pi 3 / 0.1 = 188 steps, stopped within 0.05 of the seed.
    ASSERT_GT(t.x.size(), 180u);
    ASSERT_LT(t.x.size(), 192u);
    for (std::size_t k = 0; k < t.x.size(); ++k)
        EXPECT_NEAR(std::hypot(t.x[k] - 5, t.y[k] - 5), 3.0, 1e-3);
    EXPECT_LT(std::hypot(t.x.back() - 8, t.y.back() - 5), 0.05);
}

TEST_F(StreamTest, StmptsBoundsAndStartPoints)
{
    open_axes();
    const StreamField f(uniform);
    EXPECT_EQ(trace(f, 5, 5, 4).x.size(), 3u); // two points a half, the seed once
    // A seed beyond the grid gives no points and a Starting point is outside warning.
    EXPECT_TRUE(trace(f, 10.5, 5).x.empty());
    EXPECT_NE(messages->take().find("Starting point is outside"), std::string::npos);
    // A seed on the far edge keeps its upstream half only.
    const Traced edge = trace(f, 10, 5);
    ASSERT_EQ(edge.x.size(), 101u);
    // With the seed on the far edge the downstream half is empty, and the line begins at the seed
    // itself.
    EXPECT_EQ(edge.x.front(), 10.0);
    const StreamField zero([](double, double, double &u, double &v) { u = v = 0; });
    // A vanishing field gives no line at all, not even the seed.
    EXPECT_TRUE(trace(zero, 5, 5).x.empty());
    double xr[8], yr[8];
    int n = -1;
    // One column (nx = 1) is refused with Warning 2 and a count of 0.
    stmpts(f.u, f.v, 1, f.n, f.x, f.y, 5, 5, xr, yr, 8, &n);
    EXPECT_EQ(n, 0);
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    double bumpy[StreamField::n];
    std::copy(f.x, f.x + f.n, bumpy);
    // Two equal coordinates make the array not strictly monotonic, which is refused.
    bumpy[3] = bumpy[2];
    stmpts(f.u, f.v, f.n, f.n, bumpy, f.y, 5, 5, xr, yr, 8, &n);
    EXPECT_NE(messages->take().find("Arrays must be monoton"), std::string::npos);
}

// The pen steps of a stream plot as lines in user units: the two halves of
// a line start at the same seed and count as one line, and a move to where
// the pen stands continues its polyline.
using UserLine = std::vector<std::pair<double, double>>;

std::vector<UserLine> stream_lines_drawn(const std::vector<test::PenStep> &steps,
                                         double (*ux)(double), double (*uy)(double))
{
    std::vector<UserLine> lines;
    std::pair<double, double> last_start{NAN, NAN}, pen{NAN, NAN};
    for (const test::PenStep &s : steps) {
        const std::pair<double, double> p{ux(s.x), uy(s.y)};
        // A NaN pen makes hypot NaN and the comparison false, so the first move always counts as
        // away from the pen.
        const bool here = std::hypot(p.first - pen.first, p.second - pen.second) < 1e-3;
        pen = p;
        // Only a move to a new place can start a line; a move onto the pen's point continues the
        // current polyline.
        if (!s.draw && !here) {
            // The negated test treats the NaN start as far, and a move back to the last start (the
            // second half of the same seed) adds to the line begun there.
            if (!(std::hypot(p.first - last_start.first, p.second - last_start.second) < 1e-3))
                lines.emplace_back();
            last_start = p;
        }
        // Steps before the first move are dropped.
        if (!lines.empty()) lines.back().push_back(p);
    }
    return lines;
}

// The smallest distance between points of different lines, found through
// cells of the given size (distances beyond it are not looked for).
double closest_between_lines(const std::vector<UserLine> &lines, double cell)
{
    // Each cell of size cell holds the (line, point) pairs that fall in it, so a point only needs
    // its own cell and the 8 around it.
    std::map<std::pair<long, long>, std::vector<std::pair<std::size_t, std::size_t>>> cells;
    auto key = [cell](const std::pair<double, double> &p) {
        return std::pair<long, long>{std::lround(std::floor(p.first / cell)),
                                     std::lround(std::floor(p.second / cell))};
    };
    for (std::size_t a = 0; a < lines.size(); ++a)
        for (std::size_t k = 0; k < lines[a].size(); ++k) cells[key(lines[a][k])].push_back({a, k});
    // Starting at cell caps the result: a gap of 0.3 with cell 0.2 is never looked for, and 0.2 is
    // returned.
    double closest = cell;
    for (std::size_t a = 0; a < lines.size(); ++a)
        for (const auto &p : lines[a]) {
            const auto [cx, cy] = key(p);
            for (long i = cx - 1; i <= cx + 1; ++i)
                for (long j = cy - 1; j <= cy + 1; ++j) {
                    const auto found = cells.find({i, j});
                    if (found == cells.end()) continue;
                    for (const auto &[b, k] : found->second) {
                        // Points of the same line are skipped, so neighbours along one line never
                        // count.
                        if (b == a) continue;
                        const auto &q = lines[b][k];
                        closest =
                            std::min(closest, std::hypot(p.first - q.first, p.second - q.second));
                    }
                }
        }
    return closest;
}

// Plain globals, because user_x and user_y are passed as function pointers without captures; each
// test sets them after opening its plot.
double plot_x0, plot_x1, plot_y0, plot_y1;
double user_x(double xp)
{
    // Plot x between px(0) and px(10) maps to 0..10; in user_y the division by plot_y1 - plot_y0
    // also undoes the downward page Y.
    return 10 * (xp - plot_x0) / (plot_x1 - plot_x0);
}
double user_y(double yp)
{
    return 10 * (yp - plot_y0) / (plot_y1 - plot_y0);
}

TEST_F(StreamTest, SeededLinesKeepTheirDistance)
{
    for (auto f : {uniform, rotation}) {
        open_axes();
        plot_x0 = px(0), plot_x1 = px(10), plot_y0 = py(0), plot_y1 = py(10);
        const StreamField field(f);
        // Null start points and a count of 0 ask stream for its own even seeding.
        stream(field.u, field.v, field.n, field.n, field.x, field.y, nullptr, nullptr, 0);
        EXPECT_EQ(messages->take(), "");
        const std::vector<UserLine> lines = stream_lines_drawn(close_plot(), user_x, user_y);
        // Line distance 0.2: parallel lines fill the box 0.2 apart.
        EXPECT_GT(lines.size(), f == uniform ? 45u : 12u);
        // The stop distance is half the line distance.
        EXPECT_GE(closest_between_lines(lines, 0.2), 0.5 * 0.2 - 1e-3);
    }
}

// The arrow code -2 (solid arrows, meant for 3D lines) has no head digit:
// the 2D lines keep no arrows, silently.
TEST_F(StreamTest, GivenStartPointsWithArrowsPointingDownstream)
{
    for (const bool solid : {false, true}) {
        SCOPED_TRACE(solid);
        open_svg();
        nograf();
        graf(0, 10, 0, 2, 0, 10, 0, 2);
        // Clears the messages of the setup, so the exact check below sees only stream's warning.
        messages->take();
        stmmod("ON", "ARRO");
        if (solid) stmopt(-2, "ARRO");
        const StreamField f(uniform);
        // The seed at x = 12 lies outside 0..10 and gives the only warning; the seed at 5 still
        // draws.
        const double xp[] = {5, 12}, yp[] = {5, 5};
        stream(f.u, f.v, f.n, f.n, f.x, f.y, xp, yp, 2);
        EXPECT_EQ(messages->take(), " <<<< Warning 180: Starting point is outside in stream!\n");
        int heads = 0, lines = 0;
        for (const test::Element &e : close_svg()) {
            if (!e.filled) {
                ++lines;
                continue;
            }
            ++heads;
            // The tip (second corner) lies right of both base corners.
            ASSERT_EQ(e.points.size(), 3u);
            // The uniform field runs along +x, so a downstream head points right.
            EXPECT_GT(e.points[1].first, e.points[0].first);
            EXPECT_GT(e.points[1].first, e.points[2].first);
        }
        EXPECT_GE(lines, 1);
        if (solid)
            EXPECT_EQ(heads, 0);
        else
            EXPECT_GE(heads, 4);
    }
}

class SeedGridTest : public test::StartedPlotTest {};

TEST_F(SeedGridTest, CellsQueueAndDistanceTest)
{
    int status = -1;
    qqseed1(ctx, 0, 1, 0, 1, 0, 0, 0.02, 2, 0, status);
    ASSERT_EQ(status, 0);
    const SeedGrid &g = *ctx->contour.seedGrid;
    // Range 0..1 over 0.02 gives 50 cells and one more for the edge value 1, so nx is 51.
    EXPECT_EQ(g.nx, 51);
    const double x[] = {1.0, 0.5}, y[] = {1.0, 0.5};
    for (int k = 0; k < 101; ++k) qqseed4(ctx, x, y, nullptr, 2, 0, k == 0 ? 0 : 1, status);
    EXPECT_EQ(g.lineCount, 101);
    EXPECT_EQ(g.lineCapacity, 200);
    EXPECT_EQ(g.cells[50 * 51 + 50].size(), 2u * 101); // the maximum edge, last cell
    // 0.02 x 0.5 = 0.01 away from the point (0.5, 0.5) is exactly the limit and passes; 0.009 is
    // too close.
    qqseed3(ctx, 0.5 + 0.02 * 0.5, 0.5, 0, 0.5, status);
    EXPECT_EQ(status, 0); // exactly the distance: accepted
    qqseed3(ctx, 0.5 + 0.009, 0.5, 0, 0.5, status);
    EXPECT_EQ(status, 1);
    // A point off the 0..1 box and a NaN point are both refused.
    qqseed3(ctx, 1.01, 0.5, 0, 0.5, status);
    EXPECT_EQ(status, 1);
    qqseed3(ctx, NAN, 0.5, 0, 0.5, status);
    EXPECT_EQ(status, 1);
    std::vector<double> bx, by;
    int nf = 0, nb = 0, lines = 0;
    // Each call that ends with status 0 hands out one line; the first nonzero status ends the
    // loop.
    do {
        qqseed2(ctx, bx, by, nullptr, nf, nb, status);
        lines += status == 0 ? 1 : 0;
    } while (status == 0);
    EXPECT_EQ(lines, 100);
    EXPECT_TRUE(g.lines.back().points.empty());
    // The last argument 1 frees the grid and leaves the pointer null.
    qqseed1(ctx, 0, 1, 0, 1, 0, 0, 0.02, 2, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ctx->contour.seedGrid, nullptr);
    // A range of 1e300 over 1e-300 asks for more cells than can be held, and is refused with
    // status 1.
    qqseed1(ctx, 0, 1e300, 0, 1, 0, 0, 1e-300, 2, 0, status); // too many cells
    EXPECT_EQ(status, 1);
}

TEST(StreamCellTest, IntervalSearchFindsTheFirstIntervalBothWays)
{
    const double up[] = {0, 1, 2, 4}, down[] = {4, 2, 1, 0};
    struct Case {
        double t;
        int rising, falling;
    } cases[] = {{0, 0, 2}, {1, 0, 1}, {1.5, 1, 1}, {4, 2, 0}, {-0.1, -1, -1}, {NAN, -1, -1}};
    for (const Case &c : cases) {
        EXPECT_EQ(qqitrv(up, 4, c.t), c.rising) << c.t;
        EXPECT_EQ(qqitrv(down, 4, c.t), c.falling) << c.t;
    }
}

class StreamRenderTest : public test::TempDirTest {};

TEST_F(StreamRenderTest, GhostscriptAndPopplerSeeTheLines)
{
    if (!test::have_programs("gs pdftoppm")) GTEST_SKIP() << "gs or pdftoppm is missing";
    metafl("PDF");
    setfil("stream.pdf");
    scrmod("REVERS");
    kavini();
    errmod("PROT", "OFF");
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    stmmod("ON", "ARRO");
    const StreamField f(rotation);
    stream(f.u, f.v, f.n, f.n, f.x, f.y, nullptr, nullptr, 0);
    vecmat(f.u, f.v, f.n, f.n, f.x, f.y, 1201);
    kavfin();
    // gs writes rendered.ppm by name, and pdftoppm with -singlefile and root rendered writes the
    // same file, so both are read back alike.
    for (const std::string command :
         {"gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r30 -sOutputFile=rendered.ppm "
          "stream.pdf",
          "pdftoppm -r 30 -singlefile stream.pdf rendered"}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(test::run(command));
        test::Image image;
        ASSERT_TRUE(test::read_ppm("rendered.ppm", image));
        int dark = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) dark += test::is_dark(image.at(x, y)) ? 1 : 0;
        // More than one pixel in 20 must be dark.
        EXPECT_GT(dark, image.width * image.height / 20);
    }
}

} // namespace
} // namespace kavrix
