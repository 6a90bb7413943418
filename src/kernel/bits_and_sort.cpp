// Byte swapping and bit-field moves for binary formats, and the Shell sort of
// paired arrays.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace {

// Shifts that reach or pass the word size give 0 instead of being undefined.
std::uint32_t shift_left(std::uint32_t v, int n, int bits)
{
    return (n < 0 || n >= bits) ? 0u : v << n;
}
std::uint32_t shift_right(std::uint32_t v, int n, int bits)
{
    return (n < 0 || n >= bits) ? 0u : v >> n;
}

std::uint32_t high_bits_mask(int nbits, int bits)
{
    if (nbits <= 0) return 0;
    if (nbits >= bits) return bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    const std::uint32_t word = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    return word & ~((1u << (bits - nbits)) - 1);
}

} // namespace

namespace kavrix {

bool sort_order(GlobalRecord *ctx, const char *order, bool &ascending)
{
    const char first = order != nullptr ? order[0] : '\0';
    ascending = first == 'A' || first == 'a';
    if (ascending || first == 'D' || first == 'd') return true;
    if (ctx->kernel.level == 0) ctx->kernel.messageUnit = 6;
    warnc1(ctx, 2, order != nullptr ? order : "");
    return false;
}

namespace {

// The sort step by step: within the chain of every gap, an element moves
// down past each element that it does not stand above in the order (for
// ascending order, one that is not smaller than it), so equal values are
// exchanged too and NaN, which compares false with everything, is passed
// and passes. Needs no memory; used when the faster form cannot get its own.
void shell_sort_stepwise(double *x, double *y, int n, bool ascending)
{
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < n; ++i) {
            for (int j = i - gap; j >= 0; j -= gap) {
                const bool in_order = ascending ? x[j + gap] > x[j] : x[j] > x[j + gap];
                if (in_order) break;
                std::swap(x[j], x[j + gap]);
                if (y != nullptr) std::swap(y[j], y[j + gap]);
            }
        }
    }
}

bool sorts_before(double a, double b, bool ascending)
{
    return ascending ? a < b : a > b;
}

// A NaN of a chain: its values, kept aside while the numbers are sorted.
struct NanEntry {
    double x, y;
};

// The same arrangement as the step-by-step sort, without its walks past runs
// of equal values (on a constant array of a million values they take hours).
// In one pass each chain (the elements first, first + gap, ...) ends as
// inserting its elements one by one leaves it:
// - The numbers end in order, and an arriving number goes below every equal
//   one already there, so equal numbers end in reverse order of arrival:
//   insertion that exchanges only neighbours out of order (which keeps equal
//   numbers in their order of arrival), then each run of equal numbers
//   turned round.
// - An arriving NaN walks to the bottom, and a number passes NaN on its way,
//   so a NaN stays glued below the element that was the bottom one when it
//   arrived (at the top when it came first); a number that arrives below
//   all others becomes the new bottom element.
// Chains without NaN are worked on together, in the order of the array, so
// that memory is read in streams; chains with NaN one by one.
class ShellSorter {
public:
    // Throws std::bad_alloc before touching the arrays.
    ShellSorter(double *x, double *y, std::size_t n, bool ascending)
        : x_(x), y_(y), n_(n), ascending_(ascending), runEnd_(new std::uint32_t[n]),
          runStart_(new std::uint32_t[n / 2 + 1]), nanChain_(new bool[n / 2 + 1])
    {
        const auto nan_count = static_cast<std::size_t>(
            std::count_if(x, x + n, [](double v) { return std::isnan(v); }));
        if (nan_count > 0) {
            nans_.reset(new NanEntry[nan_count]);
            arrival_.reset(new std::uint32_t[n]);
            gluedBelow_.reset(new std::uint32_t[n + 1]);
            nextGlued_.reset(new std::uint32_t[nan_count]);
        }
    }

    void sort()
    {
        for (std::size_t gap = n_ / 2; gap > 0; gap /= 2) {
            const bool nan = find_nan_chains(gap);
            for (std::size_t first = 0; nan && first < gap; ++first)
                if (nanChain_[first]) arrange_chain_with_nan(first, gap);
            insert_in_chains(gap, nan);
            turn_equal_runs(gap, nan);
        }
    }

private:
    static constexpr std::uint32_t kNoNan = 0xFFFFFFFFu;

