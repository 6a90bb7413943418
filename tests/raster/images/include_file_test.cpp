// incfil and wtiff through the public routines: pictures of every format
// placed into a raster plot at the filbox corner, cut by filwin and scaled
// by filopt's SCAL modes; pictures of our writers and of Pillow placed into
// PDF, PostScript and PNG plots and read back by ghostscript and Pillow;
// wtiff painting our own TIFF files by their directory and refusing others.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "raster/image_fixtures.h"
#include "raster/page_render.h"
#include "raster/raster_fixture.h"
#include "support/ghostscript.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

constexpr int kPicWidth = 8; // the test picture: left half red, right half blue
constexpr int kPicHeight = 4;
constexpr int kRedValue = 0x010000FF; // explicit colour values 0x01BBGGRR
constexpr int kBlueValue = 0x01FF0000;

class IncludeFileTest : public test::MessageCaptureTest {
protected:
    // Writes the test picture with each export routine of the list.
    void make_pictures(const char *format)
    {
        imgfmt(format);
        metafl("VIRT");
        kavini();
        messages->attach();
        imgini();
        for (int y = 0; y < kPicHeight; ++y)
            for (int x = 0; x < kPicWidth; ++x)
                wpixel(x, y, x < kPicWidth / 2 ? kRedValue : kBlueValue);
        imgfin();
        imgclp(0, 0, kPicWidth, kPicHeight);
        rpng("pic.png");
        rgif("pic.gif");
        rbmp("pic.bmp");
        rtiff("pic.tif");
        kavfin();
        const std::string text = messages->take();
        ASSERT_EQ(text.find("<<<< Warning"), std::string::npos) << text;
    }

    // An RGB memory plot, read back as colour values, without frames
    // around included files.
    void open_raster()
    {
        test::open_rgb_memory_plot(messages);
        frame(0);
    }

    static int pixel(int x, int y)
    {
        int colour = -1;
        rpixel(x, y, &colour);
        return colour;
    }

    // The device pixel of a plot coordinate on the raster.
    static int device(int v)
    {
        return static_cast<int>(v * test::record()->device.deviceScale + 0.5);
    }

    std::string warnings() { return messages->take(); }
};

TEST_F(IncludeFileTest, PicturesOfEachFormatLandAtTheBoxCorner)
{
    make_pictures("RGB");
    for (const char *file : {"pic.png", "pic.gif", "pic.bmp", "pic.tif"}) {
        SCOPED_TRACE(file);
        open_raster();
        filbox(1000, 400, 800, 400);
        incfil(file);
        imgini();
        const int x = device(1000), y = device(400);
        EXPECT_EQ(pixel(x, y), kRedValue);
        EXPECT_EQ(pixel(x + 3, y + 3), kRedValue);
        EXPECT_EQ(pixel(x + 4, y), kBlueValue);
        EXPECT_EQ(pixel(x + 7, y + 3), kBlueValue);
        EXPECT_EQ(pixel(x + 8, y) & 0xFFFFFF, 0);     // beside the picture: the page
        EXPECT_EQ(pixel(x - 1, y) & 0xFFFFFF, 0);
        EXPECT_EQ(pixel(x, y + 4) & 0xFFFFFF, 0);
        imgfin();
        kavfin();
        const std::string text = warnings();
        EXPECT_EQ(text.find("<<<< Warning"), std::string::npos) << text;
    }
}

TEST_F(IncludeFileTest, WindowAndScalingModesPlaceWhatTheySay)
{
    make_pictures("RGB");
    // VIEW fills the whole raster; the frame of the rectangle would lie in
    // the picture and is left out.
    open_raster();
    filopt("VIEW", "SCAL");
    frame(3);
    incfil("pic.png");
    imgini();
    const int w = test::record()->device.windowWidth, h = test::record()->device.windowHeight;
    EXPECT_EQ(pixel(0, 0), kRedValue);
    EXPECT_EQ(pixel(w / 4, h / 2), kRedValue);
    EXPECT_EQ(pixel(3 * w / 4, h / 2), kBlueValue);
    EXPECT_EQ(pixel(w - 1, h - 1), kBlueValue);
    imgfin();
    kavfin();

    // PAGE scales the picture to the rectangle.
    open_raster();
    filbox(1000, 400, 800, 400);
    filopt("PAGE", "SCAL");
    incfil("pic.png");
    imgini();
    const int x = device(1000), y = device(400), bw = device(800), bh = device(400);
    EXPECT_EQ(pixel(x + 1, y + 1), kRedValue);
    EXPECT_EQ(pixel(x + bw / 4, y + bh - 2), kRedValue);
    EXPECT_EQ(pixel(x + 3 * bw / 4, y + bh / 2), kBlueValue);
    EXPECT_EQ(pixel(x + bw - 2, y + 1), kBlueValue);
    EXPECT_EQ(pixel(x + bw + 1, y + 1) & 0xFFFFFF, 0);
    imgfin();

    // A window of the blue half, unscaled, at the rectangle's corner.
    filopt("OFF", "SCAL");
    erase();
    filwin(4, 0, 4, 4);
    incfil("pic.png");
    imgini();
    EXPECT_EQ(pixel(x, y), kBlueValue);
    EXPECT_EQ(pixel(x + 3, y + 3), kBlueValue);
    EXPECT_EQ(pixel(x + 4, y) & 0xFFFFFF, 0);
    imgfin();
    // A window outside the picture is reported and draws nothing.
    erase();
    filwin(6, 0, 4, 4);
    incfil("pic.png");
    EXPECT_NE(warnings().find("clipping window is outside of image"), std::string::npos);
    imgini();
    EXPECT_EQ(pixel(x, y) & 0xFFFFFF, 0);
    imgfin();
    kavfin();
}

