// The state of the Windows metafile writer (WMF device 221, EMF device 231),
// attached to the record from the start of a metafile plot to its end.
#pragma once
#ifndef KAVRIX_BUILDING
#error "wmf.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <vector>

#include "device/metafiles/metafile_context.h"
#include "device/metafiles/metafile_fonts.h"
#include "device/metafiles/metafile_records.h"

namespace kavrix {

struct WmfWriter {
    MetafileContext meta;      // our metafile device context
    int metaDevice;            // 221 or 231
    int penCreated;            // 1 once a colour has made a pen of its own
    int placeable;             // 1: the file starts with the placeable header (WMF only)
    int twipsFallback;         // 1: 254 units per inch instead of 1440
    int metaWidth, metaHeight; // picture size in device units
    ColourRef colour;          // current colour of pens, brushes and text
    bool hasFont;              // a font has been selected
    MetafileFace fontFace;     // metrics of the selected font
    int fontCellHeight;        // cell height of the selected font, device units
    int fontLeading;           // internal plus external leading of the font, device units
    int fontAngle;             // angle of the font in degrees
    std::vector<std::int32_t> polygonPoints; // x, y pairs of the polygon being collected
};

} // namespace kavrix
