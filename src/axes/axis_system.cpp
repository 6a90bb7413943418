// The cartesian axis system: graf settles and checks the scaling, stores the
// factors of every later user-to-plot conversion, places the system on the
// page (centred or with crossed axes on request), prepares its clipping
// window and draws its sides and frame; endgrf closes it again. The checks,
// the centring and the side switches here also serve the other systems.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "axes/figures.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// The exchange of one side's settings in sgrafp.
template <class T> void exchange(T &a, T &b)
{
    T t = a;
    a = b;
    b = t;
}

// The outline a background fill follows. Map projections come in families
// of ten codes: 10..19 elliptical, 30..39 azimuthal; a hemisphere map is an
// azimuthal one spanning more than 90 degrees of latitude.
enum class BackgroundOutline { Box, Circle, Ellipse, Hemisphere };

// Axis system types 1 and 4 get a circle, and every type other than 2 gets a box. For type 2 the
// projection code decides. For example, code 35 with latitudes -90 to 90 spans 180 degrees and
// gives Hemisphere, while 0 to 90 spans exactly 90 and falls back to Box.
BackgroundOutline background_outline(const GlobalRecord *ctx)
{
    const AxisFields &a = ctx->axes;
    if (a.axisSystemType == 1 || a.axisSystemType == 4) return BackgroundOutline::Circle;
    if (a.axisSystemType != 2) return BackgroundOutline::Box;
    const int code = ctx->maps.projection;
    if (code >= 10 && code <= 19) return BackgroundOutline::Ellipse;
    if (code >= 30 && code <= 39 && a.yScale[1] - a.yScale[0] > 90)
        return BackgroundOutline::Hemisphere;
    return BackgroundOutline::Box;
}

// The outline of an elliptical map: up its western edge and down its
// eastern one in steps of a degree of latitude, filled solid in the
// background colour.
void fill_elliptical_map_background(GlobalRecord *ctx)
{
    const AxisFields &a = ctx->axes;
    const double xa = a.xScale[0], xe = a.xScale[1], ya = a.yScale[0], ye = a.yScale[1];
    // Each edge gets one point per whole degree, with both ends included. Latitudes -90 to 90 give
    // 180 + 1.5, truncated to 181.
    const int k = static_cast<int>(ye - ya + 1.5);
    std::vector<double> xs, ys;
    try {
        xs.resize(2 * static_cast<std::size_t>(k));
        ys.resize(2 * static_cast<std::size_t>(k));
    } catch (const std::bad_alloc &) {
        // If the two outline arrays cannot be allocated, the warning is raised and no background
        // is drawn.
        warnin(ctx, 53);
        return;
    }
    // Indices 0 to k-1 run up the western edge from ya, and k to 2k-1 run down the eastern edge
    // from ye. The 2k points therefore trace the outline in order without crossing.
    for (int i = 0; i < k; ++i) {
        const std::size_t j = static_cast<std::size_t>(i), m = static_cast<std::size_t>(k + i);
        qqpos2(ctx, xa, ya + i, xs[j], ys[j]);
        qqpos2(ctx, xe, ye - i, xs[m], ys[m]);
    }
    // qqaxsbgd puts the previous colour back after this fill.
    qqsclr(ctx, a.axisBackground);
    dareaf_solid(ctx, xs.data(), ys.data(), 2 * k);
}

// Width of the widest label of axis i (0 X, 1 Y) of the open system.
int widest_label(GlobalRecord *ctx, int i)
{
    // The stored scaling holds the lower end, upper end, origin and step. The upper end, origin
    // and step go to maxnuy with the axis number 1 or 2.
    const double *s = i == 0 ? ctx->axes.xScale : ctx->axes.yScale;
    return maxnuy(ctx, s[1], s[2], s[3], i + 1);
}

