// What the shaded meshes (parametric and triangulated surfaces, isosurfaces,
// vertex arrays) share: the pass that saves and restores the colours, the
// hidden-surface frame and the colour rules of one face.
#pragma once

#include "kernel/global_record.h"

namespace kavrix {

// One pass over a mesh: the face colour (-1 becomes the current colour), the
// current colour and the front diffuse material are put back at the end.
class FacePass {
public:
    explicit FacePass(GlobalRecord *ctx);
    ~FacePass();
    FacePass(const FacePass &) = delete;
    FacePass &operator=(const FacePass &) = delete;

private:
    GlobalRecord *ctx_;
    int face_, colour_;
    double diffuse_[3];
};

// The hidden-surface frame of a shaded routine. With smooth shading the
// z-buffer, started here unless one is open, since colours run across a
// face only there. Otherwise, unless a z-buffer or image raster takes the
// faces, or the mesh mode draws only lines or points, the depth sort
// (opened here for about `polygons` faces unless the caller has one open)
// and the solid pattern. What the frame started it ends, which draws the
// collected faces: with `transparent_faces`, inside an automatic
// transparent section, so that faces whose routine opened one (solids,
// tubes, arrow heads) stay transparent when the sort paints them.
class ShadedFrame {
public:
    explicit ShadedFrame(GlobalRecord *ctx, long long polygons, bool transparent_faces = false);
    ~ShadedFrame();
    ShadedFrame(const ShadedFrame &) = delete;
    ShadedFrame &operator=(const ShadedFrame &) = delete;
    // The z-buffer or the depth sort could not be opened: draw nothing.
    bool failed() const { return failed_; }

private:
    GlobalRecord *ctx_;
    int pattern_;
    bool transparentFaces_;
    bool opened_ = false, zBufferStarted_ = false, failed_ = false;
};

// Draws the back pass (between two exchanges of the materials) and the front
// pass as the visible sides ask: the back unless TOP, the front unless BOTT.
template <class Pass> void draw_both_sides(GlobalRecord *ctx, Pass &&pass)
{
    const int sides = ctx->graf3d.visibleSides;
    if (sides != 1) {
        qqmswp(ctx);
        pass(1);
        qqmswp(ctx);
    }
    if (sides != 2) pass(0);
}

// The mean of n vertex colours as a colour value; with a z-buffer or image
// raster every vertex takes it.
int mean_vertex_colour(const GlobalRecord *ctx, double *r, double *g, double *b, int n);
// The colour value of lit vertices: smooth shading into a z-buffer or image
// raster keeps the vertex colours, otherwise they are averaged
// (mean_vertex_colour).
int lit_face_colour(const GlobalRecord *ctx, double *r, double *g, double *b, int n);
// Every vertex in the components of one colour value.
void fill_vertex_colour(const GlobalRecord *ctx, int colour, double *r, double *g, double *b,
                        int n);
// The front diffuse material from the colour scale at v, when the scale colours.
void diffuse_from_scale_at(GlobalRecord *ctx, double v);
// Unlit colours by the colour scale of the vertex values v: flat the mean
// value's colour (on every vertex with a z-buffer or image raster), smooth
// each vertex its own.
int scale_vertex_colour(GlobalRecord *ctx, const double *v, double *r, double *g, double *b,
                        int n);

} // namespace kavrix
