// The colour axis system read back from the PNG file kavfin writes: the
// colour bar's colours in order on each side of the axis system, points of
// curve3 in the colour the bar shows for their value, the strip of a
// logarithmic bar widened to whole decades, and the refusals of graf3,
// autres and the bar setters.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

// A page of 8520 x 6020 plot units on the 853 x 603 raster: ten plot units
// to the pixel. The axis system spans (1000, 1000) .. (7000, 5000).

// The pixel rectangle holding every pixel of one colour; left > right when none.
struct Extent {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    int count = 0;
};

// Outside the axis system unless inside is set: the bar lies beside it.
Extent extent_of(const test::DecodedImage &image, int rgb, bool inside = false)
{
    Extent e;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const bool in_axes = x >= 95 && x <= 705 && y >= 95 && y <= 505;
            if (in_axes != inside || test::rgb_at(image, x, y) != rgb) continue;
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
        std::remove("plot.png"); // the next plot takes the name again, not a new one
        return image;
    }
    int table_colour(int index) const { return ctx->raster.colourTable[index] & 0xFFFFFF; }
};

// The ten colours of the bar in order from its start, on each side of the
// axis system (100..700 x 100..500 pixels) and along it as jusbar places
// a bar shorter than the axes. A point of curve3 takes the colour the bar
// shows at its value.
TEST_F(ColourAxisSystemTest, BarColoursRunInOrderBesideTheAxisSystem)
{
    struct Case {
        const char *position, *justify;
        int length;   // of the Z axis, plot units
        int from, to; // pixel span along the bar: rows upwards or columns
        bool horizontal;
    } cases[] = {
        {"FIXE", "STAR", 4001, 500, 100, false}, {"RIGH", "END", 2001, 300, 100, false},
        {"LEFT", "CENT", 2001, 400, 200, false}, {"BOTT", "STAR", 4001, 100, 500, true},
        {"TOP", "END", 3001, 400, 700, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.justify);
        open_plot();
        ax3len(6001, 4001, c.length);
        posbar(c.position);
        jusbar(c.justify);
        setres(100, 100);
        graf3(0, 10, 0, 2, 0, 10, 0, 2, 0, 1, 0, 0.2);
        ASSERT_EQ(ctx->kernel.level, 3);
        const double x[1] = {5}, y[1] = {5}, z[1] = {0.55};
        curve3(x, y, z, 1);
        EXPECT_EQ(messages->take(), "");
        int colours[10];
        for (int i = 0; i < 10; ++i) colours[i] = table_colour(i + 1);
        const test::DecodedImage image = close_plot();
        ASSERT_EQ(image.width, 853);

        Extent e[10];
        for (int i = 0; i < 10; ++i) {
            e[i] = extent_of(image, colours[i]);
            ASSERT_GT(e[i].count, 0) << "colour " << i + 1;
        }
        for (int i = 1; i < 10; ++i) {
            if (c.horizontal)
                EXPECT_GT(e[i].left, e[i - 1].right) << "colour " << i + 1;
            else
                EXPECT_LT(e[i].bottom, e[i - 1].top) << "colour " << i + 1;
        }
        const int start = c.horizontal ? e[0].left : e[0].bottom;
        const int end = c.horizontal ? e[9].right : e[9].top;
        EXPECT_NEAR(start, c.from, 1);
        EXPECT_NEAR(end, c.to, 1);
        const std::string side = c.position;
        bool beside = false;
        if (side == "FIXE" || side == "RIGH")
            beside = e[0].left > 700;
        else if (side == "LEFT")
            beside = e[0].right < 100 - 20; // beyond the Y labels
        else if (side == "BOTT")
            beside = e[0].top > 500 + 10; // below the X labels
        else
            beside = e[0].bottom < 100;
        EXPECT_TRUE(beside) << e[0].left << "," << e[0].top << " .. " << e[0].right << ","
                            << e[0].bottom;
        // z = 0.55 lies in the sixth colour, 55 % along the bar.
        const int along = c.from + static_cast<int>(0.55 * (c.to - c.from));
        const int bar = c.horizontal ? test::rgb_at(image, along, (e[0].top + e[0].bottom) / 2)
                                     : test::rgb_at(image, (e[0].left + e[0].right) / 2, along);
        EXPECT_EQ(bar, colours[5]);
        EXPECT_EQ(test::rgb_at(image, 400, 300), colours[5]);
    }
}

