// The depth sort, the painter's method of hidden surfaces on pages without a
// z-buffer: while the store is open the dispatcher keeps each projected
// polygon with its mean depth; closing the store sorts them and paints the
// farthest first, so that nearer ones cover it. dbfini, dbffin and dbfmod.

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// The store grows by this many polygons at a time.
constexpr std::size_t kDepthSortStep = 10000;

} // namespace

struct StoredPolygon {
    std::size_t first; // index of its first x in points; x and y alternate
    int count;
    double depth; // mean projected depth, 0 at the near plane, 1 at the far plane
    int colour;
    DepthSortOutline outline;
};

// One vector of records and one of points: growing either moves whole
// records or leaves the store as it was (std::vector's strong guarantee).
struct DepthSortStore {
    std::vector<StoredPolygon> polygons;
    std::vector<float> points;
};

namespace {

bool open_store(GlobalRecord *ctx, int n)
{
    try {
        auto store = std::make_unique<DepthSortStore>();
        store->polygons.reserve(n > 0 ? static_cast<std::size_t>(n) : kDepthSortStep);
        release_depth_sort_store(ctx);
        ctx->graf3d.depthSortStore = store.release();
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// The order of painting: indices of the polygons, farthest first; polygons
// of equal depth keep the order in which they were stored.
std::vector<int> painting_order(const DepthSortStore &store)
{
    const int count = static_cast<int>(store.polygons.size());
    std::vector<double> keys(static_cast<std::size_t>(count));
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        keys[static_cast<std::size_t>(i)] = store.polygons[static_cast<std::size_t>(i)].depth;
        order[static_cast<std::size_t>(i)] = i;
    }
    qquick(keys.data(), order.data(), count);
    std::reverse(order.begin(), order.end());
    return order;
}

void paint_polygon(GlobalRecord *ctx, const DepthSortStore &store, const StoredPolygon &p)
{
    double x[kShadedPolygonCapacity], y[kShadedPolygonCapacity];
    const int n = std::min(p.count, kShadedPolygonCapacity);
    for (int i = 0; i < n; ++i) {
        x[i] = store.points[p.first + 2 * static_cast<std::size_t>(i)];
        y[i] = store.points[p.first + 2 * static_cast<std::size_t>(i) + 1];
    }
    fill_triangle_fan(ctx, x, y, n, p.colour);
    const int mesh = ctx->graf3d.meshMode;
    if (mesh != 1 && mesh != 2) return;
    if (p.outline.isEdge) outline_projected(ctx, x, y, n, p.outline.word, ctx->graf3d.faceColor);
    else outline_projected(ctx, x, y, n, 0, p.outline.word);
}

void paint_and_close(GlobalRecord *ctx)
{
    Graf3dFields &g = ctx->graf3d;
    DepthSortStore *store = g.depthSortStore;
    const int saved_colour = ctx->device.currentColour;
    const int saved_pattern = ctx->device.shadingPattern;
    const HeldScreenOutput held(ctx);
    qqstrk(ctx);
    // The polygons are filled solid whatever pattern is current now, as the
    // PostScript triangles are: a store closed by dbffin or kavfin after the
    // shaded routine has put its pattern back must not hatch its cells.
    if (saved_pattern != kSolidShadingPattern) qqshdpat(ctx, kSolidShadingPattern);
    if (g.meshMode <= 2) {
        try {
            for (const int k : painting_order(*store))
                paint_polygon(ctx, *store, store->polygons[static_cast<std::size_t>(k)]);
        } catch (const std::bad_alloc &) {
            warnin(ctx, 53);
        }
    }
    release_depth_sort_store(ctx);
    g.depthSortActive = 0;
    if (saved_pattern != kSolidShadingPattern) qqshdpat(ctx, saved_pattern);
    qqsclr(ctx, saved_colour);
}

} // namespace

void release_depth_sort_store(GlobalRecord *ctx)
{
    delete ctx->graf3d.depthSortStore;
    ctx->graf3d.depthSortStore = nullptr;
}

int qqzdbf(GlobalRecord *ctx, int mode, int n)
{
    Graf3dFields &g = ctx->graf3d;
    if (mode == 0) {
        if (g.depthSortOn == 1 && !open_store(ctx, n)) {
            warnin(ctx, 53);
            return 1;
        }
        g.depthSortActive = 1;
        return 0;
    }
    if (g.depthSortOn == 0 || g.depthSortStore == nullptr) {
        release_depth_sort_store(ctx); // dbfmod OFF while open: what was kept is dropped
        g.depthSortActive = 0;
        return 0;
    }
    paint_and_close(ctx);
    return 0;
}

bool qqsput(GlobalRecord *ctx, const double *x, const double *y, int n, double depth, int colour,
            DepthSortOutline outline)
{
    DepthSortStore *store = ctx->graf3d.depthSortStore;
    if (store == nullptr || n < 1) return false;
    std::vector<StoredPolygon> &polygons = store->polygons;
    const std::size_t first = store->points.size();
    try {
        if (polygons.size() == polygons.capacity()) polygons.reserve(polygons.size() + kDepthSortStep);
        for (int i = 0; i < n; ++i) {
            store->points.push_back(static_cast<float>(x[i]));
            store->points.push_back(static_cast<float>(y[i]));
        }
        polygons.push_back({first, n, depth, colour, outline});
    } catch (const std::bad_alloc &) {
        store->points.resize(first);
        return false;
    }
    return true;
}

void qquick(const double *keys, int *index, int n)
{
    if (n < 2) return;
    // A strict total order: every sort gives the same result, so the
    // standard introsort stands in for a hand-written quicksort.
    std::sort(index, index + n, [keys](int a, int b) {
        return keys[a] < keys[b] || (!(keys[b] < keys[a]) && a > b);
    });
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int dbfini(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "dbfini");
    if (ctx == nullptr) return 1;
    if (ctx->graf3d.depthSortActive == 1) {
        qqerror(ctx, 120, "Depth buffer is already in use");
        return 1;
    }
    return qqzdbf(ctx, 0, 0);
}

KAVRIX_API void dbffin(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "dbffin");
    if (ctx == nullptr) return;
    if (ctx->graf3d.depthSortActive != 1) {
        qqerror(ctx, 115, "No initialization of depth buffer");
        return;
    }
    (void)qqzdbf(ctx, 1, 0);
}

KAVRIX_API void dbfmod(const char *copt)
{
    GlobalRecord *ctx = chkini("dbfmod");
    const int mode = choose_keyword(ctx, "OFF +ON  ", 2, copt);
    if (mode != 0) ctx->graf3d.depthSortOn = mode - 1;
}

} // extern "C"
