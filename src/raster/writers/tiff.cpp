// The TIFF writer (TIFF 6.0, little-endian, uncompressed): palette, RGB or
// bilevel pictures, one strip per row.
//
// File layout:
//   0   "II", 42, offset 8 of the image file directory
//   8   the directory: the entry count (14 with a colour map, else 13), the
//       entries of 12 bytes (tag, type, count, value or its offset) in tag
//       order, and the next-directory offset 0
//   then the values that do not fit an entry's 4 bytes: the strip offsets
//   and the strip byte counts (height LONGs each, only for more than one
//   row: a single value sits in its entry, where readers look for it), the
//   X and Y resolution rationals, the three BitsPerSample SHORTs 8, 8, 8 of
//   RGB pictures or the colour map of palette pictures (256 reds, greens,
//   blues, each the 8-bit component times 257), and last the rows, top row
//   first. Bilevel rows hold one bit per pixel, most significant first,
//   each row starting on a new byte; 0 is black.

#include <cstdint>
#include <new>
#include <vector>

#include "raster/limits.h"
#include "raster/picture_rows.h"

namespace kavrix {

namespace {

enum TiffType : std::uint32_t { kShort = 3, kLong = 4, kRational = 5 };
enum TiffPixels { kPalette, kRgb, kBilevel };

struct TiffLayout {
    TiffPixels pixels;
    int entries;
    std::uint64_t rowBytes;
    std::uint64_t stripOffsets, stripCounts; // the arrays (unused for one row)
    std::uint64_t resolution;                // X rational, the Y rational after it
    std::uint64_t bitsPerSample;             // RGB: the three SHORTs
    std::uint64_t colourMap;                 // palette: the map
    std::uint64_t firstRow;
    std::uint64_t fileBytes;
};

// The layout of the picture's file; false when the file is too large for
// the 32-bit offsets.
[[nodiscard]] bool layout_of(const RasterPicture &p, TiffLayout &l)
{
    l.pixels = p.rasterFormat == 1 ? kRgb : p.rasterFormat == 2 ? kBilevel : kPalette;
    l.entries = l.pixels == kPalette ? 14 : 13;
    const auto width = static_cast<std::uint64_t>(p.width);
    const auto height = static_cast<std::uint64_t>(p.height);
    l.rowBytes = l.pixels == kRgb ? 3 * width : l.pixels == kBilevel ? (width + 7) / 8 : width;
    std::uint64_t at = 8 + 2 + 12 * static_cast<std::uint64_t>(l.entries) + 4;
    const std::uint64_t array_bytes = height > 1 ? 4 * height : 0;
    l.stripOffsets = at;
    at += array_bytes;
    l.stripCounts = at;
    at += array_bytes;
    l.resolution = at;
    at += 16;
    l.bitsPerSample = at;
    if (l.pixels == kRgb) at += 6;
    l.colourMap = at;
    if (l.pixels == kPalette) at += 3 * 256 * 2;
    l.firstRow = at;
    if (at > raster_limits::kMax32BitFile) return false;
    std::size_t image = 0;
    if (!raster_limits::checked_multiply(static_cast<long long>(l.rowBytes), p.height,
                                         raster_limits::kMax32BitFile - at, &image))
        return false;
    l.fileBytes = at + image;
    return true;
}

void put_entry(RasterSink &sink, std::uint32_t tag, TiffType type, std::uint64_t count,
               std::uint64_t value)
{
    sink.put_le16(tag);
    sink.put_le16(type);
    sink.put_le32(static_cast<std::uint32_t>(count));
    // A single SHORT sits in the first two bytes of the value field.
    if (type == kShort && count == 1) {
        sink.put_le16(static_cast<std::uint32_t>(value));
        sink.put_le16(0);
    } else {
        sink.put_le32(static_cast<std::uint32_t>(value));
    }
}

void write_directory(const RasterPicture &p, const RasterSettings &s, const TiffLayout &l,
                     RasterSink &sink)
{
    const auto height = static_cast<std::uint64_t>(p.height);
    const bool one_row = height == 1;
    sink.put("II", 2);
    sink.put_le16(42);
    sink.put_le32(8);
    sink.put_le16(static_cast<std::uint32_t>(l.entries));
    put_entry(sink, 254, kLong, 1, 0);
    put_entry(sink, 256, kLong, 1, static_cast<std::uint64_t>(p.width));
    put_entry(sink, 257, kLong, 1, height);
    if (l.pixels == kRgb)
        put_entry(sink, 258, kShort, 3, l.bitsPerSample);
    else
        put_entry(sink, 258, kShort, 1, l.pixels == kBilevel ? 1 : 8);
    put_entry(sink, 259, kShort, 1, 1);
    put_entry(sink, 262, kShort, 1, l.pixels == kPalette ? 3 : l.pixels == kRgb ? 2 : 1);
    put_entry(sink, 273, kLong, height, one_row ? l.firstRow : l.stripOffsets);
    put_entry(sink, 277, kShort, 1, l.pixels == kRgb ? 3 : 1);
    put_entry(sink, 278, kShort, 1, 1);
    put_entry(sink, 279, kLong, height, one_row ? l.rowBytes : l.stripCounts);
    put_entry(sink, 282, kRational, 1, l.resolution);
    put_entry(sink, 283, kRational, 1, l.resolution + 8);
    put_entry(sink, 296, kShort, 1, static_cast<std::uint64_t>(s.tiffResolutionUnit));
    if (l.pixels == kPalette) put_entry(sink, 320, kShort, 3 * 256, l.colourMap);
    sink.put_le32(0);
}

void write_values(const RasterPicture &p, const RasterSettings &s, const TiffLayout &l,
                  const PaletteRows &palette, RasterSink &sink)
{
    if (p.height > 1) {
        for (int r = 0; r < p.height; ++r)
            sink.put_le32(static_cast<std::uint32_t>(l.firstRow + l.rowBytes * r));
        for (int r = 0; r < p.height; ++r) sink.put_le32(static_cast<std::uint32_t>(l.rowBytes));
    }
    for (int i = 0; i < 2; ++i) {
        sink.put_le32(static_cast<std::uint32_t>(s.tiffResolution));
        sink.put_le32(1);
    }
    if (l.pixels == kRgb)
        for (int i = 0; i < 3; ++i) sink.put_le16(8);
    if (l.pixels != kPalette) return;
    // c / 255 x 65535 is exactly c x 257.
    for (const std::uint8_t *component : {palette.red, palette.green, palette.blue})
        for (int i = 0; i < 256; ++i) sink.put_le16(component[i] * 257u);
}

// A bilevel row from colour triples: ink is what differs from the page, so
// on a black page every colour but black is white (bit 1), and in reverse
// mode every colour but white is black (bit 0).
void pack_bilevel(const std::uint8_t *rgb, int width, bool reverse, std::uint8_t *out)
{
    for (int x = 0; x < width; x += 8) out[x / 8] = 0;
    for (int x = 0; x < width; ++x, rgb += 3) {
        const bool bit = reverse ? rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255
                                 : rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0;
        if (bit) out[x / 8] = static_cast<std::uint8_t>(out[x / 8] | (0x80 >> (x % 8)));
    }
}

} // namespace

int qqptif(GlobalRecord *ctx, const RasterPicture &p, const RasterSettings &s, RasterSink &sink)
{
    if (p.width < 1 || p.height < 1) return kWriteNoMemory;
    TiffLayout l{};
    if (!layout_of(p, l)) return kWriteTooLarge;
    std::vector<std::uint8_t> rgb, row;
    PaletteRows palette;
    try {
        rgb.assign(3 * static_cast<std::size_t>(p.width), 0);
        row.assign(static_cast<std::size_t>(l.rowBytes), 0);
    } catch (const std::bad_alloc &) {
        return kWriteNoMemory;
    }
    if (l.pixels == kPalette) {
        const int status = palette.open(ctx, p);
        if (status != kWriteOk) return status;
    }
    write_directory(p, s, l, sink);
    write_values(p, s, l, palette, sink);
    for (int r = 0; r < p.height && !sink.failed(); ++r) {
        if (l.pixels == kPalette) {
            sink.put(palette.row(r), row.size());
            continue;
        }
        read_rgb_row(ctx, p, r, rgb.data());
        if (l.pixels == kRgb) {
            sink.put(rgb.data(), rgb.size());
            continue;
        }
        pack_bilevel(rgb.data(), p.width, s.screenMode == 2, row.data());
        sink.put(row.data(), row.size());
    }
    return kWriteOk;
}

} // namespace kavrix
