// The map data readers on files made here: hostile and truncated files give
// their warning and draw what was whole, GSHHS land is broken at the date
// line and closed along the pole, and the window copies, window tests and
// polygon clippers give the results their rules say.

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "axes/axes.h"
#include "maps/map_clipping.h"
#include "maps/map_files.h"
#include "maps/raster_map.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

// Words of a mapN.dat file: records of (code, points), padded and ended.
std::vector<std::uint8_t> map_words(const std::vector<std::int32_t> &words)
{
    std::vector<std::uint8_t> bytes;
    for (std::int32_t w : words)
        for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(std::uint32_t(w) >> (8 * i)));
    return bytes;
}

std::vector<std::int32_t> map_record(int code, const std::vector<std::array<double, 2>> &points)
{
    // A header of code*1000 and -1, then the points as thousandths of a degree shifted to positive
    // values: (10, 10) becomes 190000, 100000.
    std::vector<std::int32_t> words = {code * 1000, -1};
    for (const auto &p : points) {
        words.push_back(std::int32_t(std::lround((p[0] + 180) * 1000)));
        words.push_back(std::int32_t(std::lround((p[1] + 90) * 1000)));
    }
    return words;
}

std::vector<std::int32_t> ended(std::vector<std::int32_t> words)
{
    // The end mark -9000 is followed by -1000 words up to a multiple of 20: 13 words plus the mark
    // are 14, so six are added.
    words.push_back(-9000);
    while (words.size() % 20 != 0) words.push_back(-1000);
    return words;
}

// A polygon of a GSHHS file (version 7 header of 11 words).
void gshhs_polygon(std::vector<std::uint8_t> &out, int level,
                   const std::vector<std::array<double, 2>> &points, int count = INT_MIN)
{
    // The largest latitude becomes the header's north bound, in millionths of a degree.
    double north = -90;
    for (const auto &p : points) north = std::max(north, p[1]);
    // The given count replaces the true number of points, so that a bad count can be written; the
    // flag word carries the level in its low byte and 7 in the next.
    std::vector<std::int32_t> words = {1, count != INT_MIN ? count : int(points.size()), level | (7 << 8),
                                       0, 360000000, -90000000, std::int32_t(north * 1e6), 0, 0, -1, -1};
    for (const auto &p : points) {
        // Longitudes go into 0 to 360, so -40 is written as 320000000.
        words.push_back(std::int32_t(std::lround(std::fmod(p[0] + 360, 360) * 1e6)));
        words.push_back(std::int32_t(std::lround(p[1] * 1e6)));
    }
    for (std::int32_t w : words)
        for (int i = 3; i >= 0; --i) out.push_back(std::uint8_t(std::uint32_t(w) >> (8 * i)));
}

// A square of side d at (lon, lat).
std::vector<std::array<double, 2>> square(double lon, double lat, double d)
{
    // The four corners in turn, starting from (lon, lat).
    return {{lon, lat}, {lon + d, lat}, {lon + d, lat + d}, {lon, lat + d}};
}

// Plots on HPGL with a library directory of files written by the test.
class MapFileTest : public test::RasterMapTest {
protected:
    void SetUp() override
    {
        test::RasterMapTest::SetUp();
        const char *old = std::getenv("KAVRIX");
        saved_ = old != nullptr ? old : "";
        had_ = old != nullptr;
        std::filesystem::create_directories("lib/map");
        // Every test reads the map files from the lib/map directory it writes, until
        // use_library_data puts back the saved value.
        setenv("KAVRIX", std::filesystem::absolute("lib").c_str(), 1);
    }
    void TearDown() override
    {
        // The variable is unset again if it was unset before.
        if (had_) setenv("KAVRIX", saved_.c_str(), 1);
        else unsetenv("KAVRIX");
        test::RasterMapTest::TearDown();
    }

    static void put(const std::string &name, const std::vector<std::uint8_t> &bytes)
    {
        // A failed ASSERT returns only from put, so the caller goes on with the file missing.
        ASSERT_TRUE(test::write_bytes("lib/map/" + name, bytes));
    }

