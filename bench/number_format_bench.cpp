// The number formatter writes every coordinate of the text output formats.

#include <benchmark/benchmark.h>

#include "kernel/kernel.h"

namespace {

void format_reals(benchmark::State &state)
{
    char buf[64];
    double x = 0.0;
    // x grows by 1.37 per call, so the formatter never sees the same value twice in a row.
    for (auto _ : state) {
        kavrix::qqfcha(x, 2, buf, sizeof buf, 0);
        benchmark::DoNotOptimize(buf);
        x += 1.37;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(format_reals);

void format_integers(benchmark::State &state)
{
    char buf[16];
    int i = -100000;
    for (auto _ : state) {
        // Counting up from -100000 means the first 100000 calls format negative numbers.
        kavrix::qqicha(i++, buf, sizeof buf, 0, 0);
        benchmark::DoNotOptimize(buf);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(format_integers);

} // namespace
