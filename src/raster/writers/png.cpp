// The PNG writer (PNG format, second edition, ISO/IEC 15948; zlib format RFC 1950),
// the CRC-32 of chunks and the byte-order swaps.
//
// File layout, all integers big-endian:
//   signature  89 50 4E 47 0D 0A 1A 0A
//   IHDR       width, height (4 bytes each), bit depth 8, colour type 2 (RGB)
//              or 3 (palette), compression 0, filter 0, interlace 0
//   PLTE       palette files: 256 entries of red, green, blue
//   tRNS       with transparency: RGB white (00 FF 00 FF 00 FF) or entry 0
//   IDAT       one chunk: the zlib stream of all rows, each row led by the
//              filter byte 0 (none), packed by libdeflate
//   IEND
// Every chunk is length, type, data and the CRC over type and data.

#include <memory>
#include <new>

#include <libdeflate.h>
#include <zlib.h>

#include "raster/picture_rows.h"
#include "raster/raster_internal.h"

namespace kavrix {

namespace {

// The CRC of PNG chunks is zlib's CRC-32 (reflected, polynomial 0xEDB88320).
// zlib takes a null buffer as a request for the initial value, so empty
// data is left out rather than passed.
std::uint32_t update_crc(std::uint32_t crc, const std::uint8_t *bytes, std::size_t n)
{
    if (n == 0) return crc;
    return static_cast<std::uint32_t>(crc32_z(crc, bytes, n));
}

// type is the 4-letter chunk type; data may be null for an empty chunk.
void write_chunk(RasterSink &sink, const char *type, const std::uint8_t *data, std::size_t n)
{
    sink.put_u32(static_cast<std::uint32_t>(n));
    const auto *type_bytes = reinterpret_cast<const std::uint8_t *>(type);
    sink.put(type_bytes, 4);
    if (n > 0) sink.put(data, n);
    sink.put_u32(update_crc(update_crc(0, type_bytes, 4), data, n));
}

void put_be32(std::uint8_t *p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// The rows of the picture, each led by filter byte 0: colour triples, or
// the indices of the palette rows; null when the size is beyond the raster
// limits or memory is missing.
platform::LargeBlock filtered_rows(GlobalRecord *ctx, const RasterPicture &p, PaletteRows *palette,
                                   std::size_t &size)
{
    const long long row_bytes = static_cast<long long>(p.width) * (palette == nullptr ? 3 : 1) + 1;
    if (!raster_limits::checked_multiply(row_bytes, p.height, raster_limits::kMaxBytes, &size))
        return nullptr;
    platform::LargeBlock rows(platform::allocate_large_block(size));
    if (rows == nullptr) return nullptr;
    for (int r = 0; r < p.height; ++r) {
        std::uint8_t *row =
            rows.get() + static_cast<std::size_t>(r) * static_cast<std::size_t>(row_bytes);
        row[0] = 0;
        if (palette == nullptr)
            read_rgb_row(ctx, p, r, row + 1);
        else
            std::memcpy(row + 1, palette->row(r), static_cast<std::size_t>(p.width));
    }
    return rows;
}

// libdeflate level 7 packs plots at least as small as zlib's default level,
// in about half its time.
constexpr int kPngDeflateLevel = 7;

struct CompressorFree {
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

// Compresses the rows in one call into a new area that starts with "IDAT",
// ready to be written as the chunk's type and data; n receives the stream's
// length.
int compress_rows(const std::uint8_t *rows, std::size_t size, std::unique_ptr<std::uint8_t[]> &out,
                  std::size_t &n)
{
    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(kPngDeflateLevel));
    if (compressor == nullptr) return kWriteCompressorStart;
    // Room for the stream: what libdeflate promises, and never less than
    // size + size / 100 + 17.
    const std::size_t bound = std::max<std::size_t>(
        size + size / 100 + 17, libdeflate_zlib_compress_bound(compressor.get(), size));
    out.reset(new (std::nothrow) std::uint8_t[bound + 4]);
    if (out == nullptr) return kWriteNoMemory;
    std::memcpy(out.get(), "IDAT", 4);
    n = libdeflate_zlib_compress(compressor.get(), rows, size, out.get() + 4, bound);
    return n == 0 ? kWriteCompressorFinish : kWriteOk;
}

} // namespace

std::uint32_t qqpcrc(const std::uint8_t *bytes, int n)
{
    if (bytes == nullptr || n <= 0) return 0;
    return update_crc(0, bytes, static_cast<std::size_t>(n));
}

void qqpswp(std::uint32_t *words, int n)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t v = words[i];
        words[i] = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    }
}

