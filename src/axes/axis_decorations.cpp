// The decorations of an open axis system: titles of up to four lines, grid
// lines at the ticks, lines and axes through the origin, the frame, the
// filled or erased inside, and single extra labels at any value of an
// axis. All work from the scaling and position the axis system stored.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "axes/axis_internal.h"
#include "axes/figures.h"
#include "axes/round_systems.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kGksLinDevice = 201;

// The user point (x, y) as integer plot coordinates.
void plot_point(GlobalRecord *ctx, double x, double y, int &xp, int &yp)
{
    double px = 0, py = 0;
    qqrel2(ctx, x, y, px, py);
    xp = trunc_to_int(px);
    yp = trunc_to_int(py);
}

bool range_contains_zero(const GlobalRecord *ctx, int axis)
{
    const double *l = ctx->axes.xyLimits + 2 * axis;
    const double eps = ctx->kernel.epsilon;
    return l[0] + eps < 0.0 && 0.0 < l[1] - eps;
}

void daxgit(GlobalRecord *ctx, int kind)
{
    const AxisFields &a = ctx->axes;
    const int px = a.axisPosition[0], py = a.axisPosition[1];
    int xp = 0, yp = 0;
    if (kind != 2 && range_contains_zero(ctx, 1)) {
        plot_point(ctx, a.xyLimits[0], 0.0, xp, yp);
        lineqq(ctx, px, yp, px + a.axisLength[0] - 1, yp);
    }
    if (kind != 1 && range_contains_zero(ctx, 0)) {
        plot_point(ctx, 0.0, a.xyLimits[2], xp, yp);
        lineqq(ctx, xp, py, xp, py - a.axisLength[1] + 1);
    }
}

// Axes without labels through the origin: which 0 both, 1 X only, 2 Y only.
void dcross(GlobalRecord *ctx, int which)
{
    AxisFields &a = ctx->axes;
    const double eps = ctx->kernel.epsilon;
    const double *l = a.xyLimits;
    if (which != 2 && l[2] < -eps && l[3] > eps) {
        int xp = 0, yp = 0;
        plot_point(ctx, a.xyLimits[0], 0.0, xp, yp);
        const int type = a.labelType[0];
        a.labelType[0] = 0;
        daxis(ctx, a.xScale[0], a.xScale[1], a.xScale[2], a.xScale[3], a.axisLength[0], "", 0,
              a.axisPosition[0], yp, a.scalingType[0], 1);
        a.labelType[0] = type;
    }
    if (which != 1 && l[0] < -eps && l[1] > eps) {
        int xp = 0, yp = 0;
        plot_point(ctx, 0.0, a.xyLimits[2], xp, yp);
        const int type = a.labelType[1];
        a.labelType[1] = 0;
        daxis(ctx, a.yScale[0], a.yScale[1], a.yScale[2], a.yScale[3], a.axisLength[1], "", 1, xp,
              a.axisPosition[1], a.scalingType[1], 2);
        a.labelType[1] = type;
    }
}

// How far titles above move up to clear a colour bar on top of the axis
// system, with its labels and name; 0 without such a bar.
int titles_above_colour_bar(GlobalRecord *ctx)
{
    const AxisFields &a = ctx->axes;
    if (a.graf3Active != 1 || a.colourBarOn != 1 || a.colourBarPosition != 4 ||
        a.titlePosition != 0)
        return 0;
    const long long d = static_cast<long long>(jqqdist(ctx, 2)) +
                        bounded_distance(a.colourBarSpace) + bounded_distance(a.colourBarShiftY) +
                        a.colourBarWidth + colour_bar_label_extent(ctx, true);
    return bounded_distance(static_cast<int>(d));
}

// Where addlab puts its label: whose settings it takes (0 X, 1 Y, 2 Z),
// whether it lies along the page's X direction (X axes and horizontal
// colour bars) and the side of its labels (0 below or right, 1 above or
// left).
struct ExtraLabelAxis {
    int settings;
    bool along_x;
    int side;
    bool far_edge; // the upper X or right Y axis
};

