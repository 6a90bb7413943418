// Shading of continents, seas and countries on raster pages read back by
// Pillow: LAND and SEA cover the axis rectangle once, the sea of elliptical
// maps fills their outline, the lakes are where the lakes are, the country
// shaders colour the countries their codes name (probes at capitals), and
// GSHHS land is filled in pieces at the date line and down to the pole.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "maps/raster_map.h"

namespace kavrix {
namespace {

constexpr int kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kBackground = 0x000000;

int explicit_colour(int rgb) { return intrgb((rgb >> 16) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0); }

using ShadedMapTest = test::RasterMapTest;

TEST_F(ShadedMapTest, LandAndSeaCoverTheAxisRectangleOnce)
{
    // Pixels inside the axis rectangle, away from its frame.
    const int x0 = 300 * 853 / 2969 + 2, x1 = 2700 * 853 / 2969 - 2;
    const int y0 = 300 * 853 / 2969 + 2, y1 = 1800 * 853 / 2969 - 2;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<std::uint8_t> masks[2];
    const char *kinds[2] = {"LAND", "SEA"};
    for (int k = 0; k < 2; ++k) {
        open_map("CYLI", -180, 180, -90, 90);
        setclr(explicit_colour(kRed));
        shdmap(kinds[k]);
        const test::DecodedImage image = close_map();
        EXPECT_EQ(messages->take(), "") << kinds[k];
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) masks[k].push_back(test::rgb_at(image, x, y) == kRed);
    }
    auto at = [&](int k, int x, int y) { return masks[k][std::size_t(y) * w + x] != 0; };
    // The spans of both fills end on the coast's pixels, so pixels on a
    // coastline (and small islands wholly) are shaded twice; a pixel shaded
    // twice with no pixel of one fill alone near it would be land filled as sea.
    int land = 0, sea = 0, never = 0, twiceInside = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool l = at(0, x, y), s = at(1, x, y);
            land += l && !s;
            sea += s && !l;
            never += !l && !s;
            if (!(l && s)) continue;
            bool single = false;
            for (int v = std::max(y - 2, 0); v <= std::min(y + 2, h - 1); ++v)
                for (int u = std::max(x - 2, 0); u <= std::min(x + 2, w - 1); ++u)
                    single = single || at(0, u, v) != at(1, u, v);
            twiceInside += single ? 0 : 1;
        }
    }
    EXPECT_EQ(never, 0);
    EXPECT_EQ(twiceInside, 0);
    // About 30 % of the globe's surface is land; less of the plate carree map.
    EXPECT_GT(land, w * h / 5);
    EXPECT_GT(sea, w * h / 2);
}

// The outline of an elliptical map in page pixels, grown and shrunk by a
// margin: per pixel row the x range that some point of the outline within
// the margin's rows reaches (grown), and the range inside every such point
// (shrunk, only for rows whose margin lies wholly within the outline).
struct OutlineRows {
    static constexpr double kMargin = 2;
    std::vector<double> outerLeft, outerRight, innerLeft, innerRight;
    double top = 1e9, bottom = -1e9;

    bool outside(int x, int y) const
    {
        return y < 0 || y >= int(outerLeft.size()) || !(x >= outerLeft[y] && x <= outerRight[y]);
    }
    bool inside(int x, int y) const
    {
        return y - kMargin >= top && y + kMargin <= bottom && x > innerLeft[y] && x < innerRight[y];
    }
};

// Samples the boundary meridians every hundredth of a degree.
OutlineRows outline_rows(GlobalRecord *ctx, double scale, int rows)
{
    OutlineRows o;
    o.outerLeft.assign(std::size_t(rows), 1e9);
    o.outerRight.assign(std::size_t(rows), -1e9);
    o.innerLeft.assign(std::size_t(rows), -1e9);
    o.innerRight.assign(std::size_t(rows), 1e9);
    const double *xs = ctx->axes.xScale, *ys = ctx->axes.yScale;
    const int steps = int((ys[1] - ys[0]) * 100);
    for (int i = 0; i <= steps; ++i) {
        const double lat = ys[0] + (ys[1] - ys[0]) * i / steps;
        double xl = 0, xr = 0, y = 0;
        qqpos2(ctx, xs[0], lat, xl, y);
        qqpos2(ctx, xs[1], lat, xr, y);
        xl *= scale;
        xr *= scale;
        y *= scale;
        o.top = std::min(o.top, y);
        o.bottom = std::max(o.bottom, y);
        const int from = std::max(0, int(std::ceil(y - OutlineRows::kMargin)));
        const int to = std::min(rows - 1, int(std::floor(y + OutlineRows::kMargin)));
        for (int r = from; r <= to; ++r) {
            o.outerLeft[r] = std::min(o.outerLeft[r], xl - OutlineRows::kMargin);
            o.outerRight[r] = std::max(o.outerRight[r], xr + OutlineRows::kMargin);
            o.innerLeft[r] = std::max(o.innerLeft[r], xl + OutlineRows::kMargin);
            o.innerRight[r] = std::min(o.innerRight[r], xr - OutlineRows::kMargin);
        }
    }
    return o;
}

