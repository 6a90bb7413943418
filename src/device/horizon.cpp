// The floating horizon of surface plots (dhline): per page column the
// highest and lowest Y drawn so far. A surface line is walked pixel by pixel
// and only its parts outside the band between the two horizons are drawn.
//
// The horizon holds 32-bit values, is sized for the page of the current plot
// whenever it is reset, and a column outside the page is never indexed: such
// pixels are drawn and leave the horizon alone.

#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "device/clipping.h"
#include "kernel/global_record.h"

namespace kavrix {

struct Horizon {
    std::vector<std::int32_t> highest; // largest Y per column, -1 while empty
    std::vector<std::int32_t> lowest;  // smallest Y per column, "infinite" while empty
};

namespace {

constexpr std::int32_t kEmptyHighest = -1;
constexpr std::int32_t kEmptyLowest = std::numeric_limits<std::int32_t>::max();
// Walks are limited to this far beyond the page, so that a stray point cannot
// make one draw take billions of steps.
constexpr int kWalkMargin = 65536;

// In 64 bits: a page side near INT_MAX plus the margin does not fit an int.
int limit(int v, long long lo, long long hi)
{
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

bool reset_horizon(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    const std::size_t columns = static_cast<std::size_t>(std::max(ctx->kernel.pageWidth, 0)) + 1;
    try {
        if (d.horizon == nullptr) d.horizon = new Horizon;
        d.horizon->highest.assign(columns, kEmptyHighest);
        d.horizon->lowest.assign(columns, kEmptyLowest);
    } catch (const std::bad_alloc &) {
        delete d.horizon;
        d.horizon = nullptr;
        d.horizonAllocated = 0;
        warnin(ctx, 53);
        return false;
    }
    d.horizonAllocated = 1;
    return true;
}

void free_horizon(DeviceFields &d)
{
    delete d.horizon;
    d.horizon = nullptr;
    d.horizonAllocated = 0;
}

// The side colour of the surface for a pixel below (2) or above (1) the band.
void show_side(GlobalRecord *ctx, int side)
{
    DeviceFields &d = ctx->device;
    const Graf3dFields &g = ctx->graf3d;
    if (g.surfaceColorsSet != 1 || side == d.surfaceSideActive) return;
    d.surfaceSideActive = side;
    const int colour = g.surfaceSideColors[side == 1 ? 0 : 1];
    qqsclr(ctx, colour == -1 ? g.surfaceSavedColour : colour);
}

struct Walk {
    GlobalRecord *ctx;
    Horizon &h;
    int columns;
    bool visible = false;
    bool started = false;
    int last_x = 0, last_y = 0;

    bool in_page(int x) const { return x >= 0 && x < columns; }

    void update(int x, int y)
    {
        if (!in_page(x)) return;
        if (y > h.highest[x]) h.highest[x] = y;
        if (y < h.lowest[x]) h.lowest[x] = y;
    }

    void visit(int x, int y)
    {
        const Graf3dFields &g = ctx->graf3d;
        if (g.hiddenLinePass != 2) {
            bool now = true;
            if (in_page(x)) {
                const bool below = y > h.highest[x] && g.visibleSides != 1;
                const bool above = y < h.lowest[x] && g.visibleSides != 2;
                now = below || above;
                // A pixel outside both horizons (the first line of a grid,
                // or a column not drawn yet) shows the top side.
                if (above)
                    show_side(ctx, 1);
                else if (below)
                    show_side(ctx, 2);
            }
            if (started && now != visible) {
                if (visible) qqbldr(ctx, last_x, last_y, 2);
                else qqbldr(ctx, x, y, 3);
            }
            visible = now;
        }
        started = true;
        last_x = x;
        last_y = y;
    }
};

void draw_hidden(GlobalRecord *ctx, int x, int y)
{
    DeviceFields &d = ctx->device;
    Walk walk{ctx, *d.horizon, static_cast<int>(d.horizon->highest.size())};
    const int pass = ctx->graf3d.hiddenLinePass;
    int cx = d.horizonX, cy = d.horizonY;
    const int dx = x - cx, dy = y - cy;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const long long adx = dx < 0 ? -static_cast<long long>(dx) : dx;
    const long long ady = dy < 0 ? -static_cast<long long>(dy) : dy;
    const bool x_major = adx >= ady;
    const long long major = x_major ? adx : ady, minor = x_major ? ady : adx;
    long long error = 2 * minor - major;
    for (long long step = 0; step < major; ++step) {
        const bool minor_step = error > 0;
        error += minor_step ? 2 * minor - 2 * major : 2 * minor;
        const int nx = x_major ? cx + sx : (minor_step ? cx + sx : cx);
        const int ny = x_major ? (minor_step ? cy + sy : cy) : cy + sy;
        // A steep line updates a column only when it leaves it, so that it
        // does not hide itself.
        if (pass != 0 && (x_major || nx != cx)) walk.update(cx, cy);
        walk.visit(nx, ny);
        cx = nx;
        cy = ny;
    }
    if (pass == 2) return;
    qqbldr(ctx, x, y, walk.started && !walk.visible ? 3 : 2);
}

} // namespace

void dhline(GlobalRecord *ctx, double x, double y, int mode)
{
    DeviceFields &d = ctx->device;
    const int page_width = ctx->kernel.pageWidth, page_height = ctx->kernel.pageHeight;
    const int ix =
        limit(trunc_to_int(x), -kWalkMargin, static_cast<long long>(page_width) + kWalkMargin);
    const int iy =
        limit(trunc_to_int(y), -kWalkMargin, static_cast<long long>(page_height) + kWalkMargin);
    switch (mode) {
    case 0:
        reset_horizon(ctx);
        break;
    case 3:
        d.horizonX = ix;
        d.horizonY = iy;
        break;
    case 999:
        free_horizon(d);
        break;
    case 2:
        if (d.horizon == nullptr) return;
        draw_hidden(ctx, ix, iy);
        d.horizonX = ix;
        d.horizonY = iy;
        break;
    default:
        break;
    }
}

void release_horizon(GlobalRecord *ctx) { free_horizon(ctx->device); }

} // namespace kavrix
