// 3D graphics as the other folders see it: its block of the per-thread record
// and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "graf3d.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;
struct DepthSortStore; // attached record of the depth-sort path
struct PlyStore;       // attached record of the PLY collector

struct Graf3dFields {
    double pixelScale; // scale of pixel sizes in 3D output, 1.0 at first use

    DepthSortStore *depthSortStore;
    PlyStore *plyStore;
};

void set_graf3d_first_use_defaults(GlobalRecord *ctx);
void release_graf3d_records(GlobalRecord *ctx);

} // namespace kavrix
