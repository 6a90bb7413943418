// Mixed alphabets and instruction codes inside strings. Up to six shift
// pairs (smxalf) switch the characters between a shift-in and a shift-out
// character to another alphabet, or read them as instruction codes: a
// command letter with an optional number that moves the pen, changes
// height, width, spacing, slant, colour and alphabet, underlines, draws
// symbols and keeps twenty tab positions.
//
// Distances are plot units along the writing direction from the string's
// start point; raises are plot units across it, up positive.

#include <cmath>
#include <cstring>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/text_pipeline.h"

namespace kavrix {

namespace {

bool is_argument_character(int c)
{
    return c == 'X' || c == 'x' || c == '.' || c == '-' || (c >= '0' && c <= '9');
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The argument of an instruction code.
struct Argument {
    enum Kind { none, defaulted, number } kind;
    double value;
    bool integer; // written without a decimal point
};

// The code's text for warnings: what was collected, cut to the buffer.
struct Instruction {
    char letter;
    Argument argument;
    char text[kInstructionCapacity + 1];
};

// Reads the characters after the command letter: none, "X" for the default,
// or a number where "-" anywhere makes it negative. False for any other
// character.
bool parse_argument(const char *chars, int n, Argument &argument)
{
    argument = {Argument::none, 0.0, true};
    if (n <= 0) return true;
    if (chars[0] == 'X') {
        argument.kind = Argument::defaulted;
        return true;
    }
    double value = 0.0;
    double fraction = 0.1;
    bool negative = false;
    for (int i = 0; i < n; ++i) {
        const char c = chars[i];
        if (c >= '0' && c <= '9') {
            if (argument.integer) {
                value = value * 10 + (c - '0');
            } else {
                value += (c - '0') * fraction;
                fraction /= 10;
            }
        } else if (c == '.') {
            argument.integer = false;
        } else if (c == '-') {
            negative = true;
        } else {
            return false;
        }
    }
    argument.kind = Argument::number;
    argument.value = negative ? -value : value;
    return true;
}

void warn_instruction(GlobalRecord *ctx, int n, const Instruction &code)
{
    warnc1(ctx, n, code.text);
}

constexpr double kAnyValue = 1e300; // bound of the integer arguments that take any value

// An integer argument within [lo, hi], the default when the letter stands
// alone. False after the warning: 45 for "X" or a real, rangeWarning
// outside the range.
bool integer_argument(GlobalRecord *ctx, const Instruction &code, double fallback, double lo,
                      double hi, int rangeWarning, double &value)
{
    const Argument &a = code.argument;
    if (a.kind == Argument::none) {
        value = fallback;
        return true;
    }
    if (a.kind == Argument::defaulted || !a.integer) {
        warn_instruction(ctx, 45, code);
        return false;
    }
    if (a.value < lo || a.value > hi) {
        warn_instruction(ctx, rangeWarning, code);
        return false;
    }
    value = a.value;
    return true;
}

void set_string_height(GlobalRecord *ctx, double height)
{
    set_character_height(ctx, nintqq(height));
}

double tab_position(const TextFields &t, int n)
{
    return t.tabPositions[n - 1];
}

void move_pen_to_distance(GlobalRecord *ctx, double distance)
{
    TextFields &t = ctx->text;
    t.textPen[0] = t.stringStart[0] + distance * t.textCos;
    t.textPen[1] = t.stringStart[1] - distance * t.textSin;
}

// Underlines (L, J) or overstrikes (V) from tab position n to the pen
// without its trailing gap.
void draw_text_lines(GlobalRecord *ctx, char letter, int n)
{
    const TextFields &t = ctx->text;
    const KernelFields &k = ctx->kernel;
    const double f = letter == 'V' ? 0.5 * t.charHeight : -0.20000000298023224 * t.charHeight;
    const int lines = letter == 'J' ? 2 : 1;
    const double from = tab_position(t, n);
    const double x1 = t.stringStart[0] + from * t.textCos;
    const double y1 = t.stringStart[1] - from * t.textSin;
    double x2 = 0, y2 = 0;
    pen_before_gap(ctx, x2, y2);
    for (int i = 1; i <= lines; ++i) {
        const double o = i * f + t.stringBaselineShift + t.stringRaise;
        const double dx = -o * t.textSin;
        const double dy = -o * t.textCos;
        // The offset is taken off before rounding, so that a pen near the
        // ends of the int range cannot overflow.
        lineqq(ctx, nintqq(x1 + dx - k.plotOffsetX), nintqq(y1 + dy - k.plotOffsetY),
               nintqq(x2 + dx - k.plotOffsetX), nintqq(y2 + dy - k.plotOffsetY));
    }
}

// S: symbol n centred in a cell one character height wide, at the height
// of the raised base line.
void symbol_in_text(GlobalRecord *ctx, int n)
{
    TextFields &t = ctx->text;
    salfpa(ctx, t.stringAlphabet);
    if (t.textMeasureOnly != 1) {
        AxisFields &ax = ctx->axes;
        const int size = ax.symbolSize;
        const double angle = ax.symbolAngle;
        ax.symbolSize = t.charHeight;
        ax.symbolAngle = t.textAngle;
        const double s = 0.5 * t.charHeight;
        const double lift = s + t.stringBaselineShift + t.stringRaise;
        const int cx = nintqq(t.textPen[0] + s * t.textCos - lift * t.textSin);
        const int cy = nintqq(t.textPen[1] - s * t.textSin - lift * t.textCos);
        dsymbl(ctx, n, cx - ctx->kernel.plotOffsetX, cy - ctx->kernel.plotOffsetY);
        ax.symbolSize = size;
        ax.symbolAngle = angle;
    }
    advance_text_pen(ctx, t.charHeight + t.charGap);
}

// The codes that move the pen or keep tab positions: P, G, T, A, C, F, L,
// J, V, S. False when the letter is none of them.
bool pen_instruction(GlobalRecord *ctx, const Instruction &code)
{
    TextFields &t = ctx->text;
    const Argument &a = code.argument;
    double n = 0;
    switch (code.letter) {
    case 'P':
        if (!integer_argument(ctx, code, 1, 1, kTabCount, 44, n)) return true;
        t.tabPositions[static_cast<int>(n) - 1] = (t.textPen[0] - t.stringStart[0]) * t.textCos -
                                                  (t.textPen[1] - t.stringStart[1]) * t.textSin;
        return true;
    case 'G':
        if (!integer_argument(ctx, code, 1, 1, kTabCount, 44, n)) return true;
        move_pen_to_distance(ctx, tab_position(t, static_cast<int>(n)));
        return true;
    case 'T':
        if (integer_argument(ctx, code, 0, -kAnyValue, kAnyValue, 45, n))
            move_pen_to_distance(ctx, n);
        return true;
    case 'A':
        if (a.kind == Argument::none)
            advance_text_pen(ctx, t.charHeight);
        else if (a.kind == Argument::number)
            advance_text_pen(ctx, a.value * t.charHeight);
        return true;
    case 'C':
        if (!integer_argument(ctx, code, 1, -kAnyValue, kAnyValue, 45, n)) return true;
        salfpa(ctx, t.stringAlphabet);
        advance_text_pen(ctx, n * t.charGap);
        return true;
    case 'F':
        if (!integer_argument(ctx, code, 1, -kAnyValue, kAnyValue, 45, n)) return true;
        salfpa(ctx, t.stringAlphabet);
        advance_text_pen(ctx, n * blank_advance(ctx));
        return true;
    case 'L':
    case 'J':
    case 'V':
        if (!integer_argument(ctx, code, 1, 1, kTabCount, 44, n)) return true;
        if (t.textMeasureOnly != 1) draw_text_lines(ctx, code.letter, static_cast<int>(n));
        return true;
    case 'S':
        if (!integer_argument(ctx, code, 0, 0, 21, 43, n)) return true;
        symbol_in_text(ctx, static_cast<int>(n));
        return true;
    default:
        return false;
    }
}

// The codes of the base line and the height: U, D, E, I, R, H, O.
bool size_instruction(GlobalRecord *ctx, const Instruction &code)
{
    TextFields &t = ctx->text;
    const Argument &a = code.argument;
    const double h = a.kind == Argument::number ? a.value : 1.0;
    switch (code.letter) {
    case 'U':
    case 'D': {
        if (a.kind == Argument::defaulted) {
            t.stringBaselineShift = 0;
            return true;
        }
        const double shift = std::fabs(h) * (h > 0 ? t.stringCharHeight : t.charHeight);
        t.stringBaselineShift = code.letter == 'U' ? shift : -shift;
        return true;
    }
    case 'E':
    case 'I':
        if (a.kind == Argument::number) {
            warn_instruction(ctx, 43, code);
        } else if (a.kind == Argument::defaulted) {
            t.stringBaselineShift = 0;
            set_character_height(ctx, t.stringCharHeight);
        } else {
            t.stringBaselineShift +=
                code.letter == 'E' ? 0.75 * t.charHeight : -0.3499999940395355 * t.charHeight;
            set_string_height(ctx, t.charHeight * 0.6000000238418579);
        }
        return true;
    case 'R':
        if (a.kind != Argument::none) {
            warn_instruction(ctx, 43, code);
            return true;
        }
        t.stringBaselineShift = 0;
        set_character_height(ctx, t.stringCharHeight);
        return true;
    case 'H':
        if (a.kind == Argument::none)
            set_string_height(ctx, t.charHeight * 0.6000000238418579);
        else if (a.kind == Argument::defaulted)
            set_character_height(ctx, t.stringCharHeight);
        else if (h > 0)
            set_string_height(ctx, h * t.charHeight);
        else
            set_character_height(ctx, -nintqq(h * t.stringCharHeight));
        return true;
    case 'O':
        if (a.kind == Argument::defaulted)
            t.stringRaise = 0;
        else
            t.stringRaise = h * t.charHeight;
        return true;
    default:
        return false;
    }
}

// The codes of the string's style: K, M, N, W, Y, Z.
bool style_instruction(GlobalRecord *ctx, const Instruction &code)
{
    TextFields &t = ctx->text;
    const Argument &a = code.argument;
    double n = 0;
    switch (code.letter) {
    case 'K':
        if (a.kind == Argument::defaulted) {
            t.stringFixedSpacing = 0;
        } else {
            t.stringFixedSpacing = 1;
            t.stringFixedFactor = a.kind == Argument::number ? a.value : 0.800000011920929;
        }
        // The gap after each character depends on fixed spacing.
        t.activeAlphabet = 0;
        return true;
    case 'M':
        if (a.kind == Argument::defaulted)
            t.stringAlphabet = t.baseAlphabet;
        else if (integer_argument(ctx, code, 1, 1, 6, 43, n))
            t.stringAlphabet = static_cast<int>(n);
        return true;
    case 'N':
        if (a.kind == Argument::defaulted)
            n = t.stringColour;
        else if (!integer_argument(ctx, code, 1, 0, 255, 43, n))
            return true;
        // A colour changes nothing that is measured.
        if (t.textMeasureOnly != 1) qqsclr(ctx, static_cast<int>(n));
        return true;
    case 'W':
        if (a.kind == Argument::defaulted)
            t.stringWidthFactor = t.charWidthFactor;
        else
            t.stringWidthFactor = a.kind == Argument::number ? a.value : 1.0;
        t.activeAlphabet = 0;
        return true;
    case 'Y':
        if (a.kind == Argument::defaulted)
            t.stringCharSpacing = t.charSpacing;
        else
            t.stringCharSpacing = a.kind == Argument::number ? a.value : 0.0;
        t.activeAlphabet = 0;
        return true;
    case 'Z':
        if (a.kind == Argument::defaulted) {
            t.stringSlant = t.charSlant;
        } else if (a.kind == Argument::none || std::fabs(a.value) < 0.5) {
            t.stringSlant = 0;
        } else if (a.value < -60 || a.value > 60) {
            warn_instruction(ctx, 43, code);
        } else {
            t.stringSlant = 1 / std::tan((90 - a.value) * 3.1415927 / 180);
        }
        return true;
    default:
        return false;
    }
}

// Stores one character of the pending instruction code. A code longer than
// the buffer keeps its first characters and the last one; the cut is
// reported once, and instructionLength then stays one above the capacity.
void collect_instruction_character(GlobalRecord *ctx, int c)
{
    TextFields &t = ctx->text;
    if (t.instructionLength < kInstructionCapacity) {
        t.mixCommandBuffer[t.instructionLength++] = static_cast<char>(c);
        return;
    }
    if (t.instructionLength == kInstructionCapacity) {
        t.mixCommandBuffer[kInstructionCapacity] = '\0';
        warnc1(ctx, 43, t.mixCommandBuffer);
        t.instructionLength = kInstructionCapacity + 1;
    }
    t.mixCommandBuffer[kInstructionCapacity - 1] = static_cast<char>(c);
}

void run_pending_instruction(GlobalRecord *ctx)
{
    TextFields &t = ctx->text;
    if (t.instructionLength > 0) inscmd(ctx, t.mixCommandBuffer, t.instructionLength);
    t.instructionLength = 0;
}

} // namespace

void inscmd(GlobalRecord *ctx, const char *buffer, int len)
{
    if (len <= 0) return;
    len = len > kInstructionCapacity ? kInstructionCapacity : len;
    Instruction code{};
    std::memcpy(code.text, buffer, static_cast<std::size_t>(len));
    code.text[len] = '\0';
    code.text[0] = upper(code.text[0]);
    if (len > 1) code.text[1] = upper(code.text[1]);
    code.letter = code.text[0];
    if (!parse_argument(code.text + 1, len - 1, code.argument)) {
        warn_instruction(ctx, 43, code);
        return;
    }
    if (pen_instruction(ctx, code) || size_instruction(ctx, code) || style_instruction(ctx, code))
        return;
    warn_instruction(ctx, 46, code);
}

int smixal(GlobalRecord *ctx, int code, int &alphabet)
{
    TextFields &t = ctx->text;
    if (t.mixedAlphabetsOn == 0) return 0;
    if (t.inShiftSequence == 0) {
        for (int i = 0; i < 6; ++i) {
            if (t.mixAlphabet[i] <= 0 || t.mixShiftIn[i] != code) continue;
            alphabet = t.mixAlphabet[i];
            t.inShiftSequence = 1;
            t.shiftOutChar = t.mixShiftOut[i];
            if (alphabet == kInstructionAlphabet) t.instructionLength = t.instructionLetters = 0;
            return 1;
        }
        return 0;
    }
    if (code == t.shiftOutChar) {
        t.inShiftSequence = 0;
        if (alphabet == kInstructionAlphabet) run_pending_instruction(ctx);
        alphabet = t.stringAlphabet;
        return 1;
    }
    if (alphabet != kInstructionAlphabet) return 0;
    if (code == ' ') return 1;
    if (!is_argument_character(code)) {
        // A command letter ends the code before it.
        if (t.instructionLetters > 0) run_pending_instruction(ctx);
        t.instructionLetters = 1;
    }
    collect_instruction_character(ctx, code > 0 && code < 256 ? code : '?');
    return 1;
}

} // namespace kavrix

using namespace kavrix;

namespace {

constexpr const char *kAlphabetNames = "STAN+GREE+MATH+ITAL+SCRI+RUSS+INST";

int first_character(const char *text)
{
    return text != nullptr ? static_cast<unsigned char>(text[0]) : 0;
}

} // namespace

extern "C" {

KAVRIX_API void smxalf(const char *alph, const char *c1, const char *c2, int n)
{
    GlobalRecord *ctx = chkini("smxalf");
    if (jqqval(ctx, n, 1, 6) != 0) return;
    const int alphabet = jqqind(ctx, kAlphabetNames, 7, alph);
    if (alphabet == 0) return;
    TextFields &t = ctx->text;
    if (alphabet == t.baseAlphabet) {
        warnin(ctx, 19);
        return;
    }
    t.mixAlphabet[n - 1] = alphabet;
    t.mixShiftIn[n - 1] = first_character(c1);
    t.mixShiftOut[n - 1] = first_character(c2);
    t.mixedAlphabetsOn = 1;
}

KAVRIX_API int gmxalf(const char *alph, char *c1, char *c2)
{
    GlobalRecord *ctx = jqqlev(1, 3, "gmxalf");
    if (ctx == nullptr) return 0;
    if (c1 != nullptr) std::strcpy(c1, " ");
    if (c2 != nullptr) std::strcpy(c2, " ");
    const int alphabet = jqqind(ctx, kAlphabetNames, 7, alph);
    if (alphabet == 0) return 0;
    const TextFields &t = ctx->text;
    for (int i = 0; i < 6; ++i) {
        if (t.mixAlphabet[i] != alphabet) continue;
        if (c1 != nullptr) c1[0] = static_cast<char>(t.mixShiftIn[i]);
        if (c2 != nullptr) c2[0] = static_cast<char>(t.mixShiftOut[i]);
        return i + 1;
    }
    return 0;
}

KAVRIX_API void mixalf(void)
{
    chkini("mixalf")->text.controlCharsOn = 1;
}

KAVRIX_API void newmix(void)
{
    char *c = chkini("newmix")->text.controlChars;
    c[0] = '^';
    c[1] = '_';
    c[2] = '%';
}

} // extern "C"
