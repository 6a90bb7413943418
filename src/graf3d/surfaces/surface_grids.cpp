// Surface grids with hidden lines: surfce (a matrix over given x and y
// values, or 3D bars), surmat (a matrix over an equidistant range with
// interpolated lines) and surfun (a sampled function). Every routine draws its
// lines strictly from the front of the grid to the back; the pen pipeline's
// floating horizon then hides what lies behind the lines drawn before.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// More samples than this make surfun refuse its steps: a step that small
// would keep the routine (and its callback) busy for hours.
constexpr double kMaxFunctionSamples = 1e7;

// Pen up (draw false) or down to a user point.
void to_user_point(GlobalRecord *ctx, bool draw, double x, double y, double z)
{
    double xb = 0, yb = 0, zb = 0;
    qqpos3(ctx, x, y, z, xb, yb, zb);
    if (draw) qqcn3d(ctx, xb, yb, zb);
    else qqst3d(ctx, xb, yb, zb);
}

// The record of a grid routine inside a graf3d axis system, or null.
GlobalRecord *grid_record(const char *name)
{
    GlobalRecord *ctx = jqqlev(3, 3, name);
    if (ctx == nullptr) return nullptr;
    if (ctx->axes.axisSystemType != 3) {
        warnin(ctx, 35);
        return nullptr;
    }
    return ctx;
}

void begin_grid(GlobalRecord *ctx)
{
    Graf3dFields &g = ctx->graf3d;
    qqstrk(ctx);
    ctx->device.surfaceSideActive = 0;
    g.surfaceSavedColour = ctx->device.currentColour;
    if (g.noHide != 1) g.hiddenLineOn = 1;
    g.hiddenLinePass = 1;
}

void new_horizon(GlobalRecord *ctx)
{
    qqstrk(ctx);
    dhline(ctx, 0.0, 0.0, 0);
}

void end_grid(GlobalRecord *ctx)
{
    Graf3dFields &g = ctx->graf3d;
    qqstrk(ctx);
    g.hiddenLinePass = 0;
    if (ctx->device.keepSurfaceHorizon != 1) g.hiddenLineOn = 0;
    if (ctx->device.currentColour != g.surfaceSavedColour) qqsclr(ctx, g.surfaceSavedColour);
}

// True when a walk over the values first..last should start at the first
// index: the viewer looks from the side of the first value.
bool walk_from_first(double view, double first, double last, const double *scale)
{
    const double same = (first - last) / (scale[0] - scale[1]);
    return (view < 0 && same > 0) || (view > 0 && same < 0);
}

// The range of surmat and surfun: sursze or the axis limits, powers of ten
// on logarithmic axes.
void grid_range(const GlobalRecord *ctx, double r[4])
{
    const Graf3dFields &g = ctx->graf3d;
    const double given[4] = {g.xAxisScale[0], g.xAxisScale[1], g.yAxisScale[0], g.yAxisScale[1]};
    for (int k = 0; k < 4; ++k) {
        r[k] = g.surfaceSizeSet == 1 ? g.surfaceSize[k] : given[k];
        if (ctx->axes.scalingType[k / 2] == 1) r[k] = std::pow(10.0, r[k]);
    }
}

// ---- surfce --------------------------------------------------------------------------------

struct Grid {
    const double *x, *y, *z;
    int nx, ny;
    double zat(int i, int j) const { return z[static_cast<long long>(i - 1) * ny + (j - 1)]; }
};

void surfce_lines(GlobalRecord *ctx, const Grid &m, int i0, int i1, int j0, int j1)
{
    const int dx = i1 > i0 ? 1 : -1, dy = j1 > j0 ? 1 : -1;
    auto p = [&](bool draw, int i, int j) { to_user_point(ctx, draw, m.x[i - 1], m.y[j - 1], m.zat(i, j)); };
    const int mode = ctx->graf3d.isoLineMode;
    if (mode == 1 || mode == 2) {
        const bool along_x = mode == 1;
        for (int a = along_x ? j0 : i0;; a += along_x ? dy : dx) {
            for (int b = along_x ? i0 : j0;; b += along_x ? dx : dy) {
                p(b != (along_x ? i0 : j0), along_x ? b : a, along_x ? a : b);
                if (b == (along_x ? i1 : j1)) break;
            }
            if (a == (along_x ? j1 : i1)) break;
        }
        return;
    }
    for (int i = i0;; i += dx) {
        p(i != i0, i, j0);
        if (i == i1) break;
    }
    for (int j = j0;; j += dy) {
        p(j != j0, i0, j);
        if (j == j1) break;
    }
    for (int j = j0 + dy; j != j1 + dy; j += dy)
        for (int i = i0 + dx; i != i1 + dx; i += dx) {
            p(false, i, j - dy);
            p(true, i, j);
            p(true, i - dx, j);
        }
}

