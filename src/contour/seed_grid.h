// The seed grid of evenly spaced stream lines: every point of every drawn
// line is filed into square cells of the line separation, so that a new seed
// or line point is tested against its neighbouring cells only; the drawn
// lines are queued, and new seeds are taken beside each line in turn.
#pragma once
#ifndef KAVRIX_BUILDING
#error "seed_grid.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <vector>

namespace kavrix {

struct GlobalRecord;

struct SeedGrid {
    double xmin, xmax, ymin, ymax, zmin, zmax;
    double cellSize;
    int dims;       // 2 or 3
    int nx, ny, nz; // cell counts
    int lineCount;
    int lineCapacity;
    int currentLine; // -1 until a first line is filed

    struct Line {
        std::vector<double> points; // dims values per point
        int nf, nb;
    };
    // Cell point lists grow geometrically (vector), dims values per point.
    std::vector<std::vector<double>> cells;
    std::vector<Line> lines;
    std::uint8_t noMemory;
};

// Mode 0 creates the grid in the record (status 1 without memory or for a
// box that needs more cells than can be counted); mode 1 frees it (status 1
// when points were lost for lack of memory).
void qqseed1(GlobalRecord *ctx, double xmin, double xmax, double ymin, double ymax, double zmin,
             double zmax, double cellSize, int dims, int mode, int &status);

// Files a traced line of nf + nb points (bz only in three dimensions) and
// queues it; notFirst 0 makes it the current line. status 1: not filed.
void qqseed4(GlobalRecord *ctx, const double *bx, const double *by, const double *bz, int nf,
             int nb, int notFirst, int &status);

// Frees the current line's points and copies the next queued line into the
// buffers (which hold room for it); status 1 when the queue is exhausted.
void qqseed2(GlobalRecord *ctx, std::vector<double> &bx, std::vector<double> &by,
             std::vector<double> *bz, int &nf, int &nb, int &status);

// status 0 when no filed point lies closer than cellSize x factor to the
// point, 1 when one does or when the point lies outside the grid.
void qqseed3(const GlobalRecord *ctx, double x, double y, double z, double factor, int &status);

} // namespace kavrix
