// A page of a test plot as a reader renders it: PostScript through
// ghostscript, PDF through poppler's pdftoppm. The test draws the page
// border in black (pagera), and the border places plot coordinates in the
// rendering, the landscape page turned on PostScript paper.
#pragma once

#include <string>

#include "device/rendered_picture.h"

namespace kavrix::test {

// The rendered page of file (".ps" or ".pdf") at 72 pixels per inch and
// its frame; false, with what the reader said in error, when it failed.
inline bool read_rendered_page(const std::string &file, Image &image, PageFrame &frame,
                               std::string &error)
{
    const bool pdf = file.ends_with(".pdf");
    if (!pdf) {
        if (!render_page(file, 72, image)) {
            error = "gs could not render " + file;
            return false;
        }
    } else {
        const PagePixels page = render_first_page(file, 72, 842, 595);
        error = page.error;
        if (!error.empty()) return false;
        image.width = page.width;
        image.height = page.height;
        image.pixels.clear();
        for (const int c : page.rgb)
            image.pixels.insert(image.pixels.end(), {static_cast<unsigned char>(c >> 16 & 0xff),
                                                     static_cast<unsigned char>(c >> 8 & 0xff),
                                                     static_cast<unsigned char>(c & 0xff)});
    }
    frame = find_page(image, 2969, 2099, !pdf);
    if (!frame.found()) error = "no page border in the rendering of " + file;
    return frame.found();
}

// The colour at a plot point of the page (0xRRGGBB), -1 outside the picture.
inline int rendered_colour(const Image &image, const PageFrame &frame, double x, double y)
{
    int px = 0, py = 0;
    frame.pixel(x, y, px, py);
    if (px < 0 || py < 0 || px >= image.width || py >= image.height) return -1;
    const Rgb c = image.at(px, py);
    return c.r << 16 | c.g << 8 | c.b;
}

} // namespace kavrix::test
