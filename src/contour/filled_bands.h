// What the filled contours of grids and triangles share: the bands between
// the levels, the colour of each band (from the conclr list or the colour
// scale), the frame of a filled-contour call, and the fills of a polygon in
// plot coordinates and of a rectangle in user coordinates.
#pragma once
#ifndef KAVRIX_BUILDING
#error "filled_bands.h is internal to the Kavrix library"
#endif

#include <vector>

#include "kernel/global_record.h"

namespace kavrix {

struct GridPoint;

// The band of z among ascending levels: 0 up to levels[0], nlev above the
// last level, else k with levels[k-1] < z <= levels[k]; 0 for a value that
// compares with nothing.
int qqLevIndex(double z, const double *levels, int nlev);

// Warning 2 and false without levels or with a level that is not a number.
bool filled_levels_usable(GlobalRecord *ctx, const double *zlev, int nlev);
// Warning 162 when conclr lists fewer colours than there are levels; the
// call goes on with the colour scale for the others.
void check_listed_colours(GlobalRecord *ctx, int nlev);

// The levels of one filled-contour call, each with its 1-based number in
// the caller's array. Filled cell by cell (cells true: shdmod "CELL", and
// confll whatever the method) they are sorted ascending, and the outer
// bands and the colour mode follow shdmod; the polygons of "POLY" keep the
// caller's order, with the colour of each band's lower level.
class FilledBands {
public:
    FilledBands(GlobalRecord *ctx, const double *zlev, int nlev, bool cells);
    // Copies the levels; false after warning 53.
    [[nodiscard]] bool prepare();

    int count() const { return nlev_; }
    const double *levels() const { return levels_.data(); }
    int band_of(double z) const { return qqLevIndex(z, levels_.data(), nlev_); }
    // The colour of band k (qqcnt4), or -1 when the band stays unfilled.
    int colour(int k) const;

private:
    int listed(int position) const;

    GlobalRecord *ctx_;
    const double *zlev_;
    int nlev_;
    bool cells_;
    std::vector<double> levels_;
    std::vector<int> number_; // levelIndexArray
};

// The settings a filled-contour call changes, taken on entry and put back
// by end_filled_call.
struct FilledCallState {
    int colour;
    int pattern;
};

// Warning 162 when conclr lists fewer colours than there are levels (the
// call goes on); the colour scale over the levels (or the zscale range);
// solid fills in internal coordinates; the legend slot of each band that is
// filled; clipping to the axis system.
FilledCallState begin_filled_call(GlobalRecord *ctx, const FilledBands &bands);
void end_filled_call(GlobalRecord *ctx, const FilledCallState &saved);

// Fills n (at most 8) points of plot coordinates in the current colour
// (qqcnt7), projected onto the 3D plane while plane projection is on; on
// PostScript and PDF pages the outline is drawn too, so that neighbouring
// pieces leave no hairline gaps.
void fill_plot_polygon(GlobalRecord *ctx, const double *xs, const double *ys, int n);
// Sets the colour and fills the user polygon (qqpos2 for each point).
void fill_user_polygon(GlobalRecord *ctx, const double *x, const double *y, int n, int colour);
// Fills a piece of a cell or triangle (n at most 4 points, their x and y) in
// a band's colour; nothing for -1, a band that stays unfilled.
void fill_user_piece(GlobalRecord *ctx, const GridPoint *p, int n, int colour);
// Fills the axis-parallel user rectangle (xa, ya)-(xb, yb) in a colour (qqcnt0).
void fill_user_rectangle(GlobalRecord *ctx, double xa, double ya, double xb, double yb,
                         int colour);

} // namespace kavrix
