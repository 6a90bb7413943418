// The BDF reader: the lines of a BDF file tested against the keywords the
// bitmap-font output needs (SIZE, FONTBOUNDINGBOX, CHARS, and per glyph
// ENCODING, DWIDTH, BBX and the BITMAP rows up to ENDCHAR); everything else
// is skipped.
//
// Outside input is bounded here: lines are cut at 511 characters, a glyph's
// rows at 1023, the glyph count at 65536, the file at 16 MiB, and numbers
// are clamped to the int range. Glyphs beyond the CHARS count are ignored.

#include <algorithm>
#include <charconv>
#include <limits>
#include <new>

#include "kernel/kernel.h"
#include "text/bdf_font.h"

namespace kavrix {

namespace {

constexpr std::size_t kLargestFile = 16 << 20;

// The blank-separated integers after the keyword; missing or malformed
// ones are 0, values beyond the int range are clamped.
void read_integers(std::string_view rest, int *values, int count)
{
    for (int i = 0; i < count; ++i) {
        values[i] = 0;
        const std::size_t start = rest.find_first_not_of(" \t");
        if (start == std::string_view::npos) continue;
        rest.remove_prefix(start);
        const std::size_t end = std::min(rest.find_first_of(" \t"), rest.size());
        long long v = 0;
        const auto result = std::from_chars(rest.data(), rest.data() + end, v);
        if (result.ec == std::errc::result_out_of_range)
            v = rest[0] == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        values[i] = static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max()));
        rest.remove_prefix(end);
    }
}

// The parser's position in the file.
struct BdfState {
    explicit BdfState(BdfFont &f) : font(f) {}
    BdfFont &font;
    bool collecting = false;
    std::string rows;
    std::size_t glyph = 0; // the glyph being read

    BdfGlyph *current() { return glyph < font.glyphs.size() ? &font.glyphs[glyph] : nullptr; }
};

// One line; false when the file asks for more glyphs than may be held.
bool parse_line(BdfState &st, std::string_view line)
{
    BdfFont &font = st.font;
    int v[4];
    if (line.starts_with("COMMENT") || line.starts_with("STARTFONT") || line.starts_with("FONT "))
        return true;
    if (line.starts_with("SIZE ")) {
        read_integers(line.substr(5), v, 3);
        font.pointSize = v[0];
        font.resolutionX = v[1];
        font.resolutionY = v[2];
    } else if (line.starts_with("FONTBOUNDINGBOX")) {
        read_integers(line.substr(15), font.boundingBox, 4);
    } else if (line.starts_with("CHARS ")) {
        read_integers(line.substr(6), v, 1);
        if (v[0] < 0 || v[0] > kBdfMaxGlyphs) return false;
        // A second count does not move the glyphs already read.
        if (font.glyphs.empty()) {
            font.glyphs.resize(static_cast<std::size_t>(v[0]));
            font.glyphCount = v[0];
        }
    } else if (line.starts_with("BITMAP")) {
        st.collecting = true;
        st.rows.clear();
    } else if (line.starts_with("ENDCHAR")) {
        st.collecting = false;
        if (BdfGlyph *g = st.current()) g->bitmap = st.rows;
        ++st.glyph;
    } else if (line.starts_with("ENCODING ")) {
        read_integers(line.substr(9), v, 1);
        if (BdfGlyph *g = st.current()) g->encoding = v[0];
    } else if (line.starts_with("DWIDTH ")) {
        read_integers(line.substr(7), v, 2);
        if (BdfGlyph *g = st.current()) {
            g->dwidthX = v[0];
            g->dwidthY = v[1];
        }
    } else if (line.starts_with("BBX ")) {
        read_integers(line.substr(4), v, 4);
        if (BdfGlyph *g = st.current()) {
            g->bbxWidth = v[0];
            g->bbxHeight = v[1];
            g->bbxXOffset = v[2];
            g->bbxYOffset = v[3];
        }
    } else if (st.collecting && st.rows.size() + line.size() + 1 <= kBdfBitmapLength) {
        st.rows.append(line);
        st.rows.push_back('\n');
    }
    return true;
}

} // namespace

const BdfGlyph *BdfFont::find(int cp) const
{
    for (const BdfGlyph &g : glyphs)
        if (g.encoding == cp) return &g;
    return nullptr;
}

int parse_bdf(std::string_view text, BdfFont &font)
{
    font = BdfFont{};
    BdfState st(font);
    try {
        while (!text.empty()) {
            const std::size_t end = std::min(text.find('\n'), text.size());
            std::string_view line = text.substr(0, end);
            text.remove_prefix(std::min(end + 1, text.size()));
            line = line.substr(0, std::min(line.find('\r'), line.size()));
            line = line.substr(0, std::min<std::size_t>(line.size(), kBdfLineLength));
            if (!parse_line(st, line)) return kBdfNoMemory;
        }
    } catch (const std::bad_alloc &) {
        return kBdfNoMemory;
    }
    return kBdfOk;
}

int read_bdf_file(const std::filesystem::path &path, std::unique_ptr<BdfFont> &font)
{
    std::string text;
    try {
        if (!platform::read_file_start(path.c_str(), kLargestFile, text)) return kBdfOpenError;
    } catch (const std::bad_alloc &) {
        return kBdfNoMemory;
    }
    auto parsed = std::unique_ptr<BdfFont>(new (std::nothrow) BdfFont());
    if (parsed == nullptr) return kBdfNoMemory;
    const int status = parse_bdf(text, *parsed);
    if (status == kBdfOk) font = std::move(parsed);
    return status;
}

} // namespace kavrix
