// The projection formulas: every formula projection against pyproj at a
// grid of points, the special cases of the formulas, the user projection,
// points that no projection may turn into infinities, and plot positions
// turned back into map points.

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "axes/axes.h"
#include "maps/projections.h"
#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

// A map system of unit scale: plot x to the right and y down of the origin,
// longitudes centred on 0.
class ProjectionTest : public test::StartedPlotTest {
protected:
    void SetUp() override
    {
        test::StartedPlotTest::SetUp();
        AxisFields &a = ctx->axes;
        a.axisSystemType = 2;
        a.xScale[0] = -180;
        a.xScale[1] = 180;
        a.xPlotStart = 0;
        a.yPlotStart = 0;
        a.yFactor = 1;
    }

    // A conical map with the reference latitudes lat1, lat2.
    void open_cone(int code, double lat1, double lat2)
    {
        MapFields &m = ctx->maps;
        m.projection = code;
        m.conicSouthPole = lat1 + lat2 < 0 ? 1 : 0;
        m.conicRefLat[0] = poldis(ctx, lat1) * ctx->kernel.degToRad;
        m.conicRefLat[1] = poldis(ctx, lat2) * ctx->kernel.degToRad;
        m.conicState = 0;
        m.conicCentreY = 0;
    }

    void open_azimuthal(int code, double lon0, double lat0)
    {
        ctx->maps.projection = code;
        ctx->maps.mapPole[0] = lon0;
        ctx->maps.mapPole[1] = lat0;
    }

    // Plot offsets of a point, y up.
    void project(double lon, double lat, double &x, double &y)
    {
        qqpos2(ctx, lon, lat, x, y);
        y = -y;
    }
};

// Angular distance between two points in degrees.
double arc_degrees(double lon1, double lat1, double lon2, double lat2)
{
    const double d = M_PI / 180;
    const double k = std::sin(lat1 * d) * std::sin(lat2 * d) +
                     std::cos(lat1 * d) * std::cos(lat2 * d) * std::cos((lon2 - lon1) * d);
    return std::acos(std::fmax(-1.0, std::fmin(1.0, k))) / d;
}

struct FormulaCase {
    const char *proj;    // the PROJ definition of the same projection on the unit sphere
    int code;
    int family;          // 0 cylindrical or elliptical, 1 conical, 2 azimuthal
    double a, b;         // reference latitudes, or the centre longitude and latitude
    double lat0, lat1;   // latitudes of the grid
    double reach;        // azimuthal: largest distance from the centre, degrees
};

const FormulaCase kFormulaCases[] = {
    {"+proj=merc +R=1", 1, 0, 0, 0, -80, 80, 0},
    {"+proj=cea +R=1", 6, 0, 0, 0, -90, 90, 0},
    {"+proj=aitoff +R=1", 11, 0, 0, 0, -90, 90, 0},
    {"+proj=hammer +R=1", 12, 0, 0, 0, -90, 90, 0},
    {"+proj=wintri +lat_1=40 +R=1", 13, 0, 0, 0, -90, 90, 0},
    {"+proj=sinu +R=1", 14, 0, 0, 0, -90, 90, 0},
    {"+proj=lcc +lat_1=32.5 +lat_2=57.5 +R=1", 20, 1, 32.5, 57.5, 10, 85, 0},
    {"+proj=lcc +lat_1=45 +lat_2=45 +R=1", 20, 1, 45, 45, 10, 85, 0},
    {"+proj=lcc +lat_1=-32.5 +lat_2=-57.5 +R=1", 20, 1, -32.5, -57.5, -85, -10, 0},
    // A reference at the map's pole: the limit, the polar stereographic map
    // true at the other reference.
    {"+proj=stere +lat_0=90 +lat_ts=45 +R=1", 20, 1, 45, 90, 10, 90, 0},
    {"+proj=stere +lat_0=-90 +lat_ts=-30 +R=1", 20, 1, -90, -30, -90, -10, 0},
    {"+proj=stere +lat_0=90 +R=1", 20, 1, 90, 90, 10, 90, 0},
    {"+proj=aea +lat_1=32.5 +lat_2=57.5 +R=1", 21, 1, 32.5, 57.5, 0, 90, 0},
    {"+proj=aea +lat_1=90 +lat_2=45 +R=1", 21, 1, 45, 45, 0, 90, 0},
    {"+proj=aea +lat_1=-20 +lat_2=-50 +R=1", 21, 1, -20, -50, -90, 0, 0},
    {"+proj=eqdc +lat_1=32.5 +lat_2=57.5 +R=1", 23, 1, 32.5, 57.5, 0, 90, 0},
    {"+proj=eqdc +lat_1=45 +lat_2=45 +R=1", 23, 1, 45, 45, 0, 90, 0},
    // Narrow cones, nearly cylinders: references close to symmetric about
    // the equator.
    {"+proj=lcc +lat_1=1 +lat_2=-0.5 +R=1", 20, 1, 1, -0.5, 0, 85, 0},
    {"+proj=aea +lat_1=1 +lat_2=-0.5 +R=1", 21, 1, 1, -0.5, 0, 90, 0},
    {"+proj=eqdc +lat_1=30 +lat_2=-29 +R=1", 23, 1, 30, -29, 0, 90, 0},
    {"+proj=gnom +lon_0=10 +lat_0=40 +R=1", 30, 2, 10, 40, -20, 89, 60},
    {"+proj=ortho +lon_0=-30 +lat_0=50 +R=1", 31, 2, -30, 50, -30, 89, 85},
    {"+proj=stere +lon_0=120 +lat_0=-35 +R=1", 32, 2, 120, -35, -89, 30, 120},
    {"+proj=stere +lon_0=0 +lat_0=90 +R=1", 32, 2, 0, 90, -20, 90, 120},
    {"+proj=aeqd +lon_0=-100 +lat_0=20 +R=1", 33, 2, -100, 20, -89, 89, 170},
    {"+proj=laea +lon_0=20 +lat_0=-90 +R=1", 34, 2, 20, -90, -90, 60, 170},
    {"+proj=laea +lon_0=0 +lat_0=0 +R=1", 34, 2, 0, 0, -89, 89, 170},
};