// Extent of the title lines above (c) or below (d) the axis system, as the
// title routine places them; 0 when no line is set on that side.
int title_extent(GlobalRecord *ctx)
{
    const AxisFields &a = ctx->axes;
    int k = 0;
    // For a title above the system (position 0), k becomes the number of the first set line.
    // Otherwise the loop runs on and k ends at the last set line.
    for (int i = 0; i < 4; ++i) {
        if (a.titleLines[i][0] == '\0') continue;
        if (a.titlePosition == 0) {
            k = i + 1;
            break;
        }
        k = i + 1;
    }
    if (k == 0) return 0;
    const double h = a.titleHeight != 0 ? a.titleHeight : ctx->text.charHeight;
    const double l = ctx->text.lineSpacing;
    if (a.titlePosition == 0) return truncate_to_int(a.titleShift + (4 - k) * l * h + 3 * h - 1);
    return truncate_to_int(a.titleShift + (k - 1) * l * h + 5 * h - 1);
}

// Widens the extents around the axis system by the colour bar of an open
// colour axis system on its side; a bar on top stacks on a title above
// (title_above, 0 for none) instead of the upper axis.
void add_colour_bar_extent(GlobalRecord *ctx, int title_above, int &above, int &below, int &left,
                           int &right)
{
    const AxisFields &a = ctx->axes;
    const int position = a.colourBarPosition;
    // The shift and space are bounded before they are added, while the bar width is added as
    // given.
    int g =
        bounded_distance(a.colourBarShiftX) + bounded_distance(a.colourBarSpace) + a.colourBarWidth;
    // Ticks of the colour axis (index 2) add their full length at position 0, half of it at
    // position 2, and nothing otherwise.
    if (a.ticksPerLabel[2] > 0) {
        if (a.tickPosition[2] == 0)
            g += std::abs(a.majorTickLength);
        else if (a.tickPosition[2] == 2)
            g += std::abs(a.majorTickLength) / 2;
    }
    g += colour_bar_label_extent(ctx, position >= 3);
    // Each case only raises an extent, so a bar that takes less room than what is already counted
    // adds nothing. Position 0 counts the bar alone. The other positions stack it on that side's
    // axis parts: position 2 with g 200 and a right-side distance of 150 makes the right extent at
    // least 350.
    switch (position) {
    case 0:
        right = std::max(right, g);
        break;
    case 1:
        left = std::max(left, g + jqqdist(ctx, 3));
        break;
    case 2:
        right = std::max(right, g + jqqdist(ctx, 1));
        break;
    case 3:
        below = std::max(below, g + jqqdist(ctx, 0));
        break;
    default:
        above = std::max(above, g + (title_above > 0 ? title_above : jqqdist(ctx, 2)));
        break;
    }
}

// Draws side 1..4 of a rectangular or crossed system through sgrafp and daxis.
void draw_side(GlobalRecord *ctx, int side, int label_side, int px, int py)
{
    AxisFields &a = ctx->axes;
    const bool x_axis = side == 1 || side == 3;
    const double *s = x_axis ? a.xScale : a.yScale;
    const int i = x_axis ? 0 : 1;
    // Flag 0 swaps the side's reduced parts into the axis fields that daxis reads, and flag 1
    // swaps them back. Without the second call, the axis would keep the reduced settings for later
    // sides.
    sgrafp(ctx, side, 0);
    daxis(ctx, s[0], s[1], s[2], s[3], a.axisLength[i], a.axisNames[i], label_side, px, py,
          a.scalingType[i], i + 1);
    sgrafp(ctx, side, 1);
}

bool origin_outside(const GlobalRecord *ctx)
{
    // sxyscl stores the limits sorted low to high. This is true when zero lies outside either
    // range widened by epsilon, for example X limits 1 to 10.
    const double *l = ctx->axes.xyLimits;
    const double eps = ctx->kernel.epsilon;
    return l[0] - eps > 0.0 || l[1] + eps < 0.0 || l[2] - eps > 0.0 || l[3] + eps < 0.0;
}

