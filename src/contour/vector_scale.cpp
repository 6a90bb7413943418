// The closest pair of a point set by a plane sweep: points enter in X order,
// and only those less than the best distance behind in X stay active, kept in
// Y order, so each point is compared with the few active points within the
// best distance in Y. Points in 3D are swept the same way, the distance
// taken in 3D: the pruning by X and Y distances stays exact.

#include "contour/vector_scale.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kavrix {

namespace {

struct ByY {
    bool operator()(const FieldPoint &a, const FieldPoint &b) const
    {
        if (a.y != b.y) return a.y < b.y;
        return a.x < b.x || (a.x == b.x && a.z < b.z);
    }
};

} // namespace

double closest_pair_squared(std::vector<FieldPoint> points, double ignore2)
{
    std::sort(points.begin(), points.end(),
              [](const FieldPoint &a, const FieldPoint &b) { return a.x < b.x; });
    double best2 = -1;
    std::multiset<FieldPoint, ByY> active;
    std::size_t tail = 0; // first point still in the active set
    for (const FieldPoint &p : points) {
        if (best2 >= 0) {
            const double best = std::sqrt(best2);
            while (tail < points.size() && p.x - points[tail].x > best) {
                active.erase(active.find(points[tail]));
                ++tail;
            }
        }
        auto it = best2 < 0 ? active.begin()
                            : active.lower_bound(FieldPoint{-HUGE_VAL, p.y - std::sqrt(best2)});
        for (; it != active.end(); ++it) {
            const double dy = it->y - p.y;
            if (best2 >= 0 && dy > std::sqrt(best2)) break;
            const double dx = p.x - it->x;
            const double dz = p.z - it->z;
            const double d2 = dx * dx + dy * dy + dz * dz;
            if (d2 > ignore2 && (best2 < 0 || d2 < best2)) best2 = d2;
        }
        active.insert(p);
    }
    return best2;
}

double vector_scale(const std::vector<FieldPoint> &inside, double max_len2, double epsilon)
{
    const double d2 = closest_pair_squared(inside, epsilon);
    const double len = std::sqrt(max_len2);
    if (d2 < 0 || !(len > epsilon)) return 1.0;
    return std::sqrt(d2) / len;
}

} // namespace kavrix
