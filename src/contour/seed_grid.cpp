// The seed grid's cells, queue and distance test.

#include "contour/seed_grid.h"

#include <cmath>
#include <new>

#include "kernel/global_record.h"

namespace kavrix {

namespace {

// More cells than this are refused as a lack of memory: a separation tiny
// against the box would otherwise ask for an absurd table.
constexpr double kMaxSeedCells = 1 << 22;

// trunc((max - min) / size + 1.5), or -1 when it cannot be a cell count.
int seed_cell_count(double min, double max, double size)
{
    // The 1.5 adds a margin cell and rounds: for min 0, max 10, size 3 it gives trunc(3.33 + 1.5)
    // = 4 cells covering 0..12, so a coordinate equal to max still maps to index trunc(10 / 3) =
    // 3.
    const double n = std::trunc((max - min) / size + 1.5);
    // The negated test also refuses NaN and infinity, as a zero or NaN size gives.
    if (!(n >= 1 && n <= kMaxSeedCells)) return -1;
    return static_cast<int>(n);
}

// The cell index of a coordinate, or -1 outside 0..n-1.
int seed_cell_index(double v, double min, double size, int n)
{
    const double c = std::trunc((v - min) / size);
    if (!(c >= 0 && c < n)) return -1;
    return static_cast<int>(c);
}

} // namespace

// Any mode other than 1 builds a grid.
void qqseed1(GlobalRecord *ctx, double xmin, double xmax, double ymin, double ymax, double zmin,
             double zmax, double cellSize, int dims, int mode, int &status)
{
    status = 0;
    if (mode == 1) {
        SeedGrid *g = ctx->contour.seedGrid;
        // noMemory is set only by file_point when a cell could not grow, so status 1 here means
        // some filed points are missing.
        if (g != nullptr && g->noMemory != 0) status = 1;
        delete g;
        ctx->contour.seedGrid = nullptr;
        return;
    }
    // Any dims other than 3 gives a 2D grid with one z layer and a zero z range.
    const bool three = dims == 3;
    const int nx = seed_cell_count(xmin, xmax, cellSize);
    const int ny = seed_cell_count(ymin, ymax, cellSize);
    const int nz = three ? seed_cell_count(zmin, zmax, cellSize) : 1;
    // The product is taken in double so that three counts of up to 2^22 cannot overflow before the
    // cap test.
    const double total = static_cast<double>(nx) * ny * nz;
    if (nx < 0 || ny < 0 || nz < 0 || total > kMaxSeedCells || !(cellSize > 0)) {
        status = 1;
        return;
    }
    // The old grid is freed first, so a failed allocation below leaves no grid rather than a stale
    // one.
    delete ctx->contour.seedGrid;
    ctx->contour.seedGrid = nullptr;
    try {
        // Value-initialised, so lineCount and noMemory start at 0.
        auto *g = new SeedGrid{};
        ctx->contour.seedGrid = g;
        g->xmin = xmin, g->xmax = xmax, g->ymin = ymin, g->ymax = ymax;
        g->zmin = three ? zmin : 0, g->zmax = three ? zmax : 0;
        g->cellSize = cellSize;
        g->dims = three ? 3 : 2;
        g->nx = nx, g->ny = ny, g->nz = nz;
        // lineCapacity counts reserved line slots in steps of 100; qqseed4 raises both together.
        g->lineCapacity = 100;
        g->currentLine = -1;
        g->cells.resize(static_cast<std::size_t>(total));
        g->lines.reserve(100);
    } catch (const std::bad_alloc &) {
        // On failure no grid is left and status 1 reports it.
        delete ctx->contour.seedGrid;
        ctx->contour.seedGrid = nullptr;
        status = 1;
    }
}

namespace {

// The entry of the cell holding a point, or -1 when the cell lies outside.
long long seed_cell_of(const SeedGrid &g, const double *p)
{
    const int ix = seed_cell_index(p[0], g.xmin, g.cellSize, g.nx);
    const int iy = seed_cell_index(p[1], g.ymin, g.cellSize, g.ny);
    const int iz = g.dims == 3 ? seed_cell_index(p[2], g.zmin, g.cellSize, g.nz) : 0;
    if (ix < 0 || iy < 0 || iz < 0) return -1;
    // Cells are numbered with x slowest and z fastest, the order qqseed3 uses: nx 4, ny 4, nz 1,
    // ix 2, iy 3 gives (2 * 4 + 3) * 1 + 0 = 11.
    return (static_cast<long long>(ix) * g.ny + iy) * g.nz + iz;
}

void file_point(SeedGrid &g, const double *p)
{
    const long long cell = seed_cell_of(g, p);
    // Points outside the box are not filed, though the queued line still holds them.
    if (cell < 0) return;
    try {
        // A failed growth only sets noMemory; the line stays queued and the loss is reported when
        // the grid is freed.
        g.cells[static_cast<std::size_t>(cell)].insert(g.cells[cell].end(), p, p + g.dims);
    } catch (const std::bad_alloc &) {
        g.noMemory = 1;
    }
}

} // namespace

void qqseed4(GlobalRecord *ctx, const double *bx, const double *by, const double *bz, int nf,
             int nb, int notFirst, int &status)
{
    status = 0;
    SeedGrid *g = ctx->contour.seedGrid;
    const int n = nf + nb;
    // Without a grid or points nothing is queued and status stays 0.
    if (g == nullptr || n <= 0) return;
    const int d = g->dims;
    try {
        if (g->lineCount >= g->lineCapacity) {
            g->lines.reserve(static_cast<std::size_t>(g->lineCapacity) + 100);
            g->lineCapacity += 100;
        }
        // Coordinates are interleaved, dims values per point; nf and nb are kept so qqseed2 can
        // hand the halves back.
        SeedGrid::Line line{std::vector<double>(static_cast<std::size_t>(n) * d), nf, nb};
        for (int k = 0; k < n; ++k) {
            line.points[static_cast<std::size_t>(k) * d] = bx[k];
            line.points[static_cast<std::size_t>(k) * d + 1] = by[k];
            if (d == 3) line.points[static_cast<std::size_t>(k) * d + 2] = bz[k];
        }
        // If the copy or push fails, lineCount and currentLine are untouched and status 1 reports
        // the line as not queued.
        g->lines.push_back(std::move(line));
    } catch (const std::bad_alloc &) {
        status = 1;
        return;
    }
    // lineCount before the increment is the index of the line just pushed.
    if (notFirst == 0) g->currentLine = g->lineCount;
    ++g->lineCount;
    const std::vector<double> &pts = g->lines.back().points;
    // Points are filed from the queued copy, every point of both halves.
    for (int k = 0; k < n; ++k) file_point(*g, &pts[static_cast<std::size_t>(k) * d]);
}

void qqseed2(GlobalRecord *ctx, std::vector<double> &bx, std::vector<double> &by,
             std::vector<double> *bz, int &nf, int &nb, int &status)
{
    // status 1 stays for no grid, no current line and an exhausted queue.
    status = 1;
    SeedGrid *g = ctx->contour.seedGrid;
    if (g == nullptr || g->lineCount == 0 || g->currentLine < 0) return;
    SeedGrid::Line &cur = g->lines[static_cast<std::size_t>(g->currentLine)];
    // Swapping with an empty vector releases the storage, which clear would keep; the points stay
    // filed in the cells.
    std::vector<double>().swap(cur.points);
    // The current line is the last queued one: the queue is exhausted.
    if (g->currentLine + 1 >= g->lineCount) return;
    ++g->currentLine;
    const SeedGrid::Line &next = g->lines[static_cast<std::size_t>(g->currentLine)];
    const int n = next.nf + next.nb, d = g->dims;
    bx.resize(static_cast<std::size_t>(n));
    by.resize(static_cast<std::size_t>(n));
    // bz may be null; in 2D it is never written.
    if (bz != nullptr) bz->resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        bx[k] = next.points[static_cast<std::size_t>(k) * d];
        by[k] = next.points[static_cast<std::size_t>(k) * d + 1];
        if (bz != nullptr && d == 3) (*bz)[k] = next.points[static_cast<std::size_t>(k) * d + 2];
    }
    nf = next.nf;
    nb = next.nb;
    status = 0;
}

