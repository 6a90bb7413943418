// Shielded regions: what a line crossing each shape keeps, regions removed,
// hidden and counted, the full table, coordinates beyond 16 bits, the frames
// of user regions and bad arguments.

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "plot_fixture.h"

namespace kavrix {
namespace {

// Each test starts with a plot open and region outlines off; drawn_pieces closes the plot, so a
// test that draws again must call open_plot and frame(0) first, as the loops below do.
class ShieldTest : public test::PlotTest {
protected:
    void SetUp() override
    {
        PlotTest::SetUp();
        open_plot();
        frame(0); // no outlines around the regions
    }

    // The X ranges drawn by a horizontal line from x1 to x2 at y.
    std::vector<std::pair<double, double>> drawn_pieces(double x1, double x2, double y)
    {
        // line takes integers, so the arguments are cast; every caller passes whole numbers, so
        // nothing is lost.
        line(static_cast<int>(x1), static_cast<int>(y), static_cast<int>(x2), static_cast<int>(y));
        // Closing the plot returns the recorded pen steps, and from here on no plot is open.
        const auto steps = close_plot();
        std::vector<std::pair<double, double>> pieces;
        // Each draw step paired with the step before it becomes one X range; consecutive draws are
        // not merged. A line cut once by a region therefore gives two pieces: start to the
        // region's near edge, then far edge to end.
        for (std::size_t i = 1; i < steps.size(); ++i)
            if (steps[i].draw) pieces.push_back({steps[i - 1].x, steps[i].x});
        return pieces;
    }
};

// For the rectangle at x 400 with width 200, the hidden range is 400 to 599; the circle of radius
// 100 about 500 hides 400 to 600. The turned shapes swap their extents along X, so the 90-degree
// ellipse hides only its semi-axis of 50 on each side.
TEST_F(ShieldTest, ALineKeepsWhatLiesOutsideEachShape)
{
    struct Case {
        const char *shape;
        void (*define)();
        double hidden_from, hidden_to; // X range hidden on the line y = 500
    } cases[] = {
        {"rectangle", [] { shlrec(400, 450, 200, 100); }, 400, 599},
        {"turned rectangle", [] { shlrct(400, 550, 200, 100, 90.0); }, 400, 499},
        {"circle", [] { shlcir(500, 500, 100); }, 400, 600},
        {"ellipse", [] { shlell(500, 500, 150, 50, 0.0); }, 350, 650},
        {"turned ellipse", [] { shlell(500, 500, 150, 50, 90.0); }, 450, 550},
        {"pie", [] { shlpie(500, 500, 100, 90.0, 270.0); }, 400, 500},
        {"polygon", [] {
             const int x[] = {400, 600, 600, 500, 400}, y[] = {400, 400, 600, 650, 600};
             shlpol(x, y, 5);
         }, 400, 600},
    };
    // Each case opens its own plot, because drawn_pieces closed the previous one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shape);
        open_plot();
        frame(0);
        c.define();
        const auto pieces = drawn_pieces(200, 800, 500);
        // Exactly two pieces means one draw before the shape and one after it, with the part in
        // between moved over.
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0].first, 200);
        EXPECT_NEAR(pieces[0].second, c.hidden_from, 0.6);
        EXPECT_NEAR(pieces[1].first, c.hidden_to, 0.6);
        EXPECT_EQ(pieces[1].second, 800);
    }
}

// A line that starts and ends inside a region records its start step and a single move to its end,
// with no draw.
TEST_F(ShieldTest, ALineInsideARegionIsOneMove)
{
    shlrec(100, 100, 500, 500);
    const auto steps = [&] {
        line(200, 300, 400, 350);
        return close_plot();
    }();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_FALSE(steps[1].draw);
    EXPECT_EQ(steps[1].x, 400);
}

// The triangle's upper edge lies on y = 500, so the whole stretch from 400 to 600 must be hidden,
// not drawn along the edge.
TEST_F(ShieldTest, AMidpointOnAPolygonsIntegerEdgeCountsAsInside)
{
    // The line runs along the upper edge of the triangle.
    const int x[] = {400, 600, 500}, y[] = {500, 500, 700};
    shlpol(x, y, 3);
    const auto pieces = drawn_pieces(200, 800, 500);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].second, 400, 0.01);
    EXPECT_NEAR(pieces[1].first, 600, 0.01);
}

