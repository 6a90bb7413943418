// The OpenGL branches of the screen driver (device GL): each window of a GL
// plot draws through a canvas of its own (screen/gl/gl_canvas.h), and its
// back buffer surface holds what the window last showed, read back from the
// canvas, which is what the presenter, paints and rubber figures use.
//
// The screen's pixel rows run downwards; OpenGL's run upwards, so row y of
// the window is row H - 1 - y of its canvas (H the picture height).
#pragma once
#ifndef KAVRIX_BUILDING
#error "screen_gl.h is internal to the Kavrix library"
#endif

#include <algorithm>
#include <climits>
#include <cstdio>

#include "screen/gl/gl_canvas.h"
#include "screen/screen_drawing.h"

namespace kavrix {

// The canvas of the current window while a screen plot's output goes
// through OpenGL, else null.
gl::Canvas *current_canvas(const ScreenState &s);

// The canvas row of window row y (held inside int for rows far away).
inline int gl_row(const ScreenState &s, int y)
{
    const long long row = static_cast<long long>(s.pictureHeight) - 1 - y;
    return static_cast<int>(std::clamp<long long>(row, INT_MIN, INT_MAX));
}

// ---- Windows (gl_windows.cpp)

// Makes the current slot's canvas of width x height pixels for a GL plot
// (qqCreateViewGL); false after telling the user why, the window then
// drawing as an ordinary one.
bool qqCreateViewGL(ScreenState &s, int width, int height);
// Brings the current window's canvas up to the screen's pen width,
// smoothing, clip, depth test and blending (a canvas keeps its own state;
// the options may have changed while another window was current).
void sync_canvas_state(ScreenState &s);
// Reads what the slot's canvas shows into its back buffer surface, after
// copying the canvas's back buffer to its front.
void show_canvas(WindowSlot &slot);

// ---- Primitives (gl_primitives.cpp)

// The current colour as OpenGL's (qqwclr's branch): an explicit colour or
// the table's entry.
void select_gl_colour(ScreenState &s, gl::Canvas &c, int colour);
void fill_gl_rect(ScreenState &s, gl::Canvas &c, int x, int y, int width, int height);
void draw_gl_pixel(ScreenState &s, gl::Canvas &c, int x, int y);
// Status 0, or 1 when a row had more crossings than the scan fill keeps.
int fill_gl_polygon(ScreenState &s, gl::Canvas &c, const double *x, const double *y, int count);
// The scan fill of polygons of other than three or four vertices
// (qqPolyFillGL), cut to the pixel clip; status as above.
int qqPolyFillGL(ScreenState &s, gl::Canvas &c, const double *x, const double *y, int count);
// Within a circle (not null) only the triangle's pixels inside it are filled.
void fill_gl_triangle(ScreenState &s, gl::Canvas &c, const int *x, const int *y,
                      const PixelCircle *within = nullptr);
// A segment of the pen from v[0] to v[1], its two end pixels set as well for
// the plain pen: OpenGL leaves a line's last pixel out, and a line whose end
// lies off its pixel's centre may miss that pixel too, so a curve drawn
// segment by segment would lose the pixels where its segments meet (every
// peak of a noisy curve). Wide and smoothed lines are left as OpenGL draws
// them: a single solid pixel would stand out of them.
void draw_gl_segment(const ScreenState &s, gl::Canvas &c, const gl::Vertex v[2]);
// Options: the pen width, line smoothing and the clip (the scissor box).
void apply_gl_line_width(const ScreenState &s, gl::Canvas &c);
void apply_gl_smoothing(const ScreenState &s, gl::Canvas &c);
void apply_gl_clip(const ScreenState &s, gl::Canvas &c);

// ---- Pixels and pictures (screen_pixels.cpp, window_picture_files.cpp)

// qqDrawRowGL: index bytes, or red, green, blue triples when rgb is 1.
void qqDrawRowGL(ScreenState &s, gl::Canvas &c, const std::uint8_t *data, int x, int y, int count,
                 int rgb);
// The window's picture into the transparency layer (pixelRows), alpha 0,
// so that reads inside a section see the window.
void copy_gl_picture_to_layer(ScreenState &s, gl::Canvas &c);
// Picture files: qqWriteImageGL (status 0, 1 when it cannot be written, 2
// without memory for its row) and qqReadImageGL (statuses of qqwfil).
int qqWriteImageGL(ScreenState &s, gl::Canvas &c, std::FILE *file);
int qqReadImageGL(ScreenState &s, gl::Canvas &c, const char *path);

// ---- Text (screen_text.cpp)

// The font's glyphs become the canvas's (qqwfnt's branch).
void select_gl_font(WindowTable &t, gl::Canvas &c);
void draw_gl_character(ScreenState &s, gl::Canvas &c, int code, int x, int y, int codeSet);

} // namespace kavrix