void qqseed3(const GlobalRecord *ctx, double x, double y, double z, double factor, int &status)
{
    // status 1 stays for a point outside the box and for a point too close to a filed one.
    status = 1;
    const SeedGrid *g = ctx->contour.seedGrid;
    if (g == nullptr) return;
    const bool three = g->dims == 3;
    // Written so that NaN coordinates are refused too.
    if (!(x >= g->xmin && x <= g->xmax && y >= g->ymin && y <= g->ymax)) return;
    if (three && !(z >= g->zmin && z <= g->zmax)) return;
    // In 2D p[2] is never read, as d is 2.
    const double p[3] = {x, y, three ? z : 0};
    const int ix = seed_cell_index(x, g->xmin, g->cellSize, g->nx);
    const int iy = seed_cell_index(y, g->ymin, g->cellSize, g->ny);
    const int iz = three ? seed_cell_index(z, g->zmin, g->cellSize, g->nz) : 0;
    if (ix < 0 || iy < 0 || iz < 0) return;
    // Squared distances avoid a square root: cellSize 2 and factor 0.5 give limit2 1, so a filed
    // point at distance 0.9 (0.81) refuses the point.
    const double limit = g->cellSize * factor, limit2 = limit * limit;
    const int d = g->dims, dz = three ? 1 : 0;
    // The 3 by 3 (by 3 in 3D) block around the point's cell holds every point nearer than limit as
    // long as factor is at most 1.
    for (int i = ix - 1; i <= ix + 1; ++i) {
        for (int j = iy - 1; j <= iy + 1; ++j) {
            for (int k = iz - dz; k <= iz + dz; ++k) {
                if (i < 0 || i >= g->nx || j < 0 || j >= g->ny || k < 0 || k >= g->nz) continue;
                const std::vector<double> &c =
                    g->cells[(static_cast<std::size_t>(i) * g->ny + j) * g->nz + k];
                for (std::size_t q = 0; q < c.size(); q += d) {
                    double dist2 = 0;
                    for (int e = 0; e < d; ++e) dist2 += (c[q + e] - p[e]) * (c[q + e] - p[e]);
                    // A point exactly at limit does not refuse.
                    if (dist2 < limit2) return;
                }
            }
        }
    }
    status = 0;
}

} // namespace kavrix
