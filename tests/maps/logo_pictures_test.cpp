// voklogo: the GIF picture of the logo placed into its box on PNG and PDF
// pages (read back by Pillow and ghostscript), the box tripled on PDF, the
// refusals, and the twelve pictures the build draws.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "raster/page_render.h"
#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

// Packed RGB values in the form test::rgb_at returns, with red in the high byte, as the yellow
// check in the last test reads it through yellow >> 16.
constexpr int kRedPixel = 0xFF0000, kBluePixel = 0x0000FF, kWhitePixel = 0xFFFFFF;

// Each test may point KAVRIX at a library of its own, so the build's value is kept at SetUp and
// put back at TearDown; without that, later tests would look for the build's pictures in a test
// directory.
class LogoPictureTest : public test::MessageCaptureTest {
protected:
    void SetUp() override
    {
        MessageCaptureTest::SetUp();
        const char *built = std::getenv("KAVRIX");
        // An unset variable is kept as the empty string, which
        // TheBuildDrawsTwelvePicturesOfTheirBoxSizes refuses.
        builtDirectory = built != nullptr ? built : "";
    }
    void TearDown() override
    {
        // Puts back the build's directory, which use_test_picture may have replaced.
        if (!builtDirectory.empty()) setenv("KAVRIX", builtDirectory.c_str(), 1);
        MessageCaptureTest::TearDown();
    }

    // A library directory of the test's own whose logo folder holds the
    // picture of that name: red on its left half, blue on its right, so
    // that where it lands shows exactly.
    void use_test_picture(const char *name, int width, int height)
    {
        // Pillow writes the picture under the relative lib/vok, and KAVRIX is then set to
        // dir()/lib so that voklogo reads it from there.
        std::filesystem::create_directories("lib/vok");
        // One Python command fills a width x height picture with red, then pastes blue over
        // columns width/2 to width; for width 100, columns 0 to 49 are red and 50 to 99 are blue.
        // Pillow chooses the file format from the name's extension.
        const std::string pillow = "/usr/bin/python3 -c \"from PIL import Image; "
                                   "im = Image.new('RGB', (" +
                                   std::to_string(width) + ", " + std::to_string(height) +
                                   "), (255, 0, 0)); im.paste((0, 0, 255), (" +
                                   std::to_string(width / 2) + ", 0, " + std::to_string(width) +
                                   ", " + std::to_string(height) + ")); im.save('lib/vok/" + name +
                                   "')\"";
        // A nonzero exit, for instance when python3 or Pillow is missing, stops the test here and
        // not later as an unexplained missing picture.
        ASSERT_EQ(std::system(pillow.c_str()), 0);
        setenv("KAVRIX", (dir() / "lib").c_str(), 1);
    }

    // An RGB plot on a white page, turned nowhere.
    void open_page(const char *device, const char *file)
    {
        // The format, page and colour settings come before kavini, which opens the page with them;
        // the messages are attached only once the page is open.
        imgfmt("RGB");
        pagmod("NONE");
        scrmod("REVERS");
        metafl(device);
        setfil(file);
        kavini();
        messages->attach();
        test::record()->kernel.protocolMode = 0;
    }

    std::string builtDirectory;
};

