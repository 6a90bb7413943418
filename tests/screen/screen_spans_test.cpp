// The z-buffer and transparency on a screen window: shaded triangles,
// surfaces, depth-tested lines and colour-index cells land in the window's
// bitmap exactly as in the memory raster; the cases of the screen span on a
// small bitmap; transparent sections composed onto the window.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/windowing_fixture.h"
#include "screen/screen_driver.h"
#include "screen_canvas.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

constexpr int kSpanPlotWidth = 320;
constexpr int kSpanPlotHeight = 240;

// 0xRRGGBB of every pixel, rows top first.
using SpanPicture = std::vector<int>;

SpanPicture window_picture(GlobalRecord *ctx)
{
    const WindowSlot *slot = current_window_slot(ctx);
    if (slot == nullptr) return {};
    return test::surface_rgb(slot->slotBitmap, kSpanPlotWidth, kSpanPlotHeight);
}

SpanPicture raster_picture(GlobalRecord *ctx)
{
    const ScreenState &s = *ctx->screen.screenState;
    if (s.pictureWidth != kSpanPlotWidth || s.pictureHeight != kSpanPlotHeight) return {};
    SpanPicture out;
    for (int y = 0; y < kSpanPlotHeight; ++y)
        for (int x = 0; x < kSpanPlotWidth; ++x) {
            const std::uint8_t *p =
                s.rasterBuffer.get() + static_cast<std::size_t>(y) * s.rowBytes + 4 * x;
            out.push_back(p[0] << 16 | p[1] << 8 | p[2]);
        }
    return out;
}

int picture_at(const SpanPicture &p, int x, int y)
{
    return p[static_cast<std::size_t>(y) * kSpanPlotWidth + x];
}

class ScreenZBufferTest : public test::MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;

    // Opens a plot of the picture size on the device (XWIN or VIRT, in RGB).
    void open_plot(const char *device)
    {
        ctx = test::record();
        winsiz(kSpanPlotWidth, kSpanPlotHeight);
        imgfmt("RGB");
        metafl(device);
        kavini();
        winmod("NONE"); // kavfin does not wait for a click
        messages->attach();
        ctx->kernel.protocolMode = 0;
    }
    // The scene drawn on a screen window and on the memory raster.
    struct Pictures {
        SpanPicture screen, raster;
    };
    Pictures draw_on_both(const std::function<void()> &scene)
    {
        Pictures p;
        for (const char *device : {"XWIN", "VIRT"}) {
            SCOPED_TRACE(device);
            open_plot(device);
            scene();
            sendbf();
            (std::string(device) == "XWIN" ? p.screen : p.raster) =
                std::string(device) == "XWIN" ? window_picture(ctx) : raster_picture(ctx);
            kavfin();
            EXPECT_EQ(messages->take(), "");
        }
        return p;
    }
    static int differing(const Pictures &p)
    {
        int n = 0;
        for (std::size_t i = 0; i < p.screen.size(); ++i) n += p.screen[i] != p.raster[i];
        return n;
    }
};

// A lit smooth surface with a line and a triangle on it in a 3D axis
// system without axes, then two pixel triangles at depths 0.2 (red) and 0.6
// (green), the farther drawn last.
void surface_and_triangles()
{
    std::vector<double> gx(12), gz(12 * 12);
    for (int i = 0; i < 12; ++i) gx[i] = -1.0 + 2.0 * i / 11;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) gz[i * 12 + j] = 0.5 * gx[i] * gx[j];
    nograf();
    graf3d(-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1);
    shdmod("SMOOTH", "SURFACE");
    light("ON");
    ASSERT_EQ(zbfini(), 0);
    surshd(gx.data(), 12, gx.data(), 12, gz.data());
    color("WHITE");
    zbflin(-1, 0, 0, 1, 0, 0);
    const double tx[3] = {-1, 1, 0}, ty[3] = {-1, -1, 1}, tz[3] = {-1, -1, -1};
    const int tc[3] = {50, 150, 250};
    zbftri(tx, ty, tz, tc);
    zbffin();
    endgrf();

    ASSERT_EQ(zbfini(), 0);
    GlobalRecord *ctx = test::record();
    const double x[3] = {20, 180, 60}, y[3] = {20, 40, 150}, near_z[3] = {0.2, 0.2, 0.2};
    const double x2[3] = {80, 220, 140}, y2[3] = {30, 60, 170}, far_z[3] = {0.6, 0.6, 0.6};
    const double one[3] = {1, 1, 1}, zero[3] = {0, 0, 0};
    qqztri(ctx, x, y, near_z, one, zero, zero);
    qqztri(ctx, x2, y2, far_z, zero, one, zero);
    zbffin();
}

