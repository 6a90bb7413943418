// The face tables of the solids: closed solids have every edge shared by
// two faces in opposite directions, open mantles pair all but their rims,
// faces face outwards, and the curved solids light with surface normals.

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graf3d/solids/solids.h"

namespace kavrix {
namespace {

using FacePoint = std::array<long long, 3>;
using Generator = std::function<void(const FaceSink &)>;

std::vector<SolidFace> faces_of(const Generator &generate)
{
    std::vector<SolidFace> faces;
    generate([&](SolidFace &f) { faces.push_back(f); });
    return faces;
}

FacePoint key_of(double x, double y, double z)
{
    return {std::llround(x * 1e9), std::llround(y * 1e9), std::llround(z * 1e9)};
}

struct EdgeWalk {
    int repeated = 0; // a directed edge used twice: faces turn different ways
    int unpaired = 0; // edges without their reverse: the rim of an open solid
};

// Walks every edge of every face, leaving out edges of zero length (the
// corners that meet at a pole or an apex).
EdgeWalk walk_edges(const std::vector<SolidFace> &faces)
{
    std::map<std::pair<FacePoint, FacePoint>, int> directed;
    for (const SolidFace &f : faces) {
        for (int k = 0; k < f.n; ++k) {
            const int m = (k + 1) % f.n;
            const FacePoint a = key_of(f.x[k], f.y[k], f.z[k]);
            const FacePoint b = key_of(f.x[m], f.y[m], f.z[m]);
            if (a != b) ++directed[{a, b}];
        }
    }
    EdgeWalk walk;
    for (const auto &[edge, count] : directed) {
        if (count > 1) ++walk.repeated;
        if (directed.count({edge.second, edge.first}) == 0) ++walk.unpaired;
    }
    return walk;
}

// The outward test: the normal of a face's corners (from its first corner
// that differs) points away from the solid's centre at the origin.
double outward(const SolidFace &f)
{
    double n[3] = {0, 0, 0}, c[3] = {0, 0, 0};
    for (int k = 0; k < f.n; ++k) {
        const int m = (k + 1) % f.n;
        n[0] += (f.y[k] - f.y[m]) * (f.z[k] + f.z[m]); // Newell's normal
        n[1] += (f.z[k] - f.z[m]) * (f.x[k] + f.x[m]);
        n[2] += (f.x[k] - f.x[m]) * (f.y[k] + f.y[m]);
        c[0] += f.x[k] / f.n, c[1] += f.y[k] / f.n, c[2] += f.z[k] / f.n;
    }
    return n[0] * c[0] + n[1] * c[1] + n[2] * c[2];
}

struct SolidCase {
    const char *name;
    Generator generate;
    int faces;
    int rim; // edges on the rim of an open solid, 0 when closed
};

const Placement kAtOrigin{};

std::vector<SolidCase> solid_cases()
{
    const Placement &o = kAtOrigin;
    return {
        {"sphere", [&](const FaceSink &s) { sphere_faces(o, 1.5, 12, 7, s); }, 84, 0},
        {"sphere of two bands", [&](const FaceSink &s) { sphere_faces(o, 1, 6, 2, s); }, 12, 0},
        {"torus",
         [&](const FaceSink &s) {
             torus_faces(o, 0.5, 1.5, 0.6, 0, 2 * 3.1415927410125732, 13, 9, true, s);
         },
         96, 0},
        {"cube", [&](const FaceSink &s) { cuboid_faces(o, 1, 2, 0.5, nullptr, s); }, 6, 0},
        {"tetrahedron", [&](const FaceSink &s) { platonic_faces(o, 1, 1, s); }, 4, 0},
        {"octahedron", [&](const FaceSink &s) { platonic_faces(o, 1, 2, s); }, 8, 0},
        {"dodecahedron", [&](const FaceSink &s) { platonic_faces(o, 1, 3, s); }, 12, 0},
        {"icosahedron", [&](const FaceSink &s) { platonic_faces(o, 1, 4, s); }, 20, 0},
        {"cone", [&](const FaceSink &s) { cone_faces(o, 1, 2, 2, 10, 3, s); }, 30, 10},
        {"truncated cone", [&](const FaceSink &s) { cone_faces(o, 1, 1, 2, 10, 3, s); }, 30, 20},
        {"tube", [&](const FaceSink &s) { tube_faces(o, 1, 2, 8, 4, false, s); }, 32, 16},
        {"pike", [&](const FaceSink &s) { tube_faces(o, 1, 2, 8, 1, true, s); }, 8, 8},
        {"annulus", [&](const FaceSink &s) { disk_faces(o, 0.5, 1, 9, 2, s); }, 18, 18},
        {"disk", [&](const FaceSink &s) { disk_faces(o, 0, 1, 9, 2, s); }, 18, 9},
        {"pyramid", [&](const FaceSink &s) { pyramid_faces(o, 1, 1, 1, 4, s); }, 4, 4},
        {"truncated pyramid", [&](const FaceSink &s) { pyramid_faces(o, 1, 1, 2, 3, s); }, 3, 6},
    };
}

TEST(SolidFacesTest, EdgesArePairedInOppositeDirections)
{
    for (const SolidCase &c : solid_cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<SolidFace> faces = faces_of(c.generate);
        EXPECT_EQ(static_cast<int>(faces.size()), c.faces);
        const EdgeWalk walk = walk_edges(faces);
        EXPECT_EQ(walk.repeated, 0);
        EXPECT_EQ(walk.unpaired, c.rim);
    }
}

TEST(SolidFacesTest, ClosedSolidsFaceOutwards)
{
    for (const SolidCase &c : solid_cases()) {
        if (c.rim != 0 || std::string(c.name) == "torus") continue; // the torus wraps its centre
        SCOPED_TRACE(c.name);
        for (const SolidFace &f : faces_of(c.generate)) EXPECT_GT(outward(f), 0);
    }
}

TEST(SolidFacesTest, PlatonicSolidsHaveEqualEdges)
{
    const double edge = 0.7;
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        for (const SolidFace &f :
             faces_of([&](const FaceSink &s) { platonic_faces(kAtOrigin, edge, kind, s); })) {
            EXPECT_EQ(f.n, kind == 3 ? 5 : 3);
            for (int k = 0; k < f.n; ++k) {
                const int m = (k + 1) % f.n;
                EXPECT_NEAR(std::hypot(f.x[m] - f.x[k], f.y[m] - f.y[k], f.z[m] - f.z[k]), edge,
                            1e-12);
            }
        }
    }
}

// The lighting normal of each corner (from its normal point) is at right
// angles to the mantle: along the radius for spheres and tubes, across the
// slant for a complete cone, and outward for the torus.
TEST(SolidFacesTest, CurvedSolidsLightWithSurfaceNormals)
{
    const double apex[3] = {0, 0, 1};
    const std::vector<std::pair<const char *, Generator>> cases = {
        {"sphere", [](const FaceSink &s) { sphere_faces(kAtOrigin, 1, 8, 4, s); }},
        {"cone", [](const FaceSink &s) { cone_faces(kAtOrigin, 1, 2, 2, 8, 2, s); }},
        {"pike", [](const FaceSink &s) { tube_faces(kAtOrigin, 1, 2, 8, 2, true, s); }},
        {"torus",
         [](const FaceSink &s) {
             torus_faces(kAtOrigin, 1, 2, 1, 0, 6.283185307179586, 9, 9, true, s);
         }},
    };
    for (const auto &[name, generate] : cases) {
        SCOPED_TRACE(name);
        for (const SolidFace &f : faces_of(generate)) {
            ASSERT_EQ(f.normals, FaceNormals::FromPoints);
            for (int k = 0; k < f.n; ++k) {
                const double n[3] = {f.x[k] - f.nx[k], f.y[k] - f.ny[k], f.z[k] - f.nz[k]};
                if (std::string(name) == "sphere") {
                    EXPECT_NEAR(n[0] * f.y[k] - n[1] * f.x[k], 0, 1e-12); // radial
                } else if (std::string(name) == "cone") {
                    const double slant[3] = {apex[0] - f.x[k], apex[1] - f.y[k], apex[2] - f.z[k]};
                    EXPECT_NEAR(n[0] * slant[0] + n[1] * slant[1] + n[2] * slant[2], 0, 1e-9);
                } else if (std::string(name) == "pike") {
                    EXPECT_DOUBLE_EQ(n[2], 0.0); // across the axis, also where it narrows
                } else {
                    // Outward from the tube's centre line at radius 1.5.
                    const double rho = std::hypot(f.x[k], f.y[k]);
                    const double out =
                        (rho - 1.5) * (n[0] * f.x[k] + n[1] * f.y[k]) / rho + f.z[k] * n[2];
                    EXPECT_GT(out, 0);
                }
            }
        }
    }
}

TEST(SolidFacesTest, PlacementTurnsAboutTheCentreThenShifts)
{
    Placement at;
    at.centre[0] = 1, at.centre[1] = 2, at.centre[2] = 3;
    at.rotateOn[2] = 1;
    at.sine[2] = 1, at.cosine[2] = 0; // 90 degrees about Z
    double x = 1, y = 0, z = 0;
    at.apply(x, y, z);
    EXPECT_NEAR(x, 1, 1e-15);
    EXPECT_NEAR(y, 3, 1e-15);
    EXPECT_NEAR(z, 3, 1e-15);

    // A tube frame takes the local z axis onto P1 -> P2, the origin to P1.
    const double p1[3] = {0, 0, 0}, p2[3] = {0, 2, 0};
    Placement tube;
    tube.frameOn = 1;
    tube_frame(p1, p2, 2, tube.frame);
    tube.centre[1] = 1;
    double ex = 0, ey = 0, ez = 2;
    tube.apply(ex, ey, ez);
    EXPECT_NEAR(ex, 0, 1e-12);
    EXPECT_NEAR(ey, 2, 1e-12);
    EXPECT_NEAR(ez, 0, 1e-12);
    // Straight up: no horizontal direction, azimuth 0.
    const double q2[3] = {0, 0, 2};
    tube_frame(p1, q2, 2, tube.frame);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(std::isfinite(tube.frame[i]));
}

TEST(SolidFacesTest, ACuboidBeyondTheBoxIsCutFlatAtItsWalls)
{
    const double half[3] = {1, 1, 1};
    Placement at;
    at.centre[0] = 0.5;
    for (const SolidFace &f :
         faces_of([&](const FaceSink &s) { cuboid_faces(at, 4, 1, 4, half, s); })) {
        for (int k = 0; k < f.n; ++k) {
            EXPECT_LE(std::fabs(f.x[k]), 1.0);
            EXPECT_LE(std::fabs(f.z[k]), 1.0);
            EXPECT_DOUBLE_EQ(std::fabs(f.y[k]), 0.5); // inside: kept
        }
    }
}

} // namespace
} // namespace kavrix
