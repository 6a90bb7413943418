// Solids drawn through the z-buffer onto PNG pages and read back by the PNG
// reader: hiding by depth in either drawing order, a smooth shaded sphere
// against the lighting formula (and refused without a z-buffer), rot3d
// turns and clipping switched off.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "graf3d/solids/solids.h"
#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

bool is_red(const test::DecodedImage &image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
    const std::uint8_t *p = image.pixel(x, y);
    return p[0] > 200 && p[1] < 50 && p[2] < 50;
}

bool is_blue(const test::DecodedImage &image, int x, int y)
{
    const std::uint8_t *p = image.pixel(x, y);
    return p[2] > 200 && p[0] < 50 && p[1] < 50;
}

class SolidPngTest : public test::MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;

    // A PNG page with the system 0..10 on every axis (the box -1..1) seen
    // from (4, -5, 4). `draw` runs inside an open z-buffer, while the record
    // still lives; the page, checked by pngcheck, comes back as the PNG reader
    // sees it.
    test::DecodedImage png_of(const std::function<void()> &draw, const std::string &said = "",
                              bool z_buffer = true)
    {
        metafl("PNG");
        imgfmt("RGB");
        setfil("solids.png");
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
        view3d(4, -5, 4, "ABS");
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        if (z_buffer) {
            EXPECT_EQ(zbfini(), 0);
        }
        draw();
        if (z_buffer) zbffin();
        kavfin();
        const std::string messages_said = messages->take();
        if (said.empty())
            EXPECT_EQ(messages_said, "");
        else
            EXPECT_NE(messages_said.find(said), std::string::npos) << messages_said;
        const test::PngCheck check = test::run_pngcheck("solids.png");
        EXPECT_TRUE(check.ok) << check.output;
        test::DecodedImage image = test::decode_png("solids.png");
        EXPECT_EQ(image.error, "");
        std::remove("solids.png");
        return image;
    }
    // The raster pixel of a box point while the z-buffer is open.
    std::array<double, 2> box_pixel(double x, double y, double z) const
    {
        double xp = 0, yp = 0, px = 0, py = 0;
        EXPECT_TRUE(project_clip_point(ctx, qqgsc3(ctx, x, y, z), xp, yp));
        plot_to_pixels(ctx, xp, yp, px, py);
        return {px, py};
    }
    // The same for a user point, rounded to the pixel it falls in.
    std::array<int, 2> user_pixel(double x, double y, double z) const
    {
        double b[3];
        qqpos3(ctx, x, y, z, b[0], b[1], b[2]);
        const std::array<double, 2> p = box_pixel(b[0], b[1], b[2]);
        return {static_cast<int>(std::lround(p[0])), static_cast<int>(std::lround(p[1]))};
    }
};

// Solids on PNG pages hide each other by depth. The small red
// sphere lies between the eye and the large blue one: its centre shows red
// whichever sphere is drawn first.
TEST_F(SolidPngTest, TheNearSolidHidesTheFarOneInEitherOrder)
{
    for (const bool near_first : {true, false}) {
        SCOPED_TRACE(near_first ? "near sphere first" : "far sphere first");
        std::array<int, 2> centre{};
        const auto near_sphere = [] {
            setrgb(1, 0, 0);
            sphe3d(5, 5, 5, 0.8, 24, 12);
        };
        const auto far_sphere = [] {
            setrgb(0, 0, 1);
            sphe3d(3, 7.5, 3, 2, 24, 12);
        };
        const test::DecodedImage image = png_of([&] {
            centre = user_pixel(5, 5, 5);
            if (near_first) near_sphere();
            far_sphere();
            if (!near_first) near_sphere();
        });
        ASSERT_GT(image.width, 0);
        int red = 0, blue = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                red += is_red(image, x, y) ? 1 : 0;
                blue += is_blue(image, x, y) ? 1 : 0;
            }
        EXPECT_TRUE(is_red(image, centre[0], centre[1]));
        EXPECT_GT(red, 50);
        EXPECT_GT(blue, 2 * red);
    }
}

// A pixel inside a triangle of the z-buffer, the colour the lit corners
// give it, and how far that colour moves over half a pixel: the walk puts
// the corners on whole rows.
struct ExpectedPixel {
    int x, y;
    double rgb[3], snap[3];
};

