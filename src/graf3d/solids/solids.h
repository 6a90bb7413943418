// The 3D solids inside the graf3d folder: the faces each solid is cut into,
// the placement of their corners (rot3d rotation, centre, user
// transformation), the face output shared by every solid, and the passes
// that every public solid routine runs.
#pragma once
#ifndef KAVRIX_BUILDING
#error "solids.h is internal to the Kavrix library"
#endif

#include <functional>
#include <initializer_list>

#include "graf3d/graf3d.h"

namespace kavrix {

// Segment counts above these would only cost time: a solid of more faces
// than a picture has pixels is refused with warning 2.
inline constexpr int kMaxSolidSegments = 10'000;
inline constexpr long long kMaxSolidFaces = 1'000'000;

// Where a face's lighting normals come from.
enum class FaceNormals {
    Flat,       // the normal of its first three corners
    FromPoints, // from a normal point per corner to the corner (curved mantles)
};

// One face of a solid, its corners placed in box coordinates.
struct SolidFace {
    int n = 0;
    double x[kShadedPolygonCapacity], y[kShadedPolygonCapacity], z[kShadedPolygonCapacity];
    FaceNormals normals = FaceNormals::Flat;
    double nx[kShadedPolygonCapacity], ny[kShadedPolygonCapacity], nz[kShadedPolygonCapacity];
    // normal points for FromPoints
    int facingFrom = 0; // first of the three corners the facing test uses
};

using FaceSink = std::function<void(SolidFace &)>;

// Turns local corners into box coordinates: the rot3d rotation about the
// solid's centre, the shift to the centre, then the user transformation;
// a tube first applies its own frame.
struct Placement {
    double centre[3] = {0, 0, 0};
    int rotateOn[3] = {0, 0, 0};
    double sine[3] = {0, 0, 0}, cosine[3] = {1, 1, 1};
    int userOn = 0;
    double user[12] = {};
    int frameOn = 0;
    double frame[12] = {}; // row-major 3 by 4

    void apply(double &x, double &y, double &z) const;
};

// The placement of the record at a centre (qqtrf3d); rotate 0 leaves out rot3d.
Placement solid_placement(const GlobalRecord *ctx, double x, double y, double z, bool rotate);
// The frame that turns the local z axis onto P1 -> P2 with the local origin
// at P1, relative to the midpoint (qqtrfm3d).
void tube_frame(const double p1[3], const double p2[3], double len, double frame[12]);

// ---- Face generators (solid_faces.cpp, platonic_faces.cpp): faces in the
// drawing order of each solid, corners counter-clockwise seen from outside.

void cone_faces(const Placement &at, double r, double h, double a, int nsk1, int nsk2,
                const FaceSink &sink);
void tube_faces(const Placement &at, double r, double len, int nsk1, int nsk2, bool pike,
                const FaceSink &sink);
void disk_faces(const Placement &at, double r1, double r2, int nsk1, int nsk2,
                const FaceSink &sink);
void sphere_faces(const Placement &at, double r, int nsk1, int nsk2, const FaceSink &sink);
// Angles in radians; full closes the ring at a1.
void torus_faces(const Placement &at, double r1, double r2, double h, double a1, double a2,
                 int nsk1, int nsk2, bool full, const FaceSink &sink);
void pyramid_faces(const Placement &at, double side, double h, double a, int n,
                   const FaceSink &sink);
// clamp: the box half lengths the corners are clamped into, or null.
void cuboid_faces(const Placement &at, double xl, double yl, double zl, const double *clamp,
                  const FaceSink &sink);
// kind 1 tetrahedron, 2 octahedron, 3 dodecahedron, 4 icosahedron.
void platonic_faces(const Placement &at, double edge, int kind, const FaceSink &sink);

// ---- Output (solid_output.cpp) ----------------------------------------------------------

// The face output of one pass of a solid: culling, the mesh modes, lighting
// and the dispatcher; the colours it changes are restored when it ends.
class SolidPainter {
public:
    SolidPainter(GlobalRecord *ctx, int back);
    ~SolidPainter();
    SolidPainter(const SolidPainter &) = delete;
    SolidPainter &operator=(const SolidPainter &) = delete;

    void paint(SolidFace &face);
    FaceSink sink()
    {
        return [this](SolidFace &face) { paint(face); };
    }

private:
    int light_face(const SolidFace &face, double *r, double *g, double *b);

    GlobalRecord *ctx_;
    int back_;
    int savedColour_, savedFaceColor_;
};

// Which passes a solid runs for the sides survis chose.
enum class SolidSides { Open, Closed, TorusSegment };

// The common steps of a public solid routine after its checks: the solid
// pattern, box clipping switched off for a bounding sphere inside the box
// (radius <= 0: none), then the back and front passes of the worker.
void run_solid_passes(GlobalRecord *ctx, SolidSides sides, const double *sphere_centre,
                      double sphere_radius, const std::function<void(int back)> &worker);

// Lengths in user units of the X, Y or Z axis (0, 1, 2) to box units.
double box_length(const GlobalRecord *ctx, int axis, double length);
// Warning 2 and false unless every value is finite.
bool all_values_finite(GlobalRecord *ctx, std::initializer_list<double> values);
// Warning 2 and false for counts below `least` or beyond the face bound.
bool segment_counts_valid(GlobalRecord *ctx, int nsk1, int nsk2, int least);

// The workers the 3D symbols and arrows share (box units, centre in box coordinates).
void qqsphe3d(GlobalRecord *ctx, double xc, double yc, double zc, double r, int nsk1, int nsk2,
              int back);
void qqquad3d(GlobalRecord *ctx, double xc, double yc, double zc, double xl, double yl, double zl,
              int back);
void qqplat3d(GlobalRecord *ctx, double xc, double yc, double zc, double edge, int kind, int back);

} // namespace kavrix
