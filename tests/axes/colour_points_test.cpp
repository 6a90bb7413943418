// Points coloured by Z in a colour axis system, read back from the PNG file
// that kavfin writes (and from PostScript rendered by ghostscript): boxes,
// single pixels and symbols in the colour the colour scale gives each value,
// points outside the scaling or without a number left out, and the refusals
// of curve3 and bars3d.

#include <cmath>
#include <limits>
#include <string>

#include "device/postscript/postscript_fixture.h"
#include "support/ghostscript.h"
#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

// A page of 8520 x 6020 plot units on the 853 x 603 raster: ten plot units
// to the pixel. The axis system spans 600 plot units per X unit and 400 per
// Y unit from its lower left corner (1000, 5000).
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr int kGrey = 0x808080; // the underflow colour, apart from the black page

int pixel_x(double x)
{
    return static_cast<int>(std::lround((1000 + 600 * x) / 10));
}
int pixel_y(double y)
{
    return static_cast<int>(std::lround((5000 - 400 * y) / 10));
}

int count_pixels(const test::DecodedImage &image, int rgb)
{
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += test::rgb_at(image, x, y) == rgb ? 1 : 0;
    return n;
}

class ColourPointsTest : public test::MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;

    // A colour axis system from 0 to 10 on X and Y with the colour scale
    // from 0 to 1 on the rainbow table (colours 1..254, under 0, over 255).
    void open_plot(const char *format = "PNG")
    {
        metafl(format);
        setfil("plot.png");
        imgfmt("RGB");
        page(8520, 6020);
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
        setind(0, 128 / 255.0, 128 / 255.0, 128 / 255.0);
        nograf();
        axspos(1000, 5000);
        axslen(6001, 4001);
        graf3(0, 10, 0, 1, 0, 10, 0, 1, 0, 1, 0, 0.1);
        ASSERT_EQ(ctx->kernel.level, 3);
        ASSERT_EQ(messages->take(), "");
    }
    test::DecodedImage close_plot()
    {
        kavfin();
        const test::DecodedImage image = test::decode_png("plot.png");
        EXPECT_TRUE(image.error.empty()) << image.error;
        return image;
    }
    int colour_of(double z) const { return ctx->raster.colourTable[jqqclr(ctx, z)] & 0xFFFFFF; }
};

// Boxes of setres's size, centred on the points, in the colour of Z; values
// beyond the scale in the table's first and last colour. curvx3 and curvy3
// hold one coordinate fixed. The colour set before is set again.
TEST_F(ColourPointsTest, BoxesTakeTheColourOfTheirValue)
{
    open_plot();
    setres(200, 100); // 20 x 10 pixels
    color("RED");
    const int red = ctx->device.currentColour;
    const double x[3] = {1, 2, 3}, y[3] = {1, 2, 3}, z[3] = {0.1, 0.5, 0.9};
    curve3(x, y, z, 3);
    const double z2[2] = {-1, 2};
    curvx3(x, 5, z2, 2);
    curvy3(7, y, z, 2);
    const int clip_right = ctx->kernel.clipXmax;
    const double edge_x[1] = {10}, edge_y[1] = {8}, edge_z[1] = {0.7};
    curve3(edge_x, edge_y, edge_z, 1); // cut at the right edge of the axis system
    EXPECT_EQ(ctx->kernel.clipXmax, clip_right);
    EXPECT_EQ(ctx->device.currentColour, red);
    EXPECT_EQ(messages->take(), "");
    const struct {
        double x, y, z;
    } expected[] = {
        {1, 1, 0.1}, {2, 2, 0.5}, {3, 3, 0.9}, {1, 5, -1}, {2, 5, 2}, {7, 1, 0.1}, {7, 2, 0.5},
    };
    const int under = colour_of(-1), over = colour_of(2), edge = colour_of(0.7);
    const test::DecodedImage image = close_plot();
    ASSERT_EQ(image.width, 853);
    ASSERT_EQ(under, kGrey);
    ASSERT_EQ(over, 0xFFFFFF);
    for (const auto &e : expected) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << " z " << e.z);
        const int cx = pixel_x(e.x), cy = pixel_y(e.y);
        const int c = colour_of(e.z);
        EXPECT_EQ(test::rgb_at(image, cx, cy), c);
        EXPECT_EQ(test::rgb_at(image, cx + 8, cy + 4), c);
        EXPECT_EQ(test::rgb_at(image, cx - 8, cy - 4), c);
        EXPECT_EQ(test::rgb_at(image, cx + 12, cy), 0);
        EXPECT_EQ(test::rgb_at(image, cx, cy + 7), 0);
    }
    EXPECT_EQ(test::rgb_at(image, pixel_x(10) - 9, pixel_y(8)), edge);
    EXPECT_EQ(test::rgb_at(image, pixel_x(10) + 1, pixel_y(8)), 0);
    // The left half of 21 by 11, without the column of the right axis line:
    // the raster clips to the pixels inside the axis lines.
    EXPECT_EQ(count_pixels(image, edge), 10 * 11);
}

