// Windows fonts of the metafile devices (WMF 221, EMF 231): the face that a
// font name selects, and the metrics text is laid out with. A metafile
// reader draws with its own copy of the face; we measure with the standard
// advance widths of the three faces, in thousandths of the em, so that
// strings are as long in the file as the text pipeline measured them.
//
// Cell heights follow the Windows convention: a font's height is its cell
// (ascent plus descent), which is larger than the em by the internal
// leading.

#include <cstring>
#include <string_view>

#include "device/metafiles/metafile_fonts.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Advance widths of the codes 32..126, thousandths of the em.
constexpr short kSansWidths[95] = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // 32..47
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, // 48..63
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // 64..79
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, // 80..95
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, // 96..111
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,      // 112..126
};
constexpr short kSerifWidths[95] = {
    250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278, // 32..47
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444, // 48..63
    921, 722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889, 722, 722, // 64..79
    556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333, 278, 333, 469, 500, // 80..95
    333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500, // 96..111
    500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541,      // 112..126
};
constexpr short kMonospaceWidth = 600;

// The letter whose width a Latin-1 character 192..255 takes: its base letter.
constexpr char kLatin1Bases[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy";
static_assert(sizeof kLatin1Bases == 64 + 1);

// Cell height, internal plus external leading, in thousandths of the em.
struct FaceMetrics {
    const short *widths; // null: every character kMonospaceWidth wide
    int cell;
    int leading;
};
constexpr FaceMetrics kSans = {kSansWidths, 1117, 150};
constexpr FaceMetrics kSerif = {kSerifWidths, 1107, 149};
constexpr FaceMetrics kMonospace = {nullptr, 1133, 133};

const FaceMetrics &metrics_of(MetafileFace face)
{
    switch (face) {
    case MetafileFace::Serif:
        return kSerif;
    case MetafileFace::Monospace:
        return kMonospace;
    default:
        return kSans;
    }
}

int width_of(const FaceMetrics &m, int c)
{
    if (m.widths == nullptr) return kMonospaceWidth;
    if (c >= 32 && c <= 126) return m.widths[c - 32];
    if (c >= 192 && c <= 255) return width_of(m, kLatin1Bases[c - 192]);
    // Signs of Latin-1 and anything beyond: the width of a digit.
    return m.widths['0' - 32];
}

bool contains(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

} // namespace

MetafileFontChoice choose_metafile_font(const char *name)
{
    MetafileFontChoice c{};
    const std::string_view n = name == nullptr ? std::string_view() : std::string_view(name);
    if (contains(n, "Arial") && !contains(n, "Unicode")) {
        c.faceName = "Arial";
        c.face = MetafileFace::Sans;
    } else if (contains(n, "Courier")) {
        c.faceName = "Courier New";
        c.face = MetafileFace::Monospace;
    } else if (contains(n, "Times")) {
        c.faceName = "Times New Roman";
        c.face = MetafileFace::Serif;
    } else {
        // Another face: the reader may have it; we measure it as Arial.
        c.faceName = std::string(n.substr(0, kMaxFaceName));
        c.face = MetafileFace::Sans;
    }
    c.bold = contains(n, "Bold");
    c.italic = contains(n, "Italic");
    return c;
}

int metafile_code_point(int code, int codeSet)
{
    if (codeSet != 0 || code <= 126) return code;
    if (code <= 190) {
        const int latin1 = library_to_latin1(code);
        return latin1 != 0 ? latin1 : ' ';
    }
    return code == 264 ? 169 : ' ';
}

int metafile_advance_tenths(MetafileFace face, int cellHeight, int codePoint)
{
    const FaceMetrics &m = metrics_of(face);
    // Ten times the advance in device units: width / 1000 em, em = cell / (m.cell / 1000).
    const double tenths = 10.0 * width_of(m, codePoint) * cellHeight / m.cell;
    return trunc_to_int(tenths);
}

int metafile_leading(MetafileFace face, int cellHeight)
{
    const FaceMetrics &m = metrics_of(face);
    return trunc_to_int(static_cast<double>(m.leading) * cellHeight / m.cell);
}

} // namespace kavrix
