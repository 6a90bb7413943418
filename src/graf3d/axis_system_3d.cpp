// The 3D axis system: graf3d fixes the scaling, the box-to-plot mapping and
// the view matrix; the view setters only store what graf3d reads; grfini and
// grffin bracket 2D output projected onto a plane of the box.

#include <cmath>

#include "axes/axes.h"
#include "graf3d/axes_3d.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// The view routines turn degrees into radians with this literal, not the
// record's single-precision factor.
constexpr double kViewDegree = 3.1415927 / 180.0;

// A user coordinate of an axis scaled a..e onto a box side of length l.
double user_to_box(double u, double a, double e, double l) { return (u - a) * l / (e - a) - l / 2; }

void convert_user_point(const GlobalRecord *ctx, double p[3])
{
    const Graf3dFields &g = ctx->graf3d;
    const double *scales[3] = {g.xAxisScale, g.yAxisScale, g.zAxisScale};
    for (int k = 0; k < 3; ++k)
        p[k] = user_to_box(p[k], scales[k][0], scales[k][1], ctx->axes.box3dLength[k]);
}

// (horizontal angle, elevation, distance) to a point around the box centre.
void convert_angles(const GlobalRecord *ctx, double p[3])
{
    const double a = p[0] * ctx->kernel.degToRad, b = p[1] * ctx->kernel.degToRad, r = p[2];
    p[0] = r * std::cos(b) * std::sin(a);
    p[1] = r * std::cos(b) * std::cos(a);
    p[2] = r * std::sin(b);
}

bool inside_box(const GlobalRecord *ctx, const double p[3])
{
    for (int k = 0; k < 3; ++k) {
        const double h = ctx->axes.box3dLength[k] / 2;
        if (!(p[k] >= -h && p[k] <= h)) return false;
    }
    return true;
}

// Focus, view point and light positions to box coordinates; a converted
// view point or light stays converted (mode 1) for later axis systems.
void svuabs(GlobalRecord *ctx)
{
    Graf3dFields &g = ctx->graf3d;
    const double *l = ctx->axes.box3dLength;
    for (int k = 0; k < 3; ++k) g.focusBox[k] = g.focusMode == 0 ? 0.0 : g.focusPoint[k];
    if (g.focusMode == 2) convert_user_point(ctx, g.focusBox);
    if (g.viewMode == 2) convert_user_point(ctx, g.viewPoint);
    if (g.viewMode == 3) convert_angles(ctx, g.viewPoint);
    if (g.viewMode != 0) g.viewMode = 1;
    bool use_default = g.viewMode == 0;
    if (!use_default && inside_box(ctx, g.viewPoint)) {
        warnin(ctx, 33);
        use_default = true;
    }
    if (use_default) {
        g.viewPoint[0] = 2 * l[0];
        g.viewPoint[1] = -2.5 * l[1];
        g.viewPoint[2] = 2 * l[2];
    }
    for (int i = 0; i < 8; ++i) {
        if (g.lightNextPending[i] == 1) {
            // litpos inside the last axis system left the user position for this one.
            g.lightX[i] = g.lightNextUser[i][0];
            g.lightY[i] = g.lightNextUser[i][1];
            g.lightZ[i] = g.lightNextUser[i][2];
            g.lightPosMode[i] = 2;
            g.lightNextPending[i] = 0;
        }
        double p[3] = {g.lightX[i], g.lightY[i], g.lightZ[i]};
        if (g.lightPosMode[i] == 2) convert_user_point(ctx, p);
        else if (g.lightPosMode[i] == 3) convert_angles(ctx, p);
        else continue;
        g.lightX[i] = p[0];
        g.lightY[i] = p[1];
        g.lightZ[i] = p[2];
        g.lightPosMode[i] = 1;
    }
}

