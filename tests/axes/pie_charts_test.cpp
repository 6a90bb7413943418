// Pie chart label pointers as an SVG file shows them: arrows of the
// pointer form and type, in the arrow colour, ending at the gap outside the
// segment edge.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "device/plot_fixture.h"
#include "support/svg_elements.h"

namespace kavrix {
namespace {

// A segment routine that draws every segment at a quarter of its radius.
void quarter_radius(int, double, double, int *radius, int *, double *, int *, int *, int *, int *)
{
    *radius /= 4;
}

class PieTest : public test::PlotTest {
protected:
    // The file a pie of three segments writes, flat or tilted, with or
    // without the segment routine above.
    std::string pie_file(const char *type, bool quarter)
    {
        open_svg();
        pietyp(type);
        if (quarter) piecbk(quarter_radius);
        const double values[3] = {3, 2, 1};
        piegrf(" ", 0, values, 3);
        endgrf();
        kavfin();
        const std::string text = read_file("kavrix.svg");
        std::filesystem::remove("kavrix.svg");
        return text.substr(text.find("-->")); // after the date
    }
    // The elements drawn in red by a pie of two equal values with outside
    // labels, its pointer heads in red; centre and radius of the pie.
    std::vector<test::Element> red_pointers(int form, const char *type, double &cx, double &cy,
                                            double &radius)
    {
        open_svg();
        ctx->axes.arrowColour = 0x010000FF;
        labpos("EXTE", "PIE");
        pievec(form, type);
        const double values[2] = {1, 1};
        piegrf(" ", 0, values, 2);
        const AxisFields &a = ctx->axes;
        cx = a.axisPosition[0] + a.axisLength[0] / 2;
        cy = a.axisPosition[1] - a.axisLength[1] / 2;
        radius = std::min(a.axisLength[0], a.axisLength[1]) / 2;
        endgrf();
        std::vector<test::Element> red;
        for (const test::Element &e : close_svg())
            if (e.colour == "#ff0000") red.push_back(e);
        return red;
    }
};

TEST_F(PieTest, PointersAreArrowsOfTheirFormAndType)
{
    struct Case {
        int form;
        const char *type;
        int fills, strokes, outline_points;
    } cases[] = {
        {2301, "STRA", 2, 2, 4}, // the default: filled triangles with their outlines
        {2301, "BROK", 2, 2, 4}, // the arrow from the bend to the tip
        {2321, "STRA", 0, 2, 3}, // two strokes, nothing filled
        {2302, "STRA", 4, 4, 4}, // heads at both ends
        {2300, "STRA", 0, 0, 0}, // no head
        {2301, "NONE", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.form) + c.type);
        double cx = 0, cy = 0, radius = 0;
        const std::vector<test::Element> red = red_pointers(c.form, c.type, cx, cy, radius);
        int fills = 0, strokes = 0;
        for (const test::Element &e : red) {
            if (e.filled) {
                ++fills;
                continue;
            }
            ++strokes;
            EXPECT_EQ(e.points.size(), std::size_t(c.outline_points));
        }
        EXPECT_EQ(fills, c.fills);
        EXPECT_EQ(strokes, c.strokes);
        if (c.form != 2301 || red.empty()) continue;
        // The tip lies pieGap (20) beyond the segment edge; the head is 40
        // long with a base 2 x 2.5 / 4.5 x 40 wide.
        for (const test::Element &e : red) {
            ASSERT_GE(e.points.size(), 3u);
            const auto [tx, ty] = e.points[1];
            EXPECT_NEAR(std::hypot(tx - cx, ty - cy), radius + 20, 1.5);
            const auto [x0, y0] = e.points[0];
            const auto [x2, y2] = e.points[2];
            EXPECT_NEAR(std::hypot(x2 - x0, y2 - y0), 2 * 2.5 / 4.5 * 40, 1.5);
        }
    }
    EXPECT_EQ(messages->take(), "");
}

// A segment routine that starts a legend of other dimensions in a buffer
// of its own while the pie is drawn.
std::vector<char> other_legend;
void start_other_legend(int seg, double, double, int *, int *, double *, int *, int *, int *,
                        int *)
{
    if (seg != 1) return;
    other_legend.assign(30 * 80 + 1, ' ');
    legini(other_legend.data(), 30, 80);
}

// The pie keeps the lines of the legend it was given: the buffer of its own
// dimensions is read before the segment routine can change them (with the
// new dimensions the pie's small buffer would be read far beyond its end).
TEST_F(PieTest, ALegendStartedByTheSegmentRoutineLeavesThePieItsLines)
{
    open_svg();
    std::vector<char> lines(3 * 8 + 1, ' ');
    legini(lines.data(), 3, 8);
    leglin(lines.data(), "one", 1);
    leglin(lines.data(), "two", 2);
    leglin(lines.data(), "three", 3);
    piecbk(start_other_legend);
    const double values[3] = {1, 2, 3};
    piegrf(lines.data(), 1, values, 3);
    EXPECT_EQ(messages->take(), "");
    endgrf();
    EXPECT_FALSE(close_svg().empty());
}

// The middles of the segments as a segment routine sees them.
std::vector<double> seen_middles;
void record_middle(int, double, double, int *, int *, double *angle, int *, int *, int *, int *)
{
    seen_middles.push_back(*angle);
}

// The first segment ends past a full turn: its end is taken back by 360
// degrees and the next segment starts there, so the segment routine and
// the side of the outside labels see angles within the turn.
TEST_F(PieTest, AnglesPastAFullTurnAreTakenBack)
{
    open_svg();
    seen_middles.clear();
    piecbk(record_middle);
    ctx->axes.frameColour = 0x01FF0000; // the label frames in blue
    labpos("EXTE", "PIE");
    chnpie("NONE");
    const double values[3] = {1, 1, 2}; // 315..45, 45..135, 135..315 degrees
    piegrf(" ", 0, values, 3);
    const AxisFields &a = ctx->axes;
    const double cx = a.axisPosition[0] + a.axisLength[0] / 2;
    const double radius = std::min(a.axisLength[0], a.axisLength[1]) / 2;
    endgrf();
    EXPECT_EQ(seen_middles, (std::vector<double>{360, 90, 225}));
    std::vector<std::pair<double, double>> frames; // x extents, in segment order
    for (const test::Element &e : close_svg()) {
        if (e.colour != "#0000ff") continue;
        double lo = 1e9, hi = -1e9;
        for (const auto &[x, y] : e.points) lo = std::min(lo, x), hi = std::max(hi, x);
        frames.push_back({lo, hi});
    }
    // Each label lies beside its pointer's anchor, 80 units (d0) and the
    // gap of 20 beyond the edge: to the right of it on the right half of
    // the pie (up to 90 degrees), to the left on the left half.
    const double reach = radius + 80 + 20;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_GT(frames[0].first, cx + reach);
    EXPECT_GT(frames[1].first, cx);
    EXPECT_LT(frames[2].second, cx - reach * std::sqrt(0.5));
    EXPECT_EQ(messages->take(), "");
}

// Rotated, the first segment keeps its middle a turn up (360 + rotation);
// its outside label still goes to the side of the pie the segment is on,
// with the gap that the middle's distance from the horizontal gives.
TEST_F(PieTest, TheFirstLabelOfARotatedPieSitsOnItsSegmentsSide)
{
    const struct {
        double rotation;
        bool left;
        int gap; // d1 = 80: 40 within 10 degrees of the horizontal, 53 within 30
    } cases[] = {
        {175, true, 40}, {200, true, 53}, {135, true, 80}, {-450, true, 80}, {0, false, 40},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rotation);
        open_svg();
        ctx->axes.frameColour = 0x01FF0000; // the label frames in blue
        labpos("EXTE", "PIE");
        chnpie("NONE");
        pierot(c.rotation);
        const double values[3] = {1, 1, 2};
        piegrf(" ", 0, values, 3);
        const AxisFields &a = ctx->axes;
        const int cx = a.axisPosition[0] + a.axisLength[0] / 2;
        const int radius = std::min(a.axisLength[0], a.axisLength[1]) / 2;
        endgrf();
        const double mid = c.rotation * 3.1415927410125732 / 180;
        const int anchor = cx + static_cast<int>(std::cos(mid) * (80 + radius + 20));
        double lo = 1e9, hi = -1e9;
        for (const test::Element &e : close_svg()) {
            if (e.colour != "#0000ff") continue;
            for (const auto &[x, y] : e.points) lo = std::min(lo, x), hi = std::max(hi, x);
            break; // the first segment's frame
        }
        // The frame of thickness 1 lies one unit inside the label box.
        if (c.left)
            EXPECT_NEAR(anchor - c.gap - 1, hi, 1.0);
        else
            EXPECT_NEAR(anchor + c.gap + 1, lo, 1.0);
    }
    EXPECT_EQ(messages->take(), "");
}

// A tilted pie is built on its radius R whatever the segment routine hands
// back: its top faces, walls and labels come out as without the routine,
// where a flat pie takes the routine's radius.
TEST_F(PieTest, ATiltedPieKeepsItsRadiusWhateverTheSegmentRoutineReturns)
{
    EXPECT_NE(pie_file("2D", true), pie_file("2D", false));
    const std::string tilted = pie_file("3D", false);
    EXPECT_NE(tilted.find("<polyline"), std::string::npos);
    EXPECT_EQ(pie_file("3D", true), tilted);
    EXPECT_EQ(messages->take(), "");
}

} // namespace
} // namespace kavrix
