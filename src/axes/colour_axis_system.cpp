// The colour axis system: graf3 opens a cartesian system whose third value
// Z is shown as colour and draws the colour bar beside, below or above it;
// zaxis and zaxlg draw a colour bar anywhere on the page. The bar is a strip
// of boxes, one per colour of the colour scale, with the Z axis drawn by the
// ordinary axis routine on the X or Y settings exchanged with Z's.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "axes/axis_internal.h"
#include "axes/axis_options.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kPostScriptFirst = 501, kPostScriptLast = 600;
constexpr int kFileDevicesAbove = 100; // device codes above are files, below screens

// An exponent that lies within rounding noise of a whole decade is that
// decade: 3 - 1e-12 must not widen the scale by one more decade.
bool near_whole(double v, double &whole)
{
    whole = std::round(v);
    return std::fabs(v - whole) <= 1e-9 * std::max(1.0, std::fabs(v));
}

double decade_below(double v)
{
    double whole = 0;
    return near_whole(v, whole) ? whole : std::floor(v);
}

double decade_above(double v)
{
    double whole = 0;
    return near_whole(v, whole) ? whole : std::ceil(v);
}

// Side length of rectangles that cover l plot units with n points.
int rectangle_side(const GlobalRecord *ctx, int n, int l)
{
    if (n < 2) return 1;
    const long long span = static_cast<long long>(l) - 1;
    long long w = span / (n - 1);
    if (static_cast<long long>(n - 1) * w != span) ++w;
    w = std::max(w, 1LL);
    // On files neighbouring rectangles overlap by a unit, so that viewers
    // that round the edges leave no hairlines between them.
    if (ctx->device.deviceCode > kFileDevicesAbove) ++w;
    return static_cast<int>(std::min<long long>(w, kMaxPlotExtent));
}

// The rectangles of coloured points cover the axis system with the point
// counts of autres.
void size_rectangles_from_counts(GlobalRecord *ctx)
{
    AxisFields &a = ctx->axes;
    gautrs(ctx, a.rectSize[0], a.rectSize[1], a.rectSizeGiven[0], a.rectSizeGiven[1],
           a.axisLength[0], a.axisLength[1]);
}

// The coloured strip of a bar: colour i of k fills the i-th of k equal
// parts of length L along the bar, W across it.
void draw_colour_strip(GlobalRecord *ctx, double length, bool horizontal, int x, int y)
{
    const RasterFields &r = ctx->raster;
    const int width = ctx->axes.colourBarWidth;
    const int k = r.colourRangeEnd - r.colourRangeStart + 1;
    const int device = ctx->device.deviceCode;
    // PostScript viewers leave a hairline between abutting fills; the outer
    // boxes reach a unit further so the strip closes.
    const bool postscript = device >= kPostScriptFirst && device <= kPostScriptLast;
    const int previous = ctx->device.currentColour;
    for (int i = 1; i <= k; ++i) {
        double from = (i - 1) * length / k, to = i * length / k;
        if (postscript && i == 1) from -= 1.0;
        if (postscript && i == k) to += 1.0;
        if (to < from) continue;
        const int colour = r.colourRangeStart + i - 1;
        if (horizontal)
            dbox(ctx, x + from, y - width + 1.0, x + to, y, colour);
        else
            dbox(ctx, x, y - from, x + width - 1.0, y - to, colour);
    }
    if (ctx->device.currentColour != previous) qqsclr(ctx, previous);
}

// The bar's axis: Z's settings are exchanged with those of the X axis
// (horizontal bar) or the Y axis (vertical) so that the axis routine draws
// Z with them; crossed axes and polar name placement do not apply here.
void draw_bar_axis(GlobalRecord *ctx, const double (&scale)[4], int n, int scaling, bool horizontal,
                   const char *name, int side, int px, int py)
{
    AxisFields &a = ctx->axes;
    const int axis = horizontal ? 1 : 2;
    swapxy(ctx, axis, 3);
    const int saved_scaling = a.scalingType[axis - 1];
    const int saved_crossed = a.crossedAxes, saved_type = a.axisSystemType;
    a.scalingType[axis - 1] = scaling;
    a.crossedAxes = 0;
    a.axisSystemType = 0;
    daxis(ctx, scale[0], scale[1], scale[2], scale[3], n, name, side, px, py, scaling, axis);
    a.scalingType[axis - 1] = saved_scaling;
    a.crossedAxes = saved_crossed;
    a.axisSystemType = saved_type;
    swapxy(ctx, axis, 3);
}

