// Transparent sections on an RGBA memory raster: the layer is composed once,
// at the outermost end, with the blend weight (alpha + 1) / 256; drawing
// twice inside a section equals drawing once; BACK NOOP copies onto
// untouched background; with a z-buffer the spans blend directly; refusals
// change nothing; solids, arrow heads, figures, areas and vertex arrays
// open sections of their own under automatic transparency.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graf3d/zbuffer/transparency.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

struct Rgb {
    int r, g, b;
};

class TransparencyTest : public test::MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;

    // An RGB page in memory (black background) with a blue square.
    void open_raster(const char *format = "RGB")
    {
        imgfmt(format);
        metafl("VIRT");
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
        if (std::string(format) == "RGB") recfll(1000, 1000, 1000, 1000, intrgb(0, 0, 1));
    }
    Rgb pixel(int x, int y) const
    {
        const ScreenState &s = *ctx->screen.screenState;
        const std::uint8_t *p = s.rasterBuffer.get() + static_cast<std::size_t>(y) * s.rowBytes + 4 * x;
        return {p[0], p[1], p[2]};
    }
    // The pixel at a plot position of the landscape A4 page.
    Rgb at_plot(int x, int y) const
    {
        const double scale = ctx->screen.screenState->pictureWidth / 2969.0;
        return pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
    }
    // Where the red square lies over the blue one, and over the background.
    Rgb over_blue() const { return at_plot(1200, 1200); }
    Rgb over_background() const { return at_plot(500, 500); }
    // A red square over part of the blue square and of the background.
    static void red_square() { recfll(300, 300, 1200, 1200, intrgb(1, 0, 0)); }
};

void expect_rgb(const Rgb &got, const Rgb &want)
{
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.g, want.g);
    EXPECT_EQ(got.b, want.b);
}

TEST_F(TransparencyTest, HalfOpacityBlendsWithTheWeightOfAlphaPlusOne)
{
    for (int times : {1, 2}) {
        SCOPED_TRACE(times);
        open_raster();
        tprval(0.5);
        EXPECT_EQ(ctx->graf3d.transparencyAlpha, 128);
        tprini();
        for (int i = 0; i < times; ++i) red_square();
        // Nothing reaches the picture before the section ends.
        expect_rgb(over_blue(), {0, 0, 255});
        tprfin();
        // old + floor((new - old) * 129 / 256)
        expect_rgb(over_blue(), {128, 0, 126});
        expect_rgb(over_background(), {128, 0, 0});
        EXPECT_EQ(messages->take(), "");
        kavfin();
    }
}

TEST_F(TransparencyTest, NoOpaqueBackgroundCopiesOntoUntouchedPixels)
{
    open_raster();
    tprval(0.5);
    tprmod("NOOP", "BACK");
    tprini();
    red_square();
    tprfin();
    expect_rgb(over_background(), {255, 0, 0});
    expect_rgb(over_blue(), {128, 0, 126});
    kavfin();
}

TEST_F(TransparencyTest, NestedSectionsComposeOnceAtTheLastEnd)
{
    open_raster();
    tprval(0.5);
    qqalpha(ctx, 1);
    qqalpha(ctx, 1);
    red_square();
    qqalpha(ctx, 2);
    EXPECT_EQ(ctx->graf3d.transparencyOn, 1);
    expect_rgb(over_blue(), {0, 0, 255});
    qqalpha(ctx, 2);
    EXPECT_EQ(ctx->graf3d.transparencyOn, 0);
    expect_rgb(over_blue(), {128, 0, 126});
    // A second section starts from an empty layer.
    tprini();
    tprfin();
    expect_rgb(over_blue(), {128, 0, 126});
    kavfin();
}

