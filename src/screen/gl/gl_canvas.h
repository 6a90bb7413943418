// OpenGL windows without a surface of the window system: each window's
// picture is drawn by an OpenGL context of its own (compatibility profile,
// the fixed pipeline) made through EGL, into a framebuffer object whose two
// colour buffers stand for the window's front and back buffers. Showing the
// window reads its front buffer back into memory, so the presenter needs no
// OpenGL, and plots work the same with or without a display.
//
// This header is the screen driver's whole view of OpenGL: no EGL or GL
// header reaches the drawing code. Coordinates are OpenGL window pixels,
// origin at the bottom left, and a vertex at whole numbers (x, y) lies on
// the centre of pixel column x and row y; pixel rectangles (reads, writes,
// the scissor box) count whole pixels from the bottom left. Every call makes
// the canvas's context current on the calling thread first: a window's
// canvas is used only by the thread that owns the window.
#pragma once
#ifndef KAVRIX_BUILDING
#error "gl_canvas.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kavrix::drawing {
struct GlyphOutline;
}

namespace kavrix::gl {

struct Canvas; // one window's context and framebuffer (gl_internal.h)
struct CanvasRelease {
    void operator()(Canvas *canvas) const;
};
using CanvasHandle = std::unique_ptr<Canvas, CanvasRelease>;

// The step of making a canvas that failed; each has its message.
enum class CanvasFailure {
    None,
    NoPixelFormat,  // no display or configuration for OpenGL
    NoFramebuffer,  // the colour and depth buffers could not be made
    NoContext,      // the context could not be made
    CannotActivate, // the context could not be made current
};

struct CanvasRequest {
    int width = 1, height = 1;
    bool doubleBuffered = true; // draw into the back buffer, shown when copied to the front
    float background[3] = {0, 0, 0};
};

// Whether OpenGL contexts can be made here (an EGL display with a driver
// that gives a compatibility context); found out once per process.
bool contexts_available();

// A canvas cleared to its background, or null with the failed step and the
// EGL error number.
CanvasHandle make_canvas(const CanvasRequest &request, CanvasFailure &failure, int &errorNumber);

// The message of a failed step, as the window opening shows it.
const char *failure_text(CanvasFailure failure);

// Tests make every canvas fail (and contexts_available answer false) while
// this is set.
void set_canvas_failure_for_testing(bool fail);

int canvas_width(const Canvas &canvas);
int canvas_height(const Canvas &canvas);

// ---- State

void set_colour(Canvas &canvas, float red, float green, float blue, float alpha = 1.0f);
// The box outside which nothing is drawn (pixels, bottom left first).
void set_scissor(Canvas &canvas, int x, int y, int width, int height);
void set_line_width(Canvas &canvas, float width);
void set_line_smoothing(Canvas &canvas, bool on);
// The depth test with less-or-equal; depths run from 0 (near) to 1 (far).
void set_depth_test(Canvas &canvas, bool on);
// Blending with source alpha and one minus source alpha.
void set_blending(Canvas &canvas, bool on);
void clear_colour_buffer(Canvas &canvas); // to the background
void clear_depth_buffer(Canvas &canvas);

// ---- Primitives in the current colour

struct Vertex {
    float x, y, z;
};
// Points, a strip of connected lines, and filled shapes: separate quads and
// triangles (four and three vertices each) and one convex polygon.
enum class Shape { Points, LineStrip, Quads, Triangles, Polygon };
void draw_shape(Canvas &canvas, Shape shape, const Vertex *vertices, int count);
// The pixels x0..x1 of the rows y0..y1, all included.
void fill_pixel_box(Canvas &canvas, int x0, int y0, int x1, int y1);
// Runs of pixels x0..x1 (both included) of row y.
struct PixelSpan {
    int x0, x1, y;
};
void fill_pixel_spans(Canvas &canvas, const PixelSpan *spans, std::size_t count);

// A triangle with a colour per vertex, mixed across it.
struct ShadedVertex {
    float x, y, z;
    float red, green, blue, alpha;
};
void fill_shaded_triangle(Canvas &canvas, const ShadedVertex vertices[3]);

// ---- Pixel rectangles. Rows run from the bottom up, bytes red, green,
// blue (and alpha), without padding. Writes take neither the scissor box,
// the depth test nor blending into account.

void draw_pixels(Canvas &canvas, int x, int y, int width, int height, const std::uint8_t *pixels,
                 bool alpha);
void read_pixels(Canvas &canvas, int x, int y, int width, int height, std::uint8_t *pixels,
                 bool alpha);

// Copies the back buffer to the front (double-buffered canvases) and reads
// the front buffer into rows top first of rowBytes, 4 bytes a pixel blue,
// green, red and alpha: what the window shows, as the presenter takes it.
void show(Canvas &canvas, std::uint8_t *rows, std::size_t rowBytes, int width, int height);

// ---- Glyphs: outlines of the drawing layer's fonts (drawing::glyph_outline,
// pixels from the glyph's origin on its baseline, y up), kept per canvas as
// display lists for one font at a time.

// Makes font (any object that stands for it) the canvas's glyph font; the
// lists of another font are deleted. False when no lists could be made.
bool use_glyph_font(Canvas &canvas, const std::shared_ptr<const void> &font);
// Whether glyph code (0..255) of the glyph font has its list.
bool has_glyph(const Canvas &canvas, int code);
void make_glyph(Canvas &canvas, int code, const drawing::GlyphOutline &outline);
// Draws glyph code scaled by scale, turned by angle degrees counter-clockwise
// about its origin, which goes to (x, y).
void draw_glyph(Canvas &canvas, int code, float x, float y, float scale, float angle);

} // namespace kavrix::gl
