// The settings of the formula language: texmod switches formula mode on for
// every string, texopt chooses limits, automatic italics and the brackets,
// texval sets the size of scripts and the spaces and sizes of brackets.

#include "kavrix.h"
#include "kernel/global_record.h"

using namespace kavrix;

extern "C" {

KAVRIX_API void texmod(const char *opt)
{
    GlobalRecord *ctx = chkini("texmod");
    const int k = jqqind(ctx, "OFF +ON  ", 2, opt);
    if (k != 0) ctx->text.texMode = k - 1;
}

KAVRIX_API void texopt(const char *opt, const char *type)
{
    GlobalRecord *ctx = chkini("texopt");
    TextFields &t = ctx->text;
    const int which = jqqind(ctx, "LIMI+ITAL+BRAC", 3, type);
    if (which == 0) return;
    if (which == 3) {
        const int style = jqqind(ctx, "STAN+VECT", 2, opt);
        if (style != 0) t.texBracketStyle = style - 1;
        return;
    }
    const int on = jqqind(ctx, "OFF +ON  ", 2, opt);
    if (on == 0) return;
    (which == 1 ? t.texLimits : t.texItalic) = on - 1;
}

KAVRIX_API void texval(double x, const char *opt)
{
    GlobalRecord *ctx = chkini("texval");
    TextFields &t = ctx->text;
    const int k = jqqind(ctx, "EXP +H1BR+H2BR+VBRA+OPER+WBRA", 6, opt);
    if (k == 0 || check_finite(ctx, x) != 0) return;
    // Bracket heights and widths are factors of the text: they must be positive.
    if ((k == 4 || k == 6) && !(x > 0)) {
        warnin(ctx, 2);
        return;
    }
    double *const fields[] = {&t.texExponentFactor, &t.texH1Bracket,      &t.texH2Bracket,
                              &t.texVBracket,       &t.texOperatorFactor, &t.texWBracket};
    *fields[k - 1] = x;
}

} // extern "C"
