// What the raster tests share for pictures placed on PostScript and PDF
// pages: the page rendered by ghostscript, and the memory plot that reads
// its pixels back as colour values.
#pragma once

#include <string>

#include "kavrix.h"
#include "support/ghostscript.h"
#include "support/kavrix_test.h"

namespace kavrix::test {

// Renders the first page of a file at 36 pixels per inch on paper of
// width x height points; width 0 takes the paper from the bounding box of
// what the file draws (a PDF's page). Status -1 when gs cannot measure it.
inline Rendering render_page(const std::string &file, int width, int height)
{
    if (width == 0) {
        double box[4];
        if (!ghostscript_bounding_box(file, box)) return {};
        width = static_cast<int>(box[2] + 0.5);
        height = static_cast<int>(box[3] + 0.5);
    }
    return render_with_ghostscript(file, 36, width, height);
}

// A plot on an RGB memory raster whose pixels image mode reads back as
// colour values; its messages go to the capture.
inline void open_rgb_memory_plot(MessageCapture *messages)
{
    imgfmt("RGB");
    metafl("VIRT");
    kavini();
    messages->attach();
    imgmod("RGB");
}

} // namespace kavrix::test
