// The pen: every line of the library passes strtqq and connqq. On the way
// the pen adds the origin shift, moves thick curves' parallel lines sideways
// (lineShift), cuts the line into dashes whose colours may cycle, projects
// points onto a 3D plane and applies the base transformation, and collects
// the points in a polyline buffer of 100 that qqstrk strokes onto the device.
//
// Non-finite points are skipped: the line resumes at the next finite point
// with a move. Coordinates are limited to +-1e15 plot units, far beyond any
// page, so that differences of two points stay finite.

#include <algorithm>
#include <cmath>

#include "kavrix.h"
#include "device/pen_runs.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Dashing a segment longer than this first skips the parts that lie far
// outside the clipping rectangle, so that the number of dashes stays bounded
// whatever the coordinates. The margin exceeds the widest line's half width,
// so what is skipped could never have been visible.
constexpr double kLongSegment = 65536.0;
constexpr double kClipMargin = 32768.0;
// With a projection or base transformation the clipping rectangle cannot be
// carried back into pen coordinates; a far larger margin still bounds the work.
constexpr double kTransformedClipMargin = 1e6;

bool finite_point(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// Plane projection and base transformation of a buffered point.
bool transform_point(GlobalRecord *ctx, double &x, double &y)
{
    if (pen_projects(ctx) && !qqprj3d(ctx, x, y)) return false;
    if (base_transform_active(ctx)) btrf01(ctx, x, y);
    return finite_point(x, y);
}

// Adds a transformed point to the buffer; a full buffer is stroked and
// continues from its last point.
void buffer_point(GlobalRecord *ctx, double x, double y)
{
    DeviceFields &d = ctx->device;
    d.polylineX[d.polylineCount] = x;
    d.polylineY[d.polylineCount] = y;
    d.polylineCarried = 0;
    if (++d.polylineCount < kPolylineCapacity) return;
    const double last_x = d.polylineX[kPolylineCapacity - 1];
    const double last_y = d.polylineY[kPolylineCapacity - 1];
    qqstrk(ctx);
    d.polylineX[0] = last_x;
    d.polylineY[0] = last_y;
    d.polylineCount = 1;
}

// Clip coordinates of a pen point on the plane of grfini: the 2D axis
// rectangle spans the plane's corner Q1 and its edges D1 and D2.
ClipPoint plane_clip_point(const GlobalRecord *ctx, double x, double y)
{
    const KernelFields &k = ctx->kernel;
    const AxisFields &ax = ctx->axes;
    const double u = (x - k.plotOffsetX - ax.axisPosition[0]) / (ax.axisLength[0] - 1.0);
    const double v = (ax.axisPosition[1] + k.plotOffsetY - y) / (ax.axisLength[1] - 1.0);
    const double *q = ctx->graf3d.projectionPlane;
    return qqgsc3(ctx, q[0] + u * q[3] + v * q[6], q[1] + u * q[4] + v * q[7],
                  q[2] + u * q[5] + v * q[8]);
}

// Depth of a pen point on the plane of grfini, 0 at the near plane and
// negative before it. It is affine in the pen coordinates, so a segment is
// cut at the near plane by interpolating it.
double plane_depth(const GlobalRecord *ctx, double x, double y)
{
    if (ctx->graf3d.orthographic == 1) return 1.0;
    return plane_clip_point(ctx, x, y).z;
}

// Cuts the segment from the last pen point A to B at the near plane of the
// plane projection: the line ends where it passes behind it and starts again
// where it comes out. False when B adds nothing to the line.
bool cut_at_near_plane(GlobalRecord *ctx, double xa, double ya, double x, double y)
{
    DeviceFields &d = ctx->device;
    const double za = plane_depth(ctx, xa, ya), zb = plane_depth(ctx, x, y);
    if (za < 0 && zb < 0) return false;
    if ((za < 0) == (zb < 0)) return true;
    const double t = za / (za - zb);
    double xc = xa + t * (x - xa), yc = ya + t * (y - ya);
    if (!transform_point(ctx, xc, yc)) return false;
    if (za < 0) { // coming out: a new line from the cut
        qqstrk(ctx);
        d.polylineCount = 0;
        buffer_point(ctx, xc, yc);
        return true;
    }
    // passing behind: the line ends at the cut
    buffer_point(ctx, xc, yc);
    qqstrk(ctx);
    d.polylineCount = 0;
    return false;
}

// Appends a point; with the plane projection, the segment from the last pen
// point is first cut at the near plane.
void append_point(GlobalRecord *ctx, double x, double y)
{
    DeviceFields &d = ctx->device;
    if (pen_projects(ctx)) {
        const double xa = d.projectedFromX, ya = d.projectedFromY;
        d.projectedFromX = x;
        d.projectedFromY = y;
        if (finite_point(xa, ya) && !cut_at_near_plane(ctx, xa, ya, x, y)) return;
    }
    if (!transform_point(ctx, x, y)) return;
    buffer_point(ctx, x, y);
}

void start_polyline(GlobalRecord *ctx, double x, double y)
{
    DeviceFields &d = ctx->device;
    qqstrk(ctx);
    d.polylineCount = 0;
    d.polylineCarried = 0;
    d.projectedFromX = x;
    d.projectedFromY = y;
    if (transform_point(ctx, x, y)) {
        d.polylineX[0] = x;
        d.polylineY[0] = y;
        d.polylineCount = 1;
    }
}

void set_dash_colour(GlobalRecord *ctx)
{
    const KernelFields &k = ctx->kernel;
    if (k.lineColourCount >= 1) qqsclr(ctx, k.lineColours[ctx->device.dashColourIndex - 1]);
}

// Steps to the next pattern element: the pen toggles, and each gap that
// begins moves the dash colour on.
void next_dash_element(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    d.dashIndex = d.dashIndex % d.linePatternCount + 1;
    d.dashPenUp ^= 1;
    if (d.dashPenUp == 1 && ++d.dashColourIndex > ctx->kernel.lineColourCount)
        d.dashColourIndex = 1;
    d.dashRemaining = d.linePattern[d.dashIndex - 1];
}

// Moves the dash state on by a length without drawing. Whole cycles of the
// pattern (two rounds for an odd number of elements, so that drawing and
// skipping line up again) only move the colour on, and are counted at once.
void advance_dash_phase(GlobalRecord *ctx, double length)
{
    DeviceFields &d = ctx->device;
    const int n = d.linePatternCount;
    double cycle = 0;
    for (int i = 0; i < n; ++i) cycle += d.linePattern[i];
    if (n % 2 == 1) cycle *= 2;
    if (length > 2 * cycle) {
        const double cycles = std::floor(length / cycle) - 1;
        length -= cycles * cycle;
        const int colours = ctx->kernel.lineColourCount;
        if (colours > 0) {
            const double gaps = cycles * (n % 2 == 1 ? n : n / 2);
            d.dashColourIndex =
                static_cast<int>(std::fmod(d.dashColourIndex - 1 + gaps, colours)) + 1;
        }
    }
    while (length >= d.dashRemaining) {
        length -= d.dashRemaining;
        next_dash_element(ctx);
    }
    d.dashRemaining -= length;
}

// The part [enter, leave] of a segment (distances from its start along the
// unit direction (c, -s)) that may be visible; false when none is.
bool visible_part(const GlobalRecord *ctx, double x, double y, double c, double s, double length,
                  double &enter, double &leave)
{
    const KernelFields &k = ctx->kernel;
    const bool transformed = pen_projects(ctx) || base_transform_active(ctx);
    const double margin = transformed ? kTransformedClipMargin : kClipMargin;
    double xmin = k.clipXmin, xmax = k.clipXmax, ymin = k.clipYmin, ymax = k.clipYmax;
    if (k.circleClipOn == 1) {
        const double *circle = ctx->axes.clipCircle;
        xmin = std::min(xmin, circle[0] - circle[2]);
        xmax = std::max(xmax, circle[0] + circle[2]);
        ymin = std::min(ymin, circle[1] - circle[2]);
        ymax = std::max(ymax, circle[1] + circle[2]);
    }
    const double lo[2] = {xmin - margin, ymin - margin};
    const double hi[2] = {xmax + margin, ymax + margin};
    const double start[2] = {x, y};
    const double direction[2] = {c, -s};
    enter = 0;
    leave = length;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(direction[axis]) < 1e-12) {
            if (start[axis] < lo[axis] || start[axis] > hi[axis]) return false;
            continue;
        }
        double t1 = (lo[axis] - start[axis]) / direction[axis];
        double t2 = (hi[axis] - start[axis]) / direction[axis];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
    }
    return enter < leave;
}

