// Internals shared by the polar and Smith-chart axis systems: the placement
// of their square in the axis rectangle, the angle axes drawn as circles
// with ticks and labels, the frame circles and the polar grid. Centres and
// radii are integer plot coordinates without the origin shift.
#pragma once
#ifndef KAVRIX_BUILDING
#error "round_systems.h is internal to the Kavrix library"
#endif

#include "kernel/global_record.h"

namespace kavrix {

// Makes both axis lengths the shorter one while it lives: the system is a
// square of that side, centred in the rectangle the lengths describe.
class EqualAxisLengths {
public:
    explicit EqualAxisLengths(GlobalRecord *ctx);
    ~EqualAxisLengths();
    EqualAxisLengths(const EqualAxisLengths &) = delete;
    EqualAxisLengths &operator=(const EqualAxisLengths &) = delete;

    int lx, ly; // the lengths as set
    int side;   // the shorter one

private:
    GlobalRecord *ctx_;
};

// Places the square of side within the rectangle lx by ly: the corner from
// a given origin or the origin (the centre) from the corner, the plot start
// at the square's lower left corner, the centring on request and the
// clipping window of the rectangle.
void place_round_system(GlobalRecord *ctx, int lx, int ly, int side);

// An angle axis: the circle of radius r about (cx, cy), ticks and labels of
// the scale a..e (first label org, step) spread once around it, and the
// name below. false, after warning 9, 10 or 155, when the scale cannot be
// drawn.
bool qqypax(GlobalRecord *ctx, double a, double e, double org, double step, int cx, int cy, int r,
            const char *name);
// The circle line of an angle axis, in the line colour of Y.
void qqyplin(GlobalRecord *ctx, int cx, int cy, int r);
// A tick of length at the page angle (radians), placed by the Y tick position.
void qqyptic(GlobalRecord *ctx, int cx, int cy, int r, int length, double angle);
// Label i of value v at the page angle (radians); returns its width.
int qqyplab(GlobalRecord *ctx, int cx, int cy, int r, int i, double v, double angle);
// The name of an angle axis below its circle, beyond labels of width w.
void qqypnam(GlobalRecord *ctx, int cx, int cy, int r, int w, const char *name);
// The frame circles of a round system, frameThickness of them.
void qqypfrm(GlobalRecord *ctx, int cx, int cy, int r);

// grdpol without its level check: circles at ncircles per radius label
// step and nsectors radial lines, in polar and cartesian systems.
void draw_polar_grid(GlobalRecord *ctx, int ncircles, int nsectors);

} // namespace kavrix