TEST_F(ScreenZBufferTest, ShadedOutputOnAWindowMatchesTheMemoryRaster)
{
    const Pictures p = draw_on_both(surface_and_triangles);
    ASSERT_EQ(p.screen.size(), p.raster.size());
    ASSERT_FALSE(p.screen.empty());
    EXPECT_EQ(differing(p), 0);
    // Where the two triangles overlap the nearer one shows, whatever the order.
    EXPECT_EQ(picture_at(p.screen, 100, 60), 0xFF0000);
    EXPECT_EQ(picture_at(p.screen, 180, 100), 0x00FF00);
    int lit = 0;
    for (int v : p.screen) lit += v != 0;
    EXPECT_GT(lit, 10000);
}

// On a 16-bit screen the window holds each pixel of the raster as the
// nearest 5-6-5 word, and no pixel of a row spills into the next.
TEST_F(ScreenZBufferTest, ShadedOutputOnASixteenBitWindowIsTheRasterInItsWords)
{
    windowing::test::ScopedHeadlessDepth depth(16);
    const Pictures p = draw_on_both(surface_and_triangles);
    ASSERT_EQ(p.screen.size(), p.raster.size());
    ASSERT_FALSE(p.screen.empty());
    int differing_words = 0;
    for (std::size_t i = 0; i < p.screen.size(); ++i) {
        const int v = p.raster[i];
        const drawing::Colour word = drawing::colour_of_rgb565(
            drawing::rgb565_of(drawing::rgb(v >> 16, (v >> 8) & 255, v & 255)));
        const int expected =
            drawing::red_of(word) << 16 | drawing::green_of(word) << 8 | drawing::blue_of(word);
        differing_words += p.screen[i] != expected;
    }
    EXPECT_EQ(differing_words, 0);
    EXPECT_EQ(picture_at(p.screen, 100, 60), 0xFF0000);
    EXPECT_EQ(picture_at(p.screen, 180, 100), 0x00FF00);
}

TEST_F(ScreenZBufferTest, SmoothColourCellsOnAWindowMatchTheMemoryRaster)
{
    const Pictures p = draw_on_both([] {
        const double x[4] = {0, 4, 4, 0}, y[4] = {0, 0, 2, 2}, z[4] = {0, 4, 3, 1};
        const double tx[3] = {0, 4, 2}, ty[3] = {0, 0, 2}, tz[3] = {4, 0, 2};
        const int i1 = 1, i2 = 2, i3 = 3;
        nograf();
        nobar();
        axspos(400, 1800);
        axslen(1500, 1500);
        graf3(0, 4, 0, 1, 0, 2, 0, 1, 0, 4, 0, 1);
        shdmod("SMOOTH", "SURFACE");
        crvqdr(x, y, z, 4);
        endgrf();
        axspos(2000, 1800);
        nograf();
        nobar();
        graf3(0, 4, 0, 1, 0, 2, 0, 1, 0, 4, 0, 1);
        crvtri(tx, ty, tz, 3, &i1, &i2, &i3, 1);
        endgrf();
    });
    EXPECT_EQ(differing(p), 0);
    int coloured = 0;
    for (int v : p.screen) coloured += v != 0;
    EXPECT_GT(coloured, 5000);
}

// A 16-bit window is erased with colour index 0, the background too; the
// plot's colour stays current for what follows.
TEST_F(ScreenZBufferTest, ErasingTheZBufferClearsTheWindowToItsBackground)
{
    for (const int bits : {24, 16}) {
        SCOPED_TRACE(bits);
        windowing::test::ScopedHeadlessDepth depth(bits);
        scrmod("REVERS");
        open_plot("XWIN");
        ASSERT_EQ(current_window_slot(ctx)->slotBitmap.bitsPerPixel, bits == 16 ? 16 : 32);
        color("RED");
        shdpat(16);
        rectan(100, 100, 1500, 1000);
        ASSERT_EQ(zbfini(), 0);
        EXPECT_EQ(ctx->screen.screenState->depthTestOn, 1);
        zbfers();
        zbffin();
        sendbf();
        const SpanPicture after = window_picture(ctx);
        for (int v : after) ASSERT_EQ(v, 0xFFFFFF);
        line(0, 1000, 2969, 1000);
        sendbf();
        const SpanPicture lined = window_picture(ctx);
        EXPECT_NE(std::find(lined.begin(), lined.end(), 0xFF0000), lined.end());
        kavfin();
        winfin();
        EXPECT_EQ(messages->take(), "");
    }
}