void surfce_bars(GlobalRecord *ctx, const Grid &m, int i0, int i1, int j0, int j1)
{
    Graf3dFields &g = ctx->graf3d;
    const int dx = i1 > i0 ? 1 : -1, dy = j1 > j0 ? 1 : -1;
    const double bw = ctx->axes.barWidth;
    const double hx = 0.5 * bw * (m.x[1] - m.x[0]) * dx, hy = 0.5 * bw * (m.y[1] - m.y[0]) * dy;
    const double zb = ctx->axes.scalingType[2] == 1 ? std::pow(10.0, g.zAxisScale[0]) : g.zAxisScale[0];
    const bool hidden = g.hiddenLineOn == 1;
    for (int i = i0; i != i1 + dx; i += dx)
        for (int j = j0; j != j1 + dy; j += dy) {
            const double z = m.zat(i, j);
            if (!(z >= g.userRange3d[4])) continue;
            const double x = m.x[i - 1], y = m.y[j - 1];
            const double c[7][3] = {{x + hx, y - hy, z},  {x + hx, y + hy, z},  {x - hx, y + hy, z},
                                    {x - hx, y - hy, z},  {x + hx, y - hy, zb}, {x - hx, y - hy, zb},
                                    {x - hx, y + hy, zb}};
            // T1 T2 T3 T4 T1 B1 B2 B3 T3, then B2 T4.
            const int path[9] = {0, 1, 2, 3, 0, 4, 5, 6, 2};
            // Tested against the bars in front, then added to the horizon.
            for (int pass : {0, 2}) {
                if (hidden) g.hiddenLinePass = pass;
                for (int k = 0; k < 9; ++k) to_user_point(ctx, k != 0, c[path[k]][0], c[path[k]][1], c[path[k]][2]);
                to_user_point(ctx, false, c[5][0], c[5][1], c[5][2]);
                to_user_point(ctx, true, c[3][0], c[3][1], c[3][2]);
                qqstrk(ctx);
                if (!hidden) break;
            }
        }
}

// ---- surmat --------------------------------------------------------------------------------

// The visited indices 1..n of a walk: every |pts|-th for pts < 0, else all;
// from the first when `forward`, else from the last visited one.
std::vector<int> visited(int n, int pts, bool forward)
{
    const int k = pts < 0 ? (pts == INT32_MIN ? n : -pts) : 1;
    std::vector<int> v;
    for (long long i = 1; i <= n; i += k) v.push_back(static_cast<int>(i));
    if (!forward) std::reverse(v.begin(), v.end());
    return v;
}

struct Surmat {
    GlobalRecord *ctx;
    const double *z;
    int nx, ny;
    double r[4]; // xa, xe, ya, ye
    std::vector<int> cols, rows;
    int cx, cy;

    double zat(int i, int j) const { return z[static_cast<long long>(i - 1) * ny + (j - 1)]; }
    double xof(int i) const { return r[0] + (i - 1) * (r[1] - r[0]) / (nx - 1); }
    double yof(int j) const { return r[2] + (j - 1) * (r[3] - r[2]) / (ny - 1); }
    // Bilinear value between columns i, i2 (fraction s) and rows j, j2 (fraction u).
    double mix(int i, int i2, double s, int j, int j2, double u) const
    {
        return (1 - s) * (1 - u) * zat(i, j) + (1 - s) * u * zat(i, j2) + s * (1 - u) * zat(i2, j) +
               s * u * zat(i2, j2);
    }
    void point(bool draw, double x, double y, double zv) const { to_user_point(ctx, draw, x, y, zv); }

    // Lines of constant x (along_x false: constant y) through the visited
    // indices of the other direction, `per` lines per interval.
    void family(bool constant_x) const
    {
        const std::vector<int> &outer = constant_x ? cols : rows, &inner = constant_x ? rows : cols;
        const int per = constant_x ? cx : cy;
        auto at = [&](int o, int in) { return constant_x ? zat(o, in) : zat(in, o); };
        auto place = [&](bool draw, double o, int in, double zv) {
            if (constant_x) point(draw, o, yof(in), zv);
            else point(draw, xof(in), o, zv);
        };
        auto coord = [&](int o) { return constant_x ? xof(o) : yof(o); };
        for (std::size_t t = 0; t + 1 < outer.size(); ++t) {
            const int a = outer[t], b = outer[t + 1];
            for (int n = 0; n < per; ++n) {
                const double f = static_cast<double>(n) / per;
                const double o = coord(a) + n * (coord(b) - coord(a)) / per;
                for (std::size_t q = 0; q < inner.size(); ++q)
                    place(q != 0, o, inner[q], (1 - f) * at(a, inner[q]) + f * at(b, inner[q]));
            }
        }
        const int last = outer.back();
        for (std::size_t q = 0; q < inner.size(); ++q) place(q != 0, coord(last), inner[q], at(last, inner[q]));
    }