// Draws the bar of graf3 where graf3_bar_place puts it.
void draw_graf3_bar(GlobalRecord *ctx)
{
    AxisFields &a = ctx->axes;
    const ColourBarPlace bar = graf3_bar_place(ctx);
    char name[133];
    copy_field(name, a.axisNames[2]);
    colbar(ctx, a.zScale[0], a.zScale[1], a.zScale[2], a.zScale[3], a.axisLength[2],
           a.scalingType[2], bar.horizontal, name, bar.side, bar.x, bar.y);
}

} // namespace

ColourBarPlace graf3_bar_place(GlobalRecord *ctx)
{
    const AxisFields &a = ctx->axes;
    const long long px = a.axisPosition[0], py = a.axisPosition[1];
    const long long nx = a.axisLength[0], ny = a.axisLength[1], nz = a.axisLength[2];
    const long long w = a.colourBarWidth, s = bounded_distance(a.colourBarSpace);
    const long long sx = bounded_distance(a.colourBarShiftX);
    const long long sy = bounded_distance(a.colourBarShiftY);
    const int position = a.colourBarPosition, justify = a.colourBarJustify;
    ColourBarPlace bar{};
    bar.horizontal = position >= 3;
    long long x = 0, y = 0;
    if (!bar.horizontal) {
        if (position == 0)
            x = px + nx + sx + s;
        else if (position == 1)
            x = px + sx - jqqdist(ctx, 3) - w - s;
        else
            x = px + nx + sx + jqqdist(ctx, 1) + s;
        y = justify == 0 ? py - sy : justify == 1 ? py - sy - (ny - nz) / 2 : py - ny + nz - sy;
        bar.side = position == 1 ? 1 : 0;
    } else {
        if (position == 3)
            y = py - sy + s + w + jqqdist(ctx, 0);
        else
            y = py - ny - sy - s - jqqdist(ctx, 2);
        x = justify == 0 ? px + sx : justify == 1 ? px + sx + (nx - nz) / 2 : px + nx - nz + sx;
        bar.side = position == 4 ? 1 : 0;
    }
    bar.x = bounded_position(x);
    bar.y = bounded_position(y);
    return bar;
}

void setzsc(GlobalRecord *ctx, double zor, double zstep)
{
    ctx->axes.zScale[2] = zor;
    ctx->axes.zScale[3] = zstep;
}

void newzsc(const GlobalRecord *, double &za, double &ze, double &zor, int mode)
{
    const bool rising = ze >= za;
    za = rising ? decade_below(za) : decade_above(za);
    zor = za;
    if (mode == 2) ze = rising ? decade_above(ze) : decade_below(ze);
}

void gautrs(const GlobalRecord *ctx, int &w, int &h, int nx, int ny, int lx, int ly)
{
    w = rectangle_side(ctx, nx, lx);
    h = rectangle_side(ctx, ny, ly);
}

void colbar(GlobalRecord *ctx, double za, double ze, double zor, double zstep, int n, int scaling,
            bool horizontal, const char *name, int side, int x, int y)
{
    AxisFields &a = ctx->axes;
    double scale[4] = {za, ze, zor, zstep};
    double length = n - 1.0;
    double begin = 0.0; // where the strip starts along the bar
    if (scaling == 1 && a.zLabelExpand != 0) {
        newzsc(ctx, scale[0], scale[1], scale[2], a.zLabelExpand);
        const double span = scale[1] - scale[0];
        if (std::fabs(span) >= ctx->kernel.epsilon) {
            length = n * (ze - za) / span - 1.0;
            begin = nintqq((n - 1.0) * (za - scale[0]) / span);
        } else {
            scale[0] = za;
            scale[1] = ze;
            scale[2] = zor;
        }
    }
    const int sx = horizontal ? bounded_position(x + static_cast<long long>(begin)) : x;
    const int sy = horizontal ? y : bounded_position(y - static_cast<long long>(begin));
    draw_colour_strip(ctx, length, horizontal, sx, sy);
    const int frame = a.colourBarFrame, width = a.colourBarWidth;
    if (frame != 0) {
        if (horizontal)
            dframe(ctx, sx, y - width + 1, n, width, frame, 0.0);
        else
            dframe(ctx, x, sy - n + 1, width, n, frame, 0.0);
    }
    int ax = x, ay = y;
    if (horizontal && side == 1) ay = y + 1 - width;
    if (!horizontal && side == 0) ax = x + width - 1;
    draw_bar_axis(ctx, scale, n, scaling, horizontal, name != nullptr ? name : "", side, ax, ay);
}

