// The PLY collector of shaded 3D output (plyini .. plyfin).
#pragma once
#ifndef KAVRIX_BUILDING
#error "ply_output.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;

// Adds a polygon of n user points with colours 0..1 per vertex, merging
// vertices equal in position (as floats) and colour (as bytes). 0, or 1 when
// memory is missing (the store is then unchanged). A polygon with a
// non-finite vertex is left out.
int qqply1(GlobalRecord *ctx, const double *x, const double *y, const double *z, const double *r,
           const double *g, const double *b, int n);
// The dispatcher's part: the box polygon, unclipped, in user coordinates,
// with its vertex colours where the output shades per vertex and the
// colour value's colour otherwise; warning 53 when memory is missing.
void collect_ply_polygon(GlobalRecord *ctx, const double *x, const double *y, const double *z,
                         const double *r, const double *g, const double *b, int n, int colour);
// Drops the collection (kavfin, and the end of the thread's record).
void release_ply_store(GlobalRecord *ctx);

} // namespace kavrix