    // The line of constant x at X (fraction s between columns i and i2),
    // sampled cy times per row interval.
    void column_line(int i, int i2, double s, double x) const
    {
        point(false, x, yof(rows[0]), mix(i, i2, s, rows[0], rows[0], 0));
        for (std::size_t q = 0; q + 1 < rows.size(); ++q) {
            const int j = rows[q], j2 = rows[q + 1];
            for (int m = 1; m <= cy; ++m) {
                const double u = static_cast<double>(m) / cy;
                point(true, x, yof(j) + m * (yof(j2) - yof(j)) / cy, mix(i, i2, s, j, j2, u));
            }
        }
    }

    void sweep() const
    {
        for (std::size_t t = 0; t + 1 < cols.size(); ++t) {
            const int i = cols[t], i2 = cols[t + 1];
            const double step = xof(i2) - xof(i);
            for (int n = 1; n <= cx; ++n) {
                const double s = static_cast<double>(n - 1) / cx, s2 = static_cast<double>(n) / cx;
                const double x = xof(i) + (n - 1) * step / cx, x2 = xof(i) + n * step / cx;
                column_line(i, i2, s, x);
                for (std::size_t q = 0; q + 1 < rows.size(); ++q) {
                    const int j = rows[q], j2 = rows[q + 1];
                    for (int m = 0; m < cy; ++m) {
                        const double u = static_cast<double>(m) / cy;
                        const double y = yof(j) + m * (yof(j2) - yof(j)) / cy;
                        point(false, x, y, mix(i, i2, s, j, j2, u));
                        point(true, x2, y, mix(i, i2, s2, j, j2, u));
                    }
                }
                const int jl = rows.back();
                point(false, x, yof(jl), mix(i, i2, s, jl, jl, 0));
                point(true, x2, yof(jl), mix(i, i2, s2, jl, jl, 0));
            }
        }
        const int il = cols.back();
        column_line(il, il, 0, xof(il));
    }
};

// ---- surfun --------------------------------------------------------------------------------

struct Walk1d {
    double start, end, step; // step signed towards end
    bool inside(double v) const { return (v - end) * (step < 0 ? -1.0 : 1.0) <= 0; }
};

// The walk over a..e in steps of del, starting on the viewer's side.
Walk1d function_walk(double a, double e, double del, double view)
{
    const double d = e >= a ? del : -del;
    if (view < 0) return {a, e, d};
    return {e, a, -d};
}

// Samples of a walk with the step divided by `per`, and whether the step
// advances at every value of the range.
bool walk_usable(const Walk1d &w, int per, double &samples)
{
    const double step = per > 0 ? w.step / per : w.step;
    const double top = std::max(std::fabs(w.start), std::fabs(w.end));
    if (!(top + std::fabs(step) > top)) return false;
    samples = std::fabs(w.end - w.start) / std::fabs(step) + 1;
    return std::isfinite(samples);
}

struct FunctionGrid {
    GlobalRecord *ctx;
    double (*f)(double, double);
    Walk1d wx, wy;
    int px, py;

    void point(bool draw, double x, double y) const { to_user_point(ctx, draw, x, y, f(x, y)); }

    // A line of constant x (or y) sampled every step/per along the other walk.
    void line(bool constant_x, double c) const
    {
        const Walk1d &w = constant_x ? wy : wx;
        const double step = w.step / (constant_x ? py : px);
        bool first = true;
        for (double v = w.start; w.inside(v); v += step) {
            if (constant_x) point(!first, c, v);
            else point(!first, v, c);
            first = false;
        }
    }

    void families() const
    {
        if (py > 0) {
            new_horizon(ctx);
            for (double x = wx.start; wx.inside(x); x += wx.step) line(true, x);
        }
        if (px > 0) {
            new_horizon(ctx);
            for (double y = wy.start; wy.inside(y); y += wy.step) line(false, y);
        }
    }

    void sweep() const
    {
        new_horizon(ctx);
        const double h = wx.step / px;
        for (double x = wx.start; wx.inside(x); x += wx.step) {
            line(true, x);
            if (!wx.inside(x + wx.step)) continue;
            for (double y = wy.start; wy.inside(y); y += wy.step) {
                point(false, x, y);
                for (double off = h; std::fabs(off) <= std::fabs(wx.step); off += h) point(true, x + off, y);
            }
        }
    }
};

