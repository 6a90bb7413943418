// Axes as a plotter draws them: tick positions and lengths, decade ticks of
// logarithmic axes, label and name placement, grids, titles and lines
// through the origin, read back from the HPGL file in plot units.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

struct Segment {
    double x1, y1, x2, y2;
};

struct Box {
    double x0, y0, x1, y1; // plot units, y growing downwards
};

std::vector<Segment> segments(const std::vector<test::PenStep> &steps)
{
    std::vector<Segment> out;
    for (std::size_t i = 1; i < steps.size(); ++i)
        if (steps[i].draw) out.push_back({steps[i - 1].x, steps[i - 1].y, steps[i].x, steps[i].y});
    return out;
}

// X positions of the vertical segments lying within [y0, y1] right of x0,
// with their lengths.
std::multiset<std::pair<int, int>> vertical_ticks(const std::vector<Segment> &s, double y0,
                                                  double y1, double x0 = 499)
{
    std::multiset<std::pair<int, int>> out;
    for (const Segment &g : s) {
        if (g.x1 != g.x2 || g.y1 == g.y2 || g.x1 < x0) continue;
        if (std::min(g.y1, g.y2) < y0 || std::max(g.y1, g.y2) > y1) continue;
        out.insert({static_cast<int>(std::lround(g.x1)),
                    static_cast<int>(std::lround(std::fabs(g.y2 - g.y1)))});
    }
    return out;
}

// Checks that all ink within band lies in one of the boxes, and each box has ink.
void expect_ink_in_boxes(const std::vector<Segment> &s, const Box &band,
                         const std::vector<Box> &boxes, double slack)
{
    std::vector<int> inked(boxes.size(), 0);
    int stray = 0;
    auto in = [](const Box &b, double x, double y, double m) {
        return x >= b.x0 - m && x <= b.x1 + m && y >= b.y0 - m && y <= b.y1 + m;
    };
    for (const Segment &g : s) {
        for (int end = 0; end < 2; ++end) {
            const double x = end == 0 ? g.x1 : g.x2, y = end == 0 ? g.y1 : g.y2;
            if (!in(band, x, y, 0)) continue;
            bool hit = false;
            for (std::size_t i = 0; i < boxes.size(); ++i)
                if (in(boxes[i], x, y, slack)) {
                    ++inked[i];
                    hit = true;
                }
            if (!hit) ++stray;
        }
    }
    EXPECT_EQ(stray, 0);
    for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_GT(inked[i], 0) << "box " << i;
}

class AxisDrawingTest : public test::PlotTest {
protected:
    static constexpr int kPx = 500, kPy = 1500, kNx = 1001, kNy = 501;
    void SetUp() override
    {
        PlotTest::SetUp();
        open_plot();
        axspos(kPx, kPy);
        axslen(kNx, kNy);
    }
    int height() const { return ctx->text.charHeight; }
};

TEST_F(AxisDrawingTest, DefaultSystemTicksAndLabels)
{
    graf(0, 10, 0, 2, 0, 5, 0, 1);
    const int c = height();
    std::vector<Box> x_labels, y_labels;
    for (int k = 0; k <= 5; ++k) {
        const std::string text = std::to_string(2 * k) + ".0";
        const int w = nlmess(text.c_str());
        const double x = std::trunc(kPx + 0.5 + 200.0 * k - w / 2.0);
        x_labels.push_back({x, kPy + 48.0, x + w, kPy + 48.0 + c});
    }
    for (int k = 0; k <= 5; ++k) {
        const std::string text = std::to_string(k) + ".0";
        const int w = nlmess(text.c_str());
        const double y = std::trunc(kPy - 0.5 - 100.0 * k - c / 2);
        y_labels.push_back({kPx - 48.0 - w, y, kPx - 48.0, y + c});
    }
    endgrf();
    const auto s = segments(close_plot());

    // Lower X axis: a tick per unit, majors (24) at the labels, minors (16) between.
    std::multiset<std::pair<int, int>> expected;
    for (int k = 0; k <= 10; ++k) expected.insert({kPx + 100 * k, k % 2 == 0 ? 24 : 16});
    EXPECT_EQ(vertical_ticks(s, kPy, kPy + 30), expected);
    // Upper X axis: the same ticks, pointing up into the labels' side above.
    EXPECT_EQ(vertical_ticks(s, kPy - kNy + 1 - 30, kPy - kNy + 1), expected);

    // Labels centred under their ticks below the major ticks; Y labels end
    // at the same distance left of the axis.
    expect_ink_in_boxes(s, {0, kPy + 40.0, 3000, kPy + 48.0 + c}, x_labels, 2);
    expect_ink_in_boxes(s, {0, 0, kPx - 30.0, kPy + 30.0}, y_labels, 2);
}

