// 3D stream lines: a field on a rectilinear 3D grid traced inside the 3D
// axis system through given start points, or evenly spaced by seeds taken on
// circles around the lines already drawn; drawn as 3D lines with 3D arrows.

#include <climits>
#include <cmath>
#include <new>
#include <optional>

#include "contour/seed_grid.h"
#include "contour/stream_paths.h"
#include "graf3d/data_3d.h"
#include "graf3d/solids/solids.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// A vector field on the grid x by y by z, each strictly monotonic; values at
// (i * ny + j) * nz + k.
struct StreamGrid3d {
    const double *u, *v, *w;
    int n[3];
    const double *axis[3];
    double lo[3], hi[3]; // the field box
};

bool cell_contains(const double *values, int i, double t)
{
    const double a = values[i], b = values[i + 1];
    return a <= b ? t >= a && t <= b : t >= b && t <= a;
}

// The normalised trilinear field at p, reusing the cell of the last point
// while it holds p; false outside the grid, where the field vanishes or has
// no number.
class Field3d {
public:
    explicit Field3d(const StreamGrid3d &g) : g_(g) {}

    bool operator()(const double *p, double *out) const
    {
        double t[3];
        for (int a = 0; a < 3; ++a) {
            if (cell_[a] < 0 || !cell_contains(g_.axis[a], cell_[a], p[a]))
                cell_[a] = qqitrv(g_.axis[a], g_.n[a], p[a]);
            if (cell_[a] < 0) return false;
            const double *s = g_.axis[a] + cell_[a];
            t[a] = (p[a] - s[0]) / (s[1] - s[0]);
        }
        const double *fields[3] = {g_.u, g_.v, g_.w};
        double f[3], len2 = 0;
        for (int c = 0; c < 3; ++c) {
            f[c] = trilinear(fields[c], t);
            len2 += f[c] * f[c];
        }
        const double len = std::sqrt(len2);
        if (!(len >= 1e-35) || !std::isfinite(len)) return false;
        for (int c = 0; c < 3; ++c) out[c] = f[c] / len;
        return true;
    }

private:
    // First along X, then Y, then Z.
    double trilinear(const double *f, const double *t) const
    {
        const long long ny = g_.n[1], nz = g_.n[2];
        const long long base = (static_cast<long long>(cell_[0]) * ny + cell_[1]) * nz + cell_[2];
        auto at = [&](int di, int dj, int dk) { return f[base + (di * ny + dj) * nz + dk]; };
        double yz[2][2];
        for (int dj = 0; dj < 2; ++dj)
            for (int dk = 0; dk < 2; ++dk)
                yz[dj][dk] = at(0, dj, dk) + t[0] * (at(1, dj, dk) - at(0, dj, dk));
        const double z0 = yz[0][0] + t[1] * (yz[1][0] - yz[0][0]);
        const double z1 = yz[0][1] + t[1] * (yz[1][1] - yz[0][1]);
        return z0 + t[2] * (z1 - z0);
    }

    const StreamGrid3d &g_;
    mutable int cell_[3] = {-1, -1, -1};
};

bool inside_box(const StreamGrid3d &g, const double *p)
{
    for (int a = 0; a < 3; ++a)
        if (!(p[a] >= g.lo[a] && p[a] <= g.hi[a])) return false;
    return true;
}

using Path3 = StreamPath<3>;

// Traces the line through seed: unseeded lines end at the field box, seeded
// ones where the seed grid refuses a point.
void trace_3d(GlobalRecord *ctx, const StreamGrid3d &g, const double *seed, int seeded, Path3 &line)
{
    const ContourFields &c = ctx->contour;
    const StreamPace pace = stream_pace(ctx, (g.hi[0] - g.lo[0]) * c.streamStep,
                                        std::fabs(g.axis[0][g.n[0] - 1] - g.axis[0][0]) *
                                            c.streamCloseFactor);
    const Field3d field(g);
    trace_stream_path<3>(pace, field, [&](const double *p) {
        if (seeded == 0) return inside_box(g, p);
        int status;
        qqseed3(ctx, p[0], p[1], p[2], c.streamTestFactor, status);
        return status == 0;
    }, seed, line);
}

void box_point(const GlobalRecord *ctx, const Path3 &line, int k, double *b)
{
    qqpos3(ctx, line.c[0][k], line.c[1][k], line.c[2][k], b[0], b[1], b[2]);
}

