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

#include "device/device.h"
#include "kernel/kernel.h"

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

    // Optional. A move to the first of n device points (n >= 1) and draws to
    // the others, as that many calls of draw with modes 3 and 2 would be.
    // Null: draw per point.
    void (*polyline)(GlobalRecord *ctx, const double *xs, const double *ys, int n);

    // Required. Makes a colour current: the table index for devices that work
    // with indices, and its components 0..255.
    void (*colour)(GlobalRecord *ctx, int index, int red, int green, int blue);

    // Optional. Fills the device rectangle (left, top, width, height) with the
    // current colour, which the box routine has made the box's colour; null:
    // colour_box, else the box is hatched with lines.
    void (*filled_box)(GlobalRecord *ctx, int left, int top, int width, int height);

    // Optional. Clears the picture (erase); null: nothing to clear.
    void (*erase)(GlobalRecord *ctx);

    // Optional. Starts a new page (newpag); null: only the page counter moves.
    void (*new_page)(GlobalRecord *ctx);

    // Required. Writes the closing records (at kavfin); the file is closed by
    // the device layer afterwards.
    void (*close)(GlobalRecord *ctx);

    // Optional. Fills a polygon of n points (plot units with the origin
    // shift, convert_to_device gives device points) in the current colour by
    // the even-odd rule. Called by the area fill for the solid pattern when
    // the device may fill (hwmode SHAD ON, no shielded regions, no plane
    // projection). False when this polygon cannot be filled natively, for
    // instance outside the clipping rectangle of a format that does not
    // clip: the area is then outlined and hatched. Null: always hatched.
    bool (*fill_polygon)(GlobalRecord *ctx, const double *xs, const double *ys, int n);

    // Optional. Fills the axis-parallel box between (x1, y1) and (x2, y2)
    // (plot units with the origin shift, x1 <= x2, y1 <= y2, already cut to
    // the clipping rectangle) with red, green, blue (0..255), leaving the
    // current colour as it was. Null: filled_box when there is one, else the
    // box is hatched with horizontal lines in the colour.
    void (*colour_box)(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int red,
                       int green, int blue);

    // Optional. Sets a line attribute for the lines that follow (linwid,
    // penwid, lncap, lnjoin, lnmlt). Null: the pen pipeline draws wide lines
    // and the device's own line attributes stay untouched.
    void (*line_attribute)(GlobalRecord *ctx, LineAttribute which, double value);
};

extern const VectorWriter gkslin_writer;
extern const VectorWriter hpgl_writer;
extern const VectorWriter java_writer;
extern const VectorWriter postscript_writer;
extern const VectorWriter pdf_writer;
extern const VectorWriter svg_writer;
extern const VectorWriter ipe_writer;
extern const VectorWriter cgm_writer;
extern const VectorWriter wmf_writer; // WMF and EMF

// A device coordinate that convert_to_device already rounded, as an int
// (trunc_to_int would round negative values up once more).
inline int device_int(double v) { return trunc_to_int(v - 0.5); }

// The Java class name made from a plot file name (letters, digits, "_").
std::string java_class_name(const char *file_name);

} // namespace kavrix
