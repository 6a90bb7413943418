// Arrows in plot coordinates: the one routine that draws every 2D arrow of
// the library (vector fields, stream-line marks, projected 3D arrows, the
// arrow routines and pie-chart pointers). Shafts go through the pen with its
// line style; heads are drawn as plain polylines in the arrow colour and,
// for the closed forms, filled solid. Plot Y grows downwards, so the
// direction angles below count Y upwards (dy = y1 - y2).

#include <cmath>

#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Offsets below this many plot units count as no movement.
constexpr double kArrowTolerance = 0.001;

// The head forms of the tens digit.
enum HeadForm : int {
    kFilledTriangle = 0,
    kTriangleShortShaft = 1,
    kOpenHead = 2,
    kTriangleFullShaft = 3,
    kFilledNotch = 4,
    kNotch = 5,
};

// The arrow's direction (sine and cosine of the angle, Y up) and length.
// Exactly horizontal and vertical directions are snapped, so that an arrow
// along an axis gets a head whose corners are mirror images.
struct ArrowFrame {
    double x1, y1, s, c, len;

    double x_at(double d) const { return x1 + d * c; }
    double y_at(double d) const { return y1 - d * s; }
};

ArrowFrame arrow_frame(double x1, double y1, double x2, double y2, double pi)
{
    const double dx = x2 - x1, dy = y1 - y2;
    double phi = 0;
    if (std::fabs(dx) > kArrowTolerance) {
        phi = std::atan(dy / dx);
        if (std::fabs(dy) < kArrowTolerance) {
            if (x1 > x2) phi = pi;
        } else if (x1 > x2) {
            phi += dy > 0 ? pi : -pi;
        }
    } else {
        phi = y2 <= y1 ? pi / 2 : -pi / 2;
    }
    ArrowFrame f{x1, y1, std::sin(phi), std::cos(phi), 0};
    f.len = std::fabs(dy) > kArrowTolerance ? std::fabs(dy / f.s) : std::fabs(dx);
    return f;
}

// Head outlines take the origin shift themselves, as the pen's strtqq and
// connqq add it to shafts.
void head_move(GlobalRecord *ctx, double x, double y)
{
    qqmove(ctx, x + ctx->kernel.plotOffsetX, y + ctx->kernel.plotOffsetY);
}

void head_draw(GlobalRecord *ctx, double x, double y)
{
    qqdraw(ctx, x + ctx->kernel.plotOffsetX, y + ctx->kernel.plotOffsetY);
}

void draw_line(GlobalRecord *ctx, double x1, double y1, double x2, double y2)
{
    strtqq(ctx, x1, y1);
    connqq(ctx, x2, y2);
}

// One head with tip (tx, ty), base centre (bx, by) and notch (nx, ny); w is
// the half-width of the base across the frame's direction.
void draw_head(GlobalRecord *ctx, const ArrowFrame &f, int form, double w, double tx, double ty,
               double bx, double by, double nx, double ny)
{
    double xs[4] = {bx - w * f.s, tx, bx + w * f.s, nx};
    double ys[4] = {by - w * f.c, ty, by + w * f.c, ny};
    const bool notched = form == kFilledNotch || form == kNotch;
    head_move(ctx, xs[0], ys[0]);
    head_draw(ctx, xs[1], ys[1]);
    head_draw(ctx, xs[2], ys[2]);
    if (form != kOpenHead) {
        if (notched) head_draw(ctx, xs[3], ys[3]);
        head_draw(ctx, xs[0], ys[0]);
    }
    if (form != kFilledTriangle && form != kFilledNotch) return;
    dareaf_solid(ctx, xs, ys, notched ? 4 : 3);
}

void use_arrow_colour(GlobalRecord *ctx)
{
    if (ctx->axes.arrowColour >= 0) qqsclr(ctx, ctx->axes.arrowColour);
}

