// The cost of one call of a module function of the Ruby module Kavrix, as a
// script pays it: Ruby's method call, the thread's turn in the library, the
// conversions and the routine. getver does nothing else; rline converts four
// Floats and draws a short line into a plot on the null device; four_threads
// makes the getver calls from four Ruby threads at once (items/s: calls per
// second). Ruby is embedded with the binding inside (tests/ruby/embedded_ruby.h),
// so this program has a main of its own. Run: build/<dir>/bench/ruby_call_bench

#include <benchmark/benchmark.h>

#include <string>

#include "null_plot.h"
#include "ruby/embedded_ruby.h"

namespace {

using namespace kavrix;
using namespace kavrix::bench;

VALUE kavrix_module()
{
    return rb_const_get(rb_cObject, rb_intern("Kavrix"));
}

void ruby_getver(benchmark::State &state)
{
    const VALUE module = kavrix_module();
    const ID getver_id = rb_intern("getver");
    for (auto _ : state) benchmark::DoNotOptimize(rb_funcall(module, getver_id, 0));
}
BENCHMARK(ruby_getver)->Unit(benchmark::kNanosecond);

void ruby_rline(benchmark::State &state)
{
    const VALUE module = kavrix_module();
    const ID rline_id = rb_intern("rline");
    GlobalRecord *ctx = open_null_plot();
    graf(0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0);
    const VALUE from = rb_float_new(0.25), to = rb_float_new(0.75);
    for (auto _ : state) rb_funcall(module, rline_id, 4, from, from, to, to);
    benchmark::DoNotOptimize(ctx->device.vectorCount);
    close_null_plot(ctx);
    remove_bench_folder();
}
BENCHMARK(ruby_rline)->Unit(benchmark::kNanosecond);

void ruby_getver_four_threads(benchmark::State &state)
{
    constexpr int kCallsPerThread = 100'000;
    const std::string script = "4.times.map { Thread.new { " + std::to_string(kCallsPerThread) +
                               ".times { Kavrix.getver } } }.each(&:join)";
    for (auto _ : state) rb_eval_string(script.c_str());
    state.SetItemsProcessed(state.iterations() * 4 * kCallsPerThread);
}
BENCHMARK(ruby_getver_four_threads)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kavrix::ruby::run_inside_ruby(argc, argv, [](int count, char **arguments) {
        benchmark::Initialize(&count, arguments);
        if (benchmark::ReportUnrecognizedArguments(count, arguments)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