// The pixels well inside one triangle of projected corners (pixel centres
// at whole numbers), with their colours interpolated from the corners'.
void pixels_inside(const double px[3], const double py[3], const double rgb[3][3],
                   std::vector<ExpectedPixel> &out)
{
    const double d = (py[1] - py[2]) * (px[0] - px[2]) + (px[2] - px[1]) * (py[0] - py[2]);
    if (std::fabs(d) < 2) return; // a point or a line: no interior
    double edge[3];               // length of the edge opposite each corner
    for (int k = 0; k < 3; ++k)
        edge[k] = std::hypot(px[(k + 2) % 3] - px[(k + 1) % 3], py[(k + 2) % 3] - py[(k + 1) % 3]);
    const int x0 = static_cast<int>(std::floor(std::min({px[0], px[1], px[2]})));
    const int x1 = static_cast<int>(std::ceil(std::max({px[0], px[1], px[2]})));
    const int y0 = static_cast<int>(std::floor(std::min({py[0], py[1], py[2]})));
    const int y1 = static_cast<int>(std::ceil(std::max({py[0], py[1], py[2]})));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double w[3];
            w[0] = ((py[1] - py[2]) * (x - px[2]) + (px[2] - px[1]) * (y - py[2])) / d;
            w[1] = ((py[2] - py[0]) * (x - px[2]) + (px[0] - px[2]) * (y - py[2])) / d;
            w[2] = 1 - w[0] - w[1];
            // Pixels within a pixel of an edge are left to the walk's rounding.
            bool near_edge = false;
            for (int k = 0; k < 3; ++k) near_edge = near_edge || w[k] * std::fabs(d) < edge[k];
            if (near_edge) continue;
            ExpectedPixel e{x, y, {0, 0, 0}, {0, 0, 0}};
            for (int c = 0; c < 3; ++c) {
                for (int k = 0; k < 3; ++k) e.rgb[c] += 255 * w[k] * rgb[k][c];
                const double a = 255 * (rgb[0][c] - rgb[2][c]), b = 255 * (rgb[1][c] - rgb[2][c]);
                const double gx = (a * (py[1] - py[2]) + b * (py[2] - py[0])) / d;
                const double gy = (a * (px[2] - px[1]) + b * (px[0] - px[2])) / d;
                e.snap[c] = 0.5 * (std::fabs(gx) + std::fabs(gy));
            }
            out.push_back(e);
        }
}

// Interior pixels of a lit sphere follow the lighting formula
// within one level. With smooth shading every corner is lit with its radial
// normal and the triangles of each face run between those colours; where
// the colour runs steeply (dark slivers near the rim) the corners' snap to
// whole rows adds what half a pixel changes.
TEST_F(SolidPngTest, SmoothShadedSphereFollowsTheLightingFormulaInside)
{
    std::vector<ExpectedPixel> expected;
    const test::DecodedImage image = png_of([&] {
        shdmod("SMOOTH", "SURFACE");
        light("ON");
        sphe3d(5, 5, 5, 4, 24, 12);
        double cx, cy, cz;
        qqpos3(ctx, 5, 5, 5, cx, cy, cz);
        const double r = 0.8; // 4 units of a 10-unit axis on a box of 2
        sphere_faces(solid_placement(ctx, cx, cy, cz, false), r, 24, 12, [&](SolidFace &f) {
            const int first = f.facingFrom;
            if (jqqbfc(ctx, f.x + first, f.y + first, f.z + first, 0) == 1) return; // hidden
            double px[4], py[4], lit[4][3];
            for (int k = 0; k < f.n; ++k) {
                const std::array<double, 2> p = box_pixel(f.x[k], f.y[k], f.z[k]);
                px[k] = p[0], py[k] = p[1];
                qqglit(ctx, f.x[k], f.y[k], f.z[k], (f.x[k] - cx) / r, (f.y[k] - cy) / r,
                       (f.z[k] - cz) / r, lit[k][0], lit[k][1], lit[k][2]);
            }
            for (int k = 1; k + 1 < f.n; ++k) { // the fan the dispatcher fills
                const double tx[3] = {px[0], px[k], px[k + 1]}, ty[3] = {py[0], py[k], py[k + 1]};
                const double tc[3][3] = {{lit[0][0], lit[0][1], lit[0][2]},
                                         {lit[k][0], lit[k][1], lit[k][2]},
                                         {lit[k + 1][0], lit[k + 1][1], lit[k + 1][2]}};
                pixels_inside(tx, ty, tc, expected);
            }
        });
    });
    ASSERT_GT(image.width, 0);
    ASSERT_GT(expected.size(), 5000u);
    std::set<int> shades;
    std::size_t within_one = 0;
    for (const ExpectedPixel &e : expected) {
        ASSERT_TRUE(e.x >= 0 && e.y >= 0 && e.x < image.width && e.y < image.height);
        const std::uint8_t *p = image.pixel(e.x, e.y);
        for (int c = 0; c < 3; ++c) {
            ASSERT_NEAR(p[c], e.rgb[c], 1.0 + e.snap[c])
                << "pixel " << e.x << ", " << e.y << " channel " << c;
        }
        shades.insert(p[0] << 16 | p[1] << 8 | p[2]);
        within_one += std::fabs(p[0] - e.rgb[0]) <= 1.0 ? 1 : 0;
    }
    EXPECT_GT(within_one, expected.size() * 95 / 100);
    EXPECT_GT(shades.size(), 100u); // shaded across the faces, not flat
}

