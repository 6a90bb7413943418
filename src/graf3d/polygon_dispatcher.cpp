// The shaded polygon dispatcher: every filled 3D polygon (surface cells,
// faces of solids, ...) arrives here in box coordinates with a colour per
// vertex, is clipped and projected, and goes to the depth-sort store or is
// filled at once as a fan of triangles, then outlined by the mesh mode. Its
// companions draw the edges and corner marks of polygons the same way, fill
// one projected triangle (qqftri), and test faces for culling (jqqbfc).

#include <cmath>

#include "graf3d/ply_output.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// A polygon projected to plot coordinates (no origin shift) with its depths.
struct ProjectedPolygon {
    double x[kShadedPolygonCapacity], y[kShadedPolygonCapacity], z[kShadedPolygonCapacity];
    int n;
};

bool outside_box(const GlobalRecord *ctx, const double *x, const double *y, const double *z,
                 int n)
{
    const double *l = ctx->axes.box3dLength;
    for (int i = 0; i < n; ++i)
        if (std::fabs(x[i]) > l[0] / 2 || std::fabs(y[i]) > l[1] / 2 || std::fabs(z[i]) > l[2] / 2)
            return true;
    return false;
}

// Projects the n vertices; false when the polygon is to be dropped: a
// vertex leaves the view volume in clip mode 1, or lies behind the eye,
// where dividing by W would mirror it into the picture.
bool project_polygon(const GlobalRecord *ctx, const double *x, const double *y, const double *z,
                     int n, ProjectedPolygon &out)
{
    const bool view_volume = ctx->graf3d.clipMode3d == 1;
    for (int i = 0; i < n; ++i) {
        const ClipPoint c = qqgsc3(ctx, x[i], y[i], z[i]);
        if (view_volume && qqcsc3(c.x, c.y, c.z, c.w) != 0) return false;
        if (!project_clip_point(ctx, c, out.x[i], out.y[i])) return false;
        out.z[i] = c.z / c.w;
        if (!std::isfinite(out.z[i])) return false;
    }
    out.n = n;
    return true;
}

bool depth_sorting(const GlobalRecord *ctx)
{
    const Graf3dFields &g = ctx->graf3d;
    return g.depthSortActive == 1 && g.depthSortOn == 1 && !depth_tested(ctx);
}

} // namespace

void outline_projected(GlobalRecord *ctx, const double *x, const double *y, int n, int edge,
                       int colour)
{
    if (edge < 0 || edge > n) return;
    qqsclr(ctx, colour);
    if (edge == 0) {
        arealx(ctx, x, y, n);
    } else {
        strtqq(ctx, x[edge - 1], y[edge - 1]);
        connqq(ctx, x[edge % n], y[edge % n]);
    }
    qqstrk(ctx);
}

namespace {

// A plus sign of half-size v at a plot point with the origin shift.
void mark_point(GlobalRecord *ctx, double x, double y, int v)
{
    qqmove(ctx, x - v, y);
    qqdraw(ctx, x + v, y);
    qqmove(ctx, x, y - v);
    qqdraw(ctx, x, y + v);
}

// The same plus sign as two depth-tested lines at depth z on the raster.
void mark_pixels(GlobalRecord *ctx, double x, double y, double z, int v, int colour)
{
    double px = 0, py = 0;
    plot_to_pixels(ctx, x, y, px, py);
    const double d = v * ctx->device.deviceScale * ctx->graf3d.pixelScale;
    const double zz[2] = {z, z};
    const double hx[2] = {px - d, px + d}, hy[2] = {py, py};
    qqzlin(ctx, hx, hy, colour, zz);
    const double vx[2] = {px, px}, vy[2] = {py - d, py + d};
    qqzlin(ctx, vx, vy, colour, zz);
}

} // namespace

