// Helpers shared by the files of the screen subsystem.
#pragma once
#ifndef KAVRIX_BUILDING
#error "screen_internal.h is internal to the Kavrix library"
#endif

#include "screen/screen.h"

namespace kavrix {

// The options that every plot starts with: pen width 1, square caps, bevel
// joins, opaque alpha, no transparent colour, blending with the background,
// no lighting, the coarse depth tolerance.
void reset_screen_plot_options(ScreenState *s);

} // namespace kavrix