TEST_F(ScreenZBufferTest, AnotherWindowOfAnotherSizeIsDrawnWithoutDepths)
{
    open_plot("XWIN");
    ASSERT_EQ(zbfini(), 0);
    winsiz(2 * kSpanPlotWidth, 2 * kSpanPlotHeight);
    opnwin(2);
    ASSERT_EQ(ctx->screen.screenState->pictureWidth, 2 * kSpanPlotWidth);
    // Spans, lines and resets over the whole larger picture stay inside
    // the depth array of the first window.
    const double x[3] = {0, 639, 0}, y[3] = {0, 0, 479}, z[3] = {0.5, 0.5, 0.5};
    const double one[3] = {1, 1, 1};
    qqztri(ctx, x, y, z, one, one, one);
    const double lx[2] = {0, 639}, ly[2] = {479, 0}, lz[2] = {0.1, 0.1};
    qqzlin(ctx, lx, ly, 0x010000FF, lz);
    zbfres();
    const WindowSlot *slot = current_window_slot(ctx);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(drawing::surface_pixel(slot->slotBitmap, 600, 5), drawing::rgb(255, 255, 255));
    EXPECT_EQ(drawing::surface_pixel(slot->slotBitmap, 639, 0), drawing::rgb(255, 0, 0));
    zbffin();
    kavfin();
    EXPECT_EQ(messages->take(), "");
}

// ---- The span on a small bitmap

struct SpanCase {
    const char *what;
    int bits;         // of the window bitmap
    int depthArray;   // 1 a depth array holding 0.5 everywhere
    int blend;        // alphaBlendOn, with rasterAlpha 128
    int white, lit;   // whiteBackground and screenLightingOn
    double x1, x2;    // the span on row 4
    int grey1, grey2; // its end colours
    double z;         // its depth
    int clipXmin, clipXmax;
    std::string row; // row 4 afterwards: '.' white, '#' black, '?' between
};

// The red channel of every pixel of row y, the grey of a grey picture.
std::vector<int> row_greys(const test::ScreenCanvas &c, int y)
{
    std::vector<int> greys;
    for (int x = 0; x < c.surface.width; ++x)
        greys.push_back(drawing::red_of(drawing::surface_pixel(c.surface, x, y)));
    return greys;
}

TEST(ScreenSpanTest, DepthTestBlendingClippingAndTheWhiteExchange)
{
    const SpanCase cases[] = {
        {"no depth array draws all", 32, 0, 0, 0, 0, 0, 11, 255, 0, 0.9, 0, 11, ".??????????#"},
        {"24-bit bitmap", 24, 0, 0, 0, 0, 0, 11, 255, 0, 0.9, 0, 11, ".??????????#"},
        {"16-bit bitmap", 16, 1, 0, 0, 0, 0, 11, 255, 0, 0.5, 0, 11, ".??????????#"},
        {"16-bit bitmap, farther hidden", 16, 1, 0, 0, 0, 0, 11, 255, 0, 0.51, 0, 11,
         "............"},
        {"equal depth is drawn again", 32, 1, 0, 0, 0, 0, 11, 255, 0, 0.5, 0, 11, ".??????????#"},
        {"farther is hidden", 32, 1, 0, 0, 0, 0, 11, 255, 0, 0.51, 0, 11, "............"},
        {"blending at equal depth is hidden", 32, 1, 1, 0, 0, 0, 11, 0, 0, 0.5, 0, 11,
         "............"},
        {"blending in front", 32, 1, 1, 0, 0, 0, 11, 0, 0, 0.4, 0, 11, "????????????"},
        {"span crossing the clip", 32, 0, 0, 0, 0, 0, 11, 255, 0, 0.9, 3, 6, "...????....."},
        {"span left of the clip", 32, 0, 0, 0, 0, 0, 2.4, 0, 0, 0.9, 3, 11, "............"},
        {"span right of the clip", 32, 0, 0, 0, 0, 9.5, 11, 0, 0, 0.9, 0, 8, "............"},
        {"lit on white shows white as black", 32, 0, 0, 1, 1, 0, 11, 255, 255, 0.9, 0, 11,
         "############"},
    };
    for (const SpanCase &c : cases) {
        SCOPED_TRACE(c.what);
        test::ScreenCanvas canvas(12, 10, c.bits);
        ScreenState &s = *canvas.s;
        s.directBitmap = 1;
        s.pixelClip[0] = c.clipXmin, s.pixelClip[1] = 0, s.pixelClip[2] = c.clipXmax,
        s.pixelClip[3] = 9;
        if (c.depthArray == 1) {
            s.screenDepthBuffer = std::make_unique<float[]>(120);
            for (int i = 0; i < 120; ++i) s.screenDepthBuffer[i] = 0.5f;
            s.depthBufferSize[0] = 12, s.depthBufferSize[1] = 10;
            s.depthTestOn = 1;
        }
        s.alphaBlendOn = c.blend;
        s.rasterAlpha = 128;
        s.whiteBackground = c.white;
        s.screenLightingOn = c.lit;
        const double c1[3] = {1.0 * c.grey1, 1.0 * c.grey1, 1.0 * c.grey1};
        const double c2[3] = {1.0 * c.grey2, 1.0 * c.grey2, 1.0 * c.grey2};
        qqwhln(&s, c.x1, c.x2, 4, c1, c2, c.z, c.z);
        EXPECT_EQ(canvas.row(4), c.row);
        EXPECT_EQ(canvas.row(3), "............");
        if (c.depthArray == 1 && c.row[5] != '.') {
            EXPECT_FLOAT_EQ(s.screenDepthBuffer[4 * 12 + 5], static_cast<float>(c.z));
        }
    }
}

