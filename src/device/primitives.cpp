// Device primitives above the pen: filled boxes, frames, plot symbols and
// pixels. Each takes the device's own form (a filled rectangle in the file,
// pixel rings and markers of the memory raster) when nothing stands in the
// way, and otherwise goes through the pen and the area fill, which clip,
// shield and project like any line. A box that the clipping circle cuts
// keeps to it: row by row in the pixels of screens and rasters, as an area
// elsewhere. Screens draw with their driver, which this build does not
// have: they get the stroked forms.
//
// Symbols are lists of polylines in hundredths of the symbol size about the
// centre (X right, Y down on the page); rotations turn counter-clockwise on
// the page: (x, y) becomes (x cos a + y sin a, -x sin a + y cos a).

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <vector>

#include "device/devices.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kMaxFrameOutlines = 1000; // a frame wider than this shows nothing more
constexpr int kSymbolCount = 24;

// ---- The symbol table -------------------------------------------------------------------

struct SymbolPoint {
    double x, y;
};

struct Polyline {
    const SymbolPoint *points;
    int count;
};

constexpr SymbolPoint kSquare[] = {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}, {-50, -50}};
constexpr SymbolPoint kOctagon[] = {{-20, -50}, {-50, -20}, {-50, 20}, {-20, 50}, {20, 50},
                              {50, 20},   {50, -20},  {20, -50}, {-20, -50}};
constexpr SymbolPoint kTriangleUp[] = {{0, -50}, {50, 50}, {-50, 50}, {0, -50}};
constexpr SymbolPoint kHorizontal[] = {{-50, 0}, {50, 0}};
constexpr SymbolPoint kVertical[] = {{0, -50}, {0, 50}};
constexpr SymbolPoint kDiagonalDown[] = {{-50, -50}, {50, 50}};
constexpr SymbolPoint kDiagonalUp[] = {{50, -50}, {-50, 50}};
constexpr SymbolPoint kDiamond[] = {{0, -50}, {50, 0}, {0, 50}, {-50, 0}, {0, -50}};
constexpr SymbolPoint kTriangleDown[] = {{-50, -50}, {0, 50}, {50, -50}, {-50, -50}};
constexpr SymbolPoint kCircle[] = {{49, 0},   {49, -9},   {42, -27}, {27, -42}, {9, -49},
                             {-9, -49}, {-27, -42}, {-42, -27}, {-49, -9}, {-49, 0},
                             {-49, 9},  {-42, 27},  {-27, 42}, {-9, 49},  {9, 49},
                             {27, 42},  {42, 27},   {49, 9},   {49, -9}};
// The upper half circle is closed back to its first point when drawn.
constexpr SymbolPoint kHalfCircle[] = {{49, 0},   {49, -9},   {42, -27}, {27, -42}, {9, -49},
                                 {-9, -49}, {-27, -42}, {-42, -27}, {-49, -9}, {-49, 0}};

#define KAVRIX_LINE(points) Polyline{points, static_cast<int>(std::size(points))}
constexpr Polyline kSq = KAVRIX_LINE(kSquare), kOct = KAVRIX_LINE(kOctagon),
                   kUp = KAVRIX_LINE(kTriangleUp), kH = KAVRIX_LINE(kHorizontal),
                   kV = KAVRIX_LINE(kVertical), kD1 = KAVRIX_LINE(kDiagonalDown),
                   kD2 = KAVRIX_LINE(kDiagonalUp), kDia = KAVRIX_LINE(kDiamond),
                   kDown = KAVRIX_LINE(kTriangleDown), kCirc = KAVRIX_LINE(kCircle),
                   kHalf = KAVRIX_LINE(kHalfCircle);
#undef KAVRIX_LINE

struct Shape {
    Polyline lines[4];
    int count;
    bool filled; // the first polyline is filled as well
};

