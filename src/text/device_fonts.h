// Device fonts inside the text folder: the choice between the vector fonts
// and the font the device or a font file supplies, the per-character output
// of each kind, and the selectors' shared parts (device_font_output.cpp,
// postscript_fonts.cpp, windows_fonts.cpp, bitmap_fonts.cpp, truetype_fonts.cpp).
#pragma once
#ifndef KAVRIX_BUILDING
#error "device_fonts.h is internal to the Kavrix library"
#endif

#include <cstdint>

namespace kavrix {

struct GlobalRecord;

// Output kinds of a character, as fontMode numbers them.
inline constexpr int kVectorOutput = 0;
inline constexpr int kPostScriptOutput = 1;
inline constexpr int kWindowsOutput = 2;
inline constexpr int kBitmapOutput = 3;
inline constexpr int kTrueTypeOutput = 4;

// The output kind of the next character in the current alphabet, before its
// code is translated.
int device_output_kind(const GlobalRecord *ctx);

// The kind after the code set translated the code into position (and maybe
// another alphabet than before): PostScript and bitmap fonts serve only the
// standard alphabet, the copyright sign of PostScript files is drawn with
// the vector font, and Greek letters move to the Symbol font's places.
int device_kind_after_translation(const GlobalRecord *ctx, int kind, int alphabetBefore,
                                  int &position);

// Draws (unless measuring) one character of a device font at the text pen:
// code as it came from the string, position after the code-set translation.
// Sets charGap and returns the advance width in plot units.
double device_character(GlobalRecord *ctx, int kind, int code, int position);

// The PostScript font switch of a string that holds Greek or italic
// characters: the base font is kept at its start and restored at its end.
void keep_ps_base_font(GlobalRecord *ctx);
void restore_ps_base_font(GlobalRecord *ctx);
// salfpa's part: the Symbol font for Greek, the italic variant for italics,
// the base font again for the standard alphabet.
void switch_ps_font_for_alphabet(GlobalRecord *ctx, int alphabet);

// The device font follows a new height or angle (height, angle), and in a
// plot a new code set (chacod): a Windows font measures its widths for the
// codes of the code set.
void follow_height_with_device_font(GlobalRecord *ctx);
void follow_angle_with_device_font(GlobalRecord *ctx);
void follow_code_set_with_device_font(GlobalRecord *ctx);

// Per-character output of Windows and BDF fonts (qqchar) and TrueType fonts
// (qqttfc, which returns the advance width). x, y is the text pen, w the
// advance width in plot units.
void qqchar(GlobalRecord *ctx, int code, double x, double y, double w);
double qqttfc(GlobalRecord *ctx, int code, double x, double y);
// Ten times the pixel advance of a character above 255 in the Windows font.
int jqqcln(GlobalRecord *ctx, int code);

// The BDF font of family (1 COMP, 2 SIMP, 3 HELV) for a pixel height, read
// on first use: it becomes the current bitmap font and widths (codes
// 32..264) get ten times its advances. 0, 1 when the file does not open, 2
// without memory. qqbdf2 draws one character of it with its base-line
// reference point at device pixel (px, py).
int qqbdf1(GlobalRecord *ctx, int family, int pixels, std::int16_t *widths);
void qqbdf2(GlobalRecord *ctx, int code, int px, int py, int angle);

// Internal forms of the selectors, without their level checks.
void select_windows_font(GlobalRecord *ctx, const char *name);
void select_bitmap_font(GlobalRecord *ctx, const char *keyword);

} // namespace kavrix
