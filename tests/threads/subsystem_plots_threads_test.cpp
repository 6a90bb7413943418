// One plot of every subsystem drawn on eight threads at once, round after
// round and in a different order on each thread, comes out byte for byte as
// the same plot drawn alone: nothing outside a thread's record, and nothing
// an earlier plot left in it, changes a plot.

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "threads_fixture.h"

namespace kavrix {
namespace {

constexpr int kWorkers = 8;
constexpr int kRounds = 2;

// Opens a plot on the device into file, replacing it, without the
// end-of-plot protocol. The image format is a setting that outlives a plot,
// so every plot chooses its own.
void open_plot(const char *device, const std::string &file, const char *image_format = "IND")
{
    imgfmt(image_format);
    metafl(device);
    setfil(file.c_str());
    filmod("DELETE");
    kavini();
    errmod("PROT", "OFF");
}

// A 2D axis system with a titled grid, curves with symbols and a spline
// under a legend.
void draw_curves_and_legend(const std::string &file)
{
    open_plot("SVG", file);
    std::vector<double> x(30), y1(30), y2(30);
    for (int i = 0; i < 30; ++i) {
        x[i] = 0.3 * i;
        y1[i] = 5 + 3 * std::sin(x[i]);
        y2[i] = 1 + 0.7 * x[i];
    }
    name("Time", "X");
    name("Signal", "Y");
    titlin("Curves and a legend", 1);
    graf(0.0, 9.0, 0.0, 1.5, 0.0, 10.0, 0.0, 2.5);
    grid(1, 1);
    title();
    chncrv("COLO");
    marker(3);
    incmrk(3);
    curve(x.data(), y1.data(), 30);
    polcrv("SPLI");
    curve(x.data(), y2.data(), 30);
    char legend_lines[2 * 12 + 1];
    legini(legend_lines, 2, 12);
    leglin(legend_lines, "sine", 1);
    leglin(legend_lines, "line", 2);
    legtit("Legend");
    legend(legend_lines, 3);
    endgrf();
    kavfin();
}

// Text in a stroked and a filled font, a number and a formula.
void draw_text_and_formula(const std::string &file)
{
    open_plot("PS", file);
    complx();
    height(60);
    angle(15);
    messag("Slanted complex text", 200, 300);
    angle(0);
    helve();
    shdcha();
    number(3.14159, 3, 200, 600);
    texmod("ON");
    messag("$\\sum_{i=1}^{n} i^2 = \\frac{n(n+1)(2n+1)}{6}$", 200, 900);
    texmod("OFF");
    kavfin();
}

// Labelled contour lines over filled contours of one surface.
void draw_contours(const std::string &file)
{
    open_plot("PDF", file);
    constexpr int n = 31;
    std::vector<double> axis(n), z(n * n);
    for (int i = 0; i < n; ++i) axis[i] = -1.0 + 2.0 * i / (n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            z[i * n + j] = axis[i] * axis[i] + 2 * axis[j] * axis[j] * axis[i];
    graf(-1.0, 1.0, -1.0, 0.5, -1.0, 1.0, -1.0, 0.5);
    const double levels[] = {-1.0, -0.5, 0.0, 0.5, 1.0, 1.5};
    conshd(axis.data(), n, axis.data(), n, z.data(), levels, 6);
    labels("FLOAT", "CONTUR");
    for (double level : {-0.6, 0.2, 0.8}) contur(axis.data(), n, axis.data(), n, z.data(), level);
    endgrf();
    kavfin();
}

// A lit 3D axis system with a flat and a smooth shaded surface and a sphere
// in the z-buffer of a PNG page.
void draw_surfaces_and_solid(const std::string &file)
{
    open_plot("PNG", file, "RGB");
    constexpr int n = 20;
    std::vector<double> axis(n), z(n * n);
    for (int i = 0; i < n; ++i) axis[i] = 3.0 * i / (n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) z[i * n + j] = std::sin(2 * axis[i]) * std::cos(axis[j]);
    name("X", "X");
    name("Y", "Y");
    name("Z", "Z");
    view3d(-5, -6, 4, "ABS");
    graf3d(0, 6, 0, 1, 0, 6, 0, 1, -2, 2, -2, 1);
    box3d();
    light("ON");
    zbfini();
    shdmod("FLAT", "SURFACE");
    surshd(axis.data(), n, axis.data(), n, z.data());
    std::vector<double> shifted(n);
    for (int i = 0; i < n; ++i) shifted[i] = axis[i] + 3.0;
    shdmod("SMOOTH", "SURFACE");
    surshd(shifted.data(), n, shifted.data(), n, z.data());
    sphe3d(1.5, 4.5, 0.5, 1.0, 16, 8);
    zbffin();
    endgrf();
    kavfin();
}

// A conic map of Europe with shaded land, coastlines and borders, and a grid.
void draw_map(const std::string &file)
{
    open_plot("PNG", file);
    labels("MAP", "XY");
    projct("CONF");
    grafmp(-15, 45, -10, 10, 35, 70, 40, 10);
    setrgb(0.85, 0.8, 0.6);
    shdmap("LAND");
    color("FORE");
    mapopt("BOTH", "WORL");
    world();
    gridmp(1, 1);
    endgrf();
    kavfin();
}

// A PNG picture and a GKSLIN drawing placed into a PDF page.
void draw_included_pictures(const std::string &file)
{
    open_plot("PDF", file);
    filbox(100, 100, 1300, 650);
    incfil("gradient.png");
    filbox(1500, 100, 1300, 919);
    incfil("drawing.met");
    kavfin();
}

struct PlotCase {
    const char *name;
    const char *extension;
    void (*draw)(const std::string &file);
};

const PlotCase kPlotCases[] = {
    {"curves", "svg", draw_curves_and_legend},
    {"text", "ps", draw_text_and_formula},
    {"contours", "pdf", draw_contours},
    {"surfaces", "png", draw_surfaces_and_solid},
    {"map", "png", draw_map},
    {"pictures", "pdf", draw_included_pictures},
};
constexpr int kCaseCount = sizeof kPlotCases / sizeof kPlotCases[0];

std::string plot_file(const PlotCase &plot, const std::string &tag)
{
    return std::string(plot.name) + "_" + tag + "." + plot.extension;
}

// The pictures that draw_included_pictures places: a colour gradient painted
// pixel by pixel and a small drawing.
void write_included_pictures()
{
    imgfmt("RGB");
    metafl("VIRT");
    kavini();
    errmod("PROT", "OFF");
    imgini();
    imgmod("RGB");
    unsigned char row[3 * 64];
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            row[3 * x] = static_cast<unsigned char>(4 * x);
            row[3 * x + 1] = static_cast<unsigned char>(8 * y);
            row[3 * x + 2] = 160;
        }
        wpxrow(row, 0, y, 64);
    }
    imgfin();
    imgclp(0, 0, 64, 32);
    rpng("gradient.png");
    kavfin();
    open_plot("GKSL", "drawing.met");
    rectan(100, 100, 2769, 1899);
    circle(1485, 1050, 600);
    color("RED");
    line(300, 1800, 2669, 300);
    kavfin();
}

class SubsystemPlotsThreadsTest : public test::ThreadsTest<kWorkers> {
protected:
    void SetUp() override
    {
        test::ThreadsTest<kWorkers>::SetUp();
        // Dates in the file headers stand still.
        platform::set_clock_for_testing(test::fixed_clock);
    }
    void TearDown() override
    {
        platform::set_clock_for_testing(nullptr);
        test::ThreadsTest<kWorkers>::TearDown();
    }
};

TEST_F(SubsystemPlotsThreadsTest, EveryPlotMatchesTheSamePlotDrawnAlone)
{
    write_included_pictures();
    // Each plot alone on a fresh record; delglb also gives the main thread's
    // slot back for the workers.
    delglb();
    for (const PlotCase &plot : kPlotCases) {
        plot.draw(plot_file(plot, "alone"));
        delglb();
    }

    // Each worker draws every plot in each round, beginning with another one
    // than its neighbours, so that all subsystems draw at the same time.
    std::vector<std::thread> workers;
    for (int t = 0; t < kWorkers; ++t) {
        workers.emplace_back([t] {
            for (int round = 0; round < kRounds; ++round) {
                for (int k = 0; k < kCaseCount; ++k) {
                    const PlotCase &plot = kPlotCases[(t + round + k) % kCaseCount];
                    plot.draw(plot_file(plot, std::to_string(t) + "_" + std::to_string(round)));
                }
            }
            delglb();
        });
    }
    for (std::thread &worker : workers) worker.join();

    for (const PlotCase &plot : kPlotCases) {
        SCOPED_TRACE(plot.name);
        const std::string alone = read_file(plot_file(plot, "alone"));
        ASSERT_GT(alone.size(), 1000u);
        int differing = 0;
        for (int t = 0; t < kWorkers; ++t)
            for (int round = 0; round < kRounds; ++round)
                if (read_file(plot_file(plot, std::to_string(t) + "_" + std::to_string(round))) !=
                    alone)
                    ++differing;
        EXPECT_EQ(differing, 0) << "of " << kWorkers * kRounds << " plots";
    }
}

} // namespace
} // namespace kavrix
