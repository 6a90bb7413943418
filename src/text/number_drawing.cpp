// Drawing and measuring numbers: number draws a real in the number format
// and mode of numfmt and numode at plot coordinates, rlnumb at user
// coordinates, nlnumb gives its length. Exponent forms are
// drawn with the exponent and reset control characters; the multiplication
// sign of XEXP comes from the math alphabet through mixed-alphabet pair 1.
// Every setting the number routines switch is restored afterwards.

#include <cmath>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/alphabets.h"
#include "text/number_text.h"

namespace kavrix {

namespace {

constexpr double kEqualDigitFactor = 0.699999988079071; // fixed spacing of equal-width digits

// The settings a number changes while it is drawn or measured.
struct NumberSettings {
    int fixedSpacing;
    double fixedSpacingFactor;
    int controlCharsOn;
    int mixedAlphabetsOn;
    int mixAlphabet;
    int mixShiftIn;
    int mixShiftOut;
};

std::string number_text(const GlobalRecord *ctx, double x, int ndig)
{
    const TextFields &t = ctx->text;
    const NumberMode mode{t.numDecimalChar, t.numGroupChar, t.numSignChar};
    return format_number_text(x, ndig, t.numberFormat, mode, t.controlChars[0], t.controlChars[2]);
}

// Switches the settings for a number and returns the previous ones. Only
// XEXP reads mixed alphabets; for the other formats they are off, so that a
// user's shift characters cannot take digits or points.
NumberSettings enter_number(GlobalRecord *ctx)
{
    TextFields &t = ctx->text;
    const NumberSettings kept{t.fixedSpacing,     t.fixedSpacingFactor, t.controlCharsOn,
                              t.mixedAlphabetsOn, t.mixAlphabet[0],     t.mixShiftIn[0],
                              t.mixShiftOut[0]};
    if (t.numEqualDigits == '1') {
        t.fixedSpacing = 1;
        t.fixedSpacingFactor = kEqualDigitFactor;
    }
    if (t.numberFormat != kFormatFloat) t.controlCharsOn = 1;
    if (t.numberFormat == kFormatXexp) {
        t.mixedAlphabetsOn = 1;
        t.mixAlphabet[0] = kMath;
        t.mixShiftIn[0] = '{';
        t.mixShiftOut[0] = '}';
    } else {
        t.mixedAlphabetsOn = 0;
    }
    return kept;
}

void leave_number(GlobalRecord *ctx, const NumberSettings &kept)
{
    TextFields &t = ctx->text;
    t.fixedSpacing = kept.fixedSpacing;
    t.fixedSpacingFactor = kept.fixedSpacingFactor;
    t.controlCharsOn = kept.controlCharsOn;
    t.mixedAlphabetsOn = kept.mixedAlphabetsOn;
    t.mixAlphabet[0] = kept.mixAlphabet;
    t.mixShiftIn[0] = kept.mixShiftIn;
    t.mixShiftOut[0] = kept.mixShiftOut;
}

// number at (nx, ny); with flipY the Y passes the page-origin flip of
// messag. Positions converted from user coordinates need none.
void draw_number(GlobalRecord *ctx, double x, int ndig, int nx, int ny, bool flipY)
{
    const std::string text = number_text(ctx, x, ndig);
    const NumberSettings kept = enter_number(ctx);
    if (flipY)
        draw_message(ctx, text.c_str(), nx, ny);
    else
        draw_justified(ctx, text.c_str(), nx, ny);
    leave_number(ctx, kept);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void number(double x, int ndig, int nx, int ny)
{
    GlobalRecord *ctx = jqqlev(1, 3, "number");
    if (ctx == nullptr || jqqval(ctx, ndig, -1, 100) != 0) return;
    draw_number(ctx, x, ndig, nx, ny, true);
}

KAVRIX_API void rlnumb(double x, int ndig, double xp, double yp)
{
    GlobalRecord *ctx = jqqlev(2, 3, "rlnumb");
    if (ctx == nullptr || jqqval(ctx, ndig, -1, 100) != 0) return;
    // A point within 0.1 of (999, 999) continues after the last string.
    if (std::fabs(xp - 999) < 0.1 && std::fabs(yp - 999) < 0.1) {
        draw_number(ctx, x, ndig, 999, 999, false);
        return;
    }
    // A NaN or infinite position has no plot point to round to.
    if (check_finite(ctx, xp) != 0 || check_finite(ctx, yp) != 0) return;
    double px = 0, py = 0;
    qqpos2(ctx, xp, yp, px, py);
    draw_number(ctx, x, ndig, trunc_to_int(px), trunc_to_int(py), false);
}

KAVRIX_API int nlnumb(double x, int ndig)
{
    GlobalRecord *ctx = jqqlev(1, 3, "nlnumb");
    if (ctx == nullptr || jqqval(ctx, ndig, -1, 100) != 0) return 0;
    const std::string text = number_text(ctx, x, ndig);
    const NumberSettings kept = enter_number(ctx);
    const int length = measure_text(ctx, text.c_str());
    leave_number(ctx, kept);
    return length;
}

} // extern "C"
