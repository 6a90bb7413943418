// Contour lines of one level: contur on a rectangular grid, contur2 on a
// curvilinear one, conmat on a grid spread over the axis scaling, and
// concrv for a line the caller has computed; all with labels and thick-line
// passes. The frame they share saves and restores what a call changes.

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "contour/contour_lines.h"
#include "contour/grid_tracer.h"
#include "kavrix.h"

namespace kavrix {

ContourCallState begin_contour_call(GlobalRecord *ctx)
{
    AxisFields &a = ctx->axes;
    ContourFields &c = ctx->contour;
    const ContourCallState saved{ctx->device.currentColour, a.markerStep, a.contourLabelMode,
                                 ctx->text.textAngle};
    a.markerStep = 0;
    // The count stops at INT_MAX rather than wrapping, so from then on every contour call stores
    // its attributes in that same last legend slot.
    if (c.contourCallCount < INT_MAX) ++c.contourCallCount;
    slegnd(ctx, c.contourCallCount);
    sclpax(ctx, 0);
    // contourDrawing is set only when labels are on and circle clipping is active;
    // end_contour_call clears it again whatever it was.
    if (a.contourLabelMode != 0 && ctx->kernel.circleClipOn == 1) c.contourDrawing = 1;
    return saved;
}

// The text angle is passed separately from the saved state, so concrv can end with 0 while the
// grid routines restore the saved angle.
void end_contour_call(GlobalRecord *ctx, const ContourCallState &saved, int textAngle)
{
    AxisFields &a = ctx->axes;
    a.lineShift = 0;
    ctx->contour.contourDrawing = 0;
    sclpax(ctx, 1);
    a.contourLabelMode = saved.labelMode;
    set_text_angle(ctx, textAngle);
    a.markerStep = saved.markerStep;
    if (ctx->device.currentColour != saved.colour) qqsclr(ctx, saved.colour);
}

int contour_passes(const GlobalRecord *ctx)
{
    // For example, curveThickness 3 with unitFactor 1 gives 3 passes, while 0.5 truncates to 0 and
    // still gives 1 pass.
    return std::max(1, trunc_to_int(ctx->axes.curveThickness * ctx->kernel.unitFactor));
}

void begin_contour_pass(GlobalRecord *ctx, const ContourCallState &saved, int k)
{
    AxisFields &a = ctx->axes;
    // Only the first pass writes label text, and from the second pass on the mode becomes 3 so the
    // same gaps are cut; end_contour_call puts the saved mode back.
    if (k > 1 && saved.labelMode != 0) a.contourLabelMode = 3;
    // Pass k = 1, 2, 3, 4, 5 gives shift 0, 1, -1, 2, -2, so the thick line grows alternately on
    // both sides of the first.
    const int shift = k % 2 == 0 ? k / 2 : -(k - 1) / 2;
    a.lineShift = shift / ctx->kernel.unitFactor;
    inityp(ctx);
}

bool contour_grid_usable(GlobalRecord *ctx, const double *x, const double *y, const double *z,
                         int nx, int ny)
{
    if (x == nullptr || y == nullptr || z == nullptr) {
        warnin(ctx, 2);
        return false;
    }
    if (nx < 2 || ny < 2) {
        warni1(ctx, 2, std::min(nx, ny));
        return false;
    }
    // The product is formed in long long so it cannot overflow; for example, 50000 by 50000 nodes
    // gives 2.5e9 and is refused.
    if (static_cast<long long>(nx) * ny > INT_MAX) {
        warni1(ctx, 2, nx);
        return false;
    }
    return true;
}

namespace {

template <class Grid> void draw_grid_level(GlobalRecord *ctx, const Grid &grid, double level)
{
    const int kind = label_kind(ctx);
    LabelPlacer labels(ctx, kind);
    // The label buffer is allocated before the frame starts, so a failed allocation returns with
    // no setting changed and no legend slot used.
    if (kind != 0 && !labels.allocate()) return;
    const ContourCallState saved = begin_contour_call(ctx);
    LineSink sink(ctx, kind != 0 ? &labels : nullptr);
    const int passes = contour_passes(ctx);
    for (int k = 1; k <= passes; ++k) {
        begin_contour_pass(ctx, saved, k);
        // Without the mask no pass can be traced; warning 53 is given once.
        if (!trace_contour_level(ctx, grid, level, sink)) break;
    }
    end_contour_call(ctx, saved, saved.textAngle);
}

// The limits of conmat's grid: the surface size after sursze, else the
// axis scaling; a logarithmic axis gives its exponents.
void conmat_limits(const GlobalRecord *ctx, double lim[4])
{
    const AxisFields &a = ctx->axes;
    // For an axis whose scalingType is 1, the limits are exponents and become powers of ten, so a
    // scale of 0 to 2 gives a grid from 1 to 100.
    if (ctx->graf3d.surfaceSizeSet == 1) {
        std::copy(ctx->graf3d.surfaceSize, ctx->graf3d.surfaceSize + 4, lim);
    } else {
        lim[0] = a.xScale[0];
        lim[1] = a.xScale[1];
        lim[2] = a.yScale[0];
        lim[3] = a.yScale[1];
    }
    for (int axis = 0; axis < 2; ++axis) {
        if (a.scalingType[axis] != 1) continue;
        lim[2 * axis] = std::pow(10.0, lim[2 * axis]);
        lim[2 * axis + 1] = std::pow(10.0, lim[2 * axis + 1]);
    }
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void contur(const double *x, int nx, const double *y, int ny, const double *z,
                       double zlev)
{
    GlobalRecord *ctx = jqqlev(2, 3, "contur");
    if (ctx == nullptr || !contour_grid_usable(ctx, x, y, z, nx, ny)) return;
    if (jqqlgx(ctx, x, nx, 1) != 0 || jqqlgx(ctx, y, ny, 2) != 0) return;
    draw_grid_level(ctx, RectangularGrid{x, y, z, nx, ny}, zlev);
}

KAVRIX_API void contur2(const double *x, const double *y, const double *z, int nx, int ny,
                        double zlev)
{
    GlobalRecord *ctx = jqqlev(2, 3, "contur2");
    if (ctx == nullptr || !contour_grid_usable(ctx, x, y, z, nx, ny)) return;
    // This cannot overflow because contour_grid_usable has already refused products above INT_MAX;
    // both coordinate arrays of a curvilinear grid hold nx times ny values.
    const int n = nx * ny;
    if (jqqlgx(ctx, x, n, 1) != 0 || jqqlgx(ctx, y, n, 2) != 0) return;
    draw_grid_level(ctx, CurvilinearGrid{x, y, z, nx, ny}, zlev);
}

KAVRIX_API void conmat(const double *z, int nx, int ny, double zlev)
{
    GlobalRecord *ctx = jqqlev(2, 3, "conmat");
    if (ctx == nullptr) return;
    if (nx < 2 || ny < 2) {
        warni1(ctx, 2, std::min(nx, ny));
        return;
    }
    if (z == nullptr || static_cast<long long>(nx) * ny > INT_MAX) {
        warnin(ctx, 2);
        return;
    }
    std::vector<double> grid;
    try {
        // One buffer holds the nx X positions followed by the ny Y positions.
        grid.resize(static_cast<std::size_t>(nx) + ny);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    double lim[4] = {0, 0, 0, 0};
    conmat_limits(ctx, lim);
    double *x = grid.data(), *y = grid.data() + nx;
    // Each position is computed from its index, not by repeated adding, so no error builds up:
    // limits 0 to 10 with nx 3 give 0, 5 and 10.
    for (int i = 0; i < nx; ++i) x[i] = lim[0] + (lim[1] - lim[0]) / (nx - 1) * i;
    for (int j = 0; j < ny; ++j) y[j] = lim[2] + (lim[3] - lim[2]) / (ny - 1) * j;
    draw_grid_level(ctx, RectangularGrid{x, y, z, nx, ny}, zlev);
}

KAVRIX_API void concrv(const double *x, const double *y, int n, double zlev)
{
    GlobalRecord *ctx = jqqlev(2, 3, "concrv");
    if (ctx == nullptr) return;
    if (n < 1) {
        warni1(ctx, 2, n);
        return;
    }
    if (x == nullptr || y == nullptr) {
        warnin(ctx, 2);
        return;
    }
    if (jqqlog(ctx, x, y, n) != 0) return;
    const int kind = label_kind(ctx);
    LabelPlacer labels(ctx, kind);
    // Unlike the grid routines, a failed label allocation does not return here; the frame still
    // runs and advances the call count, but zero passes means nothing is drawn.
    const bool drawable = kind == 0 || labels.allocate();
    const ContourCallState saved = begin_contour_call(ctx);
    LineSink sink(ctx, kind != 0 ? &labels : nullptr);
    const int passes = drawable ? contour_passes(ctx) : 0;
    for (int k = 1; k <= passes; ++k) {
        begin_contour_pass(ctx, saved, k);
        // Each pass hands the whole line to the sink again and is drawn with that pass's sideways
        // shift.
        draw_given_line(sink, static_cast<std::size_t>(n), zlev, [&](std::size_t i) {
            return LinePoint{x[i], y[i]};
        });
    }
    // concrv leaves the text angle at 0, whatever it was before.
    end_contour_call(ctx, saved, 0);
}

} // extern "C"
