// Internal helpers of the axis setters: which axes an axis string selects,
// and the three-letter targets (BAR, PIE, CON, POL) some setters take in
// place of axes.
#pragma once
#ifndef KAVRIX_BUILDING
#error "axis_options.h is internal to the Kavrix library"
#endif

#include <string>

namespace kavrix {

struct GlobalRecord;

// The first three characters of text, upper-cased and padded with blanks.
std::string first_three_upper(const char *text);

// Bits 0, 1, 2 for the axes X, Y, Z whose letter occurs among the first
// three characters of an axis string.
unsigned selected_axes(const char *axes);

// Stores value in the per-axis field of every selected axis (gaxsop).
template <class T> void gaxsop(const char *axes, T value, T (&field)[3])
{
    const unsigned selection = selected_axes(axes);
    for (int i = 0; i < 3; ++i)
        if ((selection & (1u << i)) != 0) field[i] = value;
}

// Exchanges the settings of two axes (1 X, 2 Y, 3 Z) so that the routine
// drawing one can draw the other; a second call restores them.
void swapxy(GlobalRecord *ctx, int axis1, int axis2);

} // namespace kavrix
