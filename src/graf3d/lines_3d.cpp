// The 3D pen: moves and draws in box coordinates, clipped by the clip mode
// (box, view volume or none), always cut where a line of a perspective view
// passes behind the eye, projected and handed to the 2D pen; strt3d, conn3d
// and box3d on top.

#include <cmath>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

// True when a z-buffer is active or image mode is on; the other 3D code then sends output to the
// raster path instead of to the 2D pen.
bool depth_tested(const GlobalRecord *ctx)
{
    return ctx->graf3d.zBufferActive == 1 || ctx->raster.imageModeOn == 1;
}

namespace {

// In front of the eye (always true for orthographic views).
bool in_front(const GlobalRecord *ctx, const ClipPoint &c)
{
    // In a perspective view, a clip point lies in front of the eye only when its W is positive.
    return ctx->graf3d.orthographic == 1 || c.w > 0;
}

// Pen up (draw false) or down to the image of a clip point; false when the
// point has none (behind the eye or not finite).
bool pen_to(GlobalRecord *ctx, const ClipPoint &c, bool draw)
{
    double xp = 0, yp = 0;
    // When there is no image, the pen stays where it was, and the caller marks the current point
    // as outside.
    if (!project_clip_point(ctx, c, xp, yp)) return false;
    if (draw) connqq(ctx, xp, yp);
    else strtqq(ctx, xp, yp);
    return true;
}

// W is 1 for box coordinates; in clip mode 1 the callers store clip coordinates instead, so the
// meaning of currentPoint3d depends on clipMode3d.
void store_point(Graf3dFields &g, double x, double y, double z, double w)
{
    g.currentPoint3d[0] = x;
    g.currentPoint3d[1] = y;
    g.currentPoint3d[2] = z;
    g.currentPoint3d[3] = w;
}

// Clip modes 0 (box) and 2 (none): the segment from the current box point.
void draw_in_box_space(GlobalRecord *ctx, double x, double y, double z)
{
    Graf3dFields &g = ctx->graf3d;
    const ClipPoint target = qqgsc3(ctx, x, y, z);
    // The outside code is the box outcode from chkvl3 (clip mode 0 only) plus 1 when the point
    // lies behind the eye. For example, a point inside the box but behind the eye gives 0 + 1 = 1.
    const int new_out =
        (g.clipMode3d == 0 ? chkvl3(ctx, x, y, z, nullptr) : 0) + (in_front(ctx, target) ? 0 : 1);
    bool pen_lost = false;
    // Both ends are visible and the pen already rests on the current point, so one draw is enough.
    if (g.currentPointOutside == 0 && new_out == 0) {
        pen_lost = !pen_to(ctx, target, true);
    } else {
        double xs[2] = {g.currentPoint3d[0], x}, ys[2] = {g.currentPoint3d[1], y};
        double zs[2] = {g.currentPoint3d[2], z};
        // Clip mode 2 keeps the whole segment; otherwise qqclp1 shortens xs, ys and zs in place
        // and returns 1 when part of the segment is left.
        const bool visible = g.clipMode3d != 0 || qqclp1(ctx, xs, ys, zs) == 1;
        ClipPoint a = qqgsc3(ctx, xs[0], ys[0], zs[0]), b = qqgsc3(ctx, xs[1], ys[1], zs[1]);
        bool start_moved = false, end_moved = false;
        if (visible && cut_behind_eye(ctx, a, b, start_moved, end_moved)) {
            bool ok = true;
            // The pen has to move up to the start only when it is not already there: the previous
            // point was outside, or cut_behind_eye moved the start.
            if (g.currentPointOutside != 0 || start_moved) ok = pen_to(ctx, a, false);
            pen_lost = !ok || !pen_to(ctx, b, true);
        }
    }
    store_point(g, x, y, z, 1.0);
    // The new point's own outside code wins; a point that is inside but could not be projected
    // still counts as outside (1), so that the next segment moves the pen before drawing.
    g.currentPointOutside = new_out != 0 || pen_lost ? (new_out != 0 ? new_out : 1) : 0;
}

// Clip mode 1: the segment in clip coordinates against the view volume.
void draw_in_view_volume(GlobalRecord *ctx, double x, double y, double z)
{
    Graf3dFields &g = ctx->graf3d;
    const ClipPoint c = qqgsc3(ctx, x, y, z);
    const int new_out = qqcsc3(c.x, c.y, c.z, c.w);
    bool pen_lost = false;
    if (g.currentPointOutside == 0 && new_out == 0) {
        pen_lost = !pen_to(ctx, c, true);
    } else {
        // In this mode the stored point is in clip coordinates, written by qqst3d or by the
        // previous call, so it can be clipped together with c.
        const double *p = g.currentPoint3d;
        double xs[2] = {p[0], c.x}, ys[2] = {p[1], c.y}, zs[2] = {p[2], c.z}, ws[2] = {p[3], c.w};
        if (qqclp3(xs, ys, zs, ws) == 1) {
            bool ok = true;
            if (g.currentPointOutside != 0) ok = pen_to(ctx, {xs[0], ys[0], zs[0], ws[0]}, false);
            pen_lost = !ok || !pen_to(ctx, {xs[1], ys[1], zs[1], ws[1]}, true);
        }
    }
    store_point(g, c.x, c.y, c.z, c.w);
    g.currentPointOutside = new_out != 0 || pen_lost ? 1 : 0;
}

} // namespace

