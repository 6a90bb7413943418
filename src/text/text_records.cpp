// The text subsystem's block of the record: first-use and plot defaults, its
// part of reset, and the release of the TrueType font.

#include "kernel/global_record.h"
#include "text/truetype_font.h"

namespace kavrix {

namespace {

void set_default_control_characters(TextFields &t)
{
    t.controlChars[0] = '[';  // exponent
    t.controlChars[1] = ']';  // index
    t.controlChars[2] = '$';  // back to the base line
    t.controlChars[3] = '/';  // line break of legend lines
    t.controlChars[4] = '\\'; // TeX escape
}

} // namespace

void set_text_first_use_defaults(GlobalRecord *) {}

// Single-precision constants are kept as the doubles they widen to.
void fill_text_plot_defaults(const GlobalRecord *ctx, TextFields &out)
{
    out.lineSpacing = 1.5;
    out.exponentShift = 0.6000000238418579;
    out.exponentHeight = 0.800000011920929;
    out.charSlant = 0.0;
    out.charSpacing = 0.0;
    out.charWidthFactor = 1.0;
    out.fixedSpacing = 0;
    out.italicSlant = 3.7320001125335693;
    out.charItalic = 0;
    out.charAlphabet = 1;
    out.baseAlphabet = 1;
    out.mixedAlphabetsOn = 0;
    for (int &a : out.mixAlphabet) a = 0;
    set_default_control_characters(out);
    out.controlCharsOn = 0;
    out.specialCharShift = 0;
    out.textJustifyH = 0;
    out.textJustifyV = 0;
    out.textBackground = -1;
    out.charCodeSet = 0;
    out.numberFormat = 0;
    out.numDecimalChar = '.';
    out.numGroupChar = '0';
    out.numSignChar = '0';
    out.numEqualDigits = '0';
    out.texMode = 0;
    out.texLimits = 1;
    out.texItalic = 1;
    out.texBaseline = 0.0;
    out.texRootIndex = 0;
    out.texSizeLevel = 0;
    out.texCramped = 0;
    out.texExponentFactor = 1.0;
    out.texBracketStyle = 0;
    out.texVBracket = 1.0;
    out.texH1Bracket = 0.0;
    out.texH2Bracket = 0.0;
    out.texOperatorFactor = 1.0;
    out.texWBracket = 1.0;
    out.psFontSwitched = 0;
    out.barDigits = 1;
    out.pieDigitsPercent = 1;
    out.pieDigitsData = 1;
    out.contourLabelDigits = 1;

    out.fontType = 1;
    out.fontMode = 0;
    // The height of 3.6 mm that HEIG restores; resall sets it, the angle and
    // the default font through their routines.
    out.charHeight = jqquni(ctx, 36);
}

void reset_text_group(GlobalRecord *ctx, ResetGroup group)
{
    TextFields defaults{};
    fill_text_plot_defaults(ctx, defaults);
    TextFields &t = ctx->text;
    switch (group) {
    case ResetGroup::Angl: set_text_angle(ctx, 0); break;
    case ResetGroup::Basa:
        t.charAlphabet = defaults.charAlphabet;
        t.charItalic = defaults.charItalic;
        t.baseAlphabet = defaults.baseAlphabet;
        break;
    case ResetGroup::Chaa: t.charSlant = defaults.charSlant; break;
    case ResetGroup::Chas: t.charSpacing = defaults.charSpacing; break;
    case ResetGroup::Chaw: t.charWidthFactor = defaults.charWidthFactor; break;
    case ResetGroup::Digi:
        t.barDigits = defaults.barDigits;
        t.contourLabelDigits = defaults.contourLabelDigits;
        t.pieDigitsPercent = defaults.pieDigitsPercent;
        t.pieDigitsData = defaults.pieDigitsData;
        break;
    case ResetGroup::Eush: t.specialCharShift = defaults.specialCharShift; break;
    case ResetGroup::Fixs: t.fixedSpacing = defaults.fixedSpacing; break;
    case ResetGroup::Heig: set_character_height(ctx, defaults.charHeight); break;
    case ResetGroup::Iang: t.italicSlant = defaults.italicSlant; break;
    case ResetGroup::Lins: t.lineSpacing = defaults.lineSpacing; break;
    case ResetGroup::Mixa: t.controlCharsOn = defaults.controlCharsOn; break;
    case ResetGroup::Newm: set_default_control_characters(t); break;
    case ResetGroup::Numf: t.numberFormat = defaults.numberFormat; break;
    case ResetGroup::Numo:
        t.numDecimalChar = defaults.numDecimalChar;
        t.numGroupChar = defaults.numGroupChar;
        t.numSignChar = defaults.numSignChar;
        t.numEqualDigits = defaults.numEqualDigits;
        break;
    // SETB and SETE have values of their own, not the plot defaults.
    case ResetGroup::Setb: t.exponentShift = 0.800000011920929; break;
    case ResetGroup::Sete: t.exponentHeight = 1.0; break;
    case ResetGroup::Smxa:
        t.mixedAlphabetsOn = defaults.mixedAlphabetsOn;
        for (int i = 0; i < 6; ++i) t.mixAlphabet[i] = defaults.mixAlphabet[i];
        break;
    default: break;
    }
}

void release_text_records(GlobalRecord *ctx) { qqttf3(ctx); }

} // namespace kavrix
