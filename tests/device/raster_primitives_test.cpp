// Areas, boxes, frames, symbols and pixels on the memory raster: the raster's
// own fills, rings and markers where nothing stands in the way, the pen
// where something does. The plot runs on a 400 x 300 page drawn one pixel
// per plot unit into an RGB raster; the pen's own lines are counted in
// vectorCount, so the pixel forms show as pixels without vectors.

#include <cmath>
#include <string>
#include <vector>

#include "device/devices.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

constexpr int kExplicitRed = 0x010000FF; // explicit colours 0x01BBGGRR
constexpr int kExplicitGreen = 0x0100FF00;
constexpr int kBackground = 0x01000000;

class RasterPrimitivesTest : public test::MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;

    void SetUp() override
    {
        MessageCaptureTest::SetUp();
        page(401, 301); // 400 x 300 units
        metafl("HPGL");
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
        // The plot file stays HPGL; the pictures go to a raster of the page's size.
        ctx->device.deviceCode = 601;
        int w = 400, h = 300;
        ASSERT_EQ(qqvini(ctx, 400, 300, w, h, 1, 0, 1), 0);
        ctx->device.deviceScale = 1.0;
        qqvclr(ctx, kExplicitRed);
    }
    void TearDown() override
    {
        qqvfin(ctx);
        ctx->device.deviceCode = 401;
        kavfin();
        MessageCaptureTest::TearDown();
    }

    int pixel(int x, int y) { return qqvrpx(ctx, x, y, 1); }
    bool drawn(int x, int y) { return pixel(x, y) != kBackground; }
};