void qqpswp2(std::uint16_t *words, int n)
{
    for (int i = 0; i < n; ++i)
        words[i] = static_cast<std::uint16_t>((words[i] >> 8) | (words[i] << 8));
}

int write_png(GlobalRecord *ctx, const RasterPicture &p, int transparency, RasterSink &sink)
{
    if (p.width < 1 || p.height < 1) return kWriteNoMemory;
    const bool rgb_file = p.rasterFormat == 1;
    static constexpr std::uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    sink.put(kSignature, sizeof kSignature);

    std::uint8_t header[13];
    put_be32(header, static_cast<std::uint32_t>(p.width));
    put_be32(header + 4, static_cast<std::uint32_t>(p.height));
    header[8] = 8;
    header[9] = rgb_file ? 2 : 3;
    header[10] = header[11] = header[12] = 0;
    write_chunk(sink, "IHDR", header, sizeof header);

    // Palette files use the colour table, or the quantiser's palette when the
    // picture holds colours.
    PaletteRows palette;
    if (!rgb_file) {
        const int status = palette.open(ctx, p);
        if (status != kWriteOk) return status;
    }
    std::size_t size = 0;
    const auto rows = filtered_rows(ctx, p, rgb_file ? nullptr : &palette, size);
    if (rows == nullptr) return kWriteNoMemory;
    if (!rgb_file) {
        std::uint8_t entries[3 * 256];
        palette.put_triples(entries);
        write_chunk(sink, "PLTE", entries, sizeof entries);
    }
    if (transparency == 1) {
        static constexpr std::uint8_t kWhite[6] = {0, 0xFF, 0, 0xFF, 0, 0xFF};
        static constexpr std::uint8_t kEntryZero[1] = {0};
        if (rgb_file)
            write_chunk(sink, "tRNS", kWhite, sizeof kWhite);
        else
            write_chunk(sink, "tRNS", kEntryZero, sizeof kEntryZero);
    }

    std::unique_ptr<std::uint8_t[]> stream;
    std::size_t stream_size = 0;
    const int status = compress_rows(rows.get(), size, stream, stream_size);
    if (status != kWriteOk) return status;
    // The chunk's type and data were laid out together: "IDAT" then the stream.
    sink.put_u32(static_cast<std::uint32_t>(stream_size));
    sink.put(stream.get(), stream_size + 4);
    sink.put_u32(update_crc(0, stream.get(), stream_size + 4));
    write_chunk(sink, "IEND", nullptr, 0);
    return kWriteOk;
}

int write_png_file(GlobalRecord *ctx, const RasterPicture &picture, const RasterSettings &settings,
                   RasterSink &sink)
{
    return write_png(ctx, picture, settings.pngTransparency, sink);
}

long long qqppng(GlobalRecord *ctx, std::FILE *file, std::uint8_t *buffer,
                 const RasterPicture &picture, int transparency, int bufferMode,
                 std::size_t bufferSize)
{
    if (bufferMode == 1) {
        RasterSink sink = RasterSink::to_buffer(buffer, buffer != nullptr ? bufferSize : 0);
        const int status = write_png(ctx, picture, transparency, sink);
        if (status != kWriteOk) return status;
        return sink.failed() ? 0 : static_cast<long long>(sink.position());
    }
    RasterSettings settings{};
    settings.pngTransparency = transparency;
    return write_picture_to_file(ctx, file, write_png_file, picture, settings);
}

} // namespace kavrix
