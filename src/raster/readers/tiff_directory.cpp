// Reading the first image file directory of a TIFF file (TIFF 6.0 section
// 2): "II" or "MM", 42, the directory's offset; the directory holds a count
// and 12-byte entries of tag, type, value count and a 4-byte field that
// holds the values when they fit, else their offset. Only the tags the
// reader uses are read; every value is checked before the decoding sees it.

#include "raster/readers/tiff_directory.h"

#include <algorithm>
#include <new>

#include "raster/images/image_store.h"
#include "raster/limits.h"

namespace kavrix {

namespace {

// Tag numbers of the entries the reader takes. The switch in use_entry and the list in is_tag_used
// both go by them, so a tag added here needs a case in each.
enum Tag : std::uint16_t {
    kImageWidth = 256,
    kImageLength = 257,
    kBitsPerSample = 258,
    kCompression = 259,
    kPhotometric = 262,
    kStripOffsets = 273,
    kSamplesPerPixel = 277,
    kRowsPerStrip = 278,
    kStripByteCounts = 279,
    kPlanarConfiguration = 284,
    kPredictor = 317,
    kColorMap = 320,
    kTileWidth = 322,
    kTileLength = 323,
    kTileOffsets = 324,
    kTileByteCounts = 325,
    kSampleFormat = 339,
};

// One 12-byte directory entry as it lies in the file. field stays raw bytes until read_values
// knows the type, and so whether it holds the values themselves or their offset.
struct Entry {
    std::uint16_t tag, type;
    std::uint32_t count;
    std::uint8_t field[4];
};

// Bytes of one value of a type the reader takes (BYTE, SHORT, LONG and
// their signed forms); 0 for any other.
std::uint64_t type_size(std::uint16_t type)
{
    switch (type) {
    case 1:
    case 6:
        return 1;
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
        return 4;
    default:
        return 0;
    }
}

// size comes from type_size, so it is 1, 2 or 4 here, and 4 takes load_u32. Signed types are
// widened as unsigned.
std::uint32_t value_at(const std::uint8_t *p, std::uint64_t size, ByteOrder order)
{
    if (size == 1) return p[0];
    return size == 2 ? load_u16(p, order) : load_u32(p, order);
}

// The values of an entry. Values outside the field must lie inside the
// file, which bounds their number by the file's size.
int read_values(ByteReader &in, const Entry &e, ByteOrder order, std::vector<std::uint32_t> &out)
{
    // A count of 0 is rejected, so every caller may read v[0].
    const std::uint64_t size = type_size(e.type);
    if (size == 0 || e.count == 0) return kReadBadFormat;
    // size is at most 4 and count is 32-bit, so the product cannot overflow. A SHORT with count 2
    // gives 4 bytes and sits in the field; with count 3 it gives 6 bytes and the field holds an
    // offset.
    const std::uint64_t bytes = size * e.count;
    std::vector<std::uint8_t> raw;
    if (bytes <= 4) {
        raw.assign(e.field, e.field + bytes);
    } else {
        const std::uint32_t offset = load_u32(e.field, order);
        // bytes is tested against the file size first, so in.size() - bytes cannot wrap.
        if (bytes > in.size() || offset > in.size() - bytes) return kReadBadFormat;
        // The file size bounds count but can still be large, so a failed allocation is reported as
        // kReadNoMemory rather than thrown.
        try {
            raw.resize(bytes);
            out.reserve(e.count);
        } catch (const std::bad_alloc &) {
            return kReadNoMemory;
        }
        // The position is restored so that read_entries goes on with the entry after this one.
        const std::uint64_t back = in.position();
        if (!in.seek(offset) || !in.read(raw.data(), bytes) || !in.seek(back))
            return kReadBadFormat;
    }
    out.clear();
    for (std::uint64_t k = 0; k < e.count; ++k)
        out.push_back(value_at(raw.data() + k * size, size, order));
    return kReadOk;
}

// Several values that must be equal: the common value, or -11.
int equal_values(const std::vector<std::uint32_t> &v, int &out)
{
    // v is never empty here because read_values rejects a zero count. The value is clamped to 2^30
    // so that the cast to int keeps its sign.
    if (std::any_of(v.begin(), v.end(), [&](std::uint32_t x) { return x != v[0]; }))
        return kReadTiffUnsupported;
    out = static_cast<int>(std::min<std::uint32_t>(v[0], 1u << 30));
    return kReadOk;
}

// What the reader keeps of the directory before it is checked as a whole.
struct RawDirectory {
    // -1 marks a tag that was absent. rowsPerStrip left at -1 makes set_strips use one strip for
    // the whole picture. width and height stay 64-bit and unclamped until check_picture_size has
    // seen them.
    std::int64_t width = -1, height = -1, rowsPerStrip = -1, tileWidth = -1, tileLength = -1;
    int planar = 1;
    std::vector<std::uint32_t> stripOffsets, stripCounts, tileOffsets, tileCounts, colourMap;
    bool hasStripCounts = false;
};

// A later entry with the same tag overwrites an earlier one. Fields without a tag keep the
// defaults of TiffDirectory, which check_features then judges.
int use_entry(ByteReader &in, const Entry &e, TiffDirectory &d, RawDirectory &raw)
{
    std::vector<std::uint32_t> v;
    const int status = read_values(in, e, d.order, v);
    if (status != kReadOk) return status;
    // The clamp keeps a huge value from turning negative in an int. Sizes and counts keep the full
    // v[0] in RawDirectory instead.
    const auto first = static_cast<int>(std::min<std::uint32_t>(v[0], 1u << 30));
    switch (e.tag) {
    case kImageWidth:
        raw.width = v[0];
        break;
    case kImageLength:
        raw.height = v[0];
        break;
    case kBitsPerSample:
        return equal_values(v, d.bitsPerSample);
    case kCompression:
        d.compression = first;
        break;
    case kPhotometric:
        d.photometric = first;
        break;
    case kStripOffsets:
        raw.stripOffsets = std::move(v);
        break;
    case kSamplesPerPixel:
        d.samplesPerPixel = first;
        break;
    case kRowsPerStrip:
        raw.rowsPerStrip = v[0];
        break;
    case kStripByteCounts:
        raw.stripCounts = std::move(v);
        raw.hasStripCounts = true;
        break;
    case kPlanarConfiguration:
        raw.planar = first;
        break;
    case kPredictor:
        d.predictor = first;
        break;
    case kColorMap:
        raw.colourMap = std::move(v);
        break;
    case kTileWidth:
        raw.tileWidth = v[0];
        break;
    case kTileLength:
        raw.tileLength = v[0];
        break;
    case kTileOffsets:
        raw.tileOffsets = std::move(v);
        break;
    case kTileByteCounts:
        raw.tileCounts = std::move(v);
        break;
    case kSampleFormat:
        return equal_values(v, d.sampleFormat);
    default:
        break;
    }
    return kReadOk;
}

// Unused tags are skipped before read_values, so an odd type or an out-of-file offset on them
// never fails the read.
bool is_tag_used(std::uint16_t tag)
{
    static constexpr std::uint16_t kUsed[] = {
        kImageWidth,     kImageLength,     kBitsPerSample, kCompression,     kPhotometric,
        kStripOffsets,   kSamplesPerPixel, kRowsPerStrip,  kStripByteCounts, kPlanarConfiguration,
        kPredictor,      kColorMap,        kTileWidth,     kTileLength,      kTileOffsets,
        kTileByteCounts, kSampleFormat};
    return std::find(std::begin(kUsed), std::end(kUsed), tag) != std::end(kUsed);
}

int read_entries(ByteReader &in, TiffDirectory &d, RawDirectory &raw)
{
    std::uint32_t directory;
    std::uint16_t count;
    // The directory offset is the 32-bit value right after the 42.
    if (!in.u32(directory, d.order) || !in.seek(directory) || !in.u16(count, d.order))
        return kReadBadFormat;
    if (count > raster_limits::kMaxTiffDirectoryEntries) return kReadBadFormat;
    // count is limited, so a directory cannot make the loop run for long.
    for (int i = 0; i < count; ++i) {
        Entry e{};
        if (!in.u16(e.tag, d.order) || !in.u16(e.type, d.order) || !in.u32(e.count, d.order) ||
            !in.read(e.field, 4))
            return kReadBadFormat;
        if (!is_tag_used(e.tag)) continue;
        if (const int status = use_entry(in, e, d, raw); status != kReadOk) return status;
    }
    return kReadOk;
}

// The features the reader decodes; -11 for the others.
int check_features(const TiffDirectory &d, int planar)
{
    // Runs before the sizes are checked, on values from the entries or the defaults.
    const int bits = d.bitsPerSample, spp = d.samplesPerPixel;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 32)
        return kReadTiffUnsupported;
    if (d.compression != 1 && d.compression != 5 && d.compression != 32773)
        return kReadTiffUnsupported;
    if (d.photometric < 0 || d.photometric > 3) return kReadTiffUnsupported;
    if ((spp != 1 && spp != 3 && spp != 5) || (spp == 5 && d.compression != 1))
        return kReadTiffUnsupported;
    if (planar == 2) return kReadTiffUnsupported;
    if ((d.predictor == 2 && bits != 8) || (d.predictor != 1 && d.predictor != 2))
        return kReadTiffUnsupported;
    if (d.sampleFormat != 1 && d.sampleFormat != 3) return kReadTiffUnsupported;
    // A palette index is the whole pixel, so at most 8 bits give at most 256 entries, the cap
    // set_colour_map keeps.
    if (d.photometric == 3 && d.bits_per_pixel() > 8) return kReadTiffUnsupported;
    // Floating-point samples are 32-bit single samples, and 32-bit samples
    // are floating point.
    if ((bits == 32) != (d.is_float() && spp == 1) || (d.is_float() && bits != 32))
        return kReadTiffUnsupported;
    return kReadOk;
}

// Bytes of one decompressed block; its row bytes and rows stay within the
// readers' byte cap.
bool block_fits(const TiffDirectory &d)
{
    // Rows round up to whole bytes: a width of 10 at 1 bit per pixel gives 2 bytes per row.
    const std::uint64_t row_bits =
        static_cast<std::uint64_t>(d.blockWidth) * static_cast<std::uint64_t>(d.bits_per_pixel());
    std::size_t bytes = 0;
    return raster_limits::checked_multiply(static_cast<long long>((row_bits + 7) / 8),
                                           d.blockHeight, raster_limits::kMaxBytes, &bytes);
}

int set_strips(TiffDirectory &d, RawDirectory &raw)
{
    d.blockWidth = d.width;
    // A zero would make blockHeight 0 and divide by zero in blocks_down.
    if (raw.rowsPerStrip == 0) return kReadBadFormat;
    // Clamped to the picture: 64 rows per strip on a picture 50 high gives blocks of 50 rows.
    d.blockHeight = static_cast<int>(
        raw.rowsPerStrip < 0 ? d.height : std::min<std::int64_t>(raw.rowsPerStrip, d.height));
    if (!raw.hasStripCounts) {
        // A single uncompressed strip may leave its length out.
        if (d.compression != 1 || raw.stripOffsets.size() != 1) return kReadBadFormat;
        // The byte count is derived from the picture: width 3, height 2 at 4 bits gives 24 bits,
        // so 3 bytes.
        const std::uint64_t bits = static_cast<std::uint64_t>(d.width) *
                                   static_cast<std::uint64_t>(d.height) *
                                   static_cast<std::uint64_t>(d.bits_per_pixel());
        raw.stripCounts.assign(
            1, static_cast<std::uint32_t>(std::min<std::uint64_t>((bits + 7) / 8, UINT32_MAX)));
    }
    // Extra counts are allowed and fewer are not, so every offset has a count at the same index.
    if (raw.stripCounts.size() < raw.stripOffsets.size()) return kReadBadFormat;
    d.offsets = std::move(raw.stripOffsets);
    d.byteCounts = std::move(raw.stripCounts);
    return kReadOk;
}

int set_tiles(TiffDirectory &d, RawDirectory &raw)
{
    // Tiles are held to the same size limits as a picture, so blockWidth and blockHeight fit an
    // int.
    if (raw.tileWidth < 1 || raw.tileLength < 1) return kReadBadFormat;
    if (const int status = check_picture_size(raw.tileWidth, raw.tileLength); status != kReadOk)
        return status;
    d.tiled = true;
    d.blockWidth = static_cast<int>(raw.tileWidth);
    d.blockHeight = static_cast<int>(raw.tileLength);
    if (raw.tileCounts.size() < raw.tileOffsets.size()) return kReadBadFormat;
    d.offsets = std::move(raw.tileOffsets);
    d.byteCounts = std::move(raw.tileCounts);
    return kReadOk;
}

void set_colour_map(TiffDirectory &d, const RawDirectory &raw)
{
    // The file holds all reds, then all greens, then all blues, each with `entries` values. Only
    // the high byte of each 16-bit value is kept. From 768 values come 256 entries, and the green
    // of entry i is raw.colourMap[256 + i].
    d.colourEntries = static_cast<int>(std::min<std::size_t>(raw.colourMap.size() / 3, 256));
    const std::size_t entries = raw.colourMap.size() / 3;
    d.colourMap.assign(3 * static_cast<std::size_t>(d.colourEntries), 0);
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < static_cast<std::size_t>(d.colourEntries); ++i)
            d.colourMap[c * static_cast<std::size_t>(d.colourEntries) + i] =
                static_cast<std::uint8_t>(raw.colourMap[c * entries + i] >> 8);
}

} // namespace

