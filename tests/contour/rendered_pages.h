// A page of a test plot as a reader renders it: PostScript through
// ghostscript, PDF through poppler's pdftoppm. The test draws the page
// border in black (pagera), and the border places plot coordinates in the
// rendering, the landscape page turned on PostScript paper.
#pragma once

#include <string>

#include "device/rendered_picture.h"

namespace kavrix::test {

// The page border in black, thick enough for any reader to render it dark.
inline void draw_page_border()
{
    linwid(12);
    pagera();
    linwid(1);
}

// A page as a reader rendered it at 72 pixels per inch, with its frame.
struct PageReading {
    Image image;
    PageFrame frame;
    std::string error; // what the reader said when it failed

    // The colour at a plot point of the page (0xRRGGBB), -1 outside the picture.
    int colour(double x, double y) const
    {
        int px = 0, py = 0;
        frame.pixel(x, y, px, py);
        if (px < 0 || py < 0 || px >= image.width || py >= image.height) return -1;
        const Rgb c = image.at(px, py);
        return c.r << 16 | c.g << 8 | c.b;
    }
};

// Renders file (".ps" through ghostscript, ".pdf" through pdftoppm).
inline PageReading read_rendered_page(const std::string &file)
{
    PageReading out;
    const bool pdf = file.ends_with(".pdf");
    if (!pdf) {
        if (!render_page(file, 72, out.image)) out.error = "gs could not render " + file;
    } else {
        const PagePixels page = render_first_page(file, 72, 842, 595);
        out.error = page.error;
        out.image.width = page.width;
        out.image.height = page.height;
        for (const int c : page.rgb)
            out.image.pixels.insert(out.image.pixels.end(),
                                    {static_cast<unsigned char>(c >> 16 & 0xff),
                                     static_cast<unsigned char>(c >> 8 & 0xff),
                                     static_cast<unsigned char>(c & 0xff)});
    }
    if (!out.error.empty()) return out;
    out.frame = find_page(out.image, 2969, 2099, !pdf);
    if (!out.frame.found()) out.error = "no page border in the rendering of " + file;
    return out;
}

} // namespace kavrix::test
