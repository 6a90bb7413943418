// The shaded polygon dispatcher and the depth sort: quadrangles clipped,
// projected and stored, the sort of a million depth keys, and a lit shaded
// surface of a 300 x 300 grid painted on a null device that only counts
// vectors.
// Run: build/<dir>/bench/shaded_surface_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "lit_surface.h"
#include "null_plot.h"

namespace {

using namespace kavrix;
using namespace kavrix::bench;

void open_3d_system()
{
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
}

// Quadrangles across the box (some reaching out of it) into the store.
void BM_DispatchIntoDepthSort(benchmark::State &state)
{
    const int cells = static_cast<int>(state.range(0));
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        open_3d_system();
        (void)qqzdbf(ctx, 0, cells);
        for (int k = 0; k < cells; ++k) {
            const double u = -1.2 + 2.4 * (k % 1000) / 1000.0, v = -1.0 + 2.0 * (k / 1000) / 1000.0;
            double x[8] = {u, u + 0.002, u + 0.002, u}, y[8] = {v, v, v + 0.002, v + 0.002};
            double z[8] = {0.1, 0.2, 0.3, 0.2}, r[8] = {}, g[8] = {}, b[8] = {};
            qqds3d(ctx, x, y, z, r, g, b, 4, 5);
        }
        release_depth_sort_store(ctx);
        ctx->graf3d.depthSortActive = 0;
        endgrf();
        close_null_plot(ctx);
    }
    remove_bench_folder();
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_DispatchIntoDepthSort)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_SortDepthKeys(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<double> keys(static_cast<std::size_t>(n));
    std::uint64_t seed = 42;
    for (double &k : keys) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        k = static_cast<double>(seed >> 40) / 16777216.0;
    }
    std::vector<int> index(static_cast<std::size_t>(n));
    for (auto _ : state) {
        std::iota(index.begin(), index.end(), 0);
        qquick(keys.data(), index.data(), n);
        benchmark::DoNotOptimize(index.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SortDepthKeys)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A lit surface: both passes, the sort and the painting of every cell.
void BM_LitShadedSurface(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const LitSurface surface(n);
    const std::vector<double> &x = surface.x, &z = surface.z;
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        open_3d_system();
        light("ON");
        surshd(x.data(), n, x.data(), n, z.data());
        benchmark::DoNotOptimize(ctx->device.vectorCount);
        endgrf();
        close_null_plot(ctx);
    }
    remove_bench_folder();
    state.SetItemsProcessed(state.iterations() * (n - 1) * (n - 1));
}
BENCHMARK(BM_LitShadedSurface)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
