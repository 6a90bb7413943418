// Pictures placed on a screen window: incfil (at the box corner with
// opacity, scaled to the box, over the whole window, cut to a window),
// wtiff, mapimg (rectangles, turned triangles, the grfini plane) and grfimg
// draw the same pixels on a window as on the memory raster of the same
// size, on a true-colour and on a 256-colour screen, with and without the
// window's back buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/windowing_fixture.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

constexpr int kWindowWidth = 400;
constexpr int kWindowHeight = 283;

// Pillow writes an 8 x 4 picture (left half red, right half blue) as GIF
// and BMP, and as a PNG whose blue half is half transparent.
void make_pillow_pictures()
{
    const std::string pillow =
        "/usr/bin/python3 -c \"from PIL import Image; "
        "im = Image.new('RGBA', (8, 4), (0, 0, 255, 128)); "
        "im.paste((255, 0, 0, 255), (0, 0, 4, 4)); im.save('alpha.png'); "
        "rgb = im.convert('RGB'); rgb.paste((0, 0, 255), (4, 0, 8, 4)); "
        "rgb.save('pic.gif'); rgb.save('pic.bmp'); rgb.save('pic.png')\"";
    ASSERT_EQ(std::system(pillow.c_str()), 0);
}

// Our own TIFF of the same picture, in the layout wtiff reads.
void make_our_tiff()
{
    imgfmt("RGB");
    metafl("VIRT");
    kavini();
    unit(nullptr);
    imgini();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) wpixel(x, y, x < 4 ? 0x010000FF : 0x01FF0000);
    imgfin();
    imgclp(0, 0, 8, 4);
    rtiff("our.tif");
    kavfin();
}

void on_grfini_plane(const std::function<void()> &paint)
{
    nograf();
    graf3d(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    grfini(-1.0, -1.0, -1.0, 1.0, -1.0, -1.0, 1.0, 1.0, -1.0);
    paint();
    grffin();
    endgrf();
}

struct PictureCase {
    const char *name;
    std::function<void()> draw;
    // Cells filled as polygons: their edge pixels follow the screen's
    // polygon rules (outlined by the pen), not the memory raster's, so a
    // few pixels along the cells' slanted edges differ (under one in forty:
    // a fill that fell short of its outline would double that).
    bool polygonEdges = false;
};

const PictureCase kPictureCases[] = {
    {"incfil at the box corner, blended by opacity",
     [] {
         recfll(800, 400, 300, 300, 0x0100FF00); // green under the picture
         filbox(800, 400, 600, 300);
         incfil("alpha.png");
     }},
    {"incfil scaled to the box",
     [] {
         filopt("PAGE", "SCAL");
         filbox(300, 200, 1500, 800);
         incfil("pic.gif");
     }},
    {"incfil over the whole window",
     [] {
         filopt("VIEW", "SCAL");
         incfil("pic.bmp");
     }},
    {"incfil cut to a window of the picture",
     [] {
         filwin(2, 1, 4, 2);
         filbox(1000, 1000, 500, 500);
         incfil("pic.png");
     }},
    {"wtiff at its origin",
     [] {
         tiforg(50, 60);
         wtiff("our.tif");
     }},
    {"mapimg rectangles on a cylindrical map",
     [] {
         projct("CYLI");
         nograf();
         grafmp(-180.0, 180.0, -180.0, 90.0, -90.0, 90.0, -90.0, 30.0);
         mapimg("pic.png", 45.0, 0.0, 0.0, -45.0, -157.5, 67.5);
         endgrf();
     }},
    {"mapimg turned triangles",
     [] {
         nograf();
         graf(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0);
         mapimg("pic.png", 0.8, 0.6, 0.6, -0.8, 1.0, 4.0);
         endgrf();
     },
     true},
    {"mapimg on the grfini plane",
     [] {
         on_grfini_plane([] {
             nograf();
             graf(0.0, 8.0, 0.0, 1.0, 0.0, 4.0, 0.0, 1.0);
             mapimg("pic.png", 1.0, 0.0, 0.0, -1.0, 0.5, 3.5);
             endgrf();
         });
     },
     true},
    {"grfimg on the grfini plane", [] { on_grfini_plane([] { grfimg("pic.png"); }); }},
};

// The screen's colour depth, and whether its windows draw into a back
// buffer (x11mod "STOR") or pixel by pixel into the window ("NOST").
struct ScreenKind {
    int depth;
    const char *backingStore;
};

class ScreenPicturesTest : public test::TempDirTest,
                           public testing::WithParamInterface<ScreenKind> {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        windowing::set_unattended(windowing::UnattendedSetting::Automatic);
        windowing::set_screen_size(screen_width_, screen_height_, GetParam().depth);
        make_pillow_pictures();
        make_our_tiff();
    }
    void TearDown() override
    {
        windowing::set_screen_size(screen_width_, screen_height_, screen_depth_);
        winfin();
        TempDirTest::TearDown();
    }

    // Draws the case on the device and reads the picture back as rpixls
    // gives it; messages must stay silent.
    std::vector<unsigned char> draw_and_read(const char *device, const PictureCase &c)
    {
        winsiz(kWindowWidth, kWindowHeight);
        imgfmt("RGB");
        filopt("OFF", "SCAL");
        x11mod(GetParam().backingStore);
        metafl(device);
        kavini();
        winmod("NONE");
        messages_.attach();
        test::record()->kernel.protocolMode = 0;
        frame(0);
        c.draw();
        std::vector<unsigned char> rgb(3 * static_cast<std::size_t>(kWindowWidth) * kWindowHeight);
        imgini();
        imgmod("RGB");
        rpixls(rgb.data(), 0, 0, kWindowWidth, kWindowHeight);
        imgmod("IND");
        imgfin();
        kavfin();
        EXPECT_EQ(messages_.take(), "") << device;
        return rgb;
    }

private:
    test::MessageCapture messages_;
    int screen_width_ = windowing::screen_metric(windowing::Metric::ScreenWidth);
    int screen_height_ = windowing::screen_metric(windowing::Metric::ScreenHeight);
    int screen_depth_ = windowing::screen_metric(windowing::Metric::ColourDepth);
};