void fill_triangle_fan(GlobalRecord *ctx, const double *x, const double *y, int n, int colour)
{
    double tx[3] = {x[0], x[1], x[2]}, ty[3] = {y[0], y[1], y[2]};
    qqftri(ctx, tx, ty, colour);
    for (int e = 3; e < n; ++e) {
        // Vertex e takes slot 1 when odd, slot 2 when even: (0, 3, 2), (0, 3, 4), ...
        const int slot = e % 2 == 1 ? 1 : 2;
        tx[slot] = x[e];
        ty[slot] = y[e];
        double fx[3] = {tx[0], tx[1], tx[2]}, fy[3] = {ty[0], ty[1], ty[2]};
        qqftri(ctx, fx, fy, colour);
    }
}

namespace {

// The z-buffer or image raster: the polygon in pixels as a fan of Gouraud
// triangles with its vertex colours, then its outline as depth-tested
// lines (all edges for edge 0, else edge number edge alone).
void shade_in_pixels(GlobalRecord *ctx, ProjectedPolygon &p, const double *r, const double *g,
                     const double *b, int edge)
{
    const int n = p.n;
    for (int i = 0; i < n; ++i) plot_to_pixels(ctx, p.x[i], p.y[i], p.x[i], p.y[i]);
    for (int e = 2; e < n; ++e) {
        // Triangles (0, 1, 2), (0, 3, 2), (0, 3, 4), ...: vertex e takes the
        // slot of the vertex two before it.
        const int u = e % 2 == 1 ? e : e - 1, w = e % 2 == 1 ? e - 1 : e;
        const int k[3] = {0, u, w};
        const double tx[3] = {p.x[k[0]], p.x[k[1]], p.x[k[2]]};
        const double ty[3] = {p.y[k[0]], p.y[k[1]], p.y[k[2]]};
        const double tz[3] = {p.z[k[0]], p.z[k[1]], p.z[k[2]]};
        const double tr[3] = {r[k[0]], r[k[1]], r[k[2]]};
        const double tg[3] = {g[k[0]], g[k[1]], g[k[2]]};
        const double tb[3] = {b[k[0]], b[k[1]], b[k[2]]};
        qqztri(ctx, tx, ty, tz, tr, tg, tb);
    }
    const Graf3dFields &f = ctx->graf3d;
    if (f.meshMode != 1 && f.meshMode != 2) return;
    if (edge < 0 || edge > n) return;
    for (int i = 0; i < n; ++i) {
        if (edge != 0 && i != edge - 1) continue;
        const int j = (i + 1) % n;
        const double lx[2] = {p.x[i], p.x[j]}, ly[2] = {p.y[i], p.y[j]}, lz[2] = {p.z[i], p.z[j]};
        qqzlin(ctx, lx, ly, f.faceColor, lz);
    }
}

} // namespace

void qqds3d(GlobalRecord *ctx, double *x, double *y, double *z, double *r, double *g, double *b,
            int n, int colour)
{
    if (n < 3 || n > kShadedPolygonCapacity) return;
    const Graf3dFields &f = ctx->graf3d;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(z[i])) return;
    if (f.plyEnabled == 1) collect_ply_polygon(ctx, x, y, z, r, g, b, n, colour);
    if (f.clipMode3d == 0 && outside_box(ctx, x, y, z, n)) {
        n = qqclp2(ctx, x, y, z, r, g, b, n);
        if (n < 3) return;
    }
    ProjectedPolygon p;
    if (!project_polygon(ctx, x, y, z, n, p)) return;

    // Filled contours on surfaces outline only the edge that lies on a level.
    const int edge = ctx->contour.contourPolygonKind;
    if (depth_sorting(ctx)) {
        double depth = 0.0;
        for (int i = 0; i < n; ++i) depth += p.z[i];
        const DepthSortOutline outline{edge != 0 ? edge : f.faceColor, edge != 0};
        (void)qqsput(ctx, p.x, p.y, n, depth / n, colour, outline);
        return;
    }
    if (depth_tested(ctx)) {
        shade_in_pixels(ctx, p, r, g, b, edge);
        return;
    }
    fill_triangle_fan(ctx, p.x, p.y, n, colour);
    if (f.meshMode == 1 || f.meshMode == 2) outline_projected(ctx, p.x, p.y, n, edge, f.faceColor);
}

