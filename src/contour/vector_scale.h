// The automatic length scale of vector fields: the longest vector inside the
// axis range is made as long as the closest spacing of the points there.
#pragma once
#ifndef KAVRIX_BUILDING
#error "vector_scale.h is internal to the Kavrix library"
#endif

#include <new>
#include <vector>

#include "kernel/global_record.h"

namespace kavrix {

// A point of a field; 2D fields leave z at 0.
struct FieldPoint {
    double x, y, z = 0;
};

// The smallest squared distance between two of the points, pairs not above
// ignore2 apart left out (in 3D for 3D points); negative when there is no
// such pair. An exact plane sweep: O(n log n) for spread points, the same
// minimum as comparing every pair.
double closest_pair_squared(std::vector<FieldPoint> points, double ignore2);

// The smallest squared distance above ignore2 between two points of the
// rectilinear grid whose axis a (of dims) takes the values axes[a]: the
// smallest step along one axis. Negative without a pair, and
// kLatticeUndecided when steps not above ignore2 leave it to every pair.
inline constexpr double kLatticeUndecided = -2;
double lattice_closest_squared(const std::vector<double> *axes, int dims, double ignore2);

// The factor that takes vectors of largest squared length max_len2 to the
// spacing sqrt(d2); 1 without a pair (d2 < 0) or without a vector above
// epsilon.
double scale_for_spacing(double d2, double max_len2, double epsilon);

// The same for the closest spacing of the points.
double vector_scale(const std::vector<FieldPoint> &inside, double max_len2, double epsilon);

// The scale of a field of n vectors at point(k), k = 0..n-1: arrowScale
// when it is set, else automatic over the points that inside(p) accepts,
// length2(k) giving the squared length of vector k. Negative after warning
// 53 when the points do not fit into memory.
template <class Point, class Inside, class Length2>
double field_scale(GlobalRecord *ctx, long long n, Point point, Inside inside, Length2 length2)
{
    const double eps = ctx->kernel.epsilon;
    if (ctx->axes.arrowScale > eps) return ctx->axes.arrowScale;
    try {
        std::vector<FieldPoint> kept;
        double max_len2 = 0;
        for (long long k = 0; k < n; ++k) {
            const FieldPoint p = point(k);
            if (!inside(p)) continue;
            kept.push_back(p);
            const double len2 = length2(k);
            if (len2 > max_len2) max_len2 = len2;
        }
        return vector_scale(kept, max_len2, eps);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return -1;
    }
}

} // namespace kavrix