TEST_F(TransparencyTest, TheDrawnRectangleOfTheLayerBoundsTheComposition)
{
    open_raster();
    const ScreenState &s = *ctx->screen.screenState;
    int box[4];
    tprval(0.5);
    tprini();
    qqGetCroppedRect(&s, box[0], box[1], box[2], box[3]);
    EXPECT_EQ(std::vector<int>(box, box + 4),
              std::vector<int>({s.pictureWidth, s.pictureHeight, -1, -1}));
    recfll(300, 300, 1200, 1200, intrgb(1, 0, 0));
    qqvpix(ctx, 5, 7, intrgb(0, 1, 0));
    qqGetCroppedRect(&s, box[0], box[1], box[2], box[3]);
    const int right = static_cast<int>(1499 * s.pictureWidth / 2969.0 + 0.5);
    EXPECT_EQ(box[0], 5);
    EXPECT_EQ(box[1], 7);
    EXPECT_NEAR(box[2], right, 1);
    EXPECT_NEAR(box[3], right, 1);
    tprfin();
    expect_rgb(pixel(5, 7), {0, 128, 0});
    // Composing empties the layer.
    qqGetCroppedRect(&s, box[0], box[1], box[2], box[3]);
    EXPECT_EQ(box[2], -1);
    kavfin();
}

TEST_F(TransparencyTest, EndingASectionNeverBegunChangesNothing)
{
    open_raster();
    ScreenState &s = *ctx->screen.screenState;
    const std::uint8_t *rows = s.pixelRows;
    const int blend_mode = s.blendMode;
    tprfin();
    qqalpha(ctx, 2);
    EXPECT_EQ(messages->take(), " <<<< Warning 174: Transparency is not in use in tprfin!\n");
    EXPECT_EQ(s.pixelRows, rows);
    EXPECT_EQ(s.blendMode, blend_mode);
    EXPECT_EQ(ctx->graf3d.transparencyOn, 0);
    red_square();
    expect_rgb(over_blue(), {255, 0, 0});
    kavfin();
}

TEST_F(TransparencyTest, RefusalsAndTheOpacityRange)
{
    metafl("PDF");
    setfil("transparency.pdf");
    kavini();
    messages->attach();
    test::record()->kernel.protocolMode = 0;
    tprini();
    EXPECT_EQ(messages->take(),
              " <<<< Warning 169: Output format must be a raster format in tprini!\n");
    kavfin();
    std::remove("transparency.pdf");

    open_raster("IND");
    tprini();
    EXPECT_EQ(messages->take(), " <<<< Warning 170: Output format must be in RGB mode in tprini!\n");
    kavfin();

    open_raster();
    tprval(1.0);
    EXPECT_EQ(ctx->graf3d.transparencyAlpha, 255);
    tprval(-0.1);
    tprval(1.01);
    EXPECT_EQ(ctx->graf3d.transparencyAlpha, 255);
    tprini();
    tprini();
    imgini();
    tprfin();
    imgfin();
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in tprval!\n"
                                " <<<< Warning 2: Incorrect parameter in tprval!\n"
                                " <<<< Warning 171: Transparency is already in use in tprini!\n"
                                " <<<< Warning 172: Routine cannot be used between IMGINI and "
                                "IMGFIN in tprfin!\n");
    // kavfin ends the section left open.
    kavfin();
    EXPECT_EQ(test::record()->graf3d.transparencyOn, 0);
}

TEST_F(TransparencyTest, TheZBufferBlendsSpansAsItDrawsThem)
{
    open_raster();
    nograf();
    view3d(4, -5, 4, "ABS");
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    ASSERT_EQ(zbfini(), 0);
    // A blue floor at z = 3 and a red triangle above it at z = 5.
    const double floor_x[2][3] = {{0, 10, 10}, {0, 10, 0}}, floor_y[2][3] = {{0, 0, 10}, {0, 10, 10}};
    const double floor_z[3] = {3, 3, 3};
    const double x[3] = {6, 10, 10}, y[3] = {0, 0, 4}, z[3] = {5, 5, 5};
    const int blue[3] = {intrgb(0, 0, 1), intrgb(0, 0, 1), intrgb(0, 0, 1)};
    const int red[3] = {intrgb(1, 0, 0), intrgb(1, 0, 0), intrgb(1, 0, 0)};
    for (int k = 0; k < 2; ++k) zbftri(floor_x[k], floor_y[k], floor_z, blue);
    tprval(0.5);
    tprini();
    EXPECT_EQ(ctx->screen.screenState->alphaBlendOn, 1);
    zbftri(x, y, z, red);
    tprfin();
    EXPECT_EQ(ctx->screen.screenState->alphaBlendOn, 0);
    // Where both cover the page: half red over blue.
    double xp = 0, yp = 0, px = 0, py = 0;
    double xb = 0, yb = 0, zb = 0;
    qqpos3(ctx, 9, 1, 5, xb, yb, zb);
    ASSERT_TRUE(project_clip_point(ctx, qqgsc3(ctx, xb, yb, zb), xp, yp));
    plot_to_pixels(ctx, xp, yp, px, py);
    const Rgb p = pixel(static_cast<int>(px), static_cast<int>(py));
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_EQ(p.g, 0);
    EXPECT_NEAR(p.b, 127, 1);
    zbffin();
    EXPECT_EQ(messages->take(), "");
    kavfin();
}

