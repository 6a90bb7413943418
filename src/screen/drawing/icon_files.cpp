// Readers of bitmap (.bmp) and icon (.ico, .cur) files into 32-bit surfaces.
//
// A bitmap file is "BM", the file size, two reserved words and the offset of
// the pixel rows, then a device-independent bitmap: a header of 12 bytes
// (width, height, planes, bits as 16-bit values) or of 40 bytes and more
// (32-bit width and height, planes, bits, compression, image size,
// resolutions, colours used, colours important; with compression 3 three
// colour masks follow a 40-byte header), a palette of 2, 16 or 256 entries
// (3 bytes each after a 12-byte header, 4 after the others) and rows of
// 4-byte multiples, bottom row first unless the height is negative.
//
// An icon file is a directory: reserved 0, type 1 (icon) or 2 (cursor), the
// number of images, then 16 bytes per image (width and height with 0 for
// 256, colours, reserved, planes or hot spot, bits, byte size, offset). Each
// image is a bitmap without the file header whose height counts the colour
// rows and the rows of the 1-bit AND mask after them.
//
// Bitmaps of 8 and 4 bits may be run-length encoded (compression 1 and 2):
// pairs of a count and a value (a run of count pixels), or a zero and a code
// (0 end of row, 1 end of picture, 2 a jump right and up by the next two
// bytes, 3 and more that many pixels as they are, padded to a word). Pixels
// no code reaches keep palette entry 0. Icon images may also be PNG files.
//
// Every count, size and offset is checked against the data before use.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "raster/png_picture.h"
#include "screen/drawing/drawing_internal.h"

namespace kavrix::drawing {

namespace {

constexpr int kMaxBitmapSide = 16384;
constexpr int kMaxIconSide = 1024;
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
constexpr int kMaxIconImages = 256;
// Pixels of one decoded picture (64 MB at 4 bytes each); the fuzzing build
// sets a smaller cap so that every input decodes in milliseconds.
#ifdef KAVRIX_FUZZ_IMAGE_PIXELS
constexpr long long kMaxPixels = KAVRIX_FUZZ_IMAGE_PIXELS;
#else
constexpr long long kMaxPixels = 1LL << 24;
#endif

struct Bytes {
    const std::uint8_t *data;
    std::size_t size;
    bool has(std::size_t at, std::size_t n) const { return at <= size && n <= size - at; }
    unsigned u8(std::size_t at) const { return data[at]; }
    unsigned u16(std::size_t at) const { return data[at] | (data[at + 1] << 8); }
    std::uint32_t u32(std::size_t at) const
    {
        return data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (static_cast<std::uint32_t>(data[at + 3]) << 24);
    }
};

struct DibHeader {
    int width = 0;
    int height = 0;  // rows of colour data
    bool topDown = false;
    int bits = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    std::size_t paletteAt = 0;
    int paletteEntries = 0;
    int paletteEntryBytes = 4;
    bool runLength = false;
};

constexpr std::uint32_t kRunLength8 = 1, kRunLength4 = 2;

// A mask's shift and the scale of its field to 0 .. 255.
int channel(std::uint32_t value, std::uint32_t mask)
{
    if (mask == 0) return 255;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const std::uint64_t field = mask >> shift;
    return static_cast<int>(((value & mask) >> shift) * std::uint64_t{255} / field);
}

bool parse_dib_header(const Bytes &in, std::size_t at, int maxSide, bool icon, DibHeader &h)
{
    if (!in.has(at, 4)) return false;
    const std::uint32_t size = in.u32(at);
    if (size < 12 || !in.has(at, size)) return false;
    long long width = 0, height = 0;
    std::uint32_t compression = 0, used = 0;
    if (size == 12) {
        width = in.u16(at + 4);
        height = in.u16(at + 6);
        h.bits = static_cast<int>(in.u16(at + 10));
        h.paletteEntryBytes = 3;
    } else if (size >= 40) {
        width = static_cast<std::int32_t>(in.u32(at + 4));
        height = static_cast<std::int32_t>(in.u32(at + 8));
        h.bits = static_cast<int>(in.u16(at + 14));
        compression = in.u32(at + 16);
        used = in.u32(at + 32);
    } else {
        return false;
    }
    if (icon) {
        if (height <= 0 || height % 2 != 0) return false;
        height /= 2;
    }
    h.topDown = height < 0;
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) return false;
    if (width * height > kMaxPixels) return false;
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);
    std::size_t after = at + size;
    if (h.bits == 16 || h.bits == 32) {
        if (compression == 3) {
            if (size == 40) {
                if (!in.has(after, 12)) return false;
                for (int i = 0; i < 3; ++i) h.masks[i] = in.u32(after + 4 * static_cast<std::size_t>(i));
                after += 12;
            } else if (size >= 56) {
                for (int i = 0; i < 4; ++i) h.masks[i] = in.u32(at + 40 + 4 * static_cast<std::size_t>(i));
            } else {
                if (size < 52) return false;
                for (int i = 0; i < 3; ++i) h.masks[i] = in.u32(at + 40 + 4 * static_cast<std::size_t>(i));
            }
            if (h.masks[0] == 0 || h.masks[1] == 0 || h.masks[2] == 0) return false;
        } else if (compression == 0) {
            const bool five = h.bits == 16;
            h.masks[0] = five ? 0x7C00 : 0xFF0000;
            h.masks[1] = five ? 0x03E0 : 0x00FF00;
            h.masks[2] = five ? 0x001F : 0x0000FF;
            h.masks[3] = five ? 0 : 0xFF000000u;
        } else {
            return false;
        }
    } else if (h.bits == 1 || h.bits == 4 || h.bits == 8) {
        // Runs only in bitmap files, and only bottom row first.
        h.runLength = compression != 0;
        const std::uint32_t runs = h.bits == 8 ? kRunLength8 : h.bits == 4 ? kRunLength4 : 0;
        if (h.runLength && (compression != runs || icon || h.topDown)) return false;
        const std::uint32_t most = 1u << h.bits;
        if (used > most) return false;
        h.paletteEntries = static_cast<int>(used == 0 ? most : used);
        if (!in.has(after, static_cast<std::size_t>(h.paletteEntries) * h.paletteEntryBytes)) return false;
    } else if (h.bits == 24) {
        if (compression != 0) return false;
    } else {
        return false;
    }
    h.paletteAt = after;
    return true;
}