constexpr Shape kShapes[kSymbolCount] = {
    {{kSq}, 1, false},                  // 0 square
    {{kOct}, 1, false},                 // 1 octagon
    {{kUp}, 1, false},                  // 2 triangle, point up
    {{kH, kV}, 2, false},               // 3 plus
    {{kD1, kD2}, 2, false},             // 4 diagonal cross
    {{kDia}, 1, false},                 // 5 diamond
    {{kDown}, 1, false},                // 6 triangle, point down
    {{kSq, kD1, kD2}, 3, false},        // 7 square with diagonal cross
    {{kH, kV, kD1, kD2}, 4, false},     // 8 star
    {{kDia, kH, kV}, 3, false},         // 9 diamond with plus
    {{kOct, kH, kV}, 3, false},         // 10 octagon with plus
    {{kDown, kUp}, 2, false},           // 11 two triangles
    {{kSq, kH, kV}, 3, false},          // 12 square with plus
    {{kOct, kD1, kD2}, 3, false},       // 13 octagon with diagonal cross
    {{kSq, kUp}, 2, false},             // 14 square with triangle
    {{kCirc}, 1, false},                // 15 circle
    {{kSq}, 1, true},                   // 16 filled square
    {{kOct}, 1, true},                  // 17 filled octagon
    {{kUp}, 1, true},                   // 18 filled triangle, point up
    {{kDia}, 1, true},                  // 19 filled diamond
    {{kDown}, 1, true},                 // 20 filled triangle, point down
    {{kCirc}, 1, true},                 // 21 filled circle
    {{kHalf}, 1, false},                // 22 upper half circle
    {{kHalf}, 1, true},                 // 23 filled upper half circle
};

struct Turn {
    double s = 0, c = 1;
    bool on = false;

    SymbolPoint apply(SymbolPoint p) const
    {
        if (!on) return p;
        return {p.x * c + p.y * s, -p.x * s + p.y * c};
    }
};

Turn turn_of(double degrees)
{
    Turn t;
    if (!std::isfinite(degrees) || std::fabs(degrees) <= 0.001) return t;
    t.on = true;
    t.s = std::sin(degrees * kDegToRad);
    t.c = std::cos(degrees * kDegToRad);
    return t;
}

// The memory raster of a raster device, when the plot has one.
bool raster_picture(GlobalRecord *ctx)
{
    return is_raster_device(ctx->device.deviceCode) && qqvptr(ctx) != nullptr;
}

// Screens and the memory raster draw in whole pixels of their own.
bool pixel_picture(GlobalRecord *ctx)
{
    return is_screen_device(ctx->device.deviceCode) || raster_picture(ctx);
}

// Pixel forms are exact only for points that reach the page as they are,
// and as wide as the line only when the device's pen has the line's width.
bool drawn_as_given(const GlobalRecord *ctx)
{
    return !pen_projects(ctx) && !base_transform_active(ctx) && ctx->device.shieldCount == 0 &&
           !pen_draws_wide_lines(ctx);
}

// The rounded pixel of a page point (origin shift included), Y down; a page
// turned onto the picture (pageOrientation 1) exchanges the axes.
void device_pixel(const GlobalRecord *ctx, double x, double y, int &px, int &py)
{
    double dx = 0, dy = 0;
    y_down_point(ctx, x, y, dx, dy);
    px = trunc_to_int(dx);
    py = trunc_to_int(dy);
}

// Fills the points (origin shift included) with the solid pattern, the
// points given back without the shift as dareaf takes them.
void fill_solid(GlobalRecord *ctx, std::vector<double> &xs, std::vector<double> &ys)
{
    const KernelFields &k = ctx->kernel;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] -= k.plotOffsetX;
        ys[i] -= k.plotOffsetY;
    }
    dareaf_solid(ctx, xs.data(), ys.data(), static_cast<int>(xs.size()));
}

// Draws an open polyline with the internal pen; fill adds a solid fill of it.
void draw_outline(GlobalRecord *ctx, std::vector<double> &xs, std::vector<double> &ys, bool fill)
{
    if (xs.empty()) return;
    qqmove(ctx, xs[0], ys[0]);
    for (std::size_t i = 1; i < xs.size(); ++i) qqdraw(ctx, xs[i], ys[i]);
    if (fill) fill_solid(ctx, xs, ys);
}

