// The PNG reader: every colour type and bit depth, plain or Adam7-interlaced,
// into 8-bit RGB rows with an opacity row where the file has opacity, for the
// image store or the page. 16-bit samples keep their high byte.
//
// File layout (ISO/IEC 15948), values big-endian: the 8-byte signature, then
// chunks of length (4), type (4), data, CRC (4, not checked). IHDR first
// (width, height, bit depth, colour type, compression, filter, interlace);
// PLTE, tRNS and bKGD before the first IDAT; IDAT chunks hold one zlib
// stream of filtered rows, each led by its filter-type byte; IEND ends.
// Every chunk is checked against the table below (length bounds, order)
// before its data is used.

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include <zlib.h>

#include "raster/readers/byte_reader.h"
#include "raster/images/image_store.h"
#include "raster/png_picture.h"
#include "raster/png_rows.h"

namespace kavrix {

namespace {

constexpr ByteOrder kBig = ByteOrder::Big;
constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF; // the largest the standard allows

// What the reader accepts of each chunk it uses: length bounds, and whether
// it must come before the image data.
struct ChunkRule {
    char type[5];
    std::uint32_t minLength, maxLength;
    bool beforeData;
};

constexpr ChunkRule kChunkRules[] = {
    {"IHDR", 13, 13, true},
    {"PLTE", 3, 768, true},
    {"tRNS", 1, 256, true},
    {"bKGD", 1, 6, true},
    {"IDAT", 0, kMaxChunkLength, false},
};

const ChunkRule *rule_of(const char *type)
{
    for (const ChunkRule &r : kChunkRules)
        if (std::memcmp(r.type, type, 4) == 0) return &r;
    return nullptr;
}

bool is_type(const char *type, const char *name)
{
    return std::memcmp(type, name, 4) == 0;
}

bool valid_depth(int colourType, int depth)
{
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

int read_ihdr(const std::uint8_t *d, PngHeader &h)
{
    const std::uint32_t width = load_u32(d, kBig), height = load_u32(d + 4, kBig);
    if (width > kMaxChunkLength || height > kMaxChunkLength) return kReadBadFormat;
    h.depth = d[8];
    h.colourType = d[9];
    h.interlaced = d[12] == 1;
    if (!valid_depth(h.colourType, h.depth) || d[10] != 0 || d[11] != 0 || d[12] > 1)
        return kReadBadFormat;
    if (const int status = check_picture_size(width, height); status != kReadOk) return status;
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);
    h.alphaChannel = h.colourType == 4 || h.colourType == 6;
    return kReadOk;
}

// tRNS and bKGD lengths follow the colour type; chunks that do not fit are
// skipped as a reader of the standard skips them. tRNS in a file with an
// alpha channel is not allowed and is skipped too.
bool fits_colour_type(const char *type, std::uint32_t length, const PngHeader &h)
{
    const int ct = h.colourType;
    if (is_type(type, "tRNS"))
        return (ct == 0 && length == 2) || (ct == 2 && length == 6) || (ct == 3 && length <= 256);
    if (is_type(type, "bKGD"))
        return (ct == 3 && length == 1) || ((ct == 0 || ct == 4) && length == 2) ||
               ((ct == 2 || ct == 6) && length == 6);
    if (is_type(type, "PLTE")) return length % 3 == 0;
    return true;
}

// The background's byte of a 16-bit value: its high byte at depth 16.
std::uint8_t background_byte(const std::uint8_t *v, int depth)
{
    return depth == 16 ? v[0] : v[1];
}

void read_background(const std::vector<std::uint8_t> &d, PngHeader &h)
{
    h.hasBackground = true;
    if (h.colourType == 3) {
        h.backgroundIndex = d[0];
    } else if (h.colourType == 0 || h.colourType == 4) {
        h.background[0] = h.background[1] = h.background[2] = background_byte(d.data(), h.depth);
    } else {
        for (int c = 0; c < 3; ++c) h.background[c] = background_byte(d.data() + 2 * c, h.depth);
    }
}

// A chunk's data, or false when the file ends inside it or memory is short.
int read_chunk_data(ByteReader &in, std::uint32_t length, std::vector<std::uint8_t> &out)
{
    try {
        out.resize(length);
    } catch (const std::bad_alloc &) {
        return kReadNoMemory;
    }
    return in.read(out.data(), length) ? kReadOk : kReadBadFormat;
}

int append_idat(ByteReader &in, std::uint32_t length, std::vector<std::uint8_t> &data)
{
    // The file's size bounds the data, but a damaged file may claim more.
    if (length > in.remaining()) return kReadBadFormat;
    const std::size_t old = data.size();
    try {
        data.resize(old + length);
    } catch (const std::bad_alloc &) {
        return kReadNoMemory;
    }
    return in.read(data.data() + old, length) ? kReadOk : kReadBadFormat;
}

int use_chunk(const char *type, const std::vector<std::uint8_t> &d, PngHeader &h)
{
    if (is_type(type, "PLTE")) {
        std::copy(d.begin(), d.end(), h.palette.begin());
        h.paletteEntries = static_cast<int>(d.size() / 3);
    } else if (is_type(type, "tRNS")) {
        std::copy(d.begin(), d.end(), h.transparency.begin());
        h.transparencyLength = static_cast<int>(d.size());
    } else if (is_type(type, "bKGD")) {
        read_background(d, h);
    }
    return kReadOk;
}

// Reads IHDR and every chunk up to IEND (or the end of the file), keeping
// the palette, transparency, background and all image data.
int read_chunks(ByteReader &in, PngHeader &h, std::vector<std::uint8_t> &data)
{
    std::uint8_t signature[8];
    if (!in.read(signature, 8) || std::memcmp(signature, kSignature, 8) != 0) return kReadBadFormat;
    bool seen_header = false, seen_data = false;
    std::vector<std::uint8_t> chunk;
    while (in.remaining() > 0) {
        std::uint32_t length;
        char type[4];
        if (!in.u32(length, kBig) || !in.read(type, 4) || length > kMaxChunkLength)
            return kReadBadFormat;
        if (is_type(type, "IEND")) break;
        if (!seen_header && !is_type(type, "IHDR")) return kReadBadFormat;
        const ChunkRule *rule = rule_of(type);
        const bool usable = rule != nullptr && length >= rule->minLength &&
                            length <= rule->maxLength && !(rule->beforeData && seen_data) &&
                            (seen_header == !is_type(type, "IHDR")) &&
                            fits_colour_type(type, length, h);
        if (!seen_header && !usable) return kReadBadFormat;
        int status = kReadOk;
        if (usable && is_type(type, "IDAT")) {
            status = append_idat(in, length, data);
            seen_data = true;
        } else if (usable) {
            status = read_chunk_data(in, length, chunk);
            if (status == kReadOk && is_type(type, "IHDR")) status = read_ihdr(chunk.data(), h);
            if (status == kReadOk) status = use_chunk(type, chunk, h);
            seen_header = true;
        } else if (!in.skip(length)) {
            status = kReadBadFormat;
        }
        if (status != kReadOk) return status;
        if (!in.skip(4)) break; // a CRC cut off by the end of the file
    }
    if (!seen_header) return kReadBadFormat;
    if (h.colourType == 3 && h.paletteEntries == 0) return kReadBadFormat; // no PLTE
    resolve_background(h);
    return kReadOk;
}

// The zlib stream over the compressed image data, handing out one filtered
// row at a time.
class RowInflater {
public:
    explicit RowInflater(std::vector<std::uint8_t> &data)
    {
        stream_.next_in = data.data();
        stream_.avail_in = static_cast<uInt>(std::min<std::size_t>(data.size(), UINT32_MAX));
        started_ = inflateInit(&stream_) == Z_OK;
    }
    RowInflater(const RowInflater &) = delete;
    RowInflater &operator=(const RowInflater &) = delete;
    ~RowInflater()
    {
        if (started_) inflateEnd(&stream_);
    }

