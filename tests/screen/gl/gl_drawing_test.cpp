// Drawing in OpenGL windows read back from what the window shows: boxes of
// their whole size, pixels, triangles, quads, the scan fill by the
// even-odd rule and within the pixel clip, wide lines and points of the
// pen, curves in one piece with their corners and ends, symbols (the circles left to the device
// layer), Windows-font text where the screen's own text goes, and a whole plot against its PNG.

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "gl_window_fixture.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

using test::GlWindowTest;
using test::kGlHeight;
using test::kGlWidth;

constexpr int kPaper = 0xFFFFFF;
constexpr int kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

int explicit_colour(int rgb)
{
    return 0x01000000 | (rgb & 255) << 16 | (rgb & 0xFF00) | rgb >> 16;
}

struct Probe {
    int x, y, colour;
};

struct ShapeCase {
    const char *name;
    std::function<void(GlobalRecord *, ScreenState &)> draw;
    std::vector<Probe> probes;
};

TEST_F(GlWindowTest, ShapesReadBackWithTheirColours)
{
    const ShapeCase cases[] = {
        {"box of 30 x 15 pixels, all of them",
         [](GlobalRecord *, ScreenState &s) {
             fill_screen_rect(s, 10, 20, 30, 15, explicit_colour(kRed));
         },
         {{10, 20, kRed},
          {39, 34, kRed},
          {39, 20, kRed},
          {10, 34, kRed},
          {40, 20, kPaper},
          {10, 35, kPaper},
          {9, 27, kPaper},
          {25, 19, kPaper}}},
        {"box of one pixel",
         [](GlobalRecord *, ScreenState &s) {
             fill_screen_rect(s, 50, 50, 1, 1, explicit_colour(kGreen));
         },
         {{50, 50, kGreen}, {51, 50, kPaper}, {50, 51, kPaper}, {49, 49, kPaper}}},
        {"pixel",
         [](GlobalRecord *, ScreenState &s) {
             draw_screen_pixel(s, 60, 61, explicit_colour(kBlue));
         },
         {{60, 61, kBlue}, {61, 61, kPaper}, {60, 60, kPaper}}},
        {"flat triangle of shaded output",
         [](GlobalRecord *, ScreenState &s) {
             const int x[3] = {100, 140, 100}, y[3] = {20, 20, 60};
             fill_screen_triangle(s, x, y, explicit_colour(kBlue));
         },
         {{105, 25, kBlue}, {110, 40, kBlue}, {135, 55, kPaper}, {95, 40, kPaper}}},
        {"quad",
         [](GlobalRecord *, ScreenState &s) {
             select_screen_colour(s, explicit_colour(kGreen));
             const double x[4] = {150, 200, 210, 160}, y[4] = {20, 20, 60, 60};
             EXPECT_EQ(fill_screen_polygon(s, x, y, 4), 0);
         },
         {{180, 40, kGreen}, {152, 22, kGreen}, {150, 58, kPaper}, {215, 40, kPaper}}},
        {"star by the even-odd rule: points filled, centre left",
         [](GlobalRecord *, ScreenState &s) {
             select_screen_colour(s, explicit_colour(kRed));
             double x[5], y[5];
             for (int i = 0; i < 5; ++i) {
                 const double a = (90.0 + 144.0 * i) * std::numbers::pi / 180.0;
                 x[i] = 120 + 60 * std::cos(a);
                 y[i] = 90 - 60 * std::sin(a);
             }
             EXPECT_EQ(fill_screen_polygon(s, x, y, 5), 0);
         },
         {{120, 40, kRed}, {120, 90, kPaper}, {120, 25, kPaper}, {75, 75, kRed}}},
        {"wide line of the pen",
         [](GlobalRecord *record, ScreenState &) {
             qqwwid(record, kScreenPenWidth, 5, 1);
             qqwclr(record, explicit_colour(kBlue));
             qqgllin(record, 20, 100, 120, 100);
             qqwwid(record, kScreenPenWidth, 1, 1);
         },
         {{70, 98, kBlue},
          {70, 100, kBlue},
          {70, 102, kBlue},
          {70, 96, kPaper},
          {70, 104, kPaper}}},
        {"segment within half a pixel: a point",
         [](GlobalRecord *record, ScreenState &) {
             qqwclr(record, explicit_colour(kRed));
             qqgllin(record, 30.2, 140.1, 30.4, 140.3);
         },
         {{30, 140, kRed}, {31, 140, kPaper}, {30, 141, kPaper}}},
        {"filled square symbol; the circles draw nothing here",
         [](GlobalRecord *, ScreenState &s) {
             select_screen_colour(s, explicit_colour(kGreen));
             draw_screen_symbol(s, 16, 180, 100, 20);
             for (int n : {15, 21, 22, 23}) draw_screen_symbol(s, n, 210, 130, 20);
         },
         {{180, 100, kGreen},
          {172, 92, kGreen},
          {195, 100, kPaper},
          {210, 130, kPaper},
          {220, 130, kPaper}}},
    };
    open_plot("GL");
    for (const ShapeCase &c : cases) {
        SCOPED_TRACE(c.name);
        erase_screen(screen());
        c.draw(ctx, screen());
        const test::GlPicture p = shown();
        ASSERT_FALSE(p.empty());
        for (const Probe &probe : c.probes)
            EXPECT_EQ(test::picture_pixel(p, kGlWidth, probe.x, probe.y), probe.colour)
                << "at " << probe.x << ", " << probe.y;
    }
}

