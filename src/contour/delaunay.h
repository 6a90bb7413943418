// The Delaunay triangulation of scattered points behind triang: an
// incremental Bowyer-Watson triangulation with neighbour links, whose
// points are inserted in a spatial order and found by walking from the
// triangle made last, with exact orientation and in-circle tests.
#pragma once
#ifndef KAVRIX_BUILDING
#error "delaunay.h is internal to the Kavrix library"
#endif

#include <utility>
#include <vector>

namespace kavrix {

// What a triangulation ended with; triang turns each failure into its warning.
enum class DelaunayStatus : int {
    Ok = 0,
    TableTooSmall = 1, // nmax below 2n + 1
    NoMemory = 2,
    EdgesFull = 3,     // more cavity edges for one point than the edge buffer holds
    Collinear = 4,     // all points on one line, or fewer than three apart
    TrianglesFull = 5, // more triangles than nmax
};

// The order the points are inserted in. Spatial is the fast one; ByX (by
// increasing X, equal X by decreasing number) is the plain path the tests
// compare it with: both give the same triangles where the Delaunay
// triangulation is unique.
enum class InsertionOrder { Spatial, ByX };

// Triangulates the n points x, y into the caller's tables i1, i2, i3 of
// nmax entries (1-based point numbers, counter-clockwise with Y upwards)
// and sets ntri to their number (0 on failure). The points are read, never
// written. A point closer than a 1e-10 part of the points' extent in X, and
// a 1e-10 part of their extent in Y, to a point kept before it in X order
// (increasing X, equal X by decreasing number) is left out, whatever the
// insertion order: of two such points the triangles use the one of smaller
// X, of equal points the one of the highest number.
DelaunayStatus qqdlau(const double *x, const double *y, int n, int *i1, int *i2, int *i3, int nmax,
                      int &ntri, InsertionOrder order = InsertionOrder::Spatial);

// The positions of the points x, y in a biased randomised insertion order:
// rounds of doubling size drawn at random (a fixed seed), each sorted along
// a Hilbert curve, so that a point is inserted next to the one before and
// no order of the input makes the cavities large.
std::vector<int> spatial_insertion_order(const double *x, const double *y, int n);

// The positions of the points by increasing X, equal X by decreasing position.
std::vector<int> x_insertion_order(const double *x, int n);

// The same order as pairs of X and the negated position, sorted.
std::vector<std::pair<double, int>> x_order_keys(const double *x, int n);

} // namespace kavrix
