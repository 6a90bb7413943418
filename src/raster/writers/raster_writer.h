// The one interface of the raster file writers: the picture they write (a
// rectangle of the memory raster or the screen, read through qqprdr), the
// settings of the record they read, and the byte sink they write into (an
// open file or a caller's buffer). Every format is one file that defines
// one RasterWriter; raster_export.cpp maps the format types to them.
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
    kWriteTooLarge = -6,         // a size does not fit its field of the format; nothing written
};

struct RasterPicture {
    int deviceCode;          // above 100: rows come from the memory raster, else the screen
    int x, y, width, height; // the rectangle written, inside the picture
    const int *colourTable;  // 256 entries 0x00RRGGBB
    int rasterFormat;        // 0 indices, 1 RGB, 2 bilevel
    int bitsPerPixel;        // colour depth of the device, 8 or 24
};

// The record's settings of the formats, read at the time of writing.
struct RasterSettings {
    int pngTransparency;    // 1: white (RGB) or entry 0 (palette) transparent
    int gifTransparency;    // 1: GIF89a with the background index transparent
    int backgroundIndex;    // GIF background and transparent index
    int bmpResolution;      // pixels per metre
    int tiffResolution;     // pixels per tiffResolutionUnit
    int tiffResolutionUnit; // 2 inch, 3 centimetre
    int screenMode;         // 2: reverse mode (bilevel TIFF: white is the ink-free colour)
    // Raster PostScript and PDF: the hardware page and origin in plot units
    int hwPageSet, hwPageWidth, hwPageHeight;
    int hwOriginSet, hwOriginX, hwOriginY;
    int pdfMode; // bit 0: compressed PDF streams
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
    void put_u32(std::uint32_t v);  // big-endian, the byte order of PNG
    void put_le16(std::uint32_t v); // little-endian, as GIF, BMP and TIFF want
    void put_le32(std::uint32_t v);
    void put_text(const char *text); // up to the terminating zero

    // A writer that has its own stream on the file (the raster PDF) reports
    // its failure here.
    void fail() { failed_ = true; }
    std::FILE *file() const { return file_; }

    bool failed() const { return failed_; }
    std::size_t position() const { return position_; }

private:
    void put_number(std::uint32_t v, int n, bool big_endian);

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

// A format's writer: writes the picture into the sink and returns 0 or a
// negative status. Write failures are left in the sink; the caller turns
// them into kWriteFileError. A writer checks every size field before it
// writes its first byte, so a refused picture leaves an empty file.
using RasterWriter = int (*)(GlobalRecord *ctx, const RasterPicture &picture,
                             const RasterSettings &settings, RasterSink &sink);

// The writers of the formats (tiff.cpp, picture_file.cpp, png.cpp, ppm.cpp,
// bmp.cpp, gif.cpp, raster_postscript.cpp, raster_pdf.cpp).
int qqptif(GlobalRecord *ctx, const RasterPicture &picture, const RasterSettings &settings,
           RasterSink &sink);
int write_picture_file(GlobalRecord *ctx, const RasterPicture &picture,
                       const RasterSettings &settings, RasterSink &sink);
int write_png_file(GlobalRecord *ctx, const RasterPicture &picture, const RasterSettings &settings,
                   RasterSink &sink);
int qqpppm(GlobalRecord *ctx, const RasterPicture &picture, const RasterSettings &settings,
           RasterSink &sink);
int qqpbmp(GlobalRecord *ctx, const RasterPicture &picture, const RasterSettings &settings,
           RasterSink &sink);
int qqpgif(GlobalRecord *ctx, const RasterPicture &picture, const RasterSettings &settings,
           RasterSink &sink);
int qqpps(GlobalRecord *ctx, const RasterPicture &picture, const RasterSettings &settings,
          RasterSink &sink);
int qqppdf(GlobalRecord *ctx, const RasterPicture &picture, const RasterSettings &settings,
           RasterSink &sink);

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

// Writes the picture into an open file with a format's writer: 0 or a
// negative status, kWriteFileError when a byte did not reach the file.
[[nodiscard]] int write_picture_to_file(GlobalRecord *ctx, std::FILE *file, RasterWriter writer,
                                        const RasterPicture &picture,
                                        const RasterSettings &settings);

// The settings of the record.
RasterSettings raster_settings(const GlobalRecord *ctx);

// Writes the memory raster as the library's picture file: 0, kWriteNoMemory,
// or kWriteTooLarge when a size needs more than the header's five digits.
[[nodiscard]] int qqWriteImage(ScreenState *s, RasterSink &sink);

// Exchanges the first and third byte of n triples in place (red, green,
// blue to blue, green, red).
void qqswprgb(std::uint8_t *bytes, int n);

} // namespace kavrix
