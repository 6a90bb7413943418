// Filled areas: dareaf fills a polygon in the current colour and shading
// pattern. The solid pattern goes to the device's own polygon fill, cut to
// the clipping circle where one is on, when nothing stands in the way (hwmode
// SHAD OFF, shielded regions, the plane projection, the base transformation,
// azimuthal map projections); otherwise the area is outlined (solid pattern)
// and hatched: the polygon is turned by the hatch angle so that the hatch
// lines become horizontal, the scan-line fill cuts it at multiples of the
// line distance, and each span is turned back and drawn through the pen,
// which clips, shields and projects it like any line. Cross-hatched patterns
// get a second pass.

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "device/clipping.h"
#include "device/devices.h"
#include "graf3d/zbuffer/transparency.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kMaxHatchCuts = 100;

// Drops the points that are not finite and limits the others as the pen
// does; returns the number of points kept.
int finite_points(double *xs, double *ys, int n)
{
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) continue;
        xs[kept] = limit_coordinate(xs[i]);
        ys[kept] = limit_coordinate(ys[i]);
        ++kept;
    }
    return kept;
}

bool may_fill_natively(const GlobalRecord *ctx)
{
    return ctx->kernel.hwShadeMode == 1 && ctx->device.shadingPattern == kSolidShadingPattern &&
           ctx->device.shieldCount == 0 && !pen_projects(ctx) && !base_transform_active(ctx) &&
           ctx->maps.projection <= 29;
}

// The memory raster and the screens fill in pixels: the points become device
// points, left unrounded so that the device decides which pixel centres lie
// inside. The raster gives warning 26 for more than 99 crossings on a pixel
// row (the first 99 are filled), a screen warning 53 when it has no memory.
bool fill_pixels(GlobalRecord *ctx, double *xs, double *ys, int n)
{
    const bool screen = is_screen_device(ctx->device.deviceCode);
    if (!screen && qqvptr(ctx) == nullptr) return false;
    const KernelFields &k = ctx->kernel;
    for (int i = 0; i < n; ++i)
        y_down_point(ctx, xs[i] + k.plotOffsetX, ys[i] + k.plotOffsetY, xs[i], ys[i]);
    if (screen) {
        if (qqwpol(ctx, xs, ys, n) != 0) warnin(ctx, 53);
    } else if (qqvpol(ctx, xs, ys, n) != 0) {
        warnin(ctx, 26);
    }
    return true;
}

// The writer's own fill; false when the area has to be hatched.
bool fill_natively(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    const VectorWriter *writer = active_writer(ctx);
    if (writer == nullptr || writer->fill_polygon == nullptr) return false;
    std::vector<double> px(static_cast<std::size_t>(n)), py(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        px[static_cast<std::size_t>(i)] = xs[i] + ctx->kernel.plotOffsetX;
        py[static_cast<std::size_t>(i)] = ys[i] + ctx->kernel.plotOffsetY;
    }
    return writer->fill_polygon(ctx, px.data(), py.data(), n);
}

// The device's own fill of the solid pattern, cut to the clipping circle
// when that would leave the area outside it (the devices know only the
// rectangle); false when the area has to be hatched.
bool fill_on_device(GlobalRecord *ctx, double *xs, double *ys, int n)
{
    const KernelFields &k = ctx->kernel;
    std::vector<double> cut_xs, cut_ys;
    if (circle_clip_cuts(ctx, xs, ys, n, k.plotOffsetX, k.plotOffsetY)) {
        cut_to_clip_circle(ctx, xs, ys, n, k.plotOffsetX, k.plotOffsetY, cut_xs, cut_ys);
        // Nothing inside: the pen would clip all of a hatched area away too.
        if (cut_xs.empty()) return true;
        if (cut_xs.size() > static_cast<std::size_t>(INT_MAX)) return false;
        xs = cut_xs.data();
        ys = cut_ys.data();
        n = static_cast<int>(cut_xs.size());
    }
    const int code = ctx->device.deviceCode;
    const bool pixels = is_raster_device(code) || is_screen_device(code);
    return pixels ? fill_pixels(ctx, xs, ys, n) : fill_natively(ctx, xs, ys, n);
}

// The line style of the hatch lines: dotted, dashed and chain-dotted for
// pattern types 5, 6 and 7, solid for the others.
int hatch_line_style(int type)
{
    switch (type) {
    case 5: return 6;
    case 6: return 5;
    case 7: return 4;
    default: return 0;
    }
}

struct SavedLineStyle {
    int style;
    int pattern[10];
    int count;
};

// One pass of hatch lines at hatchAngle: the points are turned into the
// hatch frame (and stay turned).
void hatch_pass(GlobalRecord *ctx, double *xs, double *ys, int n)
{
    DeviceFields &d = ctx->device;
    const double a = d.hatchAngle * kDegToRad;
    d.hatchSin = d.hatchAngle != 0 ? std::sin(a) : 0.0;
    d.hatchCos = d.hatchAngle != 0 ? std::cos(a) : 1.0;
    if (d.hatchAngle != 0) trfro2(xs, ys, n, d.hatchSin, d.hatchCos);
    const ScanBand band = visible_scan_band(ctx, d.hatchSin, d.hatchCos, ctx->kernel.plotOffsetX,
                                            ctx->kernel.plotOffsetY);
    gkwfa(ctx, n, xs, ys, d.hatchDistance, kMaxHatchCuts, dlinef, band);
}

