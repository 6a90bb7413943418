// Export of the current picture (expimg in every format, the fixed-format
// forms, rbfpng), the writing at the end of a raster plot (qqrfil) and the
// level-0 settings of the raster formats.

#include <algorithm>
#include <string>
#include <vector>

#include "raster/raster_fixture.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

using test::MessageCapture;

class RasterExportTest : public test::RasterTest {
protected:
    // A plot on the PNG device with a small picture in its raster.
    void open_png_plot(bool rgba)
    {
        make_raster(24, 16, rgba);
        ctx()->kernel.level = 1;
        ctx()->device.deviceCode = 604;
        ctx()->raster.rasterFormat = rgba ? 1 : 0;
        qqvdrw(ctx(), 2, 3, 3);
        qqvdrw(ctx(), 20, 12, 2); // still queued: exports draw it first
    }
};

TEST_F(RasterExportTest, BufferExportGivesItsSizeFirst)
{
    open_png_plot(true);
    MessageCapture out;
    const int size = rbfpng(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<char> buffer(static_cast<std::size_t>(size));
    EXPECT_EQ(rbfpng(buffer.data(), size), size);
    EXPECT_EQ(out.take(), "");
    EXPECT_EQ(rbfpng(buffer.data(), size - 1), 0);
    EXPECT_EQ(out.take(), " <<<< Warning 125: Buffer too small for PNG file in rbfpng!\n");
    EXPECT_EQ(rbfpng(buffer.data(), -4), 0);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in rbfpng!   ( -4)\n");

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

// expimg names every format; the raster PostScript file is text.
TEST_F(RasterExportTest, EveryFormatByName)
{
    open_png_plot(false);
    MessageCapture out;
    const struct {
        const char *format, *file, *start;
    } formats[] = {{"TIFF", "p.tif", "II*"},        {"IMAG", "p.img", "!Bitmap KAVRIX VIRT "},
                   {"PDF", "p.pdf", "%PDF-1.3"},    {"PNG", "p.png", "\x89PNG"},
                   {"PPM", "p.ppm", "P6\n24 16\n"}, {"BMP", "p.bmp", "BM"},
                   {"GIF", "p.gif", "GIF87a"},      {"PS", "p.ps", "%!PS-Adobe-2.0\n"}};
    for (const auto &f : formats) {
        SCOPED_TRACE(f.format);
        expimg(f.file, f.format);
        EXPECT_EQ(read_file(f.file).rfind(f.start, 0), 0u);
    }
    rtiff("r.tif");
    rppm("r.ppm");
    rbmp("r.bmp");
    rgif("r.gif");
    EXPECT_EQ(out.take(), "");
    EXPECT_EQ(read_file("r.tif"), read_file("p.tif"));
    EXPECT_EQ(read_file("r.gif"), read_file("p.gif"));
}

TEST_F(RasterExportTest, RefusedExports)
{
    open_png_plot(false);
    MessageCapture out;
    expimg("picture.xyz", "XYZ");
    // A name longer than its field of 256 characters is refused, not cut
    // (to "....gi").
    const std::string folder(200, 'd');
    std::filesystem::create_directory(folder);
    const std::string long_name = folder + "/" + std::string(52, 'n') + ".gif";
    rgif(long_name.c_str());
    EXPECT_EQ(out.take().substr(0, 107), " <<<< Warning 2: Incorrect parameter in expimg!   (XYZ)\n"
                                         " <<<< Warning 37: Incorrect filename in rgif!   (dd");
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    ctx()->device.deviceCode = 511; // PDF has no picture to export
    rpng("pdf.png");
    EXPECT_EQ(rbfpng(nullptr, 0), 0);
    EXPECT_EQ(out.take(),
              " <<<< Warning 40: File format and output device are incompatible in rpng!\n"
              " <<<< Warning 40: File format and output device are incompatible in rbfpng!\n");
    ctx()->kernel.level = 0;
    rpng("level.png");
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in rpng!   ( 0)\n");
    EXPECT_FALSE(exists("pdf.png") || exists("level.png"));
}

// The export window of imgclp cuts the exported picture, where it meets the
// raster; the buffer export keeps the whole picture.
TEST_F(RasterExportTest, ExportWindow)
{
    open_png_plot(false);
    RasterFields &r = ctx()->raster;
    r.exportWindowSet = 1;
    const int windows[][4] = {{2, 3, 10, 5}, {20, 10, 100, 100}};
    const int sizes[][2] = {{10, 5}, {4, 6}};
    for (int i = 0; i < 2; ++i) {
        std::copy(windows[i], windows[i] + 4, r.exportWindow);
        const std::string name = "cut" + std::to_string(i) + ".ppm";
        rppm(name.c_str());
        const std::string header =
            "P6\n" + std::to_string(sizes[i][0]) + " " + std::to_string(sizes[i][1]) + "\n";
        EXPECT_EQ(read_file(name).substr(0, header.size()), header);
    }
    std::vector<char> buffer(static_cast<std::size_t>(rbfpng(nullptr, 0)));
    rbfpng(buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(buffer[19], 24) << "the PNG keeps the width of the raster";
}

// A write that fails gives warning 36 in every format, and the file is
// not reported as written.
TEST_F(RasterExportTest, WriteErrorsGiveWarning36)
{
    open_png_plot(false);
    MessageCapture out;
    for (int type : {1, 2, 4, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(type);
        std::FILE *full = std::fopen("/dev/full", "wb");
        ASSERT_NE(full, nullptr);
        EXPECT_FALSE(qqrfil(ctx(), full, "/dev/full", type));
        std::fclose(full);
        EXPECT_EQ(out.take(), " <<<< Warning 36: File error in test!   (/dev/full)\n");
    }
    EXPECT_TRUE(qqrfil(ctx(), nullptr, "virtual", 3)); // VIRT writes nothing
    EXPECT_EQ(out.take(), "");
}

TEST_F(RasterExportTest, FormatSettings)
{
    GlobalRecord *ctx = test::record();
    MessageCapture out;
    bmpmod(300, "INCH", "RESO");
    EXPECT_EQ(ctx->raster.bmpResolution, 11811);
    bmpmod(4000, "meter", "reso");
    EXPECT_EQ(ctx->raster.bmpResolution, 4000);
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
    tiforg(5, -3);
    tifwin(1, 2, 0, 40);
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