// The pieces a colour's pixels make, neighbours along rows, columns and
// diagonals counting as joined.
int pieces_of(const test::GlPicture &p, int width, int colour)
{
    const int height = static_cast<int>(p.size()) / width;
    std::vector<bool> seen(p.size(), false);
    std::vector<int> todo;
    int pieces = 0;
    for (std::size_t start = 0; start < p.size(); ++start) {
        if (p[start] != colour || seen[start]) continue;
        ++pieces;
        seen[start] = true;
        todo.push_back(static_cast<int>(start));
        while (!todo.empty()) {
            const int at = todo.back(), x = at % width, y = at / width;
            todo.pop_back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const std::size_t n = static_cast<std::size_t>(ny) * width + nx;
                    if (p[n] != colour || seen[n]) continue;
                    seen[n] = true;
                    todo.push_back(static_cast<int>(n));
                }
        }
    }
    return pieces;
}

// A curve drawn segment by segment stays one piece: the pixels where its
// segments meet are set, at peaks and valleys too, and so are its ends and
// corners that lie off their pixels' centres; the same for the pen and for
// the depth-tested lines of 3D output, and for a noisy curve of a plot.
TEST_F(GlWindowTest, ACurveIsOnePieceWithItsCornersAndEnds)
{
    const double zigzag[][2] = {{10, 80},       {20.45, 75.4}, {30, 80.45},  {40.4, 75},
                                {50, 79.55},    {60, 70},      {61, 90},     {70.45, 89.55},
                                {80.45, 60.45}, {90, 61},      {100.4, 59.6}};
    struct Way {
        const char *name;
        std::function<void(GlobalRecord *, const double *, const double *)> segment;
    } const ways[] = {
        {"the pen", [](GlobalRecord *record, const double *a,
                       const double *b) { qqgllin(record, a[0], a[1], b[0], b[1]); }},
        {"a line of 3D output",
         [](GlobalRecord *record, const double *a, const double *b) {
             const double x[2] = {a[0], b[0]}, y[2] = {a[1], b[1]}, z[2] = {0.5, 0.5};
             draw_gl_depth_line(record->screen.screenState, x, y, explicit_colour(kRed), z);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        open_plot("GL");
        qqwclr(ctx, explicit_colour(kRed));
        for (std::size_t i = 1; i < std::size(zigzag); ++i)
            way.segment(ctx, zigzag[i - 1], zigzag[i]);
        const test::GlPicture lines = shown();
        EXPECT_EQ(pieces_of(lines, kGlWidth, kRed), 1);
        for (const auto &p : zigzag) {
            const int x = static_cast<int>(std::lround(p[0]));
            const int y = static_cast<int>(std::lround(p[1]));
            EXPECT_EQ(test::picture_pixel(lines, kGlWidth, x, y), kRed) << "at " << x << ", " << y;
        }
        kavfin();
    }

    // A plot's noisy curve of 200 points about 2 pixels apart, rising and
    // falling by a pixel or two: many peaks between nearly level segments.
    std::vector<double> x(200), y(200);
    unsigned seed = 12345;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 1103515245u + 12345u;
        x[i] = i;
        y[i] = 0.5 + static_cast<double>((seed >> 16) % 1000) / 100000.0;
    }
    open_plot("GL", 600, 424);
    pagera();
    graf(0.0, 200.0, 0.0, 50.0, 0.0, 1.0, 0.0, 0.5);
    color("RED");
    curve(x.data(), y.data(), 200);
    EXPECT_EQ(pieces_of(shown(), 600, kRed), 1);
}

// A segment covers the same stretch whichever end the pen starts from (an
// axis draws every second tick from its far end): both its end pixels are
// set either way, and it has as many pixels; only where the line passes
// exactly between two pixels may the one taken differ.
TEST_F(GlWindowTest, ASegmentDrawnEitherWayCoversTheSameStretch)
{
    const double ends[][4] = {{10, 10, 60, 13},
                              {30, 40, 31.5, 90},
                              {70, 70, 120, 120},
                              {200, 30, 140, 150},
                              {5, 150, 5, 100}};
    // The pixels of the ends (a coordinate half way between two pixels
    // takes the right one).
    const int endPixels[][2] = {{10, 10},   {60, 13},  {30, 40},   {32, 90}, {70, 70},
                                {120, 120}, {200, 30}, {140, 150}, {5, 150}, {5, 100}};
    long long inked[2] = {0, 0};
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "forwards" : "backwards");
        open_plot("GL");
        qqwclr(ctx, explicit_colour(kRed));
        for (const auto &e : ends) {
            if (way == 0)
                qqgllin(ctx, e[0], e[1], e[2], e[3]);
            else
                qqgllin(ctx, e[2], e[3], e[0], e[1]);
        }
        const test::GlPicture picture = shown();
        kavfin();
        for (const auto &p : endPixels)
            EXPECT_EQ(test::picture_pixel(picture, kGlWidth, p[0], p[1]), kRed)
                << "at " << p[0] << ", " << p[1];
        inked[way] = std::count(picture.begin(), picture.end(), kRed);
    }
    EXPECT_EQ(inked[0], inked[1]);
    EXPECT_GT(inked[0], 200);
}

