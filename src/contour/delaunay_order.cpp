// The orders in which the Delaunay triangulation inserts its points. The
// spatial one is a biased randomised insertion order (Amenta, Choi and
// Rote, 2003): each point draws a round at random, the last round taking
// half of the points, the one before a quarter and so on, and each round is
// sorted along a Hilbert curve. Consecutive points then lie close together,
// so the walk that locates each one is short, while the random rounds keep
// inputs such as points along a parabola from making every cavity large.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "contour/delaunay.h"

namespace kavrix {

namespace {

constexpr int kHilbertBits = 13;        // cells per side: 8192
constexpr std::size_t kFirstRound = 64; // about the points of the first round
constexpr int kMaxRounds = 31;          // so that a round number fits in 5 bits

// The position of cell (cx, cy) along a Hilbert curve over 2^kHilbertBits
// cells a side.
std::uint32_t hilbert_position(std::uint32_t cx, std::uint32_t cy)
{
    const std::uint32_t side = 1u << kHilbertBits;
    std::uint32_t position = 0;
    for (std::uint32_t s = side / 2; s > 0; s /= 2) {
        const std::uint32_t rx = (cx & s) != 0, ry = (cy & s) != 0;
        position += s * s * ((3 * rx) ^ ry);
        // Turn the quadrant so that the curve inside it starts and ends
        // where its neighbours join it: mirrored in the lower right one,
        // transposed in both lower ones. Masks, not branches: the branches
        // would be mispredicted half of the time.
        const std::uint32_t mirror = (0u - (rx & (ry ^ 1u))) & (side - 1);
        cx ^= mirror;
        cy ^= mirror;
        const std::uint32_t transpose = (cx ^ cy) & (0u - (ry ^ 1u));
        cx ^= transpose;
        cy ^= transpose;
    }
    return position;
}

// A fixed pseudo-random number for point i (splitmix64): the same order
// on every platform and in every run.
std::uint64_t point_random(std::uint64_t i)
{
    std::uint64_t z = (i + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Sorts keys by their upper 32 bits, keeping the order of equal ones: a
// radix sort in three passes of 11 bits (two of its arrays, no comparisons).
void sort_by_upper_half(std::vector<std::uint64_t> &keys)
{
    constexpr int kDigitBits = 11;
    constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
    std::vector<std::uint64_t> sorted(keys.size());
    std::vector<std::size_t> start(kDigits);
    for (int shift = 32; shift < 64; shift += kDigitBits) {
        const auto digit = [shift](std::uint64_t key) { return (key >> shift) & (kDigits - 1); };
        std::fill(start.begin(), start.end(), 0);
        for (const std::uint64_t key : keys) ++start[digit(key)];
        std::exclusive_scan(start.begin(), start.end(), start.begin(), std::size_t{0});
        for (const std::uint64_t key : keys) sorted[start[digit(key)]++] = key;
        keys.swap(sorted);
    }
}

} // namespace

std::vector<int> spatial_insertion_order(const double *x, const double *y, int n)
{
    std::vector<int> order(static_cast<std::size_t>(std::max(n, 0)));
    if (order.empty()) return order;
    // Halves, so that no difference of finite coordinates overflows.
    const auto [xlo, xhi] = std::minmax_element(x, x + n);
    const auto [ylo, yhi] = std::minmax_element(y, y + n);
    const double left = 0.5 * *xlo, bottom = 0.5 * *ylo;
    const double extent = std::max(0.5 * *xhi - left, 0.5 * *yhi - bottom);
    const double lastCell = (1u << kHilbertBits) - 1;
    const double toCell = extent > 0 ? lastCell / extent : 0;
    int rounds = 0;
    while (rounds < kMaxRounds && (kFirstRound << rounds) < order.size()) ++rounds;
    // One key per point: round and Hilbert position above the point's own
    // position, so that one sort of integers gives the order.
    std::vector<std::uint64_t> keys(order.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const double cx = std::clamp((0.5 * x[i] - left) * toCell, 0.0, lastCell);
        const double cy = std::clamp((0.5 * y[i] - bottom) * toCell, 0.0, lastCell);
        const std::uint32_t cell =
            hilbert_position(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
        const int late = std::countr_zero(point_random(i) | (1ULL << rounds));
        const std::uint64_t round = static_cast<std::uint64_t>(rounds - late);
        keys[i] = round << 58 | static_cast<std::uint64_t>(cell) << 32 | i;
    }
    sort_by_upper_half(keys);
    for (std::size_t i = 0; i < keys.size(); ++i)
        order[i] = static_cast<int>(keys[i] & 0xFFFFFFFFu);
    return order;
}

std::vector<std::pair<double, int>> x_order_keys(const double *x, int n)
{
    // Pairs, so that the keys compared lie side by side: a sort of
    // positions that read X through them misses the cache on large sets.
    std::vector<std::pair<double, int>> keys;
    keys.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) keys.emplace_back(x[i], -i);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<int> x_insertion_order(const double *x, int n)
{
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (const auto &key : x_order_keys(x, n)) order.push_back(-key.second);
    return order;
}

} // namespace kavrix
