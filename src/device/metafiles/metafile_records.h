// A small metafile device context of our own: the drawing operations the
// Windows metafile writer needs (pens, brushes, fonts, moves and lines,
// rectangles, polygons, text), written as the records of the Windows
// Metafile format (WMF, 16-bit coordinates and object indices) or of the
// Enhanced Metafile format (EMF, 32-bit coordinates and handles), as the
// published descriptions of both formats give them.
//
// Records go straight to the plot file. The header comes first and is
// written again at the end with the sizes and counts (the file is a regular
// file we created), so no copy or temporary file is needed.
#pragma once
#ifndef KAVRIX_BUILDING
#error "metafile_records.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <string>
#include <vector>

#include "device/device.h"

namespace kavrix {

enum class MetafileKind { Wmf, Emf };

// A colour as the records carry it: red in the low byte, then green, blue.
using ColourRef = std::uint32_t;
inline ColourRef colour_ref(int r, int g, int b)
{
    return static_cast<ColourRef>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}

// Pen styles and the cap and join bits of geometric pens.
inline constexpr int kPenSolid = 0;
inline constexpr int kPenNull = 5;
inline constexpr int kPenCapRound = 0x0000, kPenCapSquare = 0x0100, kPenCapFlat = 0x0200;
inline constexpr int kPenJoinRound = 0x0000, kPenJoinBevel = 0x1000, kPenJoinMiter = 0x2000;

// The logical font of a text record (sizes in logical units, angles in
// tenths of a degree).
struct MetafileFont {
    int height;
    int escapement;
    int weight; // 0 default, 700 bold
    bool italic;
    std::string face; // up to 31 characters
};

struct MetafileRecords {
    MetafileKind kind;
    OutStream *out;
    std::uint64_t headerOffset;  // where the WMF or EMF header starts in the file
    std::uint64_t bytes;         // bytes written from the header on
    std::uint32_t records;       // records written (EMF counts the header and EOF)
    std::uint32_t largestRecord; // the longest record in 16-bit words (WMF)
    std::vector<bool> objects;   // object table: true where an object lives
    int width, height;           // picture size in device units (EMF bounds and frame)
};

// Starts the metafile: the header, which finish_metafile writes again.
// headerOffset is the number of bytes already in the file (a placeable header).
void start_metafile(MetafileRecords &m, MetafileKind kind, OutStream &out,
                    std::uint64_t headerOffset, int width, int height);

// Writes the end-of-file record and the header with the final sizes.
void finish_metafile(MetafileRecords &m);

// WMF only: the mapping of logical units to the picture.
void metafile_anisotropic_window(MetafileRecords &m, int width, int height);

// Objects: each creation returns the index or handle to select and delete.
int metafile_create_pen(MetafileRecords &m, int style, int width, ColourRef colour);
int metafile_create_brush(MetafileRecords &m, ColourRef colour);
int metafile_create_font(MetafileRecords &m, const MetafileFont &font);
void metafile_select(MetafileRecords &m, int object);
void metafile_delete(MetafileRecords &m, int object);

// A pen that draws nothing, for filled shapes without an outline.
int metafile_null_pen(MetafileRecords &m);

void metafile_move_to(MetafileRecords &m, int x, int y);
void metafile_line_to(MetafileRecords &m, int x, int y);
void metafile_rectangle(MetafileRecords &m, int left, int top, int right, int bottom);
// xy holds n points as x, y pairs.
void metafile_polygon(MetafileRecords &m, const std::vector<std::int32_t> &xy);

void metafile_text_colour(MetafileRecords &m, ColourRef colour);
// One character at (x, y), the top left of its cell, advancing by advance
// device units: a Latin-1 byte in WMF, a UTF-16 unit in EMF.
void metafile_character(MetafileRecords &m, int x, int y, int code, int advance);

// A brush that fills nothing (a stock object in EMF).
int metafile_hollow_brush(MetafileRecords &m);
// Background colour, and its mode: transparent or opaque cells behind text.
void metafile_background_colour(MetafileRecords &m, ColourRef colour);
void metafile_background_mode(MetafileRecords &m, bool transparent);
void metafile_text_align(MetafileRecords &m, int align);
// The context's state: save pushes it, restore takes a level (negative:
// counted back from the last save).
void metafile_save(MetafileRecords &m);
void metafile_restore(MetafileRecords &m, int level);
void metafile_intersect_clip(MetafileRecords &m, int left, int top, int right, int bottom);
// Back to no clip: EMF only (false, and nothing written, for WMF).
bool metafile_reset_clip(MetafileRecords &m);
void metafile_ellipse(MetafileRecords &m, int left, int top, int right, int bottom);
// An arc, or a chord when asked: box is left, top, right, bottom; ends the
// start and end points x, y, x, y.
void metafile_arc(MetafileRecords &m, bool chord, const int box[4], const int ends[4]);
void metafile_pixel(MetafileRecords &m, int x, int y, ColourRef colour);
// Polygons of counts[i] points each (x, y pairs in xy), filled together.
void metafile_poly_polygon(MetafileRecords &m, const std::vector<std::int32_t> &xy,
                           const std::vector<int> &counts);
// A text at (x, y) with the advance of each character (missing ones 0); one
// character is the record metafile_character writes.
void metafile_text(MetafileRecords &m, int x, int y, const std::u32string &text,
                   const std::vector<int> &advances);

} // namespace kavrix
