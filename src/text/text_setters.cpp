// Setters of the text block that belong to the whole plot: the raise and
// size of exponents, the line spacing, the in-string control characters and
// the shift characters of accented letters.

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

void set_real(const char *routine, double x, double TextFields::*field)
{
    GlobalRecord *ctx = chkini(routine);
    if (check_finite(ctx, x) != 0) return;
    ctx->text.*field = x;
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void setbas(double x) { set_real("setbas", x, &TextFields::exponentShift); }

KAVRIX_API void setexp(double x) { set_real("setexp", x, &TextFields::exponentHeight); }

KAVRIX_API void linesp(double x) { set_real("linesp", x, &TextFields::lineSpacing); }

KAVRIX_API void setmix(const char *character, const char *item)
{
    GlobalRecord *ctx = chkini("setmix");
    const int k = jqqind(ctx, kControlCharItems, 5, item);
    if (k == 0) return;
    if (character == nullptr || character[0] == '\0') {
        warnc1(ctx, 2, "");
        return;
    }
    ctx->text.controlChars[k - 1] = character[0];
}

KAVRIX_API void eushft(const char *item, const char *character)
{
    GlobalRecord *ctx = chkini("eushft");
    TextFields &t = ctx->text;
    if (t.specialCharShift != 1)
        for (int &c : t.shiftChars) c = 0;
    const int k = jqqind(ctx, kShiftGroupItems, 8, item);
    if (k == 0) return;
    if (character == nullptr || character[0] == '\0') {
        warnc1(ctx, 2, "");
        return;
    }
    const int c = static_cast<unsigned char>(character[0]);
    for (int i = 0; i < 8; ++i) {
        if (i != k - 1 && t.shiftChars[i] == c) {
            warnin(ctx, 57); // one character cannot shift two groups
            return;
        }
    }
    t.shiftChars[k - 1] = c;
    t.specialCharShift = 1;
}

} // extern "C"