void qqst3d(GlobalRecord *ctx, double x, double y, double z)
{
    Graf3dFields &g = ctx->graf3d;
    if (g.userTransformOn == 1) apply_user_transform(ctx, x, y, z);
    // With depth testing the point is only stored, and it is marked outside; qqcn3d then draws
    // from the stored point through qqln3d and never uses the 2D pen.
    if (depth_tested(ctx)) {
        store_point(g, x, y, z, 1.0);
        g.currentPointOutside = 1;
        return;
    }
    const ClipPoint c = qqgsc3(ctx, x, y, z);
    int outside = 0;
    if (g.clipMode3d == 1) {
        outside = qqcsc3(c.x, c.y, c.z, c.w);
        store_point(g, c.x, c.y, c.z, c.w);
    } else {
        outside = (g.clipMode3d == 0 ? chkvl3(ctx, x, y, z, nullptr) : 0) + (in_front(ctx, c) ? 0 : 1);
        store_point(g, x, y, z, 1.0);
    }
    // A point that is inside but has no image is treated as outside.
    if (outside == 0 && !pen_to(ctx, c, false)) outside = 1;
    g.currentPointOutside = outside;
}

void qqcn3d(GlobalRecord *ctx, double x, double y, double z)
{
    Graf3dFields &g = ctx->graf3d;
    if (g.userTransformOn == 1) apply_user_transform(ctx, x, y, z);
    if (depth_tested(ctx)) {
        const double *p = g.currentPoint3d;
        // This path does no clipping of its own; the line goes from the stored box point with the
        // current colour.
        qqln3d(ctx, p[0], p[1], p[2], x, y, z, ctx->device.currentColour);
        store_point(g, x, y, z, 1.0);
        return;
    }
    if (g.clipMode3d == 1) draw_in_view_volume(ctx, x, y, z);
    else draw_in_box_space(ctx, x, y, z);
}

// Returns 1 when, on any axis whose gap is on, the jump between two successive points exceeds the
// gap size. For example, with gapSize 2, x going from 0 to 3 gives 1. Each argument pair is given
// new value first.
int jqqgap3(const GlobalRecord *ctx, double x1, double x0, double y1, double y0, double z1,
            double z0)
{
    const AxisFields &a = ctx->axes;
    const double d[3] = {x1 - x0, y1 - y0, z1 - z0};
    for (int k = 0; k < 3; ++k)
        if (a.gapOn[k] != 0 && std::fabs(d[k]) > a.gapSize[k]) return 1;
    return 0;
}

