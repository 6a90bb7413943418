// The screen driver's drawing paths on the back buffer of a plot window
// (1280 x 905 pixels, the size XWIN opens on a 1920 x 1080 screen): random
// polylines through the 100-point buffer with a one-pixel and a wide pen,
// filled polygons, and device symbols.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "screen/screen_drawing.h"

namespace {

using namespace kavrix;

constexpr int kWidth = 1280, kHeight = 905;

struct BackBuffer {
    std::unique_ptr<ScreenState> s = std::make_unique<ScreenState>();
    std::unique_ptr<WindowTable> t = std::make_unique<WindowTable>();
    drawing::Surface surface;
    drawing::DeviceContext dc;

    explicit BackBuffer(int penWidth)
    {
        drawing::make_surface(surface, kWidth, kHeight, 32);
        dc = drawing::memory_context(&surface);
        s->windowTable = t.get();
        t->drawingDc = &dc;
        t->currentPixmap = &surface;
        t->paletteKind = kTrueColour;
        t->paletteEntryCount = 256;
        s->pictureWidth = kWidth;
        s->pictureHeight = kHeight;
        s->penWidth = penWidth;
        s->penCap = 1;
        s->penJoin = 2;
        int table[256];
        for (int i = 0; i < 256; ++i) table[i] = i * 0x010101;
        load_screen_colour_table(*s, 256, table);
        select_screen_colour(*s, 0);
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
