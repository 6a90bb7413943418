// Plots on the raster devices through the public routines: the PNG file that
// kavfin writes is checked by pngcheck and read back by a PNG reader, and
// its pixels must be those that the raster routines draw for the same lines
// at the pixel positions the page scale gives. Also: drawing order around
// an export and erase, the VIRT device, and the failures that leave no file.

#include <string>
#include <vector>

#include "raster/raster_fixture.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

// A page of 8520 x 6020 plot units on the 853 x 603 raster: ten plot units
// to the pixel.
constexpr int kPageWidth = 8520;
constexpr int kPageHeight = 6020;
constexpr int kRasterWidth = 853;
constexpr int kRasterHeight = 603;

// A polyline as the raster receives it, with its pen.
struct PenLine {
    int colour;
    std::vector<int> x, y; // pixels
    int width, cap, join, smooth;
};

class RasterPlotTest : public test::MessageCaptureTest {
protected:
    GlobalRecord *open_plot(const char *device)
    {
        metafl(device);
        setfil("plot.png");
        filmod("DELETE");
        page(kPageWidth, kPageHeight);
        kavini();
        messages->attach();
        return test::record();
    }

    // Draws the lines into a fresh raster of the record, as the reference
    // picture of a plot; the colour table is the one the plot used.
    void draw_reference(bool rgba, bool reverse, const std::vector<PenLine> &lines)
    {
        GlobalRecord *ctx = test::record();
        int w = kRasterWidth, h = kRasterHeight;
        ASSERT_EQ(qqvini(ctx, kPageWidth, kPageHeight, w, h, 0, reverse ? 2 : 0, rgba ? 1 : 0), 0);
        qqvvlt(ctx, ctx->raster.colourTableKind, ctx->raster.colourTable);
        ScreenState *s = ctx->screen.screenState;
        for (const PenLine &line : lines) {
            qqvclr(ctx, line.colour);
            s->penWidth = line.width;
            s->penCap = line.cap;
            s->penJoin = line.join;
            s->antiAliasOn = line.smooth;
            qqvdraw(s, line.x.data(), line.y.data(), static_cast<int>(line.x.size()));
        }
    }

