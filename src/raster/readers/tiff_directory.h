// The first image file directory of a TIFF file, read and checked: every
// count, size and offset the decoding uses lies within the file and the
// readers' limits once read_tiff_directory returns kReadOk.
#pragma once
#ifndef KAVRIX_BUILDING
#error "tiff_directory.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <vector>

#include "raster/readers/byte_reader.h"

namespace kavrix {

struct TiffDirectory {
    ByteOrder order = ByteOrder::Little;
    int width = 0, height = 0;
    int bitsPerSample = 1;
    int samplesPerPixel = 1;
    int compression = 1; // 1 none, 5 LZW, 32773 PackBits
    int photometric = 1; // 0 white is zero, 1 black is zero, 2 RGB, 3 palette
    int predictor = 1;
    int sampleFormat = 1; // 1 integer, 3 floating point
    bool tiled = false;
    int blockWidth = 0, blockHeight = 0;            // a strip is as wide as the picture
    std::vector<std::uint32_t> offsets, byteCounts; // strips or tiles
    std::vector<std::uint8_t> colourMap;            // high bytes: all reds, all greens, all blues
    int colourEntries = 0;

    bool is_float() const { return sampleFormat == 3; }
    // Bits of one pixel, all samples.
    int bits_per_pixel() const { return bitsPerSample * samplesPerPixel; }
    // Blocks across and down the picture.
    int blocks_across() const { return (width - 1) / blockWidth + 1; }
    int blocks_down() const { return (height - 1) / blockHeight + 1; }
};

// Reads the byte-order mark, the directory and its values: kReadOk,
// kReadBadFormat (damaged or inconsistent), kReadNoMemory (beyond the
// pixel cap) or kReadTiffUnsupported.
[[nodiscard]] int read_tiff_directory(ByteReader &in, TiffDirectory &d);

} // namespace kavrix
