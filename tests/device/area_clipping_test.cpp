// Areas, boxes, triangles and pictures in a polar system (and in a
// cartesian one clipped to a circle) stay inside the clipping circle on the
// devices that fill by themselves: the memory raster (a PNG read back) and
// PDF (rendered by Ghostscript). Each case reaches beyond the radius in red;
// drawn again without axis clipping it shows what lies inside, which the
// clipped plot must keep. The cut of an area to the circle is checked
// against the winding numbers of awkward polygons as well.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "device/clipping.h"
#include "kernel/global_record.h"
#include "rendered_picture.h"
#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

struct ClippedCase {
    const char *name;
    std::function<void()> draw; // inside the axis system, in red
    // A cartesian system clipped to its inscribed circle (clpmod CIRC)
    // instead of the polar system.
    bool cartesian = false;
};

const ClippedCase kClippedCases[] = {
    {"areaf with the axis clipping",
     [] {
         clpbor("AXIS");
         const int x[] = {700, 1700, 1700, 700}, y[] = {600, 600, 1300, 1300};
         areaf(x, y, 4);
     }},
    {"trifll with the axis clipping",
     [] {
         clpbor("AXIS");
         const double x[] = {400.0, 1500.0, 950.0}, y[] = {1200.0, 1200.0, 300.0};
         trifll(x, y);
     }},
    {"rlarea across the circle",
     [] {
         const double r[] = {6, 14, 14, 6}, a[] = {-20, -20, 70, 70};
         rlarea(r, a, 4);
     }},
    {"rlpoin boxes on and around the circle",
     [] {
         rlpoin(9, 45, 300, 200, intrgb(1, 0, 0));
         rlpoin(0, 0, 1400, 1400, intrgb(1, 0, 0));
     }},
    {"mapimg cells as triangles", [] { mapimg("red.png", 3.0, 0.0, 0.0, -20.0, 2.0, 80.0); }},
    {"mapimg cells as boxes", [] { mapimg("red.png", 2.5, 0.0, 0.0, -2.5, 1.25, 8.75); }, true},
};

// A picture as rows of colours, with the clipping circle in its pixels.
struct CircledPicture {
    test::Image image;
    double cx = 0, cy = 0, r = 0;

    // Red pixels farther than margin outside the circle.
    int red_outside(double margin) const
    {
        int n = 0;
        for_pixels([&](int x, int y, double d) { n += d > r + margin && is_red(x, y); });
        return n;
    }
    // Pixels farther than margin inside the circle that are red in one
    // picture only, but for the edge pixels of the other's red shapes: an
    // area's outline cut at the circle runs to another end pixel, and a
    // reader may place the pixels of a cut edge differently. A gap between
    // two shapes still counts.
    int inside_differences(const CircledPicture &other, double margin) const
    {
        int n = 0;
        for_pixels([&](int x, int y, double d) {
            n += d < r - margin && is_red(x, y) != other.is_red(x, y) && !other.on_edge(x, y);
        });
        return n;
    }
    bool is_red(int x, int y) const { return test::is_red(image.at(x, y)); }
    bool on_edge(int x, int y) const
    {
        for (int v = y - 1; v <= y + 1; ++v)
            for (int u = x - 1; u <= x + 1; ++u)
                if (is_red(u, v) != is_red(x, y)) return true;
        return false;
    }

private:
    template <class F> void for_pixels(F f) const
    {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) f(x, y, std::hypot(x + 0.5 - cx, y + 0.5 - cy));
    }
};

class AreaClippingTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_EQ(std::system("/usr/bin/python3 -c \"from PIL import Image; "
                              "Image.new('RGB', (4, 4), (255, 0, 0)).save('red.png')\""),
                  0);
    }

    // Draws the case in an axis system whose clipping circle has the radius
    // 500 about (950, 1000) on the default page, with the axis clipping or
    // without it (clpmod NONE); the page border marks the page in the
    // picture.
    void draw(const char *device, const char *file, const ClippedCase &c, bool clipped)
    {
        std::remove(file);
        metafl(device);
        setfil(file);
        winsiz(742, 525); // a quarter of a pixel per plot unit on the raster
        scrmod("REVERS");
        kavini();
        errmod("PROT", "OFF");
        pagera();
        axspos(200, 1500);
        axslen(1500, 1000);
        nograf();
        if (c.cartesian) {
            clpmod("CIRC");
            graf(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0);
        } else {
            grafp(10, 0, 2, 0, 30);
        }
        if (!clipped) clpmod("NONE");
        const double *circle = test::record()->axes.clipCircle;
        circle_[0] = circle[0];
        circle_[1] = circle[1];
        circle_[2] = circle[2];
        color("RED");
        shdpat(16);
        c.draw();
        endgrf();
        kavfin();
    }

    // The picture with the circle placed by the page border.
    CircledPicture picture(test::Image image) const
    {
        CircledPicture p;
        const test::PageFrame page = test::find_page(image, 2969, 2099);
        EXPECT_TRUE(page.found());
        const double scale = (page.right - page.left) / page.page_width;
        p.cx = page.left + circle_[0] * scale;
        p.cy = page.top + circle_[1] * scale;
        p.r = circle_[2] * scale;
        p.image = std::move(image);
        return p;
    }

    CircledPicture png_picture(const ClippedCase &c, bool clipped)
    {
        draw("PNG", "polar.png", c, clipped);
        const test::DecodedImage png = test::decode_png("polar.png");
        EXPECT_EQ(png.error, "");
        test::Image image;
        image.width = png.width;
        image.height = png.height;
        for (std::size_t i = 0; i + 3 < png.rgba.size(); i += 4)
            image.pixels.insert(image.pixels.end(), png.rgba.begin() + i, png.rgba.begin() + i + 3);
        return picture(std::move(image));
    }

    CircledPicture pdf_picture(const ClippedCase &c, bool clipped)
    {
        draw("PDF", "polar.pdf", c, clipped);
        test::Image image;
        EXPECT_TRUE(test::render_page("polar.pdf", 72, image));
        return picture(std::move(image));
    }

    // The clipped and the unclipped picture of every case: the unclipped
    // one reaches beyond the circle, the clipped one keeps within it (but
    // for the pixels the circle's edge passes through) and matches the
    // unclipped one inside.
    void check(const std::function<CircledPicture(const ClippedCase &, bool)> &render)
    {
        for (const ClippedCase &c : kClippedCases) {
            SCOPED_TRACE(c.name);
            const CircledPicture clipped = render(c, true), unclipped = render(c, false);
            EXPECT_GT(unclipped.red_outside(2), 100);
            EXPECT_EQ(clipped.red_outside(1.5), 0);
            EXPECT_EQ(clipped.inside_differences(unclipped, 1.5), 0);
        }
    }