TEST_F(ProjectionTest, FormulasAgreeWithPyproj)
{
    std::ofstream table("projections.txt");
    for (const FormulaCase &c : kFormulaCases) {
        if (c.family == 1) open_cone(c.code, c.a, c.b);
        else if (c.family == 2) open_azimuthal(c.code, c.a, c.b);
        else ctx->maps.projection = c.code;
        table << "proj " << c.proj << "\n";
        table.precision(17);
        const double lon_middle = c.family == 2 ? c.a : 0;
        for (double lon = lon_middle - 175; lon <= lon_middle + 175; lon += 25) {
            for (double lat = c.lat0; lat <= c.lat1 + 1e-9; lat += (c.lat1 - c.lat0) / 10) {
                if (c.family == 2 && arc_degrees(c.a, c.b, lon, lat) > c.reach) continue;
                if (c.family == 1 && std::fabs(lon) > 150) continue;
                double x = 0, y = 0;
                project(lon, lat, x, y);
                table << lon << " " << lat << " " << x << " " << y << "\n";
            }
        }
    }
    table.close();
    const test::ToolRun run = test::run_tool("/usr/bin/python3 " + std::string(KAVRIX_SOURCE_ROOT) +
                                             "/tests/maps/check_projections.py projections.txt");
    EXPECT_TRUE(run.ok) << run.output;
}

