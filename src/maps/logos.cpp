// The organisation logo: a vector emblem of eight shapes on a square
// (urnepl, durne), scaled, turned and filled, with its setters.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "axes/axes.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// The emblem on a grid of 52 units, origin at the upper left corner, y down:
// points 1..4 the square; 5..7 and 76 lead along the base line to the shapes
// and back, so that the polygon of all 76 points is the square with the
// shapes left out; 8..76 the shapes joined along the base line. Shapes
// (first point, length): a staircase, a leaf, a bar, an arrow, a bar, a
// rocket and two small bars, standing on the base line y = 46.
constexpr int kLogoPoints = 76;
constexpr double kLogoGrid = 52;
constexpr std::uint8_t kLogoX[kLogoPoints] = {
    0,  52, 52, 0,  0,  1,  2,                                  // square and lead-in
    3,  13, 13, 10, 10, 8,  8,  6,  6,  4,  4,  3,  3,          // staircase, back
    15, 20, 20, 18, 16, 15, 15,                                 // leaf, back
    22, 26, 26, 22, 22, 27, 27,                                 // bar, along
    28, 34, 34, 36, 31, 27, 28, 28, 28,                         // arrow, back
    38, 40, 40, 38, 38, 41, 41,                                 // bar, along
    42, 46, 46, 45, 44, 43, 42, 42, 41, 41, 42, 42, 42, 46,     // rocket, along
    47, 48, 48, 47, 47, 48,                                     // small bar, along
    49, 50, 50, 49, 49, 0};                                     // small bar, home
constexpr std::uint8_t kLogoY[kLogoPoints] = {
    0,  0,  52, 52, 46, 46, 46,
    46, 46, 16, 16, 22, 22, 28, 28, 34, 34, 40, 40, 46,
    46, 46, 26, 22, 24, 28, 46,
    46, 46, 30, 30, 46, 46, 46,
    46, 46, 26, 26, 18, 26, 26, 36, 46,
    46, 46, 24, 24, 46, 46, 46,
    46, 46, 12, 8,  5,  8,  12, 20, 24, 34, 36, 42, 46, 46,
    46, 46, 40, 40, 46, 46,
    46, 46, 43, 43, 46, 46};
// The eight shapes: 1-based first point and length.
constexpr int kShapes[8][2] = {{8, 12}, {21, 6}, {28, 4}, {35, 8}, {44, 4}, {51, 12}, {65, 4}, {71, 4}};
constexpr int kFirstShapePoint = 8;
constexpr int kMaxFillCuts = 20;

constexpr int kPostScriptDevice = 501;
constexpr int kWmfDevice = 221;
constexpr int kGreen = 2, kYellow = 3; // entries of namedColours

void draw_closed(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    qqmove(ctx, x[0], y[0]);
    for (int i = 1; i < n; ++i) qqdraw(ctx, x[i], y[i]);
    qqdraw(ctx, x[0], y[0]);
}

void fill_span(GlobalRecord *ctx, double *xs, double *ys) { xline(ctx, xs, ys); }

void fill_logo_polygon(GlobalRecord *ctx, const double *x, const double *y, int n, double distance)
{
    gkwfa(ctx, n, x, y, distance, kMaxFillCuts, fill_span, visible_scan_band(ctx, 0.0, 1.0, 0.0, 0.0));
}

} // namespace

void durne(GlobalRecord *ctx, int x, int y, int emblem, int background, int size, int fill,
           double angle)
{
    const int code = ctx->device.deviceCode;
    double distance = code <= 49 ? 1.0 : (code == kWmfDevice ? 0.4 : 2.0);
    distance /= ctx->kernel.unitFactor;
    const double cx = x + size / 2.0, cy = y + size / 2.0;
    double px[kLogoPoints], py[kLogoPoints];
    for (int i = 0; i < kLogoPoints; ++i) {
        px[i] = x + size / kLogoGrid * kLogoX[i] - cx;
        py[i] = y + size / kLogoGrid * kLogoY[i] - cy;
    }
    const double radians = angle * ctx->kernel.degToRad;
    trfro2(px, py, kLogoPoints, std::sin(radians), std::cos(radians));
    for (int i = 0; i < kLogoPoints; ++i) {
        px[i] += cx;
        py[i] += cy;
    }
    const int saved = ctx->device.currentColour;
    if (background != 0) {
        qqsclr(ctx, background);
        fill_logo_polygon(ctx, px, py, kLogoPoints, distance);
        draw_closed(ctx, px, py, 4);
    }
    qqsclr(ctx, emblem);
    const int first = kFirstShapePoint - 1;
    if (fill == 1) fill_logo_polygon(ctx, px + first, py + first, kLogoPoints - first, distance);
    for (const auto &shape : kShapes) draw_closed(ctx, px + shape[0] - 1, py + shape[0] - 1, shape[1]);
    if (ctx->device.currentColour != saved) qqsclr(ctx, saved);
}

} // namespace kavrix