TEST(ScreenSpanTest, SpansKeepTheirUnclippedColoursAndBlendByTheOpacity)
{
    test::ScreenCanvas canvas(12, 10, 32);
    ScreenState &s = *canvas.s;
    s.directBitmap = 1;
    s.pixelClip[0] = 3, s.pixelClip[1] = 0, s.pixelClip[2] = 6, s.pixelClip[3] = 9;
    const double white[3] = {255, 255, 255}, black[3] = {0, 0, 0};
    qqwhln(&s, 0, 8, 2, white, black, 0, 0);
    // 255 - 255 x / 8 at each drawn column, rounded.
    EXPECT_EQ(row_greys(canvas, 2),
              (std::vector<int>{255, 255, 255, 159, 128, 96, 64, 255, 255, 255, 255, 255}));

    // Black over white at alpha 128: 127/255 of white stays, rounded.
    s.pixelClip[0] = 0, s.pixelClip[2] = 11;
    s.alphaBlendOn = 1;
    s.rasterAlpha = 128;
    qqwhln(&s, 0, 11, 5, black, black, 0, 0);
    EXPECT_EQ(row_greys(canvas, 5), std::vector<int>(12, 127));
}

// ---- Transparent sections on a window

class ScreenTransparencyTest : public ScreenZBufferTest {
protected:
    // The pixel at the centre of a rectangle of plot units.
    int pixel_in(const SpanPicture &p, int x, int y, int w, int h) const
    {
        double px = 0, py = 0;
        plot_to_pixels(ctx, x + w / 2.0, y + h / 2.0, px, py);
        return picture_at(p, static_cast<int>(px), static_cast<int>(py));
    }
    void square(const char *colour, int x, int y)
    {
        color(colour);
        shdpat(16);
        rectan(x, y, 800, 800);
    }
};

TEST_F(ScreenTransparencyTest, HalfOpacityBlendsWithWeight129Over256OnTheWindow)
{
    for (int times : {1, 2}) {
        SCOPED_TRACE(times);
        open_plot("XWIN");
        square("RED", 400, 400);
        tprval(0.5);
        tprini();
        EXPECT_EQ(ctx->device.deviceCode, 601);
        for (int k = 0; k < times; ++k) square("BLUE", 800, 800);
        tprfin();
        EXPECT_LE(ctx->device.deviceCode, 100);
        sendbf();
        const SpanPicture p = window_picture(ctx);
        // Red under blue: 255 - 129 and 0 + 128 (floor of 255 x 129 / 256).
        EXPECT_EQ(pixel_in(p, 800, 800, 400, 400), 0x7E0080);
        EXPECT_EQ(pixel_in(p, 1200, 1200, 400, 400), 0x000080);
        EXPECT_EQ(pixel_in(p, 400, 400, 400, 400), 0xFF0000);
        EXPECT_EQ(pixel_in(p, 2000, 400, 400, 400), 0x000000);
        kavfin();
        EXPECT_EQ(messages->take(), "");
    }
}

TEST_F(ScreenTransparencyTest, AnEmptySectionLeavesTheWindowUnchanged)
{
    open_plot("XWIN");
    square("RED", 400, 400);
    square("GREEN", 1000, 600);
    sendbf();
    const SpanPicture before = window_picture(ctx);
    tprval(0.3);
    tprini();
    tprfin();
    sendbf();
    EXPECT_EQ(window_picture(ctx), before);
    kavfin();
    EXPECT_EQ(messages->take(), "");
}