TEST_F(AxisDrawingTest, NamesAndTicksOff)
{
    ticks(0, "X");
    name("Time", "X");
    name("Level", "Y");
    graf(0, 10, 0, 2, 0, 5, 0, 1);
    const int c = height();
    const int h = ctx->axes.nameHeight;
    const int x_name = nlmess("Time") * h / c;
    endgrf();
    const auto s = segments(close_plot());
    EXPECT_TRUE(vertical_ticks(s, kPy, kPy + 30).empty());
    // Without ticks the labels stand the label distance below the axis, and
    // the name the name distance below the labels, centred on the axis.
    const double label_top = kPy + 24.0, name_top = label_top + c + 30;
    double top = 1e9, name_min = 1e9, name_max = -1e9;
    for (const Segment &g : s) {
        for (double y : {g.y1, g.y2}) {
            if (y > kPy + 1 && y < name_top - 2 && g.x1 > kPx - 44) top = std::min(top, y);
        }
        if (g.y1 >= name_top - 2 && g.y1 <= name_top + h + 2 && g.y2 >= name_top - 2) {
            name_min = std::min({name_min, g.x1, g.x2});
            name_max = std::max({name_max, g.x1, g.x2});
        }
    }
    EXPECT_NEAR(top, label_top, 4);
    const double name_x = kPx + (kNx - x_name) / 2;
    EXPECT_GE(name_min, name_x - 1);
    EXPECT_LE(name_max, name_x + x_name + 1);
    EXPECT_GT(name_max - name_min, 0.8 * x_name);
}

TEST_F(AxisDrawingTest, DecadeTicksOfLogarithmicAxes)
{
    const struct {
        const char *mode;
        double end, step;
        bool decades;
    } cases[] = {{"AUTO", 3, 1, true}, {"AUTO", 4, 2, false}, {"FULL", 4, 2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " step " + std::to_string(c.step));
        logtic(c.mode);
        noline("X");
        xaxlg(0, c.end, 0, c.step, 1201, "", 0, kPx, 1000);
        const auto s = segments(close_plot());
        open_plot();
        const double f = 1200.0 / c.end;
        std::multiset<std::pair<int, int>> expected;
        for (int k = 0; k <= c.end; ++k) {
            // Decade ticks make every power of ten a major tick.
            const bool major = c.decades || std::fmod(k, c.step) == 0;
            expected.insert({kPx + static_cast<int>(std::lround(k * f)), major ? 24 : 16});
            if (!c.decades || k == c.end) continue;
            for (int j = 2; j <= 9; ++j)
                expected.insert({kPx + static_cast<int>(std::lround((k + std::log10(j)) * f)), 16});
        }
        EXPECT_EQ(vertical_ticks(s, 1000, 1030), expected);
    }
}

TEST_F(AxisDrawingTest, Grids)
{
    const struct {
        int ix, iy;
        int vertical, horizontal; // lines inside the clipping window
        bool warns;
    } cases[] = {{1, 1, 4, 4, false}, {2, 2, 9, 9, false}, {-1, 2, 0, 9, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.ix) + " " + std::to_string(c.iy));
        axspos(kPx, kPy);
        axslen(kNx, kNy);
        nograf();
        graf(0, 10, 0, 2, 0, 5, 0, 1);
        messages->take();
        grid(c.ix, c.iy);
        EXPECT_EQ(messages->take().find("Warning 2: Incorrect parameter in grid!   ( -1)") !=
                      std::string::npos,
                  c.warns);
        endgrf();
        const auto s = segments(close_plot());
        open_plot();
        int vertical = 0, horizontal = 0;
        for (const Segment &g : s) {
            // The default grace keeps grid lines one unit inside the axis lines.
            if (g.x1 == g.x2 && std::fabs(g.y2 - g.y1) == kNy - 3) ++vertical;
            if (g.y1 == g.y2 && std::fabs(g.x2 - g.x1) == kNx - 3) ++horizontal;
        }
        EXPECT_EQ(vertical, c.vertical);
        EXPECT_EQ(horizontal, c.horizontal);
    }
    // A step that would give billions of lines is refused.
    nograf();
    graf(0, 10, 0, 2, 0, 5, 0, 1);
    messages->take();
    grid(2000000000, 0);
    EXPECT_NE(messages->take().find("Warning 155: Too many ticks"), std::string::npos);
}

