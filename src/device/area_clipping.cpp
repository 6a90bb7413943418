// Filled areas cut to the clipping circle (polar systems, clpmod CIRC), for
// the fills of the devices themselves, which know only the rectangle; and
// the circle in the pixels of screens and the memory raster.
//
// Every part of the outline that lies outside the circle is replaced by its
// projection from the centre onto the circle: an arc from the point where the
// outline leaves the circle to the point where it comes back, turning about
// the centre by the angle the outside part turned. The new outline winds
// around each point inside the circle as often as the old one, so the
// even-odd and the nonzero rule fill the same inside and nothing outside.
// Arcs are drawn as chords between points at fixed angles, the same for
// every arc, so that arcs over one stretch of the circle in opposite
// directions cancel.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "device/clipping.h"
#include "device/device.h"
#include "device/devices.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Plot units by which a chord may fall short of the circle: the tolerance
// of the pen's own circle clipping.
constexpr double kChordTolerance = 0.10000000149011612;
constexpr int kLeastChords = 8;
constexpr int kMostChords = 8192;
constexpr double kTurn = 2 * std::numbers::pi;

struct Circle {
    double x, y, r;
};

// The clipping circle in the frame of points that are shifted by (dx, dy)
// to plot coordinates with the origin.
Circle clip_circle(const GlobalRecord *ctx, double dx, double dy)
{
    const double *c = ctx->axes.clipCircle;
    return {c[0] - dx, c[1] - dy, c[2]};
}

// Inside as the pen decides it: no farther from the centre than the radius.
bool inside(const Circle &c, double x, double y)
{
    return std::hypot(x - c.x, y - c.y) <= c.r;
}

// A piece of an edge that lies wholly inside or wholly outside the circle.
struct Piece {
    double x0, y0, x1, y1;
    bool inside;
};

// The edge from (ax, ay) to (bx, by) cut where it crosses the circle.
void add_pieces(const Circle &c, double ax, double ay, double bx, double by,
                std::vector<Piece> &pieces)
{
    const double ex = bx - ax, ey = by - ay, fx = ax - c.x, fy = ay - c.y;
    const double qa = ex * ex + ey * ey, qb = fx * ex + fy * ey;
    const double qc = fx * fx + fy * fy - c.r * c.r;
    double cuts[3] = {0, 0, 0};
    int count = 0;
    if (qa > 0 && qb * qb - qa * qc > 0) {
        const double root = std::sqrt(qb * qb - qa * qc);
        for (const double t : {(-qb - root) / qa, (-qb + root) / qa})
            if (t > 0 && t < 1) cuts[count++] = t;
    }
    cuts[count] = 1;
    double t0 = 0;
    for (int i = 0; i <= count; ++i) {
        const double t1 = cuts[i], tm = 0.5 * (t0 + t1);
        pieces.push_back({ax + t0 * ex, ay + t0 * ey, ax + t1 * ex, ay + t1 * ey,
                          inside(c, ax + tm * ex, ay + tm * ey)});
        t0 = t1;
    }
}

// The signed angle by which a piece that keeps away from the centre turns
// about it, below half a turn either way.
double turn_about(const Circle &c, const Piece &p)
{
    const double ux = p.x0 - c.x, uy = p.y0 - c.y, vx = p.x1 - c.x, vy = p.y1 - c.y;
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// Writes the points of the cut polygon: those of the outline, and arcs.
class ArcWriter {
public:
    ArcWriter(const Circle &c, std::vector<double> &xs, std::vector<double> &ys)
        : c_(c), xs_(xs), ys_(ys)
    {
        // Chords of this angle lie within the tolerance of the circle.
        const double half = c.r > kChordTolerance ? std::acos(1 - kChordTolerance / c.r) : kTurn;
        const double chords =
            std::clamp(std::ceil(kTurn / (2 * half)), double(kLeastChords), double(kMostChords));
        step_ = kTurn / chords;
    }

    void point(double x, double y)
    {
        xs_.push_back(x);
        ys_.push_back(y);
    }

    // The arc from the angle from, turning by sweep: its start and the
    // points at multiples of the step before its end.
    void arc(double from, double sweep)
    {
        point_at(from);
        const double to = from + sweep;
        if (sweep > 0)
            for (double k = std::floor(from / step_) + 1; k * step_ < to; ++k) point_at(k * step_);
        else
            for (double k = std::ceil(from / step_) - 1; k * step_ > to; --k) point_at(k * step_);
    }

private:
    void point_at(double angle)
    {
        point(c_.x + c_.r * std::cos(angle), c_.y + c_.r * std::sin(angle));
    }

    Circle c_;
    std::vector<double> &xs_, &ys_;
    double step_ = 0;
};

} // namespace

