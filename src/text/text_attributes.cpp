// The attributes of drawn strings: height, angle, justification, background
// box, slant, spacing, width and fixed spacing.
//
// Heights are plot units; angles are degrees counter-clockwise. A new height
// makes the next character recompute its alphabet's scales. Every height and
// angle change of the library passes set_character_height and set_text_angle,
// the places where a device font (fontMode 1 to 4) follows them.

#include <cmath>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/device_fonts.h"
#include "text/fonts.h"

namespace kavrix {

void set_character_height(GlobalRecord *ctx, int n)
{
    if (jqqval(ctx, n, 1, 10000) != 0) return;
    ctx->text.charHeight = n;
    ctx->text.activeAlphabet = 0;
    follow_height_with_device_font(ctx);
}

void set_text_angle(GlobalRecord *ctx, int degrees)
{
    TextFields &t = ctx->text;
    t.textAngle = degrees;
    t.textSin = std::sin(degrees * kDegToRad);
    t.textCos = std::cos(degrees * kDegToRad);
    follow_angle_with_device_font(ctx);
}

void set_text_size_defaults(GlobalRecord *ctx)
{
    set_character_height(ctx, jqquni(ctx, 36));
    set_text_angle(ctx, 0);
}

void select_default_font(GlobalRecord *ctx)
{
    load_font(ctx->text, kFontKavalf);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void height(int n)
{
    GlobalRecord *ctx = jqqlev(1, 3, "height");
    if (ctx != nullptr) set_character_height(ctx, n);
}

KAVRIX_API void angle(int n)
{
    set_text_angle(chkini("angle"), n);
}

KAVRIX_API void txtjus(const char *opt)
{
    GlobalRecord *ctx = chkini("txtjus");
    const int k = jqqind(ctx, "LEFT+CENT+RIGH+TOP +MIDD+BOTT", 6, opt);
    if (k >= 1 && k <= 3)
        ctx->text.textJustifyH = k - 1;
    else if (k >= 4)
        ctx->text.textJustifyV = k - 4;
}

KAVRIX_API void txtbgd(int clr)
{
    GlobalRecord *ctx = chkini("txtbgd");
    if (jqqval(ctx, clr, -1, -2) == 0) ctx->text.textBackground = clr;
}

KAVRIX_API void chaang(double x)
{
    GlobalRecord *ctx = chkini("chaang");
    if (check_finite(ctx, x) != 0) return;
    if (x < -60 || x > 60) {
        warnin(ctx, 2);
        return;
    }
    ctx->text.charSlant = 1 / std::tan((90 - x) * kDegToRad);
}

KAVRIX_API void chaspc(double x)
{
    GlobalRecord *ctx = chkini("chaspc");
    if (check_finite(ctx, x) == 0) ctx->text.charSpacing = x;
}

KAVRIX_API void chawth(double x)
{
    GlobalRecord *ctx = chkini("chawth");
    if (check_finite(ctx, x) != 0) return;
    if (!(x > 0 && x < 2)) {
        warnin(ctx, 2);
        return;
    }
    ctx->text.charWidthFactor = x;
}

KAVRIX_API void fixspc(double x)
{
    GlobalRecord *ctx = chkini("fixspc");
    if (check_finite(ctx, x) != 0) return;
    if (!(x > 0)) {
        warnin(ctx, 2);
        return;
    }
    ctx->text.fixedSpacingFactor = x;
    ctx->text.fixedSpacing = 1;
}

} // extern "C"
