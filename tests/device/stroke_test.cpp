// Stroking: clipping against the rectangle and the circle, thick lines as
// outlines with caps and joins, and the hidden-line horizon.

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "plot_fixture.h"
#include "rendered_picture.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

using test::PenStep;

class StrokeTest : public test::PlotTest {
protected:
    void clip_to(int xmin, int ymin, int xmax, int ymax)
    {
        ctx->kernel.clipXmin = xmin;
        ctx->kernel.clipYmin = ymin;
        ctx->kernel.clipXmax = xmax;
        ctx->kernel.clipYmax = ymax;
    }
    void polyline(const std::vector<std::pair<double, double>> &points)
    {
        bool first = true;
        for (const auto &[x, y] : points) {
            if (first) strtqq(ctx, x, y);
            else connqq(ctx, x, y);
            first = false;
        }
        qqstrk(ctx);
    }
    static std::set<std::pair<double, double>> points_of(const std::vector<PenStep> &steps)
    {
        std::set<std::pair<double, double>> points;
        for (const PenStep &s : steps) points.insert({s.x, s.y});
        return points;
    }
    static std::set<double> ys_of(const std::vector<PenStep> &steps)
    {
        std::set<double> ys;
        for (const PenStep &s : steps) ys.insert(s.y);
        return ys;
    }
};

TEST_F(StrokeTest, PolylineThroughTheClippingRectangle)
{
    open_plot();
    clip_to(100, 100, 200, 200);
    polyline({{50, 150}, {150, 150}, {180, 160}, {250, 160}, {300, 300}});
    const auto steps = close_plot();
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_FALSE(steps[0].draw);
    EXPECT_DOUBLE_EQ(steps[0].x, 100);
    EXPECT_TRUE(steps[1].draw && steps[2].draw && steps[3].draw);
    EXPECT_DOUBLE_EQ(steps[3].x, 200);
}

TEST_F(StrokeTest, SegmentAcrossAClippingCircle)
{
    open_plot();
    ctx->kernel.circleClipOn = 1;
    ctx->axes.clipCircle[0] = 500;
    ctx->axes.clipCircle[1] = 500;
    ctx->axes.clipCircle[2] = 100;
    polyline({{300, 500}, {700, 500}});
    polyline({{300, 300}, {350, 300}}); // wholly outside
    const auto steps = close_plot();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_FALSE(steps[0].draw);
    EXPECT_NEAR(steps[0].x, 600, 0.02);
    EXPECT_NEAR(steps[1].x, 400, 0.02);
}

TEST_F(StrokeTest, ThickLinesAreOutlinesAtGrowingDistances)
{
    struct Case {
        int width, cap;
        std::set<double> ys;
        int draws;
    } cases[] = {
        {1, 2, {100}, 1},
        {5, 0, {97.5, 98.5, 100, 101.5, 102.5}, 9},
        {10, 0, {95, 97, 98.5, 100, 101.5, 103, 105}, 13},
        // Round caps: half circles of 6 and 3 points on the outlines at 5 and
        // 3 units; the one at 1.5 is too small for any.
        {10, 1, {}, 1 + 4 + (4 + 3 + 3) + (4 + 6 + 6)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width * 10 + c.cap);
        open_plot();
        ctx->kernel.lineWidth = c.width;
        ctx->kernel.lineCap = c.cap;
        polyline({{100, 100}, {200, 100}});
        const auto steps = close_plot();
        if (!c.ys.empty()) {
            EXPECT_EQ(ys_of(steps), c.ys);
        }
        EXPECT_EQ(draws(steps), c.draws);
    }
}

TEST_F(StrokeTest, ClosedSquareJoins)
{
    for (const double limit : {2.0, 1.0}) {
        SCOPED_TRACE(limit);
        open_plot();
        ctx->kernel.lineWidth = 10;
        ctx->kernel.lineJoin = 0;
        ctx->kernel.miterLimit = limit;
        polyline({{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}});
        const auto points = points_of(close_plot());
        // Sharp corners of the outer and inner outline at half the width.
        const bool sharp = points.count({95, 95}) && points.count({205, 205}) &&
                           points.count({105, 105}) && points.count({195, 195});
        EXPECT_EQ(sharp, limit == 2.0);
    }
}