bool circle_clip_cuts(const GlobalRecord *ctx, const double *xs, const double *ys, int n, double dx,
                      double dy)
{
    if (ctx->kernel.circleClipOn != 1) return false;
    const Circle c = clip_circle(ctx, dx, dy);
    for (int i = 0; i < n; ++i)
        if (!inside(c, xs[i], ys[i])) return true;
    return false;
}

PixelCircle pixel_clip_circle(const GlobalRecord *ctx)
{
    const double *c = ctx->axes.clipCircle;
    PixelCircle circle{0, 0, c[2] * ctx->device.deviceScale};
    y_down_point(ctx, c[0], c[1], circle.x, circle.y);
    return circle;
}

bool circle_row(const PixelCircle &circle, long long y, long long &first, long long &last)
{
    const double dy = static_cast<double>(y) + 0.5 - circle.y;
    if (!(std::fabs(dy) <= circle.r)) return false;
    const double half = std::sqrt(circle.r * circle.r - dy * dy);
    // Held well inside long long for circles of any size.
    const double a = std::max(std::ceil(circle.x - half - 0.5), -1e18);
    const double b = std::min(std::floor(circle.x + half - 0.5), 1e18);
    if (!(a <= b)) return false;
    first = static_cast<long long>(a);
    last = static_cast<long long>(b);
    return true;
}

void cut_to_clip_circle(const GlobalRecord *ctx, const double *xs, const double *ys, int n,
                        double dx, double dy, std::vector<double> &cut_xs,
                        std::vector<double> &cut_ys)
{
    cut_xs.clear();
    cut_ys.clear();
    const Circle c = clip_circle(ctx, dx, dy);
    if (n < 1 || !(c.r > 0) || !std::isfinite(c.r)) return;
    std::vector<Piece> pieces;
    pieces.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        add_pieces(c, xs[i], ys[i], xs[j], ys[j], pieces);
    }
    ArcWriter out(c, cut_xs, cut_ys);
    std::size_t first = 0;
    while (first < pieces.size() && !pieces[first].inside) ++first;
    if (first == pieces.size()) {
        // Wholly outside: the outline goes round the circle as many times as
        // it went round the centre. One turn fills it by either rule, two
        // fill it by the nonzero rule only, as more turns would.
        double sweep = 0;
        for (const Piece &p : pieces) sweep += turn_about(c, p);
        if (!std::isfinite(sweep)) return;
        const long long turns = std::llround(sweep / kTurn);
        if (turns == 0) return;
        const double direction = turns > 0 ? kTurn : -kTurn;
        for (int k = turns % 2 != 0 ? 1 : 2; k > 0; --k) out.arc(0, direction);
        return;
    }
    // From an inside piece on, so that every outside run ends where the
    // outline comes back in.
    for (std::size_t k = 0; k < pieces.size();) {
        const Piece &p = pieces[(first + k) % pieces.size()];
        if (p.inside) {
            out.point(p.x0, p.y0);
            ++k;
            continue;
        }
        const double from = std::atan2(p.y0 - c.y, p.x0 - c.x);
        double sweep = 0;
        for (; k < pieces.size() && !pieces[(first + k) % pieces.size()].inside; ++k)
            sweep += turn_about(c, pieces[(first + k) % pieces.size()]);
        out.arc(from, sweep);
    }
}

} // namespace kavrix
