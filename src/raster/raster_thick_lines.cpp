// Lines wider than 3 pixels: each segment becomes a quadrangle of the line's
// width, filled as a polygon, with bevel, miter or round joins between
// segments and flat, round or square caps at the ends of an open polyline.
//
// Raster y grows downwards, so a segment's angle is measured with the y
// difference reversed. With h half the width, s = h sin a and c = h cos a,
// the quadrangle of P -> Q is P - (s, c), Q - (s, c), Q + (s, c), P + (s, c).

#include <cmath>

#include "raster/raster_internal.h"

namespace kavrix {

namespace {

// The angle of vertical segments, as a single-precision constant.
constexpr double kRightAngle = 1.570796;

struct Side {
    double s, c; // h sin a and h cos a of one segment
};

// A vertical segment takes the right angle rounded to 1.570796, whose cosine
// (3e-7) tilts the quadrangle's ends slightly. Downwards that tilt lets the
// filler's flat-edge rule cover both end rows; upwards the same angle would
// tilt the other way and leave the end rows empty but for one pixel each
// (holes at corners). So an upward segment takes the mirrored tilt and
// covers the same pixels as the same segment drawn downwards.
Side side_of(double h, int x0, int y0, int x1, int y1)
{
    if (x0 == x1) {
        const double along = h * std::sin(kRightAngle), tilt = h * std::cos(kRightAngle);
        return y0 >= y1 ? Side{along, -tilt} : Side{-along, tilt};
    }
    const double a = std::atan2(static_cast<double>(y0) - y1, static_cast<double>(x1) - x0);
    return {h * std::sin(a), h * std::cos(a)};
}

class ThickLine {
public:
    ThickLine(ScreenState &s, bool reference)
        : s_(s), paint_(current_paint(s)), reference_(reference), h_(pen_width(s) * 0.5)
    {
    }

    void draw(const int *x, const int *y, int n)
    {
        const bool closed = x[0] == x[n - 1] && y[0] == y[n - 1];
        // Square caps lengthen the first and the last quadrangle by h, so
        // that each end of the line is the quadrangle's own end, which covers
        // the end row at both ends of a vertical line (side_of). A cap filled
        // as a rectangle of its own runs its outer edge the other way round;
        // as the filler puts a flat edge's crossing at the edge's first point,
        // one of the two caps then kept a single pixel of its last row.
        const bool square = !closed && s_.penCap == 2;
        Side previous{};
        for (int k = 1; k < n; ++k) {
            const Side side = side_of(h_, x[k - 1], y[k - 1], x[k], y[k]);
            if (k >= 2) join(x[k - 2], y[k - 2], x[k - 1], y[k - 1], x[k], y[k], previous, side);
            fill_quadrangle(x[k - 1], y[k - 1], x[k], y[k], side, square && k == 1,
                            square && k == n - 1);
            if (s_.penJoin == 1 && k < n - 1) disc(x[k], y[k]);
            previous = side;
        }
        if (closed) {
            if (s_.penJoin == 1)
                disc(x[0], y[0]);
            else if (n >= 3)
                join(x[n - 2], y[n - 2], x[0], y[0], x[1], y[1], previous,
                     side_of(h_, x[0], y[0], x[1], y[1]));
            return;
        }
        if (s_.penCap == 1) {
            disc(x[0], y[0]);
            disc(x[n - 1], y[n - 1]);
        }
    }

private:
    void fill(const double *px, const double *py, int n)
    {
        // A crossing overflow cannot happen with these few points, and a thick
        // line has nobody to report it to.
        if (reference_)
            (void)fill_polygon_reference(s_, paint_, px, py, n);
        else
            (void)fill_polygon(s_, paint_, px, py, n);
    }

    // The quadrangle of the segment from (x0, y0) to (x1, y1), lengthened by
    // h backwards at its start and forwards at its end where asked; the
    // direction of a segment is (c, -s) / h. The corner is formed before the
    // lengthening is added, so that a sine that should be 0 (4e-16 for a
    // leftward segment) vanishes against the integer end point and both
    // directions of a segment round to the same columns.
    void fill_quadrangle(int x0, int y0, int x1, int y1, const Side &d, bool start_cap,
                         bool end_cap)
    {
        const double bx = start_cap ? -d.c : 0.0, by = start_cap ? d.s : 0.0;
        const double fx = end_cap ? d.c : 0.0, fy = end_cap ? -d.s : 0.0;
        const double px[4] = {x0 - d.s + bx, x1 - d.s + fx, x1 + d.s + fx, x0 + d.s + bx};
        const double py[4] = {y0 - d.c + by, y1 - d.c + fy, y1 + d.c + fy, y0 + d.c + by};
        fill(px, py, 4);
    }

    void disc(int x, int y) { qqvcircf(&s_, x, y, static_cast<int>(h_), 0); }

    // The join at P between the segment from A to P (side d0) and the
    // segment from P to B (side d1).
    void join(int ax, int ay, int px, int py, int bx, int by, const Side &d0, const Side &d1)
    {
        if (s_.penJoin == 1) return; // round joins are discs after each quadrangle
        for (const double sign : {-1.0, 1.0}) {
            const double ex = px + sign * d0.s, ey = py + sign * d0.c; // end of the previous edge
            const double sx = px + sign * d1.s, sy = py + sign * d1.c; // start of the current edge
            if (s_.penJoin == 0) {
                double ix = 0, iy = 0;
                if (qqvcutlin(ax + sign * d0.s, ay + sign * d0.c, ex, ey, sx, sy, bx + sign * d1.s,
                              by + sign * d1.c, ix, iy) == 0)
                    continue;
                const double qx[4] = {ex, ix, sx, static_cast<double>(px)};
                const double qy[4] = {ey, iy, sy, static_cast<double>(py)};
                fill(qx, qy, 4);
            } else {
                const double tx[3] = {ex, sx, static_cast<double>(px)};
                const double ty[3] = {ey, sy, static_cast<double>(py)};
                fill(tx, ty, 3);
            }
        }
    }

    ScreenState &s_;
    Paint paint_;
    bool reference_;
    double h_;
};

} // namespace

int qqvcutlin(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4, double &ix, double &iy)
{
    const bool first_vertical = x1 == x2, second_vertical = x3 == x4;
    if (first_vertical && second_vertical) return 0;
    const double m1 = first_vertical ? 0.0 : (y2 - y1) / (x2 - x1);
    const double m2 = second_vertical ? 0.0 : (y4 - y3) / (x4 - x3);
    const double b1 = y1 - m1 * x1, b2 = y3 - m2 * x3;
    if (first_vertical) {
        ix = x1;
        iy = b2 + x1 * m2;
        return 1;
    }
    if (second_vertical) {
        ix = x3;
        iy = b1 + x3 * m1;
        return 1;
    }
    if (std::fabs(m1 - m2) < 0.001) return 0;
    ix = (b1 - b2) / (m2 - m1);
    iy = (m2 * b1 - b2 * m1) / (m2 - m1);
    return 1;
}

void draw_thick_polyline(ScreenState &s, const int *x, const int *y, int n, bool reference)
{
    if (n < 2) return;
    ThickLine(s, reference).draw(x, y, n);
}

} // namespace kavrix
