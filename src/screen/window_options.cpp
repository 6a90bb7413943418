// Where and how large screen windows open: window (position and size) and
// winsiz (size only). They store the request; kavini hands it to the screen
// driver and gives raster, SVG, Java and EMF pictures that size.

#include <algorithm>

#include "kavrix.h"
#include "kernel/global_record.h"

using namespace kavrix;

extern "C" {

KAVRIX_API void window(int nx, int ny, int nw, int nh)
{
    GlobalRecord *ctx = jqqlev(0, 3, "window");
    if (ctx == nullptr) return;
    if (nx < 0 || ny < 0) {
        warni1(ctx, 2, std::min(nx, ny));
        return;
    }
    if (nw < 1 || nh < 1) {
        warni1(ctx, 2, std::min(nw, nh));
        return;
    }
    ScreenFields &s = ctx->screen;
    s.windowJustify = 0; // a position of its own replaces winjus
    s.windowPlacement = 1;
    s.windowUserX = nx;
    s.windowUserY = ny;
    s.windowUserWidth = nw;
    s.windowUserHeight = nh;
}

KAVRIX_API void winsiz(int nw, int nh)
{
    GlobalRecord *ctx = jqqlev(0, 3, "winsiz");
    if (ctx == nullptr) return;
    if (nw < 1 || nh < 1) {
        warni1(ctx, 2, std::min(nw, nh));
        return;
    }
    ScreenFields &s = ctx->screen;
    s.windowPlacement = 2;
    s.windowUserWidth = nw;
    s.windowUserHeight = nh;
}

} // extern "C"
