// The parts of the text pipeline that talk to each other inside the text
// folder: the per-character output, the alphabet activation, the scanner of
// mixed alphabets and instruction codes, and the string state they share.
#pragma once
#ifndef KAVRIX_BUILDING
#error "text_pipeline.h is internal to the Kavrix library"
#endif

#include "text/alphabets.h"

namespace kavrix {

struct GlobalRecord;

inline constexpr int kTextCodeCapacity = 256;     // codes of one string
inline constexpr int kGlyphOutlineCapacity = 200; // outline points of one filled glyph
inline constexpr int kInstructionCapacity = 20;   // characters of one instruction code
inline constexpr int kTabCount = 20;

// Draws (or, while textMeasureOnly is 1, only measures) one character code
// at the text pen and advances the pen.
void alfcha(GlobalRecord *ctx, int code);

// Makes alphabet 1..6 active: its scales and the gap after each character.
void salfpa(GlobalRecord *ctx, int alphabet);

// The mixed-alphabet scanner: 1 when it consumed code (a shift character or
// part of an instruction sequence), 0 when code is to be drawn in the
// alphabet given back.
int smixal(GlobalRecord *ctx, int code, int &alphabet);

// Executes the instruction code held in the first len characters of buffer.
void inscmd(GlobalRecord *ctx, const char *buffer, int len);

// The special-character shifts on n codes in place; the new count.
int strsft(GlobalRecord *ctx, int *codes, int n);

// 1 when a device-font character at base-line pen (x, y) lies outside the
// circular window of a contour plot and is skipped.
int jqqhwc(GlobalRecord *ctx, double x, double y, double halfWidth, double halfHeight);

// The writing direction (cos a, -sin a) and the pen moved along it.
void advance_text_pen(GlobalRecord *ctx, double distance);

// Where the characters so far end: the text pen without the gap after the
// last one.
void pen_before_gap(const GlobalRecord *ctx, double &x, double &y);

// The width of a blank of the active alphabet in plot units, or the fixed
// spacing cell when fixed spacing is on.
double blank_advance(const GlobalRecord *ctx);

// The cell of a fixed-pitch character in plot units.
double fixed_cell_width(const GlobalRecord *ctx);

} // namespace kavrix
