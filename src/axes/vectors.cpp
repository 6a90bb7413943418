// Single arrows between two page points, drawn by the arrow routine of the
// vector fields (qqvec), the arrow options both share, and meteorological
// wind barbs: a staff pointing into the wind with a pennant per 50, a full
// barb per 10 and a half barb per 5 units of speed, or two circles for calm.

#include <cmath>
#include <cstdlib>

#include "axes/charts.h"
#include "axes/figures.h"
#include "contour/contour.h"
#include "kavrix.h"

namespace kavrix {

namespace {

constexpr int kCalmSymbol = 15;
// Speeds beyond this would need thousands of pennants; such a barb says
// nothing a reader could count.
constexpr double kMaxWindSpeed = 100000.0;
constexpr double kBarbPi = 3.1415927;

// A wind barb's own frame: the station at (0, 0), the staff along negative
// v to (0, -L), turned by the direction and placed at the station.
struct BarbFrame {
    double x, y, c, s;

    double px(double u, double v) const { return x + u * c - v * s; }
    double py(double u, double v) const { return y + u * s + v * c; }
};

void barb_line(GlobalRecord *ctx, const BarbFrame &f, double u1, double v1, double u2, double v2)
{
    strtqq(ctx, f.px(u1, v1), f.py(u1, v1));
    connqq(ctx, f.px(u2, v2), f.py(u2, v2));
}

void pennant(GlobalRecord *ctx, const BarbFrame &f, double side, double top, double size,
             double third)
{
    double xs[3] = {f.px(0, top), f.px(side * size, top), f.px(0, top + third)};
    double ys[3] = {f.py(0, top), f.py(side * size, top), f.py(0, top + third)};
    dareaf(ctx, xs, ys, 3);
}

// Two concentric circles of the calm symbol, drawn unfilled.
void calm_symbol(GlobalRecord *ctx, int x, int y)
{
    AxisFields &a = ctx->axes;
    const int size = a.symbolSize;
    dsymbl(ctx, kCalmSymbol, x, y);
    a.symbolSize = size - size / 5;
    dsymbl(ctx, kCalmSymbol, x, y);
    a.symbolSize = size;
}

// The staff and its feathers for the counts of pennants, full and half barbs.
void barb_feathers(GlobalRecord *ctx, const BarbFrame &f, double length, double side, int pennants,
                   int full, int half)
{
    const double S = ctx->axes.symbolSize;
    const double T = ctx->axes.symbolSize / 3;
    barb_line(ctx, f, 0, 0, 0, -length);
    double o = 0;
    if (pennants > 0) {
        qqshdpat(ctx, kSolidShadingPattern);
        for (int i = 0; i < pennants; ++i) {
            pennant(ctx, f, side, -length + o, S, T);
            o += T / 2 + S / 3;
        }
        o += T / 2;
    }
    for (int i = 0; i < full; ++i) {
        barb_line(ctx, f, 0, -length + o, side * S, -length + o - S / 3);
        o += T;
    }
    if (pennants == 0 && full == 0 && half == 1) {
        // A lone half barb stands away from the end of the staff.
        barb_line(ctx, f, 0, -length + o + S / 2, side * S / 2, -length + o);
        return;
    }
    for (int i = 0; i < half; ++i) {
        barb_line(ctx, f, 0, -length + o, side * S / 2, -length + o - S / 6);
        o += T;
    }
}

} // namespace

bool arrow_form_valid(GlobalRecord *ctx, int form)
{
    return jqqval(ctx, form, -1, 9999) == 0;
}

void draw_wind_barb(GlobalRecord *ctx, double speed, int x, int y, int length, double direction)
{
    if (check_finite(ctx, speed) != 0 || check_finite(ctx, direction) != 0) return;
    if (std::fabs(speed) > kMaxWindSpeed) {
        warnc1(ctx, 2, "speed");
        return;
    }
    const int pattern = ctx->device.shadingPattern;
    const int colour = ctx->device.currentColour;
    const double y0 = flip_page_y(ctx, y);
    const double side = length < 0 ? -1.0 : 1.0;
    const double staff = std::fabs(static_cast<double>(length));
    if (static_cast<int>(speed + 0.5) < 1) {
        qqshdpat(ctx, 0);
        calm_symbol(ctx, x, truncate_to_int(y0));
    } else {
        const int pennants = static_cast<int>(speed + 2.5) / 50;
        const double g = speed - 50.0 * pennants;
        const int full = static_cast<int>(g + 2.5) / 10;
        const int half = static_cast<int>(g - 10.0 * full + 2.5) / 5;
        const double a = direction * kBarbPi / 180;
        const BarbFrame f{static_cast<double>(x), y0, std::cos(a), std::sin(a)};
        barb_feathers(ctx, f, staff, side, pennants, full, half);
    }
    if (ctx->device.shadingPattern != pattern) qqshdpat(ctx, pattern);
    set_colour_if_changed(ctx, colour);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void vector(int x1, int y1, int x2, int y2, int form)
{
    GlobalRecord *ctx = jqqlev(1, 3, "vector");
    if (ctx == nullptr || !arrow_form_valid(ctx, form)) return;
    qqvec(ctx, x1, flip_page_y(ctx, y1), x2, flip_page_y(ctx, y2), form, kAbsoluteArrow, 0);
}

KAVRIX_API void windbr(double speed, int x, int y, int length, double direction)
{
    GlobalRecord *ctx = jqqlev(1, 3, "windbr");
    if (ctx != nullptr) draw_wind_barb(ctx, speed, x, y, length, direction);
}

KAVRIX_API void vecopt(double value, const char *keyword)
{
    GlobalRecord *ctx = chkini("vecopt");
    const int which = jqqind(ctx, "ANGL+SCAL+LENG+SIZE", 4, keyword);
    if (which == 0 || check_finite(ctx, value) != 0) return;
    AxisFields &a = ctx->axes;
    const bool valid = which == 1   ? value >= 0 && value <= 90
                       : which == 2 ? value >= 0
                       : which == 3 ? value >= 0 && value <= 1
                                    : value > 0;
    if (!valid) {
        warnc1(ctx, 2, keyword);
        return;
    }
    if (which == 1) a.arrowAngle = static_cast<int>(value + 0.5);
    if (which == 2) a.arrowScale = value;
    if (which == 3) a.arrowLength = value;
    if (which == 4) a.arrowSize = value;
}

KAVRIX_API void vecclr(int colour)
{
    GlobalRecord *ctx = chkini("vecclr");
    // -2 by length, -1 the current colour, else any colour value (no upper limit).
    if (jqqval(ctx, colour, -2, -3) != 0) return;
    ctx->axes.arrowColour = colour;
}

} // extern "C"
