// The drawing layer's pixel rules, as a table of primitives and the pixels
// each must set: end pixels of lines, exclusive right and bottom edges,
// even-odd holes, polygon fills that meet their outlines and their
// neighbours, wide-pen dots and caps, and clips with save and restore.
// Then the raster operations, bit-block copies, depths and recording.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../surface_picture.h"
#include "screen/drawing/drawing_layer.h"

namespace kavrix::drawing {
namespace {

// picture() marks only the exact colour kInk as '#', so any blend or other colour shows as '.'.
constexpr Colour kInk = rgb(0, 0, 0);
constexpr Colour kPaper = rgb(255, 255, 255);

// A white 12 x 10 surface with a black pen and brush.
struct Canvas {
    Surface surface;
    DeviceContext dc;
    // 32 bits by default; the raster operation tests also build 24, 16 and 8 bit canvases.
    Canvas(int bits = 32)
    {
        make_surface(surface, 12, 10, bits);
        dc = memory_context(&surface);
        // Every pixel starts as kPaper, so each '#' in a picture comes from the case under test.
        fill_rect(dc, Rect{0, 0, 12, 10}, Brush{BrushStyle::Solid, kPaper, nullptr});
        dc.state.pen.colour = kInk;
        dc.state.brush = Brush{BrushStyle::Solid, kInk, nullptr};
    }
    // The picture as rows of '#' (ink) and '.' (paper or anything else).
    std::string picture() const
    {
        // Each expected picture is 10 rows of 12 characters and a newline, so row r starts at
        // character 13 r.
        return test::surface_picture(surface, [](Colour c) { return c == kInk ? '#' : '.'; });
    }
};

Pen wide_pen(int width, LineCap cap)
{
    return Pen{PenStyle::Solid, width, kInk, cap, LineJoin::Round, true};
}

struct PrimitiveCase {
    const char *name;
    std::function<void(DeviceContext &)> draw;
    const char *expected;
};

// Turns a braced list into a vector whose data() feeds the pointer-and-count drawing calls.
std::vector<Point> pts(std::initializer_list<Point> list) { return list; }

// Each case draws on a fresh 12 x 10 Canvas and must match its whole picture.
const PrimitiveCase kPrimitiveCases[] = {
    {"filled box leaves its right and bottom edges out",
     [](DeviceContext &dc) { fill_rect(dc, Rect{2, 2, 6, 5}, dc.state.brush); },
     "............\n"
     "............\n"
     "..####......\n"
     "..####......\n"
     "..####......\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
    {"polyline leaves its end pixel out",
     [](DeviceContext &dc) {
         // Each segment covers its start vertex, so the inner vertices are drawn once. The final
         // vertex (9, 7) is left out, and the last ink is (8, 6).
         const auto p = pts({{1, 1}, {6, 1}, {6, 4}, {9, 7}});
         polyline(dc, p.data(), 4);
     },
     "............\n"
     ".######.....\n"
     "......#.....\n"
     "......#.....\n"
     "......#.....\n"
     ".......#....\n"
     "........#...\n"
     "............\n"
     "............\n"
     "............\n"},
    {"line_to from the current position, which moves on",
     [](DeviceContext &dc) {
         // The first line_to leaves (4, 8) out, but the second starts there and draws it. That
         // second line in turn leaves out (4, 5).
         move_to(dc, 1, 8);
         line_to(dc, 4, 8);
         line_to(dc, 4, 5);
     },
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "....#.......\n"
     "....#.......\n"
     ".####.......\n"
     "............\n"},
    {"rectangle outline inside its box, without brush",
     [](DeviceContext &dc) {
         // With a Null brush only the outline is drawn. It covers x 1 to 5 and y 1 to 4, inside
         // the box's exclusive right and bottom edges.
         dc.state.brush.style = BrushStyle::Null;
         rectangle(dc, Rect{1, 1, 6, 5});
     },
     "............\n"
     ".#####......\n"
     ".#...#......\n"
     ".#...#......\n"
     ".#####......\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
    {"nested rings fill by the even-odd rule",
     [](DeviceContext &dc) {
         // A Null pen leaves only the fill. Pixels inside both rings (x 3 to 6, y 3 to 6) are
         // covered twice and so stay unfilled.
         dc.state.pen.style = PenStyle::Null;
         const auto p = pts({{1, 1}, {9, 1}, {9, 9}, {1, 9}, {3, 3}, {7, 3}, {7, 7}, {3, 7}});
         const int counts[2] = {4, 4};
         poly_polygon(dc, p.data(), counts, 2);
     },
     "............\n"
     ".########...\n"
     ".########...\n"
     ".##....##...\n"
     ".##....##...\n"
     ".##....##...\n"
     ".##....##...\n"
     ".########...\n"
     ".########...\n"
     "............\n"},
    {"polygon outline reaches the far vertices",
     [](DeviceContext &dc) {
         // Unlike a polyline, the outline closes back to the first vertex and draws every vertex,
         // including (4, 3).
         dc.state.brush.style = BrushStyle::Null;
         const auto p = pts({{1, 1}, {4, 1}, {4, 3}, {1, 3}});
         polygon(dc, p.data(), 4);
     },
     "............\n"
     ".####.......\n"
     ".#..#.......\n"
     ".####.......\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
    {"a polygon's fill meets its outline along slanted edges",
     [](DeviceContext &dc) {
         // The outline adds column 10 and the pixels along the slanted edge that the fill alone
         // leaves out, as the next case shows.
         const auto p = pts({{1, 1}, {10, 1}, {10, 3}, {1, 8}});
         polygon(dc, p.data(), 4);
     },
     "............\n"
     ".##########.\n"
     ".##########.\n"
     ".##########.\n"
     ".#########..\n"
     ".#######....\n"
     ".#####......\n"
     ".###........\n"
     ".#..........\n"
     "............\n"},
    {"without an outline the same polygon leaves its right and lower edges out",
     [](DeviceContext &dc) {
         dc.state.pen.style = PenStyle::Null;
         const auto p = pts({{1, 1}, {10, 1}, {10, 3}, {1, 8}});
         polygon(dc, p.data(), 4);
     },
     "............\n"
     ".#########..\n"
     ".#########..\n"
     ".#########..\n"
     ".########...\n"
     ".######.....\n"
     ".####.......\n"
     ".##.........\n"
     "............\n"
     "............\n"},
    {"polygons sharing a slanted edge neither leave a gap nor overlap",
     [](DeviceContext &dc) {
         // The second one inverts: a pixel painted twice would turn white.
         dc.state.pen.style = PenStyle::Null;
         // The two triangles split the surface along the line from (11, 0) to (0, 9). The first
         // paints black. The second inverts, turning the white pixels it reaches black, so a pixel
         // in both would show white.
         const auto a = pts({{0, 0}, {11, 0}, {0, 9}});
         polygon(dc, a.data(), 3);
         dc.state.rasterOp = RasterOp::Invert;
         const auto b = pts({{11, 0}, {11, 9}, {0, 9}});
         polygon(dc, b.data(), 3);
     },
     "###########.\n"
     "###########.\n"
     "###########.\n"
     "###########.\n"
     "###########.\n"
     "###########.\n"
     "###########.\n"
     "###########.\n"
     "###########.\n"
     "............\n"},
    {"a one-pixel ellipse with a wide round pen is a round dot",
     [](DeviceContext &dc) {
         // A 5-wide round dot centred on (5, 4), covering rows 2 to 6 and columns 3 to 7.
         dc.state.pen = wide_pen(5, LineCap::Round);
         dc.state.brush.style = BrushStyle::Null;
         ellipse(dc, Rect{5, 4, 6, 5});
     },
     "............\n"
     "............\n"
     "....###.....\n"
     "...#####....\n"
     "...#####....\n"
     "...#####....\n"
     "....###.....\n"
     "............\n"
     "............\n"
     "............\n"},
    {"a wide square cap on a point is a square, a flat cap one pixel",
     [](DeviceContext &dc) {
         // Both are zero-length segments. The square cap gives 3 x 3 around (2, 2), and the flat
         // cap only (8, 6).
         dc.state.pen = wide_pen(3, LineCap::Square);
         const auto a = pts({{2, 2}, {2, 2}});
         polyline(dc, a.data(), 2);
         dc.state.pen = wide_pen(3, LineCap::Flat);
         const auto b = pts({{8, 6}, {8, 6}});
         polyline(dc, b.data(), 2);
     },
     "............\n"
     ".###........\n"
     ".###........\n"
     ".###........\n"
     "............\n"
     "............\n"
     "........#...\n"
     "............\n"
     "............\n"
     "............\n"},
    {"a wide flat-capped line is a band across its ends",
     [](DeviceContext &dc) {
         // The band runs from x 2 to 7 over rows 3 to 5, centred on y 4, with nothing past either
         // end.
         dc.state.pen = wide_pen(3, LineCap::Flat);
         const auto p = pts({{2, 4}, {8, 4}});
         polyline(dc, p.data(), 2);
     },
     "............\n"
     "............\n"
     "............\n"
     "..######....\n"
     "..######....\n"
     "..######....\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
    {"a wide round-capped line ends in half discs",
     [](DeviceContext &dc) {
         // The middle row reaches one pixel past each end point, from x 2 to 8. Rows 1 and 3 stop
         // at the end points' own columns.
         dc.state.pen = wide_pen(3, LineCap::Round);
         const auto p = pts({{3, 2}, {7, 2}});
         polyline(dc, p.data(), 2);
     },
     "............\n"
     "...#####....\n"
     "..#######...\n"
     "...#####....\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
    {"a square-capped corner joins with a bevel, capped only at the ends",
     [](DeviceContext &dc) {
         // The square caps extend the free ends to row 8 and column 8. The outer corner pixel (1,
         // 1) stays blank, where a bevel cuts it.
         dc.state.pen = wide_pen(3, LineCap::Square);
         dc.state.pen.join = LineJoin::Bevel;
         const auto p = pts({{2, 7}, {2, 2}, {7, 2}});
         polyline(dc, p.data(), 3);
     },
     "............\n"
     "..#######...\n"
     ".########...\n"
     ".########...\n"
     ".###........\n"
     ".###........\n"
     ".###........\n"
     ".###........\n"
     ".###........\n"
     "............\n"},
    {"a miter join fills the outer corner",
     [](DeviceContext &dc) {
         // Unlike the bevel above, (1, 1) is filled. The flat ends stop at row 6 and column 6.
         dc.state.pen = wide_pen(3, LineCap::Flat);
         dc.state.pen.join = LineJoin::Miter;
         const auto p = pts({{2, 7}, {2, 2}, {7, 2}});
         polyline(dc, p.data(), 3);
     },
     "............\n"
     ".######.....\n"
     ".######.....\n"
     ".######.....\n"
     ".###........\n"
     ".###........\n"
     ".###........\n"
     "............\n"
     "............\n"
     "............\n"},
    {"a turn sharper than the miter limit is bevelled",
     [](DeviceContext &dc) {
         // The path turns back almost onto itself at (10, 4), so a miter would shoot far to the
         // right. Nothing is drawn past x 10.
         dc.state.pen = wide_pen(3, LineCap::Flat);
         dc.state.pen.join = LineJoin::Miter;
         const auto p = pts({{1, 4}, {10, 4}, {1, 5}});
         polyline(dc, p.data(), 3);
     },
     "............\n"
     "............\n"
     "............\n"
     ".##########.\n"
     ".##########.\n"
     ".##########.\n"
     "..####......\n"
     "............\n"
     "............\n"
     "............\n"},
    {"a dotted pen's pattern runs on round the corner",
     [](DeviceContext &dc) {
         // A one-pixel dot pen runs 3 on, 3 off. The first segment covers positions 0 to 10. The
         // corner (11, 1) is position 11, off, and the pattern goes on down with 12 to 14 on, 15
         // to 17 off and 18 on at y 8.
         dc.state.pen.style = PenStyle::Dot;
         const auto p = pts({{0, 1}, {11, 1}, {11, 9}});
         polyline(dc, p.data(), 3);
     },
     "............\n"
     "###...###...\n"
     "...........#\n"
     "...........#\n"
     "...........#\n"
     "............\n"
     "............\n"
     "............\n"
     "...........#\n"
     "............\n"},
    {"a wide dotted pen's runs are pen widths long",
     [](DeviceContext &dc) {
         // With width 3 the run is 9 pixels, x 0 to 8, and the gap covers the rest of the row.
         dc.state.pen = wide_pen(3, LineCap::Flat);
         dc.state.pen.style = PenStyle::Dot;
         const auto p = pts({{0, 4}, {12, 4}});
         polyline(dc, p.data(), 2);
     },
     "............\n"
     "............\n"
     "............\n"
     "#########...\n"
     "#########...\n"
     "#########...\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
    {"a clip set after a save is gone after the restore",
     [](DeviceContext &dc) {
         // The two clips meet in x 3 to 4, y 2 to 3. Restoring to the returned level drops them,
         // so the later fill is unclipped.
         const int level = save_context(dc);
         intersect_clip(dc, Rect{2, 2, 5, 4});
         intersect_clip(dc, Rect{3, 0, 12, 10});
         fill_rect(dc, Rect{0, 0, 12, 10}, dc.state.brush);
         restore_context(dc, level);
         fill_rect(dc, Rect{8, 7, 10, 9}, dc.state.brush);
     },
     "............\n"
     "............\n"
     "...##.......\n"
     "...##.......\n"
     "............\n"
     "............\n"
     "............\n"
     "........##..\n"
     "........##..\n"
     "............\n"},
    {"lines far outside the surface draw only their part inside",
     [](DeviceContext &dc) {
         // The span between the end points, 4000000000, exceeds what a 32-bit int can hold.
         const auto p = pts({{-2000000000, 5}, {2000000000, 5}});
         polyline(dc, p.data(), 2);
     },
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "############\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
    {"a chord is the arc closed by its string, filled",
     [](DeviceContext &dc) { chord(dc, Rect{1, 1, 10, 10}, Point{9, 5}, Point{1, 5}); },
     "............\n"
     "...#####....\n"
     "..#######...\n"
     ".#########..\n"
     ".#########..\n"
     ".#########..\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
};

class PrimitiveTableTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTableTest, SetsExactlyTheExpectedPixels)
{
    Canvas canvas;
    GetParam().draw(canvas.dc);
    // The name identifies which table row failed.
    EXPECT_EQ(canvas.picture(), GetParam().expected) << GetParam().name;
}

// One test instance per table row.
INSTANTIATE_TEST_SUITE_P(Pixels, PrimitiveTableTest, ::testing::ValuesIn(kPrimitiveCases));

TEST(DrawingRasterOpTest, InvertingTwiceRestoresEveryPixelOnEachDepth)
{
    for (int bits : {32, 24, 16, 8}) {
        Canvas canvas(bits);
        fill_rect(canvas.dc, Rect{3, 3, 9, 7}, Brush{BrushStyle::Solid, rgb(200, 40, 90), nullptr});
        // Taken after the coloured fill, so both passes must return to these exact bytes.
        const std::vector<std::uint8_t> before = canvas.surface.bits;
        canvas.dc.state.rasterOp = RasterOp::Invert;
        canvas.dc.state.brush.style = BrushStyle::Null;
        const auto line = pts({{0, 0}, {11, 9}, {0, 9}, {0, 0}});
        // The second pass repeats the first exactly, so every pixel is inverted an even number of
        // times, even where the rectangle and the path overlap within one pass.
        for (int pass = 0; pass < 2; ++pass) {
            rectangle(canvas.dc, Rect{1, 1, 11, 9});
            polyline(canvas.dc, line.data(), 4);
            if (pass == 0) {
                EXPECT_NE(canvas.surface.bits, before) << bits;
                if (bits != 8) {
                    // (5, 1) lies on the rectangle's top edge and on no side of the path, so white
                    // inverted once is black. This is checked on every depth but 8.
                    EXPECT_EQ(surface_pixel(canvas.surface, 5, 1), kInk) << bits;  // rectangle only
                }
            }
        }
        EXPECT_EQ(canvas.surface.bits, before) << bits << " bits";
    }
}

TEST(DrawingRasterOpTest, XorPenFlipsTheBitsOfThePenColour)
{
    for (int bits : {32, 16}) {
        SCOPED_TRACE(bits);
        Canvas canvas(bits);
        canvas.dc.state.rasterOp = RasterOp::XorPen;
        canvas.dc.state.pen.colour = rgb(255, 0, 255);
        const auto p = pts({{0, 0}, {3, 0}});
        polyline(canvas.dc, p.data(), 2);
        // White XOR (255, 0, 255) leaves only green. (3, 0) is the excluded end pixel and stays
        // white.
        EXPECT_EQ(surface_pixel(canvas.surface, 1, 0), rgb(0, 255, 0));
        EXPECT_EQ(surface_pixel(canvas.surface, 3, 0), kPaper);
    }
}

TEST(DrawingLineTest, SteepLinesFromFarAwayKeepTheirCourse)
{
    Canvas canvas;
    const auto p = pts({{-2000000000, -1500000000}, {2000000000, 1500000000}});
    polyline(canvas.dc, p.data(), 2);
    // y = 3x / 4 through the origin, rounded half up.
    for (int x = 0; x < 12; ++x) EXPECT_EQ(surface_pixel(canvas.surface, x, (6 * x + 4) / 8), kInk) << x;
}

// The gaps of a dashed line take the background colour, unless the
// background is transparent; a closed figure's pattern starts at its first
// vertex.
TEST(DrawingDashTest, GapsTakeTheBackgroundUnlessItIsTransparent)
{
    const Colour pen = rgb(200, 0, 0), background = rgb(0, 0, 200);
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        Canvas canvas;
        DeviceContext &dc = canvas.dc;
        select_pen(dc, Pen{PenStyle::DashDot, 1, pen, LineCap::Round, LineJoin::Round, false});
        set_background(dc, background, transparent);
        move_to(dc, 0, 0);
        line_to(dc, 12, 0);
        // A transparent background leaves the gap pixels as they were, which here is paper.
        const Colour gap = transparent ? kPaper : background;
        const Colour expected[12] = {pen, pen, pen, pen, pen, pen, pen, pen, pen, gap, gap, gap};
        for (int x = 0; x < 12; ++x) EXPECT_EQ(surface_pixel(canvas.surface, x, 0), expected[x]) << x;
        dc.state.brush.style = BrushStyle::Null;
        // A closed figure, so the check at (0, 2) shows the pattern restarting at the first
        // vertex.
        rectangle(dc, Rect{0, 2, 12, 10});
        EXPECT_EQ(surface_pixel(canvas.surface, 0, 2), pen);
        EXPECT_EQ(surface_pixel(canvas.surface, 11, 2), gap);  // 9 on, 6 off: the eleventh pixel
    }
}

// A wide dashed line from far away is cut only where it crosses the
// surface, and its dashes keep their places there.
TEST(DrawingDashTest, WideDashesFromFarAwayReachTheSurface)
{
    Canvas canvas;
    canvas.dc.state.pen = wide_pen(2, LineCap::Flat);
    canvas.dc.state.pen.style = PenStyle::Dot;  // 6 on, 6 off
    const auto p = pts({{-1200000000, 5}, {2000000000, 5}});
    polyline(canvas.dc, p.data(), 2);
    // -1200000000 is a whole number of 12-pixel periods before 0.
    EXPECT_EQ(canvas.picture().substr(4 * 13, 26), "######......\n######......\n");
}

// Wide solid pens with far end points too: their direction is worked out
// without overflowing.
TEST(DrawingLineTest, WideLinesFromFarAwayCrossTheSurface)
{
    Canvas canvas;
    canvas.dc.state.pen = wide_pen(3, LineCap::Flat);
    canvas.dc.state.pen.join = LineJoin::Miter;
    const auto p = pts({{-2000000000, 5}, {2000000000, 5}, {2000000000, -2000000000}});
    // The second segment runs up along x 2000000000, off the surface, so only the horizontal band
    // shows.
    polyline(canvas.dc, p.data(), 3);
    // Rows 4, 5 and 6 are the 3-wide band centred on y 5.
    EXPECT_EQ(canvas.picture().substr(4 * 13, 39), "############\n############\n############\n");
}

TEST(DrawingContextTest, RestoreTakesDepthsAndRefusesWhatWasNotSaved)
{
    Canvas canvas;
    DeviceContext &dc = canvas.dc;
    // With nothing saved, -1 is refused.
    EXPECT_FALSE(restore_context(dc, -1));
    dc.state.textColour = rgb(1, 2, 3);
    EXPECT_EQ(save_context(dc), 1);
    dc.state.textColour = rgb(4, 5, 6);
    EXPECT_EQ(save_context(dc), 2);
    dc.state.textColour = rgb(7, 8, 9);
    // Depth is 2, so level 3 was never saved.
    EXPECT_FALSE(restore_context(dc, 3));
    EXPECT_TRUE(restore_context(dc, 1));  // both saves are taken back
    EXPECT_EQ(dc.state.textColour, rgb(1, 2, 3));
    // The restore to 1 emptied the saves, so -1 is refused again.
    EXPECT_FALSE(restore_context(dc, -1));
}

TEST(DrawingBlitTest, CopiesClippedToBothSurfacesAndConvertsDepths)
{
    Surface source;
    ASSERT_TRUE(make_surface(source, 4, 4, 24));
    DeviceContext sdc = memory_context(&source);
    fill_rect(sdc, Rect{0, 0, 4, 4}, Brush{BrushStyle::Solid, rgb(10, 20, 30), nullptr});
    set_pixel(sdc, 3, 3, rgb(250, 0, 0));
    Canvas canvas;
    // At (10, 8) only x 10 to 11 and y 8 to 9 fit the 12 x 10 canvas. The 24-bit source must be
    // converted to the canvas's 32 bits.
    bit_blt(canvas.dc, 10, 8, 4, 4, &source, 0, 0, BlitOp::SourceCopy);
    EXPECT_EQ(surface_pixel(canvas.surface, 10, 8), rgb(10, 20, 30));
    EXPECT_EQ(surface_pixel(canvas.surface, 11, 9), rgb(10, 20, 30));
    EXPECT_EQ(surface_pixel(canvas.surface, 9, 8), kPaper);
    // Only source pixels 2 to 3 exist from (2, 2), so source (3, 3) lands on (1, 1) and (2, 2) is
    // untouched.
    bit_blt(canvas.dc, 0, 0, 4, 4, &source, 2, 2, BlitOp::SourceCopy);  // only 2 x 2 of the source
    EXPECT_EQ(surface_pixel(canvas.surface, 1, 1), rgb(250, 0, 0));
    EXPECT_EQ(surface_pixel(canvas.surface, 2, 2), kPaper);
    // This operation needs no source, and it inverts the whole white canvas.
    bit_blt(canvas.dc, 0, 0, 12, 10, nullptr, 0, 0, BlitOp::DestinationInvert);
    EXPECT_EQ(surface_pixel(canvas.surface, 5, 5), kInk);
}

TEST(DrawingSurfaceTest, RefusesUnusableSizesAndKeepsRowsOfFourBytes)
{
    Surface s;
    EXPECT_FALSE(make_surface(s, 0, 5, 32));
    EXPECT_FALSE(make_surface(s, 5, 5, 15));
    // Both sides at kMaxSurfaceSide are expected to be refused.
    EXPECT_FALSE(make_surface(s, kMaxSurfaceSide, kMaxSurfaceSide, 32));
    ASSERT_TRUE(make_surface(s, 5, 2, 24));
    // 5 pixels of 3 bytes are 15 bytes, padded to 16.
    EXPECT_EQ(s.rowBytes, 16);
    std::vector<std::uint8_t> bits(100, 0x7F);
    // Only the surface's 2 rows of 16 bytes are taken from the 100 offered.
    EXPECT_EQ(set_bitmap_bits(s, bits.data(), bits.size()), 32u);
    EXPECT_EQ(surface_pixel(s, 4, 1), rgb(0x7F, 0x7F, 0x7F));
    // Only as many bytes are copied out as the 10 the buffer allows.
    EXPECT_EQ(get_bitmap_bits(s, bits.data(), 10), 10u);
}

// 16-bit surfaces hold 5-6-5 words, low byte first, in rows of four bytes;
// a colour becomes the nearest word, and every word reads back as a colour
// that becomes that word again, so what the surface holds is what a screen
// of that depth shows.
TEST(DrawingSurfaceTest, SixteenBitSurfacesHoldFiveSixFiveWords)
{
    Surface s;
    ASSERT_TRUE(make_surface(s, 5, 2, 16));
    // 5 two-byte words are 10 bytes, padded to 12.
    EXPECT_EQ(s.rowBytes, 12);
    DeviceContext dc = memory_context(&s);
    set_pixel(dc, 0, 0, rgb(255, 0, 0));
    set_pixel(dc, 1, 0, rgb(200, 40, 90));
    set_pixel(dc, 4, 1, rgb(255, 255, 255));
    const std::vector<std::uint8_t> words(s.bits.begin(), s.bits.begin() + 4);
    // Red is 31 << 11 = 0xF800. (200, 40, 90) gives 24, 10 and 11 on scales of 31, 63 and 31, so
    // 24 << 11 | 10 << 5 | 11 = 0xC14B, stored low byte first.
    EXPECT_EQ(words, (std::vector<std::uint8_t>{0x00, 0xF8, 0x4B, 0xC1}));
    EXPECT_EQ(surface_pixel(s, 0, 0), rgb(255, 0, 0));
    // Red 24 of 31 reads back as 24·255/31 ≈ 197, while green and blue return to 40 and 90.
    EXPECT_EQ(surface_pixel(s, 1, 0), rgb(197, 40, 90));
    EXPECT_EQ(surface_pixel(s, 4, 1), kPaper);
    // Pixel (4, 1) starts at 12 + 8, and white's low byte is 0xFF.
    EXPECT_EQ(s.bits[12 + 8], 0xFF);
    EXPECT_EQ(s.bits[12 + 10], 0x00) << "the padding of the row stays";
    // All 65536 words make the round trip.
    for (int word = 0; word < 0x10000; ++word)
        ASSERT_EQ(rgb565_of(colour_of_rgb565(static_cast<std::uint16_t>(word))), word);
}

TEST(DrawingPaletteTest, EightBitSurfacesTakeTheRealisedPaletteAndRelativeColours)
{
    Canvas canvas(8);
    auto palette = std::make_shared<LogicalPalette>();
    palette->entries = {rgb(0, 0, 0), rgb(255, 0, 0), rgb(0, 0, 255), rgb(255, 255, 255)};
    select_palette(canvas.dc, palette);
    set_pixel(canvas.dc, 0, 0, palette_entry(2));
    set_pixel(canvas.dc, 1, 0, rgb(250, 10, 0));  // nearest entry 1
    // An 8-bit surface stores palette indices. A palette-relative colour keeps its index, and a
    // plain colour takes the nearest entry.
    EXPECT_EQ(canvas.surface.bits[0], 2);
    EXPECT_EQ(canvas.surface.bits[1], 1);
    EXPECT_EQ(surface_pixel(canvas.surface, 0, 0), rgb(0, 0, 255));
    // On a true-colour surface a palette-relative colour is looked up.
    Canvas deep;
    select_palette(deep.dc, palette);
    set_pixel(deep.dc, 0, 0, palette_entry(1));
    EXPECT_EQ(surface_pixel(deep.surface, 0, 0), rgb(255, 0, 0));
}

TEST(DrawingPatternTest, PatternBrushesTileFromTheSurfaceOrigin)
{
    auto tile = std::make_shared<Surface>();
    ASSERT_TRUE(make_surface(*tile, 2, 2, 32));
    DeviceContext tdc = memory_context(tile.get());
    // The other two tile pixels are never set; the test expects them to read as kInk.
    set_pixel(tdc, 0, 0, kPaper);
    set_pixel(tdc, 1, 1, kPaper);
    Canvas canvas;
    fill_rect(canvas.dc, Rect{3, 3, 7, 5}, Brush{BrushStyle::Pattern, 0, tile});
    // Pixel (x, y) shows tile pixel (x % 2, y % 2).
    EXPECT_EQ(surface_pixel(canvas.surface, 3, 3), kPaper);
    EXPECT_EQ(surface_pixel(canvas.surface, 4, 3), kInk);
    EXPECT_EQ(surface_pixel(canvas.surface, 4, 4), kPaper);
    EXPECT_EQ(surface_pixel(canvas.surface, 2, 3), kPaper);  // outside the box
}

// A recording context receives the operations and draws nothing itself.
TEST(DrawingRecordingTest, OperationsReachTheRecorderWithTheirPointsAndClips)
{
    std::vector<RecordedCall> calls;
    // The recorder carries the vector as its context, and the callback casts it back to append
    // each call.
    Recorder recorder{&calls, [](void *self, const DeviceContext &, const RecordedCall &call) {
                          static_cast<std::vector<RecordedCall> *>(self)->push_back(call);
                      }};
    DeviceContext dc = recording_context(recorder);
    const auto p = pts({{1, 2}, {3, 4}});
    save_context(dc);
    intersect_clip(dc, Rect{0, 0, 50, 40});
    polyline(dc, p.data(), 2);
    text_out(dc, 5, 6, U"Hi");
    restore_context(dc, -1);
    // Five calls in order: save, clip, polyline, text and restore, with nothing drawn anywhere.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].op, RecordedOp::Save);
    EXPECT_EQ(calls[1].op, RecordedOp::Clip);
    EXPECT_EQ(calls[1].rect.right, 50);
    EXPECT_EQ(calls[2].op, RecordedOp::Polyline);
    EXPECT_EQ(calls[2].points[1].y, 4);
    EXPECT_EQ(calls[3].text, U"Hi");
    EXPECT_EQ(calls[4].op, RecordedOp::Restore);

    // Selections, moves and lines come as themselves; a fill carries its
    // brush; the rings of a polygon come in one call.
    calls.clear();
    select_pen(dc, Pen{PenStyle::Dash, 1, kInk, LineCap::Round, LineJoin::Round, false});
    move_to(dc, 1, 1);
    line_to(dc, 5, 1);
    fill_rect(dc, Rect{0, 0, 2, 2}, Brush{BrushStyle::Solid, kPaper, nullptr});
    const auto rings = pts({{0, 0}, {9, 0}, {9, 9}, {3, 3}, {6, 3}, {6, 6}});
    const int counts[2] = {3, 3};
    poly_polygon(dc, rings.data(), counts, 2);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].op, RecordedOp::Pen);
    EXPECT_EQ(calls[1].op, RecordedOp::MoveTo);
    EXPECT_EQ(calls[2].op, RecordedOp::LineTo);
    // A line_to's recorded point is its destination, (5, 1).
    EXPECT_EQ(calls[2].points[0].x, 5);
    EXPECT_EQ(calls[3].brush.colour, kPaper);
    EXPECT_EQ(calls[4].points.size(), 6u);
    // One call holds all six points, split by the ring counts.
    EXPECT_EQ(calls[4].counts, (std::vector<int>{3, 3}));
}

}  // namespace
}  // namespace kavrix::drawing
