// Every raster file format, written by kavfin on its device or by expimg,
// read by real readers: giflib's gif2rgb and Pillow for GIF, netpbm's
// bmptopnm for BMP, libtiff's tiffinfo and tiff2rgba for TIFF, pamfile and
// Pillow for PPM, ghostscript and qpdf for raster PostScript and PDF. The
// decoded pixels must be the raster's, for index, RGB and bilevel rasters.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "raster/decoded_pictures.h"
#include "raster/raster_fixture.h"
#include "support/ghostscript.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 80;

// The picture's colours, red, green, blue per pixel, top row first.
using Pixels = std::vector<std::uint8_t>;

class RasterFormatsTest : public test::MessageCaptureTest {
protected:
    // Opens a plot of kWidth x kHeight pixels on the device with the pixel
    // format (IND, RGB, BIL), draws areas and lines in table and explicit
    // colours, and returns the raster's colours.
    Pixels draw_plot(const char *device, const char *format, int width = kWidth,
                     int height = kHeight)
    {
        imgfmt(format);
        metafl(device);
        filmod("DELETE");
        ScreenFields &screen = test::record()->screen;
        screen.windowPlacement = 2;
        screen.windowUserWidth = width;
        screen.windowUserHeight = height;
        kavini();
        messages->attach();
        GlobalRecord *ctx = test::record();
        EXPECT_EQ(ctx->kernel.level, 1);
        ctx->kernel.protocolMode = 0;
        test::draw_colour_areas_and_line();
        Pixels rgb(3 * static_cast<std::size_t>(width) * height);
        qqstrk(ctx); // the line still waiting in the pen pipeline
        qqvrdr(ctx, rgb.data(), 0, 0, width, height, 1);
        return rgb;
    }

    // Bilevel pixels: whatever is not the black page is white.
    static Pixels bilevel(Pixels rgb)
    {
        for (std::size_t i = 0; i < rgb.size(); i += 3) {
            const bool ink = rgb[i] != 0 || rgb[i + 1] != 0 || rgb[i + 2] != 0;
            rgb[i] = rgb[i + 1] = rgb[i + 2] = ink ? 255 : 0;
        }
        return rgb;
    }
};

// kavfin writes the file of every raster device; each format's real readers
// accept it and decode the raster's colours, for every pixel format.
TEST_F(RasterFormatsTest, DeviceFilesDecodeToTheRasterInEveryPixelFormat)
{
    struct Format {
        const char *device, *file;
        std::vector<const char *> readers;
        const char *check; // a structure checker that must accept the file, or null
    } formats[] = {
        {"TIFF", "kavrix.tif", {"tiff2rgba", "pillow"}, "tiffinfo -D"},
        {"GIF", "kavrix.gif", {"gif2rgb", "pillow"}, nullptr},
        {"BMP", "kavrix.bmp", {"bmptopnm", "pillow"}, nullptr},
        {"PPM", "kavrix.ppm", {"pillow"}, "pamfile"},
        {"PNG", "kavrix.png", {"pillow"}, "pngcheck"},
    };
    for (const Format &f : formats) {
        for (const char *pixel_format : {"IND", "RGB", "BIL"}) {
            SCOPED_TRACE(testing::Message() << f.device << " " << pixel_format);
            Pixels expected = draw_plot(f.device, pixel_format);
            kavfin();
            EXPECT_EQ(messages->take(), "");
            if (std::string(f.device) == "TIFF" && std::string(pixel_format) == "BIL")
                expected = bilevel(expected);
            test::expect_file_holds_picture(f.file, f.check, f.readers, expected, kWidth, kHeight);
            std::filesystem::remove(f.file);
        }
    }
}

// The colour at the centre of image pixel (x, y) on the page that
// ghostscript rendered: the picture is turned when wider than high, scaled
// by sx, sy points from its corner (cx, cy) on the paper.
test::Rgb rendered_pixel(const test::RenderedPage &page, int x, int y, double cx, double cy,
                         double sx, double sy, double turn_x)
{
    const double u = (x + 0.5) / kWidth, v = 1.0 - (y + 0.5) / kHeight;
    // Turned by 90 degrees: the picture's x runs up the page, its y to the left.
    return page.at_points(cx + turn_x - v * sy, cy + u * sx);
}

// Raster PostScript and raster PDF show the raster's colours on their page,
// turned because the picture is wider than high; qpdf accepts the PDF
// compressed or not, also when the plot keeps its PDF in memory.
TEST_F(RasterFormatsTest, RasterPostScriptAndPdfShowTheRaster)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "ghostscript is not installed";
    for (const int pdf_mode : {0, 1, 3}) {
        SCOPED_TRACE(testing::Message() << "pdf mode " << pdf_mode);
        const Pixels expected = draw_plot("PNG", pdf_mode == 0 ? "IND" : "RGB");
        test::record()->kernel.pdfMode = pdf_mode;
        expimg("raster.ps", "PS");
        expimg("raster.pdf", "PDF");
        kavfin();
        EXPECT_EQ(messages->take(), "");
        const test::ToolRun check = test::run_tool("qpdf --check raster.pdf");
        EXPECT_TRUE(check.ok) << check.output;
        // Turned, the picture's width runs along the page's height of 5600
        // half plot units, which limits its scale; its corner turns to the
        // page's right edge, 3900 half units across.
        const double k = 0.1417322835, f = std::min(5600.0 / kWidth, 3900.0 / kHeight);
        const double sx = f * kWidth * k, sy = f * kHeight * k, turn = 3900 * k;
        struct Page {
            const char *file;
            double cx, cy; // the picture's corner on the paper
            int width, height;
        } pages[] = {{"raster.ps", 150 * k, 200 * k, 595, 842}, {"raster.pdf", 0, 0, 553, 794}};
        for (const Page &p : pages) {
            SCOPED_TRACE(p.file);
            const test::Rendering r = test::render_with_ghostscript(p.file, 72, p.width, p.height);
            ASSERT_EQ(r.status, 0) << r.errors;
            ASSERT_EQ(r.pages.size(), 1u);
            int wrong = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const test::Rgb got =
                        rendered_pixel(r.pages[0], x, y, p.cx, p.cy, sx, sy, turn);
                    const std::uint8_t *want = expected.data() + 3 * (y * kWidth + x);
                    const bool same = std::abs(got.r - want[0]) <= 2 &&
                                      std::abs(got.g - want[1]) <= 2 &&
                                      std::abs(got.b - want[2]) <= 2;
                    if (!same && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
                }
            EXPECT_EQ(wrong, 0);
        }
        std::filesystem::remove("raster.ps");
        std::filesystem::remove("raster.pdf");
    }
}

} // namespace
} // namespace kavrix
