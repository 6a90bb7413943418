// Limits of the raster subsystem, each with its reason, and the one checked
// multiplication that every size product goes through.
#pragma once
#ifndef KAVRIX_BUILDING
#error "limits.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <cstdint>

namespace kavrix::raster_limits {

// Longest side of a raster in pixels. Keeps every pixel coordinate, and the
// sum or difference of two of them plus a pen width, far inside int.
inline constexpr int kMaxSide = 1 << 16;

// Largest raster block in bytes (1 GiB). The PNG writer holds the filtered
// rows (up to 3/4 of this for an RGBA raster plus a byte per row) and their
// compressed form at once; both stay below 2^31 - 1, the largest PNG chunk
// length and the largest size the int results of rbfpng can give.
inline constexpr std::size_t kMaxBytes = std::size_t{1} << 30;

// Widest pen in pixels. Wider pens cover any raster already; the bound keeps
// the circle and run loops of round caps and symbol outlines short.
inline constexpr int kMaxPenWidth = 2 * kMaxSide;

// Largest symbol size in pixels, for the same reason.
inline constexpr int kMaxSymbolSize = 2 * kMaxSide;

// Crossings kept per row by the polygon filler; a row with more is filled
// from the first 99 (in edge order) and reported.
inline constexpr int kMaxRowCrossings = 99;

// Largest file of the formats whose sizes and offsets are 32-bit fields
// (BMP, TIFF): a larger picture is refused, never written with a field cut.
inline constexpr std::size_t kMax32BitFile = 0xFFFFFFFFu;

// Longest side of a GIF picture: its sides are 16-bit fields.
inline constexpr int kMaxGifSide = 65535;

// Largest number in the picture file's header, whose numbers stand in five
// characters; the bytes of a row are the number that reaches it first.
inline constexpr int kMaxPictureField = 99999;

// a * b into *product; false when it does not fit in std::size_t or exceeds
// limit. Negative factors never fit.
[[nodiscard]] inline bool checked_multiply(long long a, long long b, std::size_t limit,
                                           std::size_t *product)
{
    if (a < 0 || b < 0) return false;
    const auto ua = static_cast<unsigned long long>(a);
    const auto ub = static_cast<unsigned long long>(b);
    if (ua != 0 && ub > limit / ua) return false;
    *product = static_cast<std::size_t>(ua * ub);
    return *product <= limit;
}

} // namespace kavrix::raster_limits
