// Text drawn on the HPGL device and read back as pen steps, with helpers
// that view the ink in the frame of a string: u along the writing direction
// from the string's start corner, v downwards across it.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "device/plot_fixture.h"

namespace kavrix::test {

struct InkBounds {
    double umin = std::numeric_limits<double>::infinity();
    double umax = -std::numeric_limits<double>::infinity();
    double vmin = std::numeric_limits<double>::infinity();
    double vmax = -std::numeric_limits<double>::infinity();
    int points = 0;
};

// The ends of every drawn segment in the frame of a string whose first
// cell has its upper left corner at (x, y) (plot units) for angle degrees.
inline InkBounds ink_in_text_frame(const std::vector<PenStep> &steps, double x, double y,
                                   double angle)
{
    const double a = angle * kDegToRad;
    const double c = std::cos(a), s = std::sin(a);
    InkBounds b;
    auto add = [&](const PenStep &p) {
        const double dx = p.x - x, dy = p.y - y;
        const double u = dx * c - dy * s;
        const double v = dx * s + dy * c;
        b.umin = std::min(b.umin, u);
        b.umax = std::max(b.umax, u);
        b.vmin = std::min(b.vmin, v);
        b.vmax = std::max(b.vmax, v);
        ++b.points;
    };
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (!steps[i].draw) continue;
        add(steps[i - 1]);
        add(steps[i]);
    }
    return b;
}

class TextPlot : public PlotTest {
protected:
    // A plot whose strokes come back at 1/64 plot unit.
    void SetUp() override
    {
        PlotTest::SetUp();
        open_plot();
    }
};

} // namespace kavrix::test
