// The screen's filled shapes and symbols as pictures: boxes without their
// right and bottom edges, even-odd polygons, triangles filled up to their
// outlines, flat triangles as lines, the device symbols and what draws
// nothing.

#include <gtest/gtest.h>

#include <functional>

#include "screen_canvas.h"

namespace kavrix {
namespace {

using test::ScreenCanvas;

// Each case pairs a drawing step, run on a fresh default canvas of 12 by 10 pixels, with the whole
// picture expected afterwards: '.' is an untouched pixel, '#' the colour that erasing with index 0
// leaves, and 'r' and 'g' the canvas red and green.
struct ShapeCase {
    const char *name;
    // The step gets the canvas itself, so it can reach the screen state through c.s and also make
    // its own checks, as the polygon case does.
    std::function<void(ScreenCanvas &)> draw;
    const char *expected;
};

const ShapeCase kShapeCases[] = {
    {"a filled box leaves its right and bottom edges out",
     [](ScreenCanvas &c) { fill_screen_rect(*c.s, 2, 1, 4, 3, test::kCanvasRed); },
     "............\n"
     "..rrrr......\n"
     "..rrrr......\n"
     "..rrrr......\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
    {"a polygon is filled by the even-odd rule and vertices round half up",
     [](ScreenCanvas &c) {
         // One ring crossing itself: the square it encloses twice is a hole
         // (its edges are the pen's outline).
         const double x[] = {0.6, 6.6, 6.6, 3.6, 3.6, 9.6, 9.6, 0.6};
         // Rounding half up turns 0.6 into 1, 6.6 into 7, 9.6 into 10 and 9.4 into 9; the filled
         // columns 1 to 7 of the top rows and the filled row 9 show that the outline covers the
         // rounded vertices themselves.
         const double y[] = {0.6, 0.6, 6.6, 6.6, 3.6, 3.6, 9.4, 9.4};
         // The polygon call must report 0 for this self-crossing ring.
         EXPECT_EQ(fill_screen_polygon(*c.s, x, y, 8), 0);
     },
     "............\n"
     ".#######....\n"
     ".#######....\n"
     ".#######....\n"
     ".##########.\n"
     ".####..####.\n"
     ".####..####.\n"
     ".##########.\n"
     ".##########.\n"
     ".##########.\n"},
    {"a triangle's fill reaches its outline along the slanted edge",
     [](ScreenCanvas &c) {
         // With corners (1,1), (11,1) and (1,8), row 1 runs out to column 11, the canvas's last
         // column, and row 8 holds only the corner pixel at column 1.
         const int x[] = {1, 11, 1}, y[] = {1, 1, 8};
         fill_screen_triangle(*c.s, x, y, test::kCanvasGreen);
     },
     "............\n"
     ".ggggggggggg\n"
     ".gggggggggg.\n"
     ".gggggggg...\n"
     ".ggggggg....\n"
     ".gggggg.....\n"
     ".gggg.......\n"
     ".ggg........\n"
     ".g..........\n"
     "............\n"},
    {"a triangle with three equal x is a line over its whole y range",
     [](ScreenCanvas &c) {
         // The y values come unordered, yet the line still spans rows 2 to 8, from the smallest y
         // to the largest.
         const int x[] = {4, 4, 4}, y[] = {6, 2, 8};
         fill_screen_triangle(*c.s, x, y, test::kCanvasGreen);
     },
     "............\n"
     "............\n"
     "....g.......\n"
     "....g.......\n"
     "....g.......\n"
     "....g.......\n"
     "....g.......\n"
     "....g.......\n"
     "....g.......\n"
     "............\n"},
    {"a triangle with three equal y is a line over its whole x range",
     [](ScreenCanvas &c) {
         // Unordered x values 7, 1 and 3 still give a line over columns 1 to 7.
         const int x[] = {7, 1, 3}, y[] = {4, 4, 4};
         fill_screen_triangle(*c.s, x, y, test::kCanvasGreen);
     },
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     ".ggggggg....\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
    {"symbol 7 is a square with a cross",
     [](ScreenCanvas &c) { draw_screen_symbol(*c.s, 7, 5, 4, 6); },
     "............\n"
     "..#######...\n"
     "..##...##...\n"
     "..#.#.#.#...\n"
     "..#..#..#...\n"
     "..#.#.#.#...\n"
     "..##...##...\n"
     "..#######...\n"
     "............\n"
     "............\n"},
    {"symbol 18 is a filled triangle, filled up to its outline",
     [](ScreenCanvas &c) { draw_screen_symbol(*c.s, 18, 5, 4, 6); },
     "............\n"
     ".....#......\n"
     ".....##.....\n"
     "....###.....\n"
     "....####....\n"
     "...#####....\n"
     "...######...\n"
     "..#######...\n"
     "............\n"
     "............\n"},
    {"symbol 9 of size 0 is a diamond and plus of half size 1",
     [](ScreenCanvas &c) { draw_screen_symbol(*c.s, 9, 5, 4, 0); },
     "............\n"
     "............\n"
     "............\n"
     ".....#......\n"
     "....###.....\n"
     ".....#......\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
    {"symbol 24 and symbols far away draw nothing",
     [](ScreenCanvas &c) {
         // Symbol numbers 24 and -1 draw nothing, and neither does symbol 16 at extreme
         // coordinates with the largest size; none of them may touch the picture.
         draw_screen_symbol(*c.s, 24, 5, 4, 6);
         draw_screen_symbol(*c.s, -1, 5, 4, 6);
         draw_screen_symbol(*c.s, 16, INT_MAX, INT_MIN, INT_MAX);
     },
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
};

// A new canvas for each case keeps earlier cases' pixels out of the comparison, and SCOPED_TRACE
// names the case that fails.
TEST(ScreenShapeTest, ShapesAndSymbolsSetTheirPixels)
{
    for (const ShapeCase &c : kShapeCases) {
        SCOPED_TRACE(c.name);
        ScreenCanvas canvas;
        c.draw(canvas);
        EXPECT_EQ(canvas.picture(), c.expected);
    }
}

TEST(ScreenShapeTest, CircleSymbolsAreRoundAndFilledOnesFilled)
{
    // Outline circle, disc, half circle with its diameter, half disc.
    struct CircleCase {
        int symbol;
        bool centreInked, belowInked;
    } const cases[] = {{15, false, true}, {21, true, true}, {22, true, false}, {23, true, false}};
    for (const CircleCase &c : cases) {
        SCOPED_TRACE(c.symbol);
        // Size 16 at the centre (10,10) of a 21 by 21 canvas puts the rim near rows 2 to 3 and row
        // 17.
        ScreenCanvas canvas(21, 21);
        draw_screen_symbol(*canvas.s, c.symbol, 10, 10, 16);
        const std::string p = canvas.picture();
        auto at = [&](int x, int y) { return canvas.symbol_at(x, y) == '#'; };
        EXPECT_EQ(at(10, 10), c.centreInked) << p;
        // The half shapes have no lower half, so the rim pixel under the centre stays blank for
        // symbols 22 and 23.
        EXPECT_EQ(at(10, 17), c.belowInked) << p; // the bottom of the circle
        // Either row is accepted, so rounding of the radius may put the top of the rim on row 2 or
        // row 3.
        EXPECT_TRUE(at(10, 2) || at(10, 3)) << p; // the top of the circle
        // (3,3) lies inside the symbol's bounding square but outside its circle.
        EXPECT_FALSE(at(3, 3)) << p;              // no corner of a box
    }
}

TEST(ScreenShapeTest, AnEmptyBoxKeepsTheCurrentColourAndErasingUsesIndexZero)
{
    ScreenCanvas canvas;
    select_screen_colour(*canvas.s, test::kCanvasRed);
    // A width of 0, and below it a height of -1, make empty boxes: nothing is drawn, and green
    // never becomes the current colour.
    fill_screen_rect(*canvas.s, 1, 1, 0, 5, test::kCanvasGreen);
    fill_screen_rect(*canvas.s, 1, 1, 5, -1, test::kCanvasGreen);
    EXPECT_EQ(canvas.s->rasterColour, test::kCanvasRed);
    EXPECT_EQ(canvas.picture().find('g'), std::string::npos);
    // Erasing fills every pixel with colour index 0, shown as '#', and leaves 0 as the current
    // colour.
    erase_screen(*canvas.s);
    std::string black;
    // The expected picture is 10 rows of 12 erased pixels, the default canvas size.
    for (int y = 0; y < 10; ++y) black += "############\n";
    EXPECT_EQ(canvas.picture(), black);
    EXPECT_EQ(canvas.s->rasterColour, 0);
}

} // namespace
} // namespace kavrix
