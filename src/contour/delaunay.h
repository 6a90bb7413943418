// The Delaunay triangulation of scattered points behind triang: an
// incremental Bowyer-Watson triangulation over the points in order of
// increasing X, with triangles to a vertex at infinity outside the hull.
#pragma once
#ifndef KAVRIX_BUILDING
#error "delaunay.h is internal to the Kavrix library"
#endif

namespace kavrix {

// What a triangulation ended with; triang turns each failure into its warning.
enum class DelaunayStatus : int {
    Ok = 0,
    TableTooSmall = 1, // nmax below 2n + 1
    NoMemory = 2,
    EdgesFull = 3,     // more cavity edges for one point than the edge buffer holds
    Collinear = 4,     // all points on one line, or a triangle that would be flat
    TrianglesFull = 5, // more triangles than nmax
};

// Triangulates the n points x, y into the caller's tables i1, i2, i3 of
// nmax entries (1-based point numbers, counter-clockwise with Y upwards)
// and sets ntri to their number (0 on failure). The points are read, never
// written: the work runs on a copy scaled to the points' extent, so that
// every tolerance is relative to it. A point closer than a 1e-10 part of
// the extent to an earlier one is left out.
DelaunayStatus qqdlau(const double *x, const double *y, int n, int *i1, int *i2, int *i3,
                      int nmax, int &ntri);

} // namespace kavrix
