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

// The keywords of the control characters (setmix, getmix) and of the
// special-character shift groups (eushft, getshf), in the order of
// TextFields::controlChars and TextFields::shiftChars.
inline constexpr const char *kControlCharItems = "EXP +IND +RES +LEG +TEX ";
inline constexpr const char *kShiftGroupItems = "GERM+DANI+SPAN+FREN+ACUT+GRAV+CIRC+TURK";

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
    double fixedSpacingFactor; // fixspc: cell width factor of fixed-pitch characters, > 0

    // The string being drawn or measured. The string copies are taken from
    // the settings above at every string start; instruction codes change
    // only the copies, so their effect ends with the string.
    int textMeasureOnly;        // 1 while a string is only measured: nothing is drawn
    double textPen[2];          // text pen on the base line, plot units with the origin shift
    double stringStart[2];      // text pen at the start of the string (tab positions)
    int stringCharHeight;       // charHeight at the start of the string
    int stringColour;           // current colour at the start of the string
    int stringAlphabet;         // alphabet outside shift sequences, baseAlphabet at the start
    int stringFixedSpacing;     // string copy of fixedSpacing
    double stringFixedFactor;   // string copy of fixedSpacingFactor
    double stringCharSpacing;   // string copy of charSpacing
    double stringWidthFactor;   // string copy of charWidthFactor
    double stringSlant;         // string copy of charSlant
    double stringBaselineShift; // raise of the following characters, plot units (up positive)
    double stringRaise;         // extra raise of the following characters, plot units
    int textCodes[256];         // code points of the string after decoding and shifts
    int textCodeCount;          // entries of textCodes in use
    int lastCharSpecial;        // last character taken from the standard alphabet: 1, own 0, -1 none
    double alphabetScale[2];    // plot units per glyph unit of the active alphabet, x and y
    double charGap;             // space after the current character, plot units
    double glyphPolyX[200];     // outline of the filled glyph being drawn, plot units
    double glyphPolyY[200];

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
    int mixShiftIn[6];     // shift-in character of each pair
    int mixShiftOut[6];    // shift-out character of each pair
    int inShiftSequence;   // 1 between a shift-in character and its shift-out character
    int shiftOutChar;      // shift-out character of the open sequence
    int instructionLength; // characters of the pending instruction code, 0..20; 21: cut
    int instructionLetters;      // command letters seen in the open instruction sequence
    char mixCommandBuffer[21];   // pending instruction code: letter, argument, NUL
    double tabPositions[20];     // tab stops 1..20: distance from the string start, plot units

    // Fonts
    int fontType;          // type of the loaded vector font, above 10 filled outlines
    int fontMode;          // 0 vector, 1 PostScript, 2 Windows, 3 BDF, 4 TrueType fonts
    int baseAlphabet;      // basalf: alphabet 1..6 at the start of every string
    int charAlphabet;      // alphabet of the character being processed
    int charCodeSet;       // chacod: 0 STAN, 1 ISO1, 2 ISO2, 3 ISO3, 4 ISO5, 5 KOI8, 6 UTF8, 7 ISO7
    int charItalic;        // 1 while the current character is slanted as italic
    double italicSlant;    // divisor of the italic shear, tan 75 degrees in single precision
    int psFontSwitched;    // 1 while characters use the Symbol font or an italic variant
    int psSavedFontIndex;  // psFontIndex at the start of a string that may switch fonts
    char psBaseFontName[81]; // PostScript font of that string, without the "-German" suffix

    // Device fonts (fontMode 1 to 4)
    int psFontIndex;       // selected standard PostScript font, 0..34
    int psFontScale;       // its capital height in thousandths of the font size
    // Advance widths of the device font, entry k for code k + 32. PostScript
    // fonts: entries 0..155 in units of 0.28346458 / 40 of the font size;
    // Windows and BDF fonts: entries 0..232, ten times the advance in pixels.
    std::int16_t charWidths[256];
    // The current device font: the PostScript name (with "-German" once a
    // PostScript file re-encoded it), the Windows face name, the bmpfnt
    // keyword as passed, or the path of the TrueType file.
    char fontName[81];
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
    int texLexPos;            // lexer position in textCodes
    int texMathMode;          // 1 between dollar signs
    int texTokenClass;        // class of the last token: 256 character, 257 command, 258 syntax
    char texCommandName[32];  // name of the last command word, NUL-terminated
    // Formula layout, plot units above the string's base line (up positive).
    double texBaseline;       // base line of the characters being placed
    double texMinY;           // lowest base line reached in the formula
    double texMaxY;           // highest top (base line + height) reached in the formula
    double texGroupMinY;      // the same within the innermost \left ... \right pair
    double texGroupMaxY;
    double texGapUnit;        // 0.2 x charHeight, the unit of operator spaces
    int texSizeLevel;         // size level 0..3 (display, text, script, scriptscript)
    int texCramped;           // 1 in cramped style (denominators, subscripts)
    int texBaseHeight;        // height of size levels 0 and 1, plot units
    // What the measuring pass found, for the drawing pass: per operator with
    // limits the widths of its limits, per fraction (both numbered in the
    // order of the formula) numerator and denominator width, numerator depth,
    // denominator height above its base line minus its character height, and
    // the total heights of numerator and denominator.
    double texUpperLimitWidth[20];
    double texLowerLimitWidth[20];
    double texFractionExtents[6][20];
    // Per \left bracket in the order of the formula, the size the measuring
    // pass found for it, so that the drawing pass leaves room for it.
    int texBracketSize[64];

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

