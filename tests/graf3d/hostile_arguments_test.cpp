// Hostile numbers inside a graf3d axis system (the general sweep reaches
// level 3 through graf3): every routine refuses or draws nothing, and the
// plot still ends cleanly.

#include <climits>
#include <cmath>
#include <limits>

#include "graf3d/plot_3d_fixture.h"

namespace kavrix {
namespace {

class Hostile3dTest : public test::Plot3dTest {};

// Every call returns infinity, so surfun gets infinite heights wherever it samples.
double explode(double, double) { return std::numeric_limits<double>::infinity(); }

TEST_F(Hostile3dTest, NumbersThatCannotBeDrawn)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Each pass runs the whole sequence below with one of these values, in its own plot opened by
    // open_3d and closed at the end.
    const double values[] = {NAN, inf, -inf, 1e308, -1e308, 1e-308};
    // A 4 x 4 matrix of 1e308 heights; the sixth entry is replaced by the pass's value.
    std::vector<double> big(4 * 4, 1e308);
    for (double v : values) {
        SCOPED_TRACE(v);
        open_3d();
        strt3d(v, 0, 0);
        conn3d(0, v, 0);
        strt3d(0, 0, 0);
        conn3d(0, 0, 1e308);
        // The 1e308 segments are drawn once with EYE clipping and once with NONE, so both clipping
        // paths see them.
        clip3d("EYE");
        conn3d(1e308, -1e308, 1e308);
        clip3d("NONE");
        conn3d(-1e308, 1e308, 0);
        double xp = 0, yp = 0;
        abs3pt(v, v, v, &xp, &yp);
        tr3rot(v, 0, 0);
        tr3axs(v, 1e-308, 0, 90);
        tr3res();
        tr3shf(1e308, 1e308, 0);
        tr3scl(1e308, 1e308, 1e308);
        box3d();
        tr3res();
        const double x[4] = {0, v, 5, 10}, y[4] = {0, 3, v, 10};
        big[5] = v;
        surfce(x, 4, y, 4, big.data());
        surmat(big.data(), 4, 4, INT_MAX, INT_MIN);
        surmat(big.data(), 4, 4, INT_MIN, 1);
        surfun(explode, INT_MAX, 1, 1, 1);
        surfun(explode, 1, v, 1, 1);
        surfun(explode, 1, 1, 1, 1);
        sursze(v, 1, 0, 1);
        grfini(v, 0, 0, 1, 0, 0, 1, 1, 0);
        vscl3d(v);
        view3d(v, 0, 0, "ABS");
        vfoc3d(0, v, 0, "USER");
        vup3d(v);
        vang3d(v);
        vclp3d(v, v);
        endgrf();
        // A valid system after endgrf checks that the plot still accepts one.
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        close_plot();
        // Level 0 means close_plot ended the plot despite the earlier calls.
        EXPECT_EQ(test::record()->kernel.level, 0);
    }
}

} // namespace
} // namespace kavrix
