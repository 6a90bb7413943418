// What the raster writers share: the byte sink with its sticky failure, the
// bounded buffer append, the record's settings of the formats, and the run
// of a writer on an open file.

#include <cstring>

#include "raster/raster_internal.h"
#include "raster/writers/raster_writer.h"

namespace kavrix {

std::size_t qqpbuf(std::uint8_t *buffer, std::size_t size, std::size_t position, const void *bytes,
                   std::size_t n)
{
    if (size == 0) return position + n;
    if (position > size || n > size - position) return 0;
    if (n > 0) std::memcpy(buffer + position, bytes, n);
    return position + n;
}

void RasterSink::put(const void *bytes, std::size_t n)
{
    if (failed_ || n == 0) return;
    if (file_ != nullptr) {
        if (std::fwrite(bytes, 1, n, file_) != n)
            failed_ = true;
        else
            position_ += n;
        return;
    }
    const std::size_t next = qqpbuf(buffer_, size_, position_, bytes, n);
    if (next == 0)
        failed_ = true;
    else
        position_ = next;
}

// The n low bytes of v, most significant first (big-endian) or last.
void RasterSink::put_number(std::uint32_t v, int n, bool big_endian)
{
    std::uint8_t bytes[4];
    for (int i = 0; i < n; ++i) {
        const int shift = 8 * (big_endian ? n - 1 - i : i);
        bytes[i] = static_cast<std::uint8_t>(v >> shift);
    }
    put(bytes, static_cast<std::size_t>(n));
}

void RasterSink::put_u32(std::uint32_t v)
{
    put_number(v, 4, true);
}
void RasterSink::put_le16(std::uint32_t v)
{
    put_number(v, 2, false);
}
void RasterSink::put_le32(std::uint32_t v)
{
    put_number(v, 4, false);
}

void RasterSink::put_text(const char *text)
{
    put(text, std::strlen(text));
}

RasterSettings raster_settings(const GlobalRecord *ctx)
{
    const RasterFields &r = ctx->raster;
    const KernelFields &k = ctx->kernel;
    RasterSettings s{};
    s.pngTransparency = r.pngTransparency;
    s.gifTransparency = r.gifTransparency;
    s.backgroundIndex = r.backgroundIndex;
    s.bmpResolution = r.bmpResolution;
    s.tiffResolution = r.tiffResolution;
    s.tiffResolutionUnit = r.tiffResolutionUnit;
    s.screenMode = ctx->device.screenMode;
    s.hwPageSet = k.hwPageSet;
    s.hwPageWidth = k.hwPageWidth;
    s.hwPageHeight = k.hwPageHeight;
    s.hwOriginSet = k.hwOriginSet;
    s.hwOriginX = k.hwOriginX;
    s.hwOriginY = k.hwOriginY;
    s.pdfMode = k.pdfMode;
    return s;
}

int write_picture_to_file(GlobalRecord *ctx, std::FILE *file, RasterWriter writer,
                          const RasterPicture &picture, const RasterSettings &settings)
{
    if (file == nullptr) return kWriteFileError;
    RasterSink sink = RasterSink::to_file(file);
    const int status = writer(ctx, picture, settings, sink);
    if (status != kWriteOk) return status;
    // Buffered bytes that cannot reach the file are a failed write too.
    if (sink.failed() || std::fflush(file) != 0 || std::ferror(file) != 0) return kWriteFileError;
    return kWriteOk;
}

void qqswprgb(std::uint8_t *bytes, int n)
{
    for (int i = 0; i < n; ++i, bytes += 3) std::swap(bytes[0], bytes[2]);
}

} // namespace kavrix