// Smooth shading needs the corners' colours on a raster: without an open
// z-buffer a solid is refused with warning 115 and draws nothing.
TEST_F(SolidPngTest, SmoothShadingWithoutAZBufferDrawsNothing)
{
    const test::DecodedImage image = png_of(
        [] {
            shdmod("SMOOTH", "SURFACE");
            setrgb(1, 0, 0);
            sphe3d(5, 5, 5, 4, 24, 12);
        },
        "Warning 115", false);
    int red = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) red += is_red(image, x, y) ? 1 : 0;
    EXPECT_GT(image.width, 0);
    EXPECT_EQ(red, 0);
}

// The red pixels of a page.
std::vector<bool> red_mask(const test::DecodedImage &image)
{
    std::vector<bool> mask(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            mask[static_cast<std::size_t>(y) * image.width + x] = is_red(image, x, y);
    return mask;
}

// rot3d turns each solid about its own centre: a turned solid covers the
// pixels of the solid built in the turned position, apart from its rim
// (the segments start at other angles). Triangles are never turned.
TEST_F(SolidPngTest, Rot3dTurnsSolidsAboutTheirOwnCentre)
{
    const double tx[3] = {1, 6, 2}, ty[3] = {2, 3, 8}, tz[3] = {3, 7, 5};
    struct Case {
        const char *name;
        std::function<void()> turned, built;
    } cases[] = {
        {"cuboid about Z",
         [] {
             rot3d(0, 0, 90);
             quad3d(3, 6, 4, 5, 2, 1);
         },
         [] { quad3d(3, 6, 4, 2, 5, 1); }},
        {"cylinder about X, upright to along Y",
         [] {
             rot3d(90, 0, 0);
             cyli3d(6, 4, 3, 1.5, 4, 48, 1);
         },
         [] { tube3d(6, 2, 5, 6, 6, 5, 1.5, 48, 1); }},
        {"cuboid about X, then about Z",
         [] {
             rot3d(90, 0, 90);
             quad3d(3, 6, 4, 5, 2, 1);
         },
         [] { quad3d(3, 6, 4, 1, 5, 2); }},
        {"triangle",
         [&] {
             rot3d(30, 60, 90);
             tria3d(tx, ty, tz);
         },
         [&] { tria3d(tx, ty, tz); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto red = [](const std::function<void()> &draw) {
            return [draw] {
                shdmod("OFF", "CULL");
                setrgb(1, 0, 0);
                draw();
            };
        };
        const std::vector<bool> a = red_mask(png_of(red(c.turned)));
        const std::vector<bool> b = red_mask(png_of(red(c.built)));
        ASSERT_EQ(a.size(), b.size());
        int both = 0, differ = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            both += a[i] && b[i] ? 1 : 0;
            differ += a[i] != b[i] ? 1 : 0;
        }
        EXPECT_GT(both, 500);
        EXPECT_LT(differ, both / 50 + 10);
    }
}

// Clipping switched off: a solid outside the box, and the part of a cuboid
// beyond its walls, are drawn; with box clipping they are not. The points
// are looked at along lines of sight that miss the rest of the solid.
TEST_F(SolidPngTest, ClipModeNoneDrawsSolidsBeyondTheBox)
{
    struct Case {
        const char *name;
        std::function<void()> draw;
        double outside[3]; // red only without clipping
        double inside[3];  // red either way; x below 0: none
    } cases[] = {
        {"sphere above the box", [] { sphe3d(5, 5, 12, 1.5, 24, 12); }, {5, 5, 12}, {-1, 0, 0}},
        {"cuboid through the side walls",
         [] { quad3d(5, 5, 5, 14, 2, 2); },
         {11.5, 5, 5},
         {9, 5, 5}},
    };
    for (const Case &c : cases) {
        for (const char *mode : {"WORL", "NONE"}) {
            SCOPED_TRACE(testing::Message() << c.name << ", clip3d " << mode);
            std::array<int, 2> out{}, in{};
            int clip_after = -1;
            const test::DecodedImage image = png_of([&] {
                clip3d(mode);
                out = user_pixel(c.outside[0], c.outside[1], c.outside[2]);
                if (c.inside[0] >= 0) in = user_pixel(c.inside[0], c.inside[1], c.inside[2]);
                setrgb(1, 0, 0);
                c.draw();
                clip_after = ctx->graf3d.clipMode3d;
            });
            const bool none = mode[0] == 'N';
            EXPECT_EQ(clip_after, none ? 2 : 0);
            EXPECT_EQ(is_red(image, out[0], out[1]), none);
            if (c.inside[0] >= 0) {
                EXPECT_TRUE(is_red(image, in[0], in[1]));
            }
        }
    }
}

} // namespace
} // namespace kavrix