void draw_user_symbol(GlobalRecord *ctx, SymbolPoint centre, const Turn &turn)
{
    const AxisFields &a = ctx->axes;
    const double half = a.symbolSize / 2.0;
    std::vector<double> xs, ys;
    try {
        xs.reserve(static_cast<std::size_t>(a.userSymbolPoints));
        ys.reserve(static_cast<std::size_t>(a.userSymbolPoints));
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    for (int i = 0; i < a.userSymbolPoints; ++i) {
        const SymbolPoint p = turn.apply({a.userSymbolOutline[0][i] * half,
                                    -a.userSymbolOutline[1][i] * half});
        xs.push_back(centre.x + p.x);
        ys.push_back(centre.y + p.y);
    }
    draw_outline(ctx, xs, ys, a.userSymbolFill == 1);
}

void draw_table_symbol(GlobalRecord *ctx, int n, SymbolPoint centre, const Turn &turn)
{
    const Shape &shape = kShapes[n];
    const double scale = ctx->axes.symbolSize / 100.0;
    for (int k = 0; k < shape.count; ++k) {
        const Polyline &line = shape.lines[k];
        std::vector<double> xs, ys;
        for (int i = 0; i < line.count; ++i) {
            const SymbolPoint p = turn.apply({line.points[i].x * scale, line.points[i].y * scale});
            xs.push_back(centre.x + p.x);
            ys.push_back(centre.y + p.y);
        }
        if (line.points == kHalfCircle) {
            xs.push_back(xs[0]);
            ys.push_back(ys[0]);
        }
        draw_outline(ctx, xs, ys, k == 0 && shape.filled);
    }
}

// ---- Boxes ----------------------------------------------------------------------------------

// A box the pen has to carry: projected onto the 3D plane (the corners are
// projected here, so the pen leaves them alone) or turned by the base
// transformation (the pen turns the hatch lines).
void fill_box_as_polygon(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int colour)
{
    DeviceFields &d = ctx->device;
    std::vector<double> xs = {x1, x2, x2, x1}, ys = {y1, y1, y2, y2};
    const bool project = pen_projects(ctx);
    if (project)
        for (std::size_t i = 0; i < xs.size(); ++i)
            if (!qqprj3d(ctx, xs[i], ys[i])) return; // a corner behind the eye
    qqsclr(ctx, colour);
    if (project) d.penProjectionSuspended = 1;
    fill_solid(ctx, xs, ys);
    qqstrk(ctx);
    if (project) d.penProjectionSuspended = 0;
}

// Whether a format's own boxes leave the plot's colour as it was: those with
// coloured boxes fill in the box's colour alone, the others make it current.
bool box_keeps_colour(GlobalRecord *ctx)
{
    const VectorWriter *writer = active_writer(ctx);
    return writer != nullptr && writer->filled_box == nullptr && writer->colour_box != nullptr;
}

// A box (origin shift included) that the clipping circle cuts, on a format:
// filled as an area, which the area fill cuts to the circle, in the box's
// colour.
void fill_box_in_circle(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int colour)
{
    const int kept = ctx->device.currentColour;
    std::vector<double> xs = {x1, x2, x2, x1}, ys = {y1, y1, y2, y2};
    qqsclr(ctx, colour);
    fill_solid(ctx, xs, ys);
    if (box_keeps_colour(ctx) && ctx->device.currentColour != kept) qqsclr(ctx, kept);
}

// The integer pixel rectangle of a box, its first corner the smaller.
struct PixelBox {
    int x1, y1, x2, y2;
};

PixelBox pixel_box(const GlobalRecord *ctx, double x1, double y1, double x2, double y2)
{
    PixelBox b;
    device_pixel(ctx, x1, y1, b.x1, b.y1);
    device_pixel(ctx, x2, y2, b.x2, b.y2);
    if (b.x1 > b.x2) std::swap(b.x1, b.x2);
    if (b.y1 > b.y2) std::swap(b.y1, b.y2);
    return b;
}

// Fills the rows y1 to y2 of a pixel box, each from x1 to x2, on the screen
// or the memory raster, in the colour.
void fill_pixel_rows(GlobalRecord *ctx, int x1, int y1, int x2, int y2, int colour)
{
    if (!is_screen_device(ctx->device.deviceCode)) qqvfll(ctx, x1, y1, x2, y2, colour);
    else qqwfll(ctx, x1, y1, x2 - x1 + 1, y2 - y1 + 1, colour);
}

// The pixels of a box that lie inside the clipping circle, row by row: the
// box keeps its own pixels there, as its neighbours do.
void fill_pixel_box_in_circle(GlobalRecord *ctx, const PixelBox &b, int colour)
{
    const PixelCircle circle = pixel_clip_circle(ctx);
    for (long long y = b.y1; y <= b.y2; ++y) {
        long long first = 0, last = 0;
        if (!circle_row(circle, y, first, last)) continue;
        first = std::max<long long>(first, b.x1);
        last = std::min<long long>(last, b.x2);
        if (first > last) continue;
        const int row = static_cast<int>(y);
        fill_pixel_rows(ctx, static_cast<int>(first), row, static_cast<int>(last), row, colour);
    }
}

// Screen-like devices (Java) take integer pixel rectangles, Y down.
void fill_pixel_box(GlobalRecord *ctx, const VectorWriter *writer, double x1, double y1, double x2,
                    double y2)
{
    const PixelBox b = pixel_box(ctx, x1, y1, x2, y2);
    writer->filled_box(ctx, b.x1, b.y1, b.x2 - b.x1 + 1, b.y2 - b.y1 + 1);
}

// A frame of pixel rings around the box at (x, y) (origin shift included)
// on the memory raster: ring j is the box's pixel rectangle widened by j
// pixels (narrowed for a negative thickness), so the frame has no gaps
// whatever the scale. False when the frame would leave the clipping
// rectangle: the pen then draws it and clips it.
bool draw_pixel_rings(GlobalRecord *ctx, double x, double y, int w, int h, int thickness)
{
    const KernelFields &k = ctx->kernel;
    const double magnitude = std::fabs(static_cast<double>(thickness));
    // Offset of the last outline: outwards, or inwards for a negative thickness.
    const double outer = thickness > 0 ? magnitude - 1 : 1 - magnitude;
    if (x - outer < k.clipXmin || y - outer < k.clipYmin || x + w - 1 + outer > k.clipXmax ||
        y + h - 1 + outer > k.clipYmax)
        return false;
    qqstrk(ctx);
    const PixelBox b = pixel_box(ctx, x, y, x + w - 1, y + h - 1);
    const double s = ctx->device.deviceScale;
    const double span = std::trunc((x + magnitude - 1) * s + 0.5) - std::trunc(x * s + 0.5) + 1;
    // An inward frame wider than the box only crosses itself again.
    const int rings =
        static_cast<int>(std::clamp(span, 1.0, static_cast<double>(kMaxFrameOutlines)));
    const int sign = thickness > 0 ? 1 : -1;
    auto pen = is_screen_device(ctx->device.deviceCode) ? qqwdrw : qqvdrw;
    for (int j = 0; j < rings; ++j) {
        const int o = sign * j;
        pen(ctx, b.x1 - o, b.y1 - o, 3);
        pen(ctx, b.x2 + o, b.y1 - o, 2);
        pen(ctx, b.x2 + o, b.y2 + o, 2);
        pen(ctx, b.x1 - o, b.y2 + o, 2);
        pen(ctx, b.x1 - o, b.y1 - o, 2);
        ctx->device.vectorCount += 4;
    }
    return true;
}

// Devices without filled boxes: horizontal lines 0.14 mm apart from the top
// edge, the last one exactly on the lower edge. A box narrower than the line
// distance is two vertical lines on its edges: they cover it as well, and a
// grid of thousands of thin cells does not cost a line per 0.14 mm of each.
void hatch_box(GlobalRecord *ctx, double x1, double y1, double x2, double y2)
{
    const double step = 1.4 / ctx->kernel.unitFactor;
    if (x2 - x1 < step && y2 - y1 > step) {
        xjdraw(ctx, x1, y1, 3);
        xjdraw(ctx, x1, y2, 2);
        xjdraw(ctx, x2, y2, 3);
        xjdraw(ctx, x2, y1, 2);
        return;
    }
    for (int i = 0; step > 0 && y1 + step * i < y2; ++i) {
        xjdraw(ctx, x1, y1 + step * i, 3);
        xjdraw(ctx, x2, y1 + step * i, 2);
    }
    xjdraw(ctx, x1, y2, 3);
    xjdraw(ctx, x2, y2, 2);
}

} // namespace