// Line smoothing (option 34: 1 off, 2 on) reaches the canvas: a smooth
// line covers other pixels than a plain one, and switching it off again
// gives the plain line back.
TEST_F(GlWindowTest, LineSmoothingSwitchesOnAndOff)
{
    open_plot("GL");
    const auto line_with = [this](int smoothing) {
        erase_screen(screen());
        qqwwid(ctx, kScreenLineSmoothing, smoothing, 1);
        qqwclr(ctx, explicit_colour(kBlue));
        qqgllin(ctx, 10, 10, 200, 97);
        return shown();
    };
    const test::GlPicture plain = line_with(1), smooth = line_with(2);
    EXPECT_FALSE(plain == smooth);
    EXPECT_TRUE(line_with(1) == plain);
}

// The scan fill cuts its rows to the pixel clip; so does the scissor box
// every other shape, and a polygon reaching left of the clip still shows
// what lies right of its edge.
TEST_F(GlWindowTest, FillsKeepToThePixelClip)
{
    open_plot("GL");
    const int clip[4] = {60, 30, 150, 120};
    for (int i = 0; i < 4; ++i) qqwwid(ctx, kScreenClipXmin + i, clip[i], 1);
    qqwwid(ctx, kScreenClipMode, 0, 1);
    ScreenState &s = screen();
    select_screen_colour(s, explicit_colour(kRed));
    const double x[6] = {10, 200, 230, 200, 10, 0}, y[6] = {10, 10, 80, 150, 150, 80};
    EXPECT_EQ(fill_screen_polygon(s, x, y, 6), 0);
    fill_screen_rect(s, 0, 130, kGlWidth, 20, explicit_colour(kBlue));
    const test::GlPicture p = shown();
    for (const Probe &probe : std::vector<Probe>{{60, 30, kRed},
                                                 {150, 120, kRed},
                                                 {100, 70, kRed},
                                                 {59, 70, kPaper},
                                                 {151, 70, kPaper},
                                                 {100, 29, kPaper},
                                                 {100, 121, kPaper},
                                                 {100, 135, kPaper}})
        EXPECT_EQ(test::picture_pixel(p, kGlWidth, probe.x, probe.y), probe.colour)
            << "at " << probe.x << ", " << probe.y;
    qqwwid(ctx, kScreenClipMode, 1, 1);
}

// A triangle that reaches beyond a polar system's circle fills only the
// pixels inside it, the pixel clip still holding.
TEST_F(GlWindowTest, TrianglesWithinACircleKeepInsideIt)
{
    open_plot("GL");
    ScreenState &s = screen();
    const PixelCircle circle{120.0, 80.0, 50.0};
    const int x[3] = {0, 239, 120}, y[3] = {0, 0, 159};
    fill_screen_triangle(s, x, y, explicit_colour(kRed), &circle);
    const test::GlPicture p = shown();
    int red = 0, outside = 0;
    for (int py = 0; py < kGlHeight; ++py)
        for (int px = 0; px < kGlWidth; ++px) {
            if (test::picture_pixel(p, kGlWidth, px, py) != kRed) continue;
            ++red;
            outside += std::hypot(px + 0.5 - circle.x, py + 0.5 - circle.y) > circle.r + 1.0;
        }
    EXPECT_GT(red, 3000);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(test::picture_pixel(p, kGlWidth, 120, 40), kRed);
    // Later drawing has the whole window again.
    fill_screen_rect(s, 0, 150, kGlWidth, 10, explicit_colour(kBlue));
    EXPECT_EQ(test::picture_pixel(shown(), kGlWidth, 5, 155), kBlue);
}

