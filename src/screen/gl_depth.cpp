// The z-buffer and transparency in OpenGL windows: the depth test of the
// canvas in place of the depth array, Gouraud and colour-value triangles
// and depth-tested lines drawn by OpenGL, blending by source alpha, and the
// pixel rows through which a transparency layer is composed onto the
// window.

#include <cmath>

#include "kernel/global_record.h"
#include "screen/screen_gl.h"

namespace kavrix {

namespace {

// Lines lie this much nearer than their depths, so that a line on a
// surface is not hidden by it.
constexpr double kLineDepthShift = 0.001;

// A depth that is NaN or infinite is sent as 1.0. For example, z = 0.25 gives 0.25f and z = NaN
// gives 1.0f.
float depth_coordinate(double z)
{
    return static_cast<float>(std::isfinite(z) ? z : 1.0);
}

// z may be null, in which case only x and y are checked. The whole shape is dropped on one bad
// value because window_coordinate would pass a NaN straight through.
bool finite_points(const double *x, const double *y, const double *z, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || (z != nullptr && !std::isfinite(z[i])))
            return false;
    return true;
}

// Pixel coordinates far outside the window are held where single precision
// still counts whole pixels.
float window_coordinate(double v)
{
    // 1 << 24 is 16777216, so v = -1e9 is sent as -16777216.
    constexpr double far = 1 << 24;
    return static_cast<float>(v < -far ? -far : (v > far ? far : v));
}

// Null when the window has no canvas or blendMode is 2; the depth and triangle routines below then
// do nothing.
gl::Canvas *drawing_canvas(ScreenState *s)
{
    return draws_through_gl(s) ? current_canvas(*s) : nullptr;
}

} // namespace

bool is_gl_window(const ScreenState *s)
{
    return s != nullptr && current_canvas(*s) != nullptr;
}

bool draws_through_gl(const ScreenState *s)
{
    return is_gl_window(s) && s->blendMode != 2;
}

// Mode 0 turns the test on and clears the depth buffer, 1 turns it off, 2 only clears depths and 3
// only clears colours. Only modes 0 and 1 change depthTestOn, and any other mode is ignored.
void switch_gl_depth_test(ScreenState *s, int mode)
{
    gl::Canvas *c = drawing_canvas(s);
    if (c == nullptr) return;
    switch (mode) {
    case 0:
        gl::set_depth_test(*c, true);
        gl::clear_depth_buffer(*c);
        s->depthTestOn = 1;
        break;
    case 1:
        gl::set_depth_test(*c, false);
        s->depthTestOn = 0;
        break;
    case 2:
        gl::clear_depth_buffer(*c);
        break;
    case 3:
        gl::clear_colour_buffer(*c);
        break;
    default:
        break;
    }
}

void fill_gl_shaded_triangle(ScreenState *s, const double x[3], const double y[3],
                             const double z[3], const double r[3], const double g[3],
                             const double b[3])
{
    gl::Canvas *c = drawing_canvas(s);
    if (c == nullptr || !finite_points(x, y, z, 3)) return;
    // With alphaBlendOn at 1, the raster alpha is scaled from 0..255 to 0..1, so 128 gives about
    // 0.502; otherwise the triangle is opaque.
    const float alpha = s->alphaBlendOn == 1 ? static_cast<float>(s->rasterAlpha) / 255.0f : 1.0f;
    gl::ShadedVertex v[3];
    // Rows are turned over for OpenGL: with pictureHeight 480, y = 0 becomes 479. r, g and b go
    // over unscaled, so they are taken as 0..1.
    for (int i = 0; i < 3; ++i)
        v[i] = {window_coordinate(x[i]),
                window_coordinate(s->pictureHeight - 1 - y[i]),
                depth_coordinate(z[i]),
                static_cast<float>(r[i]),
                static_cast<float>(g[i]),
                static_cast<float>(b[i]),
                alpha};
    gl::fill_shaded_triangle(*c, v);
}

void draw_gl_depth_line(ScreenState *s, const double x[2], const double y[2], int colour,
                        const double z[2])
{
    gl::Canvas *c = drawing_canvas(s);
    if (c == nullptr || !finite_points(x, y, z, 2)) return;
    std::uint8_t red = 0, green = 0, blue = 0;
    qqGetColor(s, colour, red, green, blue);
    gl::set_colour(*c, red / 255.0f, green / 255.0f, blue / 255.0f);
    gl::Vertex v[2];
    // Each end is shifted 0.001 nearer, so z = 0.5 is drawn at 0.499.
    for (int i = 0; i < 2; ++i)
        v[i] = {window_coordinate(x[i]), window_coordinate(s->pictureHeight - 1 - y[i]),
                depth_coordinate(z[i] - kLineDepthShift)};
    draw_gl_segment(*s, *c, v);
    // The pen's colour is set back so that later drawing does not keep the line's colour.
    gl::set_colour(*c, s->currentColourRgb[0] / 255.0f, s->currentColourRgb[1] / 255.0f,
                   s->currentColourRgb[2] / 255.0f);
}

// Integer corners need no finiteness check. Each corner's colour index is looked up and scaled
// from 0..255, and the triangle lies at depth 0, fully opaque.
void fill_gl_colour_triangle(ScreenState *s, const int x[3], const int y[3], const int colours[3])
{
    gl::Canvas *c = drawing_canvas(s);
    if (c == nullptr) return;
    gl::ShadedVertex v[3];
    for (int i = 0; i < 3; ++i) {
        std::uint8_t red = 0, green = 0, blue = 0;
        qqGetColor(s, colours[i], red, green, blue);
        v[i] = {static_cast<float>(x[i]),
                static_cast<float>(gl_row(*s, y[i])),
                0.0f,
                red / 255.0f,
                green / 255.0f,
                blue / 255.0f,
                1.0f};
    }
    gl::fill_shaded_triangle(*c, v);
}

void set_gl_blending(ScreenState *s, bool on)
{
    // Goes by current_canvas rather than drawing_canvas, so blending is switched even when
    // blendMode is 2.
    if (gl::Canvas *c = s != nullptr ? current_canvas(*s) : nullptr) gl::set_blending(*c, on);
}

// Reads count RGBA pixels (4*count bytes) of row y. A true result means only that the window has a
// canvas, since nothing is read when count is 0 or less.
bool read_gl_window_row(ScreenState *s, int x, int y, int count, std::uint8_t *rgba)
{
    gl::Canvas *c = s != nullptr ? current_canvas(*s) : nullptr;
    if (c == nullptr) return false;
    gl::read_pixels(*c, x, gl_row(*s, y), count, 1, rgba, true);
    return true;
}

bool write_gl_window_row(ScreenState *s, int x, int y, int count, const std::uint8_t *rgba)
{
    gl::Canvas *c = s != nullptr ? current_canvas(*s) : nullptr;
    if (c == nullptr) return false;
    // draw_pixels writes the row without scissor, depth test or blending, so the composed colours
    // land as given.
    gl::draw_pixels(*c, x, gl_row(*s, y), count, 1, rgba, true);
    return true;
}

} // namespace kavrix
