// Lines on maps read back from an HPGL plot: the connection modes of the
// map pen, the cut at the visible circle of azimuthal maps, breaks at
// undefined points, the grid of meridians and parallels, and great circles
// checked against pyproj's geodesic.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "device/plot_fixture.h"
#include "maps/map_lines.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

using test::PenStep;

class MapLinesTest : public test::PlotTest {
protected:
    // An undrawn map of the given projection.
    void open_map(const char *projection, double xa, double xe, double xs, double ya, double ye,
                  double ys)
    {
        open_plot();
        nograf();
        if (graceUnits >= 0) grace(graceUnits);
        projct(projection);
        grafmp(xa, xe, xa, xs, ya, ye, ya, ys);
        ASSERT_EQ(ctx->kernel.level, 2);
        messages->take();
    }

    int graceUnits = -1; // the clipping margin of the map, when set

    void draw(std::vector<double> x, std::vector<double> y)
    {
        curvmp(x.data(), y.data(), static_cast<int>(x.size()));
    }
};

TEST_F(MapLinesTest, InterpolationStepsByDegrees)
{
    const struct {
        const char *projection;
        const char *mode;
        double lon1, lat1;
        int draws;
    } cases[] = {
        {"MERC", "INTE", 10, 0, 11},    // ten one-degree pieces and the end again
        {"MERC", "INTE", 0.5, 0.5, 1},  // below a degree: one piece
        {"MERC", "STRA", 10, 0, 1},
        {"CYLI", "INTE", 10, 0, 1},     // straight lines are exact there
        {"CYLI", "GREA", 0, 10, 16},    // 0.17 rad of arc: 15 points between, then the end
        {"CYLI", "GREA", 0, 1.5, 1},    // below 0.03 rad: no point between
    };
    for (const auto &c : cases) {
        open_map(c.projection, -30, 30, 10, -40, 40, 20);
        mapmod(c.mode);
        draw({0, c.lon1}, {0, c.lat1});
        const std::vector<PenStep> steps = close_plot();
        EXPECT_EQ(draws(steps), c.draws) << c.projection << " " << c.mode << " " << c.lon1;
    }
}

TEST_F(MapLinesTest, GreatCircleBendsTowardsThePole)
{
    open_map("CYLI", -90, 30, 30, 0, 80, 20);
    mapmod("GREA");
    draw({-74, 2.35}, {40.7, 48.85});
    const std::vector<PenStep> steps = close_plot();
    ASSERT_GT(draws(steps), 10);
    const PenStep &a = steps.front(), &b = steps.back();
    for (const PenStep &s : steps) {
        if (!s.draw || &s == &b) continue;
        const double straight = a.y + (b.y - a.y) * (s.x - a.x) / (b.x - a.x);
        EXPECT_LT(s.y, straight + 0.05); // north is up, smaller y
    }
}

TEST_F(MapLinesTest, GreatCirclePointsFollowTheGeodesic)
{
    const double ends[][4] = {{-74, 40.7, 2.35, 48.85}, {170, 0, -170, 0}, {-120, -60, 60, 10},
                              {10, 80, 150, 70}};
    std::ofstream table("great_circles.txt");
    table.precision(17);
    GlobalRecord *g = test::record();
    for (const auto &e : ends) {
        GreatCirclePoints points;
        great_circle_points(g, e[0], e[1], e[2], e[3], points);
        ASSERT_GT(points.n, 2);
        for (int i = 0; i < points.n; ++i) {
            EXPECT_LE(std::fabs(points.lon[i] - e[0]), 180) << "date line";
            table << e[0] << " " << e[1] << " " << e[2] << " " << e[3] << " " << points.lon[i]
                  << " " << points.lat[i] << "\n";
        }
    }
    table.close();
    const std::string script = R"(
import sys
from pyproj import Geod
geod = Geod(a=1.0, b=1.0)
worst = 0.0
for line in open(sys.argv[1]):
    lon0, lat0, lon1, lat1, lon, lat = map(float, line.split())
    whole, _, length = geod.inv(lon0, lat0, lon1, lat1)
    part, _, d = geod.inv(lon0, lat0, lon, lat)
    worst = max(worst, abs((whole - part + 180) % 360 - 180) * min(d, 1.0))
print(worst)
sys.exit(0 if worst < 1e-5 else 1)
)";
    std::ofstream("great_circles.py") << script;
    const test::ToolRun run = test::run_tool("/usr/bin/python3 great_circles.py great_circles.txt");
    EXPECT_TRUE(run.ok) << run.output;
}