// shdmod PIXE: one pixel per point on a raster device; shdmod SYMB: the
// marker symbol in the colour of Z.
TEST_F(ColourPointsTest, PixelAndSymbolModes)
{
    open_plot();
    shdmod("PIXE", "CURV");
    setres(200, 200);
    const double x[3] = {1, 2, 3}, y[3] = {1, 2, 3}, z[3] = {0.1, 0.5, 0.9};
    curve3(x, y, z, 3);
    shdmod("SYMB", "CURV");
    marker(0);
    hsymbl(200);
    const double sx[1] = {6}, sy[1] = {6}, sz[1] = {0.3};
    curve3(sx, sy, sz, 1);
    EXPECT_EQ(messages->take(), "");
    const int colours[3] = {colour_of(0.1), colour_of(0.5), colour_of(0.9)};
    const int symbol_colour = colour_of(0.3);
    const test::DecodedImage image = close_plot();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(count_pixels(image, colours[i]), 1);
        int found = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                found += test::rgb_at(image, pixel_x(x[i]) + dx, pixel_y(y[i]) + dy) == colours[i];
        EXPECT_EQ(found, 1);
    }
    // The square symbol's outline, 20 pixels wide, around (6, 6).
    EXPECT_EQ(test::rgb_at(image, pixel_x(6), pixel_y(6)), 0);
    EXPECT_EQ(test::rgb_at(image, pixel_x(6), pixel_y(6) - 10), symbol_colour);
    EXPECT_EQ(test::rgb_at(image, pixel_x(6) + 10, pixel_y(6)), symbol_colour);
    EXPECT_EQ(count_pixels(image, symbol_colour), 80);
}

