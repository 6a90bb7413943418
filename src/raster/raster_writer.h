// The one interface of the raster file writers: the picture they write (a
// rectangle of the memory raster or the screen, read through qqprdr) and the
// byte sink they write into (an open file or a caller's buffer).
#pragma once
#ifndef KAVRIX_BUILDING
#error "raster_writer.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "kernel/global_record.h"

namespace kavrix {

// Status results of the writers.
enum RasterWriteStatus : int {
    kWriteOk = 0,
    kWriteFileError = -1,        // the file cannot be opened or written
    kWriteNoMemory = -2,         // a work area could not be allocated, or is too large
    kWriteCompressorStart = -3,  // deflateInit failed
    kWriteCompressorFinish = -4, // deflate did not finish the stream in one call
    kWriteCompressorEnd = -5,    // deflateEnd failed
};

struct RasterPicture {
    int deviceCode;          // above 100: rows come from the memory raster, else the screen
    int x, y, width, height; // the rectangle written, inside the picture
    const int *colourTable;  // 256 entries 0x00RRGGBB
    int rasterFormat;        // 0 indices, 1 RGB, 2 bilevel
    int bitsPerPixel;        // colour depth of the device, 8 or 24
};

// Appends n bytes at position of a buffer of the given size and returns the
// new position; 0 without copying when they do not fit; size 0 copies
// nothing and returns position + n, so that a run measures its output.
std::size_t qqpbuf(std::uint8_t *buffer, std::size_t size, std::size_t position, const void *bytes,
                   std::size_t n);

// Where a writer's bytes go. The first failure sticks: a full buffer or a
// failed write ends the output, and later writes do nothing.
class RasterSink {
public:
    static RasterSink to_file(std::FILE *file) { return RasterSink(file, nullptr, 0); }
    // size 0 only measures.
    static RasterSink to_buffer(std::uint8_t *buffer, std::size_t size)
    {
        return RasterSink(nullptr, buffer, size);
    }

    void put(const void *bytes, std::size_t n);
    void put_u32(std::uint32_t v); // big-endian, the byte order of PNG

    bool failed() const { return failed_; }
    std::size_t position() const { return position_; }

private:
    RasterSink(std::FILE *file, std::uint8_t *buffer, std::size_t size)
        : file_(file), buffer_(buffer), size_(size)
    {
    }

    std::FILE *file_;
    std::uint8_t *buffer_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

// Writes a PNG file of the picture: 0 or a negative status. A full buffer
// leaves the sink failed with status 0.
[[nodiscard]] int write_png(GlobalRecord *ctx, const RasterPicture &picture, int transparency,
                            RasterSink &sink);

// The PNG writer with the outcome of both modes: file mode (buffer mode 0)
// gives 0 or a negative status, buffer mode 1 the number of bytes written
// (0 when the buffer is too small) or a negative status.
[[nodiscard]] long long qqppng(GlobalRecord *ctx, std::FILE *file, std::uint8_t *buffer,
                               const RasterPicture &picture, int transparency, int bufferMode,
                               std::size_t bufferSize);

} // namespace kavrix
