// Line integral convolution: the texture averaged along the stream line
// through every cell. The tracer runs in grid index space; in the fast mode
// one traced line gives values to the cells along it, the averaging window
// sliding with a running sum.

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "contour/stream_tracer.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// The input and output matrices of one call.
struct LicMaps {
    int nx, ny;
    const int *texture;
    int *counts;
    double *sums;
};

// Points of a traced line by half: down(0) and up(0) are the seed.
struct LicLine {
    const StreamLine &line;

    int down_count() const { return std::max(line.nf, 1); }
    int up_count() const { return std::max(line.nb, 1); }
    int up_index(int k) const { return (line.nf == 0 ? 0 : line.nf) + k; }
    int down_index(int k) const { return k; }
};

// The sliding window: its mean and how many samples it holds.
struct LicWindow {
    double mean = 0;
    int count = 0;
};

// The grid cell of point k of the line, or -1 outside the grid.
long long lic_cell(const LicMaps &m, const StreamLine &line, int k)
{
    const double cx = std::trunc(line.x[k]), cy = std::trunc(line.y[k]);
    if (!(cx >= 0 && cx < m.nx && cy >= 0 && cy < m.ny)) return -1;
    return static_cast<long long>(cx) * m.ny + static_cast<long long>(cy);
}

// Adds (sign 1) or removes (sign -1) the sample at point k to the window.
void lic_sample(const LicMaps &m, const StreamLine &line, int k, int sign, LicWindow &w)
{
    const long long cell = lic_cell(m, line, k);
    if (cell < 0) return;
    const double sum = w.mean * w.count + sign * static_cast<double>(m.texture[cell]);
    w.count += sign;
    if (w.count >= 1) w.mean = sum / w.count;
}

void lic_deposit(const LicMaps &m, const StreamLine &line, int k, const LicWindow &w)
{
    const long long cell = lic_cell(m, line, k);
    if (cell < 0 || m.counts[cell] == INT_MAX) return;
    m.sums[cell] += w.mean;
    ++m.counts[cell];
}

// The window at the seed: the seed and up to L points on each half.
void qqlic0(const LicMaps &m, const StreamLine &line, int L, LicWindow &w)
{
    const LicLine l{line};
    w = LicWindow{};
    lic_sample(m, line, 0, 1, w);
    for (int k = 1; k <= L && k < l.down_count(); ++k) lic_sample(m, line, l.down_index(k), 1, w);
    for (int k = 1; k <= L && k < l.up_count(); ++k) lic_sample(m, line, l.up_index(k), 1, w);
    lic_deposit(m, line, 0, w);
}

// Moves the window to point k of one half (upstream false: downstream): the
// point L further on enters, the one L + 1 behind leaves, reaching over the
// seed into the other half while k <= L.
void lic_slide(const LicMaps &m, const StreamLine &line, int k, int L, bool upstream, LicWindow &w)
{
    const LicLine l{line};
    auto index = [&](bool up, int j) { return up ? l.up_index(j) : l.down_index(j); };
    const int here = upstream ? l.up_count() : l.down_count();
    const int there = upstream ? l.down_count() : l.up_count();
    if (static_cast<long long>(k) + L < here) lic_sample(m, line, index(upstream, k + L), 1, w);
    if (k > L)
        lic_sample(m, line, index(upstream, k - L - 1), -1, w);
    else if (L - k + 1 < there)
        lic_sample(m, line, index(!upstream, L - k + 1), -1, w);
    lic_deposit(m, line, index(upstream, k), w);
}

void qqlic1(const LicMaps &m, const StreamLine &line, int k, int L, LicWindow &w)
{
    lic_slide(m, line, k, L, false, w);
}

void qqlic2(const LicMaps &m, const StreamLine &line, int k, int L, LicWindow &w)
{
    lic_slide(m, line, k, L, true, w);
}

void convolve(GlobalRecord *ctx, const StreamGrid &g, const StreamReach &reach, const LicMaps &m)
{
    const ContourFields &c = ctx->contour;
    const int L = c.licKernelLength, M = c.licMaxReuse;
    StreamLine line;
    for (int i = 0; i < m.nx; ++i) {
        for (int j = 0; j < m.ny; ++j) {
            const long long cell = static_cast<long long>(i) * m.ny + j;
            if (m.counts[cell] >= c.licHits) continue;
            // Seeds at cell centres, the last column and row on the box edge,
            // so that they get values of their own too.
            const double sx = std::min(i + 0.5, m.nx - 1.0), sy = std::min(j + 0.5, m.ny - 1.0);
            qqstm0(ctx, g, reach, sx, sy, 0, line);
            if (line.nf + line.nb == 0) continue;
            LicWindow seed;
            qqlic0(m, line, L, seed);
            if (c.licFast != 1) continue;
            LicWindow w = seed;
            for (int k = 1; k <= M && k < line.nf; ++k) qqlic1(m, line, k, L, w);
            w = seed;
            for (int k = 1; k <= M && k < line.nb; ++k) qqlic2(m, line, k, L, w);
        }
    }
}

// The averages, weighted by the relative vector length with licScale.
void finish_convolution(const GlobalRecord *ctx, const double *u, const double *v, const LicMaps &m)
{
    const long long n = static_cast<long long>(m.nx) * m.ny;
    double largest = 0;
    for (long long k = 0; k < n; ++k) largest = std::max(largest, std::hypot(u[k], v[k]));
    const bool scale =
        ctx->contour.licScale == 1 && largest > ctx->kernel.epsilon && std::isfinite(largest);
    for (long long k = 0; k < n; ++k) {
        if (m.counts[k] != 0) m.sums[k] /= m.counts[k];
        if (scale) m.sums[k] *= std::hypot(u[k], v[k]) / largest;
    }
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void licpts(const double *u, const double *v, int nx, int ny, const int *itmat,
                       int *iwmat, double *wmat)
{
    GlobalRecord *ctx = jqqlev(1, 3, "licpts");
    if (ctx == nullptr) return;
    if (nx < 2 || ny < 2) {
        warni1(ctx, 2, nx < 2 ? nx : ny);
        return;
    }
    if (u == nullptr || v == nullptr || itmat == nullptr || iwmat == nullptr || wmat == nullptr ||
        static_cast<long long>(nx) * ny > INT_MAX) {
        warnin(ctx, 2);
        return;
    }
    const ContourFields &c = ctx->contour;
    const long long points = 1LL + c.licMaxReuse + c.licKernelLength;
    if (points > INT_MAX) {
        warnin(ctx, 2);
        return;
    }
    // Lines long enough for the kernel and its reuse, in steps of the LIC
    // stream length over the grid.
    const StreamReach reach{c.licStreamLength / (nx - 1), static_cast<int>(points)};
    try {
        std::vector<double> xs(static_cast<std::size_t>(nx)), ys(static_cast<std::size_t>(ny));
        for (int i = 0; i < nx; ++i) xs[i] = i;
        for (int j = 0; j < ny; ++j) ys[j] = j;
        const long long n = static_cast<long long>(nx) * ny;
        std::fill(iwmat, iwmat + n, 0);
        std::fill(wmat, wmat + n, 0.0);
        const LicMaps m{nx, ny, itmat, iwmat, wmat};
        convolve(ctx, make_stream_grid(u, v, nx, ny, xs.data(), ys.data()), reach, m);
        finish_convolution(ctx, u, v, m);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
    }
}

} // extern "C"