// Frees the BDF fonts a screen record has read; accepts none, may run twice.
struct ScreenState;
void release_bdf_fonts(ScreenState *s);

// Frees the TrueType font of ttfont (kavfin); accepts none, may run twice.
void qqttf3(GlobalRecord *ctx);

// The code set of chacod on the calling thread (0 STAN ... 7 ISO7), 0 before its
// first call: what the bytes of the texts the routines give back are.
int current_code_set();

// The text block's plot defaults (resall) and its part of reset.
void fill_text_plot_defaults(const GlobalRecord *ctx, TextFields &out);
void reset_text_group(GlobalRecord *ctx, ResetGroup group);

// ---- Text pipeline -----------------------------------------------------------------------
//
// Positions are plot coordinates without the origin shift: the upper left
// corner of the string's first character cell. The point (999, 999)
// continues after the previous string.

// height and angle without the level check, as the library calls them: the
// height is checked (1..10000, else warning 2 and no change) and the loaded
// device font follows both.
void set_character_height(GlobalRecord *ctx, int n);
void set_text_angle(GlobalRecord *ctx, int degrees);
// The height and angle of resall (3.6 mm, 0 degrees) and the default font.
void set_text_size_defaults(GlobalRecord *ctx);
void select_default_font(GlobalRecord *ctx);

// Draws text at (x, y).
void qqmess(GlobalRecord *ctx, const char *text, int x, int y);
// messag without the level check: Y through the page origin, justification.
void draw_message(GlobalRecord *ctx, const char *text, int nx, int ny);
// The same at a point whose Y is already in plot coordinates (no page-origin
// flip), as routines that convert user coordinates hand it over.
void draw_justified(GlobalRecord *ctx, const char *text, int nx, int ny);
// nlmess without the level check: the length in plot units as drawn.
int measure_text(GlobalRecord *ctx, const char *text);
// Draws with a temporary angle (degrees) and height; (999, 999) is not a
// continuation here but the point (1000, 999).
void dtext(GlobalRecord *ctx, const char *text, int x, int y, int angle, int height);
// The real x with ndig decimals, without the number formats, at (nx, ny).
void dnumqq(GlobalRecord *ctx, double x, int ndig, int nx, int ny);
// Height above the base line, below it, and length of text.
void qqgmsg(GlobalRecord *ctx, const char *text, int &asc, int &desc, int &len);
// Removes the blanks of the first n characters of str in place; the length left.
int dsblnk(char *str, int n);

// ---- Code sets ----------------------------------------------------------------------------

// Latin-1 code of a library character for the device-font writers: codes 32..126
// themselves, 127..186 the accented letters, 187 and 264 the copyright sign, 263
// the currency sign; 0 for every other code.
int library_to_latin1(int code);
// Unicode of a library code 32..264; 0 for any other code.
char32_t library_code_point(int code);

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
