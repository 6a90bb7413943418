// Wrappers around the third-party programs that check and read our image
// files: pngcheck for validity and chunk layout, and the PNG reader of
// python3-png (run by /usr/bin/python3) for the decoded pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavrix::test {

struct PngCheck {
    bool ok = false;                 // pngcheck found no error
    std::vector<std::string> chunks; // chunk types in file order
    std::string output;              // what pngcheck printed
};

// Runs "pngcheck -v" on the file.
PngCheck run_pngcheck(const std::string &path);

// A PNG file as a reader sees it: every pixel expanded to red, green, blue,
// alpha (palette entries and tRNS applied). Empty on a read failure.
struct DecodedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // 4 bytes per pixel, rows top first
    std::string error;              // what the reader said when it failed

    const std::uint8_t *pixel(int x, int y) const
    {
        return rgba.data() + 4 * (static_cast<std::size_t>(y) * width + x);
    }
};

DecodedImage decode_png(const std::string &path);

// The pixel at (x, y) of an RGB or RGBA image as 0xRRGGBB.
inline int rgb_at(const DecodedImage &image, int x, int y)
{
    const std::uint8_t *p = image.pixel(x, y);
    return p[0] << 16 | p[1] << 8 | p[2];
}

// Writes bytes to a file; false on failure.
bool write_bytes(const std::string &path, const std::vector<std::uint8_t> &bytes);

} // namespace kavrix::test