bool extra_label_axis(GlobalRecord *ctx, const char *keyword, ExtraLabelAxis &out)
{
    char word[5] = "    ";
    for (int i = 0; i < 4 && keyword != nullptr && keyword[i] != '\0'; ++i)
        word[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(keyword[i])));
    if (std::strcmp(word, "XTOP") == 0) {
        out = {0, true, 1, true};
        return true;
    }
    // YLEF is placed as YRIG: at the X end, labels to the right.
    if (std::strcmp(word, "YRIG") == 0 || std::strcmp(word, "YLEF") == 0) {
        out = {1, false, 0, true};
        return true;
    }
    const char first[2] = {word[0], '\0'};
    const int k = jqqind(ctx, "X   +Y   +Z   ", 3, first);
    if (k == 0) return false;
    if (k == 3) {
        // The colour bar exists only in the colour axis system (level 3; the
        // 3D system was refused before). Its labels go to the side away
        // from the axis system, as the bar's own axis has them.
        if (ctx->kernel.level != 3) {
            warnc1(ctx, 2, keyword);
            return false;
        }
        const ColourBarPlace bar = graf3_bar_place(ctx);
        out = {2, bar.horizontal, bar.side, false};
        return true;
    }
    out = k == 1 ? ExtraLabelAxis{0, true, 0, false} : ExtraLabelAxis{1, false, 1, false};
    return true;
}

// The widest label of the axis whose settings (0 X, 1 Y, 2 Z) a label takes.
int widest_extra_label(GlobalRecord *ctx, int i)
{
    const double *s = i == 0 ? ctx->axes.xScale : i == 1 ? ctx->axes.yScale : ctx->axes.zScale;
    return maxnuy(ctx, s[1], s[2], s[3], i + 1);
}

// The point of value v on the outer edge of the colour bar of graf3, at the
// place the bar's own axis gives v: on a logarithmic bar v is a data value
// and the axis may be widened to whole decades, as colbar widens it. False
// after warning 2 when v has no place there (v <= 0 on a logarithmic bar).
bool colour_bar_point(GlobalRecord *ctx, double v, int &xp, int &yp)
{
    const AxisFields &a = ctx->axes;
    double za = a.zScale[0], ze = a.zScale[1], zor = a.zScale[2];
    double t = v;
    if (a.scalingType[2] == 1) {
        t = v <= 0.0 && a.negLogOn == 1 ? a.negLogValue : std::log10(v);
        if (a.zLabelExpand != 0) newzsc(ctx, za, ze, zor, a.zLabelExpand);
    }
    if (check_finite(ctx, t) != 0) return false;
    const double along =
        ze != za ? clamp_plot((t - za) / (ze - za) * (a.axisLength[2] - 1.0)) : 0.0;
    const ColourBarPlace bar = graf3_bar_place(ctx);
    const int width = a.colourBarWidth;
    if (bar.horizontal) {
        xp = trunc_to_int(bar.x + along);
        yp = bar.side == 1 ? bar.y + 1 - width : bar.y;
    } else {
        xp = bar.side == 0 ? bar.x + width - 1 : bar.x;
        yp = trunc_to_int(bar.y - along);
    }
    return true;
}

