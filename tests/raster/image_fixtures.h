// The picture files of the image reader tests, made at test time by real
// tools (tests/raster/make_image_fixtures.py), with the pixels Pillow
// decodes from each, and helpers that read a stored or plotted picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "raster/images/image_store.h"

namespace kavrix::test {

using Bytes = std::vector<std::uint8_t>;

// Device code of the memory raster in the readers' plot mode.
inline constexpr int kRasterDevice = 201;

struct ImageFixture {
    std::string file; // path of the picture
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb, alpha; // expected pixels; alpha empty when none is kept
};

using ImageReader = int (*)(GlobalRecord *, const char *, const ImageTarget &);

// Store-mode target with a clip of the picture's own size.
inline ImageTarget store_target()
{
    return ImageTarget{0, 1 << 16, 1 << 16, 0, 0};
}

// A file's bytes.
inline std::vector<std::uint8_t> file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the fixtures of one format ("bmp", "gif", "png", "tiff") in folder
// with the generator beside this file, run by /usr/bin/python3 (where
// Debian's Pillow loads); fails the test when the generator fails.
inline std::vector<ImageFixture> make_image_fixtures(const std::filesystem::path &folder,
                                                     const std::string &format)
{
    // From the source root: __FILE__ of a header is relative in builds that
    // compile with relative include paths (a ccache base directory).
    const auto script =
        std::filesystem::path(KAVRIX_SOURCE_ROOT) / "tests/raster/make_image_fixtures.py";
    const std::string command =
        "/usr/bin/python3 '" + script.string() + "' '" + folder.string() + "' " + format;
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "fixture generator failed: " << command;
        return {};
    }
    std::vector<ImageFixture> fixtures;
    std::ifstream manifest(folder / "manifest.txt");
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        ImageFixture f;
        int alpha = 0;
        fields >> f.file >> f.width >> f.height >> alpha;
        f.file = (folder / f.file).string();
        f.rgb = file_bytes(f.file + ".rgb");
        if (alpha != 0) f.alpha = file_bytes(f.file + ".alpha");
        fixtures.push_back(std::move(f));
    }
    EXPECT_FALSE(fixtures.empty());
    return fixtures;
}

// The reader of a format.
inline ImageReader reader_of(const std::string &format)
{
    if (format == "bmp") return qqpibmp;
    if (format == "gif") return qqpigif;
    if (format == "png") return qqpipng;
    return qqpitif;
}

// The planes of the thread's store (alpha only while valid), or nothing.
inline std::vector<std::uint8_t> stored_rgb(GlobalRecord *ctx)
{
    const ImageStore *s = ctx->raster.imageStore;
    if (s == nullptr) return {};
    const auto n =
        3 * static_cast<std::size_t>(s->pixelWidth) * static_cast<std::size_t>(s->pixelHeight);
    return {s->rgbRows.get(), s->rgbRows.get() + n};
}

inline std::vector<std::uint8_t> stored_alpha(GlobalRecord *ctx)
{
    const ImageStore *s = ctx->raster.imageStore;
    if (s == nullptr || s->alphaRows == nullptr || s->alphaUnused != 0) return {};
    const auto n =
        static_cast<std::size_t>(s->pixelWidth) * static_cast<std::size_t>(s->pixelHeight);
    return {s->alphaRows.get(), s->alphaRows.get() + n};
}

} // namespace kavrix::test
