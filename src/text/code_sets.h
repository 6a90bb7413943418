// Code sets of the text subsystem: decoding strings into code points,
// encoding them again, the translation of a code of the selected code set
// into a glyph position of one of the six alphabets, and the special-character
// shifts that turn a shift character and a letter into an accented letter.
#pragma once
#ifndef KAVRIX_BUILDING
#error "code_sets.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;

// Code sets of chacod, in the order of its keyword list.
inline constexpr int kCodeSetStan = 0;
inline constexpr int kCodeSetIso1 = 1;
inline constexpr int kCodeSetIso2 = 2;
inline constexpr int kCodeSetIso3 = 3;
inline constexpr int kCodeSetIso5 = 4;
inline constexpr int kCodeSetKoi8 = 5;
inline constexpr int kCodeSetUtf8 = 6;
inline constexpr int kCodeSetIso7 = 7;

// The library's own codes 127..264 as Unicode, and the letters of the
// single-byte code sets, 0 where a byte is undefined: bytes 160..255 of the
// parts of ISO 8859, whose 128..159 are controls, and 128..255 of KOI8-R.
inline constexpr int kLibraryCodeCount = 138;
extern const char32_t kLibraryCodePoints[kLibraryCodeCount];
extern const char32_t kIso8859_2[96];
extern const char32_t kIso8859_3[96];
extern const char32_t kIso8859_5[96];
extern const char32_t kKoi8R[128];
extern const char32_t kIso8859_7[96];

// The code point a font file draws for a library code: codes up to 126
// themselves, the library's own letters their Unicode letters, any other
// code a blank.
int font_code_point(int code);
// The Unicode code point of code as a string in codeSet holds it, for the
// fonts that find their glyphs by Unicode: the library's own letters
// through font_code_point, the bytes of the single-byte code sets through
// their tables; Latin-1 and UTF-8 codes are code points already. A byte
// its code set leaves undefined, and a control (below 32, 127 and the C1
// controls 128..159 of ISO 8859 and Unicode), give a blank.
int code_set_code_point(int codeSet, int code);
// Library code 32..264 of a Unicode character; 0 when the library has none.
// The Croatian Đ and đ share the codes of the Icelandic Ð and ð.
int library_code_of(char32_t cp);

// Position code (an ASCII code, or 127..147 for the accented Greek letters) of
// a Greek or Cyrillic letter in the Greek or Russian alphabet; 0 when none.
int greek_position(char32_t cp);
int cyrillic_position(char32_t cp);

// qqgcod without the record: the glyph code for code in codeSet; alphabet
// (in and out) may change to the Greek (2), Russian (6) or standard (1)
// alphabet. mathCharCount is the character count of the math alphabet, whose
// own positions pass unchanged.
int translate_code(int codeSet, int code, int &alphabet, int mathCharCount);

int qqgcod(GlobalRecord *ctx, int code, int &alphabet);
int qqgreek(int code);

// Decodes a NUL-terminated string into at most max codes: bytes, or UTF-8
// with codeSet 6. Returns the count without trailing blanks, -1 after
// warning 174 on a UTF-8 syntax error, -2 after warning 174 when codes is full.
int jqqutf(GlobalRecord *ctx, const char *text, int *codes, int max, int codeSet);

// Encodes n codes into buf of len bytes with its NUL: UTF-8 with codeSet 6,
// else the low byte of each code. Returns the bytes without the NUL, or -1
// after warning 174.
int jqqutf2(GlobalRecord *ctx, const int *codes, int n, char *buf, int len, int codeSet);

// The special-character shifts on n codes in place: shiftChars holds the
// shift character of the groups GERM, DANI, SPAN, FREN, ACUT, GRAV, CIRC and
// TURK (0 = none). A shift character and a letter of its group become the
// accented letter in codeSet; two shift characters become one; any other
// following code gives warning 18 and both stay. Returns the new count.
int apply_special_shifts(GlobalRecord *ctx, int *codes, int n, const int *shiftChars,
                         int codeSet);

} // namespace kavrix
