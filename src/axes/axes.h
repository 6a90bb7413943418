// The 2D axis systems and charts as the other folders see them: their block
// of the per-thread record and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "axes.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;

struct AxisFields {
    int nanCount; // NaN data points skipped in the current plot, for the protocol
};

void set_axes_first_use_defaults(GlobalRecord *ctx);

} // namespace kavrix
