// Areas per second: a star of 200 points hatched with the solid pattern
// (lines one plot unit apart through the pen) and with a cross-hatched
// pattern, and lines drawn among 100 shielded circles, on a null device
// that only counts vectors. Run: build/<dir>/bench/area_fill_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "null_plot.h"

namespace {

using namespace kavrix;
using namespace kavrix::bench;

constexpr int kStarPoints = 200;

void fill_star(benchmark::State &state, int pattern)
{
    std::vector<double> x(kStarPoints), y(kStarPoints);
    long long vectors = 0;
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        qqshdpat(ctx, pattern);
        for (int i = 0; i < kStarPoints; ++i) {
            const double r = i % 2 == 0 ? 900 : 400, a = i * 2 * 3.14159265 / kStarPoints;
            x[static_cast<std::size_t>(i)] = 1485 + r * std::cos(a);
            y[static_cast<std::size_t>(i)] = 1050 + r * std::sin(a);
        }
        dareaf(ctx, x.data(), y.data(), kStarPoints);
        qqstrk(ctx);
        vectors += ctx->device.vectorCount;
        close_null_plot(ctx);
    }
    remove_bench_folder();
    state.SetItemsProcessed(vectors);
    state.SetLabel("vectors");
}

void BM_SolidHatch(benchmark::State &state) { fill_star(state, 16); }
void BM_CrossHatch(benchmark::State &state) { fill_star(state, 5); }

void BM_ShieldedLines(benchmark::State &state)
{
    long long segments = 0;
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        frame(0);
        for (int i = 0; i < 100; ++i) shlcir(200 + 250 * (i % 10), 150 + 180 * (i / 10), 60);
        for (int k = 0; k < 2000; ++k) {
            strtqq(ctx, 0, k);
            connqq(ctx, 2969, 2099 - k);
        }
        qqstrk(ctx);
        segments += 2000;
        close_null_plot(ctx);
    }
    remove_bench_folder();
    state.SetItemsProcessed(segments);
    state.SetLabel("segments");
}

BENCHMARK(BM_SolidHatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossHatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShieldedLines)->Unit(benchmark::kMillisecond);

} // namespace