bool matrix_usable(GlobalRecord *ctx, const double *z, int nx, int ny)
{
    if (z == nullptr || nx < 2 || ny < 2) {
        warnin(ctx, 2);
        return false;
    }
    return true;
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void surfce(const double *xray, int nx, const double *yray, int ny, const double *zmat)
{
    GlobalRecord *ctx = grid_record("surfce");
    if (ctx == nullptr) return;
    if (!matrix_usable(ctx, xray == nullptr || yray == nullptr ? nullptr : zmat, nx, ny)) return;
    const Graf3dFields &g = ctx->graf3d;
    const bool fx = walk_from_first(g.viewPoint[0], xray[0], xray[nx - 1], g.xAxisScale);
    const bool fy = walk_from_first(g.viewPoint[1], yray[0], yray[ny - 1], g.yAxisScale);
    const int i0 = fx ? 1 : nx, i1 = fx ? nx : 1, j0 = fy ? 1 : ny, j1 = fy ? ny : 1;
    const Grid m{xray, yray, zmat, nx, ny};
    begin_grid(ctx);
    new_horizon(ctx);
    if (ctx->axes.curveMode == 2) surfce_bars(ctx, m, i0, i1, j0, j1);
    else surfce_lines(ctx, m, i0, i1, j0, j1);
    end_grid(ctx);
}

KAVRIX_API void surmat(const double *zmat, int nx, int ny, int ixpts, int iypts)
{
    GlobalRecord *ctx = grid_record("surmat");
    if (ctx == nullptr || !matrix_usable(ctx, zmat, nx, ny)) return;
    if (ixpts == 0 && iypts == 0) return;
    const Graf3dFields &g = ctx->graf3d;
    Surmat s{ctx, zmat, nx, ny, {}, {}, {}, 0, 0};
    grid_range(ctx, s.r);
    try {
        s.cols = visited(nx, ixpts, g.viewPoint[0] < 0);
        s.rows = visited(ny, iypts, g.viewPoint[1] < 0);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    s.cx = ixpts > 0 ? ixpts : (ixpts < 0 ? 1 : 0);
    s.cy = iypts > 0 ? iypts : (iypts < 0 ? 1 : 0);
    // Interpolated lines multiply the work: refuse counts no page could show.
    if (static_cast<double>(s.cx) * ny + static_cast<double>(s.cy) * nx > kMaxFunctionSamples ||
        static_cast<double>(s.cx) * s.cy * (s.cols.size() + s.rows.size()) > kMaxFunctionSamples) {
        warnin(ctx, 2);
        return;
    }
    begin_grid(ctx);
    if (s.cx > 0 && s.cy > 0 && g.hiddenLineOn == 1) {
        new_horizon(ctx);
        s.sweep();
    } else {
        if (s.cx > 0) {
            new_horizon(ctx);
            s.family(true);
        }
        if (s.cy > 0) {
            new_horizon(ctx);
            s.family(false);
        }
    }
    end_grid(ctx);
}

KAVRIX_API void surfun(double (*zfun)(double, double), int ixpts, double xdel, int iypts,
                       double ydel)
{
    GlobalRecord *ctx = grid_record("surfun");
    if (ctx == nullptr) return;
    if (zfun == nullptr || !(xdel > 0) || !(ydel > 0) || ixpts < 0 || iypts < 0) {
        warnin(ctx, 2);
        return;
    }
    if (ixpts == 0 && iypts == 0) return;
    Graf3dFields &g = ctx->graf3d;
    double r[4];
    grid_range(ctx, r);
    const FunctionGrid fg{ctx, zfun, function_walk(r[0], r[1], xdel, g.viewPoint[0]),
                          function_walk(r[2], r[3], ydel, g.viewPoint[1]), ixpts, iypts};
    double lines_x = 0, lines_y = 0, along_y = 0, along_x = 0;
    const bool usable = walk_usable(fg.wx, 0, lines_x) && walk_usable(fg.wy, 0, lines_y) &&
                        walk_usable(fg.wx, ixpts, along_x) && walk_usable(fg.wy, iypts, along_y);
    if (!usable || lines_x * along_y + lines_y * along_x > kMaxFunctionSamples) {
        warnin(ctx, 2);
        return;
    }
    ctx->axes.xScale[0] = fg.wx.start;
    ctx->axes.xScale[1] = fg.wx.end;
    ctx->axes.yScale[0] = fg.wy.start;
    ctx->axes.yScale[1] = fg.wy.end;
    begin_grid(ctx);
    if (ixpts > 0 && iypts > 0 && g.hiddenLineOn == 1) fg.sweep();
    else fg.families();
    end_grid(ctx);
}

} // extern "C"