// The sea of an elliptical map is its outline less the land, wherever the
// outline lies at the height of the axis rectangle: also beyond the sides
// of the rectangle, which is narrower than the world's outline here (the
// default axis lengths included), and never outside the outline, not even
// on lines that run to islands (the GSHHS polygons of a part of the world
// reach far beyond its outline). Pixels inside the outline that neither the
// sea nor the matching land fill covers would be sea left out. (The GSHHS
// land of Chukotka, cut at the date line, and its sea do not meet exactly;
// that spot is left out of the comparison.)
TEST_F(ShadedMapTest, TheSeaOfAnEllipticalMapFillsItsOutline)
{
    struct Kind {
        const char *sea, *land;
        int chukotka; // pixels around 172.75 E, 68.75 N left out
    };
    struct Map {
        const char *projection;
        double xa, xe, ya, ye;
        bool defaultAxes;
    };
    const std::vector<Map> maps = {
        {"AITO", -180, 180, -90, 90, false}, {"AITO", -180, 180, -90, 90, true},
        {"WINK", -180, 180, -90, 90, false}, {"WINK", -180, 180, -90, 90, true},
        {"HAMM", -180, 180, -90, 90, false}, {"HAMM", -180, 180, -90, 90, true},
        {"SANS", -180, 180, -90, 90, false}, {"SANS", -180, 180, -90, 90, true},
        {"AITO", -90, 90, -60, 60, false},   {"WINK", -30, 150, -45, 45, false}};
    for (const Kind kind : {Kind{"SEA", "LAND", 0}, Kind{"LSEA", "GSHL", 30}}) {
        for (const Map &map : maps) {
            SCOPED_TRACE(testing::Message() << kind.sea << " on " << map.projection << " " << map.xa
                                            << ".." << map.xe << ", " << map.ya << ".." << map.ye
                                            << (map.defaultAxes ? ", default axes" : ""));
            const bool world = map.xe - map.xa == 360;
            test::DecodedImage images[2];
            OutlineRows outline;
            std::array<int, 2> chukotka{};
            double rows[2] = {0, 0}; // the rectangle's rows, less a margin
            for (int k = 0; k < 2; ++k) {
                open_map(map.projection, map.xa, map.xe, map.ya, map.ye, map.defaultAxes);
                setclr(explicit_colour(kRed));
                shdpat(16);
                double left = 0, right = 0, y = 0;
                qqpos2(ctx, map.xa, 0, left, y);
                qqpos2(ctx, map.xe, 0, right, y);
                if (world) {
                    EXPECT_GT(right - left, ctx->axes.axisLength[0] + 100);
                }
                shdmap(k == 0 ? kind.sea : kind.land);
                if (k == 0) {
                    outline = outline_rows(ctx, scale(), 1000);
                    rows[0] = (ctx->axes.axisPosition[1] - ctx->axes.axisLength[1]) * scale() + 2;
                    rows[1] = ctx->axes.axisPosition[1] * scale() - 2;
                }
                chukotka = where(172.75, 68.75);
                images[k] = close_map();
                EXPECT_EQ(messages->take(), "");
            }
            const test::DecodedImage &sea = images[0], &land = images[1];
            ASSERT_LE(sea.height, 1000);
            const int spot = world ? kind.chukotka : 0;
            int outside = 0, inside = 0, missed = 0;
            for (int y = 0; y < sea.height; ++y) {
                for (int x = 0; x < sea.width; ++x) {
                    const bool wet = test::rgb_at(sea, x, y) == kRed;
                    if (wet && outline.outside(x, y)) ++outside;
                    if (!outline.inside(x, y) || y < rows[0] || y > rows[1]) continue;
                    const int dx = x - chukotka[0], dy = y - chukotka[1];
                    if (dx * dx + dy * dy < spot * spot) continue;
                    ++inside;
                    missed += !wet && test::rgb_at(land, x, y) != kRed;
                }
            }
            EXPECT_EQ(outside, 0);
            EXPECT_EQ(missed, 0);
            EXPECT_GT(inside, sea.width * sea.height / 5);
        }
    }
}

