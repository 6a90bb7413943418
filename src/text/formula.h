// The formula language of strings in formula mode (texmod ON): the lexer,
// the command tables and the layout passes, as the text pipeline calls them.
//
// Distances are plot units; "up" is across the writing direction, against
// the "down" direction (sin a, cos a) of the text angle a. Base-line offsets
// (texBaseline, texMinY, ...) count upwards from the string's base line.
#pragma once
#ifndef KAVRIX_BUILDING
#error "formula.h is internal to the Kavrix library"
#endif

namespace kavrix {

// The letters of command and variable names: ASCII letters only.
inline bool is_ascii_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct GlobalRecord;

// Token classes of qqlexan (texTokenClass).
inline constexpr int kTokenCharacter = 256;
inline constexpr int kTokenCommand = 257;
inline constexpr int kTokenSyntax = 258;
// Values of the syntax tokens ^ and _ in mathematics; the end of the codes.
inline constexpr int kTokenSuperscript = 267;
inline constexpr int kTokenSubscript = 268;
inline constexpr int kTokenEnd = -1;

// Limits of one formula: open groups, script levels, roots and fractions
// nested, fractions and operators with limits in all, open \left brackets.
inline constexpr int kFormulaNesting = 8;
inline constexpr int kFormulaRecords = 20;
// Sizes of \left brackets kept for the drawing pass: more than a string of
// 256 codes can hold.
inline constexpr int kBracketSizeRecords = 64;

// The command tables of qqchktex, numbered as it takes them.
enum class TexTable : int {
    Greek = 1,     // value: position in the Greek alphabet
    Space = 2,     // value: 0; number: space as a fraction of the height
    Symbol = 3,    // value: code in the math alphabet
    Operator = 4,  // value: operator code
    Limits = 5,    // value: 262 limits, 263 nolimits
    Font = 6,      // value: alphabet
    Style = 7,     // value: size level
    Size = 8,      // value: 0; number: factor of the formula's starting height
    Colour = 9,    // value: 0
    Function = 10, // value: 0
    Copyright = 11,
    Diameter = 12,
};

// Operator codes of table 4.
inline constexpr int kOpFraction = 259;
inline constexpr int kOpLim = 261;
inline constexpr int kOpOverline = 264;
inline constexpr int kOpUnderline = 265;
inline constexpr int kOpVec = 266;
inline constexpr int kOpHat = 270;
inline constexpr int kOpTilde = 271;
inline constexpr int kOpDot = 272;
inline constexpr int kOpSum = 314;
inline constexpr int kOpProd = 315;
inline constexpr int kOpInt = 318;
inline constexpr int kOpOint = 319;
inline constexpr int kOpSqrt = 320;
inline constexpr int kLimitsOn = 262;
inline constexpr int kLimitsOff = 263;

// qqlexan: the next token from textCodes at texLexPos; its value is the
// character code (class 256), kTokenCommand with the word in texCommandName
// (class 257), or the syntax character {, }, [, ] or the value 267 or 268
// (class 258); kTokenEnd at the end of the codes.
int qqlexan(GlobalRecord *ctx);

// qqlookup: the next code that is not a blank at or after texLexPos, without
// consuming it; 0 at the end.
int qqlookup(GlobalRecord *ctx);

// qqchktex: looks name up in one table; the table's value, or -1 when the
// name is not there. Tables 2 and 8 also give their number.
int qqchktex(const char *name, TexTable table, double *number);

// qqparse: one pass over the formula in textCodes; pass 1 measures (the
// caller sets textMeasureOnly) and records what pass 0, which draws, needs.
// 0 when the formula was read to its end, 1 after an error (warned).
int qqparse(GlobalRecord *ctx, int pass);

// ---- Layout helpers -----------------------------------------------------------------------

// Height of size level 0..3 for the base height, rounded to plot units.
int size_level_height(int baseHeight, int level, double factor);

// qqheight: the smaller size of a superscript (1), subscript (2), numerator
// (3) or denominator (4); subscripts and denominators are cramped.
void qqheight(GlobalRecord *ctx, int kind);
// qqshift: raises texBaseline for a superscript (1), subscript (2), upper
// limit (5), lower limit (6) or root index (7) at the current level.
void qqshift(GlobalRecord *ctx, int kind);
// qqshgt1: sets the character height (1..10000) when it differs.
void qqshgt1(GlobalRecord *ctx, int height);
// qqshgt2: enters size level 0..3.
void qqshgt2(GlobalRecord *ctx, int level);
// qqspace: moves the text pen by d along the writing direction.
void qqspace(GlobalRecord *ctx, double d);
// qqplcha: draws code in charAlphabet at the pen raised by texBaseline and
// returns the advance; the formula's extents grow to the character's cell.
double qqplcha(GlobalRecord *ctx, int code);
// qqplsqrt: the root sign for a radicand of width w, height u above and depth
// d below its base line, starting at the plot point (x0, y0) on that line.
void qqplsqrt(GlobalRecord *ctx, double x0, double y0, double w, double u, double d, double e);

} // namespace kavrix
