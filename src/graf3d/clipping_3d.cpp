// 3D clipping: the selector clip3d, segments against the box faces or the
// view volume, polygons of up to 8 vertices against the box faces
// (Sutherland-Hodgman, colours carried for the z-buffer), and the nearest
// point of two lines used by tube joints.

#include <cmath>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "raster/raster.h"

namespace kavrix {

namespace {

constexpr double kParallel = 1e-35;
constexpr int kPolygonCapacity = 8;

// Cut of the segment p1-p2 with the plane where coordinate `axis` equals c;
// false when the segment is parallel to the plane and off it.
bool cut_with_plane(double p1[3], const double p2[3], int axis, double c)
{
    const double d = p2[axis] - p1[axis];
    if (std::fabs(d) < kParallel) return std::fabs(c - p1[axis]) < kParallel;
    const double t = (c - p1[axis]) / d;
    for (int k = 0; k < 3; ++k) p1[k] = k == axis ? c : p1[k] + t * (p2[k] - p1[k]);
    return true;
}

// Inner side of box face plane `code` (1..6: x low, x high, y low, ...).
bool on_inner_side(const double p[3], double value, int code)
{
    if (code < 1 || code > 6) return true;
    const double v = p[(code - 1) / 2];
    return code % 2 == 1 ? v >= value : v <= value;
}

struct Polygon {
    double v[6][kPolygonCapacity]; // x, y, z, red, green, blue
    int n = 0;
};

// One face of the polygon clipper; false when the output would need more
// than the capacity.
bool clip_polygon_at_face(const Polygon &in, Polygon &out, double value, int code, bool colours)
{
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        const int j = i == 0 ? in.n - 1 : i - 1;
        const double cur[3] = {in.v[0][i], in.v[1][i], in.v[2][i]};
        const double pred[3] = {in.v[0][j], in.v[1][j], in.v[2][j]};
        const bool cur_in = on_inner_side(cur, value, code);
        const bool pred_in = on_inner_side(pred, value, code);
        if (cur_in != pred_in) {
            if (out.n >= kPolygonCapacity) return false;
            double cut[3] = {cur[0], cur[1], cur[2]};
            static_cast<void>(cut_with_plane(cut, pred, (code - 1) / 2, value));
            for (int k = 0; k < 3; ++k) out.v[k][out.n] = cut[k];
            const double whole = std::hypot(cur[0] - pred[0], cur[1] - pred[1], cur[2] - pred[2]);
            const double part = std::hypot(cur[0] - cut[0], cur[1] - cut[1], cur[2] - cut[2]);
            const float f = whole > 0 ? static_cast<float>(part / whole) : 0.0f;
            for (int k = 3; k < 6; ++k)
                out.v[k][out.n] = colours ? in.v[k][i] + f * (in.v[k][j] - in.v[k][i]) : in.v[k][i];
            ++out.n;
        }
        if (cur_in) {
            if (out.n >= kPolygonCapacity) return false;
            for (int k = 0; k < 6; ++k) out.v[k][out.n] = in.v[k][i];
            ++out.n;
        }
    }
    return true;
}

} // namespace

int qqclp1(const GlobalRecord *ctx, double x[2], double y[2], double z[2])
{
    // Each pass moves one end onto a face, so three passes per end suffice;
    // the bound keeps rounding from looping.
    for (int pass = 0; pass < 8; ++pass) {
        int c0[3], c1[3];
        const int out0 = chkvl3(ctx, x[0], y[0], z[0], c0);
        const int out1 = chkvl3(ctx, x[1], y[1], z[1], c1);
        if (out0 == 0 && out1 == 0) return 1;
        for (int k = 0; k < 3; ++k)
            if (c0[k] == c1[k] && c0[k] != 2) return 0;
        const int e = out0 != 0 ? 0 : 1;
        const int *codes = e == 0 ? c0 : c1;
        int axis = 0;
        while (codes[axis] == 2) ++axis;
        const double h = ctx->axes.box3dLength[axis] / 2;
        double p[3] = {x[e], y[e], z[e]};
        const double q[3] = {x[1 - e], y[1 - e], z[1 - e]};
        if (!cut_with_plane(p, q, axis, codes[axis] == 1 ? -h : h)) return 0;
        x[e] = p[0];
        y[e] = p[1];
        z[e] = p[2];
    }
    return chkvl3(ctx, x[0], y[0], z[0], nullptr) == 0 && chkvl3(ctx, x[1], y[1], z[1], nullptr) == 0;
}