void qqdl3d(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n,
            int colour)
{
    const Graf3dFields &f = ctx->graf3d;
    if (n < 2 || (depth_sorting(ctx) && f.meshMode <= 2)) return;
    bool colour_set = false;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        double xs[2] = {x[i], x[j]}, ys[2] = {y[i], y[j]}, zs[2] = {z[i], z[j]};
        if (f.clipMode3d == 0 && qqclp1(ctx, xs, ys, zs) != 1) continue;
        ClipPoint a = qqgsc3(ctx, xs[0], ys[0], zs[0]), e = qqgsc3(ctx, xs[1], ys[1], zs[1]);
        if (f.clipMode3d == 1) {
            double cx[2] = {a.x, e.x}, cy[2] = {a.y, e.y}, cz[2] = {a.z, e.z}, cw[2] = {a.w, e.w};
            if (qqclp3(cx, cy, cz, cw) != 1) continue;
            a = {cx[0], cy[0], cz[0], cw[0]};
            e = {cx[1], cy[1], cz[1], cw[1]};
        }
        bool start_moved = false, end_moved = false;
        if (!cut_behind_eye(ctx, a, e, start_moved, end_moved)) continue;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!project_clip_point(ctx, a, x0, y0) || !project_clip_point(ctx, e, x1, y1)) continue;
        if (depth_tested(ctx)) {
            double lx[2], ly[2];
            plot_to_pixels(ctx, x0, y0, lx[0], ly[0]);
            plot_to_pixels(ctx, x1, y1, lx[1], ly[1]);
            const double lz[2] = {a.z / a.w, e.z / e.w};
            qqzlin(ctx, lx, ly, colour, lz);
            continue;
        }
        if (!colour_set && colour != ctx->device.currentColour) qqsclr(ctx, colour);
        colour_set = true;
        strtqq(ctx, x0, y0);
        connqq(ctx, x1, y1);
    }
}

void qqdp3d(GlobalRecord *ctx, const double *x, const double *y, const double *z,
            const int *colours, int n)
{
    const Graf3dFields &f = ctx->graf3d;
    int v = ctx->axes.symbolSize / 5;
    if (v % 2 == 0) ++v; // an odd half-size keeps the cross centred on a unit
    for (int i = 0; i < n; ++i) {
        if (f.clipMode3d == 0 && chkvl3(ctx, x[i], y[i], z[i], nullptr) != 0) continue;
        const ClipPoint c = qqgsc3(ctx, x[i], y[i], z[i]);
        if (f.clipMode3d == 1 && qqcsc3(c.x, c.y, c.z, c.w) != 0) continue;
        double xp = 0, yp = 0;
        if (!project_clip_point(ctx, c, xp, yp)) continue;
        if (depth_tested(ctx)) {
            mark_pixels(ctx, xp, yp, c.z / c.w, v, colours[i]);
            continue;
        }
        if (colours[i] != ctx->device.currentColour) qqsclr(ctx, colours[i]);
        mark_point(ctx, xp + ctx->kernel.plotOffsetX, yp + ctx->kernel.plotOffsetY, v);
    }
    qqstrk(ctx);
}

void qqftri(GlobalRecord *ctx, double *x, double *y, int colour)
{
    const KernelFields &k = ctx->kernel;
    const DeviceFields &d = ctx->device;
    // A triangle the clipping circle cuts keeps to it: pixel by pixel on
    // screens and rasters, else through the area fill, which cuts it.
    const bool cut = circle_clip_cuts(ctx, x, y, 3, k.plotOffsetX, k.plotOffsetY);
    const bool fast = k.hwShadeMode != 0 && d.shieldCount == 0 && !pen_projects(ctx) &&
                      !base_transform_active(ctx) && ctx->maps.projection < 30 &&
                      (d.deviceCode <= 100 || (d.deviceCode > 600 && d.deviceCode <= 700));
    if (fast) {
        int ix[3], iy[3];
        for (int i = 0; i < 3; ++i) {
            const double px = x[i] + k.plotOffsetX, py = y[i] + k.plotOffsetY;
            ix[i] = trunc_to_int((k.pageOrientation == 1 ? py : px) * d.deviceScale);
            iy[i] = trunc_to_int((k.pageOrientation == 1 ? k.pageWidth - px : py) * d.deviceScale);
        }
        const PixelCircle circle = pixel_clip_circle(ctx);
        const PixelCircle *within = cut ? &circle : nullptr;
        // Transparent screen output is blended in the memory raster's layer.
        if (d.deviceCode <= 100 && ctx->graf3d.transparencyOn == 0)
            qqwftr(ctx, ix, iy, colour, within);
        else
            qqvftr(ctx, ix, iy, colour, within);
        return;
    }
    qqsclr(ctx, colour);
    if (!pen_projects(ctx) && d.shieldCount == 0 && !base_transform_active(ctx) && !cut) {
        const double px[3] = {x[0] + k.plotOffsetX, x[1] + k.plotOffsetX, x[2] + k.plotOffsetX};
        const double py[3] = {y[0] + k.plotOffsetY, y[1] + k.plotOffsetY, y[2] + k.plotOffsetY};
        if (write_postscript_triangle(ctx, px, py)) return;
    }
    dareaf(ctx, x, y, 3);
}

