// Filled ring sectors (sector): the part of a ring between two radii and
// two angles, in a colour. PostScript files get one call of the prolog's
// "sec" procedure; every other device, and PostScript whenever the pen
// moves points (base transformation, 3D plane, shielded regions), gets a
// polygon of one-degree steps filled solid.

#include <cmath>

#include "axes/charts.h"
#include "axes/figures.h"
#include "kavrix.h"

namespace kavrix {

namespace {

constexpr int kMaxSectorPoints = 800;

// The polygon of a sector about the origin: the outer arc from alpha to the
// end angle in steps of one degree and the end exactly, then the inner arc
// back (or the centre alone when r1 is 0). Points past 800 are dropped,
// which also ends the walk over angles too large to step through.
class SectorOutline {
public:
    SectorOutline(double xc, double yc, double deg) : xc_(xc), yc_(yc), deg_(deg) {}

    void outer(double r, double from, double to)
    {
        for (double t = from; t <= to && room(); t += 1.0) add(r, t);
        add(r, to);
    }
    void inner(double r, double from, double to)
    {
        for (double t = from; t >= to && room(); t -= 1.0) add(r, t);
        add(r, to);
    }
    void centre() { add(0.0, 0.0); }

    double xs[kMaxSectorPoints], ys[kMaxSectorPoints];
    int n = 0;

private:
    bool room() const { return n < kMaxSectorPoints; }
    void add(double r, double t)
    {
        if (!room()) return;
        xs[n] = xc_ + r * std::cos(t * deg_);
        ys[n] = yc_ - r * std::sin(t * deg_);
        ++n;
    }

    double xc_, yc_, deg_;
};

// The numbered refusals of a sector, all reported; true when it may be drawn.
bool sector_arguments_valid(GlobalRecord *ctx, int r1, int r2, double alpha, double beta)
{
    if (check_finite(ctx, alpha) != 0 || check_finite(ctx, beta) != 0) return false;
    bool valid = true;
    if (r2 < 1) {
        warni1(ctx, 51, r2);
        valid = false;
    }
    if (r1 < 0) {
        warni1(ctx, 1, r1);
        valid = false;
    }
    if (!valid) return false;
    if (beta - alpha < ctx->kernel.epsilon) {
        warnin(ctx, 8);
        return false;
    }
    if (r1 > r2) {
        warnin(ctx, 7);
        return false;
    }
    return true;
}

// The PostScript record is placed on the paper as it is: it serves only
// when nothing would move or cut the sector's points on their way.
bool points_reach_page_unchanged(const GlobalRecord *ctx)
{
    return !pen_projects(ctx) && !base_transform_active(ctx) && ctx->device.shieldCount == 0;
}

} // namespace

void draw_ring_sector(GlobalRecord *ctx, int xm, int ym, int r1, int r2, double alpha, double beta,
                      int colour)
{
    if (!sector_arguments_valid(ctx, r1, r2, alpha, beta)) return;
    const KernelFields &k = ctx->kernel;
    const double y0 = flip_page_y(ctx, ym);
    if (points_reach_page_unchanged(ctx) &&
        write_postscript_sector(ctx, static_cast<double>(xm) + k.plotOffsetX, y0 + k.plotOffsetY,
                                r1, r2, alpha, beta, colour))
        return;
    const double end = beta - alpha > 360.0 ? alpha + 360.0 : beta;
    // The area fill adds the origin shift itself.
    SectorOutline outline(xm, y0, k.degToRad);
    outline.outer(r2, alpha, end);
    if (r1 == 0)
        outline.centre();
    else
        outline.inner(r1, end, alpha);
    const int previous = ctx->device.currentColour;
    qqsclr(ctx, colour);
    dareaf_solid(ctx, outline.xs, outline.ys, outline.n);
    qqsclr(ctx, previous);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void sector(int xm, int ym, int r1, int r2, double alpha, double beta, int colour)
{
    GlobalRecord *ctx = jqqlev(1, 3, "sector");
    if (ctx != nullptr) draw_ring_sector(ctx, xm, ym, r1, r2, alpha, beta, colour);
}

} // extern "C"
