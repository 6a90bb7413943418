// Row spans of the shaded 3D output: colour and depth interpolated along a
// row with an optional depth test and alpha blending (qqvhln), and spans of
// colour indices interpolated along the row (qqvhln2) or over a quadrangle
// (qqvhln3). The same spans draw into a screen window's bitmap (qqwhln and
// its twins): only the pixel layout of the target differs.
//
// Colour channels are on 0..255 and depths run from 0 (near) to 1 (far).
// Interpolated values are rounded by adding 0.5 and truncating, and channels
// are kept inside 0..255 whatever the ends gave.

#include <cmath>
#include <cstring>

#include "raster/raster_internal.h"

namespace kavrix {

namespace {

std::uint8_t channel_byte(double v)
{
    return static_cast<std::uint8_t>(std::clamp(trunc_to_int(v), 0, 255));
}

// The value at column u of a span from (x1, v1) to (x2, v2): the end values
// beyond the ends, else the line through them.
double along(double u, double x1, double x2, double v1, double v2, double slope)
{
    if (u < x1) return v1;
    if (u > x2) return v2;
    return v1 + (u - x1) * slope;
}

// The clip of a span: pixelClip within the picture and the target.
PixelRect span_clip(const ScreenState &s, const SpanPixels &to)
{
    PixelRect c = clip_rect(s);
    c.xmax = std::min(c.xmax, to.width - 1);
    c.ymax = std::min(c.ymax, to.height - 1);
    return c;
}

std::uint8_t *span_row(const SpanPixels &to, int y)
{
    return to.rows + static_cast<std::size_t>(y) * to.rowBytes;
}

std::uint8_t index_byte(const ScreenState &s, const SpanPixels &to, int index)
{
    return static_cast<std::uint8_t>(to.indexByte != nullptr ? to.indexByte(s, index) : index);
}

// Writes colour index (taken modulo 256) at pixel x of a row: the byte on
// 1-byte pixels, the table colour on the others.
void put_span_index(const ScreenState &s, const SpanPixels &to, std::uint8_t *row, int x, int index,
                    std::uint8_t alpha)
{
    index &= 0xFF;
    if (to.bytesPerPixel == 1) {
        row[x] = index_byte(s, to, index);
        return;
    }
    const std::uint8_t rgb[3] = {s.colourTableRed[index], s.colourTableGreen[index],
                                 s.colourTableBlue[index]};
    store_span_colour(to, row + static_cast<std::size_t>(x) * to.bytesPerPixel, rgb, alpha);
}

} // namespace

SpanPixels raster_span_pixels(const ScreenState &s)
{
    const bool rgba = s.rgbaRaster == 1;
    return {s.pixelRows,    static_cast<std::size_t>(std::max(s.rowBytes, 0)),
            s.pictureWidth, s.pictureHeight,
            rgba ? 4 : 1,   false,
            rgba,           nullptr};
}

SpanPixel span_pixel(ScreenState *s, const SpanPixels &to, const std::uint8_t rgb[3])
{
    SpanPixel p{};
    if (to.bytesPerPixel == 1)
        p.bytes[0] = index_byte(*s, to, qqGetIndex(s, rgb[0], rgb[1], rgb[2]));
    else
        store_span_colour(to, p.bytes, rgb, alpha_byte(*s));
    return p;
}

void write_span_pixel(const SpanPixels &to, int x, int y, const SpanPixel &p)
{
    // The fourth byte of a window bitmap's pixel is left as it is.
    const std::size_t n =
        to.writesAlpha ? 4 : static_cast<std::size_t>(std::min(to.bytesPerPixel, 3));
    std::memcpy(span_row(to, y) + static_cast<std::size_t>(x) * to.bytesPerPixel, p.bytes, n);
}

void draw_colour_span(ScreenState *s, const SpanPixels &to, double x1, double x2, int y,
                      const double *colour1, const double *colour2, double z1, double z2)
{
    if (s == nullptr || to.rows == nullptr || colour1 == nullptr || colour2 == nullptr) return;
    if (std::isnan(x1) || std::isnan(x2)) return;
    const PixelRect clip = span_clip(*s, to);
    if (!clip.contains_y(y)) return;
    const int r1 = trunc_to_int(x1), r2 = trunc_to_int(x2);
    if (r1 > clip.xmax || r2 < clip.xmin) return;
    const int first = std::max(r1, clip.xmin), last = std::min(r2, clip.xmax);

    const bool flat = r1 == r2;
    const double dx = x1 - x2;
    const double z_slope = flat ? 0.0 : (z1 - z2) / dx;
    double c_slope[3];
    for (int k = 0; k < 3; ++k) c_slope[k] = flat ? 0.0 : (colour1[k] - colour2[k]) / dx;

    float *depth = fitting_depth_array(*s);
    const bool depth_test = depth != nullptr;
    const bool colour = to.bytesPerPixel != 1;
    const bool blend = colour && s->alphaBlendOn == 1;
    const bool reverse = s->whiteBackground == 1 && s->screenLightingOn == 1;
    const std::uint8_t alpha = alpha_byte(*s);
    const double a = alpha / 255.0;
    std::uint8_t *row = span_row(to, y);
    const std::size_t depth_row =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pictureWidth);

