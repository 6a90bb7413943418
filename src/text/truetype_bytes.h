// Bounded big-endian reads from the bytes of a font file: every read says
// whether the bytes were there, so that no offset taken from the file can
// read beyond it.
#pragma once
#ifndef KAVRIX_BUILDING
#error "truetype_bytes.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kavrix {

class FontBytes {
public:
    FontBytes() = default;
    explicit FontBytes(std::string_view bytes) : bytes_(bytes) {}
    explicit FontBytes(const std::vector<std::uint8_t> &bytes)
        : bytes_(reinterpret_cast<const char *>(bytes.data()), bytes.size())
    {
    }

    std::size_t size() const { return bytes_.size(); }
    std::string_view data() const { return bytes_; }

    bool u8(std::size_t at, std::uint8_t &v) const
    {
        if (!fits(at, 1)) return false;
        v = byte(at);
        return true;
    }
    bool u16(std::size_t at, std::uint16_t &v) const
    {
        if (!fits(at, 2)) return false;
        v = static_cast<std::uint16_t>(byte(at) << 8 | byte(at + 1));
        return true;
    }
    bool i16(std::size_t at, std::int16_t &v) const
    {
        std::uint16_t u = 0;
        if (!u16(at, u)) return false;
        v = static_cast<std::int16_t>(u);
        return true;
    }
    bool u32(std::size_t at, std::uint32_t &v) const
    {
        if (!fits(at, 4)) return false;
        v = static_cast<std::uint32_t>(byte(at)) << 24 | static_cast<std::uint32_t>(byte(at + 1)) << 16 |
            static_cast<std::uint32_t>(byte(at + 2)) << 8 | byte(at + 3);
        return true;
    }
    // length bytes from at as text, empty when they are not all there.
    std::string_view text(std::size_t at, std::size_t length) const
    {
        return fits(at, length) ? bytes_.substr(at, length) : std::string_view();
    }
    // The part [offset, offset + length) as bytes of its own.
    bool table(std::size_t offset, std::size_t length, FontBytes &out) const
    {
        if (!fits(offset, length)) return false;
        out = FontBytes(bytes_.substr(offset, length));
        return true;
    }

private:
    bool fits(std::size_t at, std::size_t n) const
    {
        return at <= bytes_.size() && n <= bytes_.size() - at;
    }
    std::uint8_t byte(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }

    std::string_view bytes_;
};

} // namespace kavrix