int qqini3d(GlobalRecord *ctx, int mode)
{
    if (ctx->axes.axisSystemType != 3) {
        warnin(ctx, 35);
        return 1;
    }
    if (ctx->kernel.smoothShading == 1 && mode >= 0) {
        const int code = ctx->device.deviceCode;
        if ((code > 100 && code <= 500) || code > 700) {
            warnin(ctx, 40);
            return 1;
        }
        if (mode == 1 && !depth_tested(ctx)) {
            no_z_buffer_error(ctx);
            return 1;
        }
    }
    if (ctx->device.polylineCount != 0) qqstrk(ctx);
    return 0;
}

int jqqbfc(const GlobalRecord *ctx, const double *x, const double *y, const double *z,
           int reverse)
{
    const Graf3dFields &g = ctx->graf3d;
    const int i0 = reverse != 0 ? 2 : 0, i2 = reverse != 0 ? 0 : 2;
    const double a[3] = {x[1] - x[i0], y[1] - y[i0], z[1] - z[i0]};
    const double b[3] = {x[i2] - x[1], y[i2] - y[1], z[i2] - z[1]};
    const double nrm[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                           a[0] * b[1] - a[1] * b[0]};
    double d[3];
    for (int k = 0; k < 3; ++k) {
        const double p0 = k == 0 ? x[i0] : (k == 1 ? y[i0] : z[i0]);
        const double p2 = k == 0 ? x[i2] : (k == 1 ? y[i2] : z[i2]);
        d[k] = g.orthographic == 1 ? g.focusBox[k] - g.viewPoint[k]
                                   : (p0 + p2) / 2 - g.viewPoint[k];
    }
    return nrm[0] * d[0] + nrm[1] * d[1] + nrm[2] * d[2] > 0 ? 1 : 2;
}

int qqcsph3d(const GlobalRecord *ctx, double x, double y, double z, double radius)
{
    if (ctx->graf3d.userTransformOn == 1) return 0;
    const double c[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
        const double h = ctx->axes.box3dLength[k] / 2;
        if (!(-h <= c[k] - radius && c[k] + radius <= h)) return 0;
    }
    return 1;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void setfce(const char *copt)
{
    GlobalRecord *ctx = chkini("setfce");
    const int mode = choose_keyword(ctx, "TOP +BOTT+BOTH", 3, copt);
    if (mode != 0) ctx->graf3d.faceOption = mode - 1;
}

KAVRIX_API int nzposn(double z)
{
    GlobalRecord *ctx = jqqlev(3, 3, "nzposn");
    if (ctx == nullptr) return 0;
    return jqqclr(ctx, z);
}

KAVRIX_API void zscale(double zmin, double zmax)
{
    GlobalRecord *ctx = chkini("zscale");
    if (check_finite(ctx, zmin) != 0 || check_finite(ctx, zmax) != 0) return;
    if (zmin == zmax) {
        warnin(ctx, 2);
        return;
    }
    ctx->graf3d.zScaleRange[0] = zmin;
    ctx->graf3d.zScaleRange[1] = zmax;
    ctx->graf3d.zScaleSet = 1;
}

} // extern "C"
