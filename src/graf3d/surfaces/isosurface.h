// Isosurfaces by marching cubes: the cell table, the clipping of a cell to
// the axis ranges and the triangles of one cell. suriso draws them, isopts
// returns them; the tests reach the cell routines through this header.
#pragma once

#include <cstddef>

namespace kavrix {

struct GlobalRecord;

// Triangle count of each of the 15 base cases.
extern const unsigned char ntrray[15];
// One row per configuration index 0..127: the base case, then three edge
// numbers (1..12) per triangle, zero-filled.
extern const unsigned char itrray[128][13];

// A rectilinear grid: w at (i, j, k) is element (i * ny + j) * nz + k.
struct IsoGrid {
    const double *x, *y, *z, *w;
    int nx, ny, nz;

    std::size_t at(int i, int j, int k) const
    {
        return (static_cast<std::size_t>(i) * static_cast<std::size_t>(ny) +
                static_cast<std::size_t>(j)) * static_cast<std::size_t>(nz) +
               static_cast<std::size_t>(k);
    }
};

// The eight corners of a cell in the corner order 0..7, user coordinates,
// with w and the gradient of w.
struct IsoCell {
    double x[8], y[8], z[8], w[8];
    double gx[8], gy[8], gz[8];
};

// Up to four triangles of a cell, corners in table order.
struct IsoTriangles {
    double x[12], y[12], z[12];
    double nx[12], ny[12], nz[12];
};

// Cell (i, j, k) of the grid: corners, values and (with gradients) the
// gradient of w by differences on the grid.
void load_iso_cell(const IsoGrid &g, int i, int j, int k, bool gradients, IsoCell &c);
// The configuration index 0..127 of a cell (complements folded), or -1
// when a corner value is not a number.
int iso_cell_index(const IsoCell &c, double wlev);
// Where the cell span u0..u1 lies against the range of an axis.
enum class IsoAxisState { inside, crossing, outside };
IsoAxisState iso_axis_state(const GlobalRecord *ctx, int axis, double u0, double u1);
// The configuration index of the cell (i, j, k) read straight from the grid,
// or -1 for a value that is not a number.
int grid_cell_index(const IsoGrid &g, int i, int j, int k, double wlev);
// Clips the cell to the axis ranges: 1 when it lies outside, else 0 with the
// corners beyond a limit moved onto it.
int qqcub0(const GlobalRecord *ctx, IsoCell &c);
// The triangles of a cell; mode 1 only counts them, mode 2 gives user
// coordinates without normals, mode 0 box coordinates and box normals (not
// normalised). Returns the number of triangles.
int qqcub1(const GlobalRecord *ctx, const IsoCell &c, double wlev, int mode, IsoTriangles *t);

} // namespace kavrix
