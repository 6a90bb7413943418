// Clipping settings: windows of the page, the page and axis borders, the
// axis clipping modes and their switch.

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;

// Each test starts a plot whose page spans pixels 0..2969 by 0..2099. The clip rectangle is
// checked as inclusive corners.
class ClippingTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ctx = test::record();
        test::start_plot(ctx, 201); // 2969 by 2099
    }
    void expect_rectangle(int x1, int y1, int x2, int y2)
    {
        EXPECT_EQ(ctx->kernel.clipXmin, x1);
        EXPECT_EQ(ctx->kernel.clipYmin, y1);
        EXPECT_EQ(ctx->kernel.clipXmax, x2);
        EXPECT_EQ(ctx->kernel.clipYmax, y2);
    }
    // An axis system open at level 2 whose clipping window lies inside the page.
    void open_axis_system(int type)
    {
        ctx->kernel.level = 2;
        ctx->axes.axisSystemType = type;
        const int window[4] = {100, 200, 1100, 900};
        for (int i = 0; i < 4; ++i) ctx->axes.axisClipWindow[i] = window[i];
    }
    GlobalRecord *ctx = nullptr;
};

TEST_F(ClippingTest, Windows)
{
    MessageCapture out;
    // clpwin takes an origin and a size; the far corner is origin + size - 1, so 10, 20, 100, 50
    // gives 109, 69. The whole page sets clipBorder to 1.
    clpwin(0, 0, 2970, 2100);
    EXPECT_EQ(ctx->kernel.clipBorder, 1);
    expect_rectangle(0, 0, 2969, 2099);

    clpwin(10, 20, 100, 50);
    expect_rectangle(10, 20, 109, 69);

    const struct {
        int x, y, w, h;
        // A size beyond the page, including INT_MAX that would overflow, is refused without a
        // value. A negative origin or a size below 1 names that value. The rectangle stays as it
        // was.
        const char *warning;
    } refused[] = {
        {0, 0, 2971, 2100, " <<<< Warning 2: Incorrect parameter in clpwin!\n"},
        {0, 0, 2970, 2101, " <<<< Warning 2: Incorrect parameter in clpwin!\n"},
        {-5, 3, 10, 10, " <<<< Warning 2: Incorrect parameter in clpwin!   ( -5)\n"},
        {5, 3, 0, 10, " <<<< Warning 2: Incorrect parameter in clpwin!   ( 0)\n"},
        {5, 3, 10, -7, " <<<< Warning 2: Incorrect parameter in clpwin!   ( -7)\n"},
        {2147483647, 0, 2147483647, 1, " <<<< Warning 2: Incorrect parameter in clpwin!\n"},
    };
    for (const auto &c : refused) {
        clpwin(c.x, c.y, c.w, c.h);
        EXPECT_EQ(out.take(), c.warning);
    }
    expect_rectangle(10, 20, 109, 69);
}

TEST_F(ClippingTest, WindowsCountYFromTheBottomWhenAsked)
{
    // Counted from the bottom, y1 = 2099 - 100 = 1999 and y2 = 1999 + 20 - 1 = 2018.
    pagorg("BOTT");
    clpwin(10, 100, 50, 20);
    expect_rectangle(10, 1999, 59, 2018);
}

TEST_F(ClippingTest, BordersNeedAnAxisSystem)
{
    MessageCapture out;
    // Outside an axis system (level 1) the AXIS border is refused with warning 3.
    clpbor("AXIS");
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in clpbor!   ( 1)\n");

    open_axis_system(0);
    clpbor("AXIS");
    EXPECT_EQ(ctx->kernel.clipBorder, 2);
    expect_rectangle(100, 200, 1100, 900);
    clpbor("PAGE");
    EXPECT_EQ(ctx->kernel.clipBorder, 0);
    expect_rectangle(0, 0, 2969, 2099);
    clpbor("BOTH");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in clpbor!   (BOTH)\n");
}

TEST_F(ClippingTest, AxisClippingByMode)
{
    // AUTO clips a type-1 axis system by a circle and the others by their rectangle. Circle
    // clipping leaves the rectangle at the whole page.
    const struct {
        const char *mode;
        int type;
        int circle;
        int rectangle[4];
    } cases[] = {
        {"AUTO", 0, 0, {100, 200, 1100, 900}}, {"RECT", 0, 0, {100, 200, 1100, 900}},
        {"CIRC", 0, 1, {0, 0, 2969, 2099}},    {"AUTO", 1, 1, {0, 0, 2969, 2099}},
        {"NONE", 0, 0, {0, 0, 2969, 2099}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        // Restarting the plot keeps one case's mode from carrying into the next.
        test::start_plot(ctx, 201);
        open_axis_system(c.type);
        clpmod(c.mode);
        // sclpax with 0 applies the axis clipping of the mode; with 1 it returns to the page and
        // drops the circle.
        sclpax(ctx, 0);
        EXPECT_EQ(ctx->kernel.circleClipOn, c.circle);
        expect_rectangle(c.rectangle[0], c.rectangle[1], c.rectangle[2], c.rectangle[3]);
        sclpax(ctx, 1);
        EXPECT_EQ(ctx->kernel.circleClipOn, 0);
        expect_rectangle(0, 0, 2969, 2099);
    }
}

TEST_F(ClippingTest, NoclipOutsideAnAxisSystemOnlyStoresTheMode)
{
    noclip();
    EXPECT_EQ(ctx->kernel.clipMode, 1);
    expect_rectangle(0, 0, 2969, 2099);
}

// With the user clipping to the axis system, a new mode applies at once.
TEST_F(ClippingTest, NewModesApplyToAxisClippingInForce)
{
    open_axis_system(0);
    clpmod("CIRC");
    clpbor("AXIS");
    EXPECT_EQ(ctx->kernel.circleClipOn, 1);
    // Resetting the mode to 0 drops the circle but keeps the axis border and its rectangle.
    reset("CLPM");
    EXPECT_EQ(ctx->kernel.clipMode, 0);
    EXPECT_EQ(ctx->kernel.clipBorder, 2);
    EXPECT_EQ(ctx->kernel.circleClipOn, 0);
    expect_rectangle(100, 200, 1100, 900);

    noclip();
    EXPECT_EQ(ctx->kernel.clipBorder, 2);
    expect_rectangle(100, 200, 1100, 900); // the mode NONE keeps what it finds
    EXPECT_EQ(ctx->kernel.savedClipWindow[2], 1100);
}

} // namespace
} // namespace kavrix