std::size_t row_bytes(int width, int bits) { return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4; }

Colour palette_colour(const Bytes &in, const DibHeader &h, unsigned index)
{
    if (index >= static_cast<unsigned>(h.paletteEntries)) return 0;
    const std::size_t at = h.paletteAt + index * static_cast<std::size_t>(h.paletteEntryBytes);
    return rgb(static_cast<int>(in.u8(at + 2)), static_cast<int>(in.u8(at + 1)), static_cast<int>(in.u8(at)));
}

// Decodes the colour rows at `at` into a 32-bit surface with alpha 255, or
// the file's alpha where its 32-bit pixels carry one (hasAlpha).
bool decode_rows(const Bytes &in, std::size_t at, const DibHeader &h, Surface &out, bool &hasAlpha)
{
    const std::size_t stride = row_bytes(h.width, h.bits);
    if (!in.has(at, stride * static_cast<std::size_t>(h.height))) return false;
    if (!make_surface(out, h.width, h.height, 32)) return false;
    hasAlpha = false;
    for (int r = 0; r < h.height; ++r) {
        const std::size_t src = at + stride * static_cast<std::size_t>(r);
        const int y = h.topDown ? r : h.height - 1 - r;
        std::uint8_t *dst = out.bits.data() + static_cast<std::size_t>(y) * out.rowBytes;
        for (int x = 0; x < h.width; ++x) {
            Colour c = 0;
            int alpha = 255;
            const auto ux = static_cast<std::size_t>(x);
            if (h.bits <= 8) {
                const unsigned perByte = 8u / static_cast<unsigned>(h.bits);
                const unsigned byte = in.u8(src + ux / perByte);
                const unsigned shift = 8u - static_cast<unsigned>(h.bits) * (ux % perByte + 1);
                c = palette_colour(in, h, (byte >> shift) & ((1u << h.bits) - 1));
            } else if (h.bits == 24) {
                const std::size_t p = src + ux * 3;
                c = rgb(static_cast<int>(in.u8(p + 2)), static_cast<int>(in.u8(p + 1)), static_cast<int>(in.u8(p)));
            } else {
                const std::uint32_t v = h.bits == 16 ? in.u16(src + ux * 2) : in.u32(src + ux * 4);
                c = rgb(channel(v, h.masks[0]), channel(v, h.masks[1]), channel(v, h.masks[2]));
                if (h.masks[3] != 0) {
                    alpha = channel(v, h.masks[3]);
                    if (alpha != 0) hasAlpha = true;
                }
            }
            std::uint8_t *p = dst + ux * 4;
            p[0] = static_cast<std::uint8_t>(blue_of(c));
            p[1] = static_cast<std::uint8_t>(green_of(c));
            p[2] = static_cast<std::uint8_t>(red_of(c));
            p[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return true;
}

// The run-length codes of an 8- or 4-bit bitmap from `at` to the end of the
// data; false when the data ends before the end-of-picture code.
bool decode_runs(const Bytes &in, std::size_t at, const DibHeader &h, Surface &out)
{
    if (!make_surface(out, h.width, h.height, 32)) return false;
    const auto store = [&](int column, int row, Colour c) {
        std::uint8_t *p = out.bits.data() + static_cast<std::size_t>(row) * out.rowBytes + column * 4u;
        p[0] = static_cast<std::uint8_t>(blue_of(c));
        p[1] = static_cast<std::uint8_t>(green_of(c));
        p[2] = static_cast<std::uint8_t>(red_of(c));
    };
    const Colour background = palette_colour(in, h, 0);
    for (int row = 0; row < h.height; ++row)
        for (int column = 0; column < h.width; ++column) store(column, row, background);
    int x = 0, y = 0;  // y counts rows from the bottom
    const auto put = [&](unsigned index) {
        if (x >= h.width) return;  // runs past the row's end are dropped
        store(x++, h.height - 1 - y, palette_colour(in, h, index));
    };
    const bool four = h.bits == 4;
    const auto pixel_of = [four](unsigned byte, unsigned i) {
        return four ? (i % 2 == 0 ? byte >> 4 : byte & 15u) : byte;
    };
    std::size_t p = at;
    while (y < h.height) {
        if (!in.has(p, 2)) return false;
        const unsigned count = in.u8(p), code = in.u8(p + 1);
        p += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i) put(pixel_of(code, i));
        } else if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            break;
        } else if (code == 2) {
            if (!in.has(p, 2)) return false;
            x = std::min(h.width, x + static_cast<int>(in.u8(p)));
            y += static_cast<int>(in.u8(p + 1));
            p += 2;
        } else {
            const std::size_t bytes = four ? (code + 1) / 2 : code;
            if (!in.has(p, bytes)) return false;
            for (unsigned i = 0; i < code; ++i) put(pixel_of(in.u8(p + i / (four ? 2 : 1)), i));
            p += (bytes + 1) / 2 * 2;
        }
    }
    return true;
}

