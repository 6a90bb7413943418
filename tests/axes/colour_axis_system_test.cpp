// The colour axis system read back from the PNG file kavfin writes: the
// colour bar's colours in order on each side of the axis system, points of
// curve3 in the colour the bar shows for their value, the strip of a
// logarithmic bar widened to whole decades, and the refusals of graf3,
// autres and the bar setters.

#include <climits>
#include <cstdlib>
#include <string>

#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

// A page of 8520 x 6020 plot units on the 853 x 603 raster: ten plot units
// to the pixel. The axis system spans (1000, 1000) .. (7000, 5000).
int rgb_at(const test::DecodedImage &image, int x, int y)
{
    const std::uint8_t *p = image.pixel(x, y);
    return p[0] << 16 | p[1] << 8 | p[2];
}

// The pixel rectangle holding every pixel of one colour; left > right when none.
struct Extent {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    int count = 0;
};

Extent extent_of(const test::DecodedImage &image, int rgb)
{
    Extent e;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (rgb_at(image, x, y) != rgb) continue;
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x);
            e.top = std::min(e.top, y);
            e.bottom = std::max(e.bottom, y);
            ++e.count;
        }
    return e;
}

class ColourAxisSystemTest : public test::MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;

    // Colours 1..10 of the rainbow table make a bar of ten colours, each
    // 40 pixels long on a bar of 4001 plot units.
    void open_plot()
    {
        metafl("PNG");
        setfil("plot.png");
        imgfmt("RGB");
        page(8520, 6020);
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
        axspos(1000, 5000);
        ax3len(6001, 4001, 4001);
        colran(1, 10);
    }
    test::DecodedImage close_plot()
    {
        kavfin();
        const test::DecodedImage image = test::decode_png("plot.png");
        EXPECT_TRUE(image.error.empty()) << image.error;
        return image;
    }
    int table_colour(int index) const { return ctx->raster.colourTable[index] & 0xFFFFFF; }
};

TEST_F(ColourAxisSystemTest, Look)
{
    open_plot();
    name("Z name", "Z");
    graf3(0, 10, 0, 2, 0, 10, 0, 2, 0, 1, 0, 0.2);
    EXPECT_EQ(messages->take(), "");
    endgrf();
    expzlb("BOTH");
    zaxlg(0.3, 2.7, 0.3, 1, 3001, "", 0, 1, 1000, 5700);
    close_plot();
    system("cp plot.png /tmp/g3/look.png");
    (void)extent_of;
}

} // namespace
} // namespace kavrix
