// The decoded image store and its row output: rows cut to the clip and
// blended by opacity on the memory raster, the window cut, and the
// bilinear scaling of a stored picture as it is plotted.

#include <gtest/gtest.h>

#include "raster/image_fixtures.h"
#include "raster/raster.h"
#include "raster/raster_fixture.h"

namespace kavrix::test {
namespace {



class ImageStoreTest : public RasterTest {
protected:
    // The RGB bytes of raster row y.
    Bytes row(int y, int width)
    {
        Bytes out(3 * static_cast<std::size_t>(width));
        qqprdr(ctx(), kRasterDevice, out.data(), 0, y, width, 1, 1);
        return out;
    }

    // A store of width x height whose pixel (x, y) has red 10 x + y.
    static void fill_store(int width, int height, bool alpha, int alphaUnused = 0)
    {
        ASSERT_EQ(create_image_store(record(), width, height, 16, 16, alpha, alphaUnused), kReadOk);
        ImageStore *s = record()->raster.imageStore;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * width + x;
                s->rgbRows[3 * at] = static_cast<std::uint8_t>(10 * x + y);
                if (alpha) s->alphaRows[at] = 255;
            }
    }
};

TEST_F(ImageStoreTest, RowPlotCutsToTheClip)
{
    make_raster(4, 3, true);
    const Bytes rgb = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6};
    qqRowPlot(ctx(), rgb.data(), nullptr, nullptr, -2, 0, 6, 4, 3, kRasterDevice);
    EXPECT_EQ(row(0, 4), (Bytes{3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}));
    qqRowPlot(ctx(), rgb.data(), nullptr, nullptr, 2, 1, 6, 4, 3, kRasterDevice);
    EXPECT_EQ(row(1, 4), (Bytes{0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2}));
    qqRowPlot(ctx(), rgb.data(), nullptr, nullptr, 0, -1, 6, 4, 3, kRasterDevice);
    qqRowPlot(ctx(), rgb.data(), nullptr, nullptr, 0, 3, 6, 4, 3, kRasterDevice);
    qqRowPlot(ctx(), rgb.data(), nullptr, nullptr, -6, 2, 6, 4, 3, kRasterDevice);
    EXPECT_EQ(row(2, 4), Bytes(12, 0));
}

TEST_F(ImageStoreTest, RowPlotBlendsByOpacity)
{
    make_raster(3, 1, true);
    const Bytes under = {200, 100, 50, 200, 100, 50, 200, 100, 50};
    qqvrow(ctx(), under.data(), 0, 0, 3, 1);
    const Bytes rgb = {0, 0, 0, 0, 0, 0, 0, 0, 0}, alpha = {0, 255, 128};
    Bytes work(9);
    qqRowPlot(ctx(), rgb.data(), alpha.data(), work.data(), 0, 0, 3, 3, 1, kRasterDevice);
    EXPECT_EQ(row(0, 3), (Bytes{200, 100, 50, 0, 0, 0, 100, 50, 25}));
}

TEST_F(ImageStoreTest, RowStoreDropsPixelsOutsideTheStore)
{
    fill_store(3, 2, false);
    const Bytes rgb(12, 9);
    qqRowStore(record(), rgb.data(), nullptr, 2, 1, 4); // cut to one pixel
    qqRowStore(record(), rgb.data(), nullptr, 0, 2, 4);
    qqRowStore(record(), rgb.data(), nullptr, -1, 0, 4);
    const Bytes stored = stored_rgb(record());
    EXPECT_EQ(std::count(stored.begin(), stored.end(), 9), 3);
    EXPECT_EQ(stored[3 * 5], 9);
}

TEST_F(ImageStoreTest, WindowCut)
{
    fill_store(5, 4, true);
    EXPECT_EQ(qqpiwin(record(), 2, 1, 4, 2), kReadBadFormat); // one pixel too wide
    EXPECT_EQ(record()->raster.imageStore->pixelWidth, 5);
    EXPECT_EQ(qqpiwin(record(), -1, 0, 2, 2), kReadBadFormat);
    ASSERT_EQ(qqpiwin(record(), 2, 1, 3, 2), kReadOk); // x + w equal to the width
    const ImageStore *s = record()->raster.imageStore;
    EXPECT_EQ(s->pixelWidth, 3);
    EXPECT_EQ(s->clipWidth, 16);
    EXPECT_EQ(s->rgbRows[0], 21);
    EXPECT_EQ(s->rgbRows[3 * 5], 42);
    EXPECT_NE(s->alphaRows, nullptr);
    fill_store(5, 4, true, 1); // opacity composited away: the cut drops it
    ASSERT_EQ(qqpiwin(record(), 0, 0, 2, 2), kReadOk);
    EXPECT_EQ(record()->raster.imageStore->alphaRows, nullptr);
}

TEST_F(ImageStoreTest, ScaledPlotIsBilinearAndFreesTheStore)
{
    make_raster(10, 10, true);
    fill_store(1, 1, false);
    record()->raster.imageStore->rgbRows[1] = 77;
    ASSERT_EQ(qqpiscl(ctx(), kRasterDevice, 10, 10, 0, 0), kReadOk);
    EXPECT_EQ(ctx()->raster.imageStore, nullptr);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(row(y, 10)[3 * x + 1], 77);
    // 2 x 1 with red 0 and 10 to 3 x 1: 0, 5, 10; to 1 x 1: the top left.
    fill_store(2, 1, false);
    ASSERT_EQ(qqpiscl(ctx(), kRasterDevice, 3, 1, 0, 5), kReadOk);
    EXPECT_EQ(row(5, 3), (Bytes{0, 0, 0, 5, 0, 0, 10, 0, 0}));
    fill_store(2, 2, false);
    ASSERT_EQ(qqpiscl(ctx(), kRasterDevice, 1, 1, 0, 6), kReadOk);
    EXPECT_EQ(row(6, 1), (Bytes{0, 0, 0}));
    // The store goes also when scaling fails.
    fill_store(2, 2, false);
    EXPECT_EQ(qqpiscl(ctx(), kRasterDevice, 0, 3, 0, 0), kReadBadFormat);
    EXPECT_EQ(ctx()->raster.imageStore, nullptr);
}

} // namespace
} // namespace kavrix::test
