// The image readers against files real tools wrote: every fixture of each
// format decodes in store mode to the pixels Pillow decodes (after the
// readers' conversion rules), at the size the file checker gives, and plots
// onto a memory raster at an offset, blended by its opacity, with the same
// pixels.

#include <gtest/gtest.h>

#include "raster/image_fixtures.h"
#include "raster/readers/file_checker.h"
#include "raster/raster.h"
#include "raster/raster_fixture.h"

namespace kavrix::test {
namespace {


class ImageMatrix : public RasterTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(ImageMatrix, StoreHoldsThePixelsPillowDecodes)
{
    const std::string format = GetParam();
    for (const ImageFixture &f : make_image_fixtures(dir(), format)) {
        SCOPED_TRACE(f.file);
        GlobalRecord *ctx = record();
        int width = 0, height = 0;
        EXPECT_TRUE(is_picture_kind(qqchkfil(ctx, f.file.c_str(), width, height)));
        EXPECT_EQ(width, f.width);
        EXPECT_EQ(height, f.height);
        ASSERT_EQ(reader_of(format)(ctx, f.file.c_str(), store_target()), kReadOk);
        ASSERT_NE(ctx->raster.imageStore, nullptr);
        EXPECT_EQ(ctx->raster.imageStore->pixelWidth, f.width);
        EXPECT_EQ(ctx->raster.imageStore->pixelHeight, f.height);
        EXPECT_TRUE(stored_rgb(ctx) == f.rgb) << "RGB planes differ";
        EXPECT_TRUE(stored_alpha(ctx) == f.alpha) << "opacity planes differ";
        qqpgrow(ctx, nullptr, 0, 0, -1);
        EXPECT_EQ(ctx->raster.imageStore, nullptr);
    }
}

TEST_P(ImageMatrix, PlotModeBlendsRowsOntoTheRaster)
{
    const std::string format = GetParam();
    const std::vector<ImageFixture> fixtures = make_image_fixtures(dir(), format);
    for (const ImageFixture &f : fixtures) {
        SCOPED_TRACE(f.file);
        make_raster(f.width + 10, f.height + 6, true);
        const int x = 5, y = 3, w = f.width, h = f.height;
        std::vector<std::uint8_t> before(3 * static_cast<std::size_t>(w * h)), after(before);
        qqprdr(ctx(), kRasterDevice, before.data(), x, y, w, h, 1);
        const ImageTarget target{kRasterDevice, f.width + 10, f.height + 6, x, y};
        ASSERT_EQ(reader_of(format)(ctx(), f.file.c_str(), target), kReadOk);
        EXPECT_EQ(ctx()->raster.imageStore, nullptr); // plot mode keeps no picture
        qqprdr(ctx(), kRasterDevice, after.data(), x, y, w, h, 1);
        std::vector<std::uint8_t> expected = f.rgb;
        if (!f.alpha.empty())
            for (std::size_t i = 0; i < expected.size(); ++i)
                expected[i] = blend_byte(f.alpha[i / 3], f.rgb[i], before[i]);
        EXPECT_TRUE(after == expected) << "plotted pixels differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageMatrix, ::testing::Values("bmp", "gif", "png", "tiff"));

} // namespace
} // namespace kavrix::test