TEST_F(MapLinesTest, GreatCirclesAcrossTheDateLineLeaveAtOneEdgeAndComeBack)
{
    // Each line runs over the seam of the map (the date line, or Greenwich
    // on a map from 0 to 360 degrees): it leaves the map at one edge and
    // comes back at the other, and no piece crosses the map. Elliptical
    // maps, which do not clip lines, cut it at their outline.
    const struct {
        const char *projection;
        double xa, xe;
        std::vector<double> lon, lat;
    } cases[] = {
        {"CYLI", -180, 180, {170, -170, -160}, {0, 0, 10}},
        {"CYLI", -180, 180, {-150, 160}, {40, 50}},
        {"CYLI", -180, 180, {179, -179}, {-40, -40}}, // too close for points between
        {"CYLI", 0, 360, {350, 10}, {20, 30}},
        {"WINK", -180, 180, {170, -170}, {0, 0}},
        {"AITO", -180, 180, {-170, 170}, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.projection << " from " << c.lon[0]);
        open_map(c.projection, c.xa, c.xe, 90, -90, 90, 30);
        mapmod("GREA");
        double west = 0, east = 0, y = 0;
        qqpos2(ctx, c.xa, 0, west, y);
        qqpos2(ctx, c.xe, 0, east, y);
        draw(c.lon, c.lat);
        const std::vector<PenStep> steps = close_plot();
        ASSERT_GT(draws(steps), 0);
        bool atWest = false, atEast = false;
        for (std::size_t i = 1; i < steps.size(); ++i) {
            const PenStep &s = steps[i], &from = steps[i - 1];
            if (!s.draw) continue;
            EXPECT_LT(std::fabs(s.x - from.x), (east - west) / 4) << "across the map";
            EXPECT_GE(s.x, west - 0.5);
            EXPECT_LE(s.x, east + 0.5);
            atWest = atWest || std::min(s.x, from.x) < west + 2;
            atEast = atEast || std::max(s.x, from.x) > east - 2;
        }
        EXPECT_TRUE(atWest && atEast);
    }
}

TEST_F(MapLinesTest, HemisphereLinesStopOnTheCircle)
{
    open_map("LAMB", -180, 180, 90, -90, 90, 30);
    const double cx = ctx->axes.xPlotStart, cy = ctx->axes.yPlotStart;
    const AxisFields &a = ctx->axes;
    const double radius = (std::min(a.axisLength[0], a.axisLength[1]) - 1) / 2.0;
    draw({0, 150}, {0, 0});
    draw({-120, -170}, {10, 10}); // wholly on the far side
    const std::vector<PenStep> steps = close_plot();
    double farthest = 0;
    for (const PenStep &s : steps)
        if (s.draw) farthest = std::max(farthest, std::hypot(s.x - cx, s.y - cy));
    EXPECT_NEAR(farthest, radius, 1.0); // the clip circle lies a unit inside
    EXPECT_LE(draws(steps), 95);
}

TEST_F(MapLinesTest, ALineFromTheCentreOutwardsEndsOnTheCircle)
{
    // The last piece, from just inside to just outside the visible circle,
    // is below a degree long: interpolated, it is one cut piece as well.
    for (const char *mode : {"STRA", "INTE"}) {
        SCOPED_TRACE(mode);
        open_plot();
        nograf();
        projct("AZIM");
        mapsph(45);
        grafmp(-180, 180, -180, 90, -90, 90, -90, 30);
        mapmod(mode);
        const double cx = ctx->axes.xPlotStart, cy = ctx->axes.yPlotStart;
        const double circle = 45 * ctx->kernel.degToRad * ctx->axes.yFactor;
        draw({0, 44.6, 45.4}, {0, 0, 0});
        const std::vector<PenStep> steps = close_plot();
        ASSERT_FALSE(steps.empty());
        EXPECT_TRUE(steps.back().draw);
        EXPECT_NEAR(steps.back().y, cy, 1e-9);
        EXPECT_NEAR(steps.back().x - cx, circle, 1.0); // the clip circle lies a unit inside
    }
}

