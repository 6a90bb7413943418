// Pyramids, cuboids, platonic solids and single shaded triangles of the 3D
// axis system: checks, conversion to box units and the workers.

#include <algorithm>
#include <cmath>

#include "graf3d/solids/solids.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// A length below this, in box units, makes the public routine return without drawing and without a
// warning.
constexpr double kFlatEpsilon = 1e-35; // the smallest length a solid accepts

// Returns the record only when jqqlev yields one and all_values_finite accepts every listed
// argument. Callers return at once on nullptr.
GlobalRecord *flat_solid_record(const char *name, std::initializer_list<double> values)
{
    GlobalRecord *ctx = jqqlev(3, 3, name);
    if (ctx == nullptr || !all_values_finite(ctx, values)) return nullptr;
    return ctx;
}

// The placement centre is raised by h/2 because pyramid_faces builds the solid from -h/2 to h/2,
// so the base lands at the caller's z. c is the base centre in box units.
void qqpyra3d(GlobalRecord *ctx, const double c[3], double side, double h, double a, int n,
              int back)
{
    SolidPainter painter(ctx, back);
    pyramid_faces(solid_placement(ctx, c[0], c[1], c[2] + h / 2, true), side, h, a, n,
                  painter.sink());
}

} // namespace

void qqquad3d(GlobalRecord *ctx, double xc, double yc, double zc, double xl, double yl, double zl,
              int back)
{
    const Graf3dFields &g = ctx->graf3d;
    // A set flag on any of the three axes counts as rotated.
    const bool rotated = g.solidRotationOn[0] + g.solidRotationOn[1] + g.solidRotationOn[2] != 0;
    double half[3];
    for (int k = 0; k < 3; ++k) half[k] = ctx->axes.box3dLength[k] / 2;
    // The cuboid is clamped to the half box lengths only when userTransformOn is zero, clipMode3d
    // is not 2 and no solid rotation is on. Otherwise cuboid_faces gets nullptr and leaves the
    // placed corners as they are.
    const bool clamp = g.userTransformOn == 0 && g.clipMode3d != 2 && !rotated;
    SolidPainter painter(ctx, back);
    cuboid_faces(solid_placement(ctx, xc, yc, zc, true), xl, yl, zl, clamp ? half : nullptr,
                 painter.sink());
}

