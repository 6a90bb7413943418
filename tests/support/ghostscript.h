// Ghostscript as the real reader of PostScript, EPS and PDF output: renders a
// file into pixels and measures the drawing's bounding box.
#pragma once

#include <string>
#include <vector>

namespace kavrix::test {

// Whether the gs program is installed (scripts/install-deps.sh installs it).
bool ghostscript_available();

struct Rgb {
    int r, g, b;
};

// Paper white, with room for the renderer's smoothing.
inline bool white(Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }

// One rendered page: width x height pixels, rows from the top of the paper.
struct RenderedPage {
    int width = 0, height = 0;
    double resolution = 0; // pixels per inch
    std::vector<unsigned char> rgb;

    Rgb at(int x, int y) const;
    // The pixel at a point of the paper given in points from its lower left corner.
    Rgb at_points(double x, double y) const;
};

struct Rendering {
    int status = -1;             // exit status of gs
    std::string errors;          // what gs wrote to standard error
    std::vector<RenderedPage> pages;
};

// Renders file on paper of width by height points at the resolution (pixels
// per inch) into the current folder; every page of the file is read back.
Rendering render_with_ghostscript(const std::string &file, double resolution, int width_points,
                                  int height_points);

// The bounding box of what the file draws, in points (x1, y1, x2, y2, the
// %%HiResBoundingBox of gs's bbox device); false when gs failed.
bool ghostscript_bounding_box(const std::string &file, double box[4]);

// The pixels (0xRRGGBB, rows from the top) of a one-page PostScript file as
// ghostscript renders it, or of a PDF file (by its ".pdf" name) as poppler's
// pdftoppm renders it, at the resolution on paper of width by height
// points. Empty, with what the reader said in error, when it failed.
struct PagePixels {
    int width = 0, height = 0;
    std::vector<int> rgb;
    std::string error;
};
PagePixels render_first_page(const std::string &file, double resolution, int width_points,
                             int height_points);

// The ink of a rendered page: how many pixels are not near white (a channel
// at most 230), and how many colours those pixels have.
struct PageInk {
    std::size_t pixels = 0;
    std::size_t colours = 0;
};
PageInk page_ink(const PagePixels &page);

} // namespace kavrix::test
