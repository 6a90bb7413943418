// BDF bitmap fonts (Glyph Bitmap Distribution Format) as the bitmap-font
// output reads them (bdf_reader.cpp) and keeps them per screen record
// (bitmap_fonts.cpp).
#pragma once
#ifndef KAVRIX_BUILDING
#error "bdf_font.h is internal to the Kavrix library"
#endif

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kavrix {

// Limits of what a BDF file may ask for; a file beyond them is read only as
// far as they allow.
inline constexpr int kBdfLineLength = 511;     // characters of a line that are read
inline constexpr int kBdfBitmapLength = 1023;  // characters of one glyph's bitmap rows
inline constexpr int kBdfMaxGlyphs = 65536;    // a CHARS count above is refused
inline constexpr int kBdfFallbackGlyph = 32;   // drawn for a code the font lacks

struct BdfGlyph {
    std::string bitmap;  // hexadecimal rows as in the file, each followed by a newline
    int bbxWidth = 0, bbxHeight = 0, bbxXOffset = 0, bbxYOffset = 0;
    int dwidthX = 0, dwidthY = 0;
    int encoding = -1;   // code point; -1 for a glyph the file never completed
};

struct BdfFont {
    std::vector<BdfGlyph> glyphs; // CHARS entries
    int pointSize = 0, resolutionX = 0, resolutionY = 0;
    int boundingBox[4] = {0, 0, 0, 0}; // width, height, x offset, y offset
    int glyphCount = 0;

    // The first glyph of code point cp, or null.
    const BdfGlyph *find(int cp) const;
};

// Reader statuses.
inline constexpr int kBdfOk = 0;
inline constexpr int kBdfOpenError = 1;
inline constexpr int kBdfNoMemory = 2;

// Parses the text of a BDF file. The status as above (a CHARS count beyond
// the limit counts as no memory).
int parse_bdf(std::string_view text, BdfFont &font);

// qqgetbdf: reads and parses the file at path into font.
int read_bdf_file(const std::filesystem::path &path, std::unique_ptr<BdfFont> &font);

// The twelve fonts of the library by slot, and the slot of a family (1
// COMP, 2 SIMP, 3 HELV) at a pixel height.
inline constexpr int kBdfSlots = 12;
extern const char *const kBdfFileNames[kBdfSlots];
int bdf_slot(int family, int pixels);

// The fonts one screen record has read (an attached record of ScreenState).
struct BdfFontCache {
    std::array<std::unique_ptr<BdfFont>, kBdfSlots> fonts;
    const BdfFont *current = nullptr;
};

} // namespace kavrix
