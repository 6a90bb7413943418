// Colour-index cells of the z-buffer raster: triangles whose colour index
// runs linearly across them (qqtr2d, qqdtri) and quadrangles whose index
// runs bilinearly (qquad2d, qqdtri2, qqGetBilinear), so that a cell passes
// through every colour of the scale between its corner values, on the
// memory raster or a screen window's bitmap. These cells are not
// depth-tested.

#include <algorithm>
#include <cmath>

#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Roots within this much outside 0..1 still count as inside, so that
// neighbouring cells meet without gaps.
constexpr double kBilinearSlack = 0.01;

bool in_cell_range(double v) { return v >= -kBilinearSlack && v <= 1.0 + kBilinearSlack; }

// The cell parameters (s, t) of pixel (px, py) relative to corner 0, for a
// root t. Of the two equations for s, the one with the larger divisor is
// used: a first edge that is vertical (or horizontal) in pixels leaves the
// other with nothing to divide by.
bool bilinear_s(double t, double px, double py, double dx1, double dy1, double dx3, double dy3,
                double ex, double ey, double &s)
{
    const double dx = dx1 + ex * t, dy = dy1 + ey * t;
    if (std::fabs(dx) >= std::fabs(dy)) {
        if (dx == 0) return false;
        s = (px - dx3 * t) / dx;
    } else {
        s = (py - dy3 * t) / dy;
    }
    return in_cell_range(s) && in_cell_range(t);
}

// A row walk of a triangle with integer corners, each edge carrying x and a
// colour index; span(row, xa, ca, xb, cb) gets the two edge values. Rows
// outside the raster are skipped without being walked.
struct IndexEdge {
    double x, c, dx, dc;
    void aim(double x0, double c0, double x1, double c1, double rows)
    {
        x = x0;
        c = c0;
        dx = (x1 - x0) / rows;
        dc = (c1 - c0) / rows;
    }
    void advance(double rows)
    {
        x += dx * rows;
        c += dc * rows;
    }
};

template <class Span>
void walk_index_rows(const ScreenState &s, IndexEdge &g, IndexEdge &h, long long first,
                     long long last, Span &&span)
{
    const long long ymin = std::max(s.pixelClip[1], 0);
    const long long ymax = std::min(s.pixelClip[3], s.pictureHeight - 1);
    long long row = first;
    if (row < ymin) {
        const long long skip = std::min(ymin, last + 1) - row;
        g.advance(static_cast<double>(skip));
        h.advance(static_cast<double>(skip));
        row += skip;
    }
    for (const long long end = std::min(last, ymax); row <= end; ++row) {
        span(static_cast<int>(row), g.x, g.c, h.x, h.c);
        g.advance(1);
        h.advance(1);
    }
    if (row <= last) {
        g.advance(static_cast<double>(last - row + 1));
        h.advance(static_cast<double>(last - row + 1));
    }
}

template <class Span>
void walk_index_triangle(const ScreenState &s, const int x[3], const int y[3], const double c[3],
                         Span &&span)
{
    int o[3];
    qqSortTriangleInt(y, o[0], o[1], o[2]);
    const long long y0 = y[o[0]], y1 = y[o[1]], y2 = y[o[2]];
    if (y0 == y2) {
        int u[3];
        qqSortTriangleInt(x, u[0], u[1], u[2]);
        if (y0 < 0 || y0 >= s.pictureHeight) return;
        span(static_cast<int>(y0), x[u[0]], c[u[0]], x[u[1]], c[u[1]]);
        span(static_cast<int>(y0), x[u[1]], c[u[1]], x[u[2]], c[u[2]]);
        return;
    }
    IndexEdge g{}, h{};
    g.aim(x[o[0]], c[o[0]], x[o[2]], c[o[2]], static_cast<double>(y2 - y0));
    if (y1 == y0) {
        h.aim(x[o[1]], c[o[1]], x[o[2]], c[o[2]], static_cast<double>(y2 - y1));
        walk_index_rows(s, g, h, y0, y2, span);
        return;
    }
    h.aim(x[o[0]], c[o[0]], x[o[1]], c[o[1]], static_cast<double>(y1 - y0));
    walk_index_rows(s, g, h, y0, y1, span);
    if (y2 == y1) return;
    h.aim(x[o[1]], c[o[1]], x[o[2]], c[o[2]], static_cast<double>(y2 - y1));
    h.advance(1);
    walk_index_rows(s, g, h, y1 + 1, y2, span);
}

// The span between two edge positions, ends rounded and ordered.
struct SpanEnds {
    int left, right;
    double c_left, c_right;
};

SpanEnds order_ends(double xa, double ca, double xb, double cb)
{
    const int a = trunc_to_int(xa), b = trunc_to_int(xb);
    if (a <= b) return {a, b, ca, cb};
    return {b, a, cb, ca};
}

// The picture the cells draw on: the memory raster, or a screen window's
// bitmap (qqvhln2 and qqvhln3, or their screen twins qqwhln2 and qqwhln3).
ScreenState *index_raster(GlobalRecord *ctx, SpanPixels &to)
{
    if (!z_buffer_pixels(ctx, to)) return nullptr;
    ScreenState *s = ctx->screen.screenState;
    flush_z_buffer_picture(ctx);
    return s;
}

