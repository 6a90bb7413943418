// The GIF reader (GIF87a and GIF89a): the first image of a file, with its
// variable-length LZW codes and the four-pass interlace, into RGB rows for
// the image store or the page. Every pixel is opaque; transparency and
// animation are not used.
//
// File layout, 16-bit values little-endian:
//   header            "GIF87a" or "GIF89a"
//   screen descriptor width, height, packed byte (bit 7 global colour table,
//                     bits 0-2 its size as 2^(n+1) entries), background, aspect
//   global table      red, green, blue per entry
//   blocks            0x21 extension: label, then data sub-blocks;
//                     0x2C image: left, top, width, height, packed byte (bit 7
//                     local table, bit 6 interlaced, bits 0-2 its size), the
//                     local table, the minimum code size, data sub-blocks;
//                     0x3B trailer
//   sub-blocks        a length byte, then that many bytes; length 0 ends them
// Extension blocks are walked by their sub-block lengths, so that their
// contents are never taken for an image separator.

#include <algorithm>
#include <array>
#include <vector>

#include "raster/readers/byte_reader.h"
#include "raster/images/image_store.h"

namespace kavrix {

namespace {

constexpr ByteOrder kGifOrder = ByteOrder::Little;
constexpr int kGifCodes = 4096; // codes of at most 12 bits

// Palette columns for every literal a code size of 11 can give, zero-filled:
// indices beyond the file's table give black.
struct GifPalette {
    std::array<std::uint8_t, 3 * 2048> rgb{};
};

bool read_colour_table(ByteReader &in, int packed, GifPalette &p)
{
    if ((packed & 0x80) == 0) return true;
    const std::size_t entries = std::size_t{2} << (packed & 7);
    return in.read(p.rgb.data(), 3 * entries);
}

bool skip_sub_blocks(ByteReader &in)
{
    for (;;) {
        const int length = in.next_byte();
        if (length < 0) return false;
        if (length == 0) return true;
        if (!in.skip(static_cast<std::uint64_t>(length))) return false;
    }
}

// Walks the blocks after the global colour table up to the first image
// separator: kReadOk there, kReadBadFormat at the trailer, at the end of
// the file or at a byte that starts no block.
int find_image(ByteReader &in)
{
    for (;;) {
        const int introducer = in.next_byte();
        if (introducer == 0x2C) return kReadOk;
        if (introducer != 0x21) return kReadBadFormat;
        if (in.next_byte() < 0 || !skip_sub_blocks(in)) return kReadBadFormat;
    }
}

// Codes read least significant bit first across the data sub-blocks.
class CodeReader {
public:
    static constexpr int kEndOfFile = -1;
    static constexpr int kEndOfData = -2; // the terminating sub-block came first

    explicit CodeReader(ByteReader &in) : in_(in) {}

    int next(int size)
    {
        while (count_ < size) {
            if (left_ == 0) {
                const int length = in_.next_byte();
                if (length < 0) return kEndOfFile;
                if (length == 0) return kEndOfData;
                left_ = length;
            }
            const int byte = in_.next_byte();
            if (byte < 0) return kEndOfFile;
            --left_;
            bits_ |= static_cast<std::uint32_t>(byte) << count_;
            count_ += 8;
        }
        const int code = static_cast<int>(bits_ & ((1u << size) - 1));
        bits_ >>= size;
        count_ -= size;
        return code;
    }

    // After the end code: the rest of the data up to its terminating
    // sub-block; false when the file ends first.
    bool skip_rest() { return in_.skip(static_cast<std::uint64_t>(left_)) && skip_sub_blocks(in_); }

private:
    ByteReader &in_;
    int left_ = 0; // bytes left in the current sub-block
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

// Collects decoded pixels into rows and hands each full row on, in the
// order of the interlace passes when the image is interlaced.
class PixelRows {
public:
    PixelRows(ImageRows &rows, const GifPalette &p, int width, int height, bool interlaced)
        : rows_(rows), palette_(p), width_(width), height_(height), interlaced_(interlaced),
          rgb_(3 * static_cast<std::size_t>(width))
    {
    }

    void put(int index)
    {
        if (done_) return;
        const std::uint8_t *colour = &palette_.rgb[3 * static_cast<std::size_t>(index)];
        std::copy(colour, colour + 3, rgb_.begin() + 3 * static_cast<std::ptrdiff_t>(column_));
        if (++column_ < width_) return;
        rows_.emit(rgb_.data(), nullptr, 0, row_, width_);
        column_ = 0;
        next_row();
    }

private:
    void next_row()
    {
        static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        if (!interlaced_) {
            done_ = ++row_ >= height_;
            return;
        }
        row_ += kStep[pass_];
        while (row_ >= height_ && pass_ < 3) row_ = kStart[++pass_];
        done_ = row_ >= height_;
    }

