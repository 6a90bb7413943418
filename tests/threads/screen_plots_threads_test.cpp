// Threads plotting on screen windows at once, each with its own record and
// windows: the window class that one thread registers and another
// unregisters when its windows close never keeps a plot from opening, and
// every end wait returns (no display, no script).

#include <atomic>
#include <thread>
#include <vector>

#include "screen/platform/window_system.h"
#include "threads_fixture.h"

namespace kavrix {
namespace {

class ScreenPlotsThreadsTest : public test::ThreadsTest<4> {};

// Plots of two windows each; counts the plots that could not be opened.
void plot_windows(std::atomic<int> &refused)
{
    for (int i = 0; i < 15; ++i) {
        metafl(i % 2 == 0 ? "XWIN" : "XWI4");
        kavini();
        GlobalRecord *ctx = jqqlev(0, 3, "worker");
        if (ctx->kernel.level != 1) {
            ++refused;
            continue;
        }
        ctx->kernel.messageUnit = 0;
        opnwin(3);
        sendbf();
        kavfin();
    }
    delglb();
}

TEST_F(ScreenPlotsThreadsTest, EveryThreadOpensAndEndsItsPlots)
{
    ASSERT_TRUE(windowing::unattended());
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(plot_windows, std::ref(refused));
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(refused.load(), 0);
}

} // namespace
} // namespace kavrix