using namespace kavrix;

namespace {

// The colours of the logo when none were set: from the colour table.
void default_logo_colours(const GlobalRecord *ctx, int &emblem, int &background)
{
    const RasterFields &r = ctx->raster;
    emblem = r.namedColours[kGreen];
    background = r.namedColours[kYellow];
    if (r.colourTableKind == 0) {
        emblem = 1;
        background = 0;
    } else if (ctx->device.deviceCode == kPostScriptDevice &&
               (r.colourTableKind == 3 || r.colourTableKind == 6)) {
        emblem = 255;
        background = 0;
    }
}

void set_logo_colours(GlobalRecord *ctx, int background, int emblem, int low, int high)
{
    const int a = jqqval(ctx, background, low, high), b = jqqval(ctx, emblem, low, high);
    if (a != 0 || b != 0) return;
    ctx->maps.logoColours[0] = background;
    ctx->maps.logoColours[1] = emblem;
    ctx->maps.logoColoursSet = 1;
}

void set_logo_position(const char *routine, int x, int y)
{
    GlobalRecord *ctx = chkini(routine);
    ctx->maps.logoPosition[0] = x;
    ctx->maps.logoPosition[1] = y;
    ctx->maps.logoCornerMode = 0;
}

} // namespace

extern "C" {

KAVRIX_API void urnepl(int corner)
{
    GlobalRecord *ctx = jqqlev(1, 3, "urnepl");
    if (ctx == nullptr) return;
    const MapFields &m = ctx->maps;
    int emblem = m.logoColours[1], background = m.logoColours[0];
    if (m.logoColoursSet != 1) default_logo_colours(ctx, emblem, background);
    const KernelFields &k = ctx->kernel;
    const int s = m.logoSize;
    long long x = 0, y = 0;
    if (m.logoCornerMode == 0) {
        x = 0LL + m.logoPosition[0] + k.plotOffsetX;
        y = 0LL + m.logoPosition[1] + k.plotOffsetY;
    } else {
        if (corner < 1 || corner > 4) {
            warni1(ctx, 2, corner);
            return;
        }
        if (corner == 2 || corner == 3) x = 0LL + k.pageWidth - s + 1;
        if (corner == 1 || corner == 2) y = 0LL + k.pageHeight - s + 1;
    }
    if (std::llabs(x) > kMaxPlotExtent || std::llabs(y) > kMaxPlotExtent) {
        warnin(ctx, 2);
        return;
    }
    durne(ctx, int(x), int(y), emblem, background, s, m.logoFill, m.logoAngle);
}

KAVRIX_API void zlgclr(int background, int emblem)
{
    set_logo_colours(chkini("zlgclr"), background, emblem, 0, 255);
}

KAVRIX_API void colzlg(int background, int emblem)
{
    GlobalRecord *ctx = chkini("colzlg");
    const int *range = ctx->raster.colourUnderOver;
    set_logo_colours(ctx, background, emblem, range[0], range[1]);
}

KAVRIX_API void zlgang(double angle)
{
    GlobalRecord *ctx = chkini("zlgang");
    if (check_finite(ctx, angle) != 0) return;
    ctx->maps.logoAngle = angle;
}

KAVRIX_API void zlgpos(int x, int y) { set_logo_position("zlgpos", x, y); }

KAVRIX_API void zlgcor(int x, int y) { set_logo_position("zlgcor", x, y); }

KAVRIX_API void zlgsiz(int n)
{
    GlobalRecord *ctx = chkini("zlgsiz");
    if (jqqval(ctx, n, 1, 10000) != 0) return;
    ctx->maps.logoSize = n;
}

KAVRIX_API void nofill()
{
    GlobalRecord *ctx = chkini("nofill");
    ctx->maps.logoFill = 0;
}

} // extern "C"
