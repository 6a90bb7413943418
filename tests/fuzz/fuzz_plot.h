// What the fuzz targets share: a plot on the memory raster (VIRT), opened
// once per process and kept open across inputs, with the library's
// messages and protocol silenced so that only findings are printed.
#pragma once

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix::fuzz {

inline GlobalRecord *open_silent_plot()
{
    metafl("VIRT");
    kavini();
    GlobalRecord *ctx = jqqlev(1, 3, "fuzz");
    ctx->kernel.messageUnit = 0;
    ctx->kernel.protocolMode = 0;
    return ctx;
}

} // namespace kavrix::fuzz