int qqclp3(double x[2], double y[2], double z[2], double w[2])
{
    double bounds[2][6];
    int codes[2] = {0, 0};
    for (int e = 0; e < 2; ++e) {
        const double b[6] = {w[e] + x[e], w[e] - x[e], w[e] + y[e], w[e] - y[e], z[e], w[e] - z[e]};
        for (int k = 0; k < 6; ++k) {
            bounds[e][k] = b[k];
            if (b[k] < 0 || std::isnan(b[k])) codes[e] |= 1 << k;
        }
    }
    if ((codes[0] & codes[1]) != 0) return 0;
    double t_in = 0, t_out = 1;
    for (int k = 0; k < 6; ++k) {
        const double b0 = bounds[0][k], b1 = bounds[1][k];
        if (!(b0 < 0 || b1 < 0)) continue;
        const double t = b0 / (b0 - b1);
        if (b0 < 0) t_in = std::max(t_in, t);
        else t_out = std::min(t_out, t);
    }
    if (!(t_in < t_out)) return 0;
    double *c[4] = {x, y, z, w};
    for (double *a : c) {
        const double p0 = a[0], p1 = a[1];
        if (t_out != 1) a[1] = p0 + t_out * (p1 - p0);
        if (t_in != 0) a[0] = p0 + t_in * (p1 - p0);
    }
    return 1;
}

int qqcsc3(double x, double y, double z, double w)
{
    return (x >= -w && x <= w && y >= -w && y <= w && z >= 0 && z <= w) ? 0 : 1;
}

int qqclp2(const GlobalRecord *ctx, double *x, double *y, double *z, double *r, double *g,
           double *b, int n)
{
    if (n <= 0 || n > kPolygonCapacity) return 0;
    const bool colours = depth_tested(ctx);
    Polygon poly, work;
    double *arrays[6] = {x, y, z, r, g, b};
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < n; ++i) poly.v[k][i] = arrays[k] == nullptr ? 0.0 : arrays[k][i];
    poly.n = n;
    for (int axis = 0; axis < 3; ++axis) {
        const double h = ctx->axes.box3dLength[axis] / 2;
        if (!clip_polygon_at_face(poly, work, -h, 2 * axis + 1, colours)) return 0;
        if (!clip_polygon_at_face(work, poly, h, 2 * axis + 2, colours)) return 0;
        if (poly.n == 0) return 0;
    }
    for (int k = 0; k < 6; ++k) {
        if (arrays[k] == nullptr || (k >= 3 && !colours)) continue;
        for (int i = 0; i < poly.n; ++i) arrays[k][i] = poly.v[k][i];
    }
    return poly.n;
}

int qqclr3d(const GlobalRecord *ctx, double *r, double *g, double *b, int n)
{
    const Graf3dFields &f = ctx->graf3d;
    const bool channels = depth_tested(ctx);
    int colour = ctx->device.currentColour;
    if (f.meshMode == 2) {
        // Filled with the background so that only the mesh shows; a lit
        // picture on a reversed (white) screen swaps black and white.
        colour = ctx->raster.backgroundIndex;
        if (channels && f.lightingOn == 1 && ctx->device.screenMode == 2) {
            if (colour == 255) colour = 0;
            else if (colour == 0) colour = 255;
        }
    } else if (f.lightingOn != 1 && f.surfaceColorsSet == 1 && f.surfaceSideColors[0] != -1) {
        colour = f.surfaceSideColors[0];
    }
    if (!channels || n < 1 || r == nullptr || g == nullptr || b == nullptr) return colour;
    qqgrgb(ctx, colour, &r[0], &g[0], &b[0]);
    for (int i = 1; i < n; ++i) {
        r[i] = r[0];
        g[i] = g[0];
        b[i] = b[0];
    }
    return colour;
}

void qqcut3d(const double p1[3], const double p2[3], const double q1[3], const double q2[3],
             double &x, double &y, double &z)
{
    double u[3], v[3], w[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = p2[k] - p1[k];
        v[k] = q2[k] - q1[k];
        w[k] = p1[k] - q1[k];
    }
    auto dot = [](const double *a, const double *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    const double a = dot(u, u), bb = dot(u, v), c = dot(v, v), d = dot(u, w), e = dot(v, w);
    const double det = a * c - bb * bb;
    if (det < kParallel) {
        x = p2[0];
        y = p2[1];
        z = p2[2];
        return;
    }
    const double s = (e * bb - c * d) / det;
    x = p1[0] + s * u[0];
    y = p1[1] + s * u[1];
    z = p1[2] + s * u[2];
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void clip3d(const char *copt)
{
    GlobalRecord *ctx = chkini("clip3d");
    const int mode = choose_keyword(ctx, "WORL+EYE +NONE", 3, copt);
    if (mode != 0) ctx->graf3d.clipMode3d = mode - 1;
}

} // extern "C"
