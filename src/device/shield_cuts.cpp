// Cutting stroked segments against the shielded regions: every segment is
// split at the points where it may enter or leave a visible region, and each
// piece is drawn or moved over by whether its midpoint lies in a region.
// Cut points outside a region's boundary only split the segment further.
//
// All work is in plot units with the origin shift; the tolerance of 0.001
// plot units is the single-precision constant of the clipping code.

#include <algorithm>
#include <cmath>

#include "device/clipping.h"
#include "device/shield_regions.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr double kTolerance = 0.0010000000474974513;
constexpr double kPolygonYShift = 0.10000000149011612;
constexpr double kCutTwoPi = 6.2831853;
// Cuts held per segment: as many as the whole table can give, so that a
// segment is cut by every region it crosses. A pie sector gives the most
// for its words (4 in 7: two on its arc, one on each radius); a polygon one
// per edge of two words, the other shapes 2 in 5 words or more.
constexpr int kCutCapacity = kShieldTableWords * 4 / 7 + 4;

struct Cut {
    double x, y;
};

struct Cuts {
    Cut at[kCutCapacity];
    int n = 0;
    bool full = false; // warning 26 was given

    void add(GlobalRecord *ctx, double cx, double cy)
    {
        if (full) return;
        if (n >= kCutCapacity) {
            warni1(ctx, 26, n);
            full = true;
            return;
        }
        if (!std::isfinite(cx) || !std::isfinite(cy)) return;
        at[n++] = {cx, cy};
    }
};

struct Segment {
    double x1, y1, x2, y2;
};

// Offset (x, y) turned into the frame of a shape turned by angle a.
void turn(double a, double &x, double &y)
{
    const double c = std::cos(a), s = std::sin(a);
    const double tx = c * x - s * y;
    y = s * x + c * y;
    x = tx;
}

// Cohen-Sutherland against an axis-parallel box. Returns 0 when the segment
// misses it, 1 when it lies inside (no end had to move), 2 when it crosses:
// the moved ends are the cut points (up to 2).
int cut_box(Segment s, double xmin, double ymin, double xmax, double ymax, double *cx,
            double *cy, int &count)
{
    count = 0;
    bool moved1 = false, moved2 = false;
    for (int step = 0; step < 8; ++step) {
        int ax = 0, ay = 0, bx = 0, by = 0;
        const int out1 = chkval(s.x1, s.y1, ax, ay, xmin, ymin, xmax, ymax);
        const int out2 = chkval(s.x2, s.y2, bx, by, xmin, ymin, xmax, ymax);
        if (out1 == 0 && out2 == 0) {
            if (!moved1 && !moved2) return 1;
            if (moved1) cx[count] = s.x1, cy[count++] = s.y1;
            if (moved2) cx[count] = s.x2, cy[count++] = s.y2;
            return 2;
        }
        if ((ax == bx && ax != 2) || (ay == by && ay != 2)) return 0;
        const bool first = out1 != 0;
        const int rx = first ? ax : bx, ry = first ? ay : by;
        double x, y;
        if (rx == 1) x = xmin, y = ycut(s.x1, s.y1, s.x2, s.y2, xmin);
        else if (rx == 3) x = xmax, y = ycut(s.x1, s.y1, s.x2, s.y2, xmax);
        else if (ry == 1) x = xcut(s.x1, s.y1, s.x2, s.y2, ymin), y = ymin;
        else x = xcut(s.x1, s.y1, s.x2, s.y2, ymax), y = ymax;
        if (first) s.x1 = x, s.y1 = y, moved1 = true;
        else s.x2 = x, s.y2 = y, moved2 = true;
    }
    return 0;
}

// Rectangle or rotated rectangle; true when the segment lies inside.
bool cut_rectangle(GlobalRecord *ctx, const int *w, bool turned, Segment s, Cuts &cuts)
{
    const double x0 = w[0], y0 = w[1];
    double xmin = w[0], ymin = w[1], xmax = w[2], ymax = w[3];
    const double a = turned ? w[4] / 1000.0 : 0.0;
    if (turned) {
        s = {s.x1 - x0, s.y1 - y0, s.x2 - x0, s.y2 - y0};
        turn(a, s.x1, s.y1);
        turn(a, s.x2, s.y2);
        xmin = 0, ymin = 0, xmax = w[2] - x0, ymax = w[3] - y0;
    }
    double cx[2], cy[2];
    int count = 0;
    const int result = cut_box(s, xmin, ymin, xmax, ymax, cx, cy, count);
    if (result == 1) return true;
    for (int i = 0; i < count; ++i) {
        if (turned) {
            turn(-a, cx[i], cy[i]);
            cx[i] += x0;
            cy[i] += y0;
        }
        cuts.add(ctx, cx[i], cy[i]);
    }
    return false;
}

