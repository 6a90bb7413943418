// The closest pair of a point set by a plane sweep: points enter in the
// order of their widest coordinate, and only those less than the best
// distance behind in it stay active, kept in the order of the next widest,
// so each point is compared with the few active points within the best
// distance there. Points in 3D are swept the same way, the distance taken
// in 3D: the pruning by two coordinates stays exact, and choosing the
// widest two keeps points along a line or in a plane from all staying
// active. The points of a rectilinear grid need no sweep: their closest
// pair is one step along one axis.

#include "contour/vector_scale.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kavrix {

namespace {

// The order of the active points: in rows of equal Y, each row in Z order.
struct ByY {
    bool operator()(const FieldPoint &a, const FieldPoint &b) const
    {
        if (a.y != b.y) return a.y < b.y;
        if (a.z != b.z) return a.z < b.z;
        return a.x < b.x;
    }
};

using ActivePoints = std::multiset<FieldPoint, ByY>;

// The smallest squared distance above ignore2 from p to the active points
// within best of it in Y and Z (all of them for best < 0), or best2 when
// none is closer. Within a row of one Y value the points outside the Z band
// are passed over by a search, so that a row of many points costs little.
double nearest_active(const ActivePoints &active, const FieldPoint &p, double best2,
                      double ignore2)
{
    const double best = best2 < 0 ? HUGE_VAL : std::sqrt(best2);
    auto it = best2 < 0 ? active.begin() : active.lower_bound({-HUGE_VAL, p.y - best, p.z - best});
    while (it != active.end() && it->y - p.y <= best) {
        if (it->z < p.z - best) { // before the band: on to its start in this row
            it = active.lower_bound({-HUGE_VAL, it->y, p.z - best});
            continue;
        }
        if (it->z > p.z + best) { // past the band: on to the next row
            it = active.upper_bound({HUGE_VAL, it->y, HUGE_VAL});
            continue;
        }
        const double dx = p.x - it->x, dy = it->y - p.y, dz = p.z - it->z;
        const double d2 = dx * dx + dy * dy + dz * dz;
        if (d2 > ignore2 && (best2 < 0 || d2 < best2)) best2 = d2;
        ++it;
    }
    return best2;
}

// Turns the coordinates so that X is the widest and Y the next widest:
// distances stay as they are.
void widest_first(std::vector<FieldPoint> &points)
{
    if (points.empty()) return;
    double low[3] = {points[0].x, points[0].y, points[0].z}, high[3] = {low[0], low[1], low[2]};
    for (const FieldPoint &p : points) {
        const double c[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], c[a]);
            high[a] = std::max(high[a], c[a]);
        }
    }
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int a, int b) { return high[a] - low[a] > high[b] - low[b]; });
    if (order[0] == 0 && order[1] == 1) return;
    for (FieldPoint &p : points) {
        const double c[3] = {p.x, p.y, p.z};
        p = {c[order[0]], c[order[1]], c[order[2]]};
    }
}

} // namespace

double closest_pair_squared(std::vector<FieldPoint> points, double ignore2)
{
    widest_first(points);
    std::sort(points.begin(), points.end(),
              [](const FieldPoint &a, const FieldPoint &b) { return a.x < b.x; });
    double best2 = -1;
    ActivePoints active;
    std::size_t tail = 0; // first point still in the active set
    for (const FieldPoint &p : points) {
        if (best2 >= 0) {
            const double best = std::sqrt(best2);
            while (tail < points.size() && p.x - points[tail].x > best) {
                active.erase(active.find(points[tail]));
                ++tail;
            }
        }
        best2 = nearest_active(active, p, best2, ignore2);
        active.insert(p);
    }
    return best2;
}

double lattice_closest_squared(const std::vector<double> *axes, int dims, double ignore2)
{
    double best2 = -1;
    for (int a = 0; a < dims; ++a) {
        std::vector<double> v = axes[a];
        std::sort(v.begin(), v.end());
        for (std::size_t i = 1; i < v.size(); ++i) {
            const double d2 = (v[i] - v[i - 1]) * (v[i] - v[i - 1]);
            if (d2 == 0) continue;
            // Two such steps together could pass ignore2 below any single
            // step: only every pair decides then.
            if (!(d2 > ignore2)) return kLatticeUndecided;
            if (best2 < 0 || d2 < best2) best2 = d2;
        }
    }
    return best2;
}

double scale_for_spacing(double d2, double max_len2, double epsilon)
{
    const double len = std::sqrt(max_len2);
    if (d2 < 0 || !(len > epsilon)) return 1.0;
    return std::sqrt(d2) / len;
}

double vector_scale(const std::vector<FieldPoint> &inside, double max_len2, double epsilon)
{
    return scale_for_spacing(closest_pair_squared(inside, epsilon), max_len2, epsilon);
}

} // namespace kavrix