int read_tiff_directory(ByteReader &in, TiffDirectory &d)
{
    std::uint8_t mark[2];
    std::uint16_t magic;
    // Both bytes must be the same letter; 'I' means little-endian and 'M' big-endian.
    if (!in.read(mark, 2) || mark[0] != mark[1] || (mark[0] != 'I' && mark[0] != 'M'))
        return kReadBadFormat;
    d.order = mark[0] == 'I' ? ByteOrder::Little : ByteOrder::Big;
    if (!in.u16(magic, d.order) || magic != 42) return kReadBadFormat;
    RawDirectory raw;
    if (const int status = read_entries(in, d, raw); status != kReadOk) return status;
    // Features are checked before the size, so an unsupported file reports that even when its size
    // is also bad.
    if (const int status = check_features(d, raw.planar); status != kReadOk) return status;
    if (const int status = check_picture_size(raw.width, raw.height); status != kReadOk)
        return status;
    d.width = static_cast<int>(raw.width);
    d.height = static_cast<int>(raw.height);
    // RGB needs three samples, and a palette needs at least one full entry, three values.
    if (d.photometric == 2 && d.samplesPerPixel < 3) return kReadBadFormat;
    if (d.photometric == 3 && raw.colourMap.size() < 3) return kReadBadFormat; // no ColorMap
    set_colour_map(d, raw);
    // Strips win when both strip and tile offsets are present. With neither, the result stays
    // kReadBadFormat.
    int status = kReadBadFormat;
    if (!raw.stripOffsets.empty())
        status = set_strips(d, raw);
    else if (!raw.tileOffsets.empty())
        status = set_tiles(d, raw);
    if (status != kReadOk) return status;
    // A block over the byte cap is reported as kReadNoMemory, not as a bad format.
    return block_fits(d) ? kReadOk : kReadNoMemory;
}

} // namespace kavrix