// The circle symbols are drawn by the device layer as strokes and filled
// outlines where an OpenGL window has no native circle.
TEST_F(GlWindowTest, CircleSymbolsAreDrawnAsStrokes)
{
    open_plot("GL");
    hsymbl(300);
    color("RED");
    symbol(21, 1000, 1000);
    const double scale = ctx->device.deviceScale;
    const int cx = static_cast<int>(1000 * scale + 0.5), cy = static_cast<int>(1000 * scale + 0.5);
    EXPECT_EQ(shown_at(cx, cy), kRed);
    EXPECT_EQ(shown_at(cx + static_cast<int>(200 * scale), cy), kPaper);
}

// The ink of a picture as the box around the pixels unlike the paper.
struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

InkBox ink_box(const test::GlPicture &p, int width)
{
    InkBox b;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == kPaper) continue;
        const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
    }
    return b;
}

// Windows-font text in an OpenGL window has the size and the horizontal
// place of the screen's own Windows-font text; it stands on its base line
// (the screen's hangs from the top of its cell), and OpenGL turns it.
TEST_F(GlWindowTest, WindowsFontTextHasTheSizeOfTheScreensOwnText)
{
    const auto draw_text = [](int degrees) {
        winfnt("Arial");
        height(200);
        angle(degrees);
        messag("Kavrix", 800, 1700);
    };
    InkBox boxes[2];
    const char *devices[2] = {"GL", "XWIN"};
    for (int i = 0; i < 2; ++i) {
        open_plot(devices[i]);
        draw_text(0);
        boxes[i] = ink_box(shown(), kGlWidth);
        kavfin();
        winfin();
    }
    ASSERT_GT(boxes[1].right, boxes[1].left);
    EXPECT_NEAR(boxes[0].left, boxes[1].left, 2);
    EXPECT_NEAR(boxes[0].right, boxes[1].right, 2);
    EXPECT_NEAR(boxes[0].bottom - boxes[0].top, boxes[1].bottom - boxes[1].top, 2);

    open_plot("GL");
    draw_text(90);
    const InkBox turned = ink_box(shown(), kGlWidth);
    EXPECT_NEAR(turned.bottom - turned.top, boxes[1].right - boxes[1].left, 2);
    EXPECT_NEAR(turned.right - turned.left, boxes[1].bottom - boxes[1].top, 2);
}

// A 2D plot in a GL window looks like its PNG: every inked pixel of one
// picture has ink at or next to it in the other, but for a few (line ends,
// fill edges, the two text rasterisations).
TEST_F(GlWindowTest, APlotLooksLikeItsPng)
{
    const auto draw_plot = [] {
        std::vector<double> x(91), y(91);
        for (int i = 0; i <= 90; ++i) {
            x[i] = 4.0 * i;
            y[i] = std::sin(x[i] * std::numbers::pi / 180.0);
        }
        pagera();
        axspos(450, 1800);
        axslen(2200, 1200);
        titlin("OpenGL and raster", 1);
        graf(0.0, 360.0, 0.0, 90.0, -1.0, 1.0, -1.0, 0.5);
        title();
        color("RED");
        curve(x.data(), y.data(), 91);
        color("BLUE");
        shdpat(16);
        rlrec(30.0, -0.8, 60.0, 0.6);
        const int ax[] = {1500, 1800, 1650, 1550, 1500}, ay[] = {700, 700, 1000, 1100, 900};
        color("GREEN");
        areaf(ax, ay, 5);
        color("FORE");
        marker(16);
        incmrk(-1);
        curve(x.data() + 10, y.data() + 10, 5);
        endgrf();
    };
    constexpr int w = 600, h = 424;
    open_plot("GL", w, h);
    draw_plot();
    const test::GlPicture screen = shown();
    kavfin();
    setfil("plot.png");
    open_plot("PNG", w, h);
    draw_plot();
    kavfin();
    const test::DecodedImage png = test::decode_png("plot.png");
    ASSERT_EQ(png.error, "");
    ASSERT_EQ(png.width, w);
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(w * h));
    const auto inked_screen = [&](int x, int y) { return screen[y * w + x] != kPaper; };
    const auto inked_png = [&](int x, int y) { return test::rgb_at(png, x, y) != kPaper; };
    const auto stray = [](auto &&here, auto &&there, int x, int y) {
        if (!here(x, y)) return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (there(x + dx, y + dy)) return false;
        return true;
    };
    int inked = 0, strays = 0;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            inked += inked_png(x, y);
            strays += stray(inked_screen, inked_png, x, y) + stray(inked_png, inked_screen, x, y);
        }
    EXPECT_GT(inked, 8000);
    EXPECT_LT(strays, inked / 50) << strays << " stray pixels of " << inked;
}

} // namespace
} // namespace kavrix
