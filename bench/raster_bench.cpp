// The memory raster's hot paths on an A4 page at 300 dpi (3508 x 2480
// pixels): a million random line segments, 100,000 wide polylines, 100,000
// filled polygons, the PNG encoding of a full page, the other file formats
// and the quantiser. Each is reported beside
// what the machine itself reaches in the same run: the memory fill rate (memset over the raster)
// for drawing, libdeflate's own deflate of the same bytes for PNG (and zlib's, for comparison).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

#include "kernel/global_record.h"
#include "raster/writers/octree_quantiser.h"
#include "raster/writers/raster_writer.h"

namespace {

using namespace kavrix;

constexpr int kWidth = 3508, kHeight = 2480;

// The thread's record with a fresh A4 raster and a grey palette.
GlobalRecord *a4_raster(bool rgba)
{
    GlobalRecord *ctx = jqqlev(0, 3, "bench");
    int w = kWidth, h = kHeight;
    if (qqvini(ctx, 2969, 2099, w, h, 1, 0, rgba ? 1 : 0) != 0) std::abort();
    for (int i = 0; i < 256; ++i) ctx->raster.colourTable[i] = i * 0x010101;
    qqvvlt(ctx, 1, ctx->raster.colourTable);
    ctx->kernel.level = 1;
    ctx->device.deviceCode = 604;
    ctx->raster.rasterFormat = rgba ? 1 : 0;
    return ctx;
}

std::size_t raster_bytes(bool rgba)
{
    return std::size_t{kWidth} * kHeight * (rgba ? 4 : 1);
}

// Bytes per second that memset reaches over a raster-sized block: the upper
// bound of any drawing into it.
double fill_rate(bool rgba)
{
    static double rates[2] = {0, 0};
    double &rate = rates[rgba ? 1 : 0];
    if (rate > 0) return rate;
    std::vector<std::uint8_t> block(raster_bytes(rgba));
    const auto start = std::chrono::steady_clock::now();
    int rounds = 0;
    do {
        std::memset(block.data(), rounds & 0xFF, block.size());
        benchmark::DoNotOptimize(block.data());
        ++rounds;
    } while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rate = static_cast<double>(block.size()) * rounds / seconds;
    return rate;
}

void memory_fill_rate(benchmark::State &state)
{
    const bool rgba = state.range(0) == 1;
    std::vector<std::uint8_t> block(raster_bytes(rgba));
    int round = 0;
    for (auto _ : state) {
        std::memset(block.data(), round++ & 0xFF, block.size());
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block.size()));
}
BENCHMARK(memory_fill_rate)->ArgName("rgba")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Bytes the drawing wrote per second, reported beside the fill rate.
void report_pixels(benchmark::State &state, double pixels, bool rgba)
{
    const double bytes = pixels * (rgba ? 4 : 1) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["fill_rate"] = fill_rate(rgba);
}

