// Opening map axis systems: the range checks of each projection family, the
// scaling of projected maps, hemisphere maps, the one-off reference
// latitudes of conical maps and the refit of the X axis; where the axes'
// ticks and labels cross the meridians and parallels.

#include <cmath>
#include <string>

#include "axes/axes.h"
#include "device/plot_fixture.h"
#include "maps/map_axes.h"
#include "support/kavrix_test.h"
#include "text/text.h"

namespace kavrix {
namespace {

using test::MessageCapture;

class MapSystemTest : public test::StartedPlotTest {
protected:
    // grafmp with the projection given; whether the map was opened.
    bool open(const char *projection, double xa, double xe, double ya, double ye)
    {
        projct(projection);
        const double xs = (xe - xa) / 4, ys = (ye - ya) / 4;
        grafmp(xa, xe, xa, xs, ya, ye, ya, ys);
        const bool opened = ctx->kernel.level == 2;
        if (opened) endgrf();
        return opened;
    }
};

TEST_F(MapSystemTest, RangesAreCheckedAgainstTheProjection)
{
    const struct {
        const char *projection;
        double xa, xe, ya, ye;
        bool accepted;
    } cases[] = {
        {"CYLI", -180, 180, -90, 90, true},   {"MERC", -180, 180, -90, 90, false},
        {"MERC", -180, 180, -85, 85, true},   {"CYLI", -541, 180, -90, 90, false},
        {"EQUA", -180, 180, -91, 90, false},  {"AITO", -180, 180, -90, 90, true},
        {"HAMM", -180, 181, -90, 90, false},  {"CONF", -20, 40, -20, 40, false},
        {"CONF", -20, 40, 0, 60, true},       {"ALBE", -20, 40, -60, 0, true},
        {"AZIM", -180, 180, -90, 90, true},   {"ORTH", -20, 40, 30, 80, true},
        {"ORTH", -120, 80, 30, 80, false},    {"STER", -20, 40, 60, 130, false},
        {"CYLI", 10, 10, 0, 60, false},       {"CYLI", 0, 10, NAN, 60, false},
    };
    MessageCapture out;
    for (const auto &c : cases) {
        EXPECT_EQ(open(c.projection, c.xa, c.xe, c.ya, c.ye), c.accepted)
            << c.projection << " " << c.xa << ".." << c.xe << ", " << c.ya << ".." << c.ye;
    }
}

TEST_F(MapSystemTest, AxisLengthsBeyondThePlotLimitAreRefused)
{
    // As for the other axis systems: a map two million plot units long
    // would reach beyond where plot coordinates are kept.
    MessageCapture out;
    axslen(2000000, 1500);
    EXPECT_FALSE(open("CYLI", -180, 180, -90, 90));
    const std::string text = out.take();
    EXPECT_NE(text.find("Warning 2:"), std::string::npos) << text;
    EXPECT_NE(text.find("2000000"), std::string::npos) << text;
    axslen(2400, 1500);
    EXPECT_TRUE(open("CYLI", -180, 180, -90, 90));
}

TEST_F(MapSystemTest, HemisphereMapsHaveACurvedOutline)
{
    projct("LAMB");
    grafmp(-180, 180, -180, 90, -90, 90, -90, 30);
    ASSERT_EQ(ctx->kernel.level, 2);
    EXPECT_EQ(ctx->maps.mapCurvedOutline, 1);
    EXPECT_EQ(ctx->axes.axisSystemType, 2);
    const AxisFields &a = ctx->axes;
    const int shorter = std::min(a.axisLength[0], a.axisLength[1]);
    EXPECT_DOUBLE_EQ(a.clipCircle[2], shorter / 2.0 + a.graceMargin);
    // The visible circle of radius 90 degrees fills the shorter axis.
    double x = 0, y = 0;
    qqpos2(ctx, 90, 0, x, y);
    EXPECT_NEAR(x - a.xPlotStart, (shorter - 1) / 2.0, 1e-6);
    endgrf();

    projct("LAMB");
    grafmp(-20, 40, -20, 20, 30, 80, 30, 10);
    EXPECT_EQ(ctx->maps.mapCurvedOutline, 0);
    EXPECT_EQ(ctx->maps.mapPole[0], 10);
    EXPECT_EQ(ctx->maps.mapPole[1], 55);
}

TEST_F(MapSystemTest, ProjectedMapsFillTheYAxis)
{
    for (const char *projection : {"MERC", "EQUA", "CONF", "ALBE", "CONI"}) {
        projct(projection);
        grafmp(-30, 30, -30, 10, 20, 70, 20, 10);
        ASSERT_EQ(ctx->kernel.level, 2) << projection;
        const AxisFields &a = ctx->axes;
        double x = 0, y1 = 0, y2 = 0;
        qqpos2(ctx, 0, 20, x, y1);
        qqpos2(ctx, 0, 70, x, y2);
        EXPECT_NEAR(y1 - y2, a.axisLength[1] - 1, 1e-6) << projection;
        EXPECT_NEAR(x, a.xPlotStart, 1e-9) << projection;
        const std::string name = projection;
        if (name == "MERC" || name == "EQUA") { // the cones are centred vertically instead
            EXPECT_NEAR(y1, a.axisPosition[1], 1e-6) << projection;
        }
        endgrf();
    }
}

TEST_F(MapSystemTest, ReferenceLatitudesServeOneMap)
{
    projct("CONF");
    mapref(40, 40);
    grafmp(-30, 30, -30, 10, 20, 70, 20, 10);
    EXPECT_EQ(ctx->maps.conicState, 1);
    EXPECT_DOUBLE_EQ(ctx->maps.conicRefLat[0], 50 * ctx->kernel.degToRad);
    endgrf();
    grafmp(-30, 30, -30, 10, 20, 60, 20, 10);
    EXPECT_EQ(ctx->maps.conicState, 2);
    EXPECT_DOUBLE_EQ(ctx->maps.conicRefLat[0], 60 * ctx->kernel.degToRad);
    EXPECT_DOUBLE_EQ(ctx->maps.conicRefLat[1], 40 * ctx->kernel.degToRad);
}

// Reference latitudes at the poles, beyond them or across the equator:
// every conical map opens with finite points all over the globe, or is
// refused with warning 2: a reference at the conformal cone's far pole,
// where its radius is infinite, or beyond a pole, and references whose cone
// does not open (symmetric about the equator, a single one on it, Albers'
// single one at the other pole), which leave the cone constant a residue
// of rounding, as pyproj refuses them. Cones that open a little still draw.
TEST_F(MapSystemTest, ConesFromAnyReferenceLatitudesGiveFinitePoints)
{
    const struct {
        const char *projection;
        double ya, ye, lat1, lat2;
        bool opens;
    } cases[] = {
        {"CONF", 20, 70, 45, 90, true},     {"CONF", 20, 70, 90, 90, true},
        {"CONF", -70, -20, -45, -90, true}, {"CONF", 0, 90, 90.1, 45, true},
        {"CONF", 0, 90, -60, -30, true},    {"CONF", 20, 70, -45, -90, false},
        {"CONF", -70, -20, 90, 90, false},  {"CONF", 20, 70, 100, 50, false},
        {"ALBE", 20, 70, 45, 90, true},     {"ALBE", 20, 70, -90, -45, true},
        {"ALBE", -70, -20, 0, 0, true},     {"CONI", 20, 70, 90, 90, true},
        {"CONI", 20, 70, -90, -90, true},   {"POLY", -90, -20, 90, 90, true},
        // Both poles, also a little beyond (taken as the pole) and further
        // beyond (no parallel); mapref itself refuses -90, 90, and the map
        // takes its quarter points.
        {"ALBE", 10, 80, 90, -90, false},   {"ALBE", 10, 80, 90.1, -90, false},
        {"ALBE", 10, 80, 90, -90.1, false}, {"ALBE", -80, -10, 90, -90, false},
        {"ALBE", 10, 80, 90, -90.2, false}, {"ALBE", 10, 80, -90, 90, true},
        {"CONI", 10, 80, 90, -90, false},   {"CONI", 10, 80, 90, -90.2, false},
        {"ALBE", 10, 80, 45, -90.1, true},  {"CONI", -80, -10, 90.1, 45, true},
        {"CONF", 10, 80, 90, -90, false},   {"ALBE", 20, 70, -90, -90, false},
        // Symmetric about the equator, or within rounding of it.
        {"CONF", 20, 70, 30, -30, false},   {"ALBE", 0, 90, 30, -30, false},
        {"CONI", 0, 90, 30, -30, false},    {"CONF", 20, 70, 0, 0, false},
        {"CONI", 20, 70, 0, 0, false},      {"ALBE", 0, 90, 30, -29.999999, false},
        {"CONF", 10, 80, 89.999, -89.999, false},
        // Narrow cones: near the poles, close to symmetric, near the equator.
        {"ALBE", 10, 80, 89.9, -90, true},  {"CONI", 10, 80, 89.9, -90, true},
        {"CONF", 10, 80, 89.999, -89.99, true},
        {"CONF", 0, 90, 30, -29, true},     {"ALBE", 0, 90, 30, -29, true},
        {"CONI", 0, 90, 30, -29, true},     {"CONF", 0, 90, 1, -0.5, true},
        {"ALBE", 0, 90, 1, -0.5, true},     {"CONI", 0, 90, 1, -0.5, true},
    };
    MessageCapture out;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.projection << " " << c.ya << ".." << c.ye
                                        << " references " << c.lat1 << ", " << c.lat2);
        reset("MAPR"); // a refused map leaves its references to the next
        projct(c.projection);
        mapref(c.lat1, c.lat2);
        grafmp(-30, 60, -30, 15, c.ya, c.ye, c.ya, (c.ye - c.ya) / 5);
        const std::string warnings = out.take();
        ASSERT_EQ(ctx->kernel.level == 2, c.opens) << warnings;
        if (!c.opens) {
            EXPECT_NE(warnings.find("Warning 2:"), std::string::npos) << warnings;
            continue;
        }
        for (double lon = -180; lon <= 180; lon += 30) {
            for (double lat = -90; lat <= 90; lat += 15) {
                double x = 0, y = 0;
                pos2pt(lon, lat, &x, &y);
                ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << lon << ", " << lat;
            }
        }
        endgrf();
    }
}

