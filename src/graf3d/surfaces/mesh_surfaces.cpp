// Shaded surfaces that are not given on a matrix: surfcp walks a parametric
// surface whose points a callback computes, surtri draws triangles over a
// list of points. Both colour by z like surshd and go through the same
// frame: the depth sort, a back pass and a front pass.

#include <algorithm>
#include <cmath>

#include "graf3d/surfaces/shaded_faces.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// More cells than this would not finish in any sensible time: the steps are
// taken as wrong.
constexpr double kMostParameterCells = 1e8;

using SurfaceFunction = double (*)(double, double, int);

// A face of three or four corners with its colour values (z).
struct MeshFace {
    double x[kShadedPolygonCapacity], y[kShadedPolygonCapacity], z[kShadedPolygonCapacity];
    double r[kShadedPolygonCapacity], g[kShadedPolygonCapacity], b[kShadedPolygonCapacity];
    double v[4];
    double n[4][3]; // lit normals of the corners, box units
    int count;
};

// The colour range of the z colours: zscale, else the Z axis.
void set_z_colour_range(GlobalRecord *ctx)
{
    const Graf3dFields &g = ctx->graf3d;
    if (g.zScaleSet == 1)
        setzpa(ctx, g.zScaleRange[0], g.zScaleRange[1]);
    else
        setzpa(ctx, g.zAxisScale[0], g.zAxisScale[1]);
}

// Culling and the line and point modes; true when the face is done.
bool face_done_without_fill(GlobalRecord *ctx, MeshFace &m, int side)
{
    const Graf3dFields &f = ctx->graf3d;
    const int cull = ctx->kernel.cullMode;
    if (cull != 0 && cull == jqqbfc(ctx, m.x, m.y, m.z, side)) return true;
    if (f.meshMode == 3) {
        qqdl3d(ctx, m.x, m.y, m.z, m.count, f.faceColor);
        return true;
    }
    if (f.meshMode == 4) {
        const int colours[4] = {f.faceColor, f.faceColor, f.faceColor, f.faceColor};
        qqdp3d(ctx, m.x, m.y, m.z, colours, m.count);
        return true;
    }
    return false;
}

// Fills the face: lit with its corner normals, or by the colour scale, or in
// the colour of the pass.
void fill_mesh_face(GlobalRecord *ctx, MeshFace &m, int fixed)
{
    const Graf3dFields &f = ctx->graf3d;
    int colour = fixed;
    if (f.meshMode == 2) {
        fill_vertex_colour(ctx, fixed, m.r, m.g, m.b, m.count);
    } else if (f.lightingOn == 1) {
        for (int k = 0; k < m.count; ++k) {
            diffuse_from_scale_at(ctx, m.v[k]);
            qqglit(ctx, m.x[k], m.y[k], m.z[k], m.n[k][0], m.n[k][1], m.n[k][2], m.r[k],
                   m.g[k], m.b[k]);
        }
        colour = lit_face_colour(ctx, m.r, m.g, m.b, m.count);
    } else if (ctx->kernel.zScaleColoring == 0) {
        colour = scale_vertex_colour(ctx, m.v, m.r, m.g, m.b, m.count);
    } else {
        fill_vertex_colour(ctx, fixed, m.r, m.g, m.b, m.count);
    }
    qqds3d(ctx, m.x, m.y, m.z, m.r, m.g, m.b, m.count, colour);
}

// The colour of a pass where faces are not lit or coloured by the scale.
int pass_colour(const GlobalRecord *ctx)
{
    double r[4], g[4], b[4];
    return qqclr3d(ctx, r, g, b, 4);
}

// ---- Parametric surfaces --------------------------------------------------------------

struct ParameterWalk {
    double start, step, end; // the walk runs upwards: step > 0
};

