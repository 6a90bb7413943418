// The BMP reader: Windows and OS/2 bitmaps of 1, 2, 4, 8, 16, 24 and 32 bits
// per pixel, uncompressed, with bit-field masks, or run-length encoded (RLE8,
// RLE4), into RGB rows for the image store or the page.
//
// File layout, all values little-endian:
//   0   "BM", file size (4), reserved (4), offset of the pixel data (4)
//   14  information header: its size (4), then for the 12-byte OS/2 header
//       width, height, planes, bits (2 bytes each); for the 40-byte header
//       and its longer versions (52, 56, 108, 124) width, height (4, signed:
//       a negative height stores rows top first), planes, bits (2),
//       compression (0 none, 1 RLE8, 2 RLE4, 3 and 6 bit fields), image
//       size, resolutions (4 each), colours used, important colours (4);
//       versions from 52 bytes on hold the red, green, blue masks next,
//       from 56 bytes on the alpha mask after them
//   then  the masks of a 40-byte header with bit fields (3 words, 4 with
//         compression 6),
//         the colour table (bit counts up to 8): blue, green, red and a
//         reserved byte per entry (3 bytes under the OS/2 header)
//   data  at the offset given: rows of whole 4-byte words, bottom row first
// The reader honours the header's own size and the data offset, so that
// the longer headers and gaps before the pixels are read right. Bit-field
// pixels with an alpha mask carry their opacity; all others are opaque,
// also 32-bit pixels without bit fields, whose fourth byte writers commonly
// leave zero.

#include <algorithm>
#include <bit>
#include <vector>

#include "raster/readers/bmp_header.h"
#include "raster/readers/byte_reader.h"
#include "raster/images/image_store.h"

