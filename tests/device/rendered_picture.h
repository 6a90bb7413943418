// Pictures as real readers render them: external programs turn a plot file
// into PDF or PostScript, Ghostscript renders that into a PPM image, and the
// checks look at a few pixels. The page border (pagera, in black) marks the
// page in the image, so plot coordinates can be found in any rendering
// whatever margin or scale the reader chose.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kavrix.h"

namespace kavrix::test {

// Runs a shell command with its output in reader.log; true when it succeeded.
inline bool run(const std::string &command)
{
    return std::system((command + " > reader.log 2>&1").c_str()) == 0;
}

inline bool have_programs(const std::string &names)
{
    return run("for p in " + names + "; do command -v $p || exit 1; done");
}

struct Rgb {
    int r, g, b;
};

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels; // r, g, b per pixel, rows from the top

    Rgb at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return {255, 255, 255};
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

// Reads a binary PPM (P6, maxval 255) as Ghostscript writes it.
inline bool read_ppm(const std::string &path, Image &image)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic;
    while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
    in >> image.width >> image.height >> maxval;
    in.get();
    if (!in || magic != "P6" || maxval != 255 || image.width <= 0 || image.height <= 0)
        return false;
    image.pixels.resize(3 * static_cast<std::size_t>(image.width) * image.height);
    in.read(reinterpret_cast<char *>(image.pixels.data()),
            static_cast<std::streamsize>(image.pixels.size()));
    return static_cast<std::size_t>(in.gcount()) == image.pixels.size();
}

// Renders the first page of a PDF or PostScript file at dpi pixels per inch
// (no fitting, which would turn a page of the other orientation).
inline bool render_page(const std::string &file, int dpi, Image &image)
{
    return run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r" + std::to_string(dpi) +
               " -sOutputFile=rendered.ppm " + file) &&
           read_ppm("rendered.ppm", image);
}

inline bool is_dark(Rgb c)
{
    return c.r < 90 && c.g < 90 && c.b < 90;
}
inline bool is_red(Rgb c)
{
    return c.r > 150 && c.g < 110 && c.b < 110;
}
inline bool is_blue(Rgb c)
{
    return c.b > 150 && c.r < 110 && c.g < 110;
}
inline bool is_green(Rgb c)
{
    return c.g > 120 && c.r < 110 && c.b < 110;
}
inline bool is_white(Rgb c)
{
    return c.r > 200 && c.g > 200 && c.b > 200;
}

// The page in the image: the bounding box of the dark pixels of its border.
struct PageFrame {
    int left = 0, top = 0, right = -1, bottom = -1;
    double page_width = 1, page_height = 1; // plot units

    bool found() const { return right > left && bottom > top; }

    // The pixel of a plot point (Y down from the top of the page).
    void pixel(double x, double y, int &px, int &py) const
    {
        px = left + static_cast<int>(x / page_width * (right - left) + 0.5);
        py = top + static_cast<int>(y / page_height * (bottom - top) + 0.5);
    }
};

inline PageFrame find_page(const Image &image, int page_width, int page_height)
{
    PageFrame f;
    f.left = image.width;
    f.top = image.height;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (is_dark(image.at(x, y))) {
                f.left = std::min(f.left, x);
                f.right = std::max(f.right, x);
                f.top = std::min(f.top, y);
                f.bottom = std::max(f.bottom, y);
            }
    f.page_width = page_width;
    f.page_height = page_height;
    return f;
}

// Whether a pixel near the plot point (within radius pixels) has the colour.
template <class Test>
bool colour_near(const Image &image, const PageFrame &frame, double x, double y, Test test,
                 int radius = 3)
{
    int px = 0, py = 0;
    frame.pixel(x, y, px, py);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (test(image.at(px + dx, py + dy))) return true;
    return false;
}

// The picture every format draws for the readers: the page border in black,
// a wide red horizontal line and a blue vertical line, on the default page
// (2969 by 2099 plot units).
inline void draw_reference_picture(const char *device, const char *file)
{
    metafl(device);
    setfil(file);
    scrmod("REVERS"); // a white page on every device
    kavini();
    errmod("PROT", "OFF");
    linwid(12);
    setrgb(0, 0, 0);
    pagera();
    linwid(15);
    setrgb(1, 0, 0);
    line(500, 700, 2400, 700);
    linwid(10);
    setrgb(0, 0, 1);
    line(1500, 300, 1500, 1800);
    kavfin();
    scrmod("AUTO");
}

// The reference picture where the plot coordinates say it is.
inline void expect_reference_picture(const Image &image)
{
    const PageFrame page = find_page(image, 2969, 2099);
    ASSERT_TRUE(page.found()) << "no page border in the rendering";
    const auto near = [&](double x, double y, bool (*test)(Rgb)) {
        return colour_near(image, page, x, y, test);
    };
    EXPECT_TRUE(near(1000, 700, is_red));
    EXPECT_TRUE(near(2300, 700, is_red));
    EXPECT_FALSE(near(2550, 700, is_red)); // past the end of the line
    EXPECT_TRUE(near(1500, 400, is_blue));
    EXPECT_TRUE(near(1500, 1700, is_blue));
    EXPECT_FALSE(near(1500, 1950, is_blue));
    EXPECT_TRUE(near(1000, 1200, is_white));
    EXPECT_TRUE(near(2500, 1500, is_white));
}

} // namespace kavrix::test
