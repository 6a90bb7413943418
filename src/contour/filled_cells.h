// The pieces a filled contour cuts from one grid cell or one triangle, in
// user coordinates: pure geometry, filled by the callers.
#pragma once
#ifndef KAVRIX_BUILDING
#error "filled_cells.h is internal to the Kavrix library"
#endif

#include "contour/grid_tracer.h"

namespace kavrix {

// A piece of a cell crossed by one level: three or four points, in the
// lower (upper false) or the upper band.
struct CellPiece {
    bool upper;
    int n;
    GridPoint p[4];
};

// Cuts the cell with corners c[0..3] (in order round the cell) whose bands
// are u and u + 1 along the level between them: the cell is seen as four
// triangles round its centre (the mean of the corners), the side of the
// centre joins a saddle. Returns the number of pieces (at most 8) in the
// order they are filled.
int cut_cell_by_level(const GridPoint c[4], const int bands[4], int u, double level,
                      CellPiece out[8]);

// The pieces of one triangle cut by every level (ascending), at most
// kTrianglePieces; a piece whose value range spans a level is cut while
// there is room, so every piece lies in one band except when the list is full.
inline constexpr int kTrianglePieces = 100;
struct TrianglePiece {
    GridPoint p[3];
};
int cut_triangle_by_levels(const GridPoint corners[3], const double *levels, int nlev,
                           TrianglePiece out[kTrianglePieces]);

} // namespace kavrix
