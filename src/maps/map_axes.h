// One rectangular axis of a map and the crossings of meridians and
// parallels with axis lines. Positions are plot units, Y growing down.
#pragma once

#include "kernel/global_record.h"

namespace kavrix {

// Draws a map axis of the given length from (nx, ny), to the right (axis 1)
// or upwards (axis 2); direction 0 puts ticks and labels below an X axis or
// right of a Y axis, 1 on the other side.
void daxmap(GlobalRecord *ctx, double a, double e, double org, double step, int length,
            const char *name, int direction, int nx, int ny, int axis);
// The ticks and the labels of a map axis; labxmp returns the labels' extent
// across the axis.
void mrkxmp(GlobalRecord *ctx, double a, double e, double org, double step, int length, int minor,
            int major, int h, int nx, int ny, int tickpos, int axis);
int labxmp(GlobalRecord *ctx, double a, double e, double org, double step, int length,
           int direction, int nx, int ny, int axis);
// 1 and the plot x where a meridian crosses the page row inside the axis
// system, else 0; ycutmp likewise for a parallel and a page column.
int xcutmp(GlobalRecord *ctx, double lon, int row, int &x);
int ycutmp(GlobalRecord *ctx, double lat, int column, int &y);
// False after warning 155 when a loop would run count times, more than
// limit (or count is undefined).
bool countable(GlobalRecord *ctx, double count, double limit);

} // namespace kavrix
