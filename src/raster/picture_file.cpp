// The library's own picture file as the memory raster writes and reads it:
// the 80-byte header of the screen driver (tag "VIRT ") and the raw rows.
//
// The memory raster writes fields width, height, 8 or 24, width or 3 x
// width, 8 or 24, 32, 0, pixel kind 1 (indices) or 5 (red, green, blue), 0:
// index rows as they are, RGBA rows as triples without alpha. The reader
// takes 8-, 24- and 32-bit rows of any writer into the raster from its top
// left corner. Every size comes from the header, whose fields hold at most
// five digits, and is checked against the file's length before a pixel of
// the raster changes.

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "raster/raster_internal.h"
#include "raster/writers/raster_writer.h"

namespace kavrix {

namespace {

using PictureHeader = PictureLayout;

enum PictureReadStatus {
    kPictureOk = 0,
    kPictureCannotOpen = 1,
    kPictureNoMemory = 2,
    kPictureFormat = 3
};

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

void map_palette_values(std::uint8_t *bytes, std::size_t n, const PictureHeader &h)
{
    if (h.kind != 0) return;
    for (std::size_t i = 0; i < n; ++i) bytes[i] = palette_value_index(bytes[i], h.paletteBase);
}

// The header's fields, or kPictureFormat when they cannot describe rows of
// 8, 24 or 32 bits.
int read_header(std::FILE *file, PictureHeader &h)
{
    if (read_picture_layout(file, h) != 0 || h.bitsPerPixel == 16) return kPictureFormat;
    return kPictureOk;
}

bool read_bytes(std::FILE *file, std::uint8_t *out, std::size_t n)
{
    return std::fread(out, 1, n, file) == n;
}

// Every row straight into an index raster of the picture's layout.
int read_whole(ScreenState &s, std::FILE *file, const PictureHeader &h)
{
    const std::size_t n =
        static_cast<std::size_t>(s.rowBytes) * static_cast<std::size_t>(s.pictureHeight);
    if (!read_bytes(file, s.pixelRows, n)) return kPictureFormat;
    map_palette_values(s.pixelRows, n, h);
    return kPictureOk;
}

// Rows of the raster's own depth, each placed at column 0.
int read_matching_rows(ScreenState &s, std::FILE *file, const PictureHeader &h,
                       std::vector<std::uint8_t> &row)
{
    const int rows = std::min(h.height, s.pictureHeight);
    const auto alpha = alpha_byte(s);
    for (int y = 0; y < rows; ++y) {
        if (!read_bytes(file, row.data(), row.size())) return kPictureFormat;
        std::uint8_t *out = s.pixelRows + static_cast<std::size_t>(y) * s.rowBytes;
        if (h.bitsPerPixel == 8) {
            map_palette_values(row.data(), row.size(), h);
            std::memcpy(out, row.data(), row.size());
            continue;
        }
        // A row of rowBytes bytes may hold more triples than the raster has
        // pixels; only those that fit are taken.
        const int pixels = std::min(h.rowBytes / 3, s.pictureWidth);
        for (int x = 0; x < pixels; ++x, out += 4) {
            const std::uint32_t word = rgba_word(row[3 * x], row[3 * x + 1], row[3 * x + 2], alpha);
            std::memcpy(out, &word, 4);
        }
    }
    return kPictureOk;
}

// Rows converted between indices and colours through the row writer, which
// also skips the transparent colour.
int read_converted_rows(ScreenState &s, std::FILE *file, const PictureHeader &h,
                        std::vector<std::uint8_t> &row)
{
    const int bytes = h.bitsPerPixel / 8;
    const int pixels = std::min({h.width, s.pictureWidth, h.rowBytes / bytes});
    std::vector<std::uint8_t> rgb;
    try {
        if (bytes == 4) rgb.assign(3 * static_cast<std::size_t>(std::max(pixels, 0)), 0);
    } catch (const std::bad_alloc &) {
        return kPictureNoMemory;
    }
    const int rows = std::min(h.height, s.pictureHeight);
    for (int y = 0; y < rows; ++y) {
        if (!read_bytes(file, row.data(), row.size())) return kPictureFormat;
        if (bytes == 1) {
            map_palette_values(row.data(), row.size(), h);
            qqDrawRow(&s, row.data(), 0, y, pixels, 0);
        } else if (bytes == 3) {
            qqDrawRow(&s, row.data(), 0, y, pixels, 1);
        } else if (qqGetRowRGB(row.data(), rgb.data(), pixels, h.kind)) {
            // Kinds without a known byte order leave their rows unchanged.
            qqDrawRow(&s, rgb.data(), 0, y, pixels, 1);
        }
    }
    return kPictureOk;
}

} // namespace

int qqWriteImage(ScreenState *s, RasterSink &sink)
{
    if (s == nullptr || s->pixelRows == nullptr) return kWriteNoMemory;
    const bool rgb = s->rgbaRaster == 1;
    const int width = s->pictureWidth, height = s->pictureHeight;
    const int bits = rgb ? 24 : 8;
    const long long row_bytes = static_cast<long long>(width) * (rgb ? 3 : 1);
    if (row_bytes > raster_limits::kMaxPictureField) return kWriteTooLarge;
    const int fields[kPictureHeaderFields] = {
        width, height, bits, static_cast<int>(row_bytes), bits, 32, 0, rgb ? 5 : 1, 0};
    char header[kPictureHeaderBytes];
    if (!format_picture_header(header, fields, kPictureMemoryRaster)) return kWriteTooLarge;
    std::vector<std::uint8_t> row;
    try {
        row.assign(static_cast<std::size_t>(row_bytes), 0);
    } catch (const std::bad_alloc &) {
        return kWriteNoMemory;
    }
    sink.put(header, sizeof header);
    for (int y = 0; y < height && !sink.failed(); ++y) {
        const std::uint8_t *in = s->pixelRows + static_cast<std::size_t>(y) * s->rowBytes;
        if (!rgb) {
            sink.put(in, row.size());
            continue;
        }
        for (int x = 0; x < width; ++x) std::memcpy(row.data() + 3 * x, in + 4 * x, 3);
        sink.put(row.data(), row.size());
    }
    return kWriteOk;
}

int qqReadImage(ScreenState *s, const char *path)
{
    if (s == nullptr || s->pixelRows == nullptr || path == nullptr) return kPictureCannotOpen;
    FileHandle file(std::fopen(path, "rb"));
    if (file == nullptr) return kPictureCannotOpen;
    return read_picture_stream(s, file.get());
}

int read_picture_stream(ScreenState *s, std::FILE *stream)
{
    if (s == nullptr || s->pixelRows == nullptr || stream == nullptr) return kPictureCannotOpen;
    PictureHeader h{};
    const int status = read_header(stream, h);
    if (status != kPictureOk) return status;
    if (h.rowBytes == 0 || h.height == 0) return kPictureOk; // no pixel to take
    if (h.rowBytes == s->rowBytes && h.height == s->pictureHeight && h.bitsPerPixel == 8 &&
        s->rgbaRaster == 0)
        return read_whole(*s, stream, h);
    std::vector<std::uint8_t> row;
    try {
        row.assign(static_cast<std::size_t>(h.rowBytes), 0);
    } catch (const std::bad_alloc &) {
        return kPictureNoMemory;
    }
    const bool same_depth =
        (h.bitsPerPixel == 24 && s->rgbaRaster == 1) || (h.bitsPerPixel == 8 && s->rgbaRaster == 0);
    if (same_depth && h.rowBytes <= s->rowBytes) return read_matching_rows(*s, stream, h, row);
    return read_converted_rows(*s, stream, h, row);
}

void qqvfil(GlobalRecord *ctx, std::FILE *file, const char *path, int mode, int &status)
{
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr) {
        status = 1;
        return;
    }
    qqFlushBuffer(s, 0);
    if (mode != 0) {
        status = qqReadImage(s, path);
        return;
    }
    switch (
        write_picture_to_file(ctx, file, write_picture_file, RasterPicture{}, RasterSettings{})) {
    case kWriteOk:
        status = 0;
        break;
    case kWriteNoMemory:
        status = 2;
        break;
    case kWriteTooLarge:
        status = 4;
        break;
    default:
        status = 1;
        break;
    }
}

int write_picture_file(GlobalRecord *ctx, const RasterPicture &, const RasterSettings &,
                       RasterSink &sink)
{
    return qqWriteImage(memory_raster(ctx), sink);
}

} // namespace kavrix
