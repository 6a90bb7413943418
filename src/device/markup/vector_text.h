// What SVG and IPE share of device-font text: the character of a library
// code as each format writes it, escaped so that no code can break the XML
// (or, for IPE, the LaTeX source) around it.
#pragma once
#ifndef KAVRIX_BUILDING
#error "vector_text.h is internal to the Kavrix library"
#endif

#include <string>

namespace kavrix {

struct GlobalRecord;

// Where a device-font character starts, in plot units: the text pen (x, y)
// raised by the string's baseline shift and, with fixed spacing, moved
// along the baseline so that the character of the given advance width sits
// in the middle of its cell.
void place_vector_character(const GlobalRecord *ctx, double x, double y, double width, double &u,
                            double &v);

// The angle in degrees, counter-clockwise on the device, at which a
// character stands: the text angle, and a quarter turn more on a turned
// page, whose plot X runs up the picture.
int vector_text_angle(const GlobalRecord *ctx);

// Latin-1 code of a library character for SVG and IPE text: codes 32..126
// themselves, 127..186 the accented letters; a blank for every other code,
// control codes included, which XML does not allow.
int vector_text_latin1(int code);

// SVG character data in ISO-8859-1: the byte, or an entity for "&", "<", ">".
std::string svg_character_data(int code);

// IPE label text in UTF-8 for LaTeX: its special characters as commands or
// escaped ("&" also as an XML entity), accented letters as UTF-8.
std::string ipe_character_text(int code);

} // namespace kavrix