// A point given twice (a repeated data point of a curve) starts a segment of
// no length: the outlines go on as if it were given once, with the cap at
// the line's end and the join of the corner it sits on.
TEST_F(StrokeTest, ARepeatedPointChangesNoOutline)
{
    using Points = std::vector<std::pair<double, double>>;
    const struct {
        const char *what;
        int join, cap;
        Points once, repeated;
    } cases[] = {
        {"at the end", 2, 2, {{300, 300}, {1000, 300}}, {{300, 300}, {1000, 300}, {1000, 300}}},
        {"at the start, round caps", 2, 1, {{300, 300}, {1000, 300}},
         {{300, 300}, {300, 300}, {1000, 300}}},
        {"at a sharp corner", 0, 0, {{300, 300}, {1000, 300}, {1000, 900}},
         {{300, 300}, {1000, 300}, {1000, 300}, {1000, 900}}},
        {"at a bevelled corner", 2, 2, {{300, 300}, {1000, 300}, {900, 900}},
         {{300, 300}, {1000, 300}, {1000, 300}, {1000, 300}, {900, 900}}},
        {"closed", 0, 2, {{300, 300}, {900, 300}, {900, 900}, {300, 300}},
         {{300, 300}, {900, 300}, {900, 900}, {900, 900}, {300, 300}, {300, 300}}},
        {"nothing but the point", 2, 2, {{500, 500}, {500, 500}},
         {{500, 500}, {500, 500}, {500, 500}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PenStep> drawn[2];
        for (int repeated = 0; repeated < 2; ++repeated) {
            open_plot();
            ctx->kernel.lineWidth = 60;
            ctx->kernel.lineJoin = c.join;
            ctx->kernel.lineCap = c.cap;
            polyline(repeated == 1 ? c.repeated : c.once);
            // The centre line draws the repeat too: a draw to where the pen
            // stands, which puts no ink anywhere.
            for (const PenStep &step : close_plot())
                if (!(step.draw && !drawn[repeated].empty() && drawn[repeated].back().x == step.x &&
                      drawn[repeated].back().y == step.y))
                    drawn[repeated].push_back(step);
        }
        ASSERT_EQ(drawn[0].size(), drawn[1].size());
        for (std::size_t i = 0; i < drawn[0].size(); ++i) {
            EXPECT_EQ(drawn[0][i].draw, drawn[1][i].draw) << i;
            EXPECT_NEAR(drawn[0][i].x, drawn[1][i].x, 1e-9) << i;
            EXPECT_NEAR(drawn[0][i].y, drawn[1][i].y, 1e-9) << i;
        }
    }
}

// The same on a raster picture, as a user draws it: the wide line of width
// 60 keeps its cap and ends where the line drawn without the repeat ends.
TEST_F(StrokeTest, ARepeatedPointKeepsTheCapOfAPicture)
{
    std::string pictures[2];
    for (int repeated = 0; repeated < 2; ++repeated) {
        metafl("PPM");
        setfil(repeated == 1 ? "repeated.ppm" : "once.ppm");
        kavini();
        errmod("PROT", "OFF");
        hwmode("OFF", "LINE");
        linwid(60);
        strtpt(300, 300);
        connpt(1000, 300);
        if (repeated == 1) connpt(1000, 300);
        kavfin();
        pictures[repeated] = read_file(repeated == 1 ? "repeated.ppm" : "once.ppm");
    }
    ASSERT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the pictures differ";
}

// A lone point with round caps, drawn as outlines, is a dot: a full disc of
// the line's width around the point, as the devices that draw wide lines
// themselves show it, whichever reader renders the outlines. Readers draw
// the 600 by 600 page at one pixel per plot unit.
TEST_F(StrokeTest, ALonePointWithRoundCapsIsAFullDot)
{
    if (!test::have_programs("hp2xx rsvg-convert"))
        GTEST_SKIP() << "hp2xx or rsvg-convert missing (scripts/install-deps.sh)";
    const struct {
        const char *device, *file;
        int points; // the point given this often
        const char *reader;
    } cases[] = {
        {"GKSL", "dot.met", 2, "replay"},  {"CGM", "dot.cgm", 2, "replay"},
        {"HPGL", "dot.hpg", 2, "hp2xx"},   {"SVG", "dot.svg", 2, "rsvg-convert"},
        {"PNG", "dot.png", 2, "itself"},   {"PNG", "dot.png", 3, "itself"},
    };
    const auto draw = [](const char *device, const char *file, bool outline) {
        metafl(device);
        setfil(file);
        filmod("DELETE");
        page(600, 600);
        winsiz(601, 601);
        sclmod("FULL");
        scrmod("REVERS");
        kavini();
        errmod("PROT", "OFF");
        if (outline) hwmode("OFF", "LINE");
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.device) + " read by " + c.reader + ", point given " +
                     std::to_string(c.points) + " times");
        draw(c.device, c.file, true);
        // The top right corner, so that the CGM replay, which fits what a
        // file draws into the page, takes the whole page; the checks below
        // look only near the dot.
        line(590, 0, 600, 0);
        linwid(40);
        lncap("ROUND");
        strtpt(300, 300);
        for (int i = 1; i < c.points; ++i) connpt(300, 300);
        kavfin();
        const std::string reader = c.reader;
        if (reader == "replay") {
            draw("PNG", "dot.png", false);
            frame(0); // no frame around the file
            incfil(c.file);
            kavfin();
        } else if (reader == "hp2xx") {
            ASSERT_TRUE(test::run("hp2xx -q -m png -t -d 254 -x 0 -X 2400 -y 0 -Y 2400 "
                                  "-f dot.png dot.hpg"));
        } else if (reader == "rsvg-convert") {
            ASSERT_TRUE(test::run("rsvg-convert -f png -o dot.png dot.svg"));
        }
        const test::DecodedImage image = test::decode_png("dot.png");
        ASSERT_GT(image.width, 0) << image.error;
        const auto ink = [&image](int x, int y) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
            const std::uint8_t *p = image.pixel(x, y);
            return p[3] > 128 && p[0] < 128 && p[1] < 128 && p[2] < 128;
        };
        int left = image.width, top = image.height, right = -1, bottom = -1;
        for (int y = 200; y < 400; ++y)
            for (int x = 200; x < 400; ++x)
                if (ink(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // hp2xx's pen is three pixels wide and its page has a margin.
        EXPECT_NEAR(right - left, 40, 3);
        EXPECT_NEAR(bottom - top, 40, 3);
        const double cx = 0.5 * (left + right), cy = 0.5 * (top + bottom);
        EXPECT_NEAR(cx, 300, 3);
        EXPECT_NEAR(cy, 300, 3);
        for (const double r : {6.0, 12.0, 17.0})
            for (int k = 0; k < 8; ++k) {
                const double t = k * 3.14159265 / 4;
                const int x = static_cast<int>(std::lround(cx + r * std::cos(t)));
                const int y = static_cast<int>(std::lround(cy + r * std::sin(t)));
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) near = near || ink(x + dx, y + dy);
                EXPECT_TRUE(near) << "no ink at radius " << r << ", " << 45 * k << " degrees";
            }
        std::filesystem::remove("dot.png");
    }
}

