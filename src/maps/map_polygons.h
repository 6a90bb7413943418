// Polygons of the map data files on their way to the page: a bounded buffer
// of points in degrees, the visibility test against the map window, and
// projection, outline and fill.
#pragma once

#include <functional>
#include <vector>

#include "kernel/global_record.h"

namespace kavrix {

// Points of one polygon in degrees, at most limit of them; the arrays hold
// twice as many, the room the window cut of elliptical maps needs.
struct MapPolygon {
    explicit MapPolygon(int limit);
    void add(double lon, double lat);
    void clear() { n = 0; }
    int limit;
    int n = 0;
    bool overflow = false; // points were dropped at the limit
    std::vector<double> x, y, workX, workY;
};

// Whether a polygon is to be drawn: false when it lies outside the window
// (or, on hemisphere maps, wholly on the hidden side). With cut set, a
// polygon across the window of an elliptical map is cut to the window.
bool visible_map_polygon(GlobalRecord *ctx, MapPolygon &p, bool cut);

// The polygon's true plot coordinates (without the origin shift), which may
// lie far beyond the plot limit.
void project_map_polygon(GlobalRecord *ctx, const MapPolygon &p, std::vector<double> &px,
                         std::vector<double> &py);

// Fills the first n points of a projected polygon with dareaf, and outlines
// it with arealx, cut to the plot limit first.
void fill_map_area(GlobalRecord *ctx, const std::vector<double> &px, const std::vector<double> &py,
                   int n);
void outline_map_area(GlobalRecord *ctx, const std::vector<double> &px,
                      const std::vector<double> &py, int n);

// What a walk over a mapN.dat file does with the records of a code.
enum class RecordChoice { Take, Skip, Stop };

// Walks one window copy (shift s, latitude offset o and factor f) of map
// file fileNumber: select(code) decides about the records that follow each
// separator, their points are gathered into p, and each whole polygon goes
// to polygon(). A file that ends early gives error 119; its last, partial
// polygon is dropped. false when the file could not be opened.
bool walk_map_file(GlobalRecord *ctx, int fileNumber, double s, double o, double f, MapPolygon &p,
                   const std::function<RecordChoice(int code)> &select,
                   const std::function<void(MapPolygon &p)> &polygon);

// Polygons in degrees gathered for one even-odd fill (LAND, SEA and the
// GSHHS seas), with their limits.
struct PolygonStore {
    PolygonStore(int polygons, int points) : maxPolygons(polygons), maxPoints(points) {}
    // Appends n points as one polygon; false (and overflow) past a limit.
    bool append(const double *x, const double *y, int n);
    int maxPolygons, maxPoints;
    bool overflow = false;
    std::vector<double> x, y;
    std::vector<int> counts;
};

// Fills the store with the scan-line filler: mode 0 inside the polygons, 1
// the map outside them: the axis rectangle, or the outline of an elliptical
// map, wherever it lies.
void fill_polygon_store(GlobalRecord *ctx, const PolygonStore &store, int mode);

// Error 114, given when points or polygons were dropped at a limit.
void report_map_overflow(GlobalRecord *ctx);

// Sets a colour only when it differs from the current one, and puts the
// colour of the start back when it goes out of scope.
class ColourKeeper {
public:
    explicit ColourKeeper(GlobalRecord *ctx);
    ~ColourKeeper();
    ColourKeeper(const ColourKeeper &) = delete;
    ColourKeeper &operator=(const ColourKeeper &) = delete;

private:
    GlobalRecord *ctx_;
    int colour_;
};

// Clipping to the axis system for the maps that have a rectangle (every map
// but the elliptical ones, which cut their polygons themselves).
class MapClipping {
public:
    explicit MapClipping(GlobalRecord *ctx);
    ~MapClipping();
    MapClipping(const MapClipping &) = delete;
    MapClipping &operator=(const MapClipping &) = delete;

private:
    GlobalRecord *ctx_;
    bool on_;
};

} // namespace kavrix
