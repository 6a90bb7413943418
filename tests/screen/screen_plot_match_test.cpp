// The same 2D plot (axes, labels, a curve, filled areas and triangles,
// symbols and text) drawn on a screen window and into a PNG file: the
// window's back buffer, read after sendbf, matches the picture a PNG reader
// sees, but for the few pixels where the screen's pixel rules differ from
// the memory raster's (line ends, fill edges, font rasterisation).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "screen/screen_driver.h"
#include "surface_picture.h"
#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

constexpr int kPictureWidth = 600;
constexpr int kPictureHeight = 424;

// Red, green and blue of every pixel, rows top first.
using Pixels = std::vector<int>;

void draw_plot()
{
    std::vector<double> x(91), y(91);
    for (int i = 0; i <= 90; ++i) {
        x[i] = 4.0 * i;
        y[i] = std::sin(x[i] * 3.14159265 / 180.0);
    }
    pagera();
    complx();
    axspos(450, 1800);
    axslen(2200, 1200);
    name("Angle", "X");
    name("Sine", "Y");
    titlin("Screen and raster", 1);
    graf(0.0, 360.0, 0.0, 90.0, -1.0, 1.0, -1.0, 0.5);
    title();
    color("RED");
    thkcrv(3);
    curve(x.data(), y.data(), 91);
    color("BLUE");
    shdpat(16);
    rlrec(30.0, -0.8, 60.0, 0.6);
    const int ax[] = {1500, 1800, 1650}, ay[] = {700, 700, 1000};
    color("GREEN");
    areaf(ax, ay, 3);
    const double tx[] = {2200.0, 2500.0, 2300.0}, ty[] = {1300.0, 1350.0, 1600.0};
    // An index of the table: an index raster's picture shows explicit
    // colours by their nearest index, a true-colour window as they are.
    setclr(200);
    trifll(tx, ty); // the flat triangle of shaded output
    color("FORE");
    incmrk(-1);
    marker(21);
    curve(x.data() + 10, y.data() + 10, 5);
    endgrf();
    height(40);
    messag("Text in a stroked font", 500, 1900);
}

Pixels back_buffer_pixels(GlobalRecord *ctx)
{
    const WindowSlot *slot = current_window_slot(ctx);
    if (slot == nullptr) return {};
    return test::surface_rgb(slot->slotBitmap, kPictureWidth, kPictureHeight);
}

class ScreenPlotMatchTest : public test::TempDirTest {
protected:
    // Opens a plot of the picture size with a white background on the
    // device, without the protocol at its end.
    GlobalRecord *open_plot(const char *device)
    {
        GlobalRecord *ctx = test::record();
        winsiz(kPictureWidth, kPictureHeight);
        scrmod("REVERS");
        metafl(device);
        kavini();
        ctx->kernel.protocolMode = 0;
        return ctx;
    }
};

TEST_F(ScreenPlotMatchTest, TheWindowsBackBufferLooksLikeThePngOfThePlot)
{
    // The screen: pixels taken before kavfin closes the window.
    GlobalRecord *ctx = open_plot("XWIN");
    draw_plot();
    sendbf();
    const Pixels screen = back_buffer_pixels(ctx);
    kavfin();
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(kPictureWidth * kPictureHeight));

    setfil("plot.png");
    open_plot("PNG");
    draw_plot();
    kavfin();
    const test::DecodedImage png = test::decode_png("plot.png");
    ASSERT_EQ(png.error, "");
    ASSERT_EQ(png.width, kPictureWidth);
    ASSERT_EQ(png.height, kPictureHeight);

    int differing = 0, inked = 0;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const int s = screen[y * kPictureWidth + x], p = test::rgb_at(png, x, y);
            if (p != 0xFFFFFF) ++inked;
            if (s != p) ++differing;
        }
    // Something was drawn, and nearly all of it alike (some 150 pixels differ).
    EXPECT_GT(inked, 8000);
    EXPECT_LT(differing, inked / 25) << differing << " of " << inked << " inked pixels differ";
}

