// The BMP writer: an uncompressed Windows bitmap with the 40-byte
// information header, 24-bit true colour or 8-bit palette pixels.
//
// File layout, little-endian:
//   0   "BM", file size, 0, offset of the pixels (54 + 4 x colours)
//   14  header size 40, width, height (positive: rows bottom up), planes 1,
//       bits per pixel 24 or 8, compression 0, image size, horizontal and
//       vertical resolution (pixels per metre), colours used and important
//       (256 for 8 bits, 0 for 24)
//   54  palette: colours x blue, green, red, 0
//   then the rows from the bottom row up, each padded with zero bytes to a
//   multiple of 4; true colours stored blue, green, red.

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "raster/limits.h"
#include "raster/picture_rows.h"

namespace kavrix {

namespace {

constexpr std::uint64_t kHeaderBytes = 54;

struct BmpLayout {
    bool trueColour;
    int colours;          // palette entries: 0 or 256
    std::uint64_t stride; // bytes per stored row
    std::uint64_t imageBytes;
    std::uint64_t fileBytes;
};

// The layout of the picture's file; false when the file is too large for
// the 32-bit size fields.
[[nodiscard]] bool layout_of(const RasterPicture &p, BmpLayout &l)
{
    l.trueColour = p.rasterFormat == 1;
    l.colours = l.trueColour ? 0 : 256;
    const std::uint64_t row = static_cast<std::uint64_t>(p.width) * (l.trueColour ? 3 : 1);
    l.stride = (row + 3) / 4 * 4;
    const std::size_t headers = kHeaderBytes + 4 * static_cast<std::size_t>(l.colours);
    std::size_t image = 0;
    if (!raster_limits::checked_multiply(static_cast<long long>(l.stride), p.height,
                                         raster_limits::kMax32BitFile - headers, &image))
        return false;
    l.imageBytes = image;
    l.fileBytes = headers + image;
    return true;
}

void write_headers(const RasterPicture &p, const RasterSettings &s, const BmpLayout &l,
                   RasterSink &sink)
{
    sink.put("BM", 2);
    sink.put_le32(static_cast<std::uint32_t>(l.fileBytes));
    sink.put_le32(0);
    sink.put_le32(
        static_cast<std::uint32_t>(kHeaderBytes + 4 * static_cast<std::uint64_t>(l.colours)));
    sink.put_le32(40);
    sink.put_le32(static_cast<std::uint32_t>(p.width));
    sink.put_le32(static_cast<std::uint32_t>(p.height));
    sink.put_le16(1);
    sink.put_le16(l.trueColour ? 24 : 8);
    sink.put_le32(0);
    sink.put_le32(static_cast<std::uint32_t>(l.imageBytes));
    sink.put_le32(static_cast<std::uint32_t>(s.bmpResolution));
    sink.put_le32(static_cast<std::uint32_t>(s.bmpResolution));
    sink.put_le32(static_cast<std::uint32_t>(l.colours));
    sink.put_le32(static_cast<std::uint32_t>(l.colours));
}

void write_palette(const PaletteRows &palette, RasterSink &sink)
{
    std::uint8_t entries[4 * 256];
    for (int i = 0; i < 256; ++i) {
        entries[4 * i] = palette.blue[i];
        entries[4 * i + 1] = palette.green[i];
        entries[4 * i + 2] = palette.red[i];
        entries[4 * i + 3] = 0;
    }
    sink.put(entries, sizeof entries);
}

} // namespace

int qqpbmp(GlobalRecord *ctx, const RasterPicture &p, const RasterSettings &s, RasterSink &sink)
{
    if (p.width < 1 || p.height < 1) return kWriteNoMemory;
    BmpLayout l{};
    if (!layout_of(p, l)) return kWriteTooLarge;
    std::vector<std::uint8_t> row;
    PaletteRows palette;
    try {
        row.assign(static_cast<std::size_t>(l.stride), 0);
    } catch (const std::bad_alloc &) {
        return kWriteNoMemory;
    }
    if (!l.trueColour) {
        const int status = palette.open(ctx, p);
        if (status != kWriteOk) return status;
    }
    write_headers(p, s, l, sink);
    if (!l.trueColour) write_palette(palette, sink);
    for (int r = p.height - 1; r >= 0 && !sink.failed(); --r) {
        if (l.trueColour) {
            read_rgb_row(ctx, p, r, row.data());
            qqswprgb(row.data(), p.width);
        } else {
            std::memcpy(row.data(), palette.row(r), static_cast<std::size_t>(p.width));
        }
        sink.put(row.data(), row.size());
    }
    return kWriteOk;
}

} // namespace kavrix
