// Export of the current picture (rpng, expimg, rbfpng), the writing at the
// end of a raster plot (qqrfil) and the level-0 settings of the raster
// formats.

#include <vector>

#include "raster/raster_fixture.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

using test::MessageCapture;

// Fixture for the export tests: each test first opens a plot with open_png_plot, then calls the
// export routines and compares the warnings they print.
class RasterExportTest : public test::RasterTest {
protected:
    // A plot on the PNG device with a small picture in its raster.
    void open_png_plot(bool rgba)
    {
        make_raster(24, 16, rgba);
        // Level 1 and device code 604 make the record look like an open plot on the PNG device;
        // RefusedExports shows that the exports refuse level 0 and device 511.
        ctx()->kernel.level = 1;
        ctx()->device.deviceCode = 604;
        ctx()->raster.rasterFormat = rgba ? 1 : 0;
        // Pen code 3 moves to (2, 3) and code 2 draws to (20, 12), so the picture holds one line
        // in the current colour, index 2 (red).
        qqvdrw(ctx(), 2, 3, 3);
        qqvdrw(ctx(), 20, 12, 2); // still queued: exports draw it first
    }
};

TEST_F(RasterExportTest, BufferExportGivesItsSizeFirst)
{
    open_png_plot(true);
    MessageCapture out;
    // A null buffer with size 0 only asks for the size of the PNG file; a second call with exactly
    // that size fills the buffer, returns the size and prints nothing.
    const int size = rbfpng(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<char> buffer(static_cast<std::size_t>(size));
    EXPECT_EQ(rbfpng(buffer.data(), size), size);
    EXPECT_EQ(out.take(), "");
    // Both a buffer one byte short (warning 125) and a negative size (warning 2, with the value)
    // return 0, so a caller can test the result.
    EXPECT_EQ(rbfpng(buffer.data(), size - 1), 0);
    EXPECT_EQ(out.take(), " <<<< Warning 125: Buffer too small for PNG file in rbfpng!\n");
    EXPECT_EQ(rbfpng(buffer.data(), -4), 0);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in rbfpng!   ( -4)\n");

    // The buffer is written out so the PNG decoder can read it; channel 0 is red.
    ASSERT_TRUE(
        test::write_bytes("buffer.png", std::vector<std::uint8_t>(buffer.begin(), buffer.end())));
    const test::DecodedImage image = test::decode_png("buffer.png");
    ASSERT_TRUE(image.error.empty()) << image.error;
    EXPECT_EQ(image.pixel(2, 3)[0], 255); // the queued line reached the picture
    EXPECT_EQ(image.pixel(20, 12)[0], 255);
}

TEST_F(RasterExportTest, FileExportNamesAndWrites)
{
    open_png_plot(false);
    MessageCapture out;
    touch("plot.png");
    rpng("plot.png"); // an existing name is numbered
    expimg("again.png", "png");
    EXPECT_EQ(out.take(), "");
    // Both names hold the 24-pixel-wide index picture; red 255 and green 0 at (11, 7) is the
    // palette's pure red.
    for (const char *name : {"plot_1.png", "again.png"}) {
        SCOPED_TRACE(name);
        const test::PngCheck check = test::run_pngcheck(name);
        EXPECT_TRUE(check.ok) << check.output;
        const test::DecodedImage image = test::decode_png(name);
        ASSERT_TRUE(image.error.empty()) << image.error;
        EXPECT_EQ(image.width, 24);
        EXPECT_EQ(image.pixel(11, 7)[0], 255) << "line through the middle";
        EXPECT_EQ(image.pixel(11, 7)[1], 0);
    }
}

TEST_F(RasterExportTest, RefusedExports)
{
    open_png_plot(false);
    MessageCapture out;
    expimg("picture.tif", "TIFF"); // no TIFF writer yet: nothing is created
    rgif("picture.gif");
    // An unknown format name is a parameter error (warning 2, with the name), not the format error
    // of the two calls before it.
    expimg("picture.xyz", "XYZ");
    EXPECT_EQ(out.take(), " <<<< Warning 56: Incorrect file format in expimg!\n"
                          " <<<< Warning 56: Incorrect file format in rgif!\n"
                          " <<<< Warning 2: Incorrect parameter in expimg!   (XYZ)\n");
    EXPECT_FALSE(exists("picture.tif") || exists("picture.gif"));

    ctx()->device.deviceCode = 511; // PDF has no picture to export
    rpng("pdf.png");
    // rbfpng also refuses the PDF device, returning 0 with the same warning 40 as rpng.
    EXPECT_EQ(rbfpng(nullptr, 0), 0);
    EXPECT_EQ(out.take(),
              " <<<< Warning 40: File format and output device are incompatible in rpng!\n"
              " <<<< Warning 40: File format and output device are incompatible in rbfpng!\n");
    // At level 0 no plot is open, so rpng gives warning 3 with the level; neither refused call
    // made its file.
    ctx()->kernel.level = 0;
    rpng("level.png");
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in rpng!   ( 0)\n");
    EXPECT_FALSE(exists("pdf.png") || exists("level.png"));
}

TEST_F(RasterExportTest, WriteErrorsGiveWarning36)
{
    open_png_plot(false);
    MessageCapture out;
    // /dev/full opens but fails every write, so qqrfil returns false and prints warning 36 with
    // the file name it was given.
    std::FILE *full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(qqrfil(ctx(), full, "/dev/full", 4));
    std::fclose(full);
    EXPECT_EQ(out.take(), " <<<< Warning 36: File error in test!   (/dev/full)\n");
    EXPECT_TRUE(qqrfil(ctx(), nullptr, "virtual", 3)); // VIRT writes nothing
    EXPECT_EQ(out.take(), "");
}

TEST_F(RasterExportTest, FormatSettings)
{
    // These calls run on the test's record at level 0, with no plot open.
    GlobalRecord *ctx = test::record();
    MessageCapture out;
    // 300 per inch becomes 11811 (300 / 0.0254 = 11811.02), so bmpResolution holds pixels per
    // meter; keywords and units match in any case.
    bmpmod(300, "INCH", "RESO");
    EXPECT_EQ(ctx->raster.bmpResolution, 11811);
    bmpmod(4000, "meter", "reso");
    EXPECT_EQ(ctx->raster.bmpResolution, 4000);
    // TIFF keeps the value as given, with ResolutionUnit 3 for centimetres as the TIFF standard
    // numbers it.
    tifmod(120, "CM", "RESO");
    EXPECT_EQ(ctx->raster.tiffResolution, 120);
    EXPECT_EQ(ctx->raster.tiffResolutionUnit, 3);
    pngmod("ON", "TRANSPARENCY");
    gifmod("on", "tran");
    EXPECT_EQ(ctx->raster.pngTransparency, 1);
    EXPECT_EQ(ctx->raster.gifTransparency, 1);
    tiforg(10, 20);
    tifwin(1, 2, 30, 40);
    EXPECT_EQ(ctx->raster.tiffOrigin[1], 20);
    EXPECT_EQ(ctx->raster.tiffWindow[3], 40);
    EXPECT_EQ(ctx->raster.tiffWindowSet, 1);
    out.take(); // the setters of included TIFFs warn outside a plot

    pngmod("ON", "TRAP");
    bmpmod(300, "FEET", "RESO");
    // tiforg and tifwin warn about level 0 but still take good values; -3 and 0 are refused, so
    // the origin stays 20.
    tiforg(5, -3);
    tifwin(1, 2, 0, 40);
    // At level 1 gifmod is refused with warning 3, so transparency stays 1.
    ctx->kernel.level = 1;
    gifmod("OFF", "TRAN");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in pngmod!   (TRAP)\n"
                          " <<<< Warning 2: Incorrect parameter in bmpmod!   (FEET)\n"
                          " <<<< Warning 3: Incorrect level in tiforg!   ( 0)\n"
                          " <<<< Warning 2: Incorrect parameter in tiforg!   ( -3)\n"
                          " <<<< Warning 3: Incorrect level in tifwin!   ( 0)\n"
                          " <<<< Warning 2: Incorrect parameter in tifwin!   ( 0)\n"
                          " <<<< Warning 3: Incorrect level in gifmod!   ( 1)\n");
    EXPECT_EQ(ctx->raster.gifTransparency, 1);
    EXPECT_EQ(ctx->raster.tiffOrigin[1], 20);
}

} // namespace
} // namespace kavrix
