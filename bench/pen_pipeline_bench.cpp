// Points per second through the pen: strtqq/connqq, the polyline buffer,
// clipping against a rectangle that cuts the lines, and a null device that
// only counts vectors; and a dense curve (a million points, many to a pixel)
// drawn by curve into the memory raster and into a PDF page, with the fast
// paths of the pen, the stroke and the device dispatch on (fast_paths:1) and
// off (0). Run: build/<dir>/bench/pen_pipeline_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "null_plot.h"

namespace {

using namespace kavrix;
using namespace kavrix::bench;

constexpr int kPoints = 10'000'000;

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

GlobalRecord *open_clipped_plot(int width, bool dashed)
{
    GlobalRecord *ctx = open_null_plot();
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
        GlobalRecord *ctx = open_clipped_plot(width, dashed);
        strtqq(ctx, xs[0], ys[0]);
        for (int i = 1; i < kPoints; ++i) connqq(ctx, xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]);
        qqstrk(ctx);
        benchmark::DoNotOptimize(ctx->device.vectorCount);
        close_null_plot(ctx);
    }
    remove_bench_folder();
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.SetLabel("points");
}

void BM_SolidLines(benchmark::State &state) { run(state, 1, false); }
void BM_DashedLines(benchmark::State &state) { run(state, 1, true); }
void BM_ThickLines(benchmark::State &state) { run(state, 5, false); }

constexpr int kCurvePoints = 1'000'000;

// The damped sine of bench/peers: x = 0..100, exp(-x/25) sin x.
void damped_sine(std::vector<double> &x, std::vector<double> &y)
{
    x.resize(kCurvePoints);
    y.resize(kCurvePoints);
    for (int i = 0; i < kCurvePoints; ++i) {
        const auto k = static_cast<std::size_t>(i);
        x[k] = 100.0 * i / (kCurvePoints - 1);
        y[k] = std::exp(-x[k] / 25.0) * std::sin(x[k]);
    }
}

// One axis system on a page of the format; each iteration draws the curve
// again over it, the file is written once at the end.
void dense_curve(benchmark::State &state, const char *format)
{
    static std::vector<double> x, y;
    if (x.empty()) damped_sine(x, y);
    const std::string file = (std::filesystem::path(bench_file()).parent_path() /
                              (std::string("curve.") + format)).string();
    metafl(format);
    imgfmt("RGB");
    setfil(file.c_str());
    filmod("DELETE");
    kavini();
    errmod("ALL", "OFF");
    GlobalRecord *ctx = jqqlev(1, 3, "bench");
    ctx->device.fastPathsOff = state.range(0) == 1 ? 0 : 1;
    linmod("ON", "SMOOTH");
    graf(0.0, 100.0, 0.0, 10.0, -1.0, 1.0, -1.0, 0.5);
    for (auto _ : state) curve(x.data(), y.data(), kCurvePoints);
    endgrf();
    kavfin();
    remove_bench_folder();
    state.SetItemsProcessed(state.iterations() * kCurvePoints);
    state.SetLabel("points");
}

void BM_DenseCurveToRaster(benchmark::State &state) { dense_curve(state, "PNG"); }
void BM_DenseCurveToPdf(benchmark::State &state) { dense_curve(state, "PDF"); }

BENCHMARK(BM_DenseCurveToRaster)->ArgName("fast_paths")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseCurveToPdf)->ArgName("fast_paths")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DashedLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ThickLines)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
