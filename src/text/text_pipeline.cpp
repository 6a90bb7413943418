// The text pipeline: every string the library draws or measures passes
// here. A string is decoded into code points (bytes or UTF-8), the
// special-character shifts are applied, and each code goes to the character
// output, with the exponent, index and reset control characters interpreted
// when they are switched on. Around a drawn string the pipeline checks its
// start and end against the page and restores the height and colour the
// string changed; measuring runs the same character output with drawing
// switched off, so a measured length is the drawn one.
//
// Text geometry: the position of a string is the upper left corner of its
// first character cell; the base line lies charHeight - 1 below it. For the
// text angle a the writing direction is (cos a, -sin a) and "down" across it
// is (sin a, cos a), in plot coordinates whose y grows downwards.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/code_sets.h"
#include "text/device_fonts.h"
#include "text/formula.h"
#include "text/text_pipeline.h"

namespace kavrix {

namespace {

constexpr int kContinue = 999;

bool is_continuation(int x, int y)
{
    return x == kContinue && y == kContinue;
}

int control_character(const TextFields &t, int which)
{
    return static_cast<unsigned char>(t.controlChars[which]);
}

// What the control characters of a string did: an exponent or an index
// occurred (they enlarge the text box).
struct ControlMarks {
    bool exponent = false;
    bool index = false;
};

// Decodes text into textCodes and applies the shifts; the number of codes,
// below 1 when there is nothing to draw.
int decode_string(GlobalRecord *ctx, const char *text)
{
    TextFields &t = ctx->text;
    int n = jqqutf(ctx, text, t.textCodes, kTextCodeCapacity, t.charCodeSet);
    if (n < 1) return n;
    n = strsft(ctx, t.textCodes, n);
    t.textCodeCount = n;
    return n;
}

// The state every string starts with: the string copies of the settings,
// the base alphabet, no shift sequence, no raise.
void begin_string(GlobalRecord *ctx, bool measuring)
{
    TextFields &t = ctx->text;
    t.lastCharSpecial = -1;
    t.textMeasureOnly = measuring ? 1 : 0;
    t.activeAlphabet = 0;
    t.stringCharHeight = t.charHeight;
    t.charAlphabet = t.baseAlphabet;
    t.stringAlphabet = t.baseAlphabet;
    t.inShiftSequence = 0;
    t.stringColour = ctx->device.currentColour;
    t.stringFixedSpacing = t.fixedSpacing;
    t.stringFixedFactor = t.fixedSpacingFactor;
    t.stringCharSpacing = t.charSpacing;
    t.stringWidthFactor = t.charWidthFactor;
    t.stringSlant = t.charSlant;
    t.stringBaselineShift = 0;
    t.stringRaise = 0;
    // No gap before the first character: a string whose characters are all
    // shift or instruction characters measures 0.
    t.charGap = 0;
}

// The height and colour from before the string; instruction codes and
// control characters may have changed both.
void end_string(GlobalRecord *ctx)
{
    TextFields &t = ctx->text;
    if (t.charHeight != t.stringCharHeight) set_character_height(ctx, t.stringCharHeight);
    if (ctx->device.currentColour != t.stringColour && t.textMeasureOnly != 1)
        qqsclr(ctx, t.stringColour);
}

bool page_checks_apply(const GlobalRecord *ctx)
{
    return ctx->contour.contourLabelDrawing != 1 && ctx->graf3d.planeProjection == 0;
}

// Warning 193 for a point of a string off the page; the string is drawn
// all the same, the device clips it.
void check_on_page(GlobalRecord *ctx, const char *what, double px, double py)
{
    const KernelFields &k = ctx->kernel;
    const int x = nintqq(px);
    const int y = nintqq(py);
    if (x >= 0 && x <= k.pageWidth && y >= 0 && y <= k.pageHeight) return;
    char text[64];
    std::snprintf(text, sizeof text, "%s (%5d/%5d) out of page", what, x, y);
    qqserr(ctx, text);
    warnin(ctx, 193);
}

// Moves the pen up across the writing direction by d plot units (down for
// a negative d) and adds the move to (ax, ay), which the reset character
// takes back.
void raise_pen(TextFields &t, double d, double &ax, double &ay)
{
    t.textPen[0] -= d * t.textSin;
    t.textPen[1] -= d * t.textCos;
    ax += d * t.textSin;
    ay += d * t.textCos;
}

// Runs the codes through the character output. In control-character mode
// the exponent character raises the pen and shrinks the height, the index
// character shrinks the height and lowers the pen, and the reset character
// returns to the base line and the string's height. Measuring keeps the pen
// on the base line and returns the farthest extent reached.
double run_codes(GlobalRecord *ctx, ControlMarks &marks)
{
    TextFields &t = ctx->text;
    const bool measuring = t.textMeasureOnly == 1;
    const bool controls = t.controlCharsOn != 0;
    const int exponent = control_character(t, 0);
    const int index = control_character(t, 1);
    const int reset = control_character(t, 2);
    double ax = 0, ay = 0;
    double length = 0;
    for (int i = 0; i < t.textCodeCount; ++i) {
        const int c = t.textCodes[i];
        if (controls && c == exponent) {
            if (!measuring) raise_pen(t, t.charHeight * t.exponentShift, ax, ay);
            set_character_height(ctx, nintqq(t.charHeight * t.exponentHeight));
            marks.exponent = true;
        } else if (controls && c == index) {
            set_character_height(ctx, nintqq(t.charHeight * t.exponentHeight));
            if (!measuring) raise_pen(t, -(t.charHeight * t.exponentShift), ax, ay);
            marks.index = true;
        } else if (controls && c == reset) {
            set_character_height(ctx, t.stringCharHeight);
            t.textPen[0] += ax;
            t.textPen[1] += ay;
            ax = ay = 0;
        } else {
            alfcha(ctx, c);
            if (measuring) {
                double ex = 0, ey = 0;
                pen_before_gap(ctx, ex, ey);
                length = std::max(length, static_cast<double>(nintqq(std::hypot(ex, ey))));
            }
        }
    }
    t.textPen[0] += ax;
    t.textPen[1] += ay;
    return length;
}

// A formula: the measuring pass, then, when it met no error, the pass that
// draws (or, while measuring, only moves the pen) from the same pen. Mixed
// alphabets do not apply inside formulas. False after a formula error,
// which leaves the string undrawn.
bool run_formula(GlobalRecord *ctx, bool measuring)
{
    TextFields &t = ctx->text;
    const int mixed = t.mixedAlphabetsOn;
    t.mixedAlphabetsOn = 0;
    t.textMeasureOnly = 1;
    t.texLexPos = 0;
    const double pen[2] = {t.textPen[0], t.textPen[1]};
    const int status = qqparse(ctx, 1);
    t.textMeasureOnly = measuring ? 1 : 0;
    t.activeAlphabet = 0;
    end_string(ctx);
    // After an error nothing is drawn and the pen stays where the string starts.
    t.textPen[0] = pen[0];
    t.textPen[1] = pen[1];
    if (status == 0) {
        t.texLexPos = 0;
        qqparse(ctx, 0);
    }
    t.mixedAlphabetsOn = mixed;
    return status == 0;
}

// The box around a string whose first cell has its upper left corner at
// (x, y): it reaches (lineSpacing - 1) heights beyond the string on every
// side and grows upwards for exponents and indices.
struct TextBox {
    int x, y, w, h;
};

TextBox text_box(GlobalRecord *ctx, const char *text, int x, int y, ControlMarks marks)
{
    const TextFields &t = ctx->text;
    int asc = 0, desc = 0, len = 0;
    qqgmsg(ctx, text, asc, desc, len);
    const double h = t.charHeight;
    const double e = (t.exponentHeight + t.exponentShift - 1) * h;
    const double grow = (marks.exponent ? e : 0) + (marks.index ? e : 0);
    const double m = (t.lineSpacing - 1) * h;
    const double left = -m;
    const double top = -m - (asc - h) - grow;
    TextBox box;
    box.h = truncate_to_int(asc + desc + 2 * m + grow);
    box.w = truncate_to_int(len + std::trunc(2 * m));
    box.x = truncate_to_int(x + left * t.textCos + top * t.textSin);
    box.y = truncate_to_int(y - left * t.textSin + top * t.textCos);
    return box;
}

// The control characters a string holds, for the background box, which is
// painted before the string is drawn.
ControlMarks scan_control_characters(GlobalRecord *ctx, const char *text)
{
    TextFields &t = ctx->text;
    ControlMarks marks;
    if (t.controlCharsOn != 1 || t.texMode == 1) return marks;
    std::vector<int> codes(kTextCodeCapacity);
    const int n = jqqutf(ctx, text, codes.data(), kTextCodeCapacity, t.charCodeSet);
    for (int i = 0; i < n; ++i) {
        if (codes[i] == control_character(t, 0)) marks.exponent = true;
        if (codes[i] == control_character(t, 1)) marks.index = true;
    }
    return marks;
}

// qqtxtbgd: the box behind a string, filled solid in the colour
// textBackground. Its corners are turned with the text about the box's
// upper left corner.
void qqtxtbgd(GlobalRecord *ctx, const char *text, int x, int y)
{
    const TextFields &t = ctx->text;
    const TextBox box = text_box(ctx, text, x, y, scan_control_characters(ctx, text));
    const double along[4] = {0, 0, box.w - 1.0, box.w - 1.0};
    const double down[4] = {0, box.h - 1.0, box.h - 1.0, 0};
    double xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = box.x + along[i] * t.textCos + down[i] * t.textSin;
        ys[i] = box.y - along[i] * t.textSin + down[i] * t.textCos;
    }
    DeviceFields &d = ctx->device;
    const int colour = d.currentColour;
    qqsclr(ctx, t.textBackground);
    dareaf_solid(ctx, xs, ys, 4);
    if (d.currentColour != colour) qqsclr(ctx, colour);
}

// Degrees to milliradians in 0 .. 2 pi, as shielded regions store angles.
double region_angle(double degrees)
{
    return qqang2(qqang1(std::fmod(degrees, 360.0))) * 1000;
}

// The frame around a drawn string and its shielded region (source 1, the
// texts), both on the text box.
void frame_and_shield(GlobalRecord *ctx, const char *text, int x, int y, ControlMarks marks)
{
    const TextFields &t = ctx->text;
    const int frame = ctx->axes.textFrame;
    const bool shield = ctx->device.autoShield[0] == 1;
    if (frame == 0 && !shield) return;
    const TextBox box = text_box(ctx, text, x, y, marks);
    if (frame != 0) dframe(ctx, box.x, box.y, box.w, box.h, frame, t.textAngle);
    if (!shield || box.w < 1 || box.h < 1) return;
    const KernelFields &k = ctx->kernel;
    const double left = box.x + static_cast<double>(k.plotOffsetX);
    const double top = box.y + static_cast<double>(k.plotOffsetY);
    const bool turned = t.textAngle != 0;
    const double region[5] = {left, top, left + box.w - 1.0, top + box.h - 1.0,
                              region_angle(t.textAngle)};
    // The string's own strokes still in the pen are drawn before its region
    // could cut them.
    qqstrk(ctx);
    const int source = ctx->device.shieldSource;
    set_shield_source(ctx, 1);
    qqbl07(ctx, turned ? 2 : 1, region, nullptr, turned ? 5 : 4);
    set_shield_source(ctx, source);
}

// The upper left corner of the string's first cell without the origin
// shift; a continued string starts where the previous one ended.
void string_corner(const GlobalRecord *ctx, int &x, int &y)
{
    const TextFields &t = ctx->text;
    const double h = t.charHeight - 1;
    x = trunc_to_int(t.textPen[0] - h * t.textSin - ctx->kernel.plotOffsetX);
    y = trunc_to_int(t.textPen[1] - h * t.textCos - ctx->kernel.plotOffsetY);
}

} // namespace

