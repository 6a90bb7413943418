// confll: filled contours of a surface given as triangles. Each triangle is
// cut along every level into pieces that lie within one band, and each
// piece is filled in its band's colour.

#include <cmath>
#include <new>
#include <vector>

#include "contour/filled_bands.h"
#include "contour/filled_cells.h"
#include "contour/triangle_contours.h"
#include "kavrix.h"

namespace kavrix {

namespace {

void fill_triangles(GlobalRecord *ctx, const TriangleMesh &m, const FilledBands &bands,
                    TrianglePiece *pieces)
{
    for (int t = 0; t < m.ntri; ++t) {
        const int v[3] = {m.i1[t] - 1, m.i2[t] - 1, m.i3[t] - 1};
        GridPoint corner[3];
        int band[3];
        bool usable = true;
        for (int k = 0; k < 3; ++k) {
            corner[k] = {m.x[v[k]], m.y[v[k]], m.z[v[k]]};
            usable = usable && std::isfinite(corner[k].z); // no value: no band
            band[k] = bands.band_of(corner[k].z);
        }
        if (!usable) continue;
        if (band[0] == band[1] && band[1] == band[2]) {
            fill_user_piece(ctx, corner, 3, bands.colour(band[0]));
            continue;
        }
        const int n = cut_triangle_by_levels(corner, bands.levels(), bands.count(), pieces);
        for (int i = 0; i < n; ++i) {
            const GridPoint *p = pieces[i].p;
            fill_user_piece(ctx, p, 3, bands.colour(bands.band_of((p[0].z + p[1].z + p[2].z) / 3)));
        }
    }
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void confll(const double *x, const double *y, const double *z, int n, const int *i1,
                       const int *i2, const int *i3, int ntri, const double *zlev, int nlev)
{
    GlobalRecord *ctx = jqqlev(2, 3, "confll");
    const TriangleMesh mesh{x, y, z, n, i1, i2, i3, ntri};
    if (ctx == nullptr || !triangle_mesh_usable(ctx, mesh)) return;
    if (!filled_levels_usable(ctx, zlev, nlev)) return;
    check_listed_colours(ctx, nlev);
    // The bands are those of shdmod "CELL" whatever the method.
    FilledBands bands(ctx, zlev, nlev, true);
    if (!bands.prepare()) return;
    std::vector<TrianglePiece> pieces;
    try {
        pieces.resize(kTrianglePieces);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    const HeldScreenOutput held(ctx);
    const FilledCallState saved = begin_filled_call(ctx, bands);
    fill_triangles(ctx, mesh, bands, pieces.data());
    end_filled_call(ctx, saved);
}

} // extern "C"
