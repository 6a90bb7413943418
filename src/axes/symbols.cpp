// Plot symbols on the page: symbol, the user-defined symbol and the symbol
// size and rotation. The shapes themselves are drawn by the device
// primitive dsymbl.

#include <cmath>
#include <cstdio>
#include <new>

#include "axes/charts.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// Outline points of a user symbol are in symbol sizes about its centre: up
// to 1 (with a single-precision margin).
constexpr double kUserSymbolLimit = 1.0000009536743164;

// Deleting and then nulling both arrays and zeroing the count means a repeated call deletes
// nothing twice, and symbol_number_valid stops accepting the old user number.
void free_user_symbol(AxisFields &a)
{
    delete[] a.userSymbolOutline[0];
    delete[] a.userSymbolOutline[1];
    a.userSymbolOutline[0] = nullptr;
    a.userSymbolOutline[1] = nullptr;
    a.userSymbolPoints = 0;
}

} // namespace

// A null context is accepted. The user outline is the memory freed here.
void release_axes_records(GlobalRecord *ctx)
{
    if (ctx == nullptr) return;
    free_user_symbol(ctx->axes);
}

void draw_symbol_at(GlobalRecord *ctx, int symbol, double xp, double yp)
{
    // Non-finite positions are dropped before they are truncated to int.
    if (!std::isfinite(xp) || !std::isfinite(yp)) return;
    dsymbl(ctx, symbol, trunc_to_int(xp), trunc_to_int(yp));
}

void set_colour_if_changed(GlobalRecord *ctx, int colour)
{
    if (ctx->device.currentColour != colour) qqsclr(ctx, colour);
}

bool symbol_number_valid(const GlobalRecord *ctx, int n)
{
    const AxisFields &a = ctx->axes;
    // The user number counts as valid only while an outline exists; otherwise only 0..symbolCount
    // are accepted.
    if (a.userSymbolPoints > 0 && n == a.userSymbolNumber) return true;
    return n >= 0 && n <= a.symbolCount;
}

void draw_page_symbol(GlobalRecord *ctx, int n, int x, int y)
{
    if (!symbol_number_valid(ctx, n)) {
        warni1(ctx, 2, n);
        return;
    }
    const KernelFields &k = ctx->kernel;
    const int y0 = truncate_to_int(flip_page_y(ctx, y));
    // long long sums keep the offsets from overflowing int. The warning is given only when a
    // message unit is set and warnings are on, and the symbol is drawn either way.
    const long long px = static_cast<long long>(x) + k.plotOffsetX;
    const long long py = static_cast<long long>(y0) + k.plotOffsetY;
    if ((px < 0 || px > k.pageWidth || py < 0 || py > k.pageHeight) && k.messageUnit != 0 &&
        k.warningsOn != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "(%d/%d) out of page", x, y0);
        qqserr(ctx, text);
        warnin(ctx, 193);
    }
    dsymbl(ctx, n, x, y0);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void symbol(int n, int x, int y)
{
    GlobalRecord *ctx = jqqlev(1, 3, "symbol");
    if (ctx != nullptr) draw_page_symbol(ctx, n, x, y);
}

KAVRIX_API void mysymb(const double *xs, const double *ys, int count, int n, int fill)
{
    GlobalRecord *ctx = jqqlev(1, 3, "mysymb");
    if (ctx == nullptr) return;
    if (jqqval(ctx, fill, 0, 1) != 0 || jqqval(ctx, count, 1, -1) != 0 ||
        jqqval(ctx, n, 0, -1) != 0)
        return;
    if (xs == nullptr || ys == nullptr) return;
    // Out-of-range points give a single warning but do not stop the outline from being stored.
    for (int i = 0; i < count; ++i) {
        // NaN counts as out of range, so that no NaN reaches the drawing.
        if (!(std::fabs(xs[i]) <= kUserSymbolLimit) || !(std::fabs(ys[i]) <= kUserSymbolLimit)) {
            qqserr(ctx, "values out of range");
            warnin(ctx, 108);
            break;
        }
    }
    AxisFields &a = ctx->axes;
    // The old symbol is freed before allocating, so after an allocation failure no user symbol
    // remains.
    free_user_symbol(a);
    double *px = new (std::nothrow) double[static_cast<std::size_t>(count)];
    double *py = new (std::nothrow) double[static_cast<std::size_t>(count)];
    if (px == nullptr || py == nullptr) {
        delete[] px;
        delete[] py;
        warnin(ctx, 53);
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Non-finite values are stored as 0.
        px[i] = std::isfinite(xs[i]) ? xs[i] : 0.0;
        py[i] = std::isfinite(ys[i]) ? ys[i] : 0.0;
    }
    a.userSymbolOutline[0] = px;
    a.userSymbolOutline[1] = py;
    a.userSymbolPoints = count;
    a.userSymbolNumber = n;
    a.userSymbolFill = fill;
}

KAVRIX_API void hsymbl(int n)
{
    GlobalRecord *ctx = chkini("hsymbl");
    if (jqqval(ctx, n, 1, 10000) != 0) return;
    ctx->axes.symbolSize = n;
}

KAVRIX_API void symrot(double angle)
{
    GlobalRecord *ctx = chkini("symrot");
    // A non-finite angle is rejected and the stored angle is kept.
    if (check_finite(ctx, angle) != 0) return;
    ctx->axes.symbolAngle = angle;
}

} // extern "C"