    // A CYLI world map on HPGL (or the projection and ranges given); the
    // calls, then the pen steps of the plot.
    std::vector<test::PenStep> draw(const std::function<void()> &calls, const char *projection = "CYLI",
                                    double xa = -180, double xe = 180, double ya = -90, double ye = 90)
    {
        open_plot();
        axspos(300, 1800);
        axslen(2400, 1200);
        projct(projection);
        // Setters at page level must run after projct and before grafmp; the hook stays set for
        // every later draw in the same test.
        if (beforeMap) beforeMap();
        noclip();
        nograf(); // only what the calls draw reaches the file
        // Axis start, end, first label and step for each axis, so the map covers exactly xa to xe
        // and ya to ye.
        grafmp(xa, xe, xa, 90, ya, ye, ya, 30);
        calls();
        endgrf();
        return close_plot();
    }

    static int draws(const std::vector<test::PenStep> &steps)
    {
        int n = 0;
        for (const test::PenStep &s : steps) n += s.draw ? 1 : 0;
        return n;
    }

    std::function<void()> beforeMap; // setters of the page level, before grafmp

private:
    std::string saved_;
    bool had_ = false;

protected:
    // Back to the library directory the tests run with.
    void use_library_data() const { setenv("KAVRIX", saved_.c_str(), 1); }
};

struct HostileCase {
    const char *name;
    const char *file;
    std::function<std::vector<std::uint8_t>()> bytes;
    std::function<void()> calls;
    const char *message;
};

TEST_F(MapFileTest, DamagedFilesGiveTheirWarningAndNoCrash)
{
    const auto whole = map_record(2, square(10, 10, 20));
    const HostileCase cases[] = {
        {"map file ending inside a record", "map1.dat",
         [&] {
             auto w = whole;
             const auto more = map_record(2, square(-60, -20, 20));
             w.insert(w.end(), more.begin(), more.end());
             while (w.size() % 20 != 0) w.push_back(-1000);
             return map_words(w);
         },
         [] { shdmap("ALL"); }, "Warning 119: Read error"},
        {"empty border file", "map0.dat", [] { return std::vector<std::uint8_t>{}; },
         [] { mapopt("BORD", "WORL"); world(); }, "Warning 119"},
        {"negative GSHHS point count", "gshhs_l.b",
         [] { std::vector<std::uint8_t> b; gshhs_polygon(b, 1, square(0, 0, 10), -5); return b; },
         [] { mapbas("GSHL"); world(); }, "Warning 119"},
        {"GSHHS header cut short", "gshhs_l.b",
         [] { std::vector<std::uint8_t> b; gshhs_polygon(b, 1, square(0, 0, 10)); b.resize(20); return b; },
         [] { shdmap("GSHL"); }, "Warning 119"},
        {"GSHHS count beyond the file", "gshhs_l.b",
         [] { std::vector<std::uint8_t> b; gshhs_polygon(b, 1, square(0, 0, 10), INT_MAX); return b; },
         [] { shdmap("LSEA"); }, "Warning 119"},
        {"GSHHS polygon beyond the low limit", "gshhs_l.b",
         [] {
             std::vector<std::array<double, 2>> ring;
             // A ring of 9000 points is more than the low-resolution store holds, giving the
             // overflow warning and not a crash.
             for (int i = 0; i < 9000; ++i)
                 ring.push_back({20 * std::cos(i * 6.283185 / 9000), 20 * std::sin(i * 6.283185 / 9000)});
             std::vector<std::uint8_t> b;
             gshhs_polygon(b, 1, ring);
             return b;
         },
         [] { shdpat(16); shdmap("GSHL"); }, "Warning 114: Internal error: Overflow of map coordinates"},
        {"more land polygons than the store", "map1.dat",
         [] {
             std::vector<std::int32_t> w;
             // 501 squares of one degree, 30 to a row: longitudes -170 to 149, latitudes -80 to
             // 64.
             for (int i = 0; i < 501; ++i) {
                 const auto r = map_record(2, square(-170 + (i % 30) * 11, -80 + (i / 30) * 9, 1));
                 w.insert(w.end(), r.begin(), r.end());
             }
             return map_words(ended(w));
         },
         [] { shdmap("LAND"); }, "Warning 114"},
    };
    for (const HostileCase &c : cases) {
        SCOPED_TRACE(c.name);
        put(c.file, c.bytes());
        draw(c.calls);
        const std::string text = messages->take();
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        // Two cases use the same file names, so each case's file is removed before the next.
        std::filesystem::remove(std::string("lib/map/") + c.file);
    }
}

