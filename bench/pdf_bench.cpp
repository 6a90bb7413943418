// A PDF plot of one million line segments: the time to write it through the
// pen, the page content and the document writer, and the size of the file,
// compressed and plain, with the fast paths of the pen and the device
// dispatch on (fast_paths:1) and off (0); and the deflating of a content
// stream by libdeflate at the writer's level beside zlib's at the same level.
// Run: build/<dir>/bench/pdf_bench

#include <benchmark/benchmark.h>

#include <libdeflate.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
        ctx->device.fastPathsOff = state.range(0) == 1 ? 0 : 1;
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

BENCHMARK(BM_CompressedPdf)
    ->ArgName("fast_paths")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PlainPdf)
    ->ArgName("fast_paths")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A content stream as the page writer makes it of a dense curve: 300,000
// bytes of "x y l" records in hundredths of a point.
std::vector<unsigned char> content_stream()
{
    std::vector<unsigned char> text;
    for (int i = 0; text.size() < 300000; ++i) {
        const double t = i * 0.0007;
        char line[64];
        const int n = std::snprintf(line, sizeof line, "%.2f %.2f l\n",
                                    300 + 200 * std::exp(-t / 9) * std::sin(t * 6), 40 + t);
        text.insert(text.end(), line, line + n);
    }
    text.resize(300000);
    return text;
}

void BM_DeflateContent(benchmark::State &state)
{
    const bool libdeflate = state.range(0) == 1;
    const std::vector<unsigned char> text = content_stream();
    std::vector<unsigned char> out(text.size() * 2 + 1024);
    libdeflate_compressor *compressor = libdeflate_alloc_compressor(5);
    std::size_t packed = 0;
    for (auto _ : state) {
        if (libdeflate) {
            packed = libdeflate_zlib_compress(compressor, text.data(), text.size(), out.data(),
                                              out.size());
        } else {
            uLongf size = static_cast<uLongf>(out.size());
            compress2(out.data(), &size, text.data(), static_cast<uLong>(text.size()), 5);
            packed = size;
        }
        benchmark::DoNotOptimize(packed);
    }
    libdeflate_free_compressor(compressor);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["compressed_bytes"] = static_cast<double>(packed);
}

BENCHMARK(BM_DeflateContent)->ArgName("libdeflate")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
