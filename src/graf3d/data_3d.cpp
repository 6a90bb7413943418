// Checks of 3D user points and the hidden-surface set-up of the 3D data
// routines.

#include "graf3d/data_3d.h"

#include <cstdio>

#include "kavrix.h"
#include "raster/image_mode.h"

namespace kavrix {

// Checks X, Y and Z in that order as axes 1, 2 and 3; the || stops at the first axis that fails,
// so later axes are not checked.
int jqqlg3(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n)
{
    if (jqqlgx(ctx, x, n, 1) != 0 || jqqlgx(ctx, y, n, 2) != 0 || jqqlgx(ctx, z, n, 3) != 0)
        return 1;
    return 0;
}

bool data_3d_usable(GlobalRecord *ctx, std::initializer_list<int> counts, int least,
                    std::initializer_list<const void *> arrays)
{
    // The checks run in a fixed order, so a call that fails several reports only the first: the
    // axis system, then the counts, then the arrays.
    if (ctx->axes.axisSystemType != 3) {
        warnin(ctx, 35);
        return false;
    }
    for (const int n : counts) {
        if (n < least) {
            warni1(ctx, 2, n);
            return false;
        }
    }
    for (const void *a : arrays) {
        if (a == nullptr) {
            warnin(ctx, 2);
            return false;
        }
    }
    return true;
}

void chksc3(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n)
{
    const KernelFields &k = ctx->kernel;
    // With either field zero the points are neither counted nor reported.
    if (k.checkPoints == 0 || k.messageUnit == 0) return;
    const double *lim = ctx->graf3d.userRange3d;
    for (int i = 0; i < n; ++i) {
        const double p[3] = {x[i], y[i], z[i]};
        bool outside = false;
        // lim holds a low and high limit per axis, for example indices 2 and 3 for Y.
        for (int a = 0; a < 3; ++a)
            outside = outside || p[a] < lim[2 * a] || p[a] > lim[2 * a + 1];
        if (!outside) continue;
        // Every outside point is counted and reported, so n bad points give n messages.
        ++ctx->axes.outOfScalingCount;
        char text[96];
        std::snprintf(text, sizeof text, "(%12.4e /%12.4e /%12.4e) out of axis scaling", p[0],
                      p[1], p[2]);
        qqerror(ctx, -1, text);
    }
}

AutoHiddenSurfaces::AutoHiddenSurfaces(GlobalRecord *ctx)
{
    // frame_ stays empty on this path, so nothing is opened.
    if (ctx->kernel.smoothShading == 1 && !takes_images(ctx->device.deviceCode)) {
        warnin(ctx, 40);
        failed_ = true;
        return;
    }
    // failed_ follows the frame's own failure.
    frame_.emplace(ctx, 0, true);
    failed_ = frame_->failed();
}

} // namespace kavrix