    void exchange(std::size_t a, std::size_t b)
    {
        std::swap(x_[a], x_[b]);
        if (y_ != nullptr) std::swap(y_[a], y_[b]);
    }

    // Marks the chains of this gap that hold NaN; NaN moves with every pass.
    bool find_nan_chains(std::size_t gap)
    {
        if (nans_ == nullptr) return false;
        std::fill(nanChain_.get(), nanChain_.get() + gap, false);
        for (std::size_t base = 0; base < n_; base += gap)
            for (std::size_t r = 0; r < gap && base + r < n_; ++r)
                if (std::isnan(x_[base + r])) nanChain_[r] = true;
        return true;
    }

    // Insertion of every chain without NaN, exchanging neighbours out of order.
    void insert_in_chains(std::size_t gap, bool nan)
    {
        for (std::size_t base = gap; base < n_; base += gap)
            for (std::size_t r = 0; r < gap && base + r < n_; ++r) {
                if (nan && nanChain_[r]) continue;
                for (std::size_t j = base + r;
                     j >= gap && sorts_before(x_[j], x_[j - gap], ascending_); j -= gap)
                    exchange(j, j - gap);
            }
    }

    // Turns round each run of equal numbers in the chains without NaN: a
    // backward sweep notes where each element's run ends, a forward sweep
    // exchanges each element of the first half of a run with its mirror.
    void turn_equal_runs(std::size_t gap, bool nan)
    {
        const std::size_t last_base = (n_ - 1) / gap * gap;
        bool any_run = false;
        for (std::size_t base = last_base + gap; base > 0;) {
            base -= gap;
            const auto k = static_cast<std::uint32_t>(base / gap);
            for (std::size_t r = gap; r-- > 0;) {
                const std::size_t i = base + r;
                if (i >= n_) continue;
                const bool joined = i + gap < n_ && x_[i + gap] == x_[i];
                runEnd_[i] = joined ? runEnd_[i + gap] : k + 1;
                any_run = any_run || joined;
            }
        }
        if (!any_run) return;
        std::uint32_t k = 0;
        for (std::size_t base = 0; base < n_; base += gap, ++k)
            for (std::size_t r = 0; r < gap && base + r < n_; ++r) {
                const std::size_t i = base + r;
                if (k == 0 || !(x_[i] == x_[i - gap])) runStart_[r] = k;
                if (nan && nanChain_[r]) continue;
                const std::uint32_t mirror = runStart_[r] + runEnd_[i] - 1 - k;
                if (mirror > k) exchange(i, r + mirror * gap);
            }
    }

    // One chain with NaN: its numbers are gathered at its bottom with their
    // places of arrival and sorted there, its NaN set aside; then, from the
    // top down, every element goes to its final place, each number with the
    // NaN glued below it.
    void arrange_chain_with_nan(std::size_t first, std::size_t gap)
    {
        const auto at = [first, gap](std::size_t k) { return first + k * gap; };
        const auto m = static_cast<std::uint32_t>((n_ - 1 - first) / gap + 1);
        const std::uint32_t top = m; // the glue place above all
        std::fill(gluedBelow_.get(), gluedBelow_.get() + top + 1, kNoNan);
        std::uint32_t numbers = 0, nans = 0, bottom = top;
        bool bottom_is_nan = false;
        double extreme = 0; // the smallest number so far (the largest descending)
        for (std::uint32_t k = 0; k < m; ++k) {
            const double v = x_[at(k)], w = y_ != nullptr ? y_[at(k)] : 0.0;
            if (std::isnan(v)) {
                nans_[nans] = {v, w};
                nextGlued_[nans] = kNoNan;
                (bottom_is_nan ? nextGlued_[bottom] : gluedBelow_[bottom]) = nans;
                bottom = nans++;
                bottom_is_nan = true;
                continue;
            }
            if (numbers == 0 || !sorts_before(extreme, v, ascending_)) {
                bottom = k;
                bottom_is_nan = false;
                extreme = v;
            }
            x_[at(numbers)] = v;
            if (y_ != nullptr) y_[at(numbers)] = w;
            arrival_[numbers++] = k;
        }
        const auto exchange_numbers = [&](std::uint32_t a, std::uint32_t b) {
            exchange(at(a), at(b));
            std::swap(arrival_[a], arrival_[b]);
        };
        for (std::uint32_t i = 1; i < numbers; ++i)
            for (std::uint32_t j = i; j > 0 && sorts_before(x_[at(j)], x_[at(j - 1)], ascending_);
                 --j)
                exchange_numbers(j, j - 1);
        for (std::uint32_t k = 0; k < numbers;) {
            std::uint32_t end = k + 1;
            while (end < numbers && x_[at(end)] == x_[at(k)]) ++end;
            for (std::uint32_t a = k, b = end - 1; a < b; ++a, --b) exchange_numbers(a, b);
            k = end;
        }
        // From the top down: a number never moves below its sorted place, so
        // the places written are free. The NaN glued below a place come
        // below it in the order of their chain (the last one lowest).
        std::size_t p = m;
        const auto put_glued = [&](std::uint32_t place) {
            for (std::uint32_t g = gluedBelow_[place]; g != kNoNan; g = nextGlued_[g]) {
                x_[at(--p)] = nans_[g].x;
                if (y_ != nullptr) y_[at(p)] = nans_[g].y;
            }
        };
        put_glued(top);
        for (std::uint32_t i = numbers; i-- > 0;) {
            --p;
            if (p != i) {
                x_[at(p)] = x_[at(i)];
                if (y_ != nullptr) y_[at(p)] = y_[at(i)];
            }
            put_glued(arrival_[i]);
        }
    }

