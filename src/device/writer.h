// The interface of a vector format writer. Each format is one file ending in a
// const VectorWriter table; devices.cpp maps device codes to the tables.
//
// Points reach a writer in device units, already converted and turned by
// xjdraw. A null Optional slot means the device layer does without it: the
// pen pipeline draws thick lines, hatching and clipping as strokes.
#pragma once
#ifndef KAVRIX_BUILDING
#error "writer.h is internal to the Kavrix library"
#endif

#include <string>

namespace kavrix {

struct GlobalRecord;

struct VectorWriter {
    const char *name;

    // Required. Writes the opening records once the plot file is open and
    // deviceScale is set (at kavini). False after the writer gave its warning.
    bool (*open)(GlobalRecord *ctx);

    // Required. Mode 3 moves the pen to (x, y), mode 2 draws to it; writers
    // with their own polyline buffer also take 9 (write the pending polyline,
    // keep the pen) and 999 (end of document).
    void (*draw)(GlobalRecord *ctx, double x, double y, int mode);

    // Required. Makes a colour current: the table index for devices that work
    // with indices, and its components 0..255.
    void (*colour)(GlobalRecord *ctx, int index, int red, int green, int blue);

    // Optional. Fills the device rectangle (left, top, width, height) with the
    // current colour; null: the box is hatched with lines.
    void (*filled_box)(GlobalRecord *ctx, int left, int top, int width, int height);

    // Optional. Clears the picture (erase); null: nothing to clear.
    void (*erase)(GlobalRecord *ctx);

    // Optional. Starts a new page (newpag); null: only the page counter moves.
    void (*new_page)(GlobalRecord *ctx);

    // Required. Writes the closing records (at kavfin); the file is closed by
    // the device layer afterwards.
    void (*close)(GlobalRecord *ctx);
};

extern const VectorWriter gkslin_writer;
extern const VectorWriter hpgl_writer;
extern const VectorWriter java_writer;
extern const VectorWriter svg_writer;
extern const VectorWriter ipe_writer;
extern const VectorWriter cgm_writer;
extern const VectorWriter wmf_writer; // WMF and EMF

// The Java class name made from a plot file name (letters, digits, "_").
std::string java_class_name(const char *file_name);

} // namespace kavrix