TEST_F(MapSystemTest, AutoXAxisShrinksToTheMapWidth)
{
    mapopt("AUTO", "XAXI");
    const int length = ctx->axes.axisLength[0], position = ctx->axes.axisPosition[0];
    projct("MERC");
    grafmp(-30, 30, -30, 10, 0, 80, 0, 20);
    const AxisFields &a = ctx->axes;
    EXPECT_LT(a.axisLength[0], length);
    EXPECT_NEAR(a.axisPosition[0] + a.axisLength[0] / 2.0, position + length / 2.0, 1.0);
    endgrf();
    ctx->axes.axisLength[0] = length; // the refit stays with the axis settings
    ctx->axes.axisPosition[0] = position;
    projct("AITO");
    grafmp(-180, 180, -180, 60, -90, 90, -90, 30);
    EXPECT_EQ(a.axisLength[0], length); // curved maps keep their axis
}

TEST_F(MapSystemTest, GrafmpNeedsLevelOne)
{
    set_plot_level(ctx, 2);
    MessageCapture out;
    grafmp(-180, 180, -180, 90, -90, 90, -90, 30);
    EXPECT_NE(out.take().find("Warning 3"), std::string::npos);
    EXPECT_NE(ctx->axes.axisSystemType, 2);
}

TEST_F(MapSystemTest, CrossingsFollowTheProjection)
{
    projct("MERC");
    grafmp(-30, 30, -30, 10, 0, 80, 0, 30);
    const AxisFields &a = ctx->axes;
    int y30 = 0, y60 = 0, x10 = 0;
    ASSERT_EQ(ycutmp(ctx, 30, a.axisPosition[0], y30), 1);
    ASSERT_EQ(ycutmp(ctx, 60, a.axisPosition[0], y60), 1);
    double px = 0, py = 0;
    qqpos2(ctx, 0, 30, px, py);
    EXPECT_EQ(y30, std::lround(py));
    // Mercator parallels spread out towards the pole.
    EXPECT_GT(y30 - y60, a.axisPosition[1] - y30);
    EXPECT_EQ(ycutmp(ctx, 85, a.axisPosition[0], y60), 0); // beyond the axis
    ASSERT_EQ(xcutmp(ctx, 10, a.axisPosition[1], x10), 1);
    qqpos2(ctx, 10, 0, px, py);
    EXPECT_EQ(x10, std::lround(px));
    endgrf();

    // Elliptical maps walk the meridian to the row.
    projct("HAMM");
    grafmp(-180, 180, -180, 60, -90, 90, -90, 30);
    qqpos2(ctx, 60, 20, px, py);
    ASSERT_EQ(xcutmp(ctx, 60, static_cast<int>(py), x10), 1);
    EXPECT_NEAR(x10, px, 2);
}

