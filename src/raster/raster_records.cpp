// The raster subsystem's block of the record: first-use defaults and the
// release of the image store and the open FITS file.

#include "kernel/global_record.h"

namespace kavrix {

struct ImageStore {};
struct FitsFile {};

void set_raster_first_use_defaults(GlobalRecord *ctx)
{
    RasterFields &r = ctx->raster;
    r.bmpResolution = 2500;
    r.tiffResolution = 100;
    r.tiffResolutionUnit = 2;
}

void release_raster_records(GlobalRecord *ctx)
{
    delete ctx->raster.imageStore;
    ctx->raster.imageStore = nullptr;
    delete ctx->raster.fitsFile;
    ctx->raster.fitsFile = nullptr;
}

} // namespace kavrix
