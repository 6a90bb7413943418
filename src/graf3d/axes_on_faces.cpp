// The 3D axes in the standard label style: each axis is an ordinary 2D axis
// that the pen pipeline projects onto a face of the box. Which face and edge
// each axis takes, whether it runs backwards and whether its first label is
// left out follow from where the view point lies around the box.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "axes/axes.h"
#include "axes/axis_options.h"
#include "graf3d/axes_3d.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Corners 1..8 of the unit box.
constexpr int kUnitBoxCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

// Per case, per axis X, Y, Z: the corners P1 P2 P3 as three digits (the lower
// left, lower right and upper right corner of the 2D axis rectangle land
// there), the reverse flag and the axis-end value (0 all labels, 1 the first
// left out).
constexpr FaceAxisPlacement kAxisPlacement[27][3] = {
    {{432, 0, 1}, {321, 1, 0}, {437, 0, 1}}, {{126, 0, 1}, {415, 1, 0}, {437, 0, 1}},
    {{123, 0, 1}, {412, 1, 0}, {437, 0, 1}}, {{432, 0, 1}, {321, 1, 0}, {415, 0, 1}},
    {{123, 0, 1}, {415, 1, 0}, {415, 0, 1}}, {{123, 0, 1}, {412, 1, 0}, {415, 0, 1}},
    {{214, 1, 0}, {321, 1, 1}, {326, 0, 1}}, {{348, 1, 0}, {415, 1, 1}, {326, 0, 1}},
    {{341, 1, 0}, {412, 1, 1}, {326, 0, 1}}, {{432, 0, 0}, {143, 0, 1}, {126, 0, 1}},
    {{126, 0, 0}, {234, 0, 1}, {126, 0, 1}}, {{123, 0, 0}, {234, 0, 1}, {126, 0, 1}},
    {{432, 0, 0}, {143, 0, 1}, {126, 0, 1}}, {{123, 0, 0}, {234, 0, 1}, {126, 0, 1}},
    {{123, 0, 0}, {234, 0, 1}, {126, 0, 1}}, {{214, 1, 0}, {321, 1, 1}, {348, 0, 1}},
    {{348, 1, 0}, {412, 1, 1}, {348, 0, 1}}, {{341, 1, 0}, {412, 1, 1}, {348, 0, 1}},
    {{432, 0, 0}, {143, 0, 1}, {148, 0, 1}}, {{126, 0, 0}, {237, 0, 1}, {148, 0, 1}},
    {{123, 0, 0}, {234, 0, 1}, {148, 0, 1}}, {{214, 1, 1}, {143, 0, 0}, {237, 0, 1}},
    {{341, 1, 1}, {237, 0, 0}, {237, 0, 1}}, {{341, 1, 1}, {234, 0, 0}, {237, 0, 1}},
    {{214, 1, 1}, {143, 0, 0}, {215, 0, 1}}, {{348, 1, 1}, {237, 0, 0}, {215, 0, 1}},
    {{341, 1, 1}, {234, 0, 0}, {215, 0, 1}}};

constexpr int kUserLabels = 12; // labelType of mylab labels

// 1 below, 2 within, 3 above the bound on one side.
int view_class(double v, double bound)
{
    if (v < -bound) return 1;
    return v > bound ? 3 : 2;
}

// The box point of corner k (1..8).
void box_corner(const GlobalRecord *ctx, int k, double *p)
{
    for (int i = 0; i < 3; ++i) p[i] = kUnitBoxCorners[k - 1][i] * ctx->axes.box3dLength[i] / 2;
}

// Axis j (0 X, 1 Y, 2 Z) drawn as a 2D axis of kind 1 (along the X slot) or
// 2 (along the Y slot), projected onto the face of its table entry.
void draw_face_axis(GlobalRecord *ctx, int j, const double (&scale)[4],
                    const FaceAxisPlacement &entry)
{
    AxisFields &a = ctx->axes;
    const double *view = ctx->graf3d.viewPoint;
    const int kind = j == 2 ? 2 : 1;
    const int slot = kind - 1;
    int side = kind == 2 ? 1 : 0;
    int px = a.axisPosition[0], py = a.axisPosition[1];
    if (kind == 1 && view[2] < -a.box3dLength[2]) {
        // Seen from below: the axis along the upper edge, labels outside.
        py = a.axisPosition[1] - a.axisLength[1] + 1;
        side = 1;
    }
    char name[sizeof a.axisNames[0]];
    std::memcpy(name, a.axisNames[j], sizeof name);
    const bool exchanged = j != slot;
    if (exchanged) swapxy(ctx, j + 1, kind);
    const bool end_swap = ctx->graf3d.axisEndSwap == 1;
    const int kept_ends = a.axisEnds[slot];
    if (end_swap) a.axisEnds[slot] = entry.axisEnd;

    double corners[9];
    const int code = entry.corners;
    box_corner(ctx, code / 100, corners);
    box_corner(ctx, code / 10 % 10, corners + 3);
    box_corner(ctx, code % 10, corners + 6);
    start_plane_projection(ctx, corners);

    double begin = scale[0], end = scale[1], first = scale[2], step = scale[3];
    if (entry.reverse == 1) {
        first += step * std::trunc((end - first) / step + 0.0001);
        step = -step;
        std::swap(begin, end);
        if (a.labelType[slot] == kUserLabels) a.userLabelCount[slot] = -a.userLabelCount[slot];
    }
    const int kept_orientation = a.labelOrientation[0];
    if (kind == 1 && a.labelOrientation[0] != 0) {
        // Vertical labels read from the side the viewer sees them from.
        const bool same_signs =
            (view[0] >= 0 && view[1] >= 0) || (view[0] <= 0 && view[1] <= 0);
        a.labelOrientation[0] = same_signs == (j == 0) ? 2 : 1;
    }
    daxis(ctx, begin, end, first, step, a.axisLength[slot], name, side, px, py,
          a.scalingType[slot], kind);

    if (end_swap) a.axisEnds[slot] = kept_ends;
    a.labelOrientation[0] = kept_orientation;
    for (int i = 0; i < 2; ++i) a.userLabelCount[i] = std::abs(a.userLabelCount[i]);
    if (exchanged) swapxy(ctx, j + 1, kind);
    end_plane_projection(ctx);
}

} // namespace

int face_axis_case(const GlobalRecord *ctx)
{
    const double *v = ctx->graf3d.viewPoint;
    const double *l = ctx->axes.box3dLength;
    const int cx = view_class(v[0], l[0] / 2), cy = view_class(v[1], l[1] / 2);
    const int cz = view_class(v[2], l[2]); // the full height, not half of it
    return 9 * (cx - 1) + 3 * (cy - 1) + cz;
}

const FaceAxisPlacement &face_axis_placement(int axis_case, int axis)
{
    return kAxisPlacement[axis_case - 1][axis];
}

void grflab(GlobalRecord *ctx)
{
    const Graf3dFields &g = ctx->graf3d;
    const double *scales[3] = {g.xAxisScale, g.yAxisScale, g.zAxisScale};
    const int axis_case = face_axis_case(ctx);
    for (int j = 0; j < 3; ++j) {
        const double scale[4] = {scales[j][0], scales[j][1], scales[j][2], scales[j][3]};
        draw_face_axis(ctx, j, scale, face_axis_placement(axis_case, j));
    }
}

} // namespace kavrix
