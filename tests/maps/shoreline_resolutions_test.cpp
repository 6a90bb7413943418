// The shorelines and rivers of each GSHHG resolution that the build makes,
// read through the library's GSHHS reader and drawn by world: finer
// resolutions hold many more points, every polygon is closed and carries its
// level, well-surveyed coast points lie on the full-resolution shoreline, each
// resolution has rivers of every class, and mapfil naming a shoreline file
// draws what mapbas selects.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "axes/axes.h"
#include "device/plot_fixture.h"
#include "maps/map_files.h"

namespace kavrix {
namespace {

struct ShorelineResolution {
    const char *letter;
    const char *base; // mapbas keyword
    const char *package;
};
constexpr ShorelineResolution kShorelineResolutions[4] = {
    {"l", "GSHL", "gmt-gshhg-low"},
    {"i", "GSHI", "gmt-gshhg-low"},
    {"h", "GSHH", "gmt-gshhg-high"},
    {"f", "GSHF", "gmt-gshhg-full"},
};

std::string library_map_file(const std::string &name)
{
    const char *dir = std::getenv("KAVRIX");
    return std::string(dir != nullptr ? dir : "") + "/map/" + name;
}

// What the library's reader finds in one GSHHS file.
struct ShorelineSummary {
    bool opened = false, whole = false;
    long points = 0;
    int polygons = 0;
    int perLevel[12] = {}; // polygons or lines of levels 1 to 11 (0: any other level)
    int open = 0;          // polygons whose last point is not their first
    int outsideHeader = 0; // polygons with a latitude outside their header's
};

ShorelineSummary summarise_gshhs_file(const std::string &path)
{
    ShorelineSummary s;
    MapFile file(std::fopen(path.c_str(), "rb"));
    if (file.file == nullptr) return s;
    s.opened = true;
    for (;;) {
        GshhsHeader h;
        const GshhsRead r = read_gshhs_header(file.file, h);
        if (r == GshhsRead::End) break;
        if (r == GshhsRead::Broken) return s;
        double first[2] = {}, last[2] = {};
        bool outside = false;
        for (int i = 0; i < h.points; ++i) {
            if (!read_gshhs_point(file.file, last[0], last[1])) return s;
            if (i == 0) std::copy(last, last + 2, first);
            outside = outside || last[1] < h.south - 1e-6 || last[1] > h.north + 1e-6;
        }
        ++s.polygons;
        s.points += h.points;
        ++s.perLevel[h.level >= 1 && h.level <= 11 ? h.level : 0];
        s.open += h.points < 4 || first[0] != last[0] || first[1] != last[1] ? 1 : 0;
        s.outsideHeader += outside ? 1 : 0;
    }
    s.whole = true;
    return s;
}

// Each file is read once for the suite: the full resolution holds eleven
// million points.
class ShorelineFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string letter = kShorelineResolutions[i].letter;
            summaries()[i] = summarise_gshhs_file(library_map_file("gshhs_" + letter + ".b"));
            rivers()[i] = summarise_gshhs_file(library_map_file("wdb_rivers_" + letter + ".b"));
        }
    }
    static std::array<ShorelineSummary, 4> &summaries()
    {
        static std::array<ShorelineSummary, 4> s;
        return s;
    }
    static std::array<ShorelineSummary, 4> &rivers()
    {
        static std::array<ShorelineSummary, 4> s;
        return s;
    }
};

TEST_F(ShorelineFilesTest, FinerResolutionsHoldManyMorePoints)
{
    for (int i = 0; i < 4; ++i) {
        const ShorelineSummary &s = summaries()[std::size_t(i)];
        ASSERT_TRUE(s.opened) << "gshhs_" << kShorelineResolutions[i].letter << ".b is made from "
                              << kShorelineResolutions[i].package
                              << " (scripts/install-deps.sh --tests)";
        EXPECT_TRUE(s.whole) << kShorelineResolutions[i].letter;
        if (i > 0) {
            // GSHHG's resolutions: about 0.1, 0.5, 2 and 11 million points.
            EXPECT_GT(s.points, 3 * summaries()[std::size_t(i - 1)].points)
                << kShorelineResolutions[i].letter;
            EXPECT_GT(s.polygons, summaries()[std::size_t(i - 1)].polygons)
                << kShorelineResolutions[i].letter;
        }
    }
    EXPECT_GT(summaries()[0].points, 50000);
}

