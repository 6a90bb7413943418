// qqstrk: strokes the pen's polyline buffer onto the device. The centre line
// goes straight to the device while every point lies inside the clipping
// area, else segment by segment through clip2d. A line of two or more plot
// units is then drawn as closed outlines around the centre line, 0.15 mm
// apart up to half the width, with miter or bevel joins and cut, round or
// extended caps; every device receives thick lines this way.
//
// Directions are measured with Y upwards (qqatan of -dy, dx); a point is
// moved to the left of its segment by (-s h, -c h) in plot coordinates.

#include <cmath>

#include "device/clipping.h"
#include "device/devices.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// The rounded constants of the stroking formulas.
constexpr double kStrokePi = 3.1415927;
constexpr double kStrokeTwoPi = 6.28319;
enum Cap { kCapCut = 0, kCapRound = 1, kCapLong = 2 };
enum Join { kJoinSharp = 0 };

struct Point {
    double x, y;
};

struct Direction {
    double a, s, c;
};

Direction direction(Point from, Point to)
{
    const double a = qqatan(from.y - to.y, to.x - from.x);
    return {a, std::sin(a), std::cos(a)};
}

Point offset(Point p, Direction d, double h) { return {p.x - d.s * h, p.y - d.c * h}; }

// Whether the centre line may go to the device in one piece: nothing hides
// or shields it and every point lies inside the clipping area, so that the
// plain loop below would hand each point to xjdraw as it is.
bool centre_line_goes_straight(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    const DeviceFields &d = ctx->device;
    return d.fastPathsOff == 0 && ctx->graf3d.hiddenLineOn != 1 && d.shieldCount == 0 &&
           polyline_inside_clip(ctx, xs, ys, n);
}

void draw_centre_line(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    if (centre_line_goes_straight(ctx, xs, ys, n)) {
        xjdraw_polyline(ctx, xs, ys, n);
        // The shielded pen follows the line as qqbldr would have moved it.
        ctx->device.shieldLastX = xs[n - 1];
        ctx->device.shieldLastY = ys[n - 1];
        return;
    }
    const bool hidden = ctx->graf3d.hiddenLineOn == 1;
    bool inside = jqqclp(ctx, xs[0], ys[0]) == 0;
    if (inside) qqbldr(ctx, xs[0], ys[0], 3);
    for (int i = 1; i < n; ++i) {
        if (inside && jqqclp(ctx, xs[i], ys[i]) == 0) {
            if (hidden) {
                dhline(ctx, xs[i - 1], ys[i - 1], 3);
                dhline(ctx, xs[i], ys[i], 2);
            } else {
                qqbldr(ctx, xs[i], ys[i], 2);
            }
            continue;
        }
        inside = false;
        clip2d(ctx, xs[i - 1], ys[i - 1], xs[i], ys[i]);
    }
}

} // namespace

// A half circle of radius r about (cx, cy), clockwise on the page from the
// left of direction a to its right, about one point per 2.5 plot units,
// starting from the current point (px, py) and leaving it at its last point.
void qqlcap(GlobalRecord *ctx, double cx, double cy, double r, double a, double &px, double &py)
{
    const int m = static_cast<int>(r * kStrokePi / 2.5);
    if (m < 3) return;
    for (int i = 1; i <= m; ++i) {
        const double t = a + kStrokePi * 0.5 - i * kStrokePi / (m + 1);
        const double x = cx + r * std::cos(t);
        const double y = cy - r * std::sin(t);
        clip2d(ctx, px, py, x, y);
        px = x;
        py = y;
    }
}

