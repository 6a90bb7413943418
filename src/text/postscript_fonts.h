// The 35 standard PostScript fonts as the device-font text output knows them:
// their names, width sets and height scales, the italic variant of each, and
// the advance widths that lay out strings in them (postscript_fonts.cpp,
// ps_font_widths.cpp).
#pragma once
#ifndef KAVRIX_BUILDING
#error "postscript_fonts.h is internal to the Kavrix library"
#endif

#include <cstdint>

namespace kavrix {

struct GlobalRecord;

inline constexpr int kPsFontCount = 35;
inline constexpr int kPsWidthSetCount = 25;
inline constexpr int kPsWidthWords = 51;        // 102 byte widths: codes 32..133
inline constexpr int kPsCourierWidth = 84;      // every code of the Courier fonts
inline constexpr int kPsWidthCodes = 156;       // codes 32..187 carry widths
inline constexpr int kPsFontNameLength = 30;    // characters of a name that are compared

struct PsFontEntry {
    const char *name;
    int widthSet; // 1..25, 0 for the fixed-pitch Courier fonts
    int scale;    // height of the capitals in thousandths of the font size
};

extern const PsFontEntry kPsFonts[kPsFontCount];

// Device codes of PostScript files (501..600 without PDF, 511), and of the
// outputs that take the standard PostScript fonts (501..600, SVG and IPE).
inline bool is_postscript_file(int device) { return device >= 501 && device <= 600 && device != 511; }
inline bool takes_postscript_fonts(int device)
{
    return (device >= 501 && device <= 600) || device == 801 || device == 802;
}

// Width sets 1..25 (index 0..24), two byte widths to a word, high byte first.
extern const std::uint16_t kPsWidthSets[kPsWidthSetCount][kPsWidthWords];

// Index of a font name in the table: at most 30 characters, trailing blanks
// cut, upper and lower case alike; -1 when it is not a standard font.
int find_ps_font(const char *name);

// The italic variant of font index, or -1 when it has none.
int ps_italic_variant(int index);

// The width table of font index for the codes 32..187 (156 entries): the
// width set, the accented letters from their base letters, Courier 84.
void fill_ps_char_widths(int index, std::int16_t *widths);

// psfont without the level check: selects a standard font by name (a name
// not in the table gives warning 192 and Times-Roman) on PostScript, PDF,
// SVG and IPE output, writing the selection into a PostScript file.
void select_ps_font(GlobalRecord *ctx, const char *name);

// The font selection of a PostScript file at the current height: name and
// size, and the horizontal size with the width factor.
void write_ps_font_size(GlobalRecord *ctx, const char *name);

// One character of a PostScript font on PostScript and PDF output at the
// text pen (x, y) with its advance width w, in plot units.
void pschar(GlobalRecord *ctx, int code, double x, double y, double w);

} // namespace kavrix