TEST_F(MapFileTest, PointsBeyondTheGlobesRangesAreOrdinaryPoints)
{
    // (200, 5) lies beyond the range of longitudes: the border runs to its
    // true place (this map does not clip) and the file goes on.
    auto w = map_record(0, {{170, 5}, {200, 5}, {170, 10}});
    const auto next = map_record(0, {{0, 0}, {10, 0}});
    w.insert(w.end(), next.begin(), next.end());
    put("map0.dat", map_words(ended(w)));
    double beyond = 0;
    const auto steps = draw([&] {
        double y = 0;
        // qqpos2 gives the plot x of longitude 200, the place the border must reach.
        qqpos2(ctx, 200, 5, beyond, y);
        mapopt("BORD", "WORL");
        world();
    });
    EXPECT_EQ(messages->take(), "");
    // Two draws for the three points of the first record and one for the second.
    EXPECT_EQ(draws(steps), 3);
    double east = 0;
    for (const test::PenStep &s : steps) east = std::max(east, s.x);
    EXPECT_NEAR(east, beyond, 0.5);

    // The largest words, far beyond the globe, in every projection family.
    auto far = map_record(2, square(10, 10, 20));
    // Words 3 and 4 are the first point's latitude and the second point's longitude; only the
    // absence of any message is checked.
    far[3] = far[4] = 2147483647;
    put("map1.dat", map_words(ended(far)));
    for (const char *projection : {"CYLI", "WINK", "CONF", "ORTH", "GNOM"}) {
        SCOPED_TRACE(projection);
        const bool cone = std::string(projection) == "CONF";
        draw(
            [] {
                shdmap("LAND");
                shdpat(16);
                shdmap("ALL");
                shdmap("SEA");
            },
            projection, cone ? -30 : -180, cone ? 50 : 180, cone ? 30 : -90, cone ? 70 : 90);
        EXPECT_EQ(messages->take(), "");
    }
}

TEST_F(MapFileTest, TheAntarcticOutlineStopsAtTheCoast)
{
    // Antarctica is closed along the pole for its fill; its outline is not:
    // on a map round the south pole no line runs from the coast to the pole.
    use_library_data();
    beforeMap = [] { mappol(0, -90); };
    double x = 0, y = 0;
    const auto steps = draw(
        [&] {
            // The pole's plot position; no draw may come within 15 units of it.
            qqpos2(ctx, 0, -90, x, y);
            world();
        },
        "AZIM");
    EXPECT_EQ(messages->take(), "");
    EXPECT_GT(draws(steps), 500);
    for (const test::PenStep &s : steps) {
        if (s.draw) {
            EXPECT_GT(std::hypot(s.x - x, s.y - y), 15) << s.x << ", " << s.y;
        }
    }
}

TEST_F(MapFileTest, ARecordCutShortIsNotDrawn)
{
    auto w = map_record(2, square(10, 10, 20));
    const auto cut = map_record(2, square(-60, -20, 20));
    // The second record is missing its last three words, and there is no end mark.
    w.insert(w.end(), cut.begin(), cut.end() - 3);
    while (w.size() % 20 != 0) w.push_back(-1000);
    put("map1.dat", map_words(w));
    const auto steps = draw([] { world(); });
    EXPECT_EQ(draws(steps), 4); // the whole square, closed
    // Longitude 10 maps to about 300 + 2400 * 190 / 360 = 1567, so every step of the whole square
    // lies beyond 1500.
    for (const test::PenStep &s : steps) EXPECT_GT(s.x, 1500) << "the cut record lies west";
}

TEST_F(MapFileTest, AMissingFileNamesItsPath)
{
    // Also the files of a resolution whose package the build did not have.
    const struct {
        std::function<void()> calls;
        const char *file;
    } cases[] = {
        {[] { world(); }, "lib/map/map1.dat"},
        {[] { mapbas("GSHF"); world(); }, "lib/map/gshhs_f.b"},
        {[] { mapbas("GSHH"); maplev("RIVE"); world(); }, "lib/map/wdb_rivers_h.b"},
        {[] { shdmap("HSEA"); }, "lib/map/gshhs_h.b"},
    };
    for (const auto &c : cases) {
        draw(c.calls);
        const std::string text = messages->take();
        EXPECT_NE(text.find("Warning 36"), std::string::npos) << text;
        EXPECT_NE(text.find(c.file), std::string::npos) << text;
    }
}

