// Threads plotting in OpenGL windows at once, each window with its own
// context made current on its own thread: every thread's picture file holds
// the same bytes as the one a single thread writes of the same plot (lines,
// an area, Windows-font text and a lit surface through the depth test).
// These stay out of the thread tests that ThreadSanitizer runs: it cannot
// follow the synchronisation inside the uninstrumented OpenGL driver, whose
// own threads and shared objects it reports as races.

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "threads/threads_fixture.h"

namespace kavrix {
namespace {

class GlPlotsThreadsTest : public test::ThreadsTest<4> {};

void plot_gl_window(const std::string &name)
{
    winsiz(200, 150);
    metafl("GL");
    kavini();
    errmod("ALL", "OFF");
    std::vector<double> x(30), y(30), gx(12), gz(12 * 12);
    for (int i = 0; i < 30; ++i) {
        x[i] = i;
        y[i] = std::sin(i / 5.0);
    }
    for (int i = 0; i < 12; ++i) gx[i] = i;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) gz[i * 12 + j] = std::cos(i / 3.0) * std::sin(j / 4.0);
    graf(0.0, 30.0, 0.0, 10.0, -1.0, 1.0, -1.0, 1.0);
    color("RED");
    curve(x.data(), y.data(), 30);
    color("FORE");
    endgrf();
    const int ax[] = {1500, 2500, 2000, 1700, 1500}, ay[] = {300, 300, 900, 1000, 700};
    areaf(ax, ay, 5);
    winfnt("Arial");
    messag("Threads", 200, 1800);
    axspos(1500, 1900);
    axslen(1200, 900);
    nograf();
    graf3d(0, 12, 0, 4, 0, 12, 0, 4, -1, 1, -1, 1);
    shdmod("SMOOTH", "SURFACE");
    light("ON");
    surshd(gx.data(), 12, gx.data(), 12, gz.data());
    endgrf();
    rimage(name.c_str());
    winmod("NONE");
    kavfin();
    winfin();
    delglb();
}

TEST_F(GlPlotsThreadsTest, ParallelGlPlotsGiveThePicturesOfOneThread)
{
    std::thread single([] { plot_gl_window("single.img"); });
    single.join();
    const std::string expected = read_file("single.img");
    ASSERT_GT(expected.size(), 80u);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] { plot_gl_window("thread" + std::to_string(t) + ".img"); });
    for (std::thread &t : threads) t.join();
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(read_file("thread" + std::to_string(t) + ".img") == expected);
    }
}

} // namespace
} // namespace kavrix
