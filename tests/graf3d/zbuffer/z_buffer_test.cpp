// The z-buffer: its start and end on raster and PostScript pages, the depth
// array, Gouraud triangles against an independent barycentric reference,
// the rasterisation cases of the triangle walk, the fast walks against the
// plain ones, depth-tested lines and smooth shaded surfaces.

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

class ZBufferTest : public test::MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;

    void TearDown() override
    {
        set_depth_array_limit_for_testing(0);
        test::MessageCaptureTest::TearDown();
    }
    // An RGB memory raster of 853 x 603 pixels, cleared to black.
    void open_raster()
    {
        imgfmt("RGB");
        metafl("VIRT");
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
    }
    ScreenState &raster() const { return *ctx->screen.screenState; }
    std::array<int, 3> pixel(int x, int y) const
    {
        const std::uint8_t *p = raster().pixelRows + static_cast<std::size_t>(y) * raster().rowBytes +
                                4 * static_cast<std::size_t>(x);
        return {p[0], p[1], p[2]};
    }
    bool drawn(int x, int y) const { return pixel(x, y) != std::array<int, 3>{0, 0, 0}; }
    std::vector<std::uint8_t> picture() const
    {
        const std::uint8_t *p = raster().pixelRows;
        return {p, p + static_cast<std::size_t>(raster().rowBytes) * raster().pictureHeight};
    }
};

// A triangle in pixels with a depth and a colour per vertex.
struct PixelTriangle {
    double x[3], y[3], z[3], r[3], g[3], b[3];

    // Barycentric weights of the point (px, py); whether it lies inside,
    // by a margin of inside (positive) or outside (negative).
    bool weights(double px, double py, double w[3], double margin = 0.01) const
    {
        const double d = (y[1] - y[2]) * (x[0] - x[2]) + (x[2] - x[1]) * (y[0] - y[2]);
        w[0] = ((y[1] - y[2]) * (px - x[2]) + (x[2] - x[1]) * (py - y[2])) / d;
        w[1] = ((y[2] - y[0]) * (px - x[2]) + (x[0] - x[2]) * (py - y[2])) / d;
        w[2] = 1 - w[0] - w[1];
        return w[0] > margin && w[1] > margin && w[2] > margin;
    }
    static double mix(const double v[3], const double w[3])
    {
        return v[0] * w[0] + v[1] * w[1] + v[2] * w[2];
    }
};

void draw(GlobalRecord *ctx, const PixelTriangle &t) { qqztri(ctx, t.x, t.y, t.z, t.r, t.g, t.b); }

