// Image mode through the public routines: the pixel, row and rectangle
// writes and reads in both pixel formats and row orders on a raster plot,
// their clipping and warnings, arrays used exactly to their counts (the
// sanitizer build sees any byte more), and the image that imgfin embeds
// into PostScript and PDF pages, rendered by ghostscript.

#include <string>
#include <vector>

#include "raster/page_render.h"
#include "raster/raster_fixture.h"
#include "support/ghostscript.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

constexpr int kImagePlotWidth = 853; // raster of the default landscape page
constexpr int kImagePlotHeight = 603;

class ImageModeTest : public test::MessageCaptureTest {
protected:
    void open_plot(const char *device, const char *file)
    {
        metafl(device);
        setfil(file);
        filmod("DELETE");
        kavini();
        messages->attach();
    }
    // A raster plot in image mode, its index raster in the given format.
    void open_image_mode(const char *format)
    {
        imgfmt(format);
        open_plot("VIRT", "image.png");
        imgini();
    }
    std::string warnings() { return messages->take(); }
};

TEST_F(ImageModeTest, PixelRoutinesNeedImageModeAndWarnOnce)
{
    open_plot("VIRT", "image.png");
    unsigned char row[4] = {};
    int colour = -5;
    wpixel(1, 1, 2);
    rpixel(1, 1, &colour);
    rpxrow(row, 0, 0, 4);
    imgfin();
    const std::string text = warnings();
    EXPECT_NE(text.find("No call to imgini"), std::string::npos) << text;
    EXPECT_EQ(colour, -5);
    imgini();
    EXPECT_EQ(warnings(), "");
    imgini();
    EXPECT_NE(warnings().find("No call to imgfin"), std::string::npos);
    kavfin(); // closes the image mode left open
    EXPECT_EQ(test::record()->raster.imageModeOn, 0);
    EXPECT_EQ(warnings().find("No call"), std::string::npos);
}

TEST_F(ImageModeTest, RgbRowsAndRectanglesReadBackInBothRowOrders)
{
    open_image_mode("RGB");
    imgmod("RGB");
    // Two rows of two pixels: red, green / blue, white.
    const std::vector<unsigned char> block = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    struct Case {
        const char *order;
        int iy;        // the given row
        int firstRow;  // where array row 0 lands
        int secondRow; // where array row 1 lands
    } cases[] = {{"TOP", 20, 20, 21}, {"BOT", 40, 40, 39}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        imgmod(c.order);
        wpixls(block.data(), 10, c.iy, 2, 2);
        int colour = 0;
        rpixel(11, c.firstRow, &colour);
        EXPECT_EQ(colour, 0x0100FF00); // green, explicit colour 0x01BBGGRR
        rpixel(10, c.secondRow, &colour);
        EXPECT_EQ(colour, 0x01FF0000); // blue
        std::vector<unsigned char> back(block.size());
        rpixls(back.data(), 10, c.iy, 2, 2);
        EXPECT_EQ(back, block);
    }
    EXPECT_EQ(warnings(), "");
    imgfin();
    kavfin();
}

TEST_F(ImageModeTest, BottomOrderFillsRowsUpwardsFromTheGivenRow)
{
    open_image_mode("IND");
    imgmod("BOT");
    const unsigned char rows[3] = {2, 3, 4}; // one pixel per row
    wpixls(rows, 5, 10, 1, 3);
    for (int k = 0; k < 3; ++k) {
        int colour = -1;
        rpixel(5, 10 - k, &colour);
        EXPECT_EQ(colour, rows[k]) << "row " << 10 - k;
    }
    imgfin();
    kavfin();
}