void random_line_segments(benchmark::State &state)
{
    const bool rgba = state.range(0) == 1;
    constexpr int kSegments = 1000000;
    std::mt19937 random(1);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
    std::vector<int> points(4 * kSegments);
    double pixels = 0;
    for (int i = 0; i < kSegments; ++i) {
        int *p = &points[4 * i];
        p[0] = x(random), p[1] = y(random), p[2] = x(random), p[3] = y(random);
        pixels += std::max(std::abs(p[2] - p[0]), std::abs(p[3] - p[1])) + 1;
    }
    GlobalRecord *ctx = a4_raster(rgba);
    fill_rate(rgba);
    for (auto _ : state) {
        for (int i = 0; i < kSegments; ++i) {
            const int *p = &points[4 * i];
            qqvclr(ctx, i & 0xFF);
            qqvdrw(ctx, p[0], p[1], 3);
            qqvdrw(ctx, p[2], p[3], 2);
        }
        qqvdrw(ctx, 0, 0, 3);
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
    report_pixels(state, pixels, rgba);
    qqvfin(ctx);
}
BENCHMARK(random_line_segments)->ArgName("rgba")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Wide polylines (8 pixels) of one to three segments with square caps and
// miter joins, the filled-polygon path of thick lines.
void thick_polylines(benchmark::State &state)
{
    const bool rgba = state.range(0) == 1;
    constexpr int kPolylines = 100000;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), step(-60, 60);
    std::uniform_int_distribution<int> segments(1, 3);
    std::vector<std::vector<int>> xs(kPolylines), ys(kPolylines);
    for (int i = 0; i < kPolylines; ++i) {
        xs[i].push_back(x(random));
        ys[i].push_back(y(random));
        for (int k = segments(random); k > 0; --k) {
            xs[i].push_back(xs[i].back() + step(random));
            ys[i].push_back(ys[i].back() + step(random));
        }
    }
    GlobalRecord *ctx = a4_raster(rgba);
    ScreenState &s = *ctx->screen.screenState;
    s.penWidth = 8;
    s.penCap = 2;
    s.penJoin = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPolylines; ++i) {
            qqvclr(ctx, 1 + (i & 0x7F));
            qqvdraw(&s, xs[i].data(), ys[i].data(), static_cast<int>(xs[i].size()));
        }
    }
    state.SetItemsProcessed(state.iterations() * kPolylines);
    qqvfin(ctx);
}
BENCHMARK(thick_polylines)->ArgName("rgba")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void filled_polygons(benchmark::State &state)
{
    const bool rgba = state.range(0) == 1;
    constexpr int kPolygons = 100000;
    std::mt19937 random(2);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::vector<double>> xs(kPolygons), ys(kPolygons);
    // Star-shaped polygons (vertices in angle order around a centre), so that
    // their area is the number of pixels they fill.
    for (int i = 0; i < kPolygons; ++i) {
        const int n = 3 + static_cast<int>(unit(random) * 6);
        const double cx = unit(random) * kWidth, cy = unit(random) * kHeight;
        const double size = 10 + unit(random) * 90;
        for (int k = 0; k < n; ++k) {
            const double angle = (k + unit(random) * 0.9) * 6.283185307179586 / n;
            const double radius = size * (0.3 + 0.7 * unit(random));
            xs[i].push_back(cx + radius * std::cos(angle));
            ys[i].push_back(cy + radius * std::sin(angle));
        }
    }
    GlobalRecord *ctx = a4_raster(rgba);
    fill_rate(rgba);
    double pixels = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPolygons; ++i) {
            qqvclr(ctx, 1 + (i & 0x7F));
            benchmark::DoNotOptimize(
                qqvpol(ctx, xs[i].data(), ys[i].data(), static_cast<int>(xs[i].size())));
        }
    }
    for (int i = 0; i < kPolygons; ++i) {
        double area = 0;
        const std::size_t n = xs[i].size();
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t m = (k + 1) % n;
            area += xs[i][k] * ys[i][m] - xs[i][m] * ys[i][k];
        }
        pixels += std::abs(area) / 2;
    }
    state.SetItemsProcessed(state.iterations() * kPolygons);
    report_pixels(state, pixels, rgba);
    qqvfin(ctx);
}
BENCHMARK(filled_polygons)->ArgName("rgba")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A page worth compressing: lines and polygons of a few colours.
GlobalRecord *drawn_page(bool rgba)
{
    GlobalRecord *ctx = a4_raster(rgba);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
    for (int i = 0; i < 3000; ++i) {
        qqvclr(ctx, 1 + i % 12);
        qqvdrw(ctx, x(random), y(random), 3);
        qqvdrw(ctx, x(random), y(random), 2);
    }
    for (int i = 0; i < 300; ++i) {
        const double cx = x(random), cy = y(random);
        const double px[] = {cx, cx + 150, cx + 40}, py[] = {cy, cy + 30, cy + 160};
        qqvclr(ctx, 20 + i % 5);
        benchmark::DoNotOptimize(qqvpol(ctx, px, py, 3));
    }
    qqvdrw(ctx, 0, 0, 3);
    return ctx;
}

RasterPicture page_picture(GlobalRecord *ctx, bool rgba)
{
    RasterPicture p{};
    p.deviceCode = 604;
    p.width = kWidth;
    p.height = kHeight;
    p.colourTable = ctx->raster.colourTable;
    p.rasterFormat = rgba ? 1 : 0;
    p.bitsPerPixel = rgba ? 24 : 8;
    return p;
}

void png_full_page(benchmark::State &state)
{
    const bool rgba = state.range(0) == 1;
    GlobalRecord *ctx = drawn_page(rgba);
    const RasterPicture picture = page_picture(ctx, rgba);
    const long long size = qqppng(ctx, nullptr, nullptr, picture, 0, 1, 0);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size));
    for (auto _ : state)
        benchmark::DoNotOptimize(qqppng(ctx, nullptr, buffer.data(), picture, 0, 1, buffer.size()));
    const std::size_t rows = std::size_t{kHeight} * (std::size_t{kWidth} * (rgba ? 3 : 1) + 1);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rows));
    state.counters["png_bytes"] = static_cast<double>(size);
    qqvfin(ctx);
}
BENCHMARK(png_full_page)->ArgName("rgba")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The very rows the PNG writer compresses: filter byte 0 and the pixels of each row.
std::vector<std::uint8_t> page_rows(GlobalRecord *ctx, bool rgba)
{
    const std::size_t row_bytes = std::size_t{kWidth} * (rgba ? 3 : 1) + 1;
    std::vector<std::uint8_t> rows(row_bytes * kHeight);
    for (int r = 0; r < kHeight; ++r) {
        rows[r * row_bytes] = 0;
        qqprdr(ctx, 604, &rows[r * row_bytes + 1], 0, r, kWidth, 1, rgba ? 1 : 0);
    }
    return rows;
}

