// Setters of the 3D block that belong to the plot as a whole: the sizes of
// coloured 3D rectangles.

#include "kavrix.h"
#include "kernel/global_record.h"

using namespace kavrix;

extern "C" {

KAVRIX_API void setres3d(double x, double y, double z)
{
    GlobalRecord *ctx = chkini("setres3d");
    const double sizes[3] = {x, y, z};
    for (double v : sizes)
        if (check_finite(ctx, v) != 0) return;
    for (int i = 0; i < 3; ++i) {
        if (sizes[i] >= ctx->kernel.epsilon) ctx->graf3d.rect3dSizes[i] = sizes[i];
        else warnin(ctx, 2);
    }
    ctx->graf3d.rect3dMode = 1;
}

} // extern "C"
