// One test picture written as PostScript and as EPS and rendered by
// ghostscript: every shading pattern, every plot symbol and the user symbol,
// an even-odd area, a filled box, shielded regions crossed by lines, and
// thick lines with each cap and join. Pixels are sampled where the picture
// must be drawn or empty; the EPS drawing must lie inside its %%BoundingBox.

#include <cmath>
#include <cstdio>

#include "device/postscript/postscript_fixture.h"
#include "support/ghostscript.h"

namespace kavrix::test {
namespace {

constexpr double kResolution = 72;                    // one pixel per point
constexpr int kPatternBox = 120;
constexpr int kSymbolSize = 80;
constexpr int kThickWidth = 80; // plot units: the device line is 2 x 80 units of 0.05 mm

class PostScriptPictureTest : public PostScriptTest {
protected:
    double user_x[5] = {0, 0.8, 0, -0.8, 0}, user_y[5] = {0.8, 0, -0.8, 0, 0.8};

    static int pattern_x(int i) { return 100 + 150 * i; }
    static int symbol_x(int i) { return 100 + 110 * i; }

    void draw_picture()
    {
        color("FORE");
        // Row 1: the 18 standard patterns and a user pattern.
        for (int i = 0; i <= 18; ++i) {
            if (i < 18) shdpat(i);
            else mypat(60, 7, 3, 1);
            const int x = pattern_x(i);
            int xs[] = {x, x + kPatternBox, x + kPatternBox, x};
            int ys[] = {150, 150, 150 + kPatternBox, 150 + kPatternBox};
            areaf(xs, ys, 4);
        }
        // Row 2: the 24 symbols and the user symbol, numbered 24.
        ctx->axes.symbolSize = kSymbolSize;
        ctx->axes.userSymbolNumber = 24;
        ctx->axes.userSymbolPoints = 5;
        ctx->axes.userSymbolFill = 1;
        ctx->axes.userSymbolOutline[0] = user_x;
        ctx->axes.userSymbolOutline[1] = user_y;
        for (int i = 0; i <= 24; ++i) dsymbl(ctx, i, symbol_x(i), 450);
        // The outline is the test's own: the record must not free it.
        ctx->axes.userSymbolPoints = 0;
        ctx->axes.userSymbolOutline[0] = nullptr;
        ctx->axes.userSymbolOutline[1] = nullptr;

        // A pentagram filled by the even-odd rule: its centre stays empty.
        shdpat(16);
        int star_x[5], star_y[5];
        for (int k = 0; k < 5; ++k) {
            const double a = (90 + 144 * k) * 3.14159265358979 / 180;
            star_x[k] = 400 + static_cast<int>(std::lround(250 * std::cos(a)));
            star_y[k] = 900 - static_cast<int>(std::lround(250 * std::sin(a)));
        }
        areaf(star_x, star_y, 5);
        // A box in an explicit colour.
        dbox(ctx, 800, 700, 1000, 900, intrgb(1.0, 0.0, 0.0));

        // Shielded regions: a user rectangle, a circle and the area of a symbol.
        shlrec(1300, 650, 300, 200);
        line(1100, 750, 2000, 750);
        shlcir(2300, 750, 100);
        line(2100, 750, 2600, 750);
        shield("SYMB", "ON");
        dsymbl(ctx, 0, 1300, 1000);
        line(1100, 1000, 1500, 1000);
        shield("SYMB", "RESE");
        // A shielded text box: minus signs ink only the middle of the box, so
        // a line through its upper part shows the shield.
        height(40);
        shield("MESS", "ON");
        messag("----", 1800, 1030);
        textBoxRight = 1800 + nlmess("----");
        line(1700, 1038, 2500, 1038);
        shield("MESS", "RESE");
        shldel(0);

        // Thick lines: caps in rows, joins at right-angled corners.
        linwid(kThickWidth);
        const char *caps[] = {"CUT", "ROUN", "LONG"};
        for (int i = 0; i < 3; ++i) {
            lncap(caps[i]);
            line(300, 1300 + 200 * i, 800, 1300 + 200 * i);
        }
        lncap("CUT");
        const char *joins[] = {"SHAR", "ROUN", "TRUN"};
        for (int i = 0; i < 3; ++i) {
            lnjoin(joins[i]);
            strtqq(ctx, 1100 + 500 * i, 1300);
            connqq(ctx, 1400 + 500 * i, 1300);
            connqq(ctx, 1400 + 500 * i, 1800);
        }
        linwid(1);
    }