int strsft(GlobalRecord *ctx, int *codes, int n)
{
    const TextFields &t = ctx->text;
    if (t.specialCharShift != 1) return n;
    if (t.charCodeSet == kCodeSetIso5 || t.charCodeSet == kCodeSetKoi8 ||
        t.charCodeSet == kCodeSetIso7)
        return n;
    return apply_special_shifts(ctx, codes, n, t.shiftChars, t.charCodeSet);
}

void qqmess(GlobalRecord *ctx, const char *text, int x, int y)
{
    TextFields &t = ctx->text;
    const KernelFields &k = ctx->kernel;
    const bool continued = is_continuation(x, y);
    int cx = x, cy = y;
    if (continued) string_corner(ctx, cx, cy);
    if (t.textBackground != -1) qqtxtbgd(ctx, text, cx, cy);
    if (decode_string(ctx, text) < 1) return;
    begin_string(ctx, false);
    keep_ps_base_font(ctx);
    if (!continued) {
        const double h = t.charHeight - 1;
        // In doubles: a corner near the ends of the int range plus the origin
        // shift must not overflow.
        const double cx0 = static_cast<double>(x) + k.plotOffsetX;
        const double cy0 = static_cast<double>(y) + k.plotOffsetY;
        t.textPen[0] = cx0 + h * t.textSin;
        t.textPen[1] = cy0 + h * t.textCos;
        t.stringStart[0] = t.textPen[0];
        t.stringStart[1] = t.textPen[1];
        if (t.mixedAlphabetsOn == 1)
            std::fill(std::begin(t.tabPositions), std::end(t.tabPositions), 0.0);
        if (page_checks_apply(ctx)) check_on_page(ctx, "Startpoint", cx0, cy0);
    }
    ControlMarks marks;
    if (t.texMode == 1)
        run_formula(ctx, false);
    else
        run_codes(ctx, marks);
    if (page_checks_apply(ctx)) {
        double ex = 0, ey = 0;
        pen_before_gap(ctx, ex, ey);
        check_on_page(ctx, "Endpoint", nintqq(ex), nintqq(ey));
    }
    end_string(ctx);
    // Back to the string's own font before the frame measures the string
    // again, which would otherwise take the switched font as its base.
    restore_ps_base_font(ctx);
    frame_and_shield(ctx, text, cx, cy, marks);
}

