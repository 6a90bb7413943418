// The z-buffer against a reference that shares no code with it: numpy
// computes the barycentric weights of every pixel of two interpenetrating
// Gouraud triangles, keeps the nearer surface and mixes the corner colours,
// and compares with the memory raster the library drew.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

// Reads the corners (x y z r g b per line, three lines a triangle) and the
// raw RGB raster, and prints the pixels compared, those taken from the
// first and from the second triangle where both cover a pixel, and the
// largest difference of a channel. Pixels within 0.01 of an edge in barycentric terms, and where the
// depths differ by less than 0.01, are left to the walk's rounding.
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
    x, y, z, rgb = t[:, 0], t[:, 1], t[:, 2], t[:, 3:]
    d = (y[1] - y[2]) * (x[0] - x[2]) + (x[2] - x[1]) * (y[0] - y[2])
    w0 = ((y[1] - y[2]) * (px - x[2]) + (x[2] - x[1]) * (py - y[2])) / d
    w1 = ((y[2] - y[0]) * (px - x[2]) + (x[0] - x[2]) * (py - y[2])) / d
    w = np.stack([w0, w1, 1 - w0 - w1], axis=-1)
    low = w.min(axis=-1)
    inside = low > 0.01
    unsure |= np.abs(low) <= 0.01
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

class ZBufferNumpyTest : public test::MessageCaptureTest {};

TEST_F(ZBufferNumpyTest, InterpenetratingTrianglesEqualABarycentricReference)
{
    imgfmt("RGB");
    metafl("VIRT");
    kavini();
    messages->attach();
    GlobalRecord *ctx = test::record();
    ctx->kernel.protocolMode = 0;
    ASSERT_EQ(zbfini(), 0);
    const CornerRows triangles[2] = {
        {{100, 100, 0.2, 1, 0, 0}, {700, 150, 0.8, 0, 1, 0}, {300, 500, 0.5, 0, 0, 1}},
        {{150, 450, 0.7, 1, 0, 1}, {650, 80, 0.3, 1, 1, 0}, {600, 520, 0.4, 0, 1, 1}},
    };
    std::ofstream corners("corners.txt");
    corners.precision(17);
    for (const CornerRows &t : triangles) {
        double x[3], y[3], z[3], r[3], g[3], b[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = t[k][0], y[k] = t[k][1], z[k] = t[k][2];
            r[k] = t[k][3], g[k] = t[k][4], b[k] = t[k][5];
            for (double v : t[k]) corners << v << ' ';
            corners << '\n';
        }
        qqztri(ctx, x, y, z, r, g, b);
    }
    corners.close();

    const ScreenState &s = *ctx->screen.screenState;
    std::ofstream raster("raster.rgb", std::ios::binary);
    for (int y = 0; y < s.pictureHeight; ++y) {
        const std::uint8_t *row = s.pixelRows + static_cast<std::size_t>(y) * s.rowBytes;
        for (int x = 0; x < s.pictureWidth; ++x) raster.write(reinterpret_cast<const char *>(row + 4 * x), 3);
    }
    raster.close();
    zbffin();
    EXPECT_EQ(messages->take(), "");

    const std::string command = "/usr/bin/python3 -c '" + std::string(kBarycentricZBuffer) +
                                "' corners.txt raster.rgb " + std::to_string(s.pictureWidth) + ' ' +
                                std::to_string(s.pictureHeight) + " > numpy.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file("numpy.txt");
    std::istringstream result(read_file("numpy.txt"));
    long compared = 0, from_first = 0, from_second = 0;
    double worst = 1e9;
    result >> compared >> from_first >> from_second >> worst;
    EXPECT_GT(compared, 100000) << read_file("numpy.txt");
    EXPECT_GT(from_first, 10000) << read_file("numpy.txt");
    EXPECT_GT(from_second, 10000) << read_file("numpy.txt");
    EXPECT_LE(worst, 1.0) << "largest difference of a channel";
}

} // namespace
} // namespace kavrix