// A segment is cut by every region it crosses, however many cuts they give:
// a polygon of the most points the table holds, and the table full of small
// circles along the line, each hide exactly their own part.
TEST_F(ShieldTest, ASegmentTakesTheCutsOfEveryRegionItCrosses)
{
    // pieces holds the expected first and last drawn piece; count is the expected number of drawn
    // pieces.
    const struct {
        const char *what;
        void (*define)();
        double x1, x2, y;
        std::vector<std::pair<double, double>> pieces; // first and last drawn piece
        std::size_t count;                             // drawn pieces
    } cases[] = {
        {"polygon of 498 points on a circle of radius 300",
         [] {
             int x[498], y[498];
             for (int i = 0; i < 498; ++i) {
                 const double a = 2 * std::numbers::pi * i / 498;
                 x[i] = static_cast<int>(std::lround(1000 + 300 * std::cos(a)));
                 y[i] = static_cast<int>(std::lround(1000 + 300 * std::sin(a)));
             }
             shlpol(x, y, 498);
         },
         500, 1500, 1100.5, {{500, 717.3}, {1282.7, 1500}}, 2},
        {"200 circles of radius 5, 14 apart",
         [] {
             // The circle centres run from 100 to 2886. The first circle hides 95 to 105 and the
             // last hides 2881 to 2891; 199 gaps plus the two ends give 201 pieces.
             for (int k = 0; k < 200; ++k) shlcir(100 + 14 * k, 500, 5);
         },
         0, 2900, 500, {{0, 95}, {2891, 2900}}, 201},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open_plot();
        frame(0);
        c.define();
        messages->take();
        // strtqq and connqq take doubles, unlike line, so the half in 1100.5 is kept and the line
        // misses every polygon vertex height.
        strtqq(ctx, c.x1, c.y);
        connqq(ctx, c.x2, c.y);
        const auto steps = close_plot();
        // Crossing 200 regions must not run into the intersection limit that Warning 26 reports.
        EXPECT_EQ(messages->take().find("Warning 26"), std::string::npos);
        // Drawn pieces: runs of draws (cuts outside a region split them).
        std::vector<std::pair<double, double>> pieces;
        for (std::size_t i = 1; i < steps.size(); ++i) {
            if (!steps[i].draw) continue;
            // A draw after a move starts a new piece at the move's end; a draw after a draw only
            // extends the current piece.
            if (!steps[i - 1].draw || pieces.empty()) pieces.push_back({steps[i - 1].x, 0});
            pieces.back().second = steps[i].x;
        }
        ASSERT_EQ(pieces.size(), c.count);
        // Only the first and the last piece are compared with the expected pairs.
        for (std::size_t end : {std::size_t{0}, pieces.size() - 1}) {
            const auto &expected = c.pieces[end == 0 ? 0 : 1];
            EXPECT_NEAR(pieces[end].first, expected.first, 0.5);
            EXPECT_NEAR(pieces[end].second, expected.second, 0.5);
        }
    }
}

TEST_F(ShieldTest, RegionsAreRemovedHiddenAndCounted)
{
    auto define_regions = [&] {
        shlrec(100, 100, 10, 10);   // user 1
        shlcir(300, 300, 20);       // user 2
        // With source 1, the next region belongs to a text rather than to the user. Resetting to 0
        // makes the last circle user region 3, while shlind still counts all four regions.
        set_shield_source(ctx, 1);  // a text's region
        const double text_box[4] = {500, 500, 600, 520};
        qqbl07(ctx, 1, text_box, nullptr, 4);
        set_shield_source(ctx, 0);
        shlcir(700, 300, 20);       // user 3
    };
    define_regions();
    EXPECT_EQ(shlind(), 4);
    EXPECT_EQ(ctx->device.shieldTable[1], 1);
    // Removes user regions 2 and 3 but leaves the text's region, so two regions remain.
    shlres(2); // the last two user regions
    EXPECT_EQ(shlind(), 2);
    EXPECT_EQ(ctx->device.shieldTable[0] / 100, 1);
    EXPECT_EQ(ctx->device.shieldTable[6], 110); // the text's rectangle follows
    // Clears all user regions, leaving only the text's region, which shield then deletes.
    shldel(0);                                  // every user region
    EXPECT_EQ(shlind(), 1);
    EXPECT_EQ(ctx->device.shieldUserCount, 0);
    shield("MESS", "DELE");
    EXPECT_EQ(shlind(), 0);
    // Identifiers start again at 1 in an empty table; shldel takes one.
    define_regions();
    EXPECT_EQ(ctx->device.shieldTable[1], 1);
    shldel(2);
    EXPECT_EQ(shlind(), 3);

    // A hidden region neither cuts nor hides.
    shldel(0);
    // The line at y 510 crosses the text box (500 to 600 by 500 to 520) and still draws as one
    // piece.
    shield("MESS", "NOVI");
    auto pieces = drawn_pieces(400, 700, 510);
    EXPECT_EQ(pieces.size(), 1u);
    open_plot();
    frame(0);
    shlrec(500, 400, 100, 100);
    // Region 0 switches off every user region; switching region 1 off and back on restores its
    // cut.
    shlvis(0, "OFF");
    EXPECT_EQ(drawn_pieces(400, 700, 450).size(), 1u);
    open_plot();
    frame(0);
    shlrec(500, 400, 100, 100);
    shlvis(1, "OFF");
    shlvis(1, "ON");
    EXPECT_EQ(drawn_pieces(400, 700, 450).size(), 2u);
}