int measure_text(GlobalRecord *ctx, const char *text)
{
    TextFields &t = ctx->text;
    if (decode_string(ctx, text) < 1) return 0;
    const double pen[2] = {t.textPen[0], t.textPen[1]};
    const double start[2] = {t.stringStart[0], t.stringStart[1]};
    double tabs[kTabCount];
    std::copy(std::begin(t.tabPositions), std::end(t.tabPositions), tabs);
    begin_string(ctx, true);
    keep_ps_base_font(ctx);
    t.textPen[0] = t.textPen[1] = 0;
    t.stringStart[0] = t.stringStart[1] = 0;
    if (t.mixedAlphabetsOn == 1)
        std::fill(std::begin(t.tabPositions), std::end(t.tabPositions), 0.0);
    ControlMarks marks;
    double length = 0;
    if (t.texMode == 1) {
        if (run_formula(ctx, true)) {
            double ex = 0, ey = 0;
            pen_before_gap(ctx, ex, ey);
            length = nintqq(std::hypot(ex, ey));
        }
    } else {
        length = run_codes(ctx, marks);
    }
    end_string(ctx);
    t.textPen[0] = pen[0];
    t.textPen[1] = pen[1];
    t.stringStart[0] = start[0];
    t.stringStart[1] = start[1];
    std::copy(std::begin(tabs), std::end(tabs), t.tabPositions);
    // Undone while still measuring: the file keeps the font it had.
    restore_ps_base_font(ctx);
    t.textMeasureOnly = 0;
    // Spacing and width factors take any finite value, so a text can measure
    // beyond any page. No text is wider than 100 m of plot units: callers add
    // a few widths and positions, and those sums stay in an int.
    constexpr double kMaxWidth = 1000000;
    if (std::isnan(length)) return 0;
    return static_cast<int>(std::clamp(length, -kMaxWidth, kMaxWidth));
}

