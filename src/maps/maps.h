// Maps as the other folders see them: their block of the per-thread record
// and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "maps.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;

struct MapFields {
    int projection; // map projection code of the open map axis system
};

} // namespace kavrix
