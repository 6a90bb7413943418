// The clipping of polygons given in degrees to the map window, inside the
// map subsystem (qqchkmap and qqchkazi are in maps.h for the other folders).
#pragma once

#include "maps/maps.h"

namespace kavrix {

// 1 when (x, y) lies inside the half-plane of polclp's side code (1 TOP:
// y <= value, 2 LEFT: x >= value, 3 BOTT: y >= value, 4 RIGH: x <= value);
// any other code counts as inside.
int qqpolchk(double x, double y, double value, int side);

// The polygon cut at one line (Sutherland-Hodgman) into at most nmax
// points: their number, or 0 after error 112 when they do not fit.
int clip_at_line(GlobalRecord *ctx, const double *x, const double *y, int n, double *xout,
                 double *yout, int nmax, double value, int side);

// Cuts the polygon (x, y) of n points to the longitude and latitude window of
// the map and densifies the cut edges to about 0.2 degree; the work arrays
// and (x, y) hold nmax points. 1 when nothing is left, else 0 with the new
// polygon in (x, y) and n (cut at nmax points after error 114).
int qqclpmap(GlobalRecord *ctx, double *x, double *y, double *wx, double *wy, int &n, int nmax);

} // namespace kavrix
