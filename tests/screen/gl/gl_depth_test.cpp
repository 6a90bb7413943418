// The z-buffer and transparency in OpenGL windows: a lit smooth surface
// through the canvas's depth test against the same plot on an RGB raster,
// the nearer of two triangles winning whatever their order, colour cells,
// zbfers, and transparent drawing blended onto the canvas as onto a
// window's bitmap.

#include <algorithm>
#include <functional>
#include <vector>

#include "gl_window_fixture.h"

namespace kavrix {
namespace {

using test::GlWindowTest;
using test::kGlHeight;
using test::kGlWidth;

// A lit smooth surface with a line on it, then two pixel triangles at
// depths 0.2 (red) and 0.6 (green), the farther drawn last.
void lit_surface_and_triangles()
{
    std::vector<double> gx(16), gz(16 * 16);
    for (int i = 0; i < 16; ++i) gx[i] = -1.0 + 2.0 * i / 15;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) gz[i * 16 + j] = 0.5 * gx[i] * gx[j];
    nograf();
    view3d(-4.0, -5.0, 3.0, "ABS");
    graf3d(-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1);
    shdmod("SMOOTH", "SURFACE");
    light("ON");
    ASSERT_EQ(zbfini(), 0);
    surshd(gx.data(), 16, gx.data(), 16, gz.data());
    color("WHITE");
    zbflin(-1, 0, 0, 1, 0, 0);
    zbffin();
    endgrf();

    ASSERT_EQ(zbfini(), 0);
    GlobalRecord *ctx = test::record();
    const double x[3] = {10, 110, 40}, y[3] = {10, 25, 90}, near_z[3] = {0.2, 0.2, 0.2};
    const double x2[3] = {50, 140, 90}, y2[3] = {20, 40, 110}, far_z[3] = {0.6, 0.6, 0.6};
    const double one[3] = {1, 1, 1}, zero[3] = {0, 0, 0};
    qqztri(ctx, x, y, near_z, one, zero, zero);
    qqztri(ctx, x2, y2, far_z, zero, one, zero);
    zbffin();
}

// The same scene in a GL window and on the memory raster, in RGB on black.
struct ScenePictures {
    test::GlPicture gl, raster;
};

class GlDepthTest : public GlWindowTest {
protected:
    ScenePictures draw_on_both(const std::function<void()> &scene)
    {
        ScenePictures p;
        open_plot("GL", kGlWidth, kGlHeight, false);
        scene();
        p.gl = shown();
        winmod("NONE");
        kavfin();
        EXPECT_EQ(messages->take(), "");
        open_plot("VIRT", kGlWidth, kGlHeight, false);
        scene();
        p.raster = raster_picture();
        kavfin();
        EXPECT_EQ(messages->take(), "");
        return p;
    }
};

TEST_F(GlDepthTest, ALitSurfaceAgreesWithTheRaster)
{
    const ScenePictures p = draw_on_both(lit_surface_and_triangles);
    ASSERT_EQ(p.gl.size(), p.raster.size());
    ASSERT_FALSE(p.gl.empty());
    const test::PictureDifference d = test::compare_pictures(p.gl, p.raster, 0);
    EXPECT_GT(d.inked, 5000);
    // Edge pixels of triangles differ: OpenGL fills the pixel centres
    // inside, the raster's spans include both ends.
    EXPECT_LT(d.differing, d.inked / 20) << d.differing << " of " << d.inked;
    EXPECT_EQ(test::picture_pixel(p.gl, kGlWidth, 60, 40), 0xFF0000);
    EXPECT_EQ(test::picture_pixel(p.gl, kGlWidth, 110, 60), 0x00FF00);
}

// Colour cells (qqtr2d and qquad2d) take the colours of their corners in
// an OpenGL window, mixed across them.
TEST_F(GlDepthTest, ColourCellsMixTheirCornersColours)
{
    open_plot("GL", kGlWidth, kGlHeight, false);
    ScreenState &s = screen();
    const int x[3] = {10, 100, 10}, y[3] = {10, 10, 100},
              same[3] = {0x010000FF, 0x010000FF, 0x010000FF};
    qqdtri(ctx, x, y, same);
    const int qx[4] = {120, 200, 200, 120}, qy[4] = {10, 10, 90, 90};
    const int corners[4] = {0x010000FF, 0x0100FF00, 0x0100FF00, 0x010000FF};
    qqdtri2(ctx, qx, qy, corners, 1);
    qqdtri2(ctx, qx, qy, corners, 2);
    const test::GlPicture p = shown();
    EXPECT_EQ(test::picture_pixel(p, kGlWidth, 30, 30), 0xFF0000);
    const int left = test::picture_pixel(p, kGlWidth, 122, 50),
              mid = test::picture_pixel(p, kGlWidth, 160, 50);
    EXPECT_GT(left >> 16, 200);
    EXPECT_NEAR(mid >> 16, 128, 8);
    EXPECT_NEAR((mid >> 8) & 255, 128, 8);
    (void)s;
}

// zbfers clears the picture to the background, zbfres the depths: a farther
// triangle then shows where a nearer one was.
TEST_F(GlDepthTest, ResetAndEraseOfTheZBuffer)
{
    open_plot("GL", kGlWidth, kGlHeight, false);
    nograf();
    graf3d(-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1);
    ASSERT_EQ(zbfini(), 0);
    const double x[3] = {10, 110, 40}, y[3] = {10, 25, 90}, near_z[3] = {0.2, 0.2, 0.2},
                 far_z[3] = {0.6, 0.6, 0.6};
    const double one[3] = {1, 1, 1}, zero[3] = {0, 0, 0};
    qqztri(ctx, x, y, near_z, one, zero, zero);
    qqztri(ctx, x, y, far_z, zero, one, zero);
    EXPECT_EQ(shown_at(40, 30), 0xFF0000);
    zbfres();
    qqztri(ctx, x, y, far_z, zero, one, zero);
    EXPECT_EQ(shown_at(40, 30), 0x00FF00);
    zbfers();
    EXPECT_EQ(shown_at(40, 30), 0);
    zbffin();
    endgrf();
    EXPECT_EQ(messages->take(), "");
}

// A transparent box over an opaque one is blended as on any true-colour
// window: the section's layer composed onto the canvas, or the canvas's own
// blending inside a z-buffer.
TEST_F(GlDepthTest, TransparentDrawingBlendsAsOnOtherWindows)
{
    const auto scene = [] {
        setrgb(0.0, 0.0, 1.0);
        recfll(100, 100, 1500, 1000, intrgb(0.0, 0.0, 1.0));
        tprval(0.5);
        tprini();
        recfll(800, 500, 1500, 1000, intrgb(1.0, 0.0, 0.0));
        recfll(800, 500, 1500, 1000, intrgb(1.0, 0.0, 0.0));
        tprfin();
    };
    test::GlPicture pictures[2];
    const char *devices[2] = {"GL", "XWIN"};
    for (int i = 0; i < 2; ++i) {
        open_plot(devices[i], kGlWidth, kGlHeight, false);
        scene();
        pictures[i] = shown();
        EXPECT_EQ(messages->take(), "");
        winmod("NONE");
        kavfin();
    }
    ASSERT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]);
    // Red over blue at a weight of 129/256, the box drawn twice as once.
    EXPECT_EQ(test::picture_pixel(pictures[0], kGlWidth, 100, 60), 0x80007E);
}

} // namespace
} // namespace kavrix
