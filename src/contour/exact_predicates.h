// The two geometric tests of the Delaunay triangulation, decided exactly:
// a floating-point evaluation whose error bound proves its sign in nearly
// every case, and an exact evaluation in expansion arithmetic (sums of
// non-overlapping doubles) for the near-degenerate rest. Exact signs make
// every decision of the triangulation agree with every other one, which
// tolerances cannot: points on or near a lattice, a line or a circle are
// where they disagree. Coordinates must be scaled so that products of four
// coordinate differences neither overflow nor underflow (magnitudes of at
// most 1 and differences above 1e-70 or so).
#pragma once
#ifndef KAVRIX_BUILDING
#error "exact_predicates.h is internal to the Kavrix library"
#endif

namespace kavrix {

// Positive when a, b, c turn counter-clockwise (Y upwards), negative when
// clockwise, zero exactly when they lie on one line; about twice the area.
double orientation(double ax, double ay, double bx, double by, double cx, double cy);

// Positive when d lies inside the circle through the counter-clockwise
// triangle a, b, c, negative outside, zero exactly on it.
double in_circle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                 double dy);

// The same signs from the exact evaluation alone: the plain path the
// filtered tests above are checked against.
double orientation_exact(double ax, double ay, double bx, double by, double cx, double cy);
double in_circle_exact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                       double dy);

} // namespace kavrix
