// The per-thread record of all library state, assembled from one block per
// owning subsystem. Each block is declared, with its fields' meanings, in its
// owner's header; only the owner's folder writes it, others read it or call
// the owner's routines. Records are created zero-filled on a thread's first
// call and given the first-use defaults of every block.
#pragma once
#ifndef KAVRIX_BUILDING
#error "global_record.h is internal to the Kavrix library"
#endif

#include "axes/axes.h"
#include "contour/contour.h"
#include "device/device.h"
#include "graf3d/graf3d.h"
#include "kernel/kernel.h"
#include "maps/maps.h"
#include "raster/raster.h"
#include "screen/screen.h"
#include "text/text.h"

namespace kavrix {

struct GlobalRecord {
    KernelFields kernel;
    DeviceFields device;
    TextFields text;
    AxisFields axes;
    RasterFields raster;
    ContourFields contour;
    Graf3dFields graf3d;
    MapFields maps;
    ScreenFields screen;
};

} // namespace kavrix
