// The GIF variant of LZW, as the GIF89a format defines it, for 8-bit
// pixels: clear code 256, end code 257, codes from 9 bits wide up to 12,
// a clear after code 4094, and the packing of codes into sub-blocks.
#pragma once
#ifndef KAVRIX_BUILDING
#error "gif_lzw.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <cstdint>

#include "raster/writers/raster_writer.h"

namespace kavrix {

inline constexpr int kGifClearCode = 256;
inline constexpr int kGifEndCode = 257;
inline constexpr int kGifFirstCode = 258;
inline constexpr int kGifLastCode = 4094; // the clear code follows its assignment
inline constexpr int kGifHashSize = 5021; // a prime: the double-hash probe visits every slot

// The codes of the pixels, handed one by one with their width to
// emit(code, width). Pixels may arrive in pieces (rows).
template <class Emit> class GifLzwEncoder {
public:
    explicit GifLzwEncoder(Emit emit) : emit_(emit) {}

    void add(const std::uint8_t *pixels, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) add_pixel(pixels[i]);
    }

    // Writes the last string and the end code.
    void finish()
    {
        if (!started_) start(0);
        emit_(prefix_, width_);
        emit_(kGifEndCode, width_);
    }

private:
    void clear_table()
    {
        for (int &c : code_) c = -1;
        nextCode_ = kGifFirstCode;
        width_ = 9;
    }

    void start(int k)
    {
        clear_table();
        emit_(kGifClearCode, width_);
        prefix_ = k;
        started_ = true;
    }

    void add_pixel(int k)
    {
        if (!started_) {
            start(k);
            return;
        }
        int h = (k << 4) ^ prefix_;
        const int step = h == 0 ? 1 : kGifHashSize - h;
        while (code_[h] != -1) {
            if (prefix_of_[h] == prefix_ && suffix_[h] == k) {
                prefix_ = code_[h];
                return;
            }
            h -= step;
            if (h < 0) h += kGifHashSize;
        }
        // A new string: the known prefix goes out, the string gets a code.
        const int c = nextCode_;
        code_[h] = c;
        prefix_of_[h] = prefix_;
        suffix_[h] = static_cast<std::uint8_t>(k);
        emit_(prefix_, width_);
        prefix_ = k;
        if (c == 1 << width_) ++width_;
        nextCode_ = c + 1;
        if (c == kGifLastCode) {
            emit_(kGifClearCode, width_);
            clear_table();
        }
    }

    Emit emit_;
    bool started_ = false;
    int prefix_ = 0;
    int nextCode_ = kGifFirstCode;
    int width_ = 9;
    int code_[kGifHashSize];
    int prefix_of_[kGifHashSize];
    std::uint8_t suffix_[kGifHashSize];
};

// Packs a code of width bits, least significant bit first, into buffer:
// length complete bytes and a current byte with freeBits unused bits (8 at
// the start). Each 255 complete bytes go out as one sub-block. Width -1
// flushes what is left, the partly filled byte included. Returns the new
// length. The buffer holds at least 256 bytes.
int qqgifbuf(int code, int width, int &freeBits, std::uint8_t *buffer, int length,
             RasterSink &sink);

} // namespace kavrix
