// The vector fonts in the record: lcinit and lcsets register a font's six
// alphabets, the selectors (kavalf, complx, simplx, duplx, triplx, gothic and
// the filled helve, helves, helvet and serif) load the generated tables,
// basalf sets the base alphabet, and the glyph readers walk an alphabet's
// records.
//
// The tables are static data, but every walk is bounded by the lengths that
// lcsets recorded: a record or stroke that would leave its table makes the
// character a blank instead of reading past the end.

#include <algorithm>
#include <cstdlib>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/fonts.h"

namespace kavrix {

namespace {

// Keeps the low eight bits of v and reads them as a two's-complement byte: 0x7F gives 127, 0xC8
// (200) gives -56, and 0x1FF gives -1.
int signed_byte(int v)
{
    v &= 0xFF;
    return v >= 128 ? v - 256 : v;
}

} // namespace

// With no coordinate or index table, registering this entry makes the alphabet share the standard
// alphabet's tables, so its glyphs are the standard ones; it keeps its own character count of 102.
const AlphabetTable kSlantedAlphabet = {nullptr, nullptr, 0, nullptr, 0, 102};

// Must run before the alphabets are registered: it zeroes the load counters that register_alphabet
// uses to pick the slot and the offsets.
void init_font_state(TextFields &t, int type)
{
    t.fontMode = 0;
    std::fill(std::begin(t.fontLoadCounts), std::end(t.fontLoadCounts), 0);
    t.activeAlphabet = 0;
    t.fontType = type;
    // Until an alphabet is registered, these 1s keep filled_alphabet false for the standard
    // alphabet; register_alphabet later overwrites them with running offsets.
    t.alphabetIndexOffset[0] = 1;
    t.alphabetCoordOffset[0] = 1;
    for (int i = 0; i < 6; ++i) {
        const int alphabet = i + 1;
        // Type 1 draws its standard, Greek and italic glyphs on a 6 by 7 grid; filled fonts (type
        // above 10) use a 200 by 200 grid for standard and italic; every other alphabet uses 20 by
        // 21.
        const bool own_grid = type == 1 && (alphabet == kStandard || alphabet == kGreek ||
                                            alphabet == kItalic);
        const bool filled = type > 10 && (alphabet == kStandard || alphabet == kItalic);
        if (own_grid) {
            t.alphabetXDivisor[i] = 6;
            t.alphabetYDivisor[i] = 7;
            t.alphabetSpacing[i] = 0.0;
        } else if (filled) {
            t.alphabetXDivisor[i] = 200;
            t.alphabetYDivisor[i] = 200;
            t.alphabetSpacing[i] = 0.20000000298023224;
        } else {
            t.alphabetXDivisor[i] = 20;
            t.alphabetYDivisor[i] = 21;
            t.alphabetSpacing[i] = 0.25;
        }
        t.alphabetSelfContained[i] = 0;
    }
    t.alphabetSelfContained[0] = 1;
    t.alphabetCharCount[0] = 102;
    // Script letters join, so only the gothic script keeps a gap after them.
    if (type != kGothicType) t.alphabetSpacing[kScript - 1] = 0.0;
    t.fontCellFactor = 1.399999976158142;
    // The blank's width in the same glyph units: 6 for type 1, 60 for filled fonts, 9 otherwise.
    t.blankWidth = type == 1 ? 6 : type > 10 ? 60 : 9;
}

void register_alphabet(TextFields &t, const std::int16_t *coordTable,
                       const std::int16_t *yTable, int ncoord, const std::int16_t *indexTable,
                       int nindex, int nchar)
{
    // fontLoadCounts[1] counts the alphabets registered so far and picks the slot; a seventh call
    // is ignored.
    const int k = t.fontLoadCounts[1];
    if (k < 0 || k >= 6) return;
    const bool own_coords = ncoord != 0 && coordTable != nullptr;
    const bool own_index = nindex > 0 && indexTable != nullptr;
    // An alphabet without its own tables copies slot 0, so the first alphabet registered should
    // bring its own coordinates and index.
    t.alphabetCoordTable[k] = own_coords ? coordTable : t.alphabetCoordTable[0];
    t.alphabetYTable[k] = own_coords ? yTable : t.alphabetYTable[0];
    t.alphabetCoordLength[k] = own_coords ? std::abs(ncoord) : t.alphabetCoordLength[0];
    // A positive ncoord means packed words (x in the low byte, y in the high byte); a negative one
    // means separate x and y tables.
    t.alphabetPacked[k] = own_coords ? (ncoord > 0 ? 1 : 0) : t.alphabetPacked[0];
    // Separate x and y tables need both.
    if (own_coords && ncoord < 0 && yTable == nullptr) t.alphabetCoordLength[k] = 0;
    t.alphabetIndexTable[k] = own_index ? indexTable : t.alphabetIndexTable[0];
    t.alphabetIndexLength[k] = own_index ? nindex : t.alphabetIndexLength[0];
    // Offsets are the running totals before this alphabet: after a first alphabet with 500 index
    // words, the next one with its own index gets 500. Sharing alphabets get 0, which
    // filled_alphabet reads as using the standard alphabet's index.
    t.alphabetIndexOffset[k] = own_index ? t.fontLoadCounts[2] : 0;
    t.alphabetCoordOffset[k] = own_coords ? t.fontLoadCounts[0] : 0;
    t.alphabetCharCount[k] = nchar;
    t.fontLoadCounts[1] = k + 1;
    t.fontLoadCounts[0] += std::abs(ncoord);
    t.fontLoadCounts[2] += nindex > 0 ? nindex : 0;
}

void lcinit(GlobalRecord *ctx, int type) { init_font_state(ctx->text, type); }

void lcsets(GlobalRecord *ctx, const std::int16_t *coordTable, const std::int16_t *yTable,
            int ncoord, const std::int16_t *indexTable, int nindex, int nchar)
{
    register_alphabet(ctx->text, coordTable, yTable, ncoord, indexTable, nindex, nchar);
}

void load_font(TextFields &t, const FontTables &font)
{
    init_font_state(t, font.type);
    for (const AlphabetTable *a : font.alphabets)
        register_alphabet(t, a->coords, a->yCoords, a->coordCount, a->index, a->indexCount,
                          a->charCount);
}

int map_special_character(const TextFields &t, int alphabet, int s, int &special)
{
    special = 0;
    if (!valid_alphabet(alphabet) || t.alphabetSelfContained[alphabet - 1] == 1) return s;
    // s numbers characters from code 32, so s 1 is the blank and s 34 is 'A' (code 65).
    const int code = s + 31;
    // Russian glyph numbers follow one another: codes 36..38 give 2..4, 60..62 give 5..7, 65..94
    // give 8..37 (so 'A' gives 8), and 97..126 give 38..67; any other code takes the standard
    // glyph.
    if (alphabet == kRussian) {
        if (s >= 96) {
            special = 1;
            return 32;
        }
        if (code >= 36 && code <= 38) return code - 34;
        if (code >= 60 && code <= 62) return code - 55;
        if (code >= 65 && code <= 94) return code - 57;
        if (code >= 97 && code <= 126) return code - 59;
        special = 1;
        return s;
    }
    // The complex font's italic holds only the lowercase letters (2..27) and codes 130..132
    // (28..30).
    if (alphabet == kItalic && t.fontType == kComplexType) {
        if (code >= 97 && code <= 122) return code - 95;
        if (code >= 130 && code <= 132) return code - 102;
        special = 1;
        return s;
    }
    const bool letter_layout = alphabet == kGreek || alphabet == kMath || alphabet == kScript ||
                               (alphabet == kItalic && t.fontType == kGothicType);
    if (!letter_layout) return s; // the slanted italic draws the standard glyphs itself
    // In the letter layouts, uppercase takes glyphs 2..27 and lowercase 28..53, and codes from 127
    // continue after them: code 127 (s 96) gives 54.
    if (code >= 65 && code <= 90) return code - 63;
    if (code >= 97 && code <= 122) return code - 69;
    if (code >= 127) {
        const bool own = alphabet == kGreek || alphabet == kScript ||
                         (alphabet == kMath && s <= t.alphabetCharCount[kMath - 1]);
        if (own) return s - 42;
        special = 1;
        return 32;
    }
    special = 1;
    return s;
}

void gcspec(GlobalRecord *ctx, int &s, int &special)
{
    s = map_special_character(ctx->text, ctx->text.charAlphabet, s, special);
}

bool find_glyph_record(const TextFields &t, int alphabet, int s, int &first, int &length)
{
    // Glyph numbers start at 2; s 0 and 1 have no record.
    if (!valid_alphabet(alphabet) || s < 2) return false;
    const std::int16_t *index = t.alphabetIndexTable[alphabet - 1];
    const int size = t.alphabetIndexLength[alphabet - 1];
    if (index == nullptr) return false;
    int w = 0;
    // Each record starts with its own length word, so skipping s-2 records reaches glyph s: for s
    // 4, w jumps by index[0] and then by index[w].
    for (int skip = s - 2; skip > 0; --skip) {
        if (w >= size || index[w] < 1) return false;
        w += index[w];
    }
    // A length below 1 or a record running past the table would loop or overread, so both make the
    // glyph a blank.
    if (w >= size || index[w] < 1 || w + index[w] > size) return false;
    first = w;
    length = index[w];
    return true;
}

bool read_stroke_entry(const TextFields &t, int alphabet, int first, int length, int &k,
                       double scale, StrokeEntry &entry)
{
    const std::int16_t *index = t.alphabetIndexTable[alphabet - 1];
    // Word 0 of a record is its length, so k starts at 1. An entry is a count and a 1-based point
    // number; a negative count adds a third word holding a displacement as two signed bytes, x low
    // and y high.
    if (k + 1 >= length) return false;
    const int c = index[first + k];
    const int p = index[first + k + 1];
    entry.dx = entry.dy = 0.0;
    if (c < 0) {
        if (k + 2 >= length) return false;
        const int shift = index[first + k + 2];
        entry.dx = signed_byte(shift) * scale;
        entry.dy = signed_byte(shift >> 8) * scale;
        k += 3;
    } else {
        k += 2;
    }
    entry.count = std::abs(c);
    entry.start = p - 1;
    // The entry is accepted only if all its points lie inside the alphabet's coordinate table.
    return entry.start >= 0 && entry.start + entry.count <= t.alphabetCoordLength[alphabet - 1];
}

bool glyph_point(const TextFields &t, int alphabet, int p, double &x, double &y)
{
    const int a = alphabet - 1;
    const std::int16_t *coords = t.alphabetCoordTable[a];
    if (coords == nullptr || p < 0 || p >= t.alphabetCoordLength[a]) return false;
    if (t.alphabetPacked[a] == 1) {
        x = signed_byte(coords[p]);
        y = signed_byte(coords[p] >> 8);
        return true;
    }
    if (t.alphabetYTable[a] == nullptr) return false;
    x = coords[p];
    y = t.alphabetYTable[a][p];
    return true;
}

bool filled_alphabet(const TextFields &t, int alphabet)
{
    // Offset 0 marks an alphabet that uses the standard alphabet's index words, or the standard
    // alphabet itself once it is registered.
    return t.fontType > 10 && t.alphabetIndexOffset[alphabet - 1] == 0;
}

double displacement_scale(const TextFields &t, int alphabet)
{
    return filled_alphabet(t, alphabet) ? 2.0 : 0.5;
}

bool decode_glyph(const TextFields &t, int alphabet, int s,
                  std::vector<std::vector<GlyphPoint>> &strokes)
{
    strokes.clear();
    // Glyph numbers 0 and 1 are blanks and give no strokes.
    if (s <= 1) return true;
    int first = 0;
    int length = 0;
    if (!find_glyph_record(t, alphabet, s, first, length)) return false;
    const double scale = displacement_scale(t, alphabet);
    StrokeEntry entry{};
    for (int k = 1; k < length;) {
        // Any bad entry or point aborts the decode, and strokes keep the polylines read before it.
        if (!read_stroke_entry(t, alphabet, first, length, k, scale, entry)) return false;
        std::vector<GlyphPoint> line;
        for (int i = 0; i < entry.count; ++i) {
            double x = 0.0;
            double y = 0.0;
            if (!glyph_point(t, alphabet, entry.start + i, x, y)) return false;
            line.push_back({x + entry.dx, y + entry.dy});
        }
        strokes.push_back(std::move(line));
    }
    return true;
}

double glyph_width_units(const TextFields &t, int alphabet, int first, int length)
{
    // Type 1 alphabets that use the standard index words have a fixed width of 6.
    if (t.fontType == 1 && t.alphabetIndexOffset[alphabet - 1] == 0) return 6.0;
    double width = 0.0;
    const double scale = displacement_scale(t, alphabet);
    StrokeEntry entry{};
    for (int k = 1; k < length;) {
        // The width is the largest x plus displacement over every readable point, starting from 0.
        // A bad entry ends the walk, and unreadable points are skipped.
        if (!read_stroke_entry(t, alphabet, first, length, k, scale, entry)) break;
        for (int i = 0; i < entry.count; ++i) {
            double x = 0.0;
            double y = 0.0;
            if (glyph_point(t, alphabet, entry.start + i, x, y)) width = std::max(width, x + entry.dx);
        }
    }
    return width;
}

} // namespace kavrix

