// Reading a TrueType file: the offset table and table directory, then the
// five tables the outlines need. Values are big-endian.
//
//   offset table   12 bytes: version, numTables (u16 at 4), ...
//   directory      numTables x 16 bytes: tag, checksum, offset, length
//   "head"         54 bytes; indexToLocFormat (i16 at 50)
//   "maxp"         32 bytes (version 1.0); numGlyphs (u16 at 4)
//   "loca"         numGlyphs + 1 offsets into "glyf": u16 x 2, or u32
//   "cmap"         subtables by platform and encoding; we take platform 3,
//                  encoding 1 (Unicode BMP) in format 4: segments of code
//                  ranges with a delta or an index into the glyph array
//
// Every offset, length and count read from the file is checked against what
// the file and its tables hold before it is used; a font that does not add
// up is refused with a status, never read beyond.

#include <algorithm>
#include <array>
#include <new>
#include <system_error>

#include "kernel/kernel.h"
#include "text/truetype_font.h"
#include "text/truetype_bytes.h"

namespace kavrix {

namespace {

constexpr int kCmap = 0, kLoca = 1, kHead = 2, kMaxp = 3, kGlyf = 4, kTableCount = 5;
constexpr std::array<std::string_view, kTableCount> kTags = {"cmap", "loca", "head", "maxp",
                                                             "glyf"};
constexpr std::uint32_t kHeadLength = 54;
constexpr std::uint32_t kMaxpLength = 32;

struct TableEntry {
    bool present = false;
    std::uint32_t offset = 0, length = 0;
};

int read_directory(const FontBytes &file, std::array<TableEntry, kTableCount> &tables)
{
    std::uint16_t count = 0;
    if (!file.u16(4, count)) return kTtReadError;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 12 + 16 * i;
        std::uint32_t offset = 0, length = 0;
        if (!file.u32(at + 8, offset) || !file.u32(at + 12, length)) return kTtReadError;
        const std::string_view tag = file.text(at, 4);
        for (int t = 0; t < kTableCount; ++t)
            if (tag == kTags[t]) tables[t] = {true, offset, length};
    }
    // The last failing check gives the status.
    int status = kTtOk;
    for (int t = 0; t < kTableCount; ++t)
        if (!tables[t].present) status = kTtMissingCmap + t;
    if (tables[kHead].present && tables[kHead].length != kHeadLength) status = kTtBadCmap + kHead;
    if (tables[kMaxp].present && tables[kMaxp].length != kMaxpLength) status = kTtBadCmap + kMaxp;
    return status;
}

int read_loca(const FontBytes &loca, TrueTypeFont &font, std::size_t glyfLength)
{
    const std::size_t n = static_cast<std::size_t>(font.numGlyphs) + 1;
    const std::size_t size = font.indexToLocFormat == 0 ? 2 : 4;
    if (loca.size() < n * size) return kTtBadCmap + kLoca;
    font.loca.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t v = 0;
        std::uint16_t half = 0;
        if (size == 4)
            (void)loca.u32(4 * i, v);
        else if (loca.u16(2 * i, half))
            v = 2u * half;
        // Glyphs follow each other: an offset that goes back or leaves the
        // glyph table would let a glyph overlap another or the end.
        if (v > glyfLength || (i > 0 && v < font.loca[i - 1])) return kTtBadCmap + kLoca;
        font.loca[i] = v;
    }
    return kTtOk;
}

int read_words(const FontBytes &t, std::size_t at, std::size_t count,
               std::vector<std::uint16_t> &out)
{
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!t.u16(at + 2 * i, out[i])) return kTtBadCmap;
    return kTtOk;
}

int read_cmap(const FontBytes &cmap, TrueTypeFont &font)
{
    std::uint16_t count = 0;
    if (!cmap.u16(2, count)) return kTtBadCmap;
    std::uint32_t offset = 0;
    bool found = false;
    for (std::size_t i = 0; i < count && !found; ++i) {
        std::uint16_t platform = 0, encoding = 0;
        if (!cmap.u16(4 + 8 * i, platform) || !cmap.u16(6 + 8 * i, encoding) ||
            !cmap.u32(8 + 8 * i, offset))
            return kTtBadCmap;
        found = platform == 3 && encoding == 1;
    }
    if (!found) return kTtNoUnicodeMap;
    std::uint16_t format = 0, length = 0, segCountX2 = 0;
    if (!cmap.u16(offset, format)) return kTtBadCmap;
    if (format != 4) return kTtNotFormat4;
    if (!cmap.u16(offset + 2, length) || !cmap.u16(offset + 6, segCountX2)) return kTtBadCmap;
    const std::size_t segments = segCountX2 / 2;
    // The subtable holds its header, four arrays of segCount words and a
    // pad word, and the glyph index array in the rest of its length.
    if (length < 16 + 8 * segments || static_cast<std::size_t>(offset) + length > cmap.size())
        return kTtBadCmap;
    const std::size_t ends = offset + 14;
    const std::size_t starts = ends + 2 * segments + 2;
    const std::size_t deltas = starts + 2 * segments;
    const std::size_t ranges = deltas + 2 * segments;
    const std::size_t rangeWords = segments + (length - 8 * segments - 16) / 2;
    font.segCount = static_cast<int>(segments);
    if (read_words(cmap, ends, segments, font.segEndCode) != kTtOk ||
        read_words(cmap, starts, segments, font.segStartCode) != kTtOk ||
        read_words(cmap, deltas, segments, font.segIdDelta) != kTtOk ||
        read_words(cmap, ranges, rangeWords, font.segIdRangeOffset) != kTtOk)
        return kTtBadCmap;
    return kTtOk;
}

