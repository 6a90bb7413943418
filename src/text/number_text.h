// The texts of the number routines: a value in one of the five number
// formats with the number mode applied, ready for the text pipeline.
#pragma once
#ifndef KAVRIX_BUILDING
#error "number_text.h is internal to the Kavrix library"
#endif

#include <string>

namespace kavrix {

// Number formats of numfmt.
inline constexpr int kFormatFloat = 0;
inline constexpr int kFormatExp = 1;
inline constexpr int kFormatFexp = 2;
inline constexpr int kFormatLog = 3;
inline constexpr int kFormatXexp = 4;

// The number mode of numode: decimal character, group character and sign
// character, where '0' means none for the last two.
struct NumberMode {
    char decimal;
    char group;
    char sign;
};

// Applies the number mode to the digits of a formatted number: the first
// "." becomes the decimal character, the integer digits are grouped by
// threes from the right and the fraction digits by threes from the left, and
// the sign character goes in front of a number without a minus sign.
std::string gnustr(const std::string &number, NumberMode mode);

// The text that number draws for x with ndig decimals in format: FLOA the
// number; EXP and FEXP mantissa and exponent; LOG "10" with x raised; XEXP
// mantissa, "{D}" (the multiplication sign through the first mixed-alphabet
// pair) and the power of ten. The exponent parts use the exponent and reset
// characters. NaN and infinity give "NaN", "Inf" or "-Inf" in every format.
std::string format_number_text(double x, int ndig, int format, NumberMode mode,
                               char exponentChar, char resetChar);

} // namespace kavrix
