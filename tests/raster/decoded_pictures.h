// What the tests of the raster file exports share: a plot of areas in table
// and explicit colours with a thick line across, and the check that a real
// reader decoded a part of a picture's pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kavrix.h"
#include "support/real_readers.h"

namespace kavrix::test {

// Red, green and blue bytes per pixel, rows top first.
using RgbPixels = std::vector<std::uint8_t>;

// Draws the plot into the open page.
inline void draw_colour_areas_and_line()
{
    shdpat(16);
    color("RED");
    rectan(100, 100, 900, 700);
    color("GREEN");
    rectan(1100, 300, 700, 1300);
    setrgb(0.3, 0.6, 0.9);
    rectan(2000, 900, 800, 1000);
    color("YELLOW");
    linwid(40);
    line(0, 2099, 2969, 0);
}

// The decoded image is the w x h part at (x0, y0) of a picture of the given
// width, opaque, each byte within the tolerance.
inline void expect_decoded_part(const DecodedImage &image, const RgbPixels &picture,
                                int picture_width, int x0, int y0, int w, int h, int tolerance = 0)
{
    ASSERT_TRUE(image.error.empty()) << image.error;
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t *want =
                picture.data() + 3 * ((static_cast<std::size_t>(y0) + y) * picture_width + x0 + x);
            const std::uint8_t *got = image.pixel(x, y);
            bool same = got[3] == 255;
            for (int c = 0; c < 3; ++c) same = same && std::abs(got[c] - want[c]) <= tolerance;
            if (!same && ++wrong <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << int(got[0]) << " "
                              << int(got[1]) << " " << int(got[2]) << " for " << int(want[0]) << " "
                              << int(want[1]) << " " << int(want[2]);
        }
    EXPECT_EQ(wrong, 0);
}

// A written file: the structure checker (a command, or null) accepts it, and
// every reader named decodes it to the whole picture.
inline void expect_file_holds_picture(const char *file, const char *check,
                                      const std::vector<const char *> &readers,
                                      const RgbPixels &picture, int width, int height)
{
    if (check != nullptr) {
        const ToolRun run = run_tool(std::string(check) + " " + file);
        EXPECT_TRUE(run.ok) << run.output;
        EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
    }
    for (const char *reader : readers) {
        SCOPED_TRACE(reader);
        expect_decoded_part(decode_image(reader, file), picture, width, 0, 0, width, height);
    }
}

} // namespace kavrix::test