bool inside_ellipse(double x, double y, double a, double b)
{
    return (x / a) * (x / a) + (y / b) * (y / b) <= 1.0;
}

// Circle (a = b, no angle) or turned ellipse; true when the segment lies inside.
bool cut_ellipse(GlobalRecord *ctx, double cx, double cy, double a, double b, double angle,
                 Segment s, Cuts &cuts)
{
    s = {s.x1 - cx, s.y1 - cy, s.x2 - cx, s.y2 - cy};
    if (angle != 0) {
        turn(angle, s.x1, s.y1);
        turn(angle, s.x2, s.y2);
    }
    if (inside_ellipse(s.x1, s.y1, a, b) && inside_ellipse(s.x2, s.y2, a, b)) return true;
    double xs[2], ys[2];
    const int n = cutcrc(a, b, s.x1, s.y1, s.x2, s.y2, xs, ys);
    for (int i = 0; i < n; ++i) {
        if (angle != 0) turn(-angle, xs[i], ys[i]);
        cuts.add(ctx, xs[i] + cx, ys[i] + cy);
    }
    return false;
}

// Angle of a point about a centre, counter-clockwise on the page.
double page_angle(double x, double y, double cx, double cy) { return std::atan2(-(y - cy), x - cx); }

void cut_pie(GlobalRecord *ctx, const int *w, Segment s, Cuts &cuts)
{
    const double cx = w[0], cy = w[1], r = w[2];
    const double start = w[3] / 1000.0, end = w[4] / 1000.0;
    if ((s.x1 < cx - r && s.x2 < cx - r) || (s.x1 > cx + r && s.x2 > cx + r) ||
        (s.y1 < cy - r && s.y2 < cy - r) || (s.y1 > cy + r && s.y2 > cy + r))
        return;
    double xs[2], ys[2];
    const int n = cutcrc(r, r, s.x1 - cx, s.y1 - cy, s.x2 - cx, s.y2 - cy, xs, ys);
    for (int i = 0; i < n; ++i) {
        double t = page_angle(xs[i] + cx, ys[i] + cy, cx, cy);
        while (t < start) t += kCutTwoPi;
        if (t <= end) cuts.add(ctx, xs[i] + cx, ys[i] + cy);
    }
    const double line_x[2] = {s.x1, s.x2}, line_y[2] = {s.y1, s.y2};
    for (double a : {start, end}) {
        const double edge_x[2] = {cx, cx + r * std::cos(a)};
        const double edge_y[2] = {cy, cy - r * std::sin(a)};
        double x = 0, y = 0;
        if (qqcut2(line_x, line_y, edge_x, edge_y, x, y)) cuts.add(ctx, x, y);
    }
}

void cut_polygon(GlobalRecord *ctx, const int *w, Segment s, Cuts &cuts)
{
    const int n = w[0];
    const int *p = w + 1;
    const double line_x[2] = {s.x1, s.x2}, line_y[2] = {s.y1, s.y2};
    for (int i = 0; i < n && !cuts.full; ++i) {
        const int from = i == 0 ? n - 1 : i - 1;
        const double edge_x[2] = {static_cast<double>(p[2 * from]), static_cast<double>(p[2 * i])};
        const double edge_y[2] = {static_cast<double>(p[2 * from + 1]),
                                  static_cast<double>(p[2 * i + 1])};
        double x = 0, y = 0;
        if (qqcut2(line_x, line_y, edge_x, edge_y, x, y)) cuts.add(ctx, x, y);
    }
}