void set_opaque(Surface &s)
{
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) s.bits[static_cast<std::size_t>(y) * s.rowBytes + x * 4u + 3] = 255;
}

// The AND mask after the colour rows: a set bit makes the pixel transparent.
bool apply_mask(const Bytes &in, std::size_t at, Surface &s)
{
    const std::size_t stride = row_bytes(s.width, 1);
    if (!in.has(at, stride * static_cast<std::size_t>(s.height))) return false;
    for (int r = 0; r < s.height; ++r) {
        const int y = s.height - 1 - r;
        for (int x = 0; x < s.width; ++x) {
            const unsigned bit = (in.u8(at + stride * static_cast<std::size_t>(r) + static_cast<std::size_t>(x) / 8) >>
                                  (7 - x % 8)) & 1u;
            s.bits[static_cast<std::size_t>(y) * s.rowBytes + static_cast<std::size_t>(x) * 4 + 3] =
                bit != 0 ? 0 : 255;
        }
    }
    return true;
}

// A PNG icon image through the raster PNG reader, bounded by the icon sides.
bool decode_png_icon(const Bytes &image, Icon &icon)
{
    PngPicture picture;
    const long long most = std::min<long long>(kMaxPixels, static_cast<long long>(kMaxIconSide) * kMaxIconSide);
    if (!decode_png_picture(image.data, image.size, most, picture)) return false;
    if (picture.width > kMaxIconSide || picture.height > kMaxIconSide) return false;
    if (!make_surface(icon.image, picture.width, picture.height, 32)) return false;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t *from = picture.rgba.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4;
            std::uint8_t *to = icon.image.bits.data() + static_cast<std::size_t>(y) * icon.image.rowBytes + x * 4u;
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    return true;
}

