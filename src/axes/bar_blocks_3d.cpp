// Blocks of 3D bar graphs (bars3d): block i stands on an xw[i] by yw[i]
// base centred on (x[i], y[i]) of the open 3D axis system and reaches from
// z1[i] to z2[i]. The faces of each block that face the viewer go through
// the 3D polygon output, hidden by the depth sort (or by a z-buffer the
// caller opened) and outlined in the bar border colour; each colour gets
// one legend slot.

#include <algorithm>
#include <cmath>

#include "axes/charts.h"
#include "graf3d/data_3d.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// A block's extent along one axis in user units, within the axis limits.
struct BlockSpan {
    double lo, hi;
};

// The extent c +- |w| / 2 along axis 0 (X) or 1 (Y), halved in exponents on
// a logarithmic axis and cut at the axis limits; false when the centre lies
// outside the limits.
bool block_span(const GlobalRecord *ctx, int axis, double c, double w, BlockSpan &s)
{
    const double lo = ctx->graf3d.userRange3d[2 * axis], hi = ctx->graf3d.userRange3d[2 * axis + 1];
    if (c < lo || c > hi) return false;
    const double h = std::fabs(w) / 2;
    if (ctx->axes.scalingType[axis] == 1) {
        s = {std::pow(10.0, std::log10(c) - h), std::pow(10.0, std::log10(c) + h)};
    } else {
        s = {c - h, c + h};
    }
    s = {std::clamp(s.lo, lo, hi), std::clamp(s.hi, lo, hi)};
    return true;
}

// The height z1 .. z2 cut at the Z limits.
BlockSpan block_height(const GlobalRecord *ctx, double z1, double z2)
{
    const double lo = ctx->graf3d.userRange3d[4], hi = ctx->graf3d.userRange3d[5];
    return {std::clamp(z1, lo, hi), std::clamp(z2, lo, hi)};
}

// The eight corners of a block in box coordinates: corner k takes the upper
// end of the X span when bit 0 is set, of Y for bit 1, of Z for bit 2.
struct BlockCorners {
    double x[8], y[8], z[8];
};

BlockCorners block_corners(const GlobalRecord *ctx, const BlockSpan (&span)[3])
{
    BlockCorners c{};
    for (int k = 0; k < 8; ++k) {
        qqbas3(ctx, (k & 1) != 0 ? span[0].hi : span[0].lo, (k & 2) != 0 ? span[1].hi : span[1].lo,
               (k & 4) != 0 ? span[2].hi : span[2].lo, c.x[k], c.y[k], c.z[k]);
    }
    return c;
}

// The corner numbers of face f (0..5): the face at the lower (f even) or
// upper (f odd) end of axis f / 2.
void face_corners(int f, int (&corner)[4])
{
    const int axis = f / 2, u = (axis + 1) % 3, v = (axis + 2) % 3;
    const int base = (f % 2) << axis;
    const int du = 1 << u, dv = 1 << v;
    const int order[4] = {base, base + du, base + du + dv, base + dv};
    std::copy(order, order + 4, corner);
}

// Whether face f turns towards the viewer. The facing test takes the corners
// in the order whose normal points out of the block, so that reversed axes
// and the 3D user transformation change nothing. A face without area (the
// sides of a flat block) is left out.
bool face_towards_viewer(const GlobalRecord *ctx, const BlockCorners &c, const int (&corner)[4],
                         const double (&centre)[3], double (&x)[4], double (&y)[4], double (&z)[4])
{
    for (int k = 0; k < 4; ++k) {
        x[k] = c.x[corner[k]];
        y[k] = c.y[corner[k]];
        z[k] = c.z[corner[k]];
    }
    const double a[3] = {x[1] - x[0], y[1] - y[0], z[1] - z[0]};
    const double b[3] = {x[2] - x[1], y[2] - y[1], z[2] - z[1]};
    const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                         a[0] * b[1] - a[1] * b[0]};
    if (n[0] == 0 && n[1] == 0 && n[2] == 0) return false;
    const double out[3] = {(x[0] + x[2]) / 2 - centre[0], (y[0] + y[2]) / 2 - centre[1],
                           (z[0] + z[2]) / 2 - centre[2]};
    const int reverse = n[0] * out[0] + n[1] * out[1] + n[2] * out[2] < 0 ? 1 : 0;
    return jqqbfc(ctx, x, y, z, reverse) != 1;
}

// The faces of one block that the viewer sees, in one colour.
void draw_block(GlobalRecord *ctx, const BlockSpan (&span)[3], int colour)
{
    const BlockCorners c = block_corners(ctx, span);
    double centre[3] = {0, 0, 0};
    for (int k = 0; k < 8; ++k) {
        centre[0] += c.x[k] / 8;
        centre[1] += c.y[k] / 8;
        centre[2] += c.z[k] / 8;
    }
    for (int f = 0; f < 6; ++f) {
        int corner[4];
        face_corners(f, corner);
        double x[kShadedPolygonCapacity], y[kShadedPolygonCapacity], z[kShadedPolygonCapacity];
        double r[kShadedPolygonCapacity], g[kShadedPolygonCapacity], b[kShadedPolygonCapacity];
        double fx[4], fy[4], fz[4];
        if (!face_towards_viewer(ctx, c, corner, centre, fx, fy, fz)) continue;
        std::copy(fx, fx + 4, x);
        std::copy(fy, fy + 4, y);
        std::copy(fz, fz + 4, z);
        fill_vertex_colour(ctx, colour, r, g, b, 4);
        qqds3d(ctx, x, y, z, r, g, b, 4, colour);
    }
}