TEST_F(AxisDrawingTest, TitleLinesAndOriginLines)
{
    titlin("Second", 2);
    titlin("Under", -4);
    nograf();
    graf(-2, 8, 0, 2, 1, 5, 1, 1); // X contains 0, Y does not
    const int c = height();
    const double l = ctx->text.lineSpacing;
    const int w2 = nlmess("Second"), w4 = nlmess("Under");
    title();
    axgit();
    endgrf();
    const auto s = segments(close_plot());
    // Only line 2 set above: it stands as if lines 3 and 4 were there.
    const double top2 = std::trunc(kPy - kNy - 2 * l * c - 3.0 * c);
    const double top4 = std::trunc(kPy - kNy - 3.0 * c);
    const double x2 = kPx + (kNx - w2) / 2, x4 = kPx + (kNx - w4) / 2;
    const double m = std::trunc(top4 + 1.2 * c);
    expect_ink_in_boxes(s, {0, 0, 3000, kPy - kNy - 2.0},
                        {{x2, top2, x2 + w2, top2 + c},
                         {x4, top4, x4 + w4, top4 + c},
                         {x4 - c / 2, m, x4 + w4 + c / 2, m}},
                        2);
    // The underline of line 4 and the vertical line through x = 0 only.
    int underline = 0, vertical = 0, horizontal = 0;
    for (const Segment &g : s) {
        if (g.y1 == m && g.y2 == m && std::fabs(g.x2 - g.x1) == w4 + c) ++underline;
        if (g.x1 == kPx + 200 && g.x2 == g.x1 && std::fabs(g.y2 - g.y1) == kNy - 1) ++vertical;
        if (g.y1 == g.y2 && std::fabs(g.x2 - g.x1) == kNx - 1) ++horizontal;
    }
    EXPECT_EQ(underline, 1);
    EXPECT_EQ(vertical, 1);
    EXPECT_EQ(horizontal, 0);
}

TEST_F(AxisDrawingTest, TwoAxesWithoutFrame)
{
    ax2grf();
    frame(0);
    graf(0, 10, 0, 2, 0, 5, 0, 1);
    endgrf();
    const auto s = segments(close_plot());
    int long_lines = 0;
    for (const Segment &g : s)
        if (std::hypot(g.x2 - g.x1, g.y2 - g.y1) >= kNy - 1) ++long_lines;
    EXPECT_EQ(long_lines, 2); // the lower X and the left Y axis
    EXPECT_TRUE(vertical_ticks(s, kPy - kNy - 30, kPy - kNy + 1).empty());
}

// A first label far outside the scaling puts the tick indices where a double
// no longer changes when 1 is added: every axis refuses its ticks with a
// warning instead of counting for ever.
TEST_F(AxisDrawingTest, FirstLabelBeyondCountableTicksIsRefused)
{
    const struct {
        const char *name;
        void (*draw)(double org);
    } axes[] = {
        {"xaxis", [](double org) { xaxis(0, 10, org, 2, 1001, "", 0, kPx, 1000); }},
        {"yaxis", [](double org) { yaxis(0, 10, org, 2, 501, "", 0, kPx, 1000); }},
        {"xaxlg", [](double org) { xaxlg(0, 3, org, 1, 1001, "", 0, kPx, 1000); }},
        {"yaxlg", [](double org) { yaxlg(0, 3, org, 1, 501, "", 0, kPx, 1000); }},
        {"zaxis", [](double org) { zaxis(0, 10, org, 2, 501, "", 0, 0, kPx, 1000); }},
        {"zaxlg", [](double org) { zaxlg(0, 3, org, 1, 501, "", 0, 0, kPx, 1000); }},
        {"graf",
         [](double org) {
             graf(0, 10, org, 2, 0, 10, org, 2);
             endgrf();
         }},
        {"graf3",
         [](double org) {
             graf3(0, 10, org, 2, 0, 10, org, 2, 0, 10, org, 2);
             endgrf();
         }},
    };
    for (const auto &axis : axes) {
        for (double org : {-1e308, 1e308, -1e17}) {
            SCOPED_TRACE(std::string(axis.name) + " first label " + std::to_string(org));
            axis.draw(org);
            const std::string text = messages->take();
            EXPECT_NE(text.find("Warning 12"), std::string::npos) << text;
            EXPECT_NE(text.find("Too many ticks"), std::string::npos) << text;
        }
    }
}