void polyl3(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n)
{
    if (n < 1) return;
    // Drawing may change the colour, so the colour is kept here and restored at the end.
    const int kept = ctx->device.currentColour;
    double xb = 0, yb = 0, zb = 0;
    qqpos3(ctx, x[0], y[0], z[0], xb, yb, zb);
    qqst3d(ctx, xb, yb, zb);
    for (int i = 1; i < n; ++i) {
        qqpos3(ctx, x[i], y[i], z[i], xb, yb, zb);
        // At a gap the pen starts a new piece instead of drawing across the gap.
        if (jqqgap3(ctx, x[i], x[i - 1], y[i], y[i - 1], z[i], z[i - 1]) == 1) qqst3d(ctx, xb, yb, zb);
        else qqcn3d(ctx, xb, yb, zb);
    }
    if (ctx->device.currentColour != kept) qqsclr(ctx, kept);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void strt3d(double x, double y, double z)
{
    GlobalRecord *ctx = jqqlev(3, 3, "strt3d");
    if (ctx == nullptr) return;
    // If any coordinate fails the finiteness check, nothing is moved.
    if (check_finite(ctx, x) != 0 || check_finite(ctx, y) != 0 || check_finite(ctx, z) != 0) return;
    qqst3d(ctx, x, y, z);
}

KAVRIX_API void conn3d(double x, double y, double z)
{
    GlobalRecord *ctx = jqqlev(3, 3, "conn3d");
    if (ctx == nullptr) return;
    if (check_finite(ctx, x) != 0 || check_finite(ctx, y) != 0 || check_finite(ctx, z) != 0) return;
    qqcn3d(ctx, x, y, z);
}

KAVRIX_API void box3d(void)
{
    GlobalRecord *ctx = jqqlev(3, 3, "box3d");
    if (ctx == nullptr) return;
    if (ctx->axes.axisSystemType != 3) {
        warnin(ctx, 35);
        return;
    }
    Graf3dFields &g = ctx->graf3d;
    const int colour = ctx->device.currentColour, transform = g.userTransformOn;
    // The user transform is switched off so that the box keeps its own centred box coordinates; it
    // is restored afterwards.
    g.userTransformOn = 0;
    const double *l = ctx->axes.box3dLength;
    const double hx = l[0] / 2, hy = l[1] / 2, hz = l[2] / 2;
    // The bottom and top squares joined at (-hx, -hy), then the other three
    // vertical edges.
    const double ring[10][3] = {{-hx, -hy, -hz}, {hx, -hy, -hz}, {hx, hy, -hz}, {-hx, hy, -hz},
                                {-hx, -hy, -hz}, {-hx, -hy, hz}, {hx, -hy, hz},  {hx, hy, hz},
                                {-hx, hy, hz},   {-hx, -hy, hz}};
    qqst3d(ctx, ring[0][0], ring[0][1], ring[0][2]);
    // Ten points: the bottom square, up the (-hx, -hy) edge, then the top square.
    for (int i = 1; i < 10; ++i) qqcn3d(ctx, ring[i][0], ring[i][1], ring[i][2]);
    const double edges[3][2][3] = {{{hx, -hy, hz}, {hx, -hy, -hz}},
                                   {{hx, hy, -hz}, {hx, hy, hz}},
                                   {{-hx, hy, hz}, {-hx, hy, -hz}}};
    // Each of the three remaining vertical edges is drawn as its own move and draw.
    for (const auto &e : edges) {
        qqst3d(ctx, e[0][0], e[0][1], e[0][2]);
        qqcn3d(ctx, e[1][0], e[1][1], e[1][2]);
    }
    g.userTransformOn = transform;
    if (ctx->device.currentColour != colour) qqsclr(ctx, colour);
}

} // extern "C"