TEST_F(RasterPrimitivesTest, SolidAreasAreFilledByTheRasterUnlessSomethingStandsInTheWay)
{
    shdpat(16);
    double xs[] = {50, 150, 150, 50}, ys[] = {50, 50, 120, 120};
    dareaf(ctx, xs, ys, 4);
    EXPECT_EQ(ctx->device.vectorCount, 0);
    EXPECT_EQ(pixel(100, 80), kExplicitRed);
    EXPECT_FALSE(drawn(160, 80));
    EXPECT_FALSE(drawn(100, 130));

    // The origin shift reaches the raster too.
    ctx->kernel.plotOffsetX = 200;
    double shifted_x[] = {0, 50, 0}, shifted_y[] = {200, 200, 250};
    dareaf(ctx, shifted_x, shifted_y, 3);
    EXPECT_EQ(pixel(210, 210), kExplicitRed);
    ctx->kernel.plotOffsetX = 0;

    // A shielded region, another pattern or hwmode SHAD OFF: outline and
    // hatch lines through the pen.
    struct Case {
        const char *what;
        void (*before)(GlobalRecord *);
        void (*after)(GlobalRecord *);
    } cases[] = {
        {"shield", [](GlobalRecord *) { shlrec(300, 250, 10, 10); },
         [](GlobalRecord *) { shldel(0); }},
        {"pattern", [](GlobalRecord *) { mypat(45, 1, 0, 0); }, [](GlobalRecord *) { shdpat(16); }},
        {"hwmode", [](GlobalRecord *) { hwmode("OFF", "SHAD"); },
         [](GlobalRecord *) { hwmode("ON", "SHAD"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.before(ctx);
        ctx->device.vectorCount = 0;
        double bx[] = {250, 350, 350}, by[] = {20, 20, 100};
        dareaf(ctx, bx, by, 3);
        EXPECT_GT(ctx->device.vectorCount, 10);
        c.after(ctx);
    }
    EXPECT_EQ(messages->take(), "");
}

TEST_F(RasterPrimitivesTest, RasterAreasStayBoundedAndReportTooManyCrossings)
{
    shdpat(16);
    // Points far off the page and points that are no numbers.
    double xs[] = {10, 1e300, 10, 5}, ys[] = {10, 10, 1e300, std::nan("")};
    dareaf(ctx, xs, ys, 4);
    EXPECT_EQ(pixel(20, 20), kExplicitRed);
    EXPECT_EQ(pixel(390, 290), kExplicitRed);
    EXPECT_EQ(messages->take(), "");

    // A comb of 60 teeth crosses one pixel row 120 times.
    std::vector<double> cx, cy;
    for (int i = 0; i < 60; ++i) {
        cx.insert(cx.end(), {5.0 * i, 5.0 * i + 2, 5.0 * i + 2, 5.0 * i + 4.5});
        cy.insert(cy.end(), {10, 10, 100, 100});
    }
    cx.insert(cx.end(), {300, 0});
    cy.insert(cy.end(), {150, 150});
    dareaf(ctx, cx.data(), cy.data(), static_cast<int>(cx.size()));
    EXPECT_NE(messages->take().find("Warning 26: Too many intersections in"), std::string::npos);
}

TEST_F(RasterPrimitivesTest, BoxesArePixelRectanglesInTheirColourCutToTheClip)
{
    const int colour = ctx->device.currentColour;
    ctx->kernel.clipXmax = 199;
    dbox(ctx, 180, 50, 250, 60, kExplicitGreen);
    EXPECT_EQ(pixel(180, 50), kExplicitGreen);
    EXPECT_EQ(pixel(199, 60), kExplicitGreen);
    EXPECT_FALSE(drawn(200, 55));
    EXPECT_FALSE(drawn(179, 55));
    EXPECT_FALSE(drawn(190, 61));
    EXPECT_EQ(ctx->device.currentColour, colour); // the box's colour is its own
}

TEST_F(RasterPrimitivesTest, FramesArePixelRingsOutsideOrInsideTheBox)
{
    struct Case {
        int thickness;
        int first_ring, last_ring; // x of the left rings
    } cases[] = {{3, 98, 100}, {-3, 100, 102}, {1, 100, 100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.thickness);
        ctx->device.vectorCount = 0;
        dframe(ctx, 100, 100, 50, 40, c.thickness, 0.0);
        for (int x = c.first_ring; x <= c.last_ring; ++x) EXPECT_EQ(pixel(x, 120), kExplicitRed) << x;
        EXPECT_FALSE(drawn(c.first_ring - 1, 120));
        EXPECT_FALSE(drawn(c.last_ring + 1, 120));
        EXPECT_EQ(ctx->device.vectorCount, 4 * std::abs(c.thickness));
        qqvers(ctx);
    }
    // A frame leaving the clipping rectangle goes through the pen, which clips it.
    ctx->kernel.clipXmax = 120;
    dframe(ctx, 100, 100, 50, 40, 3, 0.0);
    qqstrk(ctx);
    for (int x = 122; x < 400; ++x) EXPECT_FALSE(drawn(x, 100)) << x;
}

// A clipping window cuts the raster's own symbols too; reset with CLPB hands
// the raster the whole page again.
TEST_F(RasterPrimitivesTest, ResetToThePageLiftsTheRastersClip)
{
    ctx->axes.symbolSize = 20;
    clpwin(0, 0, 200, 300);
    dsymbl(ctx, 16, 300, 100);
    EXPECT_FALSE(drawn(300, 100));
    reset("CLPB");
    dsymbl(ctx, 16, 300, 100);
    EXPECT_EQ(pixel(300, 100), kExplicitRed);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(RasterPrimitivesTest, SymbolsAreRasterMarkersUnlessTurned)
{
    ctx->axes.symbolSize = 20;
    dsymbl(ctx, 16, 100, 100); // filled square
    dsymbl(ctx, 3, 200, 100);  // plus
    EXPECT_EQ(ctx->device.vectorCount, 0);
    EXPECT_EQ(pixel(100, 100), kExplicitRed);
    EXPECT_EQ(pixel(108, 92), kExplicitRed);
    EXPECT_FALSE(drawn(115, 100));
    EXPECT_EQ(pixel(200, 100), kExplicitRed);
    EXPECT_FALSE(drawn(205, 105));

    // Turned symbols and symbols among shielded regions are stroked.
    ctx->axes.symbolAngle = 30;
    dsymbl(ctx, 0, 300, 100);
    qqstrk(ctx);
    EXPECT_GT(ctx->device.vectorCount, 0);
    ctx->axes.symbolAngle = 0;
    ctx->device.vectorCount = 0;
    shield("SYMB", "ON");
    dsymbl(ctx, 0, 100, 200); // shields its own square once drawn
    EXPECT_EQ(ctx->device.vectorCount, 0);
    EXPECT_EQ(shlind(), 1);
    dsymbl(ctx, 0, 200, 200);
    qqstrk(ctx);
    EXPECT_GT(ctx->device.vectorCount, 0);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(RasterPrimitivesTest, PixelsLandOnTheRoundedDevicePixel)
{
    struct Case {
        int orientation, offset_x;
        int x, y;   // plot point
        int px, py; // pixel
    } cases[] = {
        {0, 0, 10, 20, 10, 20},
        {0, 30, 10, 20, 40, 20},
        {1, 0, 350, 20, 20, 50}, // turned: (y, pageWidth - x)
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation * 100 + c.offset_x);
        ctx->kernel.pageOrientation = c.orientation;
        ctx->kernel.plotOffsetX = c.offset_x;
        dpixel(ctx, c.x, c.y, kExplicitGreen);
        EXPECT_EQ(pixel(c.px, c.py), kExplicitGreen);
        qqvers(ctx);
    }
    ctx->kernel.pageOrientation = 0;
    ctx->kernel.plotOffsetX = 0;
    dpixel(ctx, 5000, -5000, kExplicitGreen); // off the raster: nothing
}

} // namespace
} // namespace kavrix
