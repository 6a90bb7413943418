// A matrix as a colour surface in the colour axis system of graf3 (crvmat):
// every grid cell, divided into sub-cells, becomes rectangles, pixels or
// symbols in the colour the colour scale gives the bilinearly mixed value,
// optionally with the cell borders as a mesh. z[i * ny + j] lies at node
// (i, j); the nodes spread over the axis scaling or the sursze region.

#include <algorithm>
#include <climits>
#include <cmath>

#include "axes/charts.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Sub-cells beyond this would take minutes and cannot be told apart on any
// page: such a call is refused (warning 2).
constexpr double kMaxColourCells = 1e8;

struct ColourGrid {
    const double *z;
    int nx, ny;            // nodes along X and Y
    int sx, sy;            // sub-cells per cell along X and Y
    double xb, xe, yb, ye; // node range in user units (exponents on a linearised axis)
    int w, h;              // rectangle size, plot units
    bool symbols;          // colour point mode SYMB
    bool boxes;            // rectangles between sub-points (autres 0, 0) instead of centred ones

    double at(int i, int j) const { return z[static_cast<long long>(i) * ny + j]; }
    double x(int i, int s) const { return xb + (xe - xb) / (nx - 1) * (i + double(s) / sx); }
    double y(int j, int k) const { return yb + (ye - yb) / (ny - 1) * (j + double(k) / sy); }
};

// What crvmat changes for the duration of a call.
struct SavedScaling {
    double limits[4];
    int scaling[2];
};

// With negative autres counts the rectangles have equal sizes on a
// logarithmic axis: that axis is then handled in exponents, as if linear.
void linearise_cell_axes(GlobalRecord *ctx)
{
    AxisFields &a = ctx->axes;
    const int mode = a.rectSizeMode;
    if (mode == 3 || mode == 4) {
        a.xyLimits[0] = std::min(a.xScale[0], a.xScale[1]);
        a.xyLimits[1] = std::max(a.xScale[0], a.xScale[1]);
        a.scalingType[0] = 0;
    }
    if (mode == 3 || mode == 5) {
        a.xyLimits[2] = std::min(a.yScale[0], a.yScale[1]);
        a.xyLimits[3] = std::max(a.yScale[0], a.yScale[1]);
        a.scalingType[1] = 0;
    }
}

// The rectangle size: from the point counts of autres over the extent of
// the grid (the node range g holds), or the size of setres.
void cell_rectangle_size(GlobalRecord *ctx, ColourGrid &g)
{
    const AxisFields &a = ctx->axes;
    const int mode = a.rectSizeMode;
    g.w = a.rectSize[0];
    g.h = a.rectSize[1];
    if (mode != 1 && mode < 3) return;
    int lx = a.axisLength[0], ly = a.axisLength[1];
    if (ctx->graf3d.surfaceSizeSet == 1) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        qqrel2(ctx, g.xb, g.yb, x1, y1);
        qqrel2(ctx, g.xe, g.ye, x2, y2);
        lx = static_cast<int>(std::min(std::fabs(x2 - x1) + 1.5, 1e9));
        ly = static_cast<int>(std::min(std::fabs(y2 - y1) + 1.5, 1e9));
    }
    const long long cx = (a.rectSizeGiven[0] - 1LL) * g.sx + 1,
                    cy = (a.rectSizeGiven[1] - 1LL) * g.sy + 1;
    gautrs(ctx, g.w, g.h, static_cast<int>(std::min<long long>(cx, INT_MAX)),
           static_cast<int>(std::min<long long>(cy, INT_MAX)), lx, ly);
}

// The node range: the sursze region or the axis scaling. Both are given as
// exponents on a logarithmic axis (as for conmat and surmat), so an axis
// that is still logarithmic takes their powers of ten.
void colour_node_range(const GlobalRecord *ctx, ColourGrid &g)
{
    const AxisFields &a = ctx->axes;
    const Graf3dFields &f = ctx->graf3d;
    const bool region = f.surfaceSizeSet == 1;
    g.xb = region ? f.surfaceSize[0] : a.xScale[0];
    g.xe = region ? f.surfaceSize[1] : a.xScale[1];
    g.yb = region ? f.surfaceSize[2] : a.yScale[0];
    g.ye = region ? f.surfaceSize[3] : a.yScale[1];
    if (a.scalingType[0] == 1) {
        g.xb = std::pow(10.0, g.xb);
        g.xe = std::pow(10.0, g.xe);
    }
    if (a.scalingType[1] == 1) {
        g.yb = std::pow(10.0, g.yb);
        g.ye = std::pow(10.0, g.ye);
    }
}

