// The outline of one TrueType character: the glyph of its code point,
// simple glyphs decoded from their contour ends, flags and coordinate
// deltas, composite glyphs assembled from their transformed components, and
// the quadratic contours flattened into closed polygons.
//
// Glyph data (all big-endian):
//   numberOfContours (i16), xMin, yMin, xMax, yMax (i16 each), then
//   simple:    endPtsOfContours[n], instructionLength, instructions,
//              flags (with repeat counts), x deltas, y deltas
//   composite: per component flags, glyphIndex, two arguments (offsets),
//              an optional scale, x and y scale or 2 x 2 matrix (2.14)
//
// Every read stays inside the glyph's own bytes; a glyph that claims more
// than it holds is refused (status 3).

#include <algorithm>
#include <new>

#include "text/truetype_bytes.h"
#include "text/truetype_font.h"

namespace kavrix {

namespace {

// Simple glyph flags.
constexpr int kOnCurve = 0x01;
constexpr int kXShort = 0x02;
constexpr int kYShort = 0x04;
constexpr int kRepeat = 0x08;
constexpr int kXSame = 0x10;
constexpr int kYSame = 0x20;
// Component flags.
constexpr int kArgsAreWords = 0x01;
constexpr int kHaveScale = 0x08;
constexpr int kMoreComponents = 0x20;
constexpr int kHaveXYScale = 0x40;
constexpr int kHaveTwoByTwo = 0x80;

struct RawPoint {
    double x, y;
    bool on;
};
using Contour = std::vector<RawPoint>;

// x' = a x + c y + dx, y' = b x + d y + dy
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, dx = 0, dy = 0;
    RawPoint apply(double x, double y, bool on) const
    {
        return {a * x + c * y + dx, b * x + d * y + dy, on};
    }
    // This transform applied after inner.
    Transform after(const Transform &inner) const
    {
        Transform t;
        t.a = a * inner.a + c * inner.b;
        t.b = b * inner.a + d * inner.b;
        t.c = a * inner.c + c * inner.d;
        t.d = b * inner.c + d * inner.d;
        const RawPoint o = apply(inner.dx, inner.dy, true);
        t.dx = o.x;
        t.dy = o.y;
        return t;
    }
};

double f2dot14(std::int16_t v) { return v / 16384.0; }

struct Decoder {
    const TrueTypeFont &font;
    FontBytes glyf;
    std::vector<Contour> contours;
    std::size_t points = 0;
};

int decode_glyph(Decoder &dec, int glyph, const Transform &t, int depth);

// One coordinate array of a simple glyph: short values (one byte, sign by
// the "same" bit), repeated values, or signed words; each a delta.
bool read_coordinates(const FontBytes &g, std::size_t &at, const std::vector<std::uint8_t> &flags,
                      int shortBit, int sameBit, std::vector<double> &out)
{
    double v = 0;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const int f = flags[i];
        if ((f & shortBit) != 0) {
            std::uint8_t b = 0;
            if (!g.u8(at++, b)) return false;
            v += (f & sameBit) != 0 ? b : -b;
        } else if ((f & sameBit) == 0) {
            std::int16_t w = 0;
            if (!g.i16(at, w)) return false;
            at += 2;
            v += w;
        }
        out[i] = v;
    }
    return true;
}

int decode_simple(Decoder &dec, const FontBytes &g, int contourCount, const Transform &t)
{
    std::vector<int> ends(static_cast<std::size_t>(contourCount));
    for (std::size_t k = 0; k < ends.size(); ++k) {
        std::uint16_t e = 0;
        if (!g.u16(10 + 2 * k, e)) return kTtReadError;
        ends[k] = e;
        if (k > 0 && ends[k] < ends[k - 1]) return kTtBadContours;
    }
    const std::size_t n = static_cast<std::size_t>(ends.back()) + 1;
    if (dec.points + n > static_cast<std::size_t>(kTtMaxOutlinePoints)) return kTtTooManyPoints;
    std::size_t at = 10 + 2 * ends.size();
    std::uint16_t instructions = 0;
    if (!g.u16(at, instructions)) return kTtReadError;
    at += 2 + instructions;
    std::vector<std::uint8_t> flags;
    flags.reserve(n);
    while (flags.size() < n) {
        std::uint8_t f = 0, repeat = 0;
        if (!g.u8(at++, f)) return kTtReadError;
        if ((f & kRepeat) != 0 && !g.u8(at++, repeat)) return kTtReadError;
        // A repeat count beyond the last point would describe points the
        // contours do not have.
        if (flags.size() + 1 + repeat > n) return kTtReadError;
        flags.insert(flags.end(), 1u + repeat, f);
    }
    std::vector<double> xs(n), ys(n);
    if (!read_coordinates(g, at, flags, kXShort, kXSame, xs) ||
        !read_coordinates(g, at, flags, kYShort, kYSame, ys))
        return kTtReadError;
    std::size_t first = 0;
    for (const int end : ends) {
        Contour c;
        for (std::size_t i = first; i <= static_cast<std::size_t>(end); ++i)
            c.push_back(t.apply(xs[i], ys[i], (flags[i] & kOnCurve) != 0));
        first = static_cast<std::size_t>(end) + 1;
        if (!c.empty()) dec.contours.push_back(std::move(c));
    }
    dec.points += n;
    return kTtOk;
}

