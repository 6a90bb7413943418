// Colour and shading settings: the current colour by number or components,
// single colour-table entries, the exchange of background and foreground,
// shading patterns and their density, the pattern cycle of curves, and the
// shading modes of surfaces, contours and coloured points.

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Component bounds of setrgb: 0..1 with a tolerance of 0.001, in single precision.
constexpr double kLowComponent = -0.0010000000474974513;
constexpr double kHighComponent = 1.0010000467300415;

struct ShadeMode {
    const char *modes;
    int count;
};

// The mode lists of shdmod, in the order of its items.
constexpr ShadeMode kShadeModes[8] = {
    {"FLAT+SMOO", 2},                {"CELL+POLY", 2},      {"RECT+SYMB+PIXE+2D  +3D  ", 5},
    {"BOTH+UPPE+LOWE+NONE", 4},      {"LOWE+MIDD+UPPE", 3}, {"OFF +ON  +FRON", 3},
    {"2D  +3D  ", 2},                {"ON  +OFF ", 2},
};

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void setclr(int colour)
{
    GlobalRecord *ctx = jqqlev(1, 3, "setclr");
    if (ctx == nullptr) return;
    if (colour < 0) {
        warni1(ctx, 2, colour);
        return;
    }
    qqsclr(ctx, colour);
}

KAVRIX_API void setrgb(double r, double g, double b)
{
    GlobalRecord *ctx = jqqlev(1, 3, "setrgb");
    if (ctx == nullptr) return;
    for (double c : {r, g, b}) {
        if (check_finite(ctx, c) != 0) return;
        if (!(c >= kLowComponent && c <= kHighComponent)) {
            warnin(ctx, 2);
            return;
        }
    }
    const auto component = [](double c) { return trunc_to_int(c * 255.0) & 0xFF; };
    qqsclr(ctx, 0x1000000 + component(b) * 65536 + component(g) * 256 + component(r));
}

KAVRIX_API void setind(int index, double r, double g, double b)
{
    GlobalRecord *ctx = jqqlev(1, 3, "setind");
    if (ctx == nullptr) return;
    if (check_finite(ctx, r) != 0 || check_finite(ctx, g) != 0 || check_finite(ctx, b) != 0)
        return;
    (void)set_colour_table_entry(ctx, index, r, g, b);
}

KAVRIX_API void revscr(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "revscr");
    if (ctx == nullptr) return;
    swap_background_and_foreground(ctx);
    const int device = ctx->device.deviceCode;
    if (device >= 501 && device <= 600) qqsclr(ctx, ctx->device.currentColour);
    else shwvlt(ctx);
}

KAVRIX_API void shdpat(int n)
{
    GlobalRecord *ctx = chkini("shdpat");
    if (n < 0) {
        warni1(ctx, 2, n);
        return;
    }
    qqshdpat(ctx, n);
}

KAVRIX_API void mypat(int angle, int type, int density, int cross)
{
    GlobalRecord *ctx = chkini("mypat");
    // Each bad digit is reported, in this order.
    int bad = jqqval(ctx, angle, 0, 179);
    bad += jqqval(ctx, cross, 0, 1);
    bad += jqqval(ctx, type, 0, 7);
    bad += jqqval(ctx, density, 0, 9);
    if (bad == 0) qqmypat(ctx, angle, type, density, cross);
}

KAVRIX_API void shdfac(double x)
{
    GlobalRecord *ctx = chkini("shdfac");
    if (check_finite(ctx, x) != 0) return;
    if (x <= 0) {
        warnin(ctx, 2);
        return;
    }
    ctx->kernel.shadeDensityFactor = x;
}

KAVRIX_API void patcyc(int index, int pattern)
{
    GlobalRecord *ctx = chkini("patcyc");
    if (jqqval(ctx, index, 1, 30) != 0) return;
    if (pattern < 0 || pattern > 180000) {
        warnin(ctx, 2);
        return;
    }
    ctx->kernel.patternCycle[index - 1] = pattern;
}

KAVRIX_API void shdmod(const char *mode, const char *item)
{
    GlobalRecord *ctx = chkini("shdmod");
    const int i = jqqind(ctx, "SURF+CONT+CURV+CELL+COLO+CULL+SYMB+ZSCA", 8, item);
    if (i == 0) return;
    const int m = jqqind(ctx, kShadeModes[i - 1].modes, kShadeModes[i - 1].count, mode);
    if (m == 0) return;
    KernelFields &k = ctx->kernel;
    switch (i) {
    case 1: k.smoothShading = m - 1; break;
    case 2: k.shadeContourMethod = m - 1; break;
    case 3:
        if (m <= 3) k.colourPointMode = m - 1;
        else k.curveTubeMode = m - 4;
        break;
    case 4: k.shadeCellMode = m - 1; break;
    case 5: k.contourColourMode = m - 1; break;
    case 6: k.cullMode = m - 1; break;
    case 7: k.symbol3dMode = m - 1; break;
    default: k.zScaleColoring = m - 1; break;
    }
}

} // extern "C"