// One legend slot per colour, in the order of first use; -1 stands for the
// colour current at the call. Slots beyond the legend's last are not made.
void block_legend_slots(GlobalRecord *ctx, const int *colours, int n, int current)
{
    int seen[kLegendSlots];
    int slots = 0;
    for (int i = 0; i < n && slots < kLegendSlots; ++i) {
        if (std::find(seen, seen + slots, colours[i]) != seen + slots) continue;
        seen[slots++] = colours[i];
        ctx->device.currentColour = colours[i] == -1 ? current : colours[i];
        slegnd(ctx, slots);
    }
    ctx->device.currentColour = current;
}

// The settings bars3d changes while it draws, put back at its end.
class BlockSettings {
public:
    explicit BlockSettings(GlobalRecord *ctx)
        : ctx_(ctx), mesh_(ctx->graf3d.meshMode), face_(ctx->graf3d.faceColor),
          colour_(ctx->device.currentColour), pattern_(ctx->device.shadingPattern)
    {
    }
    ~BlockSettings()
    {
        ctx_->graf3d.meshMode = mesh_;
        ctx_->graf3d.faceColor = face_;
        set_colour_if_changed(ctx_, colour_);
        if (ctx_->device.shadingPattern != pattern_) qqshdpat(ctx_, pattern_);
    }
    BlockSettings(const BlockSettings &) = delete;
    BlockSettings &operator=(const BlockSettings &) = delete;
    int colour() const { return colour_; }

private:
    GlobalRecord *ctx_;
    int mesh_, face_, colour_, pattern_;
};

// The depth sort of the blocks: opened for them unless a z-buffer or image
// raster takes the faces or the caller's sort collects them (whose faces
// must not be dropped); painted when the blocks are done.
class BlockDepthSort {
public:
    BlockDepthSort(GlobalRecord *ctx, long long faces) : ctx_(ctx)
    {
        if (depth_tested(ctx) || ctx->graf3d.depthSortActive == 1) return;
        constexpr long long kMostReserved = 1'000'000; // the store grows by itself
        failed_ = qqzdbf(ctx, 0, static_cast<int>(std::min(faces, kMostReserved))) != 0;
        opened_ = !failed_;
    }
    ~BlockDepthSort()
    {
        if (opened_) (void)qqzdbf(ctx_, 1, 0);
    }
    BlockDepthSort(const BlockDepthSort &) = delete;
    BlockDepthSort &operator=(const BlockDepthSort &) = delete;
    bool failed() const { return failed_; }

private:
    GlobalRecord *ctx_;
    bool opened_ = false, failed_ = false;
};

void draw_blocks_3d(GlobalRecord *ctx, const double *x, const double *y, const double *z1,
                    const double *z2, const double *xw, const double *yw, const int *colours, int n)
{
    if (jqqlgx(ctx, x, n, 1) != 0 || jqqlgx(ctx, y, n, 2) != 0 || jqqlgx(ctx, z1, n, 3) != 0 ||
        jqqlgx(ctx, z2, n, 3) != 0)
        return;
    chksc3(ctx, x, y, z1, n);
    chksc3(ctx, x, y, z2, n);

    const BlockSettings kept(ctx);
    Graf3dFields &g = ctx->graf3d;
    g.meshMode = 1; // faces outlined
    const int border = ctx->axes.barBorderColour;
    // The outline colour goes with each face into the depth sort.
    g.faceColor = border != -1 ? border : ctx->raster.foregroundColour;
    const BlockDepthSort sort(ctx, 3LL * n);
    if (sort.failed()) return;
    qqshdpat(ctx, kSolidShadingPattern);
    ctx->axes.areaCurve = 1;
    block_legend_slots(ctx, colours, n, kept.colour());

    for (int i = 0; i < n; ++i) {
        bool finite = true;
        for (double v : {x[i], y[i], z1[i], z2[i], xw[i], yw[i]})
            finite = finite && std::isfinite(v);
        if (!finite) {
            ++ctx->axes.nanCount; // counted for the protocol and left out
            continue;
        }
        BlockSpan span[3];
        // A block off the axis limits is left out; the blocks after it are drawn.
        if (!block_span(ctx, 0, x[i], xw[i], span[0]) || !block_span(ctx, 1, y[i], yw[i], span[1]))
            continue;
        span[2] = block_height(ctx, z1[i], z2[i]);
        draw_block(ctx, span, colours[i] == -1 ? kept.colour() : colours[i]);
    }
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void bars3d(const double *x, const double *y, const double *z1, const double *z2,
                       const double *xw, const double *yw, const int *colours, int n)
{
    GlobalRecord *ctx = jqqlev(3, 3, "bars3d");
    if (ctx == nullptr) return;
    if (ctx->axes.axisSystemType != 3) {
        warnin(ctx, 35);
        return;
    }
    if (n < 1) {
        warni1(ctx, 2, n);
        return;
    }
    if (x == nullptr || y == nullptr || z1 == nullptr || z2 == nullptr || xw == nullptr ||
        yw == nullptr || colours == nullptr) {
        warnin(ctx, 2);
        return;
    }
    draw_blocks_3d(ctx, x, y, z1, z2, xw, yw, colours, n);
}

} // extern "C"