void draw_node_symbols(GlobalRecord *ctx, const ColourGrid &g)
{
    for (int i = 0; i < g.nx; ++i) {
        for (int j = 0; j < g.ny; ++j) {
            const double v = g.at(i, j);
            if (std::isnan(v)) {
                ++ctx->axes.nanCount;
                continue;
            }
            double xp = 0, yp = 0;
            qqrel2(ctx, g.x(i, 0), g.y(j, 0), xp, yp);
            if (!std::isfinite(xp) || !std::isfinite(yp)) continue;
            set_colour_if_changed(ctx, jqqclr(ctx, v));
            dsymbl(ctx, ctx->axes.markerSymbol, trunc_to_int(xp), trunc_to_int(yp));
        }
    }
}

// One coloured point of the value v at the sub-point (x, y).
void colour_cell_point(GlobalRecord *ctx, const ColourGrid &g, double x, double y, double v)
{
    if (g.boxes) {
        const double dx = (g.xe - g.xb) / (g.nx - 1) / g.sx, dy = (g.ye - g.yb) / (g.ny - 1) / g.sy;
        rpoint2(ctx, x, y, x + dx, y + dy, v);
        return;
    }
    rpoint(ctx, x, y, v, g.w, g.h);
}

// The sub-points of every cell, bilinearly coloured from its four corners;
// centred rectangles also need the points of the far edges.
void draw_colour_cells(GlobalRecord *ctx, const ColourGrid &g)
{
    for (int i = 0; i + 1 < g.nx; ++i) {
        for (int j = 0; j + 1 < g.ny; ++j) {
            const double z00 = g.at(i, j), z01 = g.at(i, j + 1);
            const double z10 = g.at(i + 1, j), z11 = g.at(i + 1, j + 1);
            for (int s = 0; s < g.sx; ++s) {
                const double t = double(s) / g.sx;
                for (int k = 0; k < g.sy; ++k) {
                    const double u = double(k) / g.sy;
                    const double v = (1 - t) * (1 - u) * z00 + (1 - t) * u * z01 +
                                     t * (1 - u) * z10 + t * u * z11;
                    colour_cell_point(ctx, g, g.x(i, s), g.y(j, k), v);
                }
            }
        }
    }
    if (g.boxes) return;
    for (int i = 0; i + 1 < g.nx; ++i)
        for (int s = 0; s < g.sx; ++s) {
            const double t = double(s) / g.sx;
            const double v = (1 - t) * g.at(i, g.ny - 1) + t * g.at(i + 1, g.ny - 1);
            colour_cell_point(ctx, g, g.x(i, s), g.ye, v);
        }
    for (int j = 0; j + 1 < g.ny; ++j)
        for (int k = 0; k < g.sy; ++k) {
            const double u = double(k) / g.sy;
            const double v = (1 - u) * g.at(g.nx - 1, j) + u * g.at(g.nx - 1, j + 1);
            colour_cell_point(ctx, g, g.xe, g.y(j, k), v);
        }
    colour_cell_point(ctx, g, g.xe, g.ye, g.at(g.nx - 1, g.ny - 1));
}

// A polyline through n user points, each shifted by (ox, oy) plot units and
// by the extra shift the point function gives it.
template <class Point>
void cell_mesh_line(GlobalRecord *ctx, int n, Point point, double ox, double oy)
{
    for (int m = 0; m < n; ++m) {
        double u = 0, v = 0, sx = 0, sy = 0;
        point(m, u, v, sx, sy);
        double xp = 0, yp = 0;
        qqrel2(ctx, u, v, xp, yp);
        if (!std::isfinite(xp) || !std::isfinite(yp)) return;
        if (m == 0)
            strtqq(ctx, xp + ox + sx, yp + oy + sy);
        else
            connqq(ctx, xp + ox + sx, yp + oy + sy);
    }
}

