// Characters in device fonts: which characters a device font draws (its
// standard alphabet, and on PostScript-like output Greek letters in the
// Symbol font and italics in the italic variant when psmode asks), their
// advance widths from the font's width table, the gap after them, and the
// hand-over to the writer of each kind. Also the font updates that height
// and angle changes need, and the PostScript font switch inside a string.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/global_record.h"
#include "text/alphabets.h"
#include "text/code_sets.h"
#include "text/device_fonts.h"
#include "text/postscript_fonts.h"
#include "text/text_pipeline.h"

namespace kavrix {

namespace {

constexpr double kPsWidthUnit = 0.28346458077430725 / 40; // of the font size per width entry
constexpr int kCopyright = 264;
constexpr int kPsCopyright = 187;   // the copyright sign in the re-encoded PostScript fonts
constexpr int kLastPsCode = 186;    // codes above have no glyph in the PostScript fonts
constexpr int kLastWidthIndex = 255;

bool greek_in_symbol_font(int psFontMode) { return psFontMode == 1 || psFontMode == 3; }
bool italic_in_variant(int psFontMode) { return psFontMode == 2 || psFontMode == 3; }

int width_entry(const TextFields &t, int code)
{
    const int index = code - 32;
    return index >= 0 && index <= kLastWidthIndex ? t.charWidths[index] : 0;
}

// A device character whose centre leaves the circular window of a contour
// plot is left out; measuring draws nothing either.
bool drawn(GlobalRecord *ctx, double w)
{
    const TextFields &t = ctx->text;
    if (t.textMeasureOnly == 1) return false;
    return jqqhwc(ctx, t.textPen[0], t.textPen[1], w / 2, t.charHeight / 2) == 0;
}

double postscript_character(GlobalRecord *ctx, int position)
{
    TextFields &t = ctx->text;
    if (position == kCopyright)
        position = kPsCopyright;
    else if (position > kLastPsCode)
        position = ' ';
    const double w = t.charHeight * kPsWidthUnit * (1000.0 / t.psFontScale) *
                     t.stringWidthFactor * width_entry(t, position);
    t.charGap = (0.1 + t.stringCharSpacing) * t.charHeight;
    if (!drawn(ctx, w)) return w;
    const int device = ctx->device.deviceCode;
    if (device == 801)
        qqsvg5(ctx, position, t.textPen[0], t.textPen[1], w, t.psFontIndex);
    else if (device == 802)
        qqipe5(ctx, position, t.textPen[0], t.textPen[1], w, t.psFontScale);
    else
        pschar(ctx, position, t.textPen[0], t.textPen[1], w);
    return w;
}

double windows_character(GlobalRecord *ctx, int code, int position)
{
    TextFields &t = ctx->text;
    int character = position;
    int width = 0;
    if (t.charCodeSet == kCodeSetStan) {
        width = width_entry(t, position);
    } else {
        // The screen's and the metafiles' fonts take Unicode beside the
        // Latin-1 bytes the width table was measured for; the letters of
        // the other single-byte code sets are measured one by one.
        character = code_set_code_point(t.charCodeSet, std::max(code, 32));
        width = character > 255 ? jqqcln(ctx, character) : width_entry(t, character);
    }
    const double w = width / (10 * ctx->device.deviceScale);
    t.charGap = (0.1 + t.stringCharSpacing) * t.charHeight;
    if (drawn(ctx, w)) qqchar(ctx, character, t.textPen[0], t.textPen[1], w);
    return w;
}

double bitmap_character(GlobalRecord *ctx, int position)
{
    TextFields &t = ctx->text;
    const double scale = ctx->device.deviceScale;
    const double w = width_entry(t, position) / (scale * 10);
    // Whole plot units: the pixel fonts are spaced in whole pixels. The
    // spacing takes any finite factor, so the gap may lie beyond an int.
    const double gap = (scale < 0.3 ? 0.18 : 0.15) + t.stringCharSpacing;
    t.charGap = std::trunc(gap * t.charHeight);
    if (drawn(ctx, w)) qqchar(ctx, position, t.textPen[0], t.textPen[1], w);
    return w;
}

double truetype_character(GlobalRecord *ctx, int code, int position)
{
    TextFields &t = ctx->text;
    const int character = t.charCodeSet == kCodeSetStan ? position : code;
    if (t.stringFixedSpacing == 1)
        t.charGap = t.charHeight * t.stringCharSpacing;
    else
        t.charGap = (0.18 + t.stringCharSpacing) * t.charHeight;
    return qqttfc(ctx, character, t.textPen[0], t.textPen[1]);
}

} // namespace

int device_output_kind(const GlobalRecord *ctx)
{
    const TextFields &t = ctx->text;
    if (t.fontMode == kVectorOutput) return kVectorOutput;
    if (ctx->graf3d.planeProjection != 0 || ctx->axes.baseTransformOn != 0) return kVectorOutput;
    // Windows fonts cannot reach the picture of image mode on a screen.
    if (ctx->device.deviceCode <= 100 && t.fontMode == kWindowsOutput &&
        ctx->raster.imageModeOn == 1)
        return kVectorOutput;
    if (t.charAlphabet == kStandard) return t.fontMode;
    const int psMode = ctx->device.psFontMode;
    if (t.fontMode == kPostScriptOutput &&
        ((t.charAlphabet == kGreek && greek_in_symbol_font(psMode)) ||
         (t.charAlphabet == kItalic && italic_in_variant(psMode))))
        return kPostScriptOutput;
    return kVectorOutput;
}

int device_kind_after_translation(const GlobalRecord *ctx, int kind, int alphabetBefore,
                                  int &position)
{
    const TextFields &t = ctx->text;
    if (t.charAlphabet != alphabetBefore && t.charAlphabet != kStandard &&
        (kind == kPostScriptOutput || kind == kBitmapOutput))
        return kVectorOutput;
    if (kind != kPostScriptOutput) return kind;
    if (position == kCopyright && is_postscript_file(ctx->device.deviceCode)) return kVectorOutput;
    if (t.charAlphabet == kGreek && greek_in_symbol_font(ctx->device.psFontMode))
        position = qqgreek(position);
    return kind;
}

double device_character(GlobalRecord *ctx, int kind, int code, int position)
{
    TextFields &t = ctx->text;
    double w = 0;
    switch (kind) {
    case kPostScriptOutput: w = postscript_character(ctx, position); break;
    case kWindowsOutput: w = windows_character(ctx, code, position); break;
    case kBitmapOutput: w = bitmap_character(ctx, position); break;
    default: return truetype_character(ctx, code, position);
    }
    // Fixed pitch: every cell is as wide, whatever the font's widths.
    if (t.stringFixedSpacing == 1) {
        w = fixed_cell_width(ctx);
        t.charGap = t.charHeight * t.stringCharSpacing;
    }
    return w;
}

void keep_ps_base_font(GlobalRecord *ctx)
{
    TextFields &t = ctx->text;
    if (t.fontMode != kPostScriptOutput || ctx->device.psFontMode == 0) return;
    copy_field(t.psBaseFontName, t.fontName);
    if (char *suffix = std::strstr(t.psBaseFontName, "-German")) *suffix = '\0';
    t.psSavedFontIndex = t.psFontIndex;
}

void restore_ps_base_font(GlobalRecord *ctx)
{
    TextFields &t = ctx->text;
    if (t.psFontSwitched != 1) return;
    select_ps_font(ctx, t.psBaseFontName);
    t.psFontSwitched = 0;
}

void switch_ps_font_for_alphabet(GlobalRecord *ctx, int alphabet)
{
    TextFields &t = ctx->text;
    const int psMode = ctx->device.psFontMode;
    if (t.fontMode != kPostScriptOutput || psMode == 0) return;
    if (alphabet == kGreek && greek_in_symbol_font(psMode)) {
        t.psFontSwitched = 1;
        select_ps_font(ctx, "Symbol");
    } else if (alphabet == kItalic && italic_in_variant(psMode)) {
        const int variant = ps_italic_variant(t.psSavedFontIndex);
        if (variant >= 0) select_ps_font(ctx, kPsFonts[variant].name);
        t.psFontSwitched = 1;
    } else if (alphabet == kStandard && t.psFontSwitched == 1) {
        select_ps_font(ctx, t.psBaseFontName);
        t.psFontSwitched = 0;
    }
}

void follow_height_with_device_font(GlobalRecord *ctx)
{
    TextFields &t = ctx->text;
    const int device = ctx->device.deviceCode;
    switch (t.fontMode) {
    case kPostScriptOutput:
        if (t.textMeasureOnly == 1) return;
        if (device == 801) {
            qqsvg2(ctx, 0, 0, 9);
            qqsvg1(ctx, 0);
        } else if (device != 511 && device != 802) {
            qqstrk(ctx);
            drwpsc(ctx, 0, 0, 9);
            write_ps_font_size(ctx, t.fontName);
        }
        break;
    case kWindowsOutput: select_windows_font(ctx, t.fontName); break;
    case kBitmapOutput: select_bitmap_font(ctx, t.fontName); break;
    default: break;
    }
}

void follow_angle_with_device_font(GlobalRecord *ctx)
{
    if (ctx->text.fontMode == kWindowsOutput) select_windows_font(ctx, ctx->text.fontName);
}

void follow_code_set_with_device_font(GlobalRecord *ctx)
{
    // Between plots there is no font to measure with; the next plot starts
    // with the vector font.
    if (ctx->kernel.level == 0) return;
    if (ctx->text.fontMode == kWindowsOutput) select_windows_font(ctx, ctx->text.fontName);
}

} // namespace kavrix
