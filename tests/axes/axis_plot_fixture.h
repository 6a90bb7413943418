// An HPGL plot with an undrawn axis system from 0 to 10 on both axes, and
// the plot coordinates of user values on its axes.
#pragma once

#include "device/plot_fixture.h"

namespace kavrix::test {

class AxisPlotTest : public PlotTest {
protected:
    void open_axes()
    {
        open_plot();
        nograf();
        graf(0, 10, 0, 2, 0, 10, 0, 2);
        messages->take();
    }
    static double px(double x)
    {
        double xp = 0, yp = 0;
        qqrel2(record(), x, 0, xp, yp);
        return xp;
    }
    static double py(double y)
    {
        double xp = 0, yp = 0;
        qqrel2(record(), 0, y, xp, yp);
        return yp;
    }
};

} // namespace kavrix::test
