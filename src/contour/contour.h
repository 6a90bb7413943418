// Contours, shadings and fields as the other folders see them: their block of
// the per-thread record and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "contour.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;
struct SeedGrid; // attached record of the stream-line seed grid

struct ContourFields {
    int contourDrawing; // 1 while a contour routine draws its lines and labels

    SeedGrid *seedGrid;
};

void release_contour_records(GlobalRecord *ctx);

} // namespace kavrix
