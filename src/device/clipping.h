// Clipping helpers shared by stroking and the horizon.
#pragma once
#ifndef KAVRIX_BUILDING
#error "clipping.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;

// Region codes of a point per axis (1 before the minimum, 2 inside, 3 beyond
// the maximum, with a tolerance of 0.001); returns the number of axes
// outside.
int chkval(double x, double y, int &cx, int &cy, double xmin, double ymin, double xmax,
           double ymax);

// X where the line through the points meets the horizontal y; Y where it
// meets the vertical x.
double xcut(double x1, double y1, double x2, double y2, double y);
double ycut(double x1, double y1, double x2, double y2, double x);

// Intersections of the line through two points with the ellipse
// x^2/a^2 + y^2/b^2 = 1: their number (0, 1 or 2), written to xs, ys.
int cutcrc(double a, double b, double x1, double y1, double x2, double y2, double *xs, double *ys);

// Draws one clipped segment: flag 1 moves to its start first, -1 draws
// nothing; then through the horizon, the shielded regions or straight to the
// device.
void qqLineDraw(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int flag);

// The pen of the shielded regions: a move (3) or draw (2) that leaves out
// what lies in a shielded region.
void qqbldr(GlobalRecord *ctx, double x, double y, int mode);

} // namespace kavrix