int colour_bar_label_extent(GlobalRecord *ctx, bool horizontal)
{
    const AxisFields &a = ctx->axes;
    int r = 0;
    if (a.labelType[2] == 1) {
        // Horizontal labels under a horizontal bar, or vertical ones beside
        // a vertical bar, take one text line; the others their longest label.
        const bool across = horizontal == (a.labelOrientation[2] == 0);
        r +=
            bounded_distance(a.labelDistance[2]) +
            (across ? ctx->text.charHeight : maxnuy(ctx, a.zScale[1], a.zScale[2], a.zScale[3], 3));
    }
    if (a.axisNames[2][0] != '\0') r += a.nameHeight + bounded_distance(a.nameDistance[2]);
    return r;
}

} // namespace kavrix

using namespace kavrix;

namespace {

// zaxis and zaxlg: a colour bar checked like a single axis, then drawn.
void single_colour_bar(const char *routine, double a, double e, double org, double step, int n,
                       const char *name, int side, int direction, int nx, int ny, int scaling)
{
    GlobalRecord *ctx = jqqlev(1, 3, routine);
    if (ctx == nullptr || !check_single_axis(ctx, a, e, org, step, n, side, nx, ny)) return;
    colbar(ctx, a, e, org, step, n, scaling, direction != 0, name, side, nx, ny);
}

} // namespace

extern "C" {

KAVRIX_API void graf3(double xa, double xe, double xor_, double xstep, double ya, double ye,
                      double yor, double ystep, double za, double ze, double zor, double zstep)
{
    GlobalRecord *ctx = jqqlev(1, 1, "graf3");
    if (ctx == nullptr) return;
    const double values[4] = {za, ze, zor, zstep};
    for (double v : values)
        if (check_finite(ctx, v) != 0) return;
    AxisFields &a = ctx->axes;
    if (a.axisLength[2] > kMaxPlotExtent) {
        warni1(ctx, 2, a.axisLength[2]);
        return;
    }
    if (a.rectSizeMode == 1 || a.rectSizeMode > 2)
        size_rectangles_from_counts(ctx);
    gscale(ctx, za, ze, zor, zstep, 3);
    const KernelFields &k = ctx->kernel;
    if (erraxs(ctx, za, ze, zor, zstep, 2, 1LL - k.plotOffsetX, 1LL - k.plotOffsetY) != 0) return;
    setzpa(ctx, za, ze);
    setzsc(ctx, zor, zstep);
    // Open before the cartesian system, so that its centring leaves room
    // for the bar; closed again when that system cannot be opened.
    a.graf3Active = 1;
    if (!open_cartesian_system(ctx, xa, xe, xor_, xstep, ya, ye, yor, ystep)) {
        a.graf3Active = 0;
        return;
    }
    if (a.colourBarOn == 1 && a.noAxisDrawing == 0) draw_graf3_bar(ctx);
    set_plot_level(ctx, 3);
}

KAVRIX_API void zaxis(double a, double e, double org, double step, int n, const char *name,
                      int side, int direction, int nx, int ny)
{
    single_colour_bar("zaxis", a, e, org, step, n, name, side, direction, nx, ny, 0);
}

KAVRIX_API void zaxlg(double a, double e, double org, double step, int n, const char *name,
                      int side, int direction, int nx, int ny)
{
    single_colour_bar("zaxlg", a, e, org, step, n, name, side, direction, nx, ny, 1);
}

KAVRIX_API void autres(int ix, int iy)
{
    GlobalRecord *ctx = jqqlev(1, 3, "autres");
    if (ctx == nullptr) return;
    AxisFields &a = ctx->axes;
    if (ix == 0 && iy == 0) {
        a.rectSizeMode = 2;
        return;
    }
    // Counted in long long: the absolute value of INT_MIN is no int.
    const long long nx = std::llabs(ix), ny = std::llabs(iy);
    if (nx < 2 || nx > 10000) {
        warni1(ctx, 2, ix);
        return;
    }
    if (ny < 2 || ny > 10000) {
        warni1(ctx, 2, iy);
        return;
    }
    a.rectSizeGiven[0] = static_cast<int>(nx);
    a.rectSizeGiven[1] = static_cast<int>(ny);
    a.rectSizeMode = ix >= 0 && iy >= 0 ? 1 : ix < 0 && iy < 0 ? 3 : ix < 0 ? 4 : 5;
    if (ctx->kernel.level > 1)
        size_rectangles_from_counts(ctx);
}

KAVRIX_API void autres3d(int ix, int iy, int iz)
{
    GlobalRecord *ctx = jqqlev(1, 3, "autres3d");
    if (ctx == nullptr) return;
    const int counts[3] = {ix, iy, iz};
    int bad = 0;
    for (int c : counts) bad += jqqval(ctx, c, 2, 10000);
    if (bad != 0) return;
    std::copy(counts, counts + 3, ctx->axes.rect3dCounts);
    ctx->graf3d.rect3dMode = 2;
}

} // extern "C"