// The scale reference: the top of the glyph of "A" (of glyph 0 when the
// font maps no "A"). A font without it cannot be scaled.
int read_reference_height(TrueTypeFont &font)
{
    int glyph = truetype_glyph_index(font, 'A');
    if (glyph < 0 || glyph >= font.numGlyphs) glyph = 0;
    const FontBytes glyf(font.glyfData);
    std::int16_t yMax = 0;
    const std::uint32_t start = font.loca[static_cast<std::size_t>(glyph)];
    if (font.loca[static_cast<std::size_t>(glyph) + 1] < start + 10 || !glyf.i16(start + 8, yMax) ||
        yMax <= 0)
        return kTtReadError;
    font.referenceHeight = yMax;
    return kTtOk;
}

} // namespace

int parse_truetype(std::string_view bytes, TrueTypeFont &font)
{
    font = TrueTypeFont{};
    const FontBytes file(bytes);
    std::array<TableEntry, kTableCount> tables{};
    if (const int status = read_directory(file, tables); status != kTtOk) return status;
    FontBytes t[kTableCount];
    for (int i = 0; i < kTableCount; ++i)
        if (!file.table(tables[i].offset, tables[i].length, t[i])) return kTtReadError;
    std::int16_t locFormat = 0;
    std::uint16_t glyphs = 0;
    if (!t[kHead].i16(50, locFormat) || !t[kMaxp].u16(4, glyphs)) return kTtReadError;
    font.indexToLocFormat = locFormat;
    font.numGlyphs = glyphs;
    try {
        font.glyfData.assign(t[kGlyf].data().begin(), t[kGlyf].data().end());
        if (const int status = read_loca(t[kLoca], font, font.glyfData.size()); status != kTtOk)
            return status;
        if (const int status = read_cmap(t[kCmap], font); status != kTtOk) return status;
    } catch (const std::bad_alloc &) {
        return kTtNoMemory;
    }
    if (font.numGlyphs == 0) return kTtBadCmap + kMaxp;
    return read_reference_height(font);
}

int read_truetype_file(const std::filesystem::path &path, std::unique_ptr<TrueTypeFont> &font)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return kTtOpenError;
    std::string bytes;
    try {
        if (!platform::read_file_start(path.c_str(), kTtLargestFile, bytes)) return kTtOpenError;
    } catch (const std::bad_alloc &) {
        return kTtNoMemory;
    }
    auto parsed = std::unique_ptr<TrueTypeFont>(new (std::nothrow) TrueTypeFont());
    if (parsed == nullptr) return kTtNoMemory;
    const int status = parse_truetype(bytes, *parsed);
    if (status == kTtOk) font = std::move(parsed);
    return status;
}

int truetype_glyph_index(const TrueTypeFont &font, int codePoint)
{
    if (codePoint < 0 || codePoint > 0xFFFF) return 0;
    int glyph = 0;
    for (int i = 0; i < font.segCount; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (codePoint < font.segStartCode[k] || codePoint > font.segEndCode[k]) continue;
        const int range = font.segIdRangeOffset[k];
        if (range == 0) {
            glyph = (codePoint + font.segIdDelta[k]) & 0xFFFF;
            continue;
        }
        // The standard rule: the word range / 2 + (code - start) words after
        // this segment's own idRangeOffset entry, plus the delta unless 0.
        const std::size_t at = k + range / 2 + static_cast<std::size_t>(codePoint - font.segStartCode[k]);
        const int value = at < font.segIdRangeOffset.size() ? font.segIdRangeOffset[at] : 0;
        glyph = value == 0 ? 0 : (value + font.segIdDelta[k]) & 0xFFFF;
    }
    return glyph;
}

} // namespace kavrix
