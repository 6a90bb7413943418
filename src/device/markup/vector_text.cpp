// Device-font characters of SVG and IPE.

#include <climits>

#include "device/markup/vector_text.h"
#include "kernel/global_record.h"

namespace kavrix {

// Gives the SVG and IPE writers the start point, rotation and Latin-1 code of one device-font
// character, which each format's escaping function then turns into text. The functions only read
// the text and kernel fields and keep no state, so any call order works.
void place_vector_character(const GlobalRecord *ctx, double x, double y, double width, double &u,
                            double &v)
{
    const TextFields &t = ctx->text;
    double e = 0;
    // With fixed spacing, e is half the cell width minus the advance width: a cell of 20 and a
    // width of 12 give e = 4.
    if (t.stringFixedSpacing == 1)
        e = (t.stringFixedFactor * t.fontCellFactor * t.stringWidthFactor * (t.charHeight - 1) -
             width) *
            0.5;
    const double s = t.stringBaselineShift + t.stringRaise;
    // The baseline offset s and the centring offset e are turned by the text angle; at angle 0
    // this gives u = x + e and v = y - s.
    u = x - s * t.textSin + e * t.textCos;
    v = y - s * t.textCos - e * t.textSin;
}

int vector_text_angle(const GlobalRecord *ctx)
{
    const int angle = ctx->text.textAngle;
    if (ctx->kernel.pageOrientation != 1) return angle;
    // Near INT_MAX, subtracting 270 gives the same direction modulo 360 without overflow.
    return angle > INT_MAX - 90 ? angle - 270 : angle + 90;
}

int vector_text_latin1(int code)
{
    if (code < 32 || code > 186) return ' ';
    const int latin1 = library_to_latin1(code);
    return latin1 >= 32 ? latin1 : ' ';
}

std::string svg_character_data(int code)
{
    const int c = vector_text_latin1(code);
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return std::string(1, static_cast<char>(c));
    }
}

std::string ipe_character_text(int code)
{
    const int c = vector_text_latin1(code);
    switch (c) {
    case '<':
        return "\\textless";
    case '>':
        return "\\textgreater";
    case '\\':
        return "\\textbackslash";
    case '~':
        return "\\textasciitilde";
    case '^':
        return "\\textasciicircum";
    case '&':
        return "\\&amp;"; // LaTeX's \& inside XML
    case '{':
    case '}':
    case '$':
    case '%':
    case '#':
    case '_':
        return std::string("\\") + static_cast<char>(c);
    default:
        break;
    }
    // Codes 128 and up become two bytes: 0xE9 gives 0xC3 and 0xA9.
    if (c < 128) return std::string(1, static_cast<char>(c));
    // Two bytes of UTF-8 for the Latin-1 letters.
    return {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
}

} // namespace kavrix
