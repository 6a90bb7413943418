// The open map axis system inside the map subsystem: its range check, its
// scaling and the drawing of its axes and outline.
#pragma once

#include "kernel/global_record.h"

namespace kavrix {

// The eight scaling values of a map: longitudes and latitudes, each with
// begin, end, first label and label step.
struct MapScaling {
    double xa, xe, xf, xs;
    double ya, ye, yf, ys;
};

// 0 when the ranges suit the current projection, 1 after warning 52
// (empty range) or 2 (outside what the projection shows).
int errmap(GlobalRecord *ctx, double xa, double xe, double ya, double ye);
// Stores the scaling of the projected map.
void setxyp(GlobalRecord *ctx, double xa, double xe, double ya, double ye, double xf, double xs,
            double yf, double ys);
// grafmp after its level check; false when the ranges were refused.
bool open_map_system(GlobalRecord *ctx, double xa, double xe, double xf, double xs, double ya,
                     double ye, double yf, double ys);

// The rectangular axes and frame of a map, and the outline and latitude
// labels of a curved map.
void draw_map_axes(GlobalRecord *ctx, const MapScaling &s);
void draw_map_outline(GlobalRecord *ctx, const MapScaling &s);
// The outline frame of a curved map, |frameThickness| times.
void frammp(GlobalRecord *ctx, const MapScaling &s);

} // namespace kavrix
