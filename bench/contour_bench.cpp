// Contour lines of a 1000 x 1000 grid at 20 levels: traced into the
// caller's arrays (conpts), drawn on a null device that only counts vectors
// (contur, with and without labels), and the same surface as two triangles
// per cell through tripts, whose joining uses the edge index; the linear
// search it replaces is timed on a smaller grid.
// Run: build/<dir>/bench/contour_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "contour/triangle_contours.h"
#include "null_plot.h"

namespace {

using namespace kavrix;
using namespace kavrix::bench;

constexpr int kLevels = 20;

// The surface of bench/contour_peer: a few hills and valleys over [0, 2 pi]^2.
struct Surface {
    int n;
    std::vector<double> x, z;
    double levels[kLevels];

    explicit Surface(int size) : n(size), x(size), z(static_cast<std::size_t>(size) * size)
    {
        for (int i = 0; i < n; ++i) x[i] = 2 * M_PI * i / (n - 1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                z[static_cast<std::size_t>(i) * n + j] =
                    std::sin(3 * x[i]) * std::cos(2 * x[j]) + 0.5 * std::sin(x[i] + x[j]);
        for (int k = 0; k < kLevels; ++k) levels[k] = -1.5 + 3.0 * (k + 0.5) / kLevels;
    }
};

const Surface &grid_surface()
{
    static const Surface s(1000);
    return s;
}

void BM_ConptsGrid(benchmark::State &state)
{
    const Surface &s = grid_surface();
    const int maxpts = 4'000'000, maxray = 100'000;
    std::vector<double> xray(maxpts), yray(maxpts);
    std::vector<int> nray(maxray);
    long long points = 0;
    for (auto _ : state) {
        points = 0;
        for (double level : s.levels) {
            int lines = 0;
            conpts(s.x.data(), s.n, s.x.data(), s.n, s.z.data(), level, xray.data(), yray.data(),
                   maxpts, nray.data(), maxray, &lines);
            for (int k = 0; k < lines; ++k) points += nray[k];
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_ConptsGrid)->Unit(benchmark::kMillisecond);

void draw_levels(benchmark::State &state, bool labelled)
{
    const Surface &s = grid_surface();
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        graf(0, 6.3, 0, 1, 0, 6.3, 0, 1);
        if (labelled) labels("FLOAT", "CONTUR");
        for (double level : s.levels) contur(s.x.data(), s.n, s.x.data(), s.n, s.z.data(), level);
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

// Two triangles per cell, point numbers 1-based.
struct Triangles {
    std::vector<double> x, y;
    std::vector<int> i1, i2, i3;

    explicit Triangles(const Surface &s)
    {
        for (int i = 0; i < s.n; ++i) {
            for (int j = 0; j < s.n; ++j) {
                x.push_back(s.x[i]);
                y.push_back(s.x[j]);
            }
        }
        const auto node = [&](int i, int j) { return i * s.n + j + 1; };
        for (int i = 0; i + 1 < s.n; ++i) {
            for (int j = 0; j + 1 < s.n; ++j) {
                i1.insert(i1.end(), {node(i, j), node(i + 1, j + 1)});
                i2.insert(i2.end(), {node(i + 1, j), node(i, j + 1)});
                i3.insert(i3.end(), {node(i + 1, j + 1), node(i, j)});
            }
        }
    }
};

void BM_TriptsGrid(benchmark::State &state)
{
    const Surface &s = grid_surface();
    static const Triangles t(s);
    const int maxpts = 4'000'000, maxray = 100'000;
    std::vector<double> xray(maxpts), yray(maxpts);
    std::vector<int> nray(maxray);
    for (auto _ : state) {
        for (double level : s.levels) {
            int lines = 0;
            tripts(t.x.data(), t.y.data(), s.z.data(), s.n * s.n, t.i1.data(), t.i2.data(),
                   t.i3.data(), static_cast<int>(t.i1.size()), level, xray.data(), yray.data(),
                   maxpts, nray.data(), maxray, &lines);
            benchmark::DoNotOptimize(lines);
        }
    }
}
BENCHMARK(BM_TriptsGrid)->Unit(benchmark::kMillisecond);

// One level of a 200 x 200 surface joined both ways.
void join(benchmark::State &state, JoinMethod method)
{
    static const Surface s(200);
    static const Triangles t(s);
    const TriangleMesh mesh{t.x.data(),  t.y.data(),  s.z.data(),  s.n * s.n,
                            t.i1.data(), t.i2.data(), t.i3.data(), static_cast<int>(t.i1.size())};
    GlobalRecord *ctx = jqqlev(0, 3, "bench");
    for (auto _ : state) {
        std::vector<LevelSegment> segments;
        SegmentJoiner joiner(segments, method);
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
