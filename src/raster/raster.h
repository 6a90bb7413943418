// Raster output and images as the other folders see them: their block of the
// per-thread record and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "raster.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;
struct ImageStore; // attached record of the image readers
struct FitsFile;   // attached record of an open FITS file

struct RasterFields {
    int rasterFormat;       // pixel format of raster output: 0 IND, 1 RGB, 2 BIL
    int bmpResolution;      // BMP resolution in pixels per metre, 2500 at first use
    int tiffResolution;     // TIFF resolution, 100 at first use
    int tiffResolutionUnit; // TIFF resolution unit, 2 (inch) at first use

    ImageStore *imageStore;
    FitsFile *fitsFile;
};

void set_raster_first_use_defaults(GlobalRecord *ctx);
void release_raster_records(GlobalRecord *ctx);

} // namespace kavrix
