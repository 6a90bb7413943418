// The map pen: lines given in longitude and latitude that follow the
// projection of the open map.
#pragma once

#include "kernel/global_record.h"

namespace kavrix {

// Lifts the pen to a map point.
void movemp(GlobalRecord *ctx, double lon, double lat);
// Draws to a map point in the connection mode of mapmod.
void drawmp(GlobalRecord *ctx, double lon, double lat);
// Puts one piece from the pen to (lon, lat) on the page; azimuthal maps cut
// it at their visible circle.
void pjdraw(GlobalRecord *ctx, double lon, double lat);
// Cuts the angular distances of a piece's ends at the visible radius:
// 0 both visible, -1 both hidden, 1 one end moved onto the circle.
int aziclp(const GlobalRecord *ctx, double &c1, double &c2);

// The intermediate points of a great circle, at most 0.01 radian of arc
// apart; the central angle is at most pi, so they are at most kMax.
struct GreatCirclePoints {
    static constexpr int kMax = 320;
    int n = 0;
    double lon[kMax], lat[kMax];
};
void great_circle_points(const GlobalRecord *ctx, double lon0, double lat0, double lon,
                         double lat, GreatCirclePoints &out);

} // namespace kavrix
