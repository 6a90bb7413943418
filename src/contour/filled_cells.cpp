// Cutting a grid cell along one level, and a triangle along every level.

#include "contour/filled_cells.h"

#include <algorithm>

namespace kavrix {

namespace {

// Points of a cell piece: the corners, the crossings on the cell sides and
// the crossings on the lines from each corner to the centre.
enum CellPoint { P0, P1, P2, P3, C01, C12, C23, C03, C0C, C1C, C2C, C3C, kCellPoints };

struct PieceShape {
    int n;
    int p[4];
};
struct CellCase {
    int firstCount;
    PieceShape first[4]; // the low side when the centre is high, else the high side
    int secondCount;
    PieceShape second[4];
};

// By the centre (high first), then P2 and P3 high or low, with P0 low and P1
// high. The side the centre is on is filled last, over the joints.
constexpr CellCase kCellCases[8] = {
    // centre high: P2, P3 high high; low high; high low; low low
    {1, {{4, {P0, C01, C0C, C03}}}, 2, {{4, {C0C, C03, P3, P2}}, {4, {P1, C01, C0C, P2}}}},
    {2,
     {{4, {P0, C01, C0C, C03}}, {4, {P2, C23, C2C, C12}}},
     4,
     {{3, {P1, C01, C12}}, {4, {C0C, C01, C12, C2C}}, {3, {P3, C03, C23}}, {4, {C0C, C03, C23, C2C}}}},
    {3,
     {{3, {P0, C01, C0C}}, {3, {C3C, C23, P3}}, {4, {P0, C0C, C3C, P3}}},
     3,
     {{3, {P1, C01, C0C}}, {3, {C3C, C23, P2}}, {4, {P2, P1, C0C, C3C}}}},
    {4,
     {{3, {P0, C01, C0C}}, {3, {C2C, C12, P2}}, {4, {P0, C0C, C3C, P3}}, {4, {C3C, C2C, P2, P3}}},
     4,
     {{3, {P1, C01, C0C}}, {3, {P1, C0C, C3C}}, {3, {P1, C3C, C2C}}, {3, {P1, C2C, C12}}}},
    // centre low: P2, P3 low low; low high; high low; high high
    {1, {{4, {P1, C01, C1C, C12}}}, 2, {{4, {C1C, C12, P2, P3}}, {4, {P0, C01, C1C, P3}}}},
    {2,
     {{4, {P1, C01, C1C, C12}}, {4, {C23, C3C, C03, P3}}},
     4,
     {{3, {P0, C01, C03}}, {3, {P2, C23, C12}}, {4, {C1C, C12, C23, C3C}}, {4, {C01, C1C, C3C, C03}}}},
    {3,
     {{3, {P1, C01, C1C}}, {3, {C2C, C23, P2}}, {4, {P1, C1C, C2C, P2}}},
     4,
     {{3, {P0, C01, C1C}}, {3, {P0, C1C, C2C}}, {3, {P0, C2C, C23}}, {3, {P0, C23, P3}}}},
    {4,
     {{3, {P1, C01, C1C}}, {3, {C3C, C03, P3}}, {4, {P1, C1C, C2C, P2}}, {4, {C2C, C3C, P3, P2}}},
     4,
     {{3, {P0, C01, C1C}}, {3, {P0, C1C, C2C}}, {3, {P0, C2C, C3C}}, {3, {P0, C3C, C03}}}},
};

// The crossing of the level on the segment a-b (linear in x, y and z);
// b itself when the values are equal.
GridPoint crossing(const GridPoint &a, const GridPoint &b, double level)
{
    const double m = a.z == b.z ? 1.0 : (b.z - level) / (b.z - a.z);
    return {b.x - m * (b.x - a.x), b.y - m * (b.y - a.y), level};
}

} // namespace

int cut_cell_by_level(const GridPoint c[4], const int bands[4], int u, double level,
                      CellPiece out[8])
{
    // Start at the first corner in the lower band followed by one in the upper.
    int start = 0;
    while (start < 3 && !(bands[start] == u && bands[(start + 1) % 4] == u + 1)) ++start;
    GridPoint p[kCellPoints];
    bool high[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = c[(start + i) % 4];
        high[i] = bands[(start + i) % 4] > u;
    }
    const GridPoint centre{(p[0].x + p[1].x + p[2].x + p[3].x) / 4,
                           (p[0].y + p[1].y + p[2].y + p[3].y) / 4,
                           (p[0].z + p[1].z + p[2].z + p[3].z) / 4};
    const bool centreHigh = centre.z > level;
    for (int i = 0; i < 4; ++i) {
        p[C01 + i] = crossing(p[i], p[(i + 1) % 4], level);
        p[C0C + i] = crossing(p[i], centre, level);
    }
    const int row = (centreHigh ? 0 : 4) +
                    (centreHigh ? (high[2] ? 0 : 1) + (high[3] ? 0 : 2)
                                : (high[2] ? 2 : 0) + (high[3] ? 1 : 0));
    const CellCase &shape = kCellCases[row];
    int n = 0;
    const auto add = [&](const PieceShape &s, bool upper) {
        out[n] = {upper, s.n, {}};
        for (int i = 0; i < s.n; ++i) out[n].p[i] = p[s.p[i]];
        ++n;
    };
    for (int i = 0; i < shape.firstCount; ++i) add(shape.first[i], !centreHigh);
    for (int i = 0; i < shape.secondCount; ++i) add(shape.second[i], centreHigh);
    return n;
}

namespace {

// The point on a-b where the value is the level, with the level as its value.
GridPoint level_point(const GridPoint &a, const GridPoint &b, double level)
{
    const double t = (a.z - level) / (a.z - b.z);
    return {a.x - t * (a.x - b.x), a.y - t * (a.y - b.y), level};
}

// Cuts piece k by the level: it keeps one part, the others are appended.
void cut_piece(TrianglePiece *pieces, int k, int &count, double level)
{
    constexpr double eps = 1e-35; // a value this close to the level lies on it
    const TrianglePiece t = pieces[k];
    int below[3], above[3], on[3], nb = 0, na = 0, no = 0;
    for (int i = 0; i < 3; ++i) {
        const double z = t.p[i].z;
        if (level - z > eps)
            below[nb++] = i;
        else if (z - level > eps)
            above[na++] = i;
        else
            on[no++] = i;
    }
    if (nb == 1 && na == 2) {
        const GridPoint &b = t.p[below[0]], &a1 = t.p[above[0]], &a2 = t.p[above[1]];
        const GridPoint p = level_point(b, a1, level), q = level_point(b, a2, level);
        pieces[k] = {{b, p, q}};
        pieces[count++] = {{p, a1, a2}};
        pieces[count++] = {{p, q, a2}};
    } else if (nb == 2 && na == 1) {
        const GridPoint &a = t.p[above[0]], &b1 = t.p[below[0]], &b2 = t.p[below[1]];
        const GridPoint p = level_point(a, b1, level), q = level_point(a, b2, level);
        pieces[k] = {{a, p, q}};
        pieces[count++] = {{p, b1, b2}};
        pieces[count++] = {{p, q, b2}};
    } else if (nb == 1 && na == 1) {
        const GridPoint &o = t.p[on[0]], &b = t.p[below[0]], &a = t.p[above[0]];
        const GridPoint p = level_point(a, b, level);
        pieces[k] = {{o, b, p}};
        pieces[count++] = {{o, a, p}};
    }
}

} // namespace

int cut_triangle_by_levels(const GridPoint corners[3], const double *levels, int nlev,
                           TrianglePiece out[kTrianglePieces])
{
    out[0] = {{corners[0], corners[1], corners[2]}};
    int count = 1;
    for (int l = 0; l < nlev; ++l) {
        const int before = count;
        for (int k = 0; k < before && count <= kTrianglePieces - 2; ++k)
            cut_piece(out, k, count, levels[l]);
    }
    return count;
}

} // namespace kavrix
