// Row work of the PNG reader: sizes of rows and Adam7 pass rows, the five
// row filters undone as the PNG standard defines them, and the conversion
// of every colour type and depth to 8-bit RGB and opacity (16-bit samples
// keep their high byte; depths below 8 are scaled to 0..255).

#include "raster/png_rows.h"

#include <cstdlib>

#include "raster/readers/byte_reader.h"
#include "raster/images/image_store.h"

namespace kavrix {

namespace {

// Samples per pixel by PNG colour type: 2 (RGB) has three, 4 (grey with alpha) two, 6 (RGB with
// alpha) four; grey (0), palette (3) and any other value have one.
int samples_per_pixel(int colourType)
{
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// Factor that brings a sample of a small depth to 0..255.
int grey_scale(int depth)
{
    // Depth 1 maps 1 to 255, depth 2 maps 3 to 3 * 85 = 255, and depth 4 maps 15 to 15 * 17 = 255;
    // depths 8 and 16 keep the value.
    switch (depth) {
    case 1:
        return 255;
    case 2:
        return 85;
    case 4:
        return 17;
    default:
        return 1;
    }
}

void convert_grey(const PngHeader &h, const std::uint8_t *row, int n, std::uint8_t *rgb,
                  std::uint8_t *alpha)
{
    // A grey tRNS chunk holds one 16-bit sample, so a length of 2 marks a keyed file.
    const bool keyed = h.transparencyLength == 2;
    const std::uint8_t *key = h.transparency.data();
    for (int i = 0; i < n; ++i) {
        bool transparent = false;
        std::uint8_t grey;
        if (h.depth == 16) {
            const std::uint8_t *s = row + 2 * static_cast<std::size_t>(i);
            grey = s[0];
            transparent = keyed && s[0] == key[0] && s[1] == key[1];
        } else {
            const int raw = packed_sample(row, static_cast<std::size_t>(i), h.depth);
            grey = static_cast<std::uint8_t>(raw * grey_scale(h.depth));
            // Below 16 bits the sample is compared, before scaling, with the key's low byte. For
            // example, at depth 4 the key 00 0F matches raw 15, which is stored as grey 255.
            transparent = keyed && raw == key[1];
        }
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = grey;
        alpha[i] = transparent ? 0 : 255;
    }
}

void convert_rgb(const PngHeader &h, const std::uint8_t *row, int n, std::uint8_t *rgb,
                 std::uint8_t *alpha)
{
    const bool keyed = h.transparencyLength == 6;
    const std::uint8_t *key = h.transparency.data();
    const std::size_t bytes = h.depth == 16 ? 6 : 3;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t *s = row + bytes * static_cast<std::size_t>(i);
        // The pixel starts as transparent only in a keyed file and stays so only if all three
        // channels match their 16-bit key samples.
        bool transparent = keyed;
        for (int c = 0; c < 3; ++c) {
            if (h.depth == 16) {
                rgb[3 * i + c] = s[2 * c];
                transparent =
                    transparent && s[2 * c] == key[2 * c] && s[2 * c + 1] == key[2 * c + 1];
            } else {
                rgb[3 * i + c] = s[c];
                // An 8-bit channel is compared with the low byte of its two-byte key sample.
                transparent = transparent && s[c] == key[2 * c + 1];
            }
        }
        alpha[i] = transparent ? 0 : 255;
    }
}

bool convert_palette(const PngHeader &h, const std::uint8_t *row, int n, std::uint8_t *rgb,
                     std::uint8_t *alpha)
{
    bool inside = true;
    for (int i = 0; i < n; ++i) {
        int index = packed_sample(row, static_cast<std::size_t>(i), h.depth);
        // Opacity comes from the unclamped index: an index at or past the tRNS length is opaque.
        alpha[i] =
            index < h.transparencyLength ? h.transparency[static_cast<std::size_t>(index)] : 255;
        // An index past the palette takes entry 0's colour and makes the row report false, but the
        // loop goes on through the rest of the row.
        if (index >= h.paletteEntries) {
            inside = false;
            index = 0;
        }
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = h.palette[3 * static_cast<std::size_t>(index) + c];
    }
    return inside;
}

// Colour types 4 and 6: grey or RGB samples followed by an alpha sample.
void convert_with_alpha(const PngHeader &h, const std::uint8_t *row, int n, std::uint8_t *rgb,
                        std::uint8_t *alpha)
{
    const int samples = samples_per_pixel(h.colourType);
    const std::size_t width = h.depth == 16 ? 2 : 1; // high byte first
    const std::size_t pixel = width * static_cast<std::size_t>(samples);
    for (int i = 0; i < n; ++i) {
        const std::uint8_t *s = row + pixel * static_cast<std::size_t>(i);
        // Grey with alpha copies its one grey sample into all three channels. At 16 bits each
        // sample is two bytes and only its first (high) byte is kept; for example, in RGBA the
        // alpha sits at byte 6 of 8.
        for (int c = 0; c < 3; ++c) rgb[3 * i + c] = samples == 2 ? s[0] : s[width * c];
        alpha[i] = s[width * static_cast<std::size_t>(samples - 1)];
    }
}

std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    // For example, a = 10, b = 20, c = 15 gives p = 15 and distances 5, 5 and 0, so c wins. On a
    // tie, a is preferred over b, and b over c.
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

} // namespace

void resolve_background(PngHeader &h)
{
    if (h.hasBackground && h.colourType == 3) {
        const int i = h.backgroundIndex;
        for (int c = 0; c < 3; ++c)
            h.background[c] =
                i >= 0 && i < h.paletteEntries ? h.palette[3 * static_cast<std::size_t>(i) + c] : 0;
    }
    // hasOpacity is derived here, so it must be called after the palette, tRNS and alpha fields
    // are set.
    h.hasOpacity = h.alphaChannel || h.transparencyLength > 0;
    // Only an alpha channel is composited with the background. A tRNS file
    // keeps its opacity rows, so its transparent pixels show the page and
    // not their colour or the file's background; its stored opacity stays
    // valid (alphaUnused 0), whether the picture is plain or interlaced.
    h.composite = h.alphaChannel && h.hasBackground;
}

std::size_t png_row_bytes(const PngHeader &h, int n)
{
    const std::size_t bits = static_cast<std::size_t>(n) * static_cast<std::size_t>(h.depth) *
                             static_cast<std::size_t>(samples_per_pixel(h.colourType));
    // Bits are rounded up to whole bytes: 5 one-bit grey pixels take 1 byte, and 3 sixteen-bit RGB
    // pixels take 144 bits, or 18 bytes.
    return (bits + 7) / 8;
}

std::size_t png_filter_step(const PngHeader &h)
{
    const std::size_t bits = static_cast<std::size_t>(h.depth) *
                             static_cast<std::size_t>(samples_per_pixel(h.colourType));
    // Depths below a byte still step by one byte; 16-bit RGBA steps by 8.
    return bits < 8 ? 1 : bits / 8;
}

int qqpngpix(int width, int first, int step)
{
    // For example, a pass starting at column 4 in steps of 8 on a width of 10 holds (10 - 4 + 7) /
    // 8 = 1 pixel, and holds none on a width of 4.
    return width > first ? (width - first + step - 1) / step : 0;
}

void qqpfiltr(int filter, std::uint8_t *row, const std::uint8_t *above, std::size_t n,
              std::size_t step)
{
    for (std::size_t i = 0; i < n; ++i) {
        // The loop runs left to right, so left reads a byte already unfiltered in this pass, which
        // the Sub, Average and Paeth filters need; the first step bytes see 0 on the left and in
        // the corner.
        const int left = i >= step ? row[i - step] : 0;
        const int up = above[i];
        const int corner = i >= step ? above[i - step] : 0;
        int add = 0;
        switch (filter) {
        case 1:
            add = left;
            break;
        case 2:
            add = up;
            break;
        case 3:
            // The average is taken on values 0..255 and floored before the byte addition.
            add = (left + up) / 2;
            break;
        case 4:
            add = paeth(static_cast<std::uint8_t>(left), static_cast<std::uint8_t>(up),
                        static_cast<std::uint8_t>(corner));
            break;
        // Type 0 (None) and unknown types return before touching the row.
        default:
            return;
        }
        // The sum wraps modulo 256 through the cast.
        row[i] = static_cast<std::uint8_t>(row[i] + add);
    }
}

bool convert_png_row(const PngHeader &h, const std::uint8_t *row, int n, std::uint8_t *rgb,
                     std::uint8_t *alpha)
{
    switch (h.colourType) {
    case 0:
        convert_grey(h, row, n, rgb, alpha);
        return true;
    case 2:
        convert_rgb(h, row, n, rgb, alpha);
        return true;
    case 3:
        return convert_palette(h, row, n, rgb, alpha);
    // Types 4 and 6, and any other value, take the alpha-channel path.
    default:
        convert_with_alpha(h, row, n, rgb, alpha);
        return true;
    }
}

// The caller applies this only where composite is set; transparent pixels tend towards
// background[c] by their opacity through blend_byte.
void qqpngbgd(const PngHeader &h, std::uint8_t *rgb, const std::uint8_t *alpha, int n)
{
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = blend_byte(alpha[i], rgb[3 * i + c], h.background[c]);
}

} // namespace kavrix