// The walk from the lower to the upper end; false when the step is zero, not
// a number or points away from the other end, or the cells would be too many.
bool parameter_walk(double p1, double p2, double step, ParameterWalk &walk)
{
    if (!std::isfinite(p1) || !std::isfinite(p2) || !std::isfinite(step) || step == 0.0)
        return false;
    walk = p2 > p1 ? ParameterWalk{p1, step, p2} : ParameterWalk{p2, -step, p1};
    if (p1 == p2) walk.step = std::fabs(step); // nothing to walk, whichever way
    return walk.step > 0.0 && (walk.end - walk.start) / walk.step < kMostParameterCells;
}

struct ParametricSurface {
    SurfaceFunction zfun;
    ParameterWalk a, b;
};

// The user point of (a, b); false when a component is not a number.
bool surface_point(SurfaceFunction zfun, double a, double b, double p[3])
{
    for (int k = 0; k < 3; ++k) p[k] = zfun(a, b, k + 1);
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The box normal at (a, b) from central differences of the callback.
bool surface_normal(const GlobalRecord *ctx, SurfaceFunction zfun, double a, double b,
                    double ha, double hb, int side, double n[3])
{
    double ta[3], tb[3];
    for (int k = 1; k <= 3; ++k) {
        const double ap = zfun(a + ha, b, k), am = zfun(a - ha, b, k);
        const double bp = zfun(a, b + hb, k), bm = zfun(a, b - hb, k);
        ta[k - 1] = (ap - am) / (2 * ha);
        tb[k - 1] = (bp - bm) / (2 * hb);
    }
    qqnorm3(ctx, ta[1] * tb[2] - ta[2] * tb[1], ta[2] * tb[0] - ta[0] * tb[2],
            ta[0] * tb[1] - ta[1] * tb[0], n[0], n[1], n[2]);
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!std::isfinite(len)) return false;
    const double scale = (len > 1e-30 ? 1.0 / len : 1.0) * (side == 1 ? -1.0 : 1.0);
    for (int k = 0; k < 3; ++k) n[k] *= scale;
    return true;
}

// The cell at (a, b) in box coordinates; false when the callback gave a
// value that is not a number for any corner (or its normal).
bool parametric_cell(const GlobalRecord *ctx, const ParametricSurface &s, double a, double b,
                     int side, MeshFace &m)
{
    const double da = s.a.step, db = s.b.step;
    const double ca[4] = {a, a + da, a + da, a}, cb[4] = {b, b, b + db, b + db};
    m.count = 4;
    for (int k = 0; k < 4; ++k) {
        double p[3];
        if (!surface_point(s.zfun, ca[k], cb[k], p)) return false;
        m.v[k] = p[2];
        qqbas3(ctx, p[0], p[1], p[2], m.x[k], m.y[k], m.z[k]);
        if (ctx->graf3d.lightingOn == 1 &&
            !surface_normal(ctx, s.zfun, ca[k], cb[k], da / 100, db / 100, side, m.n[k]))
            return false;
    }
    return true;
}

void qqsurfcp(GlobalRecord *ctx, const ParametricSurface &s, int side)
{
    FacePass pass(ctx);
    const int fixed = pass_colour(ctx);
    MeshFace m{};
    const double aend = s.a.end - s.a.step / 2, bend = s.b.end - s.b.step / 2;
    // A step lost in the rounding of a large parameter would never advance.
    for (double a = s.a.start; a <= aend && a + s.a.step != a; a += s.a.step) {
        for (double b = s.b.start; b < bend && b + s.b.step != b; b += s.b.step) {
            if (!parametric_cell(ctx, s, a, b, side, m)) continue;
            if (face_done_without_fill(ctx, m, side)) continue;
            fill_mesh_face(ctx, m, fixed);
        }
    }
}

// ---- Triangulated surfaces ------------------------------------------------------------

struct TriangleList {
    const double *x, *y, *z;
    int n;
    const int *i1, *i2, *i3;
    int ntri;
};