TEST_F(StrokeTest, HorizonHidesLinesBetweenEarlierLines)
{
    open_plot();
    ctx->graf3d.hiddenLineOn = 1;
    ctx->graf3d.hiddenLinePass = 1;
    dhline(ctx, 0, 0, 0);
    polyline({{100, 400}, {300, 400}});
    polyline({{100, 600}, {300, 600}});
    const int before = ctx->device.vectorCount;
    polyline({{120, 500}, {280, 500}}); // between the two: hidden
    polyline({{150, 100}, {150, 900}}); // steep: not hidden by itself
    const auto steps = close_plot();
    for (const PenStep &s : steps)
        if (s.draw && s.y == 500) ADD_FAILURE() << "hidden line drawn at x " << s.x;
    EXPECT_GT(ctx->device.vectorCount, before);
    bool steep_top = false, steep_bottom = false;
    for (const PenStep &s : steps) {
        if (s.x == 150 && s.y == 100) steep_top = true;
        if (s.x == 150 && s.y == 900 && s.draw) steep_bottom = true;
    }
    EXPECT_TRUE(steep_top && steep_bottom);
}

TEST_F(StrokeTest, HorizonWorksOnTallPagesAndNeverLeavesItsColumns)
{
    open_plot();
    ctx->kernel.pageHeight = 20000;
    ctx->kernel.clipYmax = 20000;
    ctx->graf3d.hiddenLineOn = 1;
    ctx->graf3d.hiddenLinePass = 1;
    dhline(ctx, 0, 0, 0);
    polyline({{100, 12000}, {300, 12000}});
    polyline({{100, 15000}, {300, 15000}});
    polyline({{100, 13000}, {300, 13000}});
    // Columns beyond the page: drawn, never indexed.
    dhline(ctx, -50, 100, 3);
    dhline(ctx, ctx->kernel.pageWidth + 500, 100, 2);
    dhline(ctx, 0, 0, 999);
    dhline(ctx, 10, 10, 2); // no horizon: nothing
    // The last column of a line is not yet on the horizon, so a hidden line
    // may end in a dot there; nothing before it is drawn.
    std::set<double> drawn;
    const auto steps = close_plot();
    for (std::size_t i = 1; i < steps.size(); ++i)
        if (steps[i].draw && steps[i - 1].y == steps[i].y && steps[i - 1].x < 290)
            drawn.insert(steps[i].y);
    EXPECT_TRUE(drawn.count(12000) && drawn.count(15000));
    EXPECT_FALSE(drawn.count(13000));
}

} // namespace
} // namespace kavrix
