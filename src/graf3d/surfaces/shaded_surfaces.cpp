// Shaded surfaces of matrices: surshd colours each cell of z(x, y) by z
// through the colour scale, surshc by a second matrix w(x, y). Every cell
// goes to the polygon dispatcher; hidden surfaces are removed by the depth
// sort, or by the z-buffer (opened for the call when colours run smoothly
// across the cells, unless the caller opened one). The back side is drawn
// first, with front and back colours and materials exchanged, then the
// front side.
// Also surmsh (how cells are drawn) and txture (a reproducible noise matrix).

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "graf3d/surfaces/shaded_faces.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// The grid of one shaded surface call: w is the colour matrix (z for surshd).
struct ShadedGrid {
    const double *x, *y, *z, *w;
    int nx, ny;

    std::size_t at(int i, int j) const
    {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(ny) +
               static_cast<std::size_t>(j);
    }
    bool finite_node(int i, int j) const
    {
        return std::isfinite(x[i]) && std::isfinite(y[j]) && std::isfinite(z[at(i, j)]) &&
               std::isfinite(w[at(i, j)]);
    }
    bool finite_cell(int i, int j) const
    {
        return finite_node(i, j) && finite_node(i + 1, j) && finite_node(i + 1, j + 1) &&
               finite_node(i, j + 1);
    }
};

// Corner k (0..3) of cell (i, j): (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1).
constexpr int kCornerDi[4] = {0, 1, 1, 0};
constexpr int kCornerDj[4] = {0, 0, 1, 1};

// A cell of box corners with its colours, in the dispatcher's work arrays.
struct ShadedCell {
    double x[kShadedPolygonCapacity], y[kShadedPolygonCapacity], z[kShadedPolygonCapacity];
    double r[kShadedPolygonCapacity], g[kShadedPolygonCapacity], b[kShadedPolygonCapacity];
    double v[4]; // colour values of the corners (z or w)
};

void box_point(const GlobalRecord *ctx, const ShadedGrid &s, int i, int j, double &xb,
               double &yb, double &zb)
{
    qqbas3(ctx, s.x[i], s.y[j], s.z[s.at(i, j)], xb, yb, zb);
}

// The unit normal of cell (a, b) from its corners (a, b), (a + 1, b), (a + 1, b + 1).
void cell_normal(const GlobalRecord *ctx, const ShadedGrid &s, int a, int b, int side,
                 double n[3])
{
    double p[3][3];
    for (int k = 0; k < 3; ++k)
        box_point(ctx, s, a + kCornerDi[k], b + kCornerDj[k], p[k][0], p[k][1], p[k][2]);
    qqgnvc(p[0], p[1], p[2], n[0], n[1], n[2], side);
}

// The diffuse material of a corner: its colour in the scale, when the scale colours.
void diffuse_from_scale(GlobalRecord *ctx, double v)
{
    if (ctx->kernel.zScaleColoring != 0) return;
    double *m = ctx->graf3d.materialDiffuse;
    qqgrgb(ctx, jqqclr(ctx, v), &m[0], &m[1], &m[2]);
}

// Smooth lighting: each corner lit once per cell around it that lies inside
// the grid (and holds numbers), with that cell's normal; the mean.
void light_corners_smooth(GlobalRecord *ctx, const ShadedGrid &s, int i, int j, int side,
                          ShadedCell &c)
{
    for (int k = 0; k < 4; ++k) {
        const int ci = i + kCornerDi[k], cj = j + kCornerDj[k];
        diffuse_from_scale(ctx, c.v[k]);
        double sum[3] = {0.0, 0.0, 0.0};
        int count = 0;
        for (int a = ci - 1; a <= ci; ++a) {
            for (int b = cj - 1; b <= cj; ++b) {
                if (a < 0 || b < 0 || a > s.nx - 2 || b > s.ny - 2 || !s.finite_cell(a, b)) continue;
                double n[3], rgb[3];
                cell_normal(ctx, s, a, b, side, n);
                qqglit(ctx, c.x[k], c.y[k], c.z[k], n[0], n[1], n[2], rgb[0], rgb[1], rgb[2]);
                for (int q = 0; q < 3; ++q) sum[q] += rgb[q];
                ++count;
            }
        }
        c.r[k] = sum[0] / count; // the cell itself always counts
        c.g[k] = sum[1] / count;
        c.b[k] = sum[2] / count;
    }
}

// Flat lighting: one normal for the cell, each corner lit at its place.
void light_corners_flat(GlobalRecord *ctx, int side, ShadedCell &c)
{
    const double p0[3] = {c.x[0], c.y[0], c.z[0]}, p1[3] = {c.x[1], c.y[1], c.z[1]};
    const double p2[3] = {c.x[2], c.y[2], c.z[2]};
    double n[3];
    qqgnvc(p0, p1, p2, n[0], n[1], n[2], side);
    for (int k = 0; k < 4; ++k) {
        diffuse_from_scale(ctx, c.v[k]);
        qqglit(ctx, c.x[k], c.y[k], c.z[k], n[0], n[1], n[2], c.r[k], c.g[k], c.b[k]);
    }
}

