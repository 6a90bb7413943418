// Pictures painted into axis systems: mapimg fills one cell of user
// coordinates per pixel of a georeferenced picture (an affine mapping from
// pixel to world) as a box or as two triangles, also in a 2D axis system on
// the 3D plane of grfini; grfimg sets one device pixel per picture pixel on
// that plane. Both decode the picture into the image store first.

#include <cmath>
#include <new>
#include <vector>

#include "axes/axes.h"
#include "axes/figures.h"
#include "device/device.h"
#include "graf3d/graf3d.h"
#include "kavrix.h"
#include "maps/maps.h"
#include "maps/projections.h"
#include "raster/readers/file_checker.h"
#include "raster/image_mode.h"
#include "raster/images/image_store.h"
#include "raster/raster_internal.h"

using namespace kavrix;

namespace {

// The picture of an axis-system image, decoded into the store, with a row
// buffer; the store is freed when it goes.
class StoredPicture {
public:
    explicit StoredPicture(GlobalRecord *ctx) : ctx_(ctx) {}
    StoredPicture(const StoredPicture &) = delete;
    StoredPicture &operator=(const StoredPicture &) = delete;
    ~StoredPicture() { free_image_store(ctx_); }

    // Decodes the file; false after the warning or error.
    bool load(const char *file)
    {
        int w = 0, h = 0;
        const FileKind kind = qqchkfil(ctx_, file, w, h);
        if (kind == FileKind::CannotOpen) {
            warnc1(ctx_, 36, file != nullptr ? file : "");
            return false;
        }
        if (!is_picture_kind(kind)) {
            warnin(ctx_, 56);
            return false;
        }
        const DeviceFields &d = ctx_->device;
        const ImageTarget target{0, d.windowWidth, d.windowHeight, 0, 0};
        const int status = read_picture_kind(ctx_, file, kind, target);
        if (status != kReadOk || ctx_->raster.imageStore == nullptr) {
            report_image_status(ctx_, status == kReadOk ? kReadBadFormat : status);
            return false;
        }
        width_ = ctx_->raster.imageStore->pixelWidth;
        height_ = ctx_->raster.imageStore->pixelHeight;
        try {
            row_.assign(3 * static_cast<std::size_t>(width_), 0);
        } catch (const std::bad_alloc &) {
            warnin(ctx_, 53);
            return false;
        }
        return true;
    }

    int width() const { return width_; }
    int height() const { return height_; }

    // The explicit colour values of row r, one per pixel.
    const std::uint8_t *row(int r)
    {
        qqpgrow(ctx_, row_.data(), 0, r, width_);
        return row_.data();
    }