void draw_half_3d(GlobalRecord *ctx, const Path3 &line, int first, int count, bool upstream)
{
    if (count <= 0) return;
    const int colour = ctx->device.currentColour;
    double b[3];
    for (int k = 0; k < count; ++k) {
        box_point(ctx, line, first + k, b);
        if (k == 0)
            qqst3d(ctx, b[0], b[1], b[2]);
        else
            qqcn3d(ctx, b[0], b[1], b[2]);
    }
    if (ctx->device.currentColour != colour) qqsclr(ctx, colour);
    if (ctx->contour.streamArrows != 1) return;
    if (ctx->axes.arrowColour >= 0) qqsclr(ctx, ctx->axes.arrowColour);
    const int code = ctx->contour.streamArrowCode;
    // Path lengths in box units.
    LineArrows<3> arrows(ctx->contour.streamArrowSpacing * ctx->axes.box3dLength[0], upstream,
                         [&](const double *from, const double *to) {
                             qqvec3(ctx, from[0], from[1], from[2], to[0], to[1], to[2], code,
                                    kStreamArrow);
                         });
    for (int k = 0; k < count; ++k) {
        box_point(ctx, line, first + k, b);
        arrows.point(b);
    }
    if (ctx->device.currentColour != colour) qqsclr(ctx, colour);
}

void qqstm23d(GlobalRecord *ctx, const Path3 &line)
{
    draw_half_3d(ctx, line, 0, line.nf, false);
    draw_half_3d(ctx, line, line.nf, line.nb, true);
}

// The candidate seed at distance r (X units) from user point a (mode 1) or b
// (mode 2), at angle theta on the circle perpendicular to the segment a-b;
// false for a segment shorter than epsilon. The circle is placed like a
// solid at the segment's midpoint, so the rot3d rotations and the 3D user
// transformation turn it too, and the point comes back through the axes
// without undoing them.
bool qqstm33d(const GlobalRecord *ctx, const double *a, const double *b, int mode, double r,
              double theta, double *out)
{
    double pa[3], pb[3];
    qqpos3(ctx, a[0], a[1], a[2], pa[0], pa[1], pa[2]);
    qqpos3(ctx, b[0], b[1], b[2], pb[0], pb[1], pb[2]);
    const double len = std::hypot(pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]);
    if (!(len >= ctx->kernel.epsilon)) return false;
    Placement at =
        solid_placement(ctx, (pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2, (pa[2] + pb[2]) / 2, true);
    at.frameOn = 1;
    tube_frame(pa, pb, len, at.frame);
    const double offset = box_length(ctx, 0, r);
    double x = offset * std::cos(theta), y = offset * std::sin(theta), z = mode == 1 ? 0 : len;
    at.apply(x, y, z);
    qqusr3(ctx, x, y, z, out[0], out[1], out[2]);
    return true;
}

void file_path(GlobalRecord *ctx, const Path3 &line, int not_first)
{
    int status;
    qqseed4(ctx, line.c[0].data(), line.c[1].data(), line.c[2].data(), line.nf, line.nb,
            not_first, status);
}

// The first line of the automatic seeding: the first grid node whose line
// has more than 2 points on a half.
bool first_line_3d(GlobalRecord *ctx, const StreamGrid3d &g, Path3 &line)
{
    for (int i = 0; i < g.n[0]; ++i)
        for (int j = 0; j < g.n[1]; ++j)
            for (int k = 0; k < g.n[2]; ++k) {
                const double p[3] = {g.axis[0][i], g.axis[1][j], g.axis[2][k]};
                trace_3d(ctx, g, p, 0, line);
                if (line.nf > 2 || line.nb > 2) return true;
            }
    return false;
}