// The mean of the four corner colours as a colour value; with a z-buffer or
// image raster every corner takes it.
int mean_corner_colour(const GlobalRecord *ctx, ShadedCell &c)
{
    double m[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 4; ++k) {
        m[0] += c.r[k] / 4;
        m[1] += c.g[k] / 4;
        m[2] += c.b[k] / 4;
    }
    for (double &q : m) q = std::clamp(q, 0.0, 1.0);
    if (depth_tested(ctx)) {
        for (int k = 0; k < 4; ++k) {
            c.r[k] = m[0];
            c.g[k] = m[1];
            c.b[k] = m[2];
        }
    }
    return intrgb(m[0], m[1], m[2]);
}

void fill_corners(const GlobalRecord *ctx, int colour, ShadedCell &c)
{
    double r = 0, g = 0, b = 0;
    qqgrgb(ctx, colour, &r, &g, &b);
    for (int k = 0; k < 4; ++k) {
        c.r[k] = r;
        c.g[k] = g;
        c.b[k] = b;
    }
}

// The colour of one cell by the lighting and shading settings; fixed is the
// colour of the pass (mesh ONLY, or unlit and not coloured by the scale).
int cell_colour(GlobalRecord *ctx, const ShadedGrid &s, int i, int j, int side, int fixed,
                ShadedCell &c)
{
    const bool smooth = ctx->kernel.smoothShading == 1;
    if (ctx->graf3d.lightingOn == 1) {
        if (!smooth) {
            light_corners_flat(ctx, side, c);
            return mean_corner_colour(ctx, c);
        }
        light_corners_smooth(ctx, s, i, j, side, c);
        double m[3] = {0.0, 0.0, 0.0};
        for (int k = 0; k < 4; ++k) {
            m[0] += c.r[k] / 4;
            m[1] += c.g[k] / 4;
            m[2] += c.b[k] / 4;
        }
        return intrgb(std::clamp(m[0], 0.0, 1.0), std::clamp(m[1], 0.0, 1.0),
                      std::clamp(m[2], 0.0, 1.0));
    }
    if (ctx->kernel.zScaleColoring == 1) return fixed;
    const int colour = jqqclr(ctx, (c.v[0] + c.v[1] + c.v[2] + c.v[3]) * 0.25);
    if (smooth) {
        for (int k = 0; k < 4; ++k) qqgrgb(ctx, jqqclr(ctx, c.v[k]), &c.r[k], &c.g[k], &c.b[k]);
    } else if (depth_tested(ctx)) {
        fill_corners(ctx, colour, c);
    }
    return colour;
}

// One pass over every cell: side 0 the front, 1 the back (the facing test
// and the normals reversed).
void draw_shaded_cells(GlobalRecord *ctx, const ShadedGrid &s, int side)
{
    Graf3dFields &f = ctx->graf3d;
    const int saved_face = f.faceColor, saved_colour = ctx->device.currentColour;
    if (f.faceColor == -1) f.faceColor = saved_colour;
    double saved_diffuse[3];
    std::copy(f.materialDiffuse, f.materialDiffuse + 3, saved_diffuse);

    ShadedCell c{};
    const int mesh = f.meshMode;
    int fixed = saved_colour;
    if (mesh == 2 || (f.lightingOn != 1 && mesh <= 1)) fixed = qqclr3d(ctx, c.r, c.g, c.b, 4);
    const int points[4] = {f.faceColor, f.faceColor, f.faceColor, f.faceColor};

    for (int i = 0; i + 1 < s.nx; ++i) {
        for (int j = 0; j + 1 < s.ny; ++j) {
            if (!s.finite_cell(i, j)) continue;
            for (int k = 0; k < 4; ++k) {
                const int ci = i + kCornerDi[k], cj = j + kCornerDj[k];
                box_point(ctx, s, ci, cj, c.x[k], c.y[k], c.z[k]);
                c.v[k] = s.w[s.at(ci, cj)];
            }
            if (ctx->kernel.cullMode != 0 && ctx->kernel.cullMode == jqqbfc(ctx, c.x, c.y, c.z, side))
                continue;
            if (mesh == 3) {
                qqdl3d(ctx, c.x, c.y, c.z, 4, f.faceColor);
                continue;
            }
            if (mesh == 4) {
                qqdp3d(ctx, c.x, c.y, c.z, points, 4);
                continue;
            }
            const int colour = mesh == 2 ? fixed : cell_colour(ctx, s, i, j, side, fixed, c);
            if (mesh == 2) fill_corners(ctx, fixed, c);
            qqds3d(ctx, c.x, c.y, c.z, c.r, c.g, c.b, 4, colour);
        }
    }
    std::copy(saved_diffuse, saved_diffuse + 3, f.materialDiffuse);
    qqsclr(ctx, saved_colour);
    f.faceColor = saved_face;
}

