// An HPGL plot with a 3D axis system from 0 to 10 on every axis (the box
// -1..1), its axes not drawn, and the plot points that the pen should
// receive.
#pragma once

#include <string>
#include <vector>

#include "device/plot_fixture.h"
#include "support/ghostscript.h"

namespace kavrix::test {

class Plot3dTest : public PlotTest {
protected:
    // A plot with the system 0..10 on every axis (box -1..1) seen from `eye`.
    void open_3d(double ex = 4, double ey = -5, double ez = 4)
    {
        open_plot();
        nograf();
        view3d(ex, ey, ez, "ABS");
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        messages->take();
    }
    // The same system on the SVG device, whose pixels are plot units, with
    // the solid pattern that the shaded routines fill with.
    void open_svg_3d(double ex = 4, double ey = -5, double ez = 4)
    {
        open_svg();
        nograf();
        view3d(ex, ey, ez, "ABS");
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        shdpat(16);
        messages->take();
    }
    // A page with the same system on PostScript ("PSCL") or PDF, written to
    // "<name>.ps" or "<name>.pdf" (the name returned); what the test draws
    // comes between this and kavfin.
    std::string open_page_3d(const char *format, const char *name)
    {
        const std::string file = open_page(format, name);
        nograf();
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        return file;
    }
    // The ink of a page written by open_page_3d as ghostscript (PostScript)
    // or poppler (PDF) renders it at 36 pixels an inch; a page that does not
    // render fails the test and has no ink.
    static PageInk rendered_ink(const std::string &file)
    {
        const PagePixels page = render_first_page(file, 36, 842, 595);
        EXPECT_EQ(page.error, "");
        return page_ink(page);
    }
    // The plot point of a box point, as the pen receives it.
    PenStep at(bool draw, double x, double y, double z) const
    {
        double xp = 0, yp = 0;
        EXPECT_TRUE(project_clip_point(ctx, qqgsc3(ctx, x, y, z), xp, yp));
        return {draw, xp, yp};
    }
    // The same for a user point.
    PenStep user_at(bool draw, double x, double y, double z) const
    {
        double xb = 0, yb = 0, zb = 0;
        qqpos3(ctx, x, y, z, xb, yb, zb);
        return at(draw, xb, yb, zb);
    }
    static void expect_steps(const std::vector<PenStep> &got,
                             const std::vector<PenStep> &want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].draw, want[i].draw);
            EXPECT_NEAR(got[i].x, want[i].x, 0.02);
            EXPECT_NEAR(got[i].y, want[i].y, 0.02);
        }
    }
};

} // namespace kavrix::test