void dbox(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int colour)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    const KernelFields &k = ctx->kernel;
    x1 += k.plotOffsetX;
    x2 += k.plotOffsetX;
    y1 += k.plotOffsetY;
    y2 += k.plotOffsetY;
    if (pen_projects(ctx) || base_transform_active(ctx)) {
        fill_box_as_polygon(ctx, x1, y1, x2, y2, colour);
        return;
    }
    const double left = std::max(std::min(x1, x2), static_cast<double>(k.clipXmin));
    const double right = std::min(std::max(x1, x2), static_cast<double>(k.clipXmax));
    const double top = std::max(std::min(y1, y2), static_cast<double>(k.clipYmin));
    const double bottom = std::min(std::max(y1, y2), static_cast<double>(k.clipYmax));
    if (left > right || top > bottom) return;
    const double corner_xs[4] = {left, right, right, left};
    const double corner_ys[4] = {top, top, bottom, bottom};
    const bool cut = circle_clip_cuts(ctx, corner_xs, corner_ys, 4, 0, 0);
    if (pixel_picture(ctx)) {
        // The box is filled in its colour; the current colour stays.
        qqstrk(ctx);
        const PixelBox b = pixel_box(ctx, left, top, right, bottom);
        if (cut) fill_pixel_box_in_circle(ctx, b, colour);
        else fill_pixel_rows(ctx, b.x1, b.y1, b.x2, b.y2, colour);
        // The screen makes the box colour its own: the plot's is taken back.
        if (is_screen_device(ctx->device.deviceCode) && colour != ctx->device.currentColour)
            qqwclr(ctx, ctx->device.currentColour);
        return;
    }
    if (cut) {
        fill_box_in_circle(ctx, left, top, right, bottom, colour);
        return;
    }

    const VectorWriter *writer = active_writer(ctx);
    if (writer == nullptr) return;
    if (writer->filled_box != nullptr) {
        qqsclr(ctx, colour);
        fill_pixel_box(ctx, writer, left, top, right, bottom);
    } else if (writer->colour_box != nullptr) {
        qqstrk(ctx);
        int r = 0, g = 0, b = 0;
        colour_components(ctx, colour, r, g, b);
        writer->colour_box(ctx, left, top, right, bottom, r, g, b);
    } else {
        qqsclr(ctx, colour);
        hatch_box(ctx, left, top, right, bottom);
    }
}

