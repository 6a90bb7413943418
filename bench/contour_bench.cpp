// Contour lines of a 1000 x 1000 grid at 20 levels: traced into the
// caller's arrays (conpts), drawn on a null device that only counts vectors
// (contur, with and without labels), and the same surface as two triangles
// per cell through tripts, whose joining uses the edge index; the linear
// search it replaces is timed on a smaller grid.
// Run: build/<dir>/bench/contour_bench

#include <benchmark/benchmark.h>

#include <vector>

#include "contour/triangle_contours.h"
#include "contour_surface.h"
#include "null_plot.h"

namespace {

using namespace kavrix;
using namespace kavrix::bench;

// The function-local static builds the 1000 x 1000 surface once, on first use, and every grid
// benchmark here shares it, so building a million z values never falls inside a timed loop.
const ContourSurface &grid_surface()
{
    static const ContourSurface s(1000);
    return s;
}

void BM_ConptsGrid(benchmark::State &state)
{
    const ContourSurface &s = grid_surface();
    // These are the capacities conpts is given for points and for lines of one level; the same
    // arrays are reused level after level.
    const int maxpts = 4'000'000, maxray = 100'000;
    std::vector<double> xray(maxpts), yray(maxpts);
    std::vector<int> nray(maxray);
    long long points = 0;
    for (auto _ : state) {
        // Resetting here makes the counter report the points of one pass over all 20 levels rather
        // than a sum over iterations.
        points = 0;
        for (double level : s.levels) {
            int lines = 0;
            // The grid lines are passed as both x and y because the surface lies on a square grid.
            conpts(s.x.data(), s.n, s.x.data(), s.n, s.z.data(), level, xray.data(), yray.data(),
                   maxpts, nray.data(), maxray, &lines);
            // nray holds the point count of each traced line, so the first lines entries sum to
            // the points of this level.
            for (int k = 0; k < lines; ++k) points += nray[k];
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_ConptsGrid)->Unit(benchmark::kMillisecond);

void draw_levels(benchmark::State &state, bool labelled)
{
    const ContourSurface &s = grid_surface();
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        // The axis system runs 0..6.3 in both directions, just covering the surface's 0..2 pi
        // grid.
        graf(0, 6.3, 0, 1, 0, 6.3, 0, 1);
        if (labelled) labels("FLOAT", "CONTUR");
        for (double level : s.levels) contur(s.x.data(), s.n, s.x.data(), s.n, s.z.data(), level);
        // Reading vectorCount before endgrf keeps the drawing's work observable to the optimiser.
        benchmark::DoNotOptimize(ctx->device.vectorCount);
        endgrf();
        close_null_plot(ctx);
    }
    remove_bench_folder();
}

void BM_ConturGrid(benchmark::State &state)
{
    draw_levels(state, false);
}
void BM_ConturGridLabelled(benchmark::State &state)
{
    draw_levels(state, true);
}
BENCHMARK(BM_ConturGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConturGridLabelled)->Unit(benchmark::kMillisecond);

void BM_TriptsGrid(benchmark::State &state)
{
    const ContourSurface &s = grid_surface();
    // The triangles are built once from the shared surface: two per cell, so count() is 2 * 999 *
    // 999.
    static const SurfaceTriangles t(s);
    const int maxpts = 4'000'000, maxray = 100'000;
    std::vector<double> xray(maxpts), yray(maxpts);
    std::vector<int> nray(maxray);
    for (auto _ : state) {
        for (double level : s.levels) {
            int lines = 0;
            // z can be passed unchanged because triangle point numbers are i * n + j + 1, the
            // 1-based row-major index of z.
            tripts(t.x.data(), t.y.data(), s.z.data(), s.n * s.n, t.i1.data(), t.i2.data(),
                   t.i3.data(), t.count(), level, xray.data(), yray.data(), maxpts, nray.data(),
                   maxray, &lines);
            benchmark::DoNotOptimize(lines);
        }
    }
}
BENCHMARK(BM_TriptsGrid)->Unit(benchmark::kMillisecond);

// One level of a 200 x 200 surface joined both ways.
void join(benchmark::State &state, JoinMethod method)
{
    // A smaller grid keeps the linear-search variant's run time bearable.
    static const ContourSurface s(200);
    static const SurfaceTriangles t(s);
    const TriangleMesh mesh{t.x.data(),  t.y.data(),  s.z.data(),  s.n * s.n,
                            t.i1.data(), t.i2.data(), t.i3.data(), t.count()};
    GlobalRecord *ctx = jqqlev(0, 3, "bench");
    for (auto _ : state) {
        // The segment list is rebuilt every iteration, so collecting level 0.25 and joining it are
        // both timed.
        std::vector<LevelSegment> segments;
        SegmentJoiner joiner(segments, method);
        // If collecting or preparing fails, the function returns before its run finishes.
        if (!collect_level_segments(ctx, mesh, 0.25, segments) || !joiner.prepare(ctx)) return;
        std::size_t points = 0;
        while (joiner.next_line()) points += joiner.line().size();
        benchmark::DoNotOptimize(points);
    }
}

void BM_JoinEdgeIndex(benchmark::State &state)
{
    join(state, JoinMethod::EdgeIndex);
}
void BM_JoinLinearSearch(benchmark::State &state)
{
    join(state, JoinMethod::LinearSearch);
}
BENCHMARK(BM_JoinEdgeIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinLinearSearch)->Unit(benchmark::kMillisecond);

} // namespace
