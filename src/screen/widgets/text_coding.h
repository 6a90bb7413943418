// The text codings of the widget routines: their 8-bit texts (ANSI, UTF-8,
// Windows-1251, ISO 8859-7) to UTF-16 for the controls and back, UTF-16 to
// the UTF-8 of the window layer, and the small routines on UTF-16 texts.
#pragma once
#ifndef KAVRIX_BUILDING
#error "text_coding.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kavrix {

struct WidgetState;

// The code units of the bytes 128..255 of Windows-1251 (byte 152, which the
// code page leaves undefined, keeps its value).
extern const char16_t kWindows1251Units[128];

// The decoding of an 8-bit text, without any box.
enum class DecodeStatus { Done, BadUtf8 };

// Decodes text in coding into out: one unit per byte for the single-byte
// codings; UTF-8 by sequences, characters beyond the basic plane as
// surrogate pairs. A UTF-8 text with a byte that starts no sequence, a
// missing or wrong continuation byte, an overlong form, an encoded
// surrogate or a code point above U+10FFFF is refused (BadUtf8).
DecodeStatus decode_widget_text(std::string_view text, int coding, std::u16string &out);
// Encodes units in coding, appending to out: a unit the single-byte coding
// lacks becomes a blank; UTF-8 writes surrogate pairs as one 4-byte
// sequence and a lone surrogate as U+FFFD.
void encode_widget_text(std::u16string_view units, int coding, std::string &out);

// qqGetUnicode: text in coding as a new UTF-16 text; none after the box
// "Syntax error in UTF string" or "Not enough memory" (captioned with the
// routine being executed), and after "Not allowed parameter" for a null text.
std::optional<std::u16string> qqGetUnicode(const WidgetState *s, const char *text, int coding);
// qqGetString: units in coding as a new 8-bit text; none after "Not enough
// memory".
std::optional<std::string> qqGetString(const WidgetState *s, std::u16string_view units, int coding);
// units in the widget coding as a text the caller releases with free(); null
// after the box "Not enough memory".
char *caller_owned_text(const WidgetState *s, std::u16string_view units);

// bytes copied for the caller, who releases them with free(); null after
// the box "Not enough memory".
char *caller_owned_bytes(const WidgetState *s, std::string_view bytes);

// File names cross the widgets as the bytes the file system has, whatever
// the widget coding: a valid UTF-8 sequence is its character, and a byte
// that starts none the lone surrogate 0xDC00 + byte, which no character
// decodes to, so that file_name_bytes gives every byte back. Shown (utf8_of),
// such a byte is U+FFFD.
std::u16string file_name_units(std::string_view bytes);
std::string file_name_bytes(std::u16string_view units);
// A file name given by the program; none after "Not allowed parameter" for
// a null name or "Not enough memory".
std::optional<std::u16string> given_file_name(const WidgetState *s, const char *name);

// UTF-16 to the UTF-8 of the window layer's titles and boxes (lone
// surrogates become U+FFFD).
std::string utf8_of(std::u16string_view units);

// a to z become A to Z in place (qqUpperUnicode).
void qqUpperUnicode(std::u16string &text);
// Every "d" and "D" becomes "e", so that exponents written with D read as
// floating-point exponents.
void qqFixExponent(char *number);

// text cut to at most n units without cutting a surrogate pair in two.
std::u16string_view cut_units(std::u16string_view text, std::size_t n);

} // namespace kavrix