void draw_extra_label(GlobalRecord *ctx, const char *text, double v, int itic, ExtraLabelAxis where)
{
    AxisFields &a = ctx->axes;
    const int i = where.settings;
    const bool x_axis = where.along_x;
    int xp = 0, yp = 0;
    if (i == 2) {
        if (!colour_bar_point(ctx, v, xp, yp)) return;
    } else {
        double across = 0;
        if (i == 0)
            across = where.far_edge ? a.yScale[1] : a.yScale[0];
        else
            across = where.far_edge ? a.xScale[1] : a.xScale[0];
        if (a.scalingType[i == 0 ? 1 : 0] == 1) across = std::pow(10.0, across);
        if (i == 0)
            plot_point(ctx, v, across, xp, yp);
        else
            plot_point(ctx, across, v, xp, yp);
    }

    const int tickpos = a.tickPosition[i];
    settic(ctx, where.side, tickpos);
    const int major = a.majorTickLength;
    const int length = itic == 1 ? a.minorTickLength : major;
    if (itic != 0) {
        const int from = (x_axis ? yp : xp) - (tickpos == 2 ? length / 2 : 0);
        if (x_axis)
            lineqq(ctx, xp, from, xp, from + length);
        else
            lineqq(ctx, from, yp, from + length, yp);
    }
    const int distance = bounded_distance(where.side == 1 ? -bounded_distance(a.labelDistance[i])
                                                          : a.labelDistance[i]);
    int d = (x_axis ? yp : xp) + distance;
    if (tickpos == 0)
        d += major;
    else if (tickpos == 2)
        d += major / 2;
    const int w = measure_text(ctx, text);
    const int c = ctx->text.charHeight;
    const int justify = a.labelJustify[i];
    const bool vertical = a.labelOrientation[i] != 0;
    int x = 0, y = 0, angle = 0;
    if (x_axis && !vertical) {
        x = xp - w / 2;
        y = where.side == 0 ? d : d - c;
    } else if (x_axis) {
        const int wide = widest_extra_label(ctx, i);
        angle = 90;
        x = xp - c / 2;
        if (where.side == 0)
            y = justify == 1 || justify == 3 ? d + wide : d + w;
        else
            y = justify == 1 || justify == 4 ? d : d - wide + w;
    } else if (!vertical) {
        const int wide = widest_extra_label(ctx, i);
        y = yp - c / 2;
        if (where.side == 0)
            x = justify == 1 || justify == 4 ? d : d + wide - w;
        else
            x = justify == 1 || justify == 3 ? d - wide : d - w;
    } else {
        angle = 90;
        x = d - c;
        y = yp + w / 2;
        if (where.side == 0 && a.reverseYName == 0) {
            angle = 270;
            x = d + c;
            y -= w;
        } else if (where.side == 0) {
            x = d;
        }
    }
    dtext(ctx, text, x, y, angle, c);
    settic(ctx, 0, 0);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void titlin(const char *text, int n)
{
    GlobalRecord *ctx = chkini("titlin");
    if (n == 0 || n < -4 || n > 4) {
        warni1(ctx, 2, n);
        return;
    }
    const int line = std::abs(n) - 1;
    copy_field(ctx->axes.titleLines[line], text != nullptr ? text : "");
    ctx->axes.titleUnderline[line] = n < 0 ? '1' : '0';
}

KAVRIX_API void titpos(const char *option)
{
    GlobalRecord *ctx = chkini("titpos");
    const int k = jqqind(ctx, "ABOV+BELO", 2, option);
    if (k != 0) ctx->axes.titlePosition = k - 1;
}

KAVRIX_API void titjus(const char *option)
{
    GlobalRecord *ctx = chkini("titjus");
    const int k = jqqind(ctx, "CENT+LEFT+RIGH", 3, option);
    if (k != 0) ctx->axes.titleJustify = k - 1;
}

KAVRIX_API void lfttit(void)
{
    chkini("lfttit")->axes.titleJustify = 1;
}

KAVRIX_API void htitle(int n)
{
    GlobalRecord *ctx = chkini("htitle");
    if (jqqval(ctx, n, 1, 10000) == 0) ctx->axes.titleHeight = n;
}

KAVRIX_API void vkytit(int n)
{
    chkini("vkytit")->axes.titleShift = n;
}

KAVRIX_API void title(void)
{
    GlobalRecord *ctx = jqqlev(2, 3, "title");
    if (ctx == nullptr) return;
    const AxisFields &a = ctx->axes;
    const int old_height = ctx->text.charHeight;
    const int c = a.titleHeight != 0 ? a.titleHeight : old_height;
    if (c != old_height) set_character_height(ctx, c);
    const double l = ctx->text.lineSpacing;
    const int px = a.axisPosition[0], py = a.axisPosition[1];
    const int nx = a.axisLength[0], ny = a.axisLength[1];
    const int d = titles_above_colour_bar(ctx);
    for (int i = 1; i <= 4; ++i) {
        const char *line = a.titleLines[i - 1];
        const int w = measure_text(ctx, line);
        if (w == 0) continue;
        int x = px;
        if (a.titleJustify == 0)
            x = px + (nx - w) / 2;
        else if (a.titleJustify == 2)
            x = px + nx - w;
        // In doubles: the shift of vkytit may be any int.
        const double shift = static_cast<double>(py) - d - a.titleShift;
        const double y = a.titlePosition == 0 ? shift - ny - (4 - i) * l * c - 3.0 * c
                                              : shift + (i - 1) * l * c + 4.0 * c;
        const int top = truncate_to_int(y);
        dtext(ctx, line, x, top, 0, c);
        if (a.titleUnderline[i - 1] == '1') {
            const int m = truncate_to_int(top + 1.2 * c);
            lineqq(ctx, x - c / 2, m, x + w + c / 2, m);
        }
    }
    if (c != old_height) set_character_height(ctx, old_height);
}

KAVRIX_API void grid(int ix, int iy)
{
    GlobalRecord *ctx = jqqlev(2, 3, "grid");
    if (ctx == nullptr) return;
    if (ix < 0) warni1(ctx, 2, ix);
    if (iy < 0) warni1(ctx, 2, iy);
    const AxisFields &a = ctx->axes;
    if (a.axisSystemType == 4) {
        qqerror(ctx, 35, "Routine does not work for GRAFR");
        return;
    }
    if (a.axisSystemType == 1) {
        // A circle per grid step of the radius, a radial line per grid step of the angle.
        const double labels = std::trunc(360.0 / a.yScale[3] + 0.5);
        const double sectors = std::max(iy, 0) * labels;
        draw_polar_grid(ctx, std::max(ix, 0),
                        sectors < INT32_MAX ? static_cast<int>(sectors) : INT32_MAX);
        return;
    }
    const int nx = a.axisLength[0], ny = a.axisLength[1];
    const int px = a.axisPosition[0], py = a.axisPosition[1];
    sclpax(ctx, 0);
    if (ix > 0) {
        const double *s = a.xScale;
        markx(ctx, s[0], s[1], s[2], s[3], nx, 1 - ny, 1 - ny, ix, px, py, a.scalingType[0], 0, 1);
    }
    if (iy > 0) {
        const double *s = a.yScale;
        markx(ctx, s[0], s[1], s[2], s[3], ny, nx - 1, nx - 1, iy, px, py, a.scalingType[1], 0, 2);
    }
    sclpax(ctx, 1);
}

KAVRIX_API void axgit(void)
{
    GlobalRecord *ctx = jqqlev(2, 3, "axgit");
    if (ctx != nullptr) daxgit(ctx, 3);
}

KAVRIX_API void xaxgit(void)
{
    GlobalRecord *ctx = jqqlev(2, 3, "xaxgit");
    if (ctx != nullptr) daxgit(ctx, 1);
}

KAVRIX_API void cross(void)
{
    GlobalRecord *ctx = jqqlev(2, 3, "cross");
    if (ctx != nullptr) dcross(ctx, 0);
}

KAVRIX_API void xcross(void)
{
    GlobalRecord *ctx = jqqlev(2, 3, "xcross");
    if (ctx != nullptr) dcross(ctx, 1);
}

KAVRIX_API void ycross(void)
{
    GlobalRecord *ctx = jqqlev(2, 3, "ycross");
    if (ctx != nullptr) dcross(ctx, 2);
}

KAVRIX_API void box2d(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "box2d");
    if (ctx == nullptr) return;
    const AxisFields &a = ctx->axes;
    if (a.frameThickness == 0) return;
    const int nx = a.axisLength[0], ny = a.axisLength[1];
    dframe(ctx, a.axisPosition[0], a.axisPosition[1] - ny + 1, nx, ny, a.frameThickness, 0.0);
}

