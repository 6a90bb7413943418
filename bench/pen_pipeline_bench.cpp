// Points per second through the pen: strtqq/connqq, the polyline buffer,
// clipping against a rectangle that cuts the lines, and a null device that
// only counts vectors. Run: build/<dir>/bench/pen_pipeline_bench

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

constexpr int kPoints = 10'000'000;
constexpr int kNullDevice = 999; // a code without a writer: xjdraw only counts

// A wavy line that leaves the clipping rectangle now and then.
std::vector<double> make_curve(int n, bool vertical)
{
    std::vector<double> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = i * 0.001;
        values[static_cast<std::size_t>(i)] =
            vertical ? 1050 + 1200 * std::sin(t * 7.0) : 1485 + 1700 * std::sin(t * 3.0);
    }
    return values;
}

// The plot file itself stays empty; it lives in a folder of its own.
std::string bench_file()
{
    static std::string name;
    if (name.empty()) {
        std::string folder = (std::filesystem::temp_directory_path() / "kavrix-bench-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) std::abort();
        name = folder + "/bench.met";
    }
    return name;
}

GlobalRecord *open_null_plot(int width, bool dashed)
{
    unit(nullptr);
    metafl("GKSL");
    setfil(bench_file().c_str());
    filmod("DELETE");
    kavini();
    GlobalRecord *ctx = jqqlev(1, 3, "bench");
    ctx->kernel.messageUnit = 0;
    ctx->device.deviceCode = kNullDevice;
    ctx->kernel.clipXmin = 300;
    ctx->kernel.clipYmin = 200;
    ctx->kernel.clipXmax = 2600;
    ctx->kernel.clipYmax = 1900;
    ctx->kernel.lineWidth = width;
    if (dashed) lintyp(3);
    return ctx;
}

void run(benchmark::State &state, int width, bool dashed)
{
    static const std::vector<double> xs = make_curve(kPoints, false);
    static const std::vector<double> ys = make_curve(kPoints, true);
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot(width, dashed);
        strtqq(ctx, xs[0], ys[0]);
        for (int i = 1; i < kPoints; ++i) connqq(ctx, xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]);
        qqstrk(ctx);
        benchmark::DoNotOptimize(ctx->device.vectorCount);
        ctx->device.deviceCode = 201;
        kavfin();
    }
    std::filesystem::remove_all(std::filesystem::path(bench_file()).parent_path());
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.SetLabel("points");
}

void BM_SolidLines(benchmark::State &state) { run(state, 1, false); }
void BM_DashedLines(benchmark::State &state) { run(state, 1, true); }
void BM_ThickLines(benchmark::State &state) { run(state, 5, false); }

BENCHMARK(BM_SolidLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DashedLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ThickLines)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