void dframe(GlobalRecord *ctx, int x, int y, int w, int h, int thickness, double angle)
{
    if (thickness == 0) return;
    const KernelFields &k = ctx->kernel;
    const int frame_colour = ctx->axes.frameColour;
    const int colour = ctx->device.currentColour;
    if (frame_colour != -1) qqsclr(ctx, frame_colour);

    const double cx = x + static_cast<double>(k.plotOffsetX);
    const double cy = y + static_cast<double>(k.plotOffsetY);
    const Turn turn = turn_of(angle);
    // OpenGL windows take no screen polylines: their frames are outlines.
    if (!turn.on && pixel_picture(ctx) && drawn_as_given(ctx) &&
        ctx->device.deviceCode != kOpenGlDevice && draw_pixel_rings(ctx, cx, cy, w, h, thickness)) {
        if (frame_colour != -1) qqsclr(ctx, colour);
        return;
    }
    const double magnitude = std::fabs(static_cast<double>(thickness));
    const int outlines = static_cast<int>(
        std::clamp(std::trunc(magnitude * k.unitFactor + 0.5), 1.0,
                   static_cast<double>(kMaxFrameOutlines)));
    const double sign = thickness > 0 ? 1.0 : -1.0;
    for (int i = 0; i < outlines; ++i) {
        const double o = sign * i;
        const SymbolPoint corners[4] = {{-o, -o}, {w - 1.0 + o, -o}, {w - 1.0 + o, h - 1.0 + o},
                                  {-o, h - 1.0 + o}};
        for (int j = 0; j <= 4; ++j) {
            const SymbolPoint p = turn.apply(corners[j % 4]);
            if (j == 0) qqmove(ctx, cx + p.x, cy + p.y);
            else qqdraw(ctx, cx + p.x, cy + p.y);
        }
    }
    if (frame_colour != -1) qqsclr(ctx, colour);
}

