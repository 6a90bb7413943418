// The stream-line tracer: the normalised field of a rectilinear grid,
// integrated with a fixed step downstream and then upstream from a seed.
#pragma once
#ifndef KAVRIX_BUILDING
#error "stream_tracer.h is internal to the Kavrix library"
#endif

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace kavrix {

struct GlobalRecord;

// The factor of candidate seeds: 0.999 in single precision.
inline constexpr double kSeedTestFactor = 0.9990000128746033;

// A vector field on the grid x (nx values) by y (ny values), both strictly
// monotonic; u and v at index i * ny + j.
struct StreamGrid {
    const double *u, *v;
    int nx, ny;
    const double *x, *y;
    double xmin, xmax, ymin, ymax; // the field box
};

StreamGrid make_stream_grid(const double *u, const double *v, int nx, int ny, const double *x,
                            const double *y);

// A traced line: the downstream half of nf points from the seed, then the
// upstream half of nb points from the seed; a half of the seed alone counts
// 0 points (and a lone seed sits at index 0). The vectors grow as the line
// does and keep their room for the next line.
struct StreamLine {
    std::vector<double> x, y;
    int nf = 0, nb = 0;
};

// The interval i of t in the monotonic values (values[i]..values[i+1], the
// first one holding t, bounds included), or -1. A binary search.
int qqitrv(const double *values, int n, double t);

// min and max of a and b.
void qqextr(double a, double b, double &min, double &max);

// The normalised field at (px, py) into (vx, vy); (ci, cj) is the cell of
// the last evaluation, reused while it holds the point. stop 1 outside the
// grid or where the field vanishes.
void qqstm1(const StreamGrid &g, double px, double py, double &vx, double &vy, int &ci, int &cj,
            int &stop);

// How far a line is traced: the step, as a fraction of the field box's
// width, and the most points of each half line.
struct StreamReach {
    double step;
    int maxPoints;
};

// The reach of the stream options (stmval STEP, stmopt POIN).
StreamReach stream_reach(const GlobalRecord *ctx);

// Traces the line through (x0, y0). seeded 1 ends the line where the seed
// grid refuses a point (the automatic seeding), else at the field box.
void qqstm0(GlobalRecord *ctx, const StreamGrid &g, const StreamReach &reach, double x0, double y0,
            int seeded, StreamLine &line);

// Draws a traced line, each half a polyline, with the arrows of the stream
// options pointing downstream.
void qqstm2(GlobalRecord *ctx, const StreamLine &line);

// The point beside the segment from (xa, ya) to (xb, yb), offset to its
// left, at (xa, ya) for mode 1 and at (xb, yb) for mode 2.
void qqstm3(double xa, double ya, double xb, double yb, int mode, double offset, double &cx,
            double &cy);

// The Euclidean distance of two points of D coordinates.
template <int D> double point_distance(const double *a, const double *b)
{
    double s = 0;
    for (int i = 0; i < D; ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(s);
}

// Arrows along one half of a line of D coordinates (plot or box units): one
// is due when the path since the last one exceeds half the spacing (first
// arrow) or the spacing; one closer than a tenth of the spacing to the last
// tip is left out. upstream: the half runs against the field, so its arrows
// are turned. draw(from, to) draws one arrow.
template <int D> class LineArrows {
public:
    using Draw = std::function<void(const double *from, const double *to)>;

    LineArrows(double spacing, bool upstream, Draw draw)
        : d_(spacing), upstream_(upstream), draw_(std::move(draw))
    {
    }

    void point(const double *p)
    {
        if (started_) {
            path_ += point_distance<D>(p, last_);
            if (path_ > (drawn_ ? d_ : d_ / 2) && !(drawn_ && point_distance<D>(p, tip_) < d_ / 10))
                arrow(p);
        }
        started_ = true;
        std::copy(p, p + D, last_);
    }

private:
    void arrow(const double *p)
    {
        const double *from = upstream_ ? p : last_, *to = upstream_ ? last_ : p;
        draw_(from, to);
        std::copy(to, to + D, tip_);
        drawn_ = true;
        path_ = 0;
    }

    double d_;
    bool upstream_;
    Draw draw_;
    bool started_ = false, drawn_ = false;
    double last_[D] = {}, tip_[D] = {}, path_ = 0;
};

// Traces the line through (x0, y0); seeded 1 for the automatic seeding.
using StreamTrace2d = std::function<void(double x0, double y0, int seeded, StreamLine &line)>;

// The automatic seeding of evenly spaced 2D lines over box (x min, x max,
// y min, y max) at the distance sep: first_line finds the first line, then
// lines are seeded on both sides of every drawn line in turn. Each line is
// drawn as it is traced; warning 53 when the seed grid lacks memory.
void seed_lines_2d(GlobalRecord *ctx, const double box[4], double sep,
                   const std::function<bool(StreamLine &)> &first_line, const StreamTrace2d &trace);

} // namespace kavrix
