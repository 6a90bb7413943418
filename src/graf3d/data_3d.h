// What the 3D data routines (curves, vector fields, stream lines) share: the
// checks of user points against logarithmic axes and the axis scaling, and
// the hidden-surface set-up of a call that draws solids.
#pragma once
#ifndef KAVRIX_BUILDING
#error "data_3d.h is internal to the Kavrix library"
#endif

#include <initializer_list>
#include <optional>

#include "graf3d/surfaces/shaded_faces.h"

namespace kavrix {

// 1 after warning 27 when a value cannot be shown on a logarithmic X, Y or
// Z axis (the first failing axis warns), else 0.
int jqqlg3(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n);

// The checks of a 3D data routine: a 3D axis system (else warning 35),
// every count at least `least` (else warning 2 with the first that is not)
// and no null array (else warning 2). False after the warning.
bool data_3d_usable(GlobalRecord *ctx, std::initializer_list<int> counts, int least,
                    std::initializer_list<const void *> arrays);

// Reports the points outside the 3D axis scaling, one uncounted message
// each, when points are checked.
void chksc3(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n);

// The hidden surfaces of one call that draws solids (tubes, 3D symbols,
// solid arrows): with smooth shading a z-buffer (warning 40 on devices
// without a raster), otherwise the depth sort unless a z-buffer or image
// raster takes the faces. What the call opened it closes, which draws the
// collected faces, inside a transparent section under automatic
// transparency.
class AutoHiddenSurfaces {
public:
    explicit AutoHiddenSurfaces(GlobalRecord *ctx);
    bool failed() const { return failed_; } // refused or not opened: draw nothing

private:
    bool failed_ = false;
    std::optional<ShadedFrame> frame_;
};

} // namespace kavrix