using namespace kavrix;

namespace {

void select_font(const char *name, const FontTables &font)
{
    // When jqqlev returns no record, the current font stays.
    GlobalRecord *ctx = jqqlev(1, 3, name);
    if (ctx == nullptr) return;
    load_font(ctx->text, font);
}

} // namespace

extern "C" {

KAVRIX_API void kavalf() { select_font("kavalf", kFontKavalf); }
KAVRIX_API void complx() { select_font("complx", kFontComplex); }
KAVRIX_API void simplx() { select_font("simplx", kFontSimplex); }
KAVRIX_API void duplx() { select_font("duplx", kFontDuplex); }
KAVRIX_API void triplx() { select_font("triplx", kFontTriplex); }
KAVRIX_API void gothic() { select_font("gothic", kFontGothic); }
KAVRIX_API void helve() { select_font("helve", kFontHelve); }
KAVRIX_API void helves() { select_font("helves", kFontHelves); }
KAVRIX_API void helvet() { select_font("helvet", kFontHelvet); }
KAVRIX_API void serif() { select_font("serif", kFontSerif); }

KAVRIX_API void basalf(const char *name)
{
    GlobalRecord *ctx = chkini("basalf");
    // jqqind returns 1..6 in keyword order, or 0 for an unknown name, which leaves both alphabets
    // unchanged.
    const int which = jqqind(ctx, "STAN+GREE+MATH+ITAL+SCRI+RUSS", 6, name);
    if (which == 0) return;
    // The current alphabet also switches to the new base alphabet.
    ctx->text.baseAlphabet = which;
    ctx->text.charAlphabet = which;
}

} // extern "C"
