// Contours of triangles: contri draws the lines of one level of a surface
// given as triangles over scattered points, tripts returns their points.
// Plain solid lines are drawn segment by segment; labels, thick lines and
// line patterns need whole lines, so the segments are joined first.

#include "contour/triangle_contours.h"
#include "contour/contour_output.h"
#include "kavrix.h"

namespace kavrix {

namespace {

void draw_segments_one_by_one(GlobalRecord *ctx, const TriangleMesh &mesh, double level)
{
    LevelSegment s;
    for (int t = 0; t < mesh.ntri; ++t) {
        if (!triangle_segment(mesh, t, level, s)) continue;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        qqpos2(ctx, s.end[0].x, s.end[0].y, x1, y1);
        qqpos2(ctx, s.end[1].x, s.end[1].y, x2, y2);
        strtqq(ctx, x1, y1);
        connqq(ctx, x2, y2);
    }
}

// Every joined line of at least two points, in every pass.
void draw_joined_lines(GlobalRecord *ctx, SegmentJoiner &joiner, LineSink &sink,
                       const ContourCallState &saved, double level)
{
    const int passes = contour_passes(ctx);
    while (joiner.next_line()) {
        const std::vector<LinePoint> &line = joiner.line();
        if (line.size() < 2) continue;
        for (int k = 1; k <= passes; ++k) {
            begin_contour_pass(ctx, saved, k);
            draw_given_line(sink, line.size(), level, [&](std::size_t i) { return line[i]; });
        }
        ctx->axes.contourLabelMode = saved.labelMode;
    }
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void contri(const double *x, const double *y, const double *z, int n, const int *i1,
                       const int *i2, const int *i3, int ntri, double zlev)
{
    GlobalRecord *ctx = jqqlev(2, 3, "contri");
    const TriangleMesh mesh{x, y, z, n, i1, i2, i3, ntri};
    if (ctx == nullptr || !triangle_mesh_usable(ctx, mesh)) return;
    const int kind = label_kind(ctx);
    const bool joined = kind != 0 || contour_passes(ctx) > 1 || ctx->device.linePatternCount != 1;
    const ContourCallState saved = begin_contour_call(ctx);
    if (!joined) {
        draw_segments_one_by_one(ctx, mesh, zlev);
        end_contour_call(ctx, saved, saved.textAngle);
        return;
    }
    std::vector<LevelSegment> segments;
    SegmentJoiner joiner(segments, JoinMethod::EdgeIndex);
    LabelPlacer labels(ctx, kind);
    if (!collect_level_segments(ctx, mesh, zlev, segments) || !joiner.prepare(ctx) ||
        (kind != 0 && !labels.allocate())) {
        end_contour_call(ctx, saved, saved.textAngle);
        return;
    }
    LineSink sink(ctx, kind != 0 ? &labels : nullptr);
    draw_joined_lines(ctx, joiner, sink, saved, zlev);
    // Joined lines leave the text angle at 0, whatever it was before.
    end_contour_call(ctx, saved, 0);
}

KAVRIX_API void tripts(const double *x, const double *y, const double *z, int n, const int *i1,
                       const int *i2, const int *i3, int ntri, double zlev, double *xray,
                       double *yray, int maxpts, int *nray, int maxray, int *nlins)
{
    GlobalRecord *ctx = jqqlev(0, 3, "tripts");
    if (ctx == nullptr) return;
    if (nlins != nullptr) *nlins = 0;
    ContourOutput out(ctx, xray, yray, maxpts, nray, maxray, nlins);
    const TriangleMesh mesh{x, y, z, n, i1, i2, i3, ntri};
    if (!out.usable() || !triangle_mesh_usable(ctx, mesh)) return;
    std::vector<LevelSegment> segments;
    SegmentJoiner joiner(segments, JoinMethod::EdgeIndex);
    if (!collect_level_segments(ctx, mesh, zlev, segments) || !joiner.prepare(ctx)) return;
    while (joiner.next_line()) {
        const std::vector<LinePoint> &line = joiner.line();
        if (line.size() >= 2) out.add_line(line.data(), line.size());
    }
}

} // extern "C"