    bool started() const { return started_; }

    // Fills row with n bytes: kReadOk, or kReadInflateError for damaged data
    // and for data that ends before the row is full.
    int next(std::uint8_t *row, std::size_t n)
    {
        if (ended_) return kReadInflateError;
        stream_.next_out = row;
        stream_.avail_out = static_cast<uInt>(n);
        while (stream_.avail_out > 0) {
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                ended_ = true;
                break;
            }
            if (result != Z_OK) return kReadInflateError; // data, memory, dictionary, or short
        }
        return stream_.avail_out == 0 ? kReadOk : kReadInflateError;
    }

    // Ends the stream: kReadOk, or kReadInflateEnd when zlib refuses.
    int finish()
    {
        if (!started_) return kReadOk;
        started_ = false;
        return inflateEnd(&stream_) == Z_OK ? kReadOk : kReadInflateEnd;
    }

private:
    z_stream stream_{};
    bool started_ = false;
    bool ended_ = false;
};

// One filtered row (its filter byte first) and the unfiltered row above.
struct RowBuffers {
    std::vector<std::uint8_t> filtered, previous, rgb, alpha;
};

int make_buffers(RowBuffers &b, std::size_t rowBytes, int pixels)
{
    try {
        b.filtered.assign(rowBytes + 1, 0);
        b.previous.assign(rowBytes, 0);
        b.rgb.assign(3 * static_cast<std::size_t>(pixels), 0);
        b.alpha.assign(static_cast<std::size_t>(pixels), 255);
    } catch (const std::bad_alloc &) {
        return kReadNoMemory;
    }
    return kReadOk;
}

// Inflates, unfilters and converts the next row of n pixels; the palette
// status -5 is noted in paletteStatus and does not end decoding.
int decode_row(RowInflater &z, const PngHeader &h, RowBuffers &b, int n, int &paletteStatus)
{
    const std::size_t bytes = png_row_bytes(h, n);
    const int status = z.next(b.filtered.data(), bytes + 1);
    if (status != kReadOk) return status;
    qqpfiltr(b.filtered[0], b.filtered.data() + 1, b.previous.data(), bytes, png_filter_step(h));
    std::copy_n(b.filtered.data() + 1, bytes, b.previous.data());
    if (!convert_png_row(h, b.previous.data(), n, b.rgb.data(), b.alpha.data()))
        paletteStatus = kReadPaletteIndex;
    if (h.composite) qqpngbgd(h, b.rgb.data(), b.alpha.data(), n);
    return kReadOk;
}

// Rows of a plain file in file order, straight to the target.
int qqpngdc1(RowInflater &z, const PngHeader &h, ImageRows &rows, int &paletteStatus)
{
    RowBuffers b;
    if (const int status = make_buffers(b, png_row_bytes(h, h.width), h.width); status != kReadOk)
        return status;
    const bool with_alpha = h.hasOpacity && !h.composite;
    for (int r = 0; r < h.height; ++r) {
        const int status = decode_row(z, h, b, h.width, paletteStatus);
        if (status != kReadOk) return status;
        rows.emit(b.rgb.data(), with_alpha ? b.alpha.data() : nullptr, 0, r, h.width);
    }
    return kReadOk;
}

void put_pass_row(ImageStore &s, const RowBuffers &b, int row, int firstColumn, int step, int n)
{
    const auto width = static_cast<std::size_t>(s.pixelWidth);
    for (int k = 0; k < n; ++k) {
        const std::size_t at = static_cast<std::size_t>(row) * width +
                               static_cast<std::size_t>(firstColumn) +
                               static_cast<std::size_t>(k) * static_cast<std::size_t>(step);
        std::copy_n(b.rgb.data() + 3 * static_cast<std::size_t>(k), 3, s.rgbRows.get() + 3 * at);
        if (s.alphaRows != nullptr) s.alphaRows[at] = b.alpha[static_cast<std::size_t>(k)];
    }
}

// The seven Adam7 passes, or one pass over every pixel of a plain file;
// put(b, row, firstColumn, step, n) takes each decoded row.
template <typename Put>
int decode_passes(RowInflater &z, const PngHeader &h, int &paletteStatus, Put put)
{
    static constexpr int kRow0[7] = {0, 0, 4, 0, 2, 0, 1}, kRowStep[7] = {8, 8, 8, 4, 4, 2, 2};
    static constexpr int kCol0[7] = {0, 4, 0, 2, 0, 1, 0}, kColStep[7] = {8, 8, 4, 4, 2, 2, 1};
    RowBuffers b;
    if (const int status = make_buffers(b, png_row_bytes(h, h.width), h.width); status != kReadOk)
        return status;
    const int passes = h.interlaced ? 7 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // A plain file is one pass from the first row and column, step 1.
        const int row0 = h.interlaced ? kRow0[pass] : 0,
                  rowStep = h.interlaced ? kRowStep[pass] : 1;
        const int col0 = h.interlaced ? kCol0[pass] : 0,
                  colStep = h.interlaced ? kColStep[pass] : 1;
        const int n = qqpngpix(h.width, col0, colStep);
        if (n == 0 || row0 >= h.height) continue; // an empty pass has no rows at all
        std::fill(b.previous.begin(), b.previous.end(), 0);
        for (int r = row0; r < h.height; r += rowStep) {
            const int status = decode_row(z, h, b, n, paletteStatus);
            if (status != kReadOk) return status;
            put(b, r, col0, colStep, n);
        }
    }
    return kReadOk;
}