// nobar: the axis system opens at level 3 with its colour scale, no bar.
TEST_F(ColourAxisSystemTest, NoBarKeepsTheColourScale)
{
    open_plot();
    nobar();
    graf3(0, 10, 0, 2, 0, 10, 0, 2, 0, 1, 0, 0.2);
    EXPECT_EQ(ctx->kernel.level, 3);
    EXPECT_EQ(ctx->axes.graf3Active, 1);
    EXPECT_EQ(jqqclr(ctx, 1.0), 10);
    const int first = table_colour(1), last = table_colour(10);
    endgrf();
    EXPECT_EQ(ctx->axes.graf3Active, 0);
    const test::DecodedImage image = close_plot();
    EXPECT_EQ(extent_of(image, first).count, 0);
    EXPECT_EQ(extent_of(image, last).count, 0);
}

// The colour scale graf3 stores: the ends of a rising and a falling Z axis
// and values beyond them (the rainbow table's colours 0 and 255 outside
// the range 1..254).
TEST_F(ColourAxisSystemTest, ColourOfZAtAndBeyondTheRange)
{
    struct Case {
        double za, ze, z;
        int colour;
    } cases[] = {
        {0, 1, 0.0, 1}, {0, 1, 1.0, 254},  {0, 1, 1.5, 255}, {0, 1, -0.1, 0},
        {1, 0, 1.5, 0}, {1, 0, -0.1, 255}, {1, 0, 1.0, 1},   {1, 0, 0.0, 254},
    };
    open_plot();
    colran(1, 254);
    nograf();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.za << ".." << c.ze << " z " << c.z);
        graf3(0, 10, 0, 2, 0, 10, 0, 2, c.za, c.ze, c.za, c.ze > c.za ? 0.2 : -0.2);
        EXPECT_EQ(jqqclr(ctx, c.z), c.colour);
        endgrf();
    }
    EXPECT_EQ(messages->take(), "");
    kavfin();
}

// A logarithmic bar widened to whole decades: the axis of expzlb BOTH runs
// from 10^0 to 10^3 with its major tick of 10^1 a third along, the strip
// covers only 10^0.3 .. 10^2.7. FIRS widens the begin only; an end already
// on a decade stays. The bar runs from pixel 100 to 400, rows 562..570.
TEST_F(ColourAxisSystemTest, LogarithmicBarWidenedToDecades)
{
    struct Case {
        const char *mode;
        double za, ze;
        int left, right; // of the coloured strip, pixels
        int tick;        // column of the major tick of 10^1, -1 none checked
    } cases[] = {
        {"BOTH", 0.3, 2.7, 130, 370, 200},
        {"NONE", 0.3, 2.7, 100, 400, -1},
        {"FIRS", 0.3, 2.7, 133, 400, 211},
        {"BOTH", 1.0, 3.0, 100, 400, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.za << ".." << c.ze);
        open_plot();
        expzlb(c.mode);
        zaxlg(c.za, c.ze, c.za, 1, 3001, "", 0, 1, 1000, 5700);
        EXPECT_EQ(messages->take(), "");
        const int first = table_colour(1), last = table_colour(10);
        const test::DecodedImage image = close_plot();
        const Extent a = extent_of(image, first), b = extent_of(image, last);
        EXPECT_NEAR(a.left, c.left, 1);
        EXPECT_NEAR(b.right, c.right, 1);
        EXPECT_EQ(a.top, 562);
        EXPECT_EQ(a.bottom, 569); // row 570 holds the axis line
        if (c.tick >= 0) {
            // The tick hangs below the strip's lower edge in the foreground colour.
            int found = 0;
            for (int x = c.tick - 1; x <= c.tick + 1; ++x) found |= test::rgb_at(image, x, 572);
            EXPECT_EQ(found, 0xFFFFFF);
        }
    }
}