TEST_F(IncludeFileTest, FilesThatCannotBePlacedAreRefused)
{
    make_pictures("RGB");
    test::write_bytes("page.ps", {'%', '!', 'P', 'S', '-', 'A', 'd', 'o', 'b', 'e', '\n'});
    test::write_bytes("broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});
    metafl("HPGL");
    setfil("plot.hpg");
    kavini();
    messages->attach();
    incfil("pic.png");
    EXPECT_NE(warnings().find("File format and output device are incompatible"),
              std::string::npos);
    kavfin();
    metafl("VIRT");
    kavini();
    messages->attach();
    frame(0);
    incfil("page.ps");
    EXPECT_NE(warnings().find("Incorrect file format"), std::string::npos);
    incfil("missing.png");
    EXPECT_NE(warnings().find("missing.png"), std::string::npos);
    incfil("broken.png");
    EXPECT_NE(warnings().find("incfil"), std::string::npos);
    kavfin();
}

// Where the three colours of the pictures lie on a page.
struct ColourSpread {
    int count[3] = {};   // red, blue, green pixels
    double meanX[3] = {};
    int minX[3] = {1 << 30, 1 << 30, 1 << 30}, maxX[3] = {-1, -1, -1};

    void add(int x, int r, int g, int b)
    {
        const int k = r > 200 && g < 60 && b < 60   ? 0
                      : b > 200 && r < 60 && g < 60 ? 1
                      : g > 120 && r < 60 && b < 60 ? 2
                                                    : -1;
        if (k < 0) return;
        meanX[k] = (meanX[k] * count[k] + x) / (count[k] + 1);
        ++count[k];
        minX[k] = std::min(minX[k], x);
        maxX[k] = std::max(maxX[k], x);
    }
};

// Where the colours of a plot file lie, as Pillow (PNG) or ghostscript (PDF,
// PostScript on paper of width x height points) shows it.
ColourSpread spread_of_plot(const std::string &device, const char *file, int width, int height)
{
    ColourSpread spread;
    if (device == "PNG") {
        const test::DecodedImage image = test::decode_image("pillow", file);
        EXPECT_GT(image.width, 0) << image.error;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t *px = image.pixel(x, y);
                spread.add(x, px[0], px[1], px[2]);
            }
        return spread;
    }
    const test::Rendering r = test::render_page(file, width, height);
    EXPECT_EQ(r.status, 0) << r.errors;
    if (r.status != 0 || r.pages.empty()) return spread;
    const test::RenderedPage &p = r.pages.at(0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const test::Rgb px = p.at(x, y);
            spread.add(x, px.r, px.g, px.b);
        }
    return spread;
}

