// The bounded reader of the image readers: one size known from the start,
// one position, and a failure that sticks once the data ran out.

#include "raster/readers/byte_reader.h"

#include <cstring>

#include <sys/stat.h>

namespace kavrix {

ByteReader::~ByteReader()
{
    if (file_ != nullptr) std::fclose(file_);
}

bool ByteReader::open_file(const char *name)
{
    if (name == nullptr || file_ != nullptr) return false;
    std::FILE *file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        std::fclose(file);
        return false;
    }
    file_ = file;
    data_ = nullptr;
    size_ = static_cast<std::uint64_t>(info.st_size);
    position_ = 0;
    failed_ = false;
    return true;
}

bool ByteReader::read(void *out, std::size_t n)
{
    if (failed_ || n > remaining()) {
        failed_ = true;
        return false;
    }
    if (n == 0) return true;
    if (file_ != nullptr) {
        // A file that shrank since it was opened reads short: the same as
        // data that ends early.
        if (std::fread(out, 1, n, file_) != n) {
            failed_ = true;
            return false;
        }
    } else {
        std::memcpy(out, data_ + position_, n);
    }
    position_ += n;
    return true;
}

bool ByteReader::seek(std::uint64_t offset)
{
    if (failed_ || offset > size_) {
        failed_ = true;
        return false;
    }
    if (file_ != nullptr && fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
        failed_ = true;
        return false;
    }
    position_ = offset;
    return true;
}

bool ByteReader::skip(std::uint64_t n)
{
    if (n > remaining()) {
        failed_ = true;
        return false;
    }
    return seek(position_ + n);
}

bool ByteReader::u16(std::uint16_t &v, ByteOrder order)
{
    std::uint8_t bytes[2];
    if (!read(bytes, 2)) return false;
    v = load_u16(bytes, order);
    return true;
}

bool ByteReader::u32(std::uint32_t &v, ByteOrder order)
{
    std::uint8_t bytes[4];
    if (!read(bytes, 4)) return false;
    v = load_u32(bytes, order);
    return true;
}

int ByteReader::next_byte()
{
    std::uint8_t v;
    return read(&v, 1) ? v : -1;
}

} // namespace kavrix