// Draws or moves along the segment from the pen to (xe, ye), whose length is
// length and direction (c, -s), cutting it into dashes.
void dash_segment(GlobalRecord *ctx, double xe, double ye, double c, double s, double length)
{
    DeviceFields &d = ctx->device;
    double limit = length;
    if (length > kLongSegment) {
        double enter = 0, leave = 0;
        if (!visible_part(ctx, d.penX, d.penY, c, s, length, enter, leave)) {
            advance_dash_phase(ctx, length);
            qqmove(ctx, xe, ye);
            return;
        }
        if (enter > 0) {
            advance_dash_phase(ctx, enter);
            d.penX += c * enter;
            d.penY -= s * enter;
            qqmove(ctx, d.penX, d.penY);
            length -= enter;
            leave -= enter;
        }
        limit = leave;
    }
    while (length >= d.dashRemaining && limit >= d.dashRemaining) {
        d.penX += c * d.dashRemaining;
        d.penY -= s * d.dashRemaining;
        if (d.dashPenUp == 0) {
            qqdraw(ctx, d.penX, d.penY);
        } else {
            set_dash_colour(ctx);
            qqmove(ctx, d.penX, d.penY);
        }
        length -= d.dashRemaining;
        limit -= d.dashRemaining;
        next_dash_element(ctx);
    }
    if (length > limit) {
        // The rest lies far outside: its dashes are counted, not drawn.
        advance_dash_phase(ctx, length);
        qqmove(ctx, xe, ye);
        return;
    }
    if (d.dashPenUp == 0) qqdraw(ctx, xe, ye);
    else qqmove(ctx, xe, ye);
    d.dashRemaining -= length;
}

} // namespace