TEST_F(MapFileTest, UserFilesInTheTextAndGshhsFormats)
{
    {
        std::FILE *f = std::fopen("coast.txt", "w");
        ASSERT_NE(f, nullptr);
        // Lines starting with # divide the points into lines: three points, then two.
        std::fputs("# first line\n10 10\n  20\t20\n30 10\n# second\n-40 -10\n-30 -20\n", f);
        std::fclose(f);
    }
    const auto text = draw([] {
        mapfil("coast.txt", "MAPG");
        mapbas("MAPF");
        world();
    });
    EXPECT_EQ(messages->take(), "");
    EXPECT_EQ(draws(text), 3); // two pieces of the first line, one of the second

    std::vector<std::uint8_t> b;
    gshhs_polygon(b, 1, square(0, 0, 10));
    // A level 2 polygon inside the level 1 one; LAKE draws only that polygon.
    gshhs_polygon(b, 2, square(2, 2, 3));
    ASSERT_TRUE(test::write_bytes("coast.b", b));
    const auto lakes = draw([] {
        mapfil("coast.b", "GSHH");
        mapbas("MAPF");
        maplev("LAKE");
        world();
    });
    EXPECT_EQ(messages->take(), "");
    EXPECT_EQ(draws(lakes), 3); // the lake's four points, not closed

    draw([] {
        mapbas("MAPF");
        world();
    });
    // MAPF needs a mapfil call in the same plot.
    EXPECT_NE(messages->take().find("Warning 118: No call to MAPFIL before"), std::string::npos);
}

TEST_F(MapFileTest, RiversComeFromTheRiverFilesOfEachResolution)
{
    use_library_data();
    // The rivers of the upper Rhine: each finer resolution draws more of them.
    int previous = 50;
    for (const char *base : {"GSHL", "GSHI", "GSHH", "GSHF"}) {
        SCOPED_TRACE(base);
        const auto rivers = draw(
            [base] {
                mapbas(base);
                maplev("RIVE");
                world();
            },
            "CYLI", 6, 10, 47, 50);
        EXPECT_EQ(messages->take(), "");
        EXPECT_GT(draws(rivers), previous * 3 / 2);
        previous = draws(rivers);
    }
}

TEST_F(MapFileTest, GshhsLandIsFilledInPiecesAtTheDateLine)
{
    std::vector<std::uint8_t> b;
    // 190 is written as 190, not as -170, so the polygon runs across the date line.
    gshhs_polygon(b, 1, {{170, 0}, {190, 0}, {190, 10}, {170, 10}});
    put("gshhs_l.b", b);
    const auto steps = draw([] { shdpat(16); shdmap("GSHL"); });
    EXPECT_EQ(messages->take(), "");
    bool west = false, east = false;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (!steps[i].draw) continue;
        // A piece joined across the map would step about 2400 units in x; x < 500 and x > 2500 are
        // near the west and east ends.
        EXPECT_LT(std::fabs(steps[i].x - steps[i - 1].x), 200) << "a line across the map";
        west = west || steps[i].x < 500;
        east = east || steps[i].x > 2500;
    }
    EXPECT_TRUE(west && east);
}

TEST_F(MapFileTest, TheAntarcticShorelineIsClosedAlongThePole)
{
    std::vector<std::array<double, 2>> coast;
    // A ring of 72 points at latitude -70.
    for (double lon = 0; lon < 360; lon += 5) coast.push_back({lon, -70});
    std::vector<std::uint8_t> b;
    gshhs_polygon(b, 1, coast);
    put("gshhs_l.b", b);
    double bottom = 0;
    const auto steps = draw([&] {
        shdpat(16);
        shdmap("GSHL");
        double x = 0, y = 0;
        qqpos2(ctx, 0, -90, x, y);
        bottom = y;
    });
    EXPECT_EQ(messages->take(), "");
    double lowest = 0;
    for (const test::PenStep &s : steps)
        if (s.draw) lowest = std::max(lowest, s.y);
    // The largest y reached by any draw is the pole's plot y, within 2 units.
    EXPECT_NEAR(lowest, bottom, 2);
}

