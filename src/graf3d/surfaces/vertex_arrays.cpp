// Vertex arrays: vtx3d, vtxc3d and vtxn3d draw a list of vertices as the
// primitives a mode keyword names (independent triangles and quadrilaterals,
// strips, fans), or as points, segments and polylines. Faces go to the
// polygon dispatcher, into whatever hidden-surface method is open. Under
// automatic transparency each call is a transparent section of its own.

#include <cmath>

#include "graf3d/surfaces/shaded_faces.h"
#include "graf3d/zbuffer/transparency.h"
#include "kavrix.h"

namespace kavrix {

namespace {

constexpr const char *kVertexModes = "TRIA+TSTR+POLY+QUAD+QSTR+POIN+LINE+CURV+PLIN";
enum VertexMode { kTria, kTstr, kPoly, kQuad, kQstr, kPoin, kLine, kCurv, kPlin };

// A vertex list with what each routine adds: colours (vtxc3d) or normals (vtxn3d).
struct VertexList {
    const double *x, *y, *z;
    const int *colours;
    const double *nx, *ny, *nz;
    int n;
};

// The vertices of primitive `p` of a face mode, or false when the list has no
// such primitive.
bool primitive_vertices(int mode, int n, int p, int v[4], int &count)
{
    count = mode == kQuad || mode == kQstr ? 4 : 3;
    switch (mode) {
    case kTria:
        v[0] = 3 * p, v[1] = 3 * p + 1, v[2] = 3 * p + 2;
        break;
    case kTstr: // alternate corner order keeps the strip's faces oriented alike
        if (p % 2 == 0)
            v[0] = p, v[1] = p + 1, v[2] = p + 2;
        else
            v[0] = p + 1, v[1] = p, v[2] = p + 2;
        break;
    case kPoly:
        v[0] = 0, v[1] = p + 1, v[2] = p + 2;
        break;
    case kQuad:
        v[0] = 4 * p, v[1] = 4 * p + 1, v[2] = 4 * p + 2, v[3] = 4 * p + 3;
        break;
    default: // kQstr
        v[0] = 2 * p, v[1] = 2 * p + 1, v[2] = 2 * p + 3, v[3] = 2 * p + 2;
        break;
    }
    for (int k = 0; k < count; ++k)
        if (v[k] >= n) return false;
    return true;
}

struct VertexFace {
    double x[kShadedPolygonCapacity], y[kShadedPolygonCapacity], z[kShadedPolygonCapacity];
    double r[kShadedPolygonCapacity], g[kShadedPolygonCapacity], b[kShadedPolygonCapacity];
};

// The colour value of a face and its vertex colours. `fixed` is the pass
// colour (qqclr3d), used where the face is neither lit nor coloured per vertex.
int vertex_face_colour(GlobalRecord *ctx, const VertexList &l, const int *v, int count,
                       int side, int fixed, VertexFace &f)
{
    const Graf3dFields &g = ctx->graf3d;
    if (g.meshMode == 2) {
        fill_vertex_colour(ctx, fixed, f.r, f.g, f.b, count);
        return fixed;
    }
    if (l.colours != nullptr) {
        for (int k = 0; k < count; ++k) qqgrgb(ctx, l.colours[v[k]], &f.r[k], &f.g[k], &f.b[k]);
        // Smooth shading into a z-buffer interpolates the vertex colours.
        if (ctx->kernel.smoothShading == 1 && depth_tested(ctx)) return fixed;
        return mean_vertex_colour(ctx, f.r, f.g, f.b, count);
    }
    if (g.lightingOn != 1) {
        fill_vertex_colour(ctx, fixed, f.r, f.g, f.b, count);
        return fixed;
    }
    if (l.nx == nullptr) return qqlit3d(ctx, f.x, f.y, f.z, f.r, f.g, f.b, count, side);
    // Each vertex lit with its own normal, as given.
    const double sign = side == 1 ? -1.0 : 1.0;
    for (int k = 0; k < count; ++k)
        qqglit(ctx, f.x[k], f.y[k], f.z[k], sign * l.nx[v[k]], sign * l.ny[v[k]],
               sign * l.nz[v[k]], f.r[k], f.g[k], f.b[k]);
    return lit_face_colour(ctx, f.r, f.g, f.b, count);
}

bool finite_vertex(const VertexList &l, int k)
{
    return std::isfinite(l.x[k]) && std::isfinite(l.y[k]) && std::isfinite(l.z[k]);
}

// One pass over the faces (qqvtx3d, qqvtxn3d and the face part of vtxc3d).
void draw_vertex_faces(GlobalRecord *ctx, const VertexList &l, int mode, int side)
{
    FacePass pass(ctx);
    double wr[4], wg[4], wb[4];
    const int fixed = qqclr3d(ctx, wr, wg, wb, 4);
    VertexFace f{};
    int v[4] = {0, 0, 0, 0}, count = 0;
    for (int p = 0; primitive_vertices(mode, l.n, p, v, count); ++p) {
        bool finite = true;
        for (int k = 0; k < count; ++k) {
            finite = finite && finite_vertex(l, v[k]);
            qqbas3(ctx, l.x[v[k]], l.y[v[k]], l.z[v[k]], f.x[k], f.y[k], f.z[k]);
        }
        if (!finite) continue;
        if (ctx->kernel.cullMode == jqqbfc(ctx, f.x, f.y, f.z, side)) continue;
        const int colour = vertex_face_colour(ctx, l, v, count, side, fixed, f);
        qqds3d(ctx, f.x, f.y, f.z, f.r, f.g, f.b, count, colour);
    }
}

// Points, segments and polylines (qqvtx03d) with the 3D pen; colours from
// the list where it has them, else the current colour.
void draw_vertex_lines(GlobalRecord *ctx, const VertexList &l, int mode)
{
    const int current = ctx->device.currentColour;
    const auto colour_of = [&](int k) { return l.colours != nullptr ? l.colours[k] : current; };
    const auto box = [&](int k, double p[3]) {
        qqbas3(ctx, l.x[k], l.y[k], l.z[k], p[0], p[1], p[2]);
        return finite_vertex(l, k);
    };
    const auto segment = [&](int from, int to, int colour) {
        double a[3], b[3];
        if (!box(from, a) || !box(to, b)) return;
        if (colour != ctx->device.currentColour) qqsclr(ctx, colour);
        qqst3d(ctx, a[0], a[1], a[2]);
        qqcn3d(ctx, b[0], b[1], b[2]);
    };
    if (mode == kPoin) {
        for (int k = 0; k < l.n; ++k) {
            double p[3];
            const int colour = colour_of(k);
            if (box(k, p)) qqdp3d(ctx, &p[0], &p[1], &p[2], &colour, 1);
        }
    } else if (mode == kLine) {
        for (int k = 0; k + 1 < l.n; k += 2) segment(k, k + 1, current);
    } else {
        for (int k = 0; k + 1 < l.n; ++k) segment(k, k + 1, colour_of(k));
        if (mode == kPlin && l.n > 1) segment(l.n - 1, 0, colour_of(l.n - 1));
    }
    qqsclr(ctx, current);
}

// What the three routines share: checks, the mode, then lines or faces.
void draw_vertex_array(GlobalRecord *ctx, const VertexList &l, const char *copt)
{
    if (qqini3d(ctx, 1) != 0) return;
    const int mode = choose_keyword(ctx, kVertexModes, 9, copt) - 1;
    if (mode < 0) return;
    if (l.n < 0 || (l.n > 0 && (l.x == nullptr || l.y == nullptr || l.z == nullptr))) {
        warnin(ctx, 2);
        return;
    }
    const TransparentSection transparent(ctx);
    if (mode >= kPoin) {
        draw_vertex_lines(ctx, l, mode);
        return;
    }
    const int pattern = ctx->device.shadingPattern;
    if (!depth_tested(ctx)) qqshdpat(ctx, kSolidShadingPattern);
    const auto pass = [&](int side) { draw_vertex_faces(ctx, l, mode, side); };
    if (l.colours != nullptr) {
        pass(0);
    } else {
        // Unlike the shaded surfaces, AUTO draws the front side only.
        const int sides = ctx->graf3d.visibleSides;
        if (sides == 2 || sides == 3) {
            qqmswp(ctx);
            pass(1);
            qqmswp(ctx);
        }
        if (sides != 2) pass(0);
    }
    if (ctx->device.shadingPattern != pattern) qqshdpat(ctx, pattern);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void vtx3d(const double *xray, const double *yray, const double *zray, int n,
                      const char *copt)
{
    GlobalRecord *ctx = jqqlev(3, 3, "vtx3d");
    if (ctx == nullptr) return;
    draw_vertex_array(ctx, {xray, yray, zray, nullptr, nullptr, nullptr, nullptr, n}, copt);
}

KAVRIX_API void vtxc3d(const double *xray, const double *yray, const double *zray,
                       const int *icray, int n, const char *copt)
{
    GlobalRecord *ctx = jqqlev(3, 3, "vtxc3d");
    if (ctx == nullptr) return;
    if (icray == nullptr && n > 0) {
        warnin(ctx, 2);
        return;
    }
    draw_vertex_array(ctx, {xray, yray, zray, icray, nullptr, nullptr, nullptr, n}, copt);
}

KAVRIX_API void vtxn3d(const double *xray, const double *yray, const double *zray,
                       const double *xn, const double *yn, const double *zn, int n,
                       const char *copt)
{
    GlobalRecord *ctx = jqqlev(3, 3, "vtxn3d");
    if (ctx == nullptr) return;
    if ((xn == nullptr || yn == nullptr || zn == nullptr) && n > 0) {
        warnin(ctx, 2);
        return;
    }
    draw_vertex_array(ctx, {xray, yray, zray, nullptr, xn, yn, zn, n}, copt);
}

} // extern "C"