// Our own picture and one that Pillow wrote, placed side by side into PDF,
// PostScript and PNG plots, as ghostscript and Pillow show them: each
// colour where it was placed, with page between the pictures.
TEST_F(IncludeFileTest, PicturesShowInPdfPostScriptAndPngPlots)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "ghostscript is not installed";
    make_pictures("RGB");
    const std::string pillow = "/usr/bin/python3 -c \"from PIL import Image; "
                               "im = Image.new('RGB', (20, 10), (0, 160, 0)); "
                               "im.save('green.png')\"";
    ASSERT_EQ(std::system(pillow.c_str()), 0);
    struct Case {
        const char *device, *file;
        int width, height; // paper in points; 0: the PDF's own page
    } cases[] = {{"PDF", "plot.pdf", 0, 0}, {"POST", "plot.ps", 595, 842}, {"PNG", "plot.png", 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.device);
        imgfmt("RGB");
        pagmod("NONE");
        scrmod("REVERS"); // white page
        metafl(c.device);
        setfil(c.file);
        filmod("DELETE");
        kavini();
        messages->attach();
        frame(0);
        filopt("PAGE", "SCAL"); // the raster scales; PDF and PostScript embed into the box
        filbox(100, 100, 1200, 600);
        incfil("pic.png");
        filbox(1600, 100, 1200, 600);
        incfil("green.png");
        kavfin();
        EXPECT_NE(warnings().find("Warnings: 0 "), std::string::npos);
        const ColourSpread spread = spread_of_plot(c.device, c.file, c.width, c.height);
        for (int k = 0; k < 3; ++k) EXPECT_GT(spread.count[k], 100) << "colour " << k;
        EXPECT_LT(spread.maxX[0], spread.minX[1] + 2); // red left of blue
        EXPECT_LT(spread.maxX[1], spread.minX[2]);     // the page between the pictures
        // The two pictures have the same width on the page.
        EXPECT_NEAR(spread.maxX[1] - spread.minX[0], spread.maxX[2] - spread.minX[2], 3);
    }
}

// A BMP file with the 12-byte OS/2 header (ImageMagick's BMP2: 16-bit
// sides) is measured, loaded and placed like any other: on PDF and
// PostScript pages its size makes the raster it is embedded from.
TEST_F(IncludeFileTest, Os2BitmapsAreMeasuredLoadedAndPlaced)
{
    make_pictures("RGB");
    ASSERT_TRUE(test::run_tool("/usr/bin/convert pic.png BMP2:os2.bmp").ok);
    ASSERT_EQ(test::file_bytes("os2.bmp").at(14), 12);
    const test::DecodedImage pillow = test::decode_image("pillow", "os2.bmp");
    ASSERT_EQ(pillow.width, kPicWidth) << pillow.error;
    ASSERT_EQ(test::rgb_at(pillow, kPicWidth - 1, 0), 0x0000FF);
    metafl("VIRT");
    kavini();
    messages->attach();
    int w = 0, h = 0;
    EXPECT_EQ(filsiz("os2.bmp", &w, &h), 1);
    EXPECT_EQ(w, kPicWidth);
    EXPECT_EQ(h, kPicHeight);
    constexpr int kPixels = kPicWidth * kPicHeight;
    EXPECT_EQ(ldimg("os2.bmp", nullptr, 0, 3), kPixels);
    short blue[kPixels] = {};
    EXPECT_EQ(ldimg("os2.bmp", blue, kPixels, 3), kPixels);
    EXPECT_EQ(blue[0], 0);
    EXPECT_EQ(blue[kPixels - 1], 255);
    kavfin();
    EXPECT_NE(warnings().find("Warnings: 0 "), std::string::npos);
    if (!test::ghostscript_available()) GTEST_SKIP() << "ghostscript is not installed";
    struct Case {
        const char *device, *file;
        int width, height;
    } cases[] = {{"PDF", "plot.pdf", 0, 0}, {"POST", "plot.ps", 595, 842}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.device);
        pagmod("NONE");
        metafl(c.device);
        setfil(c.file);
        filmod("DELETE");
        kavini();
        messages->attach();
        frame(0);
        filbox(100, 100, 1200, 600);
        incfil("os2.bmp");
        kavfin();
        EXPECT_NE(warnings().find("Warnings: 0 "), std::string::npos);
        const ColourSpread spread = spread_of_plot(c.device, c.file, c.width, c.height);
        EXPECT_GT(spread.count[0], 100);
        EXPECT_GT(spread.count[1], 100);
        EXPECT_LT(spread.maxX[0], spread.minX[1] + 2); // red left of blue
    }
}

