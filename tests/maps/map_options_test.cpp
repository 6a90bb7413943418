// The map setters: keyword tables, range checks, level checks and the
// reset groups of the map fields.

#include <cmath>
#include <string>

#include "kavrix.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;

// Adds nothing to the started-plot fixture; its tests call the map setters directly and read what
// they stored from ctx->maps.
class MapOptionsTest : public test::StartedPlotTest {};

TEST_F(MapOptionsTest, ProjectionKeywordsSelectTheirCodes)
{
    const struct {
        const char *keyword;
        int code;
    } cases[] = {{"CYLI", 0},  {"merc", 1},  {"EXAC", 2},  {"CORR", 3},  {"UTM", 4},   {"OBLI", 5},
                 {"EQUA", 6},  {"MOLL", 10}, {"AITO", 11}, {"HAMM", 12}, {"WINK", 13}, {"SANS", 14},
                 {"ELLI", 15}, {"CONF", 20}, {"ALBE", 21}, {"POLY", 22}, {"CONI", 23}, {"GNOM", 30},
                 {"ORTH", 31}, {"STER", 32}, {"AZIM", 33}, {"LAMB", 34}, {"MYPR", 100}};
    // Lower case is accepted: merc selects code 1 like MERC would.
    for (const auto &c : cases) {
        projct(c.keyword);
        EXPECT_EQ(ctx->maps.projection, c.code) << c.keyword;
    }
    MessageCapture out;
    // LAMBERT is accepted and gives LAMB's code 34, while PLAN is refused with Warning 2 and
    // leaves that 34 in place.
    projct("LAMBERT");
    EXPECT_EQ(ctx->maps.projection, 34);
    projct("PLAN");
    EXPECT_EQ(ctx->maps.projection, 34);
    EXPECT_NE(out.take().find("Warning 2"), std::string::npos);
}

TEST_F(MapOptionsTest, KeywordSettersStoreTheirPositions)
{
    // Each setter stores the keyword's index in its own list, so one number names different
    // keywords: 2 is GSHI for mapbas but LAKE for maplev.
    mapbas("GSHI");
    EXPECT_EQ(ctx->maps.mapBase, 2);
    mapbas("MAPF");
    EXPECT_EQ(ctx->maps.mapBase, 5);
    maplev("LAKE");
    EXPECT_EQ(ctx->maps.mapLevel, 2);
    maplev("RIVE");
    EXPECT_EQ(ctx->maps.mapLevel, 4);
    maplev("BOTH");
    EXPECT_EQ(ctx->maps.mapLevel, 0);
    mapmod("GREA");
    EXPECT_EQ(ctx->maps.mapConnectMode, 2);
    // The second keyword picks the field, so RIGH with LATI lands in mapLatLabels as 2.
    maplab("RIGH", "LATI");
    EXPECT_EQ(ctx->maps.mapLatLabels, 2);
    mapopt("AUTO", "XAXI");
    EXPECT_EQ(ctx->maps.mapXAxisMode, 1);
    mapopt("BOTH", "WORL");
    EXPECT_EQ(ctx->maps.mapWorldMode, 2);
    mapfil("coast.dat", "MAPG");
    EXPECT_EQ(ctx->maps.mapFileFormat, 2);
    EXPECT_STREQ(ctx->maps.mapFileName, "coast.dat");
}

TEST_F(MapOptionsTest, RefusedKeywordsLeaveTheFieldsAlone)
{
    MessageCapture out;
    // A refused pair changes neither field, and the warning quotes the offending keyword in
    // parentheses, as (LONG) and (AUTO) are checked below.
    maplab("BOTH", "LONG");
    EXPECT_EQ(ctx->maps.mapLatLabels, 0);
    mapopt("AUTO", "WORL");
    EXPECT_EQ(ctx->maps.mapWorldMode, 0);
    EXPECT_EQ(ctx->maps.mapXAxisMode, 0);
    // A refused format stores no file name either, so the name stays empty.
    mapfil("coast.dat", "SHAP");
    EXPECT_EQ(ctx->maps.mapFileFormat, 0);
    EXPECT_STREQ(ctx->maps.mapFileName, "");
    mapmod("CURV");
    // CURV is refused and the connect mode keeps its default of 1.
    EXPECT_EQ(ctx->maps.mapConnectMode, 1);
    const std::string text = out.take();
    EXPECT_NE(text.find("(LONG)"), std::string::npos) << text;
    EXPECT_NE(text.find("(AUTO)"), std::string::npos) << text;
}

