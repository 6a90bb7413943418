// The TIFF reader: the first image of a file, little- or big-endian, in
// strips or tiles, uncompressed, LZW or PackBits, with or without
// horizontal differencing, into RGB rows for the image store or the page:
// white-is-zero and black-is-zero grey, RGB and palette pictures of 1 to 16
// bits per sample, and 32-bit floating-point grey scaled from its smallest
// to its largest finite value. Also the loader of 5-sample 16-bit files.
// The directory is read and checked in tiff_directory.cpp.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "raster/readers/byte_reader.h"
#include "raster/images/image_store.h"
#include "raster/readers/tiff_codecs.h"
#include "raster/readers/tiff_directory.h"

namespace kavrix {

namespace {

// One decompressed strip or tile and where it lies in the picture.
struct Block {
    std::vector<std::uint8_t> bytes;
    std::size_t rowBytes = 0;
    int left = 0, top = 0;
    int rows = 0, visible = 0; // rows and pixels of a row inside the picture
};

// The smallest and largest finite sample of a floating-point picture.
struct Range {
    double low = 0, high = 0;
    bool seen = false;
};

float float_sample(const std::uint8_t *row, int i, ByteOrder order)
{
    return std::bit_cast<float>(load_u32(row + 4 * static_cast<std::size_t>(i), order));
}

// Sample i of a row at 1 to 16 bits, brought to 8 bits: small depths are
// scaled to 0..255, 16-bit samples keep their most significant byte.
std::uint8_t sample8(const std::uint8_t *row, std::size_t i, int bits, ByteOrder order)
{
    if (bits == 16) return row[2 * i + (order == ByteOrder::Big ? 0 : 1)];
    if (bits == 8) return row[i];
    return static_cast<std::uint8_t>(packed_sample(row, i, bits) * 255 / ((1 << bits) - 1));
}

std::uint8_t float_grey(float v, const Range &range)
{
    if (!std::isfinite(v) || !range.seen || range.high == range.low) return 0;
    const double g = (v - range.low) * 255.0 / (range.high - range.low) + 0.5;
    return static_cast<std::uint8_t>(static_cast<int>(std::clamp(g, 0.0, 255.5)) % 256);
}

void qqTiffPhoto01(const TiffDirectory &d, const std::uint8_t *row, int n, const Range &range,
                   std::uint8_t *rgb)
{
    for (int i = 0; i < n; ++i) {
        std::uint8_t g =
            d.is_float()
                ? float_grey(float_sample(row, i, d.order), range)
                : sample8(row,
                          static_cast<std::size_t>(i) * static_cast<std::size_t>(d.samplesPerPixel),
                          d.bitsPerSample, d.order);
        if (d.photometric == 0) g = static_cast<std::uint8_t>(255 - g);
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = g;
    }
}

void qqTiffPhoto2(const TiffDirectory &d, const std::uint8_t *row, int n, std::uint8_t *rgb)
{
    const auto spp = static_cast<std::size_t>(d.samplesPerPixel);
    for (int i = 0; i < n; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            rgb[3 * i + static_cast<int>(c)] =
                sample8(row, static_cast<std::size_t>(i) * spp + c, d.bitsPerSample, d.order);
}

// False when an index lies beyond the colour map (the pixel gets entry 0).
bool qqTiffPhoto3(const TiffDirectory &d, const std::uint8_t *row, int n, std::uint8_t *rgb)
{
    bool inside = true;
    const int bits = d.bitsPerSample;
    const auto entries = static_cast<std::size_t>(d.colourEntries);
    for (int i = 0; i < n; ++i) {
        auto index =
            static_cast<std::size_t>(packed_sample(row, static_cast<std::size_t>(i), bits));
        if (index >= entries) {
            inside = false;
            index = 0;
        }
        for (std::size_t c = 0; c < 3; ++c)
            rgb[3 * i + static_cast<int>(c)] = d.colourMap[c * entries + index];
    }
    return inside;
}

// Reads and decompresses block b (its place set in out): kReadOk,
// kReadBadFormat for data outside the file, kReadTiffOverflow.
int load_block(ByteReader &in, const TiffDirectory &d, std::size_t b, Block &out)
{
    const int across = d.blocks_across();
    out.left = static_cast<int>(b % static_cast<std::size_t>(across)) * d.blockWidth;
    out.top = static_cast<int>(b / static_cast<std::size_t>(across)) * d.blockHeight;
    out.rows = std::min(d.blockHeight, d.height - out.top);
    out.visible = std::min(d.blockWidth, d.width - out.left);
    const std::uint32_t count = d.byteCounts[b];
    if (!in.seek(d.offsets[b]) || count > in.remaining()) return kReadBadFormat;
    std::fill(out.bytes.begin(), out.bytes.end(), 0);
    std::vector<std::uint8_t> packed;
    try {
        packed.resize(count);
    } catch (const std::bad_alloc &) {
        return kReadNoMemory;
    }
    if (!in.read(packed.data(), count)) return kReadBadFormat;
    Unpacked result = Unpacked::Ok;
    if (d.compression == 5)
        result = qqTiffLZW(packed.data(), count, out.bytes.data(), out.bytes.size());
    else if (d.compression == 32773)
        result = qqTiffPackBits(packed.data(), count, out.bytes.data(), out.bytes.size());
    else
        std::copy_n(packed.data(), std::min<std::size_t>(count, out.bytes.size()),
                    out.bytes.data());
    if (result != Unpacked::Ok) return kReadTiffOverflow;
    if (d.predictor == 2)
        undo_differencing(out.bytes.data(), out.rowBytes, static_cast<std::size_t>(d.blockHeight),
                          static_cast<std::size_t>(d.samplesPerPixel));
    return kReadOk;
}

// The blocks that lie in the picture, in file order: left to right, then
// the next row of blocks, up to the bottom of the picture.
std::size_t block_count(const TiffDirectory &d)
{
    const auto all =
        static_cast<std::size_t>(d.blocks_across()) * static_cast<std::size_t>(d.blocks_down());
    return std::min(all, d.offsets.size());
}

int make_block(const TiffDirectory &d, Block &b)
{
    b.rowBytes =
        (static_cast<std::size_t>(d.blockWidth) * static_cast<std::size_t>(d.bits_per_pixel()) +
         7) /
        8;
    try {
        b.bytes.assign(b.rowBytes * static_cast<std::size_t>(d.blockHeight), 0);
    } catch (const std::bad_alloc &) {
        return kReadNoMemory;
    }
    return kReadOk;
}

// qqTiffRangeStrips / qqTiffRangeTiles: the first pass over a
// floating-point picture; samples that are not finite are skipped.
int find_range(ByteReader &in, const TiffDirectory &d, Block &block, Range &range)
{
    for (std::size_t b = 0; b < block_count(d); ++b) {
        if (const int status = load_block(in, d, b, block); status != kReadOk) return status;
        for (int r = 0; r < block.rows; ++r)
            for (int i = 0; i < block.visible; ++i) {
                const float v = float_sample(
                    block.bytes.data() + static_cast<std::size_t>(r) * block.rowBytes, i, d.order);
                if (!std::isfinite(v)) continue;
                range.low = range.seen ? std::min<double>(range.low, v) : v;
                range.high = range.seen ? std::max<double>(range.high, v) : v;
                range.seen = true;
            }
    }
    return kReadOk;
}

// qqTiffStrips / qqTiffTiles: converts and emits the rows of every block.
int emit_blocks(ByteReader &in, const TiffDirectory &d, ImageRows &rows)
{
    Block block;
    if (const int status = make_block(d, block); status != kReadOk) return status;
    Range range;
    if (d.is_float())
        if (const int status = find_range(in, d, block, range); status != kReadOk) return status;
    std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(d.blockWidth));
    int palette_status = kReadOk;
    for (std::size_t b = 0; b < block_count(d); ++b) {
        if (const int status = load_block(in, d, b, block); status != kReadOk) return status;
        for (int r = 0; r < block.rows; ++r) {
            const std::uint8_t *row =
                block.bytes.data() + static_cast<std::size_t>(r) * block.rowBytes;
            if (d.photometric == 2)
                qqTiffPhoto2(d, row, block.visible, rgb.data());
            else if (d.photometric == 3 && !qqTiffPhoto3(d, row, block.visible, rgb.data()))
                palette_status = kReadPaletteIndex;
            else if (d.photometric < 2)
                qqTiffPhoto01(d, row, block.visible, range, rgb.data());
            rows.emit(rgb.data(), nullptr, block.left, block.top + r, block.visible);
        }
    }
    return palette_status;
}

int decode_tiff_file(GlobalRecord *ctx, ByteReader &in, const ImageTarget &target)
{
    TiffDirectory d;
    if (const int status = read_tiff_directory(in, d); status != kReadOk) return status;
    if (const int status = create_target_store(ctx, target, d.width, d.height); status != kReadOk)
        return status;
    ImageRows rows(ctx, target, d.width, d.height);
    return emit_blocks(in, d, rows);
}

// Elements the 5-sample loader writes for n bytes of samples in a mode.
long long five_sample_elements(long long n, int mode)
{
    if (mode == -1) return (3 * n / 10 + 1) / 2;
    if (mode == 0) return n / 2;
    return n / 10;
}

} // namespace

int decode_tiff(GlobalRecord *ctx, ByteReader &in, const ImageTarget &target)
{
    return finish_image_read(ctx, target, decode_tiff_file(ctx, in, target));
}

int qqpitif(GlobalRecord *ctx, const char *fileName, const ImageTarget &target)
{
    return read_image_file(ctx, fileName, target, decode_tiff);
}

long long load_five_sample_tiff(ByteReader &in, std::uint16_t *array, long long capacity, int mode)
{
    if (array == nullptr || mode < -1 || mode > 5) return kReadBadFormat;
    TiffDirectory d;
    if (const int status = read_tiff_directory(in, d); status != kReadOk) return status;
    if (d.tiled || d.samplesPerPixel != 5 || d.bitsPerSample != 16) return kReadBadFormat;
    const std::uint32_t largest = *std::max_element(d.byteCounts.begin(), d.byteCounts.end());
    const long long n = static_cast<long long>(d.offsets.size()) * largest;
    const long long plane = n / 10, needed = five_sample_elements(n, mode);
    if (capacity < needed) return kReadTiffOverflow;
    auto *bytes = reinterpret_cast<std::uint8_t *>(array);
    long long pixel = 0;
    std::vector<std::uint8_t> strip;
    for (std::size_t s = 0; s < d.offsets.size(); ++s) {
        const std::uint32_t count = d.byteCounts[s] / 10 * 10; // whole pixels
        if (!in.seek(d.offsets[s]) || count > in.remaining()) return kReadBadFormat;
        strip.resize(count);
        if (!in.read(strip.data(), count)) return kReadBadFormat;
        for (std::size_t at = 0; at < count; at += 10, ++pixel) {
            std::uint16_t v[5];
            for (int k = 0; k < 5; ++k)
                v[k] = load_u16(strip.data() + at + 2 * static_cast<std::size_t>(k), d.order);
            if (mode == -1) {
                for (int k = 0; k < 3; ++k)
                    bytes[3 * pixel + k] = static_cast<std::uint8_t>(v[2 - k] >> 8);
            } else if (mode == 0) {
                for (int k = 0; k < 5; ++k) array[k * plane + pixel] = v[k];
            } else {
                array[pixel] = v[mode - 1];
            }
        }
    }
    return needed;
}

long long qqpltif(GlobalRecord *, const char *fileName, std::uint16_t *array, long long capacity,
                  int mode)
{
    ByteReader in;
    if (!in.open_file(fileName)) return kReadCannotOpen;
    return load_five_sample_tiff(in, array, capacity, mode);
}

} // namespace kavrix
