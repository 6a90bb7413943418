// Contour labels as an SVG file shows them: where the first and the next
// labels of a line go, the gap each leaves, text along and across the line,
// lines too bent to carry one, the room around a label, thinned points,
// label colours, empty texts, the passes of thick lines, and the setters.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "axes/axis_plot_fixture.h"
#include "contour/contour_lines.h"

namespace kavrix {
namespace {

constexpr int kRed = 0x010000FF;
// How far the middle of a label's ink may lie from the middle of its box:
// glyphs keep some room on their right and below.
constexpr double kInkOffset = 8;
const std::string kRedHex = "#ff0000";

struct Box {
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    void add(double x, double y)
    {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
};

// What was drawn: the pieces of the line between its gaps (strokes that
// continue each other joined), and the boxes of the labels' red strokes.
struct Drawing {
    std::vector<test::Element> pieces;
    std::vector<Box> labels;
};

Drawing split(const std::vector<test::Element> &elements)
{
    Drawing d;
    bool in_label = false;
    for (const test::Element &e : elements) {
        if (e.colour == kRedHex) {
            if (!in_label) d.labels.emplace_back();
            for (const auto &[x, y] : e.points) d.labels.back().add(x, y);
            in_label = true;
            continue;
        }
        in_label = false;
        if (!d.pieces.empty()) {
            const auto &end = d.pieces.back().points.back();
            if (std::fabs(end.first - e.points[0].first) < 0.01 &&
                std::fabs(end.second - e.points[0].second) < 0.01) {
                d.pieces.back().points.insert(d.pieces.back().points.end(), e.points.begin() + 1,
                                              e.points.end());
                continue;
            }
        }
        d.pieces.push_back(e);
    }
    return d;
}

class ContourLabelTest : public test::PlotTest {
protected:
    // Opens an SVG page whose labels are red, for the placement alone.
    void open_page()
    {
        open_svg();
        ctx->axes.contourLabelColour = kRed;
    }

    // Draws the points (plot coordinates) as one labelled line of a level.
    void draw_line(const std::vector<LinePoint> &points, int kind = 1, double level = 5)
    {
        LabelPlacer labels(ctx, kind);
        ASSERT_TRUE(labels.allocate());
        labels.begin_level(level);
        labels.start(points[0]);
        for (std::size_t i = 1; i < points.size(); ++i) labels.next(points[i]);
        labels.flush();
    }

