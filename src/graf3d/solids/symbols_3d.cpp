// 3D symbols: small shaded solids (cube or box, the four other platonic
// solids, a sphere) at points of the 3D axis system, through the workers
// of the solids.

#include <cmath>

#include "graf3d/solids/solids.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Size factor of each symbol 0..5 (the icosahedron's single-precision 0.8).
constexpr double kSymbolFactor[6] = {1.0, 1.25, 1.0, 0.5, 0.800000011920929, 1.25};

// The sides of symbol 0: the symbol size, the setres3d sizes, or the box
// divided by the autres3d point counts.
void cuboid_sides(const GlobalRecord *ctx, double size, double sides[3])
{
    const Graf3dFields &g = ctx->graf3d;
    for (int k = 0; k < 3; ++k) {
        sides[k] = size;
        if (g.rect3dMode == 1) sides[k] = g.rect3dSizes[k];
        if (g.rect3dMode == 2 && ctx->axes.rect3dCounts[k] > 1)
            sides[k] = ctx->axes.box3dLength[k] / (ctx->axes.rect3dCounts[k] - 1);
    }
}

void draw_symbol_pass(GlobalRecord *ctx, int s, double d, double xb, double yb, double zb, int back)
{
    if (s == 0) {
        double sides[3];
        cuboid_sides(ctx, d, sides);
        qqquad3d(ctx, xb, yb, zb, sides[0], sides[1], sides[2], back);
    } else if (s <= 4) {
        qqplat3d(ctx, xb, yb, zb, d, s, back);
    } else {
        qqsphe3d(ctx, xb, yb, zb, d / 2, 10, 5, back);
    }
}

} // namespace

void qqsym3d(GlobalRecord *ctx, int isym, double xb, double yb, double zb)
{
    if (isym == -1) return;
    const int s = isym % 6;
    const double d = ctx->graf3d.symbol3dSize * (s >= 0 ? kSymbolFactor[s] : 1.0);
    const double centre[3] = {xb, yb, zb};
    run_solid_passes(ctx, SolidSides::Closed, centre, d / 2, [&](int back) {
        if (s >= 0) draw_symbol_pass(ctx, s, d, xb, yb, zb, back);
    });
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void hsym3d(double x)
{
    GlobalRecord *ctx = chkini("hsym3d");
    if (check_finite(ctx, x) != 0) return;
    if (x <= 0) {
        warnin(ctx, 2);
        return;
    }
    ctx->graf3d.symbol3dSize = x;
    ctx->graf3d.rect3dMode = 0;
}

KAVRIX_API void symb3d(int isym, double x, double y, double z)
{
    GlobalRecord *ctx = jqqlev(3, 3, "symb3d");
    if (ctx == nullptr || qqini3d(ctx, 1) != 0 || jqqval(ctx, isym, 0, 5) != 0 ||
        !all_values_finite(ctx, {x, y, z}))
        return;
    double xb = 0, yb = 0, zb = 0;
    qqpos3(ctx, x, y, z, xb, yb, zb);
    qqsym3d(ctx, isym, xb, yb, zb);
}

} // extern "C"