    static int colour_of(const std::uint8_t *pixel)
    {
        return 0x1000000 + pixel[2] * 65536 + pixel[1] * 256 + pixel[0];
    }

private:
    GlobalRecord *ctx_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> row_;
};

struct AffineMapping {
    double a, b, c, d, e, f;
    // User coordinates of the pixel point (i, j).
    double x(double i, double j) const { return a * i + c * j + e; }
    double y(double i, double j) const { return b * i + d * j + f; }
};

// The map projection of the open system; -1 (no projection) outside maps,
// where a code left from an earlier map in the plot does not apply.
int open_projection(const GlobalRecord *ctx)
{
    return ctx->axes.axisSystemType == 2 ? ctx->maps.projection : -1;
}

// A corner of a pixel's cell in user and in plot coordinates.
struct CellCorner {
    double u, v; // user
    double x, y; // plot
};

// The upper and lower corner of the left edge of cell (k, j): the pixel
// points (k - 0.5, j - 0.5) and (k - 0.5, j + 0.5).
struct CellEdge {
    CellCorner top, bottom;
};

CellCorner cell_corner(GlobalRecord *ctx, const AffineMapping &m, double i, double j)
{
    CellCorner c{m.x(i, j), m.y(i, j), 0.0, 0.0};
    qqpos2(ctx, c.u, c.v, c.x, c.y);
    return c;
}

CellEdge cell_edge(GlobalRecord *ctx, const AffineMapping &m, int k, int j)
{
    return {cell_corner(ctx, m, k - 0.5, j - 0.5), cell_corner(ctx, m, k - 0.5, j + 0.5)};
}

// Whether a cell between two edges must be left out of the map: on a round
// azimuthal map a cell none of whose four corners lies within the visible
// circle; a cell across the circle is painted, and the circle's clipping
// cuts it, so that the picture reaches the map's outline. On an elliptical
// map a cell wholly beyond the axis range has no place on it.
bool cell_hidden(const GlobalRecord *ctx, const CellEdge &left, const CellEdge &right)
{
    const CellCorner *corners[4] = {&left.top, &right.top, &right.bottom, &left.bottom};
    const int code = open_projection(ctx);
    if (is_azimuthal(code) && ctx->maps.mapCurvedOutline == 1) {
        double u[4], v[4];
        for (int k = 0; k < 4; ++k) {
            u[k] = corners[k]->u;
            v[k] = corners[k]->v;
        }
        return qqchkazi(ctx, u, v, 4) == 1;
    }
    if (!is_elliptical(code)) return false;
    const double *xs = ctx->axes.xScale, *ys = ctx->axes.yScale;
    bool left_of = true, right_of = true, below = true, above = true;
    for (const CellCorner *c : corners) {
        left_of = left_of && c->u < std::fmin(xs[0], xs[1]);
        right_of = right_of && c->u > std::fmax(xs[0], xs[1]);
        below = below && c->v < std::fmin(ys[0], ys[1]);
        above = above && c->v > std::fmax(ys[0], ys[1]);
    }
    return left_of || right_of || below || above;
}

void fill_cell_rectangle(GlobalRecord *ctx, const AffineMapping &m, int i, int j, int colour)
{
    double x1, y1, x2, y2;
    qqpos2(ctx, m.e + m.a * (i - 0.5), m.f + m.d * (j - 0.5), x1, y1);
    qqpos2(ctx, m.e + m.a * (i + 0.5), m.f + m.d * (j + 0.5), x2, y2);
    dbox(ctx, std::fmin(x1, x2), std::fmin(y1, y2), std::fmax(x1, x2), std::fmax(y1, y2), colour);
}

// The cell between two edges as two triangles through the device's
// triangle fill. All four corners are projected, so that a turned cell
// keeps its shape and neighbouring cells meet on a curved map.
void fill_cell_triangles(GlobalRecord *ctx, const CellEdge &left, const CellEdge &right, int colour)
{
    double xa[3] = {left.top.x, right.top.x, right.bottom.x};
    double ya[3] = {left.top.y, right.top.y, right.bottom.y};
    qqftri(ctx, xa, ya, colour);
    double xb[3] = {left.top.x, left.bottom.x, right.bottom.x};
    double yb[3] = {left.top.y, left.bottom.y, right.bottom.y};
    qqftri(ctx, xb, yb, colour);
}

// One picture row as triangle pairs, walked from the left: the right edge
// of a cell is the left edge of the next, so each corner is projected once.
void paint_triangle_row(GlobalRecord *ctx, const AffineMapping &m, const std::uint8_t *row,
                        int width, int j)
{
    CellEdge left = cell_edge(ctx, m, 0, j);
    for (int i = 0; i < width; ++i) {
        const CellEdge right = cell_edge(ctx, m, i + 1, j);
        if (!cell_hidden(ctx, left, right))
            fill_cell_triangles(ctx, left, right,
                                StoredPicture::colour_of(row + 3 * static_cast<std::size_t>(i)));
        left = right;
    }
}

void paint_rectangle_row(GlobalRecord *ctx, const AffineMapping &m, const std::uint8_t *row,
                         int width, int j)
{
    for (int i = 0; i < width; ++i)
        fill_cell_rectangle(ctx, m, i, j,
                            StoredPicture::colour_of(row + 3 * static_cast<std::size_t>(i)));
}

// Whether the cells are upright boxes on the page: the mapping is not
// turned and the user axes run straight along the page's, as on cartesian
// systems and cylindrical maps. Polar systems and Smith charts bend them.
bool upright_cells(const GlobalRecord *ctx, const AffineMapping &m)
{
    const double eps = ctx->kernel.epsilon;
    if (std::fabs(m.b) > eps || std::fabs(m.c) > eps) return false;
    const int type = ctx->axes.axisSystemType;
    return type == 0 || (type == 2 && open_projection(ctx) <= 9);
}

void paint_map_cells(GlobalRecord *ctx, StoredPicture &picture, const AffineMapping &m)
{
    const auto paint_row = upright_cells(ctx, m) ? paint_rectangle_row : paint_triangle_row;
    const int saved_colour = ctx->device.currentColour;
    {
        const TemporaryPattern solid(ctx, kSolidShadingPattern);
        for (int j = 0; j < picture.height(); ++j)
            paint_row(ctx, m, picture.row(j), picture.width(), j);
    }
    qqsclr(ctx, saved_colour);
}

// The plot position of a point of the box through the view of the open
// 3D axis system; false for a point at the eye.
bool project_point(const GlobalRecord *ctx, const double (&q)[3], double &x, double &y)
{
    const Graf3dFields &g = ctx->graf3d;
    const double *m = g.viewMatrix;
    const auto dot = [&](int row) {
        return m[4 * row] * q[0] + m[4 * row + 1] * q[1] + m[4 * row + 2] * q[2] + m[4 * row + 3];
    };
    const double w = dot(3);
    if (std::fabs(w) < 1e-300) return false;
    x = g.projectionScale * dot(0) / w + g.projectionCenter[0] + ctx->kernel.plotOffsetX;
    y = -g.projectionScale * dot(1) / w + g.projectionCenter[1] + ctx->kernel.plotOffsetY;
    return std::isfinite(x) && std::isfinite(y);
}

// Device pixel of a plot position, turned on a portrait page; false when
// it lies far outside any raster.
bool device_pixel_of(const GlobalRecord *ctx, double x, double y, int &px, int &py)
{
    const double s = ctx->device.deviceScale;
    double dx = x * s + 0.5, dy = y * s + 0.5;
    if (ctx->kernel.pageOrientation == 1) {
        dx = y * s + 0.5;
        dy = (ctx->kernel.pageWidth - x) * s + 0.5;
    }
    const double limit = 4.0 * raster_limits::kMaxSide;
    if (!(std::fabs(dx) < limit && std::fabs(dy) < limit)) return false;
    px = static_cast<int>(dx);
    py = static_cast<int>(dy);
    return true;
}

void paint_plane_pixels(GlobalRecord *ctx, StoredPicture &picture)
{
    const double *p = ctx->graf3d.projectionPlane; // corner, edge along rows, edge down
    const int w = picture.width(), h = picture.height();
    for (int r = 0; r < h; ++r) {
        const std::uint8_t *row = picture.row(r);
        // A single row or column lies on the plane's first edge.
        const double v = h > 1 ? static_cast<double>(r) / (h - 1) : 0.0;
        for (int s = 0; s < w; ++s) {
            const double u = w > 1 ? static_cast<double>(s) / (w - 1) : 0.0;
            const double q[3] = {p[0] + u * p[3] + v * p[6], p[1] + u * p[4] + v * p[7],
                                 p[2] + u * p[5] + v * p[8]};
            double x, y;
            int px, py;
            if (!project_point(ctx, q, x, y) || !device_pixel_of(ctx, x, y, px, py)) continue;
            write_pixel(ctx, px, py,
                        StoredPicture::colour_of(row + 3 * static_cast<std::size_t>(s)));
        }
    }
}

} // namespace

