// The public cursor routines: one click, a rubber line or rectangle, lists
// of clicks, a polygon and a mouse path, the cursor position with the key
// that ended its wait, the last key, and the options of cursor input. They
// show what is drawn, then run a loop of cursor_input.cpp on the current
// window; positions come back in plot units (csruni PLOT) or window pixels.

#include <cctype>
#include <string_view>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/screen_driver.h"

using namespace kavrix;

namespace {

// The screen record for a cursor routine at levels 1 to 3 on a screen,
// after the pending output was shown and, for the routines that wait for a
// click, the input cursor chosen; null after the level warning or error 161,
// or when the thread has no windows.
ScreenState *cursor_screen(GlobalRecord *&ctx, const char *name, bool inputCursor)
{
    ctx = jqqlev(1, 3, name);
    if (ctx == nullptr) return nullptr;
    if (ctx->device.deviceCode > 100) {
        qqerror(ctx, 161, "Bad output device");
        return nullptr;
    }
    qqstrk(ctx);
    qqwsbf(ctx);
    if (inputCursor) qqwext(ctx, 20, ctx->screen.cursorShape);
    ScreenState *s = ctx->screen.screenState;
    return s != nullptr && s->windowTable != nullptr ? s : nullptr;
}

bool in_plot_units(const GlobalRecord *ctx)
{
    return ctx->screen.cursorUnits == 0;
}

// Both conversions add a half and truncate toward zero, as plot
// coordinates are made integers.
int to_pixels(const GlobalRecord *ctx, int v)
{
    return trunc_to_int(v * ctx->device.deviceScale);
}

int to_plot_units(const GlobalRecord *ctx, int v)
{
    const double s = ctx->device.deviceScale;
    return s > 0 ? trunc_to_int(v / s) : v;
}

void return_points(const GlobalRecord *ctx, int *xs, int *ys, int n)
{
    if (!in_plot_units(ctx)) return;
    for (int i = 0; i < n; ++i) {
        xs[i] = to_plot_units(ctx, xs[i]);
        ys[i] = to_plot_units(ctx, ys[i]);
    }
}

using ListLoop = void (*)(ScreenState *, int *, int *, int, int &, int &);
using RubberLoop = bool (*)(ScreenState *, int &, int &, int &, int &);

void point_list(const char *name, ListLoop loop, int *xs, int *ys, int cap, int *n, int *full)
{
    GlobalRecord *ctx = nullptr;
    ScreenState *s = cursor_screen(ctx, name, true);
    if (s == nullptr || n == nullptr || full == nullptr) return;
    loop(s, xs, ys, cap, *n, *full);
    if (*n > 0) return_points(ctx, xs, ys, *n);
}

void rubber_figure(const char *name, RubberLoop loop, int *ix1, int *iy1, int *ix2, int *iy2)
{
    GlobalRecord *ctx = nullptr;
    ScreenState *s = cursor_screen(ctx, name, true);
    if (s == nullptr || ix1 == nullptr || iy1 == nullptr || ix2 == nullptr || iy2 == nullptr)
        return;
    int xs[2] = {}, ys[2] = {};
    if (!loop(s, xs[0], ys[0], xs[1], ys[1])) return;
    return_points(ctx, xs, ys, 2);
    *ix1 = xs[0];
    *iy1 = ys[0];
    *ix2 = xs[1];
    *iy2 = ys[1];
}

} // namespace

extern "C" {

KAVRIX_API void csrpt1(int *ix, int *iy)
{
    GlobalRecord *ctx = nullptr;
    ScreenState *s = cursor_screen(ctx, "csrpt1", true);
    if (s == nullptr || ix == nullptr || iy == nullptr) return;
    int x = 0, y = 0;
    if (!qqwcu3(s, x, y)) return;
    return_points(ctx, &x, &y, 1);
    *ix = x;
    *iy = y;
}

KAVRIX_API void csrlin(int *ix1, int *iy1, int *ix2, int *iy2)
{
    rubber_figure("csrlin", qqwcu6, ix1, iy1, ix2, iy2);
}

KAVRIX_API void csrrec(int *ix1, int *iy1, int *ix2, int *iy2)
{
    rubber_figure("csrrec", qqwcu5, ix1, iy1, ix2, iy2);
}

KAVRIX_API void csrpts(int *xs, int *ys, int cap, int *n, int *full)
{
    point_list("csrpts", qqwcu1, xs, ys, cap, n, full);
}

KAVRIX_API void csrpol(int *xs, int *ys, int cap, int *n, int *full)
{
    point_list("csrpol", qqwcu7, xs, ys, cap, n, full);
}

KAVRIX_API void csrmov(int *xs, int *ys, int cap, int *n, int *full)
{
    point_list("csrmov", qqwcu2, xs, ys, cap, n, full);
}

KAVRIX_API int csrpos(int *ix, int *iy)
{
    GlobalRecord *ctx = nullptr;
    ScreenState *s = cursor_screen(ctx, "csrpos", true);
    if (s == nullptr || ix == nullptr || iy == nullptr) return -1;
    const bool plot = in_plot_units(ctx);
    const int given[2] = {plot ? to_pixels(ctx, *ix) : *ix, plot ? to_pixels(ctx, *iy) : *iy};
    int x = given[0], y = given[1], key = 0;
    qqwcu4(s, x, y, key, ctx->screen.cursorPosMode);
    // A coordinate the user left alone comes back exactly as the caller gave it.
    if (x != given[0]) *ix = plot ? to_plot_units(ctx, x) : x;
    if (y != given[1]) *iy = plot ? to_plot_units(ctx, y) : y;
    return key;
}

KAVRIX_API int csrkey(void)
{
    GlobalRecord *ctx = nullptr;
    // Its messages name csrpos, whose position query it is.
    ScreenState *s = cursor_screen(ctx, "csrpos", false);
    if (s == nullptr) return -1;
    int x = 0, y = 0, key = 0;
    qqwcu4(s, x, y, key, 4);
    return key;
}

KAVRIX_API void csruni(const char *option)
{
    GlobalRecord *ctx = chkini("csruni");
    const int k = jqqind(ctx, "PLOT+PIXE", 2, option);
    if (k != 0) ctx->screen.cursorUnits = k - 1;
}

KAVRIX_API void csrtyp(const char *option)
{
    GlobalRecord *ctx = chkini("csrtyp");
    const int k = jqqind(ctx, "NONE+CROS+ARRO+VARR", 4, option);
    if (k != 0) ctx->screen.cursorShape = k - 1;
}

KAVRIX_API void csrmod(const char *mode, const char *item)
{
    GlobalRecord *ctx = chkini("csrmod");
    char word[4] = {};
    for (int i = 0; i < 3 && item != nullptr && item[i] != '\0'; ++i)
        word[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(item[i])));
    if (std::string_view(word) != "POS") {
        warnc1(ctx, 2, item != nullptr ? item : "");
        return;
    }
    const int k = jqqind(ctx, "STAN+SET +READ+GET ", 4, mode);
    if (k != 0) ctx->screen.cursorPosMode = k - 1;
}

KAVRIX_API void setcsr(const char *option)
{
    GlobalRecord *ctx = jqqlev(1, 3, "setcsr");
    if (ctx == nullptr || ctx->device.deviceCode > 100) return;
    const int k = jqqind(ctx, "CROS+ARRO+VARR", 3, option);
    if (k == 0) return;
    qqstrk(ctx);
    qqwsbf(ctx);
    qqwext(ctx, 30, k);
}

} // extern "C"