    for (int x = first; x <= last; ++x) {
        const double u = x;
        const double z = along(u, x1, x2, z1, z2, z_slope);
        if (depth_test) {
            const double stored = depth[depth_row + x];
            // Blended drawing must lie clearly in front; opaque drawing may
            // repeat a depth already there.
            const bool pass = blend ? stored > z + 0.001 : stored >= z - 0.000001;
            if (!pass) continue;
            depth[depth_row + x] = static_cast<float>(z);
        }
        std::uint8_t rgb[3];
        for (int k = 0; k < 3; ++k)
            rgb[k] = channel_byte(along(u, x1, x2, colour1[k], colour2[k], c_slope[k]));
        if (reverse) qqGetReverse(rgb);
        if (!colour) {
            row[x] = index_byte(*s, to, qqGetIndex(s, rgb[0], rgb[1], rgb[2]));
            continue;
        }
        std::uint8_t *p = row + static_cast<std::size_t>(x) * to.bytesPerPixel;
        if (blend) {
            std::uint8_t old[3];
            load_span_colour(to, p, old);
            for (int k = 0; k < 3; ++k)
                rgb[k] = static_cast<std::uint8_t>((1.0 - a) * old[k] + a * rgb[k] + 0.5);
        }
        store_span_colour(to, p, rgb, alpha);
    }
}

void draw_index_span(ScreenState *s, const SpanPixels &to, int x1, int x2, int y, double c1,
                     double c2)
{
    if (s == nullptr || to.rows == nullptr) return;
    const PixelRect clip = span_clip(*s, to);
    if (!clip.contains_y(y) || x1 > clip.xmax || x2 < clip.xmin) return;
    const int first = std::max(x1, clip.xmin), last = std::min(x2, clip.xmax);
    const double slope = x1 == x2 ? 0.0 : (c1 - c2) / (static_cast<double>(x1) - x2);
    const std::uint8_t alpha = alpha_byte(*s);
    std::uint8_t *row = span_row(to, y);
    for (int x = first; x <= last; ++x)
        put_span_index(*s, to, row, x, trunc_to_int(c1 + (static_cast<double>(x) - x1) * slope),
                       alpha);
}

void draw_bilinear_span(ScreenState *s, const SpanPixels &to, int x1, int x2, int y, const int *xq,
                        const int *yq, const int *cq)
{
    if (s == nullptr || to.rows == nullptr || xq == nullptr || yq == nullptr || cq == nullptr)
        return;
    const PixelRect clip = span_clip(*s, to);
    if (!clip.contains_y(y) || x1 > clip.xmax || x2 < clip.xmin) return;
    const int first = std::max(x1, clip.xmin), last = std::min(x2, clip.xmax);
    const std::uint8_t alpha = alpha_byte(*s);
    std::uint8_t *row = span_row(to, y);
    for (int x = first; x <= last; ++x) {
        const int index = qqGetBilinear(x, y, xq, yq, cq);
        if (index != -1) put_span_index(*s, to, row, x, index, alpha);
    }
}

void qqvhln(ScreenState *s, double x1, double x2, int y, const double *colour1,
            const double *colour2, double z1, double z2)
{
    if (s != nullptr)
        draw_colour_span(s, raster_span_pixels(*s), x1, x2, y, colour1, colour2, z1, z2);
}

void qqvhln2(ScreenState *s, int x1, int x2, int y, double c1, double c2)
{
    if (s != nullptr) draw_index_span(s, raster_span_pixels(*s), x1, x2, y, c1, c2);
}

void qqvhln3(ScreenState *s, int x1, int x2, int y, const int *xq, const int *yq, const int *cq)
{
    if (s != nullptr) draw_bilinear_span(s, raster_span_pixels(*s), x1, x2, y, xq, yq, cq);
}

} // namespace kavrix
