// Drawing on an OpenGL canvas with the fixed pipeline: the current colour,
// the scissor box, line width and smoothing, the depth test and blending,
// points, lines and filled shapes in immediate mode, shaded triangles, and
// pixel rectangles drawn and read.

#include <algorithm>

#include "screen/gl/gl_internal.h"

namespace kavrix::gl {

namespace {

GLenum primitive_of(Shape shape)
{
    switch (shape) {
    case Shape::Points:
        return GL_POINTS;
    case Shape::LineStrip:
        return GL_LINE_STRIP;
    case Shape::Quads:
        return GL_QUADS;
    case Shape::Triangles:
        return GL_TRIANGLES;
    default:
        return GL_POLYGON;
    }
}

void switch_capability(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// Image pixels keep their colours: no scissor box, depth test or blending
// takes part while they are written.
struct PlainPixelWrites {
    PlainPixelWrites()
    {
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
    }
    ~PlainPixelWrites() { glPopAttrib(); }
    PlainPixelWrites(const PlainPixelWrites &) = delete;
    PlainPixelWrites &operator=(const PlainPixelWrites &) = delete;
};

// A quad over pixels x0..x1 of rows y0..y1: its edges lie half a pixel
// outside the outer pixels' centres.
void add_pixel_box(int x0, int y0, int x1, int y1)
{
    const float left = static_cast<float>(x0) - 0.5f, right = static_cast<float>(x1) + 0.5f;
    const float bottom = static_cast<float>(y0) - 0.5f, top = static_cast<float>(y1) + 0.5f;
    glVertex2f(left, bottom);
    glVertex2f(right, bottom);
    glVertex2f(right, top);
    glVertex2f(left, top);
}

} // namespace

void set_colour(Canvas &canvas, float red, float green, float blue, float alpha)
{
    if (use(canvas)) glColor4f(red, green, blue, alpha);
}

void set_scissor(Canvas &canvas, int x, int y, int width, int height)
{
    if (use(canvas)) glScissor(x, y, std::max(width, 0), std::max(height, 0));
}

void set_line_width(Canvas &canvas, float width)
{
    if (use(canvas)) glLineWidth(std::max(width, 1.0f));
}

void set_line_smoothing(Canvas &canvas, bool on)
{
    if (use(canvas)) switch_capability(GL_LINE_SMOOTH, on);
}

void set_depth_test(Canvas &canvas, bool on)
{
    if (use(canvas)) switch_capability(GL_DEPTH_TEST, on);
}

void set_blending(Canvas &canvas, bool on)
{
    if (use(canvas)) switch_capability(GL_BLEND, on);
}

void clear_colour_buffer(Canvas &canvas)
{
    if (use(canvas)) glClear(GL_COLOR_BUFFER_BIT);
}

void clear_depth_buffer(Canvas &canvas)
{
    if (use(canvas)) glClear(GL_DEPTH_BUFFER_BIT);
}

void draw_shape(Canvas &canvas, Shape shape, const Vertex *vertices, int count)
{
    if (vertices == nullptr || count <= 0 || !use(canvas)) return;
    glBegin(primitive_of(shape));
    for (int i = 0; i < count; ++i) glVertex3f(vertices[i].x, vertices[i].y, vertices[i].z);
    glEnd();
}

void fill_pixel_box(Canvas &canvas, int x0, int y0, int x1, int y1)
{
    if (x1 < x0 || y1 < y0 || !use(canvas)) return;
    glBegin(GL_QUADS);
    add_pixel_box(x0, y0, x1, y1);
    glEnd();
}

void fill_pixel_spans(Canvas &canvas, const PixelSpan *spans, std::size_t count)
{
    if (spans == nullptr || count == 0 || !use(canvas)) return;
    glBegin(GL_QUADS);
    for (std::size_t i = 0; i < count; ++i)
        if (spans[i].x0 <= spans[i].x1)
            add_pixel_box(spans[i].x0, spans[i].y, spans[i].x1, spans[i].y);
    glEnd();
}

void fill_shaded_triangle(Canvas &canvas, const ShadedVertex vertices[3])
{
    if (vertices == nullptr || !use(canvas)) return;
    // The vertices' colours leave the current colour as it was.
    glPushAttrib(GL_CURRENT_BIT);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 3; ++i) {
        const ShadedVertex &v = vertices[i];
        glColor4f(v.red, v.green, v.blue, v.alpha);
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
    glPopAttrib();
}

void draw_pixels(Canvas &canvas, int x, int y, int width, int height, const std::uint8_t *pixels,
                 bool alpha)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || !use(canvas)) return;
    PlainPixelWrites plain;
    glWindowPos2i(x, y);
    glDrawPixels(width, height, alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

void read_pixels(Canvas &canvas, int x, int y, int width, int height, std::uint8_t *pixels,
                 bool alpha)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || !use(canvas)) return;
    glReadPixels(x, y, width, height, alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

} // namespace kavrix::gl