// libdeflate alone on the page's rows, at the PNG writer's level 7: the bound of png_full_page.
void libdeflate_full_page(benchmark::State &state)
{
    const bool rgba = state.range(0) == 1;
    GlobalRecord *ctx = drawn_page(rgba);
    const std::vector<std::uint8_t> rows = page_rows(ctx, rgba);
    libdeflate_compressor *compressor = libdeflate_alloc_compressor(7);
    std::vector<std::uint8_t> out(libdeflate_zlib_compress_bound(compressor, rows.size()));
    std::size_t out_size = 0;
    for (auto _ : state) {
        out_size =
            libdeflate_zlib_compress(compressor, rows.data(), rows.size(), out.data(), out.size());
        benchmark::DoNotOptimize(out_size);
    }
    libdeflate_free_compressor(compressor);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
    state.counters["compressed_bytes"] = static_cast<double>(out_size);
    qqvfin(ctx);
}
BENCHMARK(libdeflate_full_page)->ArgName("rgba")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// zlib on the same rows at its default level, for comparison with libdeflate.
void zlib_deflate_full_page(benchmark::State &state)
{
    const bool rgba = state.range(0) == 1;
    GlobalRecord *ctx = drawn_page(rgba);
    const std::vector<std::uint8_t> rows = page_rows(ctx, rgba);
    std::vector<std::uint8_t> out(compressBound(static_cast<uLong>(rows.size())));
    uLongf out_size = 0;
    for (auto _ : state) {
        out_size = static_cast<uLongf>(out.size());
        benchmark::DoNotOptimize(compress2(out.data(), &out_size, rows.data(),
                                           static_cast<uLong>(rows.size()), Z_DEFAULT_COMPRESSION));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
    state.counters["compressed_bytes"] = static_cast<double>(out_size);
    qqvfin(ctx);
}
BENCHMARK(zlib_deflate_full_page)->ArgName("rgba")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The other writers on the drawn page, into a sink that only counts the
// bytes: the GIF of an index page (LZW), of an RGB page (the quantiser
// first), and the plain BMP, TIFF, PPM and raster PostScript.
void raster_format_full_page(benchmark::State &state, RasterWriter writer, bool rgba)
{
    GlobalRecord *ctx = drawn_page(rgba);
    const RasterPicture picture = page_picture(ctx, rgba);
    const RasterSettings settings = raster_settings(ctx);
    std::size_t bytes = 0;
    for (auto _ : state) {
        RasterSink sink = RasterSink::to_buffer(nullptr, 0);
        benchmark::DoNotOptimize(writer(ctx, picture, settings, sink));
        bytes = sink.position();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
    state.counters["file_bytes"] = static_cast<double>(bytes);
    qqvfin(ctx);
}
BENCHMARK_CAPTURE(raster_format_full_page, gif_index, qqpgif, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(raster_format_full_page, gif_rgb, qqpgif, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(raster_format_full_page, bmp_rgb, qqpbmp, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(raster_format_full_page, tiff_index, qqptif, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(raster_format_full_page, ppm, qqpppm, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(raster_format_full_page, postscript, qqpps, true)->Unit(benchmark::kMillisecond);

// The quantiser where it works hardest: a page of smooth gradients, nearly
// every pixel a colour of its own.
void quantise_gradient_page(benchmark::State &state)
{
    std::vector<std::uint8_t> rgb(3 * std::size_t{kWidth} * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t *p = &rgb[3 * (std::size_t{kWidth} * y + x)];
            p[0] = static_cast<std::uint8_t>(x * 255 / kWidth);
            p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
            p[2] = static_cast<std::uint8_t>((x + y) & 0xFF);
        }
    std::vector<std::uint8_t> indices(std::size_t{kWidth} * kHeight);
    std::uint8_t r[256], g[256], b[256];
    for (auto _ : state)
        benchmark::DoNotOptimize(qqquant(rgb.data(), kWidth, kHeight, indices.data(), r, g, b));
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
}
BENCHMARK(quantise_gradient_page)->Unit(benchmark::kMillisecond);

} // namespace
