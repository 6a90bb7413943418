// The screen driver's drawing paths on the back buffer of a plot window
// (1280 x 905 pixels, the size XWIN opens on a 1920 x 1080 screen): random
// polylines through the 100-point buffer with a one-pixel and a wide pen,
// filled polygons, and device symbols.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "../tests/screen/screen_canvas.h"

namespace {

using namespace kavrix;

constexpr int kWidth = 1280, kHeight = 905;

// The plot window's back buffer, white, with a pen of the given width,
// round caps and bevel joins, drawing in black.
struct BackBuffer : test::ScreenCanvas {
    explicit BackBuffer(int penWidth) : ScreenCanvas(kWidth, kHeight)
    {
        s->penWidth = penWidth;
        s->penCap = 1;
        s->penJoin = 2;
    }
};

// Polylines of 50 random segments each, 10,000 segments per round.
void screen_polylines(benchmark::State &state)
{
    BackBuffer b(static_cast<int>(state.range(0)));
    std::mt19937 random(1);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
    std::vector<int> points(20000);
    for (std::size_t i = 0; i < points.size(); i += 2) {
        points[i] = x(random);
        points[i + 1] = y(random);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < points.size(); i += 2)
            queue_screen_point(*b.s, points[i], points[i + 1], (i / 2) % 50 == 0 ? 3 : 2);
        flush_screen_polyline(b.s.get());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(screen_polylines)->ArgName("pen")->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// 1,000 random triangles and pentagons per round, filled and outlined.
void screen_polygons(benchmark::State &state)
{
    BackBuffer b(1);
    std::mt19937 random(2);
    std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight);
    std::vector<double> xs(5000), ys(5000);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = x(random);
        ys[i] = y(random);
    }
    for (auto _ : state)
        for (std::size_t i = 0; i < xs.size(); i += 5)
            benchmark::DoNotOptimize(fill_screen_polygon(*b.s, &xs[i], &ys[i], i % 2 == 0 ? 3 : 5));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(screen_polygons)->Unit(benchmark::kMillisecond);

// 10,000 symbols of 12 pixels per round, every kind in turn.
void screen_symbols(benchmark::State &state)
{
    BackBuffer b(1);
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i) draw_screen_symbol(*b.s, i % 24, 20 + (i * 37) % 1240, 20 + (i * 53) % 865, 12);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(screen_symbols)->Unit(benchmark::kMillisecond);

} // namespace
