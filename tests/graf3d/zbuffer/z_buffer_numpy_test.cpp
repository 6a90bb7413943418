// The z-buffer against a reference that shares no code with it: numpy
// computes the barycentric weights of every pixel of Gouraud triangles
// (two interpenetrating ones, and a lit surface drawn through the shaded
// polygon dispatcher), keeps the nearer surface and mixes the corner
// colours, and compares with the memory raster the library drew.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "graf3d/graf3d.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

// Reads the corners (x y z r g b per line, three lines a triangle) and the
// raw RGB raster, and prints the pixels compared, those taken from the
// first and from the second triangle where both cover a pixel, and the
// largest difference of a channel. Pixels within a pixel of an edge (the
// spans end at rounded columns, so thin triangles reach half a pixel past
// their edges), and where the depths differ by less than 0.01, are left to
// the walk's rounding. The walk puts each corner on its whole row
// (y + 0.5 truncated) and runs x, depth and colour linearly between those
// corners, so the reference rounds the corners' y the same way: its
// triangle is the one the walk fills, and no pixel needs leaving out for it.
const char *kBarycentricZBuffer = R"(
import sys
import numpy as np
corners = np.loadtxt(sys.argv[1]).reshape(-1, 3, 6)
width, height = int(sys.argv[3]), int(sys.argv[4])
raster = np.fromfile(sys.argv[2], dtype=np.uint8).reshape(height, width, 3).astype(float)
py, px = np.mgrid[0:height, 0:width].astype(float)
depth = np.full((height, width), np.inf)
colour = np.zeros((height, width, 3))
unsure = np.zeros((height, width), bool)
covered = np.zeros((height, width), int)
owner = np.full((height, width), -1)
for k, t in enumerate(corners):
    x, y, z, rgb = t[:, 0], np.floor(t[:, 1] + 0.5), t[:, 2], t[:, 3:]
    d = (y[1] - y[2]) * (x[0] - x[2]) + (x[2] - x[1]) * (y[0] - y[2])
    w0 = ((y[1] - y[2]) * (px - x[2]) + (x[2] - x[1]) * (py - y[2])) / d
    w1 = ((y[2] - y[0]) * (px - x[2]) + (x[0] - x[2]) * (py - y[2])) / d
    w = np.stack([w0, w1, 1 - w0 - w1], axis=-1)
    side = np.hypot(np.roll(x, 1) - np.roll(x, 2), np.roll(y, 1) - np.roll(y, 2))
    low = (w * (np.abs(d) / side)).min(axis=-1)
    inside = low > 1
    unsure |= np.abs(low) <= 1
    zt = w @ z
    unsure |= inside & np.isfinite(depth) & (np.abs(zt - depth) < 0.01)
    nearer = inside & (zt < depth)
    covered += inside
    depth[nearer] = zt[nearer]
    colour[nearer] = 255 * (w[nearer] @ rgb)
    owner[nearer] = k
sure = np.isfinite(depth) & ~unsure
both = sure & (covered == 2)
print(int(sure.sum()), int((both & (owner == 0)).sum()), int((both & (owner == 1)).sum()),
      float(np.abs(raster[sure] - colour[sure]).max()))
)";

// A triangle in pixels: x y z r g b per corner.
using CornerRows = double[3][6];

// What numpy found: the pixels compared, those of the first and of the
// second triangle where both cover a pixel, and the largest difference.
struct ReferenceResult {
    long compared = 0, from_first = 0, from_second = 0;
    double worst = 1e9;
};

class ZBufferNumpyTest : public test::MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;
    std::ofstream corners;

    // An RGB memory raster with the z-buffer open; `in_3d` adds the system
    // 0..10 on every axis (the box -1..1) seen from (4, -5, 4).
    void open_raster(bool in_3d)
    {
        imgfmt("RGB");
        metafl("VIRT");
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
        if (in_3d) {
            view3d(4, -5, 4, "ABS");
            graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        }
        ASSERT_EQ(zbfini(), 0);
        corners.open("corners.txt");
        corners.precision(17);
    }
    void write_corner(const double (&row)[6])
    {
        for (double v : row) corners << v << ' ';
        corners << '\n';
    }
    // Writes the raster, closes the z-buffer and lets numpy judge it.
    ReferenceResult compare_with_numpy()
    {
        corners.close();
        const ScreenState &s = *ctx->screen.screenState;
        const int width = s.pictureWidth, height = s.pictureHeight;
        std::ofstream raster("raster.rgb", std::ios::binary);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t *row = s.pixelRows + static_cast<std::size_t>(y) * s.rowBytes;
            for (int x = 0; x < width; ++x) raster.write(reinterpret_cast<const char *>(row + 4 * x), 3);
        }
        raster.close();
        zbffin();
        EXPECT_EQ(messages->take(), "");

        const std::string command = "/usr/bin/python3 -c '" + std::string(kBarycentricZBuffer) +
                                    "' corners.txt raster.rgb " + std::to_string(width) + ' ' +
                                    std::to_string(height) + " > numpy.txt 2>&1";
        ReferenceResult r;
        EXPECT_EQ(std::system(command.c_str()), 0) << read_file("numpy.txt");
        std::istringstream result(read_file("numpy.txt"));
        result >> r.compared >> r.from_first >> r.from_second >> r.worst;
        return r;
    }
};

