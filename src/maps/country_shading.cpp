// The shading of countries: shdafr, shdasi, shdaus, shdeur, shdnor, shdsou and
// shdusa fill chosen countries of one region file each with their own
// patterns and colours, and store the legend slots for them.

#include <vector>

#include "axes/axes.h"
#include "kavrix.h"
#include "maps/map_files.h"
#include "maps/map_polygons.h"

namespace kavrix {

namespace {

constexpr int kCountryPointLimit = 25000;
constexpr int kEuropeRegion = 4;

// One region file: its highest code and file number.
struct Region {
    int highestCode;
    int file;
};
constexpr Region kAfricaFile{52, 4}, kAsiaFile{51, 5}, kAustraliaFile{14, 6}, kEuropeFile{52, 2},
    kNorthAmericaFile{32, 7}, kSouthAmericaFile{13, 8}, kUsaFile{51, 3};

// Codes of the Europe file that stand for groups of records.
bool europe_group_holds(int group, int code)
{
    switch (group) {
    case 15: return code == 34 || code == 35 || code == 40 || code == 43 || code == 45;
    case 29: return code == 36 || code == 44;
    case 31:
        return code == 33 || code == 37 || code == 38 || code == 39 || code == 41 ||
               code == 42 || code == 46;
    default: return false;
    }
}

// The entry (0-based) that shades records of code c: the last whose code is
// c, 0 (every country) or a group holding c; -1 when none.
int entry_of(const int *codes, int n, int region, int c)
{
    int match = -1;
    for (int j = 0; j < n; ++j) {
        const int code = codes[j];
        if (code == c || code == 0 || (region == kEuropeRegion && europe_group_holds(code, c)))
            match = j;
    }
    return match;
}

// The colour of an entry: -1 stands for the colour current at the call, not
// for whatever an entry before it set.
int entry_colour(const int *colours, int j, int callColour)
{
    return colours[j] == -1 ? callColour : colours[j];
}

void shade_country(GlobalRecord *ctx, MapPolygon &p, int pattern, int colour)
{
    if (!visible_map_polygon(ctx, p, true)) return;
    std::vector<double> px, py;
    project_map_polygon(ctx, p, px, py);
    qqshdpat(ctx, pattern);
    if (ctx->device.currentColour != colour) qqsclr(ctx, colour);
    if (ctx->kernel.areaOutline == 1) outline_map_area(ctx, px, py, p.n);
    if (ctx->device.patternType != 0) fill_map_area(ctx, px, py, p.n);
}

// One window copy of the region file; false when it could not be opened.
bool shade_region_copy(GlobalRecord *ctx, const int *codes, const int *patterns, const int *colours,
                       int callColour, int n, int region, int fileNumber, double s, double o,
                       double f, MapPolygon &p)
{
    int entry = -1;
    auto select = [&](int c) {
        entry = entry_of(codes, n, region, c);
        return entry >= 0 ? RecordChoice::Take : RecordChoice::Skip;
    };
    auto polygon = [&](MapPolygon &q) {
        shade_country(ctx, q, patterns[entry], entry_colour(colours, entry, callColour));
    };
    return walk_map_file(ctx, fileNumber, s, o, f, p, select, polygon);
}

} // namespace

void qqshdmap(GlobalRecord *ctx, const int *codes, const int *patterns, const int *colours, int n,
              int region, int highestCode, int fileNumber)
{
    // A count outside 1 .. highest code is reported, and the entries there
    // are shaded all the same (none for a count below 1).
    jqqval(ctx, n, 1, highestCode);
    if (n > 0 && (codes == nullptr || patterns == nullptr || colours == nullptr)) return;
    for (int j = 0; j < n; ++j)
        if (codes[j] < 0 || codes[j] > highestCode) warni1(ctx, 2, codes[j]);
    // Patterns and colours are checked as shdpat and setclr check them; a bad
    // one would select no pattern or colour at all.
    for (int j = 0; j < n; ++j) {
        if (patterns[j] < 0 || colours[j] < -1) {
            warni1(ctx, 2, patterns[j] < 0 ? patterns[j] : colours[j]);
            return;
        }
    }
    MapPolygon p(kCountryPointLimit);
    {
        const int pattern = ctx->device.shadingPattern;
        const int callColour = ctx->device.currentColour;
        ColourKeeper colour(ctx);
        ctx->axes.areaCurve = 1;
        for (int j = 0; j < n; ++j) {
            qqshdpat(ctx, patterns[j]);
            const int c = entry_colour(colours, j, callColour);
            if (ctx->device.currentColour != c) qqsclr(ctx, c);
            slegnd(ctx, j + 1);
        }
        {
            MapClipping clipping(ctx);
            const WindowCopies w = qqshfmap(ctx);
            bool opened = true;
            for (int i = 0; i < w.shifts && opened; ++i)
                for (int k = 0; k < w.variants && opened; ++k)
                    opened = shade_region_copy(ctx, codes, patterns, colours, callColour, n, region,
                                               fileNumber, w.shift[i], w.offset[k], w.factor[k], p);
        }
        qqshdpat(ctx, pattern);
    }
    if (p.overflow) report_map_overflow(ctx);
}

} // namespace kavrix

using namespace kavrix;

namespace {

void shade_region(const char *routine, const int *codes, const int *patterns, const int *colours,
                  int n, int region, const Region &r)
{
    GlobalRecord *ctx = jqqlev(2, 3, routine);
    if (ctx == nullptr) return;
    const HeldScreenOutput held(ctx);
    qqshdmap(ctx, codes, patterns, colours, n, region, r.highestCode, r.file);
}

} // namespace

extern "C" {

KAVRIX_API void shdafr(const int *codes, const int *patterns, const int *colours, int n)
{
    shade_region("shdafr", codes, patterns, colours, n, 1, kAfricaFile);
}

KAVRIX_API void shdasi(const int *codes, const int *patterns, const int *colours, int n)
{
    shade_region("shdasi", codes, patterns, colours, n, 2, kAsiaFile);
}

KAVRIX_API void shdaus(const int *codes, const int *patterns, const int *colours, int n)
{
    shade_region("shdaus", codes, patterns, colours, n, 3, kAustraliaFile);
}

KAVRIX_API void shdeur(const int *codes, const int *patterns, const int *colours, int n)
{
    shade_region("shdeur", codes, patterns, colours, n, kEuropeRegion, kEuropeFile);
}

KAVRIX_API void shdnor(const int *codes, const int *patterns, const int *colours, int n)
{
    shade_region("shdnor", codes, patterns, colours, n, 5, kNorthAmericaFile);
}

KAVRIX_API void shdsou(const int *codes, const int *patterns, const int *colours, int n)
{
    shade_region("shdsou", codes, patterns, colours, n, 6, kSouthAmericaFile);
}

KAVRIX_API void shdusa(const int *codes, const int *patterns, const int *colours, int n)
{
    shade_region("shdusa", codes, patterns, colours, n, 7, kUsaFile);
}

} // extern "C"