namespace kavrix {

namespace {

constexpr ByteOrder kBmpOrder = ByteOrder::Little;

// Palette columns of 256 entries, zero-filled: indices beyond the file's
// table give black.
struct Palette {
    std::uint8_t red[256] = {}, green[256] = {}, blue[256] = {};
};

bool read_masks(ByteReader &in, BmpHeader &h, int count)
{
    for (int k = 0; k < count; ++k)
        if (!in.u32(h.masks[k], kBmpOrder)) return false;
    return true;
}

int read_os2_header(ByteReader &in, BmpHeader &h)
{
    std::uint16_t width, height, planes, bits;
    if (!in.u16(width, kBmpOrder) || !in.u16(height, kBmpOrder) || !in.u16(planes, kBmpOrder) ||
        !in.u16(bits, kBmpOrder) || width == 0 || height == 0)
        return kReadBadFormat;
    h.width = width;
    h.height = height;
    h.bits = bits;
    h.paletteEntryBytes = 3;
    return kReadOk;
}

// The masks of bit-field pixels: inside the header from its 52-byte
// version on (the alpha mask from 56 bytes), after the 40-byte header
// (the alpha mask only with compression 6).
int read_windows_header(ByteReader &in, BmpHeader &h, std::uint32_t headerSize)
{
    const std::uint64_t start = in.position() - 4;
    std::uint32_t width, height, unused;
    std::uint16_t planes, bits;
    if (!in.u32(width, kBmpOrder) || !in.u32(height, kBmpOrder) || !in.u16(planes, kBmpOrder) ||
        !in.u16(bits, kBmpOrder) || !in.u32(h.compression, kBmpOrder) || !in.skip(12) ||
        !in.u32(h.coloursUsed, kBmpOrder) || !in.u32(unused, kBmpOrder))
        return kReadBadFormat;
    const auto signed_width = static_cast<std::int32_t>(width);
    const auto signed_height = static_cast<std::int32_t>(height);
    if (signed_width < 1 || signed_height == 0 || signed_height == INT32_MIN) return kReadBadFormat;
    h.width = signed_width;
    h.topDown = signed_height < 0;
    h.height = h.topDown ? -signed_height : signed_height;
    h.bits = bits;
    const bool fields = h.compression == kBmpBitFields || h.compression == kBmpAlphaFields;
    if (headerSize >= 52 && fields && !read_masks(in, h, headerSize >= 56 ? 4 : 3))
        return kReadBadFormat;
    if (!in.seek(start + headerSize)) return kReadBadFormat;
    if (headerSize == 40 && fields && !read_masks(in, h, h.compression == kBmpAlphaFields ? 4 : 3))
        return kReadBadFormat;
    return kReadOk;
}

// Which bit counts go with which compression.
bool valid_coding(const BmpHeader &h)
{
    switch (h.compression) {
    case kBmpNone:
        return h.bits == 1 || h.bits == 2 || h.bits == 4 || h.bits == 8 || h.bits == 16 ||
               h.bits == 24 || h.bits == 32;
    case kBmpRle8:
        return h.bits == 8 && !h.topDown;
    case kBmpRle4:
        return h.bits == 4 && !h.topDown;
    case kBmpBitFields:
    case kBmpAlphaFields:
        return h.bits == 16 || h.bits == 32;
    default:
        return false;
    }
}

int read_header(ByteReader &in, BmpHeader &h)
{
    if (const int status = read_bmp_header(in, h); status != kReadOk) return status;
    if (!valid_coding(h)) return kReadBadFormat;
    if (h.bits == 16 && h.compression == kBmpNone) {
        h.masks[0] = 0x7C00;
        h.masks[1] = 0x03E0;
        h.masks[2] = 0x001F;
    } else if (h.bits == 32 && h.compression == kBmpNone) {
        h.masks[0] = 0xFF0000;
        h.masks[1] = 0x00FF00;
        h.masks[2] = 0x0000FF;
    }
    // Pixels start at the data offset, never inside the headers.
    if (h.dataOffset < in.position() || h.dataOffset > in.size()) return kReadBadFormat;
    return check_picture_size(h.width, h.height);
}

// The colour table lies between the headers and the pixel data; entries
// that would reach into the pixels are not read.
int read_palette(ByteReader &in, const BmpHeader &h, Palette &p)
{
    if (h.bits > 8) return kReadOk;
    if (h.coloursUsed > 256) return kReadBadFormat;
    const std::uint64_t wanted = h.coloursUsed == 0 ? 1u << h.bits : h.coloursUsed;
    const std::uint64_t room = (h.dataOffset - in.position()) / h.paletteEntryBytes;
    const auto entries = static_cast<int>(std::min(wanted, room));
    for (int i = 0; i < entries; ++i) {
        std::uint8_t entry[4];
        if (!in.read(entry, static_cast<std::size_t>(h.paletteEntryBytes))) return kReadBadFormat;
        p.blue[i] = entry[0];
        p.green[i] = entry[1];
        p.red[i] = entry[2];
    }
    return kReadOk;
}

void put_index(const Palette &p, int index, std::uint8_t *rgb)
{
    rgb[0] = p.red[index];
    rgb[1] = p.green[index];
    rgb[2] = p.blue[index];
}

// One channel of a bit-field pixel scaled to 0..255.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask)
{
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t top = mask >> shift;
    return static_cast<std::uint8_t>(std::uint64_t{(pixel & mask) >> shift} * 255 / top);
}

bool has_opacity(const BmpHeader &h)
{
    return h.masks[3] != 0;
}

// One file row into RGB pixels, and into opacities when the pixels carry
// them.
void convert_row(const BmpHeader &h, const Palette &p, const std::uint8_t *in, std::uint8_t *rgb,
                 std::uint8_t *alpha)
{
    for (int i = 0; i < h.width; ++i, rgb += 3) {
        if (h.bits <= 8) {
            put_index(p, packed_sample(in, static_cast<std::size_t>(i), h.bits), rgb);
        } else if (h.bits == 24) {
            const std::uint8_t *px = in + 3 * static_cast<std::size_t>(i);
            rgb[0] = px[2];
            rgb[1] = px[1];
            rgb[2] = px[0];
        } else {
            const std::size_t bytes = static_cast<std::size_t>(h.bits / 8);
            const std::uint8_t *px = in + bytes * static_cast<std::size_t>(i);
            const std::uint32_t v = bytes == 2 ? load_u16(px, kBmpOrder) : load_u32(px, kBmpOrder);
            for (int c = 0; c < 3; ++c) rgb[c] = channel(v, h.masks[c]);
            if (alpha != nullptr) alpha[i] = channel(v, h.masks[3]);
        }
    }
}

int decode_rows(ByteReader &in, const BmpHeader &h, const Palette &p, ImageRows &rows)
{
    // Rows are whole 4-byte words; the width is within the pixel cap, so
    // this stays far inside 64 bits.
    const std::size_t row_bytes =
        (static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.bits) + 31) / 32 * 4;
    const auto width = static_cast<std::size_t>(h.width);
    std::vector<std::uint8_t> file_row(row_bytes), rgb(3 * width);
    std::vector<std::uint8_t> alpha(has_opacity(h) ? width : 0);
    std::uint8_t *opacities = alpha.empty() ? nullptr : alpha.data();
    for (int i = 0; i < h.height; ++i) {
        if (!in.read(file_row.data(), row_bytes)) return kReadBadFormat; // truncated
        convert_row(h, p, file_row.data(), rgb.data(), opacities);
        rows.emit(rgb.data(), opacities, 0, h.topDown ? i : h.height - 1 - i, h.width);
    }
    return kReadOk;
}

// Run-length data: counters of the column and of the row from the bottom,
// each held at the picture's edge once past it (all further pixels there
// are dropped), so that deltas cannot overflow them.
struct RunPosition {
    int column = 0, row = 0;
};

void emit_run(const BmpHeader &h, const Palette &p, const std::uint8_t *indices, int n,
              RunPosition &at, ImageRows &rows)
{
    std::uint8_t rgb[3 * 255];
    for (int i = 0; i < n; ++i) put_index(p, indices[i], rgb + 3 * i);
    if (at.row < h.height) rows.emit(rgb, nullptr, at.column, h.height - 1 - at.row, n);
    at.column =
        static_cast<int>(std::min<long long>(static_cast<long long>(at.column) + n, h.width));
}

// Indices of n pixels from packed bytes: one a byte, or two nibbles (the
// high one first).
void unpack_indices(const std::uint8_t *bytes, int n, int bits, std::uint8_t *indices)
{
    for (int i = 0; i < n; ++i)
        indices[i] = static_cast<std::uint8_t>(
            bits == 8 ? bytes[i] : (i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 15));
}

int decode_run_length(ByteReader &in, const BmpHeader &h, const Palette &p, ImageRows &rows)
{
    RunPosition at;
    std::uint8_t indices[255], bytes[255];
    for (;;) {
        const int count = in.next_byte(), value = in.next_byte();
        if (count < 0 || value < 0) return kReadBadFormat; // no end-of-bitmap code
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                indices[i] = static_cast<std::uint8_t>(
                    h.bits == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 15));
            emit_run(h, p, indices, count, at, rows);
            continue;
        }
        if (value == 0) { // end of line
            at.column = 0;
            at.row = std::min(at.row + 1, h.height);
        } else if (value == 1) { // end of bitmap
            return kReadOk;
        } else if (value == 2) { // delta
            const int dx = in.next_byte(), dy = in.next_byte();
            if (dx < 0 || dy < 0) return kReadBadFormat;
            at.column = std::min(at.column + dx, h.width);
            at.row = std::min(at.row + dy, h.height);
        } else { // absolute run, padded to a whole 2-byte word
            const int n_bytes = h.bits == 8 ? value : (value + 1) / 2;
            if (!in.read(bytes, static_cast<std::size_t>(n_bytes))) return kReadBadFormat;
            if (n_bytes % 2 == 1 && !in.skip(1)) return kReadBadFormat;
            unpack_indices(bytes, value, h.bits, indices);
            emit_run(h, p, indices, value, at, rows);
        }
    }
}

