// The metafile device context: a recording context of the drawing layer
// whose operations become the records of a Windows metafile (WMF or EMF).
// The metafile writer draws through it, and so can anything that draws on a
// device context: text with its font, escapement and alignment, clips with
// save and restore, lines, shapes and pixels.
//
// Selections made with the drawing layer's setters are written when they are
// made, and the object they replace is deleted. State set directly in the
// context is written before the next operation that uses it; a pen or brush
// set that way serves that operation only, on an object of its own.
#pragma once
#ifndef KAVRIX_BUILDING
#error "metafile_context.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <memory>
#include <vector>

#include "device/metafiles/metafile_records.h"
#include "screen/drawing/drawing_layer.h"

namespace kavrix {

// No object: neither a WMF index nor an EMF handle (stock EMF handles are
// negative as int, so a sign says nothing).
inline constexpr int kNoMetafileObject = -1;

// An object of the metafile and the state it was made for.
struct MetafilePen {
    int object = kNoMetafileObject;
    drawing::Pen pen;
};
struct MetafileBrush {
    int object = kNoMetafileObject;
    drawing::Brush brush;
};

// What the metafile has selected, and the objects to delete once no saved
// state can bring them back.
struct MetafileSelection {
    MetafilePen pen;
    MetafileBrush brush;
    int font = kNoMetafileObject;
    std::shared_ptr<const drawing::Font> fontValue;
    drawing::Colour textColour = 0;
    drawing::Colour backgroundColour = drawing::rgb(255, 255, 255);
    bool transparent = false;
    int textAlign = drawing::kAlignLeft | drawing::kAlignTop;
    bool clipped = false;
    drawing::Rect clip{};
};

// A save of the metafile: the context's own, or one made for a clip.
struct MetafileSave {
    MetafileSelection selection;
    bool forClip = false;
};

struct MetafileContext {
    MetafileRecords records;
    drawing::DeviceContext dc; // the recording context to draw on
    int nullPen = kNoMetafileObject; // outline of fills without one
    MetafileSelection current;
    std::vector<MetafileSave> saved;
    std::vector<int> retired; // objects to delete when no save is open
};

// What the metafile starts with: its kind, file and size; the WMF window
// extent of the anisotropic mapping; the brush selected first.
struct MetafileStart {
    MetafileKind kind = MetafileKind::Wmf;
    OutStream *out = nullptr;
    std::uint64_t headerOffset = 0;
    int width = 0, height = 0;
    int windowWidth = 0, windowHeight = 0;
    drawing::Colour brush = drawing::rgb(255, 255, 255);
};

// Writes the header, the mapping, the first brush and the null pen, and
// makes context.dc record into the metafile. The context must not move
// while it records.
void start_metafile_context(MetafileContext &context, const MetafileStart &start);
// Ends the metafile (end record and final header).
void finish_metafile_context(MetafileContext &context);

} // namespace kavrix
