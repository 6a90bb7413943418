// Filled contours on a surface in a 3D axis system (conshd3d): every grid
// cell becomes two triangles, every triangle is cut along the levels it
// spans, and each piece goes to the shaded polygon dispatcher in the colour
// of its band, lit when lighting is on and hidden behind nearer pieces by
// the z-buffer or the depth sort. Edges of pieces that lie on a level are
// marked for the dispatcher, so that mesh lines follow the contours.
// Also mshclr (colour of mesh lines) and mshcrv (segments around tubes).

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "contour/filled_bands.h"
#include "contour/contour_lines.h"
#include "graf3d/surfaces/shaded_faces.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// Values closer than this count as equal: to a level, or two levels.
constexpr double kLevelTolerance = 1e-35;
// Pieces of one cell; a cell that would need more is finished with its
// remaining triangles drawn whole.
constexpr int kSurfacePieces = 100;
// Polygons the depth sort makes room for up front; the store grows by itself.
constexpr long long kReservedSortPolygons = 1'000'000;

struct BandedTriangle {
    double x[3], y[3], z[3];
};

struct BandedSurface {
    const double *x, *y, *z;
    int nx, ny;

    double at(int i, int j) const
    {
        return z[static_cast<std::size_t>(i) * static_cast<std::size_t>(ny) +
                 static_cast<std::size_t>(j)];
    }
    bool finite_cell(int i, int j) const
    {
        return std::isfinite(x[i]) && std::isfinite(x[i + 1]) && std::isfinite(y[j]) &&
               std::isfinite(y[j + 1]) && std::isfinite(at(i, j)) &&
               std::isfinite(at(i + 1, j)) && std::isfinite(at(i + 1, j + 1)) &&
               std::isfinite(at(i, j + 1));
    }
};

// What one side of the surface needs while it cuts and draws pieces.
struct BandedSide {
    GlobalRecord *ctx;
    const FilledBands &bands;
    int side;         // 0 the top, 1 the bottom
    double normal[3]; // of the cell being cut, for lighting
    BandedTriangle list[kSurfacePieces];
    int count;

    // The band of a value: the first level above it, so that a value on a
    // level belongs to the band above (unlike the 2D fills).
    int band_of(double z) const
    {
        const double *l = bands.levels();
        const int n = bands.count();
        return static_cast<int>(std::upper_bound(l, l + n, z + kLevelTolerance) - l);
    }
    double level(int k) const { return bands.levels()[std::clamp(k, 0, bands.count() - 1)]; }
};

bool near_level(double z, double level) { return std::fabs(z - level) <= kLevelTolerance; }

// The point where the edge a-b crosses the level o, in user coordinates.
void level_crossing(const BandedTriangle &t, int a, int b, double o, double &x, double &y,
                    double &z)
{
    const double s = (o - t.z[a]) / (t.z[b] - t.z[a]);
    x = t.x[a] + s * (t.x[b] - t.x[a]);
    y = t.y[a] + s * (t.y[b] - t.y[a]);
    z = o;
}

// The vertex colours of a piece in box coordinates: lit at each corner with
// the cell's normal, or the band colour on a raster that shades per vertex;
// the colour value the piece is output in.
int piece_colour(const BandedSide &p, const double *x, const double *y, const double *z,
                 double *r, double *g, double *b, int colour)
{
    const GlobalRecord *ctx = p.ctx;
    if (ctx->graf3d.lightingOn == 1) {
        for (int k = 0; k < 3; ++k)
            qqglit(ctx, x[k], y[k], z[k], p.normal[0], p.normal[1], p.normal[2], r[k], g[k], b[k]);
        return lit_face_colour(ctx, r, g, b, 3);
    }
    if (depth_tested(ctx)) fill_vertex_colour(ctx, colour, r, g, b, 3);
    return colour;
}

// Converts a piece of user points to box coordinates and outputs it with the
// level edge `kind` (contourPolygonKind).
void draw_piece(BandedSide &p, const double ux[3], const double uy[3], const double uz[3],
                int colour, int kind)
{
    double x[kShadedPolygonCapacity], y[kShadedPolygonCapacity], z[kShadedPolygonCapacity];
    double r[kShadedPolygonCapacity] = {}, g[kShadedPolygonCapacity] = {},
           b[kShadedPolygonCapacity] = {};
    std::copy(ux, ux + 3, x);
    std::copy(uy, uy + 3, y);
    std::copy(uz, uz + 3, z);
    qqbas3d(p.ctx, x, y, z, 3);
    const int value = piece_colour(p, x, y, z, r, g, b, colour);
    p.ctx->contour.contourPolygonKind = kind;
    qqds3d(p.ctx, x, y, z, r, g, b, 3, value);
}

