// Maps per second from the library's map data on a null device that only
// counts vectors: a world map's coastlines and borders, its land and sea
// filled with lines one plot unit apart, the GSHHS sea, and every country of
// Europe. Reads the map files of the build tree unless KAVRIX names another
// library directory. Run: build/<dir>/bench/map_shading_bench

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

#include "null_plot.h"

namespace {

using namespace kavrix;
using namespace kavrix::bench;

void shade_world(benchmark::State &state, const std::function<void()> &draw)
{
    setenv("KAVRIX", std::getenv("KAVRIX") != nullptr ? std::getenv("KAVRIX") : KAVRIX_BENCH_DATA, 1);
    long long vectors = 0;
    for (auto _ : state) {
        GlobalRecord *ctx = open_null_plot();
        projct("CYLI");
        nograf();
        grafmp(-180, 180, -180, 90, -90, 90, -90, 30);
        draw();
        qqstrk(ctx);
        vectors += ctx->device.vectorCount;
        endgrf();
        close_null_plot(ctx);
    }
    remove_bench_folder();
    state.SetItemsProcessed(vectors);
    state.SetLabel("vectors");
}

void BM_WorldOutlines(benchmark::State &state)
{
    shade_world(state, [] {
        mapopt("BOTH", "WORL");
        world();
    });
}

void BM_LandAndSea(benchmark::State &state)
{
    shade_world(state, [] {
        shdmap("LAND");
        shdmap("SEA");
    });
}

void BM_GshhsSea(benchmark::State &state)
{
    shade_world(state, [] { shdmap("LSEA"); });
}

void BM_EuropeanCountries(benchmark::State &state)
{
    shade_world(state, [] {
        const int code[1] = {0}, pattern[1] = {16}, colour[1] = {-1};
        shdeur(code, pattern, colour, 1);
    });
}

} // namespace

BENCHMARK(BM_WorldOutlines);
BENCHMARK(BM_LandAndSea);
BENCHMARK(BM_GshhsSea);
BENCHMARK(BM_EuropeanCountries);
