// The z-buffer on PostScript and PDF pages: the page raster is embedded when
// the z-buffer ends, and the page as ghostscript (PostScript) and poppler
// (PDF) render it shows the scene as the memory raster of the same plot
// does: the same share of each surface, the hidden part hidden, and nothing
// of the raster's background.

#include <string>

#include "support/ghostscript.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

// Pixels of the two surfaces and of black (the raster's background).
struct SceneShares {
    long long red = 0, blue = 0, black = 0;
    void count(int r, int g, int b)
    {
        red += r > 200 && g < 60 && b < 60 ? 1 : 0;
        blue += b > 200 && r < 60 && g < 60 ? 1 : 0;
        black += r < 40 && g < 40 && b < 40 ? 1 : 0;
    }
};

// A red triangle in front of a larger blue one that reaches behind it.
void draw_scene()
{
    nograf();
    view3d(4, -5, 4, "ABS");
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    ASSERT_EQ(zbfini(), 0);
    const double bx[3] = {0, 10, 0}, by[3] = {0, 0, 10}, bz[3] = {3, 3, 3};
    const int blue[3] = {intrgb(0, 0, 1), intrgb(0, 0, 1), intrgb(0, 0, 1)};
    zbftri(bx, by, bz, blue);
    const double rx[3] = {2, 8, 2}, ry[3] = {2, 2, 8}, rz[3] = {7, 7, 7};
    const int red[3] = {intrgb(1, 0, 0), intrgb(1, 0, 0), intrgb(1, 0, 0)};
    zbftri(rx, ry, rz, red);
    zbffin();
    endgrf();
}

class ZBufferPageTest : public test::MessageCaptureTest {};

TEST_F(ZBufferPageTest, PostScriptAndPdfPagesShowWhatTheRasterShows)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs is not installed";
    imgfmt("RGB");
    metafl("VIRT");
    kavini();
    messages->attach();
    draw_scene();
    const ScreenState &s = *test::record()->screen.screenState;
    SceneShares raster;
    for (int y = 0; y < s.pictureHeight; ++y)
        for (int x = 0; x < s.pictureWidth; ++x) {
            const std::uint8_t *p = s.pixelRows + static_cast<std::size_t>(y) * s.rowBytes + 4 * x;
            raster.count(p[0], p[1], p[2]);
        }
    kavfin();
    ASSERT_GT(raster.red, 1000);
    ASSERT_GT(raster.blue, 1000);
    const double want = static_cast<double>(raster.red) / raster.blue;

    // POST keeps its paper white without the reverse screen mode; the
    // others are reverse by default.
    const struct {
        const char *format, *file;
    } pages[] = {{"PDF", "kavrix.pdf"}, {"PS", "kavrix.ps"}, {"POST", "kavrix.psc"}};
    for (const auto &[format, file] : pages) {
        SCOPED_TRACE(format);
        metafl(format);
        kavini();
        messages->attach();
        draw_scene();
        kavfin();
        const test::PagePixels page = test::render_first_page(file, 36, 842, 842);
        ASSERT_TRUE(page.error.empty()) << page.error;
        SceneShares shown;
        for (const int c : page.rgb) shown.count((c >> 16) & 255, (c >> 8) & 255, c & 255);
        EXPECT_GT(shown.red, 200);
        EXPECT_NEAR(static_cast<double>(shown.red) / shown.blue, want, 0.1 * want);
        EXPECT_LT(shown.black, shown.red / 20) << "the raster's background shows";
    }
    const std::string text = messages->take();
    EXPECT_EQ(text.find("<<<< Warning"), std::string::npos) << text;
}

} // namespace
} // namespace kavrix
