// The bounded reader through which the image readers see a file: every read
// checks what remains before it takes a byte, so that no size or offset
// taken from the file can reach past its end. It reads an open file through
// stdio or bytes in memory (the fuzz targets and the tests use the latter).
#pragma once
#ifndef KAVRIX_BUILDING
#error "byte_reader.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace kavrix {

enum class ByteOrder { Little, Big };

class ByteReader {
public:
    ByteReader() = default; // empty until open_file
    // Bytes in memory, which must outlive the reader.
    ByteReader(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    ByteReader(const ByteReader &) = delete;
    ByteReader &operator=(const ByteReader &) = delete;
    ~ByteReader();

    // Opens a regular file for reading; false when it cannot be opened or is
    // no regular file (a pipe or a device has no size to bound reads by).
    [[nodiscard]] bool open_file(const char *name);

    std::uint64_t size() const { return size_; }
    std::uint64_t position() const { return position_; }
    std::uint64_t remaining() const { return size_ - position_; }
    // A read failed because the file ended early or could not be read.
    bool failed() const { return failed_; }

    // Each takes its bytes only when they all remain; otherwise it takes
    // nothing, returns false and marks the reader failed.
    [[nodiscard]] bool read(void *out, std::size_t n);
    [[nodiscard]] bool skip(std::uint64_t n);
    [[nodiscard]] bool seek(std::uint64_t offset); // offset <= size
    [[nodiscard]] bool u8(std::uint8_t &v) { return read(&v, 1); }
    [[nodiscard]] bool u16(std::uint16_t &v, ByteOrder order);
    [[nodiscard]] bool u32(std::uint32_t &v, ByteOrder order);

    // The next byte, or -1 at the end of the data.
    int next_byte();

    // Goes back to the start and forgets a failed read: for a reader that
    // tries one layout after another (the file checker).
    [[nodiscard]] bool rewind()
    {
        failed_ = false;
        return seek(0);
    }

private:
    const std::uint8_t *data_ = nullptr;
    std::FILE *file_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    bool failed_ = false;
};

// Multi-byte values of a byte array in the given order.
inline std::uint16_t load_u16(const std::uint8_t *p, ByteOrder order)
{
    return order == ByteOrder::Big ? static_cast<std::uint16_t>(p[0] << 8 | p[1])
                                   : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
}

inline std::uint32_t load_u32(const std::uint8_t *p, ByteOrder order)
{
    if (order == ByteOrder::Big)
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
               p[3];
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// Sample i of a row packed at 1, 2, 4 or 8 bits a sample, most significant
// bits first, as BMP, PNG and TIFF rows hold them.
inline int packed_sample(const std::uint8_t *row, std::size_t i, int bits)
{
    const std::size_t bit = i * static_cast<std::size_t>(bits);
    const int shift = 8 - bits - static_cast<int>(bit % 8);
    return (row[bit / 8] >> shift) & ((1 << bits) - 1);
}

} // namespace kavrix