private:
    double circle_[3] = {0, 0, 0};
};

// The winding number of the closed polygon around (x, y).
int winding(const std::vector<double> &xs, const std::vector<double> &ys, double x, double y)
{
    int w = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const std::size_t j = (i + 1) % xs.size();
        const double side = (xs[j] - xs[i]) * (y - ys[i]) - (x - xs[i]) * (ys[j] - ys[i]);
        if (ys[i] <= y && ys[j] > y && side > 0) ++w;
        if (ys[i] > y && ys[j] <= y && side < 0) --w;
    }
    return w;
}

std::vector<double> star_points(double radius, int coordinate)
{
    std::vector<double> v;
    for (int k = 0; k < 5; ++k) {
        const double a = k * 144.0 * M_PI / 180.0;
        v.push_back(radius * (coordinate == 0 ? std::cos(a) : std::sin(a)));
    }
    return v;
}

// The cut polygon covers, inside the circle of radius 10, what the polygon
// covers by the even-odd rule and by the nonzero rule alike (but for the
// slivers between the chords of its arcs and the circle), and nothing
// outside it.
TEST_F(AreaClippingTest, CutAreasKeepTheirInsideByEitherFillRule)
{
    struct CutCase {
        const char *name;
        std::vector<double> xs, ys;
    };
    const CutCase cases[] = {
        {"a square across the circle", {-5, 15, 15, -5}, {-5, -5, 5, 5}},
        {"a square around it", {-20, 20, 20, -20}, {-20, -20, 20, 20}},
        {"a square beside it", {12, 20, 20, 12}, {12, 12, 20, 20}},
        {"a U around its sides",
         {-12, 12, 12, 11, 11, -11, -11, -12},
         {-12, -12, 12, 12, -11, -11, 12, 12}},
        {"a crossed bow tie", {-15, 15, 15, -15}, {-15, 15, -15, 15}},
        {"a comb through it",
         {-12, -8, -8, -4, -4, 0, 0, 4, 4, 8, 8, 12, 12, -12},
         {-15, -15, 15, 15, -15, -15, 15, 15, -15, -15, 15, 15, 20, 20}},
        {"a star whose middle it winds twice", star_points(15, 0), star_points(15, 1)},
        {"a star twice around all of it", star_points(40, 0), star_points(40, 1)},
    };
    GlobalRecord *ctx = test::record();
    ctx->kernel.circleClipOn = 1;
    ctx->axes.clipCircle[0] = 100;
    ctx->axes.clipCircle[1] = 200;
    ctx->axes.clipCircle[2] = 10;
    for (const CutCase &c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.xs.size());
        // Points about the origin, shifted onto the circle's centre.
        EXPECT_TRUE(circle_clip_cuts(ctx, c.xs.data(), c.ys.data(), n, 100, 200));
        std::vector<double> xs, ys;
        cut_to_clip_circle(ctx, c.xs.data(), c.ys.data(), n, 100, 200, xs, ys);
        int wrong = 0;
        for (double y = -15.05; y < 15; y += 0.25)
            for (double x = -15.05; x < 15; x += 0.25) {
                const double d = std::hypot(x, y);
                const int before = winding(c.xs, c.ys, x, y), after = winding(xs, ys, x, y);
                if (d > 10)
                    wrong += after != 0;
                else if (d < 9.85)
                    wrong += (before % 2 != 0) != (after % 2 != 0) || (before != 0) != (after != 0);
            }
        EXPECT_EQ(wrong, 0);
    }
    const double inside_x[] = {-5, 5, 0}, inside_y[] = {0, 0, 5};
    EXPECT_FALSE(circle_clip_cuts(ctx, inside_x, inside_y, 3, 100, 200));
}

TEST_F(AreaClippingTest, RasterFillsKeepInsideTheCircle)
{
    check([this](const ClippedCase &c, bool clipped) { return png_picture(c, clipped); });
}

TEST_F(AreaClippingTest, PdfFillsKeepInsideTheCircle)
{
    if (!test::have_programs("gs")) GTEST_SKIP() << "Ghostscript is not installed";
    check([this](const ClippedCase &c, bool clipped) { return pdf_picture(c, clipped); });
}

} // namespace
} // namespace kavrix
