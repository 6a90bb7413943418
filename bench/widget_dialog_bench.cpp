// A dialog holding one widget of every kind (widget_dialogs.h), made, shown
// and closed with wgini, the creators and wgfin, unattended on the headless
// presenter, with the standard font and with large fonts of swgfnt. The
// single label at the largest height swgfnt takes is the extreme of that.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "kavrix.h"
#include "widget_dialogs.h"

namespace {

void use_headless_screen()
{
    setenv("KAVRIX_HEADLESS", "1", 1);
}

// Unattended, the loop ends as soon as the dialog is painted.
void every_kind_of_widget(int fontHeight)
{
    wgok(make_dialog_of_every_kind(fontHeight));
    wgfin();
}

void widget_dialog(benchmark::State &state)
{
    use_headless_screen();
    for (auto _ : state) every_kind_of_widget(static_cast<int>(state.range(0)));
}
BENCHMARK(widget_dialog)
    ->ArgName("font")
    ->Arg(0)
    ->Arg(50)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);

// One label at the largest height swgfnt takes.
void largest_font_label(benchmark::State &state)
{
    use_headless_screen();
    for (auto _ : state) {
        swgfnt("Arial Bold Italic", 4096);
        wglab(wgini("VERT"), "Label");
        wgfin();
    }
}
BENCHMARK(largest_font_label)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
