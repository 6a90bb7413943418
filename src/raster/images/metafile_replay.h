// The replay of the library's own GKSLIN and CGM metafiles into a page
// rectangle (incfil): polylines and line colours, scaled uniformly to fit
// the rectangle from its top left corner.
#pragma once
#ifndef KAVRIX_BUILDING
#error "metafile_replay.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <cstdint>

#include "kernel/global_record.h"

namespace kavrix {

class ByteReader;

// Status of a replay.
enum ReplayStatus : int {
    kReplayOk = 0,
    kReplayCannotOpen = -1,
    kReplayIncomplete = -2, // the file ends before its end code or end element
};

// The rectangle (plot units, y downwards) that receives the picture.
struct ReplayBox {
    double x, y, w, h;
};

[[nodiscard]] int qqincgks(GlobalRecord *ctx, const char *fileName, const ReplayBox &box);
[[nodiscard]] int qqinccgm(GlobalRecord *ctx, const char *fileName, const ReplayBox &box);

// The same over any bounded reader (the fuzz target reads memory).
[[nodiscard]] int replay_gkslin(GlobalRecord *ctx, ByteReader &in, const ReplayBox &box);
[[nodiscard]] int replay_cgm(GlobalRecord *ctx, ByteReader &in, const ReplayBox &box);

} // namespace kavrix
