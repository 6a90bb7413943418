// Gouraud triangles of the z-buffer: a triangle in pixels with a depth and a
// colour per vertex is cut into row spans; colour and depth run linearly
// along two edges and along each span, and every pixel is depth-tested by
// the span routine of the picture (qqvhln on the memory raster, qqwhln on a
// screen window's bitmap); an OpenGL window draws the triangle itself.
// Also the three-value sorts of the triangle fillers, the pixel conversion
// of the z-buffer and zbftri.

#include <algorithm>
#include <cmath>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

template <class T> void sort_three_values(const T v[3], int &i0, int &i1, int &i2)
{
    // The one decision table of every triangle filler; each branch is a
    // permutation, and values that compare with nothing (NaN) keep their order.
    i0 = 0, i1 = 1, i2 = 2;
    if (v[1] > v[0]) {
        if (v[2] <= v[0]) i0 = 2, i1 = 0, i2 = 1;
        else if (v[0] < v[2] && v[2] < v[1]) i0 = 0, i1 = 2, i2 = 1;
    } else if (v[1] <= v[0]) {
        if (v[2] <= v[1]) i0 = 2, i1 = 1, i2 = 0;
        else if (v[1] < v[2] && v[2] < v[0]) i0 = 1, i1 = 2, i2 = 0;
        else if (v[2] >= v[0]) i0 = 1, i1 = 0, i2 = 2;
    }
}

// Values carried down an edge: x, depth and the three channels on 0..255.
struct GouraudValues {
    double v[5];
};

struct GouraudVertex {
    GouraudValues at;
    double y;
};

struct GouraudEdge {
    GouraudValues at, step;

    // Starts at a with the step per row toward b over rows rows.
    void aim(const GouraudValues &a, const GouraudValues &b, double rows)
    {
        at = a;
        for (int k = 0; k < 5; ++k) step.v[k] = (b.v[k] - a.v[k]) / rows;
    }
    void advance(long long rows)
    {
        for (int k = 0; k < 5; ++k) at.v[k] += step.v[k] * static_cast<double>(rows);
    }
    void next()
    {
        for (int k = 0; k < 5; ++k) at.v[k] += step.v[k];
    }
};

// The picture a triangle draws on, chosen once for all its spans.
struct GouraudTarget {
    ScreenState *s;
    SpanPixels to;
};

void gouraud_span(const GouraudTarget &t, const GouraudValues &a, const GouraudValues &b,
                  long long row)
{
    if (row < 0 || row >= t.s->pictureHeight) return;
    const bool a_left = a.v[0] <= b.v[0];
    const GouraudValues &l = a_left ? a : b, &r = a_left ? b : a;
    draw_colour_span(t.s, t.to, l.v[0], r.v[0], static_cast<int>(row), l.v + 2, r.v + 2, l.v[1],
                     r.v[1]);
}

// The rows of a band, from first to last, each span between edges g and h.
// The fast walk jumps over the rows above the clip and stops at its bottom,
// so that a huge triangle costs no more than the rows it shows.
void walk_gouraud_rows(const GouraudTarget &t, GouraudEdge &g, GouraudEdge &h, long long first,
                       long long last, bool clamp)
{
    const ScreenState *s = t.s;
    long long row = first, end = last;
    if (clamp) {
        const long long ymin = std::max(s->pixelClip[1], 0);
        const long long ymax = std::min(s->pixelClip[3], s->pictureHeight - 1);
        if (row < ymin) {
            const long long skip = std::min(ymin, last + 1) - row;
            g.advance(skip);
            h.advance(skip);
            row += skip;
        }
        end = std::min(last, ymax);
    }
    for (; row <= end; ++row) {
        gouraud_span(t, g.at, h.at, row);
        g.next();
        h.next();
    }
    // Rows below the clip still move the edges on for the band that follows.
    if (row <= last) {
        g.advance(last - row + 1);
        h.advance(last - row + 1);
    }
}