KAVRIX_API void axsers(void)
{
    GlobalRecord *ctx = jqqlev(2, 3, "axsers");
    if (ctx == nullptr) return;
    const AxisFields &a = ctx->axes;
    const int colour = a.axisBackground != -1 ? a.axisBackground : ctx->raster.backgroundIndex;
    // One device pixel stays free on each side, so that the axis lines stay.
    int b = 1;
    if (ctx->device.deviceCode != kGksLinDevice)
        b = std::max(1, trunc_to_int(1.0 / ctx->device.deviceScale));
    const int nx = a.axisLength[0], ny = a.axisLength[1];
    const int x = a.axisPosition[0] + b, y = a.axisPosition[1] + b - ny + 1;
    const int w = nx - 2 * b, h = ny - 2 * b;
    if (w <= 0 || h <= 0) return;
    InternalCoordinates internal(ctx);
    fill_rectangle(ctx, x, y, w, h, colour);
}

KAVRIX_API void addlab(const char *text, double v, int itic, const char *axis)
{
    GlobalRecord *ctx = jqqlev(2, 3, "addlab");
    if (ctx == nullptr || check_finite(ctx, v) != 0) return;
    if (ctx->axes.axisSystemType == 3) {
        qqerror(ctx, 101, "Additional labels for graf3d are not supported");
        return;
    }
    ExtraLabelAxis where{};
    if (!extra_label_axis(ctx, axis, where)) return;
    draw_extra_label(ctx, text != nullptr ? text : "", v, itic, where);
}

} // extern "C"
