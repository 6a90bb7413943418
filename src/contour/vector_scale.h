// The automatic length scale of vector fields: the longest vector inside the
// axis range is made as long as the closest spacing of the points there.
#pragma once
#ifndef KAVRIX_BUILDING
#error "vector_scale.h is internal to the Kavrix library"
#endif

#include <vector>

namespace kavrix {

// A point of a field; 2D fields leave z at 0.
struct FieldPoint {
    double x, y, z = 0;
};

// The smallest squared distance between two of the points, pairs not above
// ignore2 apart left out (in 3D for 3D points); negative when there is no such pair. An exact
// plane sweep: O(n log n) for spread points, the same minimum as comparing
// every pair.
double closest_pair_squared(std::vector<FieldPoint> points, double ignore2);

// The factor that takes vectors of largest squared length max_len2 to the
// spacing of the points; 1 without a pair or without a vector above epsilon.
double vector_scale(const std::vector<FieldPoint> &inside, double max_len2, double epsilon);

} // namespace kavrix
