// Delaunay triangulation of 10^5 and 10^6 random points and of a lattice of
// 10^6 points, where every circle test is a tie (triang), and the
// filled contours of a 1000 x 1000 grid at 20 levels (conshd, cell by cell
// and as polygons) and of its triangles (confll), and of a 300 x 300 grid
// as a surface in a 3D axis system, both sides through the depth sort
// (conshd3d), drawn on a null device that only counts vectors.
// Run: build/<dir>/bench/filled_contour_bench

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "contour_surface.h"
#include "null_plot.h"

namespace {

using namespace kavrix;
using namespace kavrix::bench;

void triangulate_points(benchmark::State &state, const std::vector<double> &x,
                        const std::vector<double> &y)
{
    const int n = static_cast<int>(x.size()), nmax = 2 * n + 1;
    std::vector<int> i1(static_cast<std::size_t>(nmax)), i2(i1.size()), i3(i1.size());
    int ntri = 0;
    for (auto _ : state) {
        ntri = triang(x.data(), y.data(), n, i1.data(), i2.data(), i3.data(), nmax);
        benchmark::DoNotOptimize(ntri);
    }
    state.counters["triangles"] = ntri;
}

void BM_Triang(benchmark::State &state)
{
    std::mt19937 random(25);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> x(static_cast<std::size_t>(state.range(0))), y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = unit(random);
        y[i] = unit(random);
    }
    triangulate_points(state, x, y);
}
BENCHMARK(BM_Triang)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_TriangLattice(benchmark::State &state)
{
    std::vector<double> x, y;
    for (int i = 0; i < 1000; ++i)
        for (int j = 0; j < 1000; ++j) {
            x.push_back(i);
            y.push_back(j);
        }
    triangulate_points(state, x, y);
}
BENCHMARK(BM_TriangLattice)->Unit(benchmark::kMillisecond);

const ContourSurface &filled_surface()
{
    static const ContourSurface s(1000);
    return s;
}

void fill_grid(benchmark::State &state, const char *method)
{
    const ContourSurface &s = filled_surface();
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        graf(0, 6.3, 0, 1, 0, 6.3, 0, 1);
        shdmod(method, "CONTOUR");
        conshd(s.x.data(), s.n, s.x.data(), s.n, s.z.data(), s.levels, kSurfaceLevels);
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
    const ContourSurface &s = filled_surface();
    const SurfaceTriangles t(s);
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        graf(0, 6.3, 0, 1, 0, 6.3, 0, 1);
        confll(t.x.data(), t.y.data(), s.z.data(), s.n * s.n, t.i1.data(), t.i2.data(), t.i3.data(),
               t.count(), s.levels, kSurfaceLevels);
        benchmark::DoNotOptimize(ctx->device.vectorCount);
        endgrf();
        close_null_plot(ctx);
    }
    remove_bench_folder();
}
BENCHMARK(BM_ConfllGrid)->Unit(benchmark::kMillisecond);

void BM_Conshd3d(benchmark::State &state)
{
    static const ContourSurface s(300);
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        graf3d(0, 6.3, 0, 1, 0, 6.3, 0, 1, -2, 2, -2, 1);
        conshd3d(s.x.data(), s.n, s.x.data(), s.n, s.z.data(), s.levels, kSurfaceLevels);
        benchmark::DoNotOptimize(ctx->device.vectorCount);
        endgrf();
        close_null_plot(ctx);
    }
    remove_bench_folder();
}
BENCHMARK(BM_Conshd3d)->Unit(benchmark::kMillisecond);

} // namespace
