// 2D stream lines: stream draws the lines through given start points or
// seeds evenly spaced lines over the field, stmpts returns one line's points.
// Lines are drawn as polylines with optional arrows that all point
// downstream.

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "axes/figures.h"
#include "contour/seed_grid.h"
#include "contour/stream_tracer.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Draws points first..first+count-1 of the line as one polyline.
void draw_half(GlobalRecord *ctx, const StreamLine &line, int first, int count, bool upstream)
{
    // A half may be empty when the trace gave it no points.
    if (count <= 0) return;
    // Saved so that the arrow colour and any change made while drawing can be undone.
    const int colour = ctx->device.currentColour;
    for (int k = 0; k < count; ++k) {
        double xp, yp;
        qqrel2(ctx, line.x[first + k], line.y[first + k], xp, yp);
        // The first point starts the polyline, the others extend it.
        if (k == 0)
            strtqq(ctx, xp, yp);
        else
            connqq(ctx, xp, yp);
    }
    if (ctx->device.currentColour != colour) qqsclr(ctx, colour);
    if (ctx->contour.streamArrows != 1) return;
    const AxisFields &a = ctx->axes;
    // A negative arrow colour keeps the line's colour for the arrows.
    if (a.arrowColour >= 0) qqsclr(ctx, a.arrowColour);
    const int code = ctx->contour.streamArrowCode;
    // The spacing is streamArrowSpacing times the X axis length; each arrow the helper places is
    // drawn by qqvec from its from point to its to point with the stream arrow code.
    LineArrows<2> arrows(a.axisLength[0] * ctx->contour.streamArrowSpacing, upstream,
                         [&](const double *from, const double *to) {
                             qqvec(ctx, from[0], from[1], to[0], to[1], code, kStreamArrow, 0);
                         });
    // A second pass over the same points, now feeding the arrow placer.
    for (int k = 0; k < count; ++k) {
        double p[2];
        qqrel2(ctx, line.x[first + k], line.y[first + k], p[0], p[1]);
        arrows.point(p);
    }
    if (ctx->device.currentColour != colour) qqsclr(ctx, colour);
}

} // namespace

void qqstm2(GlobalRecord *ctx, const StreamLine &line)
{
    // Points 0..nf-1 are the downstream half, nf..nf+nb-1 the upstream half, each drawn as its own
    // polyline.
    draw_half(ctx, line, 0, line.nf, false);
    draw_half(ctx, line, line.nf, line.nb, true);
}

namespace {

// The checks stream and stmpts share: counts, arrays and monotonic values.
bool stream_grid_usable(GlobalRecord *ctx, const double *u, const double *v, int nx, int ny,
                        const double *x, const double *y)
{
    // The warning carries the first offending count, nx before ny.
    if (nx < 2 || ny < 2) {
        warni1(ctx, 2, nx < 2 ? nx : ny);
        return false;
    }
    // The product is formed in long long, so grids beyond int range are refused rather than
    // overflowed.
    if (u == nullptr || v == nullptr || x == nullptr || y == nullptr ||
        static_cast<long long>(nx) * ny > INT_MAX) {
        warnin(ctx, 2);
        return false;
    }
    return jqqcmo(ctx, x, nx) == 0 && jqqcmo(ctx, y, ny) == 0;
}

bool inside_field(const StreamGrid &g, double x, double y)
{
    return x >= g.xmin && x <= g.xmax && y >= g.ymin && y <= g.ymax;
}

void outside_start(GlobalRecord *ctx)
{
    // Only reported: stream goes on with its next start point.
    qqerror(ctx, 180, "Starting point is outside");
}

void file_line(GlobalRecord *ctx, const StreamLine &line, int notFirst)
{
    int status;
    // status is ignored, so a line that could not be queued is still drawn by the caller.
    qqseed4(ctx, line.x.data(), line.y.data(), nullptr, line.nf, line.nb, notFirst, status);
}

// The first line of the automatic seeding: the first grid node whose line
// has more than 2 points on a half. False when there is none.
bool first_seeded_line(GlobalRecord *ctx, const StreamGrid &g, StreamLine &line)
{
    const StreamReach reach = stream_reach(ctx);
    for (int i = 0; i < g.nx; ++i) {
        for (int j = 0; j < g.ny; ++j) {
            // Nodes are tried in order, x outermost, each traced unseeded.
            qqstm0(ctx, g, reach, g.x[i], g.y[j], 0, line);
            // A line with 2 or fewer points on each half is too short to seed beside; the next
            // node is tried.
            if (line.nf > 2 || line.nb > 2) return true;
        }
    }
    return false;
}

// Seeds lines at the distance sep on both sides of every point of the
// current line, drawing and queueing each one traced.
void seed_beside(GlobalRecord *ctx, const StreamTrace2d &trace, const StreamLine &cur, double sep,
                 StreamLine &next)
{
    const int n = cur.nf + cur.nb;
    // A direction needs at least two points.
    if (n < 2) return;
    for (double offset : {sep, -sep}) {
        for (int j = 0; j < n; ++j) {
            double cx, cy;
            // Point 0 has no predecessor, so the segment from point 1 to point 0 is passed with
            // mode 2 instead.
            if (j >= 1)
                qqstm3(cur.x[j], cur.y[j], cur.x[j - 1], cur.y[j - 1], 1, offset, cx, cy);
            else
                qqstm3(cur.x[1], cur.y[1], cur.x[0], cur.y[0], 2, offset, cx, cy);
            int status;
            qqseed3(ctx, cx, cy, 0, kSeedTestFactor, status);
            // A candidate outside the grid or too near a filed point is skipped.
            if (status != 0) continue;
            trace(cx, cy, 1, next);
            // notFirst 1 queues the line without making it current, so the loop in seed_lines_2d
            // keeps its place.
            file_line(ctx, next, 1);
            qqstm2(ctx, next);
        }
    }
}

} // namespace