// Per axis the user range: begin and end, or on a logarithmic axis the data
// range of automatic scaling or the powers of ten; ascending.
void setpa3(GlobalRecord *ctx, const double (&scales)[3][4])
{
    Graf3dFields &g = ctx->graf3d;
    const AxisFields &a = ctx->axes;
    double *stored[3] = {g.xAxisScale, g.yAxisScale, g.zAxisScale};
    for (int k = 0; k < 3; ++k) {
        stored[k][0] = scales[k][0];
        stored[k][1] = scales[k][1];
        double lo = scales[k][0], hi = scales[k][1];
        if (a.scalingType[k] == 1) {
            lo = a.autoScale[k] != 0 ? a.autoMin[k] : std::pow(10.0, lo);
            hi = a.autoScale[k] != 0 ? a.autoMax[k] : std::pow(10.0, hi);
        }
        if (lo > hi) std::swap(lo, hi);
        g.userRange3d[2 * k] = lo;
        g.userRange3d[2 * k + 1] = hi;
    }
}

ViewSettings current_view(const GlobalRecord *ctx)
{
    const Graf3dFields &g = ctx->graf3d;
    ViewSettings v{};
    for (int k = 0; k < 3; ++k) {
        v.eye[k] = g.viewPoint[k];
        v.focus[k] = g.focusBox[k];
    }
    v.roll = g.viewRoll;
    v.halfAngle = g.viewHalfAngle;
    v.nearPlane = g.nearPlane;
    v.farPlane = g.farPlane;
    v.orthoScale = g.orthoScale;
    v.orthographic = g.orthographic;
    return v;
}

bool open_3d_system(GlobalRecord *ctx, double (&s)[3][4])
{
    for (const auto &axis : s)
        for (double v : axis)
            if (check_finite(ctx, v) != 0) return false;
    for (int k = 0; k < 3; ++k) gscale(ctx, s[k][0], s[k][1], s[k][2], s[k][3], k + 1);
    // Length 2 and a start on the page: only the scaling itself is checked.
    const long long x0 = -static_cast<long long>(ctx->kernel.plotOffsetX);
    const long long y0 = -static_cast<long long>(ctx->kernel.plotOffsetY);
    int fault = 0;
    for (const auto &axis : s) fault |= erraxs(ctx, axis[0], axis[1], axis[2], axis[3], 2, x0, y0);
    if (fault != 0) return false;
    Graf3dFields &g = ctx->graf3d;
    AxisFields &a = ctx->axes;
    double *stored[3] = {g.xAxisScale, g.yAxisScale, g.zAxisScale};
    for (int k = 0; k < 3; ++k) {
        stored[k][2] = s[k][2];
        stored[k][3] = s[k][3];
    }
    set_plot_level(ctx, 3);
    a.axisSystemType = 3;
    g.projectionCenter[0] = a.axisPosition[0] + a.axisLength[0] * 0.5;
    g.projectionCenter[1] = a.axisPosition[1] - a.axisLength[1] * 0.5;
    g.projectionScale = (a.axisLength[0] < a.axisLength[1] ? a.axisLength[0] : a.axisLength[1]) * 0.5;
    setpa3(ctx, s);
    if (a.centreRequest == 1) {
        const int kept = a.noAxisDrawing;
        a.noAxisDrawing = 2;
        newori(ctx);
        a.centreRequest = 2;
        a.noAxisDrawing = kept;
    }
    svuabs(ctx);
    qqgmat(current_view(ctx), g.viewMatrix);
    setclp(ctx, a.axisLength[0], a.axisLength[1]);
    return true;
}

// The keyword index of a view setter, after the finiteness checks; 0 refused.
int view_keyword(GlobalRecord *ctx, const double (&v)[3], const char *list, int n, const char *opt)
{
    for (double x : v)
        if (check_finite(ctx, x) != 0) return 0;
    if (opt == nullptr) {
        warnin(ctx, 2);
        return 0;
    }
    return jqqind(ctx, list, n, opt);
}

} // namespace

void start_plane_projection(GlobalRecord *ctx, const double p[9])
{
    Graf3dFields &g = ctx->graf3d;
    for (int k = 0; k < 3; ++k) {
        g.projectionPlane[k] = p[k];
        g.projectionPlane[3 + k] = p[3 + k] - p[k];
        g.projectionPlane[6 + k] = p[6 + k] - p[3 + k];
    }
    g.planeProjection = 1;
    set_plot_level(ctx, 1);
}