namespace {

struct OutlineStyle {
    double h;     // half width of this outline, plot units
    double e;     // extension of the ends along the line
    int cap;
    int join;
    double width; // lineWidth
    double miter; // miterLimit
};

void draw_two_point_outline(GlobalRecord *ctx, Point p0, Point p1, const OutlineStyle &st)
{
    const Direction d = direction(p0, p1);
    const double h = st.h, e = st.e;
    const Point q1 = {p0.x - e * d.c - d.s * h, p0.y + e * d.s - d.c * h};
    const Point q2 = {p1.x + e * d.c - d.s * h, p1.y - e * d.s - d.c * h};
    const Point q3 = {p1.x + e * d.c + d.s * h, p1.y - e * d.s + d.c * h};
    const Point q4 = {p0.x - e * d.c + d.s * h, p0.y + e * d.s + d.c * h};
    if (jqqclp(ctx, q1.x, q1.y) == 0) qqbldr(ctx, q1.x, q1.y, 3);
    clip2d(ctx, q1.x, q1.y, q2.x, q2.y);
    Point cur = q2;
    if (st.cap == kCapRound) qqlcap(ctx, p1.x, p1.y, h, d.a, cur.x, cur.y);
    clip2d(ctx, cur.x, cur.y, q3.x, q3.y);
    clip2d(ctx, q3.x, q3.y, q4.x, q4.y);
    cur = q4;
    // A line of no length has no backward direction of its own: its start
    // cap turns the other way round from its end cap, so that the two close
    // into a full dot.
    const bool no_length = p0.x == p1.x && p0.y == p1.y;
    const double back = no_length ? d.a + kStrokePi : qqatan(p1.y - p0.y, p0.x - p1.x);
    if (st.cap == kCapRound) qqlcap(ctx, p0.x, p0.y, h, back, cur.x, cur.y);
    clip2d(ctx, cur.x, cur.y, q1.x, q1.y);
}

// Intersection of the lines through a1-a2 and b1-b2; lines whose slopes
// differ by less than 0.001 count as parallel and give b1.
Point intersect(Point a1, Point a2, Point b1, Point b2)
{
    const double dxa = a2.x - a1.x, dxb = b2.x - b1.x;
    const bool vertical_a = std::fabs(dxa) < 1e-9, vertical_b = std::fabs(dxb) < 1e-9;
    if (vertical_a && vertical_b) return b1;
    if (vertical_a) return {a1.x, b1.y + (b2.y - b1.y) / dxb * (a1.x - b1.x)};
    const double ma = (a2.y - a1.y) / dxa;
    if (vertical_b) return {b1.x, a1.y + ma * (b1.x - a1.x)};
    const double mb = (b2.y - b1.y) / dxb;
    if (std::fabs(ma - mb) < 0.001) return b1;
    const double x = (b1.y - a1.y + ma * a1.x - mb * b1.x) / (ma - mb);
    return {x, a1.y + ma * (x - a1.x)};
}

bool miter_join(const OutlineStyle &st, double previous, double next)
{
    if (st.join != kJoinSharp) return false;
    double turn = kStrokePi - previous + next;
    while (turn < 0) turn += kStrokeTwoPi;
    while (turn > kStrokeTwoPi) turn -= kStrokeTwoPi;
    const double half = turn > kStrokePi ? kStrokePi - turn / 2 : turn / 2;
    const double length = half == 0 ? st.width : st.width / std::sin(half);
    return length <= st.width * st.miter;
}

// One side of a longer outline: the points of the pass in order, each
// segment's offset line to its left, joined at the corners. Returns the
// start point of the outline of this pass; cur follows the device pen.
Point draw_outline_pass(GlobalRecord *ctx, const Point *p, int n, bool closed, bool forward,
                        const OutlineStyle &st, Point &cur)
{
    const double h = st.h, e = st.e;
    Direction prev;
    Point p1, p2, start{};
    int first_corner;
    if (closed) {
        prev = direction(p[n - 2], p[0]);
        p1 = offset(p[n - 2], prev, h);
        p2 = offset(p[0], prev, h);
        first_corner = 0;
    } else {
        prev = direction(p[0], p[1]);
        p1 = {p[0].x - e * prev.c - prev.s * h, p[0].y + e * prev.s - prev.c * h};
        p2 = offset(p[1], prev, h);
        start = p1;
        const bool inside = jqqclp(ctx, p1.x, p1.y) == 0;
        if (forward) {
            if (inside) qqbldr(ctx, p1.x, p1.y, 3);
        } else {
            clip2d(ctx, cur.x, cur.y, p1.x, p1.y);
        }
        cur = p1;
        first_corner = 1;
    }
    for (int i = first_corner; i <= n - 2; ++i) {
        const Direction next = direction(p[i], p[i + 1]);
        const Point q1 = offset(p[i], next, h);
        const Point q2 = offset(p[i + 1], next, h);
        const bool miter = miter_join(st, prev.a, next.a);
        const Point corner = miter ? intersect(p1, p2, q1, q2) : p2;
        if (closed && i == 0) {
            start = corner;
            if (jqqclp(ctx, corner.x, corner.y) == 0) qqbldr(ctx, corner.x, corner.y, 3);
            cur = corner;
            if (!miter) {
                clip2d(ctx, p2.x, p2.y, q1.x, q1.y);
                cur = q1;
            }
        } else if (miter) {
            clip2d(ctx, p1.x, p1.y, corner.x, corner.y);
            cur = corner;
        } else {
            clip2d(ctx, p1.x, p1.y, p2.x, p2.y);
            clip2d(ctx, p2.x, p2.y, q1.x, q1.y);
            cur = q1;
        }
        p1 = q1;
        p2 = q2;
        prev = next;
    }
    if (closed) {
        clip2d(ctx, p1.x, p1.y, start.x, start.y);
        cur = start;
        return start;
    }
    const Point end = p[n - 1];
    const Point last = {end.x + e * prev.c - prev.s * h, end.y - e * prev.s - prev.c * h};
    clip2d(ctx, p1.x, p1.y, last.x, last.y);
    cur = last;
    if (st.cap == kCapRound) qqlcap(ctx, end.x, end.y, h, prev.a, cur.x, cur.y);
    return start;
}

void draw_long_outline(GlobalRecord *ctx, const Point *forward, int n, OutlineStyle st)
{
    Point backward[kPolylineCapacity];
    for (int i = 0; i < n; ++i) backward[n - 1 - i] = forward[i];
    const bool closed = std::fabs(forward[0].x - forward[n - 1].x) < 0.5 &&
                        std::fabs(forward[0].y - forward[n - 1].y) < 0.5;
    if (closed) {
        st.e = 0;
        st.cap = kCapCut;
    }
    Point cur{};
    const Point start = draw_outline_pass(ctx, forward, n, closed, true, st, cur);
    const Point back_start = draw_outline_pass(ctx, backward, n, closed, false, st, cur);
    if (closed) clip2d(ctx, cur.x, cur.y, back_start.x, back_start.y);
    else clip2d(ctx, cur.x, cur.y, start.x, start.y);
}

// The points of the line that the outlines follow: a point repeated (within
// the 1e-6 below which qqatan finds no direction) starts a segment of no
// length, whose made-up direction would cut a corner, turn a cap or end the
// outline short of the point. Returns their number, at least 1.
int distinct_points(const double *xs, const double *ys, int n, Point *points)
{
    constexpr double kNoLength = 1e-6;
    points[0] = {xs[0], ys[0]};
    int m = 1;
    for (int i = 1; i < n; ++i) {
        const Point &last = points[m - 1];
        if (std::fabs(xs[i] - last.x) <= kNoLength && std::fabs(ys[i] - last.y) <= kNoLength)
            continue;
        points[m++] = {xs[i], ys[i]};
    }
    return m;
}

} // namespace

