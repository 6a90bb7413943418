// The z-buffer and transparency on a screen window: the shaded spans write
// straight into the window bitmap that image mode holds in memory (blue,
// green, red on 24- and 32-bit bitmaps, 5-6-5 words on 16-bit ones, palette
// pixels on 8-bit ones), through the same span code as the memory raster.
// Also the erasure of that bitmap and the copy of the window picture into
// the transparency layer.

#include <algorithm>
#include <cstring>

#include "kernel/global_record.h"
#include "screen/screen_gl.h"

namespace kavrix {

namespace {

int palette_pixel_of_index(const ScreenState &s, int index)
{
    return screen_palette_entry(s, index & 0xFF);
}

} // namespace

bool screen_span_pixels(ScreenState &s, SpanPixels &out)
{
    if (!draws_direct(s)) return false;
    drawing::Surface &b = *s.windowTable->currentPixmap;
    const int bytes = b.bitsPerPixel / 8;
    if (bytes < 1 || bytes > 4) return false;
    out = {
        b.bits.data(), static_cast<std::size_t>(b.rowBytes),         b.width, b.height, bytes, true,
        false,         bytes == 1 ? palette_pixel_of_index : nullptr};
    return true;
}

void qqwhln(ScreenState *s, double x1, double x2, int row, const double *c1, const double *c2,
            double z1, double z2)
{
    SpanPixels to{};
    if (s != nullptr && screen_span_pixels(*s, to))
        draw_colour_span(s, to, x1, x2, row, c1, c2, z1, z2);
}

void qqwhln2(ScreenState *s, int x1, int x2, int row, double c1, double c2)
{
    SpanPixels to{};
    if (s != nullptr && screen_span_pixels(*s, to)) draw_index_span(s, to, x1, x2, row, c1, c2);
}

void qqwhln3(ScreenState *s, int x1, int x2, int row, const int *xq, const int *yq, const int *cq)
{
    SpanPixels to{};
    if (s != nullptr && screen_span_pixels(*s, to))
        draw_bilinear_span(s, to, x1, x2, row, xq, yq, cq);
}

void load_rgb565(const std::uint8_t *p, std::uint8_t rgb[3])
{
    const drawing::Colour c =
        drawing::colour_of_rgb565(static_cast<std::uint16_t>(p[0] | p[1] << 8));
    rgb[0] = static_cast<std::uint8_t>(drawing::red_of(c));
    rgb[1] = static_cast<std::uint8_t>(drawing::green_of(c));
    rgb[2] = static_cast<std::uint8_t>(drawing::blue_of(c));
}

void store_rgb565(std::uint8_t *p, const std::uint8_t rgb[3])
{
    const std::uint16_t word = drawing::rgb565_of(drawing::rgb(rgb[0], rgb[1], rgb[2]));
    p[0] = static_cast<std::uint8_t>(word & 0xFF);
    p[1] = static_cast<std::uint8_t>(word >> 8);
}

void qqErasePixmap(ScreenState *s)
{
    SpanPixels to{};
    if (s == nullptr || !screen_span_pixels(*s, to)) return;
    if (to.bytesPerPixel == 2) {
        // The plot's colour stays current for what is drawn after.
        const int colour = s->rasterColour;
        fill_screen_rect(*s, 0, 0, s->pictureWidth, s->pictureHeight, 0);
        select_screen_colour(*s, colour);
        return;
    }
    const std::uint8_t grey = s->whiteBackground == 1 ? 255 : 0;
    std::uint8_t value = grey;
    if (to.bytesPerPixel == 1)
        value = static_cast<std::uint8_t>(to.indexByte(*s, qqGetIndex(s, grey, grey, grey)));
    std::memset(to.rows, value, to.rowBytes * static_cast<std::size_t>(to.height));
}

void qqCopyImage(ScreenState *s)
{
    if (s == nullptr) return;
    if (gl::Canvas *c = current_canvas(*s)) {
        copy_gl_picture_to_layer(*s, *c);
        return;
    }
    SpanPixels from{};
    if (s == nullptr || s->pixelRows == nullptr || !screen_span_pixels(*s, from) ||
        from.bytesPerPixel == 1)
        return;
    const int width = std::min(s->pictureWidth, from.width);
    const int height = std::min(s->pictureHeight, from.height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *in = from.rows + static_cast<std::size_t>(y) * from.rowBytes;
        std::uint8_t *out = s->pixelRows + static_cast<std::size_t>(y) * s->rowBytes;
        for (int x = 0; x < width; ++x, in += from.bytesPerPixel, out += 4) {
            load_span_colour(from, in, out);
            out[3] = 0;
        }
    }
}

} // namespace kavrix