// graf3 refuses what graf and the Z axis refuse and leaves level 1 with no
// colour axis system open.
TEST_F(ColourAxisSystemTest, Graf3Refusals)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *what;
        double xe, ze;
        const char *warning;
    } cases[] = {
        {"empty Z range", 10, 0, "Warning 10:"},
        {"empty X range", 0, 1, "Warning 10:"},
        {"Z end without a number", 10, nan, "Warning 2:"},
    };
    open_plot();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        graf3(0, c.xe, 0, 2, 0, 10, 0, 2, 0, c.ze, 0, 0.2);
        EXPECT_NE(messages->take().find(c.warning), std::string::npos);
        EXPECT_EQ(ctx->kernel.level, 1);
        EXPECT_EQ(ctx->axes.graf3Active, 0);
    }
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    graf3(0, 10, 0, 2, 0, 10, 0, 2, 0, 1, 0, 0.2);
    EXPECT_NE(messages->take().find("Warning 3: Incorrect level in graf3!"), std::string::npos);
    EXPECT_EQ(ctx->kernel.level, 2);
    kavfin();
}

// autres: the mode records the signs of the counts; counts outside 2..10000
// store nothing. Inside an axis system the rectangles are sized at once:
// 61 points on 6001 units give 100, one more to overlap on a file device.
TEST_F(ColourAxisSystemTest, RectangleSizesFromPointCounts)
{
    struct Case {
        int ix, iy;
        int mode, nx, ny;
        const char *warning;
    } cases[] = {
        {-50, 40, 4, 50, 40, ""},
        {50, -40, 5, 50, 40, ""},
        {-3, -4, 3, 3, 4, ""},
        {0, 0, 2, 3, 4, ""},
        {1, 40, 2, 3, 4, "( 1)"},
        {50, 10001, 2, 3, 4, "( 10001)"},
        {INT_MIN, 5, 2, 3, 4, "Warning 2:"},
        {61, 41, 1, 61, 41, ""},
    };
    open_plot();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ix << ", " << c.iy);
        autres(c.ix, c.iy);
        const std::string m = messages->take();
        if (c.warning[0] == '\0')
            EXPECT_EQ(m, "");
        else
            EXPECT_NE(m.find(c.warning), std::string::npos) << m;
        EXPECT_EQ(ctx->axes.rectSizeMode, c.mode);
        EXPECT_EQ(ctx->axes.rectSizeGiven[0], c.nx);
        EXPECT_EQ(ctx->axes.rectSizeGiven[1], c.ny);
    }
    graf3(0, 10, 0, 2, 0, 10, 0, 2, 0, 1, 0, 0.2);
    EXPECT_EQ(ctx->axes.rectSize[0], 101);
    EXPECT_EQ(ctx->axes.rectSize[1], 101);
    autres(-7, 5); // 1000 and 1000 units per step inside the open system
    EXPECT_EQ(ctx->axes.rectSize[0], 1001);
    EXPECT_EQ(ctx->axes.rectSize[1], 1001);

    autres3d(2, 3, 10000);
    EXPECT_EQ(ctx->axes.rect3dCounts[2], 10000);
    EXPECT_EQ(ctx->graf3d.rect3dMode, 2);
    autres3d(5, 1, 5);
    EXPECT_NE(messages->take().find("( 1)"), std::string::npos);
    EXPECT_EQ(ctx->axes.rect3dCounts[0], 2);
    kavfin();
}

// Bad setter arguments are refused with warning 2 and change nothing.
TEST_F(ColourAxisSystemTest, SetterRefusals)
{
    open_plot();
    struct Case {
        const char *what;
        void (*call)();
        const char *warning;
    } cases[] = {
        {"colran above 255", [] { colran(1, 256); }, "colran!   ( 256)"},
        {"colran below 0", [] { colran(-1, 5); }, "colran!   ( -1)"},
        {"widbar negative", [] { widbar(-1); }, "widbar!   ( -1)"},
        {"posbar unknown", [] { posbar("UP"); }, "Warning 2: Incorrect parameter in posbar!"},
        {"jusbar unknown", [] { jusbar("MIDD"); }, "Warning 2: Incorrect parameter in jusbar!"},
        {"expzlb unknown", [] { expzlb("LAST"); }, "Warning 2: Incorrect parameter in expzlb!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        EXPECT_NE(messages->take().find(c.warning), std::string::npos);
    }
    EXPECT_EQ(ctx->raster.colourRangeStart, 1);
    EXPECT_EQ(ctx->raster.colourRangeEnd, 10);
    EXPECT_EQ(ctx->axes.colourBarWidth, 85);
    EXPECT_EQ(ctx->axes.colourBarPosition, 0);
    EXPECT_EQ(ctx->axes.colourBarJustify, 0);
    EXPECT_EQ(ctx->axes.zLabelExpand, 0);
    kavfin();
}

} // namespace
} // namespace kavrix
