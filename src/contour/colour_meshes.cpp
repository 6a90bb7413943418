// Colour surfaces of quadrilaterals (crvqdr) and triangles (crvtri) in the
// colour axis system of graf3: each cell is filled in the colour of the mean
// of its corner values or, with smooth shading, with the colour index
// running across it on the raster of the z-buffer (started for the call,
// without a depth array, when none is open). The cell outlines can follow
// as a mesh. Also triflc: triangles of plot coordinates with a colour per
// corner, shaded across on the same raster.

#include <cmath>

#include "axes/figures.h"
#include "contour/filled_bands.h"
#include "contour/triangle_contours.h"
#include "kavrix.h"
#include "raster/image_mode.h"

namespace kavrix {

namespace {

// One cell of a colour mesh: 3 or 4 corners in user coordinates with values.
struct ColourCell {
    int n;
    double x[4], y[4], v[4];

    bool finite() const
    {
        for (int k = 0; k < n; ++k)
            if (!std::isfinite(x[k]) || !std::isfinite(y[k]) || !std::isfinite(v[k])) return false;
        return true;
    }
};

// The cell in plot coordinates; false when a corner has no place on the page.
bool cell_in_plot_units(GlobalRecord *ctx, const ColourCell &c, double *px, double *py)
{
    for (int k = 0; k < c.n; ++k) {
        qqpos2(ctx, c.x[k], c.y[k], px[k], py[k]);
        if (!std::isfinite(px[k]) || !std::isfinite(py[k])) return false;
    }
    return true;
}

void fill_colour_cell(GlobalRecord *ctx, const ColourCell &c, bool smooth)
{
    double px[4], py[4];
    if (!cell_in_plot_units(ctx, c, px, py)) return;
    if (smooth) {
        int colours[4];
        for (int k = 0; k < c.n; ++k) colours[k] = jqqclr(ctx, c.v[k]);
        if (c.n == 4)
            qquad2d(ctx, px, py, colours);
        else
            qqtr2d(ctx, px, py, colours);
        return;
    }
    double mean = 0.0;
    for (int k = 0; k < c.n; ++k) mean += c.v[k] / c.n;
    qqsclr(ctx, jqqclr(ctx, mean));
    // A quadrilateral as the triangles (0, 1, 2) and (0, 3, 2); on PostScript
    // and PDF each is outlined too, so that no hairline of the paper shows
    // along the diagonal where a reader smooths the edges.
    for (int half = 0; half < c.n - 2; ++half) {
        const int k = half == 0 ? 1 : 3;
        const double tx[3] = {px[0], px[k], px[2]}, ty[3] = {py[0], py[k], py[2]};
        fill_plot_polygon(ctx, tx, ty, 3);
    }
}

void outline_colour_cell(GlobalRecord *ctx, const ColourCell &c)
{
    double px[4], py[4];
    if (cell_in_plot_units(ctx, c, px, py)) arealx(ctx, px, py, c.n);
}

// The z-buffer a smooth colour mesh is drawn into: started without a depth
// array when none is open, ended again by the destructor.
class ColourRaster {
public:
    ColourRaster(GlobalRecord *ctx, bool wanted) : ctx_(ctx), depth_(ctx->graf3d.zBufferDepthOn)
    {
        if (!wanted || ctx->graf3d.zBufferActive == 1) return;
        ctx->graf3d.zBufferDepthOn = 0;
        started_ = qqzzbf(ctx, 0) == 0;
        failed_ = !started_;
        if (failed_) ctx->graf3d.zBufferDepthOn = depth_;
    }
    ~ColourRaster()
    {
        if (!started_) return;
        (void)qqzzbf(ctx_, 1);
        ctx_->graf3d.zBufferDepthOn = depth_;
    }
    ColourRaster(const ColourRaster &) = delete;
    ColourRaster &operator=(const ColourRaster &) = delete;
    bool failed() const { return failed_; }

private:
    GlobalRecord *ctx_;
    int depth_;
    bool started_ = false, failed_ = false;
};

// Screens, PostScript, PDF and raster devices take rasterised colours.
bool takes_colour_raster(GlobalRecord *ctx)
{
    if (!takes_images(ctx->device.deviceCode)) {
        warnin(ctx, 40);
        return false;
    }
    return true;
}

// White inside the rasterised cells stays white when the raster is placed
// into the page, rather than letting the page show through.
class KeptWhite {
public:
    explicit KeptWhite(GlobalRecord *ctx) : ctx_(ctx), before_(ctx->graf3d.noWhiteMask)
    {
        ctx->graf3d.noWhiteMask = 1;
    }
    ~KeptWhite() { ctx_->graf3d.noWhiteMask = before_; }
    KeptWhite(const KeptWhite &) = delete;
    KeptWhite &operator=(const KeptWhite &) = delete;

private:
    GlobalRecord *ctx_;
    int before_;
};

// The colour axis system of graf3, not a 3D one (warning 35).
bool in_colour_system(GlobalRecord *ctx)
{
    if (ctx->axes.axisSystemType != 3) return true;
    warnin(ctx, 35);
    return false;
}

// Draws ncell cells, cell(k, c) giving cell k, then their outlines as the
// mesh mode asks.
template <class Cells> void draw_colour_mesh(GlobalRecord *ctx, int ncell, Cells cell)
{
    const HeldScreenOutput held(ctx);
    const Graf3dFields &g = ctx->graf3d;
    const int mesh = g.meshMode;
    const bool smooth = ctx->kernel.smoothShading == 1 && mesh != 2;
    if (smooth && !takes_colour_raster(ctx)) return;
    const int colour = ctx->device.currentColour;
    {
        // White is kept until the raster is placed, when the z-buffer ends.
        const KeptWhite white(ctx);
        const ColourRaster raster(ctx, smooth);
        if (raster.failed()) return;
        const InternalCoordinates internal(ctx);
        const AxisClipping clipping(ctx);
        if (mesh != 2) {
            const TemporaryPattern solid(ctx, kSolidShadingPattern);
            long long skipped = 0;
            ColourCell c{};
            for (int k = 0; k < ncell; ++k) {
                cell(k, c);
                if (c.finite())
                    fill_colour_cell(ctx, c, smooth);
                else
                    ++skipped;
            }
            count_skipped_nan(ctx, skipped);
        }
    }
    if (mesh >= 1 && mesh <= 3) {
        const InternalCoordinates internal(ctx);
        const AxisClipping clipping(ctx);
        if (g.faceColor != -1) qqsclr(ctx, g.faceColor);
        ColourCell c{};
        for (int k = 0; k < ncell; ++k) {
            cell(k, c);
            if (c.finite()) outline_colour_cell(ctx, c);
        }
    }
    qqsclr(ctx, colour);
    const AxisFields &a = ctx->axes;
    if (smooth && a.frameThickness != 0 && a.noAxisDrawing == 0) {
        // The placed raster may have covered the axis frame.
        dframe(ctx, a.axisPosition[0], a.axisPosition[1] - a.axisLength[1] + 1, a.axisLength[0],
               a.axisLength[1], a.frameThickness, 0.0);
    }
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void crvqdr(const double *x, const double *y, const double *z, int n)
{
    GlobalRecord *ctx = jqqlev(3, 3, "crvqdr");
    if (ctx == nullptr || !in_colour_system(ctx)) return;
    // Fewer than four points make no quadrilateral: nothing to draw, no fault.
    if (n < 4) return;
    if (x == nullptr || y == nullptr || z == nullptr) {
        warnin(ctx, 2);
        return;
    }
    draw_colour_mesh(ctx, n / 4, [&](int k, ColourCell &c) {
        c.n = 4;
        for (int i = 0; i < 4; ++i) {
            const long long p = 4LL * k + i;
            c.x[i] = x[p];
            c.y[i] = y[p];
            c.v[i] = z[p];
        }
    });
}

KAVRIX_API void crvtri(const double *x, const double *y, const double *z, int n, const int *i1,
                       const int *i2, const int *i3, int ntri)
{
    GlobalRecord *ctx = jqqlev(3, 3, "crvtri");
    const TriangleMesh m{x, y, z, n, i1, i2, i3, ntri};
    if (ctx == nullptr || !in_colour_system(ctx)) return;
    // No triangles: nothing to draw, no fault.
    if (ntri < 1) return;
    if (!triangle_mesh_usable(ctx, m)) return;
    draw_colour_mesh(ctx, ntri, [&](int k, ColourCell &c) {
        c.n = 3;
        const int v[3] = {i1[k] - 1, i2[k] - 1, i3[k] - 1};
        for (int i = 0; i < 3; ++i) {
            c.x[i] = x[v[i]];
            c.y[i] = y[v[i]];
            c.v[i] = z[v[i]];
        }
    });
}

KAVRIX_API void triflc(const double *x, const double *y, const int *ic, int n)
{
    GlobalRecord *ctx = jqqlev(1, 3, "triflc");
    if (ctx == nullptr) return;
    if (x == nullptr || y == nullptr || ic == nullptr || n < 3) {
        warni1(ctx, 2, n);
        return;
    }
    if (!takes_colour_raster(ctx)) return;
    const KeptWhite white(ctx);
    const ColourRaster raster(ctx, true);
    if (raster.failed()) return;
    const int colour = ctx->device.currentColour;
    // An incomplete last group of points is left out.
    long long skipped = 0;
    for (long long k = 0; k + 3 <= n; k += 3) {
        bool finite = true;
        for (long long i = k; i < k + 3; ++i) finite = finite && std::isfinite(x[i]) && std::isfinite(y[i]);
        if (finite)
            qqtric(ctx, x + k, y + k, ic + k);
        else
            ++skipped;
    }
    count_skipped_nan(ctx, skipped);
    qqsclr(ctx, colour);
}

} // extern "C"