// Places crossed axes: the corner from a given origin, else the origin
// from the corner.
void place_crossed_axes(GlobalRecord *ctx)
{
    AxisFields &a = ctx->axes;
    const int nx = a.axisLength[0], ny = a.axisLength[1];
    // With a given origin in plot coordinates, the corner is found by measuring back from it. nx
    // 1001 with X from -5 to 5 gives t = 1000 * -5 / 10 = -500, so the left edge lies 500 left of
    // the origin.
    if (a.originGiven == 1) {
        const double *xs = a.xScale, *ys = a.yScale;
        const int t = truncate_to_int(((nx - 1) * xs[0] / (xs[1] - xs[0])));
        a.axisPosition[0] = truncate_to_int(static_cast<double>(a.axisOrigin[0]) + t);
        a.xPlotStart = a.axisPosition[0];
        // ny 1001 with Y from -2 to 8 gives u = 1001 - 1000 * 8 / 10 = 201. This puts the lower
        // edge 200 below the origin, since plot Y grows downwards. The plot start is refreshed
        // here because sxyscl set it from the old corner.
        const int u = truncate_to_int((ny - (ny - 1) * ys[1] / (ys[1] - ys[0])));
        a.axisPosition[1] = truncate_to_int(static_cast<double>(a.axisOrigin[1]) + u - 1);
        a.yPlotStart = a.axisPosition[1];
        return;
    }
    double xp = 0.0, yp = 0.0;
    // Without a given origin the corner stays where it is. The user point (0, 0) is converted to
    // plot coordinates to find where the axes cross.
    qqrel2(ctx, 0.0, 0.0, xp, yp);
    a.axisOrigin[0] = trunc_to_int(xp);
    a.axisOrigin[1] = trunc_to_int(yp);
}

void draw_axis_system(GlobalRecord *ctx)
{
    AxisFields &a = ctx->axes;
    const int nx = a.axisLength[0], ny = a.axisLength[1];
    const int px = a.axisPosition[0], py = a.axisPosition[1];
    // The background is filled first so that the axes and frame are drawn over it.
    if (a.axisBackground != -1) qqaxsbgd(ctx);
    // Crossed axes draw only the X axis at the origin's Y and the Y axis at the origin's X. There
    // is no upper side, no right side and no frame.
    if (a.crossedAxes == 1) {
        draw_side(ctx, 1, 0, px, a.axisOrigin[1]);
        draw_side(ctx, 4, 1, a.axisOrigin[0], py);
        return;
    }
    draw_side(ctx, 1, 0, px, py);
    draw_side(ctx, 4, 1, px, py);
    if (a.twoAxesOnly != 1) {
        // py - ny + 1 is the top edge and px + nx - 1 is the right edge of the box whose lower
        // left corner is (px, py).
        draw_side(ctx, 3, 1, px, py - ny + 1);
        draw_side(ctx, 2, 0, px + nx - 1, py);
    }
    if (a.frameThickness != 0) dframe(ctx, px, py - ny + 1, nx, ny, a.frameThickness, 0.0);
}

} // namespace

int erraxs(GlobalRecord *ctx, double a, double e, double org, double step, int n, long long nx,
           long long ny)
{
    const double eps = ctx->kernel.epsilon;
    int fault = 0;
    // Each of the three fatal checks raises its own warning before the single return, so every
    // fault of one call is reported.
    if (std::fabs(e - a) < eps) {
        warnin(ctx, 10);
        fault = 1;
    }
    if (std::fabs(step) < eps) {
        warnin(ctx, 9);
        fault = 1;
    }
    if (n <= 1) {
        warnin(ctx, 11);
        fault = 1;
    }
    if (fault != 0) return 1;
    // The position warnings test the point nx, ny shifted by the plot offset. Values below the int
    // range are cut to INT32_MIN for the message.
    const long long x = nx + ctx->kernel.plotOffsetX;
    const long long y = ny + ctx->kernel.plotOffsetY;
    if (x < 0) warni1(ctx, 4, static_cast<int>(std::max<long long>(x, INT32_MIN)));
    if (y < 0) warni1(ctx, 5, static_cast<int>(std::max<long long>(y, INT32_MIN)));
    // These two checks only warn, and the call still returns 0. With a = 0 and e = 10, an origin
    // of 12 raises warning 12 and a step of -2 raises warning 50.
    if (org < std::min(a, e) || org > std::max(a, e)) warnin(ctx, 12);
    if ((e > a && step < 0.0) || (e <= a && step > 0.0)) warnin(ctx, 50);
    return 0;
}

