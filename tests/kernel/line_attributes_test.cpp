// Line attributes: the width as each device group records it, cap, join,
// miter limit, the switch between device and emulated widths, and the
// style and colour cycles.

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;

class LineAttributesTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ctx = test::record();
        test::start_plot(ctx, 201);
    }
    void use_device(int device, double scale, int window_system)
    {
        ctx->device.deviceCode = device;
        ctx->device.deviceScale = scale;
        ctx->device.windowSystem = window_system;
    }
    GlobalRecord *ctx = nullptr;
};

TEST_F(LineAttributesTest, WidthRange)
{
    MessageCapture out;
    linwid(5);
    for (int bad : {0, -1, 32001}) linwid(bad);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in linwid!\n"
                          " <<<< Warning 2: Incorrect parameter in linwid!\n"
                          " <<<< Warning 2: Incorrect parameter in linwid!\n");
    EXPECT_EQ(ctx->kernel.lineWidth, 5);
    linwid(32000);
    EXPECT_EQ(ctx->kernel.lineWidth, 32000);
    for (double bad : {0.0, -0.5, 32000.5}) penwid(bad);
    EXPECT_EQ(ctx->kernel.lineWidth, 32000);
    EXPECT_EQ(ctx->kernel.warningCount, 6);
}

// What a width leaves in the record, by device group: -n where the device
// draws the width itself, the pen widths of metafiles and IPE.
TEST_F(LineAttributesTest, WidthsByDevice)
{
    const struct {
        int device;
        double scale;
        int windowSystem, hw;
        double width; // < 0: linwid with its absolute value, else penwid
        int lineWidth, deviceLineWidth;
        double strokeWidth;
    } cases[] = {
        {201, 1.0, 0, 1, -3, 3, 1, 0},       // GKSLIN: only the width
        {501, 2.0, 0, 1, -3, -3, 1, 0},      // PostScript draws it
        {501, 2.0, 0, 0, -10, 10, 1, 0},     // emulated: the pipeline draws 10
        {511, 2.0, 0, 1, -2, -2, 1, 0},      // PDF
        {801, 1.0, 0, 1, -4, -4, 1, 4.0},    // SVG: pixels, at least 1
        {801, 0.25, 0, 1, -10, -10, 1, 2.5},
        {801, 0.25, 0, 1, -2, -2, 1, 1.0},
        {801, 1.0, 0, 0, -4, 4, 1, 1.0},
        {601, 0.5, 1, 1, -4, -4, 1, 0},      // raster with a window system
        {601, 0.5, 0, 1, -4, 4, 1, 0},       // raster without: emulated
        {72, 0.5, 1, 0, -4, 4, 1, 0},        // screen, emulated
        {221, 4.0, 1, 1, -3, -3, 12, 0},     // WMF: n x ds for n > 2
        {221, 4.0, 1, 1, -2, -2, 10, 0},     // WMF: 2.5 ds otherwise
        {221, 4.0, 1, 0, -5, 5, 10, 0},
        {231, 2.6, 1, 1, -3, -3, 7, 0},      // EMF: trunc(n x ds)
        {231, 0.2, 1, 1, -3, -3, 1, 0},      // EMF: at least 1
        {231, 2.6, 0, 1, -3, 3, 1, 0},       // EMF without a window system
        {802, 4.0, 0, 1, -1, -1, 1, 10.0},   // IPE: 2.5 ds / unit for width 1
        {802, 4.0, 0, 1, -3, -3, 1, 12.0},   // IPE: n x ds when larger
        {802, 4.0, 0, 0, -3, -3, 1, 10.0},
        {221, 4.0, 1, 1, 0.5, -1, 5, 0},     // penwid: WMF 2.5 x x ds below 0.99
        {221, 4.0, 1, 1, 2.0, -2, 10, 0},    // 2.5 ds below 3
        {221, 4.0, 1, 1, 3.5, -4, 14, 0},    // x ds from 3 on
        {231, 2.6, 1, 1, 2.6, -3, 8, 0},     // EMF rounds: 3 x 2.6 + 0.5
        {802, 4.0, 0, 1, 1.0005, 1, 1, 10.0}, // IPE width 1
        {802, 4.0, 0, 1, 0.5, -1, 1, 5.0},   // IPE 2.5 x x ds / unit
        {501, 2.0, 0, 1, 0.2, -1, 1, 0},     // the rounded width is at least 1
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " " << c.width << " hw " << c.hw);
        use_device(c.device, c.scale, c.windowSystem);
        ctx->kernel.hwLineMode = c.hw;
        ctx->kernel.deviceLineWidth = 1;
        ctx->kernel.vectorStrokeWidth = 0;
        if (c.width < 0) linwid(static_cast<int>(-c.width));
        else penwid(c.width);
        EXPECT_EQ(ctx->kernel.lineWidth, c.lineWidth);
        EXPECT_EQ(ctx->kernel.deviceLineWidth, c.deviceLineWidth);
        EXPECT_DOUBLE_EQ(ctx->kernel.vectorStrokeWidth, c.strokeWidth);
    }
    EXPECT_EQ(ctx->kernel.warningCount, 0);
}