TEST_F(ShieldTest, AFullTableGivesWarning47AndKeepsItsRegions)
{
    // At 6 words a rectangle, 166 rectangles fit and the 167th is refused with a warning, while
    // the 166 already stored stay.
    for (int i = 0; i < 166; ++i) shlrec(10 * i, 100, 5, 5); // 6 words each
    EXPECT_EQ(messages->take(), "");
    shlrec(0, 200, 5, 5);
    EXPECT_NE(messages->take().find("Warning 47: Blanking buffer overflow in shlrec"),
              std::string::npos);
    EXPECT_EQ(shlind(), 166);
    shldel(0);
    // A polygon of 2000 points needs 4003 words.
    std::vector<int> x(2000), y(2000);
    for (int i = 0; i < 2000; ++i) {
        // 2000 steps of 0.00314 radians make nearly a full turn of radius 500.
        x[static_cast<std::size_t>(i)] = 1000 + static_cast<int>(500 * std::cos(i * 0.00314));
        y[static_cast<std::size_t>(i)] = 1000 + static_cast<int>(500 * std::sin(i * 0.00314));
    }
    // A region that does not fit is refused whole: the table stays empty.
    shlpol(x.data(), y.data(), 2000);
    EXPECT_NE(messages->take().find("Warning 47:"), std::string::npos);
    EXPECT_EQ(shlind(), 0);
    close_plot();
}

TEST_F(ShieldTest, CoordinatesBeyondSixteenBits)
{
    // The plot opened in SetUp is closed so that the larger page applies to the next plot.
    close_plot();
    page(200000, 100000);
    open_plot();
    frame(0);
    // The rectangle covers X 80000 to 99999, and the line at y 50000 lies within its Y range of
    // 40000 to 59999.
    shlrec(80000, 40000, 20000, 20000);
    const auto pieces = drawn_pieces(50000, 150000, 50000);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].second, 80000, 0.01);
    EXPECT_NEAR(pieces[1].first, 99999, 0.01);
}

TEST_F(ShieldTest, UserRegionsAreFramedElementRegionsNot)
{
    frame(2);
    shlrec(100, 100, 50, 50);
    shlcir(500, 500, 50);
    const int x[] = {800, 900, 850}, y[] = {800, 800, 900};
    shlpol(x, y, 3);
    // Source 2 makes the box a region of a drawn element; it must give no outline, so no step
    // reaches x 1000.
    set_shield_source(ctx, 2);
    const double box[4] = {1000, 1000, 1100, 1100};
    qqbl07(ctx, 1, box, nullptr, 4);
    const auto steps = close_plot();
    int moves = 0;
    for (const test::PenStep &s : steps) moves += s.draw ? 0 : 1;
    // With frame(2), each of the three user regions gets two outlines, each starting with a move.
    EXPECT_EQ(moves, 3 * 2); // two outlines around each user region
    for (const test::PenStep &s : steps) EXPECT_LT(s.x, 1000);
}

