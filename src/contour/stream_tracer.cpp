// Tracing stream lines: the cell search, the bilinear field and the three
// integrators.

#include "contour/stream_tracer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "contour/seed_grid.h"
#include "kernel/global_record.h"

namespace kavrix {

// The box comes from the first and last coordinates only, which bound the grid because x and y are
// monotonic; qqextr orders them, so decreasing grids get the same box.
StreamGrid make_stream_grid(const double *u, const double *v, int nx, int ny, const double *x,
                            const double *y)
{
    StreamGrid g{u, v, nx, ny, x, y, 0, 0, 0, 0};
    qqextr(x[0], x[nx - 1], g.xmin, g.xmax);
    qqextr(y[0], y[ny - 1], g.ymin, g.ymax);
    return g;
}

void qqextr(double a, double b, double &min, double &max)
{
    min = std::min(a, b);
    max = std::max(a, b);
}

// For values {0, 1, 2}: t = 1 gives lower_bound index 1, so interval 0; t = 1.5 gives index 2, so
// interval 1; t = 0 gives index 0, kept as 0. Fewer than two values hold no interval.
int qqitrv(const double *values, int n, double t)
{
    if (n < 2) return -1;
    const double *end = values + n;
    const double *k;
    if (values[n - 1] > values[0]) {
        // Written negated so that a NaN t fails the range test and returns -1.
        if (!(t >= values[0] && t <= values[n - 1])) return -1;
        k = std::lower_bound(values, end, t);
    } else {
        if (!(t <= values[0] && t >= values[n - 1])) return -1;
        k = std::lower_bound(values, end, t, std::greater<double>());
    }
    // k is the first value reaching t: the first interval holding t ends there.
    const int i = static_cast<int>(k - values);
    return i == 0 ? 0 : i - 1;
}

namespace {

// Bounds are included in either direction, so a point on the edge shared with the next cell keeps
// the remembered cell.
bool cell_holds(const double *values, int i, double t)
{
    const double a = values[i], b = values[i + 1];
    return a <= b ? t >= a && t <= b : t >= b && t <= a;
}

} // namespace

void qqstm1(const StreamGrid &g, double px, double py, double &vx, double &vy, int &ci, int &cj,
            int &stop)
{
    stop = 0;
    // A negative index, as at the start of a line, or a point that has left the remembered cell
    // forces the binary search; otherwise the cell is reused.
    if (ci < 0 || !cell_holds(g.x, ci, px)) ci = qqitrv(g.x, g.nx, px);
    if (cj < 0 || !cell_holds(g.y, cj, py)) cj = qqitrv(g.y, g.ny, py);
    if (ci < 0 || cj < 0) {
        stop = 1;
        return;
    }
    // s and t lie in 0..1 inside the cell for decreasing coordinates too, since numerator and
    // denominator change sign together.
    const double s = (px - g.x[ci]) / (g.x[ci + 1] - g.x[ci]);
    const double t = (py - g.y[cj]) / (g.y[cj + 1] - g.y[cj]);
    // With index i * ny + j, k10 is column ci + 1 and k00 + 1 is row cj + 1; the product is taken
    // in long long so large grids do not overflow int.
    const long long k00 = static_cast<long long>(ci) * g.ny + cj, k10 = k00 + g.ny;
    // With corners 0, 2 (next x), 4 (next y) and 6, and s = t = 0.5: low 1, high 5, result 3.
    auto bilinear = [&](const double *f) {
        const double low = f[k00] + s * (f[k10] - f[k00]);
        const double high = f[k00 + 1] + s * (f[k10 + 1] - f[k00 + 1]);
        return low + t * (high - low);
    };
    const double fx = bilinear(g.u), fy = bilinear(g.v);
    const double len = std::hypot(fx, fy);
    // Written so that a NaN field stops the line as a vanishing one does.
    if (!(len >= 1e-35) || !std::isfinite(len)) {
        stop = 1;
        return;
    }
    vx = fx / len;
    vy = fy / len;
}

namespace {

// One integrator step from (px, py) with step h; false when an evaluation
// stops.
bool stream_step(const StreamGrid &g, int integrator, double h, double &px, double &py, int &ci,
                 int &cj)
{
    // All stages share ci and cj, so each evaluation starts from the cell the previous stage
    // found. Integrator 0 takes one stage, 1 the midpoint stage, any other value four stages.
    int stop = 0;
    double vx, vy;
    auto at = [&](double x, double y, double &kx, double &ky) {
        qqstm1(g, x, y, vx, vy, ci, cj, stop);
        kx = h * vx;
        ky = h * vy;
        return stop == 0;
    };
    double k1x, k1y;
    if (!at(px, py, k1x, k1y)) return false;
    if (integrator == 0) {
        px += k1x;
        py += k1y;
        return true;
    }
    double k2x, k2y;
    if (!at(px + k1x / 2, py + k1y / 2, k2x, k2y)) return false;
    if (integrator == 1) {
        px += k2x;
        py += k2y;
        return true;
    }
    double k3x, k3y, k4x, k4y;
    if (!at(px + k2x / 2, py + k2y / 2, k3x, k3y)) return false;
    if (!at(px + k3x, py + k3y, k4x, k4y)) return false;
    px += k1x / 6 + k2x / 3 + k3x / 3 + k4x / 6;
    py += k1y / 6 + k2y / 3 + k3y / 3 + k4y / 6;
    return true;
}

// Whether a new point may join the line: inside the field box, or for
// seeded lines accepted by the seed grid.
bool point_accepted(const GlobalRecord *ctx, const StreamGrid &g, int seeded, double x, double y)
{
    if (seeded == 0) return x >= g.xmin && x <= g.xmax && y >= g.ymin && y <= g.ymax;
    int status;
    // status 0 is acceptance; the test uses the TEST factor of stmval.
    qqseed3(ctx, x, y, 0, ctx->contour.streamTestFactor, status);
    return status == 0;
}

void push_point(StreamLine &line, double x, double y)
{
    line.x.push_back(x);
    line.y.push_back(y);
}

} // namespace

StreamReach stream_reach(const GlobalRecord *ctx)
{
    return {ctx->contour.streamStep, ctx->contour.streamMaxPoints};
}

void qqstm0(GlobalRecord *ctx, const StreamGrid &g, const StreamReach &reach, double x0, double y0,
            int seeded, StreamLine &line)
{
    const ContourFields &c = ctx->contour;
    // With a box width of 10 and STEP 0.01, h is 0.1 user units.
    const double h = (g.xmax - g.xmin) * reach.step;
    const double close = std::fabs(g.x[g.nx - 1] - g.x[0]) * c.streamCloseFactor;
    line.x.clear();
    line.y.clear();
    line.nf = line.nb = 0;
    // Cells persist across both passes; -1 makes the first evaluation search.
    int ci = -1, cj = -1;
    for (int pass = 1; pass <= 2; ++pass) {
        // The upstream half repeats the seed only after a downstream half with points, so a lone
        // seed appears once, at index 0.
        if (pass == 1 || line.nf != 0) push_point(line, x0, y0);
        double px = x0, py = y0;
        int count = 1;
        bool closed = false;
        // count includes the seed, so each half holds at most maxPoints points.
        while (count < reach.maxPoints) {
            if (!stream_step(g, c.streamIntegrator, pass == 1 ? h : -h, px, py, ci, cj)) break;
            if (!point_accepted(ctx, g, seeded, px, py)) break;
            push_point(line, px, py);
            ++count;
            // Only the downstream pass tests closing; a closed line returns before the upstream
            // pass, leaving nb 0.
            if (pass == 1 && c.streamCloseTest == 1 && count >= c.streamCloseMinPoints &&
                std::hypot(px - x0, py - y0) < close) {
                closed = true;
                break;
            }
        }
        // A half with only the seed counts 0.
        const int n = count == 1 ? 0 : count;
        if (pass == 1)
            line.nf = n;
        else
            line.nb = n;
        if (closed) return;
    }
}

void qqstm3(double xa, double ya, double xb, double yb, int mode, double offset, double &cx,
            double &cy)
{
    const double bx = mode == 1 ? xa : xb, by = mode == 1 ? ya : yb;
    if (std::fabs(ya - yb) < 1e-35) {
        cx = bx;
        cy = by + offset;
    } else if (std::fabs(xa - xb) < 1e-35) {
        cx = bx - offset;
        cy = by;
    } else {
        // The offset runs along (-sin a, cos a), the segment direction turned a quarter
        // counterclockwise: for (0, 0) to (1, 1) and offset √2, the point is one left and one
        // above the base.
        const double a = std::atan2(yb - ya, xb - xa);
        cx = bx - offset * std::sin(a);
        cy = by + offset * std::cos(a);
    }
}

} // namespace kavrix
