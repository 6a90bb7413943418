// Pie chart label pointers as an SVG file shows them: arrows of the
// pointer form and type, in the arrow colour, ending at the gap outside the
// segment edge.

#include <cmath>
#include <string>
#include <vector>

#include "device/plot_fixture.h"
#include "support/svg_elements.h"

namespace kavrix {
namespace {

class PieTest : public test::PlotTest {
protected:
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

} // namespace
} // namespace kavrix
