// The map subsystem's block of the record: plot defaults and its part of
// reset.

#include "kernel/global_record.h"

namespace kavrix {

// Sets the map block to its plot defaults; logoSize is the only value that depends on ctx, taken
// from jqquni(ctx, 300).
void fill_maps_plot_defaults(const GlobalRecord *ctx, MapFields &out)
{
    out.projection = 0;
    out.mapPole[0] = 0.0;
    out.mapPole[1] = 0.0;
    out.aziClipOff = 0;
    out.conicState = 0;
    out.conicRefLat[0] = 0.0;
    out.conicRefLat[1] = 0.0;
    for (double &c : out.conicConstants) c = 0.0;
    out.conicSouthPole = 0;
    out.conicCentreY = 0.0;
    out.mapPen[0] = 0.0;
    out.mapPen[1] = 0.0;
    // penThere 0: the map pen is not taken to stand at a last point.
    out.mapLineEnd = {0.0, 0.0, 0};
    out.mapConnectMode = 1;
    out.geoLabelForm = 0;
    // 1.57079635 radians is pi/2, a visible angular radius of 90 degrees.
    out.azimuthalRadius = 1.57079635; // a hemisphere
    out.mapBase = 0;
    out.mapLevel = 0;
    out.mapDirectoryOn = 0;
    out.mapFileFormat = 0;
    out.mapXAxisMode = 0;
    out.mapWorldMode = 0;
    out.mapLatLabels = 0;
    out.logoCornerMode = 1;
    out.logoSize = jqquni(ctx, 300);
    out.logoFill = 1;
    out.logoAngle = 0.0;
    out.logoColoursSet = 0;
    out.logoPosition[0] = 0;
    out.logoPosition[1] = 0;
    out.logoColours[0] = 0;
    out.logoColours[1] = 0;
}

void reset_maps_group(GlobalRecord *ctx, ResetGroup group)
{
    // The defaults are built afresh on each call, so every case below copies its group's field
    // from them.
    MapFields d{};
    fill_maps_plot_defaults(ctx, d);
    MapFields &m = ctx->maps;
    switch (group) {
    case ResetGroup::Colm: restore_field(m.logoColoursSet, d.logoColoursSet); break;
    case ResetGroup::Mapd: restore_field(m.mapDirectoryOn, d.mapDirectoryOn); break;
    case ResetGroup::Mapm: restore_field(m.mapConnectMode, d.mapConnectMode); break;
    case ResetGroup::Mapp: restore_field(m.mapPole, d.mapPole); break;
    // Resetting conicState to 0 drops mapref's reference latitudes: the next open map takes them
    // again from the quarter points of its latitude range.
    case ResetGroup::Mapr: restore_field(m.conicState, d.conicState); break;
    case ResetGroup::Maps: restore_field(m.azimuthalRadius, d.azimuthalRadius); break;
    case ResetGroup::Nofi: restore_field(m.logoFill, d.logoFill); break;
    case ResetGroup::Proj: restore_field(m.projection, d.projection); break;
    case ResetGroup::Zlga: restore_field(m.logoAngle, d.logoAngle); break;
    case ResetGroup::Zlgc: restore_field(m.logoCornerMode, d.logoCornerMode); break;
    case ResetGroup::Zlgs: restore_field(m.logoSize, d.logoSize); break;
    // Groups without a map field leave the block unchanged.
    default: break;
    }
}

} // namespace kavrix
