// Delaunay triangulation of 10^5 and 10^6 random points (triang), and the
// filled contours of a 1000 x 1000 grid at 20 levels (conshd, cell by cell
// and as polygons) and of its triangles (confll), drawn on a null device
// that only counts vectors.
// Run: build/<dir>/bench/filled_contour_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "null_plot.h"

namespace {

using namespace kavrix;
using namespace kavrix::bench;

void BM_Triang(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 random(25);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> x(static_cast<std::size_t>(n)), y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = unit(random);
        y[i] = unit(random);
    }
    const int nmax = 2 * n + 1;
    std::vector<int> i1(static_cast<std::size_t>(nmax)), i2(i1.size()), i3(i1.size());
    int ntri = 0;
    for (auto _ : state) {
        ntri = triang(x.data(), y.data(), n, i1.data(), i2.data(), i3.data(), nmax);
        benchmark::DoNotOptimize(ntri);
    }
    state.counters["triangles"] = ntri;
}
BENCHMARK(BM_Triang)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

constexpr int kFilledLevels = 20;

// The surface of bench/peers/contours: a few hills and valleys over [0, 2 pi]^2.
struct FilledSurface {
    int n;
    std::vector<double> x, z;
    double levels[kFilledLevels];

    explicit FilledSurface(int size) : n(size), x(size), z(static_cast<std::size_t>(size) * size)
    {
        for (int i = 0; i < n; ++i) x[i] = 2 * M_PI * i / (n - 1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                z[static_cast<std::size_t>(i) * n + j] =
                    std::sin(3 * x[i]) * std::cos(2 * x[j]) + 0.5 * std::sin(x[i] + x[j]);
        for (int k = 0; k < kFilledLevels; ++k) levels[k] = -1.5 + 3.0 * (k + 0.5) / kFilledLevels;
    }
};

const FilledSurface &filled_surface()
{
    static const FilledSurface s(1000);
    return s;
}

void fill_grid(benchmark::State &state, const char *method)
{
    const FilledSurface &s = filled_surface();
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        graf(0, 6.3, 0, 1, 0, 6.3, 0, 1);
        shdmod(method, "CONTOUR");
        conshd(s.x.data(), s.n, s.x.data(), s.n, s.z.data(), s.levels, kFilledLevels);
        benchmark::DoNotOptimize(ctx->device.vectorCount);
        endgrf();
        close_null_plot(ctx);
    }
    remove_bench_folder();
}

void BM_ConshdCells(benchmark::State &state)
{
    fill_grid(state, "CELL");
}
void BM_ConshdPolygons(benchmark::State &state)
{
    fill_grid(state, "POLY");
}
BENCHMARK(BM_ConshdCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConshdPolygons)->Unit(benchmark::kMillisecond);

void BM_ConfllGrid(benchmark::State &state)
{
    const FilledSurface &s = filled_surface();
    std::vector<double> x, y;
    std::vector<int> i1, i2, i3;
    for (int i = 0; i < s.n; ++i)
        for (int j = 0; j < s.n; ++j) {
            x.push_back(s.x[i]);
            y.push_back(s.x[j]);
        }
    const auto node = [&](int i, int j) { return i * s.n + j + 1; };
    for (int i = 0; i + 1 < s.n; ++i)
        for (int j = 0; j + 1 < s.n; ++j) {
            i1.insert(i1.end(), {node(i, j), node(i + 1, j + 1)});
            i2.insert(i2.end(), {node(i + 1, j), node(i, j + 1)});
            i3.insert(i3.end(), {node(i + 1, j + 1), node(i, j)});
        }
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        graf(0, 6.3, 0, 1, 0, 6.3, 0, 1);
        confll(x.data(), y.data(), s.z.data(), s.n * s.n, i1.data(), i2.data(), i3.data(),
               static_cast<int>(i1.size()), s.levels, kFilledLevels);
        benchmark::DoNotOptimize(ctx->device.vectorCount);
        endgrf();
        close_null_plot(ctx);
    }
    remove_bench_folder();
}
BENCHMARK(BM_ConfllGrid)->Unit(benchmark::kMillisecond);

} // namespace
