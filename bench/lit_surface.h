// The surface the 3D benchmarks shade: z = 5 + 4 sin(x/2) cos(y/3) on an n by
// n grid over 0..10 in both directions.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace kavrix::bench {

struct LitSurface {
    std::vector<double> x, z; // the grid lines (also those of Y) and z[i * n + j]

    explicit LitSurface(int n) : x(static_cast<std::size_t>(n)), z(static_cast<std::size_t>(n) * n)
    {
        for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = 10.0 * i / (n - 1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                z[static_cast<std::size_t>(i) * n + j] =
                    5 + 4 * std::sin(x[static_cast<std::size_t>(i)] / 2) *
                            std::cos(x[static_cast<std::size_t>(j)] / 3);
    }
};

} // namespace kavrix::bench
