// getmat grids scattered points: each point visits the nodes of its window,
// so the time grows with the points and the window size.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "null_plot.h"

namespace {

void grid_scattered_points(benchmark::State &state)
{
    const int points = static_cast<int>(state.range(0));
    constexpr int kNodes = 200;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> position(0.0, 100.0);
    std::vector<double> x(points), y(points), z(points);
    for (int i = 0; i < points; ++i) {
        x[i] = position(random);
        y[i] = position(random);
        z[i] = x[i] * y[i];
    }
    std::vector<double> zmat(kNodes * kNodes), weights(zmat.size());
    std::vector<int> counts(zmat.size());

    kavrix::GlobalRecord *ctx = kavrix::bench::open_null_plot();
    nograf();
    graf(0, 100, 0, 10, 0, 100, 0, 10);
    for (auto _ : state) {
        getmat(x.data(), y.data(), z.data(), points, zmat.data(), kNodes, kNodes, 0.0,
               counts.data(), weights.data());
        benchmark::DoNotOptimize(zmat.data());
    }
    state.SetItemsProcessed(state.iterations() * points);
    endgrf();
    kavrix::bench::close_null_plot(ctx);
    kavrix::bench::remove_bench_folder();
}
BENCHMARK(grid_scattered_points)->Arg(1000)->Arg(100000);

} // namespace
