// The contour subsystem's block of the record: the release of the seed grid.

#include "kernel/global_record.h"

namespace kavrix {

struct SeedGrid {};

void release_contour_records(GlobalRecord *ctx)
{
    delete ctx->contour.seedGrid;
    ctx->contour.seedGrid = nullptr;
}

} // namespace kavrix
