// Readers of the map data files (the library's mapN.dat, GSHHS shorelines and
// rivers, and the text format of mapfil) and the window copies that let a map
// reach beyond +-180 degrees of longitude and +-90 of latitude.
#pragma once
#ifndef KAVRIX_BUILDING
#error "map_files.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <cstdio>

#include "kernel/global_record.h"

namespace kavrix {

// Longitude steps between neighbouring points of a shoreline (degrees) that
// break it: the line crosses the date line there.
inline constexpr double kShorelineJump = 15;

// The shifted and mirrored copies of the data a map shows: every point
// (lon, lat) is drawn as (lon + shift, lat * factor + offset) for each
// combination of a shift and a latitude variant.
struct WindowCopies {
    int shifts = 0;
    double shift[3] = {};
    int variants = 0;
    double offset[3] = {};
    double factor[3] = {};
};
WindowCopies qqshfmap(const GlobalRecord *ctx);

// Closes a map file when it goes out of scope.
struct MapFile {
    std::FILE *file;
    explicit MapFile(std::FILE *f) : file(f) {}
    MapFile(const MapFile &) = delete;
    MapFile &operator=(const MapFile &) = delete;
    ~MapFile()
    {
        if (file != nullptr) std::fclose(file);
    }
};

// Reads the next block of 20 little-endian words of a mapN.dat file; false at
// the end of the file (a trailing block shorter than 20 words is not read).
bool qqgmap(std::FILE *file, std::int32_t words[20]);

// What walking a mapN.dat file meets next.
enum class MapItem {
    Point,     // a complete pair: lon and lat in degrees
    Separator, // the end of a polyline or polygon; code names the records that follow
    End,       // -9000
    Broken,    // the file ended before -9000
};

// Walks the words of a mapN.dat file (filler words skipped, pairs joined).
class MapWordWalker {
public:
    explicit MapWordWalker(std::FILE *file) : file_(file) {}
    MapItem next(double &lon, double &lat, int &code);

private:
    std::FILE *file_;
    std::int32_t block_[20] = {};
    int position_ = 20;
    int pending_ = 0;       // coordinate words waiting for their partner: 0 or 1
    std::int32_t first_ = 0; // the waiting word
    int code_ = 0;
};

// The header of a polygon of a GSHHS file.
struct GshhsHeader {
    int id = 0;
    int points = 0;
    int level = 0;     // 1 land, 2 lake, 3 island in a lake, 4 pond
    int version = 0;
    double west = 0, east = 0, south = 0, north = 0; // degrees
};

enum class GshhsRead { Polygon, End, Broken };

// Reads the next polygon header of a GSHHS file and skips the words that
// follow it in its version: End at the end of the file, Broken when the file
// ends inside the header or the point count is negative.
GshhsRead read_gshhs_header(std::FILE *file, GshhsHeader &header);
// Reads one point in degrees (longitudes above 180 reduced by 360); false when
// the file ends.
bool read_gshhs_point(std::FILE *file, double &lon, double &lat);

// Whether a point lies inside the longitude and latitude ranges of the open
// map; on elliptical maps the points outside are not drawn.
bool inside_map_ranges(const GlobalRecord *ctx, double lon, double lat);

// Whether the open map is elliptical: it has no rectangular clipping of its
// own and cuts polygons to its ranges instead.
bool elliptical_map(const GlobalRecord *ctx);

} // namespace kavrix
