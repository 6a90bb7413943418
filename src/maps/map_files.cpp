// Readers of the map data files and the window copies of a map.
//
// mapN.dat: little-endian 32-bit words in blocks of 20. A word v >= 0 is a
// coordinate in thousandths of a degree (longitude + 180, then latitude + 90);
// -1000 pads, -9000 ends the data, any other negative word separates records,
// and a single coordinate word before a separator is the code (x 1000) of the
// records that follow.
//
// GSHHS: big-endian 32-bit words; a header of 8 words (id, points, flags,
// west, east, south, north, area; the level in bits 0..7 of the flags and the
// format version in bits 8..15), 4 bytes more for version 0 and 12 for
// versions above 6, then the points in micro-degrees.

#include "maps/map_files.h"

#include <cmath>

#include "maps/projections.h"

namespace kavrix {

namespace {

constexpr std::int32_t kFiller = -1000;
constexpr std::int32_t kEndOfData = -9000;
constexpr int kGshhsHeaderWords = 8;

bool read_big_endian_words(std::FILE *file, std::int32_t *words, int n)
{
    unsigned char bytes[4 * kGshhsHeaderWords];
    if (n > kGshhsHeaderWords) return false;
    const std::size_t size = static_cast<std::size_t>(4 * n);
    if (std::fread(bytes, 1, size, file) != size) return false;
    for (int i = 0; i < n; ++i) {
        const unsigned char *b = bytes + 4 * i;
        words[i] = static_cast<std::int32_t>((std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) |
                                             (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]));
    }
    return true;
}

bool skip_bytes(std::FILE *file, int n)
{
    unsigned char bytes[16];
    return std::fread(bytes, 1, static_cast<std::size_t>(n), file) == static_cast<std::size_t>(n);
}

} // namespace

WindowCopies qqshfmap(const GlobalRecord *ctx)
{
    const AxisFields &a = ctx->axes;
    const double xa = a.xScale[0], xe = a.xScale[1], ya = a.yScale[0], ye = a.yScale[1];
    // Only cylindrical and elliptical maps reach beyond the globe.
    const bool copies = ctx->maps.projection < 20;
    WindowCopies w;
    if (xa < -180.1 && copies) w.shift[w.shifts++] = -360;
    if (xe > 180.1 && copies) w.shift[w.shifts++] = 360;
    if (xa <= 179.9 && xe >= -179.9) w.shift[w.shifts++] = 0;
    auto variant = [&w](double offset, double factor) {
        w.offset[w.variants] = offset;
        w.factor[w.variants] = factor;
        ++w.variants;
    };
    if (ya < -90.1 && copies) variant(-180, -1);
    if (ye > 90.1 && copies) variant(180, -1);
    if (ya <= 89.9 && ye >= -89.9) variant(0, 1);
    return w;
}

bool qqgmap(std::FILE *file, std::int32_t words[20])
{
    unsigned char bytes[80];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
    for (int i = 0; i < 20; ++i) {
        const unsigned char *b = bytes + 4 * i;
        words[i] = static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                                             (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
    }
    return true;
}

MapItem MapWordWalker::next(double &lon, double &lat, int &code)
{
    for (;;) {
        if (position_ == 20) {
            if (!qqgmap(file_, block_)) return MapItem::Broken;
            position_ = 0;
        }
        const std::int32_t v = block_[position_++];
        if (v == kFiller) continue;
        if (v == kEndOfData) return MapItem::End;
        if (v < 0) {
            if (pending_ == 1) code_ = static_cast<int>(std::lround(first_ / 1000.0));
            pending_ = 0;
            code = code_;
            return MapItem::Separator;
        }
        // Words beyond 360 000 and 180 000 are points beyond the globe's
        // ranges: the projections take them, and clipping cuts them like
        // any other point off the map.
        if (pending_ == 0) {
            first_ = v;
            pending_ = 1;
            continue;
        }
        pending_ = 0;
        lon = first_ / 1000.0 - 180;
        lat = v / 1000.0 - 90;
        return MapItem::Point;
    }
}

GshhsRead read_gshhs_header(std::FILE *file, GshhsHeader &header)
{
    std::int32_t w[kGshhsHeaderWords];
    const int c = std::fgetc(file);
    if (c == EOF) return GshhsRead::End;
    std::ungetc(c, file);
    if (!read_big_endian_words(file, w, kGshhsHeaderWords) || w[1] < 0) return GshhsRead::Broken;
    header.id = w[0];
    header.points = w[1];
    header.level = w[2] & 0xFF;
    header.version = (w[2] >> 8) & 0xFF;
    header.west = w[3] * 1e-6;
    header.east = w[4] * 1e-6;
    header.south = w[5] * 1e-6;
    header.north = w[6] * 1e-6;
    if (header.version == 0 && !skip_bytes(file, 4)) return GshhsRead::Broken;
    if (header.version > 6 && !skip_bytes(file, 12)) return GshhsRead::Broken;
    return GshhsRead::Polygon;
}

bool read_gshhs_point(std::FILE *file, double &lon, double &lat)
{
    std::int32_t w[2];
    if (!read_big_endian_words(file, w, 2)) return false;
    lon = w[0] * 1e-6;
    lat = w[1] * 1e-6;
    if (lon > 180) lon -= 360;
    return true;
}

bool inside_map_ranges(const GlobalRecord *ctx, double lon, double lat)
{
    const AxisFields &a = ctx->axes;
    return lon >= a.xScale[0] && lon <= a.xScale[1] && lat >= a.yScale[0] && lat <= a.yScale[1];
}

bool elliptical_map(const GlobalRecord *ctx) { return is_elliptical(ctx->maps.projection); }

} // namespace kavrix