// Code -1: two strokes from the tip, arrowAngle degrees off the shaft, over
// a length along the shaft of arrowLength times the arrow (the symbol size
// for stream-line arrows), times arrowSize. Never filled.
void draw_angle_head(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int kind)
{
    const AxisFields &a = ctx->axes;
    if (a.arrowAngle == 0 || !(a.arrowLength > ctx->kernel.epsilon)) return;
    use_arrow_colour(ctx);
    const double dx = x2 - x1, dy = y1 - y2;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double m = kind == kStreamArrow ? a.symbolSize : a.arrowLength * len;
    const double L = m * a.arrowSize;
    const double bx = x2 + L * (x1 - x2) / len, by = y2 + L * (y1 - y2) / len;
    const double phi = qqatan(dy, dx);
    const double h = std::tan(a.arrowAngle * ctx->kernel.degToRad) * L;
    const double hs = h * std::sin(phi), hc = h * std::cos(phi);
    head_move(ctx, bx - hs, by - hc);
    head_draw(ctx, x2, y2);
    head_draw(ctx, bx + hs, by + hc);
}

// The four-digit codes: thousands the head width, hundreds the head length,
// tens the head form, units the number of heads.
void draw_digit_arrow(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int code,
                      int kind, bool no_shaft)
{
    const int width = code / 1000, length = code % 1000 / 100;
    const int form = code % 100 / 10, heads = code % 10;
    const bool full_shaft =
        heads == 0 || form == kFilledTriangle || form == kOpenHead || form == kTriangleFullShaft;
    if (full_shaft && kind != kStreamArrow && !no_shaft) draw_line(ctx, x1, y1, x2, y2);
    // A code below -1 (the solid arrows -2 of the 3D routines, which a 2D
    // line can also be given) has no head digit: its arrows are the shaft
    // alone, and along a stream line nothing.
    if (heads <= 0) return;
    if (form > kNotch) {
        warni1(ctx, 2, form);
        return;
    }
    if (heads > 3) {
        warni1(ctx, 2, heads);
        return;
    }

    const ArrowFrame f = arrow_frame(x1, y1, x2, y2, ctx->kernel.pi);
    const double scale = kind == kRelativeArrow ? 0.01 * std::hypot(x2 - x1, y2 - y1) : 1.0;
    const double L = (10.0 * length + 10) * ctx->axes.arrowSize * scale;
    const double W = (width + 0.5) / 4.5 * L;
    const double notch = 2 * L / 3;
    // A size factor out of all proportion gives points the pen cannot take.
    if (!std::isfinite(L) || !std::isfinite(W)) return;

    const bool notched = form == kFilledNotch || form == kNotch;
    if ((form == kTriangleShortShaft || notched) && !no_shaft) {
        double from = 0;
        if (heads == 2) from = notched ? notch : L;
        if (heads == 3) from = L;
        const double to = form == kTriangleShortShaft ? f.len - L : f.len - notch;
        draw_line(ctx, f.x_at(from), f.y_at(from), f.x_at(to), f.y_at(to));
    }

    use_arrow_colour(ctx);
    draw_head(ctx, f, form, W, x2, y2, f.x_at(f.len - L), f.y_at(f.len - L), f.x_at(f.len - notch),
              f.y_at(f.len - notch));
    if (heads == 2) {
        // At the start, pointing backwards: the head's own frame is reversed,
        // which only swaps its two base corners.
        draw_head(ctx, f, form, W, x1, y1, f.x_at(L), f.y_at(L), f.x_at(notch), f.y_at(notch));
    } else if (heads == 3) {
        draw_head(ctx, f, form, W, f.x_at(L), f.y_at(L), x1, y1, f.x_at(L / 3), f.y_at(L / 3));
    }
}

} // namespace

void qqvec(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int code, int kind,
           int noShaft)
{
    const double dx = x2 - x1, dy = y1 - y2;
    // Points that are not numbers, or so far apart that their difference
    // overflows, give no arrow rather than a stray head.
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    if (std::fabs(dx) < kArrowTolerance && std::fabs(dy) < kArrowTolerance) return;
    const int colour = ctx->device.currentColour;
    const bool no_shaft = noShaft != 0;
    if (code == -1) {
        if (kind != kStreamArrow && !no_shaft) draw_line(ctx, x1, y1, x2, y2);
        draw_angle_head(ctx, x1, y1, x2, y2, kind);
    } else {
        draw_digit_arrow(ctx, x1, y1, x2, y2, code, kind, no_shaft);
    }
    if (ctx->device.currentColour != colour) qqsclr(ctx, colour);
}

} // namespace kavrix
