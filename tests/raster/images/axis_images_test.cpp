// Pictures in axis systems: mapimg fills the cell of each pixel in user
// coordinates, as rectangles or, for turned mappings and bent systems, as
// triangles of the device's triangle fill, on cartesian and polar systems,
// on maps and in a 2D system on the 3D plane of grfini; grfimg sets the
// pixels of a picture on that plane. Both refuse what they cannot paint.

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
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
    // Runs Python statements after "from PIL import Image".
    static void run_pillow(const std::string &statements)
    {
        const std::string command =
            "/usr/bin/python3 -c \"from PIL import Image; " + statements + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // An 8 x 4 picture: left half red, right half blue.
    static void make_picture()
    {
        run_pillow("im = Image.new('RGB', (8, 4), (0, 0, 255)); "
                   "im.paste((255, 0, 0), (0, 0, 4, 4)); im.save('pic.png')");
    }

    // A red picture of 36 x 18 cells, 10 degrees each over the globe.
    static void make_red_globe()
    {
        run_pillow("Image.new('RGB', (36, 18), (255, 0, 0)).save('red.png')");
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
    // Rectangles, and the triangles of the device's pixel fill.
    for (double b : {0.0, 0.001}) {
        SCOPED_TRACE(b);
        open_raster();
        projct("MOLL");
        grafmp(-180.0, 180.0, -180.0, 90.0, -90.0, 90.0, -90.0, 30.0);
        endgrf();
        erase();
        graf(0.0, 8.0, 0.0, 1.0, 0.0, 4.0, 0.0, 1.0);
        mapimg("pic.png", 1.0, b, 0.0, -1.0, -0.5, 3.5); // the first column left of the axes
        EXPECT_EQ(colour_at(-0.5, 2.0) & 0xFFFFFF, 0);
        EXPECT_EQ(colour_at(1.5, 2.0), kCellRed);
        EXPECT_EQ(colour_at(5.0, 2.0), kCellBlue);
        endgrf();
        kavfin();
        EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
    }
}

// A mapping turned by 45 degrees: each cell is the turned square around
// its pixel's point, not the upright box between two of its corners
// (which would have no height at this angle).
TEST_F(AxisImageTest, MapimgKeepsTheShapeOfTurnedCells)
{
    make_picture();
    open_raster();
    graf(0.0, 10.0, 0.0, 1.0, 0.0, 10.0, 0.0, 1.0);
    const double s = std::sqrt(0.5); // columns run up to the right, rows down to the right
    const double a = s, b = s, c = s, d = -s, e = 1.0, f = 4.0;
    mapimg("pic.png", a, b, c, d, e, f);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << "pixel " << i << ", " << j);
            EXPECT_EQ(colour_at(a * i + c * j + e, b * i + d * j + f),
                      i < 4 ? kCellRed : kCellBlue);
        }
    // Beside the turned picture the page stays empty.
    EXPECT_EQ(colour_at(1.0, 8.0) & 0xFFFFFF, 0);
    EXPECT_EQ(colour_at(8.0, 1.0) & 0xFFFFFF, 0);
    endgrf();
    kavfin();
    EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
}

// The base transformation moves the cells, boxes and triangles alike.
TEST_F(AxisImageTest, MapimgCellsFollowTheBaseTransformation)
{
    make_picture();
    for (double b : {0.0, 0.001}) {
        SCOPED_TRACE(b);
        open_raster();
        graf(0.0, 8.0, 0.0, 1.0, 0.0, 4.0, 0.0, 1.0);
        trfshf(300, 200);
        mapimg("pic.png", 1.0, b, 0.0, -1.0, 0.5, 3.5);
        trfres();
        const double s = test::record()->device.deviceScale;
        const auto shifted_colour = [&](double x, double y) {
            double xp = 0, yp = 0;
            pos2pt(x, y, &xp, &yp);
            int colour = -1;
            imgini();
            rpixel(static_cast<int>((xp + 300) * s), static_cast<int>((yp + 200) * s), &colour);
            imgfin();
            return colour;
        };
        EXPECT_EQ(shifted_colour(1.0, 2.0), kCellRed);
        EXPECT_EQ(shifted_colour(5.0, 2.0), kCellBlue);
        EXPECT_EQ(colour_at(0.2, 3.8) & 0xFFFFFF, 0); // where the picture was before the shift
        endgrf();
        kavfin();
        EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
    }
}