// A pixel is ink when it is not black, the background of both pictures.
bool is_ink(const unsigned char *rgb)
{
    return rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0;
}

const unsigned char *pixel_at(const std::vector<unsigned char> &rgb, int x, int y)
{
    return rgb.data() + 3 * (static_cast<std::size_t>(y) * kWindowWidth + x);
}

// Whether the pixels within two of a pixel are all ink: it lies inside the
// picture, away from the edge pixels where the screen's polygon rules and
// the memory raster's differ.
bool deep_inside(const std::vector<unsigned char> &rgb, int x, int y)
{
    if (x < 2 || y < 2 || x >= kWindowWidth - 2 || y >= kWindowHeight - 2) return false;
    for (int v = y - 2; v <= y + 2; ++v)
        for (int u = x - 2; u <= x + 2; ++u)
            if (!is_ink(pixel_at(rgb, u, v))) return false;
    return true;
}

TEST_P(ScreenPicturesTest, EachPictureLooksOnTheWindowAsOnTheMemoryRaster)
{
    // A 256-colour screen shows the nearest colour of its palette.
    const int tolerance = GetParam().depth == 8 ? 8 : 0;
    for (const PictureCase &c : kPictureCases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> window = draw_and_read("XWIN", c);
        const std::vector<unsigned char> raster = draw_and_read("VIRT", c);
        ASSERT_EQ(window.size(), raster.size());
        int inked = 0, differing = 0, holes = 0;
        for (int y = 0; y < kWindowHeight; ++y)
            for (int x = 0; x < kWindowWidth; ++x) {
                const std::size_t k = 3 * (static_cast<std::size_t>(y) * kWindowWidth + x);
                int diff = 0;
                for (int ch = 0; ch < 3; ++ch)
                    diff = std::max(diff, std::abs(window[k + ch] - raster[k + ch]));
                inked += is_ink(&raster[k]);
                differing += diff > tolerance;
                // A seam between cells: black on the window inside the picture.
                holes += deep_inside(raster, x, y) && !is_ink(&window[k]);
            }
        EXPECT_GE(inked, 8); // the smallest case is a 4 x 2 window of the picture
        EXPECT_EQ(holes, 0);
        if (c.polygonEdges)
            EXPECT_LT(differing, inked / 40) << "of " << inked << " inked pixels";
        else
            EXPECT_EQ(differing, 0) << "of " << inked << " inked pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenPicturesTest,
                         testing::Values(ScreenKind{24, "STOR"}, ScreenKind{8, "STOR"},
                                         ScreenKind{24, "NOST"}),
                         [](const testing::TestParamInfo<ScreenKind> &kind) {
                             return "Bits" + std::to_string(kind.param.depth) +
                                    kind.param.backingStore;
                         });

} // namespace
} // namespace kavrix
