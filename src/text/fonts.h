// Loading the stroked fonts into the record and reading their glyphs: the
// loaders lcinit and lcsets, the special-character mapping gcspec and the
// walk through an alphabet's glyph records.
#pragma once
#ifndef KAVRIX_BUILDING
#error "fonts.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <vector>

#include "text/alphabets.h"
#include "text/font_tables.h"

namespace kavrix {

struct GlobalRecord;
struct TextFields;

// lcinit: resets the font state for a font of the given type; lcsets:
// registers the next alphabet (0 coordinates or index words take the standard
// alphabet's tables). The TextFields forms serve the plot defaults.
void lcinit(GlobalRecord *ctx, int type);
void lcsets(GlobalRecord *ctx, const std::int16_t *coordTable, const std::int16_t *yTable,
            int ncoord, const std::int16_t *indexTable, int nindex, int nchar);
void init_font_state(TextFields &t, int type);
void register_alphabet(TextFields &t, const std::int16_t *coordTable,
                       const std::int16_t *yTable, int ncoord, const std::int16_t *indexTable,
                       int nindex, int nchar);

// lcinit with the font's type, then lcsets for its six alphabets.
void load_font(TextFields &t, const FontTables &font);

// gcspec without the record: character number s of alphabet (1..6) in the
// loaded font mapped to the alphabet's own glyph number, or taken from the
// standard alphabet (special = 1, s then numbers a standard character).
int map_special_character(const TextFields &t, int alphabet, int s, int &special);
void gcspec(GlobalRecord *ctx, int &s, int &special);

// One stroke entry of a glyph record: a 0-based start into the coordinate
// table, the point count and the displacement in glyph units.
struct StrokeEntry {
    int start;
    int count;
    double dx;
    double dy;
};

// The record of glyph number s (2 and up) of alphabet: its first index word
// and its length. False when the alphabet holds no record for s, or when the
// walk meets a malformed record; the character is then drawn as a blank.
bool find_glyph_record(const TextFields &t, int alphabet, int s, int &first, int &length);

// The stroke entry at word k of the record that starts at word first
// (gconpa without the record's active tables); advances k by 2, or 3 with a
// displacement, which is multiplied by scale. False when the entry or its
// points lie outside the tables.
bool read_stroke_entry(const TextFields &t, int alphabet, int first, int length, int &k,
                       double scale, StrokeEntry &entry);

// Point number p (0-based) of alphabet's coordinate table in glyph units.
bool glyph_point(const TextFields &t, int alphabet, int p, double &x, double &y);

// True when the glyphs of alphabet are filled outlines: a font type above 10
// and the standard alphabet's index words.
bool filled_alphabet(const TextFields &t, int alphabet);

// Displacement factor of an alphabet: 2.0 for a filled standard alphabet, else 0.5.
double displacement_scale(const TextFields &t, int alphabet);

// A glyph's polylines in glyph units with their displacements applied; empty
// for a blank. False when the glyph cannot be read (no record).
struct GlyphPoint {
    double x;
    double y;
};
bool decode_glyph(const TextFields &t, int alphabet, int s,
                  std::vector<std::vector<GlyphPoint>> &strokes);

// Width of a glyph in glyph units: 6 for the grid font's own standard and
// italic glyphs, else the largest x over its points, never below 0.
double glyph_width_units(const TextFields &t, int alphabet, int first, int length);

} // namespace kavrix