// A piece given by three points, each a corner of triangle t (0..2) or a
// crossing point (3, 4).
struct PiecePoints {
    double x[5], y[5], z[5];
};

void draw_points(BandedSide &p, const PiecePoints &q, int a, int b, int c, int colour, int kind)
{
    const double x[3] = {q.x[a], q.x[b], q.x[c]}, y[3] = {q.y[a], q.y[b], q.y[c]},
                 z[3] = {q.z[a], q.z[b], q.z[c]};
    draw_piece(p, x, y, z, colour, kind);
}

void append_points(BandedSide &p, const PiecePoints &q, int a, int b, int c)
{
    BandedTriangle &t = p.list[p.count++];
    const int k[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        t.x[i] = q.x[k[i]];
        t.y[i] = q.y[k[i]];
        t.z[i] = q.z[k[i]];
    }
}

// Cuts off and draws the part of triangle t in band f, whose corners are
// ordered R, S, Q (R in band f, S too when any other is); the rest goes to
// the end of the list. o and m are the upper and lower level of the band.
void cut_lowest_band(BandedSide &p, const BandedTriangle &t, const int order[3], bool s_in_band,
               double o, double m, int colour)
{
    const int R = 0, S = 1, Q = 2, I = 3, J = 4;
    PiecePoints q{};
    for (int i = 0; i < 3; ++i) {
        q.x[i] = t.x[order[i]];
        q.y[i] = t.y[order[i]];
        q.z[i] = t.z[order[i]];
    }
    const BandedTriangle ordered{{q.x[0], q.x[1], q.x[2]}, {q.y[0], q.y[1], q.y[2]},
                                  {q.z[0], q.z[1], q.z[2]}};
    const bool s_on = near_level(q.z[S], o), q_on = near_level(q.z[Q], o);
    if (s_in_band) {
        if (q_on) {
            draw_points(p, q, R, S, Q, colour, -1);
            return;
        }
        level_crossing(ordered, S, Q, o, q.x[I], q.y[I], q.z[I]);
        level_crossing(ordered, R, Q, o, q.x[J], q.y[J], q.z[J]);
        const bool lower_edge = p.ctx->graf3d.meshMode == 1 && near_level(q.z[R], m) &&
                                near_level(q.z[S], m);
        draw_points(p, q, R, S, I, colour, lower_edge ? 1 : -1);
        draw_points(p, q, R, I, J, colour, 2);
        append_points(p, q, I, Q, J);
        return;
    }
    if (s_on && q_on) {
        draw_points(p, q, R, S, Q, colour, 2);
    } else if (s_on) {
        level_crossing(ordered, R, Q, o, q.x[J], q.y[J], q.z[J]);
        draw_points(p, q, R, S, J, colour, 2);
        append_points(p, q, S, Q, J);
    } else if (q_on) {
        level_crossing(ordered, R, S, o, q.x[I], q.y[I], q.z[I]);
        draw_points(p, q, R, I, Q, colour, 2);
        append_points(p, q, I, S, Q);
    } else {
        level_crossing(ordered, R, S, o, q.x[I], q.y[I], q.z[I]);
        level_crossing(ordered, R, Q, o, q.x[J], q.y[J], q.z[J]);
        draw_points(p, q, R, I, J, colour, 2);
        append_points(p, q, I, S, Q);
        append_points(p, q, Q, J, I);
    }
}

