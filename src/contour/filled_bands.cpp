// Bands, band colours, the frame of a filled-contour call and its fills.

#include "contour/filled_bands.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "axes/figures.h"
#include "contour/grid_tracer.h"

namespace kavrix {

// A linear scan from the bottom: with levels {1, 2, 3}, z = 2.5 gives 2 (2 < 2.5 <= 3), z = 3
// gives 2 and z = 4 gives 3.
int qqLevIndex(double z, const double *levels, int nlev)
{
    if (z <= levels[0]) return 0;
    if (z > levels[nlev - 1]) return nlev;
    for (int k = 1; k < nlev; ++k)
        if (levels[k - 1] < z && z <= levels[k]) return k;
    return 0;
}

bool filled_levels_usable(GlobalRecord *ctx, const double *zlev, int nlev)
{
    if (zlev == nullptr || nlev < 1) {
        warnin(ctx, 2);
        return false;
    }
    // Stops at the first level that check_finite rejects; any warning for it is left to
    // check_finite.
    for (int k = 0; k < nlev; ++k)
        if (check_finite(ctx, zlev[k]) != 0) return false;
    return true;
}

void check_listed_colours(GlobalRecord *ctx, int nlev)
{
    const int listed = ctx->contour.contourColourCount;
    if (listed > 0 && listed < nlev) qqerror(ctx, 162, "More contour levels as defined colours");
}

FilledBands::FilledBands(GlobalRecord *ctx, const double *zlev, int nlev, bool cells)
    : ctx_(ctx), zlev_(zlev), nlev_(nlev), cells_(cells)
{
}

// number_ becomes 1..nlev in every case; only cell filling then reorders levels_ and number_
// together.
bool FilledBands::prepare()
{
    try {
        levels_.assign(zlev_, zlev_ + nlev_);
        number_.resize(static_cast<std::size_t>(nlev_));
    } catch (const std::bad_alloc &) {
        warnin(ctx_, 53);
        return false;
    }
    std::iota(number_.begin(), number_.end(), 1);
    if (!cells_) return true;
    // Equal levels keep the caller's order.
    std::vector<int> order(number_);
    // With zlev {3, 1, 2}, order becomes {2, 3, 1}, so levels_ is {1, 2, 3} and number_ is {2, 3,
    // 1}.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return zlev_[a - 1] < zlev_[b - 1]; });
    for (int k = 0; k < nlev_; ++k) {
        number_[k] = order[k];
        levels_[k] = zlev_[order[k] - 1];
    }
    return true;
}

// The conclr colour of the level at a position of the levels, or -2. A
// level numbered beyond the list has none, even when the list is long
// enough for its position.
int FilledBands::listed(int position) const
{
    const ContourFields &c = ctx_->contour;
    // The list must reach the position as well as the level's own number.
    if (c.contourColourCount < position + 1) return -2;
    const int number = number_[position];
    if (number > c.contourColourCount) return -2;
    return c.contourColours[number - 1];
}

int FilledBands::colour(int k) const
{
    const KernelFields &o = ctx_->kernel;
    // Only cell filling leaves an outer band unfilled: band nlev lies above every level and band 0
    // below them all.
    if (cells_) {
        const int outer = o.shadeCellMode; // 0 BOTH, 1 UPPE, 2 LOWE, 3 NONE
        if (k == nlev_ && (outer == 2 || outer == 3)) return -1;
        if (k == 0 && (outer == 1 || outer == 3)) return -1;
    }
    const int *underOver = ctx_->raster.colourUnderOver;
    const double *l = levels_.data();
    const int mode = cells_ ? o.contourColourMode : 0; // 0 LOWE, 1 MIDD, 2 UPPE
    // In UPPE mode band k takes the colour of its upper level k; the top band has none and takes
    // the over colour.
    if (mode == 2) {
        if (k == nlev_) return underOver[1];
        const int c = listed(k);
        return c >= 0 ? c : jqqclr(ctx_, l[k]);
    }
    if (k == 0) return underOver[0];
    const int c = listed(k - 1);
    if (c >= 0) return c;
    // In MIDD mode band 2 of three levels takes the colour at (l[1] + l[2]) / 2; the top band has
    // no upper level and falls back to l[2].
    if (mode == 0 || k == nlev_) return jqqclr(ctx_, l[k - 1]);
    return jqqclr(ctx_, (l[k - 1] + l[k]) / 2);
}

FilledCallState begin_filled_call(GlobalRecord *ctx, const FilledBands &bands)
{
    const int nlev = bands.count();
    const double *l = bands.levels();
    const Graf3dFields &g = ctx->graf3d;
    // The colour scale must be set before the band colours below are asked for, since jqqclr reads
    // it.
    if (g.zScaleSet == 1) {
        setzpa(ctx, g.zScaleRange[0], g.zScaleRange[1]);
    } else {
        const auto [lo, hi] = std::minmax_element(l, l + nlev);
        setzpa(ctx, *lo, *hi);
    }
    // Taken before qqshdpat and the loop change the colour and the pattern.
    const FilledCallState saved{ctx->device.currentColour, ctx->device.shadingPattern};
    ctx->kernel.internalCoordinates = 1;
    qqshdpat(ctx, 16);
    ctx->axes.areaCurve = 1;
    // Band 0 gets no legend slot; legend slots are numbered by band from 1.
    for (int k = 1; k <= nlev; ++k) {
        const int colour = bands.colour(k);
        if (colour == -1) continue;
        qqsclr(ctx, colour);
        slegnd(ctx, k);
    }
    // Clipping stays off until end_filled_call turns it back on with 1, so the two calls must come
    // in pairs.
    sclpax(ctx, 0);
    return saved;
}

void end_filled_call(GlobalRecord *ctx, const FilledCallState &saved)
{
    sclpax(ctx, 1);
    qqsclr(ctx, saved.colour);
    qqshdpat(ctx, saved.pattern);
    ctx->kernel.internalCoordinates = 0;
}

void fill_plot_polygon(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    double px[8], py[8];
    // Longer polygons are cut to their first 8 points.
    n = std::min(n, 8);
    std::copy(xs, xs + n, px);
    std::copy(ys, ys + n, py);
    Graf3dFields &g = ctx->graf3d;
    if (g.planeProjection == 1) {
        const KernelFields &k = ctx->kernel;
        bool outside = false;
        for (int i = 0; i < n; ++i) {
            px[i] += k.plotOffsetX;
            py[i] += k.plotOffsetY;
            // Nothing is filled then, and planeProjection is still 1.
            if (!qqprj3d(ctx, px[i], py[i])) return; // a corner behind the eye
            outside = outside || px[i] < k.clipXmin || px[i] > k.clipXmax || py[i] < k.clipYmin ||
                      py[i] > k.clipYmax;
            // The offsets are taken off again, so dareaf receives the projected points in plot
            // coordinates.
            px[i] -= k.plotOffsetX;
            py[i] -= k.plotOffsetY;
        }
        // planeProjection is set to 2 or 3 only for this dareaf call, telling it whether any
        // corner left the clip window, and is put back to 1 at once.
        g.planeProjection = outside ? 3 : 2;
        dareaf(ctx, px, py, n);
        g.planeProjection = 1;
        return;
    }
    dareaf(ctx, px, py, n);
    const int device = ctx->device.deviceCode;
    // The outline uses the caller's points, not the copies.
    if (device >= 501 && device <= 600) arealx(ctx, xs, ys, n);
}

void fill_user_polygon(GlobalRecord *ctx, const double *x, const double *y, int n, int colour)
{
    double px[8], py[8];
    n = std::min(n, 8);
    for (int i = 0; i < n; ++i) qqpos2(ctx, x[i], y[i], px[i], py[i]);
    qqsclr(ctx, colour);
    fill_plot_polygon(ctx, px, py, n);
}

void fill_user_piece(GlobalRecord *ctx, const GridPoint *p, int n, int colour)
{
    if (colour == -1) return;
    double x[4], y[4];
    n = std::min(n, 4);
    for (int i = 0; i < n; ++i) {
        x[i] = p[i].x;
        y[i] = p[i].y;
    }
    fill_user_polygon(ctx, x, y, n, colour);
}

void fill_user_rectangle(GlobalRecord *ctx, double xa, double ya, double xb, double yb,
                         int colour)
{
    // Under a map projection above 9 or plane projection, all four corners are mapped as a
    // polygon; otherwise two corners suffice, and min and max reorder them because the mapped
    // corners need not keep the order of xa and xb.
    if (ctx->maps.projection > 9 || ctx->graf3d.planeProjection != 0) {
        const double x[4] = {xa, xb, xb, xa}, y[4] = {ya, ya, yb, yb};
        fill_user_polygon(ctx, x, y, 4, colour);
        return;
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    qqpos2(ctx, xa, ya, x1, y1);
    qqpos2(ctx, xb, yb, x2, y2);
    dbox(ctx, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), colour);
}

} // namespace kavrix
