// What every 3D solid shares: rot3d and the placement of corners, the
// conversion of lengths, the argument checks, the face output of a pass
// (culling, mesh modes, lighting, the polygon dispatcher) and the back and
// front passes of a public solid routine.

#include <algorithm>
#include <cmath>

#include "graf3d/zbuffer/transparency.h"
#include "graf3d/solids/solids.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

// Applies the steps in a fixed order: the tube frame, then rotations about X, Y and Z, then the
// shift to the centre, and last the user transformation. Because the rotations come before the
// shift, a solid turns about its own centre and not about the box origin.
void Placement::apply(double &x, double &y, double &z) const
{
    if (frameOn != 0) {
        const double *m = frame;
        const double fx = m[0] * x + m[1] * y + m[2] * z + m[3];
        const double fy = m[4] * x + m[5] * y + m[6] * z + m[7];
        const double fz = m[8] * x + m[9] * y + m[10] * z + m[11];
        x = fx, y = fy, z = fz;
    }
    // Rotation about X. With a sine of 1 and a cosine of 0 (90 degrees), the corner (0, 1, 0)
    // becomes (0, 0, 1).
    if (rotateOn[0] != 0) {
        const double ty = y * cosine[0] - z * sine[0];
        z = y * sine[0] + z * cosine[0];
        y = ty;
    }
    if (rotateOn[1] != 0) {
        const double tx = x * cosine[1] + z * sine[1];
        z = z * cosine[1] - x * sine[1];
        x = tx;
    }
    if (rotateOn[2] != 0) {
        const double tx = x * cosine[2] - y * sine[2];
        y = x * sine[2] + y * cosine[2];
        x = tx;
    }
    // The shift comes after the rotations. Moving it before them would swing the solid around the
    // box origin.
    x += centre[0], y += centre[1], z += centre[2];
    if (userOn == 0) return;
    const double *u = user;
    const double ux = u[0] * x + u[1] * y + u[2] * z + u[3];
    const double uy = u[4] * x + u[5] * y + u[6] * z + u[7];
    const double uz = u[8] * x + u[9] * y + u[10] * z + u[11];
    x = ux, y = uy, z = uz;
}

Placement solid_placement(const GlobalRecord *ctx, double x, double y, double z, bool rotate)
{
    const Graf3dFields &g = ctx->graf3d;
    Placement at;
    at.centre[0] = x, at.centre[1] = y, at.centre[2] = z;
    // With rotate false the loop never runs, so rotateOn stays zero and apply skips all three
    // rotations.
    for (int k = 0; k < 3 && rotate; ++k) {
        at.rotateOn[k] = g.solidRotationOn[k];
        at.sine[k] = g.solidRotationSin[k];
        at.cosine[k] = g.solidRotationCos[k];
    }
    at.userOn = g.userTransformOn;
    // The user matrix is always copied, but apply reads it only when userOn is nonzero.
    std::copy(g.userTransform, g.userTransform + 12, at.user);
    return at;
}

void tube_frame(const double p1[3], const double p2[3], double len, double frame[12])
{
    const double dx = p2[0] - p1[0], dy = p2[1] - p1[1], dz = p2[2] - p1[2];
    // The clamp keeps a ratio pushed slightly past ±1 by rounding from making acos return NaN. For
    // P1 (0,0,0), P2 (0,0,2) and len 2, the polar angle is 0, the third column is (0,0,1) and the
    // offset is (0,0,-1).
    const double polar = std::acos(std::clamp(dz / len, -1.0, 1.0));
    // A segment whose horizontal part is below 1e-35 runs along z and has no direction in the x-y
    // plane, so its azimuth is taken as 0.
    const double azimuth = std::hypot(dx, dy) > 1e-35 ? std::atan2(dy, dx) : 0.0;
    const double st = std::sin(polar), ct = std::cos(polar);
    const double sp = std::sin(azimuth), cp = std::cos(azimuth);
    // Rz(azimuth) Ry(polar), the local origin at P1 relative to the midpoint.
    const double m[12] = {cp * ct, -sp, cp * st, (p1[0] - p2[0]) / 2,
                          sp * ct, cp,  sp * st, (p1[1] - p2[1]) / 2,
                          -st,     0,   ct,      (p1[2] - p2[2]) / 2};
    std::copy(m, m + 12, frame);
}

double box_length(const GlobalRecord *ctx, int axis, double length)
{
    const double *scales[3] = {ctx->graf3d.xAxisScale, ctx->graf3d.yAxisScale,
                               ctx->graf3d.zAxisScale};
    const double *s = scales[axis];
    // Scales by the box length over the signed axis span, and fabs makes a reversed axis give a
    // positive length. An axis from 0 to 10 with a box length of 2000 turns 2.5 into 500.
    return std::fabs(length * ctx->axes.box3dLength[axis] / (s[1] - s[0]));
}

bool all_values_finite(GlobalRecord *ctx, std::initializer_list<double> values)
{
    // Returns false at the first value check_finite rejects, so the later values are never
    // checked.
    for (const double v : values)
        if (check_finite(ctx, v) != 0) return false;
    return true;
}

