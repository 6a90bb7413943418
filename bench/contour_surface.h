// What the contour benchmarks share: the surface of bench/peers/contours (a
// few hills and valleys over [0, 2 pi]^2 with 20 levels over its range) and
// the same surface as two triangles per cell.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace kavrix::bench {

inline constexpr int kSurfaceLevels = 20;

// z[i * n + j] at (x[i], x[j]).
struct ContourSurface {
    int n;
    std::vector<double> x, z;
    double levels[kSurfaceLevels];

    explicit ContourSurface(int size) : n(size), x(size), z(static_cast<std::size_t>(size) * size)
    {
        for (int i = 0; i < n; ++i) x[i] = 2 * M_PI * i / (n - 1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                z[static_cast<std::size_t>(i) * n + j] =
                    std::sin(3 * x[i]) * std::cos(2 * x[j]) + 0.5 * std::sin(x[i] + x[j]);
        for (int k = 0; k < kSurfaceLevels; ++k)
            levels[k] = -1.5 + 3.0 * (k + 0.5) / kSurfaceLevels;
    }
};

// The nodes of an n x n grid (lines at lines[0..n-1] in both directions) as
// scattered points, node (i, j) at (lines[i], lines[j]), two triangles per
// cell, point numbers 1-based.
struct SurfaceTriangles {
    std::vector<double> x, y;
    std::vector<int> i1, i2, i3;

    explicit SurfaceTriangles(const ContourSurface &s) : SurfaceTriangles(s.n, s.x.data()) {}

    SurfaceTriangles(int n, const double *lines)
    {
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                x.push_back(lines[i]);
                y.push_back(lines[j]);
            }
        }
        const auto node = [&](int i, int j) { return i * n + j + 1; };
        for (int i = 0; i + 1 < n; ++i) {
            for (int j = 0; j + 1 < n; ++j) {
                i1.insert(i1.end(), {node(i, j), node(i + 1, j + 1)});
                i2.insert(i2.end(), {node(i + 1, j), node(i, j + 1)});
                i3.insert(i3.end(), {node(i + 1, j + 1), node(i, j)});
            }
        }
    }
    int count() const { return static_cast<int>(i1.size()); }
};

} // namespace kavrix::bench
