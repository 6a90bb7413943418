// PLY export: a shaded 500 x 500 surface collected through the dispatcher
// (vertex merging through the hash map) and written as an ASCII file, on a
// null device that only counts vectors.
// Run: build/<dir>/bench/ply_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "lit_surface.h"
#include "null_plot.h"

namespace {

using namespace kavrix;
using namespace kavrix::bench;

void BM_PlyExportOfAShadedSurface(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const LitSurface surface(n);
    const std::string file =
        (std::filesystem::path(bench_file()).parent_path() / "surface.ply").string();
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        nograf();
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        plyini("STAN");
        surshd(surface.x.data(), n, surface.x.data(), n, surface.z.data());
        filmod("DELETE");
        plyfin(file.c_str(), "surface");
        endgrf();
        close_null_plot(ctx);
    }
    remove_bench_folder();
    state.SetItemsProcessed(state.iterations() * (n - 1) * (n - 1));
}
BENCHMARK(BM_PlyExportOfAShadedSurface)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
