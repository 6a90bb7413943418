// Figures in plot coordinates as the user-coordinate twins and the charts
// call them, without a level check: positions and sizes as the public
// routines take them, Y through the page-origin flip unless
// internalCoordinates is set.
#pragma once
#ifndef KAVRIX_BUILDING
#error "figures.h is internal to the Kavrix library"
#endif

#include "kernel/global_record.h"

namespace kavrix {

// Raises internalCoordinates while it lives, so that plot-coordinate
// routines take already converted points as they are; 0 again afterwards.
class InternalCoordinates {
public:
    explicit InternalCoordinates(GlobalRecord *ctx) : ctx_(ctx)
    {
        ctx->kernel.internalCoordinates = 1;
    }
    ~InternalCoordinates() { ctx_->kernel.internalCoordinates = 0; }
    InternalCoordinates(const InternalCoordinates &) = delete;
    InternalCoordinates &operator=(const InternalCoordinates &) = delete;

private:
    GlobalRecord *ctx_;
};

// Switches clipping to the axis system while it lives (sclpax 0, then 1).
class AxisClipping {
public:
    explicit AxisClipping(GlobalRecord *ctx) : ctx_(ctx) { sclpax(ctx, 0); }
    ~AxisClipping() { sclpax(ctx_, 1); }
    AxisClipping(const AxisClipping &) = delete;
    AxisClipping &operator=(const AxisClipping &) = delete;

private:
    GlobalRecord *ctx_;
};

// Selects a shading pattern while it lives and the one before afterwards.
class TemporaryPattern {
public:
    TemporaryPattern(GlobalRecord *ctx, int pattern)
        : ctx_(ctx), before_(ctx->device.shadingPattern)
    {
        if (pattern != before_) qqshdpat(ctx, pattern);
    }
    ~TemporaryPattern()
    {
        if (ctx_->device.shadingPattern != before_) qqshdpat(ctx_, before_);
    }
    TemporaryPattern(const TemporaryPattern &) = delete;
    TemporaryPattern &operator=(const TemporaryPattern &) = delete;

private:
    GlobalRecord *ctx_;
    int before_;
};

// rectan: the rectangle w by h from its upper left corner (x, y), outlined
// and filled as areas are; warning 2 for a zero side. This and the rounded
// rectangle and round figures below are transparent sections of their own
// under automatic transparency (tprmod AUTO with an opacity below 1).
void draw_rectangle(GlobalRecord *ctx, int x, int y, int w, int h);
// rndrec: the same with corners rounded by k / 18 of the shorter side (k 0..9).
void draw_rounded_rectangle(GlobalRecord *ctx, int x, int y, int w, int h, int k);
// circle, ellips, arcell and pie: the outline of elpsln in the line style
// in use, closed to the centre for a pie.
void draw_round_figure(GlobalRecord *ctx, int xm, int ym, int r1, int r2, double alpha,
                       double beta, double theta, bool to_centre);
// recfll: the box w by h from (x, y) filled in a colour; the colour in use
// before is set again.
void fill_rectangle(GlobalRecord *ctx, int x, int y, int w, int h, int colour);
// sector: the ring between the radii r1 and r2 about (xm, ym) from alpha to
// beta degrees, filled in a colour; warnings 51, 1, 8 and 7 for bad radii
// and angles.
void draw_ring_sector(GlobalRecord *ctx, int xm, int ym, int r1, int r2, double alpha, double beta,
                      int colour);
// symbol: symbol n at (x, y), warning 193 when it lies off the page.
void draw_page_symbol(GlobalRecord *ctx, int n, int x, int y);
// windbr: the wind barb of speed at (x, y), its staff length long (the
// sign chooses the side of the barbs), pointing direction degrees
// clockwise from up the page.
void draw_wind_barb(GlobalRecord *ctx, double speed, int x, int y, int length, double direction);
// Whether an arrow form lies in -1..9999; warning 2 with it otherwise.
bool arrow_form_valid(GlobalRecord *ctx, int form);

} // namespace kavrix