void hatch_area(GlobalRecord *ctx, double *xs, double *ys, int n)
{
    DeviceFields &d = ctx->device;
    const int style = hatch_line_style(d.patternType);
    const bool change = style != 0 || d.linePatternCount != 1;
    SavedLineStyle saved{d.lineStyle, {}, d.linePatternCount};
    std::copy(d.linePattern, d.linePattern + 10, saved.pattern);
    if (change) set_line_style(ctx, style);

    d.hatchAngle = d.patternAngle;
    hatch_pass(ctx, xs, ys, n);
    if (d.patternCross == 1) {
        if (d.hatchAngle != 0) trfro2(xs, ys, n, -d.hatchSin, d.hatchCos);
        // Perpendicular lines; at 90 degrees the second pass would repeat the first.
        const int angle = d.patternAngle;
        if (angle <= 89) d.hatchAngle = angle + 90;
        else d.hatchAngle = angle == 90 ? 0 : 180 - angle;
        hatch_pass(ctx, xs, ys, n);
    }

    if (change) {
        set_dash_pattern(ctx, saved.pattern, saved.count);
        d.lineStyle = saved.style;
    }
}

// True when the outline just drawn covers a solid area already: horizontal
// hatch lines across an area narrower than their distance would add nothing
// but work (a grid of thousands of thin cells would cost a line per step of
// each cell's height).
bool outline_covers(const GlobalRecord *ctx, const double *xs, int n)
{
    const DeviceFields &d = ctx->device;
    if (d.patternAngle != 0 || d.patternCross == 1) return false;
    const auto [lo, hi] = std::minmax_element(xs, xs + n);
    return *hi - *lo < d.hatchDistance;
}

} // namespace

void arealx(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    if (n < 1) return;
    const int colour = ctx->device.currentColour;
    strtqq(ctx, xs[0], ys[0]);
    for (int i = 1; i < n; ++i) connqq(ctx, xs[i], ys[i]);
    connqq(ctx, xs[0], ys[0]);
    if (ctx->device.currentColour != colour) qqsclr(ctx, colour);
}

void dlinef(GlobalRecord *ctx, double *xs, double *ys)
{
    const DeviceFields &d = ctx->device;
    if (d.hatchSkipping == 1) return;
    if (d.hatchAngle != 0) trfro2(xs, ys, 2, -d.hatchSin, d.hatchCos);
    const int colour = d.currentColour;
    strtqq(ctx, xs[0], ys[0]);
    connqq(ctx, xs[1], ys[1]);
    if (d.currentColour != colour) qqsclr(ctx, colour);
}

void dareaf(GlobalRecord *ctx, double *xs, double *ys, int n)
{
    if (xs == nullptr || ys == nullptr || n < 1) return;
    qqstrk(ctx);
    n = finite_points(xs, ys, n);
    if (n < 1) return;
    try {
        if (may_fill_natively(ctx) && fill_on_device(ctx, xs, ys, n)) return;
        if (ctx->device.shadingPattern == kSolidShadingPattern) {
            arealx(ctx, xs, ys, n);
            if (outline_covers(ctx, xs, n)) return;
        }
        hatch_area(ctx, xs, ys, n);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
    }
}

void outline_and_fill(GlobalRecord *ctx, double *xs, double *ys, int n)
{
    if (n < 1) return;
    const bool outline = ctx->kernel.areaOutline == 1;
    const bool fill = ctx->device.patternType != 0;
    bool all_equal = true;
    for (int i = 1; i < n && all_equal; ++i) all_equal = xs[i] == xs[0] && ys[i] == ys[0];
    if (all_equal) {
        // A polygon of one point is a dot.
        if (outline || fill) {
            strtqq(ctx, xs[0], ys[0]);
            connqq(ctx, xs[0], ys[0]);
        }
        return;
    }
    if (outline) arealx(ctx, xs, ys, n);
    if (fill) dareaf(ctx, xs, ys, n);
}

void dareaf_solid(GlobalRecord *ctx, double *xs, double *ys, int n)
{
    const int pattern = ctx->device.shadingPattern;
    if (pattern != kSolidShadingPattern) qqshdpat(ctx, kSolidShadingPattern);
    dareaf(ctx, xs, ys, n);
    if (ctx->device.shadingPattern != pattern) qqshdpat(ctx, pattern);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void areaf(const int *xs, const int *ys, int n)
{
    GlobalRecord *ctx = jqqlev(1, 3, "areaf");
    if (ctx == nullptr) return;
    if (xs == nullptr || ys == nullptr || n < 1) {
        warni1(ctx, 2, n);
        return;
    }
    std::vector<double> x, y;
    try {
        x.resize(static_cast<std::size_t>(n));
        y.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = xs[i];
        y[static_cast<std::size_t>(i)] = jqqyvl(ctx, ys[i]);
    }
    // Under automatic transparency the polygon is a transparent section of
    // its own, so that its outline and fill blend with the picture once.
    const TransparentSection transparent(ctx);
    outline_and_fill(ctx, x.data(), y.data(), n);
}

} // extern "C"