TEST_F(ZBufferTest, InterpenetratingTrianglesShowTheNearerSurfaceAtEveryPixel)
{
    open_raster();
    ASSERT_EQ(zbfini(), 0);
    // Whole rows at the vertices, so that the walk and the plane agree.
    const PixelTriangle a{{100, 700, 300}, {100, 150, 500}, {0.2, 0.8, 0.5},
                          {1, 0, 0},       {0, 1, 0},       {0, 0, 1}};
    const PixelTriangle b{{150, 650, 600}, {450, 80, 520}, {0.7, 0.3, 0.4},
                          {1, 0, 1},       {1, 1, 0},      {0, 1, 1}};
    draw(ctx, a);
    draw(ctx, b);
    int compared = 0, from_a = 0, from_b = 0;
    for (int y = 0; y < 603; ++y) {
        for (int x = 0; x < 853; ++x) {
            double wa[3], wb[3];
            const bool in_a = a.weights(x, y, wa), in_b = b.weights(x, y, wb);
            if (!in_a && !in_b) continue;
            // Pixels near an edge of either triangle are left to the walk's rounding.
            if (in_a != a.weights(x, y, wa, -0.01) || in_b != b.weights(x, y, wb, -0.01)) continue;
            const PixelTriangle *t = in_a ? &a : &b;
            const double *w = in_a ? wa : wb;
            if (in_a && in_b) {
                const double za = PixelTriangle::mix(a.z, wa), zb = PixelTriangle::mix(b.z, wb);
                if (std::fabs(za - zb) < 0.01) continue; // where they cut each other
                if (zb < za) t = &b, w = wb;
                (t == &a ? from_a : from_b) += 1;
            }
            const std::array<int, 3> got = pixel(x, y);
            const double want[3] = {255 * PixelTriangle::mix(t->r, w),
                                    255 * PixelTriangle::mix(t->g, w),
                                    255 * PixelTriangle::mix(t->b, w)};
            for (int k = 0; k < 3; ++k) {
                ASSERT_NEAR(got[k], want[k], 1.0) << "pixel " << x << ", " << y << " channel " << k;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 100000);
    EXPECT_GT(from_a, 10000);
    EXPECT_GT(from_b, 10000);
    zbffin();
    EXPECT_EQ(messages->take(), "");
}

TEST_F(ZBufferTest, RowsOfTheTriangleWalk)
{
    open_raster();
    ASSERT_EQ(zbfini(), 0);
    const double z[3] = {0.5, 0.5, 0.5}, one[3] = {1, 1, 1};
    // Within 0.1 pixel of one row: two spans on row 30, x 100..200.
    const double x1[3] = {100, 150, 200}, y1[3] = {30, 30.05, 29.95};
    qqztri(ctx, x1, y1, z, one, one, one);
    EXPECT_TRUE(drawn(100, 30) && drawn(150, 30) && drawn(200, 30));
    EXPECT_FALSE(drawn(99, 30) || drawn(201, 30) || drawn(150, 29) || drawn(150, 31));
    // 10.05 lies within 0.1 of 10: a flat top, rows 10 to 20.
    const double x2[3] = {300, 400, 350}, y2[3] = {10.0, 10.05, 20.0};
    qqztri(ctx, x2, y2, z, one, one, one);
    EXPECT_TRUE(drawn(300, 10) && drawn(400, 10) && drawn(350, 20));
    EXPECT_FALSE(drawn(350, 9) || drawn(350, 21));
}

TEST_F(ZBufferTest, DepthTestKeepsEqualDepthsAndSkipsFartherOnes)
{
    open_raster();
    ASSERT_EQ(zbfini(), 0);
    const double x[3] = {10, 60, 10}, y[3] = {10, 10, 60};
    const double red[3] = {1, 1, 1}, none[3] = {0, 0, 0};
    const double near_[3] = {0.4, 0.4, 0.4}, far_[3] = {0.6, 0.6, 0.6};
    qqztri(ctx, x, y, near_, red, none, none);
    qqztri(ctx, x, y, far_, none, red, none); // hidden
    EXPECT_EQ(pixel(20, 20), (std::array<int, 3>{255, 0, 0}));
    qqztri(ctx, x, y, near_, none, none, red); // same depth: drawn again
    EXPECT_EQ(pixel(20, 20), (std::array<int, 3>{0, 0, 255}));
    zbfres();
    const float *d = raster().screenDepthBuffer.get();
    for (std::size_t i = 0, n = 853u * 603u; i < n; ++i) ASSERT_EQ(d[i], 2.0f);
    qqztri(ctx, x, y, far_, none, red, none); // visible after the reset
    EXPECT_EQ(pixel(20, 20), (std::array<int, 3>{0, 255, 0}));
    zbfers();
    EXPECT_FALSE(drawn(20, 20));
}

// Seeded random triangles: the walk that skips rows outside the clip draws
// exactly what the plain walk does.
TEST_F(ZBufferTest, ClampedWalksDrawWhatThePlainWalksDraw)
{
    open_raster();
    ASSERT_EQ(zbfini(), 0);
    const unsigned seed = 20261215;
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> px(-200, 1050), py(0, 800), unit(0, 1);
    std::vector<PixelTriangle> triangles(60);
    for (PixelTriangle &t : triangles) {
        for (int i = 0; i < 3; ++i) {
            t.x[i] = px(rng);
            t.y[i] = py(rng);
            t.z[i] = unit(rng);
            t.r[i] = unit(rng);
            t.g[i] = unit(rng);
            t.b[i] = unit(rng);
        }
    }
    for (const PixelTriangle &t : triangles) draw(ctx, t);
    const double lx[2] = {-300, 1200}, ly[2] = {20, 580}, lz[2] = {0.1, 0.2};
    qqzlin(ctx, lx, ly, intrgb(1, 1, 1), lz);
    const std::vector<std::uint8_t> fast = picture();
    zbfers();
    zbfres();
    for (const PixelTriangle &t : triangles) qqztri_reference(ctx, t.x, t.y, t.z, t.r, t.g, t.b);
    qqzlin_reference(ctx, lx, ly, intrgb(1, 1, 1), lz);
    EXPECT_TRUE(fast == picture());
}

TEST_F(ZBufferTest, HugeCoordinatesCostOnlyTheVisibleRows)
{
    open_raster();
    ASSERT_EQ(zbfini(), 0);
    const double x[3] = {-1e9, 1e9, 0}, y[3] = {-1e9, 5, 1e9}, z[3] = {0.5, 0.5, 0.5};
    const double one[3] = {1, 1, 1};
    qqztri(ctx, x, y, z, one, one, one);
    EXPECT_TRUE(drawn(400, 300));
    const double lx[2] = {-2e9, 2e9}, ly[2] = {-3e9, 3e9}, lz[2] = {0.1, 0.1};
    qqzlin(ctx, lx, ly, intrgb(1, 0, 0), lz);
    EXPECT_EQ(pixel(200, 300), (std::array<int, 3>{255, 0, 0}));
    const double nx[3] = {NAN, 10, 20}, ny[3] = {5, NAN, 30};
    qqztri(ctx, nx, ny, z, one, one, one); // not a number: nothing
}

TEST_F(ZBufferTest, LinesWinOnTheSurfaceAndHideBehindIt)
{
    open_raster();
    ASSERT_EQ(zbfini(), 0);
    const double x[3] = {0, 800, 0}, y[3] = {0, 0, 600}, z[3] = {0.5, 0.5, 0.5};
    const double grey[3] = {0.5, 0.5, 0.5};
    qqztri(ctx, x, y, z, grey, grey, grey);
    const int red = intrgb(1, 0, 0);
    struct Case {
        double depth;
        int row;
        bool shown;
    } cases[] = {{0.5, 100, true}, {0.502, 110, false}, {0.5009, 120, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.depth);
        const double lx[2] = {20, 200}, ly[2] = {double(c.row), double(c.row)};
        const double lz[2] = {c.depth, c.depth};
        qqzlin(ctx, lx, ly, red, lz);
        EXPECT_EQ(pixel(100, c.row) == (std::array<int, 3>{255, 0, 0}), c.shown);
    }
    // zbflin's own tolerance: 0.00002 behind is hidden.
    qqwext(ctx, 17, 0);
    const double lx[2] = {20, 200}, ly[2] = {130, 130}, lz[2] = {0.50002, 0.50002};
    qqzlin(ctx, lx, ly, red, lz);
    qqwext(ctx, 18, 0);
    EXPECT_NE(pixel(100, 130), (std::array<int, 3>{255, 0, 0}));
    // Ends at 10.4 and 10.6 make the pixels 10 and 11.
    zbfers();
    const double sx[2] = {10.4, 10.6}, sy[2] = {5, 5}, sz[2] = {0, 0};
    qqzlin(ctx, sx, sy, red, sz);
    EXPECT_TRUE(drawn(10, 5) && drawn(11, 5));
    EXPECT_FALSE(drawn(9, 5) || drawn(12, 5));
}

// A line along the view, with the eye half a unit before the box: the box
// and no clipping keep it up to where it passes the eye, also before the
// near plane (depth 1 from the eye, y = -0.5); the view volume cuts it there.
// Nothing is mirrored to the other side of the centre.
TEST_F(ZBufferTest, LinesNearTheEyeAreCutOnlyWhereTheyPassIt)
{
    open_raster();
    nograf();
    view3d(0, -1.5, 0, "ABS");
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2); // box -1..1: x = 5 + 5 xb
    ASSERT_EQ(zbfini(), 0);
    auto image = [&](double yb, double &px, double &py) {
        double xp = 0, yp = 0;
        ASSERT_TRUE(project_clip_point(ctx, qqgsc3(ctx, 0.05, yb, 0.05), xp, yp));
        plot_to_pixels(ctx, xp, yp, px, py);
    };
    auto drawn_at = [&](double yb) {
        double px = 0, py = 0;
        image(yb, px, py);
        if (!(px >= 1 && px < 851 && py >= 1 && py < 601)) return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (drawn(int(px + 0.5) + dx, int(py + 0.5) + dy)) return true;
        return false;
    };
    double cx = 0, cy = 0;
    image(1e6, cx, cy); // the vanishing point of the line
    const struct {
        const char *clip;
        double from; // box y of the first end; the eye lies at -1.5
        bool near_end;
    } cases[] = {{"WORL", -1, true}, {"NONE", -1, true}, {"NONE", -3, true}, {"EYE", -1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " from " << c.from);
        zbfres();
        zbfers();
        clip3d(c.clip);
        zbflin(5.25, 5 + 5 * c.from, 5.25, 5.25, 10, 5.25);
        EXPECT_TRUE(drawn_at(1) && drawn_at(-0.5));
        EXPECT_EQ(drawn_at(-1), c.near_end);
        int mirrored = 0;
        for (int y = int(cy) + 2; y < 603; ++y)
            for (int x = 0; x < int(cx) - 1; ++x) mirrored += drawn(x, y) ? 1 : 0;
        EXPECT_EQ(mirrored, 0);
    }
    zbffin();
    EXPECT_EQ(messages->take(), "");
}

TEST_F(ZBufferTest, StartAndEndKeepTheirOrder)
{
    open_raster();
    EXPECT_EQ(zbfini(), 0);
    EXPECT_EQ(zbfini(), 1);
    EXPECT_NE(messages->take().find("z-buffer is already in use"), std::string::npos);
    zbffin();
    EXPECT_EQ(ctx->graf3d.zBufferActive, 0);
    EXPECT_EQ(ctx->raster.imageModeOn, 0);
    EXPECT_FALSE(raster().screenDepthBuffer);
    zbffin();
    zbfres();
    EXPECT_NE(messages->take().find("No initialization of z-buffer"), std::string::npos);
    // Without a depth array the z-buffer draws every pixel; reset and erase do nothing.
    zbfmod("OFF");
    EXPECT_EQ(zbfini(), 0);
    EXPECT_FALSE(raster().screenDepthBuffer);
    zbfres();
    zbfers();
    EXPECT_EQ(messages->take(), "");
    zbffin();
    // kavfin ends a z-buffer left open.
    zbfmod("ON");
    EXPECT_EQ(zbfini(), 0);
    kavfin();
    EXPECT_EQ(ctx->graf3d.zBufferActive, 0);
}

// Without memory for the depths zbfini reports it (warning 53, status 1),
// yet the z-buffer is open and draws every pixel in order: a nearer
// triangle drawn first is painted over by a farther one. A shaded surface
// that would start its own z-buffer gives up and leaves none open.
TEST_F(ZBufferTest, AZBufferWithoutItsDepthsStillDraws)
{
    open_raster();
    view3d(4, -5, 4, "ABS");
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    set_depth_array_limit_for_testing(1000);
    EXPECT_EQ(zbfini(), 1);
    EXPECT_EQ(messages->take(), " <<<< Warning 53: Not enough memory in zbfini!\n");
    EXPECT_EQ(ctx->graf3d.zBufferActive, 1);
    EXPECT_EQ(ctx->raster.imageModeOn, 1);
    EXPECT_FALSE(raster().screenDepthBuffer);
    const double tx[3] = {0, 10, 0}, ty[3] = {0, 0, 10};
    const double near_z[3] = {6, 6, 6}, far_z[3] = {4, 4, 4};
    const int red[3] = {intrgb(1, 0, 0), intrgb(1, 0, 0), intrgb(1, 0, 0)};
    const int blue[3] = {intrgb(0, 0, 1), intrgb(0, 0, 1), intrgb(0, 0, 1)};
    zbftri(tx, ty, near_z, red);
    zbftri(tx, ty, far_z, blue);
    double xp = 0, yp = 0, px = 0, py = 0, b[3];
    qqpos3(ctx, 2, 2, 5, b[0], b[1], b[2]);
    ASSERT_TRUE(project_clip_point(ctx, qqgsc3(ctx, b[0], b[1], b[2]), xp, yp));
    plot_to_pixels(ctx, xp, yp, px, py);
    EXPECT_EQ(messages->take(), "");
    zbfres(); // no depths to reset
    EXPECT_NE(messages->take().find("No initialization of z-buffer"), std::string::npos);
    zbffin();
    EXPECT_EQ(pixel(int(px + 0.5), int(py + 0.5)), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(messages->take(), "");
    EXPECT_EQ(ctx->graf3d.zBufferActive, 0);
    EXPECT_EQ(ctx->raster.imageModeOn, 0);

    shdmod("SMOOTH", "SURFACE");
    const std::vector<std::uint8_t> before = picture();
    const double xs[2] = {2, 8}, ys[2] = {2, 8}, zs[4] = {1, 9, 9, 1}, levels[2] = {3, 6};
    const struct {
        const char *name;
        std::function<void()> draw;
    } shaded[] = {{"surshd", [&] { surshd(xs, 2, ys, 2, zs); }},
                  {"conshd3d", [&] { conshd3d(xs, 2, ys, 2, zs, levels, 2); }}};
    for (const auto &routine : shaded) {
        SCOPED_TRACE(routine.name);
        routine.draw();
        EXPECT_EQ(messages->take(),
                  std::string(" <<<< Warning 53: Not enough memory in ") + routine.name + "!\n");
        EXPECT_EQ(ctx->graf3d.zBufferActive, 0);
        EXPECT_EQ(ctx->raster.imageModeOn, 0);
        EXPECT_EQ(picture(), before);
    }
    set_depth_array_limit_for_testing(0);
    EXPECT_EQ(zbfini(), 0);
    zbffin();
}

TEST_F(ZBufferTest, SettersAndRefusals)
{
    open_raster();
    struct Case {
        double factor;
        bool taken;
    } cases[] = {{10, true}, {1, true}, {10.5, false}, {0.5, false}, {NAN, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.factor);
        ctx->graf3d.zBufferScale = 3;
        zbfscl(c.factor);
        EXPECT_EQ(ctx->graf3d.zBufferScale, c.taken ? c.factor : 3);
        EXPECT_EQ(messages->take().find("Warning 2:") != std::string::npos, !c.taken);
    }
    const double v[3] = {1, 2, 3};
    const int ic[3] = {1, 2, 3};
    zbftri(v, v, v, ic);
    zbflin(1, 2, 3, 4, 5, 6);
    EXPECT_NE(messages->take().find("Warning 3:"), std::string::npos); // level 1
    kavfin();
    metafl("HPGL");
    kavini();
    messages->attach();
    EXPECT_EQ(zbfini(), 1);
    EXPECT_NE(messages->take().find("Warning 40:"), std::string::npos);
    kavfin();
    std::filesystem::remove("kavrix.hpg");
}

TEST_F(ZBufferTest, PostScriptPagesGetARasterOfTheirOwnResolution)
{
    metafl("POST");
    kavini();
    messages->attach();
    ctx = test::record();
    ctx->kernel.protocolMode = 0;
    const int w = ctx->device.windowWidth, h = ctx->device.windowHeight;
    ctx->device.deviceScale = 1.0; // the page in plot units, as the sizes below assume
    ASSERT_EQ(zbfini(), 0);
    EXPECT_EQ(ctx->device.windowWidth, 631);
    EXPECT_EQ(ctx->device.windowHeight, 446);
    EXPECT_EQ(raster().pictureWidth, 631);
    EXPECT_DOUBLE_EQ(ctx->graf3d.pixelScale, 0.2125984251968504);
    zbffin();
    EXPECT_EQ(ctx->device.windowWidth, w);
    EXPECT_EQ(ctx->device.windowHeight, h);
    EXPECT_EQ(ctx->graf3d.pixelScale, 1.0);
    kavfin();
}

// A smooth surface opens and ends a z-buffer of its own and shows colours
// running across its cells; zbftri and zbflin draw into an open one.
TEST_F(ZBufferTest, SmoothSurfacesAndThePublicTriangleAndLine)
{
    open_raster();
    view3d(4, -5, 4, "ABS");
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    shdmod("SMOOTH", "SURFACE");
    double xs[6], ys[6], zs[36];
    for (int i = 0; i < 6; ++i) xs[i] = ys[i] = 2.0 * i;
    for (int i = 0; i < 36; ++i) zs[i] = (i / 6) + (i % 6);
    surshd(xs, 6, ys, 6, zs);
    EXPECT_EQ(ctx->graf3d.zBufferActive, 0);
    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < 603; y += 3)
        for (int x = 0; x < 853; x += 3) colours.insert(pixel(x, y));
    EXPECT_GT(colours.size(), 100u);

    ASSERT_EQ(zbfini(), 0);
    zbfers();
    const double tx[3] = {0, 10, 0}, ty[3] = {0, 0, 10}, tz[3] = {5, 5, 5};
    const int ic[3] = {intrgb(1, 0, 0), intrgb(1, 0, 0), intrgb(1, 0, 0)};
    zbftri(tx, ty, tz, ic);
    setrgb(0, 1, 0);
    zbflin(0, 0, 6, 10, 10, 6); // above the triangle
    zbflin(0, 0, 4, 10, 10, 4); // below it: hidden
    struct Case {
        double z;
        std::array<int, 3> seen;
    } cases[] = {{6, {0, 255, 0}}, {4, {255, 0, 0}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.z);
        double xp = 0, yp = 0, px = 0, py = 0, b[3];
        qqpos3(ctx, 2, 2, c.z, b[0], b[1], b[2]);
        ASSERT_TRUE(project_clip_point(ctx, qqgsc3(ctx, b[0], b[1], b[2]), xp, yp));
        plot_to_pixels(ctx, xp, yp, px, py);
        EXPECT_EQ(pixel(int(px + 0.5), int(py + 0.5)), c.seen);
    }
    zbffin();
    EXPECT_EQ(messages->take(), "");
}

} // namespace
} // namespace kavrix
