// A whole PNG file in memory decoded into a picture of its own, for readers
// of containers that hold PNG images (the icon files of the drawing layer).
#pragma once
#ifndef KAVRIX_BUILDING
#error "png_picture.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrix {

struct PngPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // red, green, blue, opacity; top row first
};

// Decodes every colour type and depth, plain or interlaced, with its opacity
// (not blended with a background). False, and an empty picture, for a
// damaged file or one of more than maxPixels pixels.
bool decode_png_picture(const std::uint8_t *data, std::size_t size, long long maxPixels,
                        PngPicture &picture);

} // namespace kavrix
