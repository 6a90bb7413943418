// FITS files: the thread's open file with its current header-data unit,
// the reading of a unit's header and the value types of header cards.
// Every size and offset is 64-bit and checked against the file, so a
// header that claims more than the file holds is found, never followed.
#pragma once
#ifndef KAVRIX_BUILDING
#error "fits.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <string_view>
#include <vector>

#include "raster/readers/byte_reader.h"

namespace kavrix {

namespace fits {

inline constexpr int kCardBytes = 80;
inline constexpr int kBlockBytes = 2880;
// Axes of a unit: the standard allows NAXIS up to 999.
inline constexpr int kMaxAxes = 999;

// Value types of a card, as fitstyp returns them.
enum ValueType : int {
    kInteger = 0,
    kFloat = 1,
    kEmptyString = 2,
    kString = 3,
    kTrue = 4,
    kFalse = 5,
    kComplexInteger = 6,
    kComplexFloat = 7,
    kNoValue = 8,
    kUndefined = 9, // no "= " after the keyword, or a quote that is not closed
};

// The type of a card's value.
ValueType value_type(std::string_view card);

// The text after "= " of a card (empty when it has none).
std::string_view value_text(std::string_view card);

// What the header of one unit says.
struct UnitHeader {
    int kind = 0; // 0 primary or other, 1 IMAGE, 2 TABLE, 3 BINTABLE
    int bitpix = -1;
    int naxis = -1;                      // -1 not found; -2 outside 0 .. kMaxAxes
    std::vector<std::int64_t> axisSizes; // NAXIS entries, -1 while not found
    std::int64_t pcount = 0, gcount = 1;
    bool randomGroups = false;
    std::uint64_t headerBytes = 0; // whole blocks; 0 when not one card could be read
};

// Reads the header that starts at offset. extension: XTENSION gives the
// unit's kind (fitshdu; the primary header of fitsopn has kind 0).
UnitHeader read_unit_header(ByteReader &in, std::uint64_t offset, bool extension);

// Bytes of the data array, |BITPIX| / 8 per value (1 below 8 bits) times
// the axis sizes; false when it does not fit in 64 bits or an axis is
// missing.
bool data_bytes(const UnitHeader &h, std::uint64_t &bytes);

// Bytes the unit's data takes in the file, with the heap of PCOUNT and the
// GCOUNT groups the standard counts, rounded up to whole blocks.
bool padded_unit_data_bytes(const UnitHeader &h, std::uint64_t &bytes);

} // namespace fits

// The thread's open FITS file (raster.fitsFile).
struct FitsFile {
    ByteReader stream;
    int unitNumber = 1;
    std::uint64_t unitOffset = 0;
    std::uint64_t dataOffset = 0;
    fits::UnitHeader header;
};

} // namespace kavrix