// On PostScript the triangles of the cells are the page's own triangle
// procedure, which ghostscript fills in the cells' colours.
TEST_F(AxisImageTest, MapimgCellTrianglesUseTheDevicesTriangleFill)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "ghostscript is not installed";
    make_picture();
    scrmod("REVERS"); // white paper
    metafl("POST");
    setfil("cells.ps");
    kavini();
    messages->attach();
    graf(0.0, 8.0, 0.0, 1.0, 0.0, 4.0, 0.0, 1.0);
    mapimg("pic.png", 1.0, 0.001, 0.0, -1.0, 0.5, 3.5);
    endgrf();
    kavfin();
    EXPECT_NE(warnings().find("Warnings: 0 "), std::string::npos);
    std::ifstream in("cells.ps");
    int triangles = 0;
    for (std::string word; in >> word;) triangles += word == "tri";
    EXPECT_EQ(triangles, 2 * 8 * 4); // two for each cell
    const test::Rendering r = test::render_page("cells.ps", 595, 842);
    ASSERT_EQ(r.status, 0) << r.errors;
    const test::RenderedPage &page = r.pages.at(0);
    int red = 0, blue = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const test::Rgb p = page.at(x, y);
            red += p.r > 200 && p.g < 60 && p.b < 60;
            blue += p.b > 200 && p.r < 60 && p.g < 60;
        }
    // Two equal halves of the axis rectangle (2200 x 1400 units by default).
    EXPECT_GT(red, 1000);
    EXPECT_NEAR(red, blue, red / 20);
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

// In a polar system a cell spans a range of radius and angle: it is bent
// round the centre, and drawn from its four corners, not as the upright box
// between two of them.
TEST_F(AxisImageTest, MapimgBendsPolarCellsRoundTheCentre)
{
    // 8 columns of radius 0.5 each, 36 rows of 10 degrees; left half red.
    run_pillow("im = Image.new('RGB', (8, 36), (0, 0, 255)); "
               "im.paste((255, 0, 0), (0, 0, 4, 36)); im.save('polar.png')");
    open_raster();
    grafp(4.0, 0.0, 1.0, 0.0, 90.0);
    const double step = 10.0 * std::acos(-1.0) / 180.0;
    mapimg("polar.png", 0.5, 0.0, 0.0, step, 0.25, step / 2);
    for (int j = 0; j < 36; j += 5)
        for (int i = 1; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << "pixel " << i << ", " << j);
            EXPECT_EQ(colour_at(0.25 + 0.5 * i, step / 2 + step * j),
                      i < 4 ? kCellRed : kCellBlue);
        }
    endgrf();
    kavfin();
    EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
}

// On a curved map every corner of a cell is projected, so neighbouring
// cells meet, and a cell across the visible circle is painted and cut by the
// circle: a picture of 10 degree cells covers the disk of a round map up to
// its outline, also where the circle runs across the cells (off the equator,
// or at a radius of 60 degrees).
TEST_F(AxisImageTest, MapimgCellsCoverTheDiskOfARoundMap)
{
    make_red_globe();
    const struct {
        const char *projection;
        double lon0, lat0, radius;
        double rimLat; // the latitude where the circle crosses the centre meridian
    } cases[] = {
        {"ORTH", 0, 0, 90, 90},     {"ORTH", 30, 40, 90, -50}, {"LAMB", -100, -60, 90, 30},
        {"AZIM", 100, 20, 90, -70}, {"STER", 0, 0, 60, 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.projection << " round " << c.lon0 << ", " << c.lat0);
        open_raster();
        projct(c.projection);
        mappol(c.lon0, c.lat0);
        mapsph(c.radius);
        grafmp(-180.0, 180.0, -180.0, 90.0, -90.0, 90.0, -90.0, 30.0);
        mapimg("red.png", 10.0, 0.0, 0.0, -10.0, -175.0, 85.0);
        double cx = 0, cy = 0, rx = 0, ry = 0;
        pos2pt(c.lon0, c.lat0, &cx, &cy);
        pos2pt(c.lon0, c.rimLat, &rx, &ry);
        const double s = test::record()->device.deviceScale;
        const double px = cx * s, py = cy * s, radius = std::hypot(rx - cx, ry - cy) * s - 2.0;
        int gaps = 0, inside = 0;
        imgini();
        for (int y = static_cast<int>(py - radius); y <= static_cast<int>(py + radius); ++y)
            for (int x = static_cast<int>(px - radius); x <= static_cast<int>(px + radius); ++x) {
                if ((x - px) * (x - px) + (y - py) * (y - py) > radius * radius) continue;
                int colour = 0;
                rpixel(x, y, &colour);
                ++inside;
                gaps += colour != kCellRed;
            }
        imgfin();
        endgrf();
        kavfin();
        EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
        EXPECT_GT(inside, 10000);
        EXPECT_EQ(gaps, 0);
    }
}