// The seven Adam7 passes into a whole stored picture.
int qqpngdc2(RowInflater &z, const PngHeader &h, ImageStore &s, int &paletteStatus)
{
    return decode_passes(z, h, paletteStatus,
                         [&s](const RowBuffers &b, int row, int first, int step, int n) {
                             put_pass_row(s, b, row, first, step, n);
                         });
}

// Interlaced files are decoded into a store: the thread's in store mode,
// a private one in plot mode, which is plotted whole at the end.
int decode_interlaced(GlobalRecord *ctx, RowInflater &z, const PngHeader &h,
                      const ImageTarget &target, int &paletteStatus)
{
    if (target.mode == 0) return qqpngdc2(z, h, *ctx->raster.imageStore, paletteStatus);
    std::unique_ptr<ImageStore> own = new_image_store(h.width, h.height, h.hasOpacity);
    if (own == nullptr) return kReadNoMemory;
    own->clipWidth = target.clipWidth;
    own->clipHeight = target.clipHeight;
    own->alphaUnused = h.composite ? 1 : 0;
    const int status = qqpngdc2(z, h, *own, paletteStatus);
    // Rows decoded before a failure are shown, as a plain file shows them.
    const int plotted = plot_image_store(ctx, *own, target.mode, target.x, target.y);
    return status != kReadOk ? status : plotted;
}