bool decode_icon_image(const Bytes &image, Icon &icon)
{
    static const std::uint8_t kPng[4] = {0x89, 'P', 'N', 'G'};
    if (image.has(0, 4) && std::memcmp(image.data, kPng, 4) == 0) return decode_png_icon(image, icon);
    DibHeader h;
    if (!parse_dib_header(image, 0, kMaxIconSide, true, h) || h.topDown) return false;
    const std::size_t rows = h.paletteAt + static_cast<std::size_t>(h.paletteEntries) * h.paletteEntryBytes;
    bool hasAlpha = false;
    if (!decode_rows(image, rows, h, icon.image, hasAlpha)) return false;
    if (hasAlpha) return true;
    // Without alpha the AND mask decides; a file that ends before it shows
    // every pixel.
    const std::size_t mask = rows + row_bytes(h.width, h.bits) * static_cast<std::size_t>(h.height);
    if (!apply_mask(image, mask, icon.image)) set_opaque(icon.image);
    return true;
}

// The entry whose size is nearest the wanted one (0: the largest); more bits
// win a tie.
int pick_icon_entry(const Bytes &in, int count, int wantWidth, int wantHeight)
{
    int best = -1;
    long long bestScore = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t e = 6 + 16 * static_cast<std::size_t>(i);
        const int w = in.u8(e) == 0 ? 256 : static_cast<int>(in.u8(e));
        const int hgt = in.u8(e + 1) == 0 ? 256 : static_cast<int>(in.u8(e + 1));
        const int bits = static_cast<int>(in.u16(e + 6));
        const long long distance = wantWidth <= 0 || wantHeight <= 0
                                       ? -static_cast<long long>(w) * hgt
                                       : std::llabs(w - wantWidth) + std::llabs(hgt - wantHeight);
        const long long score = distance * 64 - std::min(bits, 32);
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

bool read_file(const std::string &path, std::vector<std::uint8_t> &bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    if (length <= 0 || static_cast<unsigned long long>(length) > kMaxFileBytes) return false;
    file.seekg(0);
    bytes.resize(static_cast<std::size_t>(length));
    return static_cast<bool>(file.read(reinterpret_cast<char *>(bytes.data()), length));
}

}  // namespace

bool read_bitmap(const std::uint8_t *data, std::size_t size, Surface &surface)
{
    surface = Surface{};
    const Bytes in{data, size};
    if (data == nullptr || !in.has(0, 14) || in.u8(0) != 'B' || in.u8(1) != 'M') return false;
    DibHeader h;
    if (!parse_dib_header(in, 14, kMaxBitmapSide, false, h)) return false;
    const std::size_t rows = in.u32(10);
    const std::size_t paletteEnd = h.paletteAt + static_cast<std::size_t>(h.paletteEntries) * h.paletteEntryBytes;
    if (rows < paletteEnd) return false;
    bool hasAlpha = false;
    const bool decoded = h.runLength ? decode_runs(in, rows, h, surface) : decode_rows(in, rows, h, surface, hasAlpha);
    if (!decoded) {
        surface = Surface{};
        return false;
    }
    set_opaque(surface);
    return true;
}

bool read_icon(const std::uint8_t *data, std::size_t size, int wantWidth, int wantHeight, Icon &icon)
{
    icon = Icon{};
    const Bytes in{data, size};
    if (data == nullptr || !in.has(0, 6) || in.u16(0) != 0) return false;
    const unsigned type = in.u16(2);
    const int count = static_cast<int>(in.u16(4));
    if ((type != 1 && type != 2) || count < 1 || count > kMaxIconImages) return false;
    if (!in.has(6, 16 * static_cast<std::size_t>(count))) return false;
    const int pick = pick_icon_entry(in, count, wantWidth, wantHeight);
    const std::size_t e = 6 + 16 * static_cast<std::size_t>(pick);
    const std::size_t bytes = in.u32(e + 8), offset = in.u32(e + 12);
    if (offset < 6 + 16 * static_cast<std::size_t>(count) || !in.has(offset, bytes)) return false;
    if (!decode_icon_image(Bytes{data + offset, bytes}, icon)) {
        icon = Icon{};
        return false;
    }
    return true;
}

bool load_icon_file(const std::string &path, int wantWidth, int wantHeight, Icon &icon)
{
    std::vector<std::uint8_t> bytes;
    icon = Icon{};
    return read_file(path, bytes) && read_icon(bytes.data(), bytes.size(), wantWidth, wantHeight, icon);
}

bool load_bitmap_file(const std::string &path, Surface &surface)
{
    std::vector<std::uint8_t> bytes;
    surface = Surface{};
    return read_file(path, bytes) && read_bitmap(bytes.data(), bytes.size(), surface);
}

}  // namespace kavrix::drawing