TEST_F(MapFileTest, ThePolarClosureGoesWithItsWindowCopy)
{
    // A map from -270 to 90 degrees and up to 180 degrees of latitude shows
    // the shoreline four times: shifted by -360 and mirrored beyond the north
    // pole; each copy is closed along the pole where that copy has it.
    std::vector<std::array<double, 2>> coast;
    for (double lon = 0; lon < 360; lon += 5) coast.push_back({lon, -70});
    std::vector<std::uint8_t> b;
    gshhs_polygon(b, 1, coast);
    put("gshhs_l.b", b);
    open_map("CYLI", -270, 90, -90, 180);
    setclr(intrgb(1, 0, 0));
    shdpat(16);
    shdmap("GSHL");
    struct Probe {
        double lon, lat;
        bool land;
        std::array<int, 2> at = {};
    };
    std::vector<Probe> probes;
    // The five longitudes fall in both the copy shifted by -360 and the unshifted one; -80 lies
    // between the coast and the pole, while -60 and 40 lie off the land.
    for (double lon : {-250.0, -190.0, -100.0, 0.0, 80.0}) {
        probes.push_back({lon, -80, true});
        probes.push_back({lon, -60, false});
        probes.push_back({lon, 40, false});
    }
    // where needs the map still open, so the places are taken before close_map.
    for (Probe &p : probes) p.at = where(p.lon, p.lat);
    const test::DecodedImage image = close_map();
    EXPECT_EQ(messages->take(), "");
    for (const Probe &p : probes)
        EXPECT_EQ(test::rgb_at(image, p.at[0], p.at[1]) == 0xFF0000, p.land) << p.lon << ", " << p.lat;
}

TEST_F(MapFileTest, EuropeShadesEurasiaAndAntarcticaLiesSouthOfNorthernCones)
{
    use_library_data();
    const auto eura = draw([] { shdmap("EURA"); });
    const auto euro = draw([] { shdmap("EURO"); });
    EXPECT_GT(draws(eura), 100);
    // EURO and EURA give the same draws.
    EXPECT_EQ(draws(eura), draws(euro));
    // The library's own continents: Antarctica lies south of the cone.
    use_library_data();
    const auto cone = draw([] { shdmap("ANTA"); }, "CONF", -30, 50, 30, 70);
    const auto cylinder = draw([] { shdmap("ANTA"); });
    // The cone covers only latitudes 30 to 70, so nothing of Antarctica is drawn on it.
    EXPECT_EQ(draws(cone), 0);
    EXPECT_GT(draws(cylinder), 50);
}

