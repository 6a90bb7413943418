// The text subsystem as the other folders see it: its block of the
// per-thread record and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "text.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <string>

namespace kavrix {

struct GlobalRecord;
struct TrueTypeFont; // attached record of the TrueType reader
enum class ResetGroup : int;

struct TextFields {
    // Height, angle and layout of strings
    int charHeight;            // character height in plot units, 1..10000
    int textAngle;             // text angle in degrees, counter-clockwise
    double textSin;            // sine of textAngle
    double textCos;            // cosine of textAngle
    int textJustifyH;          // messag justification: 0 left, 1 centre, 2 right
    int textJustifyV;          // messag justification: 0 top, 1 middle, 2 bottom
    int textBackground;        // colour value of the box behind strings, -1 none
    double charSlant;          // shear of stroked characters, 1 / tan(90 - slant angle)
    double charSpacing;        // extra space between characters, factor of the height
    double charWidthFactor;    // width factor of characters, 0 < x < 2
    int fixedSpacing;          // 1 fixed-pitch characters

    // Exponents, indices and in-string control characters
    double exponentShift;  // setbas: raise of exponents as a factor of the height
    double exponentHeight; // setexp: height factor of exponents and indices
    double lineSpacing;    // linesp: line spacing as a multiple of the height
    char controlChars[5];  // setmix: exponent, index, reset, legend line break, TeX escape
    int controlCharsOn;    // mixalf: 1 exponent, index and reset characters are interpreted
    int specialCharShift;  // eushft: 1 shift characters select accented letters
    int shiftChars[8];     // shift character of GERM, DANI, SPAN, FREN, ACUT, GRAV, CIRC, TURK
    int mixedAlphabetsOn;  // smxalf: 1 shift pairs switch alphabets inside strings
    int mixAlphabet[6];    // alphabet of shift pair 1..6: 1..6, 7 instructions, 0 unused

    // Fonts
    int fontType;          // type of the loaded vector font, above 10 filled outlines
    int fontMode;          // 0 vector, 1 PostScript, 2 Windows, 3 BDF, 4 TrueType fonts
    int baseAlphabet;      // basalf: alphabet 1..6 at the start of every string
    int charAlphabet;      // alphabet of the character being processed
    int charCodeSet;       // chacod: 0 STAN, 1 ISO1, 2 ISO2, 3 ISO3, 4 ISO5, 5 KOI8, 6 UTF8, 7 ISO7
    int charItalic;        // 1 while the current character is slanted as italic
    double italicSlant;    // divisor of the italic shear, tan 75 degrees in single precision
    int psFontSwitched;    // 1 while characters use the Symbol font or an italic variant
    int activeAlphabet;    // alphabet whose tables and scales are active, 0 none
    int alphabetCharCount[6];     // characters per alphabet (highest character number)
    int alphabetXDivisor[6];      // glyph units per (height - 1), horizontally
    int alphabetYDivisor[6];      // glyph units per (height - 1), vertically
    double alphabetSpacing[6];    // space after each glyph, factor of the height
    int alphabetPacked[6];        // 1 packed glyph coordinates, 0 separate x and y tables
    int alphabetIndexOffset[6];   // index words loaded before the alphabet's own index table
    int alphabetCoordOffset[6];   // coordinate words loaded before the alphabet's own data
    int alphabetSelfContained[6]; // 1 the alphabet holds all its characters itself
    int fontLoadCounts[3];        // coordinate, alphabet and index words loaded so far
    int blankWidth;               // width of the blank in glyph units
    double fontCellFactor;        // cell factor of fixed spacing
    // The loaded alphabets' tables (arrays indexed by alphabet - 1). An alphabet
    // without tables of its own points at the standard alphabet's.
    const std::int16_t *alphabetCoordTable[6]; // packed points, or x values when not packed
    const std::int16_t *alphabetYTable[6];     // y values of unpacked points, else null
    const std::int16_t *alphabetIndexTable[6]; // glyph records: length, then stroke entries
    int alphabetIndexLength[6];   // words of the index table; bounds the walk through records
    int alphabetCoordLength[6];   // points of the coordinate table; bounds every stroke

    // Formulas
    int texMode;              // texmod: 1 strings are formulas
    int texLimits;            // texopt LIMI: 1 operator limits above and below
    int texItalic;            // texopt ITAL: 1 letters from the italic alphabet
    int texBracketStyle;      // texopt BRAC: 0 STAN, 1 VECT
    double texExponentFactor; // texval EXP: size factor of super- and subscripts
    double texH1Bracket;      // texval H1BR: inner space of brackets, 0.2 heights
    double texH2Bracket;      // texval H2BR: outer space of brackets, 0.2 heights
    double texVBracket;       // texval VBRA: height factor of brackets
    double texWBracket;       // texval WBRA: width factor of brackets
    double texOperatorFactor; // texval OPER: space around operators
    int texRootIndex;         // 1 while the index of a root is read
    double texBaseline;       // base line offset above the string's base line
    int texSizeLevel;         // size level 0..3
    int texCramped;           // 1 in cramped style

    // Number formats and label decimals
    int numberFormat;       // numfmt: 0 FLOA, 1 EXP, 2 FEXP, 3 LOG, 4 XEXP
    char numDecimalChar;    // numode: decimal character "." or ","
    char numGroupChar;      // numode: thousands separator, '0' none
    char numSignChar;       // numode: sign put in front of numbers, '0' none
    char numEqualDigits;    // numode: '1' digits with fixed spacing, '0' not
    int barDigits;          // decimals of bar labels, -2 automatic
    int pieDigitsPercent;   // decimals of percent labels of pies
    int pieDigitsData;      // decimals of data labels of pies
    int contourLabelDigits; // decimals of contour labels, -2 automatic

    // Base date of date axes and labels (basdat); survives kavfin and reset
    int baseDay;        // day 1..31 of the base date
    int baseMonth;      // month 1..12 of the base date
    int baseYear;       // year (at least 1000) of the base date
    int baseDayOfYear;  // day of the year of the base date, 1..366
    int baseDateSet;    // 1 once basdat has succeeded

    TrueTypeFont *trueTypeFont; // the loaded TrueType font, owned by the reader
};

void set_text_first_use_defaults(GlobalRecord *ctx);
void release_text_records(GlobalRecord *ctx);

// The text block's plot defaults (resall) and its part of reset.
void fill_text_plot_defaults(const GlobalRecord *ctx, TextFields &out);
void reset_text_group(GlobalRecord *ctx, ResetGroup group);

// ---- Code sets ----------------------------------------------------------------------------

// Latin-1 code of a library character for the device-font writers: codes 32..126
// themselves, 127..186 the accented letters, 187 and 264 the copyright sign, 263
// the currency sign; 0 for every other code.
int library_to_latin1(int code);

// ---- Calendar -----------------------------------------------------------------------------

int jqqyea(int year);             // 1 for a Gregorian leap year, else 0
int jqqmon(int month, int year);  // days in month 1..12 of year, 0 for another month

// ---- Number texts -------------------------------------------------------------------------

// x in exponent notation with ndig decimals of the mantissa 1 <= |m| < 10:
// form 1 "1.5*10" + exponent character + exponent + reset character, form 2
// "1.5E3", form 4 "1.5{D}10" + ... (the multiplication sign of the math
// alphabet through the first mixed-alphabet pair). NaN and infinity give
// "NaN", "Inf" or "-Inf".
std::string format_power_of_ten(double x, int ndig, int form, char exponentChar,
                                char resetChar);

} // namespace kavrix
