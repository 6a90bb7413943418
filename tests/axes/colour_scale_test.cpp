// The colour scale of colour axis systems as colray reads it: values inside
// the Z range spread over the colour range, the table's first and last
// colours below and above it, falling and logarithmic Z axes, and values no
// scale places.

#include <cmath>
#include <limits>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

class ColourScaleTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ctx = test::record();
        test::start_plot(ctx, 201); // rainbow table: under 0, over 255, range 1..254
        ctx->kernel.level = 3;      // as inside a colour axis system
        messages.attach();
    }
    int colour_of(double z)
    {
        int c = -99;
        colray(&z, &c, 1);
        return c;
    }
    GlobalRecord *ctx = nullptr;
    test::MessageCapture messages;
};

TEST_F(ColourScaleTest, LinearRisingAndFallingScales)
{
    ASSERT_EQ(ctx->raster.colourRangeStart, 1);
    ASSERT_EQ(ctx->raster.colourRangeEnd, 254);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double za, ze, z;
        int colour;
    };
    const Case cases[] = {
        // Rising: the end of the range takes the last colour.
        {0, 1, 0.0, 1},
        {0, 1, 1.0, 254},
        {0, 1, 0.5, 128},
        {0, 1, 1.5, 255},
        {0, 1, -0.1, 0},
        // Falling: under and over exchange.
        {1, 0, 1.5, 0},
        {1, 0, -0.1, 255},
        {1, 0, 1.0, 1},
        {1, 0, 0.0, 254},
        // An empty range: every value on it the first colour.
        {2, 2, 2.0, 1},
        // No number: the underflow colour, which nobgd skips.
        {0, 1, nan, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.za << ".." << c.ze << " z " << c.z);
        setzpa(ctx, c.za, c.ze);
        EXPECT_EQ(colour_of(c.z), c.colour);
    }

    setzpa(ctx, 0, 1);
    const double z[4] = {-1, 0.25, 0.75, 2};
    int colours[4] = {};
    colray(z, colours, 4);
    EXPECT_EQ(colours[0], 0);
    EXPECT_EQ(colours[1], 64);
    EXPECT_EQ(colours[2], 191);
    EXPECT_EQ(colours[3], 255);
    EXPECT_EQ(messages.take(), "");
}

TEST_F(ColourScaleTest, LogarithmicScales)
{
    ctx->axes.scalingType[2] = 1;
    setzpa(ctx, 0, 2); // exponents: 1 to 100
    EXPECT_EQ(ctx->axes.zLimits[0], 1.0);
    EXPECT_EQ(ctx->axes.zLimits[1], 100.0);
    EXPECT_EQ(colour_of(10), 128);
    EXPECT_EQ(colour_of(100), 254);
    EXPECT_EQ(colour_of(0), 0);
    EXPECT_EQ(colour_of(-5), 0);

    // A scale of data whose minimum is not positive: values near zero have
    // logarithms far below the scale and still get a colour of the range.
    ctx->axes.autoScale[2] = 1;
    ctx->axes.autoMin[2] = 0.0;
    ctx->axes.autoMax[2] = 100.0;
    setzpa(ctx, 0, 2);
    EXPECT_EQ(colour_of(1e-300), 1);
    EXPECT_EQ(colour_of(0), 1);
    EXPECT_EQ(colour_of(50), 216);
}

TEST_F(ColourScaleTest, Refusals)
{
    setzpa(ctx, 0, 1);
    int c = 7;
    const double z = 0.5;
    colray(&z, &c, -1);
    EXPECT_NE(messages.take().find("Warning 2:"), std::string::npos);
    colray(nullptr, &c, 1);
    EXPECT_NE(messages.take().find("Warning 2:"), std::string::npos);
    EXPECT_EQ(c, 7);
    colray(&z, &c, 0);
    EXPECT_EQ(messages.take(), "");
    ctx->kernel.level = 2;
    colray(&z, &c, 1);
    EXPECT_NE(messages.take().find("Warning 3: Incorrect level in colray!"), std::string::npos);
    EXPECT_EQ(c, 7);
}

} // namespace
} // namespace kavrix