TEST_F(MapFileTest, WindowCopiesFollowTheRanges)
{
    struct Case {
        double xa, xe, ya, ye;
        std::vector<double> shifts, offsets;
    };
    // A range west of -180 needs a copy shifted by -360, one east of 180 a copy shifted by 360,
    // and a latitude range past a pole needs a second offset of -180 or 180.
    const Case cases[] = {
        {-270, 90, -90, 90, {-360, 0}, {0}},
        {200, 300, -90, 90, {360}, {0}},
        {-180, 180, -120, 90, {0}, {-180, 0}},
        {-180, 180, -90, 140, {0}, {180, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xa);
        open_plot();
        projct("CYLI");
        grafmp(c.xa, c.xe, c.xa, 30, c.ya, c.ye, c.ya, 30);
        // qqshfmap reads the map's ranges, so it runs between grafmp and endgrf.
        const WindowCopies w = qqshfmap(ctx);
        EXPECT_EQ(std::vector<double>(w.shift, w.shift + w.shifts), c.shifts);
        EXPECT_EQ(std::vector<double>(w.offset, w.offset + w.variants), c.offsets);
        endgrf();
        close_plot();
    }
}

TEST(MapWindowTest, PolygonsAgainstTheWindow)
{
    const double west[3] = {-50, -40, -45}, surround[3] = {-50, 50, 0}, inside[3] = {-5, 5, 0},
                 edge[3] = {-10, 10, 0}, lat[3] = {0, 0, 5};
    // 1 for wholly outside, -1 for a polygon around the window, and 0 for one inside or touching
    // its edge; the last window, of latitudes 20 to 30, puts every point outside.
    EXPECT_EQ(qqchkmap(west, lat, 3, -10, 10, -10, 10), 1);
    EXPECT_EQ(qqchkmap(surround, lat, 3, -10, 10, -10, 10), -1);
    EXPECT_EQ(qqchkmap(inside, lat, 3, -10, 10, -10, 10), 0);
    EXPECT_EQ(qqchkmap(edge, lat, 3, -10, 10, -10, 10), 0);
    EXPECT_EQ(qqchkmap(inside, lat, 3, -10, 10, 20, 30), 1);
}

class PolygonClipTest : public test::PlotTest {};

TEST_F(PolygonClipTest, TheUnitSquareAtEachSide)
{
    const double x[4] = {0, 1, 1, 0}, y[4] = {0, 0, 1, 1};
    struct Case {
        const char *side;
        std::vector<double> x, y;
    };
    const Case cases[] = {
        {"LEFT", {0.5, 1, 1, 0.5}, {0, 0, 1, 1}},
        {"RIGH", {0, 0.5, 0.5, 0}, {0, 0, 1, 1}},
        {"BOTT", {0, 1, 1, 0}, {0.5, 0.5, 1, 1}},
        {"TOP", {0, 1, 1, 0}, {0, 0, 0.5, 0.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.side);
        double xo[8] = {}, yo[8] = {};
        // The named side is cut away at 0.5: LEFT keeps x from 0.5 to 1, BOTT keeps y from 0.5 to
        // 1.
        const int n = polclp(x, y, 4, xo, yo, 8, 0.5, c.side);
        ASSERT_EQ(n, 4);
        // The walk may start elsewhere on the square: compare as sets.
        for (int i = 0; i < 4; ++i) {
            bool found = false;
            for (int j = 0; j < 4; ++j) found = found || (xo[j] == c.x[i] && yo[j] == c.y[i]);
            EXPECT_TRUE(found) << c.x[i] << "," << c.y[i];
        }
    }
    double xo[8] = {}, yo[8] = {};
    // LEFT also gives a fixed order, starting at the cut.
    const int n = polclp(x, y, 4, xo, yo, 8, 0.5, "LEFT");
    EXPECT_EQ(std::vector<double>(xo, xo + n), (std::vector<double>{0.5, 1, 1, 0.5}));
}

TEST_F(PolygonClipTest, RefusalsAndOverflow)
{
    open_plot();
    const double x[4] = {0, 1, 1, 0}, y[4] = {0, 0, 1, 1};
    double xo[8] = {}, yo[8] = {};
    // Room for 3 points is less than the 4 the cut needs.
    EXPECT_EQ(polclp(x, y, 4, xo, yo, 3, 0.5, "LEFT"), 0);
    EXPECT_NE(messages->take().find("Warning 112: Too many points"), std::string::npos);
    EXPECT_EQ(polclp(x, y, 4, xo, yo, 8, 0.5, "MIDD"), 0);
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    EXPECT_EQ(polclp(x, y, 0, xo, yo, 8, 0.5, "LEFT"), 0);
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    close_plot();
}

TEST_F(PolygonClipTest, CutEdgesOfEllipticalMapsAreDensified)
{
    open_plot();
    projct("AITO");
    grafmp(-180, 180, -180, 90, -90, 90, -90, 30);
    // The buffers are enlarged to 400 because qqclpmap adds points to them up to that capacity.
    std::vector<double> x = {170, 190, 170}, y = {0, 0, 10};
    x.resize(400);
    y.resize(400);
    std::vector<double> wx(400), wy(400);
    int n = 3;
    // 0 means something is left: the side beyond 180 is cut off, and the cut edge gets points at
    // most 0.21 apart.
    ASSERT_EQ(qqclpmap(ctx, x.data(), y.data(), wx.data(), wy.data(), n, 400), 0);
    ASSERT_GT(n, 50);
    for (int i = 0; i < n; ++i) EXPECT_LE(x[std::size_t(i)], 180);
    for (int i = 1; i < n; ++i)
        EXPECT_LE(std::hypot(x[std::size_t(i)] - x[std::size_t(i - 1)], y[std::size_t(i)] - y[std::size_t(i - 1)]), 0.21);
    // Wholly outside after the first cut.
    std::vector<double> fx = {200, 210, 200}, fy = {0, 0, 10};
    fx.resize(400);
    fy.resize(400);
    n = 3;
    // 1 means nothing is left after the cut at 180.
    EXPECT_EQ(qqclpmap(ctx, fx.data(), fy.data(), wx.data(), wy.data(), n, 400), 1);
    endgrf();
    close_plot();
}

} // namespace
} // namespace kavrix