TEST_F(MapSystemTest, FarOffFirstLabelsAreRefusedNotCounted)
{
    nograf();
    projct("MERC");
    grafmp(-30, 30, -30, 10, 0, 80, 0, 30);
    MessageCapture out;
    xaxmap(-30, 30, -1e300, 10, "", 0, 500);
    yaxmap(0, 80, -1e300, 30, "", 1, 500);
    EXPECT_NE(out.take().find("Warning 155"), std::string::npos);
}

// One map Y axis read back from an HPGL plot; its labels as the strokes
// drawn after those of the same axis without labels.
class MapAxisLabelsTest : public test::PlotTest {
protected:
    void open_map(const char *projection)
    {
        open_plot();
        nograf();
        projct(projection);
        grafmp(-180, 180, -180, 90, -60, 60, -60, 30);
        labels("FLOA", "Y");
        labtyp("VERT", "Y");
        messages->take();
    }

    std::vector<test::PenStep> label_strokes(const char *projection, int side)
    {
        const auto axis = [&](const char *type) {
            open_map(projection);
            labels(type, "Y");
            yaxmap(-60, 60, -60, 30, "", side, 500);
            return close_plot();
        };
        const std::vector<test::PenStep> bare = axis("NONE"), labelled = axis("FLOA");
        EXPECT_GT(labelled.size(), bare.size());
        return {labelled.begin() + static_cast<std::ptrdiff_t>(bare.size()), labelled.end()};
    }
};

