// Byte swapping and bit-field moves for binary formats, and the Shell sort of
// paired arrays.

#include <cstdint>
#include <utility>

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

void shell_sort(double *x, double *y, int n, bool ascending)
{
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < n; ++i) {
            for (int j = i - gap; j >= 0; j -= gap) {
                const bool out_of_order = ascending ? x[j] > x[j + gap] : x[j + gap] > x[j];
                if (!out_of_order) break;
                std::swap(x[j], x[j + gap]);
                if (y != nullptr) std::swap(y[j], y[j + gap]);
            }
        }
    }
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
