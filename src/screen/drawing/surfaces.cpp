// Surfaces in memory: their making, pixel access, palettes and bitmap bits.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kernel/platform.h"
#include "screen/drawing/drawing_internal.h"

namespace kavrix::drawing {

bool make_surface(Surface &surface, int width, int height, int bitsPerPixel)
{
    // The surface is reset first, so every failure returns an empty surface.
    surface = Surface{};
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return false;
    if (bitsPerPixel != 32 && bitsPerPixel != 24 && bitsPerPixel != 16 && bitsPerPixel != 8)
        return false;
    // Rows are padded to a multiple of four bytes. For example, 3 pixels at 24 bits is 9 bytes,
    // padded to 12.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * (bitsPerPixel / 8) + 3) / 4 * 4;
    // The byte count is checked in size_t before any allocation, so a large width times height
    // cannot overflow int.
    if (rowBytes * static_cast<std::size_t>(height) > kMaxSurfaceBytes) return false;
    surface.width = width;
    surface.height = height;
    surface.bitsPerPixel = bitsPerPixel;
    surface.rowBytes = static_cast<int>(rowBytes);
    // A dialog in a large font has windows of hundreds of megabytes.
    surface.bits.reserve(rowBytes * static_cast<std::size_t>(height));
    // The hint goes to the reserved buffer. Assigning a size within that capacity keeps the same
    // buffer while it is zero-filled.
    platform::prefer_large_pages(surface.bits.data(), surface.bits.capacity());
    surface.bits.assign(rowBytes * static_cast<std::size_t>(height), 0);
    if (bitsPerPixel == 8) {
        // A grey ramp until a palette is realised, so that indices show.
        for (int i = 0; i < 256; ++i) surface.palette[static_cast<std::size_t>(i)] = rgb(i, i, i);
        surface.paletteSize = 256;
    }
    return true;
}

namespace {

std::uint16_t load_word(const Surface &surface, int x, int y)
{
    const std::uint8_t *p = surface.bits.data() + static_cast<std::size_t>(y) * surface.rowBytes +
                            2 * static_cast<std::size_t>(x);
    // 16-bit pixels are stored low byte first.
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void store_word(Surface &surface, int x, int y, std::uint32_t word)
{
    std::uint8_t *p = surface.bits.data() + static_cast<std::size_t>(y) * surface.rowBytes +
                      2 * static_cast<std::size_t>(x);
    p[0] = static_cast<std::uint8_t>(word & 255);
    p[1] = static_cast<std::uint8_t>((word >> 8) & 255);
}

}  // namespace

Colour surface_pixel(const Surface &surface, int x, int y)
{
    // Reads outside the surface return 0 instead of touching memory.
    if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) return 0;
    const std::uint8_t *p = surface.bits.data() + static_cast<std::size_t>(y) * surface.rowBytes;
    if (surface.bitsPerPixel == 8) return surface.palette[p[x]];
    if (surface.bitsPerPixel == 16) return colour_of_rgb565(load_word(surface, x, y));
    p += static_cast<std::size_t>(x) * (surface.bitsPerPixel / 8);
    // 24- and 32-bit pixels hold blue, green and red in that byte order. The fourth byte of 32-bit
    // pixels is ignored here.
    return rgb(p[2], p[1], p[0]);
}

int nearest_palette_entry(const Surface &surface, Colour colour)
{
    int best = 0;
    int bestDistance = 1 << 30;
    // The match is the smallest sum of channel differences, with ties going to the lower index. An
    // exact match ends the search early, and an empty palette returns 0.
    for (int i = 0; i < surface.paletteSize; ++i) {
        const Colour e = surface.palette[static_cast<std::size_t>(i)];
        const int d = std::abs(red_of(e) - red_of(colour)) + std::abs(green_of(e) - green_of(colour)) +
                      std::abs(blue_of(e) - blue_of(colour));
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
        if (d == 0) break;
    }
    return best;
}

std::size_t get_bitmap_bits(const Surface &surface, std::uint8_t *out, std::size_t size)
{
    // Copies the raw rows, padding included, up to the smaller of the two sizes, and returns how
    // many bytes were copied.
    const std::size_t n = std::min(size, surface.bits.size());
    if (n > 0) std::memcpy(out, surface.bits.data(), n);
    return n;
}

std::size_t set_bitmap_bits(Surface &surface, const std::uint8_t *in, std::size_t size)
{
    const std::size_t n = std::min(size, surface.bits.size());
    if (n > 0) std::memcpy(surface.bits.data(), in, n);
    return n;
}

namespace detail {

void store_pixel(Surface &surface, int x, int y, Colour colour)
{
    std::uint8_t *p = surface.bits.data() + static_cast<std::size_t>(y) * surface.rowBytes;
    if (surface.bitsPerPixel == 8) {
        // A colour whose top byte is 1 is used directly as a palette index from its low byte. Any
        // other colour is matched to the nearest entry.
        p[x] = static_cast<std::uint8_t>((colour >> 24) == 1 ? colour & 255
                                                             : static_cast<Colour>(nearest_palette_entry(surface, colour)));
        return;
    }
    if (surface.bitsPerPixel == 16) {
        store_word(surface, x, y, rgb565_of(colour));
        return;
    }
    p += static_cast<std::size_t>(x) * (surface.bitsPerPixel / 8);
    p[0] = static_cast<std::uint8_t>(blue_of(colour));
    p[1] = static_cast<std::uint8_t>(green_of(colour));
    p[2] = static_cast<std::uint8_t>(red_of(colour));
}

void store_run(Surface &surface, int y, int x0, int x1, Colour colour)
{
    if (x0 >= x1) return;
    // Palette and 16-bit depths need per-pixel conversion, so only 32-bit surfaces take the fast
    // loop.
    if (surface.bitsPerPixel != 32) {
        for (int x = x0; x < x1; ++x) store_pixel(surface, x, y, colour);
        return;
    }
    // Dialogs fill windows of millions of pixels: one loop, the fourth byte kept.
    const auto blue = static_cast<std::uint8_t>(blue_of(colour));
    const auto green = static_cast<std::uint8_t>(green_of(colour));
    const auto red = static_cast<std::uint8_t>(red_of(colour));
    std::uint8_t *p = surface.bits.data() + static_cast<std::size_t>(y) * surface.rowBytes +
                      static_cast<std::size_t>(x0) * 4;
    // Only the first three bytes of each pixel are written, so the fourth byte keeps whatever was
    // there.
    for (int x = x0; x < x1; ++x, p += 4) {
        p[0] = blue;
        p[1] = green;
        p[2] = red;
    }
}

namespace {

// The raw value of a pixel: the palette entry on 8-bit surfaces and the word
// on 16-bit ones, so that the inverting operations work on the bits the
// screen holds, as palette and 16-bit screens do.
std::uint32_t raw_pixel(const Surface &surface, int x, int y)
{
    const std::uint8_t *p = surface.bits.data() + static_cast<std::size_t>(y) * surface.rowBytes;
    if (surface.bitsPerPixel == 8) return p[x];
    if (surface.bitsPerPixel == 16) return load_word(surface, x, y);
    // On 24- and 32-bit surfaces the raw value is the decoded colour itself.
    return surface_pixel(surface, x, y);
}

void store_raw(Surface &surface, int x, int y, std::uint32_t value)
{
    if (surface.bitsPerPixel == 8) {
        surface.bits[static_cast<std::size_t>(y) * surface.rowBytes + static_cast<std::size_t>(x)] =
            static_cast<std::uint8_t>(value);
        return;
    }
    if (surface.bitsPerPixel == 16) {
        store_word(surface, x, y, value);
        return;
    }
    // Only the low 24 bits are kept, which are the bits the inverted or XORed colour's channels
    // sit in.
    store_pixel(surface, x, y, value & 0xFFFFFF);
}

// The pen as the raw value its pixels hold.
std::uint32_t raw_pen(const Surface &surface, Colour colour)
{
    if (surface.bitsPerPixel == 8)
        return (colour >> 24) == 1 ? colour & 255
                                   : static_cast<Colour>(nearest_palette_entry(surface, colour));
    if (surface.bitsPerPixel == 16) return rgb565_of(colour);
    return colour;
}

}  // namespace

void put_pixel(DeviceContext &dc, const Rect &box, int x, int y, Colour colour, RasterOp op)
{
    // Pixels outside the given box are silently dropped. Callers pass the drawable box as the
    // clip.
    if (x < box.left || y < box.top || x >= box.right || y >= box.bottom) return;
    Surface &s = *dc.surface;
    switch (op) {
    case RasterOp::CopyPen: store_pixel(s, x, y, colour); return;
    // Inversion flips the stored bits. On an 8-bit surface, index 10 becomes 245; a 16-bit word
    // keeps its low 16 bits through store_word.
    case RasterOp::Invert: store_raw(s, x, y, ~raw_pixel(s, x, y)); return;
    // The pen is first turned into the same raw form as the pixel, so the XOR works on matching
    // bits.
    case RasterOp::XorPen: store_raw(s, x, y, raw_pixel(s, x, y) ^ raw_pen(s, colour)); return;
    }
}

}  // namespace detail
}  // namespace kavrix::drawing