int decode_pixels(GlobalRecord *ctx, ByteReader &in, const ImageTarget &target)
{
    BmpHeader h;
    if (const int status = read_header(in, h); status != kReadOk) return status;
    Palette palette;
    if (const int status = read_palette(in, h, palette); status != kReadOk) return status;
    if (!in.seek(h.dataOffset)) return kReadBadFormat;
    if (const int status = create_target_store(ctx, target, h.width, h.height, has_opacity(h));
        status != kReadOk)
        return status;
    ImageRows rows(ctx, target, h.width, h.height);
    if (h.compression == kBmpRle8 || h.compression == kBmpRle4)
        return decode_run_length(in, h, palette, rows);
    return decode_rows(in, h, palette, rows);
}

} // namespace

int read_bmp_header(ByteReader &in, BmpHeader &h)
{
    h = BmpHeader{};
    std::uint8_t signature[2];
    std::uint32_t headerSize;
    if (!in.read(signature, 2) || signature[0] != 'B' || signature[1] != 'M' || !in.skip(8) ||
        !in.u32(h.dataOffset, kBmpOrder) || !in.u32(headerSize, kBmpOrder))
        return kReadBadFormat;
    if (headerSize == 12) return read_os2_header(in, h);
    if (headerSize >= 40) return read_windows_header(in, h, headerSize);
    return kReadBadFormat;
}

int decode_bmp(GlobalRecord *ctx, ByteReader &in, const ImageTarget &target)
{
    return finish_image_read(ctx, target, decode_pixels(ctx, in, target));
}

int qqpibmp(GlobalRecord *ctx, const char *fileName, const ImageTarget &target)
{
    return read_image_file(ctx, fileName, target, decode_bmp);
}

} // namespace kavrix