// A 16-bit window has no colour bytes to blend into: transparency is
// refused there and the square is drawn opaque.
TEST_F(ScreenTransparencyTest, ASixteenBitWindowRefusesTransparency)
{
    windowing::test::ScopedHeadlessDepth depth(16);
    open_plot("XWIN");
    tprval(0.5);
    tprini();
    EXPECT_EQ(messages->take(),
              " <<<< Warning 170: Output format must be in RGB mode in tprval!\n"
              " <<<< Warning 170: Output format must be in RGB mode in tprini!\n");
    square("BLUE", 800, 800);
    sendbf();
    EXPECT_EQ(pixel_in(window_picture(ctx), 800, 800, 800, 800), 0x0000FF);
    kavfin();
    winfin();
}

TEST_F(ScreenTransparencyTest, ALayerKeptFromASmallerWindowIsMadeAfresh)
{
    open_plot("XWIN");
    tprval(0.5);
    tprini();
    square("BLUE", 800, 800);
    tprfin();
    winsiz(2 * kSpanPlotWidth, 2 * kSpanPlotHeight);
    opnwin(2);
    // The whole page of the larger window, through a layer of its size.
    tprini();
    color("RED");
    rectan(0, 0, 2969, 2099);
    tprfin();
    const WindowSlot *slot = current_window_slot(ctx);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(drawing::surface_pixel(slot->slotBitmap, 600, 400), drawing::rgb(128, 0, 0));
    kavfin();
    EXPECT_EQ(messages->take(), "");
}

TEST_F(ScreenTransparencyTest, APlotEndingInsideASectionEndsAsAScreenPlot)
{
    open_plot("XWIN");
    tprval(0.5);
    tprini();
    square("BLUE", 800, 800);
    kavfin();
    EXPECT_EQ(messages->take(), "");
    // The screen driver ended the plot: its output is closed, the layer
    // composed and freed.
    const ScreenState *s = ctx->screen.screenState;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->screenOutputActive, 0);
    EXPECT_EQ(s->savedPicture, nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(dir())) << "no raster file is written for a window";
}

TEST_F(ScreenTransparencyTest, BackgroundModesOnAWhiteWindow)
{
    const struct {
        const char *back;
        int overBackground; // blue drawn over the untouched white
    } modes[] = {{"OPAQ", 0x7E7EFF}, {"NOOP", 0x0000FF}};
    for (const auto &m : modes) {
        SCOPED_TRACE(m.back);
        scrmod("REVERS");
        open_plot("XWIN");
        square("RED", 400, 400);
        tprval(0.5);
        tprmod(m.back, "BACK");
        tprini();
        square("BLUE", 800, 800);
        tprfin();
        sendbf();
        const SpanPicture p = window_picture(ctx);
        EXPECT_EQ(pixel_in(p, 1200, 1200, 400, 400), m.overBackground);
        EXPECT_EQ(pixel_in(p, 800, 800, 400, 400), 0x7E0080);
        kavfin();
        EXPECT_EQ(messages->take(), "");
    }
}

TEST_F(ScreenTransparencyTest, ReadsInsideASectionSeeTheWindow)
{
    open_plot("XWIN");
    square("RED", 400, 400);
    tprini();
    imgmod("RGB");
    imgini();
    double px = 0, py = 0;
    plot_to_pixels(ctx, 800, 800, px, py);
    int colour = 0;
    rpixel(static_cast<int>(px), static_cast<int>(py), &colour);
    imgfin();
    tprfin();
    EXPECT_EQ(colour, 0x010000FF); // explicit red
    kavfin();
    EXPECT_EQ(messages->take(), "");
}

TEST_F(ScreenTransparencyTest, WithAZBufferTheSpansBlendAsTheyDraw)
{
    open_plot("XWIN");
    ASSERT_EQ(zbfini(), 0);
    const double x[3] = {10, 200, 10}, y[3] = {10, 10, 200}, z[3] = {0.5, 0.5, 0.5};
    const double near_z[3] = {0.2, 0.2, 0.2};
    const double one[3] = {1, 1, 1}, zero[3] = {0, 0, 0};
    qqztri(ctx, x, y, z, one, zero, zero);
    tprval(0.5);
    tprini();
    // The layer is not used: the spans blend into the window directly.
    EXPECT_LE(ctx->device.deviceCode, 100);
    qqztri(ctx, x, y, near_z, zero, zero, one);
    tprfin();
    zbffin();
    sendbf();
    const SpanPicture p = window_picture(ctx);
    // (1 - a) x 255 + 0.5 and a x 255 + 0.5 with a = 128 / 255.
    EXPECT_EQ(picture_at(p, 40, 40), 0x7F0080);
    kavfin();
    EXPECT_EQ(messages->take(), "");
}

} // namespace
} // namespace kavrix