TEST_F(ZBufferNumpyTest, InterpenetratingTrianglesEqualABarycentricReference)
{
    ASSERT_NO_FATAL_FAILURE(open_raster(false));
    const CornerRows triangles[2] = {
        {{100, 100, 0.2, 1, 0, 0}, {700, 150, 0.8, 0, 1, 0}, {300, 500, 0.5, 0, 0, 1}},
        {{150, 450, 0.7, 1, 0, 1}, {650, 80, 0.3, 1, 1, 0}, {600, 520, 0.4, 0, 1, 1}},
    };
    for (const CornerRows &t : triangles) {
        double x[3], y[3], z[3], r[3], g[3], b[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = t[k][0], y[k] = t[k][1], z[k] = t[k][2];
            r[k] = t[k][3], g[k] = t[k][4], b[k] = t[k][5];
            write_corner(t[k]);
        }
        qqztri(ctx, x, y, z, r, g, b);
    }
    const ReferenceResult r = compare_with_numpy();
    EXPECT_GT(r.compared, 100000) << read_file("numpy.txt");
    EXPECT_GT(r.from_first, 10000) << read_file("numpy.txt");
    EXPECT_GT(r.from_second, 10000) << read_file("numpy.txt");
    EXPECT_LE(r.worst, 1.0) << "largest difference of a channel";
}

// The height of the lit surface and its unit normal, in user units; the
// axes all scale alike, so the normal is also the box's.
double hill(double x, double y) { return 5 + 3 * std::sin(x / 3) * std::cos(y / 3); }
void hill_normal(double x, double y, double n[3])
{
    const double dx = std::cos(x / 3) * std::cos(y / 3), dy = -std::sin(x / 3) * std::sin(y / 3);
    const double len = std::sqrt(dx * dx + dy * dy + 1);
    n[0] = -dx / len, n[1] = -dy / len, n[2] = 1 / len;
}

// A smoothly lit 6x6 grid sent cell by cell to the shaded polygon
// dispatcher, as the surface routines send it: the corners' colours come
// from the lighting routine, and the projected corners (pixels and depth)
// of the triangles the dispatcher fills go to numpy with those colours.
TEST_F(ZBufferNumpyTest, LitSurfaceEqualsABarycentricReference)
{
    ASSERT_NO_FATAL_FAILURE(open_raster(true));
    light("ON");
    constexpr int kNodes = 6;
    double bx[kNodes][kNodes], by[kNodes][kNodes], bz[kNodes][kNodes], lit[kNodes][kNodes][3];
    double row[kNodes][kNodes][6]; // the node in pixels: x y depth r g b
    for (int i = 0; i < kNodes; ++i)
        for (int j = 0; j < kNodes; ++j) {
            const double x = 10.0 * i / (kNodes - 1), y = 10.0 * j / (kNodes - 1);
            double n[3];
            hill_normal(x, y, n);
            qqpos3(ctx, x, y, hill(x, y), bx[i][j], by[i][j], bz[i][j]);
            double *c = lit[i][j];
            qqglit(ctx, bx[i][j], by[i][j], bz[i][j], n[0], n[1], n[2], c[0], c[1], c[2]);
            const ClipPoint p = qqgsc3(ctx, bx[i][j], by[i][j], bz[i][j]);
            double xp = 0, yp = 0;
            ASSERT_TRUE(project_clip_point(ctx, p, xp, yp));
            double *out = row[i][j];
            plot_to_pixels(ctx, xp, yp, out[0], out[1]);
            out[2] = p.z / p.w;
            out[3] = c[0], out[4] = c[1], out[5] = c[2];
        }
    std::set<int> shades;
    for (int i = 0; i + 1 < kNodes; ++i)
        for (int j = 0; j + 1 < kNodes; ++j) {
            const int ci[4] = {i, i + 1, i + 1, i}, cj[4] = {j, j, j + 1, j + 1};
            double x[4], y[4], z[4], r[4], g[4], b[4];
            for (int k = 0; k < 4; ++k) {
                const int a = ci[k], e = cj[k];
                x[k] = bx[a][e], y[k] = by[a][e], z[k] = bz[a][e];
                r[k] = lit[a][e][0], g[k] = lit[a][e][1], b[k] = lit[a][e][2];
                shades.insert(static_cast<int>(255 * r[k]));
            }
            // The fan of a quadrangle: (0, 1, 2) and (0, 3, 2).
            for (const int k : {0, 1, 2, 0, 3, 2}) write_corner(row[ci[k]][cj[k]]);
            qqds3d(ctx, x, y, z, r, g, b, 4, 0);
        }
    ASSERT_GT(shades.size(), 10u) << "the light should vary over the surface";
    const ReferenceResult r = compare_with_numpy();
    EXPECT_GT(r.compared, 5000) << read_file("numpy.txt");
    EXPECT_LE(r.worst, 1.0) << "largest difference of a channel";
}

} // namespace
} // namespace kavrix
