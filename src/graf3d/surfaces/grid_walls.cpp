// Grid lines on the walls of the 3D box (grid3d): each wall is a hidden 2D
// axis system projected onto the wall's plane (grfini ... grffin) whose
// grid follows the labels of the two 3D axes spanning it. The back walls are
// the two that face away from the view point.

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

struct GridWall {
    double corner[9];       // three box points: the first two give the wall's X direction
    const double *scale[2]; // the 3D axis scales along the wall's X and Y
};

void draw_grid_wall(const GridWall &w, int nx, int ny)
{
    const double *p = w.corner, *sx = w.scale[0], *sy = w.scale[1];
    grfini(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
    graf(sx[0], sx[1], sx[2], sx[3], sy[0], sy[1], sy[2], sy[3]);
    grid(nx, ny);
    grffin();
}

// The walls at x = -hx or +hx and y = -hy or +hy that face away from a view
// point in the quadrant (vx, vy), in drawing order; none straight above.
int back_grid_walls(const GlobalRecord *ctx, GridWall out[2])
{
    const Graf3dFields &g = ctx->graf3d;
    const double hx = ctx->axes.box3dLength[0] / 2, hy = ctx->axes.box3dLength[1] / 2,
                 hz = ctx->axes.box3dLength[2] / 2;
    const double vx = g.viewPoint[0], vy = g.viewPoint[1];
    if (vx == 0 || vy == 0) return 0;
    const double wx = vx > 0 ? -hx : hx; // the Y-Z wall on the far side in X
    const double wy = vy > 0 ? -hy : hy; // the X-Z wall on the far side in Y
    const GridWall yz{{wx, -hy, -hz, wx, hy, -hz, wx, hy, hz}, {g.yAxisScale, g.zAxisScale}};
    const GridWall xz{{-hx, wy, -hz, hx, wy, -hz, hx, wy, hz}, {g.xAxisScale, g.zAxisScale}};
    const bool yz_first = vx > 0 && vy < 0;
    out[0] = yz_first ? yz : xz;
    out[1] = yz_first ? xz : yz;
    return 2;
}

GridWall bottom_grid_wall(const GlobalRecord *ctx)
{
    const Graf3dFields &g = ctx->graf3d;
    const double hx = ctx->axes.box3dLength[0] / 2, hy = ctx->axes.box3dLength[1] / 2,
                 hz = ctx->axes.box3dLength[2] / 2;
    return {{-hx, -hy, -hz, hx, -hy, -hz, hx, hy, -hz}, {g.xAxisScale, g.yAxisScale}};
}

// The walls' axis systems take the 3D scales as given: neither drawn, nor
// scaled again from data that setscl left for the 3D system.
struct HiddenWallSystems {
    explicit HiddenWallSystems(GlobalRecord *c) : ctx(c)
    {
        AxisFields &a = ctx->axes;
        no_axis_drawing = a.noAxisDrawing;
        for (int i = 0; i < 3; ++i) auto_scale[i] = a.autoScale[i];
        a.noAxisDrawing = 1;
        a.autoScale[0] = a.autoScale[1] = 0;
    }
    ~HiddenWallSystems()
    {
        AxisFields &a = ctx->axes;
        a.noAxisDrawing = no_axis_drawing;
        for (int i = 0; i < 3; ++i) a.autoScale[i] = auto_scale[i];
    }
    HiddenWallSystems(const HiddenWallSystems &) = delete;
    HiddenWallSystems &operator=(const HiddenWallSystems &) = delete;

    GlobalRecord *ctx;
    int no_axis_drawing = 0;
    int auto_scale[3] = {};
};

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void grid3d(int nx, int ny, const char *option)
{
    GlobalRecord *ctx = jqqlev(3, 3, "grid3d");
    if (ctx == nullptr) return;
    if (ctx->axes.axisSystemType != 3) {
        warnin(ctx, 35);
        return;
    }
    int k = jqqind(ctx, "ALL +BACK+BOTT", 3, option);
    if (k == 0) k = 1;
    for (int *n : {&nx, &ny})
        if (*n < 0) {
            warni1(ctx, 2, *n);
            *n = 0;
        }
    const HiddenWallSystems hidden(ctx);
    if (k != 2) draw_grid_wall(bottom_grid_wall(ctx), nx, ny);
    if (k == 3) return;
    GridWall walls[2];
    const int count = back_grid_walls(ctx, walls);
    for (int i = 0; i < count; ++i) draw_grid_wall(walls[i], nx, ny);
}

} // extern "C"