// The 24 device symbols: each one's pixels on the screen lie where the
// memory raster's symbol has its own, within the pixel by which the two
// pixel rules may shift an edge.
TEST_F(ScreenPlotMatchTest, DeviceSymbolsLookLikeTheRastersSymbols)
{
    constexpr int kSpacing = 115, kLeft = 140, kRow = 1000;
    const auto draw_symbols = [] {
        hsymbl(100);
        for (int n = 0; n < 24; ++n) symbol(n, kLeft + kSpacing * n, kRow);
    };
    GlobalRecord *ctx = open_plot("XWIN");
    draw_symbols();
    sendbf();
    const Pixels screen = back_buffer_pixels(ctx);
    const double scale = ctx->device.deviceScale;
    kavfin();
    setfil("symbols.png");
    open_plot("PNG");
    draw_symbols();
    kavfin();
    const test::DecodedImage png = test::decode_png("symbols.png");
    ASSERT_EQ(png.width, kPictureWidth);
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(kPictureWidth * kPictureHeight));
    const auto inked_screen = [&](int x, int y) { return screen[y * kPictureWidth + x] != 0xFFFFFF; };
    const auto inked_png = [&](int x, int y) { return test::rgb_at(png, x, y) != 0xFFFFFF; };
    // Inked in one picture with nothing inked at or next to it in the other:
    // pixels a half-pixel shift of an edge cannot explain.
    const auto stray = [](auto &&here, auto &&there, int x, int y) {
        if (!here(x, y)) return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (there(x + dx, y + dy)) return false;
        return true;
    };
    const int half = static_cast<int>(kSpacing * scale / 2);
    const int cy = static_cast<int>(kRow * scale + 0.5);
    for (int n = 0; n < 24; ++n) {
        SCOPED_TRACE(n);
        const int cx = static_cast<int>((kLeft + kSpacing * n) * scale + 0.5);
        int inked = 0, strays = 0;
        for (int y = cy - half; y < cy + half; ++y)
            for (int x = cx - half; x < cx + half; ++x) {
                inked += inked_png(x, y);
                strays += stray(inked_screen, inked_png, x, y) + stray(inked_png, inked_screen, x, y);
            }
        EXPECT_GT(inked, 10);
        EXPECT_LE(strays, inked / 10) << strays << " stray pixels of " << inked;
    }
}

// Areas, triangles and boxes that reach beyond a polar system's circle are
// cut to it on the window as in the PNG: nothing red outside the circle,
// and inside it no red pixel that the other picture lacks at or next to it.
TEST_F(ScreenPlotMatchTest, PolarFillsStayInsideTheCircleAsInThePng)
{
    const auto draw_polar = [] {
        axspos(450, 1800);
        axslen(1400, 1400);
        nograf();
        grafp(10.0, 0.0, 2.0, 0.0, 30.0);
        color("RED");
        rlpoin(9.0, 45.0, 300, 200, intrgb(1.0, 0.0, 0.0));
        clpbor("AXIS");
        const int ax[] = {500, 1000, 1000, 500}, ay[] = {300, 300, 700, 700};
        areaf(ax, ay, 4);
        const double tx[] = {1300.0, 2000.0, 1300.0}, ty[] = {1500.0, 1500.0, 2000.0};
        trifll(tx, ty);
        endgrf();
    };
    GlobalRecord *ctx = open_plot("XWIN");
    draw_polar();
    sendbf();
    const Pixels screen = back_buffer_pixels(ctx);
    const double scale = ctx->device.deviceScale;
    const double cx = ctx->axes.clipCircle[0] * scale, cy = ctx->axes.clipCircle[1] * scale;
    const double r = ctx->axes.clipCircle[2] * scale;
    kavfin();
    setfil("polar.png");
    open_plot("PNG");
    draw_polar();
    kavfin();
    const test::DecodedImage png = test::decode_png("polar.png");
    ASSERT_EQ(png.width, kPictureWidth);
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(kPictureWidth * kPictureHeight));
    const auto red_screen = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kPictureWidth && y < kPictureHeight &&
               screen[y * kPictureWidth + x] == 0xFF0000;
    };
    const auto red_png = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kPictureWidth && y < kPictureHeight &&
               test::rgb_at(png, x, y) == 0xFF0000;
    };
    const auto stray = [](auto &&here, auto &&there, int x, int y) {
        if (!here(x, y)) return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (there(x + dx, y + dy)) return false;
        return true;
    };
    int red = 0, outside = 0, strays = 0;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            red += red_screen(x, y);
            outside += d > r + 1.5 && (red_screen(x, y) || red_png(x, y));
            strays += stray(red_screen, red_png, x, y) + stray(red_png, red_screen, x, y);
        }
    EXPECT_GT(red, 3000);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(strays, 0);
}

