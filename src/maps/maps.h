// Maps as the other folders see them: their block of the per-thread record
// and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "maps.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;
enum class ResetGroup : int;

// The true plot position of the last point of a map line (far off the page,
// or not finite when undefined) and whether the pen stands there.
struct MapLineEnd {
    double x, y;
    int penThere;
};

struct MapFields {
    int projection;       // map projection code: 0..9 cylindrical, 10..19 elliptical,
                          // 20..29 conical, 30..39 azimuthal, 100 user routine
    int mapCurvedOutline; // 1 when the outline of the open map is not rectangular
    double mapPole[2];    // mappol: centre of azimuthal projections, longitude and latitude
    double azimuthalRadius; // mapsph: visible angular radius of azimuthal maps, radians
    int aziClipOff;       // 1 the visible-circle cut of azimuthal lines is off
    int conicState;       // -1 reference latitudes from mapref, 0 constants to be computed,
                          // 1 computed for one reference latitude, 2 for two
    double conicRefLat[2]; // reference latitudes; polar distances in radians once the map is open
    double conicConstants[7]; // constants of the conical projection of the open map
    int conicSouthPole;   // 1 conical distances are measured from the south pole
    double conicCentreY;  // projected ordinate of the middle of a conical map
    double mapPen[2];     // longitude and latitude of the map pen
    MapLineEnd mapLineEnd; // true plot position of the map pen's last point
    int mapConnectMode;   // mapmod: 0 STRA, 1 INTE, 2 GREA
    int geoLabelForm;     // form of geographic labels
    int mapBase;          // mapbas: 0 library files, 1..5 GSHHS levels and user file
    int mapLevel;         // maplev: polygon level drawn, 4 rivers
    int mapDirectoryOn;   // 1 map data is read from a directory of its own
    int mapFileFormat;    // mapfil: 0 none, 1 GSHH, 2 MAPG
    char mapFileName[257]; // mapfil: the user map file
    int mapXAxisMode;     // mapopt XAXI: 0 STAN, 1 AUTO
    int mapWorldMode;     // mapopt WORL: 0 COAS, 1 BORD, 2 BOTH
    int mapLatLabels;     // maplab: latitude labels 0 NONE, 1 LEFT, 2 RIGH, 3 BOTH
    int logoCornerMode;   // 1 the logo sits at a page corner, 0 at a given position
    int logoSize;         // zlgsiz: edge of the logo square, plot units
    int logoFill;         // 1 the emblem is filled, 0 outlines only
    double logoAngle;     // zlgang: rotation of the logo, degrees
    int logoColoursSet;   // 1 after the logo colours were set
    int logoPosition[2];  // zlgpos: upper left corner of the logo, plot units
    int logoColours[2];   // zlgclr: background (0 none) and emblem colour
};

// The map block's plot defaults (resall) and its part of reset.
void fill_maps_plot_defaults(const GlobalRecord *ctx, MapFields &out);
void reset_maps_group(GlobalRecord *ctx, ResetGroup group);

// Plot coordinates of a point (longitude, latitude) of the open map system
// whose projection code is not 0; finite and within the plot limit.
void map_position(GlobalRecord *ctx, double lon, double lat, double &xp, double &yp);
// The same for every projection before the limit: far-off points keep their
// true place (not finite where the projection is undefined).
void true_map_position(GlobalRecord *ctx, double lon, double lat, double &xp, double &yp);
// The map point whose plot position lies nearest (xp, yp), found by a grid
// search over longitude and latitude narrowed in five passes; a point
// within 0.03 plot units ends the search at once.
void map_point_at(GlobalRecord *ctx, double xp, double yp, double &lon, double &lat);

// Where n points in degrees lie against the window xa..xe, ya..ye: 0 all
// inside (the border counts as inside), 1 all outside on one side, -1 across
// it or undecided.
int qqchkmap(const double *x, const double *y, int n, double xa, double xe, double ya, double ye);
// Points of a hemisphere map against its visible radius: 0 all visible, 1
// all hidden, 2 mixed (also for no points).
int qqchkazi(const GlobalRecord *ctx, const double *x, const double *y, int n);

// The borders of map0.dat on the open map.
void qqborder(GlobalRecord *ctx);
// The countries of one region file (map2.dat .. map8.dat) whose codes are
// listed, each entry with its pattern and colour (-1 the current one); the
// entries become legend slots 1..n. region 4 (Europe) expands group codes.
void qqshdmap(GlobalRecord *ctx, const int *codes, const int *patterns, const int *colours, int n,
              int region, int highestCode, int fileNumber);
// The vector logo with its upper left corner at (x, y) (plot units with the
// origin shift), edge size, turned by angle degrees about its centre.
void durne(GlobalRecord *ctx, int x, int y, int emblem, int background, int size, int fill,
           double angle);

} // namespace kavrix
