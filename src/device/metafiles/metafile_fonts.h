// The Windows fonts of the metafile devices: which face a font name selects
// and how wide its characters are (metafile_fonts.cpp).
#pragma once
#ifndef KAVRIX_BUILDING
#error "metafile_fonts.h is internal to the Kavrix library"
#endif

#include <string>

namespace kavrix {

inline constexpr int kMaxFaceName = 31; // characters of a face name in a font record

enum class MetafileFace { Sans, Serif, Monospace };

struct MetafileFontChoice {
    std::string faceName; // as written into the font record
    MetafileFace face;    // the metrics it is measured with
    bool bold, italic;
};

// "Arial" when the name contains Arial but not Unicode, else "Courier New"
// or "Times New Roman" when it contains Courier or Times, else the name
// itself (up to 31 characters); bold and italic when the name says so.
MetafileFontChoice choose_metafile_font(const char *name);

// The code point a library code is drawn as: codes up to 126, and every code
// of another code set than the library's own, pass unchanged; 127..190 are
// the Latin-1 letters, 264 the copyright sign, anything else a blank.
int metafile_code_point(int code, int codeSet);

// Ten times the advance of a character in device units, for a font whose
// cell is cellHeight device units high.
int metafile_advance_tenths(MetafileFace face, int cellHeight, int codePoint);

// Internal plus external leading of such a font in device units.
int metafile_leading(MetafileFace face, int cellHeight);

} // namespace kavrix