extern "C" {

KAVRIX_API void mapimg(const char *cfil, double a, double b, double c, double d, double e, double f)
{
    GlobalRecord *ctx = jqqlev(2, 3, "mapimg");
    if (ctx == nullptr) return;
    for (double v : {a, b, c, d, e, f})
        if (check_finite(ctx, v) != 0) return;
    // A 3D axis system has no plane for the picture; grfini gives one, and
    // a 2D axis system on it takes the picture like any other.
    if (ctx->axes.axisSystemType == 3) {
        warnin(ctx, 35);
        return;
    }
    StoredPicture picture(ctx);
    if (!picture.load(cfil)) return;
    const bool clip = !is_elliptical(open_projection(ctx));
    if (clip) sclpax(ctx, 0);
    paint_map_cells(ctx, picture, {a, b, c, d, e, f});
    if (clip) sclpax(ctx, 1);
}

KAVRIX_API void grfimg(const char *cfil)
{
    GlobalRecord *ctx = jqqlev(1, 3, "grfimg");
    if (ctx == nullptr) return;
    if (ctx->graf3d.planeProjection != 1) {
        warnin(ctx, 34);
        return;
    }
    const int code = ctx->device.deviceCode;
    if (!(code <= 100 || (code >= 601 && code <= 700))) {
        warnin(ctx, 40);
        return;
    }
    StoredPicture picture(ctx);
    if (!picture.load(cfil)) return;
    if (!open_image_mode(ctx)) return;
    paint_plane_pixels(ctx, picture);
    close_image_mode(ctx);
}

} // extern "C"
