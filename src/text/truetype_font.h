// The TrueType reader: what a font file holds for drawing its outlines (the
// tables "cmap", "loca", "head", "maxp" and "glyf"), and the outline of one
// character flattened into closed polygons (truetype_reader.cpp,
// truetype_outline.cpp).
#pragma once
#ifndef KAVRIX_BUILDING
#error "truetype_font.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace kavrix {

// Reader statuses: 0 success; 1 the file does not open; 2 no memory; 3 a
// table or glyph ends before what it claims; 4 no cmap subtable for
// platform 3, encoding 1; 5 that subtable is not format 4; 11..15 table
// "cmap", "loca", "head", "maxp" or "glyf" missing; 21..24 table "cmap",
// "loca", "head" or "maxp" of a wrong size or inconsistent with the others.
// Per character: 6 more outline points than allowed; 7 a glyph whose
// contours cannot be read; 8 a glyph index outside the font.
inline constexpr int kTtOk = 0;
inline constexpr int kTtOpenError = 1;
inline constexpr int kTtNoMemory = 2;
inline constexpr int kTtReadError = 3;
inline constexpr int kTtNoUnicodeMap = 4;
inline constexpr int kTtNotFormat4 = 5;
inline constexpr int kTtTooManyPoints = 6;
inline constexpr int kTtBadContours = 7;
inline constexpr int kTtBadGlyphIndex = 8;
inline constexpr int kTtMissingCmap = 11; // ... 15 glyf
inline constexpr int kTtBadCmap = 21;     // ... 24 maxp

inline constexpr int kTtLargestFile = 64 << 20;   // bytes of a font file that are read
inline constexpr int kTtMaxOutlinePoints = 1 << 20; // points of one character's outline
inline constexpr int kTtMaxComponentDepth = 8;    // composite glyphs inside composite glyphs

struct TrueTypeFont {
    std::vector<std::uint32_t> loca;        // numGlyphs + 1 byte offsets into glyfData
    std::vector<std::uint16_t> segEndCode;  // per cmap segment
    std::vector<std::uint16_t> segStartCode;
    std::vector<std::uint16_t> segIdDelta;
    std::vector<std::uint16_t> segIdRangeOffset; // idRangeOffset, then the glyphIdArray
    std::vector<std::uint8_t> glyfData;     // the whole "glyf" table
    int indexToLocFormat = 0;               // 0 short offsets, else long
    int referenceHeight = 0;                // yMax of the glyph of "A": the scale reference
    int numGlyphs = 0;
    int segCount = 0;
};

// qqttf1: reads the font file's text (at most kTtLargestFile bytes) into font.
int parse_truetype(std::string_view bytes, TrueTypeFont &font);
int read_truetype_file(const std::filesystem::path &path, std::unique_ptr<TrueTypeFont> &font);

// The glyph of a code point (0 for codes no segment covers).
int truetype_glyph_index(const TrueTypeFont &font, int codePoint);

// One character's outline: closed polygons in units of the character
// height (the glyph of "A" is height high), y upwards from the base line.
struct TrueTypeOutline {
    std::vector<double> x, y;
    std::vector<int> contourLengths; // points per contour, first point repeated at its end
};

// qqttf2: the outline of code point cp at the height (plot units), which
// also sets the flattening steps. Status 0, 2, 3, 6, 7 or 8.
int truetype_outline(const TrueTypeFont &font, int codePoint, int height, TrueTypeOutline &out);

} // namespace kavrix