TEST_F(MapLinesTest, UndefinedPointsBreakTheLine)
{
    open_map("MERC", -30, 30, 10, -40, 40, 20);
    draw({0, 5, NAN, 10, 20}, {0, 0, 0, 0, 0});
    const std::vector<PenStep> steps = close_plot();
    for (const PenStep &s : steps) {
        EXPECT_TRUE(std::isfinite(s.x) && std::fabs(s.x) < 1e5);
        EXPECT_TRUE(std::isfinite(s.y) && std::fabs(s.y) < 1e5);
    }
    EXPECT_EQ(draws(steps), 6 + 11);
}

TEST_F(MapLinesTest, FarApartPointsGiveAWarningNotMillionsOfSteps)
{
    open_map("MERC", -30, 30, 10, -40, 40, 20);
    draw({0, 1e9}, {0, 0});
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    EXPECT_LE(draws(close_plot()), 2);
}

TEST_F(MapLinesTest, AFarPointIsApproachedAlongItsTrueLine)
{
    // The south pole of a northern conformal cone lies millions of plot
    // units below the page: a straight line towards it leaves the map in the
    // direction pyproj's Lambert conformal conic gives (reference latitudes
    // at the quarter points, 32.5 and 57.5; the pole at the cone's limit of
    // -89.99). Limiting the far end's coordinates would turn the line.
    open_map("CONF", -30, 30, 10, 20, 70, 10);
    mapmod("STRA");
    double x0 = 0, y0 = 0, xp = 0, yp = 0;
    qqpos2(ctx, 20, 50, x0, y0);
    qqpos2(ctx, 0, -90, xp, yp);
    ASSERT_GE(yp, 1e6) << "the pole lies beyond the plot limit";
    draw({20, 0}, {50, -90});
    const std::vector<PenStep> steps = close_plot();
    ASSERT_EQ(draws(steps), 1);
    ASSERT_FALSE(steps[0].draw);
    EXPECT_NEAR(steps[0].x, x0, 0.05);
    EXPECT_NEAR(steps[0].y, y0, 0.05);
    const double drawn = std::atan2(steps[1].y - steps[0].y, steps[1].x - steps[0].x);
    ASSERT_GT(std::hypot(steps[1].y - steps[0].y, steps[1].x - steps[0].x), 300);
    const std::string script = R"(
import math
from pyproj import Proj
cone = Proj("+proj=lcc +lat_1=32.5 +lat_2=57.5 +lon_0=0 +R=1")
x0, y0 = cone(20, 50)
x1, y1 = cone(0, -89.99)
print(repr(math.atan2(-(y1 - y0), x1 - x0)))  # the page's y runs down
)";
    std::ofstream("cone.py") << script;
    const test::ToolRun run = test::run_tool("/usr/bin/python3 cone.py");
    ASSERT_TRUE(run.ok) << run.output;
    EXPECT_NEAR(drawn, std::stod(run.output), 2e-5);
}

TEST_F(MapLinesTest, PublicConversionsGiveTheTruePlaceOfAFarPoint)
{
    // Drawing keeps the pole of a northern cone within the plot limit, but
    // the conversions that hand back doubles give its true place: on the
    // central meridian the pole's distance from (0, 50), measured in
    // distances of (0, 30) from (0, 50), is what pyproj's cone gives (the
    // cone's limit is -89.99). So near the limit the degree factor of
    // single-precision pi moves the pole by about 2e-4 of that distance;
    // the limit of 1e6 would put it at less than half of it.
    open_map("CONF", -30, 30, 10, 20, 70, 10);
    double x50 = 0, y50 = 0, x30 = 0, y30 = 0, xp = 0, yp = 0;
    pos2pt(0, 50, &x50, &y50);
    pos2pt(0, 30, &x30, &y30);
    pos2pt(0, -90, &xp, &yp);
    ASSERT_GT(yp, 2e6);
    EXPECT_DOUBLE_EQ(xp, x50);
    EXPECT_DOUBLE_EQ(x2dpos(0, -90), xp);
    EXPECT_DOUBLE_EQ(y2dpos(0, -90), yp);
    double tx[] = {0}, ty[] = {-90};
    trfrel(tx, ty, 1);
    EXPECT_DOUBLE_EQ(tx[0], xp);
    EXPECT_DOUBLE_EQ(ty[0], yp);
    std::ofstream("pole.py") << R"(
from pyproj import Proj
cone = Proj("+proj=lcc +lat_1=32.5 +lat_2=57.5 +lon_0=0 +R=1")
y50, y30, yp = (cone(0, lat)[1] for lat in (50, 30, -89.99))
print(repr((yp - y50) / (y30 - y50)))
)";
    const test::ToolRun run = test::run_tool("/usr/bin/python3 pole.py");
    ASSERT_TRUE(run.ok) << run.output;
    const double expected = std::stod(run.output);
    EXPECT_NEAR((yp - y50) / (y30 - y50), expected, 5e-4 * expected);
}