// Bit-field pixels with an alpha mask (ImageMagick's BMP with opacity) are
// blended with the page wherever a picture is placed; 32-bit pixels
// without bit fields (as Pillow writes an RGBA picture) stay opaque, as
// Pillow reads them.
TEST_F(IncludeFileTest, OpacityOfBmpFilesBlendsWithThePage)
{
    // Left half opaque red, right half blue of opacity 0.
    const std::string pillow =
        "/usr/bin/python3 -c \"from PIL import Image; "
        "im = Image.new('RGBA', (8, 4), (0, 0, 255, 0)); "
        "im.paste((255, 0, 0, 255), (0, 0, 4, 4)); im.save('alpha.png'); im.save('bgrx.bmp')\"";
    ASSERT_EQ(std::system(pillow.c_str()), 0);
    ASSERT_TRUE(test::run_tool("/usr/bin/convert alpha.png BMP:alpha.bmp").ok);
    struct Picture {
        const char *file;
        bool seeThrough; // Pillow's reading: the right half shows what lies beneath
    } pictures[] = {{"alpha.bmp", true}, {"bgrx.bmp", false}};
    for (const Picture &pic : pictures) {
        SCOPED_TRACE(pic.file);
        const test::DecodedImage image = test::decode_image("pillow", pic.file);
        ASSERT_EQ(image.width, kPicWidth) << image.error;
        ASSERT_EQ(image.pixel(6, 1)[3], pic.seeThrough ? 0 : 255);
        const int right = pic.seeThrough ? 0xFFFFFF : 0xFF0000; // white page, or blue
        // On a white raster: at the box corner, and scaled to the box.
        for (const char *scaling : {"OFF", "PAGE"}) {
            SCOPED_TRACE(scaling);
            scrmod("REVERS");
            open_raster();
            filbox(1000, 400, 800, 400);
            filopt(scaling, "SCAL");
            incfil(pic.file);
            imgini();
            const int x = device(1000), y = device(400);
            const int bw = scaling[0] == 'O' ? kPicWidth : device(800);
            const int bh = scaling[0] == 'O' ? kPicHeight : device(400);
            EXPECT_EQ(pixel(x, y) & 0xFFFFFF, 0x0000FF);
            EXPECT_EQ(pixel(x + bw - 1, y + bh - 1) & 0xFFFFFF, right);
            imgfin();
            kavfin();
            EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
        }
        if (!test::ghostscript_available()) continue;
        // On a PDF page, over the white of the raster the picture is embedded from.
        scrmod("REVERS");
        pagmod("NONE");
        metafl("PDF");
        setfil("plot.pdf");
        filmod("DELETE");
        kavini();
        messages->attach();
        frame(0);
        filbox(100, 100, 1200, 600);
        incfil(pic.file);
        kavfin();
        const ColourSpread spread = spread_of_plot("PDF", "plot.pdf", 0, 0);
        EXPECT_GT(spread.count[0], 100);
        if (pic.seeThrough) {
            EXPECT_EQ(spread.count[1], 0);
        } else {
            EXPECT_GT(spread.count[1], 100);
        }
    }
}

// ---- wtiff

TEST_F(IncludeFileTest, WtiffPaintsOurTiffFilesAtTheOriginThroughTheWindow)
{
    for (const char *format : {"RGB", "IND"}) {
        SCOPED_TRACE(format);
        make_pictures(format);
        open_raster();
        tiforg(10, 5);
        wtiff("pic.tif");
        tifwin(4, 1, 10, 10); // cut at the file's right and bottom edges
        tiforg(30, 20);
        wtiff("pic.tif");
        imgini();
        EXPECT_EQ(pixel(10, 5), kRedValue);
        EXPECT_EQ(pixel(17, 8), kBlueValue);
        EXPECT_EQ(pixel(18, 5) & 0xFFFFFF, 0);
        EXPECT_EQ(pixel(30, 20), kBlueValue);
        EXPECT_EQ(pixel(33, 22), kBlueValue);
        EXPECT_EQ(pixel(34, 20) & 0xFFFFFF, 0);
        EXPECT_EQ(pixel(30, 23) & 0xFFFFFF, 0);
        imgfin();
        kavfin();
        const std::string text = warnings();
        EXPECT_EQ(text.find("<<<< Warning"), std::string::npos) << text;
    }
}

TEST_F(IncludeFileTest, WtiffRefusesOtherTiffLayoutsAndDamagedFiles)
{
    make_pictures("RGB");
    const std::string pillow = "/usr/bin/python3 -c \"from PIL import Image; "
                               "im = Image.new('RGB', (8, 4), (255, 0, 0)); "
                               "im.save('big.tif'); "
                               "im.save('lzw.tif', compression='tiff_lzw')\" && "
                               "tiffcp -B big.tif motorola.tif";
    ASSERT_EQ(std::system(pillow.c_str()), 0);
    std::vector<std::uint8_t> ours = test::file_bytes("pic.tif");
    ours.resize(ours.size() - 10);
    test::write_bytes("short.tif", ours);
    metafl("VIRT");
    kavini();
    messages->attach();
    for (const char *file : {"motorola.tif", "lzw.tif", "pic.png", "short.tif"}) {
        SCOPED_TRACE(file);
        wtiff(file);
        EXPECT_NE(warnings().find("Incorrect file format"), std::string::npos);
    }
    wtiff("missing.tif");
    EXPECT_NE(warnings().find("missing.tif"), std::string::npos);
    kavfin();
    metafl("HPGL");
    setfil("plot.hpg");
    kavini();
    messages->attach();
    wtiff("pic.tif");
    EXPECT_NE(warnings().find("File format and output device are incompatible"),
              std::string::npos);
    kavfin();
}

} // namespace
} // namespace kavrix
