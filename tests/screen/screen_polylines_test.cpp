// The screen's polyline buffer: which pen points reach the picture, when a
// batch is drawn, that end pixels are drawn, single points as dots of the
// pen, and pixel-by-pixel segments into image mode's picture in memory.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "screen_canvas.h"

namespace kavrix {
namespace {

using test::ScreenCanvas;

struct PenPoint {
    int x, y, mode;
};

struct QueueCase {
    const char *name;
    std::vector<PenPoint> points; // then a move to (0, 0) draws what is pending
    const char *expected;
};

const QueueCase kQueueCases[] = {
    {"a polyline includes its end pixel",
     {{1, 1, 3}, {5, 1, 2}, {5, 4, 2}},
     "............\n"
     ".#####......\n"
     ".....#......\n"
     ".....#......\n"
     ".....#......\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
    {"move, draw to the same point, move: the point is drawn as a dot",
     {{3, 2, 3}, {3, 2, 2}, {8, 8, 3}},
     "............\n"
     "............\n"
     "...#........\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
    {"a draw without a move draws nothing, nor do two moves",
     {{6, 6, 2}, {3, 2, 3}, {8, 8, 3}},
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
    {"the end of a polyline is no dot of the next",
     {{1, 5, 3}, {4, 5, 2}, {0, 0, 999}, {9, 9, 3}},
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     ".####.......\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"},
};

TEST(ScreenPolylineTest, PenPointsReachThePictureByTheBufferRules)
{
    for (const QueueCase &c : kQueueCases) {
        SCOPED_TRACE(c.name);
        ScreenCanvas canvas;
        for (const PenPoint &p : c.points) queue_screen_point(*canvas.s, p.x, p.y, p.mode);
        queue_screen_point(*canvas.s, 0, 0, 3);
        EXPECT_EQ(canvas.picture(), c.expected);
    }
}

TEST(ScreenPolylineTest, AColourChangeDrawsThePendingPartInTheOldColour)
{
    ScreenCanvas canvas;
    select_screen_colour(*canvas.s, test::kCanvasRed);
    queue_screen_point(*canvas.s, 1, 1, 3);
    queue_screen_point(*canvas.s, 4, 1, 2);
    select_screen_colour(*canvas.s, test::kCanvasGreen);
    queue_screen_point(*canvas.s, 8, 1, 2);
    flush_screen_polyline(canvas.s.get());
    // The green part starts on the red part's last pixel, as it continues from it.
    EXPECT_EQ(canvas.row(1), ".rrrggggg...");
}

TEST(ScreenPolylineTest, AFullBufferIsDrawnAndTheLineGoesOnWithoutAGap)
{
    ScreenCanvas canvas(120, 3);
    queue_screen_point(*canvas.s, 0, 1, 3);
    int drawnAt = -1;
    for (int x = 1; x < 110; ++x) {
        queue_screen_point(*canvas.s, x, 1, 2);
        if (drawnAt < 0 && drawing::surface_pixel(canvas.surface, 1, 1) == 0) drawnAt = x;
    }
    // The 100th point fills the buffer: it is drawn then and starts the next batch.
    EXPECT_EQ(drawnAt, 99);
    EXPECT_EQ(canvas.t->screenPolylineCount, 11);
    flush_screen_polyline(canvas.s.get());
    EXPECT_EQ(canvas.row(1), std::string(110, '#') + std::string(10, '.'));
}

TEST(ScreenPolylineTest, ASinglePointIsADotOfTheWidePensCap)
{
    struct DotCase {
        int cap;
        int inked;
    } const cases[] = {{1, 21}, {2, 25}, {0, 1}}; // round, square, flat
    for (const DotCase &c : cases) {
        SCOPED_TRACE(c.cap);
        ScreenCanvas canvas;
        canvas.s->penWidth = 5;
        canvas.s->penCap = c.cap;
        select_screen_colour(*canvas.s, 0);
        queue_screen_point(*canvas.s, 5, 5, 3);
        queue_screen_point(*canvas.s, 5, 5, 2);
        queue_screen_point(*canvas.s, 0, 0, 3);
        const std::string picture = canvas.picture();
        EXPECT_EQ(std::count(picture.begin(), picture.end(), '#'), c.inked) << picture;
        EXPECT_EQ(canvas.symbol_at(5, 5), '#');
    }
}

TEST(ScreenPolylineTest, ImageModeDrawsSegmentsPixelByPixelIntoTheBuffer)
{
    ScreenCanvas canvas;
    canvas.s->directBitmap = 1;
    select_screen_colour(*canvas.s, test::kCanvasRed);
    // A shallow segment by the Bresenham rule, both ends included, and one
    // running off the buffer's right edge; whatever the pen's width.
    canvas.s->penWidth = 5;
    const drawing::Point line[] = {{0, 0}, {5, 2}, {14, 2}};
    qqDrawLineGDI(*canvas.s, line, 3);
    EXPECT_EQ(canvas.picture().substr(0, 4 * 13), "rr..........\n"
                                                  "..rr........\n"
                                                  "....rrrrrrrr\n"
                                                  "............\n");
}

} // namespace
} // namespace kavrix
