// wtiff: an uncompressed TIFF file of the layout the library writes (little
// -endian, one strip per row or any strips, 8-bit palette or RGB pixels)
// painted pixel for pixel at the tiforg position, cut to the tifwin window.
// The file is read by its directory: every row is taken from its strip's
// offset, so a file is painted right whatever fields come before its rows.

#include <algorithm>
#include <new>
#include <vector>

#include "device/device.h"
#include "kavrix.h"
#include "raster/readers/byte_reader.h"
#include "raster/image_mode.h"
#include "raster/images/image_store.h"
#include "raster/raster_internal.h"
#include "raster/readers/tiff_directory.h"

using namespace kavrix;

namespace {

// The two pixel layouts wtiff paints: 3 bytes of red, green, blue, or one
// index into the file's colour map.
bool is_paintable(const TiffDirectory &d)
{
    if (d.order != ByteOrder::Little || d.compression != 1 || d.tiled || d.bitsPerSample != 8)
        return false;
    if (d.photometric == 2) return d.samplesPerPixel == 3;
    return d.photometric == 3 && d.samplesPerPixel == 1 && d.colourEntries > 0;
}

// The file's colour map becomes the colour table, as myvlt with 256 entries
// sets it; entries the map does not hold are black.
void load_file_colours(GlobalRecord *ctx, const TiffDirectory &d)
{
    const auto n = static_cast<std::size_t>(d.colourEntries);
    for (std::size_t i = 0; i < 256; ++i) {
        int entry = 0;
        if (i < n)
            entry = d.colourMap[i] << 16 | d.colourMap[n + i] << 8 | d.colourMap[2 * n + i];
        ctx->raster.colourTable[i] = entry;
    }
    shwvlt(ctx);
}

// The rows and columns of the file that are painted.
struct TiffCut {
    int x, y, width, height;
};

TiffCut painted_part(const GlobalRecord *ctx, const TiffDirectory &d)
{
    const RasterFields &r = ctx->raster;
    if (r.tiffWindowSet != 1) return {0, 0, d.width, d.height};
    const int *w = r.tiffWindow;
    const int x = std::min(w[0], d.width), y = std::min(w[1], d.height);
    return {x, y, static_cast<int>(std::min<long long>(w[2], d.width - x)),
            static_cast<int>(std::min<long long>(w[3], d.height - y))};
}

// Reads row `row` of the file into buffer; false when the file ends early.
bool read_row(ByteReader &in, const TiffDirectory &d, int row, std::vector<std::uint8_t> &buffer)
{
    const std::size_t strip = static_cast<std::size_t>(row / d.blockHeight);
    if (strip >= d.offsets.size()) return false;
    const std::uint64_t offset =
        d.offsets[strip] + static_cast<std::uint64_t>(row % d.blockHeight) * buffer.size();
    return in.seek(offset) && in.read(buffer.data(), buffer.size());
}

void paint_rows(GlobalRecord *ctx, ByteReader &in, const TiffDirectory &d,
                std::vector<std::uint8_t> &row, int bytesPerPixel)
{
    const TiffCut cut = painted_part(ctx, d);
    const int *origin = ctx->raster.tiffOrigin;
    for (int k = 0; k < cut.height; ++k) {
        if (!read_row(in, d, cut.y + k, row)) {
            warnin(ctx, 56);
            return;
        }
        const long long y = static_cast<long long>(origin[1]) + k;
        if (y > INT32_MAX) return;
        write_pixel_row(ctx, row.data() + static_cast<std::size_t>(bytesPerPixel) * cut.x,
                        origin[0], static_cast<int>(y), cut.width);
    }
}

void paint_tiff(GlobalRecord *ctx, ByteReader &in, const TiffDirectory &d)
{
    const int bytes_per_pixel = d.photometric == 2 ? 3 : 1;
    std::vector<std::uint8_t> row;
    try {
        row.resize(static_cast<std::size_t>(d.width) * bytes_per_pixel);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    if (bytes_per_pixel == 1) load_file_colours(ctx, d);
    RasterFields &r = ctx->raster;
    const int saved_format = r.pixelFormat;
    r.pixelFormat = bytes_per_pixel == 3 ? 1 : 0;
    if (open_image_mode(ctx)) {
        paint_rows(ctx, in, d, row, bytes_per_pixel);
        close_image_mode(ctx);
    }
    r.pixelFormat = saved_format;
}

} // namespace

extern "C" {

KAVRIX_API void wtiff(const char *cfil)
{
    GlobalRecord *ctx = jqqlev(1, 3, "wtiff");
    if (ctx == nullptr) return;
    if (!takes_images(ctx->device.deviceCode)) {
        warnin(ctx, 40);
        return;
    }
    ByteReader in;
    if (cfil == nullptr || !in.open_file(cfil)) {
        warnc1(ctx, 36, cfil != nullptr ? cfil : "");
        return;
    }
    TiffDirectory d;
    if (read_tiff_directory(in, d) != kReadOk || !is_paintable(d)) {
        warnin(ctx, 56);
        return;
    }
    paint_tiff(ctx, in, d);
}

} // extern "C"