// Triangle k of the list: drawn whole when it lies in one band (or the list
// is full), else its lowest band is cut off and drawn, the rest appended.
void handle_triangle(BandedSide &p, int k)
{
    const BandedTriangle t = p.list[k];
    const int band[3] = {p.band_of(t.z[0]), p.band_of(t.z[1]), p.band_of(t.z[2])};
    const bool whole =
        p.count + 3 > kSurfacePieces || (band[0] == band[1] && band[1] == band[2]);
    int order[3] = {0, 1, 2};
    if (!whole) {
        const int r = static_cast<int>(std::min_element(band, band + 3) - band);
        order[0] = r;
        order[1] = (r + 1) % 3;
        order[2] = (r + 2) % 3;
        if (band[order[2]] == band[r]) std::swap(order[1], order[2]);
    }
    const int f = band[order[0]];
    const int colour = p.bands.colour(f);
    // A band left unfilled hides the whole triangle, its higher parts too.
    if (colour == -1) return;
    const double o = p.level(f), m = p.level(f - 1);
    if (p.ctx->graf3d.lightingOn == 1)
        qqgrgb(p.ctx, colour, &p.ctx->graf3d.materialDiffuse[0],
               &p.ctx->graf3d.materialDiffuse[1], &p.ctx->graf3d.materialDiffuse[2]);
    if (!whole) {
        cut_lowest_band(p, t, order, band[order[1]] == f, o, m, colour);
        return;
    }
    int kind = -1;
    if (p.ctx->graf3d.meshMode == 1) {
        for (int e = 0; e < 3 && kind == -1; ++e)
            if (near_level(t.z[e], m) && near_level(t.z[(e + 1) % 3], m)) kind = e + 1;
    }
    draw_piece(p, t.x, t.y, t.z, colour, kind);
}

// The first triangle of a cell in box coordinates decides culling and gives
// the normal for lighting every piece of the cell; false for a culled cell.
bool prepare_cell(BandedSide &p)
{
    const GlobalRecord *ctx = p.ctx;
    const int cull = ctx->kernel.cullMode;
    if (cull == 0 && ctx->graf3d.lightingOn != 1) return true;
    BandedTriangle t = p.list[0];
    qqbas3d(ctx, t.x, t.y, t.z, 3);
    if (cull != 0 && jqqbfc(ctx, t.x, t.y, t.z, p.side) == cull) return false;
    const double p0[3] = {t.x[0], t.y[0], t.z[0]}, p1[3] = {t.x[1], t.y[1], t.z[1]},
                 p2[3] = {t.x[2], t.y[2], t.z[2]};
    qqgnvc(p0, p1, p2, p.normal[0], p.normal[1], p.normal[2], p.side);
    return true;
}

// One side of the surface, cell by cell.
void draw_surface_side(GlobalRecord *ctx, const BandedSurface &s, const FilledBands &bands,
                       int side)
{
    BandedSide p{ctx, bands, side, {0.0, 0.0, 1.0}, {}, 0};
    double diffuse[3];
    std::copy(ctx->graf3d.materialDiffuse, ctx->graf3d.materialDiffuse + 3, diffuse);
    for (int i = 0; i + 1 < s.nx; ++i) {
        for (int j = 0; j + 1 < s.ny; ++j) {
            if (!s.finite_cell(i, j)) continue;
            const double x[4] = {s.x[i], s.x[i + 1], s.x[i + 1], s.x[i]};
            const double y[4] = {s.y[j], s.y[j], s.y[j + 1], s.y[j + 1]};
            const double z[4] = {s.at(i, j), s.at(i + 1, j), s.at(i + 1, j + 1), s.at(i, j + 1)};
            p.list[0] = {{x[0], x[1], x[2]}, {y[0], y[1], y[2]}, {z[0], z[1], z[2]}};
            p.list[1] = {{x[2], x[3], x[0]}, {y[2], y[3], y[0]}, {z[2], z[3], z[0]}};
            p.count = 2;
            if (!prepare_cell(p)) continue;
            for (int k = 0; k < p.count; ++k) handle_triangle(p, k);
        }
    }
    std::copy(diffuse, diffuse + 3, ctx->graf3d.materialDiffuse);
}

long long count_surface_nan(const BandedSurface &s)
{
    long long n = 0;
    for (int i = 0; i < s.nx; ++i)
        for (int j = 0; j < s.ny; ++j) n += std::isfinite(s.at(i, j)) ? 0 : 1;
    return n;
}

// Identical levels (after sorting) give error 124.
bool distinct_levels(GlobalRecord *ctx, const FilledBands &bands)
{
    const double *l = bands.levels();
    for (int k = 1; k < bands.count(); ++k) {
        if (l[k] - l[k - 1] < kLevelTolerance) {
            qqerror(ctx, 124, "Identical levels");
            return false;
        }
    }
    return true;
}

