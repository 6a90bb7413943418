// PackBits, the TIFF variant of LZW (codes most significant bit first, the
// code width growing one code early, at 511, 1023 and 2047) and horizontal
// differencing, as TIFF 6.0 sections 9, 13 and 14 define them.

#include "raster/readers/tiff_codecs.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kavrix {

namespace {

constexpr int kClear = 256, kEnd = 257, kFirstFree = 258;
constexpr int kLzwCodes = 4096;

// Codes of a strip read most significant bit first.
class CodeBits {
public:
    CodeBits(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    // The next code of `width` bits, or kEnd when the data runs out.
    int next(int width)
    {
        while (count_ < width) {
            if (position_ >= size_) return kEnd;
            bits_ = bits_ << 8 | data_[position_++];
            count_ += 8;
        }
        count_ -= width;
        return static_cast<int>(bits_ >> count_ & ((1u << width) - 1));
    }

private:
    const std::uint8_t *data_;
    std::size_t size_, position_ = 0;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

// The string table: each entry a prefix code, its last byte, its first
// byte and its length, so that a string is written back to front straight
// into the output.
struct StringTable {
    std::array<std::uint16_t, kLzwCodes> prefix{};
    std::array<std::uint8_t, kLzwCodes> last{}, first{};
    std::array<std::uint16_t, kLzwCodes> length{};

    StringTable()
    {
        for (int i = 0; i < 256; ++i) {
            last[static_cast<std::size_t>(i)] = first[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(i);
            length[static_cast<std::size_t>(i)] = 1;
        }
    }
};

int code_width(int nextFree)
{
    if (nextFree >= 2047) return 12;
    if (nextFree >= 1023) return 11;
    if (nextFree >= 511) return 10;
    return 9;
}

// Writes the string of code at out[at]; false when it passes capacity.
bool put_string(const StringTable &t, int code, std::uint8_t *out, std::size_t capacity,
                std::size_t &at)
{
    const std::size_t n = t.length[static_cast<std::size_t>(code)];
    if (n > capacity - at) return false;
    for (std::size_t k = n; k-- > 0;) {
        out[at + k] = t.last[static_cast<std::size_t>(code)];
        code = t.prefix[static_cast<std::size_t>(code)];
    }
    at += n;
    return true;
}

} // namespace

Unpacked qqTiffPackBits(const std::uint8_t *data, std::size_t size, std::uint8_t *out,
                        std::size_t capacity)
{
    std::size_t in = 0, at = 0;
    while (at < capacity && in < size) {
        const int n = static_cast<std::int8_t>(data[in++]);
        if (n == -128) continue;
        if (n >= 0) {
            const auto count = static_cast<std::size_t>(n) + 1;
            if (count > size - in || count > capacity - at) return Unpacked::Overflow;
            std::memcpy(out + at, data + in, count);
            in += count;
            at += count;
        } else {
            const auto count = static_cast<std::size_t>(1 - n);
            if (in >= size || count > capacity - at) return Unpacked::Overflow;
            std::memset(out + at, data[in++], count);
            at += count;
        }
    }
    return Unpacked::Ok;
}

Unpacked qqTiffLZW(const std::uint8_t *data, std::size_t size, std::uint8_t *out,
                   std::size_t capacity)
{
    StringTable t;
    CodeBits codes(data, size);
    std::size_t at = 0;
    int next_free = kFirstFree, old = -1;
    for (;;) {
        const int code = codes.next(code_width(next_free));
        if (code == kEnd) return Unpacked::Ok;
        if (code == kClear) {
            next_free = kFirstFree;
            old = -1;
            continue;
        }
        if (old < 0) { // first code of the data or after a clear: a byte
            if (code > 255 || at >= capacity) return Unpacked::Overflow;
            out[at++] = static_cast<std::uint8_t>(code);
            old = code;
            continue;
        }
        if (code > next_free || next_free >= kLzwCodes) return Unpacked::Overflow;
        const auto slot = static_cast<std::size_t>(next_free);
        const auto o = static_cast<std::size_t>(old);
        if (t.length[o] >= kLzwCodes) return Unpacked::Overflow; // string of over 4096 bytes
        t.prefix[slot] = static_cast<std::uint16_t>(old);
        t.first[slot] = t.first[o];
        t.length[slot] = static_cast<std::uint16_t>(t.length[o] + 1);
        // A code not yet in the table is the old string plus its first byte.
        t.last[slot] = code == next_free ? t.first[o] : t.first[static_cast<std::size_t>(code)];
        ++next_free;
        if (!put_string(t, code, out, capacity, at)) return Unpacked::Overflow;
        old = code;
    }
}

void undo_differencing(std::uint8_t *block, std::size_t rowBytes, std::size_t rows,
                       std::size_t stride)
{
    for (std::size_t r = 0; r < rows; ++r) {
        std::uint8_t *row = block + r * rowBytes;
        for (std::size_t i = stride; i < rowBytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + row[i - stride]);
    }
}

} // namespace kavrix
