// Character output: one code at the text pen. alfcha translates the code of
// the string's code set into a glyph of one of the six alphabets, takes a
// character that an alphabet lacks from the standard alphabet, and draws the
// glyph's strokes through the pen (alfcon) or collects and strokes the
// outline of a filled glyph (shdcon); then the pen advances by the glyph's
// width and the gap after it.
//
// Glyph units: x to the right from the glyph's left edge, y up from the base
// line; alphabetScale turns them into plot units. Plot coordinates grow
// downwards, so a glyph point (u, v) lies at pen + u (cos a, -sin a) +
// v (-sin a, -cos a) for the text angle a.

#include <algorithm>
#include <array>
#include <cmath>

#include "kernel/global_record.h"
#include "text/code_sets.h"
#include "text/device_fonts.h"
#include "text/fonts.h"
#include "text/text_pipeline.h"

namespace kavrix {

namespace {

// The plot point of glyph point (x, y) (displacement included) of the
// current character.
struct PlotPoint {
    double x, y;
};
PlotPoint glyph_to_plot(const TextFields &t, double x, double y)
{
    const double lift = t.stringBaselineShift + t.stringRaise;
    const double ox = t.textPen[0] - lift * t.textSin;
    const double oy = t.textPen[1] - lift * t.textCos;
    const double v = t.alphabetScale[1] * y;
    double u = t.alphabetScale[0] * x + t.stringSlant * v;
    if (t.charItalic == 1) u += v / t.italicSlant;
    return {ox + u * t.textCos - v * t.textSin, oy - v * t.textCos - u * t.textSin};
}

// gmxcln: the advance width in plot units of the glyph record (first,
// length) of the active alphabet. With fixed spacing the glyph is centred
// in its cell: the pen moves by half the spare room first, and the rest of
// the cell is returned.
double gmxcln(GlobalRecord *ctx, int first, int length)
{
    TextFields &t = ctx->text;
    const double width = glyph_width_units(t, t.activeAlphabet, first, length) * t.alphabetScale[0];
    if (t.stringFixedSpacing != 1) return width;
    const double cell = fixed_cell_width(ctx);
    const double before = (cell - width) / 2;
    advance_text_pen(ctx, before);
    return cell - before;
}

// One stroke of the current glyph through the pen; each plot point is also
// handed to on_point. False when a point lies outside the tables: the rest
// of the stroke is left out.
template <class OnPoint>
bool stroke_through_pen(GlobalRecord *ctx, const StrokeEntry &stroke, OnPoint on_point)
{
    const TextFields &t = ctx->text;
    for (int i = 0; i < stroke.count; ++i) {
        double x = 0, y = 0;
        if (!glyph_point(t, t.activeAlphabet, stroke.start + i, x, y)) return false;
        const PlotPoint p = glyph_to_plot(t, x + stroke.dx, y + stroke.dy);
        if (i == 0)
            qqmove(ctx, p.x, p.y);
        else
            qqdraw(ctx, p.x, p.y);
        on_point(p);
    }
    return true;
}

// alfcon: one stroke of the current glyph through the pen.
void alfcon(GlobalRecord *ctx, const StrokeEntry &stroke)
{
    stroke_through_pen(ctx, stroke, [](const PlotPoint &) {});
}

// shdcon: one contour of a filled glyph, stroked and appended to the glyph
// outline at np. From the second contour on, the point before the contour is
// repeated after it, so that all contours form one polygon whose bridge
// edges cancel under even-odd filling. Points beyond the outline's capacity
// are stroked but not collected.
void shdcon(GlobalRecord *ctx, const StrokeEntry &stroke, int &np)
{
    TextFields &t = ctx->text;
    const int before = np;
    const bool whole = stroke_through_pen(ctx, stroke, [&t, &np](const PlotPoint &p) {
        if (np < kGlyphOutlineCapacity) {
            t.glyphPolyX[np] = p.x;
            t.glyphPolyY[np] = p.y;
            ++np;
        }
    });
    if (whole && before > 0 && np < kGlyphOutlineCapacity) {
        t.glyphPolyX[np] = t.glyphPolyX[before - 1];
        t.glyphPolyY[np] = t.glyphPolyY[before - 1];
        ++np;
    }
}

// Draws the glyph record (first, length) of the active alphabet unless only
// measuring; returns its advance width.
double draw_glyph(GlobalRecord *ctx, int first, int length)
{
    TextFields &t = ctx->text;
    const bool filled = filled_alphabet(t, t.activeAlphabet);
    const double width = gmxcln(ctx, first, length);
    if (t.textMeasureOnly == 1) return width;
    const double scale = displacement_scale(t, t.activeAlphabet);
    int np = 0;
    StrokeEntry stroke{};
    for (int k = 1; k < length;) {
        if (!read_stroke_entry(t, t.activeAlphabet, first, length, k, scale, stroke)) break;
        if (filled)
            shdcon(ctx, stroke, np);
        else
            alfcon(ctx, stroke);
    }
    if (filled && np > 0 && ctx->contour.shadeCharacters == 1) {
        // The fill works on its own copy: it turns the points in place.
        std::array<double, kGlyphOutlineCapacity> xs, ys;
        std::copy_n(t.glyphPolyX, np, xs.begin());
        std::copy_n(t.glyphPolyY, np, ys.begin());
        shdfll(ctx, xs.data(), ys.data(), np);
    }
    return width;
}

// The vector-font part of alfcha for character number s of the current
// alphabet; returns the advance width.
double vector_character(GlobalRecord *ctx, int s)
{
    TextFields &t = ctx->text;
    const int alphabet = t.charAlphabet;
    const bool slanted_italic =
        alphabet == kItalic && t.fontType != kComplexType && t.fontType != kGothicType;
    if (slanted_italic) {
        t.charItalic = 1;
    } else if (alphabet != kStandard) {
        int special = 0;
        gcspec(ctx, s, special);
        if (special == 1) {
            salfpa(ctx, kStandard);
            // Script letters are joined; a borrowed character stands apart.
            if (alphabet == kScript && t.fontType != kGothicType) {
                t.charItalic = 1;
                if (t.lastCharSpecial == 0 && s > 1) advance_text_pen(ctx, t.charGap);
            }
            if (alphabet == kItalic && t.fontType == kComplexType) t.charItalic = 1;
        }
        t.lastCharSpecial = special;
    }
    int first = 0, length = 0;
    if (s <= 1 || !find_glyph_record(t, t.activeAlphabet, s, first, length))
        return blank_advance(ctx);
    return draw_glyph(ctx, first, length);
}

} // namespace

double fixed_cell_width(const GlobalRecord *ctx)
{
    const TextFields &t = ctx->text;
    return t.stringFixedFactor * t.fontCellFactor * t.stringWidthFactor * (t.charHeight - 1);
}

double blank_advance(const GlobalRecord *ctx)
{
    const TextFields &t = ctx->text;
    if (t.stringFixedSpacing == 1) return fixed_cell_width(ctx);
    return t.blankWidth * t.alphabetScale[0];
}

void advance_text_pen(GlobalRecord *ctx, double distance)
{
    TextFields &t = ctx->text;
    t.textPen[0] += distance * t.textCos;
    t.textPen[1] -= distance * t.textSin;
}

void pen_before_gap(const GlobalRecord *ctx, double &x, double &y)
{
    const TextFields &t = ctx->text;
    x = t.textPen[0] - t.charGap * t.textCos;
    y = t.textPen[1] + t.charGap * t.textSin;
}

void salfpa(GlobalRecord *ctx, int alphabet)
{
    TextFields &t = ctx->text;
    if (!valid_alphabet(alphabet)) alphabet = kStandard;
    if (alphabet == t.activeAlphabet) return;
    switch_ps_font_for_alphabet(ctx, alphabet);
    const int a = alphabet - 1;
    const double h = t.charHeight - 1;
    t.alphabetScale[0] = h * t.stringWidthFactor / t.alphabetXDivisor[a];
    t.alphabetScale[1] = h / t.alphabetYDivisor[a];
    if (t.stringFixedSpacing == 1)
        t.charGap = t.charHeight * t.stringCharSpacing;
    else
        t.charGap = (t.stringCharSpacing + t.alphabetSpacing[a]) * t.charHeight;
    t.activeAlphabet = alphabet;
}

void alfcha(GlobalRecord *ctx, int code)
{
    TextFields &t = ctx->text;
    if (smixal(ctx, code, t.charAlphabet) == 1) return;
    // Only the instruction alphabet lies outside 1..6, and its characters
    // never reach here; a record changed from outside falls back to the
    // standard alphabet.
    if (!valid_alphabet(t.charAlphabet)) t.charAlphabet = kStandard;
    int kind = device_output_kind(ctx);
    const int kept = t.charAlphabet;
    int position = qqgcod(ctx, code, t.charAlphabet);
    kind = device_kind_after_translation(ctx, kind, kept, position);
    int s = position - 31;
    t.charItalic = 0;
    if (s > t.alphabetCharCount[t.charAlphabet - 1]) s = 1;
    salfpa(ctx, t.charAlphabet);
    // Device fonts (fontMode 1 to 4) take the characters of their alphabets
    // here; the vector fonts draw everything else.
    const double width = kind == kVectorOutput ? vector_character(ctx, s)
                                               : device_character(ctx, kind, code, position);
    advance_text_pen(ctx, t.charGap + width);
    t.charAlphabet = kept;
}

int jqqhwc(GlobalRecord *ctx, double x, double y, double halfWidth, double halfHeight)
{
    if (ctx->contour.contourDrawing != 1) return 0;
    const TextFields &t = ctx->text;
    const double cx = x - halfHeight * t.textSin + halfWidth * t.textCos;
    const double cy = y - halfHeight * t.textCos - halfWidth * t.textSin;
    const double *circle = ctx->axes.clipCircle;
    return std::hypot(cx - circle[0], cy - circle[1]) > circle[2] ? 1 : 0;
}

} // namespace kavrix