// Values a careless caller gives reach the screen's primitives without harm:
// far and huge symbols, lines, boxes and areas, very wide pens, long font
// names and turned text.
TEST_F(ScreenPlotMatchTest, ExtremeValuesOnAScreenWindowDoNoHarm)
{
    GlobalRecord *ctx = open_plot("XWIN");
    test::MessageCapture messages;
    messages.attach();
    hsymbl(10000);
    for (int n : {0, 15, 17, 21, 23}) {
        symbol(n, 1000, 1000);
        symbol(n, 2000000000, -2000000000);
    }
    linwid(10000);
    lncap("ROUND");
    line(-2000000000, 5, 2000000000, 5);
    line(100, 100, 100, 100);
    const int big = 2000000000;
    const int ax[] = {-big, big, 0}, ay[] = {-big, -big, big};
    areaf(ax, ay, 3);
    linwid(1);
    std::vector<int> many(70000), manyY(70000);
    for (int i = 0; i < 70000; ++i) {
        many[i] = i % 2 == 0 ? 100 : 2800;
        manyY[i] = 100 + i / 40;
    }
    areaf(many.data(), manyY.data(), 70000);
    const std::string longName(5000, 'A');
    winfnt(longName.c_str());
    height(10000);
    angle(12345);
    messag("Far and large", 1000, 1000);
    sendbf();
    EXPECT_NE(current_window_slot(ctx), nullptr);
    kavfin();
}

// The screen takes the colour of an erase or a box as its own; what the
// plot draws next is in the plot's colour all the same.
TEST_F(ScreenPlotMatchTest, ErasingAndBoxesLeaveThePlotsColourCurrent)
{
    GlobalRecord *ctx = open_plot("XWIN");
    color("RED");
    erase();
    axsbgd(intrgb(0.0, 1.0, 0.0));
    graf(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0);
    endgrf();
    sendbf();
    int red = 0, green = 0;
    for (int c : back_buffer_pixels(ctx)) {
        red += c == 0xFF0000;
        green += c == 0x00FF00;
    }
    EXPECT_GT(green, 50000); // the background box
    EXPECT_GT(red, 1000);    // the axes and their labels drawn after it
    kavfin();
}

// Text in a screen font or a bitmap font: made without a warning, drawn into
// the back buffer in the current colour, and as wide as the text pipeline
// measured it.
TEST_F(ScreenPlotMatchTest, ScreenFontsDrawAndMeasureOnTheWindow)
{
    GlobalRecord *ctx = open_plot("XWIN");
    test::MessageCapture messages;
    messages.attach();
    pagera();
    for (const char *font : {"Arial", "Times New Roman Bold", "hwfont", "bmpfnt"}) {
        SCOPED_TRACE(font);
        if (std::string(font) == "hwfont") hwfont();
        else if (std::string(font) == "bmpfnt") bmpfnt("HELV");
        else winfnt(font);
        EXPECT_EQ(messages.take(), "");
        height(60);
        color("RED");
        erase();
        const int length = nlmess("Kavrix");
        messag("Kavrix", 300, 600);
        sendbf();
        const Pixels p = back_buffer_pixels(ctx);
        // Glyph edges are blended into the white background.
        int left = kPictureWidth, right = -1, inked = 0, red = 0;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) {
                const int c = p[y * kPictureWidth + x];
                if (c == 0xFFFFFF) continue;
                ++inked;
                if (c == 0xFF0000) ++red;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        EXPECT_GT(inked, 80);
        EXPECT_GT(red, 30);
        // The inked width, in plot units, is the measured length within a
        // few pixels of side bearings.
        const double scale = ctx->device.deviceScale;
        EXPECT_NEAR((right - left + 1) / scale, length, 6 / scale);
    }
    kavfin();
}

} // namespace
} // namespace kavrix
