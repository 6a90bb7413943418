// The faces of tube curves: every corner at its radius from the segment it
// belongs to, joints shared by both segments, and mitres bounded next to
// sharp turns and gaps.

#include <cmath>
#include <vector>

#include "graf3d/fields/tube_curves.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

struct TubeFaces {
    std::vector<SolidFace> faces;
    std::vector<int> sources;
};

TubePath tube_path(const std::vector<double> &x, const std::vector<double> &y,
                   const std::vector<double> &z, const std::vector<double> &r)
{
    TubePath p{x, y, z, r, std::vector<char>(x.size(), 0), {}};
    for (std::size_t i = 0; i < x.size(); ++i) p.source.push_back(static_cast<int>(i));
    return p;
}

TubeFaces tube_faces_of(const TubePath &path, int m)
{
    TubeFaces out;
    tube_path_faces(path, m, 1e-9, Placement{}, [&](SolidFace &f, int source) {
        out.faces.push_back(f);
        out.sources.push_back(source);
    });
    return out;
}

// The distance of corner k of a face from the line through its segment's
// axis points (the normal points of corners 0 and 3).
double distance_from_axis(const SolidFace &f, int k)
{
    const double a[3] = {f.nx[0], f.ny[0], f.nz[0]}, b[3] = {f.nx[3], f.ny[3], f.nz[3]};
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double p[3] = {f.x[k] - a[0], f.y[k] - a[1], f.z[k] - a[2]};
    const double c[3] = {p[1] * d[2] - p[2] * d[1], p[2] * d[0] - p[0] * d[2],
                         p[0] * d[1] - p[1] * d[0]};
    return std::hypot(c[0], c[1], c[2]) / std::hypot(d[0], d[1], d[2]);
}

double corner_distance(const SolidFace &f, int k, const SolidFace &g, int l)
{
    return std::hypot(f.x[k] - g.x[l], f.y[k] - g.y[l], f.z[k] - g.z[l]);
}

TubePath helix(int n, double r)
{
    std::vector<double> x, y, z, rad;
    for (int i = 0; i < n; ++i) {
        const double t = i * 0.25;
        x.push_back(0.6 * std::cos(t));
        y.push_back(0.6 * std::sin(t));
        z.push_back(-0.8 + 0.02 * i);
        rad.push_back(r);
    }
    return tube_path(x, y, z, rad);
}

TEST(TubeCurveFaces, HelixCornersLieAtTheRadiusAndJointsAreShared)
{
    const int m = 12, n = 60;
    const TubeFaces t = tube_faces_of(helix(n, 0.07), m);
    ASSERT_EQ(t.faces.size(), static_cast<std::size_t>((n - 1) * m));
    for (std::size_t i = 0; i < t.faces.size(); ++i) {
        SCOPED_TRACE(i);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(distance_from_axis(t.faces[i], k), 0.07, 1e-9);
        // The end corners of one segment are the start corners of the next.
        if (i + m < t.faces.size()) {
            EXPECT_LT(corner_distance(t.faces[i], 3, t.faces[i + m], 0), 1e-12);
            EXPECT_LT(corner_distance(t.faces[i], 2, t.faces[i + m], 1), 1e-12);
        }
    }
}

TEST(TubeCurveFaces, TaperedSegmentsMeetExactly)
{
    const TubeFaces t = tube_faces_of(tube_path({0, 0.5, 0.9}, {0, 0.1, 0.5}, {0, 0, 0.2}, {0.1, 0.2, 0.1}), 8);
    ASSERT_EQ(t.faces.size(), 16u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(corner_distance(t.faces[i], 3, t.faces[i + 8], 0), 0.0);
        EXPECT_NEAR(distance_from_axis(t.faces[i], 0), 0.1, 1e-12);
        EXPECT_NEAR(distance_from_axis(t.faces[i + 8], 3), 0.1, 1e-12);
    }
    // Straight on, the joint is the ring itself.
    const TubeFaces s = tube_faces_of(tube_path({0, 0.5, 1}, {0, 0, 0}, {0, 0, 0}, {0.1, 0.2, 0.1}), 8);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(s.faces[i].x[3], 0.5, 1e-12);
}

// Each case turns back on itself or jumps a gap: without a bound the joint
// corners would reach hundreds of radii away.
TEST(TubeCurveFaces, NoCornerReachesFarFromThePath)
{
    struct Case {
        const char *name;
        TubePath path;
    };
    std::vector<Case> cases = {
        {"hairpin", tube_path({0, 0.8, 0}, {0, 0, 0.001}, {0, 0, 0}, {0.05, 0.05, 0.05})},
        {"short zigzag", tube_path({0, 0.01, 0, 0.01}, {0, 0.01, 0.02, 0.03}, {0, 0, 0, 0},
                                   {0.05, 0.05, 0.05, 0.05})},
        {"gap", tube_path({0, 0.4, 0.4, 0.8}, {0, 0, 0.5, 0.5}, {0, 0, 0, 0},
                          {0.05, 0.05, 0.05, 0.05})},
    };
    cases[2].path.gapBefore[2] = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TubeFaces t = tube_faces_of(c.path, 8);
        ASSERT_FALSE(t.faces.empty());
        for (const SolidFace &f : t.faces) {
            for (int k = 0; k < 4; ++k) {
                double nearest = HUGE_VAL;
                for (std::size_t i = 0; i < c.path.x.size(); ++i)
                    nearest = std::min(nearest, std::hypot(f.x[k] - c.path.x[i],
                                                           f.y[k] - c.path.y[i],
                                                           f.z[k] - c.path.z[i]));
                EXPECT_LE(nearest, (kTubeMitreLimit + 1) * 0.05);
            }
        }
    }
    // The gap segment itself has no faces: two segments of 8 faces are left.
    EXPECT_EQ(tube_faces_of(cases[2].path, 8).faces.size(), 16u);
}

TEST(TubeCurveFaces, CoincidentPointsGiveNoFacesAndFacesKnowTheirPoint)
{
    const TubeFaces t =
        tube_faces_of(tube_path({0, 0, 0.5, 0.5, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0.2}, {0.1, 0.1, 0.1, 0.1, 0.1}), 8);
    ASSERT_EQ(t.faces.size(), 16u);
    EXPECT_EQ(t.sources.front(), 0);
    EXPECT_EQ(t.sources.back(), 2);
}

} // namespace
} // namespace kavrix