bool pen_projects(const GlobalRecord *ctx)
{
    return ctx->graf3d.planeProjection == 1 && ctx->device.penProjectionSuspended == 0;
}

bool base_transform_active(const GlobalRecord *ctx)
{
    return ctx->axes.baseTransformOn == 1 && ctx->device.penTransformSuspended == 0;
}

void qqmove(GlobalRecord *ctx, double x, double y)
{
    if (!finite_point(x, y)) {
        qqstrk(ctx);
        ctx->device.polylineCount = 0;
        ctx->device.projectedFromX = ctx->device.projectedFromY = std::nan("");
        return;
    }
    start_polyline(ctx, limit_coordinate(x), limit_coordinate(y));
}

void qqdraw(GlobalRecord *ctx, double x, double y)
{
    DeviceFields &d = ctx->device;
    if (!finite_point(x, y)) return;
    x = limit_coordinate(x);
    y = limit_coordinate(y);
    const int n = d.polylineCount;
    // A repeated point replaces the last one instead of growing the line.
    if (n == 2 && d.polylineX[0] == d.polylineX[1] && d.polylineY[0] == d.polylineY[1]) {
        d.polylineCount = 1;
    } else if (n >= 3) {
        double tx = x, ty = y;
        if (!transform_point(ctx, tx, ty)) return;
        if (tx == d.polylineX[n - 1] && ty == d.polylineY[n - 1]) {
            d.polylineX[n - 1] = tx;
            d.polylineY[n - 1] = ty;
            return;
        }
    }
    append_point(ctx, x, y);
}

void append_to_polyline(GlobalRecord *ctx, double x, double y)
{
    if (!finite_point(x, y)) return;
    append_point(ctx, limit_coordinate(x), limit_coordinate(y));
}

void strtqq(GlobalRecord *ctx, double x, double y)
{
    DeviceFields &d = ctx->device;
    const KernelFields &k = ctx->kernel;
    d.penX = limit_coordinate(k.plotOffsetX + x);
    d.penY = limit_coordinate(k.plotOffsetY + y);
    if (!finite_point(x, y)) {
        // The next finite point starts the line again.
        d.penX = d.penY = std::nan("");
        qqstrk(ctx);
        d.polylineCount = 0;
        return;
    }
    if (ctx->axes.lineShift != 0) {
        d.gapPending = 1;
        return;
    }
    if (d.linePatternCount != 1) set_dash_colour(ctx);
    start_polyline(ctx, d.penX, d.penY);
}