bool point_in_polygon(const int *w, double x, double y)
{
    const int n = w[0];
    const int *p = w + 1;
    // Vertices are integers: a point on a vertex's height is tested a little
    // below it, so that the vertex is not counted twice.
    if (std::fabs(y - std::round(y)) < 0.01) y += kPolygonYShift;
    int crossings = 0;
    for (int i = 0; i < n; ++i) {
        const int j = i == 0 ? n - 1 : i - 1;
        const double xa = p[2 * j], ya = p[2 * j + 1], xb = p[2 * i], yb = p[2 * i + 1];
        if (std::fabs(yb - ya) <= 0.001) continue;
        if (y < std::fmin(ya, yb) || y > std::fmax(ya, yb)) continue;
        if (xa + (xb - xa) * (y - ya) / (yb - ya) <= x) ++crossings;
    }
    return crossings % 2 == 1;
}

bool point_in_region(const int *table, int i, double x, double y)
{
    const int *w = table + i + 2;
    switch (shield_shape(table, i)) {
    case kShieldRectangle: return x >= w[0] && x <= w[2] && y >= w[1] && y <= w[3];
    case kShieldRotatedRectangle: {
        double dx = x - w[0], dy = y - w[1];
        turn(w[4] / 1000.0, dx, dy);
        return dx >= 0 && dx <= static_cast<double>(w[2]) - w[0] && dy >= 0 &&
               dy <= static_cast<double>(w[3]) - w[1];
    }
    case kShieldCircle: {
        const double dx = x - w[0], dy = y - w[1];
        return dx * dx + dy * dy <= static_cast<double>(w[2]) * w[2];
    }
    case kShieldEllipse: {
        double dx = x - w[0], dy = y - w[1];
        turn(w[4] / 1000.0, dx, dy);
        return inside_ellipse(dx, dy, w[2], w[3]);
    }
    case kShieldPie: {
        const double dx = x - w[0], dy = y - w[1];
        if (dx * dx + dy * dy > static_cast<double>(w[2]) * w[2]) return false;
        if (std::fabs(dx) < 0.00001 && std::fabs(dy) < 0.00001) return true;
        const double start = w[3] / 1000.0, end = w[4] / 1000.0;
        double t = page_angle(x, y, w[0], w[1]);
        if (t < start) {
            while (t < start) t += kCutTwoPi;
        } else {
            while (t > end) t -= kCutTwoPi;
        }
        return t >= start && t <= end;
    }
    case kShieldPolygon: return point_in_polygon(w, x, y);
    default: return false;
    }
}

// Keeps the cuts strictly between the ends, ordered from the start: along X
// for flat segments, along Y for steep ones.
void qqrmsr(Segment s, Cuts &cuts)
{
    const bool along_x = std::fabs(s.x2 - s.x1) >= std::fabs(s.y2 - s.y1);
    const double from = along_x ? s.x1 : s.y1, to = along_x ? s.x2 : s.y2;
    const double lo = std::fmin(from, to), hi = std::fmax(from, to);
    const auto key = [along_x](const Cut &c) { return along_x ? c.x : c.y; };
    int n = 0;
    for (int i = 0; i < cuts.n; ++i) {
        const double k = key(cuts.at[i]);
        if (k > lo && k < hi) cuts.at[n++] = cuts.at[i];
    }
    cuts.n = n;
    const bool ascending = to >= from;
    std::stable_sort(cuts.at, cuts.at + n, [ascending, key](const Cut &a, const Cut &b) {
        return ascending ? key(a) < key(b) : key(a) > key(b);
    });
}

void draw_piece(GlobalRecord *ctx, double x1, double y1, double x2, double y2)
{
    xjdraw(ctx, x2, y2, qqbl06(ctx, 0.5 * (x1 + x2), 0.5 * (y1 + y2)));
}

} // namespace

bool qqcut2(const double *x1, const double *y1, const double *x2, const double *y2, double &x,
            double &y)
{
    const bool vertical1 = x1[0] == x1[1], vertical2 = x2[0] == x2[1];
    if (vertical1 && vertical2) return false;
    if (vertical1 || vertical2) {
        const double *vx = vertical1 ? x1 : x2;
        const double *ox = vertical1 ? x2 : x1, *oy = vertical1 ? y2 : y1;
        x = vx[0];
        y = oy[0] + (oy[1] - oy[0]) / (ox[1] - ox[0]) * (x - ox[0]);
        return true;
    }
    const double m1 = (y1[1] - y1[0]) / (x1[1] - x1[0]);
    const double m2 = (y2[1] - y2[0]) / (x2[1] - x2[0]);
    if (std::fabs(m1 - m2) < kTolerance) return false;
    x = (y2[0] - y1[0] + m1 * x1[0] - m2 * x2[0]) / (m1 - m2);
    y = y1[0] + m1 * (x - x1[0]);
    return true;
}

