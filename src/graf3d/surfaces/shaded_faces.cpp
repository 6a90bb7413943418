// The pass, frame and colour rules that the shaded meshes share.

#include "graf3d/surfaces/shaded_faces.h"

#include <algorithm>
#include <optional>

#include "graf3d/zbuffer/transparency.h"
#include "kavrix.h"

namespace kavrix {

// Saves the face colour, the current colour and the front diffuse material for the destructor; a
// face colour of -1 takes the current colour until the pass ends.
FacePass::FacePass(GlobalRecord *ctx)
    : ctx_(ctx), face_(ctx->graf3d.faceColor), colour_(ctx->device.currentColour)
{
    if (face_ == -1) ctx->graf3d.faceColor = colour_;
    std::copy(ctx->graf3d.materialDiffuse, ctx->graf3d.materialDiffuse + 3, diffuse_);
}

// Restores what the constructor saved: the diffuse material that diffuse_from_scale_at may have
// changed, the current colour through qqsclr, then the face colour.
FacePass::~FacePass()
{
    std::copy(diffuse_, diffuse_ + 3, ctx_->graf3d.materialDiffuse);
    qqsclr(ctx_, colour_);
    ctx_->graf3d.faceColor = face_;
}

ShadedFrame::ShadedFrame(GlobalRecord *ctx, long long polygons, bool transparent_faces)
    : ctx_(ctx), pattern_(ctx->device.shadingPattern), transparentFaces_(transparent_faces)
{
    // With smooth shading and no open z-buffer, the frame starts one itself. It ends it later only
    // if zBufferActive reads 1 after the call.
    if (ctx->kernel.smoothShading == 1 && ctx->graf3d.zBufferActive == 0) {
        // A z-buffer that opened without its depths fails the call too, and
        // is ended with it.
        failed_ = qqzzbf(ctx, 0) != 0;
        zBufferStarted_ = ctx->graf3d.zBufferActive == 1;
        return;
    }
    // Lines and points (mesh mode above 2) and faces that already go to a z-buffer or raster need
    // no sort.
    if (depth_tested(ctx) || ctx->graf3d.meshMode > 2) return;
    if (ctx->graf3d.depthSortActive == 0) {
        // Room up front within reason: the store grows by itself.
        constexpr long long kMostReserved = 1'000'000;
        // The reservation is clamped to 0..1,000,000, so 3,000,000 polygons reserve 1,000,000 and
        // a negative count reserves 0.
        const int room = static_cast<int>(std::clamp(polygons, 0LL, kMostReserved));
        if (qqzdbf(ctx, 0, room) != 0) {
            failed_ = true;
            return;
        }
        opened_ = true;
    }
    qqshdpat(ctx, kSolidShadingPattern);
}

// Ending the depth sort paints the collected faces. The optional transparent section is still open
// while qqzdbf(ctx, 1, 0) runs, and it closes when this block leaves.
ShadedFrame::~ShadedFrame()
{
    if (opened_) {
        std::optional<TransparentSection> transparent;
        if (transparentFaces_) transparent.emplace(ctx_);
        (void)qqzdbf(ctx_, 1, 0);
    }
    if (zBufferStarted_) (void)qqzzbf(ctx_, 1);
    if (ctx_->device.shadingPattern != pattern_) qqshdpat(ctx_, pattern_);
}

int mean_vertex_colour(const GlobalRecord *ctx, double *r, double *g, double *b, int n)
{
    double m[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < n; ++k) {
        m[0] += r[k];
        m[1] += g[k];
        m[2] += b[k];
    }
    // Sums first, then divides by n and clamps to 0..1. For example, red values 0.2, 0.4 and 0.9
    // give 0.5.
    for (double &q : m) q = std::clamp(q / n, 0.0, 1.0);
    if (depth_tested(ctx)) {
        std::fill(r, r + n, m[0]);
        std::fill(g, g + n, m[1]);
        std::fill(b, b + n, m[2]);
    }
    return intrgb(m[0], m[1], m[2]);
}

int lit_face_colour(const GlobalRecord *ctx, double *r, double *g, double *b, int n)
{
    // Only smooth shading into a depth-tested target keeps the per-vertex colours. The returned
    // value is still their clamped mean.
    if (ctx->kernel.smoothShading != 1 || !depth_tested(ctx))
        return mean_vertex_colour(ctx, r, g, b, n);
    double m[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < n; ++k) {
        m[0] += r[k] / n;
        m[1] += g[k] / n;
        m[2] += b[k] / n;
    }
    return intrgb(std::clamp(m[0], 0.0, 1.0), std::clamp(m[1], 0.0, 1.0),
                  std::clamp(m[2], 0.0, 1.0));
}

void fill_vertex_colour(const GlobalRecord *ctx, int colour, double *r, double *g, double *b,
                        int n)
{
    double cr = 0, cg = 0, cb = 0;
    qqgrgb(ctx, colour, &cr, &cg, &cb);
    std::fill(r, r + n, cr);
    std::fill(g, g + n, cg);
    std::fill(b, b + n, cb);
}

void diffuse_from_scale_at(GlobalRecord *ctx, double v)
{
    if (ctx->kernel.zScaleColoring != 0) return;
    double *m = ctx->graf3d.materialDiffuse;
    qqgrgb(ctx, jqqclr(ctx, v), &m[0], &m[1], &m[2]);
}

int scale_vertex_colour(GlobalRecord *ctx, const double *v, double *r, double *g, double *b,
                        int n)
{
    double sum = 0.0;
    for (int k = 0; k < n; ++k) sum += v[k];
    // The face colour comes from the mean value, so vertex values 0, 2 and 4 look up the scale at
    // 2.
    const int colour = jqqclr(ctx, sum / n);
    if (ctx->kernel.smoothShading == 1) {
        for (int k = 0; k < n; ++k) qqgrgb(ctx, jqqclr(ctx, v[k]), &r[k], &g[k], &b[k]);
    } else if (depth_tested(ctx)) {
        fill_vertex_colour(ctx, colour, r, g, b, n);
    }
    return colour;
}

} // namespace kavrix
