// The grid tracer: follows every contour line of one level through the
// cells of a rectangular or curvilinear grid and hands its crossing points,
// in user coordinates, to a point sink. Each cell is cut into four triangles
// around its centre, whose value (the mean of the corners) settles saddles.
// Lines are followed with the high side on their right (index space, i to
// the right, j upwards); a bit per node marks the x-edges a line has
// crossed, so that a closed line ends when it comes back and is traced once.
// The cells around a node whose value is not finite give no points: every
// line has a gap there.
//
// A sink has begin_level(level), start_line(), add(x, y) and end_level().
#pragma once
#ifndef KAVRIX_BUILDING
#error "grid_tracer.h is internal to the Kavrix library"
#endif

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "kernel/global_record.h"

namespace kavrix {

struct GridNode {
    int i, j;
};

struct GridPoint {
    double x, y, z;
};

// x[nx], y[ny] and z[nx * ny] with node (i, j) at i * ny + j.
struct RectangularGrid {
    const double *x, *y, *z;
    int nx, ny;

    double value(GridNode n) const { return z[static_cast<std::size_t>(n.i) * ny + n.j]; }
    GridPoint point(GridNode n) const { return {x[n.i], y[n.j], value(n)}; }
    // The centre of the cell with the corners l, h, q and p (l and q
    // diagonal): the middle of its sides, the mean of the corner values.
    GridPoint centre(GridNode l, GridNode q, const GridPoint &hp, const GridPoint &lp,
                     const GridPoint &pp, const GridPoint &qp) const
    {
        return {(x[l.i] + x[q.i]) / 2, (y[l.j] + y[q.j]) / 2, (hp.z + lp.z + pp.z + qp.z) / 4};
    }
};

// x, y and z all nx by ny matrices in the same layout.
struct CurvilinearGrid {
    const double *x, *y, *z;
    int nx, ny;

    std::size_t at(GridNode n) const { return static_cast<std::size_t>(n.i) * ny + n.j; }
    double value(GridNode n) const { return z[at(n)]; }
    GridPoint point(GridNode n) const { return {x[at(n)], y[at(n)], z[at(n)]}; }
    // The centre is the mean of the four corners.
    GridPoint centre(GridNode, GridNode, const GridPoint &hp, const GridPoint &lp,
                     const GridPoint &pp, const GridPoint &qp) const
    {
        return {(hp.x + lp.x + pp.x + qp.x) / 4, (hp.y + lp.y + pp.y + qp.y) / 4,
                (hp.z + lp.z + pp.z + qp.z) / 4};
    }
};

// The visited x-edges of one level: the bit of node (i, j), number
// j * nx + i, stands for the edge from (i - 1, j) to (i, j).
class EdgeMask {
public:
    // False after warning 53 when the bits cannot be allocated.
    [[nodiscard]] bool allocate(GlobalRecord *ctx, int nx, int ny)
    {
        nx_ = nx;
        try {
            words_.assign((static_cast<std::size_t>(nx) * ny + 31) / 32, 0u);
        } catch (const std::bad_alloc &) {
            warnin(ctx, 53);
            return false;
        }
        return true;
    }
    bool test(GridNode n) const
    {
        const std::size_t bit = number(n);
        return (words_[bit / 32] >> (bit % 32) & 1u) != 0;
    }
    // Sets the bit; true when it was set already.
    bool test_and_set(GridNode n)
    {
        const std::size_t bit = number(n);
        const std::uint32_t mask = 1u << (bit % 32);
        const bool was = (words_[bit / 32] & mask) != 0;
        words_[bit / 32] |= mask;
        return was;
    }

private:
    std::size_t number(GridNode n) const { return static_cast<std::size_t>(n.j) * nx_ + n.i; }

