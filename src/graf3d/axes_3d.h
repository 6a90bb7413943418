// The three axes graf3d draws around the 3D box: on the box faces through the
// plane projection (standard label style), or with ticks, labels and names
// placed directly in plot coordinates (the other label styles).
#pragma once
#ifndef KAVRIX_BUILDING
#error "axes_3d.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;

// Where one axis goes on the box faces.
struct FaceAxisPlacement {
    int corners; // box corners P1, P2, P3 (1..8) as the digits of a three-digit number
    int reverse; // 1 the axis runs against the 2D direction
    int axisEnd; // axends code taken while the axis is drawn: 0 NONE, 1 NOFI
};

// The view case 1..27 of the open 3D system: 9 (cx - 1) + 3 (cy - 1) + cz,
// with the classes 1 below, 2 within, 3 above the box per axis (the z bound
// being the whole box height).
int face_axis_case(const GlobalRecord *ctx);
// The placement of axis 0 X, 1 Y, 2 Z in a view case.
const FaceAxisPlacement &face_axis_placement(int axis_case, int axis);

// The axes on the box faces, from the scaling graf3d stored.
void grflab(GlobalRecord *ctx);
// The axes with placed labels (labl3d HORI, PARA, OTHE).
void grflab2(GlobalRecord *ctx);

// The plane projection of 2D output onto the plane through the box points
// p[0..2], p[3..5], p[6..8] (grfini without its checks) and its end (grffin).
void start_plane_projection(GlobalRecord *ctx, const double p[9]);
void end_plane_projection(GlobalRecord *ctx);

// Draws the axes of a 3D system graf3d has just opened, unless nograf is on.
void draw_3d_axes(GlobalRecord *ctx);

} // namespace kavrix
