// Raster files of a screen window's picture: every export routine writes
// what the window shows, as the real readers decode it (pngcheck and Pillow,
// libtiff, netpbm, giflib); imgclp cuts the exported window, rbfpng writes
// the whole picture into a buffer, and a picture with opacity placed on the
// window blends with the pixels already there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "raster/decoded_pictures.h"
#include "raster/image_builders.h"
#include "scripted_screen_plot.h"

namespace kavrix {
namespace {

using WindowPixels = test::RgbPixels;

class ScreenExportTest : public test::ScriptedScreenPlotTest {
protected:
    int width() const { return ctx->device.windowWidth; }
    int height() const { return ctx->device.windowHeight; }

    // The window's pixels as rpixls reads them in image mode.
    WindowPixels window_pixels()
    {
        WindowPixels rgb(3 * static_cast<std::size_t>(width()) * height());
        imgini();
        imgmod("RGB");
        rpixls(rgb.data(), 0, 0, width(), height());
        imgmod("IND");
        imgfin();
        return rgb;
    }

    // The decoded image equals the w x h part of the window at (x0, y0).
    void expect_window_part(const test::DecodedImage &image, const WindowPixels &window, int x0,
                            int y0, int w, int h)
    {
        test::expect_decoded_part(image, window, width(), x0, y0, w, h);
    }

    void expect_whole_window(const test::DecodedImage &image, const WindowPixels &window)
    {
        expect_window_part(image, window, 0, 0, width(), height());
    }

    // Draws the picture and writes it with every export routine, as index
    // and as RGB files; every reader decodes the window's pixels.
    void expect_every_format_holds_the_window()
    {
        test::draw_colour_areas_and_line();
        const WindowPixels window = window_pixels();
        // The plot really shows several colours (a blank window would pass too).
        EXPECT_NE(window, WindowPixels(window.size(), window[0]));
        EXPECT_EQ(messages.take(), "");
        struct Format {
            void (*write)(const char *);
            const char *file;
            std::vector<const char *> readers;
            const char *check; // a structure checker that must accept the file, or null
        } formats[] = {
            {rpng, "w.png", {"pillow"}, "pngcheck"},
            {rtiff, "w.tif", {"tiff2rgba", "pillow"}, "tiffinfo -D"},
            {rbmp, "w.bmp", {"bmptopnm", "pillow"}, nullptr},
            {rppm, "w.ppm", {"pillow"}, "pamfile"},
            {rgif, "w.gif", {"gif2rgb", "pillow"}, nullptr},
        };
        // Index files of a true-colour window are quantised; the picture has
        // few colours, so each keeps its exact value. RGB files copy them.
        for (const int raster_format : {0, 1}) {
            ctx->raster.rasterFormat = raster_format; // as imgfmt before kavini
            for (const Format &f : formats) {
                SCOPED_TRACE(testing::Message() << f.file << " format " << raster_format);
                f.write(f.file);
                EXPECT_EQ(messages.take(), "");
                test::expect_file_holds_picture(f.file, f.check, f.readers, window, width(),
                                                height());
            }
        }
        // Exporting left the window as it was and image mode off.
        EXPECT_EQ(ctx->raster.imageModeOn, 0);
        EXPECT_EQ(window_pixels(), window);
    }
};

TEST_F(ScreenExportTest, EveryFormatHoldsTheWindowsPixels)
{
    expect_every_format_holds_the_window();
}

// A window on a screen of 256 colours is read as its colour-table indices,
// which index files keep with the table as their palette.
class PaletteScreenExportTest : public ScreenExportTest {
private:
    windowing::test::ScopedHeadlessDepth depth_{8};
};

TEST_F(PaletteScreenExportTest, EveryFormatHoldsTheWindowsPixels)
{
    ASSERT_EQ(ctx->device.bitsPerPixel, 8);
    expect_every_format_holds_the_window();
}

// A window on a 16-bit screen keeps its picture in 5-6-5 pixels, which the
// files hold as the colours they stand for.
class SixteenBitScreenExportTest : public ScreenExportTest {
private:
    windowing::test::ScopedHeadlessDepth depth_{16};
};

TEST_F(SixteenBitScreenExportTest, EveryFormatHoldsTheWindowsPixels)
{
    ASSERT_EQ(ctx->device.bitsPerPixel, 16);
    ASSERT_EQ(window_table(ctx)->currentPixmap->bitsPerPixel, 16);
    expect_every_format_holds_the_window();
}

TEST_F(ScreenExportTest, ImgclpCutsTheFileAndRbfpngWritesTheWholeWindow)
{
    test::draw_colour_areas_and_line();
    imgclp(30, 20, 100, 50);
    EXPECT_EQ(messages.take(), "");
    const WindowPixels window = window_pixels();
    rpng("clip.png");
    expimg("clip.gif", "GIF");
    for (const char *file : {"clip.png", "clip.gif"}) {
        SCOPED_TRACE(file);
        expect_window_part(test::decode_image("pillow", file), window, 30, 20, 100, 50);
    }

    // In image mode, a pixel and a line drawn just before reach the buffer
    // (the line from the screen's polyline batch), and the mode stays on.
    imgini();
    wpixel(0, 0, 0x01336699);
    color("WHITE");
    linwid(1);
    line(0, 10, 2000, 10);
    const int size = rbfpng(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<char> png(static_cast<std::size_t>(size));
    EXPECT_EQ(rbfpng(png.data(), size), size);
    EXPECT_EQ(rbfpng(png.data(), size - 1), 0);
    EXPECT_EQ(ctx->raster.imageModeOn, 1);
    imgfin();
    EXPECT_NE(messages.take().find("Buffer too small for PNG file"), std::string::npos);
    std::ofstream("buffer.png", std::ios::binary).write(png.data(), size);
    const WindowPixels drawn = window_pixels();
    EXPECT_EQ(drawn[0], 0x99);
    EXPECT_NE(drawn, window);
    expect_whole_window(test::decode_image("pillow", "buffer.png"), drawn);
}

// Opacity 0, 128 and 255 over a red window part, placed by incfil.
TEST_F(ScreenExportTest, PictureWithOpacityBlendsWithTheWindow)
{
    using test::Bytes;
    // One row of three blue pixels of the given opacities, filter byte first.
    const Bytes row{0, 0, 0, 255, 0, 0, 0, 255, 128, 0, 0, 255, 255};
    const Bytes png = test::png_file(3, 1, 8, 6, false, row);
    std::ofstream("blue.png", std::ios::binary)
        .write(reinterpret_cast<const char *>(png.data()),
               static_cast<std::streamsize>(png.size()));
    imgini();
    for (int x = 0; x < 8; ++x) wpixel(x, 0, 0x010000FF);
    imgfin();
    frame(0);
    filbox(0, 0, 100, 100);
    incfil("blue.png");
    EXPECT_EQ(messages.take(), "");
    imgini();
    imgmod("RGB");
    int got[4] = {};
    for (int x = 0; x < 4; ++x) rpixel(x, 0, &got[x]);
    imgfin();
    // 0x01BBGGRR: red kept, half and half (128/255 rounded), blue, red again.
    EXPECT_EQ(got[0], 0x010000FF);
    EXPECT_EQ(got[1], 0x0180007F);
    EXPECT_EQ(got[2], 0x01FF0000);
    EXPECT_EQ(got[3], 0x010000FF);
}

} // namespace
} // namespace kavrix
