// Vector fields and stream lines: the closest pair behind the automatic
// vector scale on 100,000 scattered points (and the all-pairs search it
// replaces on 5,000), evenly seeded stream lines of a 200 x 200 vortex field
// drawn on a null device, and the line integral convolution of that field;
// in 3D the closest pair of scattered points and of a grid given as
// scattered points (the sweep's hardest case: many points level in its two
// coordinates), evenly seeded stream lines of a 3D screw field, seeded
// stream lines of the vortex on the triangles of a 100 x 100 grid, and the
// faces of a helix tube.
// Run: build/<dir>/bench/stream_field_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "contour/vector_scale.h"
#include "contour_surface.h"
#include "graf3d/fields/tube_curves.h"
#include "null_plot.h"

namespace {

using namespace kavrix;
using namespace kavrix::bench;

std::vector<FieldPoint> scattered(int n)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coord(0, 1000);
    std::vector<FieldPoint> p(static_cast<std::size_t>(n));
    for (FieldPoint &q : p) q = {coord(random), coord(random)};
    return p;
}

void BM_ClosestPairSweep(benchmark::State &state)
{
    const std::vector<FieldPoint> p = scattered(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(closest_pair_squared(p, 1e-35));
}

void BM_ClosestPairAllPairs(benchmark::State &state)
{
    const std::vector<FieldPoint> p = scattered(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double best = 1e300;
        for (std::size_t i = 0; i < p.size(); ++i)
            for (std::size_t j = i + 1; j < p.size(); ++j) {
                const double dx = p[i].x - p[j].x, dy = p[i].y - p[j].y;
                const double d2 = dx * dx + dy * dy;
                if (d2 > 1e-35 && d2 < best) best = d2;
            }
        benchmark::DoNotOptimize(best);
    }
}

// A vortex with a drift over 0..10 on an n x n grid.
struct Vortex {
    int n;
    std::vector<double> x, u, v;

    explicit Vortex(int size)
        : n(size), x(size), u(static_cast<std::size_t>(size) * size), v(u.size())
    {
        for (int i = 0; i < n; ++i) x[i] = 10.0 * i / (n - 1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                u[static_cast<std::size_t>(i) * n + j] = -(x[j] - 5) + 0.3;
                v[static_cast<std::size_t>(i) * n + j] = x[i] - 5;
            }
    }
};

void BM_StreamSeeded(benchmark::State &state)
{
    const Vortex f(200);
    GlobalRecord *ctx = open_null_plot();
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    for (auto _ : state)
        stream(f.u.data(), f.v.data(), f.n, f.n, f.x.data(), f.x.data(), nullptr, nullptr, 0);
    close_null_plot(ctx);
    remove_bench_folder();
}

void BM_LicFast(benchmark::State &state)
{
    const Vortex f(200);
    std::vector<int> texture(f.u.size()), counts(f.u.size());
    std::vector<double> out(f.u.size());
    std::mt19937 random(5);
    for (int &t : texture) t = static_cast<int>(random() % 256);
    GlobalRecord *ctx = open_null_plot();
    for (auto _ : state)
        licpts(f.u.data(), f.v.data(), f.n, f.n, texture.data(), counts.data(), out.data());
    close_null_plot(ctx);
    remove_bench_folder();
}

void BM_ClosestPairSweep3d(benchmark::State &state)
{
    std::vector<FieldPoint> p = scattered(static_cast<int>(state.range(0)));
    std::mt19937 random(4);
    std::uniform_real_distribution<double> coord(0, 1000);
    for (FieldPoint &q : p) q.z = coord(random);
    for (auto _ : state) benchmark::DoNotOptimize(closest_pair_squared(p, 1e-35));
}

void BM_ClosestPairGrid3d(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<FieldPoint> p;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) p.push_back({1.0 * i, 1.0 * j, 1.0 * k});
    for (auto _ : state) benchmark::DoNotOptimize(closest_pair_squared(p, 1e-35));
}

void BM_Stream3dSeeded(benchmark::State &state)
{
    const int n = 30;
    std::vector<double> x(n), u(static_cast<std::size_t>(n) * n * n), v(u.size()), w(u.size());
    for (int i = 0; i < n; ++i) x[i] = 10.0 * i / (n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                const std::size_t at = (static_cast<std::size_t>(i) * n + j) * n + k;
                u[at] = -(x[k] - 5), v[at] = 0.3, w[at] = x[i] - 5;
            }
    GlobalRecord *ctx = open_null_plot();
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    for (auto _ : state)
        stream3d(u.data(), v.data(), w.data(), n, n, n, x.data(), x.data(), x.data(), nullptr,
                 nullptr, nullptr, 0);
    close_null_plot(ctx);
    remove_bench_folder();
}

void BM_StreamTrianglesSeeded(benchmark::State &state)
{
    // The vortex on the two triangles of each cell of its grid.
    const Vortex f(100);
    const SurfaceTriangles t(f.n, f.x.data());
    GlobalRecord *ctx = open_null_plot();
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    for (auto _ : state)
        stmtri(f.u.data(), f.v.data(), t.x.data(), t.y.data(), f.n * f.n, t.i1.data(),
               t.i2.data(), t.i3.data(), t.count(), nullptr, nullptr, 0);
    close_null_plot(ctx);
    remove_bench_folder();
}

void BM_HelixTubeFaces(benchmark::State &state)
{
    TubePath path;
    for (int i = 0; i < state.range(0); ++i) {
        path.x.push_back(0.5 * std::cos(i * 0.1));
        path.y.push_back(0.5 * std::sin(i * 0.1));
        path.z.push_back(-1 + 2.0 * i / static_cast<double>(state.range(0)));
        path.radius.push_back(0.04);
        path.gapBefore.push_back(0);
        path.source.push_back(i);
    }
    for (auto _ : state) {
        std::size_t faces = 0;
        tube_path_faces(path, 8, 1e-35, Placement{}, [&](SolidFace &, int) { ++faces; });
        benchmark::DoNotOptimize(faces);
    }
}

} // namespace

BENCHMARK(BM_ClosestPairSweep)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosestPairAllPairs)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamSeeded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LicFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosestPairSweep3d)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosestPairGrid3d)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stream3dSeeded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamTrianglesSeeded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelixTubeFaces)->Arg(100000)->Unit(benchmark::kMillisecond);