    std::vector<std::uint32_t> words_;
    int nx_ = 0;
};

// The crossing of the level on the segment from a high point to a low one;
// the high point itself when the values cannot be told apart.
inline void level_crossing(const GridPoint &high, const GridPoint &low, double level, double &x,
                           double &y)
{
    constexpr double kIndistinct = 1e-35;
    if (std::fabs(high.z - low.z) < kIndistinct || std::fabs(high.z - level) < kIndistinct) {
        x = high.x;
        y = high.y;
        return;
    }
    const double t = (high.z - level) / (high.z - low.z);
    x = high.x - t * (high.x - low.x);
    y = high.y - t * (high.y - low.y);
}

template <class Sink>
void put_crossing(Sink &sink, const GridPoint &high, const GridPoint &low, double level)
{
    double x = 0, y = 0;
    level_crossing(high, low, level, x, y);
    sink.add(x, y);
}

// The points of one traced line on their way to the sink. A node without a
// finite value (NaN, or an infinity such as log10 of 0) has no place for a
// crossing, so the cells around it give no points: the line stops at the
// edge where it enters such a cell and goes on as a new line from the edge
// where it leaves. The crossing of an edge belongs to the cells on both
// sides; it waits until the line has a cell with points on one side of it.
template <class Sink> class GappedLine {
public:
    explicit GappedLine(Sink &sink) : sink_(sink) {}

    // The crossing of the edge between the cell behind the line and the
    // one ahead.
    void edge(const GridPoint &high, const GridPoint &low, double level)
    {
        pending_ = false;
        if (drawing_) {
            put_crossing(sink_, high, low, level);
            return;
        }
        if (!std::isfinite(high.z) || !std::isfinite(low.z)) return;
        level_crossing(high, low, level, pendingX_, pendingY_);
        pending_ = true;
    }
    // Enters the cell ahead; its corners' values decide whether it has points.
    void cell(bool finite)
    {
        if (finite && !drawing_) {
            sink_.start_line();
            if (pending_) sink_.add(pendingX_, pendingY_);
        }
        drawing_ = finite;
        pending_ = false;
    }
    // A point inside the cell.
    void add(double x, double y)
    {
        if (drawing_) sink_.add(x, y);
    }

private:
    Sink &sink_;
    bool drawing_ = false; // the cell behind the line gave points
    bool pending_ = false; // the last edge's crossing waits for the cell ahead
    double pendingX_ = 0, pendingY_ = 0;
};

// Follows one line from the low node l and the high node h, neighbours,
// until it leaves the grid or comes back to an x-edge it has crossed. The
// way through a cell with a value that is not finite is found as through
// any other (NaN counting as low), so the lines elsewhere stay as they are;
// only its points are left out.
template <class Grid, class Sink>
void follow_contour_line(const Grid &g, double level, EdgeMask &mask, GridNode l, GridNode h,
                         Sink &sink)
{
    GappedLine<Sink> line(sink);
    for (;;) {
        const GridPoint hp = g.point(h), lp = g.point(l);
        line.edge(hp, lp, level);
        if (h.j == l.j && h.i == l.i + 1 && mask.test_and_set(h)) return;
        // p is l moved a quarter turn to the left of the direction l -> h:
        // the cell ahead of the line has the corners l, h, q and p.
        const int di = h.i - l.i, dj = h.j - l.j;
        const GridNode p{l.i - dj, l.j + di};
        if (p.i < 0 || p.j < 0 || p.i >= g.nx || p.j >= g.ny) return;
        const GridNode q{p.i + di, p.j + dj};
        const GridPoint pp = g.point(p), qp = g.point(q);
        line.cell(std::isfinite(hp.z) && std::isfinite(lp.z) && std::isfinite(pp.z) &&
                  std::isfinite(qp.z));
        const GridPoint c = g.centre(l, q, hp, lp, pp, qp);
        if (c.z > level) {
            put_crossing(line, c, lp, level);
            if (pp.z > level) {
                h = p;
                continue;
            }
            put_crossing(line, c, pp, level);
            if (qp.z > level) {
                l = p;
                h = q;
                continue;
            }
            put_crossing(line, c, qp, level);
            l = q;
        } else {
            put_crossing(line, hp, c, level);
            if (!(qp.z > level)) {
                l = q;
                continue;
            }
            put_crossing(line, qp, c, level);
            if (pp.z > level) {
                put_crossing(line, pp, c, level);
                h = p;
            } else {
                l = p;
                h = q;
            }
        }
    }
}

// True when the level rises through the edge from node a to node b. A node
// is high only when its value is greater than the level: equal, and NaN,
// count as low, as they do for the follower, so that every line that
// passes cells of finite values is found, whatever lies next to them.
template <class Grid> bool rises_through(const Grid &g, GridNode a, GridNode b, double level)
{
    return g.value(b) > level && !(g.value(a) > level);
}

// Traces every line of one level: first the open lines, where a walk round
// the border (anticlockwise from the lower left corner) finds the value
// rising through the level, then the closed ones at the inner x-edges not
// yet crossed, row by row. False after warning 53 when the mask cannot be
// allocated: nothing is traced.
template <class Grid, class Sink>
[[nodiscard]] bool trace_contour_level(GlobalRecord *ctx, const Grid &g, double level, Sink &sink)
{
    sink.begin_level(level);
    EdgeMask mask;
    if (!mask.allocate(ctx, g.nx, g.ny)) return false;
    const int nx = g.nx, ny = g.ny;
    const auto border_step = [&](GridNode a, GridNode b) {
        if (rises_through(g, a, b, level)) follow_contour_line(g, level, mask, a, b, sink);
    };
    for (int i = 1; i < nx; ++i) border_step({i - 1, 0}, {i, 0});
    for (int j = 1; j < ny; ++j) border_step({nx - 1, j - 1}, {nx - 1, j});
    for (int i = nx - 2; i >= 0; --i) border_step({i + 1, ny - 1}, {i, ny - 1});
    for (int j = ny - 2; j >= 0; --j) border_step({0, j + 1}, {0, j});
    for (int j = 1; j < ny - 1; ++j) {
        for (int i = 1; i < nx; ++i) {
            const GridNode a{i - 1, j}, b{i, j};
            if (rises_through(g, a, b, level) && !mask.test(b))
                follow_contour_line(g, level, mask, a, b, sink);
        }
    }
    sink.end_level();
    return true;
}

} // namespace kavrix