void dsymbl(GlobalRecord *ctx, int n, int x, int y)
{
    if (n == -1) return;
    const AxisFields &a = ctx->axes;
    const bool user = a.userSymbolPoints > 0 && n == a.userSymbolNumber &&
                      a.userSymbolOutline[0] != nullptr && a.userSymbolOutline[1] != nullptr;
    if (!user && (n < 0 || n >= kSymbolCount)) {
        warni1(ctx, 2, n);
        return;
    }
    const KernelFields &k = ctx->kernel;
    const SymbolPoint centre = {x + static_cast<double>(k.plotOffsetX),
                          y + static_cast<double>(k.plotOffsetY)};
    const Turn turn = turn_of(a.symbolAngle);
    // The circle symbols have no native form in OpenGL windows.
    const bool gl_circle = ctx->device.deviceCode == kOpenGlDevice && (n == 15 || n >= 21);
    if (user) {
        draw_user_symbol(ctx, centre, turn);
    } else if (!turn.on && pixel_picture(ctx) && drawn_as_given(ctx) && !gl_circle) {
        // The device's own markers, in whole pixels about the centre pixel.
        qqstrk(ctx);
        int px = 0, py = 0;
        device_pixel(ctx, centre.x, centre.y, px, py);
        const int size = trunc_to_int(a.symbolSize * ctx->device.deviceScale);
        (is_screen_device(ctx->device.deviceCode) ? qqwsym : qqvsym)(ctx, n, px, py, size);
    } else {
        draw_table_symbol(ctx, n, centre, turn);
    }

    if (ctx->device.autoShield[1] == 1) {
        const int half = static_cast<int>(0.6 * a.symbolSize);
        const double side = std::trunc(1.2 * a.symbolSize);
        const double left = centre.x - half, top = centre.y - half;
        const double box[4] = {left, top, left + side - 1, top + side - 1};
        const int source = ctx->device.shieldSource;
        set_shield_source(ctx, 2);
        qqbl07(ctx, 1, box, nullptr, 4);
        set_shield_source(ctx, source);
    }
}

void dpixel(GlobalRecord *ctx, int x, int y, int colour)
{
    // Screens set pixels with their driver; devices up to 200 that are no
    // screens set none; every other device sets them in the memory raster,
    // if any.
    const bool screen = is_screen_device(ctx->device.deviceCode);
    if (!screen && (ctx->device.deviceCode <= 200 || qqvptr(ctx) == nullptr)) return;
    const KernelFields &k = ctx->kernel;
    double px = x + static_cast<double>(k.plotOffsetX), py = y + static_cast<double>(k.plotOffsetY);
    if (pen_projects(ctx) && !qqprj3d(ctx, px, py)) return;
    int ix = 0, iy = 0;
    device_pixel(ctx, px, py, ix, iy);
    (screen ? qqwpix : qqvpix)(ctx, ix, iy, colour);
    // The screen makes the pixel's colour its own: the plot's is taken back.
    if (screen && colour != ctx->device.currentColour) qqwclr(ctx, ctx->device.currentColour);
}

} // namespace kavrix
