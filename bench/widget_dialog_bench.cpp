// A dialog holding one widget of every kind, made, shown and closed with
// wgini, the creators and wgfin, unattended on the headless presenter (the
// loop ends as soon as the dialog is painted): with the standard font and
// with large fonts of swgfnt, where the windows grow with the square of the
// font's height and every repaint shows how much of them it touches. The
// single label at the largest height swgfnt takes is the extreme of that.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "kavrix.h"

namespace {

void use_headless_screen()
{
    setenv("KAVRIX_HEADLESS", "1", 1);
}

// The font of one dialog (wgfin lets it go); height 0 keeps the standard one.
void every_kind_of_widget(int fontHeight)
{
    if (fontHeight > 0) swgfnt("Arial Bold Italic", fontHeight);
    const int main = wgini("VERT");
    wglab(main, "Label");
    wgtxt(main, "Text field");
    wgltxt(main, "Name", "labelled", 50);
    wglis(main, "One|Two|Three", 1);
    wgdlis(main, "Red|Green|Blue", 2);
    wgbox(main, "Yes|No", 1);
    wgscl(main, "Scale", 0.0, 10.0, 5.0, 1);
    wgpbar(main, 0.0, 100.0, 10.0);
    wgpbut(main, "Push");
    wgbut(main, "Check", 1);
    wgtbl(main, 3, 2);
    wgdraw(main);
    const int text = wgstxt(main, 3, 10);
    swgtxt(text, "A line of scrolled text");
    wgfil(main, "File", "data.txt", "*.txt");
    wgsep(main);
    wgok(main);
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