void seed_lines_2d(GlobalRecord *ctx, const double box[4], double sep,
                   const std::function<bool(StreamLine &)> &first_line, const StreamTrace2d &trace)
{
    StreamLine cur, next;
    int status;
    // Mode 0 builds a 2D grid whose cell size is the separation, with a zero z range.
    qqseed1(ctx, box[0], box[1], box[2], box[3], 0, 0, sep, 2, 0, status);
    if (status != 0) {
        warnin(ctx, 53);
        return;
    }
    // The first line is drawn and queued as the current line (notFirst 0).
    if (first_line(cur)) {
        qqstm2(ctx, cur);
        file_line(ctx, cur, 0);
        // Lines are processed in queue order: each one seeds its neighbours, then qqseed2 frees it
        // and loads the next into cur; status 1 at the end of the queue stops the loop.
        do {
            seed_beside(ctx, trace, cur, sep, next);
            qqseed2(ctx, cur.x, cur.y, nullptr, cur.nf, cur.nb, status);
        } while (status == 0);
    }
    // Mode 1 frees the grid; status 1 reports points lost for lack of memory.
    qqseed1(ctx, box[0], box[1], box[2], box[3], 0, 0, sep, 2, 1, status);
    if (status != 0) warnin(ctx, 53);
}

namespace {

// The automatic seeding over the whole field of a grid.
void seed_stream_lines(GlobalRecord *ctx, const StreamGrid &g)
{
    const double box[4] = {g.xmin, g.xmax, g.ymin, g.ymax};
    const StreamReach reach = stream_reach(ctx);
    // The separation is a fraction of the field width: width 10 and streamSeparation 0.05 give
    // 0.5.
    seed_lines_2d(ctx, box, (g.xmax - g.xmin) * ctx->contour.streamSeparation,
                  [&](StreamLine &line) { return first_seeded_line(ctx, g, line); },
                  [&](double x0, double y0, int seeded, StreamLine &line) {
                      qqstm0(ctx, g, reach, x0, y0, seeded, line);
                  });
}

void draw_streams(GlobalRecord *ctx, const StreamGrid &g, const double *xp, const double *yp, int n)
{
    StreamLine line;
    AxisClipping clipping(ctx);
    // No start points asks for the automatic seeding.
    if (n == 0) {
        seed_stream_lines(ctx, g);
        return;
    }
    for (int k = 0; k < n; ++k) {
        if (!inside_field(g, xp[k], yp[k])) {
            outside_start(ctx);
            continue;
        }
        qqstm0(ctx, g, stream_reach(ctx), xp[k], yp[k], 0, line);
        qqstm2(ctx, line);
    }
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void stream(const double *u, const double *v, int nx, int ny, const double *x,
                       const double *y, const double *xp, const double *yp, int n)
{
    GlobalRecord *ctx = jqqlev(2, 3, "stream");
    if (ctx == nullptr || !stream_grid_usable(ctx, u, v, nx, ny, x, y)) return;
    // The start arrays are needed only when n > 0; a negative n is refused.
    if (n < 0 || (n > 0 && (xp == nullptr || yp == nullptr))) {
        warnin(ctx, 2);
        return;
    }
    const StreamGrid g = make_stream_grid(u, v, nx, ny, x, y);
    try {
        draw_streams(ctx, g, xp, yp, n);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
    }
}

KAVRIX_API void stmpts(const double *u, const double *v, int nx, int ny, const double *x,
                       const double *y, double x0, double y0, double *xray, double *yray, int nmax,
                       int *nout)
{
    GlobalRecord *ctx = jqqlev(1, 3, "stmpts");
    if (ctx == nullptr) return;
    // Zeroed first, so every later refusal leaves a count of 0.
    if (nout != nullptr) *nout = 0;
    if (nmax < 4) {
        warni1(ctx, 2, nmax);
        return;
    }
    if (!stream_grid_usable(ctx, u, v, nx, ny, x, y)) return;
    if (xray == nullptr || yray == nullptr || nout == nullptr) {
        warnin(ctx, 2);
        return;
    }
    const StreamGrid g = make_stream_grid(u, v, nx, ny, x, y);
    if (!inside_field(g, x0, y0)) {
        outside_start(ctx);
        return;
    }
    // nmax / 2 points a half, so that both halves fit.
    const StreamReach reach{ctx->contour.streamStep, nmax / 2};
    StreamLine line;
    try {
        qqstm0(ctx, g, reach, x0, y0, 0, line);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    // Both halves: the upstream half reversed, then the downstream half
    // without its repeated seed.
    int k = 0;
    // nf 3 and nb 4 copy indices 6, 5, 4, 3 and then 1, 2, giving nout 6 with the seed once.
    if (line.nf > 0 && line.nb > 0) {
        for (int i = line.nf + line.nb - 1; i >= line.nf; --i, ++k) {
            xray[k] = line.x[i];
            yray[k] = line.y[i];
        }
        for (int i = 1; i < line.nf; ++i, ++k) {
            xray[k] = line.x[i];
            yray[k] = line.y[i];
        }
    } else {
        // With one half empty the points are copied in stored order.
        for (int i = 0; i < line.nf + line.nb; ++i, ++k) {
            xray[k] = line.x[i];
            yray[k] = line.y[i];
        }
    }
    *nout = k;
}

} // extern "C"
