// shdmap: continents, lakes, land and sea from the library's continent file
// map1.dat, and the GSHHS land and sea shadings (gshhs_shading.cpp).

#include <vector>

#include "kavrix.h"
#include "maps/far_points.h"
#include "maps/map_files.h"
#include "maps/map_polygons.h"
#include "maps/map_shading.h"
#include "maps/projections.h"

namespace kavrix {

namespace {

// Kinds of shdmap: 0 every record, 1..8 one area code of map1.dat, then the
// even-odd fills of everything.
constexpr int kAllAreas = 0;
constexpr int kEurope = 5;
constexpr int kAsia = 3; // Europe's shading takes the records of Asia too
constexpr int kLastArea = 8;
constexpr int kLand = 9;
constexpr int kSea = 10;

constexpr int kAreaPointLimit = 4000;
constexpr int kStorePolygons = 500;
constexpr int kStorePoints = 25000;
// Antarctica's outline reaches the pole at its end: left open there.
constexpr int kAntarctica = 1;
constexpr int kOpenOutlinePoints = 500;

// What kind k does with the records of code g (the file is sorted by code).
RecordChoice choose_records(const GlobalRecord *ctx, int kind, int g)
{
    if (kind >= 1 && kind <= kLastArea && g != kind && !(g == kAsia && kind == kEurope))
        return g > kind ? RecordChoice::Stop : RecordChoice::Skip;
    // Antarctica lies south of every conical map of the northern hemisphere.
    if (g == kAntarctica && ctx->axes.yScale[0] > -0.1 && is_conical(ctx->maps.projection))
        return RecordChoice::Skip;
    return RecordChoice::Take;
}

void draw_area(GlobalRecord *ctx, MapPolygon &p, int code, std::vector<double> &px,
               std::vector<double> &py)
{
    project_map_polygon(ctx, p, px, py);
    if (ctx->kernel.areaOutline == 1) {
        const bool open = code == kAntarctica && p.n > kOpenOutlinePoints;
        const int last = open ? p.n - 2 : p.n;
        MapLineEnd end{};
        start_map_line(ctx, end, px[0], py[0]);
        for (int i = 1; i < last; ++i)
            continue_map_line(ctx, end, px[std::size_t(i)], py[std::size_t(i)]);
        if (!open) continue_map_line(ctx, end, px[0], py[0]);
    }
    if (ctx->device.patternType != 0) fill_map_area(ctx, px, py, p.n);
}

// One window copy of map1.dat: false when the file could not be opened.
bool shade_copy(GlobalRecord *ctx, int kind, double shift, double offset, double factor,
                MapPolygon &p, PolygonStore &store)
{
    std::vector<double> px, py;
    int code = 0;
    auto select = [&](int g) {
        code = g;
        return choose_records(ctx, kind, g);
    };
    auto polygon = [&](MapPolygon &q) {
        if (!visible_map_polygon(ctx, q, true)) return;
        if (kind <= kLastArea) draw_area(ctx, q, code, px, py);
        else store.append(q.x.data(), q.y.data(), q.n);
    };
    return walk_map_file(ctx, 1, shift, offset, factor, p, select, polygon);
}

void shade_areas(GlobalRecord *ctx, int kind)
{
    const HeldScreenOutput held(ctx);
    MapPolygon p(kAreaPointLimit);
    const bool stored = kind == kLand || kind == kSea;
    PolygonStore store(stored ? kStorePolygons : 0, stored ? kStorePoints : 0);
    {
        MapClipping clipping(ctx);
        ColourKeeper colour(ctx);
        const WindowCopies w = qqshfmap(ctx);
        bool opened = true;
        for (int i = 0; i < w.shifts && opened; ++i)
            for (int j = 0; j < w.variants && opened; ++j)
                opened = shade_copy(ctx, kind, w.shift[i], w.offset[j], w.factor[j], p, store);
        if (stored) fill_polygon_store(ctx, store, kind == kLand ? 0 : 1);
    }
    if (p.overflow || store.overflow) report_map_overflow(ctx);
}

} // namespace

void outline_continents(GlobalRecord *ctx) { shade_areas(ctx, kAllAreas); }

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void shdmap(const char *keyword)
{
    GlobalRecord *ctx = jqqlev(2, 3, "shdmap");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx,
                         "ALL +ANTA+AFRI+EURA+AUST+EURO+NORT+SOUT+LAKE+LAND+SEA +"
                         "GSHL+GSHI+GSHH+LSEA+ISEA+HSEA",
                         17, keyword);
    if (k == 0) return;
    int kind = k - 1;
    if (kind == kAsia) kind = kEurope; // EURA shades Europe and Asia together
    if (kind <= kSea) {
        shade_areas(ctx, kind);
        return;
    }
    MapClipping clipping(ctx);
    qqgshhs(ctx, kind);
}

} // extern "C"