void fill_gouraud_triangle(GlobalRecord *ctx, const double x[3], const double y[3], const double z[3],
                   const double r[3], const double g[3], const double b[3], bool clamp)
{
    if (z_buffer_on_gl_window(ctx)) {
        fill_gl_shaded_triangle(ctx->screen.screenState, x, y, z, r, g, b);
        return;
    }
    GouraudTarget t{ctx->screen.screenState, {}};
    if (!z_buffer_pixels(ctx, t.to)) return;
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(z[i])) return;
    flush_z_buffer_picture(ctx);

    GouraudVertex v[3];
    int o[3];
    qqSortTriangleFlt(y, o[0], o[1], o[2]);
    for (int i = 0; i < 3; ++i) {
        const int k = o[i];
        v[i] = {{{x[k], z[k], 255.0 * r[k], 255.0 * g[k], 255.0 * b[k]}}, y[k]};
    }
    const long long r0 = pixel_step(v[0].y);
    const long long r1 = std::fabs(v[1].y - v[0].y) < 0.1 ? r0 : pixel_step(v[1].y);
    const long long r2 = std::fabs(v[2].y - v[0].y) < 0.1   ? r0
                   : std::fabs(v[2].y - v[1].y) < 0.1 ? r1
                                                      : pixel_step(v[2].y);
    if (r0 == r2) {
        int u[3];
        const double xs[3] = {v[0].at.v[0], v[1].at.v[0], v[2].at.v[0]};
        qqSortTriangleFlt(xs, u[0], u[1], u[2]);
        gouraud_span(t, v[u[0]].at, v[u[1]].at, r0);
        gouraud_span(t, v[u[1]].at, v[u[2]].at, r0);
        return;
    }
    GouraudEdge long_edge, short_edge;
    long_edge.aim(v[0].at, v[2].at, static_cast<double>(r2 - r0));
    if (r1 == r0) {
        short_edge.aim(v[1].at, v[2].at, static_cast<double>(r2 - r1));
        walk_gouraud_rows(t, long_edge, short_edge, r0, r2, clamp);
        return;
    }
    short_edge.aim(v[0].at, v[1].at, static_cast<double>(r1 - r0));
    walk_gouraud_rows(t, long_edge, short_edge, r0, r1, clamp);
    if (r2 == r1) return;
    short_edge.aim(v[1].at, v[2].at, static_cast<double>(r2 - r1));
    short_edge.next();
    walk_gouraud_rows(t, long_edge, short_edge, r1 + 1, r2, clamp);
}

} // namespace

void qqSortTriangleFlt(const double v[3], int &i0, int &i1, int &i2) { sort_three_values(v, i0, i1, i2); }
void qqSortTriangleInt(const int v[3], int &i0, int &i1, int &i2) { sort_three_values(v, i0, i1, i2); }

void plot_to_pixels(const GlobalRecord *ctx, double x, double y, double &px, double &py)
{
    const KernelFields &k = ctx->kernel;
    const double h = ctx->device.deviceScale * ctx->graf3d.pixelScale;
    const double a = k.plotOffsetX + x, b = k.plotOffsetY + y;
    if (k.pageOrientation == 1) {
        px = b * h;
        py = (k.pageWidth - a) * h;
    } else {
        px = a * h;
        py = b * h;
    }
}

void qqztri(GlobalRecord *ctx, const double x[3], const double y[3], const double z[3],
            const double r[3], const double g[3], const double b[3])
{
    fill_gouraud_triangle(ctx, x, y, z, r, g, b, true);
}

void qqztri_reference(GlobalRecord *ctx, const double x[3], const double y[3],
                      const double z[3], const double r[3], const double g[3], const double b[3])
{
    fill_gouraud_triangle(ctx, x, y, z, r, g, b, false);
}

void qqtric(GlobalRecord *ctx, const double x[3], const double y[3], const int colours[3])
{
    double px[3], py[3], r[3], g[3], b[3];
    const double depth[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        plot_to_pixels(ctx, x[i], y[i], px[i], py[i]);
        qqgrgb(ctx, colours[i], &r[i], &g[i], &b[i]);
    }
    qqztri(ctx, px, py, depth, r, g, b);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void zbftri(const double *x, const double *y, const double *z, const int *ic)
{
    GlobalRecord *ctx = jqqlev(3, 3, "zbftri");
    if (ctx == nullptr || !z_buffer_drawing_usable(ctx)) return;
    if (x == nullptr || y == nullptr || z == nullptr || ic == nullptr) {
        warnin(ctx, 2);
        return;
    }
    // Room for the vertices that clipping at the box may add.
    double xb[kShadedPolygonCapacity], yb[kShadedPolygonCapacity], zb[kShadedPolygonCapacity];
    double rb[kShadedPolygonCapacity], gb[kShadedPolygonCapacity], bb[kShadedPolygonCapacity];
    for (int i = 0; i < 3; ++i) {
        if (check_finite(ctx, x[i]) != 0 || check_finite(ctx, y[i]) != 0 ||
            check_finite(ctx, z[i]) != 0)
            return;
        xb[i] = x[i];
        yb[i] = y[i];
        zb[i] = z[i];
        qqgrgb(ctx, ic[i], &rb[i], &gb[i], &bb[i]);
    }
    qqbas3d(ctx, xb, yb, zb, 3);
    qqds3d(ctx, xb, yb, zb, rb, gb, bb, 3, 0);
}

} // extern "C"
