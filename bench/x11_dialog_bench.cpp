// A dialog holding one widget of every kind shown on a real X display: made,
// painted, sent to the server and ended at once by sendok, with the standard
// font and with large fonts of swgfnt. A control's repaint sends the server
// its own rectangle; the whole window goes once, when it first shows. Run it
// under Xvfb (`Xvfb :9 -screen 0 1920x1080x24 &`, then DISPLAY=:9); without a
// display that answers, the benchmarks are skipped.

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdlib>

#include "kavrix.h"

namespace {

// Without a server the library would quietly fall back to headless output,
// and the figures would not be those of X11.
bool display_answers()
{
    const char *name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return false;
    void *x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr) return false;
    using Open = void *(*)(const char *);
    using Close = int (*)(void *);
    const auto open = reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay"));
    const auto close = reinterpret_cast<Close>(dlsym(x11, "XCloseDisplay"));
    void *display = open != nullptr && close != nullptr ? open(name) : nullptr;
    if (display != nullptr) close(display);
    return display != nullptr;
}

bool ready_for_x11(benchmark::State &state)
{
    unsetenv("KAVRIX_HEADLESS");
    if (display_answers()) return true;
    state.SkipWithError("no X display answers: run under Xvfb with DISPLAY set");
    return false;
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
    wgfil(main, "File", "data.txt", "*.txt");
    reawgt();
    sendok();
    wgfin();
}

void x11_widget_dialog(benchmark::State &state)
{
    if (!ready_for_x11(state)) return;
    for (auto _ : state) every_kind_of_widget(static_cast<int>(state.range(0)));
}
BENCHMARK(x11_widget_dialog)
    ->ArgName("font")
    ->Arg(0)
    ->Arg(100)
    ->Arg(300)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

} // namespace