// Values that are not numbers: the cells around them are left out, and the
// protocol counts them.
long long count_non_finite(const ShadedGrid &s, bool colours_apart)
{
    long long count = 0;
    for (int i = 0; i < s.nx; ++i) count += std::isfinite(s.x[i]) ? 0 : 1;
    for (int j = 0; j < s.ny; ++j) count += std::isfinite(s.y[j]) ? 0 : 1;
    const std::size_t n = s.at(s.nx, 0);
    for (std::size_t k = 0; k < n; ++k) {
        count += std::isfinite(s.z[k]) ? 0 : 1;
        if (colours_apart) count += std::isfinite(s.w[k]) ? 0 : 1;
    }
    return count;
}

// The colour range: zscale, else the Z axis (surshd) or the finite values of w.
void set_colour_range(GlobalRecord *ctx, const ShadedGrid &s, bool colours_apart)
{
    const Graf3dFields &g = ctx->graf3d;
    double lo = g.zAxisScale[0], hi = g.zAxisScale[1];
    if (g.zScaleSet == 1) {
        lo = g.zScaleRange[0];
        hi = g.zScaleRange[1];
    } else if (colours_apart) {
        lo = INFINITY;
        hi = -INFINITY;
        for (std::size_t k = 0, n = s.at(s.nx, 0); k < n; ++k) {
            if (!std::isfinite(s.w[k])) continue;
            lo = std::min(lo, s.w[k]);
            hi = std::max(hi, s.w[k]);
        }
        if (lo > hi) lo = hi = 0.0;
    }
    setzpa(ctx, lo, hi);
}

// Checks and draws one shaded surface: both passes inside the z-buffer
// (smooth shading) or the depth sort (opened here unless a z-buffer, an
// image raster or the caller's depth sort takes the cells).
void shaded_surface(GlobalRecord *ctx, const ShadedGrid &s, bool colours_apart)
{
    if (s.x == nullptr || s.y == nullptr || s.z == nullptr || s.w == nullptr || s.nx < 2 ||
        s.ny < 2 || static_cast<long long>(s.nx) * s.ny > INT32_MAX) {
        warnin(ctx, 2);
        return;
    }
    if (qqini3d(ctx, 0) != 0) return;
    count_skipped_nan(ctx, count_non_finite(s, colours_apart));
    set_colour_range(ctx, s, colours_apart);

    const int sides = ctx->graf3d.visibleSides;
    const long long cells =
        static_cast<long long>(s.nx - 1) * (s.ny - 1) * (sides == 0 || sides == 3 ? 2 : 1);
    const ShadedFrame frame(ctx, cells);
    if (frame.failed()) return;
    draw_both_sides(ctx, [&](int side) { draw_shaded_cells(ctx, s, side); });
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void surshd(const double *xray, int nx, const double *yray, int ny, const double *zmat)
{
    GlobalRecord *ctx = jqqlev(3, 3, "surshd");
    if (ctx == nullptr) return;
    shaded_surface(ctx, ShadedGrid{xray, yray, zmat, zmat, nx, ny}, false);
}

KAVRIX_API void surshc(const double *xray, int nx, const double *yray, int ny, const double *zmat,
                       const double *wmat)
{
    GlobalRecord *ctx = jqqlev(3, 3, "surshc");
    if (ctx == nullptr) return;
    shaded_surface(ctx, ShadedGrid{xray, yray, zmat, wmat, nx, ny}, true);
}

KAVRIX_API void surmsh(const char *copt)
{
    GlobalRecord *ctx = chkini("surmsh");
    const int mode = choose_keyword(ctx, "OFF +ON  +ONLY+LINE+POIN", 5, copt);
    if (mode != 0) ctx->graf3d.meshMode = mode - 1;
}

KAVRIX_API void txture(int *itmat, int nw, int nh)
{
    if (itmat == nullptr || nw < 1 || nh < 1) return;
    // The minimal standard generator, 16807 x mod 2^31 - 1, by Schrage's
    // decomposition so that no product overflows; it starts at 1 on every call.
    constexpr long long kModulus = 2147483647, kQuotient = 127773, kRemainder = 2836;
    long long state = 1;
    const long long n = static_cast<long long>(nw) * nh;
    for (long long k = 0; k < n; ++k) {
        state = 16807 * (state % kQuotient) - kRemainder * (state / kQuotient);
        if (state < 0) state += kModulus;
        const float fraction = static_cast<float>(static_cast<double>(state) / kModulus);
        itmat[k] = static_cast<int>(fraction * 255.0 + 0.5);
    }
}

} // extern "C"