// Every point index between 1 and n.
bool indices_in_range(const TriangleList &t)
{
    for (const int *ray : {t.i1, t.i2, t.i3})
        for (int k = 0; k < t.ntri; ++k)
            if (ray[k] < 1 || ray[k] > t.n) return false;
    return true;
}

void qqsurtri(GlobalRecord *ctx, const TriangleList &t, int side)
{
    FacePass pass(ctx);
    const int fixed = pass_colour(ctx);
    MeshFace m{};
    m.count = 3;
    for (int k = 0; k < t.ntri; ++k) {
        const int p[3] = {t.i1[k] - 1, t.i2[k] - 1, t.i3[k] - 1};
        bool finite = true;
        for (int q = 0; q < 3; ++q) {
            finite = finite && std::isfinite(t.x[p[q]]) && std::isfinite(t.y[p[q]]) &&
                     std::isfinite(t.z[p[q]]);
            m.v[q] = t.z[p[q]];
            qqbas3(ctx, t.x[p[q]], t.y[p[q]], t.z[p[q]], m.x[q], m.y[q], m.z[q]);
        }
        if (!finite || face_done_without_fill(ctx, m, side)) continue;
        if (ctx->graf3d.lightingOn == 1) {
            const double p0[3] = {m.x[0], m.y[0], m.z[0]}, p1[3] = {m.x[1], m.y[1], m.z[1]};
            const double p2[3] = {m.x[2], m.y[2], m.z[2]};
            qqgnvc(p0, p1, p2, m.n[0][0], m.n[0][1], m.n[0][2], side);
            std::copy(m.n[0], m.n[0] + 3, m.n[1]);
            std::copy(m.n[0], m.n[0] + 3, m.n[2]);
        }
        fill_mesh_face(ctx, m, fixed);
    }
}

// Both sides of a mesh surface in its frame.
template <class Pass> void draw_mesh_surface(GlobalRecord *ctx, long long faces, Pass &&pass)
{
    set_z_colour_range(ctx);
    const int sides = ctx->graf3d.visibleSides;
    ShadedFrame frame(ctx, faces * (sides == 0 || sides == 3 ? 2 : 1));
    if (frame.failed()) return;
    draw_both_sides(ctx, pass);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void surfcp(double (*zfun)(double, double, int), double a1, double a2, double astp,
                       double b1, double b2, double bstp)
{
    GlobalRecord *ctx = jqqlev(3, 3, "surfcp");
    if (ctx == nullptr || qqini3d(ctx, 0) != 0) return;
    ParametricSurface s{zfun, {}, {}};
    if (zfun == nullptr || !parameter_walk(a1, a2, astp, s.a) ||
        !parameter_walk(b1, b2, bstp, s.b)) {
        warnin(ctx, 2);
        return;
    }
    const auto cells = [](const ParameterWalk &w) {
        return static_cast<long long>((w.end - w.start) / w.step + 1.5);
    };
    draw_mesh_surface(ctx, cells(s.a) * cells(s.b), [&](int side) { qqsurfcp(ctx, s, side); });
}

KAVRIX_API void surtri(const double *xray, const double *yray, const double *zray, int n,
                       const int *i1ray, const int *i2ray, const int *i3ray, int ntri)
{
    GlobalRecord *ctx = jqqlev(3, 3, "surtri");
    if (ctx == nullptr || qqini3d(ctx, 0) != 0) return;
    const TriangleList t{xray, yray, zray, n, i1ray, i2ray, i3ray, ntri};
    if (ntri == 0) return;
    if (ntri < 0 || n < 1 || xray == nullptr || yray == nullptr || zray == nullptr ||
        i1ray == nullptr || i2ray == nullptr || i3ray == nullptr || !indices_in_range(t)) {
        warnin(ctx, 2);
        return;
    }
    draw_mesh_surface(ctx, ntri, [&](int side) { qqsurtri(ctx, t, side); });
}

} // extern "C"
