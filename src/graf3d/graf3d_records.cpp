// The 3D subsystem's block of the record: first-use defaults and the release
// of the depth-sort store and the PLY collector.

#include "kernel/global_record.h"

namespace kavrix {

struct DepthSortStore {};
struct PlyStore {};

void set_graf3d_first_use_defaults(GlobalRecord *ctx) { ctx->graf3d.pixelScale = 1.0; }

void release_graf3d_records(GlobalRecord *ctx)
{
    delete ctx->graf3d.depthSortStore;
    ctx->graf3d.depthSortStore = nullptr;
    delete ctx->graf3d.plyStore;
    ctx->graf3d.plyStore = nullptr;
}

} // namespace kavrix
