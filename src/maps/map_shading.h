// The shading routines of the map subsystem as its files share them.
#pragma once

#include "kernel/global_record.h"

namespace kavrix {

// The outlines (and fills, when a pattern is set) of every record of map1.dat:
// continents and lakes, as world draws them.
void outline_continents(GlobalRecord *ctx);

// The GSHHS shadings: kinds 11..13 land of the low, intermediate and high
// resolution shorelines, 14..16 the sea around them.
void qqgshhs(GlobalRecord *ctx, int kind);

} // namespace kavrix
