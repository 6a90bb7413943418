// Clipping helpers shared by stroking, the horizon and the area fill.
#pragma once
#ifndef KAVRIX_BUILDING
#error "clipping.h is internal to the Kavrix library"
#endif

#include <vector>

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

// The part of the polygon of n points inside the clipping circle, as a
// polygon that the even-odd and the nonzero rule fill as they fill the given
// one within the circle; empty when nothing of it lies inside. The points
// are shifted by (dx, dy) to plot coordinates with the origin; the cut
// polygon is in the same frame.
void cut_to_clip_circle(const GlobalRecord *ctx, const double *xs, const double *ys, int n,
                        double dx, double dy, std::vector<double> &cut_xs,
                        std::vector<double> &cut_ys);

} // namespace kavrix