TEST_F(ShieldTest, BadArgumentsWarnAndAddNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int x[] = {100, 100, 200, 100}, y[] = {100, 100, 100, 100};
    struct Case {
        const char *name;
        // The lambdas capture nothing, so they convert to function pointers; the points and the
        // NaN reach them as arguments instead.
        void (*call)(const int *x, const int *y, double nan);
        const char *warning;
    } cases[] = {
        {"shlrec w 0", [](const int *, const int *, double) { shlrec(1, 1, 0, 5); }, "Warning 2:"},
        {"shlrct NaN", [](const int *, const int *, double n) { shlrct(1, 1, 5, 5, n); },
         "Warning 2:"},
        {"shlcir r 0", [](const int *, const int *, double) { shlcir(1, 1, 0); }, "Warning 2:"},
        {"shlcir r 10001", [](const int *, const int *, double) { shlcir(1, 1, 10001); },
         "Warning 2:"},
        {"shlell b 0", [](const int *, const int *, double) { shlell(1, 1, 5, 0, 0.0); },
         "Warning 2:"},
        {"shlpie NaN", [](const int *, const int *, double n) { shlpie(1, 1, 5, n, 10.0); },
         "Warning 2:"},
        {"shlpol n 2", [](const int *px, const int *py, double) { shlpol(px, py, 2); },
         "Warning 2:"},
        {"shlpol repeated points", [](const int *px, const int *py, double) { shlpol(px, py, 4); },
         "Warning 30: Incorrect number of points in shlpol!   ( 2)"},
        {"shldel -1", [](const int *, const int *, double) { shldel(-1); }, "Warning 2:"},
        {"shlres 0", [](const int *, const int *, double) { shlres(0); }, "Warning 2:"},
        {"shlvis", [](const int *, const int *, double) { shlvis(0, "HALF"); }, "Warning 2:"},
        {"shield", [](const int *, const int *, double) { shield("AXIS", "ON"); }, "Warning 2:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.call(x, y, nan);
        EXPECT_NE(messages->take().find(c.warning), std::string::npos);
        // A rejected call adds nothing, so the table stays empty after every case.
        EXPECT_EQ(shlind(), 0);
    }
    close_plot();
}

TEST_F(ShieldTest, RandomSegmentsAmongRandomRegionsDrawExactlyWhatLiesOutside)
{
    // Every point of a segment well inside a drawn piece lies in no visible
    // region, every point well inside a skipped piece in one, as the point
    // test of the regions decides; a missing or misplaced cut would leave a
    // piece straddling a region's edge.
    const unsigned seed = 1214;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(200, 800), size(20, 200), angle(-360, 360);
    std::uniform_int_distribution<int> shape(1, 6), regions(1, 3);
    // The shape calls take integers, so the random sizes and places are rounded.
    auto whole = [&](double v) { return static_cast<int>(std::lround(v)); };
    int hidden_samples = 0, drawn_samples = 0;
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        open_plot();
        frame(0);
        // One to three regions per round; shape 6 falls to the default case and becomes a random
        // five-point polygon.
        for (int k = regions(random); k > 0; --k) {
            const int x = whole(place(random)), y = whole(place(random));
            const int a = whole(size(random)), b = whole(size(random));
            const double turn = angle(random), turn2 = angle(random);
            switch (shape(random)) {
            case 1:
                shlrec(x, y, a, b);
                break;
            case 2:
                shlrct(x, y, a, b, turn);
                break;
            case 3:
                shlcir(x, y, a);
                break;
            case 4:
                shlell(x, y, a, b, turn);
                break;
            case 5:
                shlpie(x, y, a, turn, turn2);
                break;
            default: {
                int px[5], py[5];
                for (int i = 0; i < 5; ++i) {
                    px[i] = whole(place(random));
                    py[i] = whole(place(random));
                }
                shlpol(px, py, 5);
            }
            }
        }
        // Ends off the grid, so that no sample sits on a polygon's integer height.
        const double x1 = place(random) + 0.37, y1 = place(random) + 0.61;
        const double x2 = place(random) + 0.19, y2 = place(random) + 0.83;
        const double length = std::hypot(x2 - x1, y2 - y1);
        std::vector<bool> inside;
        for (int i = 1; i < 400; ++i) {
            const double t = i / 400.0;
            // The 399 samples sit at t = i/400 along the segment; they are judged before drawing,
            // with the regions as defined.
            inside.push_back(qqbl06(ctx, x1 + t * (x2 - x1), y1 + t * (y2 - y1)) == 3);
        }
        strtqq(ctx, x1, y1);
        connqq(ctx, x2, y2);
        const auto steps = close_plot();
        // Pieces as parameter ranges along the segment.
        auto along = [&](const test::PenStep &p) {
            // Projects a pen step onto the segment, giving its parameter t, where 0 is the start
            // and 1 the end.
            return ((p.x - x1) * (x2 - x1) + (p.y - y1) * (y2 - y1)) / (length * length);
        };
        for (int i = 1; i < 400; ++i) {
            const double t = i / 400.0;
            for (std::size_t j = 1; j < steps.size(); ++j) {
                const double from = along(steps[j - 1]), to = along(steps[j]);
                // In parameter terms, 1/length is one plot unit along the segment; samples that
                // close to a step's ends are not judged.
                const double margin = 1.0 / length; // one plot unit
                if (t < from + margin || t > to - margin) continue;
                // Every step whose range holds the sample must be a draw exactly when the sample
                // lies in no region.
                EXPECT_EQ(steps[j].draw, !inside[static_cast<std::size_t>(i - 1)]) << "t " << t;
                (steps[j].draw ? drawn_samples : hidden_samples) += 1;
            }
        }
    }
    // Both counts must be large, so the check has seen many samples both inside and outside
    // regions.
    EXPECT_GT(hidden_samples, 1000);
    EXPECT_GT(drawn_samples, 1000);
}

} // namespace
} // namespace kavrix