void end_plane_projection(GlobalRecord *ctx)
{
    qqstrk(ctx);
    ctx->graf3d.planeProjection = 0;
    ctx->axes.axisSystemType = 3;
    set_plot_level(ctx, 3);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void graf3d(double xa, double xe, double xor_, double xstep, double ya, double ye,
                       double yor, double ystep, double za, double ze, double zor, double zstep)
{
    GlobalRecord *ctx = jqqlev(1, 1, "graf3d");
    if (ctx == nullptr) return;
    double scales[3][4] = {{xa, xe, xor_, xstep}, {ya, ye, yor, ystep}, {za, ze, zor, zstep}};
    if (open_3d_system(ctx, scales)) draw_3d_axes(ctx);
}

KAVRIX_API void view3d(double x, double y, double z, const char *copt)
{
    GlobalRecord *ctx = chkini("view3d");
    const double v[3] = {x, y, z};
    const int mode = view_keyword(ctx, v, "ABS +USER+ANGL", 3, copt);
    if (mode == 0) return;
    Graf3dFields &g = ctx->graf3d;
    g.viewMode = mode;
    for (int k = 0; k < 3; ++k) g.viewPoint[k] = v[k];
}

KAVRIX_API void vfoc3d(double x, double y, double z, const char *copt)
{
    GlobalRecord *ctx = chkini("vfoc3d");
    const double v[3] = {x, y, z};
    const int mode = view_keyword(ctx, v, "ABS +USER", 2, copt);
    if (mode == 0) return;
    Graf3dFields &g = ctx->graf3d;
    g.focusMode = mode;
    for (int k = 0; k < 3; ++k) g.focusPoint[k] = v[k];
}

KAVRIX_API void vup3d(double a)
{
    GlobalRecord *ctx = chkini("vup3d");
    if (check_finite(ctx, a) != 0) return;
    ctx->graf3d.viewRoll = a * kViewDegree;
}

KAVRIX_API void vang3d(double a)
{
    GlobalRecord *ctx = chkini("vang3d");
    if (!(a > 0.0 && a < 180.0)) {
        warnin(ctx, 2);
        return;
    }
    ctx->graf3d.viewHalfAngle = a * 3.1415927 / 360.0;
}

KAVRIX_API void vclp3d(double front, double back)
{
    GlobalRecord *ctx = chkini("vclp3d");
    if (check_finite(ctx, front) != 0 || check_finite(ctx, back) != 0) return;
    if (front <= 0.0) {
        warnin(ctx, 2);
        return;
    }
    Graf3dFields &g = ctx->graf3d;
    g.nearPlane = front;
    // A back plane before the front plane is refused alone; the front plane
    // is taken. A back plane left at or before the new front plane has no
    // finite depth mapping, and the view matrix takes it as none.
    if (back <= 0.0)
        g.farPlane = -1.0;
    else if (front <= back)
        g.farPlane = back;
    else
        warnin(ctx, 2);
}

KAVRIX_API void vscl3d(double s)
{
    GlobalRecord *ctx = jqqlev(1, 3, "vscl3d");
    if (ctx == nullptr) return;
    if (!(s > 0.0) || !std::isfinite(s)) {
        warnin(ctx, 2);
        return;
    }
    ctx->graf3d.orthoScale = s;
}

KAVRIX_API void proj3d(const char *copt)
{
    GlobalRecord *ctx = jqqlev(1, 1, "proj3d");
    if (ctx == nullptr) return;
    if (copt == nullptr) {
        warnin(ctx, 2);
        return;
    }
    const int mode = jqqind(ctx, "PERS+ORTH", 2, copt);
    if (mode != 0) ctx->graf3d.orthographic = mode - 1;
}

KAVRIX_API void grfini(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                       double y3, double z3)
{
    GlobalRecord *ctx = jqqlev(3, 3, "grfini");
    if (ctx == nullptr) return;
    if (ctx->axes.axisSystemType != 3) {
        warnin(ctx, 35);
        return;
    }
    const double p[9] = {x1, y1, z1, x2, y2, z2, x3, y3, z3};
    for (double v : p)
        if (check_finite(ctx, v) != 0) return;
    start_plane_projection(ctx, p);
}

KAVRIX_API void grffin(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "grffin");
    if (ctx == nullptr) return;
    if (ctx->graf3d.planeProjection != 1) {
        warnin(ctx, 34);
        return;
    }
    end_plane_projection(ctx);
}

} // extern "C"