    ImageRows &rows_;
    const GifPalette &palette_;
    int width_, height_;
    bool interlaced_;
    std::vector<std::uint8_t> rgb_;
    int column_ = 0, row_ = 0, pass_ = 0;
    bool done_ = false;
};

// The LZW decoder of one image. Damaged streams (a first code that is no
// literal, a code beyond the next free one) end it with kReadBadFormat.
int decode_codes(ByteReader &in, int minimum, PixelRows &out)
{
    const int clear = 1 << minimum, end = clear + 1;
    std::array<std::uint16_t, kGifCodes> prefix{};
    std::array<std::uint8_t, kGifCodes> suffix{};
    std::array<std::uint8_t, kGifCodes + 1> stack{};
    int free_code = clear + 2, size = minimum + 1, limit = 2 * clear;
    int old = -1, first = 0;
    CodeReader codes(in);
    for (;;) {
        int code = codes.next(size);
        if (code == CodeReader::kEndOfFile) return kReadBadFormat;
        if (code == CodeReader::kEndOfData) return kReadOk;
        if (code == end) return codes.skip_rest() ? kReadOk : kReadBadFormat;
        if (code == clear) {
            free_code = clear + 2;
            size = minimum + 1;
            limit = 2 * clear;
            old = -1;
            continue;
        }
        if (old < 0) { // the first code of a stream, or after a clear
            if (code > clear) return kReadBadFormat;
            out.put(code);
            old = first = code;
            continue;
        }
        if (code > free_code || (code == free_code && free_code == kGifCodes))
            return kReadBadFormat;
        const int in_code = code;
        int depth = 0;
        if (code == free_code) {
            stack[depth++] = static_cast<std::uint8_t>(first);
            code = old;
        }
        // Each entry's prefix is a smaller code, so the walk ends at a literal.
        while (code >= clear) {
            stack[depth++] = suffix[static_cast<std::size_t>(code)];
            code = prefix[static_cast<std::size_t>(code)];
        }
        first = code;
        stack[depth++] = static_cast<std::uint8_t>(first);
        while (depth > 0) out.put(stack[static_cast<std::size_t>(--depth)]);
        if (free_code < kGifCodes) {
            prefix[static_cast<std::size_t>(free_code)] = static_cast<std::uint16_t>(old);
            suffix[static_cast<std::size_t>(free_code)] = static_cast<std::uint8_t>(first);
            if (++free_code >= limit && size < 12) {
                ++size;
                limit *= 2;
            }
        }
        old = in_code;
    }
}

int decode_image(GlobalRecord *ctx, ByteReader &in, const ImageTarget &target)
{
    std::uint8_t header[6];
    std::uint16_t screen_width, screen_height;
    std::uint8_t packed, unused[2];
    if (!in.read(header, 6) || header[0] != 'G' || header[1] != 'I' || header[2] != 'F' ||
        !in.u16(screen_width, kGifOrder) || !in.u16(screen_height, kGifOrder) || !in.u8(packed) ||
        !in.read(unused, 2))
        return kReadBadFormat;
    GifPalette palette;
    if (!read_colour_table(in, packed, palette)) return kReadBadFormat;
    if (const int status = find_image(in); status != kReadOk) return status;
    if (const int status = create_target_store(ctx, target, screen_width, screen_height);
        status != kReadOk)
        return status;
    std::uint16_t left, top, width, height;
    std::uint8_t image_packed, minimum;
    if (!in.u16(left, kGifOrder) || !in.u16(top, kGifOrder) || !in.u16(width, kGifOrder) ||
        !in.u16(height, kGifOrder) || !in.u8(image_packed))
        return kReadBadFormat;
    if (const int status = check_picture_size(width, height); status != kReadOk) return status;
    if ((image_packed & 0x80) != 0) {
        palette = GifPalette{}; // the local table replaces the global one
        if (!read_colour_table(in, image_packed, palette)) return kReadBadFormat;
    }
    if (!in.u8(minimum) || minimum < 2 || minimum > 11) return kReadBadFormat;
    ImageRows rows(ctx, target, width, height);
    PixelRows pixels(rows, palette, width, height, (image_packed & 0x40) != 0);
    return decode_codes(in, minimum, pixels);
}

} // namespace

int decode_gif(GlobalRecord *ctx, ByteReader &in, const ImageTarget &target)
{
    return finish_image_read(ctx, target, decode_image(ctx, in, target));
}

int qqpigif(GlobalRecord *ctx, const char *fileName, const ImageTarget &target)
{
    return read_image_file(ctx, fileName, target, decode_gif);
}

} // namespace kavrix