    // Every decoded pixel equals the reference raster's colour, with alpha 0
    // where PNG transparency makes it transparent (index 0, or RGB white).
    static void expect_picture(const test::DecodedImage &image, bool rgba, bool transparency)
    {
        ASSERT_TRUE(image.error.empty()) << image.error;
        ASSERT_EQ(image.width, kRasterWidth);
        ASSERT_EQ(image.height, kRasterHeight);
        GlobalRecord *ctx = test::record();
        int wrong = 0;
        for (int y = 0; y < kRasterHeight; ++y) {
            for (int x = 0; x < kRasterWidth; ++x) {
                const int colour = qqvrpx(ctx, x, y, 1);
                const bool clear = transparency && (rgba ? (colour & 0xFFFFFF) == 0xFFFFFF
                                                         : qqvrpx(ctx, x, y, 0) == 0);
                const std::uint8_t *p = image.pixel(x, y);
                const bool same = p[0] == (colour & 0xFF) && p[1] == ((colour >> 8) & 0xFF) &&
                                  p[2] == ((colour >> 16) & 0xFF) && p[3] == (clear ? 0 : 255);
                if (!same && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    static bool is_background(const test::DecodedImage &image, int x, int y, int grey = 0)
    {
        const std::uint8_t *p = image.pixel(x, y);
        return p[0] == grey && p[1] == grey && p[2] == grey;
    }
};

// Thin, wide, capped, joined, clipped and smoothed lines in index and
// explicit colours reach an index or RGB PNG file, with and without
// transparency, on a black or (reverse mode) white page, as the raster draws
// them; erase clears what came before.
TEST_F(RasterPlotTest, LinesReachThePngFileAsTheRasterDrawsThem)
{
    struct Case {
        const char *format;
        bool transparency, reverse;
        std::vector<std::string> chunks;
    } cases[] = {
        {"IND", false, false, {"IHDR", "PLTE", "IDAT", "IEND"}},
        {"RGB", false, false, {"IHDR", "IDAT", "IEND"}},
        {"IND", true, false, {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"}},
        {"RGB", true, false, {"IHDR", "tRNS", "IDAT", "IEND"}},
        {"IND", false, true, {"IHDR", "PLTE", "IDAT", "IEND"}},
        {"RGB", true, true, {"IHDR", "tRNS", "IDAT", "IEND"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << (c.transparency ? " transparent" : "")
                                        << (c.reverse ? " reverse" : ""));
        const bool rgba = c.format[0] == 'R';
        imgfmt(c.format);
        scrmod(c.reverse ? "REVERSE" : "NOREVERSE");
        pngmod(c.transparency ? "ON" : "OFF", "TRANSPARENCY");
        GlobalRecord *ctx = open_plot("PNG");
        ASSERT_EQ(ctx->kernel.level, 1);
        ctx->kernel.protocolMode = 0;
        const RasterFields &r = ctx->raster;

        color("YELLOW");
        line(500, 500, 4000, 4000);
        erase();

        color("RED");
        line(1000, 2000, 5000, 2000);
        setrgb(0.2, 0.4, 0.6);
        const int explicit_colour = ctx->device.currentColour;
        linwid(60);
        lncap("CUT");
        line(7000, 1000, 7000, 3000);
        lncap("LONG");
        lnjoin("SHARP");
        color("GREEN");
        pagera(); // on the raster's edge: half of the pen is cut away
        linwid(100);
        lncap("ROUND");
        color("BLUE");
        line(2000, 4000, 4000, 5000);
        linwid(1);
        linmod("ON", "SMOOTH");
        color("WHITE");
        line(1000, 5500, 8000, 4000);
        kavfin();
        EXPECT_EQ(messages->take(), "");

        const test::PngCheck check = test::run_pngcheck("plot.png");
        EXPECT_TRUE(check.ok) << check.output;
        EXPECT_EQ(check.chunks, c.chunks) << check.output;
        const test::DecodedImage image = test::decode_png("plot.png");
        ASSERT_TRUE(image.error.empty()) << image.error;

        // The thin line from (1000, 2000) to (5000, 2000) covers row 200 from
        // column 100 to 500 in red (the rainbow table holds pure red as well).
        for (int x = 100; x <= 500; ++x) {
            const std::uint8_t *p = image.pixel(x, 200);
            ASSERT_EQ(p[0] << 16 | p[1] << 8 | p[2], 0xFF0000) << x;
        }
        const int page = c.reverse ? 255 : 0;
        EXPECT_TRUE(is_background(image, 99, 200, page));
        EXPECT_TRUE(is_background(image, 501, 200, page));
        EXPECT_TRUE(is_background(image, 300, 199, page));
        EXPECT_TRUE(is_background(image, 300, 201, page));

        draw_reference(
            rgba, c.reverse,
            {
                {r.namedColours[1], {100, 500}, {200, 200}, 1, 2, 2, 0},
                {explicit_colour, {700, 700}, {100, 300}, 6, 0, 2, 0},
                {r.namedColours[2], {0, 0, 852, 852, 0}, {0, 602, 602, 0, 0}, 6, 2, 0, 0},
                {r.namedColours[4], {200, 400}, {400, 500}, 10, 1, 0, 0},
                {r.namedColours[0], {100, 800}, {550, 400}, 1, 1, 0, 1},
            });
        expect_picture(image, rgba, c.transparency);
        qqvfin(test::record());
        test::reset_record();
        delete messages;
        messages = new test::MessageCapture;
    }
}

// An export draws what the pen still holds first; erase clears the raster
// before later lines; the file of kavfin shows only what came after.
TEST_F(RasterPlotTest, ExportsAndEraseKeepTheOrderOfDrawing)
{
    GlobalRecord *ctx = open_plot("PNG");
    ctx->kernel.protocolMode = 0;
    line(1000, 1000, 3000, 1000); // row 100
    rpng("early.png");
    erase();
    line(1000, 3000, 3000, 3000); // row 300
    kavfin();
    EXPECT_EQ(messages->take(), "");

    const test::DecodedImage early = test::decode_png("early.png");
    const test::DecodedImage final = test::decode_png("plot.png");
    ASSERT_TRUE(early.error.empty()) << early.error;
    ASSERT_TRUE(final.error.empty()) << final.error;
    EXPECT_FALSE(is_background(early, 200, 100));
    EXPECT_TRUE(is_background(early, 200, 300));
    EXPECT_TRUE(is_background(final, 200, 100));
    EXPECT_FALSE(is_background(final, 200, 300));
}

// VIRT keeps the picture in memory only: rbfpng hands it out as a PNG file,
// kavfin writes no file and names none in the protocol.
TEST_F(RasterPlotTest, VirtualPictureGoesOnlyIntoTheCallersBuffer)
{
    open_plot("VIRT");
    line(1000, 1000, 3000, 1000);
    const int size = rbfpng(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<char> buffer(static_cast<std::size_t>(size));
    ASSERT_EQ(rbfpng(buffer.data(), size), size);
    ASSERT_TRUE(
        test::write_bytes("buffer.png", std::vector<std::uint8_t>(buffer.begin(), buffer.end())));
    kavfin();
    const std::string protocol = messages->take();
    EXPECT_NE(protocol.find("<<  Metafile:         "), std::string::npos) << protocol;
    EXPECT_EQ(protocol.find("plot.png"), std::string::npos) << protocol;
    EXPECT_FALSE(exists("plot.png"));

    const test::PngCheck check = test::run_pngcheck("buffer.png");
    EXPECT_TRUE(check.ok) << check.output;
    const test::DecodedImage image = test::decode_png("buffer.png");
    ASSERT_TRUE(image.error.empty()) << image.error;
    EXPECT_FALSE(is_background(image, 200, 100));
    EXPECT_TRUE(is_background(image, 200, 101));
}

// With wide lines drawn by the pen (hwmode LINE OFF), symbols, curve
// markers and the frames of shielded rectangles are as wide as the lines on
// the same page: a plus of two lines and a rectangle drawn as an area
// outline, each with the ink of its stroked twin.
TEST_F(RasterPlotTest, SymbolsAndFramesTakeTheWidthOfPenDrawnLines)
{
    GlobalRecord *ctx = open_plot("PNG");
    ctx->kernel.protocolMode = 0;
    hwmode("OFF", "LINE");
    linwid(100); // 10 pixels
    hsymbl(600); // a plus of two lines of 600 plot units
    line(700, 1000, 1300, 1000);
    line(1000, 700, 1000, 1300);
    symbol(3, 2500, 1000);
    rectan(700, 3000, 800, 600);
    axspos(4000, 5500);
    axslen(4000, 2000);
    setgrf("NONE", "NONE", "NONE", "NONE");
    graf(0, 10, 0, 5, 0, 10, 0, 5);
    incmrk(-1);
    marker(3);
    const double x = 5, y = 5; // the plot point (6000, 4500)
    curve(&x, &y, 1);
    endgrf();
    shlrec(2200, 3000, 800, 600); // last: its region keeps later lines out
    kavfin();
    EXPECT_EQ(messages->take(), "");

    const test::DecodedImage image = test::decode_png("plot.png");
    ASSERT_TRUE(image.error.empty()) << image.error;
    // Pixels of ink in the square of side 2 half (plot units) about a point.
    const auto ink = [&](int cx, int cy, int half) {
        int count = 0;
        for (int py = (cy - half) / 10; py <= (cy + half) / 10; ++py)
            for (int px = (cx - half) / 10; px <= (cx + half) / 10; ++px)
                count += !is_background(image, px, py);
        return count;
    };
    const int lines = ink(1000, 1000, 450), outline = ink(1100, 3300, 550);
    EXPECT_GT(lines, 1000);
    const struct {
        const char *what;
        int ink, twin;
    } cases[] = {
        {"symbol", ink(2500, 1000, 450), lines},
        {"curve marker", ink(6000, 4500, 450), lines},
        {"frame of a shielded rectangle", ink(2600, 3300, 550), outline},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.ink, c.twin, c.twin / 10);
    }
}

// Extreme pens and coordinates on small and large pages stay inside the
// raster (the sanitizer builds watch every write) and still give a file
// that readers accept.
TEST_F(RasterPlotTest, ExtremePensAndCoordinatesStayInsideTheRaster)
{
    struct Case {
        int page_width, page_height;
        const char *format;
    } cases[] = {{100, 100, "RGB"}, {kPageWidth, kPageHeight, "IND"}, {8000, 100, "RGB"}};
    constexpr int kFar = 2147483647;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.page_width << " x " << c.page_height);
        imgfmt(c.format);
        metafl("PNG");
        setfil("extreme.png");
        filmod("DELETE");
        page(c.page_width, c.page_height);
        kavini();
        messages->attach();
        test::record()->kernel.protocolMode = 0;
        for (const char *cap : {"CUT", "ROUND", "LONG"}) {
            lncap(cap);
            lnjoin(cap[0] == 'R' ? "ROUND" : "SHARP");
            for (const int width : {1, 2, 3, 4, 32000}) {
                linwid(width);
                linmod(width == 1 ? "ON" : "OFF", "SMOOTH");
                line(-kFar, -kFar, kFar, kFar);
                line(kFar, -kFar - 1, 0, c.page_height);
                line(c.page_width / 2, c.page_height / 2, c.page_width / 2, c.page_height / 2);
                pagera();
            }
        }
        kavfin();
        EXPECT_EQ(messages->take(), "");
        const test::PngCheck check = test::run_pngcheck("extreme.png");
        EXPECT_TRUE(check.ok) << check.output;
    }
}

// A raster too large to hold (by side or by bytes) leaves no plot and no
// file behind, with warning 53; a picture whose file cannot be written gives
// warning 36, is not named in the protocol and is not left as a file.
TEST_F(RasterPlotTest, FailuresLeaveNoFileBehind)
{
    struct Size {
        int width, height;
        const char *format;
    } sizes[] = {{70000, 10, "IND"}, {10, -5, "IND"}, {30000, 30000, "RGB"}};
    for (const Size &size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        imgfmt(size.format);
        ScreenFields &screen = test::record()->screen;
        screen.windowPlacement = 2;
        screen.windowUserWidth = size.width;
        screen.windowUserHeight = size.height;
        metafl("PNG");
        setfil("big.png");
        kavini();
        EXPECT_EQ(test::record()->kernel.level, 0);
        EXPECT_NE(messages->take().find("Warning 53: Not enough memory in kavini!"),
                  std::string::npos);
        EXPECT_FALSE(exists("big.png"));
    }
    test::record()->screen.windowPlacement = 0;
    imgfmt("IND");

    std::FILE *full = std::fopen("/dev/full", "wb");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    GlobalRecord *ctx = open_plot("PNG");
    std::fclose(ctx->device.outputFile.file);
    ctx->device.outputFile.file = full;
    line(1000, 1000, 3000, 1000);
    messages->take();
    kavfin();
    const std::string text = messages->take();
    EXPECT_NE(text.find("Warning 36: File error in kavfin!   (plot.png)"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Metafile: plot.png"), std::string::npos) << text;
    EXPECT_FALSE(exists("plot.png"));
    EXPECT_EQ(ctx->kernel.level, 0);
}

} // namespace
} // namespace kavrix
