// Depth-tested lines of the z-buffer: one pixel wide, walked one pixel per
// step along the major axis with the depth interpolated, and drawn where
// nothing lies nearer than a small tolerance, so that a line on a surface
// stays visible and one behind it is hidden; on the memory raster or on a
// screen window's bitmap, or by OpenGL in an OpenGL window. qqzlin in
// pixels, qqln3d for box segments, and zbflin.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// What a depth-tested line draws on, with its depths (null when untested)
// and its colour resolved for the target once per line.
struct DepthLinePaint {
    ScreenState *s;
    SpanPixels to;
    float *depth;
    SpanPixel pixel;
};

// An explicit value gives its bytes, an index its table colour.
void set_depth_line_colour(DepthLinePaint &p, int colour)
{
    std::uint8_t rgb[3];
    if (((colour >> 24) & 0xFF) == 1) {
        for (int k = 0; k < 3; ++k) rgb[k] = static_cast<std::uint8_t>((colour >> (8 * k)) & 0xFF);
    } else {
        const int i = colour & 0xFF;
        rgb[0] = p.s->colourTableRed[i];
        rgb[1] = p.s->colourTableGreen[i];
        rgb[2] = p.s->colourTableBlue[i];
    }
    p.pixel = span_pixel(p.s, p.to, rgb);
}

struct DepthLineClip {
    int xmin, ymin, xmax, ymax;
    bool contains(long long x, long long y) const
    {
        return x >= xmin && x <= xmax && y >= ymin && y <= ymax;
    }
};

DepthLineClip depth_line_clip(const ScreenState &s, const SpanPixels &to)
{
    return {std::max(s.pixelClip[0], 0), std::max(s.pixelClip[1], 0),
            std::min({s.pixelClip[2], s.pictureWidth - 1, to.width - 1}),
            std::min({s.pixelClip[3], s.pictureHeight - 1, to.height - 1})};
}

// Lines are never blended; a depth at most depthTolerance behind what is
// stored still wins.
void depth_line_pixel(const DepthLinePaint &paint, int x, int y, double z)
{
    if (float *depth = paint.depth) {
        const ScreenState *s = paint.s;
        const std::size_t at =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pictureWidth) + x;
        if (!(depth[at] >= z - s->depthTolerance)) return;
        depth[at] = static_cast<float>(z);
    }
    write_span_pixel(paint.to, x, y, paint.pixel);
}

// One end of a line along its major axis: the driving coordinate, the other
// one and the depth.
struct DepthLineEnd {
    double major, minor, z;
};

// Steps from a to b (a.major <= b.major) one pixel of the major axis at a
// time. The fast walk starts at the first step inside the clip's range of
// the major axis and stops at its end, whatever the ends' coordinates.
void walk_depth_line(const DepthLinePaint &paint, DepthLineEnd a, DepthLineEnd b, bool x_major,
                     bool clamp)
{
    const long long first = pixel_step(a.major), last = pixel_step(b.major);
    const double steps = static_cast<double>(last - first);
    const double minor_step = (b.minor - a.minor) / steps, z_step = (b.z - a.z) / steps;
    const DepthLineClip c = depth_line_clip(*paint.s, paint.to);
    long long from = first, to = last;
    if (clamp) {
        from = std::max<long long>(first, x_major ? c.xmin : c.ymin);
        to = std::min<long long>(last, x_major ? c.xmax : c.ymax);
    }
    for (long long i = from; i <= to; ++i) {
        const double k = static_cast<double>(i - first);
        const long long m = pixel_step(a.minor + k * minor_step);
        const long long x = x_major ? i : m, y = x_major ? m : i;
        if (!c.contains(x, y)) continue;
        depth_line_pixel(paint, static_cast<int>(x), static_cast<int>(y), a.z + k * z_step);
    }
}

