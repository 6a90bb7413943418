// Arrows in the 3D axis system between two box points: code -2 draws a
// solid arrow (a 3D shaft line and a lit cone as head, hidden like the
// other solids); any other code projects both points onto the page and
// draws the 2D arrow of that code.

#include <cmath>

#include "graf3d/zbuffer/transparency.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr double kArrowEpsilon = 1e-35;

constexpr int kSolidArrowCode = -2;

void shaft_3d(GlobalRecord *ctx, const double p1[3], const double p2[3])
{
    const int colour = ctx->device.currentColour;
    qqst3d(ctx, p1[0], p1[1], p1[2]);
    qqcn3d(ctx, p2[0], p2[1], p2[2]);
    if (ctx->device.currentColour != colour) qqsclr(ctx, colour);
}

// The cone of a solid arrow from its base centre to the tip p2.
void solid_head(GlobalRecord *ctx, const double p1[3], const double p2[3], int kind)
{
    const AxisFields &a = ctx->axes;
    const Graf3dFields &g = ctx->graf3d;
    if (a.arrowAngle == 0 || !(a.arrowLength > kArrowEpsilon)) return;
    const double len = std::hypot(p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]);
    const double m = kind == kStreamArrow ? g.symbol3dSize : a.arrowLength * len;
    const double head = m * a.arrowSize;
    const double r = std::tan(a.arrowAngle * kDegToRad) * head;
    if (!(r >= kArrowEpsilon) || !(len >= kArrowEpsilon) || !std::isfinite(r)) return;
    double base[3];
    for (int k = 0; k < 3; ++k) base[k] = p2[k] + head * (p1[k] - p2[k]) / len;

    const int colour = ctx->device.currentColour, pattern = ctx->device.shadingPattern;
    if (a.arrowColour >= 0) qqsclr(ctx, a.arrowColour);
    if (!depth_tested(ctx)) qqshdpat(ctx, kSolidShadingPattern);
    {
        const TransparentSection transparent(ctx);
        if (g.visibleSides != 1) {
            qqmswp(ctx);
            qqtube3d(ctx, base, p2, r, head, 10, 5, 1, 1);
            qqmswp(ctx);
        }
        if (g.visibleSides != 2) qqtube3d(ctx, base, p2, r, head, 10, 5, 0, 1);
    }
    if (ctx->device.shadingPattern != pattern) qqshdpat(ctx, pattern);
    if (ctx->device.currentColour != colour) qqsclr(ctx, colour);
}

void projected_arrow(GlobalRecord *ctx, const double p1[3], const double p2[3], int code, int kind)
{
    int no_shaft = 0;
    if (ctx->graf3d.clipMode3d != 2) {
        const bool start_out = chkvl3(ctx, p1[0], p1[1], p1[2], nullptr) != 0;
        const bool end_out = chkvl3(ctx, p2[0], p2[1], p2[2], nullptr) != 0;
        if (start_out || end_out) {
            if (kind != kStreamArrow) shaft_3d(ctx, p1, p2);
            if (end_out) return;
            no_shaft = 1;
        }
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // A point behind the eye has no place on the page.
    if (!project_clip_point(ctx, qqgsc3(ctx, p1[0], p1[1], p1[2]), x1, y1) ||
        !project_clip_point(ctx, qqgsc3(ctx, p2[0], p2[1], p2[2]), x2, y2))
        return;
    qqvec(ctx, x1, y1, x2, y2, code, kind, no_shaft);
}

} // namespace

void qqvec3(GlobalRecord *ctx, double x1, double y1, double z1, double x2, double y2, double z2,
            int code, int kind)
{
    double p1[3] = {x1, y1, z1}, p2[3] = {x2, y2, z2};
    Graf3dFields &g = ctx->graf3d;
    const int transform_on = g.userTransformOn;
    if (transform_on == 1) {
        apply_user_transform(ctx, p1[0], p1[1], p1[2]);
        apply_user_transform(ctx, p2[0], p2[1], p2[2]);
        g.userTransformOn = 0; // the points are transformed once, here
    }
    if (code == kSolidArrowCode) {
        if (1 - ctx->axes.arrowLength > kArrowEpsilon && kind != kStreamArrow)
            shaft_3d(ctx, p1, p2);
        solid_head(ctx, p1, p2, kind);
    } else {
        projected_arrow(ctx, p1, p2, code, kind);
    }
    g.userTransformOn = transform_on;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void vectr3(double x1, double y1, double z1, double x2, double y2, double z2, int ivec)
{
    GlobalRecord *ctx = jqqlev(3, 3, "vectr3");
    if (ctx == nullptr || jqqval(ctx, ivec, -2, 9999) != 0) return;
    for (const double v : {x1, y1, z1, x2, y2, z2})
        if (check_finite(ctx, v) != 0) return;
    qqvec3(ctx, x1, y1, z1, x2, y2, z2, ivec, kAbsoluteArrow);
}

} // extern "C"