TEST_F(MapOptionsTest, LongFileNamesAreCut)
{
    const std::string name(400, 'm');
    mapfil(name.c_str(), "GSHH");
    // Of the 400 characters, only the first 256 are kept.
    EXPECT_EQ(std::string(ctx->maps.mapFileName), name.substr(0, 256));
}

TEST_F(MapOptionsTest, NumbersOutsideTheirRangesAreRefused)
{
    MessageCapture out;
    // The accepted radius is stored in radians; 0, 90.5 and NaN are each refused, so 90 passes and
    // zero does not.
    mapsph(90);
    EXPECT_DOUBLE_EQ(ctx->maps.azimuthalRadius, 90 * ctx->kernel.degToRad);
    mapsph(0);
    mapsph(90.5);
    mapsph(NAN);
    EXPECT_DOUBLE_EQ(ctx->maps.azimuthalRadius, 90 * ctx->kernel.degToRad);

    // An accepted pair sets conicState to -1; below, (-30, 30), (-91, 0) and a pair holding NaN
    // are refused and keep (-60, -30).
    mapref(30, 60);
    EXPECT_EQ(ctx->maps.conicState, -1);
    EXPECT_EQ(ctx->maps.conicRefLat[1], 60);
    mapref(-60, -30);
    EXPECT_EQ(ctx->maps.conicRefLat[0], -60);
    mapref(-30, 30);
    mapref(-91, 0);
    mapref(NAN, 10);
    EXPECT_EQ(ctx->maps.conicRefLat[0], -60);
    EXPECT_EQ(ctx->maps.conicRefLat[1], -30);

    // The pole takes 180.1 and -90.1, yet refuses 181 and NaN.
    mappol(180.1, -90.1);
    EXPECT_EQ(ctx->maps.mapPole[0], 180.1);
    mappol(181, 0);
    mappol(0, NAN);
    EXPECT_EQ(ctx->maps.mapPole[1], -90.1);
    const std::string text = out.take();
    std::size_t warnings = 0;
    for (std::size_t at = text.find("Warning 2"); at != std::string::npos;
         at = text.find("Warning 2", at + 1))
        ++warnings;
    // Three refusals from mapsph, three from mapref and two from mappol give the eight warnings.
    EXPECT_EQ(warnings, 8u) << text;
}

TEST_F(MapOptionsTest, LevelOneSettersRefuseOtherLevels)
{
    // At level 2 the four level-one setters give Warning 3 and their fields keep the fixture's
    // values, while mapmod still stores STRA as 0.
    set_plot_level(ctx, 2);
    MessageCapture out;
    projct("MERC");
    mappol(10, 10);
    mapref(20, 40);
    mapsph(45);
    EXPECT_EQ(ctx->maps.projection, 0);
    EXPECT_EQ(ctx->maps.mapPole[0], 0);
    EXPECT_EQ(ctx->maps.conicState, 0);
    EXPECT_NE(out.take().find("Warning 3"), std::string::npos);
    mapmod("STRA"); // stored at any level
    EXPECT_EQ(ctx->maps.mapConnectMode, 0);
}

TEST_F(MapOptionsTest, ResetGroupsRestoreTheMapDefaults)
{
    projct("ORTH");
    mappol(20, 30);
    mapsph(40);
    mapmod("GREA");
    mapref(10, 20);
    // The five group keywords together bring back projection 0, pole (0, 0), the default radius,
    // connect mode 1 and conic state 0.
    reset("PROJ");
    reset("MAPP");
    reset("MAPS");
    reset("MAPM");
    reset("MAPR");
    EXPECT_EQ(ctx->maps.projection, 0);
    EXPECT_EQ(ctx->maps.mapPole[0], 0);
    EXPECT_EQ(ctx->maps.mapPole[1], 0);
    EXPECT_DOUBLE_EQ(ctx->maps.azimuthalRadius, 1.57079635);
    EXPECT_EQ(ctx->maps.mapConnectMode, 1);
    EXPECT_EQ(ctx->maps.conicState, 0);
}

} // namespace
} // namespace kavrix
