// The row work of the PNG reader: the decoding header, row and pixel sizes,
// the undoing of the five row filters, the conversion of each colour type
// and depth to RGB with opacity, and the compositing with a background.
#pragma once
#ifndef KAVRIX_BUILDING
#error "png_rows.h is internal to the Kavrix library"
#endif

#include <array>
#include <cstddef>
#include <cstdint>

namespace kavrix {

struct PngHeader {
    int width = 0, height = 0;
    int depth = 0, colourType = 0;
    bool interlaced = false;
    bool alphaChannel = false; // colour types 4 and 6
    std::array<std::uint8_t, 768> palette{};
    int paletteEntries = 0;
    std::array<std::uint8_t, 256> transparency{};
    int transparencyLength = 0;
    bool hasBackground = false;
    int backgroundIndex = -1; // palette files: the bKGD index until it is resolved
    std::uint8_t background[3] = {0, 0, 0};
    bool hasOpacity = false; // an alpha channel or a tRNS chunk
    bool composite = false;  // an alpha channel and a background: rows are composited when decoded
};

// Sets the background of a palette file from its entry (black beyond the
// palette) and which rows carry opacity and which are composited.
void resolve_background(PngHeader &h);

// Bytes of a filtered row of n pixels, without the filter-type byte.
std::size_t png_row_bytes(const PngHeader &h, int n);
// qqpngbpp: bytes of one complete pixel, at least 1, the filters' step.
std::size_t png_filter_step(const PngHeader &h);
// qqpngpix: pixels of an Adam7 pass row whose columns start at first and
// go in steps of step; 0 when the pass holds no column.
int qqpngpix(int width, int first, int step);

// qqpfiltr: undoes filter type `filter` on row (n bytes) against the row
// above; unknown types leave the bytes as they are.
void qqpfiltr(int filter, std::uint8_t *row, const std::uint8_t *above, std::size_t n,
              std::size_t step);

// Converts n pixels of an unfiltered row to RGB and opacity (255 where the
// file has none). False when a palette index lies beyond the palette (the
// pixel gets entry 0).
[[nodiscard]] bool convert_png_row(const PngHeader &h, const std::uint8_t *row, int n,
                                   std::uint8_t *rgb, std::uint8_t *alpha);

// qqpngbgd: composites n pixels with the background by their opacity.
void qqpngbgd(const PngHeader &h, std::uint8_t *rgb, const std::uint8_t *alpha, int n);

} // namespace kavrix