void sxyscl(GlobalRecord *ctx, double xa, double xe, double xo, double xstep, double ya, double ye,
            double yo, double ystep)
{
    AxisFields &a = ctx->axes;
    const double xs[4] = {xa, xe, xo, xstep};
    const double ys[4] = {ya, ye, yo, ystep};
    for (int i = 0; i < 2; ++i) {
        double *scale = i == 0 ? a.xScale : a.yScale;
        const double *v = i == 0 ? xs : ys;
        std::copy(v, v + 4, scale);
        // The factor is plot units per user unit: length 1001 over 0 to 10 gives 100, and it is
        // negative when e is below a. open_cartesian_system calls this only after erraxs has
        // rejected e equal to a within epsilon.
        const double factor = (a.axisLength[i] - 1) / (v[1] - v[0]);
        (i == 0 ? a.xFactor : a.yFactor) = factor;
        (i == 0 ? a.xPlotStart : a.yPlotStart) = a.axisPosition[i];
        double lo = v[0], hi = v[1];
        // On a logarithmic axis, a and e are exponents. The limits become 10 to those powers
        // unless automatic scaling supplied its own minimum and maximum.
        if (a.scalingType[i] == 1) {
            if (a.autoScale[i] == 1) {
                lo = a.autoMin[i];
                hi = a.autoMax[i];
            } else {
                lo = std::pow(10.0, v[0]);
                hi = std::pow(10.0, v[1]);
            }
        }
        // The limits are stored sorted as X min, X max, Y min, Y max, whatever the direction of
        // the axis.
        if (lo > hi) std::swap(lo, hi);
        a.xyLimits[2 * i] = lo;
        a.xyLimits[2 * i + 1] = hi;
    }
}

int jqqdist(GlobalRecord *ctx, int side)
{
    const AxisFields &a = ctx->axes;
    // Sides 0 and 2 (below and above) belong to X, and sides 1 and 3 to Y. The part mode adds
    // ticks from 2, labels from 3 and the name at 4.
    const int i = side == 0 || side == 2 ? 0 : 1;
    const int m = a.axisPartMode[side];
    // Tick lengths, character heights and label widths come from the caller
    // unbounded: the sum is taken in 64 bits and kept within the plot extent.
    long long r = 0;
    if (a.ticksPerLabel[i] >= 1 && m >= 2) {
        if (a.tickPosition[i] == 0)
            r = std::abs(static_cast<long long>(a.majorTickLength));
        else if (a.tickPosition[i] == 2)
            r = std::abs(static_cast<long long>(a.majorTickLength)) / 2;
    }
    if (a.labelType[i] != 0 && m >= 3) {
        const bool vertical = a.labelOrientation[i] == 1;
        // The widest label counts when labels run away from the axis, meaning vertical labels on X
        // or horizontal labels on Y. Otherwise one character height counts, for example for
        // horizontal labels on X.
        const int w = (i == 0) == vertical ? widest_label(ctx, i) : ctx->text.charHeight;
        r += std::abs(bounded_distance(a.labelDistance[i])) + static_cast<long long>(w);
    }
    if (m == 4 && a.axisNames[i][0] != '\0')
        r += static_cast<long long>(a.nameHeight) + std::abs(bounded_distance(a.nameDistance[i]));
    return static_cast<int>(std::clamp<long long>(r, -kMaxPlotExtent, kMaxPlotExtent));
}