// A section begun before the z-buffer and ended inside it still composes its
// layer, and the picture is the drawing target again.
TEST_F(TransparencyTest, ASectionEndsTheWayItBegan)
{
    open_raster();
    nograf();
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    tprval(0.5);
    tprini();
    red_square();
    ASSERT_EQ(zbfini(), 0);
    tprfin();
    zbffin();
    const ScreenState &s = *ctx->screen.screenState;
    EXPECT_EQ(s.pixelRows, s.rasterBuffer.get());
    EXPECT_EQ(s.alphaBlendOn, 0);
    expect_rgb(over_blue(), {128, 0, 126});
    EXPECT_EQ(messages->take(), "");
    kavfin();
}

// Solids and solid arrow heads open a section of their own under AUTO when
// the opacity is below 1: their back and front faces, drawn over one another,
// blend with the page once.
TEST_F(TransparencyTest, AutomaticSectionsOfSolidsAndArrowHeads)
{
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic);
        open_raster();
        recfll(0, 0, 2969, 2099, intrgb(0, 0, 1));
        nograf();
        view3d(4, -5, 4, "ABS");
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        tprval(0.5);
        tprmod(automatic ? "AUTO" : "NOAU", "FIGU");
        color("RED");
        sphe3d(3, 3, 5, 2, 20, 10);
        survis("BOTH");
        vectr3(0.4, 0.4, -0.8, 0.4, 0.4, 0.8, -2); // box coordinates
        EXPECT_EQ(ctx->graf3d.transparencyOn, 0);
        EXPECT_EQ(messages->take(), "");
        const Rgb want = automatic ? Rgb{128, 0, 126} : Rgb{255, 0, 0};
        // Box points: the sphere's centre and a point inside the arrow head.
        const double probes[2][3] = {{-0.4, -0.4, 0}, {0.44, 0.4, 0.6}};
        for (const auto &p : probes) {
            SCOPED_TRACE(p[2]);
            double xp = 0, yp = 0;
            ASSERT_TRUE(project_clip_point(ctx, qqgsc3(ctx, p[0], p[1], p[2]), xp, yp));
            const double scale = ctx->screen.screenState->pictureWidth / 2969.0;
            expect_rgb(pixel(static_cast<int>(xp * scale), static_cast<int>(yp * scale)), want);
        }
        kavfin();
    }
}

