// The decompressors of the TIFF reader (PackBits and the TIFF variant of
// LZW) and the undoing of horizontal differencing. Each fills an output
// block of known size from one strip or tile.
#pragma once
#ifndef KAVRIX_BUILDING
#error "tiff_codecs.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <cstdint>

namespace kavrix {

// Result of a decompressor: the block was filled as far as the data went,
// or the data does not fit the block (a run or a string past its end, a
// code beyond the table).
enum class Unpacked { Ok, Overflow };

// qqTiffPackBits: count byte n 0..127 copies n + 1 bytes, -1..-127 repeats
// the next byte 1 - n times, -128 is skipped; ends when out is full or the
// data ends.
[[nodiscard]] Unpacked qqTiffPackBits(const std::uint8_t *data, std::size_t size, std::uint8_t *out,
                                      std::size_t capacity);

// qqTiffLZW: codes most significant bit first from 9 to 12 bits, 256
// clears the table, 257 (or the end of the data) ends.
[[nodiscard]] Unpacked qqTiffLZW(const std::uint8_t *data, std::size_t size, std::uint8_t *out,
                                 std::size_t capacity);

// Predictor 2 on 8-bit samples: each byte of a row past the first pixel
// gets the byte one pixel (stride bytes) to its left added.
void undo_differencing(std::uint8_t *block, std::size_t rowBytes, std::size_t rows,
                       std::size_t stride);

} // namespace kavrix
