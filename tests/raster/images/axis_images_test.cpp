// Pictures in axis systems: mapimg fills the cell of each pixel in user
// coordinates, as rectangles or, for a turned mapping, as triangles, on a
// cartesian system and on maps; grfimg sets the pixels of a picture on the
// 3D plane of grfini. Both refuse what they cannot paint.

#include <cstdlib>
#include <string>
#include <vector>

#include "raster/page_render.h"
#include "raster/raster_fixture.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

constexpr int kCellRed = 0x010000FF; // explicit colour values 0x01BBGGRR
constexpr int kCellBlue = 0x01FF0000;

class AxisImageTest : public test::MessageCaptureTest {
protected:
    // An 8 x 4 picture by Pillow: left half red, right half blue.
    static void make_picture()
    {
        const std::string pillow = "/usr/bin/python3 -c \"from PIL import Image; "
                                   "im = Image.new('RGB', (8, 4), (0, 0, 255)); "
                                   "im.paste((255, 0, 0), (0, 0, 4, 4)); im.save('pic.png')\"";
        ASSERT_EQ(std::system(pillow.c_str()), 0);
    }

    void open_raster() { test::open_rgb_memory_plot(messages); }

    // The colour of the raster pixel under a user point of the open system.
    static int colour_at(double x, double y)
    {
        double xp = 0, yp = 0;
        pos2pt(x, y, &xp, &yp);
        const double s = test::record()->device.deviceScale;
        int colour = -1;
        imgini();
        rpixel(static_cast<int>(xp * s), static_cast<int>(yp * s), &colour);
        imgfin();
        return colour;
    }

    std::string warnings() { return messages->take(); }
};

TEST_F(AxisImageTest, MapimgFillsTheCellOfEachPixel)
{
    make_picture();
    // b 0 gives rectangles, b 0.001 triangles: the same cells either way.
    for (double b : {0.0, 0.001}) {
        SCOPED_TRACE(b);
        open_raster();
        graf(0.0, 8.0, 0.0, 1.0, 0.0, 4.0, 0.0, 1.0);
        mapimg("pic.png", 1.0, b, 0.0, -1.0, 0.5, 3.5);
        EXPECT_EQ(colour_at(0.2, 3.8), kCellRed);
        EXPECT_EQ(colour_at(3.5, 0.5), kCellRed);
        EXPECT_EQ(colour_at(4.5, 3.5), kCellBlue);
        EXPECT_EQ(colour_at(7.8, 0.2), kCellBlue);
        endgrf();
        kavfin();
        EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
    }
}

// Cells outside a cartesian system are clipped, also after a map of an
// elliptical projection (which is not clipped) in the same plot.
TEST_F(AxisImageTest, MapimgClipsToTheCartesianSystem)
{
    make_picture();
    open_raster();
    projct("MOLL");
    grafmp(-180.0, 180.0, -180.0, 90.0, -90.0, 90.0, -90.0, 30.0);
    endgrf();
    erase();
    graf(0.0, 8.0, 0.0, 1.0, 0.0, 4.0, 0.0, 1.0);
    mapimg("pic.png", 1.0, 0.0, 0.0, -1.0, -0.5, 3.5); // the first column left of the axes
    EXPECT_EQ(colour_at(-0.5, 2.0) & 0xFFFFFF, 0);
    EXPECT_EQ(colour_at(1.5, 2.0), kCellRed);
    EXPECT_EQ(colour_at(5.0, 2.0), kCellBlue);
    endgrf();
    kavfin();
    EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
}

TEST_F(AxisImageTest, MapimgPaintsMapsOfEachFamily)
{
    make_picture();
    // 8 x 4 pixels of 45 degrees cover the whole globe.
    for (const char *projection : {"CYLI", "MOLL", "LAMB", "ORTH"}) {
        SCOPED_TRACE(projection);
        open_raster();
        projct(projection);
        grafmp(-180.0, 180.0, -180.0, 90.0, -90.0, 90.0, -90.0, 30.0);
        mapimg("pic.png", 45.0, 0.0, 0.0, -45.0, -157.5, 67.5);
        EXPECT_EQ(colour_at(-30.0, 10.0), kCellRed);
        EXPECT_EQ(colour_at(30.0, 10.0), kCellBlue);
        endgrf();
        kavfin();
        EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
    }
}

TEST_F(AxisImageTest, GrfimgSetsThePicturesPixelsOnThePlane)
{
    make_picture();
    open_raster();
    graf3d(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    grfimg("pic.png");
    EXPECT_NE(warnings().find("No call to grfini"), std::string::npos);
    grfini(-1.0, -1.0, 1.0, 1.0, -1.0, 1.0, 1.0, 1.0, 1.0);
    grfimg("pic.png");
    grffin();
    // As many pixels of each colour as the picture holds, red left of blue.
    imgini();
    const int w = test::record()->device.windowWidth, h = test::record()->device.windowHeight;
    int red = 0, blue = 0;
    long long red_x = 0, blue_x = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int c = 0;
            rpixel(x, y, &c);
            if (c == kCellRed) {
                ++red;
                red_x += x;
            }
            if (c == kCellBlue) {
                ++blue;
                blue_x += x;
            }
        }
    imgfin();
    EXPECT_EQ(red, 16);
    EXPECT_EQ(blue, 16);
    EXPECT_LT(red_x, blue_x);
    endgrf();
    kavfin();
    EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
}

TEST_F(AxisImageTest, PicturesThatCannotBePaintedAreRefused)
{
    make_picture();
    test::write_bytes("page.ps", {'%', '!', 'P', 'S', '-', 'A', 'd', 'o', 'b', 'e', '\n'});
    metafl("PDF");
    setfil("plot.pdf");
    kavini();
    messages->attach();
    graf3d(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    grfini(-1.0, -1.0, 1.0, 1.0, -1.0, 1.0, 1.0, 1.0, 1.0);
    grfimg("pic.png");
    EXPECT_NE(warnings().find("File format and output device are incompatible"),
              std::string::npos);
    grffin();
    endgrf();
    graf(0.0, 8.0, 0.0, 1.0, 0.0, 4.0, 0.0, 1.0);
    mapimg("page.ps", 1.0, 0.0, 0.0, -1.0, 0.5, 3.5);
    EXPECT_NE(warnings().find("Incorrect file format"), std::string::npos);
    mapimg("missing.png", 1.0, 0.0, 0.0, -1.0, 0.5, 3.5);
    EXPECT_NE(warnings().find("missing.png"), std::string::npos);
    endgrf();
    kavfin();
}

} // namespace
} // namespace kavrix