// Figures, areas, vertex arrays, 3D symbols and tubes are transparent
// sections of their own under AUTO when the opacity is below 1: their
// outline and fill, or their faces, drawn over one another, blend with the
// page once; without AUTO they cover it.
TEST_F(TransparencyTest, AutomaticSectionsOfFiguresAreasAndVertexArrays)
{
    enum System { kPage, kAxes2d, kAxes3d };
    struct Case {
        const char *name;
        System system;
        std::function<void()> draw;
    };
    // Every figure covers the probe: the plot point (1500, 1050), the user
    // point (5, 5) of the 2D system, or (5, 5, 5) of the 3D one.
    const double tx[3] = {0, 10, 5}, ty[3] = {0, 0, 10}, tz[3] = {5, 5, 5};
    const double nx[3] = {0, 0, 0}, nz[3] = {1, 1, 1};
    const int red3[3] = {intrgb(1, 0, 0), intrgb(1, 0, 0), intrgb(1, 0, 0)};
    const double lx[2] = {0, 10}, ly[2] = {5, 5}, lz[2] = {5, 5}, radii[2] = {0.3, 0.3}; // box units
    const int current2[2] = {-1, -1};
    const std::vector<Case> cases = {
        {"circle", kPage, [] { circle(1500, 1050, 200); }},
        {"ellips", kPage, [] { ellips(1500, 1050, 300, 150); }},
        {"arcell", kPage, [] { arcell(1450, 1100, 300, 200, 0, 270, 0); }},
        {"pie", kPage, [] { pie(1450, 1100, 200, 0, 270); }},
        {"rndrec", kPage, [] { rndrec(1300, 900, 400, 300, 5); }},
        {"rectan", kPage, [] { rectan(1300, 900, 400, 300); }},
        {"areaf", kPage,
         [] {
             const int x[3] = {1300, 1800, 1500}, y[3] = {900, 900, 1300};
             areaf(x, y, 3);
         }},
        {"rlcirc", kAxes2d, [] { rlcirc(5, 5, 2); }},
        {"rlell", kAxes2d, [] { rlell(5, 5, 3, 1); }},
        {"rlarc", kAxes2d, [] { rlarc(4.5, 4.5, 3, 2, 0, 270, 0); }},
        {"rlpie", kAxes2d, [] { rlpie(4.5, 4.5, 2, 0, 270); }},
        {"rlrec", kAxes2d, [] { rlrec(3, 7, 4, 4); }},
        {"rlrnd", kAxes2d, [] { rlrnd(3, 7, 4, 4, 5); }},
        {"vtx3d", kAxes3d, [&] { vtx3d(tx, ty, tz, 3, "TRIA"); }},
        {"vtxc3d", kAxes3d, [&] { vtxc3d(tx, ty, tz, red3, 3, "TRIA"); }},
        {"vtxn3d", kAxes3d, [&] { vtxn3d(tx, ty, tz, nx, nx, nz, 3, "POLY"); }},
        {"symb3d", kAxes3d,
         [] {
             hsym3d(0.5);
             symb3d(5, 5, 5, 5);
         }},
        // Tubes go through a depth sort of their own, painted inside the section.
        {"curv3d tube", kAxes3d,
         [&] {
             shdmod("3D", "CURV");
             thkc3d(0.3);
             curv3d(lx, ly, lz, 2);
         }},
        {"crvt3d", kAxes3d, [&] { crvt3d(lx, ly, lz, radii, current2, 2); }},
    };
    for (const Case &c : cases) {
        for (bool automatic : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (automatic ? " AUTO" : " NOAU"));
            open_raster();
            recfll(0, 0, 2969, 2099, intrgb(0, 0, 1));
            double px = 1500, py = 1050;
            if (c.system == kAxes2d) {
                nograf();
                axspos(1000, 1600);
                axslen(1000, 1000);
                graf(0, 10, 0, 2, 0, 10, 0, 2);
                qqpos2(ctx, 5, 5, px, py);
            } else if (c.system == kAxes3d) {
                nograf();
                view3d(4, -5, 4, "ABS");
                graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
                shdmod("OFF", "CULL");
                double xb = 0, yb = 0, zb = 0;
                qqpos3(ctx, 5, 5, 5, xb, yb, zb);
                ASSERT_TRUE(project_clip_point(ctx, qqgsc3(ctx, xb, yb, zb), px, py));
            }
            tprval(0.5);
            tprmod(automatic ? "AUTO" : "NOAU", "FIGU");
            setrgb(1, 0, 0);
            shdpat(16);
            c.draw();
            EXPECT_EQ(ctx->graf3d.transparencyOn, 0);
            EXPECT_EQ(messages->take(), "");
            expect_rgb(at_plot(static_cast<int>(px), static_cast<int>(py)),
                       automatic ? Rgb{128, 0, 126} : Rgb{255, 0, 0});
            kavfin();
        }
    }
}

} // namespace
} // namespace kavrix
