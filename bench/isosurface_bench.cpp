// Isosurfaces and parametric surfaces: the triangle corners of a sphere field
// on a 128^3 grid (isopts), the same field drawn with lighting through the
// depth sort (suriso), a lit 500 x 500 parametric surface (surfcp), and, side
// by side in the same run, scikit-image's marching_cubes on the same field
// (its own timing of the call and its triangle count, through
// /usr/bin/python3; skipped without python3-skimage).
// Run: build/<dir>/bench/isosurface_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "null_plot.h"

namespace {

using namespace kavrix;
using namespace kavrix::bench;

constexpr int kGrid = 128;
constexpr double kLevel = 16.0; // a sphere of radius 4 about the centre of 0..10

struct BenchField {
    std::vector<double> axis, w;
    BenchField()
    {
        for (int i = 0; i < kGrid; ++i) axis.push_back(10.0 * i / (kGrid - 1));
        w.reserve(static_cast<std::size_t>(kGrid) * kGrid * kGrid);
        for (double x : axis)
            for (double y : axis)
                for (double z : axis) w.push_back((x - 5) * (x - 5) + (y - 5) * (y - 5) + (z - 5) * (z - 5));
    }
};

const BenchField &bench_field()
{
    static const BenchField field;
    return field;
}

void BM_IsoptsSphere128(benchmark::State &state)
{
    const BenchField &f = bench_field();
    GlobalRecord *ctx = open_null_plot();
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    int triangles = 0;
    isopts(f.axis.data(), kGrid, f.axis.data(), kGrid, f.axis.data(), kGrid, f.w.data(), kLevel,
           nullptr, nullptr, nullptr, 0, &triangles);
    std::vector<double> x(3 * static_cast<std::size_t>(triangles)), y(x.size()), z(x.size());
    for (auto _ : state) {
        int corners = 0;
        isopts(f.axis.data(), kGrid, f.axis.data(), kGrid, f.axis.data(), kGrid, f.w.data(),
               kLevel, x.data(), y.data(), z.data(), static_cast<int>(x.size()), &corners);
        benchmark::DoNotOptimize(corners);
    }
    state.counters["triangles"] = triangles;
    endgrf();
    close_null_plot(ctx);
    remove_bench_folder();
}
BENCHMARK(BM_IsoptsSphere128)->Unit(benchmark::kMillisecond);

void BM_SurisoLitSphere128(benchmark::State &state)
{
    const BenchField &f = bench_field();
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        light("ON");
        suriso(f.axis.data(), kGrid, f.axis.data(), kGrid, f.axis.data(), kGrid, f.w.data(), kLevel);
        endgrf();
        close_null_plot(ctx);
    }
    remove_bench_folder();
}
BENCHMARK(BM_SurisoLitSphere128)->Unit(benchmark::kMillisecond);

double bench_torus(double a, double b, int k)
{
    const double r = 3 + 1.5 * std::cos(b);
    if (k == 1) return 5 + r * std::cos(a);
    if (k == 2) return 5 + r * std::sin(a);
    return 5 + 1.5 * std::sin(b);
}

void BM_SurfcpLitTorus500(benchmark::State &state)
{
    constexpr double kTurn = 6.283185307179586;
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        light("ON");
        surfcp(bench_torus, 0, kTurn, kTurn / 500, 0, kTurn, kTurn / 500);
        endgrf();
        close_null_plot(ctx);
    }
    remove_bench_folder();
}
BENCHMARK(BM_SurfcpLitTorus500)->Unit(benchmark::kMillisecond);

// scikit-image on the same field, timed by Python around the call alone.
void BM_ScikitImageMarchingCubes128(benchmark::State &state)
{
    const char *script =
        "/usr/bin/python3 -c \""
        "import time, numpy as n\n"
        "from skimage.measure import marching_cubes\n"
        "a = n.linspace(0, 10, 128)\n"
        "x, y, z = n.meshgrid(a, a, a, indexing='ij')\n"
        "w = (x - 5)**2 + (y - 5)**2 + (z - 5)**2\n"
        "t = time.perf_counter(); v, f, _, _ = marching_cubes(w, 16.0); t = time.perf_counter() - t\n"
        "print(t, len(f))\" 2>/dev/null";
    for (auto _ : state) {
        FILE *pipe = popen(script, "r");
        double seconds = -1;
        long triangles = 0;
        if (pipe == nullptr || std::fscanf(pipe, "%lf %ld", &seconds, &triangles) != 2) {
            if (pipe != nullptr) pclose(pipe);
            state.SkipWithError("python3-skimage is not installed");
            return;
        }
        pclose(pipe);
        state.SetIterationTime(seconds);
        state.counters["triangles"] = static_cast<double>(triangles);
    }
}
BENCHMARK(BM_ScikitImageMarchingCubes128)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
