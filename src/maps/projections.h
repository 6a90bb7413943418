// The map projections inside the map subsystem: the four families, the
// azimuthal direction and distance, and the dispatch used to measure a map.
// Angles in radians, results on the unit sphere.
#pragma once

#include "kernel/global_record.h"

namespace kavrix {

// Projection codes by family.
inline bool is_cylindrical(int code) { return code >= 0 && code <= 9; }
inline bool is_elliptical(int code) { return code >= 10 && code <= 19; }
inline bool is_conical(int code) { return code >= 20 && code <= 29; }
inline bool is_azimuthal(int code) { return code >= 30 && code <= 39; }
inline constexpr int kUserProjection = 100;

// The codes with formulas of their own.
inline constexpr int kMercator = 1;
inline constexpr int kEqualArea = 6;
inline constexpr int kAitoff = 11;
inline constexpr int kHammer = 12;
inline constexpr int kWinkel = 13;
inline constexpr int kSanson = 14;
inline constexpr int kConformalConic = 20;
inline constexpr int kAlbers = 21;
inline constexpr int kEquidistantConic = 23;
inline constexpr int kGnomonic = 30;
inline constexpr int kOrthographic = 31;
inline constexpr int kStereographic = 32;
inline constexpr int kEquidistant = 33;
inline constexpr int kLambertAzimuthal = 34;

// Each family projects one point in place: x the longitude offset from the
// middle of the map, y the latitude, both in degrees.
void cylprj(const GlobalRecord *ctx, double &x, double &y);
void ellprj(const GlobalRecord *ctx, double &x, double &y);
// Conical: x becomes the cone angle, y the radius. Computes the constants
// of the open map at its first use.
void conprj(GlobalRecord *ctx, double &x, double &y);
// Azimuthal: (longitude, latitude) becomes (direction angle, angular
// distance from the centre of the projection).
void azipxy(const GlobalRecord *ctx, double &x, double &y);
// Radial distance of the current azimuthal projection at distance c.
double aziprj(const GlobalRecord *ctx, double c);
// Polar distance of a latitude in degrees, from the south pole when the
// conical map lies south of the equator.
double poldis(const GlobalRecord *ctx, double lat);
double polar_distance(const MapFields &m, double lat);
// Whether the reference distances of m (conicRefLat as polar distances in
// radians, conicSouthPole set) give a cone of m's projection: constants
// that are finite and a cone that opens by more than the rounding of its
// angles (the conformal cone also needs its references short of the far
// pole).
bool cone_defined(MapFields m, double degToRad);
// The family step alone, without centring and scaling.
void pktprj(GlobalRecord *ctx, double &x, double &y);

} // namespace kavrix