int decode_png_file(GlobalRecord *ctx, ByteReader &in, const ImageTarget &target)
{
    PngHeader h;
    std::vector<std::uint8_t> data;
    if (const int status = read_chunks(in, h, data); status != kReadOk) return status;
    if (const int status =
            create_target_store(ctx, target, h.width, h.height, h.hasOpacity, h.composite);
        status != kReadOk)
        return status;
    RowInflater z(data);
    if (!z.started()) return kReadBadFormat;
    int palette_status = kReadOk;
    int status = kReadOk;
    if (h.interlaced) {
        status = decode_interlaced(ctx, z, h, target, palette_status);
    } else {
        ImageRows rows(ctx, target, h.width, h.height);
        status = qqpngdc1(z, h, rows, palette_status);
    }
    const int ended = z.finish();
    if (status != kReadOk) return status;
    return palette_status != kReadOk ? palette_status : ended;
}

} // namespace

int decode_png(GlobalRecord *ctx, ByteReader &in, const ImageTarget &target)
{
    return finish_image_read(ctx, target, decode_png_file(ctx, in, target));
}

int qqpipng(GlobalRecord *ctx, const char *fileName, const ImageTarget &target)
{
    return read_image_file(ctx, fileName, target, decode_png);
}

bool decode_png_picture(const std::uint8_t *data, std::size_t size, long long maxPixels,
                        PngPicture &picture)
{
    picture = PngPicture{};
    if (data == nullptr) return false;
    ByteReader in(data, size);
    PngHeader h;
    std::vector<std::uint8_t> compressed;
    if (read_chunks(in, h, compressed) != kReadOk) return false;
    const long long pixels = static_cast<long long>(h.width) * h.height;
    if (pixels <= 0 || pixels > maxPixels) return false;
    h.composite = false; // the opacity is kept for the caller
    RowInflater z(compressed);
    if (!z.started()) return false;
    PngPicture out;
    out.width = h.width;
    out.height = h.height;
    try {
        out.rgba.assign(4 * static_cast<std::size_t>(pixels), 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    // A palette index beyond the palette shows entry 0, as in plots.
    int paletteStatus = kReadOk;
    const auto put = [&out](const RowBuffers &b, int row, int first, int step, int n) {
        for (int k = 0; k < n; ++k) {
            const std::size_t at =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width) +
                static_cast<std::size_t>(first) +
                static_cast<std::size_t>(k) * static_cast<std::size_t>(step);
            std::copy_n(b.rgb.data() + 3 * static_cast<std::size_t>(k), 3,
                        out.rgba.data() + 4 * at);
            out.rgba[4 * at + 3] = b.alpha[static_cast<std::size_t>(k)];
        }
    };
    if (decode_passes(z, h, paletteStatus, put) != kReadOk) return false;
    picture = std::move(out);
    return true;
}

} // namespace kavrix