// The raster draws symbols in whole pixels itself; they are clipped to the
// axis system all the same, up to the column of the right axis line.
TEST_F(ColourPointsTest, SymbolsAtTheEdgeAreClippedToTheAxisSystem)
{
    open_plot();
    shdmod("SYMB", "CURV");
    marker(0);
    hsymbl(200);
    const double x[1] = {10}, y[1] = {5}, z[1] = {0.3};
    curve3(x, y, z, 1);
    EXPECT_EQ(messages->take(), "");
    const int colour = colour_of(0.3);
    const test::DecodedImage image = close_plot();
    int inside = 0, outside = 0;
    for (int py = pixel_y(5) - 12; py <= pixel_y(5) + 12; ++py)
        for (int px = pixel_x(10) - 12; px <= pixel_x(10) + 12; ++px)
            (px < pixel_x(10) ? inside : outside) += test::rgb_at(image, px, py) == colour ? 1 : 0;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

// Points outside the scaling are reported (while scaling checks are on) and
// not drawn; points without a number are counted; after nobgd the points in
// the underflow colour stay undrawn, those in the overflow colour do not.
TEST_F(ColourPointsTest, PointsOutsideTheScalingOrWithoutANumberAreLeftOut)
{
    open_plot();
    setres(200, 200);
    const double x[6] = {11, 5, kNan, 1, 2, 3}, y[6] = {5, -0.5, 1, kNan, 3, 4};
    const double z[6] = {0.5, 0.5, 0.5, 0.5, kNan, 0.3};
    curve3(x, y, z, 6);
    EXPECT_EQ(messages->take(),
              " <<<< (  1.1000e+01 /  5.0000e+00) out of axis scaling in curve3!\n"
              " <<<< (  5.0000e+00 / -5.0000e-01) out of axis scaling in curve3!\n");
    EXPECT_EQ(ctx->axes.outOfScalingCount, 2);
    EXPECT_EQ(ctx->axes.nanCount, 3);
    EXPECT_EQ(ctx->kernel.warningCount, 0);
    shdmod("SYMB", "CURV"); // the same three points as symbols
    curve3(x + 2, y + 2, z + 2, 3);
    EXPECT_EQ(ctx->axes.nanCount, 6);
    shdmod("RECT", "CURV");

    errmod("CHECK", "OFF");
    curvx3(x, 5, z, 1);
    EXPECT_EQ(messages->take(), "");
    EXPECT_EQ(ctx->axes.outOfScalingCount, 2);

    nobgd();
    const double nx[2] = {5, 6}, ny[2] = {8, 8}, nz[2] = {-1, 2};
    curve3(nx, ny, nz, 2);
    const int point = colour_of(0.3);
    const test::DecodedImage image = close_plot();
    EXPECT_EQ(count_pixels(image, point), 21 * 21); // only the point at (3, 4)
    EXPECT_EQ(test::rgb_at(image, pixel_x(3), pixel_y(4)), point);
    EXPECT_EQ(count_pixels(image, kGrey), 0);
    EXPECT_EQ(test::rgb_at(image, pixel_x(6), pixel_y(8)), 0xFFFFFF);
}

// rpoint2 fills the box between two corners in user values, on logarithmic
// axes too; a value without a number is counted and leaves no box.
TEST_F(ColourPointsTest, BoxesBetweenCorners)
{
    open_plot();
    rpoint2(ctx, 3, 2, 1, 1, 0.5); // corners in either order
    rpoint2(ctx, 5, 5, 6, 6, kNan);
    EXPECT_EQ(ctx->axes.nanCount, 1);
    ctx->axes.scalingType[0] = 1; // X from 10^0 to 10^10
    rpoint2(ctx, 1e7, 8, 1e8, 9, 0.9);
    rpoint2(ctx, -1, 8, 1e8, 9, 0.1); // no logarithm of -1
    const int middle = colour_of(0.5), high = colour_of(0.9), low = colour_of(0.1);
    const test::DecodedImage image = close_plot();
    EXPECT_EQ(test::rgb_at(image, pixel_x(2), pixel_y(1.5)), middle);
    EXPECT_EQ(test::rgb_at(image, pixel_x(1) + 1, pixel_y(2) + 1), middle);
    EXPECT_EQ(test::rgb_at(image, pixel_x(3) - 1, pixel_y(1) - 1), middle);
    EXPECT_EQ(test::rgb_at(image, pixel_x(3) + 2, pixel_y(1.5)), 0);
    EXPECT_EQ(count_pixels(image, middle), 121 * 41); // both edges drawn
    EXPECT_EQ(test::rgb_at(image, pixel_x(7.5), pixel_y(8.5)), high);
    EXPECT_EQ(count_pixels(image, low), 0);
}

// Infinite and huge values in every mode, and huge boxes: whatever is drawn
// stays inside the axis system (pixels 100..700 by 100..500).
TEST_F(ColourPointsTest, HugeValuesStayInsideTheAxisSystem)
{
    open_plot();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double x[6] = {kInf, -kInf, 1e300, -1e300, 5, 5};
    const double y[6] = {5, 5, 5, 5, kInf, -1e300};
    const double z[6] = {kInf, -kInf, 1e300, -1e300, 0.5, 0.5};
    for (const char *mode : {"RECT", "PIXE", "SYMB"}) {
        shdmod(mode, "CURV");
        curve3(x, y, z, 6);
        curvx3(x, 1e300, z, 6);
        curvy3(-kInf, y, z, 6);
    }
    shdmod("RECT", "CURV");
    setres(2000000000, 2000000000);
    const double big_x[1] = {5}, big_y[1] = {5}, big_z[1] = {kInf};
    curve3(big_x, big_y, big_z, 1);
    sclpax(ctx, 0); // as the routines that draw through rpoint2 clip
    rpoint2(ctx, -1e300, -1e300, 1e300, 1e300, 0.2);
    rpoint2(ctx, 1, 1, kInf, 2, 0.2);
    sclpax(ctx, 1);
    const test::DecodedImage image = close_plot();
    int outside = 0;
    for (int row = 0; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column)
            if (column < 100 || column > 700 || row < 100 || row > 500)
                outside += test::rgb_at(image, column, row) != 0 ? 1 : 0;
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(test::rgb_at(image, 400, 300), colour_of(0.2));
}

// One point or block for the refusals.
const double kOne[1] = {1}, kHalf[1] = {0.5};
const int kCurrentColour[1] = {-1};

TEST_F(ColourPointsTest, Refusals)
{
    open_plot();
    struct Case {
        const char *what;
        int level, system;
        void (*call)(int n);
        int n;
        const char *warning;
    } cases[] = {
        {"curve3 at level 2", 2, 0, [](int n) { curve3(kOne, kOne, kHalf, n); }, 1,
         "Warning 3: Incorrect level in curve3!"},
        {"curve3 in a 3D system", 3, 3, [](int n) { curve3(kOne, kOne, kHalf, n); }, 1,
         "Warning 35: Confusion of graf3d and graf3 in curve3!"},
        {"curvx3 without points", 3, 0, [](int n) { curvx3(kOne, 1, kHalf, n); }, 0,
         "Warning 2: Incorrect parameter in curvx3!   ( 0)"},
        {"curvy3 with -5 points", 3, 0, [](int n) { curvy3(1, kOne, kHalf, n); }, -5,
         "Warning 2: Incorrect parameter in curvy3!   ( -5)"},
        {"bars3d in a 2D system", 3, 0,
         [](int n) { bars3d(kOne, kOne, kOne, kOne, kOne, kOne, kCurrentColour, n); }, 1,
         "Warning 35: Confusion of graf3d and graf3 in bars3d!"},
        {"bars3d at level 2", 2, 3,
         [](int n) { bars3d(kOne, kOne, kOne, kOne, kOne, kOne, kCurrentColour, n); }, 1,
         "Warning 3: Incorrect level in bars3d!"},
        {"bars3d without blocks", 3, 3,
         [](int n) { bars3d(kOne, kOne, kOne, kOne, kOne, kOne, kCurrentColour, n); }, 0,
         "Warning 2: Incorrect parameter in bars3d!   ( 0)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ctx->kernel.level = c.level;
        ctx->axes.axisSystemType = c.system;
        c.call(c.n);
        EXPECT_NE(messages->take().find(c.warning), std::string::npos);
    }
    ctx->kernel.level = 3;
    ctx->axes.axisSystemType = 0;
    const test::DecodedImage image = close_plot();
    EXPECT_EQ(count_pixels(image, 0), image.width * image.height);
}

// On colour PostScript the boxes are filled areas in the colour of Z, also in mode
// PIXE, which only screens and rasters follow.
class ColourPointsPostScriptTest : public test::PostScriptTest {};

TEST_F(ColourPointsPostScriptTest, BoxesOnPaper)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    open_plot("PSCL");
    nograf();
    axspos(500, 1800);
    axslen(2001, 1501);
    graf3(0, 10, 0, 1, 0, 10, 0, 1, 0, 1, 0, 0.1);
    setres(100, 100);
    shdmod("PIXE", "CURV");
    const double x[2] = {2, 6}, y[2] = {3, 7}, z[2] = {0.0, 1.0};
    curve3(x, y, z, 2);
    const int first = ctx->raster.colourTable[jqqclr(ctx, 0.0)];
    const int last = ctx->raster.colourTable[jqqclr(ctx, 1.0)];
    close_plot();
    EXPECT_EQ(messages->take(), "");
    const test::Rendering r = test::render_with_ghostscript(file, 72, 595, 842);
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(r.pages.size(), 1u);
    auto sample = [&](double u, double v) {
        double xp = 0, yp = 0, px = 0, py = 0;
        qqrel2(ctx, u, v, xp, yp);
        paper_point(xp, yp, px, py);
        return r.pages[0].at_points(px, py);
    };
    auto near = [](test::Rgb c, int rgb) {
        return std::abs(c.r - (rgb >> 16 & 0xFF)) < 8 && std::abs(c.g - (rgb >> 8 & 0xFF)) < 8 &&
               std::abs(c.b - (rgb & 0xFF)) < 8;
    };
    EXPECT_TRUE(near(sample(2, 3), first));
    EXPECT_TRUE(near(sample(6, 7), last));
    EXPECT_FALSE(near(sample(4, 5), first));
    EXPECT_FALSE(near(sample(4, 5), last));
}

} // namespace
} // namespace kavrix