void newori(GlobalRecord *ctx)
{
    AxisFields &a = ctx->axes;
    KernelFields &k = ctx->kernel;
    int above = 0, below = 0, left = 0, right = 0;
    // Mode 2 leaves all four extents at zero, so only the bare box is centred.
    if (a.noAxisDrawing != 2) {
        below = jqqdist(ctx, 0);
        left = jqqdist(ctx, 3);
        if (a.twoAxesOnly != 1) {
            above = jqqdist(ctx, 2);
            right = jqqdist(ctx, 1);
        }
        const int f = title_extent(ctx);
        if (a.titlePosition == 0)
            above = std::max(above, f);
        else
            below = std::max(below, f);
        if (a.colourBarOn == 1 && a.graf3Active == 1)
            add_colour_bar_extent(ctx, a.titlePosition == 0 ? f : 0, above, below, left, right);
    }
    // This is the free width left after the box and its side extents, and half of it goes before
    // the left extent. Page 2970, length 2000, left 300 and right 100 leave 570, so the left edge
    // lands at 300 + 285 = 585.
    const long long width = static_cast<long long>(k.pageWidth) - a.axisLength[0] - left - right;
    // Plot Y grows downwards, so the lower edge sits at half of (page height plus block height)
    // minus the extent below. Page 2100, length 1000, above 200 and below 300 give 3600 / 2 - 300
    // = 1500, leaving about 300 above and below the block.
    const long long height = static_cast<long long>(k.pageHeight) + a.axisLength[1] + below + above;
    // The sums are taken in 64 bits and clamped to the int range before they are stored.
    k.plotOffsetX = static_cast<int>(
        std::clamp<long long>(left + width / 2 - a.axisPosition[0], INT32_MIN, INT32_MAX));
    k.plotOffsetY = static_cast<int>(
        std::clamp<long long>(height / 2 - below - a.axisPosition[1], INT32_MIN, INT32_MAX));
}

void setclp(GlobalRecord *ctx, int nx, int ny)
{
    AxisFields &a = ctx->axes;
    const KernelFields &k = ctx->kernel;
    const long long g = a.graceMargin;
    const long long ox = k.plotOffsetX, oy = k.plotOffsetY;
    const long long px = a.axisPosition[0], py = a.axisPosition[1];
    a.graceInUse = a.graceMargin;
    // The window is the box widened by the grace margin on every side. Corner (300, 1800), size
    // 1000 by 1000, no offset and margin 10 give 290, 791, 1309 and 1810.
    const long long window[4] = {ox + px - g, oy + py - ny - g + 1, ox + px + nx + g - 1,
                                 oy + py + g};
    // The left and top edges are held within the page, while the right and bottom edges are only
    // held below the page size.
    a.axisClipWindow[0] = static_cast<int>(std::clamp<long long>(window[0], 0, k.pageWidth));
    a.axisClipWindow[1] = static_cast<int>(std::clamp<long long>(window[1], 0, k.pageHeight));
    a.axisClipWindow[2] =
        static_cast<int>(std::clamp<long long>(window[2], INT32_MIN, k.pageWidth));
    a.axisClipWindow[3] =
        static_cast<int>(std::clamp<long long>(window[3], INT32_MIN, k.pageHeight));
    // axisEnd keeps the right and top edges without the page offset.
    a.axisEnd[0] = truncate_to_int(static_cast<double>(px + nx - 1));
    a.axisEnd[1] = truncate_to_int(static_cast<double>(py - ny + 1));
    // The clipping circle is in page coordinates: the box centre plus a radius of half the shorter
    // side and the margin. The example above gives centre (800, 1300) with radius 510.
    a.clipCircle[0] = static_cast<double>(px + ox) + nx * 0.5;
    a.clipCircle[1] = static_cast<double>(py + oy) - ny * 0.5;
    a.clipCircle[2] = std::min(nx, ny) * 0.5 + static_cast<double>(g);
}