TEST_F(ShorelineFilesTest, PolygonsAreClosedAndCarryTheirLevels)
{
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kShorelineResolutions[i].letter);
        const ShorelineSummary &s = summaries()[std::size_t(i)];
        ASSERT_TRUE(s.whole);
        EXPECT_EQ(s.open, 0);
        EXPECT_EQ(s.outsideHeader, 0);
        const int others = s.perLevel[0] + s.perLevel[5] + s.perLevel[6] + s.perLevel[7] +
                           s.perLevel[8] + s.perLevel[9] + s.perLevel[10] + s.perLevel[11];
        EXPECT_EQ(others, 0) << "levels other than land, lake, island in a lake and pond";
        // Land outnumbers lakes, lakes islands in them, and those ponds.
        EXPECT_GT(s.perLevel[1], s.perLevel[2]);
        EXPECT_GT(s.perLevel[2], s.perLevel[3]);
        EXPECT_GT(s.perLevel[3], s.perLevel[4]);
        EXPECT_GT(s.perLevel[4], 0);
    }
}

TEST_F(ShorelineFilesTest, EachResolutionHasRiversOfEveryClass)
{
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kShorelineResolutions[i].letter);
        const ShorelineSummary &s = rivers()[i];
        ASSERT_TRUE(s.opened && s.whole);
        // The classes of WDB II: 1 double-lined rivers ... 11 irrigation canals.
        EXPECT_EQ(s.perLevel[0], 0);
        for (int level = 1; level <= 11; ++level) EXPECT_GT(s.perLevel[level], 0) << level;
        // The same rivers with more points: about 0.07, 0.2, 0.6 and 2.6 million.
        if (i > 0) {
            EXPECT_GT(s.points, 2 * rivers()[i - 1].points);
        }
    }
}

// A CYLI map of HPGL pen steps, drawn with the library's map data.
class ShorelineDrawingTest : public test::PlotTest {
protected:
    std::vector<test::PenStep> draw_map(double xa, double xe, double ya, double ye,
                                        const std::function<void()> &calls)
    {
        open_plot();
        axspos(300, 1800);
        axslen(2400, 1500);
        projct("CYLI");
        nograf();
        grafmp(xa, xe, xa, (xe - xa) / 2, ya, ye, ya, (ye - ya) / 2);
        calls();
        endgrf();
        return close_plot();
    }
};

// The shortest distance in plot units from (x, y) to the drawn segments.
double distance_to_lines(const std::vector<test::PenStep> &steps, double x, double y)
{
    double best = HUGE_VAL;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (!steps[i].draw) continue;
        const double ax = steps[i - 1].x, ay = steps[i - 1].y;
        const double dx = steps[i].x - ax, dy = steps[i].y - ay;
        const double length = dx * dx + dy * dy;
        const double t =
            length > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(ax + t * dx - x, ay + t * dy - y));
    }
    return best;
}

TEST_F(ShorelineDrawingTest, WellSurveyedCoastPointsLieOnTheFullShoreline)
{
    struct CoastPoint {
        const char *name;
        double lon, lat;
    };
    // The tips of two capes of the Iberian peninsula.
    const CoastPoint points[] = {{"Europa Point, Gibraltar", -5.3456, 36.1106},
                                 {"Cabo da Roca", -9.4989, 38.7808}};
    constexpr double kHalf = 0.05; // degrees around the point
    for (const CoastPoint &p : points) {
        SCOPED_TRACE(p.name);
        double x = 0, y = 0, unitsPerDegree = 0;
        const auto steps =
            draw_map(p.lon - kHalf, p.lon + kHalf, p.lat - kHalf, p.lat + kHalf, [&] {
                mapbas("GSHF");
                world();
                qqpos2(ctx, p.lon, p.lat, x, y);
                unitsPerDegree = ctx->axes.yFactor;
            });
        EXPECT_EQ(messages->take(), "");
        ASSERT_GT(draws(steps), 20);
        // A degree of latitude is 110.6 to 111.7 km; of longitude that times cos(lat).
        const double metresPerUnit = 111000.0 / unitsPerDegree;
        EXPECT_LT(distance_to_lines(steps, x, y) * metresPerUnit, 300);
    }
}

TEST_F(ShorelineDrawingTest, AShorelineFileNamedByMapfilDrawsAsItsBase)
{
    // The Strait of Gibraltar at each resolution: finer ones draw more.
    int previous = 0;
    for (const ShorelineResolution &r : kShorelineResolutions) {
        SCOPED_TRACE(r.base);
        const auto byBase = draw_map(-7, -4, 35, 37, [&] {
            mapbas(r.base);
            world();
        });
        const std::string name = library_map_file(std::string("gshhs_") + r.letter + ".b");
        const auto byFile = draw_map(-7, -4, 35, 37, [&] {
            mapfil(name.c_str(), "GSHH");
            mapbas("MAPF");
            world();
        });
        EXPECT_EQ(messages->take(), "");
        ASSERT_EQ(byBase.size(), byFile.size());
        for (std::size_t i = 0; i < byBase.size(); ++i) {
            EXPECT_EQ(byBase[i].x, byFile[i].x);
            EXPECT_EQ(byBase[i].y, byFile[i].y);
        }
        EXPECT_GT(draws(byBase), 2 * previous);
        previous = draws(byBase);
    }
}

} // namespace
} // namespace kavrix