void qqstrk(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    const int n = d.polylineCount;
    if (n <= 0) return;
    if (d.polylineCarried == 1) {
        // Only the point carried over a colour change: nothing to draw.
        d.polylineCarried = 0;
        if (n == 1) {
            d.polylineCount = 0;
            return;
        }
    }
    d.inStroke = 1;
    draw_centre_line(ctx, d.polylineX, d.polylineY, n);

    const KernelFields &k = ctx->kernel;
    const int width = trunc_to_int(k.lineWidth * k.unitFactor);
    if (pen_draws_wide_lines(ctx) && n >= 2) {
        OutlineStyle st{0, 0, k.lineCap, k.lineJoin, static_cast<double>(k.lineWidth),
                        k.miterLimit};
        Point points[kPolylineCapacity];
        const int m = distinct_points(d.polylineX, d.polylineY, n, points);
        const int outlines = (width + 1) / 3;
        for (int i = 1; i <= outlines; ++i) {
            st.h = (i == outlines ? 0.5 * width : 1.5 * i) / k.unitFactor;
            st.e = st.cap == kCapLong ? st.h : 0;
            // A line of one point left is drawn as a line of no length.
            if (m <= 2)
                draw_two_point_outline(ctx, points[0], points[m - 1], st);
            else
                draw_long_outline(ctx, points, m, st);
        }
    }
    d.polylineCount = 0;
    d.inStroke = 0;
    if (is_screen_device(d.deviceCode)) end_screen_line(ctx);
}

bool pen_draws_wide_lines(const GlobalRecord *ctx)
{
    const KernelFields &k = ctx->kernel;
    return k.lineWidth > 1 && trunc_to_int(k.lineWidth * k.unitFactor) > 1;
}

void stroke_carrying_last_point(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    if (d.polylineCount <= 0) return;
    const double x = d.polylineX[d.polylineCount - 1];
    const double y = d.polylineY[d.polylineCount - 1];
    qqstrk(ctx);
    d.polylineX[0] = x;
    d.polylineY[0] = y;
    d.polylineCount = 1;
    d.polylineCarried = 1;
}

} // namespace kavrix