TEST_F(LogoPictureTest, PngPagesGetThePictureAtItsOwnSizeAtTheBoxCorner)
{
    use_test_picture("logo100.gif", 100, 40);
    open_page("PNG", "logo.png");
    // voklogo must leave the caller's frame thickness as it was, which the check after it shows.
    frame(4); // no frame around the logo
    voklogo(1000, 500, 100, "note");
    EXPECT_EQ(test::record()->axes.frameThickness, 4);
    // The scale is read while the page is open, before kavfin ends it.
    const double s = test::record()->device.deviceScale;
    kavfin();
    EXPECT_EQ(messages->take(), "");
    const test::DecodedImage image = test::decode_image("pillow", "logo.png");
    ASSERT_EQ(image.error, "");
    // The box corner in pixels, rounded to the nearest; with a scale of 0.5, for example, the
    // corner at (1000, 500) lands at pixel (500, 250).
    const int x = static_cast<int>(1000 * s + 0.5), y = static_cast<int>(500 * s + 0.5);
    // The 100 x 40 picture lands unscaled: red in columns x to x+49, blue in x+50 to x+99, over
    // rows y to y+39, and one pixel past any edge is white page.
    EXPECT_EQ(test::rgb_at(image, x, y), kRedPixel);
    EXPECT_EQ(test::rgb_at(image, x + 49, y + 39), kRedPixel);
    EXPECT_EQ(test::rgb_at(image, x + 50, y), kBluePixel);
    EXPECT_EQ(test::rgb_at(image, x + 99, y + 39), kBluePixel);
    EXPECT_EQ(test::rgb_at(image, x - 1, y), kWhitePixel);
    EXPECT_EQ(test::rgb_at(image, x + 100, y), kWhitePixel);
    EXPECT_EQ(test::rgb_at(image, x, y - 1), kWhitePixel);
    EXPECT_EQ(test::rgb_at(image, x, y + 40), kWhitePixel);
}

// The Part's example: size 300 with text on a PDF page reserves a box of
// 900 x 510 plot units, and the picture fills it.
TEST_F(LogoPictureTest, PdfPagesScaleThePictureIntoTheTripledBox)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "ghostscript is not installed";
    use_test_picture("logo300t.gif", 300, 170);
    open_page("PDF", "logo.pdf");
    // With TEXT and size 300, the box is three times the 300 x 170 picture: 900 x 510 at the given
    // corner.
    voklogo(400, 300, 300, "TEXT");
    const RasterFields &r = test::record()->raster;
    EXPECT_EQ(r.includeBoxSet, 1);
    EXPECT_EQ(r.includeBox[0], 400);
    EXPECT_EQ(r.includeBox[1], 300);
    EXPECT_EQ(r.includeBox[2], 900);
    EXPECT_EQ(r.includeBox[3], 510);
    const double s = test::record()->device.deviceScale; // points per plot unit
    const int page_width = test::record()->kernel.pageWidth;
    const int page_height = test::record()->kernel.pageHeight;
    kavfin();
    EXPECT_EQ(messages->take(), "");

    // The page is rasterised at one pixel per point, and the added one keeps the last row and
    // column of the page from being lost when rounding down.
    const test::Rendering rendering = test::render_page(
        "logo.pdf", static_cast<int>(page_width * s) + 1, static_cast<int>(page_height * s) + 1);
    ASSERT_EQ(rendering.status, 0) << rendering.errors;
    const test::RenderedPage &p = rendering.pages.at(0);
    // Points from the lower left corner of the paper.
    auto at = [&](double x, double y) { return p.at_points(x * s, (page_height - y) * s); };
    // The probes accept near-pure colours, not exact values, since the PDF comes back through
    // ghostscript's rendering.
    auto red = [](test::Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    auto blue = [](test::Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; };
    // The box spans 400 to 1300 and 300 to 810: probes 20 units inside its corners, on either side
    // of x = 850, find red on the left and blue on the right, and probes 30 units beyond each edge
    // find white.
    EXPECT_TRUE(red(at(400 + 20, 300 + 20)));
    EXPECT_TRUE(red(at(400 + 430, 300 + 490)));
    EXPECT_TRUE(blue(at(400 + 470, 300 + 20)));
    EXPECT_TRUE(blue(at(400 + 880, 300 + 490)));
    EXPECT_TRUE(test::white(at(400 - 30, 300 + 250)));
    EXPECT_TRUE(test::white(at(400 + 930, 300 + 250)));
    EXPECT_TRUE(test::white(at(400 + 450, 300 - 30)));
    EXPECT_TRUE(test::white(at(400 + 450, 300 + 540)));
}