    Rgb sample(const RenderedPage &page, double x, double y) const
    {
        double px = 0, py = 0;
        paper_point(x, y, px, py);
        return page.at_points(px, py);
    }

    // The share of drawn pixels in the plot rectangle (x1, y1)-(x2, y2).
    double drawn_share(const RenderedPage &page, double x1, double y1, double x2, double y2) const
    {
        int drawn = 0, all = 0;
        for (double x = x1; x <= x2; x += 2) {
            for (double y = y1; y <= y2; y += 2) {
                ++all;
                drawn += white(sample(page, x, y)) ? 0 : 1;
            }
        }
        return static_cast<double>(drawn) / all;
    }

    int textBoxRight = 0; // right end of the shielded string, plot units

    // Half the device width of the thick lines, in plot units along the page.
    double half_width() const { return kThickWidth / ctx->device.deviceScale; }
};

TEST_F(PostScriptPictureTest, GhostscriptDrawsWhatThePictureHolds)
{
    if (!ghostscript_available()) GTEST_SKIP() << "gs missing (scripts/install-deps.sh installs it)";
    open_plot("POST");
    draw_picture();
    const double h = half_width();
    const std::string text = close_plot();
    ctx = record();
    EXPECT_EQ(messages->take(), "");
    const Rendering r = render_with_ghostscript(file, kResolution, kPaperWidth, kPaperHeight);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    ASSERT_EQ(r.pages.size(), 1u);
    const RenderedPage &page = r.pages[0];

    // Patterns, inside their outline: 0 is empty, 16 solid, the others hatched.
    for (int i = 0; i <= 18; ++i) {
        SCOPED_TRACE("pattern " + std::to_string(i));
        const double x = pattern_x(i);
        const double share = drawn_share(page, x + 20, 170, x + kPatternBox - 20, 250);
        if (i == 0) EXPECT_EQ(share, 0.0);
        else if (i == 16) EXPECT_GT(share, 0.97);
        else EXPECT_TRUE(share > 0.002 && share < 0.9) << share;
    }

    // Symbols: filled shapes and crossing lines cover the centre, outlines do not.
    const bool centre_drawn[25] = {false, false, false, true,  true,  false, false,
                                   true,  true,  true,  true,  false, true,  true,
                                   false, false, true,  true,  true,  true,  true,
                                   true,  true,  true,  true}; // 22, 23: the flat edge
    for (int i = 0; i <= 24; ++i) {
        SCOPED_TRACE("symbol " + std::to_string(i));
        const double x = symbol_x(i);
        EXPECT_GT(drawn_share(page, x - 45, 405, x + 45, 495), 0.0);
        EXPECT_EQ(!white(sample(page, x, 450)), centre_drawn[i]);
    }
    EXPECT_FALSE(white(sample(page, symbol_x(23), 430))); // the filled half circle
    EXPECT_TRUE(white(sample(page, symbol_x(22), 430)));

    // Even-odd: the points of the star are filled, its centre is not.
    EXPECT_TRUE(white(sample(page, 400, 900)));
    EXPECT_FALSE(white(sample(page, 400, 700)));
    const Rgb red = sample(page, 900, 800);
    EXPECT_TRUE(red.r > 200 && red.g < 50 && red.b < 50);

    // Shielded regions keep the lines out; outside them the lines are drawn.
    for (double x : {1200.0, 1800.0, 2150.0, 2450.0}) EXPECT_FALSE(white(sample(page, x, 750))) << x;
    for (double x : {1450.0, 2300.0}) EXPECT_TRUE(white(sample(page, x, 750))) << x;
    EXPECT_FALSE(white(sample(page, 1150, 1000)));
    EXPECT_TRUE(white(sample(page, 1280, 1000)));
    EXPECT_FALSE(white(sample(page, 1300 - kSymbolSize / 2, 1020))); // the symbol itself
    // The text box shields the line; beside it the line is drawn.
    EXPECT_TRUE(white(sample(page, (1800 + textBoxRight) / 2.0, 1038)));
    EXPECT_FALSE(white(sample(page, 1750, 1038)));
    EXPECT_FALSE(white(sample(page, textBoxRight + 60, 1038)));
    EXPECT_GT(drawn_share(page, 1800, 1044, textBoxRight, 1075), 0.0); // the signs themselves

    // Caps, beyond the end of each line: on the axis, and off it at a corner.
    const bool cap_on_axis[3] = {false, true, true}, cap_corner[3] = {false, false, true};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("cap " + std::to_string(i));
        const double y = 1300 + 200 * i;
        EXPECT_FALSE(white(sample(page, 600, y)));
        EXPECT_EQ(!white(sample(page, 800 + 0.5 * h, y)), cap_on_axis[i]);
        EXPECT_EQ(!white(sample(page, 800 + 0.8 * h, y - 0.8 * h)), cap_corner[i]);
    }
    // Joins, outside the corner along its diagonal.
    const bool join_near[3] = {true, true, false}, join_far[3] = {true, false, false};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("join " + std::to_string(i));
        const double x = 1400 + 500 * i;
        EXPECT_EQ(!white(sample(page, x + 0.6 * h, 1300 - 0.6 * h)), join_near[i]);
        EXPECT_EQ(!white(sample(page, x + 0.85 * h, 1300 - 0.85 * h)), join_far[i]);
    }
}