void draw_depth_line(GlobalRecord *ctx, const double x[2], const double y[2], int colour,
               const double z[2], bool clamp)
{
    if (z_buffer_on_gl_window(ctx)) {
        draw_gl_depth_line(ctx->screen.screenState, x, y, colour, z);
        return;
    }
    DepthLinePaint paint{ctx->screen.screenState, {}, nullptr, {}};
    if (!z_buffer_pixels(ctx, paint.to)) return;
    for (int i = 0; i < 2; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(z[i])) return;
    flush_z_buffer_picture(ctx);
    paint.depth = fitting_depth_array(*paint.s);
    set_depth_line_colour(paint, colour);
    const long long xa = pixel_step(x[0]), ya = pixel_step(y[0]);
    const long long xb = pixel_step(x[1]), yb = pixel_step(y[1]);
    if (xa == xb && ya == yb) {
        if (depth_line_clip(*paint.s, paint.to).contains(xa, ya))
            depth_line_pixel(paint, static_cast<int>(xa), static_cast<int>(ya), z[0]);
        return;
    }
    const bool x_major = std::llabs(ya - yb) < std::llabs(xa - xb);
    DepthLineEnd a{x_major ? x[0] : y[0], x_major ? y[0] : x[0], z[0]};
    DepthLineEnd b{x_major ? x[1] : y[1], x_major ? y[1] : x[1], z[1]};
    if (!(a.major < b.major)) std::swap(a, b);
    walk_depth_line(paint, a, b, x_major, clamp);
}

// The pixel point and depth of a clip point in front of the eye.
bool clip_point_to_pixels(const GlobalRecord *ctx, const ClipPoint &c, double &px, double &py,
                    double &z)
{
    double xp = 0, yp = 0;
    if (!project_clip_point(ctx, c, xp, yp)) return false;
    plot_to_pixels(ctx, xp, yp, px, py);
    z = c.z / c.w;
    return std::isfinite(z);
}

} // namespace

void qqzlin(GlobalRecord *ctx, const double x[2], const double y[2], int colour, const double z[2])
{
    draw_depth_line(ctx, x, y, colour, z, true);
}

void qqzlin_reference(GlobalRecord *ctx, const double x[2], const double y[2], int colour,
                      const double z[2])
{
    draw_depth_line(ctx, x, y, colour, z, false);
}

void qqln3d(GlobalRecord *ctx, double x1, double y1, double z1, double x2, double y2, double z2,
            int colour)
{
    const int mode = ctx->graf3d.clipMode3d;
    double xs[2] = {x1, x2}, ys[2] = {y1, y2}, zs[2] = {z1, z2};
    if (mode == 0 && (chkvl3(ctx, x1, y1, z1, nullptr) != 0 || chkvl3(ctx, x2, y2, z2, nullptr) != 0))
        if (qqclp1(ctx, xs, ys, zs) != 1) return;
    ClipPoint a = qqgsc3(ctx, xs[0], ys[0], zs[0]), b = qqgsc3(ctx, xs[1], ys[1], zs[1]);
    if (mode == 1 && (qqcsc3(a.x, a.y, a.z, a.w) != 0 || qqcsc3(b.x, b.y, b.z, b.w) != 0)) {
        double cx[2] = {a.x, b.x}, cy[2] = {a.y, b.y}, cz[2] = {a.z, b.z}, cw[2] = {a.w, b.w};
        if (qqclp3(cx, cy, cz, cw) != 1) return;
        a = {cx[0], cy[0], cz[0], cw[0]};
        b = {cx[1], cy[1], cz[1], cw[1]};
    }
    // A point behind the eye has no image; the segment is cut where it passes
    // the eye, and what lies before the near plane is drawn in front of all.
    bool start_moved = false, end_moved = false;
    if (!cut_behind_eye(ctx, a, b, start_moved, end_moved)) return;
    double px[2], py[2], pz[2];
    if (!clip_point_to_pixels(ctx, a, px[0], py[0], pz[0]) || !clip_point_to_pixels(ctx, b, px[1], py[1], pz[1]))
        return;
    qqzlin(ctx, px, py, colour, pz);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void zbflin(double x1, double y1, double z1, double x2, double y2, double z2)
{
    GlobalRecord *ctx = jqqlev(3, 3, "zbflin");
    if (ctx == nullptr || !z_buffer_drawing_usable(ctx)) return;
    for (const double v : {x1, y1, z1, x2, y2, z2})
        if (check_finite(ctx, v) != 0) return;
    qqbas3(ctx, x1, y1, z1, x1, y1, z1);
    qqbas3(ctx, x2, y2, z2, x2, y2, z2);
    // A line of its own is drawn over surfaces only where it lies on them.
    qqwext(ctx, 17, 0);
    qqln3d(ctx, x1, y1, z1, x2, y2, z2, ctx->device.currentColour);
    qqwext(ctx, 18, 0);
}

} // extern "C"