void connqq(GlobalRecord *ctx, double x, double y)
{
    DeviceFields &d = ctx->device;
    const KernelFields &k = ctx->kernel;
    if (!finite_point(x, y)) return;
    if (!finite_point(d.penX, d.penY)) {
        strtqq(ctx, x, y);
        return;
    }
    double xe = limit_coordinate(x + k.plotOffsetX);
    double ye = limit_coordinate(y + k.plotOffsetY);
    const double shift = ctx->axes.lineShift;
    if (d.linePatternCount == 1 && shift == 0) {
        d.penX = xe;
        d.penY = ye;
        append_point(ctx, xe, ye);
        return;
    }
    // A point where the pen stands has no direction to shift the line
    // along; shifting it anyway would draw a spike across the line.
    if (shift != 0 && xe == d.penX && ye == d.penY) return;

    const double a = qqatan(d.penY - ye, xe - d.penX);
    const double s = std::sin(a);
    const double c = std::cos(a);
    const double length = d.penY != ye ? std::fabs((d.penY - ye) / s) : std::fabs(xe - d.penX);
    if (shift != 0) {
        xe -= s * shift;
        ye -= c * shift;
        d.penX -= s * shift;
        d.penY -= c * shift;
        if (d.gapPending == 1) {
            if (d.linePatternCount != 1) set_dash_colour(ctx);
            qqmove(ctx, d.penX, d.penY);
            d.gapPending = 0;
        } else if (d.dashPenUp == 0) {
            qqdraw(ctx, d.penX, d.penY);
        } else {
            qqmove(ctx, d.penX, d.penY);
        }
        if (d.linePatternCount == 1) {
            qqdraw(ctx, xe, ye);
            d.penX = xe + s * shift;
            d.penY = ye + c * shift;
            return;
        }
    }
    dash_segment(ctx, xe, ye, c, s, length);
    d.penX = xe + s * shift;
    d.penY = ye + c * shift;
}

bool pen_run_only_buffers(const GlobalRecord *ctx)
{
    const DeviceFields &d = ctx->device;
    return d.fastPathsOff == 0 && d.linePatternCount == 1 && ctx->axes.lineShift == 0 &&
           !pen_projects(ctx) && !base_transform_active(ctx) && finite_point(d.penX, d.penY);
}

void connqq_run(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    connqq_made(ctx, n, [xs, ys](int i, double &x, double &y) {
        x = xs[i];
        y = ys[i];
    });
}

void lineqq(GlobalRecord *ctx, int x1, int y1, int x2, int y2)
{
    const int before = ctx->device.currentColour;
    strtqq(ctx, x1, y1);
    connqq(ctx, x2, y2);
    if (ctx->device.currentColour != before) qqsclr(ctx, before);
}

void xline(GlobalRecord *ctx, const double *xs, const double *ys)
{
    qqmove(ctx, xs[0], ys[0]);
    qqdraw(ctx, xs[1], ys[1]);
}

void inityp(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    d.dashPenUp = 0;
    d.dashIndex = 1;
    d.dashColourIndex = 1;
    d.dashRemaining = d.linePattern[0];
}

double qqatan(double a, double b)
{
    if (std::fabs(b) <= 1e-06) return a >= 0 ? 1.570796 : -1.570796;
    return std::atan2(a, b);
}

bool qqprj3d(GlobalRecord *ctx, double &x, double &y)
{
    const ClipPoint c = plane_clip_point(ctx, x, y);
    // Depth below 0 lies before the near plane; W = 0 is the eye itself.
    if (ctx->graf3d.orthographic != 1 && c.z < 0) return false;
    double xp = 0, yp = 0;
    if (!project_clip_point(ctx, c, xp, yp)) return false;
    x = ctx->kernel.plotOffsetX + xp;
    y = ctx->kernel.plotOffsetY + yp;
    return true;
}

void btrf01(GlobalRecord *ctx, double &x, double &y)
{
    const double *t = ctx->axes.baseTransform;
    const double xi = x;
    x = t[0] * xi + t[1] * y + t[2];
    y = t[3] * xi + t[4] * y + t[5];
}

} // namespace kavrix