TEST_F(PostScriptPictureTest, TheEpsDrawingLiesInsideItsBoundingBox)
{
    if (!ghostscript_available()) GTEST_SKIP() << "gs missing (scripts/install-deps.sh installs it)";
    open_plot("EPS", "picture.eps");
    draw_picture();
    // Lines reaching the corners of the page.
    line(0, 0, 2969, 2099);
    line(0, 2099, 2969, 0);
    const std::string text = close_plot();
    int declared[4] = {};
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("%%BoundingBox:"), "%%%%BoundingBox: %d %d %d %d",
                          &declared[0], &declared[1], &declared[2], &declared[3]),
              4);
    double drawn[4] = {};
    ASSERT_TRUE(ghostscript_bounding_box(file, drawn));
    EXPECT_GE(drawn[0], declared[0]);
    EXPECT_GE(drawn[1], declared[1]);
    EXPECT_LE(drawn[2], declared[2]);
    EXPECT_LE(drawn[3], declared[3]);
    // The drawing reaches across the page.
    EXPECT_LT(drawn[0], declared[0] + 3);
    EXPECT_GT(drawn[3], declared[3] - 3);
}

TEST_F(PostScriptPictureTest, EveryPlacementOfAnEpsPictureKeepsItInsideItsBoundingBox)
{
    if (!ghostscript_available())
        GTEST_SKIP() << "gs missing (scripts/install-deps.sh installs it)";
    struct Case {
        const char *name;
        void (*before)(); // level 0 settings
    } cases[] = {
        {"upright page", [] { setpag("DA4P"); }},
        {"page kept as it is", [] { pagmod("NONE"); }},
        {"hardware origin", [] { hworig(100, 50); }},
        {"hardware scale", [] { hwscal(0.5); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        open_plot("EPS", "placed.eps");
        const int w = ctx->kernel.pageWidth, h = ctx->kernel.pageHeight;
        linwid(20); // lines of 2 mm reach 1 mm beyond the page's edge
        line(0, 0, w, h);
        line(0, h, w, 0);
        const std::string text = close_plot();
        reset("ALL");
        int declared[4] = {};
        ASSERT_EQ(std::sscanf(text.c_str() + text.find("%%BoundingBox:"),
                              "%%%%BoundingBox: %d %d %d %d", &declared[0], &declared[1],
                              &declared[2], &declared[3]),
                  4);
        double drawn[4] = {};
        ASSERT_TRUE(ghostscript_bounding_box(file, drawn));
        EXPECT_GE(drawn[0], declared[0]);
        EXPECT_GE(drawn[1], declared[1]);
        EXPECT_LE(drawn[2], declared[2]);
        EXPECT_LE(drawn[3], declared[3]);
        // The diagonals reach the page's corners, within a point and a half.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(drawn[i], declared[i], 1.5) << i;
    }
}

} // namespace
} // namespace kavrix::test