    double *x_, *y_;
    std::size_t n_;
    bool ascending_;
    std::unique_ptr<std::uint32_t[]> runEnd_, runStart_;
    std::unique_ptr<bool[]> nanChain_;
    // Chains with NaN: the NaN set aside, the places of arrival of the
    // numbers, the first NaN glued below each place and the next below each NaN.
    std::unique_ptr<NanEntry[]> nans_;
    std::unique_ptr<std::uint32_t[]> arrival_, gluedBelow_, nextGlued_;
};

} // namespace

void shell_sort(double *x, double *y, int n, bool ascending)
{
    if (n < 2) return;
    std::unique_ptr<ShellSorter> sorter;
    try {
        sorter = std::make_unique<ShellSorter>(x, y, static_cast<std::size_t>(n), ascending);
    } catch (const std::bad_alloc &) {
        shell_sort_stepwise(x, y, n, ascending);
        return;
    }
    sorter->sort();
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API short bitsi2(int nbits, short in, int shl, short out, int shr)
{
    const std::uint32_t word = static_cast<std::uint16_t>(in);
    std::uint32_t field = shift_left(word, shl, 16) & high_bits_mask(nbits, 16);
    field = shift_right(field, shr, 16);
    const std::uint32_t result = static_cast<std::uint16_t>(out) | field;
    return static_cast<short>(static_cast<std::uint16_t>(result));
}

KAVRIX_API int bitsi4(int nbits, int in, int shl, int out, int shr)
{
    const auto word = static_cast<std::uint32_t>(in);
    std::uint32_t field = shift_left(word, shl, 32) & high_bits_mask(nbits, 32);
    field = shift_right(field, shr, 32);
    return static_cast<int>(static_cast<std::uint32_t>(out) | field);
}

KAVRIX_API void swapi2(short *a, int n)
{
    if (a == nullptr) return;
    for (int i = 0; i < n; ++i) {
        const auto v = static_cast<std::uint16_t>(a[i]);
        a[i] = static_cast<short>(static_cast<std::uint16_t>((v >> 8) | (v << 8)));
    }
}

KAVRIX_API void swapi4(int *a, int n)
{
    if (a == nullptr) return;
    for (int i = 0; i < n; ++i) {
        const auto v = static_cast<std::uint32_t>(a[i]);
        a[i] = static_cast<int>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) |
                                (v << 24));
    }
}

KAVRIX_API void sortr2(double *x, double *y, int n, const char *order)
{
    GlobalRecord *ctx = jqqlev(0, 3, "sortr2");
    if (ctx == nullptr) return;
    bool ascending = true;
    if (!sort_order(ctx, order, ascending)) return;
    if (x == nullptr || y == nullptr) return;
    shell_sort(x, y, n, ascending);
}

} // extern "C"
