// Areas per second: a star of 200 points hatched with the solid pattern
// (lines one plot unit apart through the pen) and with a cross-hatched
// pattern, and lines drawn among 100 shielded circles, on a null device
// that only counts vectors. Run: build/<dir>/bench/area_fill_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace {

using namespace kavrix;

constexpr int kNullDevice = 999; // a code without a writer: xjdraw only counts
constexpr int kStarPoints = 200;

// The plot file stays empty; each run makes a folder of its own and
// removes it again.
std::string bench_file()
{
    static std::string name;
    if (name.empty() || !std::filesystem::exists(std::filesystem::path(name).parent_path())) {
        std::string folder = (std::filesystem::temp_directory_path() / "kavrix-bench-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) std::abort();
        name = folder + "/bench.met";
    }
    return name;
}

void remove_bench_folder() { std::filesystem::remove_all(std::filesystem::path(bench_file()).parent_path()); }

GlobalRecord *open_null_plot()
{
    unit(nullptr);
    metafl("GKSL");
    setfil(bench_file().c_str());
    filmod("DELETE");
    kavini();
    GlobalRecord *ctx = jqqlev(1, 3, "bench");
    ctx->kernel.messageUnit = 0;
    ctx->device.deviceCode = kNullDevice;
    return ctx;
}

void close_null_plot(GlobalRecord *ctx)
{
    ctx->device.deviceCode = 201;
    kavfin();
}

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
