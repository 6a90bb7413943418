// Smooth shading of the mesh surfaces and vertex arrays on an RGB raster:
// colours run across each face, so a page of a few faces holds many more
// colours than faces. Parametric, triangulated and isosurfaces start a
// z-buffer for the call (and end it), or draw into the caller's; vertex
// arrays need the caller's.

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

// The plane x = 10 a, y = 10 b and z rising with both.
double sloped_plane(double a, double b, int k)
{
    return k == 1 ? 10 * a : (k == 2 ? 10 * b : 2 + 3 * a + 4 * b);
}

class SmoothMeshTest : public test::MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;

    // An RGB page in memory with the system 0..10 on every axis, lit and
    // smoothly shaded.
    void open_smooth_page()
    {
        imgfmt("RGB");
        metafl("VIRT");
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
        nograf();
        view3d(4, -5, 4, "ABS");
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        shdmod("OFF", "CULL");
        light("ON");
        shdmod("SMOOTH", "SURFACE");
    }
    // The colours of the page raster.
    std::size_t page_colours() const
    {
        const ScreenState &s = *ctx->screen.screenState;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < s.pictureHeight; ++y) {
            const std::uint8_t *row =
                s.rasterBuffer.get() + static_cast<std::size_t>(y) * s.rowBytes;
            for (int x = 0; x < s.pictureWidth; ++x)
                colours.insert(static_cast<std::uint32_t>(row[4 * x] << 16 | row[4 * x + 1] << 8 |
                                                          row[4 * x + 2]));
        }
        return colours.size();
    }
};

// Flat shading gives each face one colour; smooth shading makes the colours
// run across them, so the same faces give many times the colours.
TEST_F(SmoothMeshTest, ColoursRunAcrossTheFaces)
{
    // A sphere field on a 5 x 5 x 5 grid: few, large triangles.
    std::vector<double> axis, w;
    for (int i = 0; i < 5; ++i) axis.push_back(2.5 * i);
    for (double x : axis)
        for (double y : axis)
            for (double z : axis)
                w.push_back((x - 5) * (x - 5) + (y - 5) * (y - 5) + (z - 5) * (z - 5));
    const double tx[4] = {1, 9, 9, 1}, ty[4] = {1, 1, 9, 9}, tz[4] = {2, 4, 8, 6};
    const double nx[4] = {-0.3, 0.3, 0.3, -0.3}, ny[4] = {-0.3, -0.3, 0.3, 0.3};
    const double nz[4] = {1, 1, 1, 1};
    const int corners[4] = {intrgb(1, 0, 0), intrgb(0, 1, 0), intrgb(0, 0, 1), intrgb(1, 1, 0)};
    const int one[2] = {1, 1}, two[2] = {2, 3}, three[2] = {3, 4};
    struct Case {
        const char *name;
        bool callers_z_buffer; // vertex arrays shade smoothly only into one
        std::function<void()> draw;
    };
    const std::vector<Case> cases = {
        {"surfcp", false, [] { surfcp(sloped_plane, 0, 0.9, 0.3, 0, 0.9, 0.3); }},
        {"surtri", false, [&] { surtri(tx, ty, tz, 4, one, two, three, 2); }},
        {"suriso", false,
         [&] { suriso(axis.data(), 5, axis.data(), 5, axis.data(), 5, w.data(), 9.0); }},
        {"surfcp into zbfini", true, [] { surfcp(sloped_plane, 0, 0.9, 0.3, 0, 0.9, 0.3); }},
        {"vtxc3d", true, [&] { vtxc3d(tx, ty, tz, corners, 4, "QUAD"); }},
        {"vtxn3d", true, [&] { vtxn3d(tx, ty, tz, nx, ny, nz, 4, "QUAD"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t colours[2] = {0, 0};
        for (const bool smooth : {false, true}) {
            open_smooth_page();
            if (!smooth) shdmod("FLAT", "SURFACE");
            if (c.callers_z_buffer) {
                ASSERT_EQ(zbfini(), 0);
            }
            c.draw();
            EXPECT_EQ(messages->take(), "");
            // A z-buffer started for the call is ended by it; the caller's stays.
            EXPECT_EQ(ctx->graf3d.zBufferActive, c.callers_z_buffer ? 1 : 0);
            if (c.callers_z_buffer) zbffin();
            colours[smooth ? 1 : 0] = page_colours();
            kavfin();
        }
        EXPECT_GT(colours[0], 1u);
        EXPECT_GT(colours[1], 3 * colours[0]);
    }
}

} // namespace
} // namespace kavrix