TEST_F(ShadedMapTest, LakesAreTheLakesOfTheShorelines)
{
    // LAKE fills the lakes; LAND leaves them open in the land around them.
    struct Probe {
        const char *lake;
        double lon, lat;
    };
    const Probe lakes[] = {{"Caspian Sea", 51, 42},
                           {"Lake Superior", -87.5, 47.7},
                           {"Lake Victoria", 33, -1},
                           {"Great Bear Lake", -121, 66}};
    for (const char *kind : {"LAKE", "LAND"}) {
        SCOPED_TRACE(kind);
        open_map("CYLI", -180, 180, -90, 90);
        setclr(explicit_colour(kRed));
        shdpat(16);
        shdmap(kind);
        std::vector<std::array<int, 2>> at;
        for (const Probe &p : lakes) at.push_back(where(p.lon, p.lat));
        const std::array<int, 2> land = where(-95, 40);
        const test::DecodedImage image = close_map();
        EXPECT_EQ(messages->take(), "");
        const bool lake = std::string(kind) == "LAKE";
        for (std::size_t i = 0; i < at.size(); ++i)
            EXPECT_EQ(test::rgb_at(image, at[i][0], at[i][1]) == kRed, lake) << lakes[i].lake;
        EXPECT_EQ(test::rgb_at(image, land[0], land[1]) == kRed, !lake);
    }
}

TEST_F(ShadedMapTest, GshhsLandAndSeaFromTheShorelineFiles)
{
    struct Probe {
        const char *where;
        double lon, lat;
        bool land;
    };
    const Probe probes[] = {{"Atlantic", -35, 5, false}, {"Africa", 20, 10, true},
                            {"Siberia", 100, 62, true},  {"Pacific", -150, -20, false},
                            {"Antarctica", 0, -85, true}};
    // Each resolution's land and sea fit the shading's limits: no error 114.
    for (const char *kind : {"GSHL", "LSEA", "GSHI", "ISEA", "GSHH", "HSEA"}) {
        SCOPED_TRACE(kind);
        const bool sea = std::string(kind + 1) == "SEA";
        open_map("CYLI", -180, 180, -90, 90);
        setclr(explicit_colour(kRed));
        shdpat(16);
        shdmap(kind);
        std::vector<std::array<int, 2>> at;
        for (const Probe &p : probes) at.push_back(where(p.lon, p.lat));
        const test::DecodedImage image = close_map();
        EXPECT_EQ(messages->take(), "");
        for (std::size_t i = 0; i < at.size(); ++i)
            EXPECT_EQ(test::rgb_at(image, at[i][0], at[i][1]) == kRed, probes[i].land != sea)
                << probes[i].where;
    }
}

TEST_F(ShadedMapTest, CountryShadersColourTheCountriesOfTheirCodes)
{
    struct Probe {
        const char *capital;
        double lon, lat;
        int colour;
    };
    open_map("CYLI", -180, 180, -90, 90);
    const int red = explicit_colour(kRed), green = explicit_colour(kGreen), blue = explicit_colour(kBlue);
    const int europe[4] = {7, 8, 21, 31}; // France, Germany, Spain, the former Soviet Union
    const int patterns[4] = {16, 16, 16, 16};
    const int europeColours[4] = {red, green, blue, green};
    shdeur(europe, patterns, europeColours, 4);
    const int egypt[1] = {14}, texas[1] = {44}, brazil[1] = {3}, china[1] = {8}, australia[1] = {1},
              canada[1] = {3}, colour[1] = {red};
    shdafr(egypt, patterns, colour, 1);
    shdusa(texas, patterns, colour, 1);
    shdsou(brazil, patterns, colour, 1);
    shdasi(china, patterns, colour, 1);
    shdaus(australia, patterns, colour, 1);
    shdnor(canada, patterns, colour, 1);
    const Probe probes[] = {
        {"Paris", 2.35, 48.86, kRed},      {"Berlin", 13.40, 52.52, kGreen},
        {"Madrid", -3.70, 40.42, kBlue},   {"Moscow", 37.62, 55.75, kGreen},
        {"Kyiv", 30.52, 50.45, kGreen},    {"Rome", 12.50, 41.90, kBackground},
        {"Cairo", 31.24, 30.04, kRed},     {"Austin", -97.74, 30.27, kRed},
        {"Denver", -104.99, 39.74, kBackground}, {"Brasilia", -47.88, -15.79, kRed},
        {"Beijing", 116.40, 39.90, kRed},  {"Canberra", 149.13, -35.28, kRed},
        {"Ottawa", -75.70, 45.42, kRed},   {"Lima", -77.04, -12.05, kBackground},
    };
    std::vector<std::array<int, 2>> at;
    for (const Probe &p : probes) at.push_back(where(p.lon, p.lat));
    const test::DecodedImage image = close_map();
    EXPECT_EQ(messages->take(), "");
    for (std::size_t i = 0; i < at.size(); ++i)
        EXPECT_EQ(test::rgb_at(image, at[i][0], at[i][1]), probes[i].colour) << probes[i].capital;
}