// Rows and rectangles hanging over an edge keep what lies inside, taken
// from the right place of the array; nothing reads past the array's counts.
TEST_F(ImageModeTest, WritesAreCutAtTheEdgesAndReadExactlyTheirArrays)
{
    open_image_mode("IND");
    const int right = kImagePlotWidth - 2;
    struct Case {
        const char *what;
        int ix, iy, nw, nh;
        std::vector<int> expectX; // columns of row iy that get bytes 1.. of the row
        int firstByte;            // the array byte that lands first
    } cases[] = {
        {"left edge", -2, 3, 5, 1, {0, 1, 2}, 2},
        {"right edge", right, 4, 5, 1, {right, right + 1}, 0},
        {"top edge, two rows", 7, -1, 2, 2, {7, 8}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes(static_cast<std::size_t>(c.nw) * c.nh);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(10 + i);
        if (c.nh == 1)
            wpxrow(bytes.data(), c.ix, c.iy, c.nw);
        else
            wpixls(bytes.data(), c.ix, c.iy, c.nw, c.nh);
        const int row = std::max(c.iy, 0);
        for (std::size_t k = 0; k < c.expectX.size(); ++k) {
            int colour = -1;
            rpixel(c.expectX[k], row, &colour);
            EXPECT_EQ(colour, 10 + c.firstByte + static_cast<int>(k));
        }
    }
    // Rows wholly outside draw nothing and warn nothing.
    const unsigned char one[1] = {9};
    wpxrow(one, 0, kImagePlotHeight, 1);
    wpxrow(one, kImagePlotWidth, 0, 1);
    wpixel(-1, 0, 9);
    EXPECT_EQ(warnings(), "");
    // Reads must lie inside.
    unsigned char out[3];
    int colour = 0;
    rpixel(-1, 0, &colour);
    rpxrow(out, kImagePlotWidth - 2, 0, 3);
    rpixls(out, 0, 1, 1, 3);
    imgmod("BOT");
    rpixls(out, 0, 1, 1, 3); // rows 1, 0, -1
    const std::string text = warnings();
    std::size_t count = 0;
    for (std::size_t at = text.find("out of screen"); at != std::string::npos;
         at = text.find("out of screen", at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << text;
    imgfin();
    kavfin();
}

TEST_F(ImageModeTest, SettersCheckTheirValues)
{
    open_plot("VIRT", "image.png");
    struct Case {
        const char *what;
        void (*call)();
    } cases[] = {
        {"imgbox corner", [] { imgbox(-1, 0, 10, 10); }},
        {"imgbox size", [] { imgbox(0, 0, 0, 10); }},
        {"imgsiz", [] { imgsiz(10, 0); }},
        {"imgclp past the raster", [] { imgclp(800, 0, 100, 10); }},
        {"imgmod keyword", [] { imgmod("XYZ"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        EXPECT_NE(warnings(), "");
    }
    const RasterFields &r = test::record()->raster;
    EXPECT_EQ(r.imageBoxSet + r.imageSizeSet + r.exportWindowSet, 0);
    imgclp(10, 20, 30, 40);
    EXPECT_EQ(r.exportWindowSet, 1);
    EXPECT_EQ(r.exportWindow[3], 40);
    kavfin();
}

// The inclusion settings: a rectangle may end on the page's last unit but
// not past it; negative corners give warning 1.
TEST_F(ImageModeTest, InclusionSettingsCheckTheirValues)
{
    open_plot("VIRT", "image.png");
    const RasterFields &r = test::record()->raster;
    const int last = test::record()->kernel.pageWidth; // the page's last unit
    filbox(100, 0, last - 100 + 2, 10);
    EXPECT_NE(warnings().find("Warning 2"), std::string::npos);
    EXPECT_EQ(r.includeBoxSet, 0);
    filbox(100, 0, last - 100 + 1, 10);
    EXPECT_EQ(warnings(), "");
    EXPECT_EQ(r.includeBoxSet, 1);
    struct Case {
        const char *what;
        void (*call)();
        const char *warning;
    } cases[] = {
        {"filbox corner", [] { filbox(-5, 0, 10, 10); }, "Warning 1"},
        {"filwin corner", [] { filwin(0, -1, 10, 10); }, "Warning 1"},
        {"filwin size", [] { filwin(0, 0, 10, 0); }, "Warning 2"},
        {"filclr keyword", [] { filclr("SOME"); }, "Warning 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        const std::string text = warnings();
        EXPECT_NE(text.find(c.warning), std::string::npos) << text;
    }
    EXPECT_EQ(r.includeWindowSet, 0);
    filwin(1, 2, 3, 4);
    filclr("NONE");
    EXPECT_EQ(r.includeWindowSet, 1);
    EXPECT_EQ(r.includeWindow[3], 4);
    EXPECT_EQ(r.includeColours, 1);
    filclr("ALL");
    EXPECT_EQ(r.includeColours, 0);
    EXPECT_EQ(warnings(), "");
    kavfin();
}

// A page image: red left half, blue right half of a 40 x 20 raster placed
// over the whole page. Rendered, the page shows red on its left and blue on
// its right, and the window size is back after imgfin.
TEST_F(ImageModeTest, PostScriptAndPdfPagesEmbedTheRaster)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "ghostscript is not installed";
    struct Case {
        const char *device, *file;
        int width, height; // paper in points
    } cases[] = {{"PDF", "image.pdf", 0, 0}, {"POST", "image.ps", 595, 842}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.device);
        pagmod("NONE");
        open_plot(c.device, c.file);
        const int width_before = test::record()->device.windowWidth;
        imgsiz(40, 20);
        imgini();
        imgmod("RGB");
        std::vector<unsigned char> row(40 * 3);
        for (int x = 0; x < 40; ++x) {
            row[3 * x] = x < 20 ? 255 : 0;
            row[3 * x + 2] = x < 20 ? 0 : 255;
        }
        for (int y = 0; y < 20; ++y) wpxrow(row.data(), 0, y, 40);
        imgsiz(10, 10); // for the next image; this one keeps its size
        imgfin();
        EXPECT_EQ(test::record()->device.windowWidth, width_before);
        kavfin();
        const std::string text = warnings();
        EXPECT_NE(text.find("Warnings: 0 "), std::string::npos) << text;
        if (std::string(c.device) == "PDF") {
            const test::ToolRun check = test::run_tool("qpdf --check image.pdf");
            EXPECT_TRUE(check.ok) << check.output;
        }
        const test::Rendering r = test::render_page(c.file, c.width, c.height);
        ASSERT_EQ(r.status, 0) << r.errors;
        ASSERT_EQ(r.pages.size(), 1u);
        const test::RenderedPage &p = r.pages[0];
        // Find the image's extent by its colours and check its halves.
        int red = 0, blue = 0, red_right_of_blue = 0;
        int first_blue_x = p.width;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const test::Rgb px = p.at(x, y);
                if (px.r > 200 && px.g < 60 && px.b < 60) ++red;
                if (px.b > 200 && px.r < 60 && px.g < 60) {
                    ++blue;
                    first_blue_x = std::min(first_blue_x, x);
                }
            }
        for (int y = 0; y < p.height; ++y)
            for (int x = first_blue_x + 2; x < p.width; ++x) {
                const test::Rgb px = p.at(x, y);
                if (px.r > 200 && px.g < 60 && px.b < 60) ++red_right_of_blue;
            }
        EXPECT_GT(red, p.width * p.height / 8);
        EXPECT_GT(blue, p.width * p.height / 8);
        EXPECT_EQ(red_right_of_blue, 0);
        messages->take();
    }
}

} // namespace
} // namespace kavrix

namespace kavrix {
namespace {

class FileCheckerTest : public test::MessageCaptureTest {
protected:
    static void write_bytes(const char *name, const std::vector<unsigned char> &bytes)
    {
        std::FILE *f = std::fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
};

// The pictures of our writers give their kind and the exported size (the
// picture file holds the whole raster); the
// other kinds are told by their first bytes or their first text line.
TEST_F(FileCheckerTest, KindsAndSizesOfPicturesAndOtherFiles)
{
    metafl("VIRT");
    kavini();
    messages->attach();
    imgclp(0, 0, 60, 40); // the exported part
    rpng("p.png");
    rgif("p.gif");
    rbmp("p.bmp");
    rtiff("p.tif");
    rimage("p.img");
    kavfin();
    write_bytes("page.pdf", {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n'});
    write_bytes("page.ps", {'%', '!', 'P', 'S', '-', 'A', 'd', 'o', 'b', 'e', '\n'});
    write_bytes("plot.gks", {'G', 'K', 'S', '\n'});
    write_bytes("plot.cgm", {0x00, 0x22, 'a', 'b'});
    write_bytes("plot.wmf", {1, 0, 9, 0, 0, 3, 0, 0});
    write_bytes("bad.gif", {'G', 'I', 'X', 'X', 0, 0});
    messages->take();
    struct Case {
        const char *file;
        int type, sizeCode, width, height;
    } cases[] = {
        {"p.bmp", 1, 1, 60, 40},   {"p.gif", 2, 2, 60, 40},   {"p.tif", 3, 3, 60, 40},
        {"p.png", 4, 4, 60, 40},   {"p.img", 5, 5, 853, 603}, {"plot.gks", 6, 0, 0, 0},
        {"plot.cgm", 7, 0, 0, 0},  {"plot.wmf", 8, 0, 0, 0},  {"page.ps", 10, 0, 0, 0},
        {"page.pdf", 11, 0, 0, 0}, {"bad.gif", 6, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(filtyp(c.file), c.type);
        int w = -1, h = -1;
        EXPECT_EQ(filsiz(c.file, &w, &h), c.sizeCode);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    EXPECT_EQ(messages->take(), "");
}

// A file that is missing, empty or one byte long gives a status and a
// message; the program goes on.
TEST_F(FileCheckerTest, MissingAndTooShortFilesReturnAStatus)
{
    write_bytes("empty", {});
    write_bytes("one", {'x'});
    EXPECT_EQ(filtyp("missing"), -1);
    EXPECT_NE(messages->take().find("missing"), std::string::npos);
    for (const char *name : {"empty", "one"}) {
        SCOPED_TRACE(name);
        int w = -1, h = -1;
        EXPECT_EQ(filsiz(name, &w, &h), 0);
        EXPECT_EQ(w + h, 0);
        EXPECT_NE(messages->take().find("Unexpected end of CGM file"), std::string::npos);
    }
}

// ldimg gives the count each mode needs, then loads the picture in that
// layout; a short array or a file of another kind loads nothing.
TEST_F(FileCheckerTest, LdimgCountsAndLoadsEachLayout)
{
    imgfmt("RGB");
    metafl("VIRT");
    kavini();
    messages->attach();
    imgini();
    wpixel(1, 1, 0x010000FF); // red in the middle of a 3 x 3 picture
    imgfin();
    imgclp(0, 0, 3, 3);
    rpng("p.png");
    rbmp("p.bmp");
    rimage("p.img");
    kavfin();
    messages->take();
    struct Case {
        int mode, count;
        int at, value; // one element of the loaded array (a byte in mode -1)
    } cases[] = {{0, 27, 4, 255}, {0, 27, 13, 0}, {-1, 14, 12, 255}, {1, 9, 4, 255}, {2, 9, 4, 0}};
    for (const char *file : {"p.png", "p.bmp"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << file << " mode " << c.mode << " at " << c.at);
            EXPECT_EQ(ldimg(file, nullptr, 0, c.mode), c.count);
            std::vector<short> array(static_cast<std::size_t>(c.count), -1);
            ASSERT_EQ(ldimg(file, array.data(), c.count, c.mode), c.count);
            const int value = c.mode == -1
                                  ? reinterpret_cast<const unsigned char *>(array.data())[c.at]
                                  : array[static_cast<std::size_t>(c.at)];
            EXPECT_EQ(value, c.value);
        }
    }
    EXPECT_EQ(messages->take(), "");
    std::vector<short> small(8, -1);
    EXPECT_EQ(ldimg("p.png", small.data(), 8, 1), 0);
    EXPECT_NE(messages->take().find("Not enough space in array"), std::string::npos);
    EXPECT_EQ(small[0], -1);
    EXPECT_EQ(ldimg("p.img", nullptr, 0, 0), 0);
    EXPECT_NE(messages->take().find("Incorrect file format"), std::string::npos);
}

// rimage and wimage carry the picture through the library's picture file.
TEST_F(FileCheckerTest, PictureFileRoundTripThroughRimageAndWimage)
{
    metafl("VIRT");
    kavini();
    messages->attach();
    imgini();
    wpixel(3, 4, 2);
    imgfin();
    rimage("saved.img");
    erase();
    wimage("saved.img");
    imgini();
    int colour = -1;
    rpixel(3, 4, &colour);
    EXPECT_EQ(colour, 2);
    imgfin();
    EXPECT_EQ(messages->take(), "");
    wimage("missing.img");
    EXPECT_NE(messages->take().find("File error"), std::string::npos);
    kavfin();
}

} // namespace
} // namespace kavrix