    // W: the text and half a gap of 0.5 character heights on each side.
    double label_width(const char *text) const { return nlmess(text) + ctx->text.charHeight; }
};

std::vector<LinePoint> straight_line(double x1, double y1, double x2, double y2, int n)
{
    std::vector<LinePoint> points;
    for (int i = 0; i <= n; ++i) points.push_back({x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n});
    return points;
}

// Points on a circle about (1500, 1000), turning by `turn` degrees from
// one segment to the next.
std::vector<LinePoint> arc(double radius, double turn, int n)
{
    std::vector<LinePoint> points;
    for (int i = 0; i <= n; ++i) {
        const double a = i * turn * M_PI / 180;
        points.push_back({1500 + radius * std::cos(a), 1000 - radius * std::sin(a)});
    }
    return points;
}

// A straight line from x = 100 to 2100: a label after at least 100 plot
// units of path, then after at least 500 from the start of the last
// stretch; each gap W wide, its label inside it, centred on the line.
TEST_F(ContourLabelTest, LabelsOfAStraightLine)
{
    open_page();
    const double w = label_width("5.0");
    draw_line(straight_line(100, 1000, 2100, 1000, 400));
    const Drawing d = split(close_svg());
    ASSERT_GE(d.labels.size(), 3u);
    ASSERT_EQ(d.pieces.size(), d.labels.size() + 1);
    EXPECT_DOUBLE_EQ(d.pieces[0].points[0].first, 100);
    EXPECT_DOUBLE_EQ(d.pieces.back().points.back().first, 2100);
    double previous = -1e9;
    for (std::size_t k = 0; k < d.labels.size(); ++k) {
        SCOPED_TRACE(k);
        const double start = d.pieces[k].points.back().first;
        const double end = d.pieces[k + 1].points.front().first;
        EXPECT_NEAR(end - start, w, 0.02);
        EXPECT_GE(start, k == 0 ? 200 : previous + 500 - w);
        previous = start;
        const Box &b = d.labels[k];
        EXPECT_GT(b.x1, start);
        EXPECT_LT(b.x2, end);
        // The ink of a text sits a little left of the middle of its cells.
        EXPECT_NEAR((b.x1 + b.x2) / 2, (start + end) / 2, kInkOffset);
        EXPECT_GE(b.y1, 1000 - 18 - 0.01);
        EXPECT_LE(b.y2, 1000 + 18 + 0.01);
        for (const auto &[x, y] : d.pieces[k].points) EXPECT_EQ(y, 1000);
    }
    EXPECT_EQ(messages->take(), "");
}

// Direction changes up to 5 degrees between segments let a label start;
// a line that turns by more never gets one.
TEST_F(ContourLabelTest, BentLinesGetNoLabel)
{
    open_page();
    draw_line(arc(400, 4, 80));
    EXPECT_GE(split(close_svg()).labels.size(), 1u);
    open_page();
    draw_line(arc(400, 6, 55));
    const Drawing d = split(close_svg());
    EXPECT_EQ(d.labels.size(), 0u);
    EXPECT_EQ(d.pieces.size(), 1u);
}

// With no room asked before the label, nothing of the stretch is drawn
// before the gap: it is centred between the stretch's start S and the first
// point at least W from S. The line reaches 100 units of path at x = 200,
// so S is the point before, x = 195.
TEST_F(ContourLabelTest, WithoutRoomTheGapStartsTheStretch)
{
    open_page();
    conmod(0, 1.5);
    const double w = label_width("5.0");
    draw_line(straight_line(100, 1000, 2100, 1000, 400));
    const Drawing d = split(close_svg());
    ASSERT_GE(d.pieces.size(), 2u);
    const double s = 195, p1 = s + 5 * std::ceil(w / 5);
    EXPECT_NEAR(d.pieces[0].points.back().first, (s + p1) / 2 - w / 2, 0.02);
    EXPECT_NEAR(d.pieces[1].points.front().first, (s + p1) / 2 + w / 2, 0.02);
}

// HORI labels run along the line: 90 degrees on a vertical one. VERT
// labels stand across it: 90 degrees on a horizontal one. Either way the
// label's box is centred in the gap.
TEST_F(ContourLabelTest, LabelsAlongAndAcrossTheLine)
{
    struct Case {
        const char *what;
        int type;
        std::vector<LinePoint> line;
        int angle;
        bool tall; // the label's box is taller than wide
    } cases[] = {
        {"HORI on a vertical line, upwards", 0, straight_line(1500, 1900, 1500, 100, 360), 90,
         true},
        {"HORI on a vertical line, downwards", 0, straight_line(1500, 100, 1500, 1900, 360), 90,
         true},
        {"VERT on a horizontal line", 1, straight_line(100, 1000, 2100, 1000, 400), 90, true},
        {"VERT on a vertical line", 1, straight_line(1500, 100, 1500, 1900, 360), 0, false},
        {"HORI on a horizontal line, leftwards", 0, straight_line(2100, 1000, 100, 1000, 400), 0,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open_page();
        ctx->axes.contourLabelType = c.type;
        draw_line(c.line);
        EXPECT_EQ(ctx->text.textAngle, c.angle);
        const Drawing d = split(close_svg());
        ASSERT_GE(d.labels.size(), 1u);
        const Box &b = d.labels[0];
        EXPECT_EQ(b.y2 - b.y1 > b.x2 - b.x1, c.tall);
        const auto &a = d.pieces[0].points.back();
        const auto &e = d.pieces[1].points.front();
        EXPECT_NEAR((b.x1 + b.x2) / 2, (a.first + e.first) / 2, kInkOffset);
        EXPECT_NEAR((b.y1 + b.y2) / 2, (a.second + e.second) / 2, kInkOffset);
    }
}

// Points closer than half a plot unit to the last one are left out of a
// labelled line; without labels every point reaches the pen.
TEST_F(ContourLabelTest, CloseLabelledPointsAreThinnedOut)
{
    std::vector<LinePoint> points;
    for (int i = 0; i <= 40; ++i) points.push_back({1000 + 0.3 * i, 1000 + 0.2 * (i % 2)});
    open_page();
    draw_line(points);
    const Drawing labelled = split(close_svg());
    open_page();
    strtqq(ctx, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) connqq(ctx, points[i].x, points[i].y);
    const Drawing unlabelled = split(close_svg());
    ASSERT_EQ(labelled.pieces.size(), 1u);
    ASSERT_EQ(unlabelled.pieces.size(), 1u);
    EXPECT_EQ(unlabelled.pieces[0].points.size(), points.size());
    EXPECT_LT(labelled.pieces[0].points.size(), points.size());
    for (std::size_t i = 1; i < labelled.pieces[0].points.size(); ++i) {
        const auto &p = labelled.pieces[0].points[i - 1], &q = labelled.pieces[0].points[i];
        EXPECT_GE(std::hypot(q.first - p.first, q.second - p.second), 0.5);
    }
}

// labclr -1 writes labels in the line's colour; a colour of their own is
// set for the text and the line's colour taken again after it.
TEST_F(ContourLabelTest, LabelColours)
{
    open_svg();
    qqsclr(ctx, 0x0100FF00); // green lines
    draw_line(straight_line(100, 1000, 2100, 1000, 400));
    for (const test::Element &e : close_svg()) EXPECT_EQ(e.colour, "#00ff00");
    open_page();
    qqsclr(ctx, 0x0100FF00);
    draw_line(straight_line(100, 1000, 2100, 1000, 400));
    EXPECT_EQ(ctx->device.currentColour, 0x0100FF00);
    const Drawing d = split(close_svg());
    ASSERT_GE(d.labels.size(), 2u);
    for (const test::Element &e : d.pieces) EXPECT_EQ(e.colour, "#00ff00");
}

// conlab texts: an empty one still leaves gaps of 2 x 0.5 character heights.
TEST_F(ContourLabelTest, TextLabelsAndEmptyTexts)
{
    open_page();
    conlab("Ridge");
    const double w = label_width("Ridge");
    draw_line(straight_line(100, 1000, 2100, 1000, 400), 2);
    Drawing d = split(close_svg());
    ASSERT_GE(d.labels.size(), 1u);
    EXPECT_NEAR(d.pieces[1].points.front().first - d.pieces[0].points.back().first, w, 0.02);

    open_page();
    conlab("");
    draw_line(straight_line(100, 1000, 2100, 1000, 400), 2);
    d = split(close_svg());
    EXPECT_EQ(d.labels.size(), 0u);
    ASSERT_GE(d.pieces.size(), 2u);
    EXPECT_NEAR(d.pieces[1].points.front().first - d.pieces[0].points.back().first,
                ctx->text.charHeight, 0.02);
}

// Thick labelled lines: the text is written in the first pass, the gaps
// are left in every pass, all at the same places and as wide as the first
// pass's, for the level's number and for a conlab text.
TEST_F(ContourLabelTest, ThickLinesWriteTheirLabelsOnce)
{
    // z = y / 10 on 41 by 2 points: a straight line of 40 cells at y = 5.
    double xs[41], z[82];
    const double ys[2] = {0, 10};
    for (int i = 0; i < 41; ++i) {
        xs[i] = i / 4.0;
        z[2 * i] = 0;
        z[2 * i + 1] = 1;
    }
    for (const char *kind : {"FLOAT", "CONLAB"}) {
        SCOPED_TRACE(kind);
        std::vector<std::size_t> label_counts;
        std::vector<std::vector<double>> starts;
        for (int thickness : {1, 3}) {
            open_page();
            nograf();
            graf(0, 10, 0, 2, 0, 10, 0, 2);
            labels(kind, "CONTUR");
            conlab("A long label text");
            thkcrv(thickness);
            contur(xs, 41, ys, 2, z, 0.5);
            endgrf();
            const Drawing d = split(close_svg());
            label_counts.push_back(d.labels.size());
            starts.emplace_back();
            for (const test::Element &e : d.pieces) starts.back().push_back(e.points[0].first);
        }
        EXPECT_GE(label_counts[0], 1u);
        EXPECT_EQ(label_counts[1], label_counts[0]);
        // Three passes of the same pieces, each starting where the thin
        // line's do (the shifted passes move along the line a little).
        ASSERT_EQ(starts[1].size(), 3 * starts[0].size());
        for (std::size_t k = 0; k < starts[1].size(); ++k)
            EXPECT_NEAR(starts[1][k], starts[0][k % starts[0].size()], 1.5) << k;
    }
}

TEST_F(ContourLabelTest, SettersCheckTheirValues)
{
    open_svg();
    congap(0.25);
    conmod(1, 2);
    conlab("A text longer than twenty characters");
    mdfmat(3, 4, 1.5);
    EXPECT_EQ(ctx->contour.contourLabelGap, 0.25);
    EXPECT_EQ(ctx->contour.contourLabelFactors[0], 1);
    EXPECT_EQ(ctx->contour.contourLabelFactors[1], 2);
    EXPECT_STREQ(ctx->contour.contourLabelText, "A text longer than t");
    EXPECT_EQ(ctx->contour.gridIterX, 3);
    EXPECT_EQ(ctx->contour.gridIterY, 4);
    EXPECT_EQ(ctx->contour.gridWeight, 1.5);
    EXPECT_EQ(messages->take(), "");
    congap(-0.1);
    conmod(-1, 2);
    conmod(1, 1);
    conmod(1, NAN);
    mdfmat(0, 4, 1);
    mdfmat(3, 4, 0);
    conlab(nullptr);
    EXPECT_EQ(ctx->contour.contourLabelGap, 0.25);
    EXPECT_EQ(ctx->contour.contourLabelFactors[1], 2);
    EXPECT_EQ(ctx->contour.gridIterX, 3);
    EXPECT_EQ(ctx->contour.gridWeight, 1.5);
    EXPECT_STREQ(ctx->contour.contourLabelText, "A text longer than t");
    const std::string text = messages->take();
    for (const char *name : {"congap", "conmod", "mdfmat", "conlab"})
        EXPECT_NE(text.find(std::string("Incorrect parameter in ") + name), std::string::npos)
            << name;
    close_svg();
    // Outside a plot the value is stored after warning 3.
    congap(0.75);
    EXPECT_EQ(test::record()->contour.contourLabelGap, 0.75);
    EXPECT_NE(messages->take().find("Warning 3"), std::string::npos);
}

} // namespace
} // namespace kavrix