// The cell borders: one line per node column and row, on the rectangle
// edges in RECT mode (extended to the far border), else through the nodes.
void draw_cell_mesh(GlobalRecord *ctx, const ColourGrid &g, bool rect)
{
    const double ox = rect ? g.w / 2 : 0, oy = rect ? g.h / 2 : 0;
    const int extra = rect ? 1 : 0;
    for (int i = 0; i < g.nx + extra; ++i) {
        const bool last = i == g.nx;
        const double x = last ? g.xe : g.x(i, 0), shift = last ? g.w - ox : -ox;
        cell_mesh_line(
            ctx, g.ny + extra,
            [&](int j, double &u, double &v, double &, double &sy) {
                u = x;
                v = j < g.ny ? g.y(j, 0) : g.ye;
                sy = j < g.ny ? 0.0 : -g.h;
            },
            shift, oy);
    }
    for (int j = 0; j < g.ny + extra; ++j) {
        const bool last = j == g.ny;
        const double y = last ? g.ye : g.y(j, 0), shift = last ? oy - g.h : oy;
        cell_mesh_line(
            ctx, g.nx + extra,
            [&](int i, double &u, double &v, double &sx, double &) {
                u = i < g.nx ? g.x(i, 0) : g.xe;
                v = y;
                sx = i < g.nx ? 0.0 : g.w;
            },
            -ox, shift);
    }
}

bool usable_colour_matrix(GlobalRecord *ctx, const double *z, int nx, int ny, int sx, int sy)
{
    if (ctx->axes.axisSystemType == 3) {
        warnin(ctx, 35);
        return false;
    }
    for (int n : {nx, ny})
        if (n < 2) {
            warni1(ctx, 2, n);
            return false;
        }
    for (int n : {sx, sy})
        if (n < 1) {
            warni1(ctx, 2, n);
            return false;
        }
    if (z == nullptr || static_cast<long long>(nx) * ny > INT_MAX ||
        (nx - 1.0) * sx * (ny - 1.0) * sy > kMaxColourCells) {
        warnin(ctx, 2);
        return false;
    }
    return true;
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void crvmat(const double *zmat, int nx, int ny, int ixpts, int iypts)
{
    GlobalRecord *ctx = jqqlev(3, 3, "crvmat");
    if (ctx == nullptr || !usable_colour_matrix(ctx, zmat, nx, ny, ixpts, iypts)) return;
    const HeldScreenOutput held(ctx);
    AxisFields &a = ctx->axes;
    const SavedScaling saved{{a.xyLimits[0], a.xyLimits[1], a.xyLimits[2], a.xyLimits[3]},
                             {a.scalingType[0], a.scalingType[1]}};
    const int point_mode = ctx->kernel.colourPointMode;
    ColourGrid g{
        zmat, nx, ny, ixpts, iypts, 0, 0, 0, 0, 0, 0, point_mode == 1, a.rectSizeMode == 2};
    if (!g.symbols) linearise_cell_axes(ctx);
    colour_node_range(ctx, g);
    cell_rectangle_size(ctx, g);
    sclpax(ctx, 0);
    const int colour = ctx->device.currentColour;
    const int mesh = ctx->graf3d.meshMode;
    if (mesh != 2) {
        if (g.symbols)
            draw_node_symbols(ctx, g);
        else
            draw_colour_cells(ctx, g);
        set_colour_if_changed(ctx, colour);
    }
    if (mesh >= 1 && mesh <= 3) {
        const int face = ctx->graf3d.faceColor;
        if (face != -1) set_colour_if_changed(ctx, face);
        draw_cell_mesh(ctx, g, point_mode == 0 && !g.boxes);
        set_colour_if_changed(ctx, colour);
    }
    std::copy(saved.limits, saved.limits + 4, a.xyLimits);
    a.scalingType[0] = saved.scaling[0];
    a.scalingType[1] = saved.scaling[1];
    sclpax(ctx, 1);
}

} // extern "C"