TEST_F(LogoPictureTest, RefusalsDrawNothing)
{
    // The picture exists, so the warning from voklogo before kavini can only come from the level.
    use_test_picture("logo100.gif", 100, 40);
    voklogo(100, 100, 100, "NOTE");
    EXPECT_NE(messages->take().find("Warning 3: Incorrect level in voklogo!"), std::string::npos);

    struct Case {
        const char *what, *device;
        int x, size;
        const char *keyword;
        const char *message;
    } cases[] = {
        {"SVG cannot hold pictures", "SVG", 100, 100, "NOTE", "Warning 40:"},
        {"nor HPGL", "HPGL", 100, 100, "NOTE", "Warning 40:"},
        {"nor CGM", "CGM", 100, 100, "NOTE", "Warning 40:"},
        {"unknown keyword", "PNG", 100, 100, "LOGO", "Warning 2: Incorrect parameter in voklogo!"},
        {"size between the rows", "PNG", 100, 120, "NOTE", "Bad size for VOK logo"},
        {"box beyond the page", "PDF", 2900, 100, "NOTE", "Warning 2:"},
        {"picture missing", "PNG", 100, 125, "TEXT", "lib/vok/logo125t.gif"},
    };
    // Each case opens its own page and runs voklogo on it; afterwards, no vectors may have been
    // drawn and image mode must be off. Size 120 is not one of the picture sizes, and logo125t.gif
    // was never written, so that case's message names its path.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        metafl(c.device);
        setfil("refused.out");
        filmod("DELETE");
        kavini();
        messages->attach();
        test::record()->kernel.protocolMode = 0;
        voklogo(c.x, 100, c.size, c.keyword);
        const std::string text = messages->take();
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(test::record()->device.vectorCount, 0);
        EXPECT_EQ(test::record()->raster.imageModeOn, 0);
        kavfin();
    }
}

TEST_F(LogoPictureTest, TheBuildDrawsTwelvePicturesOfTheirBoxSizes)
{
    // This test reads the pictures of the build itself, not the test's own.
    ASSERT_FALSE(builtDirectory.empty()) << "the tests run with KAVRIX set to the build's data";
    struct Picture {
        const char *name;
        int width, height;
        // The probe for yellow lies at band/10 + 2 on both axes: for logo300 (band 130) that is
        // pixel (15, 15).
        int band; // height of the part with the emblem: the NOTE picture's
    } pictures[] = {
        {"logo100.gif", 100, 40, 40},   {"logo100t.gif", 100, 58, 40},
        {"logo125.gif", 124, 52, 52},   {"logo125t.gif", 124, 71, 52},
        {"logo150.gif", 149, 65, 65},   {"logo150t.gif", 148, 82, 65},
        {"logo175.gif", 176, 76, 76},   {"logo175t.gif", 176, 96, 76},
        {"logo200.gif", 200, 100, 100}, {"logo200t.gif", 200, 120, 100},
        {"logo300.gif", 300, 130, 130}, {"logo300t.gif", 300, 170, 130},
    };
    for (const Picture &p : pictures) {
        SCOPED_TRACE(p.name);
        const std::string path = builtDirectory + "/vok/" + p.name;
        const test::DecodedImage image = test::decode_image("pillow", path);
        ASSERT_EQ(image.error, "");
        EXPECT_EQ(image.width, p.width);
        EXPECT_EQ(image.height, p.height);
        // The emblem's yellow square stands at the left, on white.
        EXPECT_EQ(test::rgb_at(image, 0, 0), kWhitePixel);
        const int yellow = test::rgb_at(image, p.band / 10 + 2, p.band / 10 + 2);
        // Red and green above 200 and blue below 80, read from the packed value byte by byte.
        EXPECT_GT(yellow >> 16, 200);
        EXPECT_GT((yellow >> 8) & 0xFF, 200);
        EXPECT_LT(yellow & 0xFF, 80);
    }
}

} // namespace
} // namespace kavrix