void draw_message(GlobalRecord *ctx, const char *text, int nx, int ny)
{
    draw_justified(ctx, text, nx, is_continuation(nx, ny) ? ny : jqqyvl(ctx, ny));
}

void draw_justified(GlobalRecord *ctx, const char *text, int nx, int ny)
{
    const TextFields &t = ctx->text;
    // A continued string goes on where the previous one ended, whatever the
    // justification.
    if (is_continuation(nx, ny)) {
        qqmess(ctx, text, nx, ny);
        return;
    }
    double dx = 0, dy = 0;
    if (t.textJustifyH != 0) dx = measure_text(ctx, text) * (t.textJustifyH == 1 ? 0.5 : 1.0);
    if (t.textJustifyV != 0) dy = t.charHeight * (t.textJustifyV == 1 ? 0.5 : 1.0);
    qqmess(ctx, text, trunc_to_int(nx - dx * t.textCos - dy * t.textSin),
           trunc_to_int(ny + dx * t.textSin - dy * t.textCos));
}

void dtext(GlobalRecord *ctx, const char *text, int x, int y, int angle, int height)
{
    TextFields &t = ctx->text;
    if (is_continuation(x, y)) x = 1000;
    const int old_angle = t.textAngle;
    const int old_height = t.charHeight;
    if (angle != old_angle) set_text_angle(ctx, angle);
    if (height != old_height) set_character_height(ctx, height);
    qqmess(ctx, text, x, y);
    if (angle != old_angle) set_text_angle(ctx, old_angle);
    if (height != old_height) set_character_height(ctx, old_height);
}

void dnumqq(GlobalRecord *ctx, double x, int ndig, int nx, int ny)
{
    char text[41];
    qqfcha(x, ndig, text, sizeof text, 0);
    qqmess(ctx, text, nx, ny);
}

void qqgmsg(GlobalRecord *ctx, const char *text, int &asc, int &desc, int &len)
{
    const TextFields &t = ctx->text;
    asc = t.charHeight;
    desc = 0;
    len = measure_text(ctx, text);
    // A formula reaches as high and as low as its last pass found.
    if (t.texMode != 0 && len != 0) {
        asc = truncate_to_int(t.texMaxY + 0.5);
        desc = truncate_to_int(0.5 - t.texMinY);
    }
}

int dsblnk(char *str, int n)
{
    int out = 0;
    for (int i = 0; i < n && str[i] != '\0'; ++i)
        if (str[i] != ' ') str[out++] = str[i];
    str[out] = '\0';
    return out;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void messag(const char *text, int nx, int ny)
{
    GlobalRecord *ctx = jqqlev(1, 3, "messag");
    if (ctx != nullptr) draw_message(ctx, text, nx, ny);
}

KAVRIX_API int nlmess(const char *text)
{
    GlobalRecord *ctx = jqqlev(1, 3, "nlmess");
    return ctx != nullptr ? measure_text(ctx, text) : 0;
}

} // extern "C"