TEST_F(LineAttributesTest, SwitchingTheModeSetsTheWidthAgain)
{
    use_device(501, 2.0, 0);
    linwid(10);
    EXPECT_EQ(ctx->kernel.lineWidth, -10);
    hwmode("OFF", "LINE");
    EXPECT_EQ(ctx->kernel.hwLineMode, 0);
    EXPECT_EQ(ctx->kernel.lineWidth, 10);
    hwmode("ON", "LINE");
    EXPECT_EQ(ctx->kernel.lineWidth, 10); // only a device width is renewed
    hwmode("OFF", "SHAD");
    EXPECT_EQ(ctx->kernel.hwShadeMode, 0);

    MessageCapture out;
    hwmode("ON", "WIDTH");
    hwmode("MAYBE", "LINE");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in hwmode!   (WIDTH)\n"
                          " <<<< Warning 2: Incorrect parameter in hwmode!   (MAYBE)\n");
    EXPECT_EQ(ctx->kernel.hwLineMode, 1);
}

TEST_F(LineAttributesTest, CapsJoinsAndMiterLimit)
{
    const struct {
        void (*call)(const char *);
        const char *keyword;
        int KernelFields::*field;
        int value;
    } cases[] = {
        {lncap, "CUT", &KernelFields::lineCap, 0},   {lncap, "round", &KernelFields::lineCap, 1},
        {lncap, "LONG", &KernelFields::lineCap, 2},  {lnjoin, "SHARP", &KernelFields::lineJoin, 0},
        {lnjoin, "ROUN", &KernelFields::lineJoin, 1}, {lnjoin, "TRUN", &KernelFields::lineJoin, 2},
    };
    for (const auto &c : cases) {
        c.call(c.keyword);
        EXPECT_EQ(ctx->kernel.*c.field, c.value) << c.keyword;
    }
    MessageCapture out;
    lncap("BUTT");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in lncap!   (BUTT)\n");
    EXPECT_EQ(ctx->kernel.lineCap, 2);

    // A cap change on a window system pen makes the device width again,
    // here in a mode changed behind its back.
    use_device(601, 0.5, 1);
    linwid(4);
    EXPECT_EQ(ctx->kernel.lineWidth, -4);
    ctx->kernel.hwLineMode = 0;
    lncap("ROUN");
    EXPECT_EQ(ctx->kernel.lineWidth, 4);

    lnmlt(0.5);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in lnmlt!\n");
    EXPECT_EQ(ctx->kernel.miterLimit, 2.0);
    lnmlt(1.0);
    EXPECT_EQ(ctx->kernel.miterLimit, 1.0);

    linmod("ON", "SMOOTH");
    EXPECT_EQ(out.take(), "");
    linmod("ON", "LINE");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in linmod!   (LINE)\n");
}

TEST_F(LineAttributesTest, ScreenDriverPen)
{
    use_device(601, 2.0, 1);
    linwid(3);
    const ScreenState *s = ctx->screen.screenState;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->penWidth, 6);
    EXPECT_EQ(ctx->kernel.lineWidth, -3);
    penwid(1.3); // 2.6 pixels, rounded
    EXPECT_EQ(s->penWidth, 3);
    lncap("ROUND");
    lnjoin("SHARP");
    EXPECT_EQ(s->penCap, 1);
    EXPECT_EQ(s->penJoin, 0);
    linmod("ON", "SMOOTH");
    EXPECT_EQ(s->antiAliasOn, 1);
    linmod("OFF", "SMOO");
    EXPECT_EQ(s->antiAliasOn, 0);
    // Emulated wide lines: the driver draws single pixels.
    hwmode("OFF", "LINE");
    linwid(4);
    EXPECT_EQ(s->penWidth, 1);
    EXPECT_EQ(ctx->kernel.lineWidth, 4);
}

TEST_F(LineAttributesTest, StyleAndColourCycles)
{
    MessageCapture out;
    lincyc(30, 7);
    lincyc(1, 3);
    EXPECT_EQ(ctx->kernel.lineCycle[29], 7);
    EXPECT_EQ(ctx->kernel.lineCycle[0], 3);
    lincyc(31, 1);
    lincyc(2, 8);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in lincyc!   ( 31)\n"
                          " <<<< Warning 2: Incorrect parameter in lincyc!   ( 8)\n");
    EXPECT_EQ(ctx->kernel.lineCycle[1], 1);

    const int colours[3] = {4, 0x010000FF, 7};
    linclr(colours, 3);
    EXPECT_EQ(ctx->kernel.lineColourCount, 3);
    EXPECT_EQ(ctx->kernel.lineColours[1], 0x010000FF);
    const int bad[3] = {1, -2, 3};
    linclr(bad, 3);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in linclr!   ( -2)\n");
    EXPECT_EQ(ctx->kernel.lineColours[0], 4);
    linclr(colours, 11);
    linclr(nullptr, 2);
    EXPECT_EQ(ctx->kernel.lineColourCount, 3);
    linclr(nullptr, 0);
    EXPECT_EQ(ctx->kernel.lineColourCount, 0);
}

} // namespace
} // namespace kavrix