int decode_composite(Decoder &dec, const FontBytes &g, const Transform &t, int depth)
{
    if (depth >= kTtMaxComponentDepth) return kTtBadContours;
    std::size_t at = 10;
    std::uint16_t flags = 0;
    do {
        std::uint16_t index = 0;
        if (!g.u16(at, flags) || !g.u16(at + 2, index)) return kTtReadError;
        at += 4;
        Transform c;
        if ((flags & kArgsAreWords) != 0) {
            std::int16_t x = 0, y = 0;
            if (!g.i16(at, x) || !g.i16(at + 2, y)) return kTtReadError;
            c.dx = x;
            c.dy = y;
            at += 4;
        } else {
            std::uint8_t x = 0, y = 0;
            if (!g.u8(at, x) || !g.u8(at + 1, y)) return kTtReadError;
            c.dx = static_cast<std::int8_t>(x);
            c.dy = static_cast<std::int8_t>(y);
            at += 2;
        }
        std::int16_t v[4] = {};
        const int words = (flags & kHaveScale) != 0      ? 1
                          : (flags & kHaveXYScale) != 0  ? 2
                          : (flags & kHaveTwoByTwo) != 0 ? 4
                                                         : 0;
        for (int i = 0; i < words; ++i)
            if (!g.i16(at + 2 * static_cast<std::size_t>(i), v[i])) return kTtReadError;
        at += 2 * static_cast<std::size_t>(words);
        if (words == 1) c.a = c.d = f2dot14(v[0]);
        if (words == 2) {
            c.a = f2dot14(v[0]);
            c.d = f2dot14(v[1]);
        }
        if (words == 4) {
            c.a = f2dot14(v[0]);
            c.b = f2dot14(v[1]);
            c.c = f2dot14(v[2]);
            c.d = f2dot14(v[3]);
        }
        if (const int status = decode_glyph(dec, index, t.after(c), depth + 1); status != kTtOk)
            return status;
    } while ((flags & kMoreComponents) != 0);
    return kTtOk;
}

int decode_glyph(Decoder &dec, int glyph, const Transform &t, int depth)
{
    if (glyph < 0 || glyph >= dec.font.numGlyphs) return kTtBadGlyphIndex;
    const std::size_t k = static_cast<std::size_t>(glyph);
    const std::uint32_t start = dec.font.loca[k];
    const std::uint32_t end = dec.font.loca[k + 1];
    // A glyph without data (a blank) has no contours.
    if (end == start) return kTtOk;
    FontBytes g;
    std::int16_t contours = 0;
    if (!dec.glyf.table(start, end - start, g) || !g.i16(0, contours)) return kTtReadError;
    if (contours > 0) return decode_simple(dec, g, contours, t);
    if (contours == -1) return decode_composite(dec, g, t, depth);
    return kTtOk;
}

// Flattens one contour into out: straight parts as they are, each quadratic
// part as steps - 1 points, and back to its start along the last curve.
void flatten(const Contour &raw, int steps, double scale, TrueTypeOutline &out)
{
    Contour seq;
    const auto on = std::find_if(raw.begin(), raw.end(), [](const RawPoint &p) { return p.on; });
    if (on != raw.end()) {
        seq.assign(on, raw.end());
        seq.insert(seq.end(), raw.begin(), on);
    } else {
        // Only control points: the curve starts between the first two.
        const RawPoint &p = raw[0];
        const RawPoint &q = raw.size() > 1 ? raw[1] : raw[0];
        seq.push_back({(p.x + q.x) / 2, (p.y + q.y) / 2, true});
        seq.insert(seq.end(), raw.begin() + (raw.size() > 1 ? 1 : 0), raw.end());
        seq.push_back(raw[0]);
    }
    seq.push_back(seq[0]);
    const std::size_t before = out.x.size();
    auto emit = [&](double x, double y) {
        out.x.push_back(x * scale);
        out.y.push_back(y * scale);
    };
    RawPoint p0 = seq[0], control{};
    bool curving = false;
    emit(p0.x, p0.y);
    for (std::size_t i = 1; i < seq.size(); ++i) {
        const RawPoint &p = seq[i];
        if (!curving) {
            if (p.on) {
                emit(p.x, p.y);
                p0 = p;
            } else {
                control = p;
                curving = true;
            }
            continue;
        }
        const RawPoint e = p.on ? p : RawPoint{(control.x + p.x) / 2, (control.y + p.y) / 2, true};
        for (int l = 1; l < steps; ++l) {
            const double s = static_cast<double>(l) / (steps - 1);
            const double u = 1 - s;
            emit(p0.x * u * u + 2 * control.x * s * u + e.x * s * s,
                 p0.y * u * u + 2 * control.y * s * u + e.y * s * s);
        }
        p0 = e;
        curving = !p.on;
        if (curving) control = p;
    }
    out.contourLengths.push_back(static_cast<int>(out.x.size() - before));
}

} // namespace

int truetype_outline(const TrueTypeFont &font, int codePoint, int height, TrueTypeOutline &out)
{
    out = TrueTypeOutline{};
    if (font.referenceHeight <= 0) return kTtReadError;
    try {
        Decoder dec{font, FontBytes(font.glyfData), {}, 0};
        const int status = decode_glyph(dec, truetype_glyph_index(font, codePoint), Transform{}, 0);
        if (status != kTtOk) return status;
        const int steps = std::max(height / 5, 5);
        // Each curve part adds at most steps - 1 points per raw point.
        if (dec.points * static_cast<std::size_t>(steps) > static_cast<std::size_t>(kTtMaxOutlinePoints))
            return kTtTooManyPoints;
        const double scale = static_cast<double>(height) / font.referenceHeight;
        for (const Contour &c : dec.contours) flatten(c, steps, scale, out);
    } catch (const std::bad_alloc &) {
        return kTtNoMemory;
    }
    return kTtOk;
}

} // namespace kavrix