void qqplat3d(GlobalRecord *ctx, double xc, double yc, double zc, double edge, int kind, int back)
{
    SolidPainter painter(ctx, back);
    platonic_faces(solid_placement(ctx, xc, yc, zc, true), edge, kind, painter.sink());
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void pyra3d(double x, double y, double z, double xl, double h1, double h2, int n)
{
    GlobalRecord *ctx = flat_solid_record("pyra3d", {x, y, z, xl, h1, h2});
    if (ctx == nullptr) return;
    // Only bases with three or four corners are accepted. Any other n warns and returns before
    // qqini3d runs.
    if (n != 3 && n != 4) {
        warnin(ctx, 2);
        return;
    }
    if (qqini3d(ctx, 1) != 0) return;
    double c[3];
    qqpos3(ctx, x, y, z, c[0], c[1], c[2]);
    // The base side scales with the x axis and both heights scale with the z axis.
    const double side = box_length(ctx, 0, xl), hb1 = box_length(ctx, 2, h1),
                 hb2 = box_length(ctx, 2, h2);
    // Sorting the heights makes their order irrelevant: h is the drawn height and a is the apex
    // height. Equal values give a pointed pyramid, and h < a gives a frustum.
    const double h = std::min(hb1, hb2), a = std::max(hb1, hb2);
    if (side < kFlatEpsilon || a < kFlatEpsilon) return;
    // The face tables emit side faces only, so the passes are told the solid is open.
    run_solid_passes(ctx, SolidSides::Open, nullptr, 0,
                     [&](int back) { qqpyra3d(ctx, c, side, h, a, n, back); });
}

KAVRIX_API void quad3d(double x, double y, double z, double xl, double yl, double zl)
{
    GlobalRecord *ctx = flat_solid_record("quad3d", {x, y, z, xl, yl, zl});
    if (ctx == nullptr || qqini3d(ctx, 1) != 0) return;
    double c[3];
    qqpos3(ctx, x, y, z, c[0], c[1], c[2]);
    const double lx = box_length(ctx, 0, xl), ly = box_length(ctx, 1, yl),
                 lz = box_length(ctx, 2, zl);
    if (lx < kFlatEpsilon || ly < kFlatEpsilon || lz < kFlatEpsilon) return;
    run_solid_passes(ctx, SolidSides::Closed, nullptr, 0,
                     [&](int back) { qqquad3d(ctx, c[0], c[1], c[2], lx, ly, lz, back); });
}

KAVRIX_API void plat3d(double x, double y, double z, double xl, const char *copt)
{
    GlobalRecord *ctx = flat_solid_record("plat3d", {x, y, z, xl});
    if (ctx == nullptr || qqini3d(ctx, 1) != 0) return;
    double c[3];
    qqpos3(ctx, x, y, z, c[0], c[1], c[2]);
    const double edge = box_length(ctx, 0, xl);
    if (edge < kFlatEpsilon) return;
    // The keyword position becomes a zero-based kind in list order: CUBE 0, TETR 1, OCTA 2, DODE
    // 3, ICOS 4. A jqqind result below 1 makes kind negative, and nothing is drawn.
    const int kind = jqqind(ctx, "CUBE+TETR+OCTA+DODE+ICOS", 5, copt) - 1;
    if (kind < 0) return;
    run_solid_passes(ctx, SolidSides::Closed, nullptr, 0, [&](int back) {
        // The cube goes through qqquad3d with three equal edges, so it is clamped to the box like
        // any cuboid. The other four kinds go to platonic_faces.
        if (kind == 0)
            qqquad3d(ctx, c[0], c[1], c[2], edge, edge, edge, back);
        else
            qqplat3d(ctx, c[0], c[1], c[2], edge, kind, back);
    });
}

KAVRIX_API void tria3d(const double *xray, const double *yray, const double *zray)
{
    GlobalRecord *ctx = jqqlev(3, 3, "tria3d");
    if (ctx == nullptr) return;
    // Each array must hold at least three values; all nine are read.
    if (xray == nullptr || yray == nullptr || zray == nullptr) {
        warnin(ctx, 2);
        return;
    }
    if (!all_values_finite(ctx, {xray[0], xray[1], xray[2], yray[0], yray[1], yray[2], zray[0],
                                 zray[1], zray[2]}) ||
        qqini3d(ctx, 1) != 0)
        return;
    SolidFace f;
    f.n = 3;
    for (int k = 0; k < 3; ++k) f.x[k] = xray[k], f.y[k] = yray[k], f.z[k] = zray[k];
    // The corners are transformed in place, so the facing test and the painter both see the
    // transformed triangle.
    qqbas3d(ctx, f.x, f.y, f.z, 3); // user transformation, but no rot3d turn
    const int facing = jqqbfc(ctx, f.x, f.y, f.z, 0);
    // A triangle whose facing equals the kernel's cullMode is dropped before any state is changed,
    // so nothing needs restoring.
    if (facing == ctx->kernel.cullMode) return;
    // The current pattern is saved so it can be put back at the end, and only if it was changed.
    const int pattern = ctx->device.shadingPattern;
    if (!depth_tested(ctx)) qqshdpat(ctx, kSolidShadingPattern);
    if (facing == 1) qqmswp(ctx); // the back side shows: its colours and material
    {
        // The braces end the painter before the material swap is undone and the pattern is
        // restored, so the whole painting uses the swapped state.
        SolidPainter painter(ctx, 0);
        painter.paint(f);
    }
    if (facing == 1) qqmswp(ctx);
    if (ctx->device.shadingPattern != pattern) qqshdpat(ctx, pattern);
}

} // extern "C"
