// A PDF plot of one million line segments: the time to write it through the
// pen, the page content and the document writer, and the size of the file,
// compressed and plain. Run: build/<dir>/bench/pdf_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace {

using namespace kavrix;

constexpr int kSegments = 1'000'000;

std::string bench_folder()
{
    static std::string folder;
    if (folder.empty()) {
        folder = (std::filesystem::temp_directory_path() / "kavrix-bench-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) std::abort();
    }
    return folder;
}

// A wavy curve across the page, one pen draw per segment.
void draw_segments(GlobalRecord *ctx)
{
    strtqq(ctx, 100, 1050);
    for (int i = 1; i <= kSegments; ++i) {
        const double t = static_cast<double>(i) / kSegments;
        connqq(ctx, 100 + 2700 * t, 1050 + 900 * std::sin(t * 6283.0));
    }
    qqstrk(ctx);
}

void run(benchmark::State &state, bool compress)
{
    const std::string file = bench_folder() + (compress ? "/compressed.pdf" : "/plain.pdf");
    double bytes = 0;
    for (auto _ : state) {
        pdfmod(compress ? "ON" : "OFF", "COMP");
        metafl("PDF");
        setfil(file.c_str());
        filmod("DELETE");
        kavini();
        GlobalRecord *ctx = jqqlev(1, 3, "bench");
        ctx->kernel.messageUnit = 0;
        draw_segments(ctx);
        kavfin();
        bytes = static_cast<double>(std::filesystem::file_size(file));
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * kSegments);
    state.counters["file_bytes"] = bytes;
    state.SetLabel("segments");
}

void BM_CompressedPdf(benchmark::State &state) { run(state, true); }
void BM_PlainPdf(benchmark::State &state) { run(state, false); }

BENCHMARK(BM_CompressedPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
