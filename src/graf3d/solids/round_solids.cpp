// Cones, cylinders, tubes, pikes, disks, spheres and tori of the 3D axis
// system: the argument checks, the conversion to box units and the workers
// that feed the faces of each pass to the face output.

#include <algorithm>
#include <cmath>

#include "graf3d/solids/solids.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// A length below this, in box units, makes the public routine return without drawing and without a
// warning.
constexpr double kEpsilon = 1e-35; // the smallest length a solid accepts

// The level check, finite arguments and the shaded-output precondition.
GlobalRecord *solid_record(const char *name, std::initializer_list<double> values)
{
    GlobalRecord *ctx = jqqlev(3, 3, name);
    if (ctx == nullptr || !all_values_finite(ctx, values)) return nullptr;
    return ctx;
}

// The centre is raised by h/2 because cone_faces spans -h/2 to h/2, which puts the base at b.
void qqcone3d(GlobalRecord *ctx, const double b[3], double r, double h, double a, int nsk1,
              int nsk2, int back)
{
    SolidPainter painter(ctx, back);
    cone_faces(solid_placement(ctx, b[0], b[1], b[2] + h / 2, true), r, h, a, nsk1, nsk2,
               painter.sink());
}

void qqdisk3d(GlobalRecord *ctx, const double c[3], double r1, double r2, int nsk1, int nsk2,
              int back)
{
    SolidPainter painter(ctx, back);
    disk_faces(solid_placement(ctx, c[0], c[1], c[2], true), r1, r2, nsk1, nsk2, painter.sink());
}

// start and stop arrive in radians. full tells torus_faces to end the last ring step exactly at
// the start angle.
void qqtoru3d(GlobalRecord *ctx, const double c[3], double r1, double r2, double h, double a1,
              double a2, int nsk1, int nsk2, bool full, int back)
{
    SolidPainter painter(ctx, back);
    torus_faces(solid_placement(ctx, c[0], c[1], c[2], true), r1, r2, h, a1, a2, nsk1, nsk2, full,
                painter.sink());
}

// tube3d and pike3d.
void tube_or_pike(const char *name, double x1, double y1, double z1, double x2, double y2,
                  double z2, double r, int nsk1, int nsk2, int pike)
{
    // Shared by tube3d and pike3d. The segment counts are checked before qqini3d, so invalid
    // counts return before initialisation.
    GlobalRecord *ctx = solid_record(name, {x1, y1, z1, x2, y2, z2, r});
    if (ctx == nullptr || !segment_counts_valid(ctx, nsk1, nsk2, 1) || qqini3d(ctx, 1) != 0) return;
    double p1[3], p2[3];
    qqpos3(ctx, x1, y1, z1, p1[0], p1[1], p1[2]);
    qqpos3(ctx, x2, y2, z2, p2[0], p2[1], p2[2]);
    const double rb = box_length(ctx, 0, r);
    // The axis length is measured between the end points in box units. End points closer than
    // kEpsilon draw nothing.
    const double len = std::hypot(p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]);
    if (rb < kEpsilon || len < kEpsilon) return;
    run_solid_passes(ctx, SolidSides::Open, nullptr, 0,
                     [&](int back) { qqtube3d(ctx, p1, p2, rb, len, nsk1, nsk2, back, pike); });
}

} // namespace

void qqtube3d(GlobalRecord *ctx, const double p1[3], const double p2[3], double r, double len,
              int nsk1, int nsk2, int back, int pike)
{
    // The placement origin is the midpoint of the two ends. The frame built by tube_frame from p1,
    // p2 and len goes into the placement.
    const double m[3] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, (p1[2] + p2[2]) / 2};
    Placement at = solid_placement(ctx, m[0], m[1], m[2], true);
    at.frameOn = 1;
    tube_frame(p1, p2, len, at.frame);
    SolidPainter painter(ctx, back);
    // With pike == 1, tube_faces shrinks the radius by r/nsk2 per ring, so the mantle ends in a
    // point at the far end.
    tube_faces(at, r, len, nsk1, nsk2, pike == 1, painter.sink());
}

