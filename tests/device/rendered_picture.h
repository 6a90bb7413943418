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
#include "support/ghostscript.h"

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
// (no fitting, which would turn a page of the other orientation); an EPS
// file on a page of its bounding box.
inline bool render_page(const std::string &file, int dpi, Image &image)
{
    const bool eps = file.ends_with(".eps");
    return run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r" + std::to_string(dpi) +
               (eps ? " -dEPSCrop" : "") + " -sOutputFile=rendered.ppm " + file) &&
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
// A landscape page on PostScript paper is turned: its top edge lies along
// the left side of the paper.
struct PageFrame {
    int left = 0, top = 0, right = -1, bottom = -1;
    double page_width = 1, page_height = 1; // plot units
    bool turned = false;

    bool found() const { return right > left && bottom > top; }

    // The pixel of a plot point (Y down from the top of the page).
    void pixel(double x, double y, int &px, int &py) const
    {
        if (turned) {
            px = left + static_cast<int>(y / page_height * (right - left) + 0.5);
            py = bottom - static_cast<int>(x / page_width * (bottom - top) + 0.5);
            return;
        }
        px = left + static_cast<int>(x / page_width * (right - left) + 0.5);
        py = top + static_cast<int>(y / page_height * (bottom - top) + 0.5);
    }
};

inline PageFrame find_page(const Image &image, int page_width, int page_height, bool turned = false)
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
    f.turned = turned;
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
// a wide red horizontal line, a blue vertical line and a filled green
// triangle, on the default page (2969 by 2099 plot units).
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
    linwid(1);
    setrgb(0, 0.6, 0);
    shdpat(16);
    const int xs[3] = {300, 1100, 300}, ys[3] = {1300, 1300, 1900};
    areaf(xs, ys, 3);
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
    EXPECT_TRUE(near(500, 1450, is_green));  // inside the triangle
    EXPECT_TRUE(near(1000, 1800, is_white)); // beside its slanted edge
}

// The colour class of a pixel, as the comparison of two renderings sees it.
inline char colour_class(Rgb c)
{
    if (is_red(c)) return 'r';
    if (is_blue(c)) return 'b';
    if (is_green(c)) return 'g';
    if (is_white(c)) return 'w';
    if (is_dark(c)) return 'k';
    return '?';
}

// Which way a lone "T" in the image stands: the side of its ink's bounding
// box along which its bar lies, 't', 'l', 'b' or 'r' for a letter upright,
// turned a quarter counter-clockwise, upside down or turned clockwise; '?'
// without ink. The bar fills the strip along its side of the box; the
// other strips hold the end of the stem or the ends of the bar.
inline char bar_side(const Image &image)
{
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (is_dark(image.at(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left) return '?';
    const int w = (right - left) / 5 + 1, h = (bottom - top) / 5 + 1;
    int ink[4] = {}; // top, left, bottom, right strips
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (!is_dark(image.at(x, y))) continue;
            ink[0] += y < top + h;
            ink[1] += x < left + w;
            ink[2] += y > bottom - h;
            ink[3] += x > right - w;
        }
    return "tlbr"[std::max_element(ink, ink + 4) - ink];
}

// A "T" drawn at a page mode and text angle, and the side of its ink box
// that a reader shows its bar on: a turned page (whose X runs up the
// picture) turns the letter a quarter counter-clockwise, as it turns lines.
struct TurnedLetter {
    const char *page;
    int angle;
    char bar;
};
inline constexpr TurnedLetter kTurnedLetters[] = {
    {"LAND", 0, 't'}, {"LAND", 90, 'l'}, {"PORT", 0, 'l'}, {"PORT", 90, 'b'}, {"PORT", 270, 't'},
};

// Writes the letter of `c` in a PostScript font to `file` in `format`.
inline void write_turned_letter(const char *format, const char *file, const TurnedLetter &c)
{
    pagmod(c.page);
    metafl(format);
    setfil(file);
    filmod("DELETE");
    kavini();
    errmod("PROT", "OFF");
    psfont("Times-Roman");
    height(300);
    angle(c.angle);
    messag("T", 1200, 900);
    kavfin();
}

// Compares a rendering of the reference picture with ghostscript's rendering
// of the same picture written as PostScript: on a grid of plot points, each
// point whose neighbourhood is of one colour in the PostScript rendering has
// that colour near it in the other. Edges, where the two renderers may
// differ by a pixel, are left out.
inline void expect_as_postscript_renders(const Image &image)
{
    draw_reference_picture("PS", "reference.ps");
    Image reference;
    ASSERT_TRUE(render_page("reference.ps", 100, reference)) << "gs failed on reference.ps";
    const PageFrame ps = find_page(reference, 2969, 2099, true); // landscape on upright paper
    const PageFrame other = find_page(image, 2969, 2099);
    ASSERT_TRUE(ps.found() && other.found());
    int compared = 0, differing = 0;
    for (int y = 50; y < 2099; y += 50) {
        for (int x = 50; x < 2969; x += 50) {
            int px = 0, py = 0;
            ps.pixel(x, y, px, py);
            const char c = colour_class(reference.at(px, py));
            bool uniform = c != '?';
            for (int d = -3; d <= 3 && uniform; ++d)
                uniform = colour_class(reference.at(px + d, py)) == c &&
                          colour_class(reference.at(px, py + d)) == c;
            if (!uniform) continue;
            ++compared;
            const bool found = colour_near(
                image, other, x, y, [c](Rgb v) { return colour_class(v) == c; }, 2);
            if (!found) {
                ++differing;
                ADD_FAILURE() << "plot point " << x << ", " << y << ": PostScript shows " << c;
            }
            if (differing > 5) return;
        }
    }
    EXPECT_GT(compared, 1000);
}

} // namespace kavrix::test