void sgrafp(GlobalRecord *ctx, int side, int flag)
{
    // Side numbers outside 1 to 4 leave every field unchanged.
    if (side < 1 || side > 4) return;
    AxisFields &a = ctx->axes;
    const int i = side == 1 || side == 3 ? 0 : 1;
    // Flag 0 first builds the side's copy: it drops the axis line at mode 0, ticks at modes up to
    // 1, labels up to 2 and the name up to 3. Any other flag only repeats the swap, which undoes
    // the previous one, so calls must come in pairs, 0 then 1.
    if (flag == 0) {
        const int m = a.axisPartMode[side - 1];
        a.sideAxisLineOn = m == 0 ? 0 : a.axisLineOn[i];
        a.sideTicksPerLabel = m <= 1 ? 0 : a.ticksPerLabel[i];
        a.sideLabelType = m <= 2 ? 0 : a.labelType[i];
        if (m <= 3)
            a.sideAxisName[0] = '\0';
        else
            copy_field(a.sideAxisName, a.axisNames[i]);
    }
    // After this swap the axis fields hold the side's values, and the side fields keep the full
    // ones until the next call swaps them back.
    exchange(a.sideAxisLineOn, a.axisLineOn[i]);
    exchange(a.sideTicksPerLabel, a.ticksPerLabel[i]);
    exchange(a.sideLabelType, a.labelType[i]);
    char name[133];
    copy_field(name, a.sideAxisName);
    copy_field(a.sideAxisName, a.axisNames[i]);
    copy_field(a.axisNames[i], name);
}

int jqqglen(GlobalRecord *ctx, double x)
{
    const AxisFields &a = ctx->axes;
    // Type 1 scales by the X factor alone: factor 100 and x = -2.5 give 250. Type 4 measures
    // between the converted points (0, 0) and (x, 0), and any other type yields 0.
    if (a.axisSystemType == 1) return nintqq(std::fabs(x * a.xFactor));
    if (a.axisSystemType == 4) {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        qqrel2(ctx, 0.0, 0.0, x0, y0);
        qqrel2(ctx, x, 0.0, x1, y1);
        return nintqq(x1 - x0);
    }
    return 0;
}

void qqaxsbgd(GlobalRecord *ctx)
{
    const AxisFields &a = ctx->axes;
    // Colour -1 means there is no background, so nothing is drawn.
    if (a.axisBackground == -1) return;
    const int nx = a.axisLength[0], ny = a.axisLength[1];
    const int px = a.axisPosition[0], py = a.axisPosition[1];
    // The colour current before the fill is restored at the end, but only if the fill changed it.
    const int previous = ctx->device.currentColour;
    switch (background_outline(ctx)) {
    case BackgroundOutline::Circle: {
        // Round systems fill their circle solid.
        qqsclr(ctx, a.axisBackground);
        // The pattern object lives until the end of this case block, so it covers just this one
        // fill.
        TemporaryPattern pattern(ctx, kSolidShadingPattern);
        // The circle is centred on the axis origin, with a radius of half the X length.
        elpsln(ctx, a.axisOrigin[0], a.axisOrigin[1], nx / 2, nx / 2, 0, 360, 0, true, false);
        break;
    }
    case BackgroundOutline::Hemisphere: {
        // The hemisphere is centred on the plot start, with a radius of half the shorter side.
        const int r = std::min(nx, ny) / 2;
        qqsclr(ctx, a.axisBackground);
        TemporaryPattern pattern(ctx, kSolidShadingPattern);
        elpsln(ctx, nintqq(a.xPlotStart), nintqq(a.yPlotStart), r, r, 0, 360, 0, true, false);
        break;
    }
    case BackgroundOutline::Ellipse:
        fill_elliptical_map_background(ctx);
        break;
    case BackgroundOutline::Box:
        // The box runs from the top left corner to the bottom right one.
        dbox(ctx, px, py - ny + 1, px + nx - 1, py, a.axisBackground);
        break;
    }
    if (ctx->device.currentColour != previous) qqsclr(ctx, previous);
}

bool axis_lengths_usable(GlobalRecord *ctx)
{
    // X is checked before Y, and only the first length above the plot extent is reported.
    for (int length : {ctx->axes.axisLength[0], ctx->axes.axisLength[1]}) {
        if (length > kMaxPlotExtent) {
            warni1(ctx, 2, length);
            return false;
        }
    }
    return true;
}