// Seeds lines on circles of radius sep around every point of the current
// line, drawing and queueing each one traced.
void seed_around(GlobalRecord *ctx, const StreamGrid3d &g, const Path3 &cur, double sep,
                 Path3 &next)
{
    const int n = cur.nf + cur.nb, m = ctx->contour.streamTubeSegments;
    if (n < 2) return;
    for (int q = 0; q < m; ++q) {
        const double theta = q * 2 * 3.1415927410125732 / m;
        for (int j = 0; j < n; ++j) {
            const int a = j >= 1 ? j : 1, b = j >= 1 ? j - 1 : 0;
            const double pa[3] = {cur.c[0][a], cur.c[1][a], cur.c[2][a]};
            const double pb[3] = {cur.c[0][b], cur.c[1][b], cur.c[2][b]};
            double seed[3];
            if (!qqstm33d(ctx, pa, pb, j >= 1 ? 1 : 2, sep, theta, seed)) continue;
            int status;
            qqseed3(ctx, seed[0], seed[1], seed[2], kSeedTestFactor, status);
            if (status != 0) continue;
            trace_3d(ctx, g, seed, 1, next);
            file_path(ctx, next, 1);
            qqstm23d(ctx, next);
        }
    }
}

void seed_lines_3d(GlobalRecord *ctx, const StreamGrid3d &g)
{
    const ContourFields &c = ctx->contour;
    const double sep = c.streamTubeSegments * c.streamSeparation * (g.hi[0] - g.lo[0]);
    int status;
    qqseed1(ctx, g.lo[0], g.hi[0], g.lo[1], g.hi[1], g.lo[2], g.hi[2], sep, 3, 0, status);
    if (status != 0) {
        warnin(ctx, 53);
        return;
    }
    Path3 cur, next;
    if (first_line_3d(ctx, g, cur)) {
        qqstm23d(ctx, cur);
        file_path(ctx, cur, 0);
        do {
            seed_around(ctx, g, cur, sep, next);
            qqseed2(ctx, cur.c[0], cur.c[1], &cur.c[2], cur.nf, cur.nb, status);
        } while (status == 0);
    }
    qqseed1(ctx, g.lo[0], g.hi[0], g.lo[1], g.hi[1], g.lo[2], g.hi[2], sep, 3, 1, status);
    if (status != 0) warnin(ctx, 53);
}

void draw_streams_3d(GlobalRecord *ctx, const StreamGrid3d &g, const double *xp,
                     const double *yp, const double *zp, int n)
{
    if (n == 0) {
        seed_lines_3d(ctx, g);
        return;
    }
    Path3 line;
    for (int k = 0; k < n; ++k) {
        const double p[3] = {xp[k], yp[k], zp[k]};
        if (!inside_box(g, p)) {
            qqerror(ctx, 180, "Starting point is outside");
            continue;
        }
        trace_3d(ctx, g, p, 0, line);
        qqstm23d(ctx, line);
    }
}

// The checks of stream3d after its level: the system, counts and arrays,
// the size of the grid and its monotonic axes.
bool stream_3d_usable(GlobalRecord *ctx, const double *const *arrays, int nx, int ny, int nz)
{
    if (!data_3d_usable(ctx, {nx, ny, nz}, 2,
                        {arrays[0], arrays[1], arrays[2], arrays[3], arrays[4], arrays[5]}))
        return false;
    if (static_cast<long long>(nx) * ny * nz > INT_MAX) {
        warnin(ctx, 2);
        return false;
    }
    return jqqcmo(ctx, arrays[3], nx) == 0 && jqqcmo(ctx, arrays[4], ny) == 0 &&
           jqqcmo(ctx, arrays[5], nz) == 0;
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void stream3d(const double *u, const double *v, const double *w, int nx, int ny, int nz,
                         const double *x, const double *y, const double *z, const double *xp,
                         const double *yp, const double *zp, int n)
{
    GlobalRecord *ctx = jqqlev(3, 3, "stream3d");
    if (ctx == nullptr) return;
    const double *arrays[6] = {u, v, w, x, y, z};
    if (!stream_3d_usable(ctx, arrays, nx, ny, nz)) return;
    if (n < 0 || (n > 0 && (xp == nullptr || yp == nullptr || zp == nullptr))) {
        warnin(ctx, 2);
        return;
    }
    StreamGrid3d g{u, v, w, {nx, ny, nz}, {x, y, z}, {}, {}};
    for (int a = 0; a < 3; ++a) qqextr(g.axis[a][0], g.axis[a][g.n[a] - 1], g.lo[a], g.hi[a]);
    std::optional<AutoHiddenSurfaces> hidden;
    if (ctx->contour.streamArrowCode == -2) {
        hidden.emplace(ctx);
        if (hidden->failed()) return;
    }
    try {
        draw_streams_3d(ctx, g, xp, yp, zp, n);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
    }
}

} // extern "C"
