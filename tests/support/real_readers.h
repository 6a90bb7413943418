// Wrappers around the third-party programs that check and read our image
// files: pngcheck for validity and chunk layout, the PNG reader of
// python3-png and Pillow (run by /usr/bin/python3), giflib's gif2rgb,
// netpbm's bmptopnm and libtiff's tiff2rgba for the decoded pixels.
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

// The pixels of an image file as a real reader decodes them:
//   "pillow"     Pillow reads the file itself (GIF, BMP, TIFF, PPM, PNG);
//   "gif2rgb"    giflib's gif2rgb writes the raw red, green, blue bytes;
//   "bmptopnm"   netpbm converts the BMP, Pillow reads the PNM it wrote;
//   "tiff2rgba"  libtiff converts the TIFF to a plain RGBA TIFF, Pillow
//                reads that.
// Alpha is 255 except where the file marks a colour transparent.
DecodedImage decode_image(const std::string &reader, const std::string &path);

// Runs a shell command; its standard output and error, and whether it
// exited with status 0.
struct ToolRun {
    bool ok = false;
    std::string output;
};
ToolRun run_tool(const std::string &command);

// The pixel at (x, y) of an RGB or RGBA image as 0xRRGGBB.
inline int rgb_at(const DecodedImage &image, int x, int y)
{
    const std::uint8_t *p = image.pixel(x, y);
    return p[0] << 16 | p[1] << 8 | p[2];
}

// Writes bytes to a file; false on failure.
bool write_bytes(const std::string &path, const std::vector<std::uint8_t> &bytes);

} // namespace kavrix::test