// The checker itself: a point that is not finite fails its group, also as
// the first point, against which every other is compared. The points are
// pyproj's own Mercator values, so that the one bad value is all that fails.
TEST_F(ProjectionTest, CheckerRefusesPointsThatAreNotFinite)
{
    const std::string good = "0 0 0 0\n10 10 0.17453292519943295 0.1754258296518183\n"
                             "20 20 0.3490658503988659 0.35637850472445\n";
    const struct {
        const char *name;
        std::string rows;
        bool passes;
    } cases[] = {
        {"all finite", good, true},
        {"NaN", good + "30 30 nan nan\n", false},
        {"infinity", good + "30 30 0.5235987755982988 inf\n", false},
        {"NaN first", "0 0 nan 0\n" + good.substr(good.find('\n') + 1), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream("points.txt") << "proj +proj=merc +R=1\n" << c.rows;
        const test::ToolRun run =
            test::run_tool("/usr/bin/python3 " + std::string(KAVRIX_SOURCE_ROOT) +
                           "/tests/maps/check_projections.py points.txt");
        EXPECT_EQ(run.ok, c.passes) << run.output;
    }
}

TEST_F(ProjectionTest, MercatorPolesAreMovedInside)
{
    ctx->maps.projection = 1;
    double x = 0, y = 0, xr = 0, yr = 0;
    project(0, 90, x, y);
    const double deg = ctx->kernel.degToRad;
    EXPECT_DOUBLE_EQ(y, std::log(std::tan((89.98999786376953 * 0.5 + 45) * deg)));
    project(0, -90, x, yr);
    EXPECT_NEAR(yr, -y, 1e-3); // degToRad is not exactly pi/180: nearly symmetric
    project(0, 89.995, xr, yr);
    EXPECT_DOUBLE_EQ(yr, std::log(std::tan((89.995 * 0.5 + 45) * deg)));
    EXPECT_GT(yr, y);
}

TEST_F(ProjectionTest, AitoffCentreAndWestSide)
{
    ctx->maps.projection = 11;
    double x = 1, y = 1;
    project(0, 0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    project(-90, 0, x, y);
    EXPECT_LT(x, 0);
    EXPECT_NEAR(y, 0, 1e-12);
}

TEST_F(ProjectionTest, PolarCentresTurnTheCentreMeridian)
{
    open_azimuthal(33, 30, 90);
    double x = 0, y = 0;
    project(30, 60, x, y);
    EXPECT_NEAR(x, 0, 1e-6); // the single-precision pi
    EXPECT_LT(y, 0); // below the pole
    open_azimuthal(33, 30, -90);
    project(30, -60, x, y);
    EXPECT_NEAR(x, 0, 1e-6); // the single-precision pi
    EXPECT_GT(y, 0); // above the pole
}

TEST_F(ProjectionTest, AzimuthalPointsATurnAwayLieWhereThePointLies)
{
    // Great circles across the date line give longitudes beyond 180 degrees:
    // east of the centre stays east whatever turn a longitude is given in.
    const struct {
        double centre, lon;
    } cases[] = {{-170, -165}, {-170, 175}, {0, -170},  {0, 170},
                 {100, 160},   {100, 40},   {179, -178}};
    for (const auto &c : cases) {
        open_azimuthal(33, c.centre, 10);
        double x = 0, y = 0;
        project(c.lon, 5, x, y);
        for (double turn : {-360.0, 360.0}) {
            SCOPED_TRACE(testing::Message() << "centre " << c.centre << ", " << c.lon + turn);
            double xt = 0, yt = 0;
            project(c.lon + turn, 5, xt, yt);
            EXPECT_NEAR(xt, x, 1e-6); // the single-precision degree
            EXPECT_NEAR(yt, y, 1e-6);
        }
    }
}

TEST_F(ProjectionTest, OrthographicFarSideLiesOutsideTheUnitCircle)
{
    open_azimuthal(31, 0, 0);
    for (double lon : {100.0, 135.0, 170.0}) {
        double x = 0, y = 0;
        project(lon, 0, x, y);
        EXPECT_GT(std::hypot(x, y), 1);
        EXPECT_LT(std::hypot(x, y), 2);
    }
}

TEST_F(ProjectionTest, EqualReferenceLatitudesUseOneCone)
{
    open_cone(20, 50, 50);
    double x = 0, y = 0;
    project(0, 50, x, y);
    EXPECT_EQ(ctx->maps.conicState, 1);
    EXPECT_DOUBLE_EQ(ctx->maps.conicConstants[0], std::cos(40 * ctx->kernel.degToRad));
}

TEST_F(ProjectionTest, SouthernConesAreMirrored)
{
    double xn = 0, yn = 0, xs = 0, ys = 0;
    open_cone(23, 30, 60);
    project(20, 40, xn, yn);
    open_cone(23, -30, -60);
    project(20, -40, xs, ys);
    EXPECT_DOUBLE_EQ(xs, xn);
    EXPECT_DOUBLE_EQ(ys, -yn);
}

TEST_F(ProjectionTest, UserProjectionGivesOffsetsFromTheAxisCorner)
{
    ctx->maps.projection = kUserProjection;
    ctx->axes.xPlotStart = 100;
    ctx->axes.yPlotStart = 900;
    double x = 0, y = 0;
    qqpos2(ctx, 5, 7, x, y); // no routine: the point itself
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, 893);
    setcbk([](double *px, double *py) { *px *= 10, *py = -*py; }, "MYPR");
    qqpos2(ctx, 5, 7, x, y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 907);
}

// Poles, the antimeridian, antipodes and undefined input give finite
// points within the plot limit for every projection code.
TEST_F(ProjectionTest, DegeneratePointsStayFinite)
{
    const int codes[] = {1, 2, 5, 6, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 30, 31, 32, 33, 34, 100};
    const double points[][2] = {{0, 90},     {0, -90},   {180, 0},   {-180, 0},   {180, 90},
                                {-180, -90}, {540, 180}, {NAN, 0},   {0, NAN},    {INFINITY, 0},
                                {180, -45},  {0, -89.9}, {-179.9, 0}};
    setcbk([](double *px, double *py) { *px = NAN, *py = INFINITY; }, "MYPR");
    for (int code : codes) {
        if (is_conical(code)) open_cone(code, 20, 60);
        else if (is_azimuthal(code)) open_azimuthal(code, 0, 0);
        else ctx->maps.projection = code;
        for (const auto &p : points) {
            double x = 0, y = 0;
            qqpos2(ctx, p[0], p[1], x, y);
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y))
                << "code " << code << " at " << p[0] << ", " << p[1];
            EXPECT_LE(std::fabs(x), kMaxPlotExtent);
            EXPECT_LE(std::fabs(y), kMaxPlotExtent);
        }
    }
}