void qqsphe3d(GlobalRecord *ctx, double xc, double yc, double zc, double r, int nsk1, int nsk2,
              int back)
{
    SolidPainter painter(ctx, back);
    sphere_faces(solid_placement(ctx, xc, yc, zc, true), r, nsk1, nsk2, painter.sink());
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void cone3d(double x, double y, double z, double r, double h1, double h2, int nsk1,
                       int nsk2)
{
    GlobalRecord *ctx = solid_record("cone3d", {x, y, z, r, h1, h2});
    if (ctx == nullptr || !segment_counts_valid(ctx, nsk1, nsk2, 1) || qqini3d(ctx, 1) != 0) return;
    double b[3];
    qqpos3(ctx, x, y, z, b[0], b[1], b[2]);
    // The radius is converted on the x axis and both heights on the z axis; all three must reach
    // kEpsilon.
    const double rb = box_length(ctx, 0, r), hb1 = box_length(ctx, 2, h1),
                 hb2 = box_length(ctx, 2, h2);
    if (rb < kEpsilon || hb1 < kEpsilon || hb2 < kEpsilon) return;
    // As in pyra3d, h is the drawn height and a the apex height. Equal values give a pointed cone,
    // and h < a a truncated one.
    const double h = std::min(hb1, hb2), a = std::max(hb1, hb2);
    // The passes get the base point and the larger of the apex height and the radius.
    run_solid_passes(ctx, SolidSides::Open, b, std::max(a, rb),
                     [&](int back) { qqcone3d(ctx, b, rb, h, a, nsk1, nsk2, back); });
}

KAVRIX_API void cyli3d(double x, double y, double z, double r, double h, int nsk1, int nsk2)
{
    GlobalRecord *ctx = solid_record("cyli3d", {x, y, z, r, h});
    if (ctx == nullptr || !segment_counts_valid(ctx, nsk1, nsk2, 1) || qqini3d(ctx, 1) != 0) return;
    double b[3];
    qqpos3(ctx, x, y, z, b[0], b[1], b[2]);
    // The cylinder is drawn as a tube from b straight up the z axis to b + hb.
    const double rb = box_length(ctx, 0, r), hb = box_length(ctx, 2, h);
    if (rb < kEpsilon || hb < kEpsilon) return;
    // The passes get the axis midpoint and hypot(rb, hb); for example rb 3 and hb 4 give 5.
    const double top[3] = {b[0], b[1], b[2] + hb}, mid[3] = {b[0], b[1], b[2] + hb / 2};
    run_solid_passes(ctx, SolidSides::Open, mid, std::hypot(rb, hb),
                     [&](int back) { qqtube3d(ctx, b, top, rb, hb, nsk1, nsk2, back, 0); });
}

KAVRIX_API void tube3d(double x1, double y1, double z1, double x2, double y2, double z2, double r,
                       int nsk1, int nsk2)
{
    tube_or_pike("tube3d", x1, y1, z1, x2, y2, z2, r, nsk1, nsk2, 0);
}

KAVRIX_API void pike3d(double x1, double y1, double z1, double x2, double y2, double z2, double r,
                       int nsk1, int nsk2)
{
    tube_or_pike("pike3d", x1, y1, z1, x2, y2, z2, r, nsk1, nsk2, 1);
}

KAVRIX_API void disk3d(double x, double y, double z, double r1, double r2, int nsk1, int nsk2)
{
    GlobalRecord *ctx = solid_record("disk3d", {x, y, z, r1, r2});
    if (ctx == nullptr) return;
    // The inner radius may equal the outer but must not exceed it.
    if (r1 > r2) {
        warnin(ctx, 2);
        return;
    }
    if (!segment_counts_valid(ctx, nsk1, nsk2, 1) || qqini3d(ctx, 1) != 0) return;
    double c[3];
    qqpos3(ctx, x, y, z, c[0], c[1], c[2]);
    const double rb1 = box_length(ctx, 0, r1), rb2 = box_length(ctx, 0, r2);
    // Only the outer radius is checked, so an inner radius of zero gives a full disk.
    if (rb2 < kEpsilon) return;
    run_solid_passes(ctx, SolidSides::Open, nullptr, 0,
                     [&](int back) { qqdisk3d(ctx, c, rb1, rb2, nsk1, nsk2, back); });
}

KAVRIX_API void sphe3d(double x, double y, double z, double r, int nsk1, int nsk2)
{
    GlobalRecord *ctx = solid_record("sphe3d", {x, y, z, r});
    if (ctx == nullptr || !segment_counts_valid(ctx, nsk1, nsk2, 1) || qqini3d(ctx, 1) != 0) return;
    double c[3];
    qqpos3(ctx, x, y, z, c[0], c[1], c[2]);
    const double rb = box_length(ctx, 0, r);
    if (rb < kEpsilon) return;
    run_solid_passes(ctx, SolidSides::Closed, c, rb,
                     [&](int back) { qqsphe3d(ctx, c[0], c[1], c[2], rb, nsk1, nsk2, back); });
}

KAVRIX_API void torus3d(double x, double y, double z, double r1, double r2, double h, double a1,
                        double a2, int nsk1, int nsk2)
{
    GlobalRecord *ctx = solid_record("torus3d", {x, y, z, r1, r2, h, a1, a2});
    if (ctx == nullptr) return;
    // r1 must be strictly below r2, because the tube's radial half-axis is (r2 - r1) / 2.
    if (r1 >= r2) {
        warnin(ctx, 2);
        return;
    }
    // The torus is checked with 2 where the other solids use 1. torus_faces draws nsk1 - 1 ring
    // steps and nsk2 - 1 tube steps.
    if (!segment_counts_valid(ctx, nsk1, nsk2, 2)) return;
    // An empty or reversed angle range warns and draws nothing.
    if (a2 - a1 < kEpsilon) {
        warnin(ctx, 8);
        return;
    }
    if (qqini3d(ctx, 1) != 0) return;
    double c[3];
    qqpos3(ctx, x, y, z, c[0], c[1], c[2]);
    const double rb1 = box_length(ctx, 0, r1), rb2 = box_length(ctx, 0, r2),
                 hb = box_length(ctx, 2, h);
    // rb1 is not checked here; only the outer radius and the height must reach kEpsilon.
    if (rb2 < kEpsilon || hb < kEpsilon) return;
    // Angles beyond a full turn would only repeat it.
    const bool full = (a2 - a1) + kEpsilon >= 360;
    // For a1 30 and a2 400 the range counts as full and stop becomes 390 degrees, one turn. For a1
    // 30 and a2 120, stop stays at 120.
    const double start = a1 * kDegToRad, stop = (full ? a1 + 360 : a2) * kDegToRad;
    // A partial ring is drawn with TorusSegment sides and a full one as closed.
    run_solid_passes(
        ctx, full ? SolidSides::Closed : SolidSides::TorusSegment, nullptr, 0,
        [&](int back) { qqtoru3d(ctx, c, rb1, rb2, hb, start, stop, nsk1, nsk2, full, back); });
}

} // extern "C"