TEST_F(ShadedMapTest, ColourMinusOneIsTheColourOfTheCall)
{
    // An entry -1 takes the colour current when the call began, whatever
    // colour the entries before it set, for its countries and its legend slot.
    open_map("CYLI", -30, 50, 30, 70);
    const int red = explicit_colour(kRed), blue = explicit_colour(kBlue);
    setclr(red);
    const int codes[3] = {7, 8, 21}, patterns[3] = {16, 16, 16}, colours[3] = {-1, blue, -1};
    shdeur(codes, patterns, colours, 3);
    EXPECT_EQ(ctx->axes.legendColour[0], red);
    EXPECT_EQ(ctx->axes.legendColour[1], blue);
    EXPECT_EQ(ctx->axes.legendColour[2], red);
    EXPECT_EQ(ctx->device.currentColour, red);
    const std::array<int, 2> paris = where(2.35, 48.86), berlin = where(13.40, 52.52),
                             madrid = where(-3.70, 40.42);
    const test::DecodedImage image = close_map();
    EXPECT_EQ(messages->take(), "");
    EXPECT_EQ(test::rgb_at(image, paris[0], paris[1]), kRed);
    EXPECT_EQ(test::rgb_at(image, berlin[0], berlin[1]), kBlue);
    EXPECT_EQ(test::rgb_at(image, madrid[0], madrid[1]), kRed);
}

TEST_F(ShadedMapTest, EntriesBecomeLegendSlots)
{
    open_map("CYLI", -30, 50, 30, 70);
    const int codes[2] = {7, 0}, patterns[2] = {16, 5}, colours[2] = {explicit_colour(kRed), -1};
    shdeur(codes, patterns, colours, 2);
    EXPECT_EQ(ctx->axes.legendPattern[0], 16);
    EXPECT_EQ(ctx->axes.legendPattern[1], 5);
    EXPECT_EQ(ctx->axes.areaCurve, 1);
    close_map();
}

TEST_F(ShadedMapTest, ACountBeyondTheHighestCodeIsReportedAndShaded)
{
    // 53 entries for the 52 codes of Europe: France comes last.
    open_map("CYLI", -30, 50, 30, 70);
    std::vector<int> codes(53, 99), patterns(53, 16), colours(53, -1);
    codes.back() = 7;
    colours.back() = explicit_colour(kRed);
    shdeur(codes.data(), patterns.data(), colours.data(), 53);
    const std::array<int, 2> paris = where(2.35, 48.86);
    const test::DecodedImage image = close_map();
    const std::string text = messages->take();
    EXPECT_NE(text.find("Warning 2:"), std::string::npos) << text;
    EXPECT_NE(text.find("( 53)"), std::string::npos) << text;
    EXPECT_EQ(test::rgb_at(image, paris[0], paris[1]), kRed);

    open_map("CYLI", -30, 50, 30, 70);
    ctx->axes.areaCurve = 0;
    shdeur(nullptr, nullptr, nullptr, 0);
    EXPECT_NE(messages->take().find("( 0)"), std::string::npos);
    EXPECT_EQ(ctx->axes.areaCurve, 1) << "the call went on";
    close_map();
}

TEST_F(ShadedMapTest, BadEntriesAreRefused)
{
    open_map("CYLI", -30, 50, 30, 70);
    const int codes[1] = {99}, patterns[1] = {-3}, colours[1] = {-1};
    shdeur(codes, patterns, colours, 1);
    const std::string text = messages->take();
    EXPECT_NE(text.find("Warning 2:"), std::string::npos) << text;
    EXPECT_NE(text.find("( 99)"), std::string::npos) << text;
    EXPECT_NE(text.find("( -3)"), std::string::npos) << text;
    close_map();
}

} // namespace
} // namespace kavrix