// Far outside but still countable, the ticks stand where they belong.
TEST_F(AxisDrawingTest, FirstLabelFarOutsideTheScalingKeepsItsTicks)
{
    xaxis(0, 10, -1e15, 2, 1001, "", 0, kPx, 1000);
    EXPECT_EQ(messages->take().find("Too many ticks"), std::string::npos);
    std::multiset<std::pair<int, int>> expected;
    for (int k = 0; k <= 10; ++k) expected.insert({kPx + 100 * k, k % 2 == 0 ? 24 : 16});
    EXPECT_EQ(vertical_ticks(segments(close_plot()), 1000, 1030), expected);
}

// An extra label of the colour bar ("Z", only in the colour axis system):
// its tick is the bar axis's own major tick of the same value, and its text
// stands beyond the tick on the side away from the axis system, for a bar
// on each side and for a logarithmic bar widened to whole decades, where
// the value is a data value as on the other axes.
TEST_F(AxisDrawingTest, ExtraLabelsOfTheColourBarSitAtTheBarsOwnTicks)
{
    const struct {
        const char *position;
        bool logarithmic;
        double v;
    } cases[] = {
        {"FIXE", false, 0.4}, {"LEFT", false, 0.6}, {"BOTT", false, 0.2},
        {"TOP", false, 0.8},  {"RIGH", true, 10},
    };
    const auto draw = [this](const auto &c, bool extra) {
        open_plot();
        axspos(kPx, kPy);
        ax3len(kNx, kNy, kNy);
        posbar(c.position);
        if (c.logarithmic) {
            axsscl("LOG", "Z");
            expzlb("BOTH"); // 10^0.3 .. 10^2.7 drawn on an axis from 10^0 to 10^3
            graf3(0, 10, 0, 2, 0, 5, 0, 1, 0.3, 2.7, 0.3, 1);
        } else {
            graf3(0, 10, 0, 2, 0, 5, 0, 1, 0, 1, 0, 0.2);
        }
        if (extra) addlab("Z", c.v, 2, "Z");
        endgrf();
        EXPECT_EQ(messages->take(), "");
        return segments(close_plot());
    };
    close_plot(); // each case draws a plot of its own
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        const std::vector<Segment> bar = draw(c, false), labelled = draw(c, true);
        ASSERT_GT(labelled.size(), bar.size());
        const std::vector<Segment> added(labelled.begin() + static_cast<long>(bar.size()),
                                         labelled.end());
        const Segment tick = added.front();
        const bool horizontal =
            std::string(c.position) == "BOTT" || std::string(c.position) == "TOP";
        EXPECT_EQ(horizontal ? tick.x1 : tick.y1, horizontal ? tick.x2 : tick.y2);
        EXPECT_EQ(std::fabs(horizontal ? tick.y2 - tick.y1 : tick.x2 - tick.x1), 24);
        const auto same = [&tick](const Segment &g) {
            return (g.x1 == tick.x1 && g.y1 == tick.y1 && g.x2 == tick.x2 && g.y2 == tick.y2) ||
                   (g.x1 == tick.x2 && g.y1 == tick.y2 && g.x2 == tick.x1 && g.y2 == tick.y1);
        };
        EXPECT_TRUE(std::any_of(bar.begin(), bar.end(), same))
            << "no tick of the bar at " << tick.x1 << "," << tick.y1 << " .. " << tick.x2 << ","
            << tick.y2;
        // Away from the axis system: right, left, down, up.
        const std::string side = c.position;
        const double outward = side == "LEFT" || side == "TOP" ? -1 : 1;
        const auto across = [horizontal, outward](double x, double y) {
            return outward * (horizontal ? y : x);
        };
        const double far_end = std::max(across(tick.x1, tick.y1), across(tick.x2, tick.y2));
        ASSERT_GT(added.size(), 1u);
        for (std::size_t i = 1; i < added.size(); ++i) {
            EXPECT_GT(across(added[i].x1, added[i].y1), far_end) << i;
            EXPECT_GT(across(added[i].x2, added[i].y2), far_end) << i;
        }
    }

    // Without a colour axis system there is no bar to label.
    open_plot();
    graf(0, 10, 0, 2, 0, 5, 0, 1);
    addlab("Z", 0.5, 1, "Z");
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in addlab!   (Z)\n");
}

} // namespace
} // namespace kavrix
