// The segments a level cuts from the triangles of a surface, and their
// joining into lines. Corners are compared with the level exactly: below,
// above or on it. Ends on the same triangle edge are found through the edge
// they lie on (its two point numbers, in either order), so that two
// triangles sharing an edge meet at it whatever rounding their crossings
// got.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>

#include "contour/triangle_contours.h"

namespace kavrix {

namespace {

// The edge of an end as one number: its two point numbers, smaller first.
std::uint64_t edge_key(int a, int b)
{
    const auto lo = static_cast<std::uint32_t>(std::min(a, b));
    const auto hi = static_cast<std::uint32_t>(std::max(a, b));
    return static_cast<std::uint64_t>(lo) << 32 | hi;
}

std::uint64_t edge_key(const SegmentEnd &e)
{
    return edge_key(e.a, e.b);
}

// The corners' edge of a segment lying on a triangle edge.
std::uint64_t corner_key(const LevelSegment &s)
{
    return edge_key(s.end[0].a, s.end[1].a);
}

int side_of(double z, double level)
{
    return z < level ? -1 : z > level ? 1 : 0;
}

} // namespace

bool triangle_mesh_usable(GlobalRecord *ctx, const TriangleMesh &m)
{
    if (m.x == nullptr || m.y == nullptr || m.z == nullptr || m.i1 == nullptr || m.i2 == nullptr ||
        m.i3 == nullptr) {
        warnin(ctx, 2);
        return false;
    }
    if (m.n < 1 || m.ntri < 1) {
        warni1(ctx, 2, std::min(m.n, m.ntri));
        return false;
    }
    for (const int *numbers : {m.i1, m.i2, m.i3}) {
        for (int t = 0; t < m.ntri; ++t) {
            if (numbers[t] >= 1 && numbers[t] <= m.n) continue;
            warni1(ctx, 2, numbers[t]);
            return false;
        }
    }
    return true;
}

bool triangle_segment(const TriangleMesh &m, int t, double level, LevelSegment &out)
{
    const int v[3] = {m.i1[t], m.i2[t], m.i3[t]};
    double x[3], y[3], z[3];
    int side[3], on = 0;
    for (int k = 0; k < 3; ++k) {
        x[k] = m.x[v[k] - 1];
        y[k] = m.y[v[k] - 1];
        z[k] = m.z[v[k] - 1];
        // A corner without a value gives the level no place to cross.
        if (!std::isfinite(z[k])) return false;
        side[k] = side_of(z[k], level);
        on += side[k] == 0 ? 1 : 0;
    }
    const auto corner = [&](int k) { return SegmentEnd{x[k], y[k], v[k], v[k]}; };
    // The crossing on the edge from corner k to corner o.
    const auto crossing = [&](int k, int o) {
        const double s = (z[k] - level) / (z[k] - z[o]);
        return SegmentEnd{x[k] - s * (x[k] - x[o]), y[k] - s * (y[k] - y[o]), v[k], v[o]};
    };
    if (on == 3) return false;
    if (on == 2) {
        const int a = side[0] == 0 ? 0 : 1;
        const int b = side[2] == 0 ? 2 : 1;
        out = {{corner(a), corner(b)}, true};
        return true;
    }
    if (on == 1) {
        const int k = side[0] == 0 ? 0 : side[1] == 0 ? 1 : 2;
        const int o1 = (k + 1) % 3, o2 = (k + 2) % 3;
        if (side[o1] == side[o2]) return false;
        const int above = side[o1] > 0 ? o1 : o2, below = side[o1] > 0 ? o2 : o1;
        out = {{corner(k), crossing(above, below)}, false};
        return true;
    }
    if (side[0] == side[1] && side[1] == side[2]) return false;
    // The corner alone on its side, and the other two in corner order.
    const int alone = side[1] == side[2] ? 0 : side[0] == side[2] ? 1 : 2;
    const int o1 = alone == 0 ? 1 : 0, o2 = alone == 2 ? 1 : 2;
    out = {{crossing(alone, o1), crossing(alone, o2)}, false};
    return true;
}

bool collect_level_segments(GlobalRecord *ctx, const TriangleMesh &m, double level,
                            std::vector<LevelSegment> &out)
{
    LevelSegment s;
    try {
        for (int t = 0; t < m.ntri; ++t)
            if (triangle_segment(m, t, level, s)) out.push_back(s);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return false;
    }
    return true;
}

SegmentJoiner::SegmentJoiner(const std::vector<LevelSegment> &segments, JoinMethod method)
    : segments_(segments), method_(method)
{
}

bool SegmentJoiner::prepare(GlobalRecord *ctx)
{
    const std::size_t n = segments_.size();
    try {
        used_.assign(n, 0);
        line_.reserve(n + 1);
        if (method_ == JoinMethod::EdgeIndex) {
            index_.reserve(2 * n);
            for (std::size_t k = 0; k < n; ++k)
                for (int e = 0; e < 2; ++e)
                    index_.push_back({edge_key(segments_[k].end[e]), static_cast<int>(k), e});
            std::stable_sort(
                index_.begin(), index_.end(),
                [](const IndexEntry &a, const IndexEntry &b) { return a.key < b.key; });
            cursor_.resize(index_.size());
            for (std::size_t i = 0; i < cursor_.size(); ++i) cursor_[i] = static_cast<int>(i);
        }
        remove_duplicate_edges();
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return false;
    }
    return true;
}

void SegmentJoiner::remove_duplicate_edges()
{
    const std::size_t n = segments_.size();
    if (method_ == JoinMethod::LinearSearch) {
        for (std::size_t i = 0; i < n; ++i) {
            if (used_[i] != 0 || !segments_[i].onEdge) continue;
            for (std::size_t j = 0; j < n; ++j)
                if (j != i && used_[j] == 0 && segments_[j].onEdge &&
                    corner_key(segments_[j]) == corner_key(segments_[i]))
                    used_[j] = 1;
        }
        return;
    }
    // The segments on edges, sorted by edge and within an edge by their
    // place in the list: all but the first of an edge go.
    std::vector<IndexEntry> edges;
    for (std::size_t i = 0; i < n; ++i)
        if (segments_[i].onEdge)
            edges.push_back({corner_key(segments_[i]), static_cast<int>(i), 0});
    std::stable_sort(edges.begin(), edges.end(),
                     [](const IndexEntry &a, const IndexEntry &b) { return a.key < b.key; });
    for (std::size_t i = 1; i < edges.size(); ++i)
        if (edges[i].key == edges[i - 1].key) used_[edges[i].segment] = 1;
}

bool SegmentJoiner::find_indexed(std::uint64_t key, int &segment, int &end)
{
    const auto first =
        std::lower_bound(index_.begin(), index_.end(), key,
                         [](const IndexEntry &e, std::uint64_t k) { return e.key < k; });
    if (first == index_.end() || first->key != key) return false;
    const auto start = static_cast<std::size_t>(first - index_.begin());
    int &cursor = cursor_[start];
    while (static_cast<std::size_t>(cursor) < index_.size() && index_[cursor].key == key) {
        const IndexEntry &e = index_[cursor];
        if (used_[e.segment] == 0) {
            segment = e.segment;
            end = e.end;
            return true;
        }
        ++cursor;
    }
    return false;
}

bool SegmentJoiner::find(std::uint64_t key, int &segment, int &end)
{
    if (method_ == JoinMethod::EdgeIndex) return find_indexed(key, segment, end);
    for (std::size_t k = 0; k < segments_.size(); ++k) {
        if (used_[k] != 0) continue;
        for (int e = 0; e < 2; ++e) {
            if (edge_key(segments_[k].end[e]) != key) continue;
            segment = static_cast<int>(k);
            end = e;
            return true;
        }
    }
    return false;
}

void SegmentJoiner::extend(const SegmentEnd &from)
{
    std::uint64_t key = edge_key(from);
    int k = 0, e = 0;
    while (find(key, k, e)) {
        used_[k] = 1;
        const SegmentEnd &other = segments_[k].end[1 - e];
        line_.push_back({other.x, other.y});
        key = edge_key(other);
    }
}

bool SegmentJoiner::next_line()
{
    while (first_ < segments_.size() && used_[first_] != 0) ++first_;
    if (first_ == segments_.size()) return false;
    const LevelSegment &s = segments_[first_];
    used_[first_] = 1;
    line_.clear();
    line_.push_back({s.end[1].x, s.end[1].y});
    extend(s.end[1]);
    std::reverse(line_.begin(), line_.end());
    line_.push_back({s.end[0].x, s.end[0].y});
    extend(s.end[0]);
    return true;
}

} // namespace kavrix
