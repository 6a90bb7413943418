// A fixture for drawing straight into a memory raster: a fresh record with a
// raster of the size and layout a test asks for, a small known palette, and
// helpers that list and show the pixels that were set.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "raster/writers/raster_writer.h"
#include "support/kavrix_test.h"

namespace kavrix::test {

using Pixel = std::pair<int, int>; // (x, y)
using PixelSet = std::set<Pixel>;

// Entry 0 black, 1 white, 2 red, 3 green, 4 blue, then a grey ramp.
inline const int *test_palette()
{
    static int table[256];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 256; ++i) table[i] = (i << 16) | (i << 8) | i;
        table[0] = 0x000000;
        table[1] = 0xFFFFFF;
        table[2] = 0xFF0000;
        table[3] = 0x00FF00;
        table[4] = 0x0000FF;
        made = true;
    }
    return table;
}

inline constexpr int kRed = 0x010000FF; // explicit colour values 0x01BBGGRR
inline constexpr int kGreen = 0x0100FF00;
inline constexpr int kBlue = 0x01FF0000;
inline constexpr int kWhite = 0x01FFFFFF;

// Little-endian numbers of a file's bytes, as GIF, BMP and TIFF store them.
inline std::uint32_t le16(const std::vector<std::uint8_t> &b, std::size_t at)
{
    return b[at] | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
inline std::uint32_t le32(const std::vector<std::uint8_t> &b, std::size_t at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

class RasterTest : public TempDirTest {
protected:
    // A raster of w x h pixels (RGBA or index) with the test palette and
    // colour index 2 (red) current.
    ScreenState *make_raster(int w, int h, bool rgba, int screen_mode = 0)
    {
        ctx_ = record();
        int width = w, height = h;
        EXPECT_EQ(qqvini(ctx_, 2969, 2099, width, height, 1, screen_mode, rgba ? 1 : 0), 0);
        // As the device layer sends the record's table to the raster.
        std::copy(test_palette(), test_palette() + 256, ctx_->raster.colourTable);
        qqvvlt(ctx_, 1, test_palette());
        qqvclr(ctx_, 2);
        return ctx_->screen.screenState;
    }

    GlobalRecord *ctx() const { return ctx_; }
    ScreenState &raster() const { return *ctx_->screen.screenState; }

    // Whether a pixel differs from the background (black, or white with
    // alpha 0 on a reverse RGBA raster).
    bool is_set(int x, int y) const
    {
        const ScreenState &s = raster();
        if (s.rgbaRaster == 0) return s.pixelRows[y * s.rowBytes + x] != 0;
        const std::uint8_t *p = s.pixelRows + y * s.rowBytes + 4 * x;
        const int bg = s.whiteBackground == 1 ? 255 : 0;
        return p[0] != bg || p[1] != bg || p[2] != bg;
    }

    PixelSet set_pixels() const
    {
        PixelSet out;
        for (int y = 0; y < raster().pictureHeight; ++y)
            for (int x = 0; x < raster().pictureWidth; ++x)
                if (is_set(x, y)) out.insert({x, y});
        return out;
    }

    // The raster as rows of '.' and '#', for failure messages.
    std::string picture() const
    {
        std::string text = "\n";
        for (int y = 0; y < raster().pictureHeight; ++y) {
            for (int x = 0; x < raster().pictureWidth; ++x) text += is_set(x, y) ? '#' : '.';
            text += '\n';
        }
        return text;
    }

    void clear() { qqvers(ctx_); }

    // The whole raster as the writers take it on a raster device of the
    // given pixel format (-1: IND or RGB as the raster holds them).
    RasterPicture whole_picture(int format = -1) const
    {
        const ScreenState &s = raster();
        const int f = format >= 0 ? format : s.rgbaRaster;
        RasterPicture p{};
        p.deviceCode = 604;
        p.width = s.pictureWidth;
        p.height = s.pictureHeight;
        p.colourTable = test_palette();
        p.rasterFormat = f;
        p.bitsPerPixel = s.rgbaRaster == 1 ? 24 : 8;
        return p;
    }

    // What a writer makes of the picture, written into memory; status
    // receives its result.
    std::vector<std::uint8_t> write_with(RasterWriter writer, const RasterPicture &picture,
                                         const RasterSettings &settings, int &status)
    {
        std::vector<std::uint8_t> bytes(std::size_t{1} << 24);
        RasterSink sink = RasterSink::to_buffer(bytes.data(), bytes.size());
        status = writer(ctx_, picture, settings, sink);
        EXPECT_FALSE(sink.failed());
        bytes.resize(sink.position());
        return bytes;
    }

    // The default settings of a record.
    static RasterSettings default_settings()
    {
        RasterSettings s{};
        s.bmpResolution = 2500;
        s.tiffResolution = 100;
        s.tiffResolutionUnit = 2;
        return s;
    }

private:
    GlobalRecord *ctx_ = nullptr;
};

} // namespace kavrix::test
