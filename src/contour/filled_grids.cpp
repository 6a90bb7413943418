// Filled contours of a grid: conshd on a rectangular grid, conshd2 on a
// curvilinear one. "CELL" fills cell by cell: a cell inside one band at
// once, a cell crossed by one level in the pieces either side of it, a cell
// spanning more bands in small sub-cells of about 5 plot units. "POLY" fills
// the closed contour lines of each level as polygons.

#include <algorithm>
#include <cmath>

#include "contour/contour_lines.h"
#include "contour/filled_bands.h"
#include "contour/filled_cells.h"
#include "kavrix.h"

namespace kavrix {

namespace {

constexpr double kSubCell = 5; // plot units per sub-cell of a cell spanning several bands
// Sub-cells one call may cut; beyond them a cell is filled whole in the band
// of its mean, so that grids of huge crossing cells cannot hang the plot.
constexpr long long kSubCellBudget = 4'000'000;

// The plot rectangle of the clipping window, grown by a sub-cell.
struct PlotWindow {
    double xmin, ymin, xmax, ymax;
};

PlotWindow clip_window(const GlobalRecord *ctx)
{
    const KernelFields &k = ctx->kernel;
    return {k.clipXmin - kSubCell, k.clipYmin - kSubCell, k.clipXmax + kSubCell,
            k.clipYmax + kSubCell};
}

// False when the plot points lie wholly on one side of the window, or one
// of them has no place on the page.
bool meets_window(const PlotWindow &w, const double *px, const double *py, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(px[i]) || !std::isfinite(py[i])) return false;
    const auto [xlo, xhi] = std::minmax_element(px, px + n);
    const auto [ylo, yhi] = std::minmax_element(py, py + n);
    return *xhi >= w.xmin && *xlo <= w.xmax && *yhi >= w.ymin && *ylo <= w.ymax;
}

// The number of sub-cells along a plot distance, at least 1 and no more
// than a window's extent needs (a cell far larger than the page is cut no
// finer than the window: its pieces beyond it are never seen).
long long sub_cells(double distance, double windowExtent)
{
    const double n = std::trunc(std::fabs(distance) / kSubCell);
    const double most = 2 * std::ceil(windowExtent / kSubCell) + 2;
    return static_cast<long long>(std::clamp(n, 1.0, most));
}

void fill_crossed_cell(GlobalRecord *ctx, const FilledBands &bands, const GridPoint c[4],
                       const int band[4], int u)
{
    CellPiece pieces[8];
    const int n = cut_cell_by_level(c, band, u, bands.levels()[u], pieces);
    const int lower = bands.colour(u), upper = bands.colour(u + 1);
    for (int i = 0; i < n; ++i)
        fill_user_piece(ctx, pieces[i].p, pieces[i].n, pieces[i].upper ? upper : lower);
}

// The sub-cells first..last (of m) along one axis whose plot span meets
// lo..hi; plot(a) is the plot coordinate of boundary a, monotone in a.
template <class Plot>
void visible_steps(long long m, double lo, double hi, Plot plot, long long &first,
                   long long &last)
{
    const bool rising = plot(m) >= plot(0);
    const auto before = [&](long long a) { return rising ? plot(a) < lo : plot(a) > hi; };
    const auto beyond = [&](long long a) { return rising ? plot(a) > hi : plot(a) < lo; };
    long long l = 0, r = m;
    while (l < r) {
        const long long mid = l + (r - l) / 2;
        if (before(mid + 1))
            l = mid + 1;
        else
            r = mid;
    }
    first = l;
    l = 0;
    r = m;
    while (l < r) {
        const long long mid = l + (r - l) / 2;
        if (beyond(mid))
            r = mid;
        else
            l = mid + 1;
    }
    last = l - 1;
}

// A rectangular cell spanning several bands: sub-rectangles of about 5 plot
// units, each in the band of the bilinear value at its middle. On cartesian
// axes only those inside the window are visited.
// Takes m x n sub-cells from the call's budget, or 1 x 1 when it is spent.
void spend_sub_cells(long long &budget, long long &m, long long &n)
{
    if (m * n > budget) m = n = 1;
    budget -= std::min(budget, m * n);
}

void fill_rectangle_cell(GlobalRecord *ctx, const FilledBands &bands, const GridPoint c[4],
                         const PlotWindow &w, long long &budget)
{
    double px0 = 0, py0 = 0, px2 = 0, py2 = 0;
    qqpos2(ctx, c[0].x, c[0].y, px0, py0);
    qqpos2(ctx, c[2].x, c[2].y, px2, py2);
    long long m = sub_cells(px2 - px0, w.xmax - w.xmin);
    long long n = sub_cells(py2 - py0, w.ymax - w.ymin);
    spend_sub_cells(budget, m, n);
    const double x0 = c[0].x, dx = c[2].x - c[0].x, y0 = c[0].y, dy = c[2].y - c[0].y;
    const auto xat = [&](long long a) { return x0 + dx * static_cast<double>(a) / m; };
    const auto yat = [&](long long b) { return y0 + dy * static_cast<double>(b) / n; };
    long long a0 = 0, a1 = m - 1, b0 = 0, b1 = n - 1;
    if (ctx->axes.axisSystemType == 0 && ctx->maps.projection <= 9) {
        const auto plotX = [&](long long a) {
            double px = 0, py = 0;
            qqpos2(ctx, xat(a), y0, px, py);
            return px;
        };
        const auto plotY = [&](long long b) {
            double px = 0, py = 0;
            qqpos2(ctx, x0, yat(b), px, py);
            return py;
        };
        visible_steps(m, w.xmin, w.xmax, plotX, a0, a1);
        visible_steps(n, w.ymin, w.ymax, plotY, b0, b1);
    }
    for (long long a = a0; a <= a1; ++a) {
        const double s = (a + 0.5) / m;
        for (long long b = b0; b <= b1; ++b) {
            const double t = (b + 0.5) / n;
            const double z = (1 - s) * (1 - t) * c[0].z + s * (1 - t) * c[1].z + s * t * c[2].z +
                             (1 - s) * t * c[3].z;
            const int colour = bands.colour(bands.band_of(z));
            if (colour != -1) fill_user_rectangle(ctx, xat(a), yat(b), xat(a + 1), yat(b + 1), colour);
        }
    }
}

GridPoint between(const GridPoint &a, const GridPoint &b, double f)
{
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}

// A quadrilateral cell spanning several bands: m strips along P0-P1 and
// P3-P2, each cut into n pieces, each in the band of its mean value.
void fill_quadrilateral_cell(GlobalRecord *ctx, const FilledBands &bands, const GridPoint c[4],
                             const double *px, const double *py, const PlotWindow &w,
                             long long &budget)
{
    const double width = w.xmax - w.xmin, height = w.ymax - w.ymin;
    long long m = std::max(sub_cells(px[1] - px[0], width), sub_cells(px[3] - px[2], width));
    long long n = std::max(sub_cells(py[3] - py[0], height), sub_cells(py[2] - py[1], height));
    spend_sub_cells(budget, m, n);
    for (long long a = 0; a < m; ++a) {
        const double s0 = static_cast<double>(a) / m, s1 = static_cast<double>(a + 1) / m;
        const GridPoint low0 = between(c[0], c[1], s0), low1 = between(c[0], c[1], s1);
        const GridPoint high0 = between(c[3], c[2], s0), high1 = between(c[3], c[2], s1);
        for (long long b = 0; b < n; ++b) {
            const double t0 = static_cast<double>(b) / n, t1 = static_cast<double>(b + 1) / n;
            const GridPoint q[4] = {between(low0, high0, t0), between(low1, high1, t0),
                                    between(low1, high1, t1), between(low0, high0, t1)};
            const double z = (q[0].z + q[1].z + q[2].z + q[3].z) / 4;
            fill_user_piece(ctx, q, 4, bands.colour(bands.band_of(z)));
        }
    }
}

template <class Grid> struct CellFiller {
    GlobalRecord *ctx;
    const Grid &grid;
    const FilledBands &bands;
    PlotWindow window;
    bool rectangular;
    long long *budget; // sub-cells left for the call

    void fill(int i, int j) const
    {
        const GridPoint c[4] = {grid.point({i, j}), grid.point({i + 1, j}),
                                grid.point({i + 1, j + 1}), grid.point({i, j + 1})};
        double px[4], py[4];
        for (int k = 0; k < 4; ++k) {
            if (!std::isfinite(c[k].z)) return; // a corner without a value: no band
            qqpos2(ctx, c[k].x, c[k].y, px[k], py[k]);
        }
        if (!meets_window(window, px, py, 4)) return;
        int band[4];
        for (int k = 0; k < 4; ++k) band[k] = bands.band_of(c[k].z);
        const auto [lo, hi] = std::minmax_element(band, band + 4);
        if (*lo == *hi) {
            const int colour = bands.colour(*lo);
            if (colour == -1) return;
            if (rectangular)
                fill_user_rectangle(ctx, c[0].x, c[0].y, c[2].x, c[2].y, colour);
            else
                fill_user_piece(ctx, c, 4, colour);
        } else if (*hi == *lo + 1) {
            fill_crossed_cell(ctx, bands, c, band, *lo);
        } else if (rectangular) {
            fill_rectangle_cell(ctx, bands, c, window, *budget);
        } else {
            fill_quadrilateral_cell(ctx, bands, c, px, py, window, *budget);
        }
    }
};

template <class Grid> void fill_cells(GlobalRecord *ctx, const Grid &grid, const FilledBands &bands, bool rectangular)
{
    long long budget = kSubCellBudget;
    const CellFiller<Grid> filler{ctx, grid, bands, clip_window(ctx), rectangular, &budget};
    for (int i = 0; i + 1 < grid.nx; ++i)
        for (int j = 0; j + 1 < grid.ny; ++j) filler.fill(i, j);
}

// "POLY": the closed lines of each level, in the caller's order, filled in
// the colour of the band above the level; later levels paint over earlier ones.
template <class Grid> void fill_closed_lines(GlobalRecord *ctx, const Grid &grid, const FilledBands &bands)
{
    PolygonSink sink(ctx);
    if (!sink.allocate()) return;
    for (int k = 1; k <= bands.count(); ++k) {
        const int colour = bands.colour(k);
        if (colour == -1) continue;
        qqsclr(ctx, colour);
        if (!trace_contour_level(ctx, grid, bands.levels()[k - 1], sink)) return;
    }
}

template <class Grid> void fill_grid(GlobalRecord *ctx, const Grid &grid, const double *zlev, int nlev, bool rectangular)
{
    if (!filled_levels_usable(ctx, zlev, nlev)) return;
    check_listed_colours(ctx, nlev);
    const bool cells = ctx->kernel.shadeContourMethod == 0;
    FilledBands bands(ctx, zlev, nlev, cells);
    if (!bands.prepare()) return;
    const HeldScreenOutput held(ctx);
    const FilledCallState saved = begin_filled_call(ctx, bands);
    if (cells)
        fill_cells(ctx, grid, bands, rectangular);
    else
        fill_closed_lines(ctx, grid, bands);
    end_filled_call(ctx, saved);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void conshd(const double *x, int nx, const double *y, int ny, const double *z,
                       const double *zlev, int nlev)
{
    GlobalRecord *ctx = jqqlev(2, 3, "conshd");
    if (ctx == nullptr || !contour_grid_usable(ctx, x, y, z, nx, ny)) return;
    if (jqqlgx(ctx, x, nx, 1) != 0 || jqqlgx(ctx, y, ny, 2) != 0) return;
    fill_grid(ctx, RectangularGrid{x, y, z, nx, ny}, zlev, nlev, true);
}

KAVRIX_API void conshd2(const double *x, const double *y, const double *z, int nx, int ny,
                        const double *zlev, int nlev)
{
    GlobalRecord *ctx = jqqlev(2, 3, "conshd2");
    if (ctx == nullptr || !contour_grid_usable(ctx, x, y, z, nx, ny)) return;
    const int n = nx * ny;
    if (jqqlgx(ctx, x, n, 1) != 0 || jqqlgx(ctx, y, n, 2) != 0) return;
    fill_grid(ctx, CurvilinearGrid{x, y, z, nx, ny}, zlev, nlev, false);
}

} // extern "C"