// Vertical Y labels are centred on the crossing of their parallel; on the
// unprojected map that is the value's place half a unit above the row its
// tick is rounded from, where ticks take the place rounded.
TEST_F(MapAxisLabelsTest, VerticalYLabelsAreCentredOnTheirParallels)
{
    const struct {
        const char *projection;
        int side, angle;
    } cases[] = {{"CYLI", 1, 90}, {"CYLI", 0, 270}, {"MERC", 1, 90}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.projection << " side " << c.side);
        const std::vector<test::PenStep> drawn = label_strokes(c.projection, c.side);
        // The same texts drawn where the labels belong, at an x of their own.
        open_map(c.projection);
        const AxisFields &a = ctx->axes;
        const int ny = a.axisPosition[1];
        const double f = (a.axisLength[1] - 1) / 120.0;
        for (int k = 0; k <= 4; ++k) {
            const double v = -60 + 30 * k;
            char text[81] = {};
            glabxy(ctx, v, k, 0, 2, text, sizeof text);
            double centre = ny - 0.5 - (v + 60) * f;
            if (c.projection[0] == 'M') {
                int y = 0;
                ASSERT_EQ(ycutmp(ctx, v, a.axisPosition[0], y), 1);
                centre = y;
            }
            const int w = nlmess(text);
            const int y90 = static_cast<int>(centre + w / 2);
            dtext(ctx, text, 1000, c.angle == 90 ? y90 : y90 - w, c.angle, ctx->text.charHeight);
        }
        const std::vector<test::PenStep> expected = close_plot();
        ASSERT_EQ(drawn.size(), expected.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].draw, expected[i].draw) << "step " << i;
            EXPECT_EQ(drawn[i].y, expected[i].y) << "step " << i;
            EXPECT_EQ(drawn[i].x - drawn[0].x, expected[i].x - expected[0].x) << "step " << i;
        }
    }
}

} // namespace
} // namespace kavrix
