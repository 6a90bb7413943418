// The z-buffer: Gouraud triangles into a memory raster and into a screen
// window's bitmap, and a lit surface of
// a 500 x 500 grid shaded smoothly through the z-buffer into an A4 PNG (the
// plot of bench/peers/surface), file written.
// Run: build/<dir>/bench/z_buffer_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "lit_surface.h"
#include "null_plot.h"

namespace {

using namespace kavrix;
using namespace kavrix::bench;

// Triangles of about 30 pixels a side spread over an RGB raster, or over
// the bitmap of a screen window (headless, so that no window shows).
void gouraud_triangles(benchmark::State &state, const char *device)
{
    const int n = static_cast<int>(state.range(0));
    setenv("KAVRIX_HEADLESS", "1", 0);
    imgfmt("RGB");
    metafl(device);
    kavini();
    winmod("NONE");
    GlobalRecord *ctx = jqqlev(1, 3, "bench");
    ctx->kernel.messageUnit = 0;
    (void)zbfini();
    std::uint64_t seed = 7;
    auto next = [&seed](double range) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return range * static_cast<double>(seed >> 40) / 16777216.0;
    };
    for (auto _ : state) {
        zbfres();
        for (int k = 0; k < n; ++k) {
            const double x0 = next(820), y0 = next(570);
            const double x[3] = {x0, x0 + next(30), x0 + next(30)};
            const double y[3] = {y0, y0 + next(30), y0 + next(30)};
            const double z[3] = {next(1), next(1), next(1)};
            const double r[3] = {next(1), next(1), next(1)};
            qqztri(ctx, x, y, z, r, r, r);
        }
    }
    zbffin();
    kavfin();
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_GouraudTriangles(benchmark::State &state)
{
    gouraud_triangles(state, "VIRT");
}
void BM_GouraudTrianglesOnAWindow(benchmark::State &state)
{
    gouraud_triangles(state, "XWIN");
}
BENCHMARK(BM_GouraudTrianglesOnAWindow)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GouraudTriangles)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The surface z = sin(x/2) cos(y/3) over 0..10, lit by one light, shaded
// smoothly (the z-buffer opens for the call) and written as a PNG of the A4
// page at the default 853 x 603 pixels.
void BM_LitSmoothSurfacePng(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const LitSurface surface(n);
    const std::vector<double> &x = surface.x, &z = surface.z;
    const std::string file = bench_file() + ".png";
    for (auto _ : state) {
        imgfmt("RGB");
        metafl("PNG");
        setfil(file.c_str());
        filmod("DELETE");
        kavini();
        GlobalRecord *ctx = jqqlev(1, 3, "bench");
        ctx->kernel.messageUnit = 0;
        ctx->kernel.protocolMode = 0;
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        shdmod("SMOOTH", "SURFACE");
        light("ON");
        surshd(x.data(), n, x.data(), n, z.data());
        endgrf();
        kavfin();
    }
    remove_bench_folder();
    state.SetItemsProcessed(state.iterations() * (n - 1) * (n - 1));
}
BENCHMARK(BM_LitSmoothSurfacePng)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
