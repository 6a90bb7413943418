// The replay of GKSLIN and CGM metafiles: the subset the library's own
// GKSLIN and CGM output writes, polylines and line colours, drawn straight
// to the device (no clipping, line styles or widths), scaled uniformly into
// the rectangle from its top left corner. Both read through the bounded
// byte reader: a damaged or truncated file ends the replay with a status.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "device/device.h"
#include "kernel/kernel.h"
#include "raster/readers/byte_reader.h"
#include "raster/images/metafile_replay.h"

namespace kavrix {

namespace {

// ---- GKSLIN --------------------------------------------------------------------------------

constexpr int kGksFieldWidth = 10;
constexpr int kGksFieldsPerLine = 8;
constexpr int kGksLineLength = 80;

// Reads a text line of up to 80 characters (longer lines are cut); false
// at the end of the data.
bool read_text_line(ByteReader &in, char (&line)[kGksLineLength + 1])
{
    int c = in.next_byte();
    if (c == -1) return false;
    int n = 0;
    for (; c != -1 && c != '\n'; c = in.next_byte())
        if (n < kGksLineLength && c != '\r') line[n++] = static_cast<char>(c);
    for (int i = n; i <= kGksLineLength; ++i) line[i] = i < kGksLineLength ? ' ' : '\0';
    return true;
}

// A decimal number of a fixed field of characters; blanks are skipped.
double field_number(const char *text, int n)
{
    char buffer[16] = {};
    int k = 0;
    for (int i = 0; i < n && k < 15; ++i)
        if (text[i] != ' ') buffer[k++] = text[i];
    return leading_number(buffer);
}

// The code in a field's first two characters.
int field_code(const char *field)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
    return 10 * digit(field[0]) + digit(field[1]);
}

// The fraction in columns 4 to 10 of a coordinate field.
double field_fraction(const char *field)
{
    double v = 0;
    for (int i = 3; i < kGksFieldWidth; ++i)
        v = 10 * v + (field[i] >= '0' && field[i] <= '9' ? field[i] - '0' : 0);
    return v / 1e7;
}

struct GksReplay {
    GlobalRecord *ctx;
    double x, baseline, factor;
    double pair[2];
    int filled = 0;    // coordinates of the pending pair
    int mode = 0;      // 2 draw, 3 move; undefined (0) until the first mode code
    int offset = 0;    // colour offset of the 99 codes

    void emit()
    {
        if (filled == 2 && (mode == 2 || mode == 3))
            xjdraw(ctx, x + pair[0], baseline - pair[1], mode);
        if (filled == 2) filled = 0;
    }

    void coordinate(double value)
    {
        emit();
        pair[filled++] = value * factor;
    }

    void colour(int code)
    {
        emit();
        int index = offset + code - 9;
        offset = 0;
        if (index == 256) index = 0;
        const int kind = ctx->raster.colourTableKind;
        // A reversed table on a true-colour output keeps its page colours.
        if (kind >= 4 && kind <= 6 && ctx->device.bitsPerPixel > 8 && (index == 0 || index == 255))
            index = 255 - index;
        if (ctx->raster.includeColours == 0) qqsclr(ctx, index);
    }