TEST_F(ProjectionTest, GnomonicFarSideStaysFarOutside)
{
    open_azimuthal(30, 0, 0);
    double x = 0, y = 0;
    project(120, 0, x, y);
    EXPECT_GT(std::hypot(x, y), std::tan(85 * ctx->kernel.degToRad));
}

// Maps opened as a program opens them, for pos2pt and pt2pos.
class MapInverseTest : public test::StartedPlotTest {
protected:
    void open(const char *projection, double xa, double xe, double ya, double ye)
    {
        nograf();
        projct(projection);
        grafmp(xa, xe, xa, (xe - xa) / 4, ya, ye, ya, (ye - ya) / 4);
        ASSERT_EQ(ctx->kernel.level, 2);
    }

    static void found_back(double lon, double lat, double &x, double &y)
    {
        double xp = 0, yp = 0;
        pos2pt(lon, lat, &xp, &yp);
        pt2pos(xp, yp, &x, &y);
    }
};

TEST_F(MapInverseTest, PlotPositionsAreFoundBackOnTheMap)
{
    const struct {
        const char *projection;
        double xa, xe, ya, ye;
        double lon, lat;
    } cases[] = {
        {"MERC", -180, 180, -80, 80, 12.3456, 45.678},
        {"HAMM", -180, 180, -90, 90, 100.5, -33.3},
        {"ORTH", -180, 180, -90, 90, -40.25, 20.75}, // a hemisphere map
        // Cones and narrow azimuthal maps show points beyond their ranges.
        {"CONF", -30, 30, 20, 70, 50.4, 10.6},
        {"STER", -30, 30, 20, 70, 60.7, 80.2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.projection);
        open(c.projection, c.xa, c.xe, c.ya, c.ye);
        double x = 0, y = 0;
        found_back(c.lon, c.lat, x, y);
        // The search ends at a point within 0.03 plot units, or after five
        // passes have narrowed the first step ten thousandfold.
        double xp = 0, yp = 0, xf = 0, yf = 0;
        pos2pt(c.lon, c.lat, &xp, &yp);
        pos2pt(x, y, &xf, &yf);
        EXPECT_LT(std::hypot(xf - xp, yf - yp), 0.032);
        EXPECT_NEAR(x, c.lon, 0.01);
        EXPECT_NEAR(y, c.lat, 0.01);
        endgrf();
    }
}

TEST_F(MapInverseTest, APointOfTheSearchGridEndsTheSearch)
{
    open("MERC", -180, 180, -80, 80);
    double x = 0, y = 0;
    found_back(20, 0, x, y); // longitudes step by 10, latitudes by 16 from -80
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 0);
    // A point within 0.03 plot units of a grid point is that point, though
    // later passes would come nearer.
    double x20 = 0, x21 = 0, yp = 0;
    pos2pt(20, 0, &x20, &yp);
    pos2pt(21, 0, &x21, &yp);
    const double lon = 20 + 0.02 / (x21 - x20);
    ASSERT_GT(lon - 20, 2e-3);
    found_back(lon, 0, x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 0);
}

} // namespace
} // namespace kavrix