bool open_cartesian_system(GlobalRecord *ctx, double xa, double xe, double xor_, double xstep,
                           double ya, double ye, double yor, double ystep)
{
    const double values[8] = {xa, xe, xor_, xstep, ya, ye, yor, ystep};
    // A non-finite argument stops the call before any state changes.
    for (double v : values)
        if (check_finite(ctx, v) != 0) return false;
    AxisFields &a = ctx->axes;
    if (!axis_lengths_usable(ctx)) return false;
    // Each failure below drops the level back to 1.
    set_plot_level(ctx, 2);
    a.axisSystemType = 0;
    gscale(ctx, xa, xe, xor_, xstep, 1);
    gscale(ctx, ya, ye, yor, ystep, 2);
    const long long sx = 1LL - ctx->kernel.plotOffsetX, sy = 1LL - ctx->kernel.plotOffsetY;
    // Both axes are checked before the results are tested, so faults on both are reported. Since
    // sx = 1 minus the X offset, erraxs computes position 1 for both tests, and its page-position
    // warnings do not fire here.
    const int fx = erraxs(ctx, xa, xe, xor_, xstep, 2, sx, sy);
    const int fy = erraxs(ctx, ya, ye, yor, ystep, 2, sx, sy);
    if (fx != 0 || fy != 0) {
        set_plot_level(ctx, 1);
        return false;
    }
    if (a.crossedAxes == 1 && (a.scalingType[0] == 1 || a.scalingType[1] == 1)) {
        qqerror(ctx, 150, "Crossed axis systems must have linear scaling");
        set_plot_level(ctx, 1);
        return false;
    }
    // This must run before origin_outside, which reads the limits stored here, and before
    // place_crossed_axes, which reads the stored scaling.
    sxyscl(ctx, xa, xe, xor_, xstep, ya, ye, yor, ystep);
    if (a.crossedAxes == 1) {
        if (origin_outside(ctx)) {
            qqerror(ctx, 151, "No origin found for crossed axis system");
            set_plot_level(ctx, 1);
            return false;
        }
        place_crossed_axes(ctx);
    }
    // Centring comes after crossed placement, so it uses the corner found there. It comes before
    // setclp, whose window depends on the offsets it sets.
    if (a.centreRequest == 1 && ctx->graf3d.planeProjection != 1) {
        newori(ctx);
        a.centreRequest = 2;
    }
    setclp(ctx, a.axisLength[0], a.axisLength[1]);
    // Modes other than 0 skip drawing, but the clipping window is prepared all the same.
    if (a.noAxisDrawing == 0) draw_axis_system(ctx);
    return true;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void graf(double xa, double xe, double xor_, double xstep, double ya, double ye,
                     double yor, double ystep)
{
    GlobalRecord *ctx = jqqlev(1, 1, "graf");
    if (ctx == nullptr) return;
    // The result is dropped, so a failed call leaves only its warnings.
    open_cartesian_system(ctx, xa, xe, xor_, xstep, ya, ye, yor, ystep);
}

KAVRIX_API void endgrf(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "endgrf");
    if (ctx == nullptr) return;
    KernelFields &k = ctx->kernel;
    // Border mode 2 is reset, and sclpax runs with clip mode 0 for that one call. The caller's
    // clip mode is then put back.
    if (k.clipBorder == 2) {
        k.clipBorder = 0;
        const int mode = k.clipMode;
        k.clipMode = 0;
        sclpax(ctx, 1);
        k.clipMode = mode;
    }
    AxisFields &a = ctx->axes;
    // The counters for legend slots, bars, contours and shaded curves restart at zero for the next
    // system, and the curve count restarts at 1.
    a.legendSlotCount = 0;
    a.graf3Active = 0;
    a.barCallCount = 0;
    ctx->contour.contourCallCount = 0;
    a.shadedCurveCount = 0;
    a.curveCount = 1;
    set_plot_level(ctx, 1);
    resatt_fields(a);
    // bufmod ON: the end of an axis system ends the pending line and shows
    // the picture on a screen.
    if (k.bufferMode == 1) send_buffered_output(ctx);
}

} // extern "C"
