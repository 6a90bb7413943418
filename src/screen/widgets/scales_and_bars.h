// Scales and progress bars as the rest of the widget folder sees them: the
// progress bar's record and look, its painting into the main widget's
// window, the scale's bar positions and value label, and what a person's
// scroll request does to a scale.
#pragma once
#ifndef KAVRIX_BUILDING
#error "scales_and_bars.h is internal to the Kavrix library"
#endif

#include <cstdint>

#include "screen/platform/window_system.h"

namespace kavrix {

struct WidgetState;

// A progress bar's range, value and place (pixels in the client window of
// its main widget), kept as single-precision values.
struct ProgressBarRecord {
    float minimum = 0.0f;
    float maximum = 0.0f;
    float step = 0.0f; // the part of the range one block of a non-smooth bar stands for
    float value = 0.0f;
    float x = 0.0f, y = 0.0f;
    float width = 0.0f, height = 0.0f;
};

// Bits of ProgressBarStyle::flags.
inline constexpr int kBarSmooth = 1;
inline constexpr int kBarVertical = 2;
inline constexpr int kBarLabel = 4;
inline constexpr int kBarBackground = 8;
inline constexpr int kBarFrame = 16;

// A progress bar's look; colours are 0x00BBGGRR.
struct ProgressBarStyle {
    int flags = 0;
    std::uint32_t background = 0;
    std::uint32_t label = 0;
    std::uint32_t bar = 0;
};

// x as the single-precision value the widgets keep, values beyond its range
// held at its largest ones.
float single_of(double x);

// Paints the progress bar at index into its main widget's window, or every
// progress bar for -1.
void qqPlotPBars(WidgetState *s, int index);

// The bar position of value on a scale of n positions from minimum to
// maximum: counted from the minimum on a horizontal scale, from the maximum
// on a vertical one (its maximum is at the top). Rounded to the nearest
// position, or truncated toward zero; kept within 0 to n.
int scale_position(int n, double value, double minimum, double maximum, bool vertical, bool round);

// Shows value with the scale's decimals in the value label of the scale at
// index, also while the label is hidden; never in the label of a scale made
// under NOVA.
void show_scale_value(WidgetState *s, int index, double value);

// A person's scroll request on the bar of the scale at index: the new
// position, value and label, and the callbacks as the SCRO mode says.
void scroll_scale(WidgetState *s, int index, const windowing::Message &m);

} // namespace kavrix
