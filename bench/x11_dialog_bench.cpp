// A dialog holding one widget of every kind (widget_dialogs.h) shown on a
// real X display: made, painted, sent to the server and ended at once by
// sendok, with the standard font and with large fonts of swgfnt. A control's repaint sends the server
// its own rectangle; the whole window goes once, when it first shows. Run it
// under Xvfb (`Xvfb :9 -screen 0 1920x1080x24 &`, then DISPLAY=:9); without a
// display that answers, the benchmarks are skipped.

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdlib>

#include "kavrix.h"
#include "widget_dialogs.h"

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

// Shown at once and ended by sendok as soon as the loop runs.
void every_kind_of_widget(int fontHeight)
{
    make_dialog_of_every_kind(fontHeight);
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
