// Isosurfaces w(x, y, z) = wlev of a function on a rectilinear grid:
// suriso draws them as lit triangles through the polygon dispatcher, isopts
// returns the triangle corners or counts the triangles.

#include <algorithm>
#include <cmath>
#include <vector>

#include "graf3d/surfaces/isosurface.h"
#include "graf3d/surfaces/shaded_faces.h"
#include "kavrix.h"

namespace kavrix {

namespace {

constexpr double kShortestNormal = 1e-35;

// The grid arguments checked: missing arrays, a negative size or a size whose
// matrix does not fit give warning 2, an array out of order warning 124.
bool grid_accepted(GlobalRecord *ctx, const IsoGrid &g)
{
    if (g.x == nullptr || g.y == nullptr || g.z == nullptr || g.w == nullptr || g.nx < 1 ||
        g.ny < 1 || g.nz < 1 ||
        static_cast<double>(g.nx) * g.ny * g.nz > static_cast<double>(INT32_MAX)) {
        warnin(ctx, 2);
        return false;
    }
    return jqqcmo(ctx, g.x, g.nx) == 0 && jqqcmo(ctx, g.y, g.ny) == 0 &&
           jqqcmo(ctx, g.z, g.nz) == 0;
}

// The state of every cell span of one axis against its range.
std::vector<IsoAxisState> axis_states(const GlobalRecord *ctx, int axis, const double *u, int n)
{
    std::vector<IsoAxisState> states(static_cast<std::size_t>(std::max(n - 1, 0)));
    for (int m = 0; m + 1 < n; ++m) states[static_cast<std::size_t>(m)] = iso_axis_state(ctx, axis, u[m], u[m + 1]);
    return states;
}

// Calls visit(cell) for every cell of the grid with triangles, clipped to the
// axis ranges; k outermost, i innermost. Cells inside the ranges are
// classified straight from the grid, so that the many without triangles cost
// little; gradients are computed only for cells that reach the level.
template <class Visit> void for_each_iso_cell(const GlobalRecord *ctx, const IsoGrid &g,
                                              double wlev, bool gradients, Visit &&visit)
{
    const auto sx = axis_states(ctx, 0, g.x, g.nx), sy = axis_states(ctx, 1, g.y, g.ny);
    const auto sz = axis_states(ctx, 2, g.z, g.nz);
    IsoCell c;
    for (int k = 0; k + 1 < g.nz; ++k) {
        if (sz[static_cast<std::size_t>(k)] == IsoAxisState::outside) continue;
        for (int j = 0; j + 1 < g.ny; ++j) {
            if (sy[static_cast<std::size_t>(j)] == IsoAxisState::outside) continue;
            const bool yz_inside = sz[static_cast<std::size_t>(k)] == IsoAxisState::inside &&
                                   sy[static_cast<std::size_t>(j)] == IsoAxisState::inside;
            for (int i = 0; i + 1 < g.nx; ++i) {
                const IsoAxisState x_state = sx[static_cast<std::size_t>(i)];
                if (x_state == IsoAxisState::outside) continue;
                const bool inside = yz_inside && x_state == IsoAxisState::inside;
                if (inside && grid_cell_index(g, i, j, k, wlev) <= 0) continue;
                load_iso_cell(g, i, j, k, gradients, c);
                if (!inside && (qqcub0(ctx, c) != 0 || iso_cell_index(c, wlev) <= 0)) continue;
                visit(c);
            }
        }
    }
}

// 1 when the triangle's corners face away from the viewer by their normals.
int facing_by_normals(const GlobalRecord *ctx, const IsoTriangles &t, int v)
{
    const double *eye = ctx->graf3d.viewPoint;
    const double mx = (t.x[v] + t.x[v + 2]) / 2 - eye[0];
    const double my = (t.y[v] + t.y[v + 2]) / 2 - eye[1];
    const double mz = (t.z[v] + t.z[v + 2]) / 2 - eye[2];
    double dot = 0.0;
    for (int q = v; q < v + 3; ++q) dot += mx * t.nx[q] + my * t.ny[q] + mz * t.nz[q];
    return dot > 0.0 ? 1 : 2;
}

// One triangle of the isosurface to the dispatcher, lit or in the pass colour.
void draw_iso_triangle(GlobalRecord *ctx, IsoTriangles &t, int v, int fixed,
                       const double fixed_rgb[3])
{
    Graf3dFields &f = ctx->graf3d;
    double x[kShadedPolygonCapacity], y[kShadedPolygonCapacity], z[kShadedPolygonCapacity];
    double r[kShadedPolygonCapacity], g[kShadedPolygonCapacity], b[kShadedPolygonCapacity];
    for (int q = 0; q < 3; ++q) {
        x[q] = t.x[v + q];
        y[q] = t.y[v + q];
        z[q] = t.z[v + q];
    }
    if (f.meshMode == 3) {
        qqdl3d(ctx, x, y, z, 3, f.faceColor);
        return;
    }
    if (f.meshMode == 4) {
        const int colours[3] = {f.faceColor, f.faceColor, f.faceColor};
        qqdp3d(ctx, x, y, z, colours, 3);
        return;
    }
    int colour = fixed;
    if (f.lightingOn == 1 && f.meshMode != 2) {
        for (int q = 0; q < 3; ++q) {
            double nx = t.nx[v + q], ny = t.ny[v + q], nz = t.nz[v + q];
            const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (len > kShortestNormal) {
                nx /= len;
                ny /= len;
                nz /= len;
            }
            qqglit(ctx, x[q], y[q], z[q], nx, ny, nz, r[q], g[q], b[q]);
        }
        colour = lit_face_colour(ctx, r, g, b, 3);
    } else {
        for (int q = 0; q < 3; ++q) {
            r[q] = fixed_rgb[0];
            g[q] = fixed_rgb[1];
            b[q] = fixed_rgb[2];
        }
    }
    qqds3d(ctx, x, y, z, r, g, b, 3, colour);
}

// One pass (qqsuriso): side 0 the front, 1 the back with the normals reversed.
void qqsuriso(GlobalRecord *ctx, const IsoGrid &g, double wlev, int side)
{
    FacePass pass(ctx);
    Graf3dFields &f = ctx->graf3d;
    double rgb[3] = {0.0, 0.0, 0.0};
    int fixed = ctx->device.currentColour;
    if (f.meshMode == 2 || (f.lightingOn != 1 && f.meshMode <= 1)) {
        double r[3], gr[3], b[3];
        fixed = qqclr3d(ctx, r, gr, b, 3);
        qqgrgb(ctx, fixed, &rgb[0], &rgb[1], &rgb[2]);
    }
    // Lit surfaces are kept inside the axis ranges by the cell clipping alone.
    const int clip_mode = f.clipMode3d;
    if (f.lightingOn == 1 && clip_mode == 0) f.clipMode3d = 2;
    ctx->kernel.internalCoordinates = 1;

    IsoTriangles t;
    for_each_iso_cell(ctx, g, wlev, true, [&](const IsoCell &c) {
        const int count = qqcub1(ctx, c, wlev, 0, &t);
        if (side == 1) {
            for (int v = 0; v < 3 * count; ++v) {
                t.nx[v] = -t.nx[v];
                t.ny[v] = -t.ny[v];
                t.nz[v] = -t.nz[v];
            }
        }
        for (int v = 0; v < 3 * count; v += 3) {
            if (ctx->kernel.cullMode != 0 && ctx->kernel.cullMode == facing_by_normals(ctx, t, v))
                continue;
            draw_iso_triangle(ctx, t, v, fixed, rgb);
        }
    });
    f.clipMode3d = clip_mode;
    ctx->kernel.internalCoordinates = 0;
}

// The triangles of the grid, facing the viewer, into the caller's arrays
// (user coordinates) while there is room; the number of corners stored.
int store_iso_corners(const GlobalRecord *ctx, const IsoGrid &g, double wlev, double *xt,
                      double *yt, double *zt, int nmax)
{
    int stored = 0;
    IsoTriangles t;
    for_each_iso_cell(ctx, g, wlev, false, [&](const IsoCell &c) {
        const int count = qqcub1(ctx, c, wlev, 2, &t);
        for (int v = 0; v < 3 * count; v += 3) {
            double bx[3], by[3], bz[3];
            for (int q = 0; q < 3; ++q) qqbas3(ctx, t.x[v + q], t.y[v + q], t.z[v + q], bx[q], by[q], bz[q]);
            const bool back = jqqbfc(ctx, bx, by, bz, 0) == 1;
            for (int q = 0; q < 3 && stored < nmax; ++q) {
                const int s = v + (back ? 2 - q : q);
                xt[stored] = t.x[s];
                yt[stored] = t.y[s];
                zt[stored] = t.z[s];
                ++stored;
            }
        }
    });
    return stored;
}

// The number of triangles of the whole grid, without clipping (jqqcu0).
int jqqcu0(const IsoGrid &g, double wlev)
{
    int count = 0;
    for (int k = 0; k + 1 < g.nz; ++k)
        for (int j = 0; j + 1 < g.ny; ++j)
            for (int i = 0; i + 1 < g.nx; ++i) {
                const int index = grid_cell_index(g, i, j, k, wlev);
                if (index > 0) count += ntrray[itrray[index][0]];
            }
    return count;
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void suriso(const double *xray, int nx, const double *yray, int ny,
                       const double *zray, int nz, const double *wmat, double wlev)
{
    GlobalRecord *ctx = jqqlev(3, 3, "suriso");
    if (ctx == nullptr || qqini3d(ctx, 0) != 0) return;
    const IsoGrid g{xray, yray, zray, wmat, nx, ny, nz};
    if (!grid_accepted(ctx, g) || std::isnan(wlev)) return;
    ShadedFrame frame(ctx, 0);
    if (frame.failed()) return;
    draw_both_sides(ctx, [&](int side) { qqsuriso(ctx, g, wlev, side); });
}

KAVRIX_API void isopts(const double *xray, int nx, const double *yray, int ny,
                       const double *zray, int nz, const double *wmat, double wlev,
                       double *xtri, double *ytri, double *ztri, int nmax, int *ntri)
{
    if (ntri != nullptr) *ntri = 0;
    GlobalRecord *ctx = jqqlev(3, 3, "isopts");
    if (ctx == nullptr) return;
    if (ctx->axes.axisSystemType != 3) {
        warnin(ctx, 35);
        return;
    }
    const IsoGrid g{xray, yray, zray, wmat, nx, ny, nz};
    if (ntri == nullptr || nmax < 0 || (nmax > 0 && (xtri == nullptr || ytri == nullptr || ztri == nullptr))) {
        warnin(ctx, 2);
        return;
    }
    if (!grid_accepted(ctx, g) || std::isnan(wlev)) return;
    *ntri = nmax == 0 ? jqqcu0(g, wlev) : store_iso_corners(ctx, g, wlev, xtri, ytri, ztri, nmax);
}

} // extern "C"