bool qqcut1(double x1, double y1, double x2, double y2, double a1, double a2, double &x,
            double &y)
{
    if (std::fabs(a1 - a2) < kTolerance) return false;
    const bool vertical1 = std::fabs(std::cos(a1)) <= kTolerance;
    const bool vertical2 = std::fabs(std::cos(a2)) <= kTolerance;
    if (vertical1 && vertical2) return false;
    // Y grows downwards: a line at angle a falls by tan a per unit of X.
    if (vertical1 || vertical2) {
        x = vertical1 ? x1 : x2;
        const double xo = vertical1 ? x2 : x1, yo = vertical1 ? y2 : y1;
        const double a = vertical1 ? a2 : a1;
        y = yo - (x - xo) * std::tan(a);
        return true;
    }
    const double t1 = std::tan(a1), t2 = std::tan(a2);
    if (std::fabs(t1 - t2) < 1e-12) return false;
    x = (y1 - y2 + x1 * t1 - x2 * t2) / (t1 - t2);
    y = y1 - (x - x1) * t1;
    return true;
}

int qqbl06(const GlobalRecord *ctx, double x, double y)
{
    const DeviceFields &d = ctx->device;
    for (int i = 0; i < d.shieldTableLength; i += shield_record_length(d.shieldTable, i)) {
        if (shield_hidden(d.shieldTable, i)) continue;
        if (point_in_region(d.shieldTable, i, x, y)) return 3;
    }
    return 2;
}

void qqbl01(GlobalRecord *ctx, double x1, double y1, double x2, double y2)
{
    const DeviceFields &d = ctx->device;
    const Segment s = {x1, y1, x2, y2};
    Cuts cuts;
    const bool point = std::fabs(x2 - x1) < kTolerance && std::fabs(y2 - y1) < kTolerance;
    for (int i = 0; !point && i < d.shieldTableLength;
         i += shield_record_length(d.shieldTable, i)) {
        if (shield_hidden(d.shieldTable, i)) continue;
        const int *w = d.shieldTable + i + 2;
        bool inside = false;
        switch (shield_shape(d.shieldTable, i)) {
        case kShieldRectangle: inside = cut_rectangle(ctx, w, false, s, cuts); break;
        case kShieldRotatedRectangle: inside = cut_rectangle(ctx, w, true, s, cuts); break;
        case kShieldCircle: inside = cut_ellipse(ctx, w[0], w[1], w[2], w[2], 0, s, cuts); break;
        case kShieldEllipse:
            inside = cut_ellipse(ctx, w[0], w[1], w[2], w[3], w[4] / 1000.0, s, cuts);
            break;
        case kShieldPie: cut_pie(ctx, w, s, cuts); break;
        case kShieldPolygon: cut_polygon(ctx, w, s, cuts); break;
        default: break;
        }
        if (inside) {
            xjdraw(ctx, x2, y2, 3);
            return;
        }
        if (cuts.full) break;
    }
    qqrmsr(s, cuts);
    double cx = x1, cy = y1;
    for (int i = 0; i < cuts.n; ++i) {
        const Cut &c = cuts.at[i];
        if (std::fabs(c.x - cx) <= kTolerance && std::fabs(c.y - cy) <= kTolerance) continue;
        draw_piece(ctx, cx, cy, c.x, c.y);
        cx = c.x;
        cy = c.y;
    }
    draw_piece(ctx, cx, cy, x2, y2);
}

void qqbldr(GlobalRecord *ctx, double x, double y, int mode)
{
    DeviceFields &d = ctx->device;
    if (d.shieldCount != 0 && mode != 3) qqbl01(ctx, d.shieldLastX, d.shieldLastY, x, y);
    else xjdraw(ctx, x, y, mode);
    d.shieldLastX = x;
    d.shieldLastY = y;
}

} // namespace kavrix