    // One field; true at the end code.
    bool field(const char *f)
    {
        const int code = field_code(f);
        if (code <= 1) {
            coordinate(code + field_fraction(f));
        } else if (code == 2 || code == 3) {
            mode = code;
        } else if (code == 9) {
            emit();
            return true;
        } else if (code == 99) {
            offset += 89;
        } else if (code >= 10) {
            colour(code);
        }
        return false; // codes 4 to 8 are not assigned and are skipped
    }
};

// ---- CGM -----------------------------------------------------------------------------------

constexpr int kCgmLongForm = 31;
constexpr std::uint16_t kCgmContinued = 0x8000;

struct CgmElement {
    int elementClass = 0, id = 0;
    std::vector<std::uint8_t> params;
};

// One element with its parameters, partitions joined; false (and truncated
// set) when the data ends inside it, false alone at the end of the data.
bool read_element(ByteReader &in, CgmElement &e, bool &truncated)
{
    std::uint16_t header = 0;
    if (in.remaining() == 0) return false;
    if (!in.u16(header, ByteOrder::Big)) {
        truncated = true;
        return false;
    }
    e.elementClass = header >> 12;
    e.id = (header >> 5) & 0x7F;
    e.params.clear();
    int length = header & 0x1F;
    bool more = false;
    do {
        if (length == kCgmLongForm || more) {
            std::uint16_t word = 0;
            if (!in.u16(word, ByteOrder::Big)) break;
            more = (word & kCgmContinued) != 0;
            length = word & 0x7FFF;
        }
        if (static_cast<std::uint64_t>(length) > in.remaining()) break;
        const std::size_t at = e.params.size();
        e.params.resize(at + static_cast<std::size_t>(length));
        if (!in.read(e.params.data() + at, static_cast<std::size_t>(length))) break;
        if (length % 2 == 1 && !in.skip(1)) break;
        if (!more) return true;
    } while (true);
    truncated = true;
    return false;
}

constexpr int kEndMetafile = 2;

bool is_element(const CgmElement &e, int elementClass, int id)
{
    return e.elementClass == elementClass && e.id == id;
}

struct CgmPoint {
    double x, y;
};

int word_at(const std::vector<std::uint8_t> &p, std::size_t i)
{
    return static_cast<std::int16_t>(load_u16(p.data() + i, ByteOrder::Big));
}

CgmPoint cgm_point(const CgmElement &e, std::size_t i, bool direct)
{
    const double a = word_at(e.params, 4 * i), b = word_at(e.params, 4 * i + 2);
    return direct ? CgmPoint{a / 2, b / 2} : CgmPoint{(a + 32767) / 2, (b + 32767) / 2};
}

// The walk over the elements that both passes share: kReplayOk at END
// METAFILE, kReplayIncomplete when the data ends before it.
template <class OnElement> int walk_cgm(ByteReader &in, OnElement on_element)
{
    if (!in.rewind()) return kReplayIncomplete;
    CgmElement e;
    bool truncated = false;
    while (read_element(in, e, truncated)) {
        if (is_element(e, 0, kEndMetafile)) return kReplayOk;
        on_element(e);
    }
    return kReplayIncomplete;
}

void set_cgm_colour(GlobalRecord *ctx, const CgmElement &e, bool direct)
{
    if (ctx->raster.includeColours != 0 || e.params.empty()) return;
    if (!direct) {
        qqsclr(ctx, e.params[0]);
        return;
    }
    if (e.params.size() < 3) return;
    const int r = e.params[0], g = e.params[1], b = e.params[2];
    if (r == 0 && g == 0 && b == 0)
        qqsclr(ctx, ctx->raster.foregroundColour);
    else if (r == 255 && g == 255 && b == 255)
        qqsclr(ctx, ctx->raster.backgroundIndex);
    else
        qqsclr(ctx, 0x1000000 + b * 65536 + g * 256 + r);
}

} // namespace

int replay_gkslin(GlobalRecord *ctx, ByteReader &in, const ReplayBox &box)
{
    char line[kGksLineLength + 1];
    if (!read_text_line(in, line)) return kReplayIncomplete;
    const double p = field_number(line, 10) * 100, q = field_number(line + 10, 10) * 100;
    if (!(p > 0 && q > 0)) return kReplayIncomplete;
    const double k = std::min(box.w / p, box.h / q);
    GksReplay replay{ctx, box.x, box.y + q * k, k * std::max(p, q), {0, 0}};
    qqstrk(ctx);
    while (read_text_line(in, line))
        for (int i = 0; i < kGksFieldsPerLine; ++i)
            if (replay.field(line + i * kGksFieldWidth)) return kReplayOk;
    return kReplayIncomplete;
}

int replay_cgm(GlobalRecord *ctx, ByteReader &in, const ReplayBox &box)
{
    bool direct = false;
    double width = 0, height = 0;
    const int status = walk_cgm(in, [&](const CgmElement &e) {
        if (is_element(e, 2, 2) && e.params.size() >= 2) direct = word_at(e.params, 0) == 1;
        if (!is_element(e, 4, 1)) return;
        // The extent steps to X + 1 only when a point passes it, so a point
        // at the current extent leaves it alone: (0, 0), (1, 1), (2, 2) span 2.
        for (std::size_t i = 0; i < e.params.size() / 4; ++i) {
            const CgmPoint pt = cgm_point(e, i, direct);
            const int x = static_cast<int>(pt.x + 0.5), y = static_cast<int>(pt.y + 0.5);
            if (x > width) width = x + 1.0;
            if (y > height) height = y + 1.0;
        }
    });
    if (width <= 0 || height <= 0) return status;
    // A truncated file is drawn as far as it goes, then reported.
    const double k = std::min(box.w / width, box.h / height);
    const double baseline = box.y + height * k;
    qqstrk(ctx);
    (void)walk_cgm(in, [&](const CgmElement &e) {
        if (is_element(e, 5, 4)) set_cgm_colour(ctx, e, direct);
        if (!is_element(e, 4, 1)) return;
        for (std::size_t i = 0; i < e.params.size() / 4; ++i) {
            const CgmPoint pt = cgm_point(e, i, direct);
            xjdraw(ctx, box.x + k * pt.x, baseline - k * pt.y, i == 0 ? 3 : 2);
        }
    });
    return status;
}

int qqincgks(GlobalRecord *ctx, const char *fileName, const ReplayBox &box)
{
    ByteReader in;
    if (fileName == nullptr || !in.open_file(fileName)) return kReplayCannotOpen;
    return replay_gkslin(ctx, in, box);
}

int qqinccgm(GlobalRecord *ctx, const char *fileName, const ReplayBox &box)
{
    ByteReader in;
    if (fileName == nullptr || !in.open_file(fileName)) return kReplayCannotOpen;
    return replay_cgm(ctx, in, box);
}

} // namespace kavrix
