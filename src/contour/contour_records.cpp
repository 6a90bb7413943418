// The contour subsystem's block of the record: plot defaults, its part of
// reset, and the release of the seed grid.

#include "contour/seed_grid.h"
#include "kernel/global_record.h"

namespace kavrix {

// Single-precision constants are kept as the doubles they widen to.
void fill_contour_plot_defaults(const GlobalRecord *, ContourFields &out)
{
    // Only the plot's own settings are filled here; the label text and the band colours are left
    // as they are.
    out.contourLabelAngleTol = 5.0;
    out.contourCallCount = 0;
    out.contourLabelFactors[0] = 0.5;
    out.contourLabelFactors[1] = 1.5;
    out.contourLabelGap = 0.5;
    out.contourLabelDrawing = 0;
    out.contourPolygonKind = 0;
    out.contourColourCount = 0;
    out.shadeCharacters = 0;
    out.gridIterX = 2;
    out.gridIterY = 2;
    out.gridWeight = 2.0;
    out.streamIntegrator = 1;
    out.streamMaxPoints = 1000;
    out.streamCloseTest = 0;
    out.streamCloseMinPoints = 10;
    out.streamArrows = 0;
    out.streamArrowCode = 1201;
    out.streamTubeSegments = 4;
    out.streamStep = 0.009999999776482582;
    out.streamSeparation = 0.019999999552965164;
    out.streamTestFactor = 0.5;
    out.streamCloseFactor = 0.004999999888241291;
    out.streamArrowSpacing = 0.25;
    out.licHits = 1;
    out.licKernelLength = 10;
    out.licMaxReuse = 100;
    out.licFast = 1;
    out.licScale = 0;
    out.licStreamLength = 0.5;
}

// Each reset group restores just the fields its setter writes, taken from a fresh default block,
// and any other group leaves the record unchanged.
void reset_contour_group(GlobalRecord *ctx, ResetGroup group)
{
    ContourFields d{};
    fill_contour_plot_defaults(ctx, d);
    ContourFields &c = ctx->contour;
    switch (group) {
    // Only the count returns to 0; the colours conclr stored stay in the record.
    case ResetGroup::Conc: restore_field(c.contourColourCount, d.contourColourCount); break;
    case ResetGroup::Cong: restore_field(c.contourLabelGap, d.contourLabelGap); break;
    // Both label factors are restored together, as conmod sets both.
    case ResetGroup::Conm: restore_field(c.contourLabelFactors, d.contourLabelFactors); break;
    // The three gridding values mdfmat sets together are restored together.
    case ResetGroup::Mdfm:
        restore_field(c.gridIterX, d.gridIterX);
        restore_field(c.gridIterY, d.gridIterY);
        restore_field(c.gridWeight, d.gridWeight);
        break;
    case ResetGroup::Shdc: restore_field(c.shadeCharacters, d.shadeCharacters); break;
    default: break;
    }
}

void release_contour_records(GlobalRecord *ctx)
{
    // Deleting a null grid does nothing, and clearing the pointer means a second release finds
    // nothing to delete.
    delete ctx->contour.seedGrid;
    ctx->contour.seedGrid = nullptr;
}

} // namespace kavrix