// Hidden surfaces for the call: the z-buffer when colours run smoothly
// across pieces, else the depth sort, unless the caller has one of them (or
// image mode) running. Ended by the destructor; failed() when the start failed.
class SurfaceHiding {
public:
    SurfaceHiding(GlobalRecord *ctx, long long cells) : ctx_(ctx)
    {
        const Graf3dFields &g = ctx->graf3d;
        if (ctx->kernel.smoothShading == 1 && g.zBufferActive == 0) {
            // A z-buffer that opened without its depths fails the call
            // too, and is ended with it.
            failed_ = qqzzbf(ctx, 0) != 0;
            z_buffer_ = g.zBufferActive == 1;
            return;
        }
        if (depth_tested(ctx) || g.depthSortActive != 0) return;
        const long long room = cells * (g.visibleSides == 0 || g.visibleSides == 3 ? 2 : 1);
        failed_ = qqzdbf(ctx, 0, static_cast<int>(std::min(room, kReservedSortPolygons))) != 0;
        sort_ = !failed_;
    }
    ~SurfaceHiding()
    {
        if (z_buffer_) (void)qqzzbf(ctx_, 1);
        if (sort_) (void)qqzdbf(ctx_, 1, 0);
    }
    SurfaceHiding(const SurfaceHiding &) = delete;
    SurfaceHiding &operator=(const SurfaceHiding &) = delete;
    bool failed() const { return failed_; }

private:
    GlobalRecord *ctx_;
    bool z_buffer_ = false, sort_ = false, failed_ = false;
};

// The settings conshd3d changes for the call, put back at its end.
class SurfaceContourState {
public:
    explicit SurfaceContourState(GlobalRecord *ctx)
        : ctx_(ctx), colour_(ctx->device.currentColour), pattern_(ctx->device.shadingPattern),
          face_(ctx->graf3d.faceColor), method_(ctx->kernel.shadeContourMethod)
    {
        qqshdpat(ctx, kSolidShadingPattern);
        if (face_ == -1) ctx->graf3d.faceColor = colour_;
        ctx->kernel.shadeContourMethod = 0;
        ctx->axes.areaCurve = 1;
    }
    ~SurfaceContourState()
    {
        if (ctx_->device.shadingPattern != pattern_) qqshdpat(ctx_, pattern_);
        qqsclr(ctx_, colour_);
        ctx_->contour.contourPolygonKind = 0;
        ctx_->graf3d.faceColor = face_;
        ctx_->kernel.shadeContourMethod = method_;
    }
    SurfaceContourState(const SurfaceContourState &) = delete;
    SurfaceContourState &operator=(const SurfaceContourState &) = delete;

private:
    GlobalRecord *ctx_;
    int colour_, pattern_, face_, method_;
};

void surface_contours(GlobalRecord *ctx, const BandedSurface &s, const double *zlev, int nlev)
{
    check_listed_colours(ctx, nlev);
    if (!contour_grid_usable(ctx, s.x, s.y, s.z, s.nx, s.ny) ||
        !filled_levels_usable(ctx, zlev, nlev))
        return;
    FilledBands bands(ctx, zlev, nlev, true);
    if (!bands.prepare() || !distinct_levels(ctx, bands)) return;
    count_skipped_nan(ctx, count_surface_nan(s));
    const Graf3dFields &g = ctx->graf3d;
    if (g.zScaleSet == 1)
        setzpa(ctx, g.zScaleRange[0], g.zScaleRange[1]);
    else
        setzpa(ctx, g.zAxisScale[0], g.zAxisScale[1]);

    const SurfaceContourState state(ctx);
    for (int k = 1; k <= nlev; ++k) {
        const int colour = bands.colour(k);
        if (colour == -1) continue;
        qqsclr(ctx, colour);
        slegnd(ctx, k);
    }
    const SurfaceHiding hiding(ctx, static_cast<long long>(s.nx) * s.ny);
    if (hiding.failed()) return;
    draw_both_sides(ctx, [&](int side) { draw_surface_side(ctx, s, bands, side); });
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void conshd3d(const double *x, int nx, const double *y, int ny, const double *z,
                         const double *zlev, int nlev)
{
    GlobalRecord *ctx = jqqlev(3, 3, "conshd3d");
    if (ctx == nullptr || qqini3d(ctx, 0) != 0) return;
    surface_contours(ctx, BandedSurface{x, y, z, nx, ny}, zlev, nlev);
}

KAVRIX_API void mshclr(int colour)
{
    GlobalRecord *ctx = chkini("mshclr");
    if (jqqval(ctx, colour, -1, -2) != 0) return;
    Graf3dFields &g = ctx->graf3d;
    if (g.faceOption != 1) g.faceColor = colour;
    if (g.faceOption != 0) g.backFaceColor = colour;
}

KAVRIX_API void mshcrv(int n)
{
    GlobalRecord *ctx = chkini("mshcrv");
    ctx->graf3d.tubeSegments = n > 3 ? n : 0;
}

} // extern "C"