// The pixel triangles of the raster leave no seam between neighbouring
// cells: a slightly turned picture of 10 degree cells covers the inside of
// a cylindrical map.
TEST_F(AxisImageTest, MapimgPixelTrianglesLeaveNoSeams)
{
    make_red_globe();
    open_raster();
    projct("CYLI");
    grafmp(-180.0, 180.0, -180.0, 90.0, -90.0, 90.0, -90.0, 30.0);
    mapimg("red.png", 10.0, 0.001, 0.0, -10.0, -175.0, 85.0);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    pos2pt(-170.0, 80.0, &x1, &y1);
    pos2pt(170.0, -80.0, &x2, &y2);
    const double s = test::record()->device.deviceScale;
    int seams = 0;
    imgini();
    for (int y = static_cast<int>(y1 * s); y <= static_cast<int>(y2 * s); ++y)
        for (int x = static_cast<int>(x1 * s); x <= static_cast<int>(x2 * s); ++x) {
            int c = 0;
            rpixel(x, y, &c);
            seams += c != kCellRed;
        }
    imgfin();
    endgrf();
    kavfin();
    EXPECT_EQ(seams, 0);
}

// How many pixels of the open raster have a colour, and their mean column
// and row.
struct ColourSpot {
    long long count = 0;
    double x = 0, y = 0;
};

ColourSpot colour_spot(int colour)
{
    const GlobalRecord *ctx = test::record();
    ColourSpot spot;
    imgini();
    for (int y = 0; y < ctx->device.windowHeight; ++y)
        for (int x = 0; x < ctx->device.windowWidth; ++x) {
            int c = 0;
            rpixel(x, y, &c);
            if (c != colour) continue;
            ++spot.count;
            spot.x += x;
            spot.y += y;
        }
    imgfin();
    if (spot.count > 0) {
        spot.x /= static_cast<double>(spot.count);
        spot.y /= static_cast<double>(spot.count);
    }
    return spot;
}

// In a 3D axis system the picture goes onto the plane of grfini, through a
// 2D axis system there: each half where the same half drawn there as a
// filled rectangle lies. Without the plane it has no place.
TEST_F(AxisImageTest, MapimgPaintsThe2dSystemOnThePlaneOfGrfini)
{
    make_picture();
    const auto draw_on_plane = [](const std::function<void()> &paint) {
        graf3d(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
        grfini(-1.0, -1.0, -1.0, 1.0, -1.0, -1.0, 1.0, 1.0, -1.0); // the bottom of the box
        graf(0.0, 8.0, 0.0, 1.0, 0.0, 4.0, 0.0, 1.0);
        paint();
        endgrf();
        grffin();
        endgrf();
    };
    open_raster();
    draw_on_plane([] {
        shdpat(16);
        setrgb(1.0, 0.0, 0.0);
        rlrec(0.0, 4.0, 4.0, 4.0);
        setrgb(0.0, 0.0, 1.0);
        rlrec(4.0, 4.0, 4.0, 4.0);
    });
    const ColourSpot red_half = colour_spot(kCellRed), blue_half = colour_spot(kCellBlue);
    kavfin();
    ASSERT_GT(red_half.count, 5000);
    ASSERT_GT(blue_half.count, 5000);
    for (double b : {0.0, 0.001}) { // rectangles and triangles
        SCOPED_TRACE(b);
        open_raster();
        draw_on_plane([b] { mapimg("pic.png", 1.0, b, 0.0, -1.0, 0.5, 3.5); });
        const ColourSpot red = colour_spot(kCellRed), blue = colour_spot(kCellBlue);
        kavfin();
        EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
        for (const auto &[got, want] : {std::pair{red, red_half}, std::pair{blue, blue_half}}) {
            EXPECT_NEAR(got.count, want.count, want.count / 20);
            EXPECT_NEAR(got.x, want.x, 2.0);
            EXPECT_NEAR(got.y, want.y, 2.0);
        }
    }

    open_raster();
    graf3d(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    mapimg("pic.png", 1.0, 0.0, 0.0, -1.0, 0.5, 3.5);
    EXPECT_NE(warnings().find("Confusion of graf3d and graf3"), std::string::npos);
    EXPECT_EQ(colour_spot(kCellRed).count, 0);
    endgrf();
    kavfin();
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
