// Small picture files built byte by byte for the readers' status and edge
// cases: each builder writes exactly the layout a case needs.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kavrix::test {

using Bytes = std::vector<std::uint8_t>;

inline void put_le(Bytes &b, std::uint32_t v, int n)
{
    for (int k = 0; k < n; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

inline void put_be(Bytes &b, std::uint32_t v, int n)
{
    for (int k = n - 1; k >= 0; --k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// A BMP of the headers after the file header (the information header, the
// masks or colour table that follow it) and the pixel data, which the file
// header points at.
inline Bytes bmp_with_file_header(const Bytes &headers, const Bytes &pixels)
{
    Bytes b{'B', 'M'};
    put_le(b, static_cast<std::uint32_t>(14 + headers.size() + pixels.size()), 4);
    put_le(b, 0, 4);
    put_le(b, static_cast<std::uint32_t>(14 + headers.size()), 4);
    b.insert(b.end(), headers.begin(), headers.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// The first 24 bytes of a Windows information header: its size, the sides,
// one plane, the bits a pixel, the compression and the size of the pixels.
inline Bytes bmp_info_start(int headerSize, int width, int height, int bits, int compression,
                            std::size_t imageSize)
{
    Bytes info;
    put_le(info, static_cast<std::uint32_t>(headerSize), 4);
    put_le(info, static_cast<std::uint32_t>(width), 4);
    put_le(info, static_cast<std::uint32_t>(height), 4);
    put_le(info, 1, 2);
    put_le(info, static_cast<std::uint32_t>(bits), 2);
    put_le(info, static_cast<std::uint32_t>(compression), 4);
    put_le(info, static_cast<std::uint32_t>(imageSize), 4);
    return info;
}

// A BMP with the 40-byte header, a colour table and the pixel data given.
inline Bytes bmp_file(int width, int height, int bits, int compression, int coloursUsed,
                      const Bytes &palette, const Bytes &pixels)
{
    Bytes info = bmp_info_start(40, width, height, bits, compression, pixels.size());
    put_le(info, 2835, 4);
    put_le(info, 2835, 4);
    put_le(info, static_cast<std::uint32_t>(coloursUsed), 4);
    put_le(info, 0, 4);
    info.insert(info.end(), palette.begin(), palette.end());
    return bmp_with_file_header(info, pixels);
}

// A BMP of bit-field pixels whose information header has headerSize bytes
// (40, 56, 108 or 124): the masks (red, green, blue, alpha) lie in the
// header from 52 bytes on, else after it (the alpha mask only with
// compression 6).
inline Bytes bmp_fields_file(int headerSize, int width, int height, int bits, int compression,
                             const std::uint32_t (&masks)[4], const Bytes &pixels)
{
    Bytes info = bmp_info_start(headerSize, width, height, bits, compression, pixels.size());
    info.resize(info.size() + 16, 0); // resolutions, colours used and important
    const int mask_count = headerSize > 40 || compression == 6 ? 4 : 3;
    for (int k = 0; k < mask_count; ++k) put_le(info, masks[k], 4);
    if (headerSize > 40) info.resize(static_cast<std::size_t>(headerSize), 0);
    return bmp_with_file_header(info, pixels);
}

// A BMP with the 12-byte OS/2 header: 16-bit sides, 3-byte palette entries.
inline Bytes bmp_os2_file(int width, int height, int bits, const Bytes &palette,
                          const Bytes &pixels)
{
    Bytes info;
    put_le(info, 12, 4);
    put_le(info, static_cast<std::uint32_t>(width), 2);
    put_le(info, static_cast<std::uint32_t>(height), 2);
    put_le(info, 1, 2);
    put_le(info, static_cast<std::uint32_t>(bits), 2);
    info.insert(info.end(), palette.begin(), palette.end());
    return bmp_with_file_header(info, pixels);
}

// GIF codes written least significant bit first into data sub-blocks.
inline Bytes gif_file(int width, int height, bool interlaced, int minimum,
                      const std::vector<std::pair<int, int>> &codes, const Bytes &palette)
{
    Bytes b{'G', 'I', 'F', '8', '9', 'a'};
    put_le(b, static_cast<std::uint32_t>(width), 2);
    put_le(b, static_cast<std::uint32_t>(height), 2);
    const int entries = static_cast<int>(palette.size() / 3);
    int size_bits = 0;
    while ((2 << size_bits) < entries) ++size_bits;
    b.push_back(static_cast<std::uint8_t>(0x80 | size_bits));
    b.push_back(0);
    b.push_back(0);
    b.insert(b.end(), palette.begin(), palette.end());
    for (int k = entries; k < (2 << size_bits); ++k) b.insert(b.end(), {0, 0, 0});
    b.push_back(0x2C);
    put_le(b, 0, 4);
    put_le(b, static_cast<std::uint32_t>(width), 2);
    put_le(b, static_cast<std::uint32_t>(height), 2);
    b.push_back(interlaced ? 0x40 : 0);
    b.push_back(static_cast<std::uint8_t>(minimum));
    Bytes data;
    std::uint32_t bits = 0;
    int count = 0;
    for (auto [code, width_bits] : codes) {
        bits |= static_cast<std::uint32_t>(code) << count;
        count += width_bits;
        while (count >= 8) {
            data.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0) data.push_back(static_cast<std::uint8_t>(bits));
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        b.push_back(static_cast<std::uint8_t>(n));
        b.insert(b.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                 data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    b.push_back(0);
    b.push_back(0x3B);
    return b;
}

inline void png_chunk(Bytes &b, const char *type, const Bytes &data)
{
    put_be(b, static_cast<std::uint32_t>(data.size()), 4);
    const std::size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    put_be(
        b,
        static_cast<std::uint32_t>(crc32(0, b.data() + start, static_cast<uInt>(b.size() - start))),
        4);
}

// A PNG of the given header whose image data is the deflated filtered rows
// (filter bytes included); extra chunks go between IHDR and IDAT.
inline Bytes png_file(int width, int height, int depth, int colourType, bool interlaced,
                      const Bytes &rows,
                      const std::vector<std::pair<std::string, Bytes>> &extra = {})
{
    Bytes b{137, 80, 78, 71, 13, 10, 26, 10};
    Bytes ihdr;
    put_be(ihdr, static_cast<std::uint32_t>(width), 4);
    put_be(ihdr, static_cast<std::uint32_t>(height), 4);
    ihdr.insert(ihdr.end(),
                {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0,
                 static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    png_chunk(b, "IHDR", ihdr);
    for (const auto &[type, data] : extra) png_chunk(b, type.c_str(), data);
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9);
    packed.resize(size);
    png_chunk(b, "IDAT", packed);
    png_chunk(b, "IEND", {});
    return b;
}

// A little-endian TIFF of one directory: the image data at offset 8
// (kTiffData), then the directory of entries (tag, type 3 SHORT or 4 LONG,
// values), values beyond 4 bytes after it.
struct TiffEntry {
    std::uint16_t tag, type;
    std::vector<std::uint32_t> values;
};

inline constexpr std::uint32_t kTiffData = 8;

inline Bytes tiff_file(const std::vector<TiffEntry> &entries, const Bytes &data)
{
    Bytes b{'I', 'I', 42, 0};
    const auto directory = static_cast<std::uint32_t>(8 + data.size());
    put_le(b, directory, 4);
    b.insert(b.end(), data.begin(), data.end());
    put_le(b, static_cast<std::uint32_t>(entries.size()), 2);
    Bytes outside;
    const auto outside_at = static_cast<std::uint32_t>(directory + 2 + 12 * entries.size() + 4);
    for (const TiffEntry &e : entries) {
        const int size = e.type == 3 ? 2 : 4;
        put_le(b, e.tag, 2);
        put_le(b, e.type, 2);
        put_le(b, static_cast<std::uint32_t>(e.values.size()), 4);
        Bytes values;
        for (std::uint32_t v : e.values) put_le(values, v, size);
        if (values.size() <= 4) {
            values.resize(4, 0);
            b.insert(b.end(), values.begin(), values.end());
        } else {
            put_le(b, outside_at + static_cast<std::uint32_t>(outside.size()), 4);
            outside.insert(outside.end(), values.begin(), values.end());
        }
    }
    put_le(b, 0, 4);
    b.insert(b.end(), outside.begin(), outside.end());
    return b;
}

} // namespace kavrix::test
