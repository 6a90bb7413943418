// 3D clipping and the 3D pen: segments and polygons against the box and the
// view volume, moves and draws as a plotter carries them out, and lines that
// pass behind the eye.

#include <cmath>

#include "graf3d/plot_3d_fixture.h"

namespace kavrix {
namespace {

using Lines3dTest = test::Plot3dTest;

TEST(Clipping3dTest, SegmentsAgainstTheBox)
{
    GlobalRecord *ctx = test::record();
    test::start_plot(ctx, 201);
    struct {
        double from[3], to[3];
        int visible;
        double x0, x1;
    } cases[] = {
        {{-2, 0, 0}, {2, 0, 0}, 1, -1, 1},     // cut at both faces
        {{-0.5, 3, -2}, {0.5, -3, -1.5}, 0, 0, 0}, // below the box, crossing it in y
        {{-0.5, 0, 1}, {0.5, 0, 1}, 1, -0.5, 0.5}, // on the top face
        {{0, 0, 0}, {4, 0, 2}, 1, 0, 1},       // leaves through the x face before the top
    };
    for (const auto &c : cases) {
        double x[2] = {c.from[0], c.to[0]}, y[2] = {c.from[1], c.to[1]}, z[2] = {c.from[2], c.to[2]};
        EXPECT_EQ(qqclp1(ctx, x, y, z), c.visible);
        if (c.visible == 0) continue;
        EXPECT_DOUBLE_EQ(x[0], c.x0);
        EXPECT_DOUBLE_EQ(x[1], c.x1);
    }
}

TEST(Clipping3dTest, SegmentAcrossTheViewVolumeIsShortenedAtBothEnds)
{
    double x[2] = {-3, 3}, y[2] = {0, 0}, z[2] = {0.5, 0.5}, w[2] = {1, 1};
    EXPECT_EQ(qqclp3(x, y, z, w), 1);
    EXPECT_DOUBLE_EQ(x[0], -1);
    EXPECT_DOUBLE_EQ(x[1], 1);
    double bx[2] = {-3, -2}, by[2] = {0, 0}, bz[2] = {0.5, 0.5}, bw[2] = {1, 1};
    EXPECT_EQ(qqclp3(bx, by, bz, bw), 0);
    EXPECT_EQ(qqcsc3(0, 0, -0.1, 1), 1);
    EXPECT_EQ(qqcsc3(1, -1, 1, 1), 0);
}

TEST(Clipping3dTest, PolygonsAgainstTheBox)
{
    GlobalRecord *ctx = test::record();
    test::start_plot(ctx, 201);
    // One vertex beyond the lower x face: a quadrangle, colours carried only
    // for the z-buffer.
    for (int zbuffer : {0, 1}) {
        ctx->graf3d.zBufferActive = zbuffer;
        double x[8] = {-2, 0, 0}, y[8] = {0, -0.5, 0.5}, z[8] = {0, 0, 0};
        double r[8] = {1, 0, 0}, g[8] = {0, 0, 0}, b[8] = {0, 0, 0};
        ASSERT_EQ(qqclp2(ctx, x, y, z, r, g, b, 3), 4);
        for (int i = 0; i < 4; ++i) EXPECT_GE(x[i], -1.0);
        EXPECT_NEAR(r[0], zbuffer == 1 ? 0.5 : 1.0, 1e-6);
    }
    ctx->graf3d.zBufferActive = 0;
    // A pentagon that loses a corner at four faces would need 9 vertices.
    double x[8] = {-1.2, 0, 1.2, 0, -0.8}, y[8] = {0, 1.2, 0, -1.2, -0.8}, z[8] = {0, 0, 0, 0, 0};
    double c[8] = {};
    EXPECT_EQ(qqclp2(ctx, x, y, z, c, c, c, 5), 0);

    // The colour of a shaded polygon: the top side colour, or the background
    // in mesh mode ONLY; channels only for the z-buffer.
    surclr(40, 50);
    ctx->device.currentColour = 7;
    double r[3] = {-1, -1, -1}, g[3] = {}, b[3] = {};
    EXPECT_EQ(qqclr3d(ctx, r, g, b, 3), 40);
    EXPECT_EQ(r[2], -1.0);
    ctx->graf3d.zBufferActive = 1;
    ctx->graf3d.meshMode = 2;
    EXPECT_EQ(qqclr3d(ctx, r, g, b, 3), ctx->raster.backgroundIndex);
    double wr = 0, wg = 0, wb = 0;
    qqgrgb(ctx, ctx->raster.backgroundIndex, &wr, &wg, &wb);
    EXPECT_EQ(r[2], wr);
    ctx->graf3d.zBufferActive = 0;

    const double p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0}, q1[3] = {0, 1, 0}, q2[3] = {2, 1, 0};
    double px = 0, py = 0, pz = 0;
    qqcut3d(p1, p2, q1, q2, px, py, pz);
    EXPECT_EQ(px, 1.0);
}

TEST_F(Lines3dTest, BoxEdgesInTheirOrder)
{
    open_3d();
    box3d();
    const double h = 1;
    expect_steps(close_plot(),
                 {at(false, -h, -h, -h), at(true, h, -h, -h), at(true, h, h, -h), at(true, -h, h, -h),
                  at(true, -h, -h, -h), at(true, -h, -h, h), at(true, h, -h, h), at(true, h, h, h),
                  at(true, -h, h, h), at(true, -h, -h, h), at(false, h, -h, h), at(true, h, -h, -h),
                  at(false, h, h, -h), at(true, h, h, h), at(false, -h, h, h), at(true, -h, h, -h)});
}

TEST_F(Lines3dTest, BoxClippingEndsAndRestartsOnTheFace)
{
    open_3d();
    tr3rot(0, 0, 0.0001); // a user transformation does not move the box
    strt3d(0, 0, 0);
    conn3d(2, 0, 0);
    conn3d(0, 0.5, 0);
    expect_steps(close_plot(), {at(false, 0, 0, 0), at(true, 1, 0, 0), at(false, 1, 0.25, 0),
                                at(true, 0, 0.5, 0)});
}

TEST_F(Lines3dTest, NoClippingCutsLinesWhereTheyPassTheEye)
{
    // The eye just in front of the box; the second point lies behind it.
    open_3d(0, -3, 0);
    clip3d("NONE");
    strt3d(0, 0, 0);
    conn3d(0, -10, 0.1);
    conn3d(0.2, 0, 0);
    EXPECT_EQ(messages->take(), "");
    // Depth is y + 3. The part before the near plane (depth 1, y = -2) is
    // drawn too: the first line rises from the centre to the top of the page,
    // the second comes from beyond the right edge, along the image of its
    // part just in front of the eye, and nothing reaches the mirrored side.
    const std::vector<test::PenStep> steps = close_plot();
    ASSERT_EQ(steps.size(), 4u);
    const test::PenStep centre = at(false, 0, 0, 0), end = at(true, 0.2, 0, 0);
    expect_steps({steps[0], steps[1], steps[3]}, {centre, {true, centre.x, 0}, end});
    EXPECT_FALSE(steps[2].draw);
    EXPECT_EQ(steps[2].x, 2969);
    const test::PenStep near_eye = at(true, 0.1402, -2.99, 0.0299); // depth 0.01
    EXPECT_NEAR((steps[2].x - end.x) * (near_eye.y - end.y) - (steps[2].y - end.y) * (near_eye.x - end.x),
                0, 1e-3 * std::hypot(steps[2].x - end.x, steps[2].y - end.y) *
                       std::hypot(near_eye.x - end.x, near_eye.y - end.y));
}

TEST_F(Lines3dTest, ViewVolumeClipping)
{
    open_3d(0, -3, 0);
    clip3d("EYE");
    strt3d(0, 0, 0);
    conn3d(0, -10, 0.1);
    conn3d(0.1, 0, 0);
    expect_steps(close_plot(), {at(false, 0, 0, 0), at(true, 0, -2, 0.02), at(false, 0.08, -2, 0.02),
                                at(true, 0.1, 0, 0)});
}

TEST_F(Lines3dTest, PolylineBreaksAtGaps)
{
    open_3d();
    gapsiz(3, "X");
    const double x[4] = {1, 2, 6, 7}, y[4] = {5, 5, 5, 5}, z[4] = {5, 5, 5, 5};
    polyl3(ctx, x, y, z, 4);
    expect_steps(close_plot(), {at(false, -0.8, 0, 0), at(true, -0.6, 0, 0), at(false, 0.2, 0, 0),
                                at(true, 0.4, 0, 0)});
}

TEST_F(Lines3dTest, APlaneProjectionNeverMirrorsWhatLiesBehindTheEye)
{
    // A plane at height 0.5 from y = -5, behind the eye at y = -3, to y = 1;
    // the near plane lies at y = -2, half way up the axis rectangle.
    open_3d(0, -3, 0);
    grfini(-1, -5, 0.5, 1, -5, 0.5, 1, 1, 0.5);
    const double centre = ctx->graf3d.projectionCenter[1];
    const int left = ctx->axes.axisPosition[0], bottom = ctx->axes.axisPosition[1];
    const int width = ctx->axes.axisLength[0], height = ctx->axes.axisLength[1];
    for (int row = 0; row <= 12; ++row) {
        const int y = bottom - row * (height - 1) / 12;
        line(left, y, left + width - 1, y);
    }
    shdpat(16);
    rectan(left, bottom - height + 1, width, height); // a box whose lower corners lie behind the eye
    grffin();
    EXPECT_EQ(messages->take(), "");
    const std::vector<test::PenStep> steps = close_plot();
    // What lies in front of the eye at height 0.5 appears above the centre of
    // the projection; a mirrored point would appear below it.
    for (const test::PenStep &step : steps) EXPECT_LT(step.y, centre + 1e-6);
    EXPECT_GE(draws(steps), 7); // the rows from the near plane up
}

TEST_F(Lines3dTest, APlaneProjectionCutsLinesAtTheNearPlane)
{
    // The middle line of the plane at height 0.05 from y = -5 up to y = 1: it
    // passes the near plane (y = -2) half way, where the drawn line begins,
    // and a line that goes behind the eye ends there.
    open_3d(0, -3, 0);
    grfini(-1, -5, 0.05, 1, -5, 0.05, 1, 1, 0.05);
    const int x = ctx->axes.axisPosition[0] + (ctx->axes.axisLength[0] - 1) / 2;
    const int bottom = ctx->axes.axisPosition[1], top = bottom - ctx->axes.axisLength[1] + 1;
    const double bx = -1 + 2.0 * (x - ctx->axes.axisPosition[0]) / (ctx->axes.axisLength[0] - 1);
    line(x, bottom, x, top);
    line(x, top, x, bottom);
    grffin();
    expect_steps(close_plot(), {at(false, bx, -2, 0.05), at(true, bx, 1, 0.05), at(false, bx, 1, 0.05),
                                at(true, bx, -2, 0.05)});
}

TEST_F(Lines3dTest, RefusedCalls)
{
    open_plot();
    nograf();
    strt3d(0, 0, 0);
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 0);
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    conn3d(NAN, 0, 0);
    grfini(-1, -1, -1, 1, -1, -1, 1, 1, -1);
    EXPECT_EQ(ctx->kernel.level, 1);
    grffin();
    EXPECT_EQ(ctx->kernel.level, 3);
    EXPECT_EQ(messages->take(), " <<<< Warning 3: Incorrect level in strt3d!   ( 1)\n"
                                " <<<< Warning 9: Step equal zero in graf3d!\n"
                                " <<<< Warning 2: Incorrect parameter in conn3d!   (NaN)\n");
    EXPECT_EQ(draws(close_plot()), 0);
}

} // namespace
} // namespace kavrix
