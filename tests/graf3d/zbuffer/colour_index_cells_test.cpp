// Colour-index cells: indices interpolated linearly over triangles and
// bilinearly over quadrangles, on an index raster whose bytes are the
// indices themselves.

#include <cmath>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

class IndexCellTest : public test::MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;

    void SetUp() override
    {
        test::MessageCaptureTest::SetUp();
        metafl("VIRT");
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
    }
    void TearDown() override
    {
        kavfin();
        test::MessageCaptureTest::TearDown();
    }
    int index(int x, int y) const
    {
        const ScreenState &s = *ctx->screen.screenState;
        return s.pixelRows[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.rowBytes) +
                           static_cast<std::size_t>(x)];
    }
};

TEST_F(IndexCellTest, BilinearIndicesOfQuadrangles)
{
    struct Case {
        const char *what;
        int xq[4], yq[4], cq[4];
        int x, y, want;
    } cases[] = {
        // A parallelogram's centre takes the mean of its corners plus 0.5, truncated.
        {"parallelogram centre", {0, 100, 120, 20}, {0, 0, 50, 50}, {10, 20, 31, 40}, 60, 25, 25},
        {"t at -0.01 still inside", {0, 100, 100, 0}, {0, 0, 100, 100}, {0, 0, 0, 0}, 50, -1, 0},
        {"t at -0.02 outside", {0, 100, 100, 0}, {0, 0, 100, 100}, {0, 0, 0, 0}, 50, -2, -1},
        {"s at 1.02 outside", {0, 100, 100, 0}, {0, 0, 100, 100}, {0, 0, 0, 0}, 102, 50, -1},
        // The first edge vertical in pixels, as every cell of a portrait page.
        {"vertical first edge", {0, 0, 100, 100}, {0, 100, 100, 0}, {0, 100, 200, 100}, 30, 40, 70},
        {"indices wrap", {0, 100, 100, 0}, {0, 0, 100, 100}, {300, 300, 300, 300}, 50, 50, 44},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(qqGetBilinear(c.x, c.y, c.xq, c.yq, c.cq), c.want);
    }
}

TEST_F(IndexCellTest, TrianglesAndQuadranglesFillTheirPixels)
{
    // One row: x 0..5 from 10 to 20, x 5..10 from 20 to 30.
    const int tx[3] = {0, 5, 10}, ty[3] = {3, 3, 3}, tc[3] = {10, 20, 30};
    qqdtri(ctx, tx, ty, tc);
    for (int x = 0; x <= 10; ++x) EXPECT_EQ(index(x, 3), 10 + 2 * x) << x;

    // A rectangle whose first edge is vertical is filled, corners included.
    const int qx[4] = {100, 100, 200, 200}, qy[4] = {100, 200, 200, 100};
    const int qc[4] = {10, 10, 30, 30};
    qqdtri2(ctx, qx, qy, qc, 1);
    qqdtri2(ctx, qx, qy, qc, 2);
    EXPECT_EQ(index(100, 100), 10);
    EXPECT_EQ(index(150, 150), 20);
    EXPECT_EQ(index(200, 200), 30);
    EXPECT_EQ(index(99, 150), 0);

    // A span half outside its quadrangle leaves that half as it was.
    const int hx[4] = {300, 400, 400, 300}, hy[4] = {0, 0, 100, 100}, hc[4] = {7, 7, 7, 7};
    qqvhln3(ctx->screen.screenState, 250, 350, 50, hx, hy, hc);
    EXPECT_EQ(index(280, 50), 0);
    EXPECT_EQ(index(320, 50), 7);

    // Huge corners: only the rows of the raster are walked.
    const int bx[3] = {-2000000000, 2000000000, 0}, by[3] = {-2000000000, 0, 2000000000};
    const int bc[3] = {5, 5, 5};
    qqdtri(ctx, bx, by, bc);
    EXPECT_EQ(index(400, 300), 5);
}

} // namespace
} // namespace kavrix
