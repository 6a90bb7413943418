// A plot on the HPGL device with a fine device scale, read back from the
// file as the moves and draws a plotter would carry out, in plot units.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "support/kavrix_test.h"
#include "support/svg_elements.h"

namespace kavrix::test {

struct PenStep {
    bool draw; // false: pen up (move)
    double x, y;
};

class PlotTest : public MessageCaptureTest {
protected:
    static constexpr double kScale = 64.0; // plotter units per plot unit, exact in binary

    GlobalRecord *ctx = nullptr;

    // Opens a plot on the plain HPGL device, its points scaled by kScale.
    void open_plot()
    {
        metafl("HPGL");
        kavini();
        messages->attach();
        ctx = record();
        ctx->kernel.protocolMode = 0;
        ctx->device.deviceScale = kScale;
    }

    // Ends the plot and reads the pen steps of the HPGL file back.
    std::vector<PenStep> close_plot()
    {
        kavfin();
        std::vector<PenStep> steps;
        const std::string text = read_file("kavrix.hpg");
        const double height = record()->kernel.pageHeight;
        for (std::size_t at = text.find('P'); at != std::string::npos; at = text.find('P', at + 1)) {
            const char kind = text[at + 1];
            if (kind != 'U' && kind != 'D') continue;
            int x = 0, y = 0;
            if (std::sscanf(text.c_str() + at + 2, "%d,%d", &x, &y) != 2) continue;
            steps.push_back({kind == 'D', x / kScale, height - y / kScale});
        }
        if (!steps.empty()) steps.pop_back(); // the closing PU0,0;
        std::filesystem::remove("kavrix.hpg");
        return steps;
    }

    // Opens a plot on the SVG device whose pixels are plot units.
    void open_svg()
    {
        metafl("SVG");
        kavini();
        messages->attach();
        ctx = record();
        ctx->kernel.protocolMode = 0;
        ctx->device.deviceScale = 1.0;
    }

    // Opens a page on a PostScript device ("POST", "PSCL", ...) or PDF,
    // written to "<name>.ps" or "<name>.pdf" (the name returned); a file of
    // an earlier plot of that name is removed, so that the new plot takes
    // its name rather than a numbered one.
    std::string open_page(const char *format, const char *name)
    {
        const std::string file = std::string(name) + (std::string(format) == "PDF" ? ".pdf" : ".ps");
        std::filesystem::remove(file);
        metafl(format);
        setfil(file.c_str());
        kavini();
        messages->attach();
        ctx = record();
        ctx->kernel.protocolMode = 0;
        return file;
    }

    // Ends the SVG plot and lists what it drew.
    std::vector<Element> close_svg()
    {
        kavfin();
        const std::string text = read_file("kavrix.svg");
        std::filesystem::remove("kavrix.svg");
        return svg_elements(text.substr(text.find(">\n\n")));
    }

    static int draws(const std::vector<PenStep> &steps)
    {
        int n = 0;
        for (const PenStep &s : steps) n += s.draw ? 1 : 0;
        return n;
    }
};

} // namespace kavrix::test
