// Map points far off the page: projections put them at their true plot
// position, which may lie far beyond the plot limit. Lines and polygons are
// cut to the square of the limit in double precision before they reach the
// pen, so that a line towards a far point leaves the page along its true
// direction, where limiting each coordinate would turn it.
#pragma once

#include <vector>

#include "kernel/global_record.h"

namespace kavrix {

// Cuts the segment to the square of the plot limit: false when nothing of it
// lies within (or an end is not finite).
[[nodiscard]] bool clip_to_plot_limit(double &x0, double &y0, double &x1, double &y1);

// A map line in true plot coordinates, whose last point end keeps: start
// begins the line at (x, y), and continue draws the piece from the last
// point to (x, y) as far as it lies within the limit.
void start_map_line(GlobalRecord *ctx, MapLineEnd &end, double x, double y);
void continue_map_line(GlobalRecord *ctx, MapLineEnd &end, double x, double y);

// The polygon cut to the square of the plot limit, points that are not
// finite left out; unchanged when it lies within.
void clip_polygon_to_plot_limit(std::vector<double> &x, std::vector<double> &y);

} // namespace kavrix
