// Where and how large screen windows open: window (position and size) and
// winsiz (size only). They store the request; kavini hands it to the screen
// driver and gives raster, SVG, Java and EMF pictures that size. The other
// window options: the corner (winjus), frame (wintyp), end of the plot
// (winmod, winkey, winopt), kind of program (winapp) and back buffers
// (x11mod), all kept for the next screen plot.

#include <algorithm>
#include <limits>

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

KAVRIX_API void winjus(const char *option)
{
    GlobalRecord *ctx = jqqlev(0, 3, "winjus");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "RBOT+RTOP+LTOP+LBOT+CENT", 5, option);
    if (k == 0) return;
    ScreenFields &s = ctx->screen;
    s.windowJustify = k;
    // A corner of its own sizes the window from the page again.
    if (s.windowPlacement == 1) s.windowPlacement = 0;
}

KAVRIX_API void wintyp(const char *option)
{
    GlobalRecord *ctx = jqqlev(0, 0, "wintyp");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "STAN+POPU", 2, option);
    if (k != 0) ctx->screen.windowType = k - 1;
}

KAVRIX_API void winmod(const char *option)
{
    GlobalRecord *ctx = chkini("winmod");
    const int k = jqqind(ctx, "FULL+NOER+NONE+NOHO+DELA+NOMB", 6, option);
    if (k != 0) ctx->screen.windowEndMode = k - 1;
}

KAVRIX_API void winkey(const char *option)
{
    GlobalRecord *ctx = chkini("winkey");
    const int k = jqqind(ctx, "NONE+RETU+ESCA", 3, option);
    if (k != 0) ctx->screen.windowKey = k - 1;
}

KAVRIX_API void winopt(int n, const char *option)
{
    GlobalRecord *ctx = chkini("winopt");
    if (jqqval(ctx, n, 0, -1) != 0) return;
    const int k = jqqind(ctx, "DELA+MDEL", 2, option);
    if (k == 0) return;
    // Seconds beyond what an int of milliseconds holds wait as long as it can.
    constexpr int kMaxSeconds = std::numeric_limits<int>::max() / 1000;
    ctx->screen.windowDelayMs = k == 1 ? std::min(n, kMaxSeconds) * 1000 : n;
}

KAVRIX_API void winapp(const char *option)
{
    GlobalRecord *ctx = jqqlev(0, 0, "winapp");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "CONS+WIND", 2, option);
    if (k != 0) set_application_type(ctx, k - 1);
}

KAVRIX_API void x11mod(const char *option)
{
    GlobalRecord *ctx = jqqlev(0, 0, "x11mod");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "STOR+NOST+AUTO+PIXM", 4, option);
    if (k != 0) ctx->screen.backingStoreMode = k - 1;
}

} // extern "C"