TEST_F(MapLinesTest, SymbolsOfHiddenPointsAreLeftOut)
{
    // On an orthographic hemisphere the far side lands outside the globe's
    // outline (a radius of 2 - sin c): (129.2, 37.8) lies 120 degrees from
    // the centre towards the north-east corner of the axis square, where
    // the curve's line is cut off and its symbol must not show, also when
    // the map is clipped to its rectangle rather than its circle.
    open_map("ORTH", -180, 180, 90, -90, 90, 30);
    clpmod("RECT");
    const double cx = ctx->axes.xPlotStart, cy = ctx->axes.yPlotStart;
    const double radius = (std::min(ctx->axes.axisLength[0], ctx->axes.axisLength[1]) - 1) / 2.0;
    const int size = ctx->axes.symbolSize;
    incmrk(-1); // symbols only
    draw({30, 129.2}, {30, 37.8});
    const std::vector<PenStep> steps = close_plot();
    ASSERT_GT(draws(steps), 0) << "the visible point's symbol";
    for (const PenStep &s : steps)
        EXPECT_LE(std::hypot(s.x - cx, s.y - cy), radius + size) << s.x << ", " << s.y;
}

TEST_F(MapLinesTest, SymbolsTakeTheMarkerColour)
{
    // As on other curves: mrkclr colours the symbols, -1 leaves them in the
    // curve's colour.
    for (const int red : {1, 0}) {
        open_svg();
        nograf();
        projct("MERC");
        grafmp(-30, 30, -30, 10, -40, 40, -40, 20);
        color("GREEN");
        mrkclr(red == 1 ? intrgb(1, 0, 0) : -1);
        incmrk(-1);
        const double x[2] = {0, 10}, y[2] = {0, 10};
        curvmp(x, y, 2);
        endgrf();
        const std::vector<test::Element> elements = close_svg();
        ASSERT_FALSE(elements.empty());
        for (const test::Element &e : elements)
            EXPECT_EQ(e.colour, red == 1 ? "#ff0000" : "#00ff00");
    }
}

TEST_F(MapLinesTest, GridOfACylindricalMap)
{
    graceUnits = 2; // the border lines would fall on the clipped edge
    open_map("CYLI", -180, 180, 30, -90, 90, 30);
    gridmp(1, 1);
    const std::vector<PenStep> steps = close_plot();
    // 13 meridians and 7 parallels, each a single straight piece.
    EXPECT_EQ(draws(steps), 20);
    EXPECT_EQ(static_cast<int>(steps.size()) - draws(steps), 20);
}

TEST_F(MapLinesTest, GridOfAConicalMapFollowsTheCone)
{
    open_map("CONF", -30, 30, 10, 20, 70, 10);
    gridmp(1, 1);
    const std::vector<PenStep> steps = close_plot();
    EXPECT_GT(draws(steps), 100);
}

TEST_F(MapLinesTest, RefusedCurves)
{
    open_map("MERC", -30, 30, 10, -40, 40, 20);
    const double x[1] = {0}, y[1] = {0};
    curvmp(x, y, 0);
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    polcrv("SPLI");
    draw({0, 10}, {0, 10});
    EXPECT_NE(messages->take().find("Warning 14"), std::string::npos);
    endgrf();
    curvmp(x, y, 1);
    gridmp(1, 1);
    EXPECT_NE(messages->take().find("Warning 3"), std::string::npos);
    close_plot();
}

} // namespace
} // namespace kavrix
