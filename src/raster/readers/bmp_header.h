// The headers of a BMP file as the BMP reader and the file checker both read
// them, so that the size a routine is told and the picture it is given
// cannot disagree.
#pragma once
#ifndef KAVRIX_BUILDING
#error "bmp_header.h is internal to the Kavrix library"
#endif

#include <cstdint>

namespace kavrix {

class ByteReader;

enum BmpCompression : std::uint32_t {
    kBmpNone = 0,
    kBmpRle8 = 1,
    kBmpRle4 = 2,
    kBmpBitFields = 3,
    kBmpAlphaFields = 6
};

struct BmpHeader {
    int width = 0, height = 0; // both at least 1; the height counted positive
    bool topDown = false;      // a negative height in the file: rows stored top first
    int bits = 0;
    std::uint32_t compression = kBmpNone;
    std::uint32_t coloursUsed = 0;
    std::uint32_t dataOffset = 0;
    int paletteEntryBytes = 4; // 3 under the OS/2 header
    // Red, green, blue and alpha masks of bit-field pixels as the file
    // gives them (all 0 in files without bit fields); an alpha mask of 0
    // makes the pixels opaque.
    std::uint32_t masks[4] = {0, 0, 0, 0};
};

// Reads the file header and the information header from the start of the
// file: the 12-byte OS/2 header (16-bit sides) or the 40-byte Windows
// header and its longer versions (32-bit sides), with the bit-field masks
// of a bit-field file. kReadOk with the reader just past the headers and
// masks, or kReadBadFormat for headers cut short, of an unknown size, or
// with a width below 1 or a height of 0. The compression and the bit
// count are not checked here.
[[nodiscard]] int read_bmp_header(ByteReader &in, BmpHeader &h);

} // namespace kavrix