bool segment_counts_valid(GlobalRecord *ctx, int nsk1, int nsk2, int least)
{
    // The product is formed in long long so it cannot overflow int. A count of 10000 by 101 gives
    // 1,010,000 and is refused, even though each count is within its own bound.
    if (nsk1 < least || nsk2 < least || nsk1 > kMaxSolidSegments || nsk2 > kMaxSolidSegments ||
        static_cast<long long>(nsk1) * nsk2 > kMaxSolidFaces) {
        warnin(ctx, 2);
        return false;
    }
    return true;
}

SolidPainter::SolidPainter(GlobalRecord *ctx, int back)
    : ctx_(ctx), back_(back), savedColour_(ctx->device.currentColour),
      savedFaceColor_(ctx->graf3d.faceColor)
{
    // A face colour of -1 means the current colour. The constructor saves both values first so the
    // destructor can restore them.
    if (ctx->graf3d.faceColor == -1) ctx->graf3d.faceColor = savedColour_;
}

SolidPainter::~SolidPainter()
{
    qqsclr(ctx_, savedColour_);
    ctx_->graf3d.faceColor = savedFaceColor_;
}

void SolidPainter::paint(SolidFace &f)
{
    const Graf3dFields &g = ctx_->graf3d;
    const int cull = ctx_->kernel.cullMode, from = f.facingFrom;
    // facingFrom offsets the corner arrays, so the facing test uses corners from, from+1 and
    // from+2. The face is skipped when the test's result equals the cull mode.
    if (cull != 0 && jqqbfc(ctx_, f.x + from, f.y + from, f.z + from, back_) == cull) return;
    if (g.meshMode == 3) {
        qqdl3d(ctx_, f.x, f.y, f.z, f.n, g.faceColor);
        return;
    }
    if (g.meshMode == 4) {
        int colours[kShadedPolygonCapacity];
        // Only the first f.n entries are filled, so f.n must not exceed kShadedPolygonCapacity.
        std::fill(colours, colours + f.n, g.faceColor);
        qqdp3d(ctx_, f.x, f.y, f.z, colours, f.n);
        return;
    }
    double r[kShadedPolygonCapacity], gr[kShadedPolygonCapacity], b[kShadedPolygonCapacity];
    // Unlit faces and outlines over the background take the flat colour,
    // which qqclr3d also gives every corner for the z-buffer.
    const int colour = g.lightingOn == 1 && g.meshMode != 2 ? light_face(f, r, gr, b)
                                                            : qqclr3d(ctx_, r, gr, b, f.n);
    qqds3d(ctx_, f.x, f.y, f.z, r, gr, b, f.n, colour);
}

int SolidPainter::light_face(const SolidFace &f, double *r, double *g, double *b)
{
    // Flat faces take their normal from the corners alone, while FromPoints faces also pass the
    // normal point of each corner.
    if (f.normals == FaceNormals::Flat) return qqlit3d(ctx_, f.x, f.y, f.z, r, g, b, f.n, back_);
    return qqlitn3d(ctx_, f.x, f.y, f.z, f.nx, f.ny, f.nz, r, g, b, f.n, back_);
}

void run_solid_passes(GlobalRecord *ctx, SolidSides sides, const double *sphere_centre,
                      double sphere_radius, const std::function<void(int back)> &worker)
{
    Graf3dFields &g = ctx->graf3d;
    const int pattern = ctx->device.shadingPattern, clip = g.clipMode3d;
    // The solid shading pattern is set only without depth testing. The saved pattern is restored
    // after the passes if it changed.
    if (!depth_tested(ctx)) qqshdpat(ctx, kSolidShadingPattern);
    // Clipping is switched off only when a sphere is given and the caller's clip mode is 0.
    if (sphere_centre != nullptr && clip == 0 &&
        qqcsph3d(ctx, sphere_centre[0], sphere_centre[1], sphere_centre[2], sphere_radius) == 1)
        g.clipMode3d = 2; // wholly inside: no face needs cutting
    const int v = g.visibleSides;
    // Open and TorusSegment give the same answer. With v equal to 1 there is only a front pass,
    // with 2 only a back pass (the front is skipped below), and with 3 both passes run.
    const bool back = sides == SolidSides::Open     ? v != 1
                      : sides == SolidSides::Closed ? v == 2 || v == 3
                                                    : v != 1;
    {
        const TransparentSection transparent(ctx);
        if (back) {
            // The paired qqmswp calls return the state to how it was before the front pass.
            qqmswp(ctx);
            worker(1);
            qqmswp(ctx);
        }
        if (v != 2) worker(0);
    }
    if (ctx->device.shadingPattern != pattern) qqshdpat(ctx, pattern);
    g.clipMode3d = clip;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void rot3d(double xa, double ya, double za)
{
    GlobalRecord *ctx = chkini("rot3d");
    if (!all_values_finite(ctx, {xa, ya, za})) return;
    Graf3dFields &g = ctx->graf3d;
    const double angles[3] = {xa, ya, za};
    for (int k = 0; k < 3; ++k) {
        g.solidRotation[k] = angles[k];
        // Angles of 0.001 degrees or less switch rotation off for that axis. An angle of 90 gives
        // a sine near 1 and a cosine near 0.
        g.solidRotationOn[k] = std::fabs(angles[k]) > 0.001 ? 1 : 0;
        if (g.solidRotationOn[k] == 0) continue; // sine and cosine keep their values
        const double a = angles[k] * 3.1415927 / 180;
        g.solidRotationSin[k] = std::sin(a);
        g.solidRotationCos[k] = std::cos(a);
    }
}

} // extern "C"
