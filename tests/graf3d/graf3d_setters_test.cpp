// Sizes of coloured 3D rectangles.

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

class Graf3dSettersTest : public test::TempDirTest {};

TEST_F(Graf3dSettersTest, RectangleSizes)
{
    GlobalRecord *ctx = test::record();
    test::start_plot(ctx, 201);
    ctx->graf3d.rect3dSizes[0] = 0.5;
    test::MessageCapture out;
    // The zero first size is refused with warning 2 and 0.5 stays, while the valid second and
    // third sizes are still stored and the mode is set to 1.
    setres3d(0, 1, 2);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in setres3d!\n");
    EXPECT_EQ(ctx->graf3d.rect3dSizes[0], 0.5);
    EXPECT_EQ(ctx->graf3d.rect3dSizes[1], 1.0);
    EXPECT_EQ(ctx->graf3d.rect3dSizes[2], 2.0);
    EXPECT_EQ(ctx->graf3d.rect3dMode, 1);
}

} // namespace
} // namespace kavrix