// Plot coordinates to whole pixels of the z-buffer raster.
void cell_pixels(const GlobalRecord *ctx, const double *x, const double *y, int n, int *ix,
                 int *iy)
{
    const KernelFields &k = ctx->kernel;
    const double h = ctx->device.deviceScale * ctx->graf3d.pixelScale;
    for (int i = 0; i < n; ++i) {
        const double a = k.pageOrientation == 1 ? k.plotOffsetY + y[i] : k.plotOffsetX + x[i];
        const double b = k.pageOrientation == 1 ? k.pageWidth - x[i] - k.plotOffsetX
                                                : k.plotOffsetY + y[i];
        ix[i] = trunc_to_int(h * a);
        iy[i] = trunc_to_int(h * b);
    }
}

} // namespace

int qqGetBilinear(int x, int y, const int *xq, const int *yq, const int *cq)
{
    const double dx1 = static_cast<double>(xq[1]) - xq[0], dy1 = static_cast<double>(yq[1]) - yq[0];
    const double dx3 = static_cast<double>(xq[3]) - xq[0], dy3 = static_cast<double>(yq[3]) - yq[0];
    const double ex = static_cast<double>(xq[0]) - xq[1] + xq[2] - xq[3];
    const double ey = static_cast<double>(yq[0]) - yq[1] + yq[2] - yq[3];
    const double px = static_cast<double>(x) - xq[0], py = static_cast<double>(y) - yq[0];
    const double a = ey * dx3 - dy3 * ex;
    const double b = dy1 * dx3 + (py * ex - ey * px) - dy3 * dx1;
    const double c = py * dx1 - dy1 * px;
    double t = 0, s = 0;
    bool found = false;
    if (std::fabs(a) < 0.01) {
        if (std::fabs(b) < 0.01) return -1;
        t = -c / b;
        found = bilinear_s(t, px, py, dx1, dy1, dx3, dy3, ex, ey, s);
    } else {
        const double d = b * b - 4 * a * c;
        if (d < 0) return -1;
        if (std::fabs(d) < 0.01) {
            t = b / (-2 * a);
            found = bilinear_s(t, px, py, dx1, dy1, dx3, dy3, ex, ey, s);
        } else {
            t = (std::sqrt(d) - b) / (2 * a);
            found = bilinear_s(t, px, py, dx1, dy1, dx3, dy3, ex, ey, s);
            if (!found) {
                t = (-b - std::sqrt(d)) / (2 * a);
                found = bilinear_s(t, px, py, dx1, dy1, dx3, dy3, ex, ey, s);
            }
        }
    }
    if (!found) return -1;
    const double c0 = cq[0], c1 = cq[1], c2 = cq[2], c3 = cq[3];
    const double v = c0 + s * (c1 - c0) + t * (c3 - c0) + s * t * (c2 + c0 - c3 - c1);
    // Indices wrap into the table like every index; -1 stays the mark of "outside".
    return truncate_to_int(v + 0.5) & 0xFF;
}

void qqdtri(GlobalRecord *ctx, const int ix[3], const int iy[3], const int colours[3])
{
    // OpenGL mixes the corners' colours, not their indices.
    if (z_buffer_on_gl_window(ctx)) {
        fill_gl_colour_triangle(ctx->screen.screenState, ix, iy, colours);
        return;
    }
    SpanPixels to{};
    ScreenState *s = index_raster(ctx, to);
    if (s == nullptr) return;
    const double c[3] = {static_cast<double>(colours[0]), static_cast<double>(colours[1]),
                         static_cast<double>(colours[2])};
    walk_index_triangle(*s, ix, iy, c,
                        [s, &to](int row, double xa, double ca, double xb, double cb) {
                            const SpanEnds e = order_ends(xa, ca, xb, cb);
                            draw_index_span(s, to, e.left, e.right, row, e.c_left, e.c_right);
                        });
}

void qqdtri2(GlobalRecord *ctx, const int ix[4], const int iy[4], const int colours[4], int half)
{
    SpanPixels to{};
    ScreenState *s = index_raster(ctx, to);
    if (half != 1 && half != 2) return;
    const int k = half == 1 ? 1 : 3;
    const int tx[3] = {ix[0], ix[k], ix[2]}, ty[3] = {iy[0], iy[k], iy[2]};
    if (z_buffer_on_gl_window(ctx)) {
        const int tc[3] = {colours[0], colours[k], colours[2]};
        fill_gl_colour_triangle(ctx->screen.screenState, tx, ty, tc);
        return;
    }
    if (s == nullptr) return;
    const double none[3] = {0, 0, 0};
    walk_index_triangle(*s, tx, ty, none, [&](int row, double xa, double, double xb, double) {
        const SpanEnds e = order_ends(xa, 0, xb, 0);
        draw_bilinear_span(s, to, e.left, e.right, row, ix, iy, colours);
    });
}

void qqtr2d(GlobalRecord *ctx, const double x[3], const double y[3], const int colours[3])
{
    int ix[3], iy[3];
    cell_pixels(ctx, x, y, 3, ix, iy);
    qqdtri(ctx, ix, iy, colours);
}

void qquad2d(GlobalRecord *ctx, const double x[4], const double y[4], const int colours[4])
{
    int ix[4], iy[4];
    cell_pixels(ctx, x, y, 4, ix, iy);
    qqdtri2(ctx, ix, iy, colours, 1);
    qqdtri2(ctx, ix, iy, colours, 2);
}

} // namespace kavrix
