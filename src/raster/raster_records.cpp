// The raster subsystem's block of the record: first-use and plot defaults,
// its part of reset, and the release of the image store and the open FITS
// file.

#include "kernel/global_record.h"
#include "raster/fits/fits.h"
#include "raster/images/image_store.h"

namespace kavrix {

void set_raster_first_use_defaults(GlobalRecord *ctx)
{
    RasterFields &r = ctx->raster;
    r.bmpResolution = 2500;
    r.tiffResolution = 100;
    r.tiffResolutionUnit = 2;
}

// The colour table itself is loaded by load_colour_table.
void fill_raster_plot_defaults(const GlobalRecord *, RasterFields &out)
{
    out.imageModeOn = 0;
    out.imageSizeSet = 0;
    out.imageBoxSet = 0;
    out.imageSizeSwapped = 0;
    out.pixelFormat = 0;
    out.pixelRowOrder = 0;
    out.includeBoxSet = 0;
    out.includeColours = 0;
    out.includeWindowSet = 0;
    out.tiffOrigin[0] = 0;
    out.tiffOrigin[1] = 0;
    out.tiffWindowSet = 0;
    out.colourTableSaved = 0;
    out.exportWindowSet = 0;
    out.transparentColour = -1;
}

void reset_raster_group(GlobalRecord *ctx, ResetGroup group)
{
    RasterFields d{};
    fill_raster_plot_defaults(ctx, d);
    RasterFields &r = ctx->raster;
    switch (group) {
    case ResetGroup::Clrc:
        for (int k = 0; k < 30; ++k) r.colourCycle[k] = r.namedColours[k % 8];
        break;
    case ResetGroup::Colr:
        // After the reverse screen mode exchanged the two indices the range stays.
        if (r.colourUnderOver[0] <= r.colourUnderOver[1]) {
            r.colourRangeStart = r.colourUnderOver[0] + 1;
            r.colourRangeEnd = r.colourUnderOver[1] - 1;
        }
        break;
    case ResetGroup::Filb: restore_field(r.includeBoxSet, d.includeBoxSet); break;
    case ResetGroup::Filc: restore_field(r.includeColours, d.includeColours); break;
    case ResetGroup::Imgc: restore_field(r.exportWindowSet, d.exportWindowSet); break;
    default: break;
    }
}

void release_raster_records(GlobalRecord *ctx)
{
    free_image_store(ctx);
    delete ctx->raster.fitsFile;
    ctx->raster.fitsFile = nullptr;
}

} // namespace kavrix
