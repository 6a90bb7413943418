// Even-odd scan-line fill of polygons given in pixel coordinates (doubles).
//
// The crossing rule: row j meets the edge from point l to point l + 1 (the
// last edge closes to point 0) when y(l) < j <= y(l + 1) or
// y(l + 1) < j <= y(l); its crossing is round(x(l)) for edges flatter than
// 0.01 in y, else round(x(l) + (x(l + 1) - x(l)) (j - y(l)) / (y(l + 1) - y(l))),
// round meaning add 0.5 and truncate. At most 99 crossings per row are kept,
// the first in edge order; sorted, they pair into spans (0 to 1, 2 to 3, ...)
// that are set inclusive, cut to the clip rectangle, which the fill always
// uses.
//
// The fast filler keeps an active-edge list, so a row looks only at the
// edges that cross it; each crossing is still computed from the edge's end
// points by the rule's formula, so both fillers give the same pixels.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "raster/raster_internal.h"

namespace kavrix {

namespace {

using raster_limits::kMaxRowCrossings;

struct Edge {
    double xa, ya, xb, yb; // from point l to point l + 1, in the polygon's order
    int first, last;       // rows crossed, inside the clip
    int index;             // l, which decides the crossings kept on a crowded row
};

int crossing(double xa, double ya, double xb, double yb, int j)
{
    if (std::fabs(ya - yb) < 0.01) return trunc_to_int(xa);
    return trunc_to_int(xa + (xb - xa) * (j - ya) / (yb - ya));
}

bool crosses(double ya, double yb, int j)
{
    return (ya < j && j <= yb) || (yb < j && j <= ya);
}

void sort_crossings(int *c, int n)
{
    if (n > 16) {
        std::sort(c, c + n);
        return;
    }
    for (int i = 1; i < n; ++i) {
        const int v = c[i];
        int k = i;
        for (; k > 0 && c[k - 1] > v; --k) c[k] = c[k - 1];
        c[k] = v;
    }
}

template <class Pen> void fill_spans(const Pen &pen, const PixelRect &clip, int *c, int n, int row)
{
    sort_crossings(c, n);
    for (int i = 0; i + 1 < n; i += 2) {
        if (c[i] > clip.xmax || c[i + 1] < clip.xmin) continue;
        pen.run(std::max(c[i], clip.xmin), std::min(c[i + 1], clip.xmax), row);
    }
}

// The rows of an edge that lie in the clip: j > min y and j <= max y.
bool edge_rows(double ya, double yb, const PixelRect &clip, int &first, int &last)
{
    if (!(ya != yb) || std::isnan(ya) || std::isnan(yb)) return false;
    const double lo = std::floor(std::min(ya, yb)) + 1.0, hi = std::floor(std::max(ya, yb));
    if (lo > hi || hi < clip.ymin || lo > clip.ymax) return false;
    first = lo < clip.ymin ? clip.ymin : static_cast<int>(lo);
    last = hi > clip.ymax ? clip.ymax : static_cast<int>(hi);
    return true;
}

template <class Pen>
int scan_active_edges(const Pen &pen, const PixelRect &clip, Edge *edges, int count)
{
    std::sort(edges, edges + count, [](const Edge &a, const Edge &b) {
        return a.first != b.first ? a.first < b.first : a.index < b.index;
    });
    std::array<const Edge *, 32> local_active;
    std::vector<const Edge *> heap_active;
    const Edge **active = local_active.data();
    if (count > static_cast<int>(local_active.size())) {
        heap_active.resize(static_cast<std::size_t>(count));
        active = heap_active.data();
    }
    std::vector<std::pair<int, int>> crowded; // (edge index, crossing) of a row with too many
    int c[kMaxRowCrossings + 1];
    int status = 0, n_active = 0, next = 0;
    int row = count > 0 ? edges[0].first : 0;
    while (next < count || n_active > 0) {
        if (n_active == 0 && edges[next].first > row) row = edges[next].first;
        while (next < count && edges[next].first == row) active[n_active++] = &edges[next++];
        int n = 0;
        if (n_active <= kMaxRowCrossings) {
            for (int i = 0; i < n_active; ++i) {
                const Edge &e = *active[i];
                c[n++] = crossing(e.xa, e.ya, e.xb, e.yb, row);
            }
        } else {
            status = 1;
            crowded.clear();
            for (int i = 0; i < n_active; ++i) {
                const Edge &e = *active[i];
                crowded.emplace_back(e.index, crossing(e.xa, e.ya, e.xb, e.yb, row));
            }
            std::nth_element(crowded.begin(), crowded.begin() + kMaxRowCrossings, crowded.end());
            for (int i = 0; i < kMaxRowCrossings; ++i)
                c[n++] = crowded[static_cast<std::size_t>(i)].second;
        }
        fill_spans(pen, clip, c, n, row);
        int kept = 0;
        for (int i = 0; i < n_active; ++i)
            if (active[i]->last > row) active[kept++] = active[i];
        n_active = kept;
        ++row;
    }
    return status;
}

} // namespace

int fill_polygon(ScreenState &s, const Paint &paint, const double *x, const double *y, int n)
{
    if (s.pixelRows == nullptr || x == nullptr || y == nullptr || n < 1) return 0;
    const PixelRect clip = clip_rect(s);
    if (clip.empty()) return 0;
    std::array<Edge, 16> local_edges;
    std::vector<Edge> heap_edges;
    Edge *edges = local_edges.data();
    if (n > static_cast<int>(local_edges.size())) {
        heap_edges.resize(static_cast<std::size_t>(n));
        edges = heap_edges.data();
    }
    int count = 0;
    for (int l = 0; l < n; ++l) {
        const int m = l + 1 < n ? l + 1 : 0;
        Edge &e = edges[count];
        if (!edge_rows(y[l], y[m], clip, e.first, e.last)) continue;
        e.xa = x[l];
        e.ya = y[l];
        e.xb = x[m];
        e.yb = y[m];
        e.index = l;
        ++count;
    }
    if (count == 0) return 0;
    int status = 0;
    with_pen(s, paint,
             [&](const auto &pen) { status = scan_active_edges(pen, clip, edges, count); });
    return status;
}

int fill_polygon_reference(ScreenState &s, const Paint &paint, const double *x, const double *y,
                           int n)
{
    if (s.pixelRows == nullptr || x == nullptr || y == nullptr || n < 1) return 0;
    const PixelRect clip = clip_rect(s);
    double ymin = INFINITY, ymax = -INFINITY;
    for (int i = 0; i < n; ++i) {
        if (std::isnan(y[i])) continue;
        ymin = std::min(ymin, y[i]);
        ymax = std::max(ymax, y[i]);
    }
    if (ymin > ymax || clip.empty()) return 0;
    const int first = std::max(trunc_to_int(ymin), clip.ymin);
    const int last = std::min(trunc_to_int(ymax), clip.ymax);
    int status = 0;
    with_pen(s, paint, [&](const auto &pen) {
        int c[kMaxRowCrossings + 1];
        for (int j = first; j <= last; ++j) {
            int count = 0;
            for (int l = 0; l < n; ++l) {
                const int m = l + 1 < n ? l + 1 : 0;
                if (!crosses(y[l], y[m], j)) continue;
                if (count == kMaxRowCrossings) {
                    status = 1;
                    continue;
                }
                c[count++] = crossing(x[l], y[l], x[m], y[m], j);
            }
            fill_spans(pen, clip, c, count, j);
        }
    });
    return status;
}

int qqvpolfll(ScreenState *s, const double *x, const double *y, int n)
{
    if (s == nullptr) return 0;
    return fill_polygon(*s, current_paint(*s), x, y, n);
}

int qqvpol(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr) return 0;
    qqFlushBuffer(s, 0);
    return qqvpolfll(s, x, y, n);
}

} // namespace kavrix
