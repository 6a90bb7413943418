// The formula layout: size levels, base-line shifts and character placement
// (qqheight, qqshift, qqshgt1, qqshgt2, qqspace, qqplcha), and the core of
// the parser pass: token sequences, characters, groups, superscripts and
// subscripts, and the command words. Fractions, roots, accents, big
// operators and brackets are in formula_constructs.cpp.
//
// Factors written 0.2, 0.3, 0.6 ... in the layout rules are single-precision
// values used as doubles and appear here as the doubles they widen to.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel/global_record.h"
#include "text/code_sets.h"
#include "text/formula_parser.h"
#include "text/text_pipeline.h"

namespace kavrix {

namespace {

constexpr double kLevelFactor[4] = {1.0, 1.0, 0.6000000238418579, 0.5};

void refresh_gap_unit(TextFields &t)
{
    t.texGapUnit = 0.20000000298023224 * t.charHeight;
}

// A height in plot units, rounded as (int)(x + 0.5) and kept within the
// range of the character height, so that no factor can make it 0 or overflow.
int height_in_range(double x)
{
    const double v = x + 0.5;
    if (!(v >= 1.0)) return 1;
    if (v >= 10000.0) return 10000;
    return static_cast<int>(v);
}

bool is_spaced_operator(int c)
{
    return c == '=' || c == '*' || c == '+' || c == '-' || c == '/';
}

} // namespace

int size_level_height(int baseHeight, int level, double factor)
{
    return height_in_range(factor * baseHeight * kLevelFactor[std::clamp(level, 0, 3)]);
}

void qqshgt1(GlobalRecord *ctx, int height)
{
    TextFields &t = ctx->text;
    height = std::clamp(height, 1, 10000);
    if (height != t.charHeight) set_character_height(ctx, height);
    refresh_gap_unit(t);
}

void qqshgt2(GlobalRecord *ctx, int level)
{
    TextFields &t = ctx->text;
    level = std::clamp(level, 0, 3);
    const int old = t.texSizeLevel;
    if (level != old && (level > 1 || old > 1))
        qqshgt1(ctx, size_level_height(t.texBaseHeight, level, 1.0));
    t.texSizeLevel = level;
    refresh_gap_unit(t);
}

void qqheight(GlobalRecord *ctx, int kind)
{
    TextFields &t = ctx->text;
    const bool script = kind == 1 || kind == 2;
    const double factor = script ? t.texExponentFactor : 1.0;
    const int old = t.texSizeLevel;
    // A script of display or text style is set in script style at once.
    int level = std::min(old + 1, 3);
    if (script) level = std::max(level, 2);
    t.texSizeLevel = level;
    if (level != old && level != 1) qqshgt1(ctx, size_level_height(t.texBaseHeight, level, factor));
    if (kind == 2 || kind == 4) t.texCramped = 1;
    refresh_gap_unit(t);
}

void qqshift(GlobalRecord *ctx, int kind)
{
    TextFields &t = ctx->text;
    const int level = std::clamp(t.texSizeLevel, 0, 3);
    const double b =
        truncate_to_int(t.texBaseHeight * kLevelFactor[level] * t.texExponentFactor + 0.5);
    double factor = 0;
    switch (kind) {
    case 1:
        factor = t.texCramped == 1 ? 0.8999999761581421 : 1.100000023841858;
        break;
    case 2:
        factor = -0.6000000238418579;
        break;
    case 5:
        factor = 2.299999952316284;
        break;
    case 6:
        factor = -1.7999999523162842;
        break;
    case 7:
        factor = 1.25;
        break;
    default:
        break;
    }
    t.texBaseline += factor * b;
}

void qqspace(GlobalRecord *ctx, double d)
{
    advance_text_pen(ctx, d);
}

double qqplcha(GlobalRecord *ctx, int code)
{
    TextFields &t = ctx->text;
    const double pen[2] = {t.textPen[0], t.textPen[1]};
    // The character is raised, not the pen: alfcha moves the pen along the
    // writing direction only, so it stays on the formula's base line.
    const double lift = t.stringBaselineShift;
    t.stringBaselineShift = t.texBaseline;
    alfcha(ctx, code);
    t.stringBaselineShift = lift;
    const double top = t.texBaseline + t.charHeight;
    t.texMaxY = std::max(t.texMaxY, top);
    t.texGroupMaxY = std::max(t.texGroupMaxY, top);
    t.texMinY = std::min(t.texMinY, t.texBaseline);
    t.texGroupMinY = std::min(t.texGroupMinY, t.texBaseline);
    return (t.textPen[0] - pen[0]) * t.textCos - (t.textPen[1] - pen[1]) * t.textSin;
}

int qqparse(GlobalRecord *ctx, int pass)
{
    FormulaParser parser(ctx, pass);
    return parser.run();
}

// ---- The parser pass ----------------------------------------------------------------------

FormulaParser::FormulaParser(GlobalRecord *ctx, int pass)
    : ctx_(ctx), t_(ctx->text), pass_(pass), startHeight_(ctx->text.charHeight),
      deviceBrackets_((ctx->text.fontMode == 1 || ctx->text.fontMode == 2) &&
                      ctx->text.texBracketStyle == 0),
      alphabet_(ctx->text.stringAlphabet), fontCommand_(false)
{
}

int FormulaParser::run()
{
    TextFields &t = t_;
    t.texBaseHeight = startHeight_;
    refresh_gap_unit(t);
    t.texMinY = t.texMaxY = 0;
    t.texGroupMinY = t.texGroupMaxY = 0;
    t.texMathMode = 0;
    // Every pass starts on the string's base line in display style: a
    // construct left open or an error in the previous formula does not
    // displace this one.
    t.texBaseline = 0;
    t.texSizeLevel = 0;
    t.texCramped = 0;
    t.texRootIndex = 0;
    const double widthFactor = t.stringWidthFactor;
    const Flow flow = sequence(Closer::None);
    if (t.stringWidthFactor != widthFactor) {
        t.stringWidthFactor = widthFactor;
        t.activeAlphabet = 0;
    }
    t.charAlphabet = t.stringAlphabet;
    t.texRootIndex = 0;
    return flow == Flow::Error ? 1 : 0;
}

FormulaParser::Flow FormulaParser::sequence(Closer closer)
{
    ScriptBase base;
    for (;;) {
        const int token = qqlexan(ctx_);
        if (token == kTokenEnd) return Flow::End;
        if (t_.texTokenClass == kTokenSyntax) {
            if (token == '}') {
                if (closer == Closer::Brace) return Flow::Closed;
                return error(147, "Unbalanced parenthesis");
            }
            if (token == ']') {
                if (closer == Closer::Bracket) return Flow::Closed;
                return error(145, "Syntax error - missing root");
            }
            if (token == kTokenSuperscript || token == kTokenSubscript) {
                const Flow flow = script(token, base);
                if (flow != Flow::Next) return flow;
                continue;
            }
        }
        const Flow flow = atom(token, base);
        if (flow != Flow::Next) return flow;
    }
}

FormulaParser::Flow FormulaParser::atom(int token, ScriptBase &base)
{
    if (t_.texTokenClass == kTokenCommand) return command(base);
    if (t_.texTokenClass == kTokenSyntax && token == '{') {
        GroupResult group;
        const Flow flow = braced_group(group);
        if (flow != Flow::Next) return flow;
    } else {
        character(token);
    }
    base = ScriptBase{};
    base.present = true;
    keep_pen(base.end);
    return Flow::Next;
}

// ^ or _ after a base: the next atom or group, smaller and raised or
// lowered, or placed as a limit above or below a big operator.
FormulaParser::Flow FormulaParser::script(int token, ScriptBase &base)
{
    const int kind = token == kTokenSuperscript ? 1 : 2;
    if ((base.scripts & kind) != 0) return error(144, "Syntax error for Indices/Exponents");
    if (scriptDepth_ >= kFormulaNesting) return error(143, "Too many nested exponents/indices");
    if (!base.present) {
        base.present = true;
        keep_pen(base.end);
    }
    set_pen(base.end); // a second script starts where the first did
    const bool limit = base.op && base.limits;
    if (limit && base.limitIndex == 0) {
        if (limitCount_ >= kFormulaRecords) return error(138, "Too many operators with limits");
        base.limitIndex = ++limitCount_;
        if (pass_ == 1) {
            t_.texUpperLimitWidth[base.limitIndex - 1] = 0;
            t_.texLowerLimitWidth[base.limitIndex - 1] = 0;
        }
    }
    double *limitWidth = nullptr;
    if (limit)
        limitWidth = kind == 1 ? &t_.texUpperLimitWidth[base.limitIndex - 1]
                               : &t_.texLowerLimitWidth[base.limitIndex - 1];
    const SizeState size = keep_size();
    if (limit && pass_ == 0) {
        // Centred on the operator; on integrals the upper limit leans right.
        qqspace(ctx_, -(base.opWidth / 2) - base.opGap - *limitWidth / 2);
        if (base.integral) qqspace(ctx_, (kind == 1 ? 0.5 : -0.5) * base.opHeight);
    }
    qqheight(ctx_, kind);
    qqshift(ctx_, limit ? kind + 4 : kind);
    double start[2];
    keep_pen(start);
    ++scriptDepth_;
    const Flow flow = script_argument();
    --scriptDepth_;
    if (flow != Flow::Next) return flow;
    const double width = along(start);
    if (limit && pass_ == 1) *limitWidth = width - t_.charGap;
    base.scripts |= kind;
    base.widest = std::max(base.widest, width);
    restore_size(size);
    const int next = qqlookup(ctx_);
    if (t_.texMathMode == 1 && (next == '^' || next == '_')) return Flow::Next;
    finish_scripts(base);
    return Flow::Next;
}

FormulaParser::Flow FormulaParser::script_argument()
{
    const int token = qqlexan(ctx_);
    if (token == kTokenEnd) return Flow::End;
    if (t_.texTokenClass == kTokenSyntax && token != '{' && token != '[')
        return error(144, "Syntax error for Indices/Exponents");
    ScriptBase inner;
    return atom(token, inner);
}

// After the scripts of a base: the pen goes behind the wider script, or back
// behind the operator whose limits they were, and a gap follows.
void FormulaParser::finish_scripts(ScriptBase &base)
{
    set_pen(base.end);
    if (base.op && base.limits) {
        qqspace(ctx_, gap());
        return;
    }
    qqspace(ctx_, base.widest + gap() * (base.op ? 2 : 1));
}

FormulaParser::Flow FormulaParser::command(ScriptBase &base)
{
    const char *name = t_.texCommandName;
    bool handled = false;
    const Flow flow = named_command(name, base, handled);
    if (handled) return flow;
    double number = 0;
    int value = 0;
    if ((value = qqchktex(name, TexTable::Greek, nullptr)) >= 0) {
        place(value, kGreek);
    } else if (qqchktex(name, TexTable::Space, &number) >= 0) {
        qqspace(ctx_, number * t_.charHeight);
    } else if ((value = qqchktex(name, TexTable::Symbol, nullptr)) >= 0) {
        double pen[2];
        keep_pen(pen);
        place(value, kMath);
        // \not strikes through the next character.
        if (std::strcmp(name, "not") == 0) set_pen(pen);
        if (std::strcmp(name, "cdot") == 0) qqspace(ctx_, 0.25 * t_.charHeight);
    } else if ((value = qqchktex(name, TexTable::Operator, nullptr)) >= 0) {
        switch (value) {
        case kOpFraction:
            return after_construct(fraction(), base);
        case kOpSqrt:
            return after_construct(root(), base);
        case kOpSum:
        case kOpProd:
        case kOpInt:
        case kOpOint:
        case kOpLim:
            big_operator(value, base);
            return Flow::Next;
        default:
            return after_construct(accent(value), base);
        }
    } else if ((value = qqchktex(name, TexTable::Font, nullptr)) >= 0) {
        alphabet_ = value;
        fontCommand_ = true;
    } else if ((value = qqchktex(name, TexTable::Style, nullptr)) >= 0) {
        qqshgt2(ctx_, value);
    } else if (qqchktex(name, TexTable::Size, &number) >= 0) {
        t_.texBaseHeight = height_in_range(startHeight_ * number);
        qqshgt1(ctx_, t_.texBaseHeight);
    } else if (qqchktex(name, TexTable::Colour, nullptr) >= 0) {
        colour(name);
    } else if (qqchktex(name, TexTable::Function, nullptr) >= 0) {
        function_name(name);
    } else if (qqchktex(name, TexTable::Copyright, nullptr) >= 0) {
        place_copyright();
    } else if (qqchktex(name, TexTable::Diameter, nullptr) >= 0) {
        place(diameter_code(), kStandard);
    } else {
        return error(142, "Unknown TeX command");
    }
    return after_construct(Flow::Next, base);
}

// The commands that no table holds: brackets, and the limit switches, which
// change the operator before them instead of starting a new base.
FormulaParser::Flow FormulaParser::named_command(const char *name, ScriptBase &base, bool &handled)
{
    handled = true;
    struct SizedBracket {
        const char *name;
        double factor;
    };
    static constexpr SizedBracket kSized[] = {
        {"big", 1.25}, {"Big", 1.5}, {"bigg", 1.75}, {"Bigg", 2.0}, {"low", 0.800000011920929}};
    if (std::strcmp(name, "left") == 0) return after_construct(left_bracket(), base);
    if (std::strcmp(name, "right") == 0) return after_construct(right_bracket(), base);
    for (const SizedBracket &b : kSized)
        if (std::strcmp(name, b.name) == 0) return after_construct(sized_bracket(b.factor), base);
    const int limits = qqchktex(name, TexTable::Limits, nullptr);
    if (limits >= 0) {
        if (base.op && base.scripts == 0) base.limits = limits == kLimitsOn;
        return Flow::Next;
    }
    handled = false;
    return Flow::Next;
}

// A construct or command that went well is a new base for scripts.
FormulaParser::Flow FormulaParser::after_construct(Flow flow, ScriptBase &base)
{
    if (flow != Flow::Next) return flow;
    base = ScriptBase{};
    base.present = true;
    keep_pen(base.end);
    return Flow::Next;
}

// A character token: in mathematics letters are italic unless a font
// command rules the group, other characters upright, and the operators
// = * + - / get spaces around them.
void FormulaParser::character(int code)
{
    const bool math = t_.texMathMode == 1;
    const bool spaced = math && is_spaced_operator(code);
    const double space = t_.texOperatorFactor * t_.texGapUnit;
    if (spaced) qqspace(ctx_, space);
    int alphabet = alphabet_;
    const bool italic = math && t_.texItalic == 1 && !fontCommand_ && is_ascii_letter(code);
    if (math && t_.texItalic == 1 && !fontCommand_) alphabet = italic ? kItalic : kStandard;
    place(code, alphabet);
    if (italic && groupCount_ > 0) groups_[groupCount_ - 1].italic = true;
    if (spaced) qqspace(ctx_, space);
}

// The copyright sign: the library's code 264, or the Latin-1 sign 169 in the
// other code sets. Those whose byte 169 is a letter of their own, or who
// lack the sign, read it for the sign as UTF-8 does: every code set but the
// library's own measures and draws device fonts alike for Latin-1 codes.
void FormulaParser::place_copyright()
{
    if (t_.charCodeSet == kCodeSetStan) {
        place(264, kStandard);
        return;
    }
    const int codeSet = t_.charCodeSet;
    t_.charCodeSet = kCodeSetUtf8;
    place(169, kStandard);
    t_.charCodeSet = codeSet;
}

// Draws code from alphabet at the current base line and marks its cell in
// the extents and its shape in the innermost group.
double FormulaParser::place(int code, int alphabet)
{
    t_.charAlphabet = alphabet;
    const double advance = qqplcha(ctx_, code);
    t_.charAlphabet = alphabet_;
    mark_extent(t_.texBaseline + t_.charHeight, t_.texBaseline);
    if (groupCount_ > 0) {
        Group &g = groups_[groupCount_ - 1];
        if (code == 'g' || code == 'j' || code == 'p' || code == 'q' || code == 'y')
            g.descender = true;
        else if (code >= 128 || std::strchr("acenorsuvwx", code) == nullptr)
            g.tall = true;
    }
    return advance;
}

void FormulaParser::mark_extent(double top, double bottom)
{
    t_.texMaxY = std::max(t_.texMaxY, top);
    t_.texMinY = std::min(t_.texMinY, bottom);
    t_.texGroupMaxY = std::max(t_.texGroupMaxY, top);
    t_.texGroupMinY = std::min(t_.texGroupMinY, bottom);
    if (groupCount_ == 0) return;
    Group &g = groups_[groupCount_ - 1];
    g.top = std::max(g.top, top);
    g.bottom = std::min(g.bottom, bottom);
}

// ---- Groups -------------------------------------------------------------------------------

// Opens a group: it keeps what its closing restores. Only groups written
// with braces count towards the nesting limit; a single atom read as a
// radicand is measured as a group of its own.
FormulaParser::Flow FormulaParser::open_group(bool braced)
{
    if (braced && bracedGroups_ >= kFormulaNesting)
        return error(146, "Too many nested parenthesis");
    if (groupCount_ >= static_cast<int>(groups_.size()))
        return error(146, "Too many nested parenthesis");
    if (braced) ++bracedGroups_;
    Group &g = groups_[groupCount_++];
    keep_pen(g.pen);
    g.braced = braced;
    g.baseline = t_.texBaseline;
    g.colour = ctx_->device.currentColour;
    g.baseHeight = t_.texBaseHeight;
    g.height = t_.charHeight;
    g.level = t_.texSizeLevel;
    g.cramped = t_.texCramped;
    g.alphabet = alphabet_;
    g.fontCommand = fontCommand_;
    begin_contents();
    return Flow::Next;
}

// The contents of the innermost group start here, on the current base line
// (fractions move pen and base line after opening their groups).
void FormulaParser::begin_contents()
{
    Group &g = groups_[groupCount_ - 1];
    keep_pen(g.start);
    g.reference = g.top = g.bottom = t_.texBaseline;
    g.tall = g.descender = g.italic = false;
}

FormulaParser::GroupResult FormulaParser::close_group()
{
    const Group g = groups_[--groupCount_];
    if (g.braced) --bracedGroups_;
    GroupResult r;
    r.start[0] = g.start[0];
    r.start[1] = g.start[1];
    r.width = along(g.start);
    r.height = g.top - g.reference;
    r.depth = g.reference - g.bottom;
    r.total = g.top - g.bottom;
    r.tall = g.tall;
    r.descender = g.descender;
    r.italic = g.italic;
    if (drawing() && ctx_->device.currentColour != g.colour) qqsclr(ctx_, g.colour);
    t_.texBaseHeight = g.baseHeight;
    qqshgt1(ctx_, g.height);
    t_.texSizeLevel = g.level;
    t_.texBaseline = g.baseline;
    t_.texCramped = g.cramped;
    alphabet_ = g.alphabet;
    fontCommand_ = g.fontCommand;
    if (groupCount_ > 0) {
        // The enclosing group holds everything this one held.
        Group &outer = groups_[groupCount_ - 1];
        outer.top = std::max(outer.top, g.top);
        outer.bottom = std::min(outer.bottom, g.bottom);
        outer.tall = outer.tall || g.tall;
        outer.descender = outer.descender || g.descender;
        outer.italic = outer.italic || g.italic;
    }
    return r;
}

// Reads an open group's contents up to its closing brace.
FormulaParser::Flow FormulaParser::group_body(GroupResult &result)
{
    const Flow flow = sequence(Closer::Brace);
    if (flow != Flow::Closed) return flow;
    result = close_group();
    return Flow::Next;
}

// A group whose opening brace has just been read.
FormulaParser::Flow FormulaParser::braced_group(GroupResult &result)
{
    const Flow flow = open_group(true);
    if (flow != Flow::Next) return flow;
    return group_body(result);
}

// The argument that starts with token, measured as a group: a braced group,
// or a single atom.
FormulaParser::Flow FormulaParser::argument_group(int token, GroupResult &result)
{
    if (token == kTokenEnd) return Flow::End;
    if (t_.texTokenClass == kTokenSyntax) {
        if (token == '{') return braced_group(result);
        if (token == '}') return error(147, "Unbalanced parenthesis");
        if (token == ']') return error(145, "Syntax error - missing root");
        if (token != '[') return error(144, "Syntax error for Indices/Exponents");
    }
    Flow flow = open_group(false);
    if (flow != Flow::Next) return flow;
    ScriptBase inner;
    flow = atom(token, inner);
    if (flow != Flow::Next) return flow;
    result = close_group();
    return Flow::Next;
}

FormulaParser::Flow FormulaParser::error(int number, const char *text)
{
    qqserr(ctx_, text);
    // Formula errors name the drawing routine, whichever routine measured.
    std::snprintf(ctx_->kernel.routineName, sizeof ctx_->kernel.routineName, "%s", "messag");
    warnin(ctx_, number);
    return Flow::Error;
}

FormulaParser::SizeState FormulaParser::keep_size() const
{
    return {t_.texSizeLevel, t_.texCramped, t_.charHeight, t_.texBaseline};
}

// Back to a kept size level and height (exactly: a script factor other than
// 1 makes the level's height differ) and base line.
void FormulaParser::restore_size(const SizeState &size)
{
    qqshgt2(ctx_, size.level);
    qqshgt1(ctx_, size.height);
    t_.texBaseline = size.baseline;
    t_.texCramped = size.cramped;
}

// ---- Pen and drawing ----------------------------------------------------------------------

// The gap after a character of the standard alphabet at the current height.
double FormulaParser::gap() const
{
    if (t_.stringFixedSpacing == 1) return t_.charHeight * t_.stringCharSpacing;
    return (t_.stringCharSpacing + t_.alphabetSpacing[kStandard - 1]) * t_.charHeight;
}

// How far the pen lies from the point from along the writing direction.
double FormulaParser::along(const double from[2]) const
{
    return (t_.textPen[0] - from[0]) * t_.textCos - (t_.textPen[1] - from[1]) * t_.textSin;
}

void FormulaParser::set_pen(const double p[2])
{
    t_.textPen[0] = p[0];
    t_.textPen[1] = p[1];
}

void FormulaParser::keep_pen(double p[2]) const
{
    p[0] = t_.textPen[0];
    p[1] = t_.textPen[1];
}

// The plot point a distance along the writing direction and up across it
// from the pen position p.
void FormulaParser::raised_point(const double p[2], double a, double up, double &x, double &y) const
{
    x = p[0] + a * t_.textCos - up * t_.textSin;
    y = p[1] - a * t_.textSin - up * t_.textCos;
}

// A line between two points given along and up from p, drawn only by the
// drawing pass.
void FormulaParser::line(const double p[2], double a0, double v0, double a1, double v1) const
{
    if (!drawing()) return;
    double x = 0, y = 0;
    raised_point(p, a0, v0, x, y);
    qqmove(ctx_, x, y);
    raised_point(p, a1, v1, x, y);
    qqdraw(ctx_, x, y);
}

bool FormulaParser::drawing() const
{
    return pass_ == 0 && t_.textMeasureOnly != 1;
}

} // namespace kavrix
